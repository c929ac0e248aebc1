#pragma once
// Rigid-body physics over Box2D 2.4: one world that the game starts, stops and pauses, bodies
// attached to display objects, and collision events delivered after each step.
//
// Units. 30 content points are one metre. Gravity is given in metres per second squared (the
// run's (0, 30) is 900 points/s², y grows downwards); velocities, positions, sizes, polygon corners
// and radii are in content points (per second). Box2D caps a body's travel at 2 m per step, so no
// body moves faster than 3600 points/s (a push-back of 5000 points/s is held at that).
//
// Where a body sits. A body's origin is the object's centre as drawn at scale 1: the anchor point
// offset by (0.5 − anchorX)·width and (0.5 − anchorY)·height of the unscaled object, taken when
// the body is added. Polygon corners and circles are in points about that origin and are never
// scaled or mirrored with the object; a rectangle takes the object's unscaled size (or its drawn
// size with `rectangleAsDrawn`). Bodies live in the coordinates of their object's parent group:
// every group that holds bodies must share one transform.
//
// Coupling. Setting an object's x or y teleports its body, keeps its velocity and wakes it. After
// each step every moving body's object follows it (rotation too, unless the rotation is fixed).
// Scale, alpha and visibility never touch the body.
//
// The frame. Engine::step calls step() once per frame: one fixed step of 1/60 s (8 velocity and
// 3 position iterations), then the collision events of that step, then the bodies removed during
// those events are destroyed.
//
// Collisions. Box2D's begin and end of contact (sensors included) are buffered during the step and
// dispatched after it, one at a time, in the order Box2D reported them, with the world unlocked: a
// handler may change a body's type, sensor flag, density, velocity and position, add bodies and
// remove objects. Removing an object (removeSelf) hides and detaches it at once; its body is
// destroyed after the dispatch. Later events of a removed object are skipped, and contacts that
// end because a body was destroyed or the world was stopped raise no Ended event. A change of
// body type makes Box2D drop the body's contacts: they end (Ended, reported after the next
// step) and begin again at the next step if the bodies still touch.
//
// Resting static bodies. Box2D makes contacts only where a dynamic body is, so a static body that
// no dynamic body can reach is left out of Box2D altogether (its Box2D body is destroyed, and made
// again as it was when it comes back) until one comes near: moving such a body then costs next to
// nothing, and Box2D's step walks only the bodies that take part. Before each step every static
// body whose box lies within a dynamic body's reach (that body's box grown by a metre and by six
// steps of its speed, gravity and the force applied to it) is taken back in at its object's place;
// one outside every reach, with no contact left, is set aside. So contacts, events and motion are
// those of a world where every body takes part. The resting ones are kept in cells along x about
// their group (see Group::shiftChildren): the scroll shifts a level's group without touching
// them, and each step looks only at the bodies taking part and at the cells a reach meets, so a
// step costs what is near the dynamic bodies, not the length of the level. Nothing of this shows
// through this API: a resting body is inWorld(), its position() follows its object, every setter
// works on it (what it sets holds when the body comes back; a resting body made dynamic joins at
// once), and worldBodyCount() counts it.
//
// Resting far dynamic bodies. A dynamic body made with `restsFarAway` rests the same way while it
// is settled far outside the screen: more than one and a half screen widths to the left or right
// of the visible area (the engine's screen, taken into the body's parent coordinates), slower than
// a centimetre per second for half a second, with no force pending, not walked by the game (below)
// in that time, touching static bodies only (sensors too) and at least one solid one, so it stands
// on something. While it rests its object moves with the scroll as before and is held where a
// step would leave its body: moved, the body goes to the object's place in single precision and
// the step takes it from its centre of mass back to its origin, which rounds once more. So a
// resting walker is where a stepped one would be to a float's step (at most 2e-3 points across a
// 20,000-point level). It takes part again, at its object's place with the velocity it had, once
// it comes within one and a quarter screen widths, or at once when one of its setters is called,
// a static body it touches leaves the world or turns dynamic, or the game walks it.
// Walked. The scroll moves a walker with the level's static bodies, so between two steps it keeps
// its place about a static body it touches (a block), about a walker it touches that was not
// walked, or, on a floor that is never moved, about its reference: the static body it does not
// touch whose object is nearest to its own. Any other move is the game walking it (the run walks
// every enemy behind the hero), and Box2D decides what stops it. A walker with no reference (a
// world with nothing else in it) counts as walked when it moves about a solid static body it
// touches and does not stand wholly over. A walker walked in the last half second is not settled,
// so one walked every frame keeps stepping and never goes in and out.
// Such bodies that touch one another (a walker standing on another, two side by side) rest
// together when each of them would rest but for the others, and take part again together when one
// of them does or one of them leaves the world. The contacts it had when it went to rest raise no
// event: they do not end when it rests nor begin again when it rejoins; one that is not there when
// it rejoins ends in that step. A body that falls, slides or is pushed keeps taking part wherever
// it is. A resting stack is not exact: a stepped stack far away still creeps by Box2D's position
// correction (up to a few thousandths of a point a frame) where a resting one stays put.
//
// Bodies without a world. A body added while no world is started waits: it neither falls nor
// collides, its object is a plain display object, and it joins the world when start() runs.
// stop() takes every body out of the world again (at rest); they join the next started world.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

#include "engine/display.h"
#include "engine/engine.h"

class b2World;
class b2Body;
class b2Fixture;
struct b2Vec2;

namespace engine {

inline constexpr double kPointsPerMetre = 30.0;
inline constexpr double kStepSeconds = 1.0 / 60.0;

// How a game force becomes motion. A force applied by the game acts for exactly one step, as a
// Box2D force of (game force × kForceScale) newtons. Calibrated once on the run's jump: the tap
// zeroes the hero's velocity and applies (0, -70); a timer applies (0, 80) 200 ms (12 steps)
// later. For the 40 × 97 point hero box (density 1, 4.31 kg) the tap's step gives about
// 1096 points/s upwards; the feet rise about 200 points in the 12 steps before the down-force,
// which then turns the rise into a fall. A second tap at the top (its own (0, -70), which
// replaces the pending down-force) takes them to about 400. The jump tests in tests/physics
// measure both; the boss stage's forces use the same scale.
inline constexpr double kForceScale = 135.0;

enum class BodyType { Static, Dynamic, Kinematic };
enum class BodyShape { Rectangle, Polygon, Circle };

// Box2D's collision filter: two bodies collide when each one's mask holds the other's category,
// unless they share a group index (a negative one never collides, a positive one always does).
struct CollisionFilter {
    uint16_t categoryBits = 0x0001;
    uint16_t maskBits = 0xFFFF;
    int16_t groupIndex = 0;
};

// Everything a body is made with. Defaults: static, density 1, friction 0.3, bounce 0.2.
struct BodyOptions {
    BodyType type = BodyType::Static;
    BodyShape shape = BodyShape::Rectangle;
    // Rectangle: false = the object's unscaled size centred on the body origin; true = the object
    // as drawn at the moment the body is added (|scale| × size, centred on the drawn picture).
    bool rectangleAsDrawn = false;
    std::vector<Vec2> corners;  // Polygon: 3 to 8 corners in points about the body origin, any order
    double radius = 0;          // Circle: radius in points, centred on the body origin
    double density = 1;
    double friction = 0.3;
    double bounce = 0.2;
    bool isSensor = false;
    CollisionFilter filter;
    bool fixedRotation = false;
    bool sleepingAllowed = true;
    double gravityScale = 1;
    bool isBullet = false;      // continuous collision against other moving bodies
    bool restsFarAway = false;  // a dynamic body that may rest while settled far off screen

    // A polygon from a flat list x1, y1, x2, y2, ... (the form the game's shape tables use).
    static BodyOptions polygon(BodyType type, std::initializer_list<double> xy);
    static BodyOptions polygon(BodyType type, const std::vector<double>& xy);
    static BodyOptions circle(BodyType type, double radius);
    static BodyOptions rectangle(BodyType type);
};

// A contact begins when two bodies first touch and ends when they part.
enum class CollisionPhase { Began, Ended };
// The phase's name for logs and test notes: "began" or "ended".
const char* toString(CollisionPhase phase);

// One collision event. For a global listener object1 and object2 are the two objects in Box2D's
// order; for an object's own listener object1 is that object and object2 the other one. Both stay
// alive for the call; keep the weak handles, never the raw pointers.
struct CollisionEvent {
    CollisionPhase phase = CollisionPhase::Began;
    DisplayObject* object1 = nullptr;
    DisplayObject* object2 = nullptr;
    WeakObject weak1, weak2;
    bool began() const { return phase == CollisionPhase::Began; }
    bool ended() const { return phase == CollisionPhase::Ended; }
};
using CollisionListener = std::function<void(const CollisionEvent&)>;

class Physics;

namespace detail {
// An axis-aligned box in points.
struct Box {
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool overlaps(const Box& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};
class RestingGrid;
}  // namespace detail

// A body attached to one display object. Owned by the object (DisplayObject::body()); every call
// on a body whose object was removed, or that waits for a world, is harmless.
class PhysicsBody {
public:
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    uint64_t id() const { return id_; }
    // The object, or nullptr once the body was released.
    DisplayObject* object() const { return object_; }
    // True while the body takes part in a started world (resting or not).
    bool inWorld() const { return body_ != nullptr || resting_; }
    // True while it rests out of Box2D's broad phase (see the resting bodies above); nothing
    // else about the body shows it.
    bool isResting() const { return resting_; }
    const BodyOptions& options() const { return options_; }
    // The body origin relative to the object's anchor point, in points (unrotated).
    Vec2 originOffset() const { return offset_; }
    // The body origin in the parent's coordinates, in points.
    Vec2 position() const;

    BodyType type() const { return options_.type; }
    void setType(BodyType type);
    bool isSensor() const { return options_.isSensor; }
    void setSensor(bool sensor);
    double density() const { return options_.density; }
    void setDensity(double density);
    void setFilter(const CollisionFilter& filter);
    void setFixedRotation(bool fixed);
    void setSleepingAllowed(bool allowed);
    void setGravityScale(double scale);
    void setBullet(bool bullet);

    // Points per second. Set while waiting for a world, the velocity is kept for when it joins.
    Vec2 linearVelocity() const;
    void setLinearVelocity(double vx, double vy);
    // A force acts for the next step only (see kForceScale); the point is in the parent's
    // coordinates. Both wake the body; while it waits for a world they do nothing.
    void applyForce(double fx, double fy, double px, double py);
    // An impulse in kg·points/s changes the velocity at once by impulse / mass.
    void applyLinearImpulse(double ix, double iy, double px, double py);
    double mass() const;  // kg; 0 for static bodies and bodies without a world

    bool isAwake() const;
    void setAwake(bool awake);

    // This object's own collision listener (see CollisionEvent). Listeners end with the body.
    int64_t addCollisionListener(CollisionListener fn);
    void removeCollisionListener(int64_t handle);

private:
    friend class Physics;
    friend void detail::bodyFollowObject(DisplayObject& obj);
    friend void detail::releaseBody(DisplayObject& obj);
    friend void detail::bodiesFollowShift(Group& group);
    friend void detail::bodyChangedParent(DisplayObject& obj);
    PhysicsBody() = default;
    void createInWorld();
    void createB2Body(const b2Vec2& at, float angle, const b2Vec2& velocity);
    void regainListPlace();
    void destroyInWorld();
    void teleportToObject();
    void followBody();
    void release();
    // Resting static bodies (see the header's note): the shape's box about the object's anchor
    // point, taken when the body becomes a static body of the world, and the way out of and back
    // into Box2D's broad phase.
    detail::Box measureRestingBox();
    void rest();
    void wake();
    // A resting static body, whose Box2D body is destroyed until it wakes.
    bool setAside() const { return resting_ && !body_; }
    void holdInPlace();
    // A resting dynamic body takes part again before a setter changes it.
    void joinIfResting();

    Physics* physics_ = nullptr;
    b2Body* body_ = nullptr;
    b2Fixture* fixture_ = nullptr;
    DisplayObject* object_ = nullptr;  // valid while owner_ has not expired
    WeakObject owner_;
    BodyOptions options_;
    Vec2 offset_;           // body origin − anchor point
    Vec2 rectSize_;         // rectangle size in points
    Vec2 shapeCentre_;      // rectangle centre about the body origin
    Vec2 waitingVelocity_;  // velocity set while waiting for a world
    uint64_t id_ = 0;
    uint64_t joined_ = 0;    // when it joined the world: the order of Box2D's body list
    std::size_t index_ = 0;  // place in Physics::bodies_
    static constexpr std::size_t kUntracked = static_cast<std::size_t>(-1);
    std::size_t kindIndex_ = kUntracked;    // place in Physics::statics_ or Physics::movers_
    std::size_t takingIndex_ = kUntracked;  // place in Physics::taking_
    bool resting_ = false;                  // out of Box2D's broad phase (a static body: out of Box2D)
    Vec2 turnedOffset_;                     // offset_ turned by the body's angle (static bodies)
    double pendingForce_ = 0;               // |force| in newtons applied for the next step
    detail::Box restBox_;                   // a resting dynamic body's box about its anchor point
    int stillSteps_ = 0;                    // steps in a row it was settled far away
    // What Box2D held of a resting static body, whose Box2D body is destroyed: its position and
    // angle (metres, radians) and its velocity (none, unless one was set before it joined a world).
    struct Aside {
        float x, y, angle, vx, vy;
    } aside_{};
    // A static body near a far walker that moves with the level around it, and where the walker's
    // object was about it after the last step: a move of one without the other between steps is
    // the game walking the walker, which the scroll never does.
    bool referenceChosen_ = false;  // none is chosen when the world has no such body
    WeakObject reference_;
    const DisplayObject* referenceObject_ = nullptr;  // valid while reference_ has not expired
    Vec2 fromReference_;
    Vec2 heldAt_;  // its object's place after the last step
    struct Touch {
        WeakObject object;
        const DisplayObject* at;  // valid while object has not expired
        const PhysicsBody* body;  // valid while at holds it
        Vec2 offset;              // this body's object about at after the last step
    };
    std::vector<Touch> touching_;  // what a far walker touched after the last step
    bool touchingAtRest_ = false;  // touching_ lists what it touched when it went to rest
    bool settled_ = false;         // settled far away in this step, not yet in a resting group
    struct Partner {
        uint64_t id;
        WeakObject object;
        PhysicsBody* body;  // valid while listed: a body leaving the world leaves every list
    };
    std::vector<Partner> restPartners_;  // what a resting dynamic body touched when it went to rest
    struct Listener {
        int64_t handle;
        std::shared_ptr<CollisionListener> fn;
    };
    std::vector<Listener> listeners_;
};

class Physics {
public:
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    explicit Physics(Engine& engine);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    // start: makes the world (when none) and lets it step; waiting bodies join it.
    // stop: destroys the world; its bodies wait for the next start. No Ended events.
    // pause/resume: the world stays, but does not step while paused.
    void start();
    void stop();
    void pause();
    void resume();
    bool isStarted() const { return world_ != nullptr; }
    bool isPaused() const { return paused_; }
    bool isRunning() const { return world_ != nullptr && !paused_; }

    // Metres per second squared; y grows downwards. Kept across stop and start.
    void setGravity(double gx, double gy);
    Vec2 gravity() const { return gravity_; }

    // Gives the object a body (replacing one it has). nullptr, with a log line, for a removed
    // object, an object not held by a shared_ptr, or a degenerate shape (zero size or radius,
    // fewer than three distinct corners, more than eight).
    PhysicsBody* addBody(DisplayObject& obj, const BodyOptions& options);
    // Takes the body off the object (destroyed after the dispatch when called from a handler).
    void removeBody(DisplayObject& obj);

    // Global collision listeners, called in the order they were added. A listener removed during
    // the dispatch is not called again.
    int64_t addCollisionListener(CollisionListener fn);
    void removeCollisionListener(int64_t handle);
    std::size_t collisionListenerCount() const;

    // What may rest (see the header's notes on resting bodies): everything by default. With less,
    // the bodies that may not rest take part in every step from the next one on, as in a world
    // that never sets them aside; a check that resting changes nothing plays a run both ways.
    //   nothing       every body takes part in every step
    //   staticsOnly   far static bodies rest; far walkers keep stepping
    //   walkersAlone  as well, far settled walkers that touch no other walker rest
    //   everything    as well, walkers that touch one another rest together
    enum class Resting { nothing, staticsOnly, walkersAlone, everything };
    void setResting(Resting what) { resting_ = what; }
    Resting resting() const { return resting_; }

    // Every body made and not yet destroyed, whether in a world or waiting.
    std::size_t bodyCount() const { return bodies_.size(); }
    // The bodies of the started world: those Box2D holds now and the resting static bodies, which
    // it holds again when they come back (waiting bodies not counted; released ones until
    // destroyed). Resting changes nothing of it.
    std::size_t worldBodyCount() const;
    bool dispatching() const { return dispatching_; }

    // One frame: the world step (when running), the collision events, the deferred destructions.
    void step();

private:
    friend class PhysicsBody;
    friend void detail::releaseBody(DisplayObject& obj);
    friend void detail::bodyFollowObject(DisplayObject& obj);
    friend void detail::bodiesFollowShift(Group& group);
    friend void detail::bodyChangedParent(DisplayObject& obj);
    struct ContactRecorder;
    struct PendingContact {
        bool began;
        WeakObject a, b;
        uint64_t idA, idB;
    };
    struct GlobalListener {
        int64_t handle;
        std::shared_ptr<CollisionListener> fn;
    };

    void recordContact(bool began, b2Fixture* fa, b2Fixture* fb);
    void track(PhysicsBody* b);
    void untrack(PhysicsBody* b, bool typeChange = false);
    void settleMovers();
    void restIfGroupSettled(PhysicsBody* first);
    void wakeRestingOn(PhysicsBody* b, bool typeChange);
    void noteRest(PhysicsBody* b);
    void wakeMover(PhysicsBody* b);
    bool walked(const PhysicsBody* m, int depth = 0) const;
    void chooseReference(PhysicsBody* m);
    void noteWhereWalkersAre();
    void settleStatics();
    void restStatic(PhysicsBody* b);
    void wakeStatic(PhysicsBody* b);
    void placeResting(PhysicsBody* b);
    void takePart(PhysicsBody* b, bool taking);
    void closeRejoined();
    void syncObjects();
    void dispatchEvents();
    void destroyReleased();
    void unregister(PhysicsBody* b);
    void destroyB2Body(b2Body* b);

    Engine& engine_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<ContactRecorder> recorder_;
    Vec2 gravity_{0, 9.8};
    bool paused_ = false;
    bool dispatching_ = false;
    bool destroying_ = false;  // contacts ended by a destruction raise no event
    std::vector<PhysicsBody*> bodies_;
    // The bodies in the world by kind: static (taking part or resting), and every other one. A
    // static body's entry holds what settleStatics reads of it, side by side.
    struct StaticEntry {
        PhysicsBody* body;
        const DisplayObject* object;  // alive while tracked: a dying object hands its body back
        detail::Box box;              // about the object's anchor point
        std::uint32_t slot;           // in restingStatics_ while resting
    };
    std::vector<StaticEntry> statics_;
    std::vector<PhysicsBody*> movers_;
    std::vector<PhysicsBody*> taking_;                     // every tracked body that does not rest
    std::unique_ptr<detail::RestingGrid> restingStatics_;  // the resting static bodies
    std::vector<PhysicsBody*> changing_;                   // statics resting or waking in this step
    std::vector<PhysicsBody*> shifted_;                    // bodies a group's shift teleports
    std::vector<detail::Box> reach_;                       // the dynamic bodies' reach in this step, by minX
    std::vector<PhysicsBody*> settled_;                    // walkers settled far away in this step
    std::vector<PhysicsBody*> group_;                      // walkers resting or waking together
    Resting resting_ = Resting::everything;
    // Contacts of dynamic bodies that rejoined before this step: their begin is not news.
    struct Rejoined {
        uint64_t id;
        WeakObject object;
        PhysicsBody::Partner partner;
        bool met;
    };
    std::vector<Rejoined> rejoined_;
    std::vector<PendingContact> contacts_;
    std::vector<GlobalListener> listeners_;
    std::vector<std::shared_ptr<PhysicsBody>> released_;  // removed during the dispatch
    std::vector<b2Body*> orphans_;                        // Box2D bodies left to destroy
    uint64_t nextBodyId_ = 1;
    uint64_t nextJoin_ = 1;
    int64_t nextListener_ = 1;
};

// The running engine's physics: Engine::get().physics().addBody(obj, options).
PhysicsBody* addBody(DisplayObject& obj, const BodyOptions& options);

}  // namespace engine
