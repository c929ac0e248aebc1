// Touches and keys: letter-box mapping, hit testing front to back with alpha and visibility,
// propagation, per-finger focus, and the global key listeners.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/input.h"
#include "engine/testing.h"

using engine::Harness;
using engine::ObjectRef;
using engine::TouchEvent;
using engine::TouchPhase;

namespace {

// A 100 × 100 square centred at (x, y) whose handler logs "<name>:<phase>" and consumes or not.
struct Log {
    // One entry per handler call, in the order of the calls. The handlers keep a reference to this
    // object, so it must be alive whenever a touch is delivered.
    std::vector<std::string> lines;
};
// The handler copies the name and the consume flag but refers to the caller's log. Tests that need
// other behaviour replace onTouch on the returned object, which drops this logging too.
ObjectRef square(engine::Group& parent, const std::string& name, double x, double y, Log& log,
                 bool consume = true) {
    auto o = std::make_shared<engine::DisplayObject>();
    o->name = name;
    o->setSize(100, 100);
    o->setPosition(x, y);
    o->onTouch = [&log, name, consume](const TouchEvent& e) {
        log.lines.push_back(name + ":" + toString(e.phase));
        return consume;
    };
    parent.insert(o);
    return o;
}

TEST(Screen, LetterBoxMetrics) {
    struct Case {
        int w, h;
        double left, top, right, bottom, acw, ach;
    };
    // The content is 960 × 640 points, scaled by the smaller of the two ratios, and the spare room
    // is split evenly between both sides. For 1920 × 960 the ratios are 2 and 1.5; at 1.5 the
    // window is 1280 points wide, 320 too many, so left is -160 and right is 1120. For 1024 × 768
    // the height has 80 points to spare, 40 above and 40 below.
    const Case cases[] = {
        {960, 640, 0, 0, 960, 640, 960, 640},
        {1920, 960, -160, 0, 1120, 640, 1280, 640},
        {1024, 768, 0, -40, 960, 680, 960, 720},
        {480, 320, 0, 0, 960, 640, 960, 640},
    };
    for (const Case& c : cases) {
        auto m = engine::ScreenMetrics::letterbox(c.w, c.h);
        EXPECT_DOUBLE_EQ(m.left, c.left) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.top, c.top) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.right, c.right) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.bottom, c.bottom) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.acw, c.acw) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(m.ach, c.ach) << c.w << "x" << c.h;
        // The window's corner pixels must map to the outer edges of the bands, not to the corners
        // of the 960 × 640 area.
        engine::Vec2 corner = m.pixelToContent(0, 0);
        EXPECT_DOUBLE_EQ(corner.x, c.left);
        EXPECT_DOUBLE_EQ(corner.y, c.top);
        engine::Vec2 far = m.pixelToContent(c.w, c.h);
        EXPECT_DOUBLE_EQ(far.x, c.right);
        EXPECT_DOUBLE_EQ(far.y, c.bottom);
    }
}

TEST(Touch, AlphaAndVisibilityDecideWhoTakesATouch) {
    struct Case {
        const char* what;
        float ownAlpha, groupAlpha;
        bool visible;
        bool takes;
    };
    // Only an effective alpha of zero lets a touch through: 0.01 still takes it, and so do 0.5 and
    // 0.5, which multiply to 0.25. A zero on the group counts for its children as well.
    const Case cases[] = {
        {"alpha 0", 0.0f, 1.0f, true, false},    {"child of an alpha-0 group", 1.0f, 0.0f, true, false},
        {"alpha 0.01", 0.01f, 1.0f, true, true}, {"half-lit in a half-lit group", 0.5f, 0.5f, true, true},
        {"hidden", 1.0f, 1.0f, false, false},
    };
    for (const Case& c : cases) {
        Harness h;
        Log log;
        // This group is made first and so lies behind the next one. It catches the touch whenever
        // "top" does not, so each case logs exactly one line.
        square(*engine::newGroup(), "below", 200, 200, log);
        auto g = engine::newGroup();
        g->alpha = c.groupAlpha;
        auto top = square(*g, "top", 200, 200, log);
        top->alpha = c.ownAlpha;
        top->isVisible = c.visible;
        h.touch(TouchPhase::Began, 200, 200);
        ASSERT_EQ(log.lines.size(), 1u) << c.what;
        EXPECT_EQ(log.lines[0], c.takes ? "top:began" : "below:began") << c.what;
    }
}

TEST(Touch, FrontToBackUntilAHandlerConsumesAndGroupsHearTheirChildren) {
    Harness h;
    Log log;
    auto back = engine::newGroup();
    square(*back, "jumpArea", 300, 300, log);
    // The later group lies in front, so its child is asked first. As "text" does not consume the
    // touch, it goes up to the group's own handler, and as that returns false too, on to
    // "jumpArea" in the group behind.
    auto hud = engine::newGroup();
    hud->onTouch = [&log](const TouchEvent& e) {
        log.lines.push_back(std::string("hud:") + toString(e.phase));
        return false;
    };
    square(*hud, "text", 300, 300, log, false);              // does not consume: goes on
    auto plain = std::make_shared<engine::DisplayObject>();  // no handler: never blocks
    plain->setSize(400, 400);
    plain->setPosition(300, 300);
    // The frontmost group holds only an object without a handler, which covers the spot and still
    // must not stop the touch. The stage keeps the group alive, as nothing here holds on to it.
    engine::newGroup()->insert(plain);

    h.touch(TouchPhase::Began, 300, 300);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"text:began", "hud:began", "jumpArea:began"}));
    log.lines.clear();
    h.touch(TouchPhase::Ended, 500, 500);  // nothing there
    EXPECT_TRUE(log.lines.empty());
}

TEST(Touch, StageLayersAreTestedOverlayAboveScenesBelow) {
    Harness h;
    Log log;
    // No square consumes, so the one touch passes through all four layers and the log shows their
    // full order. They are filled from bottom to top, the reverse of the order expected.
    square(h->belowLayer(), "below", 100, 100, log, false);
    square(h->sceneLayer(), "scene", 100, 100, log, false);
    square(h->aboveLayer(), "above", 100, 100, log, false);
    square(h->overlayLayer(), "overlay", 100, 100, log, false);
    h.touch(TouchPhase::Began, 100, 100);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"overlay:began", "above:began", "scene:began", "below:began"}));
}

TEST(Touch, RotatedAndScaledObjectsAreHitWhereTheyAreDrawn) {
    Harness h;
    Log log;
    auto g = engine::newGroup();
    g->setPosition(100, 0);
    auto o = square(*g, "bar", 400, 300, log);
    // Turned, the bar covers x from 490 to 510 and y from 200 to 400. The touch at (500, 390) hits
    // only because of the turn, and the one at (590, 300) would hit only without it, so a test
    // against the unturned box fails on both.
    o->setSize(200, 20);
    o->rotation = 90;  // now 20 wide and 200 high, centred at (500, 300)
    h.touch(TouchPhase::Began, 500, 390);
    h.touch(TouchPhase::Ended, 590, 300);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"bar:began"}));
}

TEST(Touch, FocusKeepsTheFingerOnItsObject) {
    Harness h;
    Log log;
    auto g = engine::newGroup();
    square(*g, "under", 500, 300, log);
    auto button = square(*g, "button", 200, 300, log);
    // This replaces the handler that square() set. It logs the current x and the x where the
    // finger went down, which must stay 200 through the whole gesture.
    button->onTouch = [&](const TouchEvent& e) {
        log.lines.push_back(std::string("button:") + toString(e.phase) + "@" + std::to_string(int(e.x)) +
                            "," + std::to_string(int(e.xStart)));
        // Focus is taken when the finger goes down and given back when it is lifted. In between,
        // touches of this finger skip hit testing, so the move to x = 500 does not reach "under",
        // although that square lies there.
        if (e.phase == TouchPhase::Began) h->input().setFocus(e.target, e.finger);
        if (e.phase == TouchPhase::Ended) h->input().setFocus(nullptr, e.finger);
        return true;
    };
    h.touch(TouchPhase::Began, 200, 300);
    h.touch(TouchPhase::Moved, 500, 300);  // over another object: still the button's
    h.touch(TouchPhase::Ended, 500, 300);
    h.touch(TouchPhase::Began, 500, 300);  // the finger is free again
    EXPECT_EQ(log.lines, (std::vector<std::string>{"button:began@200,200", "button:moved@500,200",
                                                   "button:ended@500,200", "under:began"}));
}

TEST(Touch, EachFingerHasItsOwnFocusAndARemovedOwnerLetsGo) {
    Harness h;
    Log log;
    auto g = engine::newGroup();
    auto keeper = [&](const std::string& name) {
        // The name is captured by copy because it is a parameter of keeper and is gone once keeper
        // returns; h and log live in the test and can be held by reference.
        return [&, name](const TouchEvent& e) {
            log.lines.push_back(name + ":" + toString(e.phase) + ":" + std::to_string(e.finger));
            if (e.phase == TouchPhase::Began) h->input().setFocus(e.target, e.finger);
            return true;
        };
    };
    auto left = square(*g, "left", 100, 300, log);
    auto right = square(*g, "right", 800, 300, log);
    left->onTouch = keeper("left");
    right->onTouch = keeper("right");
    h->input().injectTouch(TouchPhase::Began, 100, 300, 1);
    h->input().injectTouch(TouchPhase::Began, 800, 300, 2);
    h.step();
    // The fingers swap places, so hit testing alone would give each move to the wrong square.
    // Injected touches wait in a queue until the next step.
    h->input().injectTouch(TouchPhase::Moved, 800, 300, 1);
    h->input().injectTouch(TouchPhase::Moved, 100, 300, 2);
    h.step();
    right->removeSelf();
    // Finger 2 lifts at x = 100, where "left" stands, so "left" hears of it without ever having
    // owned that finger. Finger 1 lifts at x = 800 and still goes to its owner.
    h->input().injectTouch(TouchPhase::Ended, 100, 300, 2);  // its owner is gone: hit testing again
    h->input().injectTouch(TouchPhase::Ended, 800, 300, 1);
    h.step();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"left:began:1", "right:began:2", "left:moved:1",
                                                   "right:moved:2", "left:ended:2", "left:ended:1"}));
    // The handlers here never give their focus back, so it is the end of the touch itself that
    // frees the finger.
    EXPECT_EQ(h->input().focus(1), nullptr);
}

TEST(Touch, TakingAFingerOverCancelsItForThePreviousOwner) {
    Harness h;
    Log log;
    auto g = engine::newGroup();
    auto list = square(*g, "list", 300, 300, log);
    // Both squares cover the same place and the button, inserted later, is in front. Hit testing
    // would thus always find the button first, and the list can hear a touch only through focus.
    auto button = square(*g, "button", 300, 300, log);
    list->onTouch = [&](const TouchEvent& e) {
        log.lines.push_back(std::string("list:") + toString(e.phase));
        return true;
    };
    button->onTouch = [&](const TouchEvent& e) {
        log.lines.push_back(std::string("button:") + toString(e.phase));
        if (e.phase == TouchPhase::Began) h->input().setFocus(e.target, e.finger);
        // This call comes while the finger is passing to the list, and it must not undo that. If
        // it cleared the new owner, the move to y = 340 would be hit tested and land on the button
        // again instead of giving "list:moved".
        if (e.phase == TouchPhase::Cancelled)
            h->input().setFocus(nullptr, e.finger);  // lets go, as owners do
        // The move that hands the finger over is still the button's own; the list hears from the
        // next one on, after the button has been told "cancelled".
        if (e.phase == TouchPhase::Moved) h->input().setFocus(list.get(), e.finger);
        return true;
    };
    h.touch(TouchPhase::Began, 300, 300);
    h.touch(TouchPhase::Moved, 300, 320);
    h.touch(TouchPhase::Moved, 300, 340);
    h.touch(TouchPhase::Ended, 300, 340);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"button:began", "button:moved", "button:cancelled",
                                                   "list:moved", "list:ended"}));
}

TEST(Touch, WindowEventsArriveInContentCoordinates) {
    engine::Engine::Options o = Harness::defaultOptions();
    o.windowWidth = 1920;
    o.windowHeight = 960;
    Harness h(o);
    // SDL's event queue must be running before SDL_PushEvent can deliver anything; the
    // SDL_QuitSubSystem at the end of the test is the counterpart.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    std::vector<std::string> got;
    auto target = std::make_shared<engine::DisplayObject>();
    target->setSize(20, 20);
    target->setPosition(-150, 10);  // in the left band
    target->onTouch = [&](const TouchEvent& e) {
        got.push_back(std::string(toString(e.phase)) + "@" + std::to_string(int(e.x)) + "," +
                      std::to_string(int(e.y)));
        return true;
    };
    engine::newGroup()->insert(target);
    // Builds a left-button mouse event at a window pixel. A which of 0 is an ordinary mouse,
    // unlike SDL_TOUCH_MOUSEID, which marks mouse events that SDL makes up from touches.
    auto push = [](Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    };
    // 15 / 1.5 - 160 = -150 across and 15 / 1.5 = 10 down, the middle of the target. The release
    // at 18 gives 12 - 160 = -148, still inside, as the target reaches from -160 to -140.
    push(SDL_MOUSEBUTTONDOWN, 15, 15);  // 1.5 pixels a point, 160 points of band
    push(SDL_MOUSEBUTTONUP, 18, 15);
    h.step();
    EXPECT_EQ(got, (std::vector<std::string>{"began@-150,10", "ended@-148,10"}));

    // Resized by hand: the layout stays, its picture is fitted into the new window (0.8 pixels a
    // point, 1024 × 512 between bands of 128 above and below), and clicks follow the picture.
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    // For this window event data1 is the new width and data2 the new height, in that order.
    resize.window.data1 = 1024;
    resize.window.data2 = 768;
    SDL_PushEvent(&resize);
    h.step();
    EXPECT_DOUBLE_EQ(h->screen().left, -160);
    EXPECT_DOUBLE_EQ(h->screen().top, 0);
    EXPECT_DOUBLE_EQ(h->view().scale, 0.8);
    EXPECT_DOUBLE_EQ(h->view().pictureY, 128);
    // Above the screen of the start: not in the picture, so not touched from the band either.
    auto above = std::make_shared<engine::DisplayObject>();
    // This object covers y from -50 to -10. Pixel (8, 100) would map to (-150, -35), inside it, so
    // the object would log a line if clicks in the band were passed on.
    above->setSize(40, 40);
    above->setPosition(-150, -30);
    above->onTouch = [&](const TouchEvent&) {
        got.push_back("above the screen");
        return true;
    };
    engine::newGroup()->insert(above);
    got.clear();
    push(SDL_MOUSEBUTTONDOWN, 8, 100);  // in the band above the picture: nothing shown there
    push(SDL_MOUSEBUTTONUP, 8, 100);
    // The picture starts at pixel row 128, so y is (136 - 128) / 0.8 = 10, and x is 8 / 0.8 - 160
    // = -150. The release at 12 gives 15 - 160 = -145.
    push(SDL_MOUSEBUTTONDOWN, 8, 136);  // on the target
    push(SDL_MOUSEBUTTONUP, 12, 136);
    // A finger gives its place as a share of the window's width and height.
    auto finger = [](Uint32 type, double x, double y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = 1;
        // SDL gives finger positions from 0 to 1, so pixels are divided by the size of the resized
        // window. Row 140 then comes out as (140 - 128) / 0.8 = 15, and row 100 falls in the band
        // like the click there.
        e.tfinger.x = static_cast<float>(x / 1024);
        e.tfinger.y = static_cast<float>(y / 768);
        SDL_PushEvent(&e);
    };
    finger(SDL_FINGERDOWN, 8, 100);
    finger(SDL_FINGERUP, 8, 100);
    finger(SDL_FINGERDOWN, 8, 140);
    finger(SDL_FINGERUP, 8, 140);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // One step takes in the whole queue in order: clicks, fingers, then the quit. The quit only
    // sets a flag to be asked for, and the touches pushed before it are still delivered.
    h.step();
    EXPECT_EQ(got,
              (std::vector<std::string>{"began@-150,10", "ended@-145,10", "began@-150,15", "ended@-150,15"}));
    EXPECT_TRUE(h->quitRequested());
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST(Keys, NamesOfTheKeysTheGameKnows) {
    struct Case {
        int code;
        const char* name;
    };
    // Two keys can share a name, so a listener compares with "back" or "menu" once and need not
    // know the key codes. A key outside the known set gives an empty name.
    const Case cases[] = {{SDLK_ESCAPE, "back"},
                          {SDLK_AC_BACK, "back"},
                          {SDLK_F1, "menu"},
                          {SDLK_MENU, "menu"},
                          {SDLK_VOLUMEUP, "volumeUp"},
                          {SDLK_VOLUMEDOWN, "volumeDown"},
                          {SDLK_a, "a"},
                          {SDLK_7, "7"},
                          {SDLK_F5, ""}};
    for (const Case& c : cases) EXPECT_EQ(engine::Input::keyName(c.code), c.name) << c.code;
}

TEST(Keys, ListenersConsumeOrLetTheKeyPassOn) {
    Harness h;
    std::vector<std::string> seen;
    auto& input = h->input();
    // The id is declared before the listener exists because the lambda refers to it and reads it
    // only when a key arrives, after addKeyListener has returned it.
    int64_t first = 0;
    first = input.addKeyListener([&](const engine::KeyEvent& e) {
        seen.push_back("first " + e.keyName + " " + toString(e.phase));
        // The removal happens during the "x down" dispatch, which must still reach the second
        // listener. From "x up" on, only the second one is called.
        if (e.keyName == "x") input.removeKeyListener(first);  // removes itself while dispatching
        // Volume keys go on to the operating system.
        return !(e.keyName == "volumeUp" || e.keyName == "volumeDown") && e.keyName != "x";
    });
    input.addKeyListener([&](const engine::KeyEvent& e) {
        seen.push_back("second " + e.keyName + " " + toString(e.phase));
        // It consumes nothing but "x". It never hears "back", as the listener added before it is
        // asked first and consumes that key.
        return e.keyName == "x";
    });
    h.keyPress("back");
    // Only the press is sent, without a release, so one entry is expected in the list of passed-on
    // keys.
    h.keyDown("volumeUp");
    h.keyPress("x");
    h.keyPress("x");
    EXPECT_EQ(seen, (std::vector<std::string>{"first back down", "first back up", "first volumeUp down",
                                              "second volumeUp down", "first x down", "second x down",
                                              "second x up", "second x down", "second x up"}));
    // A key is passed on only when no listener consumed it. That holds for "volumeUp" alone:
    // "back" was taken by the first listener and each "x" by the second. The entry is still there
    // after the later key presses.
    ASSERT_EQ(input.passedOnKeys().size(), 1u);
    EXPECT_EQ(input.passedOnKeys()[0].keyName, "volumeUp");
    EXPECT_EQ(input.passedOnKeys()[0].phase, engine::KeyPhase::Down);
}

}  // namespace
