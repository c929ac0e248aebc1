/*
 * Runs three prize wheels with one scene class: two coin wheels that appear when enough time has
 * passed since their last showing, and a diamond wheel whose spins are paid for in coins. Show
 * sends a coin wheel through its time check, which ends in the wheel, a countdown or the menu. A
 * tap draws the final angle before the animation starts, and a timer later turns that same angle
 * into a prize. Record changes are written and then read back into the members, so the screen
 * follows what was really stored. The result and countdown timers hold the scene alive while they
 * are pending.
 */
#include "scenes/fortunewheel.h"

#include <cmath>
#include <cstdlib>

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/transitions.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/gameclock.h"
#include "modules/audiomodule.h"
#include "scenes/menu.h"

namespace game {

// ---- the wheel's arithmetic --------------------------------------------------------------------

namespace wheel {
namespace {

// Holds the replacement draw, if there is one. A static inside the function is built on first use,
// and the returned reference lets setSpinDraw assign to it.
std::function<int()>& drawOverride() {
    static std::function<int()> d;
    return d;
}

}  // namespace

// Gives the first angle of each segment: 8 segments are 45 degrees wide and start at 0, 45 and so
// on up to 315. The count must be above zero and should divide 360, because the width is a whole
// number: 7 segments of 51 degrees would leave 357 to 359 in none of them.
std::vector<int> segmentStarts(int segments) {
    std::vector<int> starts;
    const int width = 360 / segments;
    for (int i = 0; i < segments; ++i) starts.push_back(i * width);
    return starts;
}

// Brings a rotation of any size to a whole degree from 0 to 359. The remainder keeps the sign in
// C++, so -30 stays -30 and needs the added 360 to become 330; 725.6 rounds to 726 and gives 6.
int restingAngle(double rotation) {
    const int64_t whole = std::llround(rotation);
    int a = static_cast<int>(whole % 360);
    return a < 0 ? a + 360 : a;
}

// Returns the segment's number counted from 1, not an index. Each range includes its start and
// excludes its end, so with 45-degree segments angle 44 is in segment 1 and 45 in segment 2. The
// list must not be empty, since its size is a divisor.
int segmentFor(int angle, const std::vector<int>& starts) {
    const int width = 360 / static_cast<int>(starts.size());
    for (std::size_t i = 0; i < starts.size(); ++i)
        if (starts[i] <= angle && angle < starts[i] + width) return static_cast<int>(i) + 1;
    return 1;  // not reached for angles 0-359
}

int prizeFor(int angle) {
    static const std::vector<int> starts = segmentStarts();
    // Segment numbers start at 1 and the prize table at 0, hence the subtraction.
    return kPrizes[segmentFor(angle, starts) - 1];
}

// Splits seconds into hours, minutes and seconds without padding: 7325 gives 2, 2 and 5.
std::string countdownLine(const texts::TextTable& t, int64_t left) {
    return t.text("fortunetimehours") + std::to_string(left / 3600) + t.text("fortunetimeminutes") +
           std::to_string((left % 3600) / 60) + t.text("fortunetimeseconds") + std::to_string(left % 60);
}

// Without a replacement the draw is 1 to 360. A draw of 360 is a full turn and rests where 0
// would, so each whole degree is reached by exactly one draw.
int drawSpin() {
    if (drawOverride()) return drawOverride()();
    return std::rand() % 360 + 1;
}

// Passing an empty function brings the random draw back.
void setSpinDraw(std::function<int()> draw) { drawOverride() = std::move(draw); }

}  // namespace wheel

// ---- the screen --------------------------------------------------------------------------------

namespace {

constexpr const char* kMenu = "scenes.menu";
// In the order of the hero numbers: hero 1 uses the first entry, hero 6 the last.
constexpr const char* kShops[] = {"scenes.itemsbrek",   "scenes.itemstalvo",  "scenes.itemspindle",
                                  "scenes.itemshurlan", "scenes.itemslumika", "scenes.itemsferolin"};
constexpr double kIconSize = 70;
constexpr double kTitleSize = 30, kSubtitleSize = 20, kHintSize = 25, kCountdownSize = 25;
constexpr double kTitleFromTop = 32, kHintFromBottom = 34, kIconMargin = 12, kCountdownGap = 10;
constexpr int kLastEffectChannel = 9;  // the wheels set channels 2 to 9
const engine::Color kBlack{0, 0, 0, 1};

engine::Engine& eng() { return engine::Engine::get(); }

}  // namespace

// The checks record is read before the text table because it names the language. The extra record
// is needed only by the two-hourly wheel, which keeps its last showing there.
FortuneWheelScene::FortuneWheelScene(Kind kind) : kind_(kind) {
    if (kind_ == Kind::twoHourly) extra_ = data::read(data::RecordId::extra);
    game_ = data::read(data::RecordId::game);
    checks_ = data::read(data::RecordId::checks);
    texts_ = texts::pickTable(eng().modules(),
                              data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
}

// The name has to match the one the scene is loaded under, because self() finds the scene by it
// and hide removes the scene by it.
const char* FortuneWheelScene::name() const {
    switch (kind_) {
        case Kind::daily: return FortuneWheelIntro::kName;
        case Kind::twoHourly: return FortuneWheelMenu::kName;
        case Kind::diamond: break;
    }
    return FortuneWheelItems::kName;
}

// The shared reference given to timers as keepAlive, so that the this in their callbacks is still
// valid if the scene is removed before they fire.
std::shared_ptr<engine::Scene> FortuneWheelScene::self() const { return eng().scenes().loaded(name()); }

// An exact comparison works because alpha is only ever set to 0 or 1 here. Before create there is
// no wheel and the answer is false.
bool FortuneWheelScene::wheelShown() const { return wheel_ && wheel_->alpha == 1; }

std::string FortuneWheelScene::homeTarget() const {
    if (kind_ != Kind::diamond) return kMenu;
    // Any hero number other than 1 to 6 (7 among them) leads to the menu.
    if (!data::fieldFits(data::RecordId::game, game_, "playerschosen")) return kMenu;
    // The check above guarantees 1 to 6, so the index stays within 0 to 5; hero 3 leads to the
    // third shop.
    return kShops[data::wholeField(data::RecordId::game, game_, "playerschosen") - 1];
}

void FortuneWheelScene::create(const engine::SceneEvent&) {
    engine::Group& v = view();
    const Globals& g = G();
    const bool diamond = kind_ == Kind::diamond;
    const float startAlpha = diamond ? 1.0f : 0.0f;  // the coin wheels show once they are due

    backdrop_ = engine::newRect(&v, g.right - g.left, g.bottom - g.top);
    backdrop_->setPosition((g.left + g.right) / 2, (g.top + g.bottom) / 2);
    backdrop_->fill = {1, 1, 1, 1};
    backdrop_->name = "wheelBackdrop";

    title_ = engine::newText(&v, texts_->text(diamond ? "fortunetitlei" : "fortunetitle"), fonts::kBoldItalic,
                             kTitleSize, kBlack);
    title_->setPosition(g.cx, g.top + kTitleFromTop);
    title_->alpha = startAlpha;
    title_->name = "wheelTitle";

    hint_ = engine::newText(&v, texts_->text(diamond ? "fortunehowtoplayi" : "fortunehowtoplay"),
                            fonts::kBoldItalic, kHintSize, kBlack);
    hint_->setPosition(g.cx, g.bottom - kHintFromBottom);
    hint_->alpha = startAlpha;
    hint_->name = "wheelHint";

    segments_ = wheel::segmentStarts(wheel::kSegments);
    wheel_ = engine::newImageRect(&v, "graphics/fortunewheel/wheel_imagemenu.png", kWheelSize, kWheelSize);
    wheel_->setPosition(g.cx, g.cy);
    wheel_->rotation = 0;
    wheel_->alpha = startAlpha;
    wheel_->name = "wheel";
    pointer_ = engine::newImageRect(
        &v, diamond ? "graphics/fortunewheel/pointeri.png" : "graphics/fortunewheel/pointerm.png",
        kPointerSize, kPointerSize);
    pointer_->setPosition(g.cx, g.cy);
    pointer_->alpha = startAlpha;
    pointer_->name = "wheelPointer";
    // The pointer lies over the wheel at the same centre, so both share one handler. A finger that
    // goes down on one and lifts on the other still counts as a tap.
    wheel_->onTouch = [this](const engine::TouchEvent& e) { return touchWheel(e); };
    pointer_->onTouch = [this](const engine::TouchEvent& e) { return touchWheel(e); };

    if (diamond) {
        subtitle_ =
            engine::newText(&v,
                            texts_->text("fortunetitleti") + " " + std::to_string(wheel::kDiamondSpinCost) +
                                " " + texts_->text("fortunecoinstwo"),
                            fonts::kBoldItalic, kSubtitleSize, kBlack);
        subtitle_->setPosition(g.cx, title_->y() + title_->height() / 2 + subtitle_->height() / 2);
        subtitle_->name = "wheelSubtitle";

        // Places one icon with its count beside it. The text starts empty and is anchored at its
        // left and bottom edges, so rewriteCounters can change the number without moving it.
        auto counter = [&](engine::ImageRef& icon, engine::TextRef& text, const char* file, double top,
                           const char* iconName, const char* textName) {
            icon = engine::newImageRect(&v, file, kIconSize, kIconSize);
            icon->setPosition(g.left + kIconMargin + kIconSize / 2, top + kIconSize / 2);
            icon->name = iconName;
            text = engine::newText(&v, "", fonts::kBoldItalic, kHintSize, kBlack);
            text->anchorX = 0;
            text->anchorY = 1;
            text->setPosition(icon->x() + kIconSize / 2 + 6, icon->y() + kIconSize / 2);
            text->name = textName;
        };
        counter(diamondIcon_, diamondsText_, "graphics/ui/fragment.png", g.top + kIconMargin,
                "wheelDiamondIcon", "wheelDiamonds");
        // The second icon starts at 2 * 12 + 70 = 94 below the top edge. The first covers 12 to
        // 82, which leaves one margin between them.
        counter(coinIcon_, coinsText_, "graphics/ui/coin.png", g.top + 2 * kIconMargin + kIconSize,
                "wheelCoinIcon", "wheelCoins");
        rewriteCounters();
    }

    home_ =
        menus::newHomeButton(v, "backtomenu", g.right - menus::kHomeSize / 1.5,
                             g.top + menus::kHomeSize / 1.5, [this](const engine::TouchEvent&) { home(); });

    // Create leaves the effect channels out; show applies the switches again with channels up to
    // kLastEffectChannel once the scene is on screen.
    applySwitches(false);
}

void FortuneWheelScene::applySwitches(bool effectsToo) {
    applySoundSwitches(checks_, {.lastEffectChannel = effectsToo ? kLastEffectChannel : 0});
}

void FortuneWheelScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    applySwitches(true);
    // The diamond wheel is visible from create and has no waiting time to check.
    if (kind_ == Kind::diamond) return;
    // Each coin wheel runs its own availability check at once.
    if (kind_ == Kind::daily) checkDaily();
    else checkTwoHourly();
}

void FortuneWheelScene::hide(const engine::SceneEvent& e) {
    if (e.phase == engine::ScenePhase::will) {
        // The spin and its result go on: the result is kept even when it comes after the screen.
        hiding_ = true;
        leaveTimer_.cancel();
        countdownTimer_.cancel();
        // Without handlers no new spin can begin during the transition.
        if (wheel_) wheel_->onTouch = nullptr;
        if (pointer_) pointer_->onTouch = nullptr;
    } else if (e.phase == engine::ScenePhase::did) {
        eng().scenes().removeScene(name());
    }
}

// A tap: pressed on the wheel or its frame and lifted there.
bool FortuneWheelScene::touchWheel(const engine::TouchEvent& e) {
    if (e.phase == engine::TouchPhase::Began) {
        fingersOnWheel_.insert(e.finger);
    } else if (e.phase == engine::TouchPhase::Ended) {
        if (fingersOnWheel_.erase(e.finger)) requestSpin();
    } else if (e.phase == engine::TouchPhase::Cancelled) {
        fingersOnWheel_.erase(e.finger);
    }
    return true;
}

// ---- availability

bool FortuneWheelScene::storeShowing(data::RecordId id, data::Record& copy, const char* key, int64_t now) {
    data::Record changed = copy;
    changed[key] = now;
    const bool stored = data::write(id, changed);
    copy = data::read(id);
    if (!stored) engine::log("wheel: the time of this showing could not be stored; the wheel stays hidden");
    return stored;
}

void FortuneWheelScene::toMenuAtOnce() {
    // Set first, so that the home button no longer reacts while the scene changes.
    leaving_ = true;
    eng().scenes().gotoScene(kMenu);
}

// Shows the daily wheel if it is due and otherwise goes straight to the menu. The tests run in
// order: the one-time skip, a clock that has gone back, then the waiting time.
void FortuneWheelScene::checkDaily() {
    const int64_t now = gameclock::nowSeconds();
    checkedAt_ = now;
    if (data::wholeField(data::RecordId::checks, checks_, "enablefortune") != 1) {  // skips one showing
        // Set back to 1, so the skip is used up and the next visit goes on to the time check.
        checks_["enablefortune"] = 1;
        data::saveAndReadBack(data::RecordId::checks, checks_);
        toMenuAtOnce();
        return;
    }
    const int64_t last = data::wholeField(data::RecordId::checks, checks_, "keeptimefortune");
    if (last > now) {
        // The clock went back behind the last showing: the day counts from now.
        storeShowing(data::RecordId::checks, checks_, "keeptimefortune", now);
        toMenuAtOnce();
        return;
    }
    // The time is written only when the wait is over, because && stops at the first false. Visits
    // that come too early therefore do not push the next showing further away.
    if (wheel::remaining(now, last, wheel::kDailyWait) <= 0 &&
        storeShowing(data::RecordId::checks, checks_, "keeptimefortune", now)) {
        showWheel();
        return;
    }
    toMenuAtOnce();
}

// Returns the seconds left of the wait, zero or less when the wheel is due. It can write to the
// record, and since the countdown calls it on each tick, a clock set back in the middle of the
// wait is caught as well.
int64_t FortuneWheelScene::menuWaitLeft(int64_t now) {
    int64_t last = data::wholeField(data::RecordId::extra, extra_, "keeptimefortunemenu");
    if (last > now) {
        // The clock went back behind the last showing: the two hours count from now.
        storeShowing(data::RecordId::extra, extra_, "keeptimefortunemenu", now);
        // Set by hand and not taken from the record, so the full wait is counted even if storing
        // the new time failed.
        last = now;
    }
    return wheel::remaining(now, last, wheel::kMenuWait);
}

// Unlike the daily check this one never leaves for the menu: the player stays and sees either the
// wheel or the time left, with the home button as the way out.
void FortuneWheelScene::checkTwoHourly() {
    const int64_t now = gameclock::nowSeconds();
    const int64_t left = menuWaitLeft(now);
    if (left <= 0) {
        if (storeShowing(data::RecordId::extra, extra_, "keeptimefortunemenu", now)) showWheel();
        return;
    }
    startCountdown(left);
}

void FortuneWheelScene::showWheel() {
    // These are the four objects that create made invisible for the coin wheels.
    for (const engine::ObjectRef& o : {engine::ObjectRef(title_), engine::ObjectRef(hint_),
                                       engine::ObjectRef(wheel_), engine::ObjectRef(pointer_)})
        o->alpha = 1;
}

void FortuneWheelScene::startCountdown(int64_t left) {
    engine::Group& v = view();
    const Globals& g = G();
    const char* keys[] = {"fortunetimepassnot", "fortunetimeremaining", nullptr};
    for (int i = 0; i < 3; ++i) {
        const std::string s = keys[i] ? texts_->text(keys[i]) : wheel::countdownLine(*texts_, left);
        countdown_[i] = engine::newText(&v, s, fonts::kBoldItalic, kCountdownSize, kBlack);
        countdown_[i]->name = "wheelCountdown" + std::to_string(i + 1);
        if (i == 0) {
            countdown_[i]->setPosition(g.cx, g.cy - countdown_[i]->height());
        } else {
            const engine::Text& above = *countdown_[i - 1];
            countdown_[i]->setPosition(
                g.cx, above.y() + above.height() / 2 + kCountdownGap + countdown_[i]->height() / 2);
        }
    }
    engine::TimerOptions o;
    // The timer repeats until it is cancelled, by countdownTick at the end of the wait or by hide.
    o.iterations = 0;
    o.keepAlive = self();
    countdownTimer_ = eng().timers().start(
        wheel::kCountdownMs, [this](const engine::TimerEvent&) { countdownTick(); }, o);
}

void FortuneWheelScene::countdownTick() {
    const int64_t now = gameclock::nowSeconds();
    // Worked out from the clock each time and not counted down, so late or missed ticks do not add
    // up to an error.
    const int64_t left = menuWaitLeft(now);
    if (left > 0) {
        countdown_[2]->setText(wheel::countdownLine(*texts_, left));
        return;
    }
    // Cancelled before the wheel is shown, so no further tick can store a second showing.
    countdownTimer_.cancel();
    for (auto& t : countdown_) t->alpha = 0;
    if (storeShowing(data::RecordId::extra, extra_, "keeptimefortunemenu", now)) showWheel();
}

// ---- spinning

void FortuneWheelScene::requestSpin() {
    // The flag is set for the length of a spin. The diamond wheel clears it in applyResult; a coin
    // wheel never does, so it gives one spin per showing.
    if (spinFlag_ == 1) return;
    // Too few coins only change the hint. The flag is not set, so the player can tap again, and
    // the price itself is taken later, together with the prize.
    if (kind_ == Kind::diamond &&
        data::wholeField(data::RecordId::game, game_, "playerscoins") < wheel::kDiamondSpinCost) {
        hint_->setText(texts_->text("fortunehowtoplayti"));
        return;
    }
    spinFlag_ = 1;
    // Hidden while the wheel turns; applyResult brings it back.
    home_->alpha = 0;
    // Adds to the current rotation, so a second spin of the diamond wheel starts where the first
    // one stopped.
    const double target = wheel_->rotation + wheel::kFullTurns + wheel::drawSpin();
    eng().transitions().to(
        wheel_,
        engine::TransitionSpec().toRotation(target).over(wheel::kSpinMs).eased(engine::Easing::outQuad));
    engine::TimerOptions o;
    o.keepAlive = self();
    // The prize has its own timer and gets the target by value, so it depends neither on the
    // animation finishing nor on the rotation the wheel shows at that moment.
    resultTimer_ = eng().timers().start(
        wheel::kResultMs, [this, target](const engine::TimerEvent&) { applyResult(target); }, o);
}

// Turns the angle drawn in requestSpin into a prize, stores it and updates the screen. With eight
// segments a resting angle of 100 lies in segment 3, which starts at 90, and so takes the third
// prize.
void FortuneWheelScene::applyResult(double target) {
    const int angle = wheel::restingAngle(target);
    const int prize = wheel::kPrizes[wheel::segmentFor(angle, segments_) - 1];
    lastPrize_ = prize;
    home_->alpha = 1;

    // The prize (and on the diamond wheel the price) in one save of the game record.
    data::Record changed = game_;
    const bool diamond = kind_ == Kind::diamond;
    if (diamond) {
        changed["playersdiamonds"] = data::wholeField(data::RecordId::game, game_, "playersdiamonds") + prize;
        changed["playerscoins"] =
            data::wholeField(data::RecordId::game, game_, "playerscoins") - wheel::kDiamondSpinCost;
    } else {
        changed["playerscoins"] = data::wholeField(data::RecordId::game, game_, "playerscoins") + prize;
    }
    const bool stored = data::write(data::RecordId::game, changed);
    // Read back after success and failure alike, so the counters below show what is stored.
    game_ = data::read(data::RecordId::game);
    if (stored) {
        hint_->setText(texts_->text(diamond ? "fortunecoinsonei" : "fortunecoinsone") +
                       std::to_string(prize) +
                       texts_->text(diamond ? "fortunecoinstwoi" : "fortunecoinstwo"));
    } else {
        // Nothing was paid (or taken): the wheel says so by showing its invitation again.
        engine::log("wheel: the prize could not be stored");
        hint_->setText(texts_->text(diamond ? "fortunehowtoplayi" : "fortunehowtoplay"));
    }

    if (diamond) {
        rewriteCounters();
        // Frees the wheel for the next spin; this kind stays on screen until the player goes home.
        spinFlag_ = 0;
        return;
    }
    // The screen is already closing, so the prize has been stored but no second change of scene
    // may follow.
    if (hiding_) return;
    engine::TimerOptions o;
    o.keepAlive = self();
    // Leaves the result readable for a while before the menu opens. Hide cancels this timer if the
    // player goes home first.
    leaveTimer_ = eng().timers().start(
        wheel::kLeaveMs,
        [this](const engine::TimerEvent&) {
            leaving_ = true;
            eng().scenes().gotoScene(kMenu, engine::SceneEffect::fade, 100);
        },
        o);
}

// For the diamond wheel only, since the two texts are created for no other kind.
void FortuneWheelScene::rewriteCounters() {
    diamondsText_->setText("x " +
                           std::to_string(data::wholeField(data::RecordId::game, game_, "playersdiamonds")));
    coinsText_->setText("x " + std::to_string(data::wholeField(data::RecordId::game, game_, "playerscoins")));
}

void FortuneWheelScene::home() {
    // Stops a second tap, and also a tap after the scene has begun to leave by itself.
    if (leaving_) return;
    leaving_ = true;
    eng().scenes().gotoScene(homeTarget(), engine::SceneEffect::fade, 100);
}

}  // namespace game
