#include "engine/display.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/engine.h"

namespace engine {

const char* toString(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "began";
        case TouchPhase::Moved: return "moved";
        case TouchPhase::Ended: return "ended";
        case TouchPhase::Cancelled: return "cancelled";
    }
    return "";
}

Affine Affine::operator*(const Affine& r) const {
    return {a * r.a + c * r.b, b * r.a + d * r.b,        a * r.c + c * r.d,
            b * r.c + d * r.d, a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
}

Affine Affine::inverse() const {
    double det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

// An object that dies holding a body hands it back to the world, as removing it would, so no body
// outlives its object in the world (someone else may still hold the body itself).
DisplayObject::~DisplayObject() {
    if (body_) detail::releaseBody(*this);
}

namespace {
Bounds transformedBox(const DisplayObject& obj, double x0, double y0, double x1, double y1) {
    const Affine m = obj.contentTransform();
    Bounds b{1e300, 1e300, -1e300, -1e300};
    for (Vec2 p : {Vec2{x0, y0}, Vec2{x1, y0}, Vec2{x0, y1}, Vec2{x1, y1}}) {
        Vec2 q = m.apply(p);
        b.left = std::min(b.left, q.x);
        b.top = std::min(b.top, q.y);
        b.right = std::max(b.right, q.x);
        b.bottom = std::max(b.bottom, q.y);
    }
    return b;
}
}  // namespace

Bounds contentBox(const DisplayObject& obj) {
    const double x0 = obj.boundsLeft(), y0 = obj.boundsTop();
    return transformedBox(obj, x0, y0, x0 + obj.width(), y0 + obj.height());
}

Bounds contentBounds(const DisplayObject& obj) {
    const double w = obj.width(), h = obj.height();
    const Insets& in = obj.contentInsets;
    const double x0 = obj.boundsLeft(), y0 = obj.boundsTop();
    return transformedBox(obj, x0 + in.left * w, y0 + in.top * h, x0 + w - in.right * w,
                          y0 + h - in.bottom * h);
}

void DisplayObject::placeX(double v) {
    x_ = v;
    seenShift_ = parent_ ? parent_->childShift() : 0;
}

void DisplayObject::setX(double v) {
    placeX(v);
    if (body_) detail::bodyFollowObject(*this);
}

void DisplayObject::setY(double v) {
    y_ = v;
    if (body_) detail::bodyFollowObject(*this);
}

void DisplayObject::setPosition(double px, double py) {
    placeX(px);
    y_ = py;
    if (body_) detail::bodyFollowObject(*this);
}

void DisplayObject::setPositionFromBody(double px, double py) {
    placeX(px);
    y_ = py;
}

double DisplayObject::getNum(const std::string& key, double fallback) const {
    auto it = num.find(key);
    return it == num.end() ? fallback : it->second;
}

void DisplayObject::removeSelf() {
    if (removed_) return;
    auto keep = shared_from_this();  // the parent may hold the last reference
    if (parent_) parent_->detach(this);
    markRemoved();
}

void DisplayObject::markRemoved() {
    removed_ = true;
    onTouch = nullptr;
    if (body_) detail::releaseBody(*this);
}

Affine DisplayObject::localTransform() const {
    double rad = rotation * std::numbers::pi / 180.0;
    double cs = std::cos(rad), sn = std::sin(rad);
    return {cs * xScale, sn * xScale, -sn * yScale, cs * yScale, x(), y_};
}

Affine DisplayObject::contentTransform() const {
    Affine t = localTransform();
    for (const Group* p = parent_; p; p = p->parent()) t = p->localTransform() * t;
    return t;
}

Vec2 DisplayObject::contentToLocal(Vec2 p) const { return contentTransform().inverse().apply(p); }

float DisplayObject::effectiveAlpha() const {
    if (removed_ || !isVisible) return 0;
    float a = alpha;
    for (const Group* p = parent_; p; p = p->parent()) {
        if (p->removed() || !p->isVisible) return 0;
        a *= p->alpha;
    }
    return a;
}

bool DisplayObject::effectivelyVisible() const { return effectiveAlpha() > 0; }

bool DisplayObject::hitsLocal(Vec2 p) const {
    double l = boundsLeft(), t = boundsTop();
    return p.x >= l && p.x <= l + width() && p.y >= t && p.y <= t + height();
}

// ---- Group ----------------------------------------------------------------------------------

// Children someone else still holds outlive the group: they no longer have a parent.
Group::~Group() {
    for (const auto& c : children_) {
        c->x_ = c->x();
        c->parent_ = nullptr;
        c->seenShift_ = 0;
        if (c->body_) detail::bodyChangedParent(*c);
    }
}

void Group::insert(const ObjectRef& child) { insertAt(children_.size(), child); }

void Group::insertAt(std::size_t index, const ObjectRef& child) {
    if (!child || child->removed()) return;
    // A group never goes inside itself or one of its own descendants: that would make a loop.
    for (const DisplayObject* p = this; p; p = p->parent())
        if (p == child.get()) return;
    ObjectRef keep = child;
    Group* was = child->parent_;
    if (was) was->detach(child.get());
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    child->seenShift_ = childShift_;
    if (child->body_ && was != this) detail::bodyChangedParent(*child);
}

ObjectRef Group::child(std::size_t index) const {
    return index < children_.size() ? children_[index] : nullptr;
}

void Group::detach(DisplayObject* c) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [c](const ObjectRef& o) { return o.get() == c; });
    if (it == children_.end()) return;
    DisplayObject& o = **it;
    o.x_ = o.x();  // out of the group, its x is its own
    o.parent_ = nullptr;
    o.seenShift_ = 0;
    if (o.body_) detail::bodyChangedParent(o);
    children_.erase(it);
}

ObjectRef Group::findByName(const std::string& n) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        if ((*it)->name == n) return *it;
        if ((*it)->isGroup()) {
            if (auto f = static_cast<const Group&>(**it).findByName(n)) return f;
        }
    }
    return nullptr;
}

void Group::removeAllChildren() {
    auto kids = std::move(children_);
    children_.clear();
    for (auto& k : kids) {
        k->x_ = k->x();
        k->parent_ = nullptr;
        k->seenShift_ = 0;
        k->markRemoved();
    }
}

void Group::shiftChildren(double dx) {
    if (children_.empty() || dx == 0) return;
    childShift_ += dx;
    detail::bodiesFollowShift(*this);
}

void Group::markRemoved() {
    DisplayObject::markRemoved();
    removeAllChildren();
}

// A group's size is the extent of its children in its own coordinates.
static void groupExtent(const Group& g, double& minX, double& minY, double& maxX, double& maxY) {
    minX = minY = 1e300;
    maxX = maxY = -1e300;
    for (const auto& c : g.children()) {
        Affine t = c->localTransform();
        double l = c->boundsLeft(), tp = c->boundsTop(), w = c->width(), h = c->height();
        for (Vec2 p : {Vec2{l, tp}, Vec2{l + w, tp}, Vec2{l, tp + h}, Vec2{l + w, tp + h}}) {
            Vec2 q = t.apply(p);
            minX = std::min(minX, q.x);
            minY = std::min(minY, q.y);
            maxX = std::max(maxX, q.x);
            maxY = std::max(maxY, q.y);
        }
    }
}

double Group::width() const {
    if (children_.empty()) return 0;
    double a, b, c, d;
    groupExtent(*this, a, b, c, d);
    return c - a;
}

double Group::height() const {
    if (children_.empty()) return 0;
    double a, b, c, d;
    groupExtent(*this, a, b, c, d);
    return d - b;
}

bool Group::hitsLocal(Vec2 p) const {
    for (const auto& c : children_) {
        if (c->removed() || !c->isVisible) continue;
        if (c->hitsLocal(c->localTransform().inverse().apply(p))) return true;
    }
    return false;
}

void Group::draw(Renderer& r, const Affine& toScreen, float alphaMul) const {
    if (!isVisible) return;
    float a = alphaMul * alpha;
    if (a <= 0) return;
    // Children may be removed while drawing (never by drawing itself), but copy for safety.
    for (const auto& c : children_) {
        if (!c->isVisible || c->alpha <= 0) continue;
        c->draw(r, toScreen * c->localTransform(), a);
    }
}

GroupRef newGroup(Group* parent) {
    auto g = std::make_shared<Group>();
    Group* p = parent ? parent : Engine::get().defaultParent();
    if (p) p->insert(g);
    return g;
}

}  // namespace engine
