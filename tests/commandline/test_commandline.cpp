// The game executable, the save tool, levelmake and levelcheck, run as separate programs with the
// options that people, tools and scripts give them: exit status, documents folder, screenshots,
// scripted taps, the developer's way into the boss stage and the editor, a save file read back
// and written through the tool, a level source that the game's reader would refuse, outputs and
// inputs that are no regular files, and values that are wrong on the command line.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sched.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "runprogram.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using Result = gametest::RunResult;

std::string slurp(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// A program that hangs is stopped after this long, and one that would take all memory stops at
// this much (not under the address sanitizer, which reserves far more address space).
constexpr int kRunSeconds = 120;
#if defined(__SANITIZE_ADDRESS__)
#define UNDER_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define UNDER_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(UNDER_ADDRESS_SANITIZER)
constexpr rlim_t kRunMemory = RLIM_INFINITY;
#else
constexpr rlim_t kRunMemory = rlim_t{4} << 30;
#endif

// Runs the program with these arguments (no shell in between) and collects its stdout and
// stderr (in outFile and outFile.err). `inChild`, when given, runs in the new process before the
// program starts; a non-zero return is the exit status instead.
Result run(const std::string& exe, const std::vector<std::string>& args, const fs::path& outFile,
           int (*inChild)(const char*) = nullptr, const char* childArg = nullptr) {
    gametest::RunOptions o;
    o.outFile = outFile;
    o.memoryLimit = kRunMemory;
    o.timeLimit = std::chrono::seconds(kRunSeconds);
    if (inChild) o.inChild = [inChild, childArg] { return inChild(childArg); };
    return gametest::runProgram(exe, args, o);
}

// Width and height from a PNG's header; {0, 0} when the file is no PNG.
std::pair<uint32_t, uint32_t> pngSize(const fs::path& file) {
    const std::string b = slurp(file);
    if (b.size() < 24 || b.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || b.compare(12, 4, "IHDR") != 0)
        return {0, 0};
    auto be32 = [&](std::size_t at) {
        uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ =
            fs::path(ZINNOA_TEST_OUTPUT_DIR) / (std::string(info->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "documents");
    }
    void TearDown() override {
        if (HasFailure()) return;  // kept for a look
        fs::remove_all(dir_ / "documents");
        fs::remove_all(dir_ / "documents-cloud");  // the stand-in game account's snapshots
    }
    Result game(const std::vector<std::string>& args) { return run(GAME_EXE, args, dir_ / "game.out"); }
    Result savetool(const std::vector<std::string>& args) {
        return run(SAVETOOL_EXE, args, dir_ / "savetool.out");
    }
    Result levelmake(const std::vector<std::string>& args) {
        return run(LEVELMAKE_EXE, args, dir_ / "levelmake.out");
    }
    Result levelcheck(const std::vector<std::string>& args) {
        return run(LEVELCHECK_EXE, args, dir_ / "levelcheck.out");
    }
    // A save record as JSON, through the save tool.
    json decoded(const std::string& file) {
        Result r = savetool({"decode", (docs() / file).string()});
        return r.status == 0 ? json::parse(r.out, nullptr, false) : json();
    }
    fs::path docs() const { return dir_ / "documents"; }
    fs::path dir_;
};

// A first start on a wide window: the nine saves, the splash's and the language screen's
// pictures at the window's size, a tap on the Greek flag that the checks record keeps, and
// the frame count's end with status 0.
TEST_F(CommandLine, TheGameRunsHeadlessForItsFramesWithScreenshotsAndATap) {
    const fs::path splash = dir_ / "splash.png", language = dir_ / "language.png";
    Result r = game({"--headless", "--frames", "320", "--window", "1920x960", "--documents", docs().string(),
                     "--screenshot", "90:" + splash.string(), "--screenshot", "250:" + language.string(),
                     "--tap", "260:260,320"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(pngSize(splash), (std::pair<uint32_t, uint32_t>{1920, 960}));
    EXPECT_EQ(pngSize(language), (std::pair<uint32_t, uint32_t>{1920, 960}));

    std::set<std::string> files;
    for (const auto& e : fs::directory_iterator(docs())) files.insert(e.path().filename().string());
    EXPECT_EQ(files.size(), 9u);
    ASSERT_TRUE(files.count("checksdata1.json"));
    const std::string saved = slurp(docs() / "checksdata1.json");
    EXPECT_EQ(saved.find("languagechosen"), std::string::npos) << "a save shows no field name";

    Result decoded = savetool({"decode", (docs() / "checksdata1.json").string()});
    ASSERT_EQ(decoded.status, 0);
    json checks = json::parse(decoded.out, nullptr, false);
    ASSERT_TRUE(checks.is_object()) << decoded.out;
    EXPECT_EQ(checks.value("languagechosen", 0), 1) << "the Greek flag was tapped";
}

TEST_F(CommandLine, TheGameRefusesBadOptionsAndEndsAtOnceForOneFrame) {
    const fs::path late = dir_ / "late.png";
    for (const std::vector<std::string>& bad :
         {std::vector<std::string>{"--frames", "many"},
          {"--window", "960"},
          {"--tap", "5:1"},
          {"--nonsense"},
          // a scripted frame past the last one would never happen
          {"--frames", "5", "--screenshot", "99:" + late.string()},
          {"--tap", "6:1,2", "--frames", "5"},
          // the developer's options: a registered scene, a boss from 1 to 4
          {"--scene", "scenes.nowhere"},
          {"--scene", "modules.audiomodule"},
          {"--scene", "menu"},
          {"--scene"},
          {"--boss", "0"},
          {"--boss", "5"},
          {"--boss", "-1"},
          {"--boss", "2.5"},
          {"--boss", "x"},
          {"--boss", ""}}) {
        std::string all;
        for (const auto& a : bad) all += a + " ";
        EXPECT_EQ(game(bad).status, 2) << all;
    }
    EXPECT_FALSE(fs::exists(late));
    EXPECT_EQ(game({"--headless", "--frames", "1", "--documents", docs().string()}).status, 0);
}

// The developer's way in: --scene opens the boss stage or the editor right after start-up, and
// --boss picks each of the four bosses in its own arena; no stored progress changes.
TEST_F(CommandLine, TheBossStageAndTheEditorOpenForADeveloper) {
    ASSERT_EQ(game({"--headless", "--frames", "1", "--documents", docs().string()}).status, 0);
    const json level = decoded("leveldata1.json");
    const json gameRecord = decoded("gamedata1.json");
    ASSERT_TRUE(level.is_object() && gameRecord.is_object());
    std::set<std::string> pictures;
    for (int boss = 1; boss <= 4; ++boss) {
        SCOPED_TRACE("boss " + std::to_string(boss));
        const fs::path shot = dir_ / ("boss" + std::to_string(boss) + ".png");
        Result r =
            game({"--headless", "--frames", "75", "--documents", docs().string(), "--scene", "scenes.boss1",
                  "--boss", std::to_string(boss), "--screenshot", "75:" + shot.string()});
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(pngSize(shot), (std::pair<uint32_t, uint32_t>{960, 640}));
        pictures.insert(slurp(shot));
    }
    EXPECT_EQ(pictures.size(), 4u) << "four bosses, four pictures";
    EXPECT_EQ(decoded("leveldata1.json"), level) << "the pick is stored nowhere";
    EXPECT_EQ(decoded("gamedata1.json"), gameRecord);

    const fs::path editor = dir_ / "editor.png";
    Result r = game({"--headless", "--frames", "10", "--window", "1024x768", "--documents", docs().string(),
                     "--scene", "scenes.levelmaker", "--screenshot", "10:" + editor.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(pngSize(editor), (std::pair<uint32_t, uint32_t>{1024, 768}));
}

// levelmake checks what it writes with the game's own reader: a source the reader would refuse
// fails loudly and leaves the level file as it was, with nothing half-written beside it.
TEST_F(CommandLine, LevelmakeRefusesASourceWhoseLevelTheGameCouldNotRead) {
    const fs::path good = dir_ / "good.txt", huge = dir_ / "huge.txt", out = dir_ / "levelout";
    std::ofstream(good) << "block crate 300 512\ncoin 300 400\nflag 900 512\n";
    {
        std::ofstream src(huge);
        for (int i = 0; i < 5000; ++i) src << "coin " << i << " 300\n";
        src << "flag 900 512\n";
    }
    ASSERT_EQ(levelmake({good.string(), out.string()}).status, 0);
    const std::string written = slurp(out);
    EXPECT_NE(written.find("crate.png"), std::string::npos);

    EXPECT_EQ(levelmake({huge.string(), out.string()}).status, 1);
    EXPECT_EQ(slurp(out), written) << "the earlier level stays";
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find("levelout."), std::string::npos) << e.path();
    EXPECT_EQ(levelmake({"--check", huge.string(), out.string()}).status, 1);
}

// A damaged save does not stop the game: it is set aside and its default takes its place.
TEST_F(CommandLine, TheGameStartsOverADamagedSave) {
    std::ofstream(docs() / "gamedata1.json") << "%%% no save %%%";
    EXPECT_EQ(game({"--headless", "--frames", "30", "--documents", docs().string()}).status, 0);
    EXPECT_EQ(slurp(docs() / "gamedata1.json.bad"), "%%% no save %%%");
    Result decoded = savetool({"decode", (docs() / "gamedata1.json").string()});
    ASSERT_EQ(decoded.status, 0);
    json gameRecord = json::parse(decoded.out, nullptr, false);
    ASSERT_TRUE(gameRecord.is_object());
    EXPECT_EQ(gameRecord.value("besttime", std::string("?")), "");
}

// JSON in, a save file out, and the same record back; anything that is no record is refused.
TEST_F(CommandLine, TheSaveToolEncodesAndDecodesARecordAndRefusesTheRest) {
    const json record = {{"besttime", ""}, {"playerscoins", 3}, {"levelspeed", 1.5}, {"name", "Ζήνα"}};
    const fs::path in = dir_ / "record.json", save = dir_ / "gamedata1.json";
    std::ofstream(in) << record.dump();
    ASSERT_EQ(savetool({"encode", in.string(), save.string()}).status, 0);
    const std::string text = slurp(save);
    EXPECT_EQ(text.find("playerscoins"), std::string::npos);
    EXPECT_EQ(text.find('\n'), text.size() - 1) << "one line";

    Result back = savetool({"decode", save.string()});
    ASSERT_EQ(back.status, 0);
    const json decoded = json::parse(back.out, nullptr, false);
    EXPECT_EQ(decoded, record);
    EXPECT_TRUE(decoded["playerscoins"].is_number_integer());

    const fs::path array = dir_ / "array.json", notJson = dir_ / "not.json";
    std::ofstream(array) << "[1, 2]";
    std::ofstream(notJson) << "{ half";
    EXPECT_EQ(savetool({"encode", array.string(), (dir_ / "a.save").string()}).status, 1);
    EXPECT_EQ(savetool({"encode", notJson.string(), (dir_ / "b.save").string()}).status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "a.save"));
    EXPECT_EQ(savetool({"decode", in.string()}).status, 1) << "plain JSON is no save";
    EXPECT_EQ(savetool({"decode", (dir_ / "missing").string()}).status, 1);
    // A record nested deeper than a record can be, as JSON or as a save, is refused, not a crash.
    const fs::path deep = dir_ / "deep.json";
    std::ofstream(deep) << "{\"a\":" << std::string(200000, '[') << std::string(200000, ']') << "}";
    EXPECT_EQ(savetool({"encode", deep.string(), (dir_ / "c.save").string()}).status, 1);
    EXPECT_FALSE(fs::exists(dir_ / "c.save"));
    // Devices, FIFOs and oversized files are refused before a byte is read.
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    std::ofstream(dir_ / "huge.save") << std::string(2u << 20, 'A');
    for (const fs::path& refused :
         {fs::path("/dev/zero"), fs::path("/dev/urandom"), dir_ / "fifo", dir_ / "huge.save"}) {
        EXPECT_EQ(savetool({"decode", refused.string()}).status, 1) << refused;
        EXPECT_EQ(savetool({"encode", refused.string(), (dir_ / "d.save").string()}).status, 1) << refused;
    }
    EXPECT_EQ(savetool({"decode"}).status, 2);
    EXPECT_EQ(savetool({"unpack", save.string()}).status, 2);
}

// What stands at a path: its file type and, for a regular file, its text.
struct Standing {
    mode_t type = 0;
    std::string text;
    bool operator==(const Standing&) const = default;
    friend void PrintTo(const Standing& s, std::ostream* os) {
        *os << "file type " << std::oct << s.type << std::dec << ", text \"" << s.text << "\"";
    }
};
Standing standingAt(const fs::path& p) {
    struct stat st {};
    if (lstat(p.c_str(), &st) != 0) return {};
    return {static_cast<mode_t>(st.st_mode & S_IFMT), S_ISREG(st.st_mode) ? slurp(p) : std::string()};
}

// The save tool and levelmake write their output only over a regular file or as a new file: a
// FIFO, a symbolic link (even to a regular file), a folder or a device node standing there is
// refused with exit status 2 and left as it was, and what a link points at is not written.
TEST_F(CommandLine, TheToolsLeaveAnOutputThatIsNoRegularFileAsItIs) {
    const fs::path record = dir_ / "record.json", source = dir_ / "level.txt", target = dir_ / "target";
    std::ofstream(record) << R"({"playerscoins": 3})";
    std::ofstream(source) << "block crate 300 512\ncoin 300 400\nflag 900 512\n";
    std::ofstream(target) << "not to be written";
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_symlink(target, dir_ / "link");
    fs::create_symlink(dir_ / "nothing-yet", dir_ / "dangling");
    fs::create_directory(dir_ / "folder");
    std::vector<fs::path> outputs{dir_ / "fifo", dir_ / "link", dir_ / "dangling", dir_ / "folder"};
    // A device node of our own (the null device's numbers) where this user may make one.
    if (mknod((dir_ / "device").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        outputs.push_back(dir_ / "device");
    for (const fs::path& out : outputs) {
        const Standing before = standingAt(out);
        Result saved = savetool({"encode", record.string(), out.string()});
        EXPECT_EQ(saved.status, 2) << out;
        EXPECT_NE(saved.err.find(out.string()), std::string::npos) << saved.err;
        EXPECT_EQ(standingAt(out), before) << out;
        Result made = levelmake({source.string(), out.string()});
        EXPECT_EQ(made.status, 2) << out;
        EXPECT_NE(made.err.find(out.string()), std::string::npos) << made.err;
        EXPECT_EQ(standingAt(out), before) << out;
    }
    EXPECT_EQ(slurp(target), "not to be written");
    EXPECT_FALSE(fs::exists(dir_ / "nothing-yet"));
    // Nothing was left beside them either.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_NE(e.path().filename().string()[0], '.') << "a temporary file stayed: " << e.path();
    // A regular file and a new name are written.
    EXPECT_EQ(savetool({"encode", record.string(), target.string()}).status, 0);
    EXPECT_EQ(levelmake({source.string(), (dir_ / "new-level").string()}).status, 0);
    EXPECT_EQ(decoded("../target").value("playerscoins", 0), 3);
    EXPECT_NE(slurp(dir_ / "new-level").find("flag"), std::string::npos);
}

// levelcheck's item list and levelmake's source are read as the game reads a level file: a
// FIFO, a device or a folder is refused before a byte is read (no hang, no abort, no memory run
// out), as is a file larger than a level can be. levelmake writes no level the reader or the
// checker would refuse: an empty source gives no level file.
TEST_F(CommandLine, TheToolsReadOnlyRegularFilesOfALevelsSize) {
    const fs::path level = dir_ / "level1", out = dir_ / "made";
    std::ofstream(dir_ / "good.txt") << "block crate 300 512\ncoin 300 400\nflag 900 512\n";
    ASSERT_EQ(levelmake({(dir_ / "good.txt").string(), level.string()}).status, 0);
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    std::ofstream(dir_ / "empty.txt");
    std::ofstream(dir_ / "huge.txt") << std::string(3u << 20, '#');
    for (const fs::path& input : {dir_ / "fifo", dir_ / "folder", fs::path("/dev/zero"),
                                  fs::path("/dev/urandom"), dir_ / "huge.txt"}) {
        Result checked = levelcheck({"--items", input.string(), level.string()});
        EXPECT_EQ(checked.status, 2) << input;
        EXPECT_NE(checked.err.find("--items " + input.string()), std::string::npos) << checked.err;
    }
    for (const fs::path& source :
         {dir_ / "fifo", dir_ / "folder", fs::path("/dev/zero"), dir_ / "huge.txt", dir_ / "empty.txt"}) {
        Result made = levelmake({source.string(), out.string()});
        EXPECT_EQ(made.status, 1) << source;
        EXPECT_NE(made.err.find(source.string()), std::string::npos) << made.err;
        EXPECT_FALSE(fs::exists(out)) << source;
    }
    EXPECT_EQ(levelcheck({level.string()}).status, 0) << "the level that was made is fine";
}

// A value the game cannot use is told before the game starts: one line on stderr naming the
// option and its value, exit status 2, and no save made.
TEST_F(CommandLine, TheGameRefusesAValueItCannotUseBeforeItStarts) {
    std::ofstream(dir_ / "file") << "a file";
    fs::create_directory(dir_ / "folder");
    const std::string longName = (dir_ / std::string(5000, 'd')).string();
    const std::string documents = docs().string();
    struct Case {
        std::vector<std::string> args;
        std::string told;  // the start of the line on stderr after the program's name
    };
    const std::vector<Case> cases{
        {{"--documents", documents, "--key", "3:nosuchkey"}, "--key 3:nosuchkey:"},
        {{"--documents", documents, "--key", "3:Back"}, "--key 3:Back:"},
        {{"--documents", (dir_ / "file").string()}, "--documents " + (dir_ / "file").string() + ":"},
        {{"--documents", "/dev/null"}, "--documents /dev/null:"},
        {{"--documents", longName}, "--documents " + longName + ":"},
        {{"--documents", (dir_ / "file" / "below").string()},
         "--documents " + (dir_ / "file" / "below").string()},
        {{"--documents", documents, "--screenshot", "2:" + (dir_ / "missing" / "shot.png").string()},
         "--screenshot 2:" + (dir_ / "missing" / "shot.png").string() + ":"},
        {{"--documents", documents, "--screenshot", "2:" + (dir_ / "folder").string()},
         "--screenshot 2:" + (dir_ / "folder").string() + ":"},
        {{"--documents", documents, "--screenshot", "2:/dev/full"}, "--screenshot 2:/dev/full:"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--headless", "--frames", "3"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = game(args);
        EXPECT_EQ(r.status, 2) << c.told;
        const std::string firstLine = r.err.substr(0, r.err.find('\n'));
        EXPECT_NE(firstLine.find(": " + c.told), std::string::npos) << firstLine;
        EXPECT_TRUE(fs::is_empty(docs())) << c.told << ": the game did not start";
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    std::error_code ec;
    EXPECT_FALSE(fs::exists(longName, ec));
    // The right spelling of the same key plays.
    EXPECT_EQ(game({"--headless", "--frames", "3", "--documents", documents, "--key", "3:back"}).status, 0);
}

// levelcheck checks against the resource folder it is given: one that is not there is a wrong
// value, not a level found fine against no images.
TEST_F(CommandLine, LevelcheckRefusesAResourceFolderThatIsNotThere) {
    const fs::path level = dir_ / "level1";
    std::ofstream(dir_ / "good.txt") << "block crate 300 512\ncoin 300 400\nflag 900 512\n";
    ASSERT_EQ(levelmake({(dir_ / "good.txt").string(), level.string()}).status, 0);
    std::ofstream(dir_ / "file") << "a file";
    fs::create_directory(dir_ / "empty");
    for (const fs::path& res : {fs::path("/nonexistent"), dir_ / "file", dir_ / "empty"}) {
        Result r = levelcheck({"--res", res.string(), level.string()});
        EXPECT_EQ(r.status, 2) << res;
        EXPECT_EQ(r.err.find("levelcheck: --res " + res.string() + ": "), 0u) << r.err;
        EXPECT_EQ(r.out.find("fine"), std::string::npos) << r.out;
    }
}

// In a new mount namespace, a tmpfs over `folder` filled to the last byte; non-zero when that
// cannot be made here (no right to make mounts).
int mountFullDevice(const char* folder) {
    if (unshare(CLONE_NEWNS) != 0) return 77;
    if (mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 77;
    if (mount("tmpfs", folder, "tmpfs", 0, "size=16k") != 0) return 77;
    char fill[4096] = {};
    int fd = open((std::string(folder) + "/fill").c_str(), O_WRONLY | O_CREAT, 0600);
    if (fd < 0) return 77;
    while (write(fd, fill, sizeof fill) > 0) {}
    close(fd);
    return 0;
}

// A screenshot that cannot be written on a full device is a failed run: exit status 1 and one line
// on stderr naming the option, its value and why.
TEST_F(CommandLine, AScreenshotOnAFullDeviceIsToldAndFailsTheRun) {
    const fs::path full = dir_ / "full", shot = full / "shot.png";
    fs::create_directory(full);
    const std::vector<std::string> args{
        "--headless", "--frames", "3", "--documents", docs().string(), "--screenshot", "2:" + shot.string()};
    Result r = run(GAME_EXE, args, dir_ / "game.out", mountFullDevice, full.c_str());
    if (r.status == 77) GTEST_SKIP() << "no mount can be made here for a full device";
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("--screenshot 2:" + shot.string() + ": "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << r.err;
}

}  // namespace
