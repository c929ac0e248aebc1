/*
 * Implements a push button and a clipped, scrolling panel, and decides which of the two owns a
 * finger. Both install an onTouch handler that takes input focus for the finger on Began and
 * afterwards turns down other phases from a different finger. A button dragged more than 10 units
 * inside a scroll view calls takeFocus on that view, which carries on the drag from the point
 * where the touch started. Scrolling moves a content group inside a clip group, so offsets run
 * from 0 down into negative values.
 */
#include "engine/widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/image.h"
#include "engine/shapes.h"
#include "engine/text.h"

namespace engine {
namespace {
bool isEnd(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Cancelled; }

// The right and bottom edges of everything under `obj`, in the coordinates `t` maps to.
void farEdges(const DisplayObject& obj, const Affine& t, double& right, double& bottom) {
    // A group adds nothing of its own: its children are measured with their transforms multiplied
    // onto t. The results only ever grow, so the caller must seed right and bottom, and parts
    // sticking out to the left or top are not reported.
    if (obj.isGroup()) {
        for (const auto& c : static_cast<const Group&>(obj).children())
            farEdges(*c, t * c->localTransform(), right, bottom);
        return;
    }
    double l = obj.boundsLeft(), tp = obj.boundsTop(), w = obj.width(), h = obj.height();
    // All four corners are needed because a rotation or a negative scale can make any of them the
    // farthest one.
    for (Vec2 p : {Vec2{l, tp}, Vec2{l + w, tp}, Vec2{l, tp + h}, Vec2{l + w, tp + h}}) {
        Vec2 q = t.apply(p);
        right = std::max(right, q.x);
        bottom = std::max(bottom, q.y);
    }
}

Input& input() { return Engine::get().input(); }
}  // namespace

// ---- Button --------------------------------------------------------------------------------

Button::Button(ButtonOptions options) : opt_(std::move(options)) {
    id = opt_.id;
    if (!opt_.defaultFile.empty()) {
        ImageRef look = (opt_.width > 0 && opt_.height > 0)
                            ? newImageRect(this, opt_.defaultFile, opt_.width, opt_.height)
                            : newImage(this, opt_.defaultFile);
        // The options take over the real size of the image, so hitsOwnArea and the pressed image
        // agree with what is drawn even when no size was given.
        opt_.width = look->width();
        opt_.height = look->height();
        defaultLook_ = look;
        if (!opt_.overFile.empty()) {
            overLook_ = newImageRect(this, opt_.overFile, opt_.width, opt_.height);
            overLook_->isVisible = false;
        }
    } else {
        auto rect = newRoundedRect(this, opt_.width, opt_.height, opt_.cornerRadius);
        rect->fill = opt_.fillDefault;
        rect->stroke = opt_.strokeDefault;
        rect->strokeWidth = opt_.strokeWidth;
        defaultLook_ = rect;
    }
    label_ = newText(this, opt_.label, opt_.font, opt_.fontSize, opt_.labelColorDefault);
    label_->setPosition(opt_.labelXOffset, opt_.labelYOffset);
    label_->isVisible = !opt_.label.empty();
    onTouch = [this](const TouchEvent& e) { return handle(e); };
}

void Button::setLabel(const std::string& text) {
    label_->setText(text);
    label_->isVisible = !text.empty();
}

std::string Button::label() const { return label_->text(); }

// The area is centred on the local origin and includes its edges: a width of 200 accepts x from
// -100 to 100.
bool Button::hitsOwnArea(Vec2 p) const {
    return std::abs(p.x) <= opt_.width / 2 && std::abs(p.y) <= opt_.height / 2;
}

bool Button::over(const TouchEvent& e) const {
    Vec2 local = contentToLocal({e.x, e.y});
    return hitsOwnArea(local) || Group::hitsLocal(local);
}

// An image button without a pressed image keeps its default picture, and only the label colour
// shows the press.
void Button::setPressedLook(bool on) {
    pressed_ = on;
    if (overLook_) {
        overLook_->isVisible = on;
        defaultLook_->isVisible = !on;
    }
    if (auto* rect = dynamic_cast<Rect*>(defaultLook_.get())) {
        rect->fill = on ? opt_.fillOver : opt_.fillDefault;
        rect->stroke = on ? opt_.strokeOver : opt_.strokeDefault;
    }
    label_->color = on ? opt_.labelColorOver : opt_.labelColorDefault;
}

ScrollView* Button::enclosingScrollView() const {
    for (Group* p = parent(); p; p = p->parent())
        if (auto* sv = dynamic_cast<ScrollView*>(p)) return sv;
    return nullptr;
}

bool Button::handle(const TouchEvent& e) {
    auto keep = shared_from_this();  // a handler may remove the button
    // Handlers get a copy of the event because the phase they are told can differ from the one
    // received. The removed() test runs before each call, so if onPress removes the button,
    // onEvent is not called.
    auto tell = [&](const ButtonHandler& fn, TouchPhase phase) {
        if (!fn || removed()) return;
        TouchEvent ev = e;
        ev.phase = phase;
        ev.target = this;
        fn(ev);
    };
    if (e.phase == TouchPhase::Began) {
        tracking_ = true;
        finger_ = e.finger;
        setPressedLook(true);
        input().setFocus(this, e.finger);
        tell(opt_.onPress, TouchPhase::Began);
        tell(opt_.onEvent, TouchPhase::Began);
        return true;
    }
    if (!tracking_ || e.finger != finger_) return false;  // a touch that did not begin here
    if (e.phase == TouchPhase::Moved) {
        setPressedLook(over(e));
        if (ScrollView* sv = enclosingScrollView(); sv && sv->dragExceeds(e, 10)) {
            sv->takeFocus(e);  // we hear Cancelled from it
            return true;
        }
        tell(opt_.onEvent, TouchPhase::Moved);
        return true;
    }
    if (isEnd(e.phase)) {
        // The button is back at rest and has given up its focus before a handler runs.
        tracking_ = false;
        setPressedLook(false);
        // Focus is dropped only if still held here; after a hand-over it belongs to the scroll
        // view and must stay there.
        if (input().focus(e.finger) == this) input().setFocus(nullptr, e.finger);
        // A finger lifted outside the button counts as Cancelled for onEvent, and onRelease stays
        // silent.
        if (e.phase == TouchPhase::Ended && over(e)) {
            tell(opt_.onRelease, TouchPhase::Ended);
            tell(opt_.onEvent, TouchPhase::Ended);
        } else {
            tell(opt_.onEvent, TouchPhase::Cancelled);
        }
        return true;
    }
    return false;
}

ButtonRef newButton(Group* parent, ButtonOptions options) {
    // Shared ownership is required, since handle calls shared_from_this.
    auto b = std::make_shared<Button>(std::move(options));
    Group* p = parent ? parent : Engine::get().defaultParent();
    if (p) p->insert(b);
    return b;
}

// ---- ScrollView ----------------------------------------------------------------------------

ScrollView::ScrollView(ScrollViewOptions options) : opt_(std::move(options)) {
    anchorX = anchorY = 0;
    setPosition(opt_.left, opt_.top);
    clip_ = newClipGroup(this, opt_.width, opt_.height);
    if (opt_.background) {
        auto bg = newRect(clip_.get(), opt_.width, opt_.height);
        bg->anchorX = bg->anchorY = 0;
        bg->fill = opt_.backgroundColor;
    }
    // Only this group moves. The background is its sibling, so it stays still and does not count
    // towards the extent.
    content_ = newGroup(clip_.get());
    onTouch = [this](const TouchEvent& e) { return handle(e); };
}

void ScrollView::insertContent(const ObjectRef& obj) { content_->insert(obj); }

double ScrollView::scrollX() const { return content_->x(); }
double ScrollView::scrollY() const { return content_->y(); }

bool ScrollView::inViewport(Vec2 p) const {
    return p.x >= 0 && p.y >= 0 && p.x <= opt_.width && p.y <= opt_.height;
}

// The configured scroll size is a minimum; content reaching further enlarges it.
void ScrollView::extent(double& w, double& h) const {
    double right = 0, bottom = 0;
    farEdges(*content_, Affine{}, right, bottom);
    w = std::max(opt_.scrollWidth, right);
    h = std::max(opt_.scrollHeight, bottom);
}

void ScrollView::scrollTo(double x, double y) {
    double w, h;
    extent(w, h);
    // With a viewport 300 wide and content 1000 wide, x is held between -700 and 0. Content
    // narrower than the viewport gives 0 to 0; without the inner min the lower bound would exceed
    // the upper one, which std::clamp does not allow. A locked axis keeps its position.
    double nx = opt_.horizontal ? std::clamp(x, std::min(0.0, opt_.width - w), 0.0) : content_->x();
    double ny = opt_.vertical ? std::clamp(y, std::min(0.0, opt_.height - h), 0.0) : content_->y();
    content_->setPosition(nx, ny);
}

bool ScrollView::dragExceeds(const TouchEvent& e, double points) const {
    Vec2 a = contentToLocal({e.xStart, e.yStart}), b = contentToLocal({e.x, e.y});
    // Only axes that scroll count, so a sideways drag over a vertical list measures 0.
    double dx = opt_.horizontal ? b.x - a.x : 0, dy = opt_.vertical ? b.y - a.y : 0;
    return std::hypot(dx, dy) > points;
}

void ScrollView::follow(double x, double y) {
    // The offset is worked out from the start of the drag, not added up per event, so clamping at
    // an end leaves no drift.
    Vec2 start = contentToLocal({touchX0_, touchY0_}), now = contentToLocal({x, y});
    scrollTo(contentX0_ + (now.x - start.x), contentY0_ + (now.y - start.y));
}

void ScrollView::takeFocus(const TouchEvent& e) {
    dragging_ = true;
    finger_ = e.finger;
    // Starting from the touch's origin makes the content catch up at once with the distance
    // already dragged.
    touchX0_ = e.xStart;
    touchY0_ = e.yStart;
    contentX0_ = content_->x();
    contentY0_ = content_->y();
    input().setFocus(this, e.finger);
    follow(e.x, e.y);
}

bool ScrollView::handle(const TouchEvent& e) {
    if (e.phase == TouchPhase::Began) {
        dragging_ = true;
        finger_ = e.finger;
        touchX0_ = e.x;
        touchY0_ = e.y;
        contentX0_ = content_->x();
        contentY0_ = content_->y();
        input().setFocus(this, e.finger);
        return true;
    }
    if (!dragging_ || e.finger != finger_) return false;
    // The final position is applied too, before an ending phase stops the drag.
    follow(e.x, e.y);
    if (isEnd(e.phase)) {
        dragging_ = false;
        if (input().focus(e.finger) == this) input().setFocus(nullptr, e.finger);
    }
    return true;
}

ScrollViewRef newScrollView(Group* parent, ScrollViewOptions options) {
    auto v = std::make_shared<ScrollView>(std::move(options));
    Group* p = parent ? parent : Engine::get().defaultParent();
    if (p) p->insert(v);
    return v;
}

}  // namespace engine
