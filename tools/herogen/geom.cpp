/*
 * Turns lists of points into cairo paths and paints them as flat shapes with an ink outline. The
 * path builders append a sub-path and leave stroking or filling to their caller. Tubes and bands
 * instead wrap such a builder in a Piece, a stored closure that can be replayed. drawUnion replays
 * its pieces twice, first in ink and then, through fillPieces, in the fill colour. The painting
 * functions save and restore the cairo state, but they discard any path the caller had pending.
 */
#include "geom.h"

namespace herogen {

namespace {
// Adds the stretch from p1 to p2, so the current point must already be p1; p0 and p3 just steer
// the tangents. With tension 1 and x values 0, 6, 12, 18 the controls land at 8 and 10. Tension 0
// gives a straight line.
void bezierThrough(cairo_t* cr, Vec p0, Vec p1, Vec p2, Vec p3, double tension) {
    const double k = tension / 6.0;
    const Vec c1 = p1 + (p2 - p0) * k;
    const Vec c2 = p2 - (p3 - p1) * k;
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
}
}  // namespace

void smoothClosed(cairo_t* cr, const std::vector<Vec>& p, double tension) {
    const size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    // Neighbours wrap round the list: with four points, i = 0 uses points 3, 0, 1, 2. Adding n
    // before subtracting 1 keeps the unsigned index from underflowing.
    for (size_t i = 0; i < n; ++i)
        bezierThrough(cr, p[(i + n - 1) % n], p[i], p[(i + 1) % n], p[(i + 2) % n], tension);
    cairo_close_path(cr);
}

void smoothOpen(cairo_t* cr, const std::vector<Vec>& p, double tension) {
    const size_t n = p.size();
    if (n < 2) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 0; i + 1 < n; ++i) {
        // The ends have no outer neighbour, so the end point stands in for it; two points
        // therefore give a straight line.
        const Vec a = i == 0 ? p[0] : p[i - 1];
        const Vec d = i + 2 < n ? p[i + 2] : p[n - 1];
        bezierThrough(cr, a, p[i], p[i + 1], d, tension);
    }
}

void polygon(cairo_t* cr, const std::vector<Vec>& p) {
    if (p.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
    cairo_close_path(cr);
}

void polyline(cairo_t* cr, const std::vector<Vec>& p) {
    if (p.empty()) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, p[0].x, p[0].y);
    for (size_t i = 1; i < p.size(); ++i) cairo_line_to(cr, p[i].x, p[i].y);
}

void ellipse(cairo_t* cr, Vec c, double rx, double ry, double rot) {
    cairo_matrix_t saved;
    // The matrix goes back before anyone strokes, otherwise the pen would be stretched by rx and
    // ry too. The path itself keeps its transformed points.
    cairo_get_matrix(cr, &saved);
    cairo_new_sub_path(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_rotate(cr, rot);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_set_matrix(cr, &saved);
}

Piece tube(std::vector<Vec> pts, double width) {
    return {[pts = std::move(pts)](cairo_t* cr) {
                if (pts.size() == 1) {
                    // A lone point gets a tiny segment so that the round caps paint a dot.
                    cairo_move_to(cr, pts[0].x, pts[0].y);
                    cairo_line_to(cr, pts[0].x + 0.01, pts[0].y);
                } else {
                    polyline(cr, pts);
                }
            },
            width};
}

Piece band(Vec a, Vec b, double width) {
    return region([=](cairo_t* cr) {
        Vec d = b - a;
        const double l = std::max(1e-6, length(d));
        const Vec n = Vec{-d.y / l, d.x / l} * (width / 2);
        polygon(cr, {a + n, b + n, b - n, a - n});
    });
}

std::vector<Piece> squareEnded(std::vector<Vec> pts, double width) {
    if (pts.size() < 2) return {tube(pts, width)};
    const Vec end = pts.back();
    const Vec prev = pts[pts.size() - 2];
    const Vec d = end - prev;
    const double l = length(d);
    // The round cap reaches width / 2 past the tube's end, so the tube is shortened by that much.
    // For a last segment of 20 and width 10 it stops at 15, and the band from 14.5 to 20 squares
    // the corners.
    const double cut = std::min(width / 2, l * 0.9);
    const Vec back = end - d * (cut / std::max(1e-6, l));
    pts.back() = back;
    return {tube(pts, width), band(back - d * (0.5 / std::max(1e-6, l)), end, width)};
}

void drawUnion(cairo_t* cr, const std::vector<Piece>& pieces, Colour fill, double line) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, kInk);
    for (const Piece& p : pieces) {
        cairo_new_path(cr);
        p.path(cr);
        if (p.tube > 0) {
            cairo_set_line_width(cr, p.tube + 2 * line);
            cairo_stroke(cr);
        } else {
            cairo_set_line_width(cr, 2 * line);
            cairo_fill_preserve(cr);
            cairo_stroke(cr);
        }
    }
    cairo_restore(cr);
    fillPieces(cr, pieces, fill);
}

void fillPieces(cairo_t* cr, const std::vector<Piece>& pieces, Colour fill) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, fill);
    for (const Piece& p : pieces) {
        cairo_new_path(cr);
        p.path(cr);
        if (p.tube > 0) {
            cairo_set_line_width(cr, p.tube);
            cairo_stroke(cr);
        } else {
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

void inkLine(cairo_t* cr, const std::vector<Vec>& p, double width, Colour c) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    setColour(cr, c);
    polyline(cr, p);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void inkCurve(cairo_t* cr, const std::vector<Vec>& p, double width, Colour c) {
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_width(cr, width);
    setColour(cr, c);
    smoothOpen(cr, p);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace herogen
