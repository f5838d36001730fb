#pragma once

// The tests' own print system. What a test prints, and whether it is asked for a PDF file, must
// not depend on the machine it runs on, and no test may print on a printer of that machine (a
// developer's real one). So every test program looks for printers only in a print system of its
// own: one without any printer (a CUPS server under a name nothing can listen on), chosen by
// test_main before anything asks for printers, and handed on to every program a test starts. A
// test that prints through a CUPS queue starts a scheduler of its own (Druckserver).

#include <QProcess>

#include <filesystem>
#include <string>
#include <vector>

namespace support {

// The print system without a printer, for this process and the programs it starts.
void keinDrucker();

// This process and the programs it starts look for printers at the CUPS server `server`
// ("127.0.0.1:631", or the path of a socket) from now on.
void druckserverWaehlen(const std::string& server);

// The printers this process sees, separated by ", "; empty without any.
std::string druckerNamen();

// A CUPS scheduler of the test's own: its own configuration folder, listening on a free port of
// 127.0.0.1 only, with one queue that prints into /dev/null and a page log in which it records
// each job with its title. Stopped, its folder removed, and the process back on the print system
// without a printer when the object goes.
class Druckserver {
public:
    Druckserver();
    ~Druckserver();
    Druckserver(const Druckserver&) = delete;
    Druckserver& operator=(const Druckserver&) = delete;

    // Starts the scheduler with the queue `warteschlange`; false, with the reason, where the
    // machine cannot run one (no cupsd installed, no right to start it).
    bool starten(const std::string& warteschlange, std::string& warum);
    // "127.0.0.1:<port>".
    const std::string& server() const { return m_server; }
    // The titles of the jobs the page log holds, one per job, in order.
    std::vector<std::string> titel() const;
    // The scheduler's error log, for a failure to name.
    std::string fehlerprotokoll() const;

private:
    bool versuchen(const std::string& warteschlange, std::string& warum);
    std::filesystem::path m_dir;
    std::string m_server;
    QProcess m_cupsd;
};

}  // namespace support
