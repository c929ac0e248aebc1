// The three prize wheels: the prize by resting angle (and that it is the painted one under the
// pointer), availability by calendar time through the injected clock, the records after a spin,
// one spin per tap, the diamond wheel's price, where each screen leads, and screenshots.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/transitions.h"
#include "screenfixture.h"

namespace {

using namespace screens;
using game::FortuneWheelIntro;
using game::FortuneWheelItems;
using game::FortuneWheelMenu;
using game::FortuneWheelScene;
namespace wheel = game::wheel;

constexpr int kResultFrames = 240;  // 4000 ms from the tap

// ---- the prize by angle --------------------------------------------------------------------

TEST(WheelPrize, ByRestingAngle) {
    struct Case {
        int angle, segment, prize;
    };
    const Case cases[] = {{0, 1, 150},  {1, 1, 150},   {44, 1, 150},  {45, 2, 300},  {89, 2, 300},
                          {90, 3, 25},  {134, 3, 25},  {135, 4, 50},  {180, 5, 250}, {224, 5, 250},
                          {225, 6, 75}, {270, 7, 125}, {314, 7, 125}, {315, 8, 100}, {359, 8, 100}};
    const std::vector<int> starts = wheel::segmentStarts();
    EXPECT_EQ(starts, (std::vector<int>{0, 45, 90, 135, 180, 225, 270, 315}));
    for (const Case& c : cases) {
        EXPECT_EQ(wheel::segmentFor(c.angle, starts), c.segment) << c.angle;
        EXPECT_EQ(wheel::prizeFor(c.angle), c.prize) << c.angle;
    }
    // A new wheel turned by 1080 + r rests at r mod 360; later spins add on.
    EXPECT_EQ(wheel::restingAngle(0 + 1080 + 360), 0);
    EXPECT_EQ(wheel::restingAngle(1080 + 45), 45);
    EXPECT_EQ(wheel::restingAngle(1090 + 1080 + 300), (1090 + 1080 + 300) % 360);
}

// The painted wheel turned to a resting angle shows, under the 12 o'clock pointer, the sector
// that the code pays. The art is read clockwise from 12 o'clock: 100 125 75 250 50 25 300 150;
// each sector has its own colour, so the colour under the pointer names the painted sector.
TEST(WheelPrize, MatchesTheArtUnderThePointer) {
    const std::string file = std::string(ZINNOA_RES_DIR) + "/graphics/fortunewheel/wheel_imagemenu.png";
    SDL_Surface* raw = IMG_Load(file.c_str());
    ASSERT_TRUE(raw) << file;
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_TRUE(img);
    const double c = img->w / 2.0, radius = img->w * 0.45;
    // Colour of the wheel as painted at a clockwise angle from 12 o'clock (degrees).
    auto colourAt = [&](double clockwise) {
        const double a = (clockwise - 90) * M_PI / 180;
        const int x = static_cast<int>(c + radius * std::cos(a)),
                  y = static_cast<int>(c + radius * std::sin(a));
        const uint8_t* p = static_cast<const uint8_t*>(img->pixels) + y * img->pitch + x * 4;
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    };
    const int painted[] = {100, 125, 75, 250, 50, 25, 300, 150};
    for (int angle = 0; angle < 360; ++angle) {
        // Near a boundary the painted dividing line lies under the pointer.
        if (angle % 45 < 3 || angle % 45 > 42) continue;
        // Turned clockwise by `angle`, the pointer shows what was painted `angle` to its left.
        const uint32_t under = colourAt(360 - angle);
        int sector = -1;
        for (int k = 0; k < 8; ++k)
            if (colourAt(45 * k + 22.5) == under) sector = k;
        ASSERT_GE(sector, 0) << "angle " << angle;
        EXPECT_EQ(painted[sector], wheel::prizeFor(angle)) << "angle " << angle;
    }
    SDL_FreeSurface(img);
}

// ---- the screens ---------------------------------------------------------------------------

class Wheels : public ScreenTest {
protected:
    std::shared_ptr<FortuneWheelScene> wheelScene(const char* name) {
        return loaded<FortuneWheelScene>(name);
    }
    // Spins with the given random part and waits for the result.
    void spin(const char* name, int r) {
        wheel::setSpinDraw([r] { return r; });
        tapOn(*wheelScene(name)->pointer());
        h_->step(kResultFrames);
    }
};

struct DueCase {
    const char* what;
    int64_t elapsed;  // seconds since the stored showing (negative: the clock went back)
    bool shown;
};

class DailyWheel : public Wheels, public ::testing::WithParamInterface<DueCase> {};

TEST_P(DailyWheel, ShowsOnceADay) {
    const DueCase& c = GetParam();
    const int64_t last = now_ - c.elapsed;
    store(RecordId::checks, "keeptimefortune", last);
    scenes().gotoScene(FortuneWheelIntro::kName);
    h_->step(2);
    auto s = wheelScene(FortuneWheelIntro::kName);
    if (c.shown) {
        ASSERT_TRUE(s);
        EXPECT_TRUE(s->wheelShown());
        EXPECT_EQ(s->title()->alpha, 1);
        EXPECT_EQ(storedTime(RecordId::checks, "keeptimefortune"), now_) << "stored when shown";
        EXPECT_EQ(s->checkedAt(), now_);
    } else {
        EXPECT_LE(framesUntil("scenes.menu"), 2) << "on to the menu without an effect";
        EXPECT_EQ(storedTime(RecordId::checks, "keeptimefortune"), c.elapsed < 0 ? now_ : last)
            << "a clock gone back counts the day from now";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Elapsed, DailyWheel,
    ::testing::Values(DueCase{"FirstStart", 1'800'000'000, true}, DueCase{"JustUnderADay", 86399, false},
                      DueCase{"ExactlyADay", 86400, true}, DueCase{"JustOverADay", 86401, true},
                      DueCase{"SameMinute", 30, false}, DueCase{"ClockWentBack", -5000, false}),
    [](const auto& p) { return std::string(p.param.what); });

TEST_F(Wheels, DailyWheelSkipsOneShowingWhenSwitchedOff) {
    store(RecordId::checks, "enablefortune", 0);
    enter("scenes.menu");
    scenes().gotoScene(FortuneWheelIntro::kName);
    EXPECT_GE(framesUntil("scenes.menu"), 0);
    EXPECT_EQ(stored(RecordId::checks, "enablefortune"), 1);
    EXPECT_EQ(storedTime(RecordId::checks, "keeptimefortune"), 0) << "the day is not spent";
    // The next visit shows it.
    scenes().gotoScene(FortuneWheelIntro::kName);
    h_->step(2);
    EXPECT_TRUE(wheelScene(FortuneWheelIntro::kName)->wheelShown());
}

// A clock gone back gives no spin, and the day then counts from the moment it was noticed.
TEST_F(Wheels, ClockSetBackGivesNoSpinAndNoEndlessWait) {
    store(RecordId::checks, "keeptimefortune", now_ + 10 * 86400);  // stored while the clock ran ahead
    scenes().gotoScene(FortuneWheelIntro::kName);
    ASSERT_GE(framesUntil("scenes.menu"), 0);
    now_ += 86399;
    scenes().gotoScene(FortuneWheelIntro::kName);
    ASSERT_GE(framesUntil("scenes.menu"), 0) << "not yet";
    now_ += 1;
    scenes().gotoScene(FortuneWheelIntro::kName);
    h_->step(2);
    EXPECT_TRUE(wheelScene(FortuneWheelIntro::kName)->wheelShown()) << "a day after the clock went back";
}

// A showing whose time cannot be stored is not shown: otherwise every visit would pay again.
TEST_F(Wheels, AShowingThatCannotBeStoredIsNotShown) {
    breakStores(RecordId::checks);
    scenes().gotoScene(FortuneWheelIntro::kName);
    EXPECT_GE(framesUntil("scenes.menu"), 0);
    breakStores(RecordId::extra);
    enter(FortuneWheelMenu::kName);
    EXPECT_FALSE(wheelScene(FortuneWheelMenu::kName)->wheelShown());
}

class MenuWheel : public Wheels, public ::testing::WithParamInterface<DueCase> {};

TEST_P(MenuWheel, SpinsOnceEveryTwoHours) {
    const DueCase& c = GetParam();
    const int64_t last = now_ - c.elapsed;
    store(RecordId::extra, "keeptimefortunemenu", last);
    enter(FortuneWheelMenu::kName);
    auto s = wheelScene(FortuneWheelMenu::kName);
    EXPECT_EQ(s->wheelShown(), c.shown);
    EXPECT_EQ(s->countingDown(), !c.shown);
    if (c.shown) {
        EXPECT_EQ(storedTime(RecordId::extra, "keeptimefortunemenu"), now_);
        return;
    }
    const int64_t left = c.elapsed < 0 ? 7200 : 7200 - c.elapsed;  // a clock gone back counts from now
    EXPECT_EQ(s->countdownTexts()[2]->text(), "Hours: " + std::to_string(left / 3600) +
                                                  " / Minutes: " + std::to_string(left % 3600 / 60) +
                                                  " / Seconds: " + std::to_string(left % 60));
    EXPECT_EQ(s->countdownTexts()[0]->text(), "THE WHEELS SHOWS UP EVERY 2 HOURS!");
    // The tick that finds the wait over shows the wheel, also when it comes late.
    now_ += left + 3;
    h_->step(60);
    EXPECT_TRUE(s->wheelShown());
    EXPECT_FALSE(s->countingDown());
    EXPECT_EQ(s->countdownTexts()[0]->alpha, 0);
    EXPECT_EQ(storedTime(RecordId::extra, "keeptimefortunemenu"), now_);
}

INSTANTIATE_TEST_SUITE_P(Elapsed, MenuWheel,
                         ::testing::Values(DueCase{"FirstStart", 1'800'000'000, true},
                                           DueCase{"OneSecondLeft", 7199, false},
                                           DueCase{"ExactlyTwoHours", 7200, true},
                                           DueCase{"JustOverTwoHours", 7201, true},
                                           DueCase{"OneHourFiveMinutesNineSecondsLeft", 7200 - 3909, false},
                                           DueCase{"ClockWentBack", -100000, false}),
                         [](const auto& p) { return std::string(p.param.what); });

TEST_F(Wheels, CountdownTicksEverySecond) {
    store(RecordId::extra, "keeptimefortunemenu", now_ - 100);
    enter(FortuneWheelMenu::kName);
    auto s = wheelScene(FortuneWheelMenu::kName);
    EXPECT_EQ(s->countdownTexts()[2]->text(), "Hours: 1 / Minutes: 58 / Seconds: 20");
    now_ += 61;
    h_->step(60);
    EXPECT_EQ(s->countdownTexts()[2]->text(), "Hours: 1 / Minutes: 57 / Seconds: 19");
    // Tapping where the hidden wheel lies does nothing.
    h_->tap(480, 320);
    EXPECT_EQ(s->spinFlag(), 0);
}

// A coin wheel pays its prize into the game record, says so, and leaves for the menu 3000 ms
// after the result; a second tap while it turns, or any tap after, spins nothing.
TEST_F(Wheels, CoinWheelPaysOnceAndLeaves) {
    struct Case {
        int r, prize;
    };
    for (const Case& c : {Case{360, 150}, Case{45, 300}, Case{100, 25}, Case{330, 100}}) {
        SCOPED_TRACE(c.r);
        store(RecordId::game, "playerscoins", 1000);
        store(RecordId::extra, "keeptimefortunemenu", 0);
        enter(FortuneWheelMenu::kName);
        auto s = wheelScene(FortuneWheelMenu::kName);
        int draws = 0;
        wheel::setSpinDraw([&] { return ++draws, c.r; });
        tapOn(*s->wheelImage());
        EXPECT_EQ(s->homeButton()->alpha, 0) << "home is out of reach while it turns";
        tapOn(*s->pointer());
        h_->step(180);
        EXPECT_EQ(s->wheelImage()->rotation, 1080 + c.r) << "at rest after 3000 ms";
        EXPECT_EQ(stored(RecordId::game, "playerscoins"), 1000) << "nothing paid before 4000 ms";
        h_->step(kResultFrames - 180);
        EXPECT_EQ(draws, 1);
        EXPECT_EQ(s->lastPrize(), c.prize);
        EXPECT_EQ(stored(RecordId::game, "playerscoins"), 1000 + c.prize);
        EXPECT_EQ(s->hint()->text(), "NICE! YOU HAVE WON: " + std::to_string(c.prize) + " COINS!");
        EXPECT_EQ(s->homeButton()->alpha, 1);
        tapOn(*s->pointer());
        EXPECT_EQ(draws, 1) << "one spin a visit";
        h_->step(170);
        EXPECT_EQ(scenes().currentName(), FortuneWheelMenu::kName);
        EXPECT_GE(framesUntil("scenes.menu", 30), 0) << "left 3000 ms after the result";
        EXPECT_EQ(stored(RecordId::game, "playerscoins"), 1000 + c.prize) << "paid once";
    }
}

TEST_F(Wheels, HomeRightAfterTheResultLeavesAtOnceAndOnce) {
    enter(FortuneWheelIntro::kName);
    spin(FortuneWheelIntro::kName, 10);
    auto s = wheelScene(FortuneWheelIntro::kName);
    tapOn(*s->homeButton());
    tapOn(*s->homeButton());
    EXPECT_GE(framesUntil("scenes.menu", 20), 0);
    h_->step(240);
    EXPECT_EQ(loaded<StandIn>("scenes.menu")->shown, 1) << "the leave timer went with the screen";
    EXPECT_EQ(stored(RecordId::game, "playerscoins"), 150);
    EXPECT_FALSE(h_->engine().modules().isLoaded(FortuneWheelIntro::kName));
}

// A prize that cannot be stored is not announced and not paid later either.
TEST_F(Wheels, APrizeThatCannotBeStoredIsNotPaidTwice) {
    store(RecordId::game, "playerscoins", 60);
    enter(FortuneWheelItems::kName);
    auto s = wheelScene(FortuneWheelItems::kName);
    breakStores(RecordId::game);
    spin(FortuneWheelItems::kName, 10);
    EXPECT_EQ(s->hint()->text(), "TOUCH THE WHEEL TO SPIN!");
    EXPECT_EQ(s->coinsText()->text(), "x 60");
    EXPECT_EQ(s->diamondsText()->text(), "x 0");
    std::filesystem::remove(h_->documents() / ".gamedata1.json.tmp");
    spin(FortuneWheelItems::kName, 45);
    EXPECT_EQ(stored(RecordId::game, "playersdiamonds"), 300) << "only the stored spin pays";
    EXPECT_EQ(stored(RecordId::game, "playerscoins"), 10);
}

// The diamond wheel: 50 coins a spin, diamonds paid, both counters at once, again and again from
// the previous target, and a refusal with too few coins.
TEST_F(Wheels, DiamondWheelCostsFiftyCoinsASpin) {
    store(RecordId::game, "playerscoins", 100);
    store(RecordId::game, "playersdiamonds", 7);
    enter(FortuneWheelItems::kName);
    auto s = wheelScene(FortuneWheelItems::kName);
    EXPECT_TRUE(s->wheelShown()) << "shown from the start";
    EXPECT_EQ(s->coinsText()->text(), "x 100");
    EXPECT_EQ(s->diamondsText()->text(), "x 7");
    EXPECT_EQ(s->subtitle()->text(), "EACH SPIN COSTS 50  COINS!");

    spin(FortuneWheelItems::kName, 200);  // angle 200: 250
    EXPECT_EQ(stored(RecordId::game, "playerscoins"), 50);
    EXPECT_EQ(stored(RecordId::game, "playersdiamonds"), 257);
    EXPECT_EQ(s->coinsText()->text(), "x 50");
    EXPECT_EQ(s->diamondsText()->text(), "x 257");
    EXPECT_EQ(s->hint()->text(), "NICE! YOU HAVE WON: 250 DIAMONDS!");

    spin(FortuneWheelItems::kName, 100);  // from 1280: 2460, angle 300: 125
    EXPECT_EQ(s->wheelImage()->rotation, 1080 + 200 + 1080 + 100);
    EXPECT_EQ(stored(RecordId::game, "playersdiamonds"), 257 + 125);
    EXPECT_EQ(stored(RecordId::game, "playerscoins"), 0);

    const auto before = data::read(RecordId::game);
    tapOn(*s->pointer());
    EXPECT_EQ(s->spinFlag(), 0);
    EXPECT_EQ(s->hint()->text(), "NOT ENOUGH COINS!");
    h_->step(kResultFrames);
    EXPECT_EQ(data::read(RecordId::game), before);
    EXPECT_EQ(s->wheelImage()->rotation, 1080 + 200 + 1080 + 100) << "no turn";
}

TEST_F(Wheels, DiamondWheelRefusesFortyNineCoins) {
    store(RecordId::game, "playerscoins", 49);
    enter(FortuneWheelItems::kName);
    auto s = wheelScene(FortuneWheelItems::kName);
    const auto before = data::read(RecordId::game);
    tapOn(*s->wheelImage());
    h_->step(kResultFrames);
    EXPECT_EQ(s->hint()->text(), "NOT ENOUGH COINS!");
    EXPECT_EQ(data::read(RecordId::game), before);
    EXPECT_EQ(s->homeButton()->alpha, 1);
}

TEST_F(Wheels, DiamondWheelLeadsToTheChosenHerosShop) {
    const char* expected[] = {"scenes.itemsbrek",   "scenes.itemstalvo",  "scenes.itemspindle",
                              "scenes.itemshurlan", "scenes.itemslumika", "scenes.itemsferolin",
                              "scenes.menu"};
    for (int hero = 1; hero <= 7; ++hero) {
        game_.plant(RecordId::game, "playerschosen", hero);  // 7 as a damaged save holds it
        enter(FortuneWheelItems::kName);
        tapOn(*wheelScene(FortuneWheelItems::kName)->homeButton());
        const int frames = framesUntil(expected[hero - 1], 30);
        EXPECT_GE(frames, 3) << hero << ": a fade of 100 ms";
    }
}

// ---- screenshots -----------------------------------------------------------------------------

// The colours of the art at the centres of the wheel and the home button.
constexpr engine::Color kHubGold{1, 0.82f, 0.23f, 1}, kHomeBlue{0.18f, 0.48f, 0.88f, 1},
    kCoverWhite{1, 1, 1, 1};

TEST_F(Wheels, Screenshots) {
    for (int language : {1, 2}) {
        const std::string lang = language == 1 ? "greek" : "english";
        store(RecordId::checks, "languagechosen", language);
        store(RecordId::checks, "keeptimefortune", 0);
        store(RecordId::game, "playerscoins", 120);
        store(RecordId::game, "playersdiamonds", 300);

        enter(FortuneWheelIntro::kName);
        EXPECT_TRUE(screenshot("wheel-daily-" + lang + ".png"));
        expectShows("the wheel's hub", h_->find("wheel"), kHubGold);
        expectShows("home", h_->find("backtomenu"), kHomeBlue);
        spin(FortuneWheelIntro::kName, 200);
        EXPECT_TRUE(screenshot("wheel-daily-result-" + lang + ".png"));
        expectShows("the wheel's hub", h_->find("wheel"), kHubGold);
        expectShows("home", h_->find("backtomenu"), kHomeBlue);
        enter("scenes.menu");

        store(RecordId::extra, "keeptimefortunemenu", now_ - 3909);
        enter(FortuneWheelMenu::kName);
        EXPECT_TRUE(screenshot("wheel-menu-countdown-" + lang + ".png"));
        expectShows("the white cover over the wheel", h_->find("wheel"), kCoverWhite);
        expectShows("home", h_->find("backtomenu"), kHomeBlue);
        enter("scenes.menu");

        enter(FortuneWheelItems::kName);
        EXPECT_TRUE(screenshot("wheel-diamond-" + lang + ".png"));
        expectShows("the wheel's hub", h_->find("wheel"), kHubGold);
        expectShows("home", h_->find("backtomenu"), kHomeBlue);
        spin(FortuneWheelItems::kName, 100);
        EXPECT_TRUE(screenshot("wheel-diamond-result-" + lang + ".png"));
        expectShows("the wheel's hub", h_->find("wheel"), kHubGold);
        expectShows("home", h_->find("backtomenu"), kHomeBlue);
        enter("scenes.menu");
    }
}

}  // namespace

int main(int argc, char** argv) { return screens::testMain(argc, argv); }
