/*
 * Builds the main menu and holds the small helpers that level select and other menu screens call.
 * The constructor settles the language, the hero and the layer offsets before create() lays the
 * picture out from back to front and starts three repeating timers. Taps pass through one wrapper
 * in addButton() and mostly end in leaveOnce(), which shares the leaving_ flag with hide(). The
 * glue for the running hero is attached in create(), but works only from the end of show() to the
 * end of hide(). Timers and transitions stop as hiding begins, and the scene removes itself once
 * it is hidden.
 */
#include "scenes/menu.h"

#include <array>

#include "data/recordfields.h"
#include "engine/audio.h"
#include "engine/dialogs.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/transitions.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "modules/audiomodule.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "modules/moduleadextra.h"
#include "scenes/achievements.h"
#include "scenes/intro.h"
#include "scenes/menushared.h"
#include "scenes/levelselect.h"

namespace game {

// ---- pieces the menu screens share ---------------------------------------------------------------

namespace menus {

// Both tiles get the same point (cx, bottom) and differ only in anchorX: with 1 the tile reaches
// 1024 points to the left of cx, with 0 it reaches 1024 to the right. They are 128 high, the same
// as kGroundAboveBottom, so their upper edge is the ground line; change one and the other must
// follow.
void addFloorStrip(engine::Group& parent) {
    const Globals& g = G();
    for (double anchor : {1.0, 0.0}) {
        auto tile = engine::newImageRect(&parent, "graphics/levelsgfx/floor/floor.png", 1024, 128);
        tile->name = "floorStrip";
        tile->anchorX = anchor;
        tile->anchorY = 1;
        tile->setPosition(g.cx, g.bottom);
    }
}

// The handler is passed on untouched: unlike addButton(), this adds no click and no gameActive
// test, so the caller's handler has to do both, as level select's home() does. The id also becomes
// the object's name.
engine::ButtonRef newHomeButton(engine::Group& parent, const std::string& id, double x, double y,
                                engine::ButtonHandler onRelease) {
    engine::ButtonOptions o;
    o.id = id;
    o.width = kHomeSize;
    o.height = kHomeSize;
    o.defaultFile = "graphics/ui/whiteButtonHome.png";
    o.overFile = "graphics/ui/whiteButtonHomeOver.png";
    o.onRelease = std::move(onRelease);
    auto b = engine::newButton(&parent, std::move(o));
    b->name = id;
    b->setPosition(x, y);
    return b;
}

void click() {
    if (G().audiomodule) G().audiomodule->clicksound();
}

// True means the change has been asked for, so callers tie their leave flag to the result and stay
// usable after false. The empty name is refused here too, which covers the "" that shopFor() gives
// for a number outside 1-6.
bool leaveFor(const std::string& scene, int64_t fadeMs) {
    engine::Engine& e = engine::Engine::get();
    if (scene.empty() || !e.modules().defined(scene)) {
        engine::log("menus: \"" + scene + "\" is not in the game yet; staying");
        return false;
    }
    e.scenes().gotoScene(scene, engine::SceneEffect::fade, fadeMs);
    return true;
}

// The range test comes before the lookup because the table counts from 0: hero 1 reads entry 0,
// hero 6 reads entry 5, and 0 or 7 never reaches the array.
std::string shopFor(int hero) {
    static constexpr std::array<const char*, 6> kShops = {"scenes.itemsbrek",   "scenes.itemstalvo",
                                                          "scenes.itemspindle", "scenes.itemshurlan",
                                                          "scenes.itemslumika", "scenes.itemsferolin"};
    return hero >= 1 && hero <= 6 ? kShops[static_cast<std::size_t>(hero - 1)] : "";
}

}  // namespace menus

// ---- the main menu --------------------------------------------------------------------------------

namespace {

// The start button's size also places the hand and decides where the running hero stops, so a new
// size moves both.
constexpr double kStartW = 250, kStartH = 77;
constexpr double kCardW = 200, kCardH = 150;
constexpr double kSmallW = 160, kSmallH = 49;
constexpr double kWheelSize = 160;
constexpr double kHandW = 100, kHandH = 113;

}  // namespace

MenuScene::MenuScene()
    : checks_(data::read(data::RecordId::checks)), game_(data::read(data::RecordId::game)) {
    auto& cache = engine::Engine::get().modules();
    texts_ = texts::pickTable(cache, data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    // The number is brought into 1-6 before anything is derived from it: both offsets below and,
    // at a tap on the looks card, the shop's name.
    hero_ = data::wholeField(data::RecordId::game, game_, "playerschosen");
    if (hero_ < 1 || hero_ > 6) hero_ = 1;  // a damaged record still shows a hero
    legsOffset_ = legsOffsetFor(hero_);
    // y grows downwards, so heroes 5 and 6 are placed 5 points lower on the ground line than the
    // others.
    footOffset_ = hero_ >= 5 ? 30 : 25;
    // Loaded now, the builders read the game and wardrobe records as they are at this visit.
    cache.require(HeroBuilder::kName);
    cache.require(HeroBuilderH::kName);
    cache.require(HeroBuilderL::kName);
}

// Searches by the id in the options, not by the object's name. The settings button has an empty id
// and is merely named "settings", so button("settings") gives nullptr. Callers must expect nullptr
// for an unknown id.
engine::ButtonRef MenuScene::button(const std::string& id) const {
    for (const auto& b : buttons_)
        if (b->options().id == id) return b;
    return nullptr;
}

engine::ButtonRef MenuScene::addButton(const std::string& id, double w, double h, const std::string& image,
                                       const std::string& label, double size, double x, double y,
                                       double labelY, std::function<void()> action) {
    engine::ButtonOptions o;
    o.id = id;
    o.width = w;
    o.height = h;
    o.defaultFile = image;
    o.label = label;
    o.font = fonts::kBoldItalic;
    o.fontSize = size;
    o.labelColorDefault = {1, 1, 1, 1};
    o.labelColorOver = {1, 1, 1, 0.6f};
    o.labelYOffset = labelY;
    // The common gate for the menu's buttons: while gameActive is false a tap neither clicks nor
    // acts. The actions handed in therefore need no test or click of their own.
    o.onRelease = [action = std::move(action)](const engine::TouchEvent&) {
        if (!G().gameActive) return;
        menus::click();
        action();
    };
    auto b = engine::newButton(&view(), std::move(o));
    b->name = id.empty() ? "settings" : id;
    b->setPosition(x, y);
    buttons_.push_back(b);
    return b;
}

// The flag is set only after leaveFor() has agreed. Were it set first and left so, a tap on a
// screen that is not there would lock the other buttons for the rest of the visit.
void MenuScene::leaveOnce(const std::string& scene, int64_t fadeMs) {
    if (leaving_) return;
    if (menus::leaveFor(scene, fadeMs)) leaving_ = true;
}

// Objects are added from back to front, so the order of the steps is the order of drawing; moving
// a step changes what covers what.
void MenuScene::create(const engine::SceneEvent&) {
    const Globals& g = G();
    engine::Group& v = view();
    engine::Engine& eng = engine::Engine::get();
    const double ground = g.bottom - menus::kGroundAboveBottom;

    // 1-3. Backdrop, the streak effect, the floor and the ceiling.
    addMenuBackdrop(v);
    streak_ = newRadialStreak(&v);
    streak_->name = "radialStreak";
    streak_->alpha = 0.1f;
    menus::addFloorStrip(v);
    for (double anchor : {1.0, 0.0}) {
        auto top = engine::newImageRect(&v, "graphics/levelsgfx/floor/forest/top.png", 1024, 128);
        top->anchorX = anchor;
        top->anchorY = 0;
        top->setPosition(g.cx, g.top);
    }

    // 4. The forest props on the ground line.
    auto prop = [&](const char* file, double w, double h, double x) {
        // With anchorY 1 the y given is the picture's foot, so props of any height stand on the
        // ground line.
        auto p = engine::newImageRect(&v, file, w, h);
        p->anchorY = 1;
        p->setPosition(x, ground);
        return p;
    };
    prop("graphics/levelsgfx/enviroment/treeone.png", 272, 360, g.cx + 250);
    // The crates are 64 wide and 64 apart, so they touch without a gap.
    prop("graphics/levelsgfx/forest/crate.png", 64, 64, g.cx + 100);
    prop("graphics/levelsgfx/forest/crate.png", 64, 64, g.cx + 164);
    for (int i = 0; i < 3; ++i)
        prop("graphics/levelsgfx/enviroment/junglegrass.png", 64, 41, g.left + 40 + 70 * i);

    // 5. Two coins in the top-left corner, a platform under the lower one.
    auto coinTable = data::frameTable(eng.modules(), "graphics.spritesheets.collectables.coinsheet");
    auto coinSheet =
        engine::newImageSheet("graphics/spritesheets/collectables/coinsheet.png", coinTable->getSheet());
    for (int i = 0; i < 2; ++i) {
        auto coin = engine::newSprite(&v, coinSheet, {{"idle", std::string("coin01"), 6, 700, 0}});
        coin->name = "menuCoin";
        coin->xScale = coin->yScale = 0.5;
        coin->setPosition(g.left + 50, g.top + 45 + 70 * i);
        coin->setSequence("idle");
        coin->play();
    }
    auto platform = engine::newImageRect(&v, "graphics/levelsgfx/forest/platform.png", 192, 64);
    platform->setPosition(g.left + 70, g.top + 180);

    // 6. The logo, with the streak behind it.
    auto logo = engine::newImageRect(&v, "graphics/menugfx/zinnoarunlogo.png", 300, 153);
    logo->name = "logo";
    logo->setPosition(g.cx, g.cy - 95);
    // The streak was added in step 1 to lie behind floor and logo, but can be placed only now that
    // the logo has its position.
    streak_->setPosition(logo->x(), logo->y());

    // 7. The buttons.
    const double startX = g.cx, startY = g.cy + 40;
    addButton("startgame", kStartW, kStartH, "graphics/menugfx/greenButton.png", texts_->text("startbtn"), 40,
              startX, startY, 0, [this] { leaveOnce("scenes.levelselect", menus::kFadeMs); });
    // 82 points below the start button leaves a gap of 8.5: half of 77 plus half of 70 is 73.5.
    addButton("achiescene", 150, 70, "graphics/menugfx/blueButton.png", texts_->text("achievesbtn"),
              texts_->size("achievesbtnsize"), startX, startY + 82, 0,
              [this] { leaveOnce("scenes.achievements", menus::kFadeMs); });
    const double cardY = g.top + 82;
    auto heroes = addButton("heroesscene", kCardW, kCardH, "graphics/menugfx/whiteLargeButton.png",
                            texts_->text("heroesbtn"), texts_->size("heroesbtnsize"), g.cx - 220, cardY, -45,
                            [this] { leaveOnce("scenes.heroes", menus::kFadeMs); });
    auto looks = addButton("looksscene", kCardW, kCardH, "graphics/menugfx/whiteLargeButton.png",
                           texts_->text("itemsbtn"), texts_->size("itemsbtnsize"), g.cx, cardY, -45,
                           [this] { leaveOnce(menus::shopFor(hero_), menus::kFadeMs); });
    auto editor =
        addButton("levelmaker", kSmallW, kSmallH, "graphics/menugfx/redButton.png", "Level Maker", 18, g.cx,
                  g.bottom - 35, 0, [this] { leaveOnce("scenes.levelmaker", menus::kFadeMs); });
    editor->alpha = 0;  // never shown, so never touched
    addButton("", kSmallW, kSmallH, "graphics/menugfx/redButton.png", texts_->text("settingsbtn"),
              texts_->size("settingsbtnsize"), g.left + 90, g.bottom - 35, 0,
              [] { menus::leaveFor("scenes.settings", menus::kFadeMs); });
    auto sibling = addButton("zinnoaskyward", kCardW, kCardH, "graphics/menugfx/whiteLargeButton.png",
                             "Zinnoa Skyward", 16, g.left + 110, g.cy - 15, -52, [] {
                                 const std::string link = siblingGameLink();
                                 if (!engine::dialogs::openUrl(link))
                                     engine::log("menu: the sibling game's page could not be opened");
                             });
    // addButton() gives white labels; the three white cards need a dark one to be readable.
    for (auto* b : {heroes.get(), looks.get(), sibling.get()})
        b->labelText()->color = {0.15f, 0.2f, 0.35f, 1};
    auto icon = engine::newImageRect(&v, "graphics/menugfx/zinnoask.png", 70, 66);
    icon->setPosition(sibling->x(), sibling->y() - 5);
    auto caption = engine::newText(&v, texts_->text("zinskdownloadbtn"), fonts::kBoldItalic,
                                   texts_->size("zinskdownloadbtnsize"), {0.85f, 0.3f, 0.1f, 1}, kCardW / 1.1,
                                   engine::TextAlign::Center);
    caption->setPosition(sibling->x(), sibling->y() + 50);
    auto looksIcon = engine::newImageRect(&v, "graphics/brekshopitems/blouses/hoodygreen.png", 80, 80);
    looksIcon->setPosition(looks->x(), looks->y() + 18);

    // 8. Six still heroes on the heroes card, hero 1 leftmost; every legs layer 5 points lower.
    for (int i = 1; i <= 6; ++i) {
        Avatar p = buildPreview(v, i, kMenuPreviewLegsOffset, LayerBuilder::kPreviewStandFrame);
        // A hero that cannot be built leaves an empty place, since the position comes from i and
        // not from the list. previews_ may then hold fewer than six, so an index in it is not a
        // sure hero number.
        if (!p.complete()) continue;
        const double spacing = p.top->width() / 10;  // the frame's own width
        // Subtracting 3.5 centres the row on the card: the factors run from -2.5 for hero 1 to 2.5
        // for hero 6. With a frame 200 wide the spacing is 20, so they stand from 50 left to 50
        // right of the card's centre.
        p.top->setPosition(heroes->x() + (i - 3.5) * spacing, heroes->y() + kCardH / 2 + 12);
        p.place(kMenuPreviewLegsOffset);
        previews_.push_back(p);
    }

    // 9. The wheel and its pulse, the first 3000 ms from now.
    auto wheel = addButton("wheelmenu", kWheelSize, kWheelSize, "graphics/fortunewheel/wheel_imagemenut.png",
                           texts_->text("touchwheelmenu"), texts_->size("touchwheelmenusize"), g.right - 100,
                           g.bottom - 115, kWheelSize / 2 + 12,
                           [this] { leaveOnce("scenes.fortunewheelmenu", menus::kWheelFadeMs); });
    wheel->labelText()->color = {1, 0.95f, 0.3f, 1};
    engine::TimerOptions every;
    // Zero iterations repeat until cancelled, which hide() does. The same options serve the hand's
    // timer below.
    every.iterations = 0;
    wheelTimer_ = eng.timers().start(
        kWheelEveryMs, [this](const engine::TimerEvent&) { pulseWheel(); }, every);

    // 10-11. The chosen hero, two widths beyond the left edge, running in.
    runner_ = buildAvatar(v, legsOffset_);
    if (runner_.complete()) {
        runner_.select("run");
        // The top layer is positioned first, and place() then follows with the legs offset; the
        // previews above keep the same order.
        runner_.top->setPosition(g.left - 2 * runner_.top->width(), ground + footOffset_);
        runner_.place(legsOffset_);
        glue_.attach(runner_, legsOffset_);
        engine::TimerOptions o;
        o.iterations = 0;
        o.target = runner_.top;
        runInTimer_ = eng.timers().start(
            kTickMs, [this](const engine::TimerEvent&) { makeHeroRunStop(); }, o);
    } else {
        engine::log("menu: the running hero could not be built");
    }

    // 12. The hand at the right part of the start button's lower edge, in front of everything.
    hand_ = engine::newImageRect(&v, "graphics/gestures/handgesture04.png", kHandW, kHandH);
    hand_->name = "menuHand";
    hand_->anchorX = 0.2;
    hand_->anchorY = 0.1;
    hand_->setPosition(startX + kStartW / 2 - 40, startY + kStartH / 2 - 10);
    // The first pulse comes at once; the timer alone would leave the hand still for its first 2500
    // ms.
    pulseHand(hand_);
    handTimer_ = eng.timers().start(
        kHandEveryMs, [this](const engine::TimerEvent&) { pulseHand(hand_); }, every);
}

// One tick of the run-in. Head and legs step first, then the top layer's old x is tested, and the
// top layer steps last, also in the tick that stops, so all three have moved equally far. The hero
// thus rests 4 to 8 points past the threshold: with a threshold of 300, a top layer at 298 goes to
// 302, and the next tick stops the timer, selects "stand" and leaves it at 306.
void MenuScene::makeHeroRunStop() {
    const Avatar& a = runner_;
    if (!a.complete() || a.top->removed()) {
        runInTimer_.cancel();
        return;
    }
    a.head->setX(a.head->x() + kStep);
    a.legs->setX(a.legs->x() + kStep);
    auto start = button("startgame");
    // Without the button, cx stands in for it, the same x that create() gives the button. The
    // threshold is then cx - 125 - 60, or cx - 185.
    const double threshold = (start ? start->x() : G().cx) - kStartW / 2 - kStopBeforeStart;
    if (a.top->x() >= threshold) {
        runInTimer_.cancel();
        a.select("stand");
    }
    a.top->setX(a.top->x() + kStep);
}

void MenuScene::pulseWheel() {
    auto wheel = button("wheelmenu");
    if (!wheel || wheel->removed()) return;
    // The wheel drops to half size at once and springs back within 1000 ms, so a pulse has ended
    // well before the next one 3000 ms after it.
    wheel->xScale = wheel->yScale = 0.5;
    engine::Engine::get().transitions().to(
        wheel, engine::TransitionSpec().toScale(1).over(1000).eased(engine::Easing::outElastic));
}

void MenuScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    if (G().audiomodule) G().audiomodule->herophrase();
    applySoundSwitches(checks_, {.music = SoundSwitches::Music::restart, .lastEffectChannel = 12});
    glue_.start();
}

void MenuScene::hide(const engine::SceneEvent& e) {
    engine::Engine& eng = engine::Engine::get();
    if (e.phase == engine::ScenePhase::will) {
        leaving_ = true;  // also a tap during the fade-out leads nowhere else
        // Counterpart of the require calls in the constructor: the next visit has to load the
        // builders anew to see a hero or clothes changed in between.
        dropHeroBuilders(eng.modules());
        wheelTimer_.cancel();
        handTimer_.cancel();
        runInTimer_.cancel();
        // This takes no scene or object, so it ends transitions beyond the menu's own. The timers
        // are cancelled before it so that no later pulse starts a new one during the fade.
        eng.transitions().cancelAll();
    } else if (e.phase == engine::ScenePhase::did) {
        glue_.stop();
        if (G().audiomodule) G().audiomodule->stopeffects();
        // The next visit then constructs a new scene, with records read again and leaving_ false.
        // It stays the last step, as the scene object may go with it.
        eng.scenes().removeScene(kName);
    }
}

}  // namespace game
