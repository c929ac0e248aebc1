#include "engine/display.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/shapes.h"
#include "engine/sprite.h"

namespace engine {

// ---- the drawing index of a group of many children ------------------------------------------

namespace detail {

// Cells along the group's x of the images and sprites it holds, by their anchor's x less the
// group's childShift() (which its shifts leave as it is), and the children always visited.
struct DrawIndex {
    enum List : uint8_t { none = 0, fresh = 1, cell = 2, always = 3 };
    static constexpr double kCell = 512;  // points of the group's x a cell spans
    static constexpr double kSlack = 64;  // points added to every reach
    static constexpr std::size_t kRemeasuredPerFrame = 8;

    explicit DrawIndex(const Group& g) : group(g) {}

    const Group& group;
    std::unordered_map<int64_t, std::vector<DisplayObject*>> cells;
    std::vector<DisplayObject*> freshList, alwaysList;
    double reach = 0;  // the largest reach from its anchor of any child in the cells
    uint64_t nextSeq = 0;
    std::size_t cursor = 0;  // where the next few are measured again

    // Images, sprites, rectangles and circles draw inside their own box about their anchor (the
    // shapes' stroke half outside it) and nothing else.
    static bool boxed(const DisplayObject& o) {
        const std::type_info& t = typeid(o);
        return t == typeid(Image) || t == typeid(Sprite) || t == typeid(Rect) || t == typeid(Circle);
    }
    // Images and sprites may load their picture when first drawn, so they wait for that.
    static bool loadsWhenDrawn(const DisplayObject& o) {
        const std::type_info& t = typeid(o);
        return t == typeid(Image) || t == typeid(Sprite);
    }
    // How far its box reaches from its anchor point, turned any way.
    static double reachOf(const DisplayObject& o) {
        double stroke = 0;
        if (const auto* sh = dynamic_cast<const Shape*>(&o)) stroke = std::max(0.0, sh->strokeWidth) / 2;
        const double l = o.boundsLeft(), t = o.boundsTop(), w = o.width(), h = o.height();
        const double rx = (std::max(std::fabs(l), std::fabs(l + w)) + stroke) * std::fabs(o.xScale);
        const double ry = (std::max(std::fabs(t), std::fabs(t + h)) + stroke) * std::fabs(o.yScale);
        return std::hypot(rx, ry);
    }
    static int64_t cellOf(const DisplayObject& o) {
        return static_cast<int64_t>(std::floor((o.x_ - o.seenShift_) / kCell));
    }

    void place(DisplayObject& o) {
        if (!boxed(o)) {
            o.indexed_ = always;
            alwaysList.push_back(&o);
        } else if (!o.drawn_ && loadsWhenDrawn(o)) {
            o.indexed_ = fresh;
            freshList.push_back(&o);
        } else {
            intoCell(o);
        }
    }
    void intoCell(DisplayObject& o) {
        reach = std::max(reach, reachOf(o));
        o.indexed_ = cell;
        o.drawCell_ = cellOf(o);
        cells[o.drawCell_].push_back(&o);
    }
    static void erase(std::vector<DisplayObject*>& v, const DisplayObject* o) {
        auto it = std::find(v.begin(), v.end(), o);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    }
    void forget(DisplayObject& o) {
        switch (o.indexed_) {
            case fresh: erase(freshList, &o); break;
            case always: erase(alwaysList, &o); break;
            case cell: {
                auto it = cells.find(o.drawCell_);
                if (it != cells.end()) {
                    erase(it->second, &o);
                    if (it->second.empty()) cells.erase(it);
                }
                break;
            }
            default: break;
        }
        o.indexed_ = none;
    }
    // Its x was set: it may stand in another cell now, and reach further.
    void moved(DisplayObject& o) {
        if (o.indexed_ != cell) return;
        reach = std::max(reach, reachOf(o));
        const int64_t c = cellOf(o);
        if (c == o.drawCell_) return;
        forget(o);
        o.indexed_ = cell;
        o.drawCell_ = c;
        cells[c].push_back(&o);
    }
    void append(DisplayObject& o) {
        o.drawSeq_ = nextSeq++;
        place(o);
    }
};

}  // namespace detail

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
    if (indexed_ == detail::DrawIndex::cell && parent_ && parent_->index_) parent_->index_->moved(*this);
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
    index_.reset();
    for (const auto& c : children_) {
        c->indexed_ = 0;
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
    const bool onTop = index == children_.size();
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), child);
    child->parent_ = this;
    child->seenShift_ = childShift_;
    if (index_) {
        if (onTop) index_->append(*child);
        else dropIndex();  // the order changed: made again at the next draw
    }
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
    if (index_) index_->forget(o);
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
    dropIndex();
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

namespace {
bool g_drawIndexing = true;
}

void Group::setDrawIndexing(bool on) { g_drawIndexing = on; }

void Group::dropIndex() const {
    if (!index_) return;
    for (const auto& c : children_) c->indexed_ = 0;
    index_.reset();
}

void Group::draw(Renderer& r, const Affine& toScreen, float alphaMul) const {
    if (!isVisible) return;
    float a = alphaMul * alpha;
    if (a <= 0) return;
    auto drawChild = [&](const DisplayObject& c) {
        if (!c.isVisible || c.alpha <= 0) return;
        c.drawn_ = true;
        c.draw(r, toScreen * c.localTransform(), a);
    };
    const Affine toLocal = toScreen.inverse();
    if (!g_drawIndexing || children_.size() < kIndexedFrom ||
        (toLocal.a == 0 && toLocal.c == 0 && toLocal.tx == 0)) {
        if (children_.size() < kIndexedFrom) dropIndex();  // kept up as it is otherwise
        visited_ = children_.size();
        for (const auto& c : children_) drawChild(*c);
        return;
    }
    if (!index_) {
        index_ = std::make_shared<detail::DrawIndex>(*this);
        for (const auto& c : children_) index_->append(*c);
    }
    detail::DrawIndex& ix = *index_;
    if (ix.alwaysList.size() * 2 > children_.size()) {  // mostly kinds the cells do not hold
        visited_ = children_.size();
        for (const auto& c : children_) drawChild(*c);
        return;
    }
    // A few children measured again each frame, for a reach that grew without a move.
    for (std::size_t k = 0; k < detail::DrawIndex::kRemeasuredPerFrame && !children_.empty(); ++k) {
        if (ix.cursor >= children_.size()) ix.cursor = 0;
        const DisplayObject& c = *children_[ix.cursor++];
        if (c.indexed_ == detail::DrawIndex::cell) ix.reach = std::max(ix.reach, ix.reachOf(c));
    }
    // The screen in the group's x, less its shifts.
    double lo = 1e300, hi = -1e300;
    const double w = r.outputWidth(), h = r.outputHeight();
    for (Vec2 p : {Vec2{0, 0}, Vec2{w, 0}, Vec2{0, h}, Vec2{w, h}}) {
        const double x = toLocal.apply(p).x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const double margin = ix.reach + detail::DrawIndex::kSlack;
    const auto first = static_cast<int64_t>(std::floor((lo - margin - childShift_) / detail::DrawIndex::kCell));
    const auto last = static_cast<int64_t>(std::floor((hi + margin - childShift_) / detail::DrawIndex::kCell));
    std::vector<DisplayObject*>& visit = visitList_;
    visit.clear();
    visit.insert(visit.end(), ix.freshList.begin(), ix.freshList.end());
    visit.insert(visit.end(), ix.alwaysList.begin(), ix.alwaysList.end());
    if (static_cast<std::size_t>(last - first) < ix.cells.size()) {
        for (int64_t c = first; c <= last; ++c)
            if (auto it = ix.cells.find(c); it != ix.cells.end())
                visit.insert(visit.end(), it->second.begin(), it->second.end());
    } else {
        for (const auto& [c, list] : ix.cells)
            if (c >= first && c <= last) visit.insert(visit.end(), list.begin(), list.end());
    }
    std::sort(visit.begin(), visit.end(),
              [](const DisplayObject* x, const DisplayObject* y) { return x->drawSeq_ < y->drawSeq_; });
    visited_ = visit.size();
    // Drawing changes no group, but hold each child for the call all the same.
    for (DisplayObject* c : visit) {
        ObjectRef keep = c->shared_from_this();
        drawChild(*c);
        if (c->indexed_ == detail::DrawIndex::fresh && c->drawn_ && c->parent_ == this) {
            ix.forget(*c);
            ix.intoCell(*c);
        } else if (c->indexed_ == detail::DrawIndex::cell) {
            ix.reach = std::max(ix.reach, ix.reachOf(*c));
        }
    }
}

GroupRef newGroup(Group* parent) {
    auto g = std::make_shared<Group>();
    Group* p = parent ? parent : Engine::get().defaultParent();
    if (p) p->insert(g);
    return g;
}

}  // namespace engine
