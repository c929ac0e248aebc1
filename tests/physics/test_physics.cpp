// The physics world as the run uses it: bodies on display objects, where they come to rest, how
// moving an object moves its body, collision events and what handlers may do inside them, the
// jump's calibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/physics.h"

using namespace engine;

namespace {

Engine::Options headless() {
    Engine::Options o;
    o.headless = true;
    o.audio = false;
    return o;
}

// The run's hero top layer: a 284 × 236 frame anchored at its bottom centre, drawn mirrored at
// 65 %, with the 40 × 97 body polygon of heroes 1 to 4.
BodyOptions heroBody() {
    BodyOptions o = BodyOptions::polygon(BodyType::Dynamic, {-15, -5, -15, 92, 25, 92, 25, -5});
    o.friction = 1;
    o.bounce = 0;
    o.filter.groupIndex = -1;
    o.fixedRotation = true;
    o.sleepingAllowed = false;
    return o;
}

struct Recorded {
    CollisionPhase phase;
    std::string a, b;
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        physics.setGravity(0, 30);
        physics.start();
    }

    ObjectRef object(const std::string& name, double x, double y, double w, double h, double ax = 0.5,
                     double ay = 0.5) {
        auto o = std::make_shared<DisplayObject>();
        o->name = name;
        o->setSize(w, h);
        o->anchorX = ax;
        o->anchorY = ay;
        o->setPosition(x, y);
        layer->insert(o);
        return o;
    }

    // A static floor whose top edge is at y = 550.
    ObjectRef floor(double friction = 0.3) {
        auto f = object("floor", 480, 600, 2000, 100);
        BodyOptions o = BodyOptions::rectangle(BodyType::Static);
        o.friction = friction;
        o.bounce = 0;
        physics.addBody(*f, o);
        return f;
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) physics.step();
    }

    // Records every event by the objects' names.
    int64_t record() {
        return physics.addCollisionListener([this](const CollisionEvent& e) {
            events.push_back({e.phase, e.object1->name, e.object2->name});
        });
    }
    int count(CollisionPhase phase, const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Recorded& r) {
            return r.phase == phase && (r.a == name || r.b == name);
        }));
    }

    Engine engine{headless()};
    Physics& physics = engine.physics();
    GroupRef layer = std::make_shared<Group>();
    std::vector<Recorded> events;
};

// ---- where bodies sit and rest ---------------------------------------------------------------

TEST_F(PhysicsTest, BodiesComeToRestWhereTheirOriginPutsThem) {
    struct Case {
        const char* what;
        double w, h, ax, ay, scale;
        BodyOptions body;
        double restingY;  // the anchor's y once the body lies on the floor (top edge 550)
    };
    BodyOptions drawn = BodyOptions::rectangle(BodyType::Dynamic);
    drawn.rectangleAsDrawn = true;
    const Case cases[] = {
        {"centred box", 40, 40, 0.5, 0.5, 1, BodyOptions::rectangle(BodyType::Dynamic), 530},
        {"bottom-anchored box", 40, 40, 0.5, 1, 1, BodyOptions::rectangle(BodyType::Dynamic), 550},
        {"scaled box keeps its unscaled size", 40, 40, 0.5, 1, 0.5, BodyOptions::rectangle(BodyType::Dynamic),
         550},
        {"half-size box as drawn", 100, 100, 0.5, 1, 0.5, drawn, 550},
        // Origin 118 above the frame bottom, polygon bottom 92 below the origin: the frame
        // bottom stands 26 points below the floor top.
        {"hero frame with its polygon", 284, 236, 0.5, 1, -0.65, heroBody(), 576},
        {"circle in a 128-point frame", 128, 128, 0.5, 0.5, 0.5, BodyOptions::circle(BodyType::Dynamic, 20),
         530},
    };
    floor();
    std::vector<ObjectRef> objs;
    double x = 100;
    for (const Case& c : cases) {
        auto o = object(c.what, x, 300, c.w, c.h, c.ax, c.ay);
        o->xScale = c.scale;
        o->yScale = std::abs(c.scale);
        BodyOptions b = c.body;
        b.filter.groupIndex = -1;  // side by side, never touching each other
        ASSERT_NE(physics.addBody(*o, b), nullptr) << c.what;
        objs.push_back(o);
        x += 150;
    }
    steps(240);
    for (std::size_t i = 0; i < objs.size(); ++i) {
        EXPECT_NEAR(objs[i]->y(), cases[i].restingY, 1.0) << cases[i].what;
        EXPECT_NEAR(objs[i]->x(), 100 + 150.0 * i, 0.01) << cases[i].what;
        EXPECT_NEAR(objs[i]->body()->linearVelocity().y, 0, 1.0) << cases[i].what;
    }
    // Bodies that may sleep fall asleep at rest; the hero never does.
    EXPECT_FALSE(objs[0]->body()->isAwake());
    EXPECT_TRUE(objs[4]->body()->isAwake());
}

TEST_F(PhysicsTest, MovingAnObjectTeleportsItsBodyKeepingVelocityAndWakingIt) {
    floor();
    auto resting = object("resting", 300, 500, 40, 40);
    physics.addBody(*resting, BodyOptions::rectangle(BodyType::Dynamic));
    steps(240);
    ASSERT_FALSE(resting->body()->isAwake());
    // A sleeping walker moved past the floor's edge must fall, not hang in the air.
    resting->setX(resting->x() + 2000);
    EXPECT_TRUE(resting->body()->isAwake());
    EXPECT_NEAR(resting->body()->position().x, 2300, 1e-3);
    steps(10);
    EXPECT_GT(resting->y(), 531);

    auto flying = object("flying", 300, 100, 40, 40);
    BodyOptions o = BodyOptions::rectangle(BodyType::Dynamic);
    o.gravityScale = 0;
    physics.addBody(*flying, o);
    flying->body()->setLinearVelocity(300, -60);
    steps(1);
    flying->setPosition(1000, 200);
    EXPECT_NEAR(flying->body()->linearVelocity().x, 300, 1e-3);
    EXPECT_NEAR(flying->body()->linearVelocity().y, -60, 1e-3);
    steps(1);
    EXPECT_NEAR(flying->x(), 1005, 1e-3);
    EXPECT_NEAR(flying->y(), 199, 1e-3);
}

TEST_F(PhysicsTest, ScaleAndAlphaLeaveTheBodyAlone) {
    floor();
    auto box = object("box", 300, 400, 40, 40, 0.5, 1);
    physics.addBody(*box, BodyOptions::rectangle(BodyType::Dynamic));
    box->xScale = -3;
    box->yScale = 0.1;
    box->alpha = 0;
    box->isVisible = false;
    steps(240);
    EXPECT_NEAR(box->y(), 550, 1.0);
}

// ---- collision events -------------------------------------------------------------------------

TEST_F(PhysicsTest, SensorReportsBeganAndEndedToGlobalAndOwnListeners) {
    auto sensor = object("coin", 300, 300, 60, 60);
    BodyOptions s = BodyOptions::rectangle(BodyType::Static);
    s.isSensor = true;
    physics.addBody(*sensor, s);
    auto faller = object("player", 300, 100, 40, 40);
    physics.addBody(*faller, BodyOptions::rectangle(BodyType::Dynamic));
    record();
    std::vector<std::string> own;
    sensor->body()->addCollisionListener([&](const CollisionEvent& e) {
        EXPECT_EQ(e.object1, sensor.get());  // an object's own listener sees itself first
        own.push_back(std::string(toString(e.phase)) + " " + e.object2->name);
    });
    steps(90);  // falls through the sensor
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].phase, CollisionPhase::Began);
    EXPECT_EQ(events[1].phase, CollisionPhase::Ended);
    EXPECT_EQ(count(CollisionPhase::Began, "coin"), 1);
    EXPECT_EQ(own, (std::vector<std::string>{"began player", "ended player"}));
    EXPECT_GT(faller->y(), 400);  // a sensor does not stop it
}

TEST_F(PhysicsTest, RemovingAnObjectInsideBeganIsSafeAndRaisesNoEnded) {
    // Two boxes reach one coin in the same step: the first event removes the coin, the second
    // event of the coin is skipped, and its contacts end without an "ended".
    auto coin = object("coin", 300, 300, 100, 40);
    BodyOptions s = BodyOptions::rectangle(BodyType::Static);
    s.isSensor = true;
    physics.addBody(*coin, s);
    for (double x : {270.0, 330.0}) {
        auto b = object("box", x, 200, 20, 20);
        physics.addBody(*b, BodyOptions::rectangle(BodyType::Dynamic));
    }
    record();
    int seenAfterRemoval = 0;
    physics.addCollisionListener([&](const CollisionEvent& e) {
        if (e.began() && (e.object1->name == "coin" || e.object2->name == "coin")) {
            DisplayObject* c = e.object1->name == "coin" ? e.object1 : e.object2;
            c->removeSelf();
            EXPECT_TRUE(c->removed());
            EXPECT_EQ(c->parent(), nullptr);
            EXPECT_EQ(c->body(), nullptr);
        }
    });
    physics.addCollisionListener([&](const CollisionEvent&) { ++seenAfterRemoval; });
    const std::size_t before = physics.worldBodyCount();
    WeakObject weakCoin = coin;
    coin.reset();  // the layer held the other reference: the coin dies inside the handler
    steps(120);
    EXPECT_TRUE(weakCoin.expired());
    EXPECT_EQ(count(CollisionPhase::Began, "coin"), 1);
    EXPECT_EQ(count(CollisionPhase::Ended, "coin"), 0);
    EXPECT_EQ(seenAfterRemoval, 0);  // the event stops once an object of it is removed
    EXPECT_EQ(physics.worldBodyCount(), before - 1);
    EXPECT_EQ(physics.bodyCount(), 2u);
}

TEST_F(PhysicsTest, HandlersChangeBodiesInsideTheDispatch) {
    // A stomped bird: a static sensor hit by the hero becomes a dynamic sensor thrown off with a
    // velocity, is moved, and a pushable block changes density; all inside the handler.
    floor();
    auto bird = object("enemy", 300, 400, 48, 30);
    BodyOptions s = BodyOptions::rectangle(BodyType::Static);
    s.isSensor = true;
    physics.addBody(*bird, s);
    auto hero = object("player", 300, 300, 40, 40);
    physics.addBody(*hero, BodyOptions::rectangle(BodyType::Dynamic));
    bool thrown = false;
    physics.addCollisionListener([&](const CollisionEvent& e) {
        if (!e.began() || thrown) return;
        DisplayObject* b = e.object1->name == "enemy" ? e.object1 : e.object2;
        if (b->name != "enemy") return;
        thrown = true;
        b->body()->setType(BodyType::Dynamic);
        b->body()->setSensor(true);
        b->body()->setDensity(0.5);
        b->body()->setLinearVelocity(800, -600);
        b->setY(b->y() - 150);
        hero->body()->setLinearVelocity(0, -300);
    });
    for (int i = 0; i < 60 && !thrown; ++i) physics.step();
    ASSERT_TRUE(thrown);
    EXPECT_NEAR(bird->y(), 250, 1e-6);
    EXPECT_NEAR(bird->body()->position().y, 250, 1e-3);
    EXPECT_NEAR(hero->body()->linearVelocity().y, -300, 1e-3);
    steps(20);
    EXPECT_EQ(bird->body()->type(), BodyType::Dynamic);
    EXPECT_TRUE(bird->body()->isSensor());
    EXPECT_GT(bird->x(), 450);  // thrown off to the right
    EXPECT_LT(bird->y(), 250);  // and up
}

// ---- bodies without a world, filters, shapes --------------------------------------------------

TEST_F(PhysicsTest, BodyAddedBeforeTheWorldStartsWaitsThenTakesPart) {
    physics.stop();
    floor();
    auto avatar = object("player", 300, 300, 40, 40);
    BodyOptions o = BodyOptions::rectangle(BodyType::Dynamic);
    o.bounce = 0;
    PhysicsBody* b = physics.addBody(*avatar, o);
    ASSERT_NE(b, nullptr);
    record();
    b->applyForce(0, -70, 300, 300);  // harmless while waiting
    steps(60);
    EXPECT_FALSE(b->inWorld());
    EXPECT_FALSE(b->isAwake());
    EXPECT_EQ(avatar->y(), 300);  // neither falls nor collides
    avatar->setX(320);            // moved by its position alone
    physics.start();
    EXPECT_TRUE(b->inWorld());
    steps(120);
    EXPECT_NEAR(avatar->x(), 320, 0.01);
    EXPECT_NEAR(avatar->y(), 530, 1.0);
    EXPECT_EQ(count(CollisionPhase::Began, "player"), 1);
}

TEST_F(PhysicsTest, FiltersDecideWhoCollides) {
    struct Case {
        const char* what;
        CollisionFilter lower, upper;
        bool stacks;
    };
    CollisionFilter hero;
    hero.groupIndex = -1;
    CollisionFilter projectile;
    projectile.categoryBits = 4;
    projectile.maskBits = 11;
    CollisionFilter plain;
    const Case cases[] = {
        {"two group -1 bodies pass through each other", hero, hero, false},
        {"default filters collide", plain, plain, true},
        {"a group -1 body meets a default one", hero, plain, true},
        {"projectiles (category 4, mask 11) pass through each other", projectile, projectile, false},
        {"a projectile meets a default body", projectile, plain, true},
    };
    floor();
    std::vector<ObjectRef> uppers;
    double x = 100;
    for (const Case& c : cases) {
        auto lower = object("lower", x, 530, 40, 40);
        BodyOptions lo = BodyOptions::rectangle(BodyType::Dynamic);
        lo.filter = c.lower;
        physics.addBody(*lower, lo);
        auto upper = object("upper", x, 400, 40, 40);
        BodyOptions up = BodyOptions::rectangle(BodyType::Dynamic);
        up.filter = c.upper;
        physics.addBody(*upper, up);
        uppers.push_back(upper);
        x += 150;
    }
    steps(240);
    for (std::size_t i = 0; i < uppers.size(); ++i)
        EXPECT_NEAR(uppers[i]->y(), cases[i].stacks ? 490 : 530, 1.5) << cases[i].what;
}

TEST_F(PhysicsTest, DegenerateShapesAreRefusedSoftly) {
    struct Case {
        const char* what;
        double w, h;
        BodyOptions body;
    };
    BodyOptions nine = BodyOptions::polygon(BodyType::Dynamic, {});
    for (int i = 0; i < 9; ++i) nine.corners.push_back({20 * std::cos(i * 0.698), 20 * std::sin(i * 0.698)});
    const Case cases[] = {
        {"zero-width rectangle", 0, 10, BodyOptions::rectangle(BodyType::Static)},
        {"zero radius", 10, 10, BodyOptions::circle(BodyType::Static, 0)},
        {"two corners", 10, 10, BodyOptions::polygon(BodyType::Dynamic, {0, 0, 10, 10})},
        {"corners on one line", 10, 10,
         BodyOptions::polygon(BodyType::Dynamic, {0, 0, 10, 10, 20, 20, 30, 30})},
        {"nine corners", 10, 10, nine},
    };
    for (const Case& c : cases) {
        auto o = object(c.what, 0, 0, c.w, c.h);
        EXPECT_EQ(physics.addBody(*o, c.body), nullptr) << c.what;
        EXPECT_EQ(o->body(), nullptr) << c.what;
    }
    EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsTest, AnObjectThatDiesWithoutRemovalTakesItsBodyAlong) {
    floor();
    auto box = object("box", 300, 300, 40, 40);
    physics.addBody(*box, BodyOptions::rectangle(BodyType::Dynamic));
    std::shared_ptr<PhysicsBody> kept = box->bodyHandle();  // someone keeps the body
    layer->detach(box.get());
    box.reset();  // gone without removeSelf
    steps(2);
    EXPECT_FALSE(kept->inWorld());
    EXPECT_EQ(physics.worldBodyCount(), 1u);
    kept->setLinearVelocity(10, 10);  // harmless on a dead body
    kept->applyForce(0, -70, 0, 0);
    steps(2);
}

// ---- the world's own state -------------------------------------------------------------------

TEST_F(PhysicsTest, PauseHoldsTheWorldAndStopEndsItsContactsWithoutEvents) {
    floor();
    BodyOptions box = BodyOptions::rectangle(BodyType::Dynamic);
    box.bounce = 0;
    auto resting = object("resting", 300, 500, 40, 40);
    physics.addBody(*resting, box);
    auto falling = object("falling", 600, 100, 40, 40);
    physics.addBody(*falling, box);
    record();
    steps(30);
    ASSERT_EQ(count(CollisionPhase::Began, "resting"), 1);
    falling->body()->setLinearVelocity(0, 0);
    falling->setY(100);

    // Paused: nothing moves, no event, and the bodies stay in the world.
    physics.pause();
    const std::size_t inWorld = physics.worldBodyCount();
    const std::size_t eventsBefore = events.size();
    steps(60);
    EXPECT_EQ(falling->y(), 100);
    EXPECT_EQ(physics.worldBodyCount(), inWorld);
    EXPECT_EQ(events.size(), eventsBefore);
    physics.resume();
    steps(5);
    EXPECT_GT(falling->y(), 100);

    // Stopped: the world goes, its contacts end without an "ended", the bodies wait unmoved.
    steps(60);
    ASSERT_EQ(count(CollisionPhase::Began, "falling"), 1);
    physics.stop();
    steps(30);
    EXPECT_EQ(count(CollisionPhase::Ended, "resting"), 0);
    EXPECT_EQ(count(CollisionPhase::Ended, "falling"), 0);
    EXPECT_FALSE(resting->body()->inWorld());
    EXPECT_NEAR(resting->y(), 530, 1.0);

    // Started again: the waiting bodies rejoin and meet the floor afresh.
    physics.start();
    steps(30);
    EXPECT_TRUE(resting->body()->inWorld());
    EXPECT_NEAR(resting->y(), 530, 1.0);
    EXPECT_NEAR(falling->y(), 530, 1.0);
    EXPECT_EQ(count(CollisionPhase::Began, "resting"), 2);
    EXPECT_EQ(count(CollisionPhase::Began, "falling"), 2);
    EXPECT_EQ(count(CollisionPhase::Ended, "resting"), 0);
}

TEST_F(PhysicsTest, KinematicBodiesKeepTheirVelocityAndAnImpulseActsAtOnce) {
    // A kinematic platform moves at its own speed, gravity or not.
    auto platform = object("platform", 100, 300, 120, 20);
    physics.addBody(*platform, BodyOptions::rectangle(BodyType::Kinematic));
    platform->body()->setLinearVelocity(120, 0);
    steps(60);
    EXPECT_NEAR(platform->x(), 220, 0.5);
    EXPECT_NEAR(platform->y(), 300, 1e-6);
    EXPECT_EQ(platform->body()->type(), BodyType::Kinematic);

    // An impulse of mass × 300 points/s changes a resting body's velocity by 300 points/s.
    auto ball = object("ball", 600, 100, 40, 40);
    BodyOptions o = BodyOptions::rectangle(BodyType::Dynamic);
    o.gravityScale = 0;
    physics.addBody(*ball, o);
    const double m = ball->body()->mass();
    ASSERT_GT(m, 0);
    ball->body()->applyLinearImpulse(m * 300, 0, ball->x(), ball->y());
    EXPECT_NEAR(ball->body()->linearVelocity().x, 300, 1e-3);
    steps(60);
    EXPECT_NEAR(ball->x(), 900, 1.0);
    EXPECT_NEAR(ball->y(), 100, 1e-3);
}

// ---- static bodies far from every dynamic one --------------------------------------------------

// One scene played frame by frame: the static bodies it makes, the dynamic body it watches, and
// what it does before each step (a scroll moves its static bodies as the run's world step does).
struct FarScene {
    const char* what;
    void (*build)(Physics&, Group&, std::vector<ObjectRef>& statics, ObjectRef& mover);
    void (*frame)(int frame, std::vector<ObjectRef>& statics, ObjectRef& mover);
};

ObjectRef addObject(Group& layer, const std::string& name, double x, double y, double w, double h) {
    auto o = std::make_shared<DisplayObject>();
    o->name = name;
    o->setSize(w, h);
    o->setPosition(x, y);
    layer.insert(o);
    return o;
}

ObjectRef addStatic(Physics& p, Group& layer, const std::string& name, double x, double y, double w, double h,
                    bool sensor = false) {
    auto o = addObject(layer, name, x, y, w, h);
    BodyOptions b = BodyOptions::rectangle(BodyType::Static);
    b.isSensor = sensor;
    p.addBody(*o, b);
    return o;
}

void scroll(std::vector<ObjectRef>& statics, double by) {
    for (auto& s : statics)
        if (s->name != "floor") s->setX(s->x() + by);
}

// A level of its own in the layer, shifted as a whole as the run's scroll shifts it.
Group& levelIn(Group& layer, std::vector<ObjectRef>& statics) {
    auto level = std::make_shared<Group>();
    level->name = "level";
    layer.insert(level);
    statics.push_back(level);
    return *level;
}
Group& levelOf(std::vector<ObjectRef>& statics) { return static_cast<Group&>(*statics.front()); }

// A box at x 480 that never sleeps, as the run's hero never does, so a static body shifted into it
// meets it.
ObjectRef wakefulBox(Physics& p, Group& layer, double y) {
    ObjectRef box = addObject(layer, "box", 480, y, 40, 40);
    p.addBody(*box, BodyOptions::rectangle(BodyType::Dynamic));
    box->body()->setSleepingAllowed(false);
    return box;
}

// A started world for the far-body scenes: a layer, every event as text and, when everything is
// to take part, a dynamic body that touches nothing and reaches every static body, so none rests.
struct FarWorld {
    Engine engine{headless()};
    Physics& physics = engine.physics();
    GroupRef layer = std::make_shared<Group>();
    std::vector<std::string> seen;
    std::size_t keepers = 0;

    explicit FarWorld(bool everythingTakesPart) {
        physics.setGravity(0, 30);
        physics.start();
        physics.addCollisionListener([this](const CollisionEvent& e) {
            seen.push_back(std::to_string(engine.frame()) + " " + toString(e.phase) + " " + e.object1->name +
                           " " + e.object2->name);
        });
        if (!everythingTakesPart) return;
        auto keeper = addObject(*layer, "keeper", 0, 0, 200000, 20000);
        BodyOptions k = BodyOptions::rectangle(BodyType::Dynamic);
        k.gravityScale = 0;
        k.filter.maskBits = 0;
        physics.addBody(*keeper, k);
        keepers = 1;
    }
};

// What the scene gives: every frame's position of the watched body and every event, as text.
std::vector<std::string> play(const FarScene& scene, bool everythingTakesPart) {
    FarWorld w(everythingTakesPart);
    std::vector<ObjectRef> statics;
    ObjectRef mover;
    scene.build(w.physics, *w.layer, statics, mover);
    for (int f = 0; f < 400; ++f) {
        scene.frame(f, statics, mover);
        w.engine.step();
        char line[96];
        std::snprintf(line, sizeof line, "%d %.9g %.9g", f, mover->x(), mover->y());
        w.seen.push_back(line);
    }
    return w.seen;
}

const FarScene kFarScenes[] = {
    {"a box thrown at the body cap hits a wall 3000 points away",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         st.push_back(addStatic(p, l, "wall", 3300, 300, 20, 400));
         m = addObject(l, "box", 300, 300, 40, 40);
         BodyOptions b = BodyOptions::rectangle(BodyType::Dynamic);
         b.gravityScale = 0;
         p.addBody(*m, b);
         m->body()->setLinearVelocity(5000, 0);
     },
     [](int, std::vector<ObjectRef>&, ObjectRef&) {}},
    {"a box falls onto a platform that scrolls in from far away",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         st.push_back(addStatic(p, l, "floor", 480, 600, 40000, 100));
         st.push_back(addStatic(p, l, "platform", 1600, 420, 200, 40));
         m = addObject(l, "box", 480, 100, 40, 40);
         p.addBody(*m, BodyOptions::rectangle(BodyType::Dynamic));
     },
     [](int, std::vector<ObjectRef>& st, ObjectRef&) { scroll(st, -3.84); }},
    {"a box runs through coins that scroll towards it",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         st.push_back(addStatic(p, l, "floor", 480, 600, 40000, 100));
         for (int i = 0; i < 8; ++i) st.push_back(addStatic(p, l, "coin", 1200 + 130 * i, 530, 40, 40, true));
         m = addObject(l, "box", 480, 530, 40, 40);
         BodyOptions b = BodyOptions::rectangle(BodyType::Dynamic);
         b.friction = 0;
         p.addBody(*m, b);
         m->body()->setLinearVelocity(120, 0);
     },
     [](int, std::vector<ObjectRef>& st, ObjectRef&) { scroll(st, -3.84); }},
    {"a box set down on a far coin meets it in that step",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         st.push_back(addStatic(p, l, "coin", 5000, 300, 40, 40, true));
         m = addObject(l, "box", 300, 300, 40, 40);
         BodyOptions b = BodyOptions::rectangle(BodyType::Dynamic);
         b.gravityScale = 0;
         p.addBody(*m, b);
     },
     [](int f, std::vector<ObjectRef>&, ObjectRef& m) {
         if (f == 30) m->setPosition(5010, 300);
         if (f == 60) m->setPosition(300, 300);
     }},
    {"a box meets a coin and a wall its level shifts in from far away",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         Group& level = levelIn(l, st);
         addStatic(p, l, "floor", 480, 600, 40000, 100);
         addStatic(p, level, "coin", 1800, 530, 40, 40, true);
         addStatic(p, level, "wall", 2600, 500, 40, 100);
         m = wakefulBox(p, l, 100);
     },
     [](int, std::vector<ObjectRef>& st, ObjectRef&) { levelOf(st).shiftChildren(-7.68); }},
    {"a far trap goes up and down while its level shifts it into a box",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         Group& level = levelIn(l, st);
         addStatic(p, l, "floor", 480, 600, 40000, 100);
         st.push_back(addStatic(p, level, "spike", 2000, 500, 40, 96, true));
         m = wakefulBox(p, l, 530);
     },
     [](int f, std::vector<ObjectRef>& st, ObjectRef&) {
         levelOf(st).shiftChildren(-5);
         DisplayObject& spike = *st[1];
         spike.setY(spike.y() + (f / 40 % 2 ? -6 : 6));
         if (f == 100) spike.setX(spike.x() - 700);  // into other cells while resting
     }},
    {"a resting coin changes levels on the way and the new one shifts it in",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         Group& level = levelIn(l, st);
         levelIn(l, st).shiftChildren(-900);  // the second level, shifted before
         addStatic(p, l, "floor", 480, 600, 40000, 100);
         st.push_back(addStatic(p, level, "coin", 3000, 530, 40, 40, true));
         m = wakefulBox(p, l, 100);
     },
     [](int f, std::vector<ObjectRef>& st, ObjectRef&) {
         auto& second = static_cast<Group&>(*st[1]);
         if (f < 60) levelOf(st).shiftChildren(-4);
         if (f == 60) second.insert(st[2]);
         if (f > 60) second.shiftChildren(-12);
     }},
    {"a far static body made dynamic falls at once onto the scrolling floor",
     [](Physics& p, Group& l, std::vector<ObjectRef>& st, ObjectRef& m) {
         st.push_back(addStatic(p, l, "floor", 480, 600, 40000, 100));
         m = addStatic(p, l, "bird", 4000, 200, 40, 40, true);
         st.push_back(m);
         auto hero = addObject(l, "hero", 480, 530, 40, 40);
         p.addBody(*hero, BodyOptions::rectangle(BodyType::Dynamic));
     },
     [](int f, std::vector<ObjectRef>& st, ObjectRef& m) {
         scroll(st, -3.84);
         if (f == 20) {
             EXPECT_NEAR(m->body()->position().x, m->x(), 1e-3) << "a resting body is where its object is";
             m->body()->setType(BodyType::Dynamic);
             m->body()->setSensor(false);
         }
     }},
};

TEST(PhysicsFarBodies, StaticBodiesNoDynamicBodyReachesBehaveAsIfTheyTookPart) {
    // Static bodies out of every dynamic body's reach rest out of Box2D's broad phase; a world
    // where a body reaching everywhere keeps them all in must show the same motion and events.
    for (const FarScene& scene : kFarScenes) {
        SCOPED_TRACE(scene.what);
        const std::vector<std::string> resting = play(scene, false), kept = play(scene, true);
        ASSERT_EQ(resting.size(), kept.size());
        for (std::size_t i = 0; i < resting.size(); ++i) ASSERT_EQ(resting[i], kept[i]) << "line " << i;
        const bool met = std::any_of(resting.begin(), resting.end(), [](const std::string& l) {
            return l.find(" began ") != std::string::npos;
        });
        EXPECT_TRUE(met || std::string(scene.what).find("falls") != std::string::npos)
            << "the scene has a contact";
    }
}

// ---- what the game does to a far static body while it rests ------------------------------------

// A far static body out of Box2D while it rests, that the game changes, removes or replaces: a box
// stands on the floor, the target (a sensor) lies far away; at frame 20 the case acts on it, and
// at frame 60 the box is set down above where the target was made. Played with the target resting
// and with a body that keeps every static body in, every frame's box, body count and target state
// (what its getters say) and every event must agree.
struct RestingStaticCase {
    const char* what;
    void (*act)(Physics&, Group&, ObjectRef& target, ObjectRef& box);
};

std::string describe(const ObjectRef& o) {
    const PhysicsBody* b = o ? o->body() : nullptr;
    if (!b) return "no body";
    char line[192];
    std::snprintf(line, sizeof line,
                  "%.9g %.9g in %d type %d sensor %d awake %d mass %.9g v %.9g %.9g at %.9g %.9g", o->x(),
                  o->y(), b->inWorld(), static_cast<int>(b->type()), b->isSensor(), b->isAwake(), b->mass(),
                  b->linearVelocity().x, b->linearVelocity().y, b->position().x, b->position().y);
    return line;
}

std::vector<std::string> playWithRestingStatic(const RestingStaticCase& c, bool everythingTakesPart) {
    FarWorld w(everythingTakesPart);
    Engine& engine = w.engine;
    Physics& physics = w.physics;
    GroupRef& layer = w.layer;
    std::vector<std::string>& seen = w.seen;
    const std::size_t keepers = w.keepers;
    addStatic(physics, *layer, "floor", 480, 600, 40000, 100);
    ObjectRef target = addObject(*layer, "target", 4000, 300, 200, 40);
    target->rotation = 10;  // turned, so the box slides off it
    BodyOptions t = BodyOptions::rectangle(BodyType::Static);
    t.isSensor = true;
    physics.addBody(*target, t);
    ObjectRef box = addObject(*layer, "box", 480, 530, 40, 40);
    physics.addBody(*box, BodyOptions::rectangle(BodyType::Dynamic));
    for (int f = 0; f < 200; ++f) {
        if (f == 20) {
            EXPECT_EQ(target->body()->isResting(), !everythingTakesPart);
            c.act(physics, *layer, target, box);
        }
        if (f == 60) box->setPosition(4000, 150);
        engine.step();
        char line[96];
        std::snprintf(line, sizeof line, "%d box %.9g %.9g bodies %zu ", f, box->x(), box->y(),
                      physics.worldBodyCount() - keepers);
        seen.push_back(line + describe(target));
    }
    return seen;
}

const RestingStaticCase kRestingStaticCases[] = {
    {"made solid while resting: the box lands on it",
     [](Physics&, Group&, ObjectRef& t, ObjectRef&) { t->body()->setSensor(false); }},
    {"made solid and filtered out while resting: the box falls past it",
     [](Physics&, Group&, ObjectRef& t, ObjectRef&) {
         t->body()->setSensor(false);
         t->body()->setFilter({0x0002, 0x0002, 0});
     }},
    {"given a velocity, forces and every other setting, then made dynamic: it falls straight down",
     [](Physics&, Group&, ObjectRef& t, ObjectRef&) {
         PhysicsBody* b = t->body();
         b->setLinearVelocity(300, 0);
         b->applyForce(0, -70, t->x(), t->y());
         b->applyLinearImpulse(50, 0, t->x(), t->y());
         b->setAwake(true);
         b->setDensity(3);
         b->setGravityScale(0.5);
         b->setFixedRotation(true);
         b->setBullet(true);
         b->setSleepingAllowed(false);
         b->setSensor(false);
         b->setType(BodyType::Dynamic);
     }},
    {"removed while resting: nothing is left where it was",
     [](Physics&, Group&, ObjectRef& t, ObjectRef&) { t->removeSelf(); }},
    {"its body replaced by a solid one while resting",
     [](Physics& p, Group&, ObjectRef& t, ObjectRef&) {
         p.addBody(*t, BodyOptions::rectangle(BodyType::Static));
     }},
    {"its object dropped while resting, the body kept by someone",
     [](Physics&, Group& l, ObjectRef& t, ObjectRef&) {
         static std::shared_ptr<PhysicsBody> kept;
         kept = t->bodyHandle();
         l.detach(t.get());
         t.reset();
         kept->setType(BodyType::Dynamic);  // harmless on a body whose object is gone
         EXPECT_FALSE(kept->inWorld());
         kept.reset();
     }},
    {"removed by a collision handler while resting, then changed through a kept pointer",
     [](Physics& p, Group&, ObjectRef& t, ObjectRef& box) {
         box->setY(400);  // it lands on the floor again a few frames later
         p.addCollisionListener([weak = WeakObject(t)](const CollisionEvent& e) {
             ObjectRef target = weak.lock();
             if (!e.began() || !target || target->removed()) return;
             PhysicsBody* b = target->body();
             target->removeSelf();
             b->setType(BodyType::Dynamic);  // destroyed after the dispatch all the same
             b->setSensor(false);
             b->setLinearVelocity(0, -100);
         });
     }},
    {"the world stopped and started again while it rests",
     [](Physics& p, Group&, ObjectRef& t, ObjectRef&) {
         p.stop();
         EXPECT_FALSE(t->body()->inWorld());
         p.start();
         t->body()->setSensor(false);
     }},
};

TEST(PhysicsFarBodies, WhatTheGameDoesToARestingStaticBodyActsAsOnOneTakingPart) {
    for (const RestingStaticCase& c : kRestingStaticCases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::string> resting = playWithRestingStatic(c, false),
                                       kept = playWithRestingStatic(c, true);
        ASSERT_EQ(resting.size(), kept.size());
        for (std::size_t i = 0; i < resting.size(); ++i) ASSERT_EQ(resting[i], kept[i]) << "line " << i;
    }
}

// ---- dynamic bodies that rest far off screen ----------------------------------------------------

// A scene of walkers (dynamic bodies that may rest far away) on a floor that scrolls past the
// 960-point screen as the run's world step moves it. Played twice: once as made, once with every
// walker kept stepping; positions of every walker and the hero and every event must agree.
struct WalkerScene {
    const char* what;
    bool rests;  // some walker rests on the way
    void (*build)(Physics&, Group&, std::vector<ObjectRef>& scrolled);
    void (*frame)(int frame, std::vector<ObjectRef>& scrolled);
    // How far positions may wander, in points. A resting walker is held where a step would round
    // it, so alone it is where a stepped one is; a stepped stack still creeps by Box2D's position
    // correction (thousandths of a point) where a resting one stays put. A resting group pushed
    // apart far away starts again without the contact impulses Box2D carries from step to step, so
    // its walkers settle a point or two from where they would.
    double tolerance = 0.02;
};

ObjectRef addWalker(Physics& p, Group& layer, const std::string& name, double x, double y,
                    bool restsFarAway) {
    auto o = addObject(layer, name, x, y, 60, 60);
    BodyOptions b = BodyOptions::polygon(BodyType::Dynamic, {-30, -30, -30, 30, 30, 30, 30, -30});
    b.fixedRotation = true;
    b.restsFarAway = restsFarAway;
    p.addBody(*o, b);
    return o;
}

bool gWalkersRest = true;  // how the scene being played makes its walkers

ObjectRef walker(Physics& p, Group& l, std::vector<ObjectRef>& sc, const std::string& name, double x,
                 double y) {
    sc.push_back(addWalker(p, l, name, x, y, gWalkersRest));
    return sc.back();
}

ObjectRef named(std::vector<ObjectRef>& sc, const std::string& name) {
    for (auto& o : sc)
        if (o->name == name) return o;
    return nullptr;
}

// What a scene shows: every event as text with its frame, every frame's positions of the
// walkers and the hero, and whether some walker rested.
struct WalkerPlay {
    std::vector<std::string> events;
    std::vector<std::vector<double>> positions;
    bool rested = false;
};

WalkerPlay playWalkers(const WalkerScene& scene, bool rest) {
    Engine engine(headless());
    Physics& physics = engine.physics();
    physics.setGravity(0, 30);
    physics.start();
    GroupRef layer = std::make_shared<Group>();
    engine.stage().insert(layer);
    WalkerPlay play;
    physics.addCollisionListener([&](const CollisionEvent& e) {
        // Which of the two Box2D names first follows their broad-phase ids, which a body gets
        // anew when it rejoins; the run's rules look at both sides, so the pair is by name here.
        const auto [first, second] = std::minmax(e.object1->name, e.object2->name);
        play.events.push_back(std::to_string(engine.frame()) + " " + toString(e.phase) + " " + first + " " +
                              second);
    });
    addStatic(physics, *layer, "ground", 480, 650, 40000, 100);  // the floor strip the run wraps
    // The hero stands still for the walkers: what they meet shows in the events.
    auto hero = addObject(*layer, "hero", 300, 570, 40, 60);
    BodyOptions h = BodyOptions::rectangle(BodyType::Dynamic);
    h.gravityScale = 0;
    h.isSensor = true;
    physics.addBody(*hero, h);
    std::vector<ObjectRef> scrolled;
    gWalkersRest = rest;
    scene.build(physics, *layer, scrolled);
    for (int f = 0; f < 900; ++f) {
        scene.frame(f, scrolled);
        for (auto& o : scrolled)
            if (!o->removed()) o->setX(o->x() - 8);
        engine.step();
        std::vector<double> at{hero->x(), hero->y()};
        for (const ObjectRef& o : scrolled) {
            at.push_back(o->x());
            at.push_back(o->y());
            if (o->body() && o->body()->type() == BodyType::Dynamic && o->body()->isResting())
                play.rested = true;
        }
        play.positions.push_back(std::move(at));
    }
    return play;
}

const WalkerScene kWalkerScenes[] = {
    {"walkers stand on the floor far away and scroll into the hero", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         for (int i = 0; i < 6; ++i) walker(p, l, sc, "walker" + std::to_string(i), 3000 + 900 * i, 570);
     },
     [](int, std::vector<ObjectRef>&) {}},
    {"walkers placed in the air far away fall before they rest", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         walker(p, l, sc, "high", 4000, 100);
         walker(p, l, sc, "low", 4600, 500);
     },
     [](int, std::vector<ObjectRef>&) {}},
    {"a walker on a far block falls when the block goes", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         sc.push_back(addStatic(p, l, "block", 5000, 480, 200, 40));
         walker(p, l, sc, "onblock", 5000, 430);
     },
     [](int f, std::vector<ObjectRef>& sc) {
         if (f == 200) named(sc, "block")->removeSelf();
     }},
    {"a walker standing on another rests with it and they scroll into the hero together", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         walker(p, l, sc, "below", 4000, 570);
         walker(p, l, sc, "above", 4000, 505);
     },
     [](int, std::vector<ObjectRef>&) {}},
    {"walkers side by side rest together; pushing one moves both at once", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         walker(p, l, sc, "left", 5000, 570);
         walker(p, l, sc, "right", 5060, 570);
         walker(p, l, sc, "ontop", 5030, 505);
     },
     [](int f, std::vector<ObjectRef>& sc) {
         if (f == 150) named(sc, "right")->body()->setLinearVelocity(-200, 0);
     },
     2.0},
    {"the walker below goes and the one on it falls at once", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         sc.push_back(addStatic(p, l, "block", 5000, 480, 200, 40));
         walker(p, l, sc, "under", 5000, 430);
         walker(p, l, sc, "over", 5000, 365);
     },
     [](int f, std::vector<ObjectRef>& sc) {
         if (f == 150) named(sc, "under")->removeSelf();
     }},
    {"a walker standing on one that keeps moving keeps stepping", false,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         sc.push_back(addStatic(p, l, "ice", 4000, 590, 4000, 20));
         walker(p, l, sc, "slider", 4000, 550);
         walker(p, l, sc, "rider", 4000, 485);
     },
     [](int f, std::vector<ObjectRef>& sc) {
         if (f % 20 == 0) named(sc, "slider")->body()->setLinearVelocity(f % 40 == 0 ? 30 : -30, 0);
     }},
    {"a walker pushed far away moves at once", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) { walker(p, l, sc, "pushed", 6000, 570); },
     [](int f, std::vector<ObjectRef>& sc) {
         if (f == 150) named(sc, "pushed")->body()->setLinearVelocity(-300, -400);
     }},
    {"a far walker the game walks into a wall takes part again and the wall stops it", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         sc.push_back(addStatic(p, l, "wall", 5200, 500, 40, 200));
         walker(p, l, sc, "walked", 5000, 570);
     },
     [](int f, std::vector<ObjectRef>& sc) {
         if (f >= 100) named(sc, "walked")->setX(named(sc, "walked")->x() + 3);
     }},
    {"a far walker the game walks all along keeps stepping", false,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         sc.push_back(addStatic(p, l, "coin", 5500, 300, 40, 40, true));
         walker(p, l, sc, "walking", 5000, 570);
     },
     [](int, std::vector<ObjectRef>& sc) { named(sc, "walking")->setX(named(sc, "walking")->x() + 1); }},
    {"a walker standing in a far coin rests with it, quietly", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         sc.push_back(addStatic(p, l, "coin", 4000, 570, 40, 40, true));
         walker(p, l, sc, "incoin", 4000, 570);
     },
     [](int, std::vector<ObjectRef>&) {}},
    {"a walker on a far static block that turns dynamic falls with it", true,
     [](Physics& p, Group& l, std::vector<ObjectRef>& sc) {
         sc.push_back(addStatic(p, l, "lift", 4500, 300, 200, 40));
         walker(p, l, sc, "onlift", 4500, 250);
     },
     [](int f, std::vector<ObjectRef>& sc) {
         if (f == 120) named(sc, "lift")->body()->setType(BodyType::Dynamic);
     }},
};

TEST(PhysicsFarWalkers, SettledFarDynamicBodiesRestAndBehaveAsIfTheyTookPart) {
    for (const WalkerScene& scene : kWalkerScenes) {
        SCOPED_TRACE(scene.what);
        const WalkerPlay resting = playWalkers(scene, true), kept = playWalkers(scene, false);
        EXPECT_EQ(resting.events, kept.events);
        ASSERT_EQ(resting.positions.size(), kept.positions.size());
        double worst = 0;
        for (std::size_t f = 0; f < kept.positions.size(); ++f)
            for (std::size_t i = 0; i < kept.positions[f].size(); ++i)
                worst = std::max(worst, std::abs(resting.positions[f][i] - kept.positions[f][i]));

        EXPECT_LT(worst, scene.tolerance);
        EXPECT_EQ(resting.rested, scene.rests);
        EXPECT_FALSE(kept.rested);
    }
}

// ---- the jump ---------------------------------------------------------------------------------

// The run's jump: the tap zeroes the velocity and applies (0, -70) at the sprite's position; a
// one-shot timer made in that frame applies (0, 80) 200 ms = 12 frames later. A second tap in
// the air does the same again and replaces the pending down-force. Taps come in the input phase
// and timers fire before the step, so both act in the step of their frame.
class JumpTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        floor(0);
        hero = object("player", 480, 400, 284, 236, 0.5, 1);
        hero->xScale = -0.65;
        hero->yScale = 0.65;
        physics.addBody(*hero, heroBody());
        steps(120);
        restY = hero->y();
    }
    // Highest rise of the feet, in points, for taps at the given frames.
    double apex(std::vector<int> taps) {
        int downForceAt = -1;
        double top = restY;
        for (int frame = 0; frame < 120; ++frame) {
            if (std::find(taps.begin(), taps.end(), frame) != taps.end()) {
                hero->body()->setLinearVelocity(0, 0);
                hero->body()->applyForce(0, -70, hero->x(), hero->y());
                downForceAt = frame + 12;  // the new timer replaces the pending one
            } else if (frame == downForceAt) {
                hero->body()->applyForce(0, 80, hero->x(), hero->y());
            }
            physics.step();
            top = std::min(top, hero->y());
        }
        EXPECT_NEAR(hero->y(), restY, 1.0) << "lands again";
        return restY - top;
    }
    ObjectRef hero;
    double restY = 0;
};

TEST_F(JumpTest, OneTapLiftsTheFeetAbout200Points) {
    double rise = apex({0});
    EXPECT_GT(rise, 190);
    EXPECT_LT(rise, 210);
    RecordProperty("single_apex", std::to_string(rise));
}

TEST_F(JumpTest, ASecondTapAtTheTopLiftsThemAbout400Points) {
    // The second tap at the top of the first jump: in the frame where the first down-force was due.
    double rise = apex({0, 12});
    EXPECT_GT(rise, 380);
    EXPECT_LT(rise, 420);
    RecordProperty("double_apex", std::to_string(rise));
}

TEST_F(JumpTest, AnEarlierSecondTapGivesLess) {
    double early = apex({0, 6});
    EXPECT_GT(early, 250);
    EXPECT_LT(early, 370);
}

}  // namespace
