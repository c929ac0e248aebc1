#pragma once
// One run of one level in a headless engine with a fresh documents folder: the records given are
// stored, the level is entered (through the run scene, or with the run controller alone and a
// small stand-in for the scene's hint, hearts, `gameOver` and `gameWon`), and frames are stepped.
// Taps go through the engine's input at content coordinates, on the jump area or the star button.
//
//   player::RunOptions o;
//   o.level = 5;
//   o.levelContent = player::flatLevel(20000);   // a level of the test's own (else levels/level5)
//   player::RunSession run(o);
//   run.step(120);
//   run.tap();                                    // began now, ended in the next frame
//   EXPECT_EQ(run.state().countjumps, 1);
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/physics.h"
#include "engine/testing.h"
#include "engine/timers.h"
#include "levelformat/levelcache.h"
#include "runstate.h"

namespace game {
class ControllerModule;
class GameScene;
}  // namespace game

namespace player {

struct RunOptions {
    int level = 5;
    int hero = 1;  // `playerschosen`
    // Records stored over the defaults before the run (the level record's `currentlevel` is set
    // to `level` in any case).
    std::map<game::data::RecordId, game::data::Record> records;
    // The level to play in place of levels/level<level> (the same for every builder).
    std::optional<game::levels::LevelLoad> levelContent;
    // True: enter the run scene `scenes.game`; false: the run controller with a stand-in scene.
    bool runScene = false;
    // Stand-in only: frames after a loss until the continue (up to three continues).
    int continueAfterFrames = 150;
    bool physics = true;  // start the physics world with the run's gravity (0, 30)
    engine::Physics::Resting resting = engine::Physics::Resting::everything;  // what may rest
    // Run scene only: false keeps walking the enemies far behind the screen (see GameScene).
    bool retirePassedEnemies = true;
    bool renderEveryFrame = false;              // draw every frame into the offscreen surface (benchmarks)
    int windowWidth = 960, windowHeight = 640;  // the screen's shape (the content is 960 × 640 letterboxed)
};

// One thing that happened, at the frame it was seen.
struct Event {
    int64_t frame = 0;
    std::string what;  // "tap", "jump", "refused", "land", "star", "pickup", "heart", "death",
                       // "continue", "win", "stomp"
    std::string detail;
};

struct Trace {
    std::vector<Event> events;
    int count(const std::string& what) const;
    bool has(const std::string& what) const { return count(what) > 0; }
    const Event* first(const std::string& what) const;
    std::string str() const;  // one line per event
};

// A level of the test's own: the six lists as given, and the length.
game::levels::LevelLoad levelOf(game::levels::Level level);
// A level with nothing on it but its length (the floor, backgrounds and strips are always built).
game::levels::LevelLoad flatLevel(double length = 20000);

class RunSession {
public:
    explicit RunSession(RunOptions options);
    ~RunSession();
    RunSession(const RunSession&) = delete;
    RunSession& operator=(const RunSession&) = delete;

    engine::Harness& harness() { return *harness_; }
    engine::Engine& engine() { return harness_->engine(); }
    game::ControllerModule* controller() const { return controller_.get(); }
    // The state of the run: the run scene's while it is loaded, else the session's own (the
    // controller alone plays on that one).
    game::RunState& state();
    const game::RunState& state() const;
    // The run scene, while it is loaded (runScene only).
    game::GameScene* scene() const;
    const RunOptions& options() const { return options_; }
    int64_t frame() const;

    // Steps frames, noting what happens.
    void step(int frames = 1);
    // Steps until pred() holds or maxFrames pass, noting what happens; true when it held.
    bool runUntil(const std::function<bool()>& pred, int maxFrames);
    // A tap on the jump area: Began in this frame, Ended in the next (two frames stepped).
    void tap();
    // Only the Began of a tap (the caller steps and ends it).
    void touchJump(engine::TouchPhase phase);
    // A press of the star button (began, then ended).
    void pressStar();
    // A press of the lose overlay's continue button, where it is shown (the run scene's).
    void pressContinue();
    bool continueShown() const;

    // Tears the run down as the run scene's hide does (harmless twice).
    void finish();

    const Trace& trace() const { return trace_; }
    void note(const std::string& what, const std::string& detail = "");

private:
    void startBare();
    void startScene();
    void observe();
    void installStandIns();

    RunOptions options_;
    std::unique_ptr<engine::Harness> harness_;
    game::RunState own_;
    std::shared_ptr<game::ControllerModule> controller_;
    Trace trace_;
    bool finished_ = false;
    // Observation state.
    int lastJumps_ = 0;
    bool lastStar_ = false;
    std::vector<float> lastHearts_;
    std::vector<engine::WeakObject> pickups_;
    std::vector<std::string> pickupNames_;
    std::vector<engine::WeakObject> enemies_;
    int losses_ = 0;
    engine::TimerHandle continueTimer_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace player
