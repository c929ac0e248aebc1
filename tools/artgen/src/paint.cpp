/*
 * Wraps Cairo in small helpers that build paths, paint them and shade whole forms. Path helpers
 * append to the context's current path, and most painting helpers then consume it, so a shape must
 * be rebuilt before it can be painted again. That is why inside, drawCel and drawShaded take the
 * path as a callback and run it afresh for each step. Such a callback must produce the same shape
 * on every call. Random numbers come from a seeded generator, so equal seeds give equal drawings.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace artgen {

const Rgb kInk = {0.16, 0.11, 0.19, 1};
const Rgb kWhite = {1, 1, 1, 1};
const Rgb kBlack = {0, 0, 0, 1};

// Takes 0xRRGGBB: 0x5cbf3f gives 92/255, 191/255 and 63/255, about 0.36, 0.75 and 0.25.
Rgb hex(std::uint32_t v, double alpha) {
    return {((v >> 16) & 0xff) / 255.0, ((v >> 8) & 0xff) / 255.0, (v & 0xff) / 255.0, alpha};
}

// t is not clamped; values outside 0 to 1 run past the two colours.
Rgb mix(Rgb a, Rgb b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The white carries c's own alpha, so the mix leaves transparency unchanged; darker does the same.
Rgb lighter(Rgb c, double t) { return mix(c, {1, 1, 1, c.a}, t); }

Rgb darker(Rgb c, double t) {
    // Shadows lean to a deep violet rather than grey: warmer, more cartoon-like.
    return mix(c, {0.12, 0.06, 0.22, c.a}, t);
}

Rgb withAlpha(Rgb c, double a) { return {c.r, c.g, c.b, a}; }

// The second mix also pulls alpha towards kInk's 1: an alpha of 0.5 becomes 0.5 + 0.5 * 0.45 =
// 0.725.
Rgb ink(Rgb c) { return mix(darker(c, 0.55), kInk, 0.45); }

void source(cairo_t* cr, Rgb c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void rrect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap, and turns a
    // negative radius into square corners.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub path, cairo_arc would draw a line from the current point to the start of
    // the arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

void circle(cairo_t* cr, double cx, double cy, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double rotDeg) {
    // A zero scale cannot be inverted and would put the context into an error state, so an empty
    // ellipse adds nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, rad(rotDeg));
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_close_path(cr);
    // Points already added keep their place after the restore. Undoing the scale before painting
    // keeps a later stroke equally wide all round.
    cairo_restore(cr);
}

void poly(cairo_t* cr, const std::vector<Pt>& pts, bool close) {
    if (pts.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
    if (close) cairo_close_path(cr);
}

void smooth(cairo_t* cr, const std::vector<Pt>& p, bool closed, double tension) {
    const size_t n = p.size();
    if (n < 2) return;
    // Neighbours beyond the ends wrap round on a closed curve: with 13 points, -1 becomes 12. On
    // an open curve the end point is repeated.
    auto at = [&](long i) -> Pt {
        if (closed) return p[static_cast<size_t>((i % static_cast<long>(n) + n) % n)];
        return p[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))];
    };
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    const long segs = closed ? static_cast<long>(n) : static_cast<long>(n) - 1;
    // Turns Catmull-Rom tangents into Bezier control points. If the neighbours of p1 lie 12 apart
    // in x, tension 1 puts its control point 12 / 6 = 2 away; tension 0 gives straight lines.
    const double k = tension / 6.0;
    for (long i = 0; i < segs; ++i) {
        Pt p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
        cairo_curve_to(cr, p1.x + (p2.x - p0.x) * k, p1.y + (p2.y - p0.y) * k, p2.x - (p3.x - p1.x) * k,
                       p2.y - (p3.y - p1.y) * k, p2.x, p2.y);
    }
    if (closed) cairo_close_path(cr);
}

void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int n, double rotDeg,
              double roundness) {
    std::vector<Pt> pts;
    for (int i = 0; i < 2 * n; ++i) {
        // Tips and notches alternate, half a step apart: n = 5 gives 10 points every 36 degrees.
        // The quarter turn back makes the first one point up, since y grows downwards.
        double a = rad(rotDeg) - kPi / 2 + i * kPi / n;
        double r = (i % 2 == 0) ? outer : inner;
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    if (roundness <= 0) {
        poly(cr, pts);
        return;
    }
    // Rounded tips: cut each corner and curve through it.
    cairo_new_sub_path(cr);
    const size_t m = pts.size();
    for (size_t i = 0; i < m; ++i) {
        Pt prev = pts[(i + m - 1) % m], cur = pts[i], next = pts[(i + 1) % m];
        // The cut is a share of the edge, half as long at the notches. One edge loses 1.5 *
        // roundness in all, so above 2/3 the cuts overlap.
        double t = (i % 2 == 0) ? roundness : roundness * 0.5;
        Pt a{cur.x + (prev.x - cur.x) * t, cur.y + (prev.y - cur.y) * t};
        Pt b{cur.x + (next.x - cur.x) * t, cur.y + (next.y - cur.y) * t};
        if (i == 0) cairo_move_to(cr, a.x, a.y);
        else cairo_line_to(cr, a.x, a.y);
        // With both control points on the corner, the curve bends towards it without reaching it.
        cairo_curve_to(cr, cur.x, cur.y, cur.x, cur.y, b.x, b.y);
    }
    cairo_close_path(cr);
}

void blob(cairo_t* cr, double cx, double cy, double rx, double ry, int bumps, double bump, double phase) {
    // Scallops: between neighbouring points on the ellipse, a curve bulging outwards by bump.
    auto on = [&](double a, double grow) {
        return Pt{cx + (rx + grow) * std::cos(a), cy + (ry + grow) * std::sin(a)};
    };
    cairo_new_sub_path(cr);
    Pt start = on(phase, 0);
    cairo_move_to(cr, start.x, start.y);
    for (int i = 0; i < bumps; ++i) {
        double a0 = phase + 2 * kPi * i / bumps, a1 = phase + 2 * kPi * (i + 1) / bumps;
        double d = (a1 - a0) * 0.22;
        // The midpoint of a cubic takes only three quarters of its weight from the control points,
        // so each bump crests lower than the 1.7 * bump they are raised by.
        Pt c0 = on(a0 + d, bump * 1.7), c1 = on(a1 - d, bump * 1.7), p1 = on(a1, 0);
        cairo_curve_to(cr, c0.x, c0.y, c1.x, c1.y, p1.x, p1.y);
    }
    cairo_close_path(cr);
}

void heartPath(cairo_t* cr, double cx, double cy, double w, double h) {
    // Centred on (cx, cy), w wide and h high.
    double x = cx - w / 2, y = cy - h / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, y + h);
    // Runs from the bottom tip up the left side to the notch at 22% of the height, then down the
    // right. The right half mirrors the left, 0.28 against 0.72 for example, so change both
    // together.
    cairo_curve_to(cr, x + w * 0.28, y + h * 0.78, x - w * 0.02, y + h * 0.58, x + w * 0.02, y + h * 0.30);
    cairo_curve_to(cr, x + w * 0.06, y + h * 0.02, x + w * 0.40, y - h * 0.06, cx, y + h * 0.22);
    cairo_curve_to(cr, x + w * 0.60, y - h * 0.06, x + w * 0.94, y + h * 0.02, x + w * 0.98, y + h * 0.30);
    cairo_curve_to(cr, x + w * 1.02, y + h * 0.58, x + w * 0.72, y + h * 0.78, cx, y + h);
    cairo_close_path(cr);
}

void fill(cairo_t* cr, Rgb c) {
    source(cr, c);
    cairo_fill(cr);
}

void fillKeep(cairo_t* cr, Rgb c) {
    source(cr, c);
    cairo_fill_preserve(cr);
}

// The line is centred on the path, so half of lw falls outside the form. The round join and cap
// stay set in the context afterwards.
void stroke(cairo_t* cr, Rgb c, double lw) {
    source(cr, c);
    cairo_set_line_width(cr, lw);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void fillStroke(cairo_t* cr, Rgb f, Rgb line, double lw) {
    fillKeep(cr, f);
    stroke(cr, line, lw);
}

void fillVertical(cairo_t* cr, double y0, Rgb top, double y1, Rgb bottom) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    // The context holds its own reference to the pattern, so it can be released after the fill.
    // Beyond y0 and y1 the end colours simply continue.
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void fillRadial(cairo_t* cr, double cx, double cy, double r0, Rgb inner, double r1, Rgb outer) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, r0, cx, cy, r1);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

Cel cel(Rgb base, double lw, double lightShift, double darkShift) {
    return {base, lighter(base, 0.35), darker(base, 0.28), ink(base), lw, lightShift, darkShift};
}

// The clip narrows whatever clip is already active, and the restore lifts it again, so nothing
// painted by body leaks out of the form.
void inside(cairo_t* cr, const PathFn& path, const std::function<void()>& body) {
    cairo_save(cr);
    cairo_new_path(cr);
    path();
    cairo_clip(cr);
    body();
    cairo_restore(cr);
}

// Under the even-odd rule the overlap of the two copies counts twice and stays empty. What remains
// is a strip on either side, and the caller's clip removes the one outside the form. The path
// callback must not start a new path itself, or the first copy is lost.
static void crescent(cairo_t* cr, const PathFn& path, double shift, Rgb c) {
    // Inside the form, the part not covered by the form moved by (shift, shift).
    cairo_new_path(cr);
    path();
    cairo_save(cr);
    cairo_translate(cr, shift, shift);
    path();
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    fill(cr, c);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Runs path up to seven times: once for the base, once for the clip, twice per crescent and once
// for the outline. The outline comes last and outside the clip, which would otherwise cut off its
// outer half.
void drawCel(cairo_t* cr, const PathFn& path, const Cel& c) {
    cairo_new_path(cr);
    path();
    fill(cr, c.base);
    inside(cr, path, [&] {
        if (c.lightShift != 0) crescent(cr, path, c.lightShift, c.light);
        // The negative shift moves the copy up and left, which uncovers the lower right.
        if (c.darkShift != 0) crescent(cr, path, -c.darkShift, c.dark);
    });
    if (c.lw > 0) {
        cairo_new_path(cr);
        path();
        stroke(cr, c.line, c.lw);
    }
}

void drawShaded(cairo_t* cr, const PathFn& path, Rgb base, const PathFn& lightArea, Rgb light,
                const PathFn& darkArea, Rgb dark, Rgb line, double lw) {
    cairo_new_path(cr);
    path();
    fill(cr, base);
    inside(cr, path, [&] {
        // An empty callback leaves its area out.
        if (lightArea) {
            cairo_new_path(cr);
            lightArea();
            fill(cr, light);
        }
        if (darkArea) {
            cairo_new_path(cr);
            darkArea();
            fill(cr, dark);
        }
    });
    if (lw > 0) {
        cairo_new_path(cr);
        path();
        stroke(cr, line, lw);
    }
}

void gleam(cairo_t* cr, double x, double y, double size, double alpha) {
    cairo_save(cr);
    ellipse(cr, x, y, size * 0.55, size * 0.22, -40);
    fill(cr, {1, 1, 1, alpha});
    circle(cr, x + size * 0.62, y + size * 0.42, size * 0.12);
    fill(cr, {1, 1, 1, alpha});
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgb c) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - r);
    // Both control points of a side sit close to the centre, which pinches the sides into thin
    // rays.
    cairo_curve_to(cr, cx + r * 0.12, cy - r * 0.12, cx + r * 0.12, cy - r * 0.12, cx + r, cy);
    cairo_curve_to(cr, cx + r * 0.12, cy + r * 0.12, cx + r * 0.12, cy + r * 0.12, cx, cy + r);
    cairo_curve_to(cr, cx - r * 0.12, cy + r * 0.12, cx - r * 0.12, cy + r * 0.12, cx - r, cy);
    cairo_curve_to(cr, cx - r * 0.12, cy - r * 0.12, cx - r * 0.12, cy - r * 0.12, cx, cy - r);
    cairo_close_path(cr);
    fill(cr, c);
}

void textCentred(cairo_t* cr, const std::string& utf8, double cx, double cy, const TextStyle& s) {
    cairo_save(cr);
    cairo_select_font_face(cr, s.family.c_str(), s.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                           s.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, s.size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, utf8.c_str(), &e);
    cairo_new_path(cr);
    // Text is placed by its origin, not by its ink. With cx 100, width 40 and x_bearing 2 it
    // starts at 100 - 20 - 2 = 78, and the ink spans 80 to 120.
    cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, cy - e.height / 2 - e.y_bearing);
    cairo_text_path(cr, utf8.c_str());
    // The outline goes first and the fill covers its inner half, so about half of outlineWidth
    // shows.
    if (s.outlineWidth > 0) {
        source(cr, s.outline);
        cairo_set_line_width(cr, s.outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    fill(cr, s.fill);
    cairo_restore(cr);
}

// A zero state would stay zero through every shift and xor, so it is replaced.
Rng::Rng(std::uint64_t seed) : s_(seed ? seed : 0x9e3779b97f4a7c15ULL) {}

double Rng::uni() {
    // xorshift64*
    s_ ^= s_ >> 12;
    s_ ^= s_ << 25;
    s_ ^= s_ >> 27;
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd, so
    // the result stays below 1.
    return static_cast<double>((s_ * 0x2545F4914F6CDD1DULL) >> 11) / 9007199254740992.0;
}

double Rng::range(double a, double b) { return a + (b - a) * uni(); }

// The + 1 makes b reachable: for 1 to 3, uni() * 3 truncates to 0, 1 or 2.
int Rng::irange(int a, int b) { return a + static_cast<int>(uni() * (b - a + 1)); }

// Computed here because std::hash may differ between library implementations, which would change
// the seeds. The unsigned char keeps bytes above 127 from being sign-extended.
std::uint64_t hashOf(const std::string& s) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ULL;
    return h;
}

// draw runs three times, so random values must be taken before the call or the copies will not
// match. With w = 64, a feature from 60 to 70 also appears from -4 to 6.
void wrapX(double w, const std::function<void(double dx)>& draw) {
    draw(-w);
    draw(0);
    draw(w);
}

}  // namespace artgen
