// Small vector, colour and path helpers shared by the hero drawing code.
#pragma once

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace herogen {

constexpr double kPi = 3.14159265358979323846;

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
inline double length(Vec a) { return std::hypot(a.x, a.y); }
inline Vec lerp(Vec a, Vec b, double t) { return a + (b - a) * t; }

// Clockwise turn on screen (y grows downwards), the same sense as cairo_rotate.
inline Vec rotate(Vec v, double th) {
    const double c = std::cos(th), s = std::sin(th);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// Direction of a limb hanging at angle a: 0 points straight down, positive swings forward (+x).
inline Vec limbDir(double a) { return {std::sin(a), std::cos(a)}; }
// The limb angle of the direction from a to b.
inline double limbAngle(Vec a, Vec b) { return std::atan2(b.x - a.x, b.y - a.y); }

inline double clamp01(double t) { return std::clamp(t, 0.0, 1.0); }
inline double smooth(double t) {
    t = clamp01(t);
    return t * t * (3 - 2 * t);
}
inline double mix(double a, double b, double t) { return a + (b - a) * t; }

struct Colour {
    double r = 0, g = 0, b = 0, a = 1;
};
inline Colour hex(unsigned rgb, double a = 1) {
    return {((rgb >> 16) & 0xff) / 255.0, ((rgb >> 8) & 0xff) / 255.0, (rgb & 0xff) / 255.0, a};
}
inline Colour mix(Colour c, Colour d, double t) {
    return {mix(c.r, d.r, t), mix(c.g, d.g, t), mix(c.b, d.b, t), mix(c.a, d.a, t)};
}
inline Colour darker(Colour c, double f) { return {c.r * f, c.g * f, c.b * f, c.a}; }
inline Colour lighter(Colour c, double t) { return mix(c, Colour{1, 1, 1, c.a}, t); }
inline Colour withAlpha(Colour c, double a) { return {c.r, c.g, c.b, a}; }
inline void setColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// The one outline colour and width of the flat cartoon style.
inline const Colour kInk = hex(0x2a1c2e);
constexpr double kLine = 3.0;

// Paths ---------------------------------------------------------------------------------------

// A closed smooth curve through the points (Catmull-Rom turned into cubic Béziers).
void smoothClosed(cairo_t* cr, const std::vector<Vec>& p, double tension = 1.0);
// An open smooth curve through the points.
void smoothOpen(cairo_t* cr, const std::vector<Vec>& p, double tension = 1.0);
void polygon(cairo_t* cr, const std::vector<Vec>& p);
void polyline(cairo_t* cr, const std::vector<Vec>& p);
void ellipse(cairo_t* cr, Vec c, double rx, double ry, double rot = 0);

// One piece of a silhouette: either a region (path filled) or a tube (path stroked with width).
struct Piece {
    std::function<void(cairo_t*)> path;
    double tube = 0;  // 0: a filled region; otherwise the tube's width
};
inline Piece region(std::function<void(cairo_t*)> p) { return {std::move(p), 0}; }
Piece tube(std::vector<Vec> pts, double width);
// A tube whose last end is cut square (sleeves, shorts and trouser legs).
std::vector<Piece> squareEnded(std::vector<Vec> pts, double width);
// A straight band across a limb from a to b, square at both ends (cuffs, stripes, hems).
Piece band(Vec a, Vec b, double width);

// Draws several pieces as one shape: one outline around the union, one flat fill inside.
void drawUnion(cairo_t* cr, const std::vector<Piece>& pieces, Colour fill, double line = kLine);
// Fills the pieces only, no outline (details laid over a shape).
void fillPieces(cairo_t* cr, const std::vector<Piece>& pieces, Colour fill);
// Strokes an open path in ink.
void inkLine(cairo_t* cr, const std::vector<Vec>& p, double width = 2.0, Colour c = kInk);
void inkCurve(cairo_t* cr, const std::vector<Vec>& p, double width = 2.0, Colour c = kInk);

}  // namespace herogen
