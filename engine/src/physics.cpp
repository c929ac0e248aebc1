#include "engine/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/log.h"
#include "restinggrid.h"

// Box2D 2.4.1 keeps its bodies in one list, newest first, and only ever puts a body first. The
// order of the bodies that are not static decides the order Box2D finds islands in and moves
// bodies in its broad phase, so a body made again (a resting static body coming back) and then
// made dynamic has to stand where its first Box2D body stood. Box2D has no call for that. b2World
// and b2Body name b2Controller and b2RopeJoint as friends, classes 2.4.1 declares and never
// defines; these two are defined here for that one move and nothing else.
class b2Controller {
public:
    static b2Body*& firstBody(b2World& world) { return world.m_bodyList; }
};

class b2RopeJoint {
public:
    static b2Body*& previous(b2Body& body) { return body.m_prev; }
    static b2Body*& next(b2Body& body) { return body.m_next; }
};

namespace engine {
namespace {

// Puts `body` in front of `before` in the world's body list (at its end when before is null).
void moveInBodyList(b2World& world, b2Body* body, b2Body* before) {
    if (body == before) return;
    b2Body*& first = b2Controller::firstBody(world);
    b2Body* prev = b2RopeJoint::previous(*body);
    b2Body* next = b2RopeJoint::next(*body);
    if (prev) b2RopeJoint::next(*prev) = next;
    else first = next;
    if (next) b2RopeJoint::previous(*next) = prev;
    b2Body* last = nullptr;
    if (!before)
        for (b2Body* b = first; b; b = b->GetNext()) last = b;
    b2Body* after = before ? b2RopeJoint::previous(*before) : last;
    b2RopeJoint::previous(*body) = after;
    b2RopeJoint::next(*body) = before;
    if (after) b2RopeJoint::next(*after) = body;
    else first = body;
    if (before) b2RopeJoint::previous(*before) = body;
}

b2Vec2 toMetres(double x, double y) {
    return {static_cast<float>(x / kPointsPerMetre), static_cast<float>(y / kPointsPerMetre)};
}

b2BodyType toB2(BodyType t) {
    switch (t) {
        case BodyType::Dynamic: return b2_dynamicBody;
        case BodyType::Kinematic: return b2_kinematicBody;
        case BodyType::Static: break;
    }
    return b2_staticBody;
}

// How far a dynamic body reaches before the next step, beyond its box: a metre (more than Box2D's
// margins around both boxes, 0.1 m each and up to 0.4 m once moved) and six steps of its speed
// (Box2D grows a moving box by four steps of its last motion, and the step itself moves it one).
// A static body set aside comes back in once it lies within a reach; one taking part is set aside
// only when it lies a further metre away, so a body at the edge does not go in and out.
constexpr double kReachMetres = 1.0;
constexpr double kReachSteps = 6.0;
constexpr double kLeaveMetres = 1.0;

// A dynamic body that may rest far away rests beyond 1.5 screen widths of the visible area and
// takes part again within 1.25, so it is stepped for a quarter screen before anything sees it and
// one at the edge does not go in and out. Settled is slower than a centimetre per second.
constexpr double kRestScreens = 1.5;
constexpr double kRejoinScreens = 1.25;
constexpr double kSettledSpeed = 0.01;  // m/s
constexpr int kSettledSteps = 30;       // steps in a row
// A far walker whose place about another object changed by more than this between two steps was
// moved without it (moving both alike changes where one is about the other by double rounding).
constexpr double kMovedPoints = 1e-6;

// offset rotated by the angle (radians, clockwise on screen since y grows downwards)
Vec2 rotated(Vec2 v, double angle) {
    if (angle == 0) return v;
    double c = std::cos(angle), s = std::sin(angle);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

// Area of the convex hull of the corners after merging corners closer than half a point; Box2D
// asserts on hulls it cannot build, so those are refused before they reach it.
double hullArea(const std::vector<Vec2>& corners, std::size_t& distinct) {
    std::vector<Vec2> pts;
    for (const Vec2& p : corners) {
        bool near = std::any_of(pts.begin(), pts.end(), [&](const Vec2& q) {
            return (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) < 0.25;
        });
        if (!near) pts.push_back(p);
    }
    distinct = pts.size();
    if (pts.size() < 3) return 0;
    std::sort(pts.begin(), pts.end(),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    std::vector<Vec2> hull(2 * pts.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < pts.size(); ++i) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    for (std::size_t i = pts.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(hull[k - 2], hull[k - 1], pts[i]) <= 0) --k;
        hull[k++] = pts[i];
    }
    double area = 0;
    for (std::size_t i = 0; i + 1 < k; ++i) area += hull[i].x * hull[i + 1].y - hull[i + 1].x * hull[i].y;
    return std::abs(area) / 2;
}

}  // namespace

// ---- BodyOptions ------------------------------------------------------------------------------

BodyOptions BodyOptions::polygon(BodyType type, std::initializer_list<double> xy) {
    return polygon(type, std::vector<double>(xy));
}

BodyOptions BodyOptions::polygon(BodyType type, const std::vector<double>& xy) {
    BodyOptions o;
    o.type = type;
    o.shape = BodyShape::Polygon;
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) o.corners.push_back({xy[i], xy[i + 1]});
    return o;
}

BodyOptions BodyOptions::circle(BodyType type, double radius) {
    BodyOptions o;
    o.type = type;
    o.shape = BodyShape::Circle;
    o.radius = radius;
    return o;
}

BodyOptions BodyOptions::rectangle(BodyType type) {
    BodyOptions o;
    o.type = type;
    return o;
}

// ---- the contact listener: records only, the game hears of it after the step ---------------

struct Physics::ContactRecorder : b2ContactListener {
    explicit ContactRecorder(Physics& p) : physics(p) {}
    void BeginContact(b2Contact* c) override {
        physics.recordContact(true, c->GetFixtureA(), c->GetFixtureB());
    }
    void EndContact(b2Contact* c) override {
        physics.recordContact(false, c->GetFixtureA(), c->GetFixtureB());
    }
    Physics& physics;
};

// ---- PhysicsBody ------------------------------------------------------------------------------

PhysicsBody::~PhysicsBody() {
    if (!physics_) return;
    if (setAside()) physics_->untrack(this);
    if (body_) {
        physics_->untrack(this);
        // Its object is gone without being removed. Inside a dispatch Box2D's body may still be
        // named by buffered events of this step, so it is destroyed after the dispatch.
        body_->GetUserData().pointer = 0;
        if (physics_->dispatching_) physics_->orphans_.push_back(body_);
        else physics_->destroyB2Body(body_);
        body_ = nullptr;
    }
    physics_->unregister(this);
}

Vec2 PhysicsBody::position() const {
    if (resting_ && object_) {  // where Box2D would hold it
        const b2Vec2 p = toMetres(object_->x() + turnedOffset_.x, object_->y() + turnedOffset_.y);
        return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
    }
    if (setAside()) return {aside_.x * kPointsPerMetre, aside_.y * kPointsPerMetre};  // its object gone
    if (body_) {
        b2Vec2 p = body_->GetPosition();
        return {p.x * kPointsPerMetre, p.y * kPointsPerMetre};
    }
    if (!object_) return {};
    Vec2 o = rotated(offset_, object_->rotation * std::numbers::pi / 180.0);
    return {object_->x() + o.x, object_->y() + o.y};
}

void PhysicsBody::createInWorld() {
    if (body_ || !physics_ || !physics_->world_ || !object_) return;
    double angle = object_->rotation * std::numbers::pi / 180.0;
    Vec2 o = rotated(offset_, angle);
    createB2Body(toMetres(object_->x() + o.x, object_->y() + o.y), static_cast<float>(angle),
                 toMetres(waitingVelocity_.x, waitingVelocity_.y));
    waitingVelocity_ = {};
    joined_ = physics_->nextJoin_++;
    physics_->track(this);
}

// Box2D's body and its one fixture, made from options_ (a resting static body made again is made
// just as it was first made).
void PhysicsBody::createB2Body(const b2Vec2& at, float angle, const b2Vec2& velocity) {
    b2BodyDef def;
    def.type = toB2(options_.type);
    def.position = at;
    def.angle = angle;
    def.linearVelocity = velocity;
    def.fixedRotation = options_.fixedRotation;
    def.allowSleep = options_.sleepingAllowed;
    def.gravityScale = static_cast<float>(options_.gravityScale);
    def.bullet = options_.isBullet;
    def.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_ = physics_->world_->CreateBody(&def);

    b2FixtureDef fd;
    fd.density = static_cast<float>(options_.density);
    fd.friction = static_cast<float>(options_.friction);
    fd.restitution = static_cast<float>(options_.bounce);
    fd.isSensor = options_.isSensor;
    fd.filter.categoryBits = options_.filter.categoryBits;
    fd.filter.maskBits = options_.filter.maskBits;
    fd.filter.groupIndex = options_.filter.groupIndex;
    b2PolygonShape poly;
    b2CircleShape circle;
    switch (options_.shape) {
        case BodyShape::Rectangle:
            poly.SetAsBox(static_cast<float>(rectSize_.x / 2 / kPointsPerMetre),
                          static_cast<float>(rectSize_.y / 2 / kPointsPerMetre),
                          toMetres(shapeCentre_.x, shapeCentre_.y), 0.0f);
            fd.shape = &poly;
            break;
        case BodyShape::Polygon: {
            b2Vec2 pts[b2_maxPolygonVertices];
            int n = 0;
            for (const Vec2& c : options_.corners) pts[n++] = toMetres(c.x, c.y);
            poly.Set(pts, n);
            fd.shape = &poly;
            break;
        }
        case BodyShape::Circle:
            circle.m_radius = static_cast<float>(options_.radius / kPointsPerMetre);
            fd.shape = &circle;
            break;
    }
    fixture_ = body_->CreateFixture(&fd);
}

void PhysicsBody::destroyInWorld() {
    if (setAside()) {  // no Box2D body to destroy
        if (physics_) physics_->untrack(this);
        resting_ = false;
        return;
    }
    if (!body_) return;
    if (physics_) {
        physics_->untrack(this);
        physics_->destroyB2Body(body_);
    }
    body_ = nullptr;
    fixture_ = nullptr;
}

void PhysicsBody::teleportToObject() {
    // A resting body is put where its object is when it comes back in.
    if (!body_ || !object_ || resting_) return;
    float angle = body_->GetAngle();
    Vec2 o = rotated(offset_, angle);
    body_->SetTransform(toMetres(object_->x() + o.x, object_->y() + o.y), angle);
    if (body_->GetType() != b2_staticBody) body_->SetAwake(true);
}

void PhysicsBody::followBody() {
    const b2Vec2& p = body_->GetPosition();
    double angle = body_->GetAngle();
    if (!options_.fixedRotation) object_->rotation = angle * 180.0 / std::numbers::pi;
    Vec2 o = rotated(offset_, angle);
    object_->setPositionFromBody(p.x * kPointsPerMetre - o.x, p.y * kPointsPerMetre - o.y);
}

detail::Box PhysicsBody::measureRestingBox() {
    const double angle = body_->GetAngle();
    turnedOffset_ = rotated(offset_, angle);
    std::vector<Vec2> corners;
    switch (options_.shape) {
        case BodyShape::Rectangle: {
            const double hw = rectSize_.x / 2, hh = rectSize_.y / 2;
            for (double sx : {-1.0, 1.0})
                for (double sy : {-1.0, 1.0})
                    corners.push_back({shapeCentre_.x + sx * hw, shapeCentre_.y + sy * hh});
            break;
        }
        case BodyShape::Polygon: corners = options_.corners; break;
        case BodyShape::Circle: {
            const double r = options_.radius;
            return {turnedOffset_.x - r, turnedOffset_.y - r, turnedOffset_.x + r, turnedOffset_.y + r};
        }
    }
    detail::Box box{1e300, 1e300, -1e300, -1e300};
    for (Vec2 c : corners) {
        c = rotated(c, angle);
        box = {std::min(box.minX, c.x), std::min(box.minY, c.y), std::max(box.maxX, c.x),
               std::max(box.maxY, c.y)};
    }
    return {box.minX + turnedOffset_.x, box.minY + turnedOffset_.y, box.maxX + turnedOffset_.x,
            box.maxY + turnedOffset_.y};
}

// A resting walker's object is held where a step would leave the body it had: moved since the last
// step (a teleport), the body goes to the object's place in single precision, and Box2D's step
// takes it from its centre of mass back to its origin, which rounds once more. Unmoved, it stays.
void PhysicsBody::holdInPlace() {
    const Vec2 at{object_->x(), object_->y()};
    if (at.x != heldAt_.x || at.y != heldAt_.y) {
        const b2Transform xf(toMetres(at.x + turnedOffset_.x, at.y + turnedOffset_.y),
                             body_->GetTransform().q);
        const b2Vec2 centre = body_->GetLocalCenter();
        const b2Vec2 p = b2Mul(xf, centre) - b2Mul(xf.q, centre);
        object_->setPositionFromBody(p.x * kPointsPerMetre - turnedOffset_.x,
                                     p.y * kPointsPerMetre - turnedOffset_.y);
    }
    heldAt_ = {object_->x(), object_->y()};
}

// A resting static body leaves Box2D altogether, so that no step walks it; a resting walker stays
// in Box2D's body list, disabled, and keeps its place in it.
void PhysicsBody::rest() {
    physics_->takePart(this, false);
    resting_ = true;
    if (options_.type != BodyType::Static) {
        body_->SetEnabled(false);
        return;
    }
    // It has no contact, so nothing ends. Everything else of it is in options_, kept up to date by
    // the setters, or unchanged while it is static.
    const b2Vec2& p = body_->GetPosition();
    const b2Vec2& v = body_->GetLinearVelocity();
    aside_ = {p.x, p.y, body_->GetAngle(), v.x, v.y};
    physics_->destroyB2Body(body_);
    body_ = nullptr;
    fixture_ = nullptr;
}

void PhysicsBody::wake() {
    physics_->takePart(this, true);
    resting_ = false;
    if (body_) {
        teleportToObject();
        body_->SetEnabled(true);
        return;
    }
    // Made again where teleporting the body it had would have put it (a static body never turns),
    // so Box2D sees the same new proxy as when a disabled body was enabled. Box2D's body list takes
    // it first, which changes nothing while it is static: Box2D's steps reach static bodies only
    // through contacts (made dynamic, it goes back to its place: regainListPlace).
    const b2Vec2 at = object_ ? toMetres(object_->x() + turnedOffset_.x, object_->y() + turnedOffset_.y)
                              : b2Vec2(aside_.x, aside_.y);
    createB2Body(at, aside_.angle, {aside_.vx, aside_.vy});
}

void PhysicsBody::joinIfResting() {
    if (resting_ && physics_ && options_.type != BodyType::Static) physics_->wakeMover(this);
}

void PhysicsBody::release() {
    object_ = nullptr;
    owner_.reset();
    listeners_.clear();
}

void PhysicsBody::setType(BodyType type) {
    if (resting_ && options_.type == BodyType::Static && physics_) physics_->wakeStatic(this);
    if (!body_) {
        options_.type = type;
        return;
    }
    joinIfResting();
    physics_->untrack(this, true);
    const bool wasStatic = options_.type == BodyType::Static;
    options_.type = type;
    body_->SetType(toB2(type));
    if (wasStatic && type != BodyType::Static) regainListPlace();
    physics_->track(this);
}

// Among the bodies that are not static, Box2D's list holds them by when they joined the world,
// newest first, as Box2D made them. A static body may have been made again since (it rested), so
// one made dynamic goes back to where it joined.
void PhysicsBody::regainListPlace() {
    b2Body* before = nullptr;
    for (b2Body* b = physics_->world_->GetBodyList(); b && !before; b = b->GetNext()) {
        const auto* pb = reinterpret_cast<const PhysicsBody*>(b->GetUserData().pointer);
        if (b != body_ && pb && b->GetType() != b2_staticBody && pb->joined_ < joined_) before = b;
    }
    moveInBodyList(*physics_->world_, body_, before);
}

void PhysicsBody::setSensor(bool sensor) {
    joinIfResting();
    options_.isSensor = sensor;
    if (fixture_) fixture_->SetSensor(sensor);
}

void PhysicsBody::setDensity(double density) {
    joinIfResting();
    options_.density = density;
    if (!fixture_) return;
    fixture_->SetDensity(static_cast<float>(density));
    body_->ResetMassData();
}

void PhysicsBody::setFilter(const CollisionFilter& filter) {
    joinIfResting();
    options_.filter = filter;
    if (!fixture_) return;
    b2Filter f;
    f.categoryBits = filter.categoryBits;
    f.maskBits = filter.maskBits;
    f.groupIndex = filter.groupIndex;
    fixture_->SetFilterData(f);
}

void PhysicsBody::setFixedRotation(bool fixed) {
    joinIfResting();
    options_.fixedRotation = fixed;
    if (body_) body_->SetFixedRotation(fixed);
}

void PhysicsBody::setSleepingAllowed(bool allowed) {
    joinIfResting();
    options_.sleepingAllowed = allowed;
    if (body_) body_->SetSleepingAllowed(allowed);
}

void PhysicsBody::setGravityScale(double scale) {
    joinIfResting();
    options_.gravityScale = scale;
    if (body_) body_->SetGravityScale(static_cast<float>(scale));
}

void PhysicsBody::setBullet(bool bullet) {
    joinIfResting();
    options_.isBullet = bullet;
    if (body_) body_->SetBullet(bullet);
}

Vec2 PhysicsBody::linearVelocity() const {
    if (setAside()) return {aside_.vx * kPointsPerMetre, aside_.vy * kPointsPerMetre};
    if (!body_) return waitingVelocity_;
    const b2Vec2& v = body_->GetLinearVelocity();
    return {v.x * kPointsPerMetre, v.y * kPointsPerMetre};
}

void PhysicsBody::setLinearVelocity(double vx, double vy) {
    joinIfResting();
    if (body_) body_->SetLinearVelocity(toMetres(vx, vy));
    else if (object_ && !resting_) waitingVelocity_ = {vx, vy};  // a static body's velocity is not set
}

void PhysicsBody::applyForce(double fx, double fy, double px, double py) {
    joinIfResting();
    if (!body_ && !resting_) return;
    // Box2D moves no static body, but the force is still noted: made dynamic before the step, it
    // reaches as far as it would have.
    if (body_)
        body_->ApplyForce({static_cast<float>(fx * kForceScale), static_cast<float>(fy * kForceScale)},
                          toMetres(px, py), true);
    pendingForce_ += std::hypot(fx, fy) * kForceScale;
}

void PhysicsBody::applyLinearImpulse(double ix, double iy, double px, double py) {
    joinIfResting();
    if (!body_) return;
    body_->ApplyLinearImpulse(toMetres(ix, iy), toMetres(px, py), true);
}

double PhysicsBody::mass() const { return body_ ? body_->GetMass() : 0.0; }

// A resting dynamic body counts as awake: the scroll that moves it would have woken it. A static
// body is never awake.
bool PhysicsBody::isAwake() const {
    return body_ && ((resting_ && options_.type != BodyType::Static) || body_->IsAwake());
}

void PhysicsBody::setAwake(bool awake) {
    joinIfResting();
    if (body_) body_->SetAwake(awake);
}

int64_t PhysicsBody::addCollisionListener(CollisionListener fn) {
    if (!physics_ || !object_ || !fn) return 0;
    int64_t h = physics_->nextListener_++;
    listeners_.push_back({h, std::make_shared<CollisionListener>(std::move(fn))});
    return h;
}

void PhysicsBody::removeCollisionListener(int64_t handle) {
    // Erasing is safe during a dispatch: it walks by index and holds the called function.
    std::erase_if(listeners_, [&](const Listener& l) { return l.handle == handle; });
}

// ---- Physics ----------------------------------------------------------------------------------

Physics::Physics(Engine& engine)
    : engine_(engine),
      recorder_(std::make_unique<ContactRecorder>(*this)),
      restingStatics_(std::make_unique<detail::RestingGrid>()) {}

Physics::~Physics() {
    if (world_) world_->SetContactListener(nullptr);
    for (PhysicsBody* b : bodies_) {
        b->body_ = nullptr;
        b->fixture_ = nullptr;
        b->physics_ = nullptr;
        b->kindIndex_ = PhysicsBody::kUntracked;
        b->takingIndex_ = PhysicsBody::kUntracked;
        b->resting_ = false;
    }
    bodies_.clear();
    statics_.clear();
    movers_.clear();
    taking_.clear();
    for (auto& b : released_) b->physics_ = nullptr;
    released_.clear();
    world_.reset();
}

void Physics::start() {
    paused_ = false;
    if (world_) return;
    world_ =
        std::make_unique<b2World>(b2Vec2(static_cast<float>(gravity_.x), static_cast<float>(gravity_.y)));
    world_->SetContactListener(recorder_.get());
    // Bodies that waited for a world join it now, at their objects' positions.
    std::vector<PhysicsBody*> waiting = bodies_;
    for (PhysicsBody* b : waiting) b->createInWorld();
}

void Physics::stop() {
    if (!world_) return;
    world_->SetContactListener(nullptr);
    for (PhysicsBody* b : bodies_) {
        b->body_ = nullptr;
        b->fixture_ = nullptr;
        b->waitingVelocity_ = {};
        b->kindIndex_ = PhysicsBody::kUntracked;
        b->takingIndex_ = PhysicsBody::kUntracked;
        b->resting_ = false;
        b->pendingForce_ = 0;
        b->restPartners_.clear();
        b->referenceChosen_ = false;
        b->referenceObject_ = nullptr;
        b->reference_.reset();
        b->touching_.clear();
    }
    rejoined_.clear();
    statics_.clear();
    movers_.clear();
    taking_.clear();
    restingStatics_ = std::make_unique<detail::RestingGrid>();
    orphans_.clear();
    contacts_.clear();
    world_.reset();
    paused_ = false;
}

void Physics::pause() {
    if (world_) paused_ = true;
}

void Physics::resume() { paused_ = false; }

void Physics::setGravity(double gx, double gy) {
    gravity_ = {gx, gy};
    if (world_) world_->SetGravity({static_cast<float>(gx), static_cast<float>(gy)});
}

PhysicsBody* Physics::addBody(DisplayObject& obj, const BodyOptions& options) {
    if (obj.removed()) {
        log("physics: no body for a removed object");
        return nullptr;
    }
    WeakObject owner = obj.weak_from_this();
    if (owner.expired()) {
        log("physics: a body needs an object held by a shared_ptr");
        return nullptr;
    }
    auto b = std::shared_ptr<PhysicsBody>(new PhysicsBody());
    b->options_ = options;
    const double w = obj.width(), h = obj.height();
    b->offset_ = {(0.5 - obj.anchorX) * w, (0.5 - obj.anchorY) * h};
    switch (options.shape) {
        case BodyShape::Rectangle:
            if (options.rectangleAsDrawn) {
                b->rectSize_ = {std::abs(obj.xScale) * w, std::abs(obj.yScale) * h};
                b->shapeCentre_ = {b->offset_.x * (obj.xScale - 1), b->offset_.y * (obj.yScale - 1)};
            } else {
                b->rectSize_ = {w, h};
            }
            if (!(b->rectSize_.x > 0.5 && b->rectSize_.y > 0.5)) {
                log("physics: refused a rectangle body of size " + std::to_string(b->rectSize_.x) + " x " +
                    std::to_string(b->rectSize_.y) + " on '" + obj.name + "'");
                return nullptr;
            }
            break;
        case BodyShape::Polygon: {
            std::size_t distinct = 0;
            double area = hullArea(options.corners, distinct);
            if (options.corners.size() > static_cast<std::size_t>(b2_maxPolygonVertices) || distinct < 3 ||
                area < 1.0) {
                log("physics: refused a degenerate polygon body on '" + obj.name + "'");
                return nullptr;
            }
            break;
        }
        case BodyShape::Circle:
            if (!(options.radius > 0.25)) {
                log("physics: refused a circle body of radius " + std::to_string(options.radius) + " on '" +
                    obj.name + "'");
                return nullptr;
            }
            break;
    }
    if (obj.body()) removeBody(obj);
    b->physics_ = this;
    b->object_ = &obj;
    b->owner_ = std::move(owner);
    b->id_ = nextBodyId_++;
    b->index_ = bodies_.size();
    bodies_.push_back(b.get());
    obj.attachBody(b);
    b->createInWorld();
    return b.get();
}

void Physics::removeBody(DisplayObject& obj) { detail::releaseBody(obj); }

int64_t Physics::addCollisionListener(CollisionListener fn) {
    if (!fn) return 0;
    int64_t h = nextListener_++;
    listeners_.push_back({h, std::make_shared<CollisionListener>(std::move(fn))});
    return h;
}

void Physics::removeCollisionListener(int64_t handle) {
    for (auto& l : listeners_)
        if (l.handle == handle) l.fn = nullptr;
    if (!dispatching_) std::erase_if(listeners_, [](const GlobalListener& l) { return !l.fn; });
    // An object's own listener with that handle.
    for (PhysicsBody* b : bodies_) b->removeCollisionListener(handle);
}

std::size_t Physics::collisionListenerCount() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(),
                                                  [](const GlobalListener& l) { return bool(l.fn); }));
}

std::size_t Physics::worldBodyCount() const {
    if (!world_) return 0;
    const auto aside =
        std::count_if(bodies_.begin(), bodies_.end(), [](const PhysicsBody* b) { return b->setAside(); });
    return static_cast<std::size_t>(world_->GetBodyCount()) + static_cast<std::size_t>(aside);
}

void Physics::step() {
    if (world_ && !paused_) {
        settleMovers();
        settleStatics();
        world_->Step(static_cast<float>(kStepSeconds), kVelocityIterations, kPositionIterations);
        closeRejoined();
        for (PhysicsBody* m : movers_) m->pendingForce_ = 0;
        syncObjects();
        noteWhereWalkersAre();
    }
    dispatchEvents();
    destroyReleased();
}

void Physics::recordContact(bool began, b2Fixture* fa, b2Fixture* fb) {
    if (destroying_) return;  // a destroyed body's contacts end silently
    auto* a = reinterpret_cast<PhysicsBody*>(fa->GetBody()->GetUserData().pointer);
    auto* b = reinterpret_cast<PhysicsBody*>(fb->GetBody()->GetUserData().pointer);
    if (!a || !b || !a->object_ || !b->object_) return;
    if (began) {
        for (Rejoined& r : rejoined_) {
            if ((r.id == a->id_ && r.partner.id == b->id_) || (r.id == b->id_ && r.partner.id == a->id_)) {
                r.met = true;
                return;  // a contact the body had when it went to rest, there again
            }
        }
    }
    contacts_.push_back({began, a->owner_, b->owner_, a->id_, b->id_});
}

void Physics::track(PhysicsBody* b) {
    if (b->options_.type == BodyType::Static) {
        b->kindIndex_ = statics_.size();
        statics_.push_back({b, b->object_, b->measureRestingBox(), detail::RestingGrid::kNone});
    } else {
        b->kindIndex_ = movers_.size();
        movers_.push_back(b);
    }
    takePart(b, true);
}

// taking_ lists every tracked body that does not rest, for the work that concerns only those.
void Physics::takePart(PhysicsBody* b, bool taking) {
    const std::size_t i = b->takingIndex_;
    const bool listed = i < taking_.size() && taking_[i] == b;
    if (taking && !listed) {
        b->takingIndex_ = taking_.size();
        taking_.push_back(b);
    } else if (!taking && listed) {
        taking_[i] = taking_.back();
        taking_[i]->takingIndex_ = i;
        taking_.pop_back();
        b->takingIndex_ = PhysicsBody::kUntracked;
    }
}

void Physics::untrack(PhysicsBody* b, bool typeChange) {
    const std::size_t i = b->kindIndex_;
    if (i < statics_.size() && statics_[i].body == b) {
        // What rests on it would fall or slide now: it takes part again. A change of type ends
        // the contact as it ends every contact of the body (a destroyed body's end silently), and
        // it begins again in the next step as a new one.
        wakeRestingOn(b, typeChange);
        restingStatics_->remove(statics_[i].slot);
        statics_[i] = std::move(statics_.back());
        statics_[i].body->kindIndex_ = i;
        statics_.pop_back();
    } else if (i < movers_.size() && movers_[i] == b) {
        // A resting walker goes (a type change wakes it first): those resting with it take part
        // again, and its contacts with them end silently, as a destroyed body's do.
        if (b->resting_) {
            b->resting_ = false;
            wakeRestingOn(b, false);
        }
        movers_[i] = movers_.back();
        movers_[i]->kindIndex_ = i;
        movers_.pop_back();
    }
    takePart(b, false);
    b->kindIndex_ = PhysicsBody::kUntracked;
    b->resting_ = false;
    b->restPartners_.clear();
    b->referenceChosen_ = false;
    b->referenceObject_ = nullptr;
    b->reference_.reset();
    b->touching_.clear();
}

// Every resting walker that touched b forgets that contact (it ends now when b changes type) and
// takes part again, with the walkers resting with it.
void Physics::wakeRestingOn(PhysicsBody* b, bool typeChange) {
    std::vector<PhysicsBody*> woken;
    for (PhysicsBody* m : movers_) {
        if (m == b || !m->resting_) continue;
        const auto on = std::find_if(m->restPartners_.begin(), m->restPartners_.end(),
                                     [&](const PhysicsBody::Partner& p) { return p.id == b->id_; });
        if (on == m->restPartners_.end()) continue;
        if (typeChange && b->object_) contacts_.push_back({false, b->owner_, m->owner_, b->id_, m->id_});
        m->restPartners_.erase(on);
        woken.push_back(m);
    }
    for (PhysicsBody* m : woken)
        if (m->resting_) wakeMover(m);
}

// Before a step: dynamic bodies that may rest far away rest while settled beyond the screen's
// reach and take part again as they come near it. Walkers that touch one another rest together,
// when every one of them would rest but for the others, and take part again together.
void Physics::settleMovers() {
    if (resting_ == Resting::nothing || resting_ == Resting::staticsOnly) {
        for (std::size_t i = 0; i < movers_.size(); ++i)
            if (movers_[i]->resting_) wakeMover(movers_[i]);
        return;
    }
    const ScreenMetrics& screen = engine_.screen();
    const Group* viewOf = nullptr;
    double viewLeft = 0, viewRight = 0, width = 0;
    settled_.clear();
    for (std::size_t i = 0; i < movers_.size(); ++i) {
        PhysicsBody* m = movers_[i];
        m->settled_ = false;
        if (!m->options_.restsFarAway || m->options_.type != BodyType::Dynamic || !m->object_ ||
            m->owner_.expired())
            continue;
        const Group* parent = m->object_->parent();
        if (!parent) continue;
        if (parent != viewOf) {  // the screen in this parent's coordinates (shared by every group)
            const Vec2 a = parent->contentToLocal({screen.left, screen.top});
            const Vec2 b = parent->contentToLocal({screen.right, screen.bottom});
            viewOf = parent;
            viewLeft = std::min(a.x, b.x);
            viewRight = std::max(a.x, b.x);
            width = viewRight - viewLeft;
        }
        const double x = m->object_->x();
        if (m->resting_) {
            const double near = kRejoinScreens * width;
            if (x + m->restBox_.maxX >= viewLeft - near && x + m->restBox_.minX <= viewRight + near) {
                wakeMover(m);
            } else if (walked(m)) {  // Box2D decides where a walked walker goes, and what stops it
                m->stillSteps_ = 0;
                wakeMover(m);
            }
            continue;
        }
        const b2AABB& box = m->fixture_->GetAABB(0);
        const double far = kRestScreens * width;
        if (box.lowerBound.x * kPointsPerMetre <= viewRight + far &&
            box.upperBound.x * kPointsPerMetre >= viewLeft - far) {
            m->stillSteps_ = 0;
            m->referenceChosen_ = false;
            m->touching_.clear();
            continue;
        }
        if (m->fixture_->IsSensor()) continue;  // never rests
        const auto touchesReference = [&] {
            return std::any_of(m->touching_.begin(), m->touching_.end(),
                               [&](const PhysicsBody::Touch& t) { return t.at == m->referenceObject_; });
        };
        if (!m->referenceChosen_ ||
            (m->referenceObject_ && (m->reference_.expired() || touchesReference()))) {
            // a new reference: settled from the next step on, at best
            m->stillSteps_ = 0;
            chooseReference(m);
            continue;
        }
        if (m->pendingForce_ != 0 || m->body_->GetLinearVelocity().Length() >= kSettledSpeed || walked(m)) {
            m->stillSteps_ = 0;
            continue;
        }
        if (++m->stillSteps_ < kSettledSteps) continue;
        m->settled_ = true;
        settled_.push_back(m);
    }
    for (PhysicsBody* m : settled_)
        if (m->settled_ && !m->resting_) restIfGroupSettled(m);
}

// Whether the game moved m since the last step other than together with the level around it. The
// scroll moves a walker with the static bodies of the level, so it keeps its place about one it
// touches, or about a walker it touches that was not walked, or, standing on a floor that is never
// moved, about its reference. The game walking it moves it about all of them. A walker with no
// reference has nothing else to meet: it counts as walked when it moved about a solid static body
// it touches and does not stand wholly over (a wall). One whose reference is gone counts as walked.
bool Physics::walked(const PhysicsBody* m, int depth) const {
    const DisplayObject& o = *m->object_;
    auto moved = [&](const DisplayObject& from, Vec2 was) {
        return std::abs(o.x() - from.x() - was.x) > kMovedPoints ||
               std::abs(o.y() - from.y() - was.y) > kMovedPoints;
    };
    for (const PhysicsBody::Touch& t : m->touching_) {
        if (t.object.expired() || t.at->body() != t.body || moved(*t.at, t.offset)) continue;
        if (t.body->options_.type == BodyType::Static) return false;
        if (depth < 4 && t.body->referenceChosen_ && t.body->object_ && !walked(t.body, depth + 1))
            return false;
    }
    if (m->referenceObject_) return m->reference_.expired() || moved(*m->referenceObject_, m->fromReference_);
    detail::Box self = m->restBox_;  // about its object
    if (!m->resting_) {
        const b2AABB& a = m->fixture_->GetAABB(0);
        self = {
            a.lowerBound.x * kPointsPerMetre - m->heldAt_.x, a.lowerBound.y * kPointsPerMetre - m->heldAt_.y,
            a.upperBound.x * kPointsPerMetre - m->heldAt_.x, a.upperBound.y * kPointsPerMetre - m->heldAt_.y};
    }
    for (const PhysicsBody::Touch& t : m->touching_) {
        if (t.object.expired() || t.at->body() != t.body || t.body->options_.type != BodyType::Static ||
            t.body->options_.isSensor)
            continue;
        const std::size_t k = t.body->kindIndex_;
        if (k >= statics_.size() || statics_[k].body != t.body) return true;  // not a static of this world
        if (std::abs(o.y() - t.at->y() - t.offset.y) > kMovedPoints) return true;
        const detail::Box& on = statics_[k].box;
        if (o.x() + self.minX < t.at->x() + on.minX || o.x() + self.maxX > t.at->x() + on.maxX) return true;
    }
    return false;
}

// The reference of a far walker: the static body it does not touch whose object is nearest to its
// own. A level with none leaves it none.
void Physics::chooseReference(PhysicsBody* m) {
    m->referenceChosen_ = true;
    m->referenceObject_ = nullptr;
    m->reference_.reset();
    const double x = m->object_->x();
    double nearest = 1e300;
    const PhysicsBody* best = nullptr;
    for (const StaticEntry& s : statics_) {
        const PhysicsBody* pb = s.body;
        const double d = std::abs(s.object->x() - x);
        if (d >= nearest || !pb->object_ || pb->owner_.expired()) continue;
        bool touches = false;
        for (b2ContactEdge* e = m->body_->GetContactList(); e && !touches; e = e->next)
            touches = e->other == pb->body_ && e->contact->IsTouching();
        if (touches) continue;
        nearest = d;
        best = pb;
    }
    if (!best) return;
    m->reference_ = best->owner_;
    m->referenceObject_ = best->object_;
}

// After a step: where each far walker is about its reference and about what it touches (what it
// touched when it went to rest, for a resting one), for the next step to compare.
void Physics::noteWhereWalkersAre() {
    for (PhysicsBody* m : movers_) {
        if (!m->object_) continue;
        const Vec2 at{m->object_->x(), m->object_->y()};
        m->heldAt_ = at;
        if (!m->referenceChosen_) continue;
        if (m->referenceObject_ && !m->reference_.expired())  // one gone is chosen anew, or wakes it
            m->fromReference_ = {at.x - m->referenceObject_->x(), at.y - m->referenceObject_->y()};
        if (m->resting_ && m->touchingAtRest_) {
            // What a resting walker touches stays as it went to rest while it rests (one that
            // leaves wakes it): only where it is about each changes.
            bool whole = true;
            for (PhysicsBody::Touch& t : m->touching_) {
                whole = whole && !t.object.expired();
                if (whole) t.offset = {at.x - t.at->x(), at.y - t.at->y()};
            }
            if (whole) continue;
        }
        m->touching_.clear();
        m->touchingAtRest_ = m->resting_;
        auto note = [&](const PhysicsBody* pb) {
            if (pb && pb != m && pb->object_ && !pb->owner_.expired())
                m->touching_.push_back(
                    {pb->owner_, pb->object_, pb, {at.x - pb->object_->x(), at.y - pb->object_->y()}});
        };
        if (m->resting_) {
            for (const PhysicsBody::Partner& p : m->restPartners_)
                if (!p.object.expired()) note(p.body);
        } else {
            for (b2ContactEdge* e = m->body_->GetContactList(); e; e = e->next)
                if (e->contact->IsTouching())
                    note(reinterpret_cast<PhysicsBody*>(e->other->GetUserData().pointer));
        }
    }
}

// Rests m with every walker it touches, and every one they touch, when all of them are settled
// far away and, besides one another, touch static bodies only (sensors too), at least one of them
// solid, so the group stands on something.
void Physics::restIfGroupSettled(PhysicsBody* first) {
    group_.clear();
    group_.push_back(first);
    first->settled_ = false;  // in the group
    bool ok = true, stands = false;
    for (std::size_t i = 0; i < group_.size(); ++i) {
        for (b2ContactEdge* e = group_[i]->body_->GetContactList(); e; e = e->next) {
            if (!e->contact->IsTouching()) continue;
            b2Body* other = e->other;
            auto* pb = reinterpret_cast<PhysicsBody*>(other->GetUserData().pointer);
            if (!pb) {
                ok = false;
                continue;
            }
            if (other->GetType() == b2_staticBody) {
                const b2Fixture* f = e->contact->GetFixtureA()->GetBody() == other
                                         ? e->contact->GetFixtureA()
                                         : e->contact->GetFixtureB();
                stands = stands || !f->IsSensor();
                continue;
            }
            if (std::find(group_.begin(), group_.end(), pb) != group_.end()) continue;
            if (!pb->settled_) {
                ok = false;  // a body that is not settled far away: the group keeps stepping
                continue;
            }
            pb->settled_ = false;
            group_.push_back(pb);
        }
    }
    if (!ok || !stands) return;
    if (group_.size() > 1 && resting_ != Resting::everything) return;
    // Every member's contacts are noted before any of them leaves Box2D and takes its contacts
    // with the others along.
    for (PhysicsBody* m : group_) noteRest(m);
    destroying_ = true;  // their contacts go quietly; they are remembered for their return
    for (PhysicsBody* m : group_) m->rest();
    destroying_ = false;
}

void Physics::noteRest(PhysicsBody* m) {
    m->restPartners_.clear();
    for (b2ContactEdge* e = m->body_->GetContactList(); e; e = e->next) {
        if (!e->contact->IsTouching()) continue;
        auto* other = reinterpret_cast<PhysicsBody*>(e->other->GetUserData().pointer);
        m->restPartners_.push_back({other->id_, other->owner_, other});
    }
    const b2AABB& a = m->fixture_->GetAABB(0);
    const double x = m->object_->x(), y = m->object_->y();
    m->restBox_ = {a.lowerBound.x * kPointsPerMetre - x, a.lowerBound.y * kPointsPerMetre - y,
                   a.upperBound.x * kPointsPerMetre - x, a.upperBound.y * kPointsPerMetre - y};
    m->turnedOffset_ = rotated(m->offset_, m->body_->GetAngle());
}

// m takes part again, with every resting walker it rested with. A contact between two of them is
// remembered once.
void Physics::wakeMover(PhysicsBody* m) {
    group_.clear();
    group_.push_back(m);
    for (std::size_t i = 0; i < group_.size(); ++i) {
        PhysicsBody* g = group_[i];
        for (PhysicsBody::Partner& p : g->restPartners_) {
            PhysicsBody* other = p.object.expired() ? nullptr : p.body;
            const bool walker = other && other->resting_ && other->options_.type != BodyType::Static;
            const auto at = walker ? std::find(group_.begin(), group_.end(), other) : group_.end();
            if (at != group_.end() && at - group_.begin() < static_cast<std::ptrdiff_t>(i))
                continue;  // remembered already from the other side
            rejoined_.push_back({g->id_, g->owner_, p, false});
            if (walker && at == group_.end()) group_.push_back(other);
        }
    }
    for (PhysicsBody* g : group_) {
        g->restPartners_.clear();
        if (g != m) g->stillSteps_ = 0;  // woken with m: settled again only after its own wait
        g->wake();
    }
}

// After a step: a contact a rejoined body had at rest and does not have now ends in this step.
void Physics::closeRejoined() {
    if (rejoined_.empty()) return;
    for (const Rejoined& r : rejoined_)
        if (!r.met && !r.object.expired() && !r.partner.object.expired())
            contacts_.push_back({false, r.object, r.partner.object, r.id, r.partner.id});
    rejoined_.clear();
}

// Before a step: static bodies within a dynamic body's reach take part, the others rest. Only the
// bodies taking part and the resting ones in the cells a reach meets are looked at; the changes are
// made in the order of statics_, as a walk over every static body would make them.
void Physics::settleStatics() {
    changing_.clear();
    if (resting_ == Resting::nothing) {
        restingStatics_->each([&](PhysicsBody* b) { changing_.push_back(b); });
    } else {
        reach_.clear();
        const double g = std::hypot(gravity_.x, gravity_.y);
        double widest = 0;
        for (const PhysicsBody* m : taking_) {
            if (m->options_.type != BodyType::Dynamic || !m->fixture_) continue;
            const b2AABB& a = m->fixture_->GetAABB(0);
            const double mass = m->body_->GetMass();
            const double gain =
                (g * std::abs(m->options_.gravityScale) + (mass > 0 ? m->pendingForce_ / mass : 0)) *
                kStepSeconds;
            const double speed = m->body_->GetLinearVelocity().Length() + gain;  // m/s
            const double grow = kReachMetres + kReachSteps * speed * kStepSeconds;
            reach_.push_back(
                {(a.lowerBound.x - grow) * kPointsPerMetre, (a.lowerBound.y - grow) * kPointsPerMetre,
                 (a.upperBound.x + grow) * kPointsPerMetre, (a.upperBound.y + grow) * kPointsPerMetre});
            widest = std::max(widest, reach_.back().maxX - reach_.back().minX);
        }
        std::sort(reach_.begin(), reach_.end(),
                  [](const detail::Box& a, const detail::Box& b) { return a.minX < b.minX; });
        auto reached = [&](const detail::Box& box) {
            auto end = std::upper_bound(reach_.begin(), reach_.end(), box.maxX,
                                        [](double x, const detail::Box& r) { return x < r.minX; });
            for (auto it = end; it != reach_.begin();) {
                --it;
                if (it->minX < box.minX - widest) break;
                if (it->overlaps(box)) return true;
            }
            return false;
        };
        restingStatics_->beginPass();
        for (const detail::Box& r : reach_)
            restingStatics_->visit(r, [&](PhysicsBody* b) { changing_.push_back(b); });
        const double leave = kLeaveMetres * kPointsPerMetre;
        for (PhysicsBody* b : taking_) {
            if (b->options_.type != BodyType::Static || b->body_->GetContactList()) continue;
            const StaticEntry& s = statics_[b->kindIndex_];
            const double x = s.object->x(), y = s.object->y();
            const detail::Box box{x + s.box.minX - leave, y + s.box.minY - leave, x + s.box.maxX + leave,
                                  y + s.box.maxY + leave};
            if (!reached(box)) changing_.push_back(b);
        }
    }
    std::sort(changing_.begin(), changing_.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->kindIndex_ < b->kindIndex_; });
    for (PhysicsBody* b : changing_) {
        if (b->resting_) wakeStatic(b);
        else restStatic(b);
    }
}

void Physics::restStatic(PhysicsBody* b) {
    b->rest();
    placeResting(b);
}

void Physics::wakeStatic(PhysicsBody* b) {
    StaticEntry& s = statics_[b->kindIndex_];
    restingStatics_->remove(s.slot);
    s.slot = detail::RestingGrid::kNone;
    b->wake();
}

// Where a resting static body stands, for the grid: noted when it goes to rest, and again when the
// game moves it or it changes groups.
void Physics::placeResting(PhysicsBody* b) {
    StaticEntry& s = statics_[b->kindIndex_];
    const double x = s.object->x(), y = s.object->y();
    s.slot = restingStatics_->move(s.slot, b, s.object->parent(),
                                   {x + s.box.minX, y + s.box.minY, x + s.box.maxX, y + s.box.maxY});
}

void Physics::syncObjects() {
    std::vector<PhysicsBody*> stale;
    for (PhysicsBody* pb : movers_) {
        if (!pb->object_) continue;
        if (pb->owner_.expired()) {
            stale.push_back(pb);
            continue;
        }
        if (pb->resting_) {
            pb->holdInPlace();
            continue;
        }
        pb->followBody();
    }
    // Objects that died while something else still held their body: the body goes too.
    for (PhysicsBody* pb : stale) {
        pb->release();
        pb->destroyInWorld();
        unregister(pb);
        pb->physics_ = nullptr;
    }
}

const char* toString(CollisionPhase phase) { return phase == CollisionPhase::Began ? "began" : "ended"; }

namespace {
bool live(const ObjectRef& obj, uint64_t id) {
    return obj && !obj->removed() && obj->body() && obj->body()->id() == id;
}
}  // namespace

void Physics::dispatchEvents() {
    if (contacts_.empty()) return;
    std::vector<PendingContact> batch;
    batch.swap(contacts_);  // events raised by handlers (a type change) wait for the next step
    dispatching_ = true;
    for (const PendingContact& c : batch) {
        if (!world_) break;  // a handler stopped the world
        ObjectRef a = c.a.lock(), b = c.b.lock();
        if (!live(a, c.idA) || !live(b, c.idB)) continue;
        auto stillLive = [&] { return live(a, c.idA) && live(b, c.idB); };
        CollisionEvent ev{c.began ? CollisionPhase::Began : CollisionPhase::Ended, a.get(), b.get(), c.a,
                          c.b};
        bool alive = true;
        for (std::size_t i = 0; alive && i < listeners_.size(); ++i) {
            std::shared_ptr<CollisionListener> fn = listeners_[i].fn;
            if (!fn) continue;
            (*fn)(ev);
            alive = stillLive();
        }
        // Then each object's own listeners, that object first in the event.
        for (int side = 0; side < 2 && alive; ++side) {
            const ObjectRef& self = side == 0 ? a : b;
            const ObjectRef& other = side == 0 ? b : a;
            CollisionEvent own{ev.phase, self.get(), other.get(), side == 0 ? c.a : c.b,
                               side == 0 ? c.b : c.a};
            PhysicsBody* body = self->body();
            for (std::size_t i = 0; alive && i < body->listeners_.size(); ++i) {
                std::shared_ptr<CollisionListener> fn = body->listeners_[i].fn;
                (*fn)(own);
                alive = stillLive();
            }
        }
    }
    dispatching_ = false;
    std::erase_if(listeners_, [](const GlobalListener& l) { return !l.fn; });
    batch.clear();
    if (contacts_.empty()) contacts_.swap(batch);  // keep the buffer's capacity
}

void Physics::destroyReleased() {
    if (!orphans_.empty()) {
        std::vector<b2Body*> list;
        list.swap(orphans_);
        for (b2Body* b : list) destroyB2Body(b);
    }
    if (released_.empty()) return;
    std::vector<std::shared_ptr<PhysicsBody>> list;
    list.swap(released_);
    for (auto& b : list) {
        b->destroyInWorld();
        unregister(b.get());
        b->physics_ = nullptr;
    }
}

void Physics::unregister(PhysicsBody* b) {
    if (b->index_ >= bodies_.size() || bodies_[b->index_] != b) return;
    std::size_t i = b->index_;
    bodies_[i] = bodies_.back();
    bodies_[i]->index_ = i;
    bodies_.pop_back();
    b->index_ = static_cast<std::size_t>(-1);
}

void Physics::destroyB2Body(b2Body* b) {
    if (!world_ || !b) return;
    destroying_ = true;
    world_->DestroyBody(b);
    destroying_ = false;
}

PhysicsBody* addBody(DisplayObject& obj, const BodyOptions& options) {
    return Engine::get().physics().addBody(obj, options);
}

namespace detail {

void bodyFollowObject(DisplayObject& obj) {
    PhysicsBody* b = obj.body();
    if (!b) return;
    if (b->resting_ && b->physics_ && b->options_.type == BodyType::Static) b->physics_->placeResting(b);
    else b->teleportToObject();
}

// The bodies taking part among the group's children are teleported, last child first as moving
// each child would (children come in the order their bodies were made); a resting one is where
// its object is when it comes back in.
void bodiesFollowShift(Group& group) {
    if (!Engine::exists()) return;  // no world without an engine
    Physics& p = Engine::get().physics();
    std::vector<PhysicsBody*>& list = p.shifted_;
    list.clear();
    for (PhysicsBody* b : p.taking_)
        if (b->object_ && b->object_->parent() == &group) list.push_back(b);
    std::sort(list.begin(), list.end(),
              [](const PhysicsBody* a, const PhysicsBody* b) { return a->id_ > b->id_; });
    for (PhysicsBody* b : list) b->teleportToObject();
}

void bodyChangedParent(DisplayObject& obj) {
    PhysicsBody* b = obj.body();
    if (b && b->resting_ && b->physics_ && b->options_.type == BodyType::Static) b->physics_->placeResting(b);
}

// The object is removed (or its body taken off): it leaves the world now, or after the
// collision dispatch when a handler removed it.
void releaseBody(DisplayObject& obj) {
    std::shared_ptr<PhysicsBody> b = obj.bodyHandle();
    if (!b) return;
    obj.detachBody();
    b->release();
    Physics* p = b->physics_;
    if (!p) return;
    if (p->dispatching_) {
        p->released_.push_back(std::move(b));
        return;
    }
    b->destroyInWorld();
    p->unregister(b.get());
    b->physics_ = nullptr;
}

}  // namespace detail
}  // namespace engine
