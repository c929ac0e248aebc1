#pragma once
// Shapes drawn in code: rectangles (optionally with rounded corners), circles, and the clipping
// group that scroll views use. Fill and stroke colours have components 0..1; a stroke of width w
// is centred on the outline (w/2 inside, w/2 outside). Sizes are the shape's own, before
// scaling; the anchor (default centre) places it.
#include <memory>

#include "engine/display.h"

namespace engine {

// A colour from 0..255 components (alpha 0..1, as objects' alpha).
inline Color rgb255(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            a};
}

class Shape : public DisplayObject {
public:
    Color fill{1, 1, 1, 1};
    Color stroke{0, 0, 0, 1};
    double strokeWidth = 0;  // 0: no stroke
};

class Rect : public Shape {
public:
    Rect(double w, double h, double radius = 0) : cornerRadius(radius) { setSize(w, h); }
    // Width and height can be changed at any time (setSize); negative sizes draw nothing.
    double cornerRadius = 0;
    void draw(Renderer& r, const Affine& toScreen, float alpha) const override;
};

class Circle : public Shape {
public:
    explicit Circle(double radius) { setRadius(radius); }
    double radius() const { return width() / 2; }
    void setRadius(double r) { setSize(2 * r, 2 * r); }
    bool hitsLocal(Vec2 p) const override;
    void draw(Renderer& r, const Affine& toScreen, float alpha) const override;
};

// A group that shows its children only inside its box: (boundsLeft, boundsTop, w, h) in its own
// coordinates (anchor (0, 0): the box starts at the group's origin). Touches outside the box miss
// the children. width()/height() are the box.
class ClipGroup : public Group {
public:
    ClipGroup(double w, double h) {
        anchorX = anchorY = 0;
        setSize(w, h);
    }
    double width() const override { return width_; }
    double height() const override { return height_; }
    bool hitsLocal(Vec2 p) const override;
    void draw(Renderer& r, const Affine& toScreen, float alpha) const override;
};

using RectRef = std::shared_ptr<Rect>;
using CircleRef = std::shared_ptr<Circle>;
using ClipGroupRef = std::shared_ptr<ClipGroup>;

// Each goes into `parent` (nullptr: the engine's default parent), on top.
RectRef newRect(Group* parent, double w, double h);
RectRef newRoundedRect(Group* parent, double w, double h, double cornerRadius);
CircleRef newCircle(Group* parent, double radius);
ClipGroupRef newClipGroup(Group* parent, double w, double h);

}  // namespace engine
