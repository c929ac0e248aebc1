#pragma once
// `scenes.game`: the run scene, the screen on which one level is played. It plays the level that
// `currentlevel` names when it loads: it starts a fresh run state, has the run controller
// build the world, lays the heads-up display and the overlays over it (hearts, coins, pause with
// Play and Home, the lose overlay with continue and home), shows the tutorial hint of levels 1 to
// 4, walks the enemies and vertical spikes every frame, and defines `gameOver` and `gameWon`.
//
// A loss offers a free continue three times per entry, then only home; a win stores the level as
// completed and opens the won screen 1800 ms later. When it hides it takes everything down, every
// timer and transition of its own included, so nothing of it fires once it has gone and the next
// entry starts from fresh modules.
//
// Once the level is won the pause ends and the pause button and its overlay do nothing, so the
// won screen always opens with its buttons live. Pickups, hits and deaths still happen while
// paused (physics and the collision rules run on); star power counts on through a pause.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/display.h"
#include "engine/modules.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/timerscope.h"
#include "engine/transitions.h"
#include "engine/widgets.h"
#include "runstate.h"
#include "texts/texts.h"

namespace game {

class GameScene : public engine::Scene {
public:
    static constexpr const char* kName = "scenes.game";
    static constexpr int kHudDelayMs = 1000, kHudFadeMs = 100;
    static constexpr int kLoseFadeMs = 1000, kLoseOverlayDelayMs = 1400;
    static constexpr int kWinDelayMs = 1800;
    static constexpr int kPulseEveryMs = 2500;
    static constexpr int kContinues = 3;

    GameScene();
    ~GameScene() override;

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // What the run's `gameOver` and `gameWon` do (this scene defines them when it shows).
    void gameOver();
    void gameWon();
    // One frame of the enemy and trap mover.
    void moveEnemiesAndTraps();
    // The one handler of pause, Play, both homes and continue, by button id ("ended" only).
    void buttonReleased(const std::string& id);

    // ---- for tests and tools
    // The state of this run, from the scene's load until it is gone.
    RunState& run() { return run_; }
    const RunState& run() const { return run_; }
    int lossCount() const { return losses_; }
    bool homePressed() const { return home_; }
    bool won() const { return won_; }
    bool levelReadable() const { return levelOk_; }
    int currentlevel() const {
        return static_cast<int>(data::wholeField(data::RecordId::level, level_, "currentlevel"));
    }
    const data::Record& levelRecord() const { return level_; }
    engine::ButtonRef pauseButton() const { return pause_; }
    engine::ButtonRef playButton() const { return play_; }
    engine::ButtonRef homeButton() const { return homePause_; }
    engine::ButtonRef settingsButton() const { return settings_; }
    engine::ObjectRef loseHand() const { return loseHand_; }
    engine::TextRef memoryText() const { return memory_; }
    // False: enemies far behind the screen keep being walked for as long as the run lasts (a
    // check that taking them out changes nothing plays a run both ways).
    void setRetiresPassedEnemies(bool retire) { retirePassed_ = retire; }

private:
    void buildHud();
    void buildHint();
    void startHintPulse();
    void repeatGesture();  // one pulse of the hint hand
    void startLosePulse();
    void continueGame();
    void goHome();
    void openSettings();
    void cancelOwn();

    RunState run_;
    data::Record game_, checks_, level_;
    std::shared_ptr<const texts::TextTable> texts_;
    bool levelOk_ = true;
    int losses_ = 0;
    bool home_ = false;
    bool won_ = false;

    engine::ButtonRef pause_, homePause_, play_, settings_;
    engine::ObjectRef loseHand_;
    engine::TextRef memory_;
    int64_t mover_ = 0;
    // The traps that go up and down, last first, noted again whenever the traps change.
    std::vector<engine::ObjectRef> upAndDown_;
    bool retirePassed_ = true;
    std::vector<engine::ObjectRef> passed_;  // the enemies taken out in this frame
    std::size_t trapsNoted_ = 0;
    const engine::DisplayObject* lastTrapNoted_ = nullptr;
    engine::TimerHandle memoryTimer_, losePulseTimer_, winTimer_;
    engine::TimerHandle repeatGestureTimer_;  // repeats the hint hand's pulse every 2500 ms
    engine::TransitionHandle losePulse_;
    // Everything this scene started on the clock and the global functions it defined: cancelled
    // and retired when it hides or ends.
    engine::TimerScope scope_;
};

// ---- what the run, won and lost screens share
// The memory text's appendix: the memory in use in megabytes with two significant digits.
std::string memoryInUse();
// The "MemUsage: " text at the bottom centre of a view, visible only while `memhide` is true.
engine::TextRef newMemoryText(engine::Group& view);

// Defines the run's `gameOver` and `gameWon` as the showing scene's, guarded by its `scope`: once
// the scope has ended or been cancelled (the scene has hidden or is gone) they do nothing.
void defineSceneEndings(RunState& run, const engine::TimerScope& scope, std::function<void()> over,
                        std::function<void()> won);
// ---- what the run scene and the boss scene share
// The heads-up display's three hearts (`heart1` to `heart3`, left to right, into the run's
// `hartslives`) and the coin icon right of them along the top of `hud`, each handed to `fadeIn`.
// Returns the coin icon; the count beside it is the caller's.
engine::ObjectRef newHeartsAndCoinIcon(RunState& run, engine::Group& hud,
                                       const std::function<void(const engine::ObjectRef&)>& fadeIn);
// A loss or a win: the rules' "began" steps close and the controls stop.
void closeRun(RunState& run);
// The "Settings" button of the run, won and lost screens, created fully transparent (it is never
// shown, yet takes no touch while at alpha 0). `font` empty: the default face.
engine::ButtonRef newHiddenSettingsButton(engine::Group& parent, const std::string& font,
                                          std::function<void()> onRelease);

}  // namespace game
