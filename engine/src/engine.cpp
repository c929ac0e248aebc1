#include "engine/engine.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cstdlib>
#include <stdexcept>
#include <string>
#if defined(__unix__)
#include <unistd.h>
#endif

#include "engine/audio.h"
#include "engine/files.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "engine/sprite.h"
#include "engine/timers.h"
#include "engine/transitions.h"

namespace engine {
namespace {
Engine* g_current = nullptr;

// True when SDL_VIDEODRIVER names this driver (it may list several, separated by commas).
bool driverAskedFor(const char* driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (!asked || !driver) return false;
    std::string list(asked), want(driver);
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    list = lower(list);
    want = lower(want);
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        if (list.compare(start, end - start, want) == 0) return true;
        start = end + 1;
    }
    return false;
}

// For start-up timing: when ZINNOA_FIRST_FRAME_FD names an open file descriptor, one byte is
// written to it (and it is closed) once the first frame has been drawn and presented.
void signalFirstFrame() {
#if defined(__unix__)
    const char* fd = std::getenv("ZINNOA_FIRST_FRAME_FD");
    if (!fd || !*fd) return;
    const int n = std::atoi(fd);
    const char byte = 1;
    if (write(n, &byte, 1) == 1) close(n);
#endif
}

// Why the window build could show nothing, or empty when a display is there. With no display SDL
// falls back to a driver that draws into memory ("offscreen", "dummy"); that is only right when
// someone asked for it. Asked before the window is made, so that no renderer is tried for it.
// When a display is there, the video subsystem it opened stays open (the caller quits it once):
// opening it again for the window would connect to the display a second time.
std::string noDisplayReason() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy") && !driverAskedFor(driver)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "no display was found (SDL fell back to its \"" + name + "\" driver, which shows nothing)";
    }
    return {};
}

std::string noWindowReason() {
    const char* why = SDL_GetError();
    return std::string("the window could not be made") + (why && *why ? std::string(": ") + why : "");
}
}  // namespace

ScreenMetrics ScreenMetrics::letterbox(int pixelW, int pixelH, double contentW, double contentH) {
    ScreenMetrics m;
    m.contentWidth = contentW;
    m.contentHeight = contentH;
    m.pixelWidth = std::max(1, pixelW);
    m.pixelHeight = std::max(1, pixelH);
    m.scale = std::min(m.pixelWidth / contentW, m.pixelHeight / contentH);
    m.acw = m.pixelWidth / m.scale;
    m.ach = m.pixelHeight / m.scale;
    m.left = (contentW - m.acw) / 2;
    m.top = (contentH - m.ach) / 2;
    m.right = contentW - m.left;
    m.bottom = contentH - m.top;
    m.cx = contentW / 2;
    m.cy = contentH / 2;
    return m;
}

WindowView WindowView::fit(const ScreenMetrics& layout, int pixelW, int pixelH) {
    WindowView v;
    v.pixelWidth = std::max(1, pixelW);
    v.pixelHeight = std::max(1, pixelH);
    const double k = std::min(static_cast<double>(v.pixelWidth) / layout.pixelWidth,
                              static_cast<double>(v.pixelHeight) / layout.pixelHeight);
    v.scale = layout.scale * k;
    v.left = layout.left;
    v.top = layout.top;
    v.pictureWidth = layout.pixelWidth * k;
    v.pictureHeight = layout.pixelHeight * k;
    v.pictureX = (v.pixelWidth - v.pictureWidth) / 2;
    v.pictureY = (v.pixelHeight - v.pictureHeight) / 2;
    return v;
}

Engine::Engine(Options options) : options_(std::move(options)) {
    if (g_current) throw std::logic_error("only one engine may run at a time");
    g_current = this;
#if defined(__GLIBC__)
    // Every thread allocates from the one main arena. A thread of its own arena (the picture
    // loader's workers) keeps what it frees at the arena's top, up to twice the largest picture
    // it has decoded, and no trim gives that back: two workers held about 50 MB of decoded sheets
    // long freed. In the main arena the trims after each scene change return it.
    mallopt(M_ARENA_MAX, 1);
#endif
    if (options_.headless) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    if (!options_.documentsDir.empty()) files::setDocumentsDir(options_.documentsDir);
    if (!options_.resourceDir.empty()) files::setResourceDir(options_.resourceDir);
    screen_ = ScreenMetrics::letterbox(options_.windowWidth, options_.windowHeight);
    view_ = WindowView::fit(screen_, screen_.pixelWidth, screen_.pixelHeight);

    stage_ = std::make_shared<Group>();
    below_ = std::make_shared<Group>();
    sceneLayer_ = std::make_shared<Group>();
    above_ = std::make_shared<Group>();
    overlay_ = std::make_shared<Group>();
    for (auto* layer : {&below_, &sceneLayer_, &above_, &overlay_}) stage_->insert(*layer);

    if (!options_.headless) {
        if (std::string why = noDisplayReason(); !why.empty()) {
            g_current = nullptr;
            throw NoWindowError("no window could be opened: " + why);
        }
        videoHeld_ = true;
    }
    renderer_ = std::make_unique<Renderer>(*this, options_);
    if (!options_.headless && !renderer_->window()) {
        const std::string why = noWindowReason();
        renderer_.reset();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        g_current = nullptr;
        throw NoWindowError("no window could be opened: " + why);
    }
    timers_ = std::make_unique<Timers>();
    transitions_ = std::make_unique<Transitions>();
    input_ = std::make_unique<Input>(*this);
    scenes_ = std::make_unique<Scenes>(*this);
    physics_ = std::make_unique<Physics>(*this);
    audio_ = std::make_unique<Audio>(options_.audio);
    sprites_ = std::make_unique<SpriteAnimator>();
}

Engine::~Engine() {
    // Stores still on their way are written before the game ends.
    files::flushWrites();
    // Modules first (they hold display objects and handles), then the scenes and the stage,
    // then the services in the reverse order of their making.
    modules_.clear();
    scenes_.reset();
    listeners_.clear();
    stage_->removeAllChildren();
    sprites_.reset();
    physics_.reset();
    transitions_.reset();
    timers_.reset();
    input_.reset();
    audio_.reset();
    renderer_.reset();
    if (videoHeld_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    g_current = nullptr;
}

Engine& Engine::get() {
    if (!g_current) throw std::logic_error("no engine is running");
    return *g_current;
}

bool Engine::exists() { return g_current != nullptr; }

void Engine::resize(int pixelW, int pixelH) {
    // Everything on screen was placed for the screen at start (its edges, its centre): laid out
    // again it would float in the window, so the same picture is scaled into the new size.
    view_ = WindowView::fit(screen_, pixelW, pixelH);
}

int64_t Engine::framesFor(int64_t ms) {
    if (ms <= 0) return 1;
    return std::max<int64_t>(1, (ms * 60 + 999) / 1000);
}

Group* Engine::defaultParent() { return scenesStarted_ ? above_.get() : below_.get(); }

void Engine::step() {
    if (frame_ >= 1 && !afterFirstFrame_.empty()) {
        std::vector<std::function<void()>> due;
        due.swap(afterFirstFrame_);
        for (auto& fn : due) fn();
    }
    const bool changingScene = scenes_->busy();
    scenes_->applyPending();
    ++frame_;
    input_->pollAndDispatch();
    timers_->update(frame_);
    physics_->step();
    transitions_->update(timeMs());
    sprites_->update(timeMs());
    dispatchFrameListeners();
    scenes_->update();
#if defined(__GLIBC__)
    // The allocator keeps big blocks it has let go (pictures, and the software renderer's
    // scratch surfaces) for the next ones, so a frame does not map and fault in fresh pages for
    // them. What a screen left behind goes back to the system when its change is over, and once
    // more a second later, for what its modules and timers let go after it.
    if (changingScene && !scenes_->busy()) {
        malloc_trim(0);
        trimAtFrame_ = frame_ + 60;
    } else if (frame_ == trimAtFrame_) {
        malloc_trim(0);
    }
#endif
    // The window build draws once per presented frame (run), not in every catch-up step.
    if (options_.headless && options_.renderEveryFrame) renderer_->render(*stage_);
    if (frameDrawn_) {
        FrameListener hook = frameDrawn_;  // a copy: the hook may replace itself
        hook(FrameEvent{frame_, timeMs()});
    }
}

void Engine::stepFrames(int n) {
    for (int i = 0; i < n && !quit_; ++i) step();
}

bool Engine::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

int Engine::run(int64_t maxFrames) {
    firstFrameSignal_ = std::getenv("ZINNOA_FIRST_FRAME_FD") != nullptr;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const double stepTicks = static_cast<double>(freq) / 60.0;
    double next = static_cast<double>(SDL_GetPerformanceCounter());
    while (!quit_ && (maxFrames <= 0 || frame_ < maxFrames)) {
        if (options_.headless) {
            step();
            if (firstFrameSignal_) {
                // Timed start-up: this first frame is drawn as a window would draw it.
                if (!options_.renderEveryFrame) renderer_->render(*stage_);
                firstFrameSignal_ = false;
                signalFirstFrame();
            }
            continue;
        }
        double now = static_cast<double>(SDL_GetPerformanceCounter());
        int steps = 0;
        while (now >= next && steps < 4 && !quit_) {
            step();
            next += stepTicks;
            ++steps;
        }
        if (now - next > 4 * stepTicks) next = now;  // fell far behind: do not catch up
        if (steps > 0) {
            renderer_->render(*stage_);
            renderer_->present();
            if (firstFrameSignal_) {
                firstFrameSignal_ = false;
                signalFirstFrame();
            }
        }
        double wait = (next - static_cast<double>(SDL_GetPerformanceCounter())) * 1000.0 / freq;
        if (wait > 1) SDL_Delay(static_cast<Uint32>(wait));
    }
    files::flushWrites();  // the exit dialog's Yes ends the loop: nothing stored is left behind
    return 0;
}

int64_t Engine::addFrameListener(FrameListener fn) {
    int64_t h = nextListener_++;
    listeners_.push_back({h, std::move(fn), false});  // active from the next dispatch
    return h;
}

void Engine::removeFrameListener(int64_t handle) {
    for (auto& l : listeners_)
        if (l.handle == handle) l.fn = nullptr;
}

bool Engine::hasFrameListener(int64_t handle) const {
    return std::any_of(listeners_.begin(), listeners_.end(),
                       [&](const ListenerEntry& l) { return l.handle == handle && l.fn; });
}

std::size_t Engine::frameListenerCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const ListenerEntry& l) { return bool(l.fn); }));
}

void Engine::dispatchFrameListeners() {
    for (auto& l : listeners_) l.active = bool(l.fn);
    FrameEvent ev{frame_, timeMs()};
    // Index loop: listeners may be added (appended) while we walk.
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        if (!listeners_[i].active || !listeners_[i].fn) continue;
        FrameListener fn = listeners_[i].fn;  // a copy: the listener may remove itself
        fn(ev);
    }
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [](const ListenerEntry& l) { return !l.fn; }),
        listeners_.end());
}

bool Engine::screenshot(const std::filesystem::path& file, std::string* why) {
    renderer_->render(*stage_);
    return renderer_->savePNG(file, why);
}

}  // namespace engine
