#pragma once
// Timers on the frame clock. A timer made during frame k with a delay of d ms first fires in frame
// k + Engine::framesFor(d); a repeating one then fires every framesFor(period) frames. A timer
// fires at most once per frame and never catches up. Timers due in one frame fire in due order,
// then in the order they were made; a timer made while timers fire is not considered before the
// next frame. Cancelling is always safe: from inside the timer's own callback, twice, or on a
// handle whose timer has finished (or that belongs to an engine that is gone).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/display.h"

namespace engine {

class Engine;

// A small copyable handle. An empty handle (the default) names no timer.
class TimerHandle {
public:
    TimerHandle() = default;
    uint64_t id() const { return id_; }
    bool empty() const { return id_ == 0; }
    bool operator==(const TimerHandle&) const = default;
    // Shorthands for the running engine's timers (harmless when there is none).
    void cancel() const;
    bool active() const;

private:
    friend class Timers;
    explicit TimerHandle(uint64_t id) : id_(id) {}
    uint64_t id_ = 0;
};

struct TimerEvent {
    TimerHandle timer;  // the timer that fires (cancel it to stop a repeating timer)
    int count = 0;      // 1 for the first firing, 2 for the second, ...
    int64_t frame = 0;  // the frame it fires in
};
using TimerCallback = std::function<void(const TimerEvent&)>;

struct TimerOptions {
    int iterations = 1;  // how many times it fires; 0 or less: until cancelled
    // When set: the timer ends silently (without firing) once this object is removed.
    WeakObject target;
    // Held until the timer ends, e.g. a module that the callback uses after it was dropped.
    std::shared_ptr<void> keepAlive;
};

class Timers {
public:
    // Takes the frame from the engine being built, when there is one; otherwise the frame is the
    // last one given to update().
    Timers();
    ~Timers();
    Timers(const Timers&) = delete;
    Timers& operator=(const Timers&) = delete;

    TimerHandle start(int64_t delayMs, TimerCallback fn, TimerOptions options = {});
    TimerHandle after(int64_t delayMs, TimerCallback fn) { return start(delayMs, std::move(fn)); }
    TimerHandle every(int64_t periodMs, TimerCallback fn) { return repeat(periodMs, 0, std::move(fn)); }
    TimerHandle repeat(int64_t periodMs, int times, TimerCallback fn) {
        TimerOptions o;
        o.iterations = times;
        return start(periodMs, std::move(fn), std::move(o));
    }

    // A cancelled timer never fires again. Harmless on empty, finished or cancelled handles.
    void cancel(TimerHandle h);
    void cancelAll();
    // Pause keeps the frames that remain; resume counts them again from the current frame.
    // Both return false when the handle names no live timer.
    bool pause(TimerHandle h);
    bool resume(TimerHandle h);

    // True while the timer may still fire (paused timers count).
    bool active(TimerHandle h) const;
    bool paused(TimerHandle h) const;
    // How many times it has fired so far (0 for unknown handles).
    int count(TimerHandle h) const;
    // The frame it fires in next (0 when unknown or paused).
    int64_t dueFrame(TimerHandle h) const;
    std::size_t size() const { return timers_.size(); }

    // Fires every timer due in this frame.
    void update(int64_t frame);

private:
    struct Entry {
        std::shared_ptr<TimerCallback> fn;
        int64_t period = 1;     // frames
        int64_t due = 0;        // frame
        int64_t remaining = 0;  // frames left while paused
        int iterations = 1;
        int count = 0;
        bool paused = false;
        bool hasTarget = false;
        WeakObject target;
        std::shared_ptr<void> keepAlive;
    };
    int64_t now() const;

    Engine* engine_ = nullptr;
    int64_t frame_ = 0;
    std::map<uint64_t, Entry> timers_;  // by id: creation order
    // The ids of the timers that are not paused, by the frame they fire in, in no order.
    std::map<int64_t, std::vector<uint64_t>> byFrame_;
    void schedule(uint64_t id, int64_t due);
    void unschedule(uint64_t id, int64_t due);
};

}  // namespace engine
