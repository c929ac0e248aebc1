#include "engine/timers.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "engine/engine.h"

namespace engine {
namespace {
// Ids are unique for the whole process, so a handle kept from an earlier engine names nothing.
std::atomic<uint64_t> g_nextTimer{1};

bool weakIsEmpty(const WeakObject& w) {
    return !w.owner_before(WeakObject{}) && !WeakObject{}.owner_before(w);
}

bool targetGone(const WeakObject& w) {
    auto obj = w.lock();
    return !obj || obj->removed();
}
}  // namespace

void TimerHandle::cancel() const {
    if (Engine::exists()) Engine::get().timers().cancel(*this);
}

bool TimerHandle::active() const { return Engine::exists() && Engine::get().timers().active(*this); }

Timers::Timers() : engine_(Engine::exists() ? &Engine::get() : nullptr) {}

Timers::~Timers() {
    // Callbacks may own objects whose destruction reaches back here; empty the map first.
    auto all = std::move(timers_);
    timers_.clear();
    byFrame_.clear();
}

int64_t Timers::now() const { return engine_ ? engine_->frame() : frame_; }

TimerHandle Timers::start(int64_t delayMs, TimerCallback fn, TimerOptions options) {
    if (!fn) return {};
    Entry e;
    e.fn = std::make_shared<TimerCallback>(std::move(fn));
    e.period = Engine::framesFor(delayMs);
    e.due = now() + e.period;
    e.iterations = std::max(0, options.iterations);
    e.hasTarget = !weakIsEmpty(options.target);
    e.target = std::move(options.target);
    e.keepAlive = std::move(options.keepAlive);
    uint64_t id = g_nextTimer++;
    schedule(id, e.due);
    timers_.emplace(id, std::move(e));
    return TimerHandle(id);
}

void Timers::cancel(TimerHandle h) {
    auto it = timers_.find(h.id_);
    if (it == timers_.end()) return;
    if (!it->second.paused) unschedule(h.id_, it->second.due);
    Entry gone = std::move(it->second);  // destroyed after the map is consistent again
    timers_.erase(it);
}

void Timers::cancelAll() {
    auto all = std::move(timers_);
    timers_.clear();
    byFrame_.clear();
}

bool Timers::pause(TimerHandle h) {
    auto it = timers_.find(h.id_);
    if (it == timers_.end()) return false;
    Entry& e = it->second;
    if (!e.paused) {
        unschedule(h.id_, e.due);
        e.paused = true;
        e.remaining = std::max<int64_t>(1, e.due - now());
    }
    return true;
}

bool Timers::resume(TimerHandle h) {
    auto it = timers_.find(h.id_);
    if (it == timers_.end()) return false;
    Entry& e = it->second;
    if (e.paused) {
        e.paused = false;
        e.due = now() + e.remaining;
        schedule(h.id_, e.due);
    }
    return true;
}

bool Timers::active(TimerHandle h) const { return timers_.count(h.id_) != 0; }

bool Timers::paused(TimerHandle h) const {
    auto it = timers_.find(h.id_);
    return it != timers_.end() && it->second.paused;
}

int Timers::count(TimerHandle h) const {
    auto it = timers_.find(h.id_);
    return it == timers_.end() ? 0 : it->second.count;
}

int64_t Timers::dueFrame(TimerHandle h) const {
    auto it = timers_.find(h.id_);
    return (it == timers_.end() || it->second.paused) ? 0 : it->second.due;
}

void Timers::schedule(uint64_t id, int64_t due) { byFrame_[due].push_back(id); }

void Timers::unschedule(uint64_t id, int64_t due) {
    auto at = byFrame_.find(due);
    if (at == byFrame_.end()) return;  // its frame is being fired
    std::vector<uint64_t>& ids = at->second;
    if (auto it = std::find(ids.begin(), ids.end(), id); it != ids.end()) {
        *it = ids.back();
        ids.pop_back();
    }
    if (ids.empty()) byFrame_.erase(at);
}

void Timers::update(int64_t frame) {
    frame_ = frame;
    // The timers due now, chosen before any fires: those made while firing wait for a later frame.
    struct Due {
        int64_t due;
        uint64_t id;
    };
    std::vector<Due> due;
    while (!byFrame_.empty() && byFrame_.begin()->first <= frame) {
        auto node = byFrame_.extract(byFrame_.begin());
        for (uint64_t id : node.mapped()) {
            auto it = timers_.find(id);
            if (it != timers_.end() && !it->second.paused && it->second.due == node.key())
                due.push_back({node.key(), id});
        }
    }
    // By frame, then in the order the timers were made.
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.due != b.due ? a.due < b.due : a.id < b.id; });

    for (const Due& d : due) {
        auto it = timers_.find(d.id);
        if (it == timers_.end()) continue;  // cancelled by an earlier callback
        Entry& e = it->second;
        if (e.paused || e.due > frame) continue;  // paused (or paused and resumed) meanwhile
        if (e.hasTarget && targetGone(e.target)) {
            cancel(TimerHandle(d.id));
            continue;
        }
        ++e.count;
        TimerEvent ev{TimerHandle(d.id), e.count, frame};
        // The callback and what the timer holds stay alive while it runs, even if it cancels itself.
        std::shared_ptr<TimerCallback> fn = e.fn;
        std::shared_ptr<void> keep = e.keepAlive;
        if (e.iterations > 0 && e.count >= e.iterations) {
            cancel(TimerHandle(d.id));  // the last firing: the handle is finished from now on
        } else {
            e.due = frame + e.period;  // never catches up: counted from this firing
            schedule(d.id, e.due);
        }
        (*fn)(ev);
    }
}

}  // namespace engine
