#include "scenes/intro.h"

#include <map>

#include "data/heroesalldata.h"
#include "data/recordfields.h"
#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/transitions.h"
#include "globals.h"
#include "libraries/fonts.h"
#include "libraries/textfit.h"
#include "modules/audiomodule.h"
#include "modules/herobuilderh.h"
#include "modules/herobuilderl.h"
#include "scenes/menu.h"
#include "libraries/props.h"

namespace game {
namespace {

constexpr double kBubbleW = 296, kBubbleH = 222;
constexpr double kLineAboveBubbleCentre = 20;

struct Strip {
    const char* image;
    double w, h;
    int tiles;
    double factor;  // of the scroll step
    // Distance a tile jumps to the right once it has left the screen. A strip without gaps needs
    // tiles times w, such as 3 * 1024 = 3072; the tree and the grass jump further than that and so
    // return after a pause.
    double wrap;
};

// Frame counts and pass times of the machines' "idle", in the order of kMachineSheets.
constexpr std::array<std::pair<int, int>, 7> kMachineIdle = {
    {{14, 700}, {14, 700}, {51, 2000}, {51, 2000}, {12, 1000}, {35, 10000}, {26, 1000}}};

// "tube green 01": the sheet's name with blanks, then the frame number in two digits.
std::string firstFrameName(const std::string& sheet) {
    // at() throws for a name without an entry, so a sheet added to kMachineSheets needs one here
    // as well as a pair in kMachineIdle. For gearone the result is "gear one 01".
    static const std::map<std::string, std::string> kSpoken = {
        {"tubegreen", "tube green"}, {"tubeblue", "tube blue"}, {"gearone", "gear one"},
        {"geartwo", "gear two"},     {"computer", "computer"},  {"monitor", "monitor"},
        {"termo", "termo"}};
    return kSpoken.at(sheet) + " 01";
}

}  // namespace

IntroScene::IntroScene() : checks_(data::read(data::RecordId::checks)) {
    engine::Engine& eng = engine::Engine::get();
    auto& cache = eng.modules();
    texts_ = texts::pickTable(cache, data::wholeField(data::RecordId::checks, checks_, "languagechosen"));
    // Every later screen plays through this one module.
    if (!G().audiomodule) G().audiomodule = cache.require<AudioModule>(AudioModule::kName);
    if (!G().audiomodule) engine::log("intro: the audio module is not defined");
    cache.require(HeroBuilder::kName);
    cache.require(HeroBuilderH::kName);
    cache.require(HeroBuilderL::kName);
    for (std::size_t i = 0; i < kMachineSheets.size(); ++i) {
        const std::string sheet = kMachineSheets[i];
        auto table = data::frameTable(cache, std::string("graphics.intro.spritesheets.") + sheet);
        // A sheet without a valid frame table is left out, so machines_ may hold fewer than seven.
        // i still counts every sheet, which keeps the pairing with kMachineIdle right.
        if (!table->valid()) continue;
        auto imageSheet =
            engine::newImageSheet("graphics/intro/spritesheets/" + sheet + ".png", table->getSheet());
        std::vector<engine::SequenceData> idle = {
            {"idle", firstFrameName(sheet), kMachineIdle[i].first, kMachineIdle[i].second, 0}};
        machines_.emplace_back(imageSheet, std::move(idle));
    }
}

// Uses the same base line that create gives the top layers. With the default headH_ of 236 the
// bubble's centre lies 118 + 111 = 229 points above it. A speaker without an avatar is taken to
// stand at the screen's centre.
engine::Vec2 IntroScene::bubbleSpot(int speaker) const {
    const Globals& g = G();
    const double ground = g.bottom - menus::kGroundAboveBottom;
    const double base = ground + (speaker >= 5 ? 30 : 25);
    double headX = g.cx;
    if (speaker >= 1 && speaker <= static_cast<int>(avatars_.size()) && avatars_[speaker - 1].head)
        headX = avatars_[speaker - 1].head->x();
    // Heroes 3 and 4 run at the right end of the row, so their bubble goes towards the middle of
    // the screen.
    const bool leftOfHead = speaker == 4 || speaker == 3;
    // With the default headW_ of 284 the centre is 152 points aside; half the bubble is 148, so
    // its near edge ends 4 points from the head's x.
    const double dx = headW_ / 2 + 10;
    return {leftOfHead ? headX - dx : headX + dx, base - headH_ / 2 - kBubbleH / 2};
}

void IntroScene::create(const engine::SceneEvent&) {
    Globals& g = G();
    engine::Engine& eng = engine::Engine::get();
    engine::Group& v = view();
    const double ground = g.bottom - menus::kGroundAboveBottom;

    // The scenery: six strips, the ground at the back.
    scenery_ = engine::newGroup(&v);
    scenery_->name = "introScenery";
    // The order of these rows is shared with StripIndex, with firstX and with the tests on s
    // below, and it is also the drawing order. A strip moved here must move in all of them.
    const Strip strips[] = {
        {"graphics/levelsgfx/floor/forest/floor.png", 1024, 128, 3, 1, 3072},
        {"graphics/levelsgfx/backgrounds/forest/bga1.png", 1152, 864, 3, 0.4, 3456},
        {"graphics/levelsgfx/backgrounds/forest/bga2.png", 1152, 864, 3, 0.6, 3456},
        {"graphics/levelsgfx/floor/forest/top.png", 1024, 128, 3, 1, 3072},
        {"graphics/levelsgfx/enviroment/treeone.png", 272, 360, 1, 1, 2048},
        {"graphics/levelsgfx/enviroment/junglegrass.png", 64, 41, 2, 1, 1536},
    };
    const double firstX[] = {g._W - g.acw, g.left - 576, g.left + 576, g._W - g.acw, g.cx - 200, g.cx + 400};
    for (std::size_t s = 0; s < std::size(strips); ++s) {
        const Strip& st = strips[s];
        auto& list = strips_[s];
        list.clear();
        double x = firstX[s];
        for (int i = 0; i < st.tiles; ++i) {
            auto tile = engine::newImageRect(scenery_.get(), st.image, st.w, st.h);
            // Each tile carries its own numbers because this table is gone after create, and
            // moveAllIntro can then treat all strips alike.
            tile->num[prop::wrap] = st.wrap;
            tile->num[prop::factor] = st.factor;
            if (s == 3) {  // the ceiling: centred just below the top edge
                tile->setPosition(x, g.top + 12.8);
            } else if (s == 0) {  // the ground: lower edge on the bottom edge
                tile->anchorY = 1;
                tile->setPosition(x, g.bottom);
            } else {  // the rest stands on the ground line
                tile->anchorY = 1;
                tile->setPosition(x, ground);
            }
            list.push_back(tile);
            x += st.w;
        }
    }

    // The six heroes, built in turn: the top builder's intro mode makes the k-th one hero k.
    for (int k = 1; k <= 6; ++k) {
        Avatar a = buildAvatar(*scenery_, legsOffsetFor(k));
        if (!a.complete()) {
            engine::log("intro: hero avatar " + std::to_string(k) + " could not be built");
            continue;
        }
        a.select("run");
        avatars_.push_back(a);
        // Grows together with avatars_, so one index names the same avatar in both; 0 means that
        // no heroesData was there to ask.
        builtHeroes_.push_back(g.heroesData ? g.heroesData->hero() : 0);
    }
    // Hero 1's sizes serve for the whole row, the logo and bubbleSpot, so they are taken before
    // any of these is placed. With no avatar at all the header's defaults stay in force.
    if (!avatars_.empty()) {
        heroWidth_ = avatars_[0].top->width();
        headW_ = avatars_[0].head->width();
        headH_ = avatars_[0].head->height();
    }
    const double w = heroWidth_;
    // With w = 284, heroes 1 to 6 stand at 0, -142, 142, 284, -284 and -426 points from the
    // centre.
    const double xs[] = {g.cx, g.cx - w / 2, g.cx + w / 2, g.cx + w, g.cx - w, g.cx - 1.5 * w};
    for (std::size_t i = 0; i < avatars_.size(); ++i) {
        const int hero = static_cast<int>(i) + 1;
        const Avatar& a = avatars_[i];
        a.top->setPosition(xs[i], ground + (hero >= 5 ? 30 : 25));
        a.place(legsOffsetFor(hero));
        glue_[i] = std::make_unique<AvatarGlue>();
        glue_[i]->attach(a, legsOffsetFor(hero));
    }
    // Drawing order: hero 1 at the back, hero 6 in front; in each, legs, top, head.
    for (const Avatar& a : avatars_) a.stack(*scenery_);

    // The logo, hidden, floating above the heroes.
    logo_ = engine::newImageRect(&v, "graphics/menugfx/zinnoarunlogo.png", kLogoW, kLogoH);
    logo_->name = "introLogo";
    logo_->alpha = 0;
    logo_->setPosition(g.cx, ground + 30 - kLogoH - headH_ / 2);

    // The bubble at Hurlan's place, mirrored, and the six lines, hidden.
    bubble_ = engine::newImageRect(&v, "graphics/ui/bubble02.png", kBubbleW, kBubbleH);
    bubble_->name = "introBubble";
    bubble_->alpha = 0;
    const engine::Vec2 spot = bubbleSpot(kSpeakers[0]);
    bubble_->setPosition(spot.x, spot.y);
    bubble_->xScale = -1;
    bubble_->contentInsets = textfit::kBubble;
    for (int k = 1; k <= 6; ++k) {
        auto line = engine::newText(&v, texts_->text("introtext0" + std::to_string(k)), fonts::kBoldItalic,
                                    36, {0, 0, 0, 1}, kBubbleW / 1.1, engine::TextAlign::Center);
        line->name = "introtext0" + std::to_string(k);
        line->alpha = 0;
        lines_.push_back(line);
    }
    putLineOnBubble(1);

    // The first fades: the bubble, then line 1, whose end starts the next step.
    engine::Transitions& tr = eng.transitions();
    tr.to(bubble_, engine::TransitionSpec().toAlpha(1).over(kLineFadeMs).after(1900));
    tr.to(lines_[0], engine::TransitionSpec()
                         .toAlpha(1)
                         .over(kLineFadeMs)
                         .after(2000)
                         .then([this](engine::DisplayObject&) { showText(2); }));

    // The skip button, top right.
    skip_ = menus::newHomeButton(v, "heroestomenu", g.right - menus::kHomeSize / 1.5,
                                 g.top + menus::kHomeSize / 1.5, [this](const engine::TouchEvent&) {
                                     // A second tap during the fade would ask for the scene change
                                     // again, so leaving_ blocks it.
                                     if (!G().gameActive || leaving_) return;
                                     menus::click();
                                     leave();
                                 });
}

// Reads the bubble's current position, so the bubble has to be moved first, as create and showText
// do. A number without a line is ignored.
void IntroScene::putLineOnBubble(int line) {
    if (line < 1 || line > static_cast<int>(lines_.size())) return;
    lines_[line - 1]->setPosition(bubble_->x(), bubble_->y() - kLineAboveBubbleCentre);
    textfit::holdIn(*lines_[line - 1], bubble_);
}

// One step takes 5000 ms from the call: bubble out 1900-2900, old line out 2000-3000, bubble in
// 3900-4900, new line in 4000-5000. Lists count from 0, so for k = 2 lines_[0] goes, lines_[1]
// comes and kSpeakers[1], hero 3, talks.
void IntroScene::showText(int k) {
    if (leaving_ || k < 2 || k > 6) return;
    engine::Transitions& tr = engine::Engine::get().transitions();
    tr.to(lines_[k - 2], engine::TransitionSpec().toAlpha(0).over(kLineFadeMs).after(2000));
    tr.to(bubble_, engine::TransitionSpec()
                       .toAlpha(0)
                       .over(kLineFadeMs)
                       .after(1900)
                       .then([this, k](engine::DisplayObject&) {
                           // Runs when the bubble has just become invisible, so its jump to the
                           // next speaker is not seen. The head's position is read at this moment,
                           // not when the step began.
                           const engine::Vec2 spot = bubbleSpot(kSpeakers[k - 1]);
                           bubble_->setPosition(spot.x, spot.y);
                           if (k >= 3) bubble_->xScale = 1;  // from Lumika on, the tail points left
                           putLineOnBubble(k);
                       }));
    tr.to(bubble_, engine::TransitionSpec().toAlpha(1).over(kLineFadeMs).after(3900));
    tr.to(lines_[k - 1], engine::TransitionSpec()
                             .toAlpha(1)
                             .over(kLineFadeMs)
                             .after(4000)
                             .then([this, k](engine::DisplayObject&) {
                                 if (k < 6) showText(k + 1);
                                 else showTheTitle();
                             }));
}

void IntroScene::showTheTitle() {
    if (leaving_) return;
    engine::Transitions& tr = engine::Engine::get().transitions();
    tr.to(lines_[5], engine::TransitionSpec().toAlpha(0).over(kLineFadeMs).after(2000));
    tr.to(bubble_, engine::TransitionSpec().toAlpha(0).over(kLineFadeMs).after(1900));
    tr.to(logo_, engine::TransitionSpec()
                     .toAlpha(1)
                     .over(kLineFadeMs)
                     .after(3000)
                     .then([this](engine::DisplayObject&) { hideallStory(); }));
}

void IntroScene::hideallStory() {
    if (leaving_) return;
    leaveTimer_ = engine::Engine::get().timers().after(kLeaveAfterLogoMs, [this](const engine::TimerEvent&) {
        // Tested again here, since the skip button can be pressed during the pause.
        if (!leaving_) leave();
    });
}

// The flag goes up before the scene change, so a step that comes due meanwhile does nothing.
void IntroScene::leave() {
    leaving_ = true;
    // The daily wheel applies its own rule (a day since it last showed); without it, the menu.
    if (!menus::leaveFor(kNext, kFadeMs)) menus::leaveFor(kFallback, kFadeMs);
}

void IntroScene::moveAllIntro() {
    for (const auto& list : strips_) {
        for (const engine::ObjectRef& o : list) {
            if (!o || o->removed()) continue;
            o->setX(o->x() + o->getNum(prop::factor, 1) * kScrollStep);
            // Adding the distance instead of setting a fixed x keeps any overshoot, and with it
            // the spacing of the tiles: a ground tile at -1026 goes to 2046.
            if (o->x() + o->width() <= 0) o->setX(o->x() + o->getNum(prop::wrap));
        }
    }
}

void IntroScene::show(const engine::SceneEvent& e) {
    if (e.phase != engine::ScenePhase::did) return;
    Globals& g = G();
    engine::Engine& eng = engine::Engine::get();
    // The global is cleared along with the picture, so no later code finds a removed object in it.
    if (g.splashMainPic2) {
        g.splashMainPic2->removeSelf();
        g.splashMainPic2.reset();
    }
    engine::TimerOptions every;
    // 0 sets no limit; the scroll runs until hide cancels it.
    every.iterations = 0;
    every.target = scenery_;
    scrollTimer_ = eng.timers().start(
        1, [this](const engine::TimerEvent&) { moveAllIntro(); }, every);
    if (g.audiomodule) {
        g.audiomodule->introphrase();
        g.audiomodule->menumusic();
    }
    applySoundSwitches(checks_, kMenuSounds);
    for (auto& glue : glue_)
        if (glue) glue->start();
}

void IntroScene::hide(const engine::SceneEvent& e) {
    Globals& g = G();
    engine::Engine& eng = engine::Engine::get();
    if (e.phase == engine::ScenePhase::will) {
        leaving_ = true;
        // Intro mode is over for as long as the game runs.
        g.introison = false;
        g.introheronumber = 0;
        // Intro mode is already off at this point, so builders loaded again later start without
        // it.
        dropHeroBuilders(eng.modules());
        // The fade callbacks and the leave timer hold a pointer to this scene, so they are stopped
        // before the did phase removes it.
        eng.transitions().cancelAll();
        scrollTimer_.cancel();
        leaveTimer_.cancel();
    } else if (e.phase == engine::ScenePhase::did) {
        // The glue runs on through the fade, while the heroes can still be seen, and stops when
        // the screen has gone.
        for (auto& glue : glue_)
            if (glue) glue->stop();
        if (g.audiomodule) g.audiomodule->stopeffects();
        for (auto& list : strips_) list.clear();
        eng.scenes().removeScene(kName);
    }
}

}  // namespace game
