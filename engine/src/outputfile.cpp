// Writing a file a person named: only over a regular file or onto a new name (see files.h).
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/files.h"

namespace engine::files {
namespace fs = std::filesystem;

namespace {

// What stands at the path, for a refusal; empty for a regular file.
const char* kindOf(mode_t mode) {
    if (S_ISREG(mode)) return "";
    if (S_ISLNK(mode)) return "a symbolic link";
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

fs::path folderOf(const fs::path& path) {
    fs::path folder = path.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

}  // namespace

std::string outputRefusal(const fs::path& path) {
    if (path.empty()) return "no file name";
    if (!path.has_filename()) return "names a folder";
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) return kindOf(st.st_mode);
    if (errno != ENOENT) return std::strerror(errno);
    // A new name: its folder must be there (and be a folder).
    const fs::path folder = folderOf(path);
    if (::stat(folder.c_str(), &st) != 0)
        return errno == ENOENT ? "no such folder" : std::string("its folder: ") + std::strerror(errno);
    if (!S_ISDIR(st.st_mode)) return "its folder is not a folder";
    if (path.filename().string().size() > NAME_MAX) return std::strerror(ENAMETOOLONG);
    return {};
}

OutputStatus writeOutputFile(const fs::path& path, const std::string& text, std::string& why) {
    why = outputRefusal(path);
    if (!why.empty()) return OutputStatus::refused;

    // A fresh temporary file of our own beside the target (never one that stands there already).
    std::string temp = (folderOf(path) / ("." + path.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        why = std::strerror(errno);
        return OutputStatus::failed;
    }
    auto fail = [&](int err) {
        ::unlink(temp.c_str());
        why = std::strerror(err);
        return OutputStatus::failed;
    };
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            int err = n < 0 ? errno : EIO;
            ::close(fd);
            return fail(err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    if (::fchmod(fd, 0644) != 0) {
        int err = errno;
        ::close(fd);
        return fail(err);
    }
    if (::close(fd) != 0) return fail(errno);
    // Something may have taken the name meanwhile: look again just before the rename.
    if (std::string now = outputRefusal(path); !now.empty()) {
        ::unlink(temp.c_str());
        why = now;
        return OutputStatus::refused;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) return fail(errno);
    return OutputStatus::written;
}

}  // namespace engine::files
