#include "engine/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/log.h"

namespace engine::files {
namespace fs = std::filesystem;

namespace {
fs::path g_documents;  // empty until set or first asked for
fs::path g_resources;

// The per-user data folder of the game: $XDG_DATA_HOME/zinnoa-run, else
// ~/.local/share/zinnoa-run, else a folder beside the working directory.
fs::path platformDocumentsDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "zinnoa-run";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "zinnoa-run";
    return fs::current_path() / "zinnoa-run-documents";
}

// Writes all of `text` to the open descriptor; false on any short or failed write.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void setDocumentsDir(const fs::path& dir) { g_documents = dir; }

fs::path documentsDir() {
    if (g_documents.empty()) {
        if (const char* env = std::getenv("ZINNOA_DOCUMENTS_DIR"); env && *env)
            g_documents = env;
        else
            g_documents = platformDocumentsDir();
    }
    std::error_code ec;
    fs::create_directories(g_documents, ec);
    return g_documents;
}

void setResourceDir(const fs::path& dir) { g_resources = dir; }

fs::path resourceDir() {
    if (g_resources.empty()) {
        if (const char* env = std::getenv("ZINNOA_RES_DIR"); env && *env)
            g_resources = env;
        else
            g_resources = fs::current_path() / "res";
    }
    return g_resources;
}

fs::path resource(const std::string& relative) { return resourceDir() / fs::path(relative); }

std::optional<std::string> readText(const fs::path& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string text;
    char buffer[8192];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return std::nullopt;
    return text;
}

bool writeTextAtomic(const fs::path& path, const std::string& text, std::string& error) {
    // The new text goes into a file beside the target; only a complete copy is renamed over it,
    // so a reader (or the next start after a kill) sees the old or the new text whole. There is
    // no fsync: a coin pickup stores a record inside a frame, and a sync costs several
    // milliseconds on a slow disk. The kernel already holds the written data when the process is
    // killed, and renaming over an existing file makes the file system write the data first.
    fs::path folder = path.parent_path();
    if (folder.empty()) folder = ".";
    fs::path temp = folder / ("." + path.filename().string() + ".tmp");

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, text);
    int err = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        std::error_code ec;
        fs::remove(temp, ec);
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
