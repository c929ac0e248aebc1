#pragma once
// The prize wheels: one screen under three names.
//   `scenes.fortunewheelintro`  the daily coin wheel, on the way from the story intro to the menu;
//                               shown at most once a day, else it hands on to the menu at once
//   `scenes.fortunewheelmenu`   the menu's coin wheel, once every two hours; between times a live
//                               countdown shows how long is left
//   `scenes.fortunewheelitems`  the wardrobe's diamond wheel: each spin costs 50 coins and pays
//                               diamonds, again and again while the coins last
//
// A tap on the wheel (or its frame) turns it three full turns and a random 1 to 360 degrees over
// three seconds; a second later the angle it rests at picks one of eight 45-degree segments and
// that segment's prize goes into the game record in one save. The painted wheel reads, clockwise
// from the pointer at 12 o'clock, 100 125 75 250 50 25 300 150: rotation grows clockwise, so the
// segment under the pointer after a turn of a degrees is the one that began a degrees to the
// pointer's left.
//
// The coin wheels store the calendar time (libraries.gameclock) when the wheel is shown, not when
// it is spun, and allow one spin a visit. A clock set back behind a stored time counts from the
// moment it is noticed, so the wait is never longer than one day or two hours from then. A wheel
// whose time cannot be stored is not shown, and a prize that cannot be stored is not announced.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/image.h"
#include "engine/scenes.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "engine/widgets.h"
#include "texts/texts.h"

namespace game {

namespace wheel {

inline constexpr int kSegments = 8;
// Segment 1 to 8 (index 0 to 7): what the wheel pays, in coins or in diamonds.
inline constexpr std::array<int, kSegments> kPrizes = {150, 300, 25, 50, 250, 75, 125, 100};
inline constexpr int kDiamondSpinCost = 50;
inline constexpr int64_t kDailyWait = 86400, kMenuWait = 7200;  // seconds
inline constexpr double kFullTurns = 1080;                      // degrees added to every spin
inline constexpr int64_t kSpinMs = 3000, kResultMs = 4000, kLeaveMs = 3000, kCountdownMs = 1000;

// The first angle of each segment: 360 / n apart, from 0.
std::vector<int> segmentStarts(int segments = kSegments);
// The whole-degree angle 0-359 at which a wheel turned to `rotation` rests.
int restingAngle(double rotation);
// Segment 1..n of an angle 0-359: the first i with start(i) <= angle < start(i) + 360 / n.
int segmentFor(int angle, const std::vector<int>& starts);
// The prize of the segment an angle falls in.
int prizeFor(int angle);

// Seconds until a wheel last shown at `stored` is due again (0 or less: due now).
inline int64_t remaining(int64_t now, int64_t stored, int64_t wait) { return wait - (now - stored); }
// "Hours: 1 / Minutes: 5 / Seconds: 9" in the table's words, from seconds left (> 0).
std::string countdownLine(const texts::TextTable& texts, int64_t secondsLeft);

// The spin's random part, 1 to 360, from the game's shared random generator.
int drawSpin();
// Replaces the draw (tests); nullptr restores the shared generator.
void setSpinDraw(std::function<int()> draw);

}  // namespace wheel

class FortuneWheelScene : public engine::Scene {
public:
    enum class Kind { daily, twoHourly, diamond };
    static constexpr double kWheelSize = 400, kPointerSize = 500;  // on the screen

    explicit FortuneWheelScene(Kind kind);  // reads the records this wheel uses

    void create(const engine::SceneEvent& e) override;
    void show(const engine::SceneEvent& e) override;
    void hide(const engine::SceneEvent& e) override;

    // A tap on the wheel or the frame.
    void requestSpin();
    // The home button's release.
    void home();

    // ---- for tests and tools
    Kind kind() const { return kind_; }
    const char* name() const;
    int spinFlag() const { return spinFlag_; }
    int lastPrize() const { return lastPrize_; }
    bool leaving() const { return leaving_; }
    bool wheelShown() const;
    bool countingDown() const { return countdownTimer_.active(); }
    const data::Record& gameRecord() const { return game_; }
    const data::Record& checksRecord() const { return checks_; }
    const data::Record& extraRecord() const { return extra_; }
    const std::vector<int>& segments() const { return segments_; }
    const engine::ImageRef& wheelImage() const { return wheel_; }
    const engine::ImageRef& pointer() const { return pointer_; }
    const engine::TextRef& title() const { return title_; }
    const engine::TextRef& subtitle() const { return subtitle_; }
    const engine::TextRef& hint() const { return hint_; }
    const engine::ButtonRef& homeButton() const { return home_; }
    const engine::TextRef& diamondsText() const { return diamondsText_; }
    const engine::TextRef& coinsText() const { return coinsText_; }
    const std::array<engine::TextRef, 3>& countdownTexts() const { return countdown_; }
    // The calendar clock as the daily wheel's check last read it (0: not yet).
    int64_t checkedAt() const { return checkedAt_; }
    // Where the home button leads.
    std::string homeTarget() const;

private:
    std::shared_ptr<engine::Scene> self() const;
    void applySwitches(bool effectsToo);
    bool touchWheel(const engine::TouchEvent& e);

    // The availability checks (the coin wheels' `waitForCompleteLoad`).
    void checkDaily();
    void checkTwoHourly();
    // Seconds left of the menu wheel's wait, after a clock set back has been noticed.
    int64_t menuWaitLeft(int64_t now);
    bool storeShowing(data::RecordId id, data::Record& copy, const char* key, int64_t now);
    void showWheel();
    void startCountdown(int64_t left);
    void countdownTick();

    void applyResult(double target);
    void rewriteCounters();
    void toMenuAtOnce();

    Kind kind_;
    data::Record game_, checks_, extra_;
    std::shared_ptr<const texts::TextTable> texts_;
    std::vector<int> segments_;
    int spinFlag_ = 0;
    int lastPrize_ = 0;
    bool leaving_ = false;  // the home button's one-shot leave flag
    bool hiding_ = false;
    std::set<int> fingersOnWheel_;
    engine::TimerHandle leaveTimer_, countdownTimer_, resultTimer_;
    int64_t checkedAt_ = 0;

    engine::RectRef backdrop_;
    engine::ImageRef wheel_, pointer_;
    engine::TextRef title_, subtitle_, hint_, diamondsText_, coinsText_;
    engine::ImageRef diamondIcon_, coinIcon_;
    engine::ButtonRef home_;
    std::array<engine::TextRef, 3> countdown_;
};

// `scenes.fortunewheelintro`: the daily coin wheel.
class FortuneWheelIntro : public FortuneWheelScene {
public:
    static constexpr const char* kName = "scenes.fortunewheelintro";
    FortuneWheelIntro() : FortuneWheelScene(Kind::daily) {}
};

// `scenes.fortunewheelmenu`: the menu's two-hourly coin wheel.
class FortuneWheelMenu : public FortuneWheelScene {
public:
    static constexpr const char* kName = "scenes.fortunewheelmenu";
    FortuneWheelMenu() : FortuneWheelScene(Kind::twoHourly) {}
};

// `scenes.fortunewheelitems`: the wardrobe's diamond wheel.
class FortuneWheelItems : public FortuneWheelScene {
public:
    static constexpr const char* kName = "scenes.fortunewheelitems";
    FortuneWheelItems() : FortuneWheelScene(Kind::diamond) {}
};

}  // namespace game
