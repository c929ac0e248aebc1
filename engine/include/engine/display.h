#pragma once
// The display tree: objects with a position, anchor, scale, rotation and alpha, held by groups.
// A parent owns its children (shared_ptr); everything else holds shared_ptr or weak_ptr handles
// and asks `removed()` before acting, so a timer or listener that reaches a removed object does
// nothing harmful. Removing an object removes all its descendants, their bodies and their
// listeners.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Group;
class Renderer;
class PhysicsBody;
class DisplayObject;
namespace detail {
struct DrawIndex;
}

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
};

struct Vec2 {
    double x = 0, y = 0;
};

// A 2D affine transform: (x, y) -> (a·x + c·y + tx, b·x + d·y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& r) const;  // this after r
    Affine inverse() const;
};

// An axis-aligned box in content coordinates.
struct Bounds {
    double left = 0, top = 0, right = 0, bottom = 0;
    double width() const { return right - left; }
    double height() const { return bottom - top; }
    bool contains(const Bounds& o) const {
        return o.left >= left && o.top >= top && o.right <= right && o.bottom <= bottom;
    }
};

// Margins of a box as fractions of its width (left, right) and height (top, bottom).
struct Insets {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// A finger's touch goes down (Began), moves, and is lifted (Ended) or taken away (Cancelled).
enum class TouchPhase { Began, Moved, Ended, Cancelled };
// The phase's name for logs and test notes: "began", "moved", "ended" or "cancelled".
const char* toString(TouchPhase phase);

// A touch as handlers see it, in content coordinates.
struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    double x = 0, y = 0;
    double xStart = 0, yStart = 0;
    int finger = 0;
    DisplayObject* target = nullptr;
};
// Returns true when the handler consumed the touch (hit testing stops there).
using TouchHandler = std::function<bool(const TouchEvent&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // Position of the anchor point in the parent's coordinates. Setting it on an object with a
    // physics body teleports the body and keeps its velocity.
    double x() const;
    double y() const { return y_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py);

    double anchorX = 0.5, anchorY = 0.5;
    double xScale = 1, yScale = 1;  // negative mirrors about the anchor
    double rotation = 0;            // degrees, clockwise on screen
    float alpha = 1;
    bool isVisible = true;

    // The part of the box that holds content (a label, a title): a banner's middle between its
    // ornaments, a bubble inside its outline. The box less these margins; see contentBounds().
    Insets contentInsets;

    // The object's own size before scaling.
    virtual double width() const { return width_; }
    virtual double height() const { return height_; }
    virtual void setSize(double w, double h) {
        width_ = w;
        height_ = h;
    }

    // Game fields: the collision name, kind, button id, and a bag of numbers and strings.
    std::string name, type, id;
    std::unordered_map<std::string, double> num;
    std::unordered_map<std::string, std::string> str;
    double getNum(const std::string& key, double fallback = 0) const;

    // Touch handler (nullptr: the object takes no touch but does not block others either).
    TouchHandler onTouch;

    Group* parent() const { return parent_; }
    bool removed() const { return removed_; }
    // Removes the object from its parent, with all descendants, bodies and listeners.
    void removeSelf();

    // Local (anchor-relative, unscaled) transform and the transform to content coordinates.
    Affine localTransform() const;
    Affine contentTransform() const;
    Vec2 contentToLocal(Vec2 p) const;
    // Alpha multiplied down from the stage; 0 for anything hidden or removed.
    float effectiveAlpha() const;
    bool effectivelyVisible() const;

    // Bounds in the object's own unscaled space, anchor considered: top-left corner.
    double boundsLeft() const { return -anchorX * width(); }
    double boundsTop() const { return -anchorY * height(); }
    // True when a point in local coordinates lies on the object (groups: on any child).
    virtual bool hitsLocal(Vec2 p) const;

    virtual bool isGroup() const { return false; }
    virtual void draw(Renderer& r, const Affine& toScreen, float alpha) const {}

    // The physics body, when one was added (see physics.h).
    PhysicsBody* body() const { return body_.get(); }
    std::shared_ptr<PhysicsBody> bodyHandle() const { return body_; }
    void attachBody(std::shared_ptr<PhysicsBody> b) { body_ = std::move(b); }
    void detachBody() { body_.reset(); }
    // The physics world writes the body's position back without teleporting it.
    void setPositionFromBody(double px, double py);

protected:
    virtual void markRemoved();
    double width_ = 0, height_ = 0;

private:
    friend class Group;
    friend struct detail::DrawIndex;
    void placeX(double v);
    double x_ = 0, y_ = 0;
    double seenShift_ = 0;  // the parent's childShift() when x_ was set (see Group::shiftChildren)
    Group* parent_ = nullptr;
    bool removed_ = false;
    std::shared_ptr<PhysicsBody> body_;
    // Its place in the parent's drawing index (see Group::draw).
    mutable bool drawn_ = false;  // drawn at least once
    uint8_t indexed_ = 0;         // 0 not listed, else the list it is in (DrawIndex::List)
    int64_t drawCell_ = 0;
    uint64_t drawSeq_ = 0;  // its order among the parent's children
};

using ObjectRef = std::shared_ptr<DisplayObject>;
using WeakObject = std::weak_ptr<DisplayObject>;

class Group : public DisplayObject {
public:
    Group() = default;
    ~Group() override;
    // Inserts on top; an object that already has a parent (this group or another) moves here.
    // Inserting the group itself or one of its ancestors does nothing.
    void insert(const ObjectRef& child);
    // Inserts at a 0-based position (clamped).
    void insertAt(std::size_t index, const ObjectRef& child);
    std::size_t numChildren() const { return children_.size(); }
    // 0-based child access; nullptr past the end.
    ObjectRef child(std::size_t index) const;
    const std::vector<ObjectRef>& children() const { return children_; }
    // Takes a child out without marking it removed (used when re-parenting).
    void detach(DisplayObject* child);
    // Finds a descendant by name (depth first, front to back), or nullptr.
    ObjectRef findByName(const std::string& n) const;
    void removeAllChildren();

    // Moves every child right by dx at once, as setting each child's x would: the bodies taking
    // part in the world are teleported (the last made first, as moving the children from the last
    // one would) and every other child's x simply reads dx more, however many children there are.
    void shiftChildren(double dx);
    // How far the children were shifted since the group was made: a child's x less this stays as
    // it is while only the group's shifts move it.
    double childShift() const { return childShift_; }

    bool isGroup() const override { return true; }
    double width() const override;
    double height() const override;
    bool hitsLocal(Vec2 p) const override;
    // Draws the children in order. A group of many children keeps them in cells along its x, by
    // where their anchor stands, and visits only the images and sprites whose cells may reach the
    // screen (their largest reach from the anchor, at any turn, is noted each time they are drawn
    // or moved, and a few a frame otherwise), every other kind of child, and each image or sprite
    // until it is first drawn (so its picture loads when it would have). The same children are
    // drawn in the same order as visiting them all would: only wholly off-screen ones are left out.
    // A group whose children are mostly of other kinds visits them all.
    void draw(Renderer& r, const Affine& toScreen, float alpha) const override;
    // A child whose size, scale or anchor grows while it is off screen and unmoved is measured
    // again within (children / 8) frames; until then it is drawn only once its old reach meets the
    // screen.
    // How many children the last draw visited (for tests and benchmarks).
    std::size_t visitedLastDraw() const { return visited_; }
    static constexpr std::size_t kIndexedFrom = 64;  // children from which a group keeps cells
    // False: every group visits all its children (a check that the cells change no drawing draws
    // a frame both ways).
    static void setDrawIndexing(bool on);

protected:
    void markRemoved() override;

private:
    friend struct detail::DrawIndex;
    friend class DisplayObject;
    std::vector<ObjectRef> children_;
    double childShift_ = 0;
    void dropIndex() const;
    mutable std::shared_ptr<detail::DrawIndex> index_;  // shared: the type is complete only in display.cpp
    mutable std::vector<DisplayObject*> visitList_;
    mutable std::size_t visited_ = 0;
};

using GroupRef = std::shared_ptr<Group>;

// x_ was set when the parent's children had been shifted by seenShift_; each shift since moves it.
inline double DisplayObject::x() const { return parent_ ? x_ + (parent_->childShift() - seenShift_) : x_; }

// The object's box (width() × height() about its anchor) in content coordinates, through its
// transform (the enclosing box when rotated). For objects with a box of their own: images,
// shapes, texts, buttons, clip groups, scroll views; a plain group's box is its children's extent.
Bounds contentBox(const DisplayObject& obj);
// The same box less the object's contentInsets: where content it holds may go.
Bounds contentBounds(const DisplayObject& obj);

// Creates an empty group in `parent` (nullptr: the engine's default stage parent).
GroupRef newGroup(Group* parent = nullptr);

// Physics seams (implemented in physics.cpp): a moved object teleports its body, a removed one
// hands its body back to the world for destruction after the current step.
namespace detail {
void bodyFollowObject(DisplayObject& obj);
void releaseBody(DisplayObject& obj);
// A group shifted its children: their bodies taking part in the world follow.
void bodiesFollowShift(Group& group);
// An object with a body went into another group.
void bodyChangedParent(DisplayObject& obj);
}  // namespace detail

}  // namespace engine
