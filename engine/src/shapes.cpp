#include "engine/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace engine {
namespace {

// Pixels per local unit under a transform (the larger axis).
double screenScale(const Affine& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

// The outline of a rounded box, clockwise from the top-left corner's arc; `seg` points per
// corner. A radius of 0 repeats the corner point, so outlines of one box always have the same
// number of points.
std::vector<Vec2> roundedOutline(double x, double y, double w, double h, double r, int seg) {
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(4 * seg));
    r = std::clamp(r, 0.0, std::min(w, h) / 2);
    const double cx[4] = {x + r, x + w - r, x + w - r, x + r};
    const double cy[4] = {y + r, y + r, y + h - r, y + h - r};
    for (int c = 0; c < 4; ++c) {
        double a0 = std::numbers::pi * (1.0 + 0.5 * c);  // 180°, 270°, 0°, 90°
        for (int i = 0; i < seg; ++i) {
            double a = a0 + (std::numbers::pi / 2) * (seg == 1 ? 0.5 : double(i) / (seg - 1));
            pts.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a)});
        }
    }
    return pts;
}

// A rounded box's fill as three convex pieces of its outline: the top corners' band, the box
// between them and the bottom corners' band. They cover what the whole outline covers, but each of
// their triangles spans one band, not the box: a software renderer blends every translucent
// triangle through a scratch surface of its bounding box, which for one fan over a big panel
// comes to many times the panel's pixels every frame.
void fillRounded(Renderer& ren, double x, double y, double w, double h, double radius, int seg, const Affine& m,
                 Color color, float alpha) {
    const std::vector<Vec2> outline = roundedOutline(x, y, w, h, radius, seg);
    const double r = std::clamp(radius, 0.0, std::min(w, h) / 2);
    const auto n = static_cast<std::size_t>(seg);
    // Clockwise from the top-left corner's arc: top-left, top-right, bottom-right, bottom-left.
    ren.fillConvex({outline.begin(), outline.begin() + static_cast<std::ptrdiff_t>(2 * n)}, m, color, alpha);
    // The middle starts from a point on its left edge, so that its triangles never pair into a
    // rectangle (which SDL's software renderer fills with its edges rounded down, leaving a row
    // between it and the bottom band unfilled).
    if (h - 2 * r > 1e-9)
        ren.fillConvex({{x, y + h / 2}, {x, y + r}, {x + w, y + r}, {x + w, y + h - r}, {x, y + h - r}}, m, color,
                       alpha);
    ren.fillConvex({outline.begin() + static_cast<std::ptrdiff_t>(2 * n), outline.end()}, m, color, alpha);
}

std::vector<Vec2> circleOutline(double cx, double cy, double r, int n) {
    std::vector<Vec2> pts;
    pts.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        double a = 2 * std::numbers::pi * i / n;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return pts;
}

template <class T>
std::shared_ptr<T> place(Group* parent, std::shared_ptr<T> obj) {
    Group* p = parent ? parent : Engine::get().defaultParent();
    if (p) p->insert(obj);
    return obj;
}

}  // namespace

void Rect::draw(Renderer& r, const Affine& m, float alphaMul) const {
    float a = alphaMul * alpha;
    double w = width(), h = height();
    if (a <= 0 || w <= 0 || h <= 0) return;
    double x = boundsLeft(), y = boundsTop();
    double sw = std::max(0.0, strokeWidth);
    double half = sw / 2;
    if (r.culled(x - half, y - half, w + sw, h + sw, m)) return;
    bool axisAligned = std::fabs(m.b) < 1e-9 && std::fabs(m.c) < 1e-9;

    if (cornerRadius <= 0 && axisAligned) {
        r.fillRect(x, y, w, h, m, fill, a);
        if (sw > 0) {
            // Four bands centred on the edges, not overlapping at the corners.
            r.fillRect(x - half, y - half, w + sw, sw, m, stroke, a);
            r.fillRect(x - half, y + h - half, w + sw, sw, m, stroke, a);
            r.fillRect(x - half, y + half, sw, h - sw, m, stroke, a);
            r.fillRect(x + w - half, y + half, sw, h - sw, m, stroke, a);
        }
        return;
    }
    int seg = cornerRadius > 0
                  ? std::clamp(static_cast<int>(std::ceil(cornerRadius * screenScale(m) / 2)), 3, 24)
                  : 1;
    if (cornerRadius > 0) fillRounded(r, x, y, w, h, cornerRadius, seg, m, fill, a);
    else r.fillConvex(roundedOutline(x, y, w, h, cornerRadius, seg), m, fill, a);
    if (sw > 0) {
        auto outer = roundedOutline(x - half, y - half, w + sw, h + sw, cornerRadius + half, seg);
        double iw = std::max(0.0, w - sw), ih = std::max(0.0, h - sw);
        auto inner = roundedOutline(x + half, y + half, iw, ih, std::max(0.0, cornerRadius - half), seg);
        r.fillRing(outer, inner, m, stroke, a);
    }
}

bool Circle::hitsLocal(Vec2 p) const {
    double r = radius();
    double cx = boundsLeft() + r, cy = boundsTop() + r;
    return (p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy) <= r * r;
}

void Circle::draw(Renderer& r, const Affine& m, float alphaMul) const {
    float a = alphaMul * alpha;
    double rad = radius();
    if (a <= 0 || rad <= 0) return;
    double sw = std::max(0.0, strokeWidth), half = sw / 2;
    double cx = boundsLeft() + rad, cy = boundsTop() + rad;
    if (r.culled(cx - rad - half, cy - rad - half, 2 * rad + sw, 2 * rad + sw, m)) return;
    int n = std::clamp(static_cast<int>(std::ceil((rad + half) * screenScale(m))), 16, 128);
    r.fillConvex(circleOutline(cx, cy, rad, n), m, fill, a);
    if (sw > 0)
        r.fillRing(circleOutline(cx, cy, rad + half, n), circleOutline(cx, cy, std::max(0.0, rad - half), n),
                   m, stroke, a);
}

bool ClipGroup::hitsLocal(Vec2 p) const {
    double l = boundsLeft(), t = boundsTop();
    if (p.x < l || p.y < t || p.x > l + width_ || p.y > t + height_) return false;
    return Group::hitsLocal(p);
}

void ClipGroup::draw(Renderer& r, const Affine& m, float alphaMul) const {
    if (!isVisible || alphaMul * alpha <= 0) return;
    r.pushClip(boundsLeft(), boundsTop(), width_, height_, m);
    if (!r.clipEmpty()) Group::draw(r, m, alphaMul);
    r.popClip();
}

RectRef newRect(Group* parent, double w, double h) { return place(parent, std::make_shared<Rect>(w, h)); }

RectRef newRoundedRect(Group* parent, double w, double h, double cornerRadius) {
    return place(parent, std::make_shared<Rect>(w, h, cornerRadius));
}

CircleRef newCircle(Group* parent, double radius) { return place(parent, std::make_shared<Circle>(radius)); }

ClipGroupRef newClipGroup(Group* parent, double w, double h) {
    return place(parent, std::make_shared<ClipGroup>(w, h));
}

}  // namespace engine
