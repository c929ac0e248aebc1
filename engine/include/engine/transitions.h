#pragma once
// Transitions: an object's x, y, alpha, xScale, yScale, rotation or width eased to target values
// on the frame clock. A transition waits for its delay, then takes its start values from the
// object as it is at that moment (not when the transition was made), and reaches its end values
// exactly. Transitions on one object run independently, each writing its values every frame in
// the order they were made (the later one wins). A cancelled transition never calls onComplete;
// one whose object was removed ends silently. Positions are written through setX/setY, so an
// object with a body moves its body.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

#include "engine/display.h"

namespace engine {

class Engine;

enum class Easing {
    linear,   // the default
    inQuad,   // t²: the game's "easeIn"
    outQuad,  // 1 − (1 − t)²
    inOutQuad,
    outElastic,  // overshoots and settles: the wheel pulse
};
// The eased fraction for t in [0, 1]; 0 maps to 0 and 1 to 1 for every easing.
double ease(Easing easing, double t);

// What a transition does. Fill the fields, or chain:
//   TransitionSpec().toAlpha(0).over(1500).after(2000).eased(Easing::inQuad).then(fn)
struct TransitionSpec {
    // Targets; properties left empty are not touched.
    std::optional<double> x, y, alpha, xScale, yScale, rotation, width;
    int64_t timeMs = 500;
    int64_t delayMs = 0;
    Easing easing = Easing::linear;
    std::function<void(DisplayObject&)> onComplete;

    TransitionSpec& toX(double v) {
        x = v;
        return *this;
    }
    TransitionSpec& toY(double v) {
        y = v;
        return *this;
    }
    TransitionSpec& toAlpha(double v) {
        alpha = v;
        return *this;
    }
    TransitionSpec& toXScale(double v) {
        xScale = v;
        return *this;
    }
    TransitionSpec& toYScale(double v) {
        yScale = v;
        return *this;
    }
    TransitionSpec& toScale(double v) {
        xScale = yScale = v;
        return *this;
    }
    TransitionSpec& toRotation(double v) {
        rotation = v;
        return *this;
    }
    TransitionSpec& toWidth(double v) {
        width = v;
        return *this;
    }
    TransitionSpec& over(int64_t ms) {
        timeMs = ms;
        return *this;
    }
    TransitionSpec& after(int64_t ms) {
        delayMs = ms;
        return *this;
    }
    TransitionSpec& eased(Easing e) {
        easing = e;
        return *this;
    }
    TransitionSpec& then(std::function<void(DisplayObject&)> fn) {
        onComplete = std::move(fn);
        return *this;
    }
};

class TransitionHandle {
public:
    TransitionHandle() = default;
    uint64_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    bool operator==(const TransitionHandle&) const = default;
    // Shorthands for the running engine's transitions (harmless when there is none).
    void cancel() const;
    bool active() const;

private:
    friend class Transitions;
    explicit TransitionHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

class Transitions {
public:
    Transitions();
    ~Transitions();
    Transitions(const Transitions&) = delete;
    Transitions& operator=(const Transitions&) = delete;

    // Starts a transition of `object` to the targets of `spec`. An empty or removed object gives an
    // empty handle.
    TransitionHandle to(const ObjectRef& object, TransitionSpec spec);

    // Cancelling never calls onComplete and is harmless on finished or cancelled handles.
    void cancel(TransitionHandle h);
    void cancelAll(const DisplayObject& object);  // every transition of one object
    void cancelAll();                             // every transition (scene effects are not ones)
    void pause(TransitionHandle h);
    void resume(TransitionHandle h);
    void pauseAll();
    void resumeAll();

    bool active(TransitionHandle h) const;  // pending, running or paused
    // Whether a transition of the object (pending, running or paused) takes its alpha above 0:
    // an object faded out now that is about to be shown.
    bool fadesIn(const DisplayObject& object) const;
    std::size_t size() const { return items_.size(); }

    // Advances every transition to this frame's time.
    void update(int64_t timeMs);

private:
    struct Item {
        WeakObject target;
        TransitionSpec spec;
        int64_t created = 0;      // ms, on this transition's own clock (see pausedTotal)
        int64_t pausedTotal = 0;  // ms spent paused
        int64_t pausedAt = 0;
        bool paused = false;
        bool started = false;
        // Start values taken when the delay ends.
        double x0 = 0, y0 = 0, alpha0 = 0, xScale0 = 0, yScale0 = 0, rotation0 = 0, width0 = 0;
    };
    int64_t now() const;
    static void apply(DisplayObject& obj, Item& it, double fraction, bool done);

    Engine* engine_ = nullptr;
    int64_t time_ = 0;
    std::map<uint64_t, Item> items_;  // by id: creation order
};

}  // namespace engine
