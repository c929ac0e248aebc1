#pragma once
// A timer scope owns the timers and transitions made through it and cancels them all when it ends
// (its destructor) or when asked (cancelAll). An owner that schedules work on the frame clock, a
// scene or a module, keeps one scope as a member, and nothing it scheduled outlives it:
//
//   class Banner {
//       engine::TimerScope scope_;
//       void show() {
//           scope_.after(2000, [this] { hide(); });           // never fires once the banner is gone
//           scope_.to(label_, engine::TransitionSpec().toAlpha(1).over(300));
//           G().onQuit = scope_.guard([this] { hide(); });   // a no-op once the banner is gone
//       }
//   };
//
// The timers and transitions are the running engine's own, with its order and timing; the scope
// only keeps their handles. Cancelling is safe from anywhere: from inside a callback of one of the
// scope's own timers (that callback runs to its end; the others due in the same frame do not
// fire), twice, after the engine is gone, or by destroying the scope from inside its own callback.
// A scope made while no engine runs makes nothing: its calls give empty handles.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/timers.h"
#include "engine/transitions.h"

namespace engine {

class TimerScope {
public:
    TimerScope() = default;
    ~TimerScope();
    TimerScope(const TimerScope&) = delete;
    TimerScope& operator=(const TimerScope&) = delete;

    // Timers, as Timers' own calls; the callback may take the TimerEvent or nothing.
    TimerHandle start(int64_t delayMs, TimerCallback fn, TimerOptions options = {});
    TimerHandle after(int64_t delayMs, TimerCallback fn) { return start(delayMs, std::move(fn)); }
    TimerHandle after(int64_t delayMs, std::function<void()> fn) {
        return after(delayMs, plain(std::move(fn)));
    }
    TimerHandle every(int64_t periodMs, TimerCallback fn) { return repeat(periodMs, 0, std::move(fn)); }
    TimerHandle every(int64_t periodMs, std::function<void()> fn) {
        return every(periodMs, plain(std::move(fn)));
    }
    // `times` firings; 0 or less: until cancelled.
    TimerHandle repeat(int64_t periodMs, int times, TimerCallback fn);
    TimerHandle repeat(int64_t periodMs, int times, std::function<void()> fn) {
        return repeat(periodMs, times, plain(std::move(fn)));
    }

    // A transition, as Transitions::to; cancelled with the scope (its onComplete then never runs).
    TransitionHandle to(const ObjectRef& object, TransitionSpec spec);

    // Wraps a callback kept somewhere the scope does not reach (a frame listener, a button, a
    // shared function): the wrapper calls `fn` while the scope lives and does nothing after the
    // scope ended or cancelAll ran; a wrapper that is skipped returns a default value (false for
    // a touch handler: the touch is not consumed).
    template <class Fn>
    auto guard(Fn fn) const {
        return [life = std::weak_ptr<const int>(life_), fn = std::move(fn)](auto&&... args) mutable {
            using Result = std::invoke_result_t<Fn&, decltype(args)...>;
            if (life.expired()) {
                if constexpr (std::is_void_v<Result>) return;
                else return Result{};
            }
            return fn(std::forward<decltype(args)>(args)...);
        };
    }

    // Cancels every timer and transition made through the scope so far and retires the guards
    // made so far; the scope can be used again afterwards.
    void cancelAll();

    // How many of the scope's timers may still fire (paused ones count), and how many of its
    // transitions are still pending, running or paused.
    std::size_t activeTimers() const;
    std::size_t activeTransitions() const;

private:
    static TimerCallback plain(std::function<void()> fn);
    // Finished handles are dropped now and then, so a long-lived scope stays small.
    static constexpr std::size_t kPruneFrom = 64;
    template <class Handle>
    struct Kept {
        std::vector<Handle> handles;
        std::size_t pruneAt = kPruneFrom;  // the size at which finished handles are dropped
    };
    template <class Handle>
    static void keep(Kept<Handle>& kept, Handle h);
    template <class Handle>
    static std::size_t countActive(const Kept<Handle>& kept);

    Kept<TimerHandle> timers_;
    Kept<TransitionHandle> transitions_;
    std::shared_ptr<const int> life_ = std::make_shared<const int>(0);
};

}  // namespace engine
