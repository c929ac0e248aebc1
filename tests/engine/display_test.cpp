// The display tree's structure: child order and index access, moving a child between groups,
// removal of a whole branch, lookup by name, and the game's own fields on an object.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/shapes.h"
#include "engine/testing.h"

namespace {

using engine::Group;
using engine::ObjectRef;

ObjectRef named(Group& parent, const std::string& name) {
    auto o = std::make_shared<engine::DisplayObject>();
    o->name = name;
    parent.insert(o);
    return o;
}

std::vector<std::string> names(const Group& g) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < g.numChildren(); ++i) out.push_back(g.child(i)->name);
    return out;
}

TEST(DisplayTree, ChildrenKeepTheirOrderMoveBetweenGroupsAndGoWithTheirBranch) {
    engine::Harness h;
    auto a = engine::newGroup(), b = engine::newGroup();
    auto one = named(*a, "one"), two = named(*a, "two"), three = named(*a, "three");
    EXPECT_EQ(names(*a), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_EQ(a->child(3), nullptr);

    a->insert(one);  // re-inserted: to the top
    EXPECT_EQ(names(*a), (std::vector<std::string>{"two", "three", "one"}));
    a->insertAt(0, one);
    a->insertAt(99, two);  // past the end: on top
    EXPECT_EQ(names(*a), (std::vector<std::string>{"one", "three", "two"}));

    b->insert(three);  // moves: one parent at a time
    EXPECT_EQ(names(*a), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(three->parent(), b.get());
    a->insert(a);  // a group never holds itself
    EXPECT_EQ(a->numChildren(), 2u);

    auto inner = engine::newGroup(a.get());
    inner->name = "inner";
    auto deep = named(*inner, "deep");
    EXPECT_EQ(a->findByName("deep"), deep);
    EXPECT_EQ(a->findByName("three"), nullptr);
    inner->insert(a);  // nor one of its ancestors: no loop
    EXPECT_EQ(inner->parent(), a.get());
    EXPECT_EQ(inner->numChildren(), 1u);

    a->removeSelf();  // the whole branch goes
    for (const ObjectRef& o : {ObjectRef(a), one, two, ObjectRef(inner), deep})
        EXPECT_TRUE(o->removed()) << o->name;
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_FALSE(three->removed()) << "moved away before";
    b->insert(one);  // a removed object stays out
    EXPECT_EQ(b->numChildren(), 1u);
    a->removeSelf();  // twice: harmless
}

TEST(DisplayTree, GameFieldsTravelWithTheObject) {
    engine::Harness h;
    auto g = engine::newGroup();
    auto o = named(*g, "enemy");
    o->type = "bird";
    o->num["speed"] = 3.5;
    o->str["sound"] = "enemyhit";
    EXPECT_EQ(o->getNum("speed"), 3.5);
    EXPECT_EQ(o->getNum("missing", -1), -1);
    EXPECT_EQ(o->getNum("missing"), 0);
    auto other = engine::newGroup();
    other->insert(o);
    EXPECT_EQ(o->type, "bird");
    EXPECT_EQ(o->str.at("sound"), "enemyhit");
}

}  // namespace

namespace {

// The content box and the content area under the object's transform: anchor, scale, a mirror and
// a parent's offset, each against the box it must give.
TEST(DisplayTree, ContentBoundsAreTheBoxLessItsInsetsInContentCoordinates) {
    engine::Harness h;
    auto parent = engine::newGroup(&h->stage());
    parent->setPosition(100, 50);
    struct Case {
        const char* what;
        double anchorX, xScale, yScale;
        engine::Insets insets;
        engine::Bounds box, area;
    };
    const Case cases[] = {
        {"centred", 0.5, 1, 1, {}, {150, 80, 250, 120}, {150, 80, 250, 120}},
        {"left anchor", 0, 1, 1, {.left = 0.1, .right = 0.2}, {200, 80, 300, 120}, {210, 80, 280, 120}},
        {"doubled", 0.5, 2, 2, {.top = 0.25, .bottom = 0.25}, {100, 60, 300, 140}, {100, 80, 300, 120}},
        // Mirrored: the left inset lies on the right on screen.
        {"mirrored", 0.5, -1, 1, {.left = 0.3}, {150, 80, 250, 120}, {150, 80, 220, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto o = std::make_shared<engine::DisplayObject>();
        parent->insert(o);
        o->setSize(100, 40);
        o->setPosition(100, 50);
        o->anchorX = c.anchorX;
        o->xScale = c.xScale;
        o->yScale = c.yScale;
        o->contentInsets = c.insets;
        for (auto [got, want] :
             {std::pair{engine::contentBox(*o), c.box}, std::pair{engine::contentBounds(*o), c.area}}) {
            EXPECT_DOUBLE_EQ(got.left, want.left);
            EXPECT_DOUBLE_EQ(got.top, want.top);
            EXPECT_DOUBLE_EQ(got.right, want.right);
            EXPECT_DOUBLE_EQ(got.bottom, want.bottom);
        }
        EXPECT_TRUE(engine::contentBox(*o).contains(engine::contentBounds(*o)));
        o->removeSelf();
    }
}

}  // namespace

namespace {

// A group's shift moves every child as setting each child's x would, and a child keeps the x it
// reads when it changes groups, leaves one, or outlives it.
TEST(DisplayTree, ShiftingChildrenMovesEachAsSettingItsXWouldAndAChildKeepsItsXWhenItLeaves) {
    engine::Harness h;
    auto level = engine::newGroup();
    auto other = engine::newGroup();
    level->setX(50);  // the group's own place is not its children's shift
    ObjectRef a = named(*level, "a"), b = named(*level, "b");
    a->setX(100.3);
    b->setPosition(-7, 12);
    level->shiftChildren(-3.84);
    level->shiftChildren(-3.84);
    EXPECT_DOUBLE_EQ(a->x(), 100.3 - 7.68);
    EXPECT_DOUBLE_EQ(b->x(), -7 - 7.68);
    EXPECT_EQ(b->y(), 12);
    EXPECT_EQ(level->x(), 50);
    EXPECT_DOUBLE_EQ(engine::contentBox(*a).left, 50 + 100.3 - 7.68);

    a->setX(40.1);  // set after a shift, it reads what was set, to the bit
    EXPECT_EQ(a->x(), 40.1);
    ObjectRef c = named(*level, "c");  // one that comes in later is not moved by earlier shifts
    EXPECT_EQ(c->x(), 0);
    level->shiftChildren(10);
    EXPECT_DOUBLE_EQ(a->x(), 50.1);
    EXPECT_DOUBLE_EQ(c->x(), 10);

    const double bx = b->x();
    other->shiftChildren(1000);
    other->insert(b);  // into another group
    EXPECT_EQ(b->x(), bx);
    other->insert(b);  // to the front of its own group
    EXPECT_EQ(b->x(), bx);
    level->shiftChildren(5);
    EXPECT_EQ(b->x(), bx) << "the old group's shift no longer moves it";
    const double ax = a->x();
    a->removeSelf();
    level->shiftChildren(5);
    EXPECT_EQ(a->x(), ax);

    {  // a group that dies first leaves its children where they read
        auto dying = std::make_shared<Group>();
        ObjectRef d = named(*dying, "d");
        dying->shiftChildren(-20);
        dying.reset();
        EXPECT_EQ(d->parent(), nullptr);
        EXPECT_EQ(d->x(), -20);
    }
}

// The calls of one frame, drawn with the groups' cells or with every child visited.
std::vector<engine::DrawCall> frameCalls(engine::Harness& h, bool cells) {
    std::vector<engine::DrawCall> calls;
    Group::setDrawIndexing(cells);
    h->renderer().recordDrawCalls(&calls);
    h->renderer().render(h->stage());
    h->renderer().recordDrawCalls(nullptr);
    Group::setDrawIndexing(true);
    return calls;
}

std::string describe(const engine::DrawCall& c) {
    char out[200];
    std::snprintf(out, sizeof out, "kind %d tex %p dst %.3f,%.3f %.3fx%.3f colour %d,%d,%d,%d verts %zu",
                  static_cast<int>(c.kind), static_cast<void*>(c.texture), c.dst.x, c.dst.y, c.dst.w, c.dst.h,
                  c.color.r, c.color.g, c.color.b, c.color.a, c.vertices.size());
    return out;
}

// A long row of pictures and shapes in one group, and a group inside it, changed every frame as a
// level does (shifted, children moved from far away onto the screen and off it, added on top and
// in the middle, removed, moved to another group, hidden and shown, grown on screen): drawn with
// the cells, each frame sends exactly the calls of drawing every child, and visits far fewer.
TEST(DisplayTree, AGroupOfManyChildrenDrawsWhatVisitingEveryChildDraws) {
    engine::Harness h;
    auto row = engine::newGroup();
    auto other = engine::newGroup();
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> along(-6000, 12000), high(0, 640);
    std::vector<ObjectRef> made;
    auto add = [&](int k) -> ObjectRef {
        ObjectRef o;
        switch (k % 4) {
            case 0: o = engine::newImage(row.get(), "graphics/levelsgfx/forest/icrate.png"); break;
            case 1: o = engine::newRect(row.get(), 30 + k % 90, 20); break;
            case 2: {
                auto c = engine::newCircle(row.get(), 12);
                c->strokeWidth = 40;  // reaches past its box
                o = c;
                break;
            }
            default: {
                auto r = engine::newRect(row.get(), 100, 10);
                r->anchorX = 0;  // reaches 100 points to the right of its anchor
                r->rotation = k % 7 == 0 ? 30 : 0;
                o = r;
            }
        }
        o->setPosition(along(rng), high(rng));
        made.push_back(o);
        return o;
    };
    for (int k = 0; k < 300; ++k) add(k);
    auto inner = engine::newGroup(row.get());  // a group inside: always visited
    engine::newRect(inner.get(), 50, 50)->setPosition(100, 100);

    for (int frame = 0; frame < 240; ++frame) {
        row->shiftChildren(-37);
        std::uniform_int_distribution<std::size_t> pick(0, made.size() - 1);
        made[pick(rng)]->setX(480);                              // from wherever onto the screen
        made[pick(rng)]->setX(along(rng));                      // and somewhere else
        if (frame % 5 == 0) add(frame);                         // on top
        if (frame % 17 == 0) {
            auto o = engine::newRect(nullptr, 60, 60);
            o->setPosition(300, 300);
            row->insertAt(row->numChildren() / 2, o);  // in the middle
            made.push_back(o);
        }
        if (frame % 7 == 0) made[pick(rng)]->removeSelf();
        if (frame % 11 == 0) other->insert(made[pick(rng)]);
        if (frame % 3 == 0) made[pick(rng)]->alpha = frame % 2 ? 0.0f : 1.0f;
        if (frame % 13 == 0) made[pick(rng)]->isVisible = frame % 2;
        // One on screen grows, then is carried off and brought back.
        if (frame % 19 == 0) {
            made[frame % made.size()]->setX(200);
            made[frame % made.size()]->xScale = 8;
        }
        const auto all = frameCalls(h, false);
        const auto cells = frameCalls(h, true);
        ASSERT_EQ(cells.size(), all.size()) << "frame " << frame;
        for (std::size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(describe(cells[i]), describe(all[i])) << "frame " << frame << ", call " << i;
        EXPECT_LT(row->visitedLastDraw(), row->numChildren() / 2) << "frame " << frame;
    }
}

// One object whose drawing reaches onto the screen from an anchor well off it (more than a cell
// away), among many tiny ones far away: the cells draw it as visiting every child does, in every frame of the case.
TEST(DisplayTree, AGroupsCellsDrawWhatReachesTheScreenFromOffIt) {
    struct Case {
        const char* what;
        std::function<ObjectRef(Group&)> make;           // placed off screen, reaching onto it
        std::function<void(Group&, engine::DisplayObject&)> then;   // after its first frame
        std::function<void(Group&, engine::DisplayObject&)> later;  // after its second
    };
    const std::vector<Case> cases = {
        {"a wide stroke",
         [](Group& g) {
             auto c = engine::newCircle(&g, 5);
             c->strokeWidth = 2800;
             c->setPosition(-1300, 300);
             return ObjectRef(c);
         },
         nullptr, nullptr},
        {"grown on screen, then carried off",
         [](Group& g) {
             auto r = engine::newRect(&g, 10, 10);
             r->setPosition(100, 300);
             return ObjectRef(r);
         },
         [](Group&, engine::DisplayObject& o) { o.xScale = 300; },
         [](Group& g, engine::DisplayObject&) { g.shiftChildren(-1500); }},
        {"its anchor at its left edge",
         [](Group& g) {
             auto r = engine::newRect(&g, 1500, 10);
             r->anchorX = 0;
             r->setPosition(-1400, 300);
             return ObjectRef(r);
         },
         nullptr, nullptr},
        {"turned",
         [](Group& g) {
             auto r = engine::newRect(&g, 10, 3000);
             r->rotation = 90;
             r->setPosition(-1400, 300);
             return ObjectRef(r);
         },
         nullptr, nullptr},
        {"moved onto the screen from far away",
         [](Group& g) {
             auto r = engine::newRect(&g, 10, 10);
             r->setPosition(50000, 300);
             return ObjectRef(r);
         },
         [](Group&, engine::DisplayObject& o) { o.setX(100); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Harness h;
        auto g = engine::newGroup();
        for (int k = 0; k < 100; ++k) engine::newRect(g.get(), 4, 4)->setPosition(6000 + 40 * k, 300);
        ObjectRef o = c.make(*g);
        for (int frame = 0; frame < 4; ++frame) {
            if (frame == 1 && c.then) c.then(*g, *o);
            if (frame == 2 && c.later) c.later(*g, *o);
            const auto all = frameCalls(h, false);
            const auto cells = frameCalls(h, true);
            if (frame == 3) {
                ASSERT_FALSE(all.empty()) << "the case draws nothing";
            }
            ASSERT_EQ(cells.size(), all.size()) << "frame " << frame;
            for (std::size_t i = 0; i < all.size(); ++i)
                ASSERT_EQ(describe(cells[i]), describe(all[i])) << "frame " << frame << ", call " << i;
            EXPECT_LT(g->visitedLastDraw(), 10u);
        }
    }
}

}  // namespace
