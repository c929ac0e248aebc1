#pragma once
// `scenes.boss1`: the boss stage, a one-screen fight of the chosen hero against the boss of
// `currentlevel`. Its load starts physics and loads the boss controller, the settings box and
// the boss builder; create builds the arena, the heads-up display and the boss; show (after the
// effect) starts the level music, the enemy patrol and defines `gameOver` and `gameWon`.
// A loss slides to `scenes.gameover` 1000 + 1400 ms later, a win to `scenes.gamewon` 1800 ms
// later, the home button fades to `scenes.menu`. Hiding takes everything down and removes the
// scene, so each entry starts afresh.
#include <functional>
#include <memory>
#include <vector>

#include "data/records.h"
#include "engine/scenes.h"
#include "engine/timers.h"
#include "engine/timerscope.h"
#include "engine/transitions.h"
#include "engine/widgets.h"
#include "runstate.h"

namespace game {

class Boss1Scene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.boss1";
    static constexpr int kLoseFadeMs = 1000, kLoseDelayMs = 1400, kWinDelayMs = 1800, kSlideMs = 400;

    Boss1Scene();
    ~Boss1Scene() override;

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    void gameOver();
    void gameWon();
    void patrol();

    bool leaving() const { return leaving_; }
    // The state of this fight, from the scene's load until it is gone.
    RunState& run() { return run_; }
    const RunState& run() const { return run_; }
    engine::ButtonRef homeButton() const { return home_; }

private:
    void buildHud();

    RunState run_;
    data::Record game_, checks_;
    engine::ButtonRef home_, settings_;
    engine::ObjectRef fragmentstxt_;  // the never-shown fragment count
    engine::TimerHandle change_;
    int64_t patrol_ = 0;
    bool leaving_ = false;
    // Everything this scene started on the clock and the callbacks it handed out: cancelled and
    // retired when it hides or ends.
    engine::TimerScope scope_;
};

}  // namespace game
