/*
 * Runs a headless engine on a temporary documents folder and drives it with made-up input. Each
 * touch or key is injected and then followed by a step, so the engine handles it before the call
 * returns. Results are read back as pixels, screenshots or objects of the stage.
 */
#include "engine/testing.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <system_error>

#include "engine/input.h"
#include "engine/renderer.h"

namespace engine {
namespace {
// create_directory() returns false for a folder that already exists, so a number in use leads to
// another try and two harnesses never share a folder.
std::filesystem::path makeTempFolder() {
    std::error_code ec;
    auto base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::random_device rd;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto dir = base / ("zinnoa-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(dir, ec)) return dir;
    }
    throw std::runtime_error("could not make a temporary documents folder");
}

// Groups add only their children, so an empty one leaves the bounds alone. All four corners are
// needed because of rotation: two opposite corners of a square turned by 45 degrees can lie on one
// vertical line.
void extendBounds(const DisplayObject& obj, double& l, double& t, double& r, double& b) {
    if (obj.isGroup()) {
        for (const auto& c : static_cast<const Group&>(obj).children()) extendBounds(*c, l, t, r, b);
        return;
    }
    Affine m = obj.contentTransform();
    double x0 = obj.boundsLeft(), y0 = obj.boundsTop(), w = obj.width(), h = obj.height();
    for (Vec2 p : {Vec2{x0, y0}, Vec2{x0 + w, y0}, Vec2{x0, y0 + h}, Vec2{x0 + w, y0 + h}}) {
        Vec2 q = m.apply(p);
        l = std::min(l, q.x);
        t = std::min(t, q.y);
        r = std::max(r, q.x);
        b = std::max(b, q.y);
    }
}
}  // namespace

Harness::Harness(Engine::Options options) {
    // Set before the engine is made, because SDL reads the drivers when its subsystems start. The
    // 1 overrides values from the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    documents_ = makeTempFolder();
    options.headless = true;
    options.documentsDir = documents_;
    engine_ = std::make_unique<Engine>(std::move(options));
}

// The engine goes first, so that it is not using the folder while it is deleted. The error code
// form keeps a failed removal from throwing out of the destructor.
Harness::~Harness() {
    engine_.reset();
    std::error_code ec;
    std::filesystem::remove_all(documents_, ec);
}

void Harness::step(int frames) { engine_->stepFrames(frames); }

bool Harness::runUntil(const std::function<bool()>& pred, int maxFrames) {
    return engine_->runUntil(pred, maxFrames);
}

void Harness::touch(TouchPhase phase, double x, double y, int finger) {
    engine_->input().injectTouch(phase, x, y, finger);
    step();
}

void Harness::tap(double x, double y, int finger) {
    touch(TouchPhase::Began, x, y, finger);
    touch(TouchPhase::Ended, x, y, finger);
}

// The last move lands on the end point: 4 moves from 0 to 100 stop at 25, 50, 75 and 100. With no
// moves the finger goes down at the start and up at the end.
void Harness::drag(double x0, double y0, double x1, double y1, int moves, int finger) {
    touch(TouchPhase::Began, x0, y0, finger);
    for (int i = 1; i <= moves; ++i) {
        double f = static_cast<double>(i) / moves;
        touch(TouchPhase::Moved, x0 + (x1 - x0) * f, y0 + (y1 - y0) * f, finger);
    }
    touch(TouchPhase::Ended, x1, y1, finger);
}

void Harness::keyDown(const std::string& name) {
    engine_->input().injectKey(KeyPhase::Down, name);
    step();
}

void Harness::keyUp(const std::string& name) {
    engine_->input().injectKey(KeyPhase::Up, name);
    step();
}

void Harness::keyPress(const std::string& name) {
    keyDown(name);
    keyUp(name);
}

bool Harness::screenshot(const std::filesystem::path& file) { return engine_->screenshot(file); }

Color Harness::pixelAt(double x, double y) const { return engine_->renderer().pixelAtContent(x, y); }

// Compares each colour channel on its own and leaves alpha out.
bool Harness::shows(Vec2 at, Color want, float tolerance) const {
    const Color got = pixelAt(at);
    return std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
           std::abs(got.b - want.b) <= tolerance;
}

std::string Harness::describe(Color c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", c.r, c.g, c.b);
    return buf;
}

ObjectRef Harness::find(const std::string& name) const { return engine_->stage().findByName(name); }

Vec2 Harness::centreOf(const DisplayObject& obj) {
    // The bounds start inside out, so any corner replaces them, and l > r afterwards means that
    // nothing was added. An empty group then answers with its own origin.
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    extendBounds(obj, l, t, r, b);
    if (l > r) {
        Vec2 o = obj.contentTransform().apply({0, 0});
        return o;
    }
    return {(l + r) / 2, (t + b) / 2};
}

}  // namespace engine
