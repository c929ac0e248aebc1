// levelmake: turns level sources (see levelsource.h) into the game's level files.
//
//   levelmake SOURCE OUTPUT            one source into one level file
//   levelmake --all SRC_DIR GAME_DIR   every levelN.txt into GAME_DIR/levels/levelN and
//                                      levelcreated.txt into GAME_DIR/createdlevels/levelcreated
//   --check                            (with either form) write nothing; exit 1 when a level
//                                      file differs from what its source gives
//
// A source is read as the game reads a level file (a regular file within the reader's size). Every
// level text is read back with the game's own reader and checked with the level checker before
// it is written: a source the reader or the checker would refuse (too many items of a list, no
// flag) is refused here, and its level file is left as it was. A level file is written only over
// a regular file or as a new one in a folder that exists: a symbolic link, a device, a FIFO or a
// folder standing there is left as it is.
//
// Exit status: 0 when done, 1 when a source is refused, a file cannot be written or (--check) a
// file differs, 2 for a wrong command line or an output path that is no place for a level file.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/files.h"
#include "levelformat/levelcheck.h"
#include "levelsource.h"

namespace fs = std::filesystem;

namespace {

// A source or level file is read as the game reads a level file: a regular file of at most the
// reader's size; a FIFO, a device or a folder is refused before a byte is read.
std::optional<std::string> readBounded(const fs::path& p, std::string& why) {
    engine::files::ReadResult r = engine::files::readFile(p, game::levels::ReadLimits{}.maxTextBytes);
    if (r) return std::move(r.text);
    why = r.status == engine::files::ReadStatus::tooLarge
              ? "larger than a level file can be (" +
                    std::to_string(game::levels::ReadLimits{}.maxTextBytes) + " bytes)"
              : r.reason();
    return std::nullopt;
}

// The images the checker looks at, as levelcheck sees them by default: the build's resource
// folder and the art generator's item list when there is one.
const game::levels::ItemImages& checkerImages() {
    static const game::levels::ItemImages images = [] {
        game::levels::ItemImages i;
        i.useResourceFolder(ZINNOA_RES_DIR);
        std::error_code ec;
        if (fs::is_regular_file(LEVELMAKE_ITEM_LIST, ec)) i.loadItemList(LEVELMAKE_ITEM_LIST);
        return i;
    }();
    return images;
}

int refusedOutput(const fs::path& output, const std::string& why) {
    std::fprintf(stderr,
                 "%s: left as it is: %s (a level is written only over a regular file or as a new one)\n",
                 output.string().c_str(), why.c_str());
    return 2;
}

// 0 done, 1 refused or differs, 2 an output path that is no place for a level file.
int makeOne(const fs::path& source, const fs::path& output, bool check) {
    std::string why;
    if (!check)
        if (why = engine::files::outputRefusal(output); !why.empty()) return refusedOutput(output, why);
    auto text = readBounded(source, why);
    if (!text) {
        std::fprintf(stderr, "%s: cannot be read (%s)\n", source.string().c_str(), why.c_str());
        return 1;
    }
    auto parsed = game::levelmake::parseSource(*text);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n", source.string().c_str(), parsed.describe().c_str());
        return 1;
    }
    auto level = game::levelmake::levelTextOf(*parsed.source, &why);
    if (!level) {
        std::fprintf(stderr, "%s: %s\n", source.string().c_str(), why.c_str());
        return 1;
    }
    // The game must be able to read what is written, and the checker find nothing wrong in it.
    game::levels::ReadResult back = game::levels::readLevelText(*level);
    if (!back) {
        std::fprintf(stderr, "%s: the game would refuse the level it gives: %s\n", source.string().c_str(),
                     back.error.describe().c_str());
        return 1;
    }
    game::levels::CheckOptions options;
    options.levelNumber = game::levels::levelNumberOfFile(output);
    options.images = &checkerImages();
    if (auto problems = game::levels::checkLevel(*back.level, options); !problems.empty()) {
        for (const auto& p : problems)
            std::fprintf(stderr, "%s: the checker would refuse the level it gives: %s\n",
                         source.string().c_str(), p.describe().c_str());
        return 1;
    }
    if (check) {
        auto existing = readBounded(output, why);
        if (!existing || *existing != *level) {
            std::fprintf(stderr, "%s: differs from %s; run levelmake again\n", output.string().c_str(),
                         source.string().c_str());
            return 1;
        }
        return 0;
    }
    switch (engine::files::writeOutputFile(output, *level, why)) {
        case engine::files::OutputStatus::written: return 0;
        case engine::files::OutputStatus::refused: return refusedOutput(output, why);
        case engine::files::OutputStatus::failed: break;
    }
    std::fprintf(stderr, "%s: cannot be written (%s)\n", output.string().c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false, all = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--all") all = true;
        else if (a.starts_with("--"))
            args.clear(), args.push_back(""), args.push_back(""), args.push_back("");
        else args.push_back(a);
    }
    if (args.size() != 2) {
        std::fprintf(stderr,
                     "usage: levelmake [--check] SOURCE OUTPUT\n"
                     "       levelmake [--check] --all SRC_DIR GAME_DIR\n");
        return 2;
    }
    if (!all) return makeOne(args[0], args[1], check);

    int status = 0, count = 0;
    std::error_code ec;
    std::vector<fs::path> sources;
    for (const auto& e : fs::directory_iterator(args[0], ec))
        if (e.path().extension() == ".txt") sources.push_back(e.path());
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", args[0].c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& s : sources) {
        std::string stem = s.stem().string();
        fs::path out = fs::path(args[1]) / (stem == "levelcreated" ? "createdlevels" : "levels") / stem;
        status = std::max(status, makeOne(s, out, check));
        ++count;
    }
    if (!check) std::printf("%d level files written\n", count);
    return status;
}
