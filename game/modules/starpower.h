#pragma once
// Star power: the run's power-up. From level 4 on a star button stands under the hearts with the
// player's star count beside it; a press spends one stored star for twenty seconds in which the
// hero blinks, a countdown runs beside the button and `herostar` keeps traps and enemies from
// costing a heart. Made and torn down by the run controller; its timer and the blinking go on
// while the run is paused.
#include <array>
#include <functional>
#include <memory>

#include "engine/display.h"
#include "engine/timers.h"
#include "engine/transitions.h"
#include "runstate.h"

namespace game {

// Where the centre of a star count text goes beside the star button (whose x is its centre), by
// the count n: close beside the button below 10, then further right for each extra digit, and
// left where it was (`currentX`) from 1000000 on.
double starCountX(long long n, double buttonX, double buttonWidth, double textWidth, double currentX);
// The star count stands with its bottom edge level with the button's, the countdown of star power
// with its top edge level with the button's top, so the two never cover each other. The
// countdown's x follows `starsAtPress`, the count when the star was spent.
double starCountY(const engine::DisplayObject& button, double textHeight);
void placeStarCountdown(engine::DisplayObject& countdown, const engine::DisplayObject& button,
                        long long starsAtPress);

class StarPower {
public:
    static constexpr int kIdle = 21;     // the countdown value while star power is off
    static constexpr int kSeconds = 20;  // how long it lasts
    static constexpr int kBlinkHalfMs = 250;
    static constexpr double kButtonSize = 70;
    static constexpr const char* kButtonImage = "graphics/ui/buttonStar.png";

    StarPower() = default;
    ~StarPower();
    StarPower(const StarPower&) = delete;
    StarPower& operator=(const StarPower&) = delete;

    // The star button, the level-4 grant and the count text, in `buttons`; `starsAtLoad` is the
    // game record's count as the controller read it at its load.
    void make(RunState& run, int currentlevel, engine::Group& buttons, long long starsAtLoad);
    // The star button's touch handler.
    bool press(const engine::TouchEvent& e);
    // Ends the blinking and the countdown timer (the run's teardown). Harmless twice.
    void teardown();

    int countdown() const { return countdown_; }
    bool blinking(int layer) const { return blink_[static_cast<std::size_t>(layer)].blinking; }

private:
    struct Blink {
        engine::WeakObject layer;
        bool blinking = false;
        engine::TransitionHandle blinkTransition;
    };
    void start(long long starsAtPress);
    void countdownStep();
    void fadeOut(std::size_t i);
    void fadeIn(std::size_t i);
    void stopBlinking();
    void placeCountdown();

    RunState* run_ = nullptr;  // the run of the latest make
    int currentlevel_ = 1;
    int countdown_ = kIdle;
    long long starsAtPress_ = 0;
    std::array<Blink, 3> blink_;  // top, head, legs
    engine::TimerHandle timer_;   // held in `countdownFunctionTimer` too
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
