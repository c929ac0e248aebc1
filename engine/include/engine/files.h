#pragma once
// The two folders the game reads and writes: the documents folder (the player's saves) and the
// resource folder (assets and levels, read-only). Text files are addressed by bare name.
//
// Reads take regular files only, up to a size limit checked before reading: a FIFO, a device, a
// folder or a file larger than the limit is refused at once and never read. A read tells a
// missing file apart from one that exists but cannot be read, so that callers never mistake the
// second for a first start.
//
// Writes are whole-file and atomic: the text goes into `.<name>.tmp` beside the file and only a
// complete copy is renamed over it, so after a kill at any moment the file holds the old or the
// new text. They can be made on the background writer (one thread that only writes files), so a
// store costs the game's frame no disk time.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

// The documents folder: the platform's per-user data folder for the game, unless overridden
// (tests and the --documents option do). Created on first use.
void setDocumentsDir(const std::filesystem::path& dir);
std::filesystem::path documentsDir();

// The resource folder (generated assets, level files).
void setResourceDir(const std::filesystem::path& dir);
std::filesystem::path resourceDir();

// Full path of a resource given as a relative path ("graphics/ui/pause.png").
std::filesystem::path resource(const std::string& relative);

// What a file is on disk now, to tell whether someone changed it since it was last read or
// written. Two stamps are equal when it is the same file (device, inode) with the same size
// and modification time, or when both say there is no file.
struct FileStamp {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileStamp&) const = default;
};
FileStamp stampOf(const std::filesystem::path& path);

// ---- reading
inline constexpr std::size_t kDefaultReadLimit = 64u << 20;

enum class ReadStatus {
    ok,
    missing,     // no such file
    notRegular,  // a folder, FIFO, device or socket stands there: not read
    tooLarge,    // a regular file above the limit: not read
    failed,      // it exists but could not be opened or read (permissions, I/O error)
};
struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::string text;  // the whole file when ok
    int error = 0;     // errno of a failed open or read
    FileStamp stamp;   // the file that was read, when ok
    explicit operator bool() const { return status == ReadStatus::ok; }
    // A few words for a log line: "missing", "not a regular file", "No space left on device".
    std::string reason() const;
};
// Reads a whole regular file of at most maxBytes. A write of this file handed to the background
// writer is finished first, so a read always sees the last write.
ReadResult readFile(const std::filesystem::path& path, std::size_t maxBytes = kDefaultReadLimit);
// The same, as text or nothing (missing, refused or unreadable).
std::optional<std::string> readText(const std::filesystem::path& path,
                                    std::size_t maxBytes = kDefaultReadLimit);

// ---- writing on the caller's thread
// Writes a whole text file atomically (see above; no fsync). Returns false when the write failed;
// the old file is then left as it was and no temporary file stays.
bool writeTextAtomic(const std::filesystem::path& path, const std::string& text);
// The same, logging nothing: on failure `error` holds the reason, for the caller to report.
bool writeTextAtomic(const std::filesystem::path& path, const std::string& text, std::string& error);

// ---- the background writer
// One thread, started with the first write handed to it, that makes the atomic writes above.
// It keeps only the latest text per file: a text handed over while an older one for the same
// file still waits replaces it. The game thread hands writes over and later takes the outcomes;
// the writer never calls back into the game. Every write handed over is made before the process
// ends normally (flushWrites runs when the writer is torn down), and the engine flushes when the
// frame loop ends and when the app leaves the foreground.
struct WriteOutcome {
    std::filesystem::path path;
    uint64_t ticket = 0;  // of the text that was written (the latest handed over for the file)
    bool ok = false;
    int error = 0;        // errno of the failure
    std::string message;  // the failure in a few words
    FileStamp stamp;      // the file as written, when ok
};
// Hands a write over; returns its ticket (increasing over the process).
uint64_t writeInBackground(const std::filesystem::path& path, std::string text);
// Hands a write over and waits until that file is written; the outcome of that write.
WriteOutcome writeAndWait(const std::filesystem::path& path, std::string text);
// Waits until every write handed over before the call is made.
void flushWrites();
// The outcome of the latest write made of each file since the last call, and forgets them.
std::vector<WriteOutcome> takeWriteOutcomes();

// ---- a file a person names to be written (a tool's output, a screenshot)
// Such a file is written only where a regular file stands or where nothing does yet, in a folder
// that exists: a symbolic link, a folder, a FIFO, a device or a socket is never replaced, and is
// left as it was. The write is atomic as above (a complete copy renamed over the old file, no
// fsync), and every write and the close are checked, so a full device is a failed write, not a
// file left empty or short.
//
// Why `path` may not be written, in a few words ("a FIFO", "no such folder"); empty when it may.
std::string outputRefusal(const std::filesystem::path& path);
enum class OutputStatus {
    written,
    refused,  // what stands there (or the missing folder) is no place for the file; untouched
    failed,   // the write itself failed (a full device, no permission); the old file stays
};
// Writes `text` into `path` under the rule above; on refusal or failure `why` says why.
OutputStatus writeOutputFile(const std::filesystem::path& path, const std::string& text, std::string& why);

// ---- moving a damaged file aside
// Renames the file to the first free name of <name>.bad, <name>.bad.2, <name>.bad.3, ...; an
// existing file is never replaced. The new path, or nothing (with `error`, an errno) when it
// could not be moved.
std::optional<std::filesystem::path> moveAside(const std::filesystem::path& path, int& error);

// ---- faults, for tests
// An injector gives an errno for an operation on a path (0: no fault). A read fault fails the
// read of an opened file; a write fault fails the write into the temporary file (the old file
// stays). It may be called on the writer's thread.
enum class FileOp { read, write };
using FaultInjector = std::function<int(FileOp, const std::filesystem::path&)>;
void setFaultInjector(FaultInjector injector);  // nullptr: no faults

// Names of the regular files in a resource sub-folder, sorted.
std::vector<std::string> listResourceFolder(const std::string& relative);

}  // namespace engine::files
