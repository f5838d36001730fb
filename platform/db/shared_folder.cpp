#include "platform/db/shared_folder.h"

#include "platform/db/connection.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <new>
#include <sstream>
#include <string_view>
#include <thread>
#include <vector>

namespace db::detail {

namespace {

// statfs types of file systems that other computers reach too.
constexpr uint64_t kNfs = 0x6969;
constexpr uint64_t kSmb = 0x517B;
constexpr uint64_t kCifs = 0xFF534D42;
constexpr uint64_t kSmb2 = 0xFE534D42;
constexpr uint64_t kFuse = 0x65735546;
constexpr uint64_t kCoda = 0x73757245;
constexpr uint64_t kAfs = 0x5346414F;
constexpr uint64_t kCeph = 0x00C36400;
constexpr uint64_t kV9fs = 0x01021997;  // a host's folder in a virtual machine
constexpr uint64_t kOcfs2 = 0x7461636F;
constexpr uint64_t kGfs2 = 0x01161970;

}  // namespace

bool networkFileSystem(uint64_t type, std::string_view mountType) {
    switch (type) {
    case kNfs:
    case kSmb:
    case kCifs:
    case kSmb2:
    case kCoda:
    case kAfs:
    case kCeph:
    case kV9fs:
    case kOcfs2:
    case kGfs2: return true;
    case kFuse: break;
    default: return false;
    }
    // A FUSE file system on a block device of this computer is local; so are those that show
    // this computer's own files in another way.
    if (mountType == "fuseblk") return false;
    static constexpr std::string_view kLocal[] = {"ntfs-3g",      "ntfs",      "exfat",      "fuse-exfat",
                                                  "lxcfs",        "portal",    "doc",        "bindfs",
                                                  "encfs",        "gocryptfs", "squashfuse", "fuse-zip",
                                                  "archivemount", "mergerfs",  "unionfs",    "fuse-overlayfs"};
    constexpr std::string_view kPrefix = "fuse.";
    if (mountType.substr(0, kPrefix.size()) != kPrefix) return true;
    const std::string_view sub = mountType.substr(kPrefix.size());
    for (std::string_view local : kLocal)
        if (sub == local) return false;
    return true;  // sshfs, gvfsd-fuse, rclone, s3fs, davfs, and any not known
}

std::string mountTypeOf(std::string_view text, unsigned major, unsigned minor) {
    const std::string device = std::to_string(major) + ":" + std::to_string(minor);
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        // "36 35 98:0 /root /mount options [optional fields] - type source super-options"
        std::istringstream in{std::string(line)};
        std::string id, parent, dev;
        if (!(in >> id >> parent >> dev) || dev != device) continue;
        std::string field;
        while (in >> field)
            if (field == "-") {
                std::string type;
                if (in >> type) return type;
                break;
            }
    }
    return {};
}

bool onSharedFolder(const std::string& path) {
    struct statfs fsInfo;
    struct stat st;
    std::string at = path;
    if (::stat(at.c_str(), &st) != 0) {
        const size_t slash = at.find_last_of('/');
        at = slash == std::string::npos ? "." : slash == 0 ? "/" : at.substr(0, slash);
        if (::stat(at.c_str(), &st) != 0) return false;
    }
    if (::statfs(at.c_str(), &fsInfo) != 0) return false;
    const auto type = static_cast<uint64_t>(static_cast<uint32_t>(fsInfo.f_type));
    if (type != kFuse) return networkFileSystem(type, "");
    std::ifstream in("/proc/self/mountinfo");
    std::stringstream text;
    text << in.rdbuf();
    return networkFileSystem(type, mountTypeOf(text.str(), major(st.st_dev), minor(st.st_dev)));
}

// ------------------------------------------------------------------ the lock

namespace {

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string thisComputer() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0 || !*name) return "unbekannt";
    return name;
}

std::string bootId() {
    std::string id = readText("/proc/sys/kernel/random/boot_id");
    while (!id.empty() && (id.back() == '\n' || id.back() == ' ')) id.pop_back();
    return id;
}

// When a process started, in clock ticks since boot: a process number used again later is
// another process.
std::string processStart(long pid) {
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream in(stat.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && in >> field; ++i)
        if (i == 22) return field;
    return {};
}

std::string userName() {
    struct passwd entry;
    struct passwd* found = nullptr;
    char buffer[1024];
    if (::getpwuid_r(::getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_name &&
        *found->pw_name)
        return found->pw_name;
    if (const char* u = ::getenv("USER"); u && *u) return u;
    return std::to_string(::getuid());
}

int64_t nowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

bool processGone(long pid) { return pid <= 0 || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH); }

std::string lockFolder(const std::string& dataFile) { return dataFile + ".lock"; }

struct Record {
    std::map<std::string, std::string> fields;
    std::string text;
};

Record parse(const std::string& text) {
    Record r;
    r.text = text;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) r.fields[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return r;
}

// A lock's record as read: no record (no folder, or an empty one), the record, or none for now
// (the file server refused the read for a moment).
enum class Read { None, Record, Unreadable };

// The record is open only for as long as it is read: on SMB a file another computer holds open
// cannot be deleted, nor the folder around it on a Windows server.
Read readRecord(const std::string& folder, std::string& text) {
    text.clear();
    const int fd = ::open((folder + "/owner").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? Read::None : Read::Unreadable;
    char buffer[1024];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return n == 0 ? Read::Record : Read::Unreadable;
}

bool readHolder(const std::string& folder, LockHolder& h) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0) return false;
    h = {};
    std::string text;
    if (readRecord(folder, text) == Read::None) {
        // The mount may still know a folder the file server no longer has (a lock let go a
        // moment ago): a folder that cannot be opened is no lock.
        DIR* d = ::opendir(folder.c_str());
        if (!d) return false;
        ::closedir(d);
    }
    const Record r = parse(text);
    h.record = r.text;
    auto field = [&](const char* k) {
        auto it = r.fields.find(k);
        return it == r.fields.end() ? std::string() : it->second;
    };
    h.computer = field("computer");
    h.user = field("user");
    h.process = std::atol(field("process").c_str());
    int64_t since = std::atoll(field("time").c_str());
    if (h.computer.empty()) since = static_cast<int64_t>(st.st_mtime);
    h.ageSeconds = std::max<int64_t>(0, nowSeconds() - since);
    h.thisComputer = !h.computer.empty() && h.computer == thisComputer();
    return true;
}

// A lock of this computer whose program has ended, or that was made before this computer last
// started.
bool abandonedHere(const LockHolder& h) {
    if (!h.thisComputer) return false;
    const Record r = parse(h.record);
    auto field = [&](const char* k) {
        auto it = r.fields.find(k);
        return it == r.fields.end() ? std::string() : it->second;
    };
    if (field("boot") != bootId()) return true;
    if (h.process <= 0) return false;
    if (processGone(h.process)) return true;
    const std::string start = field("start");
    return !start.empty() && start != processStart(h.process);
}

std::atomic<unsigned> g_names{0};

std::string ownName(const std::string& base, const char* what) {
    return base + "." + what + "-" + thisComputer() + "-" + std::to_string(::getpid()) + "-" + std::to_string(++g_names);
}

using Clock = std::chrono::steady_clock;

// The locks of this process, its leftovers and the releaser's wake-ups.
std::mutex& guard() {
    static auto* m = new std::mutex;
    return *m;
}

// Removes a lock folder that is nobody's lock (one moved aside, or a draft): true when it is gone.
bool removeLockFolder(const std::string& folder) {
    if (::unlink((folder + "/owner").c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) return false;
    return ::rmdir(folder.c_str()) == 0 || errno == ENOENT;
}

// Renames a lock folder. A file server refuses for a moment to move a folder in which the same
// client still has a file open, and a FUSE mount lets go of a file some moments after it was
// closed: the record just written may still count as open. Such a refusal is tried again.
bool renameFolder(const std::string& from, const std::string& to) {
    for (int i = 0;; ++i) {
        if (::rename(from.c_str(), to.c_str()) == 0) return true;
        if ((errno != EACCES && errno != EBUSY && errno != EPERM) || i == 20) return false;
        ::usleep(2000);
    }
}

// What this program has not finished letting go of. A file server may refuse for a while to delete
// a file that another computer reads at that moment (SMB: the record, while the other computer
// looks who holds the lock), and a FUSE mount keeps a file deleted while it is open under a hidden
// name in its folder: such a step is tried again by the releaser, whenever this program takes a
// lock, and as it ends. What the next start of any program finds of it goes then (see
// removeEndedLeftovers).
struct Leftover {
    enum Kind {
        Aside,  // moved aside: nobody's lock; the record and the folder go
        Empty,  // the lock's own folder, its record gone: no lock, but the next one cannot be made
                // while it stands; only the empty folder goes, never a record another program put there
        Held,   // the lock itself, under its name with this program's record: this program still
                // holds it, and takes it up again when it asks for the file before it is gone
    } kind;
    std::string folder;
    std::string record;
    Clock::time_point giveUp;
};

std::vector<Leftover>& leftovers() {
    static auto* l = new std::vector<Leftover>;
    return *l;
}

constexpr auto kLeftoverRetries = std::chrono::seconds(30);
constexpr auto kLeftoverPause = std::chrono::milliseconds(20);

// Called with guard() held; the releaser tries again (see releaseIdle).
void wakeReleaser();

void leaveForLater(Leftover::Kind kind, const std::string& folder, const std::string& record = {}) {
    leftovers().push_back({kind, folder, record, Clock::now() + kLeftoverRetries});
    wakeReleaser();
}

// Lets go of this program's lock (`record`) in `folder`: true once the lock's name is free of it, or
// it was taken over meanwhile; false while it stands there as this program's.
bool letGo(const std::string& folder, const std::string& record) {
    // Moved aside in one step, the name is free at once, also while another computer reads the
    // record: SMB keeps a file open elsewhere from being deleted, but Samba lets its folder move.
    const std::string aside = ownName(folder, "old");
    if (renameFolder(folder, aside)) {
        std::string moved;
        const Read read = readRecord(aside, moved);
        if (read == Read::Unreadable || (read == Read::Record && moved != record)) {
            // Not known to be this program's (taken over, and another lock made meanwhile): it goes back.
            if (::rename(aside.c_str(), folder.c_str()) == 0) return read == Read::Record;
        }
        if (!removeLockFolder(aside)) leaveForLater(Leftover::Aside, aside);
        return true;
    }
    if (errno == ENOENT) return true;
    // A file server that moves no folder holding a file another computer has open: the record
    // goes first, then the folder; the lock stands until the record is gone.
    std::string now;
    const Read read = readRecord(folder, now);
    if (read == Read::Unreadable) return false;
    if (read == Read::Record) {
        if (now != record) return true;
        if (::unlink((folder + "/owner").c_str()) != 0 && errno != ENOENT) return false;
    }
    if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) leaveForLater(Leftover::Empty, folder);
    return true;
}

// Tries again what this program could not finish; true while something is left. Called with
// guard() held.
bool retryLeftovers() {
    auto& l = leftovers();
    const auto now = Clock::now();
    l.erase(std::remove_if(l.begin(), l.end(),
                           [&](const Leftover& o) {
                               switch (o.kind) {
                               case Leftover::Aside: return removeLockFolder(o.folder) || now > o.giveUp;
                               case Leftover::Empty:
                                   // Not empty any more: a lock made in its place on a file
                                   // system that lets a folder be renamed over an empty one.
                                   return ::rmdir(o.folder.c_str()) == 0 || errno == ENOENT || now > o.giveUp;
                               case Leftover::Held: return letGo(o.folder, o.record);
                               }
                               return true;
                           }),
            l.end());
    return !l.empty();
}

// This program's own lock that it could not let go of yet, taken up again: true when `record` is one.
bool takeUpAgain(const std::string& folder, const std::string& record) {
    auto& l = leftovers();
    for (auto it = l.begin(); it != l.end(); ++it)
        if (it->kind == Leftover::Held && it->folder == folder && it->record == record) {
            l.erase(it);
            return true;
        }
    return false;
}

// Takes the lock when nobody holds it: SQLITE_OK, SQLITE_BUSY, or an I/O error.
int makeLock(const std::string& folder, std::string& record) {
    const std::string draft = ownName(folder, "new");
    if (::mkdir(draft.c_str(), 0777) != 0) return errno == EACCES || errno == EROFS ? SQLITE_READONLY : SQLITE_IOERR_LOCK;
    const pid_t pid = ::getpid();
    record = "computer=" + thisComputer() + "\nuser=" + userName() + "\nprocess=" + std::to_string(pid) +
             "\nstart=" + processStart(pid) + "\nboot=" + bootId() + "\ntime=" + std::to_string(nowSeconds()) +
             "\nlock=" + draft.substr(draft.find_last_of('-') + 1) + "\n";
    const int fd = ::open((draft + "/owner").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    bool written = fd >= 0 && ::write(fd, record.data(), record.size()) == static_cast<ssize_t>(record.size());
    if (fd >= 0 && ::close(fd) != 0) written = false;
    if (!written) {
        if (!removeLockFolder(draft)) leaveForLater(Leftover::Aside, draft);
        return SQLITE_IOERR_LOCK;
    }
    // A folder of that name that holds a record stops the rename. An empty one is no lock (a lock
    // appears with its record, and loses it only as it is let go): it goes, where the file system
    // does not replace it by the rename anyway.
    bool moved = renameFolder(draft, folder);
    if (!moved && ::rmdir(folder.c_str()) == 0) moved = renameFolder(draft, folder);
    if (moved) return SQLITE_OK;
    if (!removeLockFolder(draft)) leaveForLater(Leftover::Aside, draft);
    return SQLITE_BUSY;
}

// When this program first saw another computer's folder of a lock beside a data file (see
// removeEndedLeftovers). Called with guard() held.
std::map<std::string, Clock::time_point>& seenElsewhere() {
    static auto* m = new std::map<std::string, Clock::time_point>;
    return *m;
}

// What programs that ended left beside a data file: lock folders moved aside and drafts of locks
// ("<file>.lock.old-…", "<file>.lock.new-<computer>-<process>-<n>"). Those of this computer go once
// their program has ended (this program's own at once); another computer's once this program has
// seen them for a minute, far
// longer than any of them lives while its program runs. Those are not looked at meanwhile: a
// folder that its computer is removing at that moment may not be asked for on SMB (its client
// then takes the server for one that answers no such question, and fails every later one).
// `names` are names in the data file's folder.
void removeEndedLeftovers(const std::string& dataFile, const std::vector<std::string>& names) {
    const size_t slash = dataFile.find_last_of('/');
    const std::string folder = slash == std::string::npos ? std::string() : dataFile.substr(0, slash + 1);
    const std::string here = thisComputer();
    const auto now = Clock::now();
    auto& seen = seenElsewhere();
    // What is gone from beside this file is forgotten.
    const std::string ofThisFile = dataFile + ".lock.";
    for (auto it = seen.lower_bound(ofThisFile);
         it != seen.end() && it->first.compare(0, ofThisFile.size(), ofThisFile) == 0;) {
        const bool there = std::find(names.begin(), names.end(), it->first.substr(folder.size())) != names.end();
        it = there ? std::next(it) : seen.erase(it);
    }
    for (const std::string& name : names) {
        const std::string tail = name.substr(name.find(".lock.") + 6);
        if (tail.compare(0, 4, "old-") != 0 && tail.compare(0, 4, "new-") != 0) continue;
        const size_t counter = tail.find_last_of('-');
        const size_t process = counter == std::string::npos || counter < 5 ? std::string::npos
                                                                           : tail.find_last_of('-', counter - 1);
        if (process == std::string::npos || process < 4) continue;
        const std::string computer = tail.substr(4, process - 4);
        const long pid = std::atol(tail.substr(process + 1, counter - process - 1).c_str());
        const std::string path = folder + name;
        bool ended;
        // This program's own: none is in the making while the lock is taken, under guard(); one it
        // gave up trying to remove is tried again here.
        if (computer == here && pid == ::getpid()) ended = true;
        else if (computer == here && pid > 0) ended = processGone(pid);
        else ended = now - seen.emplace(path, now).first->second > std::chrono::minutes(1);
        if (ended && removeLockFolder(path)) seen.erase(path);
    }
}

}  // namespace

bool sharedLockHolder(const std::string& dataFile, LockHolder& holder) {
    return readHolder(lockFolder(dataFile), holder);
}

namespace {

// Removes the lock `record` of a program that is gone: true when it was removed or is gone.
// Called with guard() held.
bool takeOver(const std::string& folder, const std::string& record) {
    // Moved aside first, in one step: of several programs that take over at once only one gets
    // it, and one that finds another record there (a new holder) puts it back.
    const std::string aside = ownName(folder, "old");
    if (::rename(folder.c_str(), aside.c_str()) != 0) {
        if (errno == ENOENT) return true;
        // Where the file server moves no folder holding a file another computer reads: the record
        // of the holder taken over goes first, then its folder.
        std::string now;
        if (readRecord(folder, now) != Read::Record || now != record) return false;
        if (::unlink((folder + "/owner").c_str()) != 0 && errno != ENOENT) return false;
        if (::rmdir(folder.c_str()) != 0 && errno != ENOENT) leaveForLater(Leftover::Empty, folder);
        return true;
    }
    std::string moved;
    if (readRecord(aside, moved) != Read::Record || moved != record) {
        if (::rename(aside.c_str(), folder.c_str()) == 0) return false;
    }
    if (!removeLockFolder(aside)) leaveForLater(Leftover::Aside, aside);
    return true;
}

}  // namespace

bool takeOverSharedLock(const std::string& dataFile, const LockHolder& holder) {
    std::lock_guard<std::mutex> g(guard());
    return takeOver(lockFolder(dataFile), holder.record);
}

}  // namespace db::detail

std::string db::LockHolder::described() const {
    const LockHolder& h = *this;
    std::string age;
    const int64_t s = h.ageSeconds;
    if (s < 120) age = std::to_string(s) + (s == 1 ? " Sekunde" : " Sekunden");
    else if (s < 2 * 3600) age = std::to_string(s / 60) + " Minuten";
    else if (s < 2 * 86400) age = std::to_string(s / 3600) + " Stunden";
    else age = std::to_string(s / 86400) + " Tagen";
    if (h.computer.empty()) return "von einem anderen Programm (ohne Angabe, wer es ist) seit " + age;
    std::string who = "von „" + (h.user.empty() ? std::string("?") : h.user) + "“ ";
    who += h.thisComputer ? "auf diesem Computer" : "auf dem Computer „" + h.computer + "“";
    if (h.process > 0) who += " (Programm Nr. " + std::to_string(h.process) + ")";
    return who + " seit " + age;
}

namespace db::detail {

// ------------------------------------------------------------------ the VFS

namespace {

struct SharedFile;

// The statements of one action (a rating reads and writes several times in a row) take the lock
// on the file server once: it is kept for a moment after SQLite lets go of it, and let go for
// good by the releaser below once nothing asked for it for kIdleHold. A program that goes on
// asking all the time lets go after kLongestHold and waits kYield before it takes the lock again,
// so that the other computers get their turn.
constexpr auto kIdleHold = std::chrono::milliseconds(15);
constexpr auto kLongestHold = std::chrono::milliseconds(400);
constexpr auto kYield = std::chrono::milliseconds(40);
constexpr auto kHolderReadPause = std::chrono::milliseconds(100);

// One data file's locks in this process, shared by all its connections.
struct FileLock {
    std::string folder;
    int users = 0;
    int shared = 0;                  // connections holding at least a shared lock
    SharedFile* reserved = nullptr;  // the one that writes, from RESERVED on
    SharedFile* pending = nullptr;   // waiting for the readers to go, or EXCLUSIVE
    bool held = false;               // the folder lock is this process's
    bool unlocked = false;           // a read-only folder: read without a lock
    std::string record;
    Clock::time_point heldSince{};     // when the folder lock was made
    Clock::time_point idleSince{};     // when the last connection let go (shared 0, still held)
    Clock::time_point yieldUntil{};    // after a long hold: others get their turn first
    Clock::time_point holderReadAt{};  // when another's record was last read, waiting for it
};

struct SharedFile {
    sqlite3_file base;
    FileLock* lock;  // nullptr for journals
    int level;
    bool readOnly;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

std::map<std::string, FileLock>& locks() {
    static auto* l = new std::map<std::string, FileLock>;
    return *l;
}

sqlite3_vfs* g_inner = nullptr;

SharedFile& own(sqlite3_file* f) { return *reinterpret_cast<SharedFile*>(f); }
sqlite3_file* inner(sqlite3_file* f) { return own(f).real(); }
const sqlite3_io_methods& m(sqlite3_file* f) { return *inner(f)->pMethods; }

// A network file system may keep pages and the size of the file from before another computer
// wrote to it: once the lock is held, what this computer keeps of the file is dropped, so that
// SQLite reads the file as it stands now (past an old size it would read zeros and take the file
// for damaged). The kernel keeps a FUSE file's size while its attributes count as fresh, and the
// mount may answer from a memory of its own: listing the folder makes the mount ask the server
// for every name in it, and the size is then asked anew. No descriptor of the file is opened for
// it; its pages are dropped through SQLite's own. What ended programs left of their locks beside
// the file shows in that listing, and goes.
void forgetCachedFile(const std::string& dataFile) {
    const size_t slash = dataFile.find_last_of('/');
    const std::string lockPrefix = (slash == std::string::npos ? dataFile : dataFile.substr(slash + 1)) + ".lock.";
    std::vector<std::string> leftBeside;
    if (DIR* d = ::opendir(slash == std::string::npos ? "." : dataFile.substr(0, slash + 1).c_str())) {
        while (const dirent* e = ::readdir(d))
            if (std::strncmp(e->d_name, lockPrefix.c_str(), lockPrefix.size()) == 0) leftBeside.push_back(e->d_name);
        ::closedir(d);
    }
    if (!leftBeside.empty()) removeEndedLeftovers(dataFile, leftBeside);
    struct statx now;
    ::statx(AT_FDCWD, dataFile.c_str(), AT_STATX_FORCE_SYNC, STATX_SIZE | STATX_MTIME, &now);
    const int fd = descriptorOf(dataFile);
    if (fd >= 0) ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
}

// The kernel keeps pages of a network file it read, and dropping them (forgetCachedFile) is a
// request it may pass over: a page still being read in (read ahead while this computer last read
// the file, before another one wrote) stays, and a mount whose times count whole seconds never
// tells it that the file changed. A page kept from before another computer's save would be read as
// the file's, and written back with this computer's next save over what the other one saved. So a
// data file on a network mount (FUSE, NFS) is read and written past the kernel's pages, straight
// from and to the file server: what SQLite reads under the lock is the file as it stands. Those
// file systems take SQLite's reads and writes as they come, of any size and place in memory; where
// one does not, or cannot do so at all, the pages are dropped as before. The probe reads as SQLite
// reads, through its own system call, so that it meets whatever SQLite's reads would meet.
void readPastTheKernel(const std::string& dataFile) {
    const int fd = descriptorOf(dataFile);
    struct statfs fs;
    if (fd < 0 || ::fstatfs(fd, &fs) != 0) return;
    if (static_cast<uint64_t>(fs.f_type) != kFuse && static_cast<uint64_t>(fs.f_type) != kNfs) return;
    using Pread = ssize_t (*)(int, void*, size_t, off64_t);
    Pread pread = reinterpret_cast<Pread>(g_inner->xGetSystemCall(g_inner, "pread64"));
    if (!pread) pread = &::pread64;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || (flags & O_DIRECT) || ::fcntl(fd, F_SETFL, flags | O_DIRECT) != 0) return;
    char probe[2];
    if (pread(fd, probe + 1, 1, 0) < 0 && errno == EINVAL) ::fcntl(fd, F_SETFL, flags);
}

std::string dataFileOf(const FileLock& l) { return l.folder.substr(0, l.folder.size() - 5); }

int takeFolder(FileLock& l, bool readOnly) {
    const std::string dataFile = dataFileOf(l);
    retryLeftovers();
    for (int attempt = 0; attempt < 3; ++attempt) {
        int rc = makeLock(l.folder, l.record);
        if (rc == SQLITE_OK) {
            l.held = true;
            forgetCachedFile(dataFile);
            return rc;
        }
        if (rc == SQLITE_READONLY && readOnly) {
            // Nobody who may not write there can make a lock; reading cannot harm the file.
            l.unlocked = true;
            forgetCachedFile(dataFile);
            return SQLITE_OK;
        }
        if (rc != SQLITE_BUSY) return rc;
        // Whose lock it is matters only for one of this program, or of one that ended here; the
        // record is read now and then, not at each try: on SMB it cannot be removed while it is read.
        const auto now = Clock::now();
        if (attempt == 0 && now - l.holderReadAt < kHolderReadPause) return SQLITE_BUSY;
        l.holderReadAt = now;
        LockHolder h;
        if (!readHolder(l.folder, h)) continue;  // let go meanwhile
        // This program's own, which the file server did not let it remove yet: still its own, and
        // nobody else's write came in between.
        if (takeUpAgain(l.folder, h.record)) {
            l.record = h.record;
            l.held = true;
            return SQLITE_OK;
        }
        if (!abandonedHere(h)) return SQLITE_BUSY;
        takeOver(l.folder, h.record);
    }
    return SQLITE_BUSY;
}

// False while the lock still stands as this program's (the file server refused to let it go for
// now): it is held, and the release is tried again.
void releaseFolder(FileLock& l) {
    if (l.unlocked) {
        l.unlocked = false;
        return;
    }
    if (l.held && letGo(l.folder, l.record)) l.held = false;
}

// The rollback journal stays beside the file between saves (see shared_folder.h): the last connection of
// the program removes it where it is not hot, and only under the lock, when no other computer can
// be writing into it. A journal another computer has open at that moment (SMB refuses to delete
// it) stays, as it stays while that computer works; SQLite passes over it.
void removeIdleJournal(FileLock& l) {
    if (!l.held) {
        std::string record;
        if (makeLock(l.folder, record) != SQLITE_OK) return;
        l.record = record;
        l.held = true;
    }
    const std::string journal = dataFileOf(l) + "-journal";
    const int fd = ::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    struct statx now;
    unsigned char first = 0;
    const bool hot = ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &now) != 0 ||
                     (now.stx_size > 0 && ::pread(fd, &first, 1, 0) != 0 && first != 0);
    ::close(fd);
    if (!hot) ::unlink(journal.c_str());
    // A log left of the time before the file came here, emptied where it could not be deleted.
    const std::string log = dataFileOf(l) + "-wal";
    struct stat st;
    if (::stat(log.c_str(), &st) == 0 && st.st_size == 0) ::unlink(log.c_str());
}

// Made anew in a forked child: the parent's releaser may have been waiting on it at the fork,
// and the child inherits that waiter without the thread. It lives in storage of its own, never
// destroyed, so that the one made anew takes the old one's place instead of leaving it behind.
alignas(std::condition_variable) unsigned char g_releaserWakesPlace[sizeof(std::condition_variable)];
std::condition_variable* g_releaserWakes = new (g_releaserWakesPlace) std::condition_variable;
std::condition_variable& releaserWakes() { return *g_releaserWakes; }
bool g_releaserRuns = false;

void releaseIdle() {
    std::unique_lock<std::mutex> g(guard());
    for (;;) {
        const auto now = Clock::now();
        auto next = Clock::time_point::max();
        for (auto& [folder, l] : locks()) {
            if (!(l.held || l.unlocked) || l.shared > 0) continue;
            if (now - l.idleSince >= kIdleHold) {
                releaseFolder(l);
                if (l.held) l.idleSince = now;  // tried again after the next kIdleHold
            }
            if (l.held) next = std::min(next, l.idleSince + kIdleHold);
        }
        if (retryLeftovers()) next = std::min(next, now + kLeftoverPause);
        if (next == Clock::time_point::max()) releaserWakes().wait(g);
        else releaserWakes().wait_until(g, next);
    }
}

// Called with guard() held, when a lock becomes idle.
bool g_ending = false;  // the program ends: its exit handler lets go itself, no releaser starts

void wakeReleaser() {
    if (g_ending) return;
    if (!g_releaserRuns) {
        g_releaserRuns = true;
        std::thread(releaseIdle).detach();
    }
    releaserWakes().notify_one();
}

// A program that ends leaves no lock behind, also one kept for a moment; what the file server
// does not let go of within a second is left to the next program (removeEndedLeftovers).
void releaseAtExit() {
    std::unique_lock<std::mutex> g(guard());
    g_ending = true;
    for (auto& [folder, l] : locks())
        if (l.shared == 0) {
            releaseFolder(l);
            if (l.held) leaveForLater(Leftover::Held, l.folder, l.record);
            l.held = false;
        }
    const auto until = Clock::now() + std::chrono::seconds(1);
    while (retryLeftovers() && Clock::now() < until) {
        g.unlock();
        std::this_thread::sleep_for(kLeftoverPause);
        g.lock();
    }
}

// A forked child has no releaser, and the locks of the parent are the parent's.
void beforeFork() { guard().lock(); }
void afterForkInParent() { guard().unlock(); }
void afterForkInChild() {
    g_releaserRuns = false;
    g_releaserWakes = new (g_releaserWakesPlace) std::condition_variable;
    for (auto& [folder, l] : locks()) {
        l.held = false;
        l.unlocked = false;
    }
    // What the parent has not let go of yet is the parent's to let go of.
    leftovers().clear();
    guard().unlock();
}

int xClose(sqlite3_file* f) {
    SharedFile& s = own(f);
    const int rc = m(f).xClose(inner(f));
    if (s.lock) {
        std::unique_lock<std::mutex> g(guard());
        if (s.level > SQLITE_LOCK_NONE) {
            if (s.lock->reserved == &s) s.lock->reserved = nullptr;
            if (s.lock->pending == &s) s.lock->pending = nullptr;
            --s.lock->shared;
        }
        // The last connection to the file lets go of it at once, and of what is left of its locks
        // within a second: a program that ends soon after closing the file (or is ended) leaves
        // nothing beside it.
        if (--s.lock->users == 0) {
            FileLock& l = *s.lock;
            const std::string folder = l.folder;
            if (!s.readOnly && !l.unlocked) removeIdleJournal(l);
            releaseFolder(l);
            if (l.held) leaveForLater(Leftover::Held, l.folder, l.record);
            locks().erase(folder);
            auto ofThisFile = [&] {
                return std::any_of(leftovers().begin(), leftovers().end(),
                                   [&](const Leftover& o) { return o.folder.compare(0, folder.size(), folder) == 0; });
            };
            const auto until = Clock::now() + std::chrono::seconds(1);
            while (ofThisFile() && Clock::now() < until) {
                g.unlock();
                std::this_thread::sleep_for(kLeftoverPause);
                g.lock();
                retryLeftovers();
            }
        }
        s.lock = nullptr;
    }
    return rc;
}
// An SMB client may answer a read or the size of an open file with an I/O error for a moment
// while the file server is busy with the other computers (smbnetfs does so now and then): a read
// cannot harm, and is tried again a few times before its error counts.
constexpr int kReadTries = 5;
constexpr useconds_t kReadPause = 20000;

int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 at) {
    for (int i = 1;; ++i) {
        const int rc = m(f).xRead(inner(f), p, n, at);
        if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ || (rc & 0xFF) != SQLITE_IOERR || i == kReadTries) return rc;
        ::usleep(kReadPause);
    }
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 at) { return m(f).xWrite(inner(f), p, n, at); }
int xTruncate(sqlite3_file* f, sqlite3_int64 size) { return m(f).xTruncate(inner(f), size); }
int xSync(sqlite3_file* f, int flags) { return m(f).xSync(inner(f), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    for (int i = 1;; ++i) {
        const int rc = m(f).xFileSize(inner(f), size);
        if (rc == SQLITE_OK || (rc & 0xFF) != SQLITE_IOERR || i == kReadTries) return rc;
        ::usleep(kReadPause);
    }
}

int xLock(sqlite3_file* f, int level) {
    SharedFile& s = own(f);
    if (!s.lock) return m(f).xLock(inner(f), level);
    std::lock_guard<std::mutex> g(guard());
    FileLock& l = *s.lock;
    if (s.level >= level) return SQLITE_OK;
    if (level == SQLITE_LOCK_SHARED) {
        if (l.pending && l.pending != &s) return SQLITE_BUSY;
        if (l.shared == 0) {
            const auto now = Clock::now();
            if ((l.held || l.unlocked) && now - l.heldSince >= kLongestHold) {
                releaseFolder(l);
                if (l.held) l.heldSince = now;  // not let go yet: still this program's
                else l.yieldUntil = now + kYield;
            }
            if (!l.held && !l.unlocked) {
                if (now < l.yieldUntil) return SQLITE_BUSY;
                const int rc = takeFolder(l, s.readOnly);
                if (rc != SQLITE_OK) return rc;
                l.heldSince = now;
            }
        }
        ++l.shared;
        s.level = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    if (l.reserved && l.reserved != &s) return SQLITE_BUSY;
    l.reserved = &s;
    if (level == SQLITE_LOCK_RESERVED) {
        s.level = SQLITE_LOCK_RESERVED;
        return SQLITE_OK;
    }
    // EXCLUSIVE: no new readers of this process from now on, and none left.
    l.pending = &s;
    if (l.shared > 1) {
        s.level = SQLITE_LOCK_PENDING;
        return SQLITE_BUSY;
    }
    s.level = SQLITE_LOCK_EXCLUSIVE;
    return SQLITE_OK;
}

int xUnlock(sqlite3_file* f, int level) {
    SharedFile& s = own(f);
    if (!s.lock) return m(f).xUnlock(inner(f), level);
    std::lock_guard<std::mutex> g(guard());
    FileLock& l = *s.lock;
    if (s.level <= level) return SQLITE_OK;
    if (l.pending == &s) l.pending = nullptr;
    if (l.reserved == &s) l.reserved = nullptr;
    if (level == SQLITE_LOCK_SHARED) {
        s.level = SQLITE_LOCK_SHARED;
        return SQLITE_OK;
    }
    s.level = SQLITE_LOCK_NONE;
    if (--l.shared == 0) {
        l.idleSince = Clock::now();
        wakeReleaser();
    }
    return SQLITE_OK;
}

int xCheckReservedLock(sqlite3_file* f, int* out) {
    SharedFile& s = own(f);
    if (!s.lock) return m(f).xCheckReservedLock(inner(f), out);
    std::lock_guard<std::mutex> g(guard());
    const FileLock& l = *s.lock;
    if (l.reserved) *out = 1;
    else if (l.held || l.unlocked) *out = 0;  // nobody else can be writing
    else {
        struct stat st;
        *out = ::stat(l.folder.c_str(), &st) == 0 ? 1 : 0;
    }
    return SQLITE_OK;
}

int xFileControl(sqlite3_file* f, int op, void* arg) {
    if (op == SQLITE_FCNTL_VFSNAME) {
        *static_cast<char**>(arg) = sqlite3_mprintf("%s", sharedFolderVfs());
        return SQLITE_OK;
    }
    return m(f).xFileControl(inner(f), op, arg);
}
int xSectorSize(sqlite3_file* f) { return m(f).xSectorSize(inner(f)); }
int xDeviceCharacteristics(sqlite3_file* f) { return m(f).xDeviceCharacteristics(inner(f)); }

// Version 1: no shared memory (so no write-ahead log) and no memory mapping, which another
// computer's writes would turn into a crash (SIGBUS) where the file shrinks under it.
const sqlite3_io_methods g_methods = [] {
    sqlite3_io_methods t{};
    t.iVersion = 1;
    t.xClose = xClose;
    t.xRead = xRead;
    t.xWrite = xWrite;
    t.xTruncate = xTruncate;
    t.xSync = xSync;
    t.xFileSize = xFileSize;
    t.xLock = xLock;
    t.xUnlock = xUnlock;
    t.xCheckReservedLock = xCheckReservedLock;
    t.xFileControl = xFileControl;
    t.xSectorSize = xSectorSize;
    t.xDeviceCharacteristics = xDeviceCharacteristics;
    return t;
}();

int vOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    SharedFile& s = own(f);
    s.lock = nullptr;
    s.level = SQLITE_LOCK_NONE;
    s.readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    int rc = g_inner->xOpen(g_inner, name, s.real(), flags, outFlags);
    // A mount answers from what it keeps of names (the kernel for a second, sshfs for up to 20
    // seconds): a journal this computer saw while another one saved stays there for it after the
    // other one deleted it. Creating the journal then becomes an open of a file the server no
    // longer has, which fails, and the save would end in an I/O error (3043) over a folder that is
    // fine. Opened to be made new, the name is asked of the file server again; a journal that is
    // really there, or a folder that cannot be written, still fails.
    if (rc == SQLITE_CANTOPEN && name && (flags & SQLITE_OPEN_MAIN_JOURNAL) && (flags & SQLITE_OPEN_CREATE) &&
        !(flags & SQLITE_OPEN_EXCLUSIVE)) {
        const int fresh = g_inner->xOpen(g_inner, name, s.real(), flags | SQLITE_OPEN_EXCLUSIVE, outFlags);
        if (fresh == SQLITE_OK) rc = fresh;
    }
    f->pMethods = s.real()->pMethods ? &g_methods : nullptr;
    if (rc == SQLITE_OK && name && (flags & SQLITE_OPEN_MAIN_DB)) {
        readPastTheKernel(name);
        std::lock_guard<std::mutex> g(guard());
        FileLock& l = locks()[lockFolder(name)];
        l.folder = lockFolder(name);
        ++l.users;
        s.lock = &l;
    }
    return rc;
}

// Whether the rollback journal stands beside the file, asked of the file server itself. A mount
// answers a stat from what it keeps of names and attributes (the kernel for a second, sshfs for
// up to 20 seconds): a journal that this computer saw while another one saved (a look at the side
// files, say) would still be there for it after the other one deleted it. SQLite would take it for
// hot, fail to open it and report an I/O error (3043) for a file that is whole. An open goes to
// the file server.
int vAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    static constexpr std::string_view kJournal = "-journal";
    const std::string_view n = name ? std::string_view(name) : std::string_view();
    if (flags == SQLITE_ACCESS_EXISTS && n.size() > kJournal.size() && n.substr(n.size() - kJournal.size()) == kJournal) {
        const int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd >= 0) {
            // The journal stays between saves, empty (see shared_folder.h): an empty one is no journal to roll
            // back, and SQLite need not open it once more to find that out. Its size is asked of the
            // file server: one the kernel kept from before another computer's save could be wrong
            // either way, and the read of its first byte too, which stops at that size.
            struct statx now;
            const bool known = ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_FORCE_SYNC, STATX_SIZE, &now) == 0;
            ::close(fd);
            *out = !known || now.stx_size > 0;
            return SQLITE_OK;
        }
        if (errno == ENOENT) {
            *out = 0;
            return SQLITE_OK;
        }
    }
    return g_inner->xAccess(g_inner, name, flags, out);
}

// A rollback journal is emptied, never deleted, wherever SQLite would delete it (at the end of a
// transaction in its journal mode DELETE, after rolling back a hot journal): on SMB the delete fails
// while any computer has the journal open, and would fail a commit that is in the file already.
// Emptied and synced, it is no journal to roll back, as a deleted one is none. The same holds for
// the log of a file that leaves it (a file copied here from a local disk): SQLite deletes it once
// everything in it is in the file; where another computer has it open, it is emptied instead.
// What is emptied goes as the program closes the file (removeIdleJournal).
int vDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    (void)vfs;
    auto endsWith = [](std::string_view n, std::string_view tail) {
        return n.size() > tail.size() && n.substr(n.size() - tail.size()) == tail;
    };
    const std::string_view n = name ? std::string_view(name) : std::string_view();
    if (!endsWith(n, "-journal")) {
        const int rc = g_inner->xDelete(g_inner, name, syncDir);
        if (rc == SQLITE_OK || !endsWith(n, "-wal") || (errno != EBUSY && errno != EACCES)) return rc;
    }
    // Opened for reading too: an SMB client (smbnetfs) truncates no file opened for writing only.
    const int fd = ::open(name, O_RDWR | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? SQLITE_OK : SQLITE_IOERR_DELETE;
    using Ftruncate = int (*)(int, off_t);
    auto truncate = reinterpret_cast<Ftruncate>(g_inner->xGetSystemCall(g_inner, "ftruncate"));
    const bool emptied = (truncate ? truncate : &::ftruncate)(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return emptied ? SQLITE_OK : SQLITE_IOERR_DELETE;
}

sqlite3_vfs g_vfs{};

bool registerVfs() {
    ::pthread_atfork(beforeFork, afterForkInParent, afterForkInChild);
    std::atexit(releaseAtExit);
    g_inner = sqlite3_vfs_find("unix-none");
    if (!g_inner) return false;
    g_vfs = *g_inner;
    g_vfs.zName = "zuv-shared";
    g_vfs.szOsFile = static_cast<int>(sizeof(SharedFile)) + g_inner->szOsFile;
    g_vfs.pNext = nullptr;
    g_vfs.xOpen = vOpen;
    g_vfs.xAccess = vAccess;
    g_vfs.xDelete = vDelete;
    return sqlite3_vfs_register(&g_vfs, 0) == SQLITE_OK;
}

}  // namespace

const char* sharedFolderVfs() {
    static const bool registered = registerVfs();
    return registered ? g_vfs.zName : nullptr;
}

}  // namespace db::detail
