#include "engine/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/log.h"

namespace engine::files {
namespace fs = std::filesystem;

namespace {
fs::path g_documents;  // empty until set or first asked for
fs::path g_resources;

std::mutex g_faultMutex;
FaultInjector g_faults;

int injectedFault(FileOp op, const fs::path& path) {
    FaultInjector faults;
    {
        std::lock_guard lock(g_faultMutex);
        faults = g_faults;
    }
    return faults ? faults(op, path) : 0;
}

// The per-user data folder of the game: $XDG_DATA_HOME/zinnoa-run, else
// ~/.local/share/zinnoa-run, else a folder beside the working directory.
fs::path platformDocumentsDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "zinnoa-run";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "zinnoa-run";
    return fs::current_path() / "zinnoa-run-documents";
}

FileStamp stampFromStat(const struct stat& st) {
    FileStamp s;
    s.exists = true;
    s.device = st.st_dev;
    s.inode = st.st_ino;
    s.size = st.st_size;
    s.modifiedNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return s;
}

// Writes all of `text` to the open descriptor; the errno of a failed write, else 0.
int writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return 0;
}

// The atomic write; the errno of a failure, else 0 (with the written file's stamp).
int writeAtomic(const fs::path& path, const std::string& text, FileStamp* stamp) {
    // The new text goes into a file beside the target; only a complete copy is renamed over it,
    // so a reader (or the next start after a kill) sees the old or the new text whole. There is
    // no fsync: the kernel already holds the written data when the process is killed, and
    // renaming over an existing file makes the file system write the data first.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    const fs::path temp = folder / ("." + path.filename().string() + ".tmp");

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errno;
    int err = injectedFault(FileOp::write, path);
    if (err == 0) err = writeAll(fd, text);
    struct stat st {};
    if (err == 0 && ::fstat(fd, &st) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err == 0 && std::rename(temp.c_str(), path.c_str()) != 0) err = errno;
    if (err != 0) {
        std::error_code ec;
        fs::remove(temp, ec);
        return err;
    }
    if (stamp) *stamp = stampFromStat(st);  // renaming keeps the file's inode and times
    return 0;
}

// ---- the background writer

class Writer {
public:
    ~Writer() {
        {
            std::unique_lock lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // the thread writes what waits, then ends
    }

    uint64_t hand(const fs::path& path, std::string text) {
        uint64_t ticket;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) thread_ = std::thread([this] { loop(); });
            ticket = ++lastTicket_;
            auto [it, added] = waiting_.try_emplace(path);
            it->second = Job{std::move(text), ticket};
            if (added) order_.push_back(path);
        }
        wake_.notify_one();
        return ticket;
    }

    // Waits until the file has no write waiting or being made.
    void waitFor(const fs::path& path) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return !waiting_.count(path) && busyWith_ != path; });
    }

    void waitForAll() {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return order_.empty() && busyWith_.empty(); });
    }

    // The outcome of the write with this ticket, or of a later one that replaced it.
    WriteOutcome waitForTicket(const fs::path& path, uint64_t ticket) {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] {
            auto it = written_.find(path);
            return it != written_.end() && it->second.ticket >= ticket;
        });
        return written_[path];
    }

    std::vector<WriteOutcome> take() {
        std::lock_guard lock(mutex_);
        std::vector<WriteOutcome> out;
        for (auto& [path, outcome] : fresh_) out.push_back(std::move(outcome));
        fresh_.clear();
        return out;
    }

private:
    struct Job {
        std::string text;
        uint64_t ticket = 0;
    };

    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || !order_.empty(); });
            if (order_.empty()) return;  // stopping, and nothing left to write
            fs::path path = order_.front();
            order_.pop_front();
            Job job = std::move(waiting_[path]);
            waiting_.erase(path);
            busyWith_ = path;
            lock.unlock();

            WriteOutcome outcome;
            outcome.path = path;
            outcome.ticket = job.ticket;
            outcome.error = writeAtomic(path, job.text, &outcome.stamp);
            outcome.ok = outcome.error == 0;
            if (!outcome.ok) outcome.message = std::strerror(outcome.error);

            lock.lock();
            busyWith_.clear();
            written_[path] = outcome;
            fresh_[path] = std::move(outcome);
            done_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<fs::path> order_;                // files with a waiting write, oldest first
    std::map<fs::path, Job> waiting_;           // the latest text per file
    fs::path busyWith_;                         // the file being written now
    std::map<fs::path, WriteOutcome> written_;  // the latest outcome per file
    std::map<fs::path, WriteOutcome> fresh_;    // outcomes not yet taken
    uint64_t lastTicket_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

// Made on first use and torn down at exit, after writing what still waits.
Writer& writer() {
    static Writer w;
    return w;
}

fs::path keyOf(const fs::path& path) { return path.lexically_normal(); }

}  // namespace

void setDocumentsDir(const fs::path& dir) { g_documents = dir; }

fs::path documentsDir() {
    if (g_documents.empty()) {
        if (const char* env = std::getenv("ZINNOA_DOCUMENTS_DIR"); env && *env) g_documents = env;
        else g_documents = platformDocumentsDir();
    }
    std::error_code ec;
    fs::create_directories(g_documents, ec);
    return g_documents;
}

void setResourceDir(const fs::path& dir) { g_resources = dir; }

fs::path resourceDir() {
    if (g_resources.empty()) {
        if (const char* env = std::getenv("ZINNOA_RES_DIR"); env && *env) g_resources = env;
        else g_resources = fs::current_path() / "res";
    }
    return g_resources;
}

fs::path resource(const std::string& relative) { return resourceDir() / fs::path(relative); }

FileStamp stampOf(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        FileStamp s;
        s.exists = errno != ENOENT;  // there but not to be looked at: never equal to "none"
        return s;
    }
    return stampFromStat(st);
}

// ---- reading

std::string ReadResult::reason() const {
    switch (status) {
        case ReadStatus::ok: return "read";
        case ReadStatus::missing: return "missing";
        case ReadStatus::notRegular: return "not a regular file";
        case ReadStatus::tooLarge: return "too large";
        case ReadStatus::failed: return std::strerror(error);
    }
    return "unknown";
}

ReadResult readFile(const fs::path& path, std::size_t maxBytes) {
    writer().waitFor(keyOf(path));
    ReadResult r;
    // Non-blocking, so that opening a FIFO never waits for a writer; a regular file ignores it.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        r.error = errno;
        r.status = (errno == ENOENT) ? ReadStatus::missing : ReadStatus::failed;
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.error = errno;
        r.status = ReadStatus::failed;
    } else if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::notRegular;
    } else if (static_cast<std::size_t>(st.st_size) > maxBytes) {
        r.status = ReadStatus::tooLarge;
    } else if (int fault = injectedFault(FileOp::read, path); fault != 0) {
        r.error = fault;
        r.status = ReadStatus::failed;
    } else {
        r.status = ReadStatus::ok;
        r.stamp = stampFromStat(st);
        r.text.reserve(static_cast<std::size_t>(st.st_size));
        char buffer[8192];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.error = errno;
                r.status = ReadStatus::failed;
                break;
            }
            if (n == 0) break;
            r.text.append(buffer, static_cast<std::size_t>(n));
            if (r.text.size() > maxBytes) {  // it grew while being read
                r.status = ReadStatus::tooLarge;
                break;
            }
        }
        if (r.status != ReadStatus::ok) r.text.clear();
    }
    ::close(fd);
    return r;
}

std::optional<std::string> readText(const fs::path& path, std::size_t maxBytes) {
    ReadResult r = readFile(path, maxBytes);
    if (!r) return std::nullopt;
    return std::move(r.text);
}

// ---- writing

bool writeTextAtomic(const fs::path& path, const std::string& text, std::string& error) {
    writer().waitFor(keyOf(path));  // never under a write handed over before
    int err = writeAtomic(path, text, nullptr);
    if (err != 0) {
        error = std::strerror(err);
        return false;
    }
    return true;
}

bool writeTextAtomic(const fs::path& path, const std::string& text) {
    std::string error;
    if (writeTextAtomic(path, text, error)) return true;
    log("files: cannot write " + path.filename().string() + ": " + error);
    return false;
}

uint64_t writeInBackground(const fs::path& path, std::string text) {
    return writer().hand(keyOf(path), std::move(text));
}

WriteOutcome writeAndWait(const fs::path& path, std::string text) {
    const fs::path key = keyOf(path);
    const uint64_t ticket = writer().hand(key, std::move(text));
    return writer().waitForTicket(key, ticket);
}

void flushWrites() { writer().waitForAll(); }

std::vector<WriteOutcome> takeWriteOutcomes() { return writer().take(); }

// ---- moving aside

std::optional<fs::path> moveAside(const fs::path& path, int& error) {
    writer().waitFor(keyOf(path));
    const std::string base = path.filename().string() + ".bad";
    for (int n = 1; n < 10000; ++n) {
        const fs::path target = path.parent_path() / (n == 1 ? base : base + "." + std::to_string(n));
        // Never over an existing file: the kernel refuses when the name is taken.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
            return target;
        if (errno == EEXIST) continue;
        if (errno == EINVAL || errno == ENOSYS) {  // a file system without the flag
            struct stat st {};
            if (::lstat(target.c_str(), &st) == 0) continue;
            if (std::rename(path.c_str(), target.c_str()) == 0) return target;
        }
        error = errno;
        return std::nullopt;
    }
    error = EEXIST;  // every name taken
    return std::nullopt;
}

void setFaultInjector(FaultInjector injector) {
    std::lock_guard lock(g_faultMutex);
    g_faults = std::move(injector);
}

std::vector<std::string> listResourceFolder(const std::string& relative) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(resource(relative), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace engine::files
