#pragma once
// The run options of the game executable, and the scripted input they ask for:
//   --headless               no window, no sound device
//   --frames N               quit after N frames (exit status 0)
//   --window WxH             window size in pixels (default 960x640)
//   --documents DIR          documents folder (saves) instead of the per-user one
//   --screenshot FRAME:FILE  save the screen as PNG at the end of that frame (repeatable)
//   --tap FRAME:X,Y          a touch at content (X, Y): Began in that frame, Ended in the next
//   --key FRAME:NAME         a key ("back", "menu", "a", ...: Input::isKeyName) pressed and
//                            released in that frame
// Frames count from 1, the first frame the engine steps. With --frames, a screenshot, tap or key
// frame past the last frame is refused: it would never happen.
//
// A program may take options of its own, each with one value: it names them to parse, which
// hands them back in `extras` in the order given, for the program to check.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace engine::cli {

struct Screenshot {
    int64_t frame = 0;
    std::filesystem::path file;
};
struct Tap {
    int64_t frame = 0;
    double x = 0, y = 0;
};
struct Key {
    int64_t frame = 0;
    std::string name;
};
struct ExtraOption {
    std::string name;  // "--scene"
    std::string value;
};

struct RunOptions {
    bool headless = false;
    int64_t frames = 0;  // 0: until the window is closed or the game quits
    int windowWidth = 960, windowHeight = 640;
    std::filesystem::path documents;
    std::vector<Screenshot> screenshots;
    std::vector<Tap> taps;
    std::vector<Key> keys;
    std::vector<ExtraOption> extras;  // the program's own options
    bool help = false;
};

struct ParseResult {
    bool ok = true;
    std::string error;  // what was wrong, for the message before the usage
    RunOptions options;
};

// Reads the arguments after the program name; `extraOptions` names the program's own options.
ParseResult parse(const std::vector<std::string>& args, const std::vector<std::string>& extraOptions = {});
ParseResult parse(int argc, char** argv, const std::vector<std::string>& extraOptions = {});
std::string usage(const std::string& program);

// Checks the run options' paths before anything starts, touching nothing: the documents folder
// is a folder, or could be made (no name in it too long, and the nearest part that exists a
// folder); each screenshot file may be written (a regular file or a new name in a folder that
// exists: files::outputRefusal). The first fault, as one line naming the option and its value;
// empty when there is none.
std::string checkFiles(const RunOptions& run);

// The engine options the run options ask for (the resource folder is left to the caller).
Engine::Options engineOptions(const RunOptions& run);

// Installs the scripted taps, keys and screenshots as a frame listener of `engine`. A screenshot
// that cannot be written is told on stderr, one line naming the option and its value; it counts
// in failedScreenshots (read it after the run).
class Script {
public:
    Script(Engine& engine, RunOptions run);
    ~Script();
    Script(const Script&) = delete;
    Script& operator=(const Script&) = delete;
    int failedScreenshots() const { return failed_; }

private:
    void queueFor(int64_t frame);
    Engine& engine_;
    RunOptions run_;
    int64_t listener_ = 0;
    int failed_ = 0;
};

}  // namespace engine::cli
