// levelcheck: reads a level file strictly and reports what would spoil it in play.
//
//   levelcheck [--json] [--level N] [--res DIR] [--items FILE] FILE
//
// Exit status: 0 when nothing is wrong, 1 when something is (each fault on one line of
// stderr, "FILE: ..."), 2 when the command line is wrong or a file cannot be read: the level, the
// item list and a --res folder (which must hold graphics/levelsgfx) are read as the game reads a
// level file, regular files within the reader's size only.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

#include "engine/files.h"
#include "levelformat/levelcheck.h"
#include "levelformat/levelfile.h"

namespace fs = std::filesystem;
using namespace game::levels;

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: levelcheck [--json] [--level N] [--res DIR] [--items FILE] FILE\n"
                 "  --json        print the level as read (the six lists and screenBounds)\n"
                 "  --level N     check block images against level N's theme (default: from a\n"
                 "                file named level<N>)\n"
                 "  --res DIR     resource folder with the item images (default: the build's)\n"
                 "  --items FILE  level item list, path to size (default: the art generator's)\n");
    return 2;
}

bool parseLevelNumber(const char* s, int& out) {
    if (!*s || std::strlen(s) > 6) return false;
    int v = 0;
    for (const char* p = s; *p; ++p) {
        if (*p < '0' || *p > '9') return false;
        v = v * 10 + (*p - '0');
    }
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    bool json = false;
    std::optional<int> level;
    fs::path res = ZINNOA_RES_DIR;
    fs::path items = LEVELCHECK_ITEM_LIST;
    bool itemsGiven = false, resGiven = false;
    fs::path file;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (a == "--json") {
            json = true;
        } else if (a == "--level") {
            const char* v = value();
            int n = 0;
            if (!v || !parseLevelNumber(v, n)) return usage();
            level = n;
        } else if (a == "--res") {
            const char* v = value();
            if (!v) return usage();
            res = v;
            resGiven = true;
        } else if (a == "--items") {
            const char* v = value();
            if (!v) return usage();
            items = v;
            itemsGiven = true;
        } else if (a == "--help" || a == "-h") {
            usage();
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else if (file.empty()) {
            file = a;
        } else {
            return usage();
        }
    }
    if (file.empty()) return usage();
    // A resource folder named on the command line must be one: checked against no images, the
    // level would pass for fine.
    if (resGiven) {
        std::error_code ec;
        const char* wrong = nullptr;
        if (!fs::exists(res, ec)) wrong = "no such folder";
        else if (!fs::is_directory(res, ec)) wrong = "not a folder";
        else if (!fs::is_directory(res / "graphics" / "levelsgfx", ec)) wrong = "holds no graphics/levelsgfx";
        if (wrong) {
            std::fprintf(stderr, "levelcheck: --res %s: %s\n", res.string().c_str(), wrong);
            return 2;
        }
    }

    // Only a regular file within the reader's own bound is read: a FIFO or a device is refused
    // at once, and so is a file larger than any level.
    const ReadLimits limits;
    engine::files::ReadResult fileRead = engine::files::readFile(file, limits.maxTextBytes);
    if (!fileRead) {
        std::fprintf(stderr, "%s: cannot read the file (%s)\n", file.string().c_str(),
                     fileRead.status == engine::files::ReadStatus::tooLarge
                         ? "larger than a level file can be"
                         : fileRead.reason().c_str());
        return 2;
    }
    ReadResult read = readLevelText(fileRead.text, limits);
    if (!read) {
        std::fprintf(stderr, "%s:%d:%d: %s\n", file.string().c_str(), read.error.line, read.error.column,
                     read.error.message.c_str());
        return 1;
    }
    if (json) std::cout << levelToJson(*read.level).dump(2) << "\n";

    ItemImages images;
    images.useResourceFolder(res);
    std::error_code ec;
    if (itemsGiven || fs::exists(items, ec)) {
        std::string why;
        if (!images.loadItemList(items, &why)) {
            std::fprintf(stderr, "levelcheck: --items %s: %s\n", items.string().c_str(), why.c_str());
            return 2;
        }
    }
    CheckOptions options;
    options.levelNumber = level ? level : levelNumberOfFile(file);
    options.images = &images;

    auto problems = checkLevel(*read.level, options);
    for (const LevelProblem& p : problems)
        std::fprintf(stderr, "%s: %s\n", file.string().c_str(), p.describe().c_str());
    if (!problems.empty()) {
        std::fprintf(stderr, "%s: %zu fault%s (images checked against %s)\n", file.string().c_str(),
                     problems.size(), problems.size() == 1 ? "" : "s", images.sources().c_str());
        return 1;
    }
    if (!json)
        std::printf("%s: fine%s\n", file.string().c_str(),
                    options.levelNumber ? "" : " (no level number: block theme not checked)");
    return 0;
}
