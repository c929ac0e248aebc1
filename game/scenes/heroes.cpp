/*
 * Shows a scrolling list of heroes with previews and a live avatar of the chosen one, and saves a
 * new choice at once. The constructor loads the builders, since their data says how many columns
 * there are; create builds the list and sends the avatar running in from the left. A choice makes
 * the avatar run off to the right, after which the builders are dropped and loaded again, so the
 * next avatar comes from the saved record. `swap_` allows one such exchange at a time, and
 * `leaving_` stops choices and further scene changes once the screen is on its way out.
 */
#include "scenes/heroes.h"

#include <algorithm>
#include <array>

#include "data/heroesalldata.h"
#include "data/recordfields.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "scenes/menu.h"
#include "scenes/menushared.h"
#include "modules/audiomodule.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"

namespace game {
namespace {

// Indexed by hero number minus one, so the order has to follow the hero numbers 1 to 6.
constexpr std::array<const char*, 6> kNameKeys = {"heroesbrek",   "heroestalvo",  "heroespindle",
                                                  "heroeshurlan", "heroeslumika", "heroesferolin"};
// The list: one column per hero, 300 points apart.
constexpr double kColumnSpacing = 300;
// Column i is centred at 150 + 300 * (i - 1): hero 1 at 150, hero 2 at 450, hero 6 at 1650.
constexpr double kFirstColumn = 150;
constexpr double kPreviewEnlarge = 1.5;
// In the top and head sheets the soles stand about 40 px above the frame's bottom edge.
constexpr double kSolesAboveFrameBottom = 40;

AudioModule* sounds() { return G().audiomodule.get(); }

}  // namespace

HeroesScene::HeroesScene()
    : checks_(data::read(data::RecordId::checks)), game_(data::read(data::RecordId::game)) {
    auto& cache = engine::Engine::get().modules();
    texts_ = texts::pickTable(cache, data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    // The builders set `heroesData` to the chosen hero's table as they load.
    cache.require(HeroBuilder::kName);
    // All three builders have to load before `heroesData` is read below.
    cache.require(HeroBuilderH::kName);
    cache.require(HeroBuilderL::kName);
    // The upper bound keeps the column number inside `kNameKeys`, the lower one keeps the preview
    // vector's size from going negative.
    if (G().heroesData) columns_ = std::clamp(G().heroesData->availableheroes(), 0, data::kHeroCount);
}

// The stored number as it stands, which may lie outside 1 to 6; `markChosen` deals with that. It
// comes from `game_`, the copy that `choose` updates.
int HeroesScene::savedHero() const {
    return static_cast<int>(data::wholeField(data::RecordId::game, game_, "playerschosen"));
}

void HeroesScene::create(const engine::SceneEvent&) {
    const Globals& g = G();
    engine::Group& v = view();

    // Background: two menu pictures standing on the bottom edge, two floor tiles along it.
    addMenuPicturesFromLeft(v);
    for (int i = 0; i < 2; ++i) {
        auto floor = engine::newImageRect(&v, "graphics/levelsgfx/floor/floor.png", 1024, 128);
        floor->anchorX = 0;
        // Anchored at the bottom left, the tiles join without a gap: the first covers 0 to 1024
        // from the left edge, the second 1024 to 2048.
        floor->anchorY = 1;
        floor->setPosition(g.left + 1024 * i, g.bottom);
    }

    // Title.
    auto banner = engine::newImageRect(&v, "graphics/menugfx/banner01.png", 200, 80);
    banner->setPosition(g.cx, g.top + 45);
    auto title = engine::newText(&v, texts_->text("heroestitle"), fonts::kBoldItalic, 35, {1, 1, 1, 1});
    title->name = "heroestitle";
    title->setPosition(g.cx, g.top + 45);
    banner->contentInsets = textfit::kBanner;
    textfit::holdIn(*title, banner);

    // Panel, and the list over it.
    const double panelW = g.acw - 50, panelH = g.ach / 2.7;
    const double panelTop = g.top + 100;
    auto panel = engine::newRoundedRect(&v, panelW, panelH, 20);
    panel->fill = {1, 1, 1, 1};
    panel->alpha = 0.1f;
    panel->setPosition(g.cx, panelTop + panelH / 2);

    engine::ScrollViewOptions so;
    so.left = g.cx - panelW / 2;
    so.top = panelTop;
    so.width = panelW;
    so.height = panelH;
    so.scrollWidth = 640;
    so.scrollHeight = 550;
    so.horizontal = true;
    so.vertical = false;
    so.background = false;
    list_ = engine::newScrollView(&v, so);
    list_->name = "levelSelectGroup";

    // One column per hero: the frame, the name, the preview standing on the choose button.
    const double buttonY = panelH - 32;
    // The button's top edge, half its height above the centre. With a panel 200 high, `buttonY` is
    // 168 and `buttonTop` 143.5.
    const double buttonTop = buttonY - 49.0 / 2;
    // Lowers the preview by the empty strip under its soles, at the size it is finally drawn, so
    // that the soles and not the frame's edge meet the button.
    const double feetY = buttonTop + kSolesAboveFrameBottom * LayerBuilder::kPreviewScale * kPreviewEnlarge;
    std::vector<engine::GroupRef> column;
    for (int i = 1; i <= columns_; ++i) {
        auto col = std::make_shared<engine::Group>();
        list_->insertContent(col);
        col->setPosition(kFirstColumn + kColumnSpacing * (i - 1), 0);
        column.push_back(col);

        // Starts at y 4 and ends at `buttonTop` - 2, so the outline stops 2 points short of the
        // button. The fill is transparent; `markChosen` shows or hides the outline through alpha.
        auto frame = engine::newRoundedRect(col.get(), 196, buttonTop - 6, 18);
        frame->fill = {1, 1, 1, 0};
        frame->stroke = engine::rgb255(40, 110, 230);
        frame->strokeWidth = 4;
        frame->anchorY = 0;
        frame->setPosition(0, 4);
        frame->name = "hideunused" + std::to_string(i);
        frames_.push_back(frame);

        engine::ButtonOptions bo;
        bo.id = std::to_string(i);
        bo.width = 160;
        bo.height = 49;
        bo.defaultFile = "graphics/menugfx/greenButton.png";
        bo.label = texts_->text("heroeschoose");
        bo.font = fonts::kBoldItalic;
        bo.fontSize = 22;
        bo.labelColorDefault = {1, 1, 1, 1};
        bo.labelColorOver = {1, 1, 1, 0.6f};
        // `i` is captured by value: the handler runs long after the loop variable has gone.
        bo.onRelease = [this, i](const engine::TouchEvent&) { choose(i); };
        auto button = engine::newButton(col.get(), std::move(bo));
        button->name = "heroestriggerid" + std::to_string(i);
        button->setPosition(0, buttonY);
        // `buttons_` and `frames_` grow together, and `markChosen` relies on equal indexes
        // belonging to the same hero.
        buttons_.push_back(button);
    }

    // Previews: the six tops, then the six heads, then the six legs (stills in stored outfits).
    auto& cache = engine::Engine::get().modules();
    auto topB = cache.require<HeroBuilder>(HeroBuilder::kName);
    auto headB = cache.require<HeroBuilderH>(HeroBuilderH::kName);
    auto legsB = cache.require<HeroBuilderL>(HeroBuilderL::kName);
    if (!topB || !headB || !legsB) {
        engine::log("hero screen: the layer builders are not defined; no previews");
        // With no columns the preview loops below do nothing. The buttons and outlines already
        // made stay, so `markChosen` still has a list to mark.
        columns_ = 0;
    }
    std::vector<Avatar> previews(static_cast<std::size_t>(columns_));
    for (int i = 1; i <= columns_; ++i) previews[i - 1].top = topB->createPreview(i, column[i - 1].get());
    for (int i = 1; i <= columns_; ++i) previews[i - 1].head = headB->createPreview(i, column[i - 1].get());
    for (int i = 1; i <= columns_; ++i) previews[i - 1].legs = legsB->createPreview(i, column[i - 1].get());
    for (int i = 1; i <= columns_; ++i) {
        const Avatar& p = previews[i - 1];
        for (const engine::SpriteRef& s : {p.top, p.head, p.legs}) {
            // Multiplied, not set, so that the scale the builder gave the preview is kept. `feetY`
            // counts on both factors; changing one here alone would lift the soles off the button
            // or sink them into it.
            s->xScale *= kPreviewEnlarge;
            s->yScale *= kPreviewEnlarge;
        }
        p.stack(*column[i - 1]);
        p.select("stand", LayerBuilder::kPreviewStandFrame, false);
        p.top->setPosition(0, feetY);
        p.place(legsOffsetFor(i));

        auto name = engine::newText(column[i - 1].get(), texts_->text(kNameKeys[i - 1]), fonts::kBoldItalic,
                                    20, {1, 1, 1, 1});
        name->name = "herotextshow" + std::to_string(i);
        textfit::outline(*name);
        name->setPosition(0, 22);

        // In front of the previews: the transparent foot of a preview's frame must not take the
        // button's touches.
        column[i - 1]->insert(buttons_[i - 1]);
    }
    // Needs the buttons and outlines in place, and gives them their first labels and alpha.
    markChosen();

    // The live avatar, in front of the list; it starts running in during the fade-in.
    avatarGroup_ = engine::newGroup(&v);
    avatarGroup_->name = "avatar";
    buildAvatarAndRunIn();

    // Home, the start button that is never shown, and the memory label.
    home_ = menus::newHomeButton(v, "heroestomenu", g.right - 50, g.top + 50,
                                 [this](const engine::TouchEvent&) { home(); });

    engine::ButtonOptions st;
    st.id = "start";
    st.width = 160;
    st.height = 49;
    st.defaultFile = "graphics/menugfx/greenButton.png";
    st.label = "Έναρξη";
    st.font = fonts::kBoldItalic;
    st.fontSize = 22;
    st.labelColorDefault = {1, 1, 1, 1};
    st.onRelease = [this](const engine::TouchEvent&) { start(); };
    start_ = engine::newButton(&v, std::move(st));
    start_->name = "startbutton";
    start_->alpha = 0;
    start_->setPosition(g.cx, g.bottom - 40);

    auto mem = engine::newText(&v, "MemUsage: ", "", 16, {1, 1, 1, 1});
    mem->name = "memusage";
    mem->setPosition(g.cx, g.bottom - 12);
    mem->isVisible = g.memhide;
}

// Used for the first avatar and for every later exchange. The hero comes from the builder, so
// after a new choice the builders must have been dropped before this is called. If the avatar is
// incomplete it returns without a timer, and nothing runs in.
void HeroesScene::buildAvatarAndRunIn() {
    auto& cache = engine::Engine::get().modules();
    auto top = cache.require<HeroBuilder>(HeroBuilder::kName);
    legsOffset_ = legsOffsetFor(top ? top->chosenHero() : 1);
    avatar_ = buildAvatar(*avatarGroup_, legsOffset_);
    if (!avatar_.complete()) {
        engine::log("hero screen: the avatar could not be built");
        return;
    }
    avatar_.select("run");
    // Two widths left of the screen edge, so the avatar is out of sight when it starts.
    avatar_.top->setPosition(G().left - 2 * avatar_.top->width(), G().bottom - kAboveBottom);
    // Attached anew each time, because an exchange replaces the avatar's sprites.
    glue_.attach(avatar_, legsOffset_);

    engine::TimerOptions o;
    o.iterations = 0;
    o.target = avatarGroup_;
    runIn_ = engine::Engine::get().timers().start(
        kTickMs, [this](const engine::TimerEvent&) { runInTick(); }, o);
}

void HeroesScene::runInTick() {
    const engine::SpriteRef top = avatar_.top;
    // The sprite can go while the timer still runs; the timer then ends itself.
    if (!top || top->removed()) {
        runIn_.cancel();
        return;
    }
    // The step below is still taken on this tick, so the avatar rests a little past the centre.
    // With a centre of 480 and a step of 5, it goes from 478 to 483, then switches to "stand" and
    // ends at 488.
    if (top->x() >= G().cx) {
        runIn_.cancel();
        avatar_.select("stand");
    }
    top->setX(top->x() + kStep);
}

void HeroesScene::runOffTick() {
    if (!avatar_.top || avatar_.top->removed()) {
        runOff_.cancel();
        return;
    }
    // A full width past the right edge, so no part of the hero is still seen when it is taken
    // away.
    if (avatar_.top->x() >= G().right + avatar_.top->width()) {
        runOff_.cancel();
        // The replaced hero is off-screen for good: remove it rather than keep it.
        avatar_.remove();
        avatar_ = {};
        // Loaded afresh, the builders read the new choice and outfit.
        dropHeroBuilders(engine::Engine::get().modules());
        buildAvatarAndRunIn();
        // Cleared last. Choices made during the run-off were saved but started no run of their
        // own, and the rebuild above has just picked up the latest.
        swap_ = false;
    }
    // After an exchange this is the new avatar, which takes its first step here. The test covers a
    // rebuild that gave no sprite.
    if (avatar_.top) avatar_.top->setX(avatar_.top->x() + kStep);
}

// Saves first and animates afterwards, so the record is right even if the screen is left in
// mid-run. Choosing 2 and then 5 during the run-off saves both in turn, and 5 runs in. Choosing
// the hero already shown also sends it off and back in.
void HeroesScene::choose(int hero) {
    // The screen is on its way out: its timers are stopped and its builders dropped.
    if (leaving_) return;
    if (auto* a = sounds()) a->clicksound();
    game_["playerschosen"] = hero;
    data::saveAndReadBack(data::RecordId::game, game_);
    if (auto* a = sounds()) a->heroname();
    markChosen();
    if (swap_) return;  // one run-off at a time; the hero stored last runs in
    swap_ = true;
    // The run-in has to stop, or both timers would move the avatar on each tick. A standing avatar
    // needs its run animation started instead.
    if (runIn_.active()) runIn_.cancel();  // it keeps running "run" and runs on
    else avatar_.select("run");
    engine::TimerOptions o;
    o.iterations = 0;
    o.target = avatarGroup_;
    runOff_ = engine::Engine::get().timers().start(
        kTickMs, [this](const engine::TimerEvent&) { runOffTick(); }, o);
}

void HeroesScene::markChosen() {
    // The hero shown: the builders build hero 1 for a stored choice outside 1-6.
    int shown = savedHero();
    if (shown < 1 || shown > data::kHeroCount) shown = 1;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        // The ids are the hero numbers as text, given to the buttons in `create`.
        const bool chosen = buttons_[i]->options().id == std::to_string(shown);
        buttons_[i]->setLabel(texts_->text(chosen ? "heroeschosen" : "heroeschoose"));
        frames_[i]->alpha = chosen ? 1.0f : 0.0f;
    }
}

void HeroesScene::home() {
    if (!G().gameActive || leaving_) return;
    // Set before the request, so a second press, or a choice made during the fade, is ignored.
    leaving_ = true;
    if (auto* a = sounds()) a->clicksound();
    engine::Engine::get().scenes().gotoScene("scenes.menu", engine::SceneEffect::fade, 200);
}

void HeroesScene::start() {
    if (!G().gameActive || leaving_) return;
    leaving_ = true;
    engine::Engine::get().scenes().gotoScene("scenes.game", engine::SceneEffect::fade, 200);
}

// The run-in timer has been going since create; the hero's name and the sound switches wait until
// the screen is fully in.
void HeroesScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    if (auto* a = sounds()) a->heroname();
    applySoundSwitches(checks_);
    glue_.start();
}

void HeroesScene::hide(const engine::SceneEvent& e) {
    if (e.phase == engine::ScenePhase::will) {
        // Also covers a departure that did not come from `home` or `start`. Without it a choice
        // during the fade could start a new run-off after the timers were cancelled, and that
        // would load the builders again.
        leaving_ = true;
        runIn_.cancel();
        runOff_.cancel();
        dropHeroBuilders(engine::Engine::get().modules());
    } else if (e.phase == engine::ScenePhase::did) {
        glue_.stop();
        if (auto* a = sounds()) a->stopeffects();
        engine::Engine::get().scenes().removeScene(kName);
    }
}

}  // namespace game
