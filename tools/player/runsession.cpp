#include "runsession.h"

#include <algorithm>
#include <sstream>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/physics.h"
#include "engine/scenes.h"
#include "engine/text.h"
#include "engine/timers.h"
#include "globals.h"
#include "modules/bgbuilder.h"
#include "modules/controllermodule.h"
#include "scenes/game.h"
#include "modules/enemiesbuilder.h"
#include "modules/extrabuilder.h"
#include "modules/floorbuilder.h"
#include "modules/levelbuilder.h"
#include "modules/trapsbuilder.h"
#include "registry.h"
#include "startup.h"

namespace player {

using game::G;

int Trace::count(const std::string& what) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.what == what; }));
}

// The pointer goes into the events vector, so it is good only until another event is added.
const Event* Trace::first(const std::string& what) const {
    for (const Event& e : events)
        if (e.what == what) return &e;
    return nullptr;
}

// One line per event, such as "12 jump 1", with no space at the end when there is no detail. Two
// runs are compared by this text.
std::string Trace::str() const {
    std::ostringstream out;
    for (const Event& e : events)
        out << e.frame << ' ' << e.what << (e.detail.empty() ? "" : " ") << e.detail << '\n';
    return out.str();
}

game::levels::LevelLoad levelOf(game::levels::Level level) {
    return {std::make_shared<const game::levels::Level>(std::move(level)), ""};
}

// A level without items, only bounds from 0 to length.
game::levels::LevelLoad flatLevel(double length) {
    game::levels::Level lv;
    lv.screenBounds = {0, length};
    return levelOf(std::move(lv));
}

RunSession::RunSession(RunOptions options) : options_(std::move(options)) {
    engine::Engine::Options eo = engine::Harness::defaultOptions();
    eo.renderEveryFrame = options_.renderEveryFrame;
    eo.windowWidth = options_.windowWidth;
    eo.windowHeight = options_.windowHeight;
    // The harness has to exist before anything below, since engine() is used from here on.
    harness_ = std::make_unique<engine::Harness>(eo);
    game::resetGlobals();
    game::setScreenGlobals(engine().screen());
    G().runSpeed = G().acw / 250;
    auto& g = G();
    g.introison = false;  // the story intro has been seen
    auto& cache = engine().modules();
    game::registerModules(cache);
    game::data::bootstrap(cache);
    // The caller's records go in after the bootstrap, so they win over what it set up.
    for (const auto& [id, record] : options_.records) game::data::write(id, record);
    {
        // Each record is read, changed in one field and written back, which keeps its other
        // fields. The level number always comes from the options, but a hero already named in the
        // caller's game record is kept.
        game::data::Record r = game::data::read(game::data::RecordId::level);
        r["currentlevel"] = options_.level;
        game::data::write(game::data::RecordId::level, r);
        game::data::Record gr = game::data::read(game::data::RecordId::game);
        if (!options_.records.count(game::data::RecordId::game) || !gr.contains("playerschosen"))
            gr["playerschosen"] = options_.hero;
        game::data::write(game::data::RecordId::game, gr);
    }
    if (options_.levelContent) {
        const int n = options_.level;
        // A copy, captured by value, so the factories below do not depend on this session's
        // options.
        const game::levels::LevelLoad load = *options_.levelContent;
        // These definitions follow registerModules so as to replace its own, and come before the
        // start below, which requires the modules. The floor and the background need only the
        // level number.
        cache.define(game::ControllerModule::kName,
                     [load] { return std::make_shared<game::ControllerModule>(load); });
        cache.define(game::LevelBuilder::kName,
                     [n, load] { return std::make_shared<game::LevelBuilder>(n, load); });
        cache.define(game::EnemiesBuilder::kName,
                     [n, load] { return std::make_shared<game::EnemiesBuilder>(n, load); });
        cache.define(game::TrapsBuilder::kName,
                     [n, load] { return std::make_shared<game::TrapsBuilder>(n, load); });
        cache.define(game::FloorBuilder::kName, [n] { return std::make_shared<game::FloorBuilder>(n); });
        cache.define(game::BgBuilder::kName, [n] { return std::make_shared<game::BgBuilder>(n); });
    }
    engine().physics().setResting(options_.resting);
    // Without a defined game scene the session falls back to the bare start, even if a scene was
    // asked for.
    if (options_.runScene && engine().modules().defined("scenes.game")) startScene();
    else startBare();
    // What can be picked up.
    if (state().levelgfxGroup)
        for (const auto& o : state().levelgfxGroup->children())
            if (o->name == "coin" || o->name == "thrower" || o->name == "star") {
                // Watched from a second list, since objects leave the group once taken. The names
                // stand at the same index, so neither vector may be changed alone.
                pickups_.push_back(o);
                pickupNames_.push_back(o->name);
            }
    if (state().enemyGroup)
        for (const auto& o : state().enemyGroup->children()) enemies_.push_back(o);
    // Taken from the start state, so the first observed frame does not report a landing that never
    // took place.
    lastJumps_ = state().countjumps;
}

RunSession::~RunSession() {
    *alive_ = false;
    // Does nothing if the caller has finished the session already. The globals are reset after it
    // for the next session.
    finish();
    game::resetGlobals();
}

int64_t RunSession::frame() const { return harness_->engine().frame(); }

// Null for a bare run, when the engine is gone or while the scene is not loaded; state() then
// falls back to own_.
game::GameScene* RunSession::scene() const {
    if (!options_.runScene || !engine::Engine::exists()) return nullptr;
    return dynamic_cast<game::GameScene*>(harness_->engine().scenes().loaded(game::GameScene::kName).get());
}

// The answer changes from own_ to the scene's state once the scene is loaded, so a reference must
// not be kept across that point.
game::RunState& RunSession::state() {
    if (auto* s = scene()) return s->run();
    return own_;
}

const game::RunState& RunSession::state() const {
    if (const auto* s = scene()) return s->run();
    return own_;
}

void RunSession::startBare() {
    if (options_.physics) {
        engine().physics().setGravity(0, 30);
        engine().physics().start();
    }
    controller_ = engine().modules().require<game::ControllerModule>(game::ControllerModule::kName);
    if (controller_) controller_->create(own_);
    installStandIns();
}

void RunSession::installStandIns() {
    auto& g = G();
    // Without a buttons group the handlers for a loss and a win are not installed either.
    if (!state().buttonsGroup) return;
    for (int i = 0; i < 3; ++i) {
        auto heart = engine::newImageRect(state().buttonsGroup.get(), "graphics/ui/heart.png", 40, 35);
        // Hearts stand at 25, 67 and 109 from the left edge, and the coin follows at 151.
        heart->setPosition(g.left + 25 + 42 * i, g.top + 25);
        state().hartslives.push_back(heart);
    }
    auto coin = engine::newImageRect(state().buttonsGroup.get(), "graphics/ui/coin.png", 40, 35);
    coin->setPosition(g.left + 25 + 42 * 3, g.top + 25);
    // Order matters: the image is entry 0 and the text entry 1, which is positioned by that index
    // below.
    state().herolives.push_back(coin);
    state().herolives.push_back(
        engine::newText(state().buttonsGroup.get(), "x0", "fonts/Roboto-BoldItalic", 30));
    state().herolives[1]->setPosition(coin->x() + 50, coin->y());
    auto hand =
        engine::newImageRect(state().buttonsGroup.get(), "graphics/gestures/handgesture04.png", 100, 113);
    auto text = engine::newText(state().buttonsGroup.get(), "tutorialtext", "fonts/Roboto-BoldItalic", 30);
    const int n = options_.level;
    if (n == 4)
        hand->setPosition(state().starButton ? state().starButton->x() + 60 : 120,
                          state().starButton ? state().starButton->y() + 60 : 200);
    else hand->setPosition(g.left + 200, g.cy);
    text->setPosition(hand->x() + 100, hand->y() + 90);
    // The tutorial hint is visible in levels 1 to 4 only.
    hand->alpha = text->alpha = (n >= 1 && n <= 4) ? 1.0f : 0.0f;
    state().tutorialGesture = hand;
    state().tutorialmessagetxt = text;
    lastHearts_.assign(3, 1.0f);

    // Guards the handlers below: a call that arrives after alive_ is gone returns before it
    // touches the session.
    std::weak_ptr<bool> alive = alive_;
    state().gameOver = [this, alive] {
        if (alive.expired()) return;
        auto& gg = G();
        gg.gameActive = false;
        state().gameIsActive = false;
        state().gameOverCalled = true;
        state().movementAllowed = false;
        ++losses_;
        note("death", std::to_string(losses_));
        // The first three losses are continued by a timer, and a fourth leaves the game stopped.
        // The delay is turned from frames into milliseconds: 90 frames give 1500.
        if (losses_ <= 3)
            continueTimer_ = engine().timers().after(
                options_.continueAfterFrames * 1000 / 60, [this, alive](const engine::TimerEvent&) {
                    if (alive.expired()) return;
                    auto& g3 = G();
                    // The remembered values are raised along with the hearts, so a heart lost
                    // later in this same frame is still seen as a drop.
                    for (auto& h : state().hartslives) h->alpha = 1;
                    lastHearts_.assign(3, 1.0f);
                    g3.gameActive = state().gameIsActive = state().movementAllowed = true;
                    state().gameOverCalled = false;
                    game::selectOnLayers(state(), "run");
                    note("continue", std::to_string(losses_));
                });
    };
    state().gameWon = [this, alive] {
        if (alive.expired()) return;
        state().gameIsActive = false;
        state().gameOverCalled = true;
        state().movementAllowed = false;
        // A win also stops the move timer, and no continue is planned.
        state().moveTimer.cancel();
        state().moveTimer = {};
        note("win");
    };
}

void RunSession::startScene() {
    engine().physics().setGravity(0, 30);
    engine().scenes().gotoScene("scenes.game");
    // One frame is run before the scene is asked for. The session's frame count therefore does not
    // start at 0.
    harness_->step(1);
    if (auto* sc = scene()) sc->setRetiresPassedEnemies(options_.retirePassedEnemies);
    controller_ = engine().modules().require<game::ControllerModule>(game::ControllerModule::kName);
    lastHearts_.clear();
    // The alphas at the start are the base that observe compares with. They come from the scene,
    // so there can be more or fewer than three.
    for (auto& h : state().hartslives) lastHearts_.push_back(h ? h->alpha : 0);
    // Note losses and wins, then let the scene's own handling go on.
    std::weak_ptr<bool> alive = alive_;
    // The scene's handlers are copied before they are replaced. They are called even when the
    // session is gone; only the note is skipped.
    auto over = state().gameOver, won = state().gameWon;
    state().gameOver = [this, alive, over] {
        if (!alive.expired()) note("death");
        if (over) over();
    };
    state().gameWon = [this, alive, won] {
        if (!alive.expired()) note("win");
        if (won) won();
    };
}

void RunSession::note(const std::string& what, const std::string& detail) {
    trace_.events.push_back({frame(), what, detail});
}

void RunSession::observe() {
    // A landing is the change of the jump count from above 0 back to 0; lastJumps_ must be updated
    // after this test.
    if (state().countjumps == 0 && lastJumps_ > 0) note("land");
    lastJumps_ = state().countjumps;
    if (state().herostar != lastStar_) note(state().herostar ? "star" : "star-end");
    lastStar_ = state().herostar;
    for (std::size_t i = 0; i < pickups_.size(); ++i) {
        // A pickup counts as taken when its object is destroyed or marked removed, whatever the
        // cause. Clearing the name makes sure it is noted once.
        auto o = pickups_[i].lock();
        if (!pickups_[i].expired() && o && !o->removed()) continue;
        if (!pickupNames_[i].empty()) note("pickup", pickupNames_[i]);
        pickupNames_[i].clear();
    }
    for (auto& w : enemies_) {
        auto e = w.lock();
        if (!e) continue;
        if (e->name.empty()) {  // a stomped enemy loses its collision name
            note("stomp", e->type);
            // Letting go of the enemy keeps the stomp from being noted again. An enemy that was
            // simply destroyed is passed over above.
            w.reset();
        }
    }
    // Both sizes bound the loop, as the two lists can differ in length. An empty heart entry
    // counts as full, and hearts are numbered from 1 in the trace.
    for (std::size_t i = 0; i < state().hartslives.size() && i < lastHearts_.size(); ++i) {
        const float a = state().hartslives[i] ? state().hartslives[i]->alpha : 1;
        if (a < lastHearts_[i]) note("heart", std::to_string(i + 1));
        lastHearts_[i] = a;
    }
}

void RunSession::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // One frame at a time: in a longer step, a landing followed by a new jump would look like
        // no change.
        harness_->step(1);
        observe();
    }
}

bool RunSession::runUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before each step and once more after the last, so a maxFrames of 0 still checks
        // the condition.
        if (pred()) return true;
        step(1);
    }
    return pred();
}

void RunSession::touchJump(engine::TouchPhase phase) {
    auto& g = G();
    // The middle of the jump area, low on the screen, clear of every button.
    engine().input().injectTouch(phase, g.cx, g.bottom - 60);
}

void RunSession::tap() {
    const int before = state().countjumps;
    note("tap");
    touchJump(engine::TouchPhase::Began);
    // Steps the harness directly so that the jump or the refusal is noted ahead of what observe
    // finds in the same frame. A count going from 0 to 1 gives "jump 1"; no rise gives "refused".
    // With the release, a tap takes two frames.
    harness_->step(1);
    if (state().countjumps > before) note("jump", std::to_string(state().countjumps));
    else note("refused");
    observe();
    touchJump(engine::TouchPhase::Ended);
    step(1);
}

void RunSession::pressStar() {
    // Without a button no frame passes and nothing is noted.
    if (!state().starButton) return;
    note("press-star");
    engine().input().injectTouch(engine::TouchPhase::Began, state().starButton->x(), state().starButton->y());
    step(1);
    engine().input().injectTouch(engine::TouchPhase::Ended, state().starButton->x(), state().starButton->y());
    step(1);
}

bool RunSession::continueShown() const {
    const auto& b = state().continuegameBtn;
    return options_.runScene && b && !b->removed() && b->alpha == 1;
}

void RunSession::pressContinue() {
    if (!continueShown()) return;
    // Worked out once, before the press, because the button may be gone by the time of the
    // release.
    const engine::Vec2 c = engine::Harness::centreOf(*state().continuegameBtn);
    note("press-continue");
    engine().input().injectTouch(engine::TouchPhase::Began, c.x, c.y);
    step(1);
    engine().input().injectTouch(engine::TouchPhase::Ended, c.x, c.y);
    step(1);
    // The press alone proves nothing; a continue is noted only if the game is running again.
    if (state().gameIsActive && !state().gameOverCalled) note("continue");
}

void RunSession::finish() {
    // Set before the work below, so a second call, such as the one from the destructor, returns at
    // once.
    if (finished_) return;
    finished_ = true;
    // The pending continue would otherwise still call back into this session.
    continueTimer_.cancel();
    if (!engine::Engine::exists()) return;
    if (options_.runScene && engine().modules().defined("scenes.game") && !controller_) return;
    // The controller is destroyed first, while its module is still held. Then the cache entry and
    // this session's own reference go, and physics stops last.
    if (controller_) controller_->destroy();
    engine().modules().drop(game::ControllerModule::kName);
    controller_.reset();
    engine().physics().stop();
}

}  // namespace player
