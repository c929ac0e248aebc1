#pragma once
// The headless player: plays a run by looking ahead from the hero. Every frame on the ground it
// looks for the nearest block, trap or enemy ahead and taps once (twice for what stands higher
// than a single jump clears) when it is near enough; it follows the tutorial hints of levels 1
// to 4 (a first jump, a double jump, a jump, the star button); it taps its way out when the hero
// is held behind a block; after a loss in the run scene it takes the free continue. Its taps can be jittered by up to ±N frames from a seed. What it did
// is kept as a script that replays exactly, so one script played twice proves the run
// deterministic.
//
//   player::HeadlessPlayer p;
//   player::Trace t = p.play(options, 3000);
//   player::Trace again = player::HeadlessPlayer::replay(options, p.script(), 3000);
//   EXPECT_EQ(t.str(), again.str());
#include <cstdint>
#include <string>
#include <vector>

#include "runsession.h"

namespace player {

struct Action {
    int64_t frame = 0;  // the frame of the "began"
    std::string kind;   // "tap", "star" or "continue"
    bool operator==(const Action&) const = default;
};
using Script = std::vector<Action>;

struct PlayerOptions {
    int jitter = 0;            // ±frames around the ideal tap frame
    uint32_t seed = 1;         // of the jitter
    double reachSingle = 140;  // what a single jump clears above the feet, in points
};

class HeadlessPlayer {
public:
    HeadlessPlayer() = default;
    explicit HeadlessPlayer(PlayerOptions options) : options_(options) {}

    // Plays `frames` frames of a fresh run (or until it is won) and returns its trace.
    Trace play(const RunOptions& run, int frames);
    // Plays the same run with the given actions at their frames, and nothing else.
    static Trace replay(const RunOptions& run, const Script& script, int frames);

    const Script& script() const { return script_; }

    // One decision on the current frame of a session (what play does every frame).
    void decide(RunSession& s);

private:
    void schedule(int64_t idealFrame, const std::string& kind, RunSession& s);
    void perform(RunSession& s);

    PlayerOptions options_;
    Script script_;
    std::vector<Action> pending_;
    uint64_t rng_ = 0;
    bool starPressed_ = false;
    int64_t busyUntil_ = 0;
};

}  // namespace player
