// Scene changes: the order of the handlers, effects that are not transitions, requests made during
// a change, removal from a scene's own handler, and objects outside the scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "engine/timers.h"
#include "engine/transitions.h"

using engine::Harness;
using engine::SceneEffect;
using engine::SceneEvent;

namespace {

// Every scene of these tests logs its load and each handler; a hook lets a test act in one.
struct World {
    // Entries read as tag, space, event, such as "b show will", in the order the handlers ran.
    // Scenes share the one list, so a comparison shows how the handlers of the old and the new
    // scene interleave.
    std::vector<std::string> log;
    std::map<std::string, std::function<void(const std::string& what)>> hooks;  // by "<scene> <what>"
};
// Set in SetUp and cleared in TearDown. Scenes are built by a factory that is given only a tag, so
// this is how they reach the log and hooks of the running test. note() uses it unchecked, so
// handlers must run between those two calls.
World* g_world = nullptr;

class LoggingScene : public engine::Scene {
public:
    // A "load" entry marks a new object, which is how the tests tell a fresh load from a scene
    // that was kept. A hook on "load" runs inside this constructor, before make_shared has
    // returned, so no shared_ptr owns the scene yet.
    explicit LoggingScene(std::string tag) : tag_(std::move(tag)) { note("load"); }

    void create(const SceneEvent&) override { note("create"); }
    void show(const SceneEvent& e) override { note(std::string("show ") + scenePhaseName(e.phase)); }
    void hide(const SceneEvent& e) override { note(std::string("hide ") + scenePhaseName(e.phase)); }
    void destroy(const SceneEvent&) override { note("destroy"); }

private:
    // The entry is written before the hook runs, so whatever the hook sets off is logged after its
    // cause. The key is the whole entry ("a hide did"), while the hook receives only the part
    // after the tag ("hide did"). A hook stays in the map and runs again each time its entry
    // recurs.
    void note(const std::string& what) {
        g_world->log.push_back(tag_ + " " + what);
        if (auto it = g_world->hooks.find(tag_ + " " + what); it != g_world->hooks.end()) it->second(what);
    }
    std::string tag_;
};

class ScenesTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_world = &world;
        for (const char* tag : {"a", "b", "c"}) {
            std::string t = tag;
            // The lambda copies t, since the factory is called long after this loop turn has
            // ended. Each call makes a new scene.
            h->scenes().defineFactory("scenes." + t, [t] { return std::make_shared<LoggingScene>(t); });
        }
    }
    void TearDown() override { g_world = nullptr; }
    // With the defaults the change has no effect to wait for, and one step runs it from "hide
    // will" to "show did".
    void go(const std::string& tag, SceneEffect e = SceneEffect::none, int64_t ms = 0) {
        h->scenes().gotoScene("scenes." + tag, e, ms);
    }
    // Empties the log as it returns it, so each expectation covers only what happened since the
    // previous call.
    std::vector<std::string> takeLog() { return std::exchange(world.log, {}); }
    // The parent of a scene's view is what an effect fades or slides; the view itself stays
    // untouched. The scene must be loaded, as the result of loaded() is dereferenced here.
    engine::Group& holderOf(const std::string& tag) {
        return *h->scenes().loaded("scenes." + tag)->view().parent();
    }

    World world;
    Harness h;
};

TEST_F(ScenesTest, FadeRunsTheHandlersInOrderAroundTheEffect) {
    go("a");
    h.step();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a load", "a create", "a show will", "a show did"}));
    EXPECT_EQ(h->scenes().currentName(), "scenes.a");

    go("b", SceneEffect::fade, 200);
    h.step();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a hide will", "b load", "b create", "b show will"}));
    EXPECT_TRUE(h->scenes().effectRunning());
    h.step(2);  // 50 ms: the old view is fading out, the new one not yet in
    // The frame that starts the change counts as the first, so 1 + 2 frames have run. The old view
    // has the first 100 ms of the 200 to fade out: 1 - 50/100 = 0.5.
    EXPECT_FLOAT_EQ(holderOf("a").alpha, 0.5f);
    EXPECT_EQ(holderOf("b").alpha, 0.0f);
    EXPECT_EQ(h->scenes().loaded("scenes.a")->view().alpha, 1.0f);  // the views keep their own alpha
    h.step(6);                                                      // 150 ms
    EXPECT_EQ(holderOf("a").alpha, 0.0f);
    // Nine frames are 150 ms, 50 ms into the half that belongs to the new view: 50/100 = 0.5.
    EXPECT_FLOAT_EQ(holderOf("b").alpha, 0.5f);
    h.step(2);  // 11 frames after the change: not done yet
    EXPECT_TRUE(takeLog().empty());
    h.step();  // 12 frames: 200 ms
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a hide did", "b show did"}));
    EXPECT_EQ(holderOf("b").alpha, 1.0f);
    EXPECT_FALSE(holderOf("a").isVisible);
}

TEST_F(ScenesTest, SlideLeftMovesTheNewViewInFromTheRight) {
    go("a");
    h.step();
    go("b", SceneEffect::slideLeft, 400);
    h.step(13);  // about 200 ms
    double w = h->screen().acw;
    // 13 of 24 frames are a little past the middle, so the position is compared within a twentieth
    // of the width.
    EXPECT_NEAR(holderOf("b").x(), w / 2, w / 20);
    EXPECT_NEAR(holderOf("a").x(), -w / 2, w / 20);
    EXPECT_EQ(h->scenes().loaded("scenes.b")->view().x(), 0);
    h.step(12);
    EXPECT_EQ(holderOf("b").x(), 0);
}

TEST_F(ScenesTest, ARequestDuringAChangeRunsAfterIt) {
    go("a");
    h.step();
    takeLog();
    go("b", SceneEffect::fade, 200);
    h.step(3);
    go("c", SceneEffect::fade, 100);
    go("b");  // the scene being entered: dropped, c stays asked for
    // Long enough for both changes: 9 frames are left of the first fade, and the second takes 6.
    h.step(20);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a hide will", "b load", "b create", "b show will",
                                                   "a hide did", "b show did", "b hide will", "c load",
                                                   "c create", "c show will", "b hide did", "c show did"}));
    EXPECT_EQ(h->scenes().currentName(), "scenes.c");
    go("c");  // the current scene: nothing happens
    h.step(2);
    EXPECT_TRUE(takeLog().empty());
}

TEST_F(ScenesTest, OnlyTheLatestWaitingRequestIsKept) {
    go("a");
    h.step();
    go("b", SceneEffect::fade, 200);
    h.step();
    go("c");
    // Replaces the waiting request for c. The scene being left may be asked for again, unlike the
    // one being entered.
    go("a");
    h.step(20);
    EXPECT_EQ(h->scenes().currentName(), "scenes.a");
    EXPECT_FALSE(h->scenes().loaded("scenes.c"));
}

TEST_F(ScenesTest, CancellingEveryTransitionLeavesTheEffectAlone) {
    go("a");
    h.step();
    // Cancels at the moment the change starts; the second cancelAll below comes in the middle of
    // the effect.
    world.hooks["b show will"] = [&](const std::string&) { h->transitions().cancelAll(); };
    go("b", SceneEffect::fade, 200);
    h.step(6);
    h->transitions().cancelAll();
    // Eleven of the 12 frames have run, so the effect must still be going; the next step ends it
    // on time.
    h.step(5);
    EXPECT_TRUE(h->scenes().effectRunning());
    EXPECT_GT(holderOf("b").alpha, 0.0f);
    h.step();
    EXPECT_FALSE(h->scenes().effectRunning());
    EXPECT_EQ(h->scenes().currentName(), "scenes.b");
}

TEST_F(ScenesTest, ASceneRemovedInItsOwnHideDidIsDestroyedAndLoadsAfresh) {
    world.hooks["a hide did"] = [&](const std::string&) { h->scenes().removeScene("scenes.a"); };
    go("a");
    h.step();
    // Weak references, so that the test does not itself keep the scene or its view alive.
    std::weak_ptr<engine::Scene> firstA = h->scenes().loaded("scenes.a");
    engine::WeakObject aView = h->scenes().loaded("scenes.a")->viewRef();
    go("b", SceneEffect::fade, 100);
    h.step(8);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a load", "a create", "a show will", "a show did",
                                                   "a hide will", "b load", "b create", "b show will",
                                                   "a hide did", "a destroy", "b show did"}));
    EXPECT_FALSE(h->modules().isLoaded("scenes.a"));
    EXPECT_TRUE(firstA.expired());
    EXPECT_TRUE(aView.expired() || aView.lock()->removed());
    // The "a load" entry expected below proves that the factory was called again.
    go("a");
    h.step();
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"b hide will", "a load", "a create", "a show will",
                                                   "b hide did", "a show did"}));
}

// After a change the pictures only the scene that went showed are let go; those of a scene that
// stays loaded (hidden) are kept.
TEST_F(ScenesTest, AChangeReleasesThePicturesOfTheSceneThatWent) {
    const std::string removedPicture = "graphics/menugfx/blueButton.png";
    const std::string keptPicture = "graphics/menugfx/greenBtn.png";
    auto picture = [&](const std::string& tag, const std::string& file) {
        // tag and file are copied because the hook runs after picture() has returned.
        world.hooks[tag + " create"] = [this, tag, file](const std::string&) {
            engine::newImage(&h->scenes().loaded("scenes." + tag)->view(), file);
        };
    };
    picture("a", removedPicture);
    picture("b", keptPicture);
    world.hooks["a hide did"] = [&](const std::string&) { h->scenes().removeScene("scenes.a"); };
    go("a");
    h.step();
    // Held weakly, so the texture lives on only if something other than this test still owns it.
    std::weak_ptr<engine::Texture> removed = h->renderer().texture(removedPicture);
    ASSERT_FALSE(removed.lock()->placeholder());
    go("b");
    h.step();
    std::weak_ptr<engine::Texture> kept = h->renderer().texture(keptPicture);
    EXPECT_TRUE(removed.expired());
    // This hides b, which stays loaded, so its picture must survive the change.
    go("c");
    h.step();
    EXPECT_FALSE(kept.expired());
}

TEST_F(ScenesTest, RemovingTheShowingSceneWaitsForItsHide) {
    // A scene that asks for the next one and removes itself at once, from its own show "did".
    world.hooks["a show did"] = [&](const std::string&) {
        // Both calls are made while a is still showing. The removal is put off, so "a destroy"
        // comes after "a hide did" in the next frame's change.
        go("b");
        h->scenes().removeScene("scenes.a");
    };
    go("a");
    h.step(2);
    EXPECT_EQ(takeLog(), (std::vector<std::string>{"a load", "a create", "a show will", "a show did",
                                                   "a hide will", "b load", "b create", "b show will",
                                                   "a hide did", "a destroy", "b show did"}));
    EXPECT_FALSE(h->modules().isLoaded("scenes.a"));
}

TEST_F(ScenesTest, AnUnknownSceneGivesALogLineAndNoChange) {
    std::vector<std::string> lines;
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    go("a");
    h.step();
    h->scenes().gotoScene("scenes.nowhere", SceneEffect::fade, 200);
    h.step(20);
    // The sink refers to the local vector, so it is taken out before that vector goes away.
    engine::setLogSink(nullptr);
    EXPECT_EQ(h->scenes().currentName(), "scenes.a");
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("scenes.nowhere") != std::string::npos;
    }));
}

TEST_F(ScenesTest, TouchesTimersAndTransitionsGoOnDuringAnEffect) {
    go("a");
    h.step();
    int aTaps = 0, bTaps = 0, ticks = 0;
    auto button = [](engine::Group& view, int& count) {
        auto o = std::make_shared<engine::DisplayObject>();
        o->setSize(100, 100);
        o->setPosition(200, 200);
        o->onTouch = [&count](const engine::TouchEvent& e) {
            if (e.phase == engine::TouchPhase::Began) ++count;
            return true;
        };
        view.insert(o);
    };
    button(h->scenes().loaded("scenes.a")->view(), aTaps);
    world.hooks["b create"] = [&](const std::string&) {
        button(h->scenes().loaded("scenes.b")->view(), bTaps);
    };
    // Made after the first step, so ticks counts the frames from here on.
    h->timers().every(1, [&](const engine::TimerEvent&) { ++ticks; });
    auto faded = engine::newGroup();
    faded->alpha = 0;
    h->transitions().to(faded, engine::TransitionSpec().toAlpha(1).over(100));
    go("b", SceneEffect::fade, 400);
    h.step();
    h.tap(200, 200);  // the incoming view is on top and takes touches while still invisible
    EXPECT_EQ(bTaps, 1);
    h.step(4);
    // One step, two frames run by the tap and four more steps make 7. By then the 100 ms
    // transition (6 frames) is over, while the 400 ms effect (24 frames) is not.
    EXPECT_EQ(ticks, 7);
    EXPECT_EQ(faded->alpha, 1.0f);
    EXPECT_TRUE(h->scenes().effectRunning());
}

TEST_F(ScenesTest, ObjectsMadeOutsideScenesLieBelowThemUntilTheFirstChange) {
    auto early = engine::newGroup();
    engine::GroupRef madeAtLoad;
    // Runs within the first change, while a is being constructed. Its group already lands in the
    // upper layer, so the switch of layers comes before the scene's own code runs.
    world.hooks["a load"] = [&](const std::string&) { madeAtLoad = engine::newGroup(); };
    go("a");
    h.step();
    auto late = engine::newGroup();
    EXPECT_EQ(early->parent(), &h->belowLayer());
    EXPECT_EQ(madeAtLoad->parent(), &h->aboveLayer());
    EXPECT_EQ(late->parent(), &h->aboveLayer());
}

}  // namespace
