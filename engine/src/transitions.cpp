/*
 * Moves properties of display objects from their present values to given ends over time. to stores
 * an item under a new id, and each update turns the elapsed time into a fraction, eases it and
 * lets apply write the properties. Handles find their item by id, so one that was cancelled or has
 * finished simply matches nothing. An onComplete may add or remove items, so update walks a copy
 * of the ids and looks each one up again.
 */
#include "engine/transitions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {
std::atomic<uint64_t> g_nextTransition{1};
}

// Time is clamped to 0..1, but outElastic overshoots on the way: at t = 0.15 it returns about
// 1.35.
double ease(Easing easing, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (easing) {
        case Easing::linear: return t;
        case Easing::inQuad: return t * t;
        case Easing::outQuad: return 1 - (1 - t) * (1 - t);
        case Easing::inOutQuad: return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Easing::outElastic: {
            if (t <= 0) return 0;
            // The formula gives about 1.0005 at t = 1, so the end is returned exactly.
            if (t >= 1) return 1;
            const double c4 = 2 * std::numbers::pi / 3;
            return std::pow(2.0, -10 * t) * std::sin((t * 10 - 0.75) * c4) + 1;
        }
    }
    return t;
}

void TransitionHandle::cancel() const {
    if (Engine::exists()) Engine::get().transitions().cancel(*this);
}

bool TransitionHandle::active() const {
    return Engine::exists() && Engine::get().transitions().active(*this);
}

Transitions::Transitions() : engine_(Engine::exists() ? &Engine::get() : nullptr) {}

Transitions::~Transitions() {
    // Destroying a callback can call back into this object, so the map is emptied before the items
    // die.
    auto all = std::move(items_);
    items_.clear();
}

// Without an engine, the clock is the time last passed to update.
int64_t Transitions::now() const { return engine_ ? engine_->timeMs() : time_; }

TransitionHandle Transitions::to(const ObjectRef& object, TransitionSpec spec) {
    if (!object || object->removed()) return {};
    Item it;
    it.target = object;
    it.spec = std::move(spec);
    // A time of zero is allowed: the item jumps to its end on the first update after its delay.
    it.spec.timeMs = std::max<int64_t>(0, it.spec.timeMs);
    it.spec.delayMs = std::max<int64_t>(0, it.spec.delayMs);
    it.created = now();
    uint64_t id = g_nextTransition++;
    items_.emplace(id, std::move(it));
    return TransitionHandle(id);
}

void Transitions::cancel(TransitionHandle h) {
    auto it = items_.find(h.id_);
    if (it == items_.end()) return;
    Item gone = std::move(it->second);  // its onComplete may own things: destroy after erasing
    items_.erase(it);
}

void Transitions::cancelAll(const DisplayObject& object) {
    // Removed items are held until the loop is over; destroying one inside it could change the map
    // and invalidate the iterator.
    std::vector<Item> gone;
    for (auto it = items_.begin(); it != items_.end();) {
        auto target = it->second.target.lock();
        if (target.get() == &object) {
            gone.push_back(std::move(it->second));
            it = items_.erase(it);
        } else {
            ++it;
        }
    }
}

void Transitions::cancelAll() {
    auto all = std::move(items_);
    items_.clear();
}

void Transitions::pause(TransitionHandle h) {
    auto it = items_.find(h.id_);
    if (it == items_.end() || it->second.paused) return;
    it->second.paused = true;
    it->second.pausedAt = now();
}

void Transitions::resume(TransitionHandle h) {
    auto it = items_.find(h.id_);
    if (it == items_.end() || !it->second.paused) return;
    it->second.paused = false;
    // Pauses add up and are later subtracted from the clock: paused at 400 and resumed at 1000
    // adds 600.
    it->second.pausedTotal += now() - it->second.pausedAt;
}

void Transitions::pauseAll() {
    for (auto& [id, it] : items_) pause(TransitionHandle(id));
}

// Also resumes transitions that were paused one by one before pauseAll.
void Transitions::resumeAll() {
    for (auto& [id, it] : items_) resume(TransitionHandle(id));
}

bool Transitions::active(TransitionHandle h) const { return items_.count(h.id_) != 0; }

// Looks only at the target alpha, so it is also true while the transition is paused or still in
// its delay.
bool Transitions::fadesIn(const DisplayObject& object) const {
    for (const auto& [id, it] : items_)
        if (it.spec.alpha && *it.spec.alpha > 0 && it.target.lock().get() == &object) return true;
    return false;
}

// f may exceed 1 with outElastic, so values can pass their end before done sets it exactly.
void Transitions::apply(DisplayObject& obj, Item& it, double f, bool done) {
    const TransitionSpec& s = it.spec;
    auto mix = [f, done](double a, double b) { return done ? b : a + (b - a) * f; };  // exact end
    if (s.x && s.y) {
        obj.setPosition(mix(it.x0, *s.x), mix(it.y0, *s.y));
    } else if (s.x) {
        obj.setX(mix(it.x0, *s.x));
    } else if (s.y) {
        obj.setY(mix(it.y0, *s.y));
    }
    if (s.alpha) obj.alpha = static_cast<float>(mix(it.alpha0, *s.alpha));
    if (s.xScale) obj.xScale = mix(it.xScale0, *s.xScale);
    if (s.yScale) obj.yScale = mix(it.yScale0, *s.yScale);
    if (s.rotation) obj.rotation = mix(it.rotation0, *s.rotation);
    if (s.width) obj.setSize(mix(it.width0, *s.width), obj.height());
}

void Transitions::update(int64_t timeMs) {
    time_ = timeMs;
    const int64_t t = now();
    // The transitions that exist now: one made by an onComplete begins with the next frame.
    std::vector<uint64_t> ids;
    ids.reserve(items_.size());
    for (const auto& [id, item] : items_) ids.push_back(id);

    for (uint64_t id : ids) {
        auto found = items_.find(id);
        if (found == items_.end()) continue;  // cancelled by an earlier onComplete
        Item& it = found->second;
        if (it.paused) continue;
        auto obj = it.target.lock();
        if (!obj || obj->removed()) {
            cancel(TransitionHandle(id));  // its object is gone: end silently
            continue;
        }
        // Created at 1000 with a delay of 200 and 300 spent paused, at time 1700 it has run 1400 -
        // 1200 = 200 ms.
        int64_t elapsed = (t - it.pausedTotal) - (it.created + it.spec.delayMs);
        if (elapsed < 0) continue;  // still in its delay
        // Start values are read once the delay is over, so changes made to the object during the
        // delay are respected.
        if (!it.started) {
            it.started = true;
            it.x0 = obj->x();
            it.y0 = obj->y();
            it.alpha0 = obj->alpha;
            it.xScale0 = obj->xScale;
            it.yScale0 = obj->yScale;
            it.rotation0 = obj->rotation;
            it.width0 = obj->width();
        }
        double fraction = it.spec.timeMs <= 0 ? 1.0 : static_cast<double>(elapsed) / it.spec.timeMs;
        bool done = fraction >= 1;
        apply(*obj, it, ease(it.spec.easing, fraction), done);
        if (done) {
            // Moved out first because cancel destroys the item and leaves the reference dangling;
            // obj keeps the object alive during the call.
            auto onComplete = std::move(it.spec.onComplete);
            cancel(TransitionHandle(id));  // finished: the handle names nothing from now on
            if (onComplete) onComplete(*obj);
        }
    }
}

}  // namespace engine
