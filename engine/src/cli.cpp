/*
 * Turns the command line into run options, checks the paths they name, and plays the scripted
 * taps, keys and screenshots into a running engine. parse only reads text and stops at the first
 * error, while checkFiles looks at the file system. Script then works frame by frame: input is
 * queued one frame ahead, and screenshots are taken once their frame is drawn. It holds a
 * reference to the engine and hooks into it, which its destructor takes out again.
 */
#include "engine/cli.h"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

#include "engine/files.h"
#include "engine/input.h"
#include "engine/log.h"

namespace engine::cli {
namespace {
constexpr int64_t kMaxFrame = 1'000'000'000;
constexpr int kMaxWindow = 16384;

// The whole text must be the number: from_chars stops at the first foreign character, so "12x"
// fails on the end check. Empty text, a leading plus or space, and values outside lo..hi give
// nullopt too.
std::optional<int64_t> wholeNumber(std::string_view s, int64_t lo, int64_t hi) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<double> number(std::string_view s) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars also reads "inf" and "nan", which are no use as coordinates. Negative numbers and
    // fractions pass.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "FRAME:REST" → the frame and REST.
std::optional<std::pair<int64_t, std::string>> framed(const std::string& s) {
    // Splits at the first colon, so the rest may hold more of them: "30:a:b.png" gives frame 30
    // and "a:b.png". The rest may also be empty, which callers must check themselves.
    auto colon = s.find(':');
    if (colon == std::string::npos) return std::nullopt;
    auto frame = wholeNumber(std::string_view(s).substr(0, colon), 1, kMaxFrame);
    if (!frame) return std::nullopt;
    return std::make_pair(*frame, s.substr(colon + 1));
}

// Checks the form only, ASCII letters and digits whatever the locale; whether such a key exists is
// asked of Input afterwards.
bool validKeyName(const std::string& s) {
    if (s.empty() || s.size() > 32) return false;
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}
}  // namespace

ParseResult parse(int argc, char** argv, const std::vector<std::string>& extraOptions) {
    std::vector<std::string> args;
    // argv[0] is the program's name and is skipped.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, extraOptions);
}

ParseResult parse(const std::vector<std::string>& args, const std::vector<std::string>& extraOptions) {
    ParseResult r;
    RunOptions& o = r.options;
    // Returns a copy of the result with the error set; options read before the error remain in it.
    auto fail = [&r](std::string message) {
        r.ok = false;
        r.error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
            continue;
        }
        if (a == "--help" || a == "-h") {
            o.help = true;
            continue;
        }
        // Options the program adds always take a value. They are matched before the built-in
        // options that take one, but after --headless and --help.
        const bool extra = std::find(extraOptions.begin(), extraOptions.end(), a) != extraOptions.end();
        const bool takesValue = a == "--frames" || a == "--window" || a == "--documents" ||
                                a == "--screenshot" || a == "--tap" || a == "--key" || extra;
        if (!takesValue) return fail("unknown option: " + a);
        if (i + 1 >= args.size()) return fail(a + " needs a value");
        // The next argument is taken as the value whatever it looks like, even when it starts with
        // dashes.
        const std::string& v = args[++i];
        if (extra) {
            o.extras.push_back({a, v});
        } else if (a == "--frames") {
            auto n = wholeNumber(v, 1, kMaxFrame);
            if (!n) return fail("--frames wants a whole number of frames from 1, not \"" + v + "\"");
            o.frames = *n;
        } else if (a == "--window") {
            // Splits at the first x: "960x640" gives 960 and 640, while "960x640x2" fails because
            // "640x2" is not a whole number.
            auto x = v.find('x');
            auto w = x == std::string::npos ? std::nullopt
                                            : wholeNumber(std::string_view(v).substr(0, x), 1, kMaxWindow);
            auto h = x == std::string::npos ? std::nullopt
                                            : wholeNumber(std::string_view(v).substr(x + 1), 1, kMaxWindow);
            if (!w || !h)
                return fail("--window wants WIDTHxHEIGHT in pixels (e.g. 960x640), not \"" + v + "\"");
            o.windowWidth = static_cast<int>(*w);
            o.windowHeight = static_cast<int>(*h);
        } else if (a == "--documents") {
            if (v.empty()) return fail("--documents wants a folder");
            o.documents = v;
        } else if (a == "--screenshot") {
            auto f = framed(v);
            if (!f || f->second.empty()) return fail("--screenshot wants FRAME:FILE, not \"" + v + "\"");
            o.screenshots.push_back({f->first, f->second});
        } else if (a == "--tap") {
            auto f = framed(v);
            // A bad frame leaves comma at npos, so x and y stay unset and one message covers every
            // malformed tap.
            auto comma = f ? f->second.find(',') : std::string::npos;
            std::optional<double> x, y;
            if (comma != std::string::npos) {
                x = number(std::string_view(f->second).substr(0, comma));
                y = number(std::string_view(f->second).substr(comma + 1));
            }
            if (!x || !y) return fail("--tap wants FRAME:X,Y, not \"" + v + "\"");
            o.taps.push_back({f->first, *x, *y});
        } else {  // --key
            auto f = framed(v);
            if (!f || !validKeyName(f->second)) return fail("--key wants FRAME:NAME, not \"" + v + "\"");
            // A well-formed name can still be unknown, and then the message lists the names that
            // work.
            if (!Input::isKeyName(f->second))
                return fail("--key " + v + ": no key is named \"" + f->second +
                            "\" (names: back, menu, volumeUp, volumeDown, space, enter, deleteBack, tab, "
                            "left, right, up, down, a to z, 0 to 9)");
            o.keys.push_back({f->first, f->second});
        }
    }
    // A scripted frame after the last one would silently never happen.
    if (o.frames > 0) {
        // Checked after all arguments are read, so --frames may stand before or after the events
        // it limits. With --frames 60, an event at 60 passes and one at 61 is refused.
        auto past = [&o](int64_t frame) { return frame > o.frames; };
        for (const auto& s : o.screenshots)
            if (past(s.frame))
                return fail("--screenshot frame " + std::to_string(s.frame) + " is past --frames " +
                            std::to_string(o.frames));
        for (const auto& t : o.taps)
            if (past(t.frame))
                return fail("--tap frame " + std::to_string(t.frame) + " is past --frames " +
                            std::to_string(o.frames));
        for (const auto& k : o.keys)
            if (past(k.frame))
                return fail("--key frame " + std::to_string(k.frame) + " is past --frames " +
                            std::to_string(o.frames));
    }
    return r;
}

// Returns an empty string when all is well, otherwise the first reason found, led by the option it
// concerns. It creates no documents folder, only judges whether one could stand there.
std::string checkFiles(const RunOptions& run) {
    namespace fs = std::filesystem;
    if (!run.documents.empty()) {
        const std::string named = "--documents " + run.documents.string() + ": ";
        // A folder that is there, or one that can be made where a folder stands: every name in
        // the path short enough, and the nearest part that exists a folder.
        if (run.documents.string().size() >= PATH_MAX) return named + std::strerror(ENAMETOOLONG);
        // NAME_MAX limits each single name, apart from the limit on the whole path.
        for (const fs::path& part : run.documents)
            if (part.string().size() > NAME_MAX) return named + std::strerror(ENAMETOOLONG);
        fs::path at = run.documents;
        // Climbs until something exists: for /a/b/c with only /a present, it tries /a/b/c, then
        // /a/b, and stops at /a.
        for (;;) {
            struct stat st {};
            if (::stat(at.c_str(), &st) == 0) {
                if (!S_ISDIR(st.st_mode))
                    return named + (at == run.documents ? "not a folder" : at.string() + " is not a folder");
                break;
            }
            // Only a missing entry is a reason to climb. Other errors, such as no permission or a
            // file in the middle of the path, end the check.
            if (errno != ENOENT) return named + std::strerror(errno);
            fs::path up = at.parent_path();
            // parent_path of the root is the root itself, so without this test the loop could run
            // forever.
            if (up.empty() || up == at) break;  // a relative name in the working folder
            at = std::move(up);
        }
    }
    for (const Screenshot& s : run.screenshots)
        if (std::string why = files::outputRefusal(s.file); !why.empty())
            return "--screenshot " + std::to_string(s.frame) + ":" + s.file.string() + ": " + why;
    return {};
}

std::string usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--window WxH] [--documents DIR]\n"
           "       [--screenshot FRAME:FILE]... [--tap FRAME:X,Y]... [--key FRAME:NAME]...\n"
           "  --headless               no window and no sound device\n"
           "  --frames N               quit after N frames\n"
           "  --window WxH             window size in pixels (default 960x640)\n"
           "  --documents DIR          folder for the saves\n"
           "  --screenshot FRAME:FILE  save the screen as PNG in that frame\n"
           "  --tap FRAME:X,Y          touch at content (X, Y) in that frame, release in the next\n"
           "  --key FRAME:NAME         press and release a key (back, menu, a, ...) in that frame\n";
}

// Carries over only what the engine needs to start; taps, keys and screenshots reach it through
// Script.
Engine::Options engineOptions(const RunOptions& run) {
    Engine::Options o;
    o.headless = run.headless;
    o.windowWidth = run.windowWidth;
    o.windowHeight = run.windowHeight;
    o.documentsDir = run.documents;
    return o;
}

Script::Script(Engine& engine, RunOptions run) : engine_(engine), run_(std::move(run)) {
    // The listener queues for the frame after the one it is called in, so the first coming frame
    // has to be queued here.
    queueFor(engine_.frame() + 1);
    listener_ = engine_.addFrameListener([this](const FrameEvent& ev) { queueFor(ev.frame + 1); });
    // Screenshots once the frame is complete: a listener of the game added after this one (the
    // avatar's glue, the camera) has then placed what it places in that frame.
    engine_.setFrameDrawnHook([this](const FrameEvent& ev) {
        for (const auto& s : run_.screenshots) {
            if (s.frame != ev.frame) continue;
            std::string why;
            if (!engine_.screenshot(s.file, &why)) {
                // One failed screenshot does not stop the run; it is counted, printed and logged,
                // and the others still get their turn.
                ++failed_;
                const std::string line = "--screenshot " + std::to_string(s.frame) + ":" + s.file.string() +
                                         ": not written (" + why + ")";
                std::fprintf(stderr, "%s\n", line.c_str());
                log(line);
            }
        }
    });
}

Script::~Script() {
    // The engine may already be gone or replaced by another. Only addresses are compared, so the
    // old reference is not used unless it is still the current engine.
    if (Engine::exists() && &Engine::get() == &engine_) {
        engine_.removeFrameListener(listener_);
        engine_.setFrameDrawnHook(nullptr);
    }
}

// Queued now, the events reach the input phase of `frame`.
void Script::queueFor(int64_t frame) {
    Input& in = engine_.input();
    for (const auto& t : run_.taps) {
        if (t.frame == frame) in.injectTouch(TouchPhase::Began, t.x, t.y, 0);
        // A tap spans two frames with the same finger: for frame 10, Began is queued for 10 and
        // Ended for 11.
        if (t.frame + 1 == frame) in.injectTouch(TouchPhase::Ended, t.x, t.y, 0);
    }
    for (const auto& k : run_.keys) {
        if (k.frame != frame) continue;
        // Down and up go into the same frame, in this order.
        in.injectKey(KeyPhase::Down, k.name);
        in.injectKey(KeyPhase::Up, k.name);
    }
}

}  // namespace engine::cli
