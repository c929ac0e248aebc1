/*
 * Shows one of two texts that share a spot on a panel, chosen from records read once in the
 * constructor. Create lays out the screen and makes that choice, so a level record changed later
 * does not alter a screen already built. Show and hide act only in their did phase: the first
 * applies the menu sound switches, the second stops the effects and removes the scene.
 */
#include "scenes/achievements.h"

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "modules/audiomodule.h"
#include "scenes/menushared.h"
#include "scenes/menu.h"

namespace game {

AchievementsScene::AchievementsScene()
    : checks_(data::read(data::RecordId::checks)), level_(data::read(data::RecordId::level)) {
    // The language is a field of the checks record, so the table can be picked only once checks_
    // has been read.
    texts_ = texts::pickTable(engine::Engine::get().modules(),
                              data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
}

// Compares the copy read at construction. With 30 levels available, 29 completed gives false and
// 30 gives true; a higher count still passes.
bool AchievementsScene::goalReached() const {
    return data::wholeField(data::RecordId::level, level_, "completedlevel") >= G().maxavailablelevels;
}

void AchievementsScene::create(const engine::SceneEvent&) {
    const Globals& g = G();
    engine::Group& v = view();
    addMenuBackdrop(v);
    menus::addFloorStrip(v);

    // The ribbon, its lower 20 points behind the panel's top edge, then the panel.
    const double panelW = g.acw / 1.1, panelH = 500;
    // The panel's top edge is at g.cy + 20 - 250 = g.cy - 230. The 80-point ribbon is centred at
    // g.cy - 250, so it ends at g.cy - 210, and being created first it lies under the panel there.
    const double panelX = g.cx, panelY = g.cy + 20;
    auto ribbon = engine::newImageRect(&v, "graphics/ui/titleribbon.png", 350, 80);
    ribbon->name = "titleribbon";
    ribbon->setPosition(g.cx, panelY - panelH / 2 + 20 - 40);
    panel_ = engine::newImageRect(&v, "graphics/ui/bgtable.png", panelW, panelH);
    panel_->name = "bgtable";
    panel_->setPosition(panelX, panelY);
    auto title = engine::newText(&v, texts_->text("achievestitle"), fonts::kBoldItalic,
                                 texts_->size("achievestitlesize"), {1, 1, 1, 1});
    title->name = "achievestitle";
    title->setPosition(ribbon->x(), ribbon->y() - 5);
    ribbon->contentInsets = textfit::kRibbon;
    textfit::holdIn(*title, ribbon);
    panel_->contentInsets = textfit::kTable;

    // The goal, one text height above the panel's centre; new goals 1 / 0.7 of it below.
    const double wrap = panelW / 1.1;
    auto centredText = [&](const std::string& key, double size) {
        auto t = engine::newText(&v, texts_->text(key), fonts::kBoldItalic, size, {1, 1, 1, 1}, wrap,
                                 engine::TextAlign::Center);
        t->name = key;
        t->setPosition(panelX, panelY);
        t->holder = panel_;
        return t;
    };
    goal_ = centredText("achievesgoal01", 36);
    goal_->setY(goal_->y() - goal_->height());
    newGoals_ = centredText("achievesgoalnew", 32);
    newGoals_->setY(goal_->y() + goal_->height() / 0.7);
    completed_ = centredText("achievesgoal01completed", 36);
    completed_->setY(completed_->y() - completed_->height());
    completed_->isVisible = false;
    if (goalReached()) {
        goal_->isVisible = false;
        completed_->isVisible = true;
    }

    home_ = menus::newHomeButton(v, "backtomenu", g.left + menus::kHomeSize / 1.5,
                                 g.top + menus::kHomeSize / 1.5, [this](const engine::TouchEvent&) {
                                     if (leaving_) return;
                                     // Checked before leaving_ is set, so a tap that finds no menu
                                     // defined leaves the button working.
                                     if (!engine::Engine::get().modules().defined("scenes.menu")) return;
                                     leaving_ = true;
                                     menus::click();
                                     menus::leaveFor("scenes.menu", menus::kFadeMs);
                                 });
    applySoundSwitches(checks_, {.music = SoundSwitches::Music::restart, .lastEffectChannel = 0});
}

void AchievementsScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    applySoundSwitches(checks_, kMenuSounds);
}

void AchievementsScene::hide(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    if (G().audiomodule) G().audiomodule->stopeffects();
    engine::Engine::get().scenes().removeScene(kName);
}

}  // namespace game
