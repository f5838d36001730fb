#include "support/drucksystem.h"

#include <dlfcn.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPrinterInfo>

#include <chrono>
#include <cstdlib>
#include <set>
#include <thread>

#include "support/files.h"

namespace support {

namespace {

// Below /dev/null no socket can ever be made: a CUPS server there has no printer on any machine,
// and libcups learns so at once, without waiting for a network.
constexpr const char* kOhneDrucker = "/dev/null/zuv-tests-haben-keinen-drucker";

// libcups keeps the server it first asked for the whole life of the thread; cupsSetServer lets it
// go (and its connection to it). Looked up in the library Qt's print support uses, so the tests
// need no CUPS development files; without libcups Qt knows no printers at all.
void libcupsFolgt(const std::string& server) {
    using SetServer = void (*)(const char*);
    static const SetServer setServer = [] {
        void* lib = ::dlopen("libcups.so.2", RTLD_NOW | RTLD_GLOBAL);
        return lib ? reinterpret_cast<SetServer>(::dlsym(lib, "cupsSetServer")) : nullptr;
    }();
    if (setServer) setServer(server.c_str());
}

// A port of 127.0.0.1 that no one listens on now.
int freierPort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    socklen_t n = sizeof a;
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

}  // namespace

void druckserverWaehlen(const std::string& server) {
    ::setenv("CUPS_SERVER", server.c_str(), 1);
    libcupsFolgt(server);
}

void keinDrucker() { druckserverWaehlen(kOhneDrucker); }

std::string druckerNamen() { return QPrinterInfo::availablePrinterNames().join(", ").toStdString(); }

Druckserver::Druckserver() : m_dir(makeTempDir("zuv-cupsd")) {}

Druckserver::~Druckserver() {
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000)) m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
    if (const char* gewaehlt = std::getenv("CUPS_SERVER"); !m_server.empty() && gewaehlt && gewaehlt == m_server)
        keinDrucker();
    std::error_code ec;
    fs::remove_all(m_dir, ec);
}

bool Druckserver::starten(const std::string& warteschlange, std::string& warum) {
    if (!fs::exists("/usr/sbin/cupsd") || !fs::exists("/usr/sbin/lpadmin")) {
        warum = "cupsd is not installed (apt-get install --no-install-recommends cups)";
        return false;
    }
    if (m_dir.empty()) {
        warum = "no folder for the scheduler";
        return false;
    }
    // A port found free may be taken by another program before the scheduler listens on it (the
    // tests run many at once): the scheduler then answers nobody, or another one answers in its
    // place. Such a start is tried again on another port.
    for (int versuch = 1;; ++versuch) {
        if (versuchen(warteschlange, warum)) return true;
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.kill();
            m_cupsd.waitForFinished(5000);
        }
        if (versuch == 3) return false;
    }
}

bool Druckserver::versuchen(const std::string& warteschlange, std::string& warum) {
    std::error_code ec;
    for (const char* d : {"spool", "cache", "state", "log"}) {
        fs::remove_all(m_dir / d, ec);
        fs::create_directories(m_dir / d);
    }
    m_server = "127.0.0.1:" + std::to_string(freierPort());
    writeFile(m_dir / "cupsd.conf", "Listen " + m_server +
                                        "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                                        "PageLogFormat %j job-name=%{job-name}\n"
                                        "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                        "<Policy default>\n  <Limit All>\n    Order deny,allow\n    Allow all\n  "
                                        "</Limit>\n</Policy>\n");
    const std::string d = m_dir.string();
    writeFile(m_dir / "cups-files.conf", "ServerRoot " + d + "\nRequestRoot " + d + "/spool\nTempDir " + d +
                                             "/spool\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nErrorLog " + d +
                                             "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d +
                                             "/log/page_log\nFileDevice Yes\nSandboxing Relaxed\n");
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    m_cupsd.start("/usr/sbin/cupsd", {"-f", "-c", QString::fromStdString(d + "/cupsd.conf"), "-s",
                                      QString::fromStdString(d + "/cups-files.conf")});
    if (!m_cupsd.waitForStarted(10000)) {
        warum = "cupsd does not start here";
        return false;
    }
    const auto bis = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        // lpstat answers in the user's language; its English answer is the one to look for
        if (run("LC_ALL=C lpstat -h " + m_server + " -r").output.find("scheduler is running") != std::string::npos) break;
        if (m_cupsd.state() == QProcess::NotRunning || std::chrono::steady_clock::now() > bis) {
            warum = "cupsd cannot run here: " + m_cupsd.readAll().toStdString() + fehlerprotokoll();
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const auto r = run("lpadmin -h " + m_server + " -p " + shellQuote(warteschlange) + " -E -v file:///dev/null -m raw");
    if (r.status != 0 || m_cupsd.state() == QProcess::NotRunning) {
        warum = "the test queue cannot be set up: " + r.output + fehlerprotokoll();
        return false;
    }
    return true;
}

std::vector<std::string> Druckserver::titel() const {
    std::vector<std::string> out;
    std::set<std::string> jobs;
    const fs::path log = m_dir / "log/page_log";
    if (!fs::exists(log)) return out;
    for (const std::string& z : lines(readFile(log))) {
        const auto name = z.find(" job-name=");
        if (name == std::string::npos || !jobs.insert(z.substr(0, name)).second) continue;
        out.push_back(z.substr(name + 10));
    }
    return out;
}

std::string Druckserver::fehlerprotokoll() const { return readFile(m_dir / "log/error_log"); }

}  // namespace support
