// The display tree's structure: child order and index access, moving a child between groups,
// removal of a whole branch, lookup by name, and the game's own fields on an object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/display.h"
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

}  // namespace
