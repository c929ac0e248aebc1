// levelmake: turns level sources (see levelsource.h) into the game's level files.
//
//   levelmake SOURCE OUTPUT            one source into one level file
//   levelmake --all SRC_DIR GAME_DIR   every levelN.txt into GAME_DIR/levels/levelN and
//                                      levelcreated.txt into GAME_DIR/createdlevels/levelcreated
//   --check                            (with either form) write nothing; exit 1 when a level
//                                      file differs from what its source gives
//
// Every level text is read back with the game's own reader before it is written: a source the
// reader would refuse (too many items of a list, say) is refused here, and its level file is
// left as it was.
//
// Exit status: 0 when done, 1 when a source is refused or (--check) a file differs, 2 for a
// wrong command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "levelsource.h"

namespace fs = std::filesystem;

namespace {

bool readFile(const fs::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

// 0 done, 1 refused or differs.
int makeOne(const fs::path& source, const fs::path& output, bool check) {
    std::string text;
    if (!readFile(source, text)) {
        std::fprintf(stderr, "%s: cannot be read\n", source.string().c_str());
        return 1;
    }
    auto parsed = game::levelmake::parseSource(text);
    if (!parsed.ok()) {
        std::fprintf(stderr, "%s: %s\n", source.string().c_str(), parsed.describe().c_str());
        return 1;
    }
    std::string why;
    auto level = game::levelmake::levelTextOf(*parsed.source, &why);
    if (!level) {
        std::fprintf(stderr, "%s: %s\n", source.string().c_str(), why.c_str());
        return 1;
    }
    // The game must be able to read what is written.
    if (game::levels::ReadResult back = game::levels::readLevelText(*level); !back) {
        std::fprintf(stderr, "%s: the game would refuse the level it gives: %s\n", source.string().c_str(),
                     back.error.describe().c_str());
        return 1;
    }
    if (check) {
        std::string existing;
        if (!readFile(output, existing) || existing != *level) {
            std::fprintf(stderr, "%s: differs from %s; run levelmake again\n", output.string().c_str(),
                         source.string().c_str());
            return 1;
        }
        return 0;
    }
    fs::path tmp = output;
    tmp += ".new";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << *level;
        if (!out.flush()) {
            std::fprintf(stderr, "%s: cannot be written\n", tmp.string().c_str());
            out.close();
            fs::remove(tmp, ec);
            return 1;
        }
    }
    fs::rename(tmp, output, ec);
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", output.string().c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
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
        status |= makeOne(s, out, check);
        ++count;
    }
    if (!check) std::printf("%d level files written\n", count);
    return status;
}
