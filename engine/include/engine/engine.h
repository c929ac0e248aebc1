#pragma once
// The engine: one instance at a time owns the window (or the offscreen surface), the frame clock,
// the stage and every service (timers, transitions, input, scenes, physics, audio, rendering,
// module cache). One frame is one fixed step of 1/60 s; inside it the order is fixed:
//   scene change applied (between frames) → input events → due timers → physics step, collision
//   events, deferred body removals → transitions → sprite animation → per-frame listeners →
//   scene effect progress → render. Headless, the render is part of the step when
//   renderEveryFrame asks for it; the window build draws once after its catch-up steps (at most
//   four), just before presenting, so a frame that fell behind is not drawn more than once.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/modules.h"

namespace engine {

class Timers;
class Transitions;
class Input;
class Scenes;
class Physics;
class Audio;
class Renderer;
class SpriteAnimator;

// The design area and its letter-box into the real screen, in content units.
struct ScreenMetrics {
    double contentWidth = 960, contentHeight = 640;  // _W, _H
    double acw = 960, ach = 640;                     // the whole screen in content units
    double left = 0, top = 0, right = 960, bottom = 640;
    double cx = 480, cy = 320;
    double scale = 1;  // pixels per content unit
    int pixelWidth = 960, pixelHeight = 640;

    // Uniform scale until the design area fits, centred; the bands are still drawn.
    static ScreenMetrics letterbox(int pixelW, int pixelH, double contentW = 960, double contentH = 640);
    // Content coordinates of a pixel of the screen, and back.
    Vec2 pixelToContent(double px, double py) const { return {left + px / scale, top + py / scale}; }
    Vec2 contentToPixel(double x, double y) const { return {(x - left) * scale, (y - top) * scale}; }
};

// The window build could not open a window a player would see: no display could be reached (the
// only video drivers left draw nowhere), or the window or its renderer could not be made. The
// engine throws it from its constructor rather than run unseen.
class NoWindowError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How the picture laid out at start is shown in the window as it is now. The layout (the screen
// metrics) is made once, for the window's size at start; a window resized later shows that same
// picture scaled uniformly until it fits, centred, with black bands where it does not reach.
struct WindowView {
    int pixelWidth = 960, pixelHeight = 640;  // the window now, in window coordinates
    double scale = 1;                         // window pixels per content unit
    double left = 0, top = 0;                 // the content point at the picture's top-left corner
    double pictureX = 0, pictureY = 0;        // that corner in the window
    double pictureWidth = 960, pictureHeight = 640;

    // The whole screen of `layout` fitted into a window of this size.
    static WindowView fit(const ScreenMetrics& layout, int pixelW, int pixelH);
    // Content coordinates of a pixel of the window, and back.
    Vec2 pixelToContent(double px, double py) const {
        return {left + (px - pictureX) / scale, top + (py - pictureY) / scale};
    }
    Vec2 contentToPixel(double x, double y) const {
        return {pictureX + (x - left) * scale, pictureY + (y - top) * scale};
    }
    // True when the pixel shows the picture, not a band around it.
    bool showsPicture(double px, double py) const {
        return px >= pictureX && py >= pictureY && px < pictureX + pictureWidth &&
               py < pictureY + pictureHeight;
    }
};

struct FrameEvent {
    int64_t frame = 0;
    int64_t timeMs = 0;
};
using FrameListener = std::function<void(const FrameEvent&)>;

class Engine {
public:
    struct Options {
        bool headless = true;           // no window, no sound device; render into an offscreen surface
        bool audio = true;              // open the audio device (the dummy driver when headless)
        bool renderEveryFrame = false;  // headless: draw each frame (screenshots draw on demand)
        int windowWidth = 960, windowHeight = 640;
        std::string title = "Zinnoa Run";
        std::filesystem::path documentsDir;  // empty: the platform's per-user folder
        std::filesystem::path resourceDir;   // empty: leave as set
    };

    // Throws NoWindowError when a window is asked for and none can be shown.
    explicit Engine(Options options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that is alive now. There is exactly one while game code runs.
    static Engine& get();
    static bool exists();

    const Options& options() const { return options_; }
    // The layout: made for the window's size at start, kept for the engine's life.
    const ScreenMetrics& screen() const { return screen_; }
    // Where that layout's picture is in the window now.
    const WindowView& view() const { return view_; }
    // The window is now this size (window coordinates): the picture is fitted into it anew; the
    // layout stays as it is.
    void resize(int pixelW, int pixelH);

    // ---- the frame clock
    int64_t frame() const { return frame_; }
    // Game time of the current frame: frame × 1000 / 60, in integers.
    int64_t timeMs() const { return frame_ * 1000 / 60; }
    static int64_t framesFor(int64_t ms);  // max(1, ceil(ms·60/1000))
    void step();
    void stepFrames(int n);
    // Steps until pred() is true or maxFrames pass; true when pred() became true.
    bool runUntil(const std::function<bool()>& pred, int maxFrames);
    // The window build: paced to 60 steps a second (at most 4 per drawn frame) until quit, or
    // until maxFrames frames when it is positive. Returns the exit status.
    int run(int64_t maxFrames = 0);
    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // ---- per-frame listeners, run in the order they were added. A listener removed during the
    // dispatch is not called again; one added during it starts with the next frame.
    int64_t addFrameListener(FrameListener fn);
    void removeFrameListener(int64_t handle);
    bool hasFrameListener(int64_t handle) const;
    std::size_t frameListenerCount() const;
    // Called once a frame after everything of it has run (its listeners and the scene update),
    // where the frame is drawn: a screenshot taken there shows the frame as the player sees it,
    // whichever listener was added first. One hook; nullptr removes it. Not a frame listener.
    void setFrameDrawnHook(FrameListener fn) { frameDrawn_ = std::move(fn); }
    // Work that need not hold up the first picture: run once, in the order given, at the start
    // of the step after the first frame (which run() has drawn and presented by then). Asked for
    // later than that, it runs at the start of the next step.
    void afterFirstFrame(std::function<void()> fn) { afterFirstFrame_.push_back(std::move(fn)); }

    // ---- the stage: below the scenes (objects made before the first scene change), the scene
    // layer (scene views), above the scenes (objects made later with no parent), and the overlay
    // (native alerts) on top of everything.
    Group& stage() { return *stage_; }
    Group& belowLayer() { return *below_; }
    Group& sceneLayer() { return *sceneLayer_; }
    Group& aboveLayer() { return *above_; }
    Group& overlayLayer() { return *overlay_; }
    // Where an object made with no parent goes.
    Group* defaultParent();
    void setScenesStarted() { scenesStarted_ = true; }

    // ---- services
    ModuleCache& modules() { return modules_; }
    Timers& timers() { return *timers_; }
    Transitions& transitions() { return *transitions_; }
    Input& input() { return *input_; }
    Scenes& scenes() { return *scenes_; }
    Physics& physics() { return *physics_; }
    Audio& audio() { return *audio_; }
    Renderer& renderer() { return *renderer_; }
    SpriteAnimator& sprites() { return *sprites_; }

    // Draws the current stage and saves it as PNG. False, and why, when it could not be written.
    bool screenshot(const std::filesystem::path& file, std::string* why = nullptr);

private:
    void dispatchFrameListeners();
    FrameListener frameDrawn_;
    std::vector<std::function<void()>> afterFirstFrame_;

    Options options_;
    ScreenMetrics screen_;
    WindowView view_;
    int64_t frame_ = 0;
    int64_t trimAtFrame_ = -1;  // a frame that gives freed memory back to the system
    bool firstFrameSignal_ = false;  // the first frame of run() is still to be signalled
    bool quit_ = false;
    bool scenesStarted_ = false;
    bool videoHeld_ = false;  // the display check's hold on SDL's video subsystem (windowed)

    GroupRef stage_, below_, sceneLayer_, above_, overlay_;

    struct ListenerEntry {
        int64_t handle;
        FrameListener fn;
        bool active;
    };
    std::vector<ListenerEntry> listeners_;
    int64_t nextListener_ = 1;

    ModuleCache modules_;
    std::unique_ptr<Renderer> renderer_;
    std::unique_ptr<Timers> timers_;
    std::unique_ptr<Transitions> transitions_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Scenes> scenes_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<SpriteAnimator> sprites_;
};

}  // namespace engine
