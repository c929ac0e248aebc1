/*
 * Remembers the timers and transitions started through one scope, so that destroying the scope
 * cancels them. start and to hand the work to the engine's shared Timers and Transitions, and keep
 * stores the handles that come back. Without an engine both return an empty handle.
 */
#include "engine/timerscope.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

TimerScope::~TimerScope() { cancelAll(); }

TimerCallback TimerScope::plain(std::function<void()> fn) {
    // An empty function must stay an empty callback, which Timers::start refuses; wrapped in the
    // lambda it would be accepted and throw when fired.
    if (!fn) return {};
    return [fn = std::move(fn)](const TimerEvent&) { fn(); };
}

template <class Handle>
void TimerScope::keep(Kept<Handle>& kept, Handle h) {
    if (h.empty()) return;
    // Finished handles are swept only when the list reaches pruneAt, which then becomes twice the
    // survivors: 100 still active means the next sweep at 200, unless kPruneFrom is larger.
    if (kept.handles.size() >= kept.pruneAt) {
        std::erase_if(kept.handles, [](const Handle& old) { return !old.active(); });
        kept.pruneAt = std::max(kPruneFrom, 2 * kept.handles.size());
    }
    kept.handles.push_back(h);
}

template <class Handle>
std::size_t TimerScope::countActive(const Kept<Handle>& kept) {
    return static_cast<std::size_t>(
        std::count_if(kept.handles.begin(), kept.handles.end(), [](const Handle& h) { return h.active(); }));
}

TimerHandle TimerScope::start(int64_t delayMs, TimerCallback fn, TimerOptions options) {
    if (!Engine::exists()) return {};
    TimerHandle h = Engine::get().timers().start(delayMs, std::move(fn), std::move(options));
    keep(timers_, h);
    return h;
}

TimerHandle TimerScope::repeat(int64_t periodMs, int times, TimerCallback fn) {
    TimerOptions o;
    o.iterations = times;
    return start(periodMs, std::move(fn), std::move(o));
}

TransitionHandle TimerScope::to(const ObjectRef& object, TransitionSpec spec) {
    if (!Engine::exists()) return {};
    TransitionHandle h = Engine::get().transitions().to(object, std::move(spec));
    keep(transitions_, h);
    return h;
}

void TimerScope::cancelAll() {
    life_ = std::make_shared<const int>(0);  // the guards made so far do nothing from now on
    // A cancelled callback is destroyed at once, and what it held may schedule through this scope
    // again: cancel until nothing is left.
    while (!timers_.handles.empty() || !transitions_.handles.empty()) {
        // Emptying the lists before cancelling lets handles added meanwhile land in them and be
        // caught by the next pass.
        const std::vector<TimerHandle> timers = std::exchange(timers_.handles, {});
        const std::vector<TransitionHandle> transitions = std::exchange(transitions_.handles, {});
        for (const TimerHandle& h : timers) h.cancel();
        for (const TransitionHandle& h : transitions) h.cancel();
    }
    timers_.pruneAt = transitions_.pruneAt = kPruneFrom;
}

std::size_t TimerScope::activeTimers() const { return countActive(timers_); }

std::size_t TimerScope::activeTransitions() const { return countActive(transitions_); }

}  // namespace engine
