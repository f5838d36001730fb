#pragma once

#include <string>

#include "platform/vb/error.h"

namespace db {

// German description of an engine error number (falls back to the general table).
std::string errorText(int number);

// Raises vb::Error with the engine's description, optionally followed by a detail.
[[noreturn]] void raise(int number, const std::string& detail = "");
// The same with a description of its own, for a cause the number's standard text does not name.
[[noreturn]] void raiseText(int number, const std::string& description, const std::string& detail = "");

// Why a file cannot be opened for writing where it stands.
enum class WriteBarrier {
    None,
    Medium,  // the file system it lies on is mounted read-only
    File,    // the file itself is write-protected, or this account may not write it
    Folder,  // the file could be written, but its folder takes no new files (its log goes there)
};

// A file refused for writing that could be read as it stands (3051): the description names the
// barrier, which callers may read to say what can be done instead.
class NotWritable : public vb::Error {
public:
    NotWritable(WriteBarrier barrier, const std::string& path, const std::string& folder);
    WriteBarrier barrier() const noexcept { return m_barrier; }

private:
    WriteBarrier m_barrier;
};

// The number of a failed write to a file: 3026 when the disk is full (SQLite's SQLITE_FULL, or an
// I/O error whose system error says so), 3043 for any other fault of the disk or the network.
int diskErrorNumber(int sqliteCode, int systemErrno);

}  // namespace db
