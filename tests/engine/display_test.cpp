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
    for (const ObjectRef& o : {ObjectRef(a), one, two, ObjectRef(inner), deep}) EXPECT_TRUE(o->removed()) << o->name;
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
