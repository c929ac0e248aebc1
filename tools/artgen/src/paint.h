// The drawing kit every piece of art is made with: colours, paths, the flat cel shading of the
// game's cartoon look (one light and one dark crescent per form, a dark outline), and a seeded
// random source so that every run draws the same pixels.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace artgen {

struct Rgb {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgb hex(std::uint32_t rgb, double alpha = 1.0);
Rgb mix(Rgb a, Rgb b, double t);  // t = 0 gives a, 1 gives b (alpha mixed too)
Rgb lighter(Rgb c, double t);     // towards white
Rgb darker(Rgb c, double t);      // towards a deep, slightly purple shadow
Rgb withAlpha(Rgb c, double a);
Rgb ink(Rgb c);  // outline colour of a form filled with c

// The one outline colour of neutral things, and common picks.
extern const Rgb kInk, kWhite, kBlack;

void source(cairo_t* cr, Rgb c);

struct Pt {
    double x = 0, y = 0;
};

// Paths (they add to the current path; nothing is drawn).
void rrect(cairo_t* cr, double x, double y, double w, double h, double r);
void circle(cairo_t* cr, double cx, double cy, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rotDeg = 0);
void poly(cairo_t* cr, const std::vector<Pt>& pts, bool close = true);
// A smooth curve through the points (Catmull-Rom).
void smooth(cairo_t* cr, const std::vector<Pt>& pts, bool closed, double tension = 1.0);
// A star of n points, the first pointing up when rotDeg is 0.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int n, double rotDeg = 0,
              double roundness = 0);
// A round lumpy blob (clouds, bushes, canopies): n bumps around an ellipse.
void blob(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double bump, double phase = 0);
void heartPath(cairo_t* cr, double cx, double cy, double w, double h);

// Painting.
void fill(cairo_t* cr, Rgb c);                                              // fills and clears the path
void fillKeep(cairo_t* cr, Rgb c);                                          // fills, keeps the path
void stroke(cairo_t* cr, Rgb c, double lw);                                 // strokes and clears the path
void fillStroke(cairo_t* cr, Rgb f, Rgb line, double lw);                   // both, round joins
void fillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom);  // keeps nothing
void fillRadial(cairo_t* cr, double cx, double cy, double r0, Rgb inner, double r1, Rgb outer);

using PathFn = std::function<void()>;

// The cartoon form: fill with base, a light crescent towards the upper left (shifted by
// (light, light)), a dark crescent towards the lower right (shifted by (dark, dark)), then the
// outline. Offsets in user units; 0 leaves the crescent out.
struct Cel {
    Rgb base;
    Rgb light;
    Rgb dark;
    Rgb line;
    double lw = 3;
    double lightShift = 0;
    double darkShift = 0;
};
Cel cel(Rgb base, double lw, double lightShift, double darkShift);  // light/dark/line from base
void drawCel(cairo_t* cr, const PathFn& path, const Cel& c);
// Like drawCel, but the light and dark areas are given as paths of their own (clipped to the
// form) instead of shifted copies.
void drawShaded(cairo_t* cr, const PathFn& path, Rgb base, const PathFn& lightArea, Rgb light,
                const PathFn& darkArea, Rgb dark, Rgb line, double lw);
// Paints inside a form: clip to path, run body, restore.
void inside(cairo_t* cr, const PathFn& path, const std::function<void()>& body);

// A little white gleam: a rounded slanted streak and a dot.
void gleam(cairo_t* cr, double x, double y, double size, double alpha = 0.9);
// A four-pointed sparkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c);

// Text through the toy font API (fontconfig picks the face). Centred on (cx, cy) by its ink box.
struct TextStyle {
    std::string family = "Roboto";
    bool bold = true;
    bool italic = false;
    double size = 20;
    Rgb fill = {1, 1, 1, 1};
    Rgb outline = {0, 0, 0, 0};
    double outlineWidth = 0;
};
void textCentred(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& s);

// Seeded random numbers (the same every run).
class Rng {
public:
    explicit Rng(std::uint64_t seed);
    double uni();                      // [0, 1)
    double range(double a, double b);  // [a, b)
    int irange(int a, int b);          // [a, b]
private:
    std::uint64_t s_;
};
std::uint64_t hashOf(const std::string& s);

// Horizontal wrap: calls draw(dx) for dx = -w, 0, +w so a feature that crosses an edge of a
// tile shows on both sides and the tile repeats without a seam.
void wrapX(double w, const std::function<void(double dx)>& draw);

constexpr double kPi = 3.14159265358979323846;
inline double rad(double deg) { return deg * kPi / 180.0; }

}  // namespace artgen
