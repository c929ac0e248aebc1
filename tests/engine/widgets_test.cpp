// Buttons and scroll views, driven through real hit testing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/shapes.h"
#include "engine/testing.h"
#include "engine/widgets.h"

using engine::Harness;
using engine::TouchPhase;

namespace {

struct Pressed {
    std::vector<std::string> events;
    int releases = 0;
};

engine::ButtonRef makeButton(engine::Group* parent, Pressed& p, double x, double y) {
    engine::ButtonOptions o;
    o.id = "ok";
    o.width = 100;
    o.height = 50;
    o.label = "OK";
    o.onRelease = [&p](const engine::TouchEvent&) { ++p.releases; };
    o.onEvent = [&p](const engine::TouchEvent& e) {
        p.events.push_back(toString(e.phase) + (e.target ? ":" + e.target->id : std::string()));
    };
    auto b = engine::newButton(parent, std::move(o));
    b->setPosition(x, y);
    return b;
}

TEST(Button, EndedOnlyWhenReleasedOverIt) {
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> moves;
        double endX, endY;
        std::vector<std::string> events;
        int releases;
    };
    const Case cases[] = {
        {"released on it", {}, 410, 305, {"began:ok", "ended:ok"}, 1},
        {"released beside it", {{470, 300}}, 470, 300, {"began:ok", "moved:ok", "cancelled:ok"}, 0},
        {"out and back in",
         {{470, 300}, {420, 300}},
         420,
         300,
         {"began:ok", "moved:ok", "moved:ok", "ended:ok"},
         1},
    };
    for (const Case& c : cases) {
        Harness h;
        Pressed p;
        auto button = makeButton(nullptr, p, 400, 300);
        h.touch(TouchPhase::Began, 400, 300);
        EXPECT_TRUE(button->pressed()) << c.what;
        for (auto [x, y] : c.moves) h.touch(TouchPhase::Moved, x, y);
        h.touch(TouchPhase::Ended, c.endX, c.endY);
        EXPECT_EQ(p.events, c.events) << c.what;
        EXPECT_EQ(p.releases, c.releases) << c.what;
        EXPECT_FALSE(button->pressed()) << c.what;
    }
}

TEST(Button, AHiddenButtonLetsTheTouchThroughAndAReleaseFromElsewhereIsIgnored) {
    Harness h;
    Pressed p;
    int below = 0;
    auto area = engine::newRect(nullptr, 960, 640);
    area->setPosition(480, 320);
    area->alpha = 0.01f;
    area->onTouch = [&](const engine::TouchEvent& e) {
        if (e.phase == TouchPhase::Began) ++below;
        return true;
    };
    auto button = makeButton(nullptr, p, 400, 300);
    button->alpha = 0;  // the whole widget, its images at alpha 1
    h.tap(400, 300);
    EXPECT_EQ(below, 1);
    EXPECT_TRUE(p.events.empty());

    button->alpha = 1;
    h.touch(TouchPhase::Began, 100, 100);  // begins on the area
    h.touch(TouchPhase::Ended, 400, 300);  // ends on the button: not a press
    EXPECT_EQ(p.releases, 0);
}

struct ListFixture {
    ListFixture(Harness& h, bool horizontal) {
        engine::ScrollViewOptions o;
        o.left = 100;
        o.top = 100;
        o.width = 400;
        o.height = 200;
        o.scrollWidth = 640;
        o.scrollHeight = 200;
        o.horizontal = horizontal;
        o.vertical = !horizontal;
        view = engine::newScrollView(nullptr, o);
        // Six buttons 300 points apart: the content outgrows the given scroll width.
        for (int i = 0; i < 6; ++i)
            buttons.push_back(makeButton(&view->content(), pressed, 100 + 300.0 * i, 100));
    }
    engine::ScrollViewRef view;
    std::vector<engine::ButtonRef> buttons;
    Pressed pressed;
};

TEST(ScrollView, ADragOfMoreThanTenPointsHandsTheTouchFromTheButtonToTheList) {
    Harness h;
    ListFixture list(h, true);
    // The first button sits at (200, 200) on the screen.
    h.touch(TouchPhase::Began, 200, 200);
    h.touch(TouchPhase::Moved, 192, 202);  // 8 points: still the button's
    h.touch(TouchPhase::Moved, 170, 200);  // 30 points: the list takes it
    h.touch(TouchPhase::Moved, 140, 200);
    h.touch(TouchPhase::Ended, 140, 200);
    EXPECT_EQ(list.pressed.events, (std::vector<std::string>{"began:ok", "moved:ok", "cancelled:ok"}));
    EXPECT_EQ(list.pressed.releases, 0);
    EXPECT_DOUBLE_EQ(list.view->scrollX(), -60);  // followed the finger from where it began
    EXPECT_FALSE(list.view->dragging());

    // A short wobble is still a press.
    list.pressed = {};
    h.drag(140, 200, 135, 203, 2);
    EXPECT_EQ(list.pressed.releases, 1);
}

TEST(ScrollView, ScrollsOverItsWholeContentAndClipsTouches) {
    Harness h;
    ListFixture list(h, true);
    h.drag(450, 250, -2000, 250);  // on the empty area: far left, clamped to the content's end
    // Content reaches 100 + 300 × 5 + 50 = 1650; the viewport is 400 wide.
    EXPECT_DOUBLE_EQ(list.view->scrollX(), 400 - 1650);
    h.drag(150, 250, 3000, 250);
    EXPECT_DOUBLE_EQ(list.view->scrollX(), 0);

    // The second button lies at x 500, beyond the viewport's right edge (500): a tap at 520 misses it.
    int outside = 0;
    auto under = engine::newRect(nullptr, 200, 200);
    under->setPosition(600, 200);
    under->onTouch = [&](const engine::TouchEvent& e) {
        if (e.phase == TouchPhase::Began) ++outside;
        return true;
    };
    h->belowLayer().insertAt(0, under);  // beneath the list
    h.tap(520, 200);
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(list.pressed.releases, 0);
}

TEST(ScrollView, AVerticalListIgnoresSidewaysDrags) {
    Harness h;
    ListFixture list(h, false);
    h.drag(200, 200, 130, 200, 3);        // 70 points sideways: the button keeps it
    EXPECT_EQ(list.pressed.releases, 0);  // released beside the button
    EXPECT_EQ(list.pressed.events.back(), "cancelled:ok");
    EXPECT_DOUBLE_EQ(list.view->scrollY(), 0);
    list.pressed = {};
    h.drag(200, 200, 200, 170, 3);  // 30 points up: the list takes it, but nothing to scroll to
    EXPECT_EQ(list.pressed.events.back(), "cancelled:ok");
    EXPECT_DOUBLE_EQ(list.view->scrollY(), 0);
}

}  // namespace
