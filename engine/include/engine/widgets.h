#pragma once
// Widgets: buttons and scroll views, both display groups (alpha, scale and position act on the
// whole widget; a button at alpha 0 takes no touch).
//
// A button shows its default look, and its pressed look while a touch that began on it is over
// it. It keeps the touch from Began. Its handlers see Began, Moved, Ended and Cancelled; Ended
// only when the finger is lifted over the button (lifted elsewhere it is Cancelled), so
// onRelease means a real press. Inside a scroll view, a drag of more than 10 points along the
// view's scrolling hands the touch to the view: the button gets Cancelled and the view scrolls
// with the finger from where the touch began.
#include <functional>
#include <memory>
#include <string>

#include "engine/display.h"
#include "engine/input.h"

namespace engine {

class Text;
class Rect;
class ClipGroup;
class ScrollView;

using ButtonHandler = std::function<void(const TouchEvent&)>;  // target: the button

struct ButtonOptions {
    std::string id;
    double width = 0, height = 0;  // 0 with images: the default image's own size
    // Images (resource paths); the pressed one is optional.
    std::string defaultFile, overFile;
    // Without a default image the button is a rectangle (rounded when cornerRadius > 0).
    double cornerRadius = 0;
    Color fillDefault{1, 1, 1, 1}, fillOver{0.8f, 0.8f, 0.8f, 1};
    Color strokeDefault{0, 0, 0, 1}, strokeOver{0, 0, 0, 1};
    double strokeWidth = 0;
    // The label, centred on the button unless offset.
    std::string label;
    std::string font;  // "" = the default face
    double fontSize = 14;
    Color labelColorDefault{0, 0, 0, 1}, labelColorOver{0, 0, 0, 0.5f};
    double labelXOffset = 0, labelYOffset = 0;

    ButtonHandler onPress;    // Began
    ButtonHandler onRelease;  // Ended over the button
    ButtonHandler onEvent;    // every phase
};

class Button : public HitGroup {
public:
    explicit Button(ButtonOptions options);
    const ButtonOptions& options() const { return opt_; }
    void setLabel(const std::string& text);
    std::string label() const;
    Text* labelText() const { return label_.get(); }
    bool pressed() const { return pressed_; }
    void setHandler(ButtonHandler onEvent) { opt_.onEvent = std::move(onEvent); }

    // The button's box, centred on its origin.
    double width() const override { return opt_.width; }
    double height() const override { return opt_.height; }
    bool hitsOwnArea(Vec2 local) const override;

private:
    bool handle(const TouchEvent& e);
    bool over(const TouchEvent& e) const;
    void setPressedLook(bool on);
    ScrollView* enclosingScrollView() const;

    ButtonOptions opt_;
    ObjectRef defaultLook_, overLook_;
    std::shared_ptr<Text> label_;
    bool pressed_ = false;  // the look
    bool tracking_ = false;
    int finger_ = -1;
};
using ButtonRef = std::shared_ptr<Button>;

ButtonRef newButton(Group* parent, ButtonOptions options);

struct ScrollViewOptions {
    double left = 0, top = 0;      // where the view's top-left corner goes
    double width = 0, height = 0;  // the viewport
    // The scrolled area; the content's own extent counts too when it is larger.
    double scrollWidth = 0, scrollHeight = 0;
    bool horizontal = true, vertical = true;
    bool background = false;
    Color backgroundColor{1, 1, 1, 1};
};

// A viewport onto a content group. Children go into content(); they are drawn and touched only
// inside the viewport. The empty viewport takes touches too: a drag there scrolls.
class ScrollView : public HitGroup {
public:
    explicit ScrollView(ScrollViewOptions options);
    const ScrollViewOptions& options() const { return opt_; }
    Group& content() { return *content_; }
    void insertContent(const ObjectRef& obj);

    // The content's offset: 0 at the start, negative when scrolled right or down.
    double scrollX() const;
    double scrollY() const;
    void scrollTo(double x, double y);  // clamped to the scrollable range

    // Takes a finger over from a child (the child gets Cancelled); the view then scrolls as if
    // the touch had begun on it at the touch's start.
    void takeFocus(const TouchEvent& e);
    // True when the touch has travelled more than `points` along the view's scrolling.
    bool dragExceeds(const TouchEvent& e, double points) const;
    bool dragging() const { return dragging_; }

    double width() const override { return opt_.width; }
    double height() const override { return opt_.height; }
    bool acceptsPoint(Vec2 local) const override { return inViewport(local); }
    bool hitsOwnArea(Vec2 local) const override { return inViewport(local); }

private:
    bool inViewport(Vec2 local) const;
    bool handle(const TouchEvent& e);
    void follow(double x, double y);
    void extent(double& w, double& h) const;

    ScrollViewOptions opt_;
    std::shared_ptr<ClipGroup> clip_;
    GroupRef content_;
    bool dragging_ = false;
    int finger_ = -1;
    double touchX0_ = 0, touchY0_ = 0, contentX0_ = 0, contentY0_ = 0;
};
using ScrollViewRef = std::shared_ptr<ScrollView>;

ScrollViewRef newScrollView(Group* parent, ScrollViewOptions options);

}  // namespace engine
