#pragma once

// One folder that two computers share, on one machine, each mount standing for one computer's view
// of the file server: either an sshd of the test's own on 127.0.0.1 (a free port, a host key and a
// client key made for it) and two sshfs mounts of one folder, or an smbd of the test's own on
// 127.0.0.1 (a free port, a share in the test's own folder, a Samba user in a password database of
// its own) and two smbnetfs mounts of that share, each with a home of its own. sshfs lets a file
// that another computer holds open be deleted and replaced, as a local disk does; SMB does not
// (a Windows server, a NAS, Samba). Nothing of it outlives the object: the mounts are unmounted and
// the server ended also when a test fails.

#include <netinet/in.h>
#include <signal.h>
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/files.h"

namespace support {

// Whether the rollback journal beside a data file would be rolled back: it stands there, not empty,
// and its header is set. A data file on a shared folder keeps its journal between saves, emptied.
inline bool heissesJournal(const std::string& datei) {
    const std::string j = readFile(datei + "-journal");
    return !j.empty() && j[0] != 0;
}

// What stands beside the data file `name` in `folder` but the file itself and a journal that is
// not hot, once what is left of the programs' locks had up to `frist` to go.
inline std::vector<std::string> nebenDerDatei(const std::string& folder, const std::string& name,
                                              std::chrono::seconds frist = std::chrono::seconds(10)) {
    const auto bis = std::chrono::steady_clock::now() + frist;
    std::vector<std::string> neben;
    do {
        neben.clear();
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string n = e.path().filename().string();
            if (n == name || (n == name + "-journal" && !heissesJournal(folder + "/" + name))) continue;
            neben.push_back(n);
        }
        if (neben.empty()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < bis);
    return neben;
}

// How the two computers reach the file server.
enum class Netz { Sshfs, Samba };

inline const char* netzName(Netz n) { return n == Netz::Samba ? "Samba" : "Sshfs"; }
inline void PrintTo(Netz n, std::ostream* os) { *os << netzName(n); }
// The name a test run on each of them carries: "…/Sshfs", "…/Samba".
inline std::string netzTestName(const ::testing::TestParamInfo<Netz>& p) { return netzName(p.param); }
inline auto beideNetze() { return ::testing::Values(Netz::Sshfs, Netz::Samba); }

class SharedFolder {
public:
    explicit SharedFolder(Netz netz = Netz::Sshfs) : m_netz(netz) {
        m_reason = netz == Netz::Samba ? startSamba() : start();
        m_missing = m_reason.rfind("missing: ", 0) == 0;
    }
    ~SharedFolder() { stop(); }
    SharedFolder(const SharedFolder&) = delete;
    SharedFolder& operator=(const SharedFolder&) = delete;

    // Empty when both mounts stand; otherwise why not.
    const std::string& notPossible() const { return m_reason; }
    // This machine lacks what it takes (no FUSE device, sshd or sshfs not installed): a test
    // skips. Anything else that stops the mounts is a failure.
    bool missing() const { return m_missing; }
    Netz netz() const { return m_netz; }
    // The shared folder itself, as the file server has it.
    std::string server() const { return (m_root / "server").string(); }
    // The same folder through the first and the second computer's mount.
    std::string first() const { return (m_root / "a").string() + m_share; }
    std::string second() const { return (m_root / "b").string() + m_share; }

private:
    // 127.0.0.1 with `port` (0: one the system picks).
    static sockaddr_in loopback(int port) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(port));
        return a;
    }

    static int freePort() {
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        if (s < 0) return -1;
        sockaddr_in a = loopback(0);
        socklen_t n = sizeof a;
        int port = -1;
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
            port = ntohs(a.sin_port);
        ::close(s);
        return port;
    }

    std::string start() {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) return "missing: the FUSE device /dev/fuse";
        for (const char* tool : {"/usr/sbin/sshd", "/usr/bin/sshfs", "/usr/bin/ssh-keygen"})
            if (::access(tool, X_OK) != 0) return std::string("missing: ") + tool + " (packages openssh-server, sshfs)";
        char tmpl[] = "/tmp/zuv-geteilt-XXXXXX";
        if (!::mkdtemp(tmpl)) return "no temporary folder";
        m_root = tmpl;
        fs::create_directories(m_root / "server");
        fs::create_directories(m_root / "a");
        fs::create_directories(m_root / "b");
        // The server's folder is open to the group and others as a practice's share would be.
        fs::permissions(m_root / "server", fs::perms::all);
        const std::string r = m_root.string();
        const RunResult keys = run("ssh-keygen -q -t ed25519 -N '' -f " + shellQuote(r + "/host_key") +
                                   " && ssh-keygen -q -t ed25519 -N '' -f " + shellQuote(r + "/client_key") + " && cp " +
                                   shellQuote(r + "/client_key.pub") + " " + shellQuote(r + "/authorized_keys"));
        if (keys.status != 0) return "ssh-keygen failed: " + keys.output;
        // sshd wants its folder for the separated privileges.
        ::mkdir("/run/sshd", 0755);
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int port = freePort();
            if (port <= 0) return "no free port";
            writeFile(r + "/sshd_config", "Port " + std::to_string(port) + "\nListenAddress 127.0.0.1\nHostKey " + r +
                                              "/host_key\nAuthorizedKeysFile " + r +
                                              "/authorized_keys\nPasswordAuthentication no\n"
                                              "KbdInteractiveAuthentication no\nPermitRootLogin prohibit-password\n"
                                              "UsePAM no\nStrictModes no\nPidFile none\n"
                                              "Subsystem sftp internal-sftp\n");
            m_sshd = ::fork();
            if (m_sshd == 0) {
                ::execl("/usr/sbin/sshd", "/usr/sbin/sshd", "-D", "-f", (r + "/sshd_config").c_str(), "-E",
                        (r + "/sshd.log").c_str(), static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (m_sshd < 0) return "fork failed";
            std::string failed;
            for (const char* m : {"a", "b"}) {
                failed = mount(port, m_root / m);
                if (!failed.empty()) break;
            }
            if (failed.empty()) return {};
            stop(false);
            m_reason = failed;
        }
        return "sshfs could not mount: " + m_reason + " " + readFile(m_root / "sshd.log");
    }

    // Whether something listens on the port of 127.0.0.1.
    static bool listening(int port) {
        const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0) return false;
        sockaddr_in a = loopback(port);
        const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        ::close(s);
        return ok;
    }

    static std::string login() {
        std::string name = run("id -un").output;
        while (!name.empty() && (name.back() == '\n' || name.back() == ' ')) name.pop_back();
        return name;
    }

    std::string startSamba() {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) return "missing: the FUSE device /dev/fuse";
        for (const char* tool : {"/usr/sbin/smbd", "/usr/bin/smbpasswd", "/usr/bin/smbnetfs"})
            if (::access(tool, X_OK) != 0) return std::string("missing: ") + tool + " (packages samba, smbnetfs)";
        char tmpl[] = "/tmp/zuv-smb-XXXXXX";
        if (!::mkdtemp(tmpl)) return "no temporary folder";
        m_root = tmpl;
        for (const char* d : {"server", "a", "b", "samba/private", "samba/lock", "samba/state", "samba/cache",
                              "samba/pid", "samba/ncalrpc", "heim-a/.smb", "heim-b/.smb"})
            fs::create_directories(m_root / d);
        fs::permissions(m_root / "server", fs::perms::all);
        const std::string r = m_root.string(), user = login(), password = "zuv-" + std::to_string(::getpid());
        for (int attempt = 0; attempt < 5; ++attempt) {
            const int port = freePort();
            if (port <= 0) return "no free port";
            const std::string conf = r + "/samba/smb.conf";
            writeFile(conf,
                      "[global]\n  netbios name = PRAXISSERVER\n  workgroup = PRAXIS\n  server role = standalone "
                      "server\n  smb ports = " +
                          std::to_string(port) +
                          "\n  interfaces = 127.0.0.1\n  bind interfaces only = yes\n  server min protocol = "
                          "SMB2_02\n  private dir = " +
                          r + "/samba/private\n  lock directory = " + r + "/samba/lock\n  state directory = " + r +
                          "/samba/state\n  cache directory = " + r + "/samba/cache\n  pid directory = " + r +
                          "/samba/pid\n  ncalrpc dir = " + r + "/samba/ncalrpc\n  log file = " + r +
                          "/samba/smbd.log\n  log level = 1\n  passdb backend = tdbsam:" + r +
                          "/samba/private/passdb.tdb\n  map to guest = never\n  load printers = no\n  printing = "
                          "bsd\n  printcap name = /dev/null\n  disable spoolss = yes\n  disable netbios = yes\n"
                          "[praxis]\n  path = " +
                          server() + "\n  read only = no\n  create mask = 0666\n  directory mask = 0777\n");
            if (attempt == 0) {
                const RunResult added = run("printf '%s\\n%s\\n' " + shellQuote(password) + " " + shellQuote(password) +
                                            " | smbpasswd -c " + shellQuote(conf) + " -s -a " + shellQuote(user));
                if (added.status != 0) return "smbpasswd failed: " + added.output;
            }
            m_smbd = ::fork();
            if (m_smbd == 0) {
                ::setpgid(0, 0);
                ::execl("/usr/sbin/smbd", "/usr/sbin/smbd", "-F", "--no-process-group", "-s", conf.c_str(),
                        static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (m_smbd < 0) return "fork failed";
            ::setpgid(m_smbd, m_smbd);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!listening(port) && std::chrono::steady_clock::now() < deadline) {
                if (::waitpid(m_smbd, nullptr, WNOHANG) == m_smbd) {
                    m_smbd = -1;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            if (m_smbd < 0 || !listening(port)) {
                stop(false);
                m_reason = "smbd did not start: " + readFile(m_root / "samba/smbd.log");
                continue;
            }
            m_share = "/127.0.0.1:" + std::to_string(port) + "/praxis";
            std::string failed;
            for (const char* m : {"a", "b"}) {
                failed = mountSmb(m, user, password);
                if (!failed.empty()) break;
            }
            if (failed.empty()) return {};
            stop(false);
            m_reason = failed;
        }
        return "smbnetfs could not mount: " + m_reason;
    }

    // Mounts the share for one computer, with a home of its own (libsmbclient reads its settings
    // there), and waits until the share answers through it.
    std::string mountSmb(const std::string& computer, const std::string& user, const std::string& password) {
        const fs::path home = m_root / ("heim-" + computer);
        writeFile(home / ".smb/smb.conf", "[global]\n  client min protocol = SMB2_02\n  workgroup = PRAXIS\n");
        const fs::path conf = home / ".smb/smbnetfs.conf";
        writeFile(conf, "auth \"" + user + "\" \"" + password +
                            "\"\nsmb_query_browsers \"false\"\nuse_libsecret \"false\"\n"
                            "stat_workaround_depth 0\nstat_workaround_enable_default_entries \"false\"\n");
        fs::permissions(conf, fs::perms::owner_read | fs::perms::owner_write);
        const fs::path at = m_root / computer;
        const RunResult mounted = run("HOME=" + shellQuote(home.string()) + " smbnetfs " + shellQuote(at.string()) +
                                      " -o config=" + shellQuote(conf.string()) +
                                      ",log_file=" + shellQuote((m_root / ("smbnetfs-" + computer + ".log")).string()));
        if (mounted.status != 0) return "smbnetfs failed: " + mounted.output;
        m_mounted.push_back(at.string());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        std::error_code ec;
        while (!fs::is_directory(at.string() + m_share, ec)) {
            if (std::chrono::steady_clock::now() > deadline)
                return "the share does not answer through " + at.string() + ": " +
                       readFile(m_root / ("smbnetfs-" + computer + ".log"));
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {};
    }

    // Mounts the server's folder, trying while the sshd is not listening yet.
    std::string mount(int port, const fs::path& at) {
        const char* user = ::getenv("USER");
        const std::string login = (user && *user ? std::string(user) : run("id -un").output);
        std::string name = login;
        while (!name.empty() && name.back() == '\n') name.pop_back();
        const std::string command =
            "sshfs -p " + std::to_string(port) + " -o IdentityFile=" + shellQuote((m_root / "client_key").string()) +
            " -o StrictHostKeyChecking=no -o UserKnownHostsFile=/dev/null -o BatchMode=yes -o ConnectTimeout=5 " +
            shellQuote(name + "@127.0.0.1:" + server()) + " " + shellQuote(at.string());
        RunResult last;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        do {
            last = run(command);
            if (last.status == 0) {
                m_mounted.push_back(at.string());
                return {};
            }
            int status = 0;
            if (::waitpid(m_sshd, &status, WNOHANG) == m_sshd) {
                m_sshd = -1;
                return "sshd ended: " + last.output;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (std::chrono::steady_clock::now() < deadline);
        return last.output;
    }

    void stop(bool removeAll = true) {
        for (const auto& m : m_mounted) {
            // A file still open under it keeps the mount busy for a moment.
            for (int i = 0; i < 50 && run("fusermount -u " + shellQuote(m)).status != 0; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            run("fusermount -u -z " + shellQuote(m));
        }
        m_mounted.clear();
        if (m_sshd > 0) {
            ::kill(m_sshd, SIGTERM);
            ::waitpid(m_sshd, nullptr, 0);
            m_sshd = -1;
        }
        // smbd serves each client from a process of its own, in the group of the first.
        if (m_smbd > 0) {
            ::kill(-m_smbd, SIGTERM);
            ::waitpid(m_smbd, nullptr, 0);
            ::kill(-m_smbd, SIGKILL);
            m_smbd = -1;
        }
        if (removeAll && !m_root.empty()) {
            std::error_code ec;
            fs::remove_all(m_root, ec);
        }
    }

    Netz m_netz;
    fs::path m_root;
    std::string m_share;  // the share below a mount: "" for sshfs
    pid_t m_sshd = -1;
    pid_t m_smbd = -1;
    std::vector<std::string> m_mounted;
    std::string m_reason;
    bool m_missing = false;
};

// A fixture `Basis` whose tests run on a folder two computers share, once through each net. A
// machine that lacks what it takes skips them; anything else that stops the mounts fails them.
template <class Basis>
class AufGeteiltemOrdner : public Basis, public ::testing::WithParamInterface<Netz> {
protected:
    void SetUp() override {
        Basis::SetUp();
        if (ordner.missing()) GTEST_SKIP() << "No shared folder on this machine: " << ordner.notPossible();
        ASSERT_EQ(ordner.notPossible(), "");
    }
    SharedFolder ordner{this->GetParam()};
};

}  // namespace support
