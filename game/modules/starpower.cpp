/*
 * Runs the star button, its count and the timed power a press buys. make builds the button and the
 * count; press checks the stored stars and hands over to start, which spends one, sets `herostar`,
 * sets the hero layers blinking and starts a one-second timer. Each tick goes through
 * countdownStep, and the last one undoes what start switched on. countdown_ doubles as the state:
 * kIdle means a press may start the power. Callbacks outlive calls, so they hold a weak reference
 * to alive_ and do nothing once the object is gone.
 */
#include "modules/starpower.h"

#include <algorithm>

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "globals.h"
#include "libraries/textfit.h"
#include "modules/audiomodule.h"
#include "modules/controllermodule.h"
#include "libraries/props.h"

namespace game {

namespace {

long long starsOf(const data::Record& r) { return data::wholeField(data::RecordId::game, r, "stars"); }

engine::Text* textOf(const engine::ObjectRef& o) { return dynamic_cast<engine::Text*>(o.get()); }

// The text is set before the position, because starCountX needs the width of the new text.
void placeCount(const RunState& run, long long n) {
    auto* t = textOf(run.starnmbr);
    if (!t || !run.starButton) return;
    t->setText("x" + std::to_string(n));
    t->setX(starCountX(n, run.starButton->x(), run.starButton->width(), t->width(), t->x()));
}

}  // namespace

// y is a centre: a button at 90, 70 high, with a text 30 high gives 110, so both end at 125.
double starCountY(const engine::DisplayObject& button, double textHeight) {
    return button.y() + button.height() / 2 - textHeight / 2;
}

// The same button with a countdown 20 high gives y 65, so both start at 55.
void placeStarCountdown(engine::DisplayObject& t, const engine::DisplayObject& button,
                        long long starsAtPress) {
    const double bx = button.x(), bw = button.width();
    double x = bx + bw + 10;
    if (starsAtPress < 10) x = bx + bw / 2 + t.width() / 2 + 2;
    else if (starsAtPress < 100) x = bx + bw + 8;
    t.setX(x);
    t.setY(button.y() - button.height() / 2 + t.height() / 2);
}

// With the button at 100, 70 wide, and a text 30 wide, a count of 5 goes to 100 + 35 + 15 + 2 =
// 152 and a count of 42 to 178. Only the first case uses the text's width; the others are fixed
// steps.
double starCountX(long long n, double buttonX, double buttonWidth, double textWidth, double currentX) {
    if (n < 10) return buttonX + buttonWidth / 2 + textWidth / 2 + 2;
    if (n < 100) return buttonX + buttonWidth + 8;
    if (n < 1000) return buttonX + buttonWidth + 14;
    if (n < 10000) return buttonX + buttonWidth + 26;
    if (n < 100000) return buttonX + buttonWidth + 48;
    if (n < 1000000) return buttonX + buttonWidth + 60;
    return currentX;
}

StarPower::~StarPower() {
    *alive_ = false;
    teardown();
}

// `run` is kept by pointer, so it must outlive the button and the timer. press and start rely on
// it, so make comes first.
void StarPower::make(RunState& run, int currentlevel, engine::Group& buttons, long long starsAtLoad) {
    const Globals& g = G();
    run_ = &run;
    currentlevel_ = currentlevel;
    countdown_ = kIdle;
    auto& transitions = engine::Engine::get().transitions();

    // The button, in the top left corner under the hearts.
    auto button = engine::newImageRect(&buttons, kButtonImage, kButtonSize, kButtonSize);
    button->setPosition(g.left + 10 + kButtonSize / 2, g.top + 55 + kButtonSize / 2);
    button->alpha = 0;
    button->name = "starButton";
    std::weak_ptr<bool> alive = alive_;
    button->onTouch = [this, alive](const engine::TouchEvent& e) {
        if (alive.expired()) return true;
        return press(e);
    };
    run_->starButton = button;
    // Below level 4 the button and the count are still made, but without this fade they stay at
    // alpha 0.
    if (currentlevel_ >= 4) transitions.to(button, engine::TransitionSpec().toAlpha(1).over(100).after(1000));

    // On level 4 the hint asks for a star: a player with none is given one.
    long long stars = starsAtLoad;
    if (currentlevel_ == 4) {
        data::Record r = data::read(data::RecordId::game);
        if (starsOf(r) <= 0) {
            data::update(data::RecordId::game, r, [](data::Record& rec) { rec["stars"] = 1; });
        }
        // Taken from the record after the grant, since starsAtLoad would still show the old count.
        stars = starsOf(r);
    }

    // The count, its bottom edge level with the button's.
    auto count = engine::newText(&buttons, "x" + std::to_string(stars), "", 30);
    count->name = "starnmbr";
    textfit::outline(*count);
    // A first position, which starCountX returns unchanged as currentX for counts from 1000000 on.
    count->setX(button->x() + button->width() + 8);
    count->setX(starCountX(stars, button->x(), button->width(), count->width(), count->x()));
    count->setY(starCountY(*button, count->height()));
    count->alpha = 0;
    run_->starnmbr = count;
    if (currentlevel_ >= 4) transitions.to(count, engine::TransitionSpec().toAlpha(1).over(100).after(1000));
}

bool StarPower::press(const engine::TouchEvent& e) {
    auto& input = engine::Engine::get().input();
    // When movement is blocked in the middle of a press, the finger's focus is given back, or the
    // button would go on holding it.
    if (!run_->movementAllowed) {
        if (input.focus(e.finger) == run_->starButton.get()) input.setFocus(nullptr, e.finger);
        return true;
    }
    if (e.phase == engine::TouchPhase::Began) {
        input.setFocus(run_->starButton.get(), e.finger);
        if (run_->starButton) run_->starButton->alpha = 0.6f;
        // Read again at each press, because the stored count may have changed since make.
        const long long stars = starsOf(data::read(data::RecordId::game));
        // A press while the power runs dims the button but spends nothing.
        if (stars > 0 && countdown_ == kIdle) start(stars);
    } else if (e.phase == engine::TouchPhase::Ended || e.phase == engine::TouchPhase::Cancelled) {
        input.setFocus(nullptr, e.finger);
        if (run_->starButton) run_->starButton->alpha = 1;
    }
    return true;
}

void StarPower::start(long long starsAtPress) {
    const Globals& g = G();
    // Fixed for the whole countdown, so the text does not jump when the count loses a digit: with
    // 10 stars at the press it keeps the two-digit place while the count shows x9.
    starsAtPress_ = starsAtPress;
    if (currentlevel_ == 4) {
        hideTutorialHint(*run_);
        selectOnLayers(*run_, "run");
    }
    data::Record r = data::read(data::RecordId::game);
    data::update(data::RecordId::game, r, [](data::Record& rec) { rec["stars"] = starsOf(rec) - 1; });
    placeCount(*run_, starsOf(r));
    if (g.audiomodule) g.audiomodule->herophrase();

    run_->herostar = true;
    const engine::ObjectRef layers[3] = {run_->hero, run_->heroh, run_->herol};
    for (std::size_t i = 0; i < blink_.size(); ++i) {
        blink_[i].layer = layers[i];
        // The layer and the flag are set before fadeOut, which returns at once if either is
        // missing. A null layer stays out of the blinking.
        blink_[i].blinking = layers[i] != nullptr;
        if (layers[i]) {
            layers[i]->num[prop::blinking] = 1;
            fadeOut(i);
        }
    }

    countdown_ = kSeconds;
    // The last countdown's text was only made transparent when it ended, so it is removed here
    // before a new one is made.
    if (run_->showtime && !run_->showtime->removed()) run_->showtime->removeSelf();
    if (run_->buttonsGroup && !run_->buttonsGroup->removed()) {
        auto t = engine::newText(run_->buttonsGroup.get(), std::to_string(countdown_), "", 20, {1, 0, 0, 1});
        t->name = "showtime";
        textfit::outline(*t);
        run_->showtime = t;
        placeCountdown();
    }
    std::weak_ptr<bool> alive = alive_;
    // Calling this from outside takes one second off, exactly as a timer tick does.
    run_->countdownFunction = [this, alive] {
        if (!alive.expired()) countdownStep();
    };
    // Only one timer may run, or the seconds would be counted twice.
    timer_.cancel();
    timer_ = engine::Engine::get().timers().every(1000, [this, alive](const engine::TimerEvent&) {
        if (!alive.expired()) countdownStep();
    });
    run_->countdownFunctionTimer = timer_;
}

void StarPower::placeCountdown() {
    auto* t = textOf(run_->showtime);
    if (!t || !run_->starButton) return;
    t->setText(std::to_string(countdown_));
    placeStarCountdown(*t, *run_->starButton, starsAtPress_);
}

// start sets 20 and the first tick comes a second later with 19, so the twentieth tick reaches 0
// and ends the power after 20 seconds. The value 21 never occurs while counting, which is why it
// can mean idle.
void StarPower::countdownStep() {
    --countdown_;
    placeCountdown();
    if (countdown_ > 0) return;
    timer_.cancel();
    run_->herostar = false;
    countdown_ = kIdle;
    if (run_->showtime) run_->showtime->alpha = 0;
    // The fades stop before the layers are made opaque; one still running would overwrite the
    // alpha set below.
    stopBlinking();
    for (auto& b : blink_)
        if (auto l = b.layer.lock(); l && !l->removed()) l->alpha = 1;
}

// fadeOut and fadeIn start each other on completion, 250 ms each, so a blink takes half a second.
// The chain ends when the layer is removed or its flag falls.
void StarPower::fadeOut(std::size_t i) {
    auto l = blink_[i].layer.lock();
    if (!l || l->removed() || !blink_[i].blinking) return;
    l->alpha = 1;
    std::weak_ptr<bool> alive = alive_;
    // The handle is replaced at each half, so stopBlinking cancels the one now running.
    blink_[i].blinkTransition = engine::Engine::get().transitions().to(
        l,
        engine::TransitionSpec().toAlpha(0).over(kBlinkHalfMs).then([this, alive, i](engine::DisplayObject&) {
            if (!alive.expired() && blink_[i].blinking) fadeIn(i);
        }));
}

void StarPower::fadeIn(std::size_t i) {
    auto l = blink_[i].layer.lock();
    if (!l || l->removed() || !blink_[i].blinking) return;
    std::weak_ptr<bool> alive = alive_;
    blink_[i].blinkTransition = engine::Engine::get().transitions().to(
        l,
        engine::TransitionSpec().toAlpha(1).over(kBlinkHalfMs).then([this, alive, i](engine::DisplayObject&) {
            if (!alive.expired() && blink_[i].blinking) fadeOut(i);
        }));
}

void StarPower::stopBlinking() {
    for (auto& b : blink_) {
        // The flag falls before the cancel, so a completion that still arrives starts no further
        // fade.
        b.blinking = false;
        if (auto l = b.layer.lock()) l->num[prop::blinking] = 0;
        b.blinkTransition.cancel();
        b.blinkTransition = {};
    }
}

// Stops the motion only: countdown_, `herostar` and the layers' alpha stay as they are, unlike at
// the countdown's own end.
void StarPower::teardown() {
    stopBlinking();
    timer_.cancel();
    timer_ = {};
}

}  // namespace game
