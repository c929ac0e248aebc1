/*
 * Plays a run without a person by choosing taps and button presses from the state of the session.
 * On each pass of the play loop, a decision may queue actions for coming frames; due actions are
 * then carried out and recorded, or else the session moves on one frame. A new decision waits
 * until the queue is empty and a busy period is over, so one obstacle is not answered twice.
 * Replay feeds a recorded script into a fresh session without deciding anything.
 */
#include "headlessplayer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "globals.h"
#include "modules/controllermodule.h"

namespace player {

using game::G;

namespace {

// The hero's feet stand this far above the top layer's anchor (its frame's bottom edge).
constexpr double kFeetAboveAnchor = 26;
constexpr double kHeroFront = 25;  // the body's right edge from the top layer's x
// Frames between the two taps of a double jump. The busy periods below reach 4 frames past the
// second tap.
constexpr int kSecondTapAfter = 12;

// Edges of one drawn object. y grows downwards, so a smaller top is a higher obstacle.
struct Obstacle {
    double left = 0, right = 0, top = 0;
    bool harmful = false;  // a trap: clear it with room to spare
};

// Blocks, traps and enemies that stand in the hero's way, by their drawn bounds in the shared
// coordinates of the play groups.
std::vector<Obstacle> obstacles(const game::RunState& run) {
    std::vector<Obstacle> out;
    auto add = [&](const engine::GroupRef& grp, std::initializer_list<const char*> names, bool harmful) {
        if (!grp) return;
        for (const auto& o : grp->children()) {
            // Objects that are removed or fully transparent are not in the hero's way.
            if (o->removed() || o->alpha == 0) continue;
            bool match = false;
            for (const char* n : names) match = match || o->name == n;
            if (!match) continue;
            // A mirrored object has a negative scale, hence the absolute values. The anchor is
            // then turned into the centre: y 500, height 64 and anchorY 1 give a centre of 468 and
            // a top of 436.
            const double w = o->width() * std::abs(o->xScale), h = o->height() * std::abs(o->yScale);
            const double cxo = o->x() + (0.5 - o->anchorX) * w, cyo = o->y() + (0.5 - o->anchorY) * h;
            out.push_back({cxo - w / 2, cxo + w / 2, cyo - h / 2, harmful});
        }
    };
    add(run.levelgfxGroup, {"block"}, false);
    add(run.trapsGroup, {"spike", "spiker"}, true);
    add(run.enemyGroup, {"enemy"}, false);
    return out;
}

}  // namespace

void HeadlessPlayer::schedule(int64_t idealFrame, const std::string& kind, RunSession& s) {
    int64_t at = idealFrame;
    if (options_.jitter > 0 && kind == "tap") {
        // A linear congruential step that relies on unsigned wrap-around. Its high bits are used:
        // a jitter of 3 gives a span of 7, so 0 to 6 becomes -3 to 3. Only taps with jitter on
        // advance the generator.
        rng_ = rng_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const int span = 2 * options_.jitter + 1;
        at += static_cast<int64_t>((rng_ >> 33) % static_cast<uint64_t>(span)) - options_.jitter;
    }
    // Never in the past. The sort is needed because jitter can swap two taps, and perform looks
    // only at the front.
    at = std::max(at, s.frame());
    pending_.push_back({at, kind});
    std::sort(pending_.begin(), pending_.end(),
              [](const Action& a, const Action& b) { return a.frame < b.frame; });
}

void HeadlessPlayer::perform(RunSession& s) {
    while (!pending_.empty() && pending_.front().frame <= s.frame()) {
        Action a = pending_.front();
        pending_.erase(pending_.begin());
        // Records the frame on which the action really happens. An earlier tap moves the session
        // on and can delay the next one, and replay needs the true frame.
        a.frame = s.frame();
        script_.push_back(a);
        if (a.kind == "star") s.pressStar();
        else if (a.kind == "continue") s.pressContinue();
        else s.tap();
    }
}

void HeadlessPlayer::decide(RunSession& s) {
    const auto& g = G();
    const game::RunState& run = s.state();
    const int64_t now = s.frame();
    if (!pending_.empty() || now < busyUntil_) return;
    // Has to come before the gameActive test below, which would return first in a stopped game.
    if (s.continueShown()) {  // lost: take the free continue
        schedule(now, "continue", s);
        busyUntil_ = now + 4;
        return;
    }
    if (!run.hero || run.hero->removed() || !run.movementAllowed || !g.gameActive) return;
    const int level = s.options().level;
    const bool onGround = run.countjumps == 0 && !run.singleJump;
    const int lead = options_.jitter;  // decide that much earlier, then tap around the ideal frame

    // The tutorial hints.
    if (game::tutorialHintShown(run)) {
        if (level == 4) {
            // Pressed once per play, and only when the button is fully visible.
            if (!starPressed_ && run.starButton && run.starButton->alpha == 1) {
                starPressed_ = true;
                schedule(now, "star", s);
                busyUntil_ = now + 4;
            }
            return;
        }
        if (now < 30 || !onGround) return;
        schedule(now + lead, "tap", s);
        if (level == 2) schedule(now + lead + kSecondTapAfter, "tap", s);
        busyUntil_ = now + lead + kSecondTapAfter + 4;
        return;
    }
    if (!run.moving || !onGround) return;

    // levelspeed is negative while the world moves left. The floor of 1 keeps the distances below
    // usable when it is near 0.
    const double speed = std::max(1.0, -run.levelspeed);
    const double feet = run.hero->y() - kFeetAboveAnchor;
    const double front = run.hero->x() + kHeroFront;
    // Held behind a block: the world waits, so jump high over it.
    if (run.hero->x() < g._W / 2 - 2 * speed && run.stopMovement) {
        schedule(now, "tap", s);
        schedule(now + kSecondTapAfter, "tap", s);
        busyUntil_ = now + kSecondTapAfter + 4;
        return;
    }
    double nearest = std::numeric_limits<double>::max();
    double rise = 0;
    bool harmful = false;
    for (const Obstacle& o : obstacles(run)) {
        if (o.right < front - 40) continue;  // behind
        const double ahead = o.left - front;
        // An obstacle whose left edge is more than 40 behind the hero's front no longer counts,
        // nor does one whose top is below the feet.
        if (ahead < -40 || o.top > feet + 1) continue;  // under the feet already, or below them
        if (ahead < nearest) {
            nearest = ahead;
            rise = feet - o.top;
            harmful = o.harmful;
        }
    }
    // The distance grows with what the world covers while the tap waits: at speed 5 it is 70
    // without jitter and 85 with a jitter of 3. With no obstacle found, nearest is still the
    // maximum and nothing is queued.
    const double trigger = 40 + speed * (6 + lead);
    if (nearest <= trigger) {
        schedule(now + lead, "tap", s);
        // With feet at 480 and a top at 320 the rise is 160, more than the default reach of 140,
        // so a second tap follows.
        if (rise > options_.reachSingle || harmful) schedule(now + lead + kSecondTapAfter, "tap", s);
        busyUntil_ = now + lead + kSecondTapAfter + 4;
    }
}

Trace HeadlessPlayer::play(const RunOptions& run, int frames) {
    // Everything a decision depends on is reset, so the same player can play again and give the
    // same script.
    script_.clear();
    pending_.clear();
    rng_ = options_.seed;
    starPressed_ = false;
    busyUntil_ = 0;
    RunSession s(run);
    const int64_t end = s.frame() + frames;
    while (s.frame() < end && !s.trace().has("win")) {
        decide(s);
        // Taps and presses step the session themselves, so no extra step is taken in that pass.
        if (!pending_.empty() && pending_.front().frame <= s.frame()) perform(s);
        else s.step(1);
    }
    s.finish();
    return s.trace();
}

Trace HeadlessPlayer::replay(const RunOptions& run, const Script& script, int frames) {
    RunSession s(run);
    const int64_t end = s.frame() + frames;
    std::size_t next = 0;
    while (s.frame() < end && !s.trace().has("win")) {
        // Uses the same "due" test as play. One action is taken per pass, so the end and the win
        // are checked between actions.
        if (next < script.size() && script[next].frame <= s.frame()) {
            const Action& a = script[next++];
            if (a.kind == "star") s.pressStar();
            else if (a.kind == "continue") s.pressContinue();
            else s.tap();
        } else {
            s.step(1);
        }
    }
    s.finish();
    return s.trace();
}

}  // namespace player
