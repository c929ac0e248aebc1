#include "scenes/levelselect.h"

#include <algorithm>
#include <string>

#include "data/recordfields.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/text.h"
#include "engine/transitions.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "modules/audiomodule.h"
#include "scenes/menushared.h"
#include "scenes/menu.h"
#include "libraries/props.h"

namespace game {
namespace {

constexpr double kHandW = 100, kHandH = 113;

// Holds the hint hand. It takes no touch at all: a tap on the level under the hand goes to that
// level, not (by way of the hand) to the scroll view.
class TouchlessGroup : public engine::HitGroup {
public:
    bool acceptsPoint(engine::Vec2) const override { return false; }
};

}  // namespace

LevelSelectScene::LevelSelectScene()
    : checks_(data::read(data::RecordId::checks)), level_(data::read(data::RecordId::level)) {
    texts_ = texts::pickTable(engine::Engine::get().modules(),
                              data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    // A damaged record opens level 1 at least and never more than there are.
    completed_ =
        std::clamp(static_cast<int>(data::wholeField(data::RecordId::level, level_, "completedlevel")), 0,
                   G().maxavailablelevels);
}

void LevelSelectScene::create(const engine::SceneEvent&) {
    Globals& g = G();
    engine::Engine& eng = engine::Engine::get();
    engine::Group& v = view();

    addMenuBackdrop(v);
    menus::addFloorStrip(v);
    auto title = engine::newText(&v, texts_->text("levelstitle"), fonts::kBoldItalic, 60, {0, 0, 0, 1});
    title->name = "levelstitle";
    title->setPosition(g.cx, g.top + 50);

    // The scroll view, centred at (cx, cy + 20).
    engine::ScrollViewOptions so;
    so.width = g.acw / 1.1;
    so.height = g.ach / 1.5;
    so.left = g.cx - so.width / 2;
    so.top = g.cy + 20 - so.height / 2;
    so.scrollWidth = 640;
    so.scrollHeight = 800;
    so.horizontal = false;
    so.vertical = true;
    so.background = false;
    scroll_ = engine::newScrollView(&v, so);
    scroll_->name = "levelScroll";

    auto hand = std::make_shared<TouchlessGroup>();
    scroll_->insertContent(hand);
    engine::newImageRect(hand.get(), "graphics/gestures/handgesture04.png", kHandW, kHandH);
    hand->name = "lvlselectGesture";
    hand_ = hand;

    // Six tiles a row, a row lower each time x runs past the view's width. A tile is acw / 10
    // wide, but never so large that the three rows and the hand under the last one overflow the
    // view's height: on a 20:9 screen acw / 10 would push the third row out of sight.
    const double W = so.width;
    const double fitsThreeRows = (so.height - 20 - kHandH / 2) / 3.5;
    const double size = std::min(g.acw / 10, fitsThreeRows);
    double x = W / 6 - 70, y = size;
    for (int i = 1; i <= g.maxavailablelevels; ++i) {
        engine::ButtonOptions o;
        o.id = std::to_string(i);
        o.width = size;
        o.height = size;
        o.defaultFile = "graphics/ui/levelbox.png";
        o.label = std::to_string(i);
        o.font = fonts::kBoldItalic;
        o.fontSize = 40;
        o.labelColorDefault = o.labelColorOver = {1, 1, 1, 1};
        o.onRelease = [this, i](const engine::TouchEvent&) { levelReleased(i); };
        auto b = std::make_shared<engine::Button>(std::move(o));
        scroll_->insertContent(b);
        b->name = "level" + std::to_string(i);
        b->num[prop::level] = i;
        b->setPosition(x, y);
        if (!isOpen(i, completed_)) b->alpha = kLockedAlpha;
        buttons_.push_back(b);
        x += W / 6;
        if (x > W) {
            x = W / 6 - 70;
            y += size + 10;
        }
    }

    // The hand in front of the tiles, at the lower-right corner of the next level to win.
    scroll_->content().insert(hand);
    if (completed_ + 1 <= g.maxavailablelevels && completed_ < static_cast<int>(buttons_.size())) {
        const engine::ButtonRef& next = buttons_[static_cast<std::size_t>(completed_)];
        // At the lower-right corner of the tile, kept inside the view (the last column's corner
        // lies less than half a hand from its right edge).
        hand->setPosition(std::min(next->x() + next->width() / 2, W - kHandW / 2),
                          std::min(next->y() + next->height() / 2, so.height - kHandH / 2));
    } else {
        hand->alpha = 0;
    }
    auto pulse = [this] { pulseHand(hand_); };
    pulse();
    engine::TimerOptions every;
    every.iterations = 0;
    handTimer_ = eng.timers().start(
        kHandEveryMs, [pulse](const engine::TimerEvent&) { pulse(); }, every);

    home_ =
        menus::newHomeButton(v, "backtomenu", g.left + menus::kHomeSize / 1.5, g.top + menus::kHomeSize / 1.5,
                             [this](const engine::TouchEvent&) { home(); });
}

void LevelSelectScene::levelReleased(int n) {
    if (n < 1 || n > static_cast<int>(buttons_.size())) return;
    // A dimmed tile is locked: not even a click.
    if (buttons_[static_cast<std::size_t>(n - 1)]->alpha < kOpenFrom) return;
    menus::click();
    if (!G().gameActive || leaving_) return;
    leaving_ = true;
    level_["currentlevel"] = n;
    data::saveAndReadBack(data::RecordId::level, level_);
    // The run plays what the record says: start it only when it says this level.
    if (data::wholeField(data::RecordId::level, level_, "currentlevel") != n) {
        engine::log("level select: level " + std::to_string(n) + " could not be stored; staying");
        leaving_ = false;
        return;
    }
    if (!menus::leaveFor(kRun, menus::kFadeMs)) leaving_ = false;
}

void LevelSelectScene::home() {
    if (!G().gameActive || leaving_) return;
    leaving_ = true;
    menus::click();
    if (!menus::leaveFor("scenes.menu", menus::kFadeMs)) leaving_ = false;
}

void LevelSelectScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    applySoundSwitches(checks_, kMenuSounds);
}

void LevelSelectScene::hide(const engine::SceneEvent& e) {
    engine::Engine& eng = engine::Engine::get();
    if (e.phase == engine::ScenePhase::will) {
        leaving_ = true;
        handTimer_.cancel();
        eng.transitions().cancelAll();
    } else if (e.phase == engine::ScenePhase::did) {
        if (G().audiomodule) G().audiomodule->stopeffects();
        hand_.reset();
        eng.scenes().removeScene(kName);
    }
}

}  // namespace game
