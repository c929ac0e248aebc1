// The game executable, the save tool and levelmake, run as separate programs with the options
// that people, tools and scripts give them: exit status, documents folder, screenshots, scripted
// taps, the developer's way into the boss stage and the editor, a save file read back and written
// through the tool, and a level source that the game's reader would refuse.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Result {
    int status = -1;  // exit status, or -1 when the program did not exit normally
    std::string out;  // what it wrote on stdout
};

std::string slurp(const fs::path& file) {
    std::ifstream f(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Runs the program with these arguments (no shell in between) and collects its stdout.
Result run(const std::string& exe, const std::vector<std::string>& args, const fs::path& outFile) {
    std::vector<std::string> all{exe};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int ws = 0;
        if (waitpid(pid, &ws, 0) == pid && WIFEXITED(ws)) r.status = WEXITSTATUS(ws);
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = slurp(outFile);
    return r;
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

}  // namespace
