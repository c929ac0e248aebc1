#pragma once
// The test harness: a headless engine with its documents in a fresh temporary folder, stepped
// frame by frame, with touches and keys injected at content coordinates through the same input
// phase and hit testing as real window events.
//
//   engine::Harness h;                 // 960 × 640, headless
//   h.tap(480, 320);                   // Began in one frame, Ended in the next
//   h.step(12);
//   EXPECT_TRUE(h.find("startButton"));
#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics.h"

namespace engine {

// Phases by name in test failure messages.
inline void PrintTo(TouchPhase phase, std::ostream* os) { *os << toString(phase); }
inline void PrintTo(KeyPhase phase, std::ostream* os) { *os << toString(phase); }
inline void PrintTo(CollisionPhase phase, std::ostream* os) { *os << toString(phase); }

class Harness {
public:
    // Options for a headless test engine; the resource folder is the build's (ZINNOA_RES_DIR)
    // when the including target defines it.
    static Engine::Options defaultOptions() {
        Engine::Options o;
        o.headless = true;
        o.audio = true;  // the dummy audio driver
#ifdef ZINNOA_RES_DIR
        o.resourceDir = ZINNOA_RES_DIR;
#endif
        return o;
    }

    explicit Harness(Engine::Options options = defaultOptions());
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    Engine& engine() { return *engine_; }
    Engine* operator->() { return engine_.get(); }
    const std::filesystem::path& documents() const { return documents_; }

    // ---- the clock
    void step(int frames = 1);
    // Steps until pred() holds or maxFrames pass; true when it held.
    bool runUntil(const std::function<bool()>& pred, int maxFrames);

    // ---- touches at content coordinates; each queues the event and steps one frame
    void touch(TouchPhase phase, double x, double y, int finger = 0);
    void tap(double x, double y, int finger = 0);  // began, then ended in the next frame
    // began at (x0, y0), `moves` moved events along the line, ended at (x1, y1); one frame each.
    void drag(double x0, double y0, double x1, double y1, int moves = 5, int finger = 0);

    // ---- keys; each queues the event and steps one frame
    void keyDown(const std::string& name);
    void keyUp(const std::string& name);
    void keyPress(const std::string& name);  // down, then up

    // ---- looking
    bool screenshot(const std::filesystem::path& file);
    // The colour under a content point in the last frame drawn (screenshot() draws one).
    Color pixelAt(double x, double y) const;
    Color pixelAt(Vec2 p) const { return pixelAt(p.x, p.y); }
    // True when the last frame shows `want` at a content point: each component within `tolerance`.
    bool shows(Vec2 at, Color want, float tolerance = 0.2f) const;
    // "(r, g, b)" for failure messages.
    static std::string describe(Color c);
    // The first object with this name, front to back over the whole stage, or nullptr.
    ObjectRef find(const std::string& name) const;
    // Content-space centre of an object's bounds (where a tap hits it).
    static Vec2 centreOf(const DisplayObject& obj);

private:
    std::filesystem::path documents_;
    std::unique_ptr<Engine> engine_;
};

}  // namespace engine
