// The strips that frame a run: floor tiles, ceiling strips, the two parallax rows of each
// theme, the editor's flat backdrop, the extra strip and the menu backdrop.
//
// Every strip repeats edge to edge: wavy outlines use whole numbers of waves per tile width and
// every feature is drawn with wrapX, so the right edge continues into the left one. Background
// positions are measured from the bottom edge, which stands on the floor top.
#include "art.h"

#include <cmath>
#include <functional>

namespace artgen {

namespace {

// One sine term: amp is the swing either way in drawing units, phase is in radians, and cycles
// must be whole or the tile's right edge no longer meets its left one.
struct Wave {
    double amp, cycles, phase;
};

// A height profile that repeats every w: sum of sines with whole cycles per tile.
double frac(double x) { return x - std::floor(x); }

// Adds the waves at x, with x / w as the position within the tile. With w = 1000, cycles = 2 and x
// = 250 the angle is pi plus the phase, and x = 1250 gives the same height again. Y grows
// downwards, so a positive result lowers the line. An empty list gives a flat 0, and w must not be
// 0.
double profile(double x, double w, const std::vector<Wave>& waves) {
    double y = 0;
    for (const auto& wv : waves) y += wv.amp * std::sin(2 * kPi * wv.cycles * x / w + wv.phase);
    return y;
}

// A ridge filled from its wavy top line down to `bottom`.
void ridgePath(cairo_t* cr, double w, double baseY, const std::vector<Wave>& waves, double bottom) {
    // Only builds the path; the caller fills it or clips with it. The outline reaches 2 past both
    // sides so that the slanting or antialiased border falls outside the tile.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -2, bottom);
    // Samples every 4 units from -2. For a width that divides by 4, such as 1024, the last sample
    // lands exactly on w + 2.
    for (double x = -2; x <= w + 2; x += 4) cairo_line_to(cr, x, baseY + profile(x, w, waves));
    cairo_line_to(cr, w + 2, bottom);
    cairo_close_path(cr);
}

// Traces the same samples as ridgePath but leaves the path open, so a stroke follows the crest
// without running down the sides or along the bottom. Pass the same baseY and waves as for the
// fill, or the line leaves the edge.
void ridgeLine(cairo_t* cr, double w, double baseY, const std::vector<Wave>& waves) {
    cairo_new_sub_path(cr);
    for (double x = -2; x <= w + 2; x += 4) {
        double y = baseY + profile(x, w, waves);
        // True for the first sample alone, which has to start the line rather than extend it.
        if (x <= -2) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
}

// The anchor (x, y) is the centre of the leftmost puff, not of the cloud: at s = 1 the shape runs
// from x - 34 to x + 142. All five pieces go into one path and one fill, so a translucent body
// does not turn denser where they overlap.
void cloud(cairo_t* cr, double x, double y, double s, Rgb body, Rgb shade) {
    auto path = [&] {
        circle(cr, x, y, 34 * s);
        circle(cr, x + 40 * s, y - 14 * s, 42 * s);
        circle(cr, x + 86 * s, y - 2 * s, 34 * s);
        circle(cr, x + 118 * s, y + 10 * s, 24 * s);
        rrect(cr, x - 20 * s, y, 160 * s, 34 * s, 17 * s);
    };
    // Drops leftovers from earlier drawing, which would otherwise be filled together with the
    // cloud.
    cairo_new_path(cr);
    path();
    fill(cr, body);
    // The shade is a plain rectangle wider than the cloud, from x - 60 to x + 180 at s = 1; the
    // outline trims it to the lower part of the puffs.
    inside(cr, path, [&] {
        cairo_rectangle(cr, x - 60 * s, y + 14 * s, 240 * s, 40 * s);
        fill(cr, shade);
    });
}

// A round soft tree on a far hill: trunk and a ball of leaves.
void farTree(cairo_t* cr, double x, double groundY, double s, Rgb leaf, Rgb trunkCol) {
    // The trunk reaches 2 * s below groundY so that it looks rooted, and it comes first so that
    // the leaves cover its top.
    cairo_rectangle(cr, x - 3 * s, groundY - 26 * s, 6 * s, 28 * s);
    fill(cr, trunkCol);
    circle(cr, x, groundY - 34 * s, 18 * s);
    circle(cr, x - 10 * s, groundY - 26 * s, 12 * s);
    circle(cr, x + 11 * s, groundY - 27 * s, 12 * s);
    fill(cr, leaf);
}

// A single outline with a notch on each side, which gives two tiers: the upper one is 22 * s wide
// either way, then steps in to 8 * s before the lower skirt. The foot sits 2 below groundY at any
// scale, and the tip is 90 * s above it, so 49.5 at s = 0.55.
void pineTree(cairo_t* cr, double x, double groundY, double s, Rgb leaf) {
    poly(cr, {{x, groundY - 90 * s},
              {x + 22 * s, groundY - 30 * s},
              {x + 8 * s, groundY - 32 * s},
              {x + 28 * s, groundY + 2},
              {x - 28 * s, groundY + 2},
              {x - 8 * s, groundY - 32 * s},
              {x - 22 * s, groundY - 30 * s}});
    fill(cr, leaf);
}

// Draws a layer, then washes it towards the air's colour: the nearer background row stays
// clearly behind the play field.
void hazed(cairo_t* cr, const std::function<void()>& draw, Rgb haze) {
    // The layer is drawn on a transparent group first, because the haze must know which pixels it
    // covers. Drawn straight onto the canvas, the wash could not be kept off the empty parts.
    cairo_push_group(cr);
    draw();
    cairo_pattern_t* layer = cairo_pop_group(cr);
    cairo_set_source(cr, layer);
    cairo_paint(cr);
    // Paints the haze through the layer's own alpha, so transparent areas stay transparent. The
    // haze's alpha sets the strength: at 0.3 an opaque pixel moves 30 percent of the way to the
    // haze colour.
    source(cr, haze);
    cairo_mask(cr, layer);
    // cairo_pop_group hands its pattern to the caller, and cairo_set_source holds a reference of
    // its own, so this one has to be released here.
    cairo_pattern_destroy(layer);
}

// --- Forest ------------------------------------------------------------------------------------

void forestFar(cairo_t* cr, double w, double h, bool soft) {
    // Sky.
    cairo_rectangle(cr, 0, 0, w, h);
    // The gradient may end at h - 200 because the farthest hill row covers that height: its waves
    // add up to 56, so its crest dips no lower than h - 244.
    fillVertical(cr, 0, soft ? hex(0x8fd4ff) : hex(0x5cbcf5), h - 200, soft ? hex(0xe2f6ff) : hex(0xc4ecff));
    // Sun with a soft halo.
    const double sx = w * 0.78, sy = h - 440;
    // The halo fades to zero alpha at the circle's own radius, so no rim shows. The sun is not
    // wrapped, so the halo fits only if w * 0.22 is at least 150, a tile of 682 or wider.
    circle(cr, sx, sy, 150);
    fillRadial(cr, sx, sy, 40, withAlpha(hex(0xfff6c0), 0.9), 150, withAlpha(hex(0xfff6c0), 0));
    circle(cr, sx, sy, 52);
    fill(cr, hex(0xfff3b0));
    // Clouds.
    Rng rng(hashOf(soft ? "menu clouds" : "forest clouds"));
    // Each cloud gets its own fifth of the width and a random start within the first half of it.
    // The soft variant seeds from another label and so has its own cloud layout.
    for (int i = 0; i < 5; ++i) {
        double x = w * (i + rng.range(0.05, 0.5)) / 5, y = h - rng.range(370, 560);
        double s = rng.range(0.6, 1.05);
        // Random values are taken before wrapX, so the copies at both edges are identical. A draw
        // inside the callback would give each copy its own shape and break the seam. All x
        // positions inside must add dx.
        wrapX(w, [&](double dx) {
            cloud(cr, x + dx, y, s, withAlpha(kWhite, soft ? 0.95 : 0.96), hex(0xdcecf8));
        });
    }
    // Three hill rows, paler with distance.
    const Rgb far = soft ? hex(0xbfe6c6) : hex(0xa2d8b4), mid = soft ? hex(0xa2dca6) : hex(0x82c98c),
              near = soft ? hex(0x8ccf8c) : hex(0x68b86c);
    // The wave lists are kept by name because each serves twice: for the hill's fill, and for the
    // trees or crest line that must follow the same curve.
    std::vector<Wave> w1 = {{34, 2, 0.4}, {16, 5, 1.3}, {6, 11, 2.0}};
    std::vector<Wave> w2 = {{30, 3, 2.1}, {12, 7, 0.2}};
    std::vector<Wave> w3 = {{22, 2, 4.0}, {10, 6, 1.0}};
    // Rows are painted from far to near, each filled down past the bottom edge, so a nearer hill
    // covers the lower part of the one behind it and no gap can open between them.
    ridgePath(cr, w, h - 300, w1, h + 2);
    fill(cr, far);
    for (int i = 0; i < 18; ++i) {
        double x = w * (i + 0.3) / 18;
        // Puts the tree's foot on the hill at its own x, sunk by 6. With h = 720 and a profile
        // value of -20 the crest is at 400 and the foot at 406.
        double gy = h - 300 + profile(x, w, w1) + 6;
        wrapX(w, [&](double dx) {
            // Pines fall on i = 0, 3, 6 and so on, 6 of the 18 trees. The tints start from the
            // hill's colour, so the trees stay as pale as the row they stand on.
            if (i % 3 == 0) pineTree(cr, x + dx, gy, 0.55, mix(far, hex(0x5a9a78), 0.35));
            else farTree(cr, x + dx, gy, 0.8, mix(far, hex(0x5a9a78), 0.3), mix(far, hex(0x7a6050), 0.4));
        });
    }
    ridgePath(cr, w, h - 200, w2, h + 2);
    fill(cr, mid);
    for (int i = 0; i < 12; ++i) {
        double x = w * (i + 0.6) / 12;
        double gy = h - 200 + profile(x, w, w2) + 8;
        wrapX(w, [&](double dx) {
            // Remainder 1 places the pines at i = 1, 5 and 9. The trees are larger and take more
            // contrast than in the row behind.
            if (i % 4 == 1) pineTree(cr, x + dx, gy, 0.8, mix(mid, hex(0x3a7a4a), 0.35));
            else farTree(cr, x + dx, gy, 1.2, mix(mid, hex(0x3a8a4a), 0.3), mix(mid, hex(0x6a4a30), 0.45));
        });
    }
    ridgePath(cr, w, h - 100, w3, h + 2);
    fill(cr, near);
    // The fill has used up its path, so the crest is traced again for the highlight.
    ridgeLine(cr, w, h - 100, w3);
    stroke(cr, withAlpha(lighter(near, 0.4), 0.7), 3);
}

// Paints no sky: the space between the trees stays transparent, so that a far row can show behind
// it. The callers add the haze.
void forestNear(cairo_t* cr, double w, double h) {
    const Rgb trunkCol = hex(0x7c5234), trunkInk = withAlpha(hex(0x3a2212), 0.8);
    const Rgb canopy = hex(0x4a9e44), canopyLight = hex(0x6fbf5a), canopyDark = hex(0x367a36);
    Rng rng(hashOf("forest near"));
    const int n = 5;
    for (int i = 0; i < n; ++i) {
        // All random values of a tree are drawn here, in this order, from a generator shared with
        // the bushes below. An extra draw changes each later tree and bush.
        double x = w * (i + rng.range(0.2, 0.8)) / n;
        double top = h - rng.range(290, 400);
        double tw = rng.range(16, 26);
        // The crown's base radius, not a cairo context.
        double cr0 = rng.range(70, 100);
        wrapX(w, [&](double dx) {
            double cx = x + dx;
            // The trunk flares from tw at h - 40 to tw * 1.6 at the foot and ends 2 below the
            // image, which keeps its bottom outline out of sight.
            auto tr = [&] {
                poly(cr, {{cx - tw * 1.6, h + 2},
                          {cx - tw, h - 40},
                          {cx - tw * 0.7, top},
                          {cx + tw * 0.7, top},
                          {cx + tw, h - 40},
                          {cx + tw * 1.6, h + 2}});
            };
            drawCel(cr, tr, {trunkCol, lighter(trunkCol, 0.2), darker(trunkCol, 0.25), trunkInk, 3, 0, 8});
            auto crown = [&] {
                // The crown is drawn after the trunk to hide its flat top. With cr0 = 100 the
                // middle blob is centred 35 above the trunk top with a half height of 78, so it
                // hangs about 43 below it. The last argument depends on i, which varies the
                // crowns.
                blob(cr, cx, top - cr0 * 0.35, cr0, cr0 * 0.78, 9, 9, i * 0.7);
                blob(cr, cx - cr0 * 0.8, top + 10, cr0 * 0.55, cr0 * 0.45, 6, 7, i);
                blob(cr, cx + cr0 * 0.8, top + 6, cr0 * 0.55, cr0 * 0.45, 6, 7, i + 1.0);
            };
            drawCel(cr, crown, {canopy, canopyLight, canopyDark, withAlpha(hex(0x1f4a1c), 0.7), 3, 10, 14});
        });
    }
    // A row of bushes along the bottom.
    const Rgb bush = hex(0x5aae48), bushLight = hex(0x82cc62), bushDark = hex(0x408a38);
    // The bushes come after the trees and cover the trunks' feet. Each is centred r * 0.45 above
    // the bottom edge with a half height of r * 0.62, so at r = 50 it runs about 8 past the edge
    // and no underside shows.
    for (int i = 0; i < 9; ++i) {
        double x = w * (i + 0.5) / 9 + rng.range(-20, 20);
        double r = rng.range(50, 72);
        wrapX(w, [&](double dx) {
            auto p = [&] { blob(cr, x + dx, h - r * 0.45, r, r * 0.62, 7, 6, i * 1.3); };
            drawCel(cr, p, {bush, bushLight, bushDark, withAlpha(hex(0x1f4a1c), 0.7), 3, 6, 8});
        });
    }
}

// --- Desert ------------------------------------------------------------------------------------

void mesa(cairo_t* cr, double x, double base, double width, double height, Rgb c, Rgb band) {
    // The width is nominal: the foot spans 1.24 times and the flat top 0.72 times that value, so
    // 260 gives about 322 and 187. The outline is a lambda because it is needed once for the fill
    // and again to confine the bands.
    auto path = [&] {
        poly(cr, {{x - width * 0.62, base},
                  {x - width * 0.42, base - height * 0.7},
                  {x - width * 0.36, base - height},
                  {x + width * 0.36, base - height},
                  {x + width * 0.44, base - height * 0.72},
                  {x + width * 0.62, base}});
    };
    cairo_new_path(cr);
    path();
    fill(cr, c);
    inside(cr, path, [&] {
        // The bands are twice the nominal width, wider than the foot, and rely on the outline to
        // cut them to the sloping sides.
        cairo_rectangle(cr, x - width, base - height * 0.62, width * 2, height * 0.12);
        fill(cr, band);
        cairo_rectangle(cr, x - width, base - height * 0.34, width * 2, height * 0.08);
        fill(cr, band);
        // The shaded side reuses the outline's four right-hand corners. Move them in both places,
        // or the shadow pulls away from the rock's edge.
        poly(cr, {{x + width * 0.1, base - height},
                  {x + width * 0.36, base - height},
                  {x + width * 0.44, base - height * 0.72},
                  {x + width * 0.62, base},
                  {x + width * 0.2, base}});
        fill(cr, withAlpha(hex(0x8a3a4a), 0.18));
    });
}

void desertFar(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, hex(0x4fb0ea), h - 180, hex(0xffe2a6));
    const double sx = w * 0.27, sy = h - 420;
    // As with the forest sun, there is no wrapped copy: the halo of 190 around w * 0.27 needs a
    // tile at least 704 wide.
    circle(cr, sx, sy, 190);
    fillRadial(cr, sx, sy, 50, withAlpha(hex(0xfff7d0), 0.95), 190, withAlpha(hex(0xfff7d0), 0));
    circle(cr, sx, sy, 64);
    fill(cr, hex(0xfffbe0));
    // Thin streaky clouds.
    Rng rng(hashOf("desert clouds"));
    // Position, height and length are drawn once per cloud and shared by its wrapped copies. The
    // smaller upper streak covers the stretch from 30 to 80 percent of the length, so 60 to 160
    // for a length of 200.
    for (int i = 0; i < 6; ++i) {
        double x = rng.range(0, w), y = h - rng.range(330, 520), len = rng.range(120, 240);
        wrapX(w, [&](double dx) {
            rrect(cr, x + dx, y, len, 14, 7);
            fill(cr, withAlpha(kWhite, 0.7));
            rrect(cr, x + dx + len * 0.3, y - 12, len * 0.5, 12, 6);
            fill(cr, withAlpha(kWhite, 0.55));
        });
    }
    // Far mesas in the haze.
    const double mx[] = {0.08, 0.36, 0.62, 0.86};
    // Read in step with mx by the same index: mx is a fraction of the tile width, while mw and mh
    // are sizes in drawing units. A new mesa needs an entry in all three and a higher loop limit.
    const double mw[] = {260, 180, 300, 150};
    const double mh[] = {150, 110, 190, 90};
    for (int i = 0; i < 4; ++i)
        wrapX(w, [&](double dx) {
            mesa(cr, w * mx[i] + dx, h - 150, mw[i], mh[i], hex(0xf1b48a), hex(0xe39e7a));
        });
    std::vector<Wave> d1 = {{18, 2, 1.0}, {8, 5, 0.3}};
    std::vector<Wave> d2 = {{22, 3, 2.4}, {9, 7, 0.9}};
    // The dunes follow the mesas so that they overlap the feet wherever the crest rises above h -
    // 150.
    ridgePath(cr, w, h - 150, d1, h + 2);
    fill(cr, hex(0xf6d08e));
    ridgePath(cr, w, h - 80, d2, h + 2);
    fill(cr, hex(0xf0bf78));
    ridgeLine(cr, w, h - 80, d2);
    stroke(cr, withAlpha(hex(0xfff0c8), 0.8), 3);
}

void saguaro(cairo_t* cr, double x, double base, double s) {
    const Rgb c = hex(0x4f9a58), cl = hex(0x74bd6c), cd = hex(0x3a7a44);
    const Rgb line = withAlpha(hex(0x1c4a26), 0.8);
    // One outline from five rounded bars. It is built afresh for the ink, the fill and the inner
    // detail, because cairo drops the path after a stroke or fill.
    auto path = [&] {
        rrect(cr, x - 18 * s, base - 200 * s, 36 * s, 202 * s, 18 * s);
        // Left arm.
        rrect(cr, x - 62 * s, base - 150 * s, 26 * s, 80 * s, 13 * s);
        // The crossbar runs on to x - 4 * s, well inside the trunk's left side at x - 18 * s, so
        // that arm and trunk join without a gap. The right arm mirrors this.
        rrect(cr, x - 62 * s, base - 96 * s, 58 * s, 26 * s, 13 * s);
        // Right arm.
        rrect(cr, x + 36 * s, base - 170 * s, 26 * s, 84 * s, 13 * s);
        rrect(cr, x + 4 * s, base - 112 * s, 58 * s, 26 * s, 13 * s);
    };
    cairo_new_path(cr);
    path();
    // The ink goes first, 6 wide, and the opaque fill then covers its inner half together with the
    // lines where the bars cross. About 3 remains around the outside, as if the cactus were one
    // shape. In the reverse order those inner lines would show.
    source(cr, line);
    cairo_set_line_width(cr, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    path();
    fill(cr, c);
    inside(cr, path, [&] {
        // Ribs at -8, 0 and 8 times s. A floating point counter is exact here because the steps
        // are whole numbers.
        for (double k = -1; k <= 1; k += 1) {
            cairo_move_to(cr, x + k * 8 * s, base - 190 * s);
            cairo_line_to(cr, x + k * 8 * s, base);
        }
        stroke(cr, cd, 2.5);
        // The strips reach above and below the cactus and depend on the outline to trim them: a
        // shadow on the right of the trunk, and after it a narrow light on the left.
        cairo_rectangle(cr, x + 6 * s, base - 220 * s, 20 * s, 230 * s);
        fill(cr, withAlpha(cd, 0.5));
        cairo_rectangle(cr, x - 14 * s, base - 220 * s, 6 * s, 230 * s);
        fill(cr, withAlpha(cl, 0.7));
    });
}

void desertNear(cairo_t* cr, double w, double h) {
    std::vector<Wave> d = {{26, 2, 0.6}, {10, 5, 2.2}};
    Rng rng(hashOf("desert near"));
    // Cacti and rocks stand behind the front dune's crest.
    const double cx[] = {0.12, 0.47, 0.8};
    const double cs[] = {1.15, 0.85, 1.3};
    for (int i = 0; i < 3; ++i) {
        double x = w * cx[i];
        // The foot lies 20 below the crest at this x. The dune is filled later with the same
        // profile and hides it, so the cactus seems to stand behind the ridge.
        double gy = h - 110 + profile(x, w, d) + 20;
        wrapX(w, [&](double dx) { saguaro(cr, x + dx, gy, cs[i]); });
    }
    for (int i = 0; i < 4; ++i) {
        double x = w * (i + 0.3) / 4 + 60;
        double gy = h - 110 + profile(x, w, d) + 14;
        // Taken outside wrapX to keep both copies alike. The ripples below continue with the same
        // generator, so more rocks would also move the ripples.
        double rw = rng.range(50, 90), rh = rng.range(30, 60);
        wrapX(w, [&](double dx) {
            auto p = [&] {
                // The curve is left open at the bottom and then closed by a straight line, which
                // gives a domed rock with a flat base.
                smooth(cr,
                       {{x + dx - rw, gy + 10},
                        {x + dx - rw * 0.7, gy - rh * 0.7},
                        {x + dx, gy - rh},
                        {x + dx + rw * 0.6, gy - rh * 0.6},
                        {x + dx + rw, gy + 10}},
                       false);
                cairo_close_path(cr);
            };
            drawCel(cr, p,
                    {hex(0xc98452), hex(0xe3a470), hex(0xa0603a), withAlpha(hex(0x5a2a12), 0.8), 3, 6, 8});
        });
    }
    ridgePath(cr, w, h - 110, d, h + 2);
    fill(cr, hex(0xeab265));
    // Ripples must not leave the sand. One placed at h - 70 arches 4.5 higher, to h - 74.5, while
    // the crest can dip to h - 74.
    inside(
        cr, [&] { ridgePath(cr, w, h - 110, d, h + 2); },
        [&] {
            // Ripples in the sand.
            for (int i = 0; i < 16; ++i) {
                double x = w * (i + 0.5) / 16, y = h - rng.range(20, 70);
                wrapX(w, [&](double dx) {
                    cairo_move_to(cr, x + dx - 30, y);
                    cairo_curve_to(cr, x + dx - 10, y - 6, x + dx + 10, y - 6, x + dx + 30, y);
                });
            }
            // All ripples are gathered in one path and stroked once, so crossing ripples do not
            // darken each other.
            stroke(cr, withAlpha(hex(0xc98a44), 0.7), 3);
        });
    // Drawn after the clipped part, because inside it the upper half of the line would be cut
    // away.
    ridgeLine(cr, w, h - 110, d);
    stroke(cr, withAlpha(hex(0xfff0c0), 0.9), 4);
}

// --- Inferno -----------------------------------------------------------------------------------

void infernoFar(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    // Built by hand because it needs three colour stops. Being a local pattern, it is destroyed
    // once the fill is done.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.09, 0.03, 0.06);
    cairo_pattern_add_color_stop_rgb(p, 0.55, 0.26, 0.07, 0.07);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.16, 0.06);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Distant cavern wall: stalactites from the top.
    std::vector<Wave> top = {{30, 3, 0.5}, {14, 8, 1.9}};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -2, -2);
    // The roof's lower edge lies 700 above the bottom edge, give or take 44. Since heights count
    // from the bottom, a canvas of 656 or less has this edge wholly above its top.
    for (double x = -2; x <= w + 2; x += 4) cairo_line_to(cr, x, h - 700 + profile(x, w, top));
    cairo_line_to(cr, w + 2, -2);
    cairo_close_path(cr);
    fill(cr, hex(0x2a0c16));
    for (int i = 0; i < 14; ++i) {
        // Varies the lengths without random draws: i = 0, 1, 2, 3 gives 60, 97, 134, 81. The
        // remainder keeps them between 60 and 149.
        double x = w * (i + 0.5) / 14, len = 60 + (i * 37) % 90;
        // The root is raised 4 into the roof, which has the same colour, so no seam shows between
        // them.
        double y0 = h - 700 + profile(x, w, top) - 4;
        wrapX(w, [&](double dx) {
            poly(cr, {{x + dx - 24, y0}, {x + dx, y0 + len}, {x + dx + 24, y0}});
            fill(cr, hex(0x2a0c16));
        });
    }
    // Lava falls, each with a glow.
    const double fx[] = {0.2, 0.58, 0.86};
    const double fw[] = {26, 40, 20};
    for (int i = 0; i < 3; ++i) {
        double x = w * fx[i];
        // Starts 10 above the roof's edge at this x, so the rounded top of the fall overlaps the
        // rock.
        double y0 = h - 700 + profile(x, w, top) - 10;
        wrapX(w, [&](double dx) {
            // The glow is six times as wide as the fall and fades to nothing at both sides, so the
            // rectangle has no visible border.
            cairo_rectangle(cr, x + dx - fw[i] * 3, y0, fw[i] * 6, h - y0);
            // The gradient is fixed to canvas positions, not to the rectangle, so each wrapped
            // copy needs its own with dx included.
            cairo_pattern_t* g = cairo_pattern_create_linear(x + dx - fw[i] * 3, 0, x + dx + fw[i] * 3, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, 1, 0.35, 0.05, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.5, 1, 0.35, 0.05, 0.35);
            cairo_pattern_add_color_stop_rgba(g, 1, 1, 0.35, 0.05, 0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            cairo_pattern_destroy(g);
            rrect(cr, x + dx - fw[i] / 2, y0, fw[i], h - y0, fw[i] / 2);
            fillVertical(cr, y0, hex(0xffd24a), h, hex(0xff6a14));
            // Dashes 20 long with gaps of 26, a little left of the middle. For y0 = 20 they cover
            // 50 to 70, then 96 to 116, and so on. The ridges painted later cover the lower ones.
            for (double yy = y0 + 30; yy < h; yy += 46) {
                cairo_move_to(cr, x + dx - fw[i] * 0.2, yy);
                cairo_line_to(cr, x + dx - fw[i] * 0.2, yy + 20);
            }
            stroke(cr, withAlpha(hex(0xfff2b0), 0.8), 3);
        });
    }
    // Far ridges with a glowing lava lake behind them.
    std::vector<Wave> r1 = {{28, 2, 2.0}, {12, 6, 0.4}};
    std::vector<Wave> r2 = {{20, 3, 1.1}, {10, 9, 2.7}};
    // The glow must come before the ridges, since only the part above the first crest should show.
    // It peaks at h - 120, behind the rock; at a crest height of h - 200 it has reached an alpha
    // of about 0.3.
    cairo_rectangle(cr, 0, h - 260, w, 260);
    fillVertical(cr, h - 260, withAlpha(hex(0xff7a1a), 0), h - 120, withAlpha(hex(0xff9a2a), 0.7));
    ridgePath(cr, w, h - 200, r1, h + 2);
    fill(cr, hex(0x3a1218));
    ridgeLine(cr, w, h - 200, r1);
    stroke(cr, withAlpha(hex(0xff7a2a), 0.7), 3);
    ridgePath(cr, w, h - 90, r2, h + 2);
    fill(cr, hex(0x4a1a1e));
    ridgeLine(cr, w, h - 90, r2);
    stroke(cr, withAlpha(hex(0xff9a3a), 0.6), 3);
    // Embers drifting up.
    Rng rng(hashOf("inferno embers far"));
    // Embers are painted last and float in front of the ridges too. Each is a radial gradient that
    // ends at zero alpha on the circle's edge.
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), y = rng.range(h - 700, h - 40), r = rng.range(1.5, 3.5);
        wrapX(w, [&](double dx) {
            circle(cr, x + dx, y, r * 2.5);
            fillRadial(cr, x + dx, y, 0, withAlpha(hex(0xffb040), 0.8), r * 2.5, withAlpha(hex(0xff5010), 0));
        });
    }
}

// Like the other near rows it leaves its background transparent. Pillars come first, then the
// stalagmites over their feet, then the embers on top.
void infernoNear(cairo_t* cr, double w, double h) {
    const Rgb rock = hex(0x3e2232), rockLight = hex(0x5e3646), rockDark = hex(0x2a1420);
    const Rgb line = withAlpha(hex(0x120610), 0.85);
    Rng rng(hashOf("inferno near"));
    const int n = 6;
    for (int i = 0; i < n; ++i) {
        double x = w * (i + rng.range(0.25, 0.75)) / n;
        // The pillars are 220 to 460 tall, and pw is half the width near the foot, not the full
        // width.
        double top = h - rng.range(220, 460), pw = rng.range(40, 70);
        wrapX(w, [&](double dx) {
            double cx = x + dx;
            auto p = [&] {
                // Widths scale with pw, but the notches of the broken top are fixed offsets of 12
                // to 50, so narrow and wide pillars are equally jagged. The highest point is at cx
                // + pw * 0.2.
                poly(cr, {{cx - pw * 1.3, h + 2},
                          {cx - pw, h - 60},
                          {cx - pw * 0.8, top + 40},
                          {cx - pw * 0.45, top + 12},
                          {cx - pw * 0.1, top + 26},
                          {cx + pw * 0.2, top},
                          {cx + pw * 0.6, top + 30},
                          {cx + pw * 0.85, top + 50},
                          {cx + pw, h - 60},
                          {cx + pw * 1.3, h + 2}});
            };
            drawCel(cr, p, {rock, rockLight, rockDark, line, 3, 8, 12});
            inside(cr, p, [&] {
                // Hot seams.
                cairo_move_to(cr, cx - pw * 0.3, top + 60);
                cairo_line_to(cr, cx - pw * 0.1, top + 120);
                cairo_line_to(cr, cx - pw * 0.35, top + 180);
                cairo_line_to(cr, cx - pw * 0.15, h);
                stroke(cr, withAlpha(hex(0xff6a1a), 0.8), 5);
                // The same zigzag again, since the stroke consumed the first: a thin bright core
                // over the wide orange line. Change both sets of points together.
                cairo_move_to(cr, cx - pw * 0.3, top + 60);
                cairo_line_to(cr, cx - pw * 0.1, top + 120);
                cairo_line_to(cr, cx - pw * 0.35, top + 180);
                cairo_line_to(cr, cx - pw * 0.15, h);
                stroke(cr, hex(0xffd060), 1.8);
                // Heat from below, 1.5 * pw to each side where the foot has 1.3, so the pillar's
                // outline sets the shape.
                cairo_rectangle(cr, cx - pw * 1.5, h - 120, pw * 3, 120);
                fillVertical(cr, h - 120, withAlpha(hex(0xff5a1a), 0), h, withAlpha(hex(0xff6a1a), 0.45));
            });
        });
    }
    // Low stalagmites between the pillars.
    for (int i = 0; i < 10; ++i) {
        double x = w * (i + 0.5) / 10, s = rng.range(40, 90);
        wrapX(w, [&](double dx) {
            auto p = [&] {
                poly(cr, {{x + dx - s * 0.45, h + 2},
                          {x + dx - s * 0.1, h - s},
                          {x + dx + s * 0.12, h - s * 0.8},
                          {x + dx + s * 0.45, h + 2}});
            };
            // Uses the pillars' dark tone as the body and their body tone as the light, which sets
            // the stalagmites off from the pillars behind.
            drawCel(cr, p, {rockDark, rock, darker(rockDark, 0.3), line, 3, 4, 5});
        });
    }
    // Larger and brighter than the far embers, with a solid core painted over the glow.
    for (int i = 0; i < 40; ++i) {
        double x = rng.range(0, w), y = rng.range(h - 460, h - 30), r = rng.range(2, 4);
        wrapX(w, [&](double dx) {
            circle(cr, x + dx, y, r * 2.6);
            fillRadial(cr, x + dx, y, 0, withAlpha(hex(0xffd060), 0.95), r * 2.6,
                       withAlpha(hex(0xff5010), 0));
            circle(cr, x + dx, y, r * 0.6);
            fill(cr, hex(0xfff2c0));
        });
    }
}

// --- Floors ------------------------------------------------------------------------------------

const Rgb kSoil = hex(0xa4683a), kSoilDark = hex(0x7d4a26), kSoilInk = hex(0x42230f);
const Rgb kGrass = hex(0x69c43e), kGrassLight = hex(0xa2e55e), kGrassDark = hex(0x479a2e),
          kGrassInk = hex(0x22541a);

// Light and shadow are derived from c, so callers choose only the stone and its outline. The
// caller also adds the wrap offset to x.
void pebble(cairo_t* cr, double x, double y, double rx, double ry, Rgb c, Rgb line) {
    auto p = [&] { ellipse(cr, x, y, rx, ry); };
    drawCel(cr, p, {c, lighter(c, 0.35), darker(c, 0.25), line, 2, 1.5, 2});
}

// Heights here count down from the top edge, which is the surface of the floor. Soil and
// everything buried in it come first, then the depth shading, then the grass over them.
void forestFloor(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, kSoil);
    Rng rng(hashOf("forest floor"));
    // Soil layers.
    std::vector<Wave> l1 = {{4, 9, 0.3}, {2, 23, 1.0}};
    ridgePath(cr, w, 78, l1, h + 2);
    fill(cr, hex(0x92592f));
    ridgeLine(cr, w, 78, l1);
    stroke(cr, withAlpha(kSoilInk, 0.4), 2);
    for (int i = 0; i < 70; ++i) {
        double x = rng.range(0, w), y = rng.range(36, h - 4);
        double rx = rng.range(2, 4.5);
        wrapX(w, [&](double dx) {
            ellipse(cr, x + dx, y, rx, rx * 0.65);
            fill(cr, withAlpha(kSoilDark, 0.8));
        });
    }
    // With y at most h - 12 and a half height of at most 9, a stone's body ends above the tile's
    // lower edge.
    for (int i = 0; i < 22; ++i) {
        double x = rng.range(0, w), y = rng.range(44, h - 12);
        double rx = rng.range(6, 12), ry = rx * rng.range(0.55, 0.75);
        wrapX(w, [&](double dx) { pebble(cr, x + dx, y, rx, ry, hex(0xb3aca2), hex(0x3f352c)); });
    }
    for (int i = 0; i < 8; ++i) {
        double x = rng.range(0, w), y = rng.range(34, 70);
        wrapX(w, [&](double dx) {
            cairo_move_to(cr, x + dx, y);
            cairo_curve_to(cr, x + dx + 8, y + 8, x + dx - 6, y + 16, x + dx + 4, y + 26);
            stroke(cr, withAlpha(hex(0x5e3418), 0.9), 2.5);
        });
    }
    // Darkens the soil with depth, stones and cracks included. It must follow them and precede the
    // grass, which keeps its full brightness.
    cairo_rectangle(cr, 0, 30, w, h - 30);
    fillVertical(cr, 30, withAlpha(kSoilDark, 0), h, withAlpha(hex(0x4a2410), 0.4));
    // Grass band: light top, scalloped lower edge with a dark rim.
    std::vector<Wave> g = {{3, 4, 0.0}};
    const double bumps = 48;  // a whole number per tile
    // Builds the turf from the top edge to a scalloped underside. A negative down lifts the
    // underside and leaves the scallops as they are.
    auto grassPath = [&](double down) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -2, -2);
        cairo_line_to(cr, w + 2, -2);
        for (double x = w + 2; x >= -2; x -= 2) {
            // Position within the current scallop, from 0 to 1. frac rounds down, so it also works
            // left of the tile: with w = 960, x = -2 gives -0.1, which becomes 0.9, the same as at
            // the right edge.
            double ph = frac(x / w * bumps);
            // Half a sine per scallop makes round lobes that hang down 8 and meet in upward
            // points. With the slow wave of 3 the edge stays between 21 and 35 when down is 0.
            double y = 24 + down + profile(x, w, g) + 8 * std::sin(ph * kPi);
            cairo_line_to(cr, x, y);
        }
        cairo_close_path(cr);
    };
    // The dark grass goes down to the full edge, and the lighter copy, 4 higher, covers all but a
    // rim along the scallops.
    grassPath(0);
    fill(cr, kGrassDark);
    grassPath(-4);
    fill(cr, kGrass);
    cairo_rectangle(cr, 0, 0, w, 6);
    fill(cr, kGrassLight);
    for (int i = 0; i < 150; ++i) {
        double x = w * i / 150.0 + rng.range(-2, 2), y = rng.range(9, 16);
        cairo_move_to(cr, x, y + 6);
        cairo_line_to(cr, x + 2, y);
    }
    stroke(cr, withAlpha(kGrassInk, 0.35), 2);
    // Flowers here and there on the grass.
    for (int i = 0; i < 9; ++i) {
        double x = rng.range(0, w), y = rng.range(10, 18);
        Rgb petal = (i % 3 == 0) ? hex(0xfff7f0) : (i % 3 == 1) ? hex(0xffd84a) : hex(0xff8ab8);
        wrapX(w, [&](double dx) {
            for (int k = 0; k < 5; ++k) {
                // Five petals evenly spaced on a ring of radius 3. The heart follows last and
                // covers the place where they meet.
                double a = 2 * kPi * k / 5;
                circle(cr, x + dx + 3 * std::cos(a), y + 3 * std::sin(a), 2.2);
                fill(cr, petal);
            }
            circle(cr, x + dx, y, 1.6);
            fill(cr, hex(0xff9a2a));
        });
    }
    cairo_new_sub_path(cr);
    for (double x = -2; x <= w + 2; x += 2) {
        double ph = frac(x / w * bumps);
        // The formula of grassPath with down at 0, traced without the top and sides so that the
        // ink runs along the scallops alone. Change both together, or the outline leaves the
        // grass.
        double y = 24 + profile(x, w, g) + 8 * std::sin(ph * kPi);
        if (x <= -2) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    stroke(cr, kGrassInk, 3);
}

void desertFloor(cairo_t* cr, double w, double h) {
    const Rgb bands[] = {hex(0xeaae68), hex(0xdc9552), hex(0xf1c07c), hex(0xd3894a)};
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, bands[0]);
    double y = 30;
    // Each layer is filled to the bottom and the next covers its lower part. Starting at 30, the
    // steps of 24, 35 and 33 put the first layers at 30, 54, 89 and 122. Every step is at least
    // 24, so the loop ends.
    for (int b = 0; y < h; ++b) {
        // Cycles rise by 2 per layer and stay whole, so each layer tiles while no two run
        // parallel. Writing 11.0 makes the sum a double, as an int would not be accepted inside
        // the braces.
        std::vector<Wave> wv = {{3, 11.0 + b * 2, b * 1.3}, {2, 29, b * 0.7}};
        ridgePath(cr, w, y, wv, h + 2);
        // Starts at index 1, because the first colour already fills the background.
        fill(cr, bands[(b + 1) % 4]);
        ridgeLine(cr, w, y, wv);
        stroke(cr, withAlpha(hex(0x6a3414), 0.35), 2);
        y += 24 + (b * 11) % 13;
    }
    Rng rng(hashOf("desert floor"));
    for (int i = 0; i < 60; ++i) {
        double x = rng.range(0, w), yy = rng.range(36, h - 4), r = rng.range(1.5, 3.2);
        wrapX(w, [&](double dx) {
            ellipse(cr, x + dx, yy, r, r * 0.6);
            fill(cr, withAlpha(hex(0x9a5424), 0.5));
        });
    }
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(0, w), yy = rng.range(46, h - 12), r = rng.range(5, 10);
        wrapX(w, [&](double dx) { pebble(cr, x + dx, yy, r, r * 0.65, hex(0xc98a58), hex(0x5a2a12)); });
    }
    // A little fossil shell.
    for (int i = 0; i < 3; ++i) {
        double x = rng.range(0, w), yy = rng.range(60, 110);
        wrapX(w, [&](double dx) {
            // Needed because the spiral begins with cairo_line_to: without a current point cairo
            // treats that as a move, but a leftover point would be joined to the shell by a stray
            // line.
            cairo_new_path(cr);
            // Two turns, with the radius growing from 1 to a little under 10.
            for (double t = 0; t < 4 * kPi; t += 0.2) {
                double r = 1 + t * 0.7;
                cairo_line_to(cr, x + dx + r * std::cos(t), yy + r * std::sin(t));
            }
            stroke(cr, withAlpha(hex(0x6a3414), 0.55), 1.6);
        });
    }
    // Laid over stones and shells so that they darken with depth as the layers do; the sand band
    // comes later and is not dimmed.
    cairo_rectangle(cr, 0, 30, w, h - 30);
    fillVertical(cr, 30, withAlpha(hex(0x6a2a10), 0), h, withAlpha(hex(0x6a2a10), 0.3));
    // Sand band on top with ripples.
    std::vector<Wave> s = {{4, 6, 0.4}, {2, 17, 2.0}};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -2, -2);
    for (double x = -2; x <= w + 2; x += 4) cairo_line_to(cr, x, 28 + profile(x, w, s));
    cairo_line_to(cr, w + 2, -2);
    cairo_close_path(cr);
    fill(cr, hex(0xf8dc98));
    cairo_rectangle(cr, 0, 0, w, 6);
    fill(cr, hex(0xfff0c2));
    for (int i = 0; i < 40; ++i) {
        // The heights cycle through 10, 15 and 20. The marks are not wrapped: the first centre is
        // at w / 80 and reaches 9 to each side, which fits a tile of 720 or wider.
        double x = w * (i + 0.5) / 40, yy = 10 + (i % 3) * 5;
        cairo_move_to(cr, x - 9, yy);
        cairo_curve_to(cr, x - 3, yy - 3, x + 3, yy - 3, x + 9, yy);
    }
    stroke(cr, withAlpha(hex(0xd9a860), 0.9), 2);
    ridgeLine(cr, w, 28, s);
    stroke(cr, withAlpha(hex(0x6a3414), 0.75), 3);
}

void infernoFloor(cairo_t* cr, double w, double h) {
    cairo_rectangle(cr, 0, 0, w, h);
    fill(cr, hex(0x4b3644));
    Rng rng(hashOf("inferno floor"));
    for (int i = 0; i < 46; ++i) {
        double x = rng.range(0, w), y = rng.range(20, h - 6), r = rng.range(9, 18);
        // The corners are fixed here, relative to the stone's centre, so that both wrapped copies
        // get the same shape.
        std::vector<Pt> pts;
        for (int k = 0; k < 6; ++k) {
            // The corners are 60 degrees apart, about 1.05 radians. Two neighbours can close in by
            // 0.6 at most, so they keep their order and the outline does not cross itself.
            double a = k * kPi / 3 + rng.range(-0.3, 0.3);
            pts.push_back({r * std::cos(a), r * 0.7 * std::sin(a)});
        }
        Rgb c = (i % 2) ? hex(0x6a4f5e) : hex(0x32222d);
        wrapX(w, [&](double dx) {
            std::vector<Pt> q;
            for (auto p : pts) q.push_back({x + dx + p.x, y + p.y});
            poly(cr, q);
            // Keeps the path so that the outline can be stroked without building the stone again.
            fillKeep(cr, c);
            stroke(cr, withAlpha(hex(0x150a10), 0.6), 1.5);
        });
    }
    // Glowing cracks.
    for (int i = 0; i < 12; ++i) {
        double x = rng.range(0, w), y = rng.range(26, 60);
        std::vector<Pt> pts{{x, y}};
        // Each crack walks right in six steps of 8 to 18, so it is 48 to 108 long, and tends
        // downwards. It may run past the tile's right edge, which the wrapped copy makes up for.
        for (int k = 0; k < 6; ++k)
            pts.push_back({pts.back().x + rng.range(8, 18), pts.back().y + rng.range(-6, 12)});
        wrapX(w, [&](double dx) {
            const double widths[] = {10, 5, 2};
            const Rgb cols[] = {withAlpha(hex(0xe0400e), 0.45), hex(0xff8a1e), hex(0xffe070)};
            // The same line three times, from a wide dim glow to a thin bright core. The order
            // matters, since the wide pass would otherwise cover the core.
            for (int pass = 0; pass < 3; ++pass) {
                cairo_move_to(cr, pts[0].x + dx, pts[0].y);
                for (size_t k = 1; k < pts.size(); ++k) cairo_line_to(cr, pts[k].x + dx, pts[k].y);
                stroke(cr, cols[pass], widths[pass]);
            }
        });
    }
    cairo_rectangle(cr, 0, 20, w, h - 20);
    fillVertical(cr, 20, withAlpha(hex(0x150a10), 0), h, withAlpha(hex(0x8a1a06), 0.35));
    // Charred crust with a hot surface.
    std::vector<Wave> c = {{3, 8, 0.0}, {2, 21, 1.0}};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -2, -2);
    // The crust's lower edge swings between 13 and 23, below the two hot surface stripes that end
    // at 9.
    for (double x = -2; x <= w + 2; x += 4) cairo_line_to(cr, x, 18 + profile(x, w, c));
    cairo_line_to(cr, w + 2, -2);
    cairo_close_path(cr);
    fill(cr, hex(0x2a1a22));
    cairo_rectangle(cr, 0, 0, w, 5);
    fill(cr, hex(0xff7a2a));
    cairo_rectangle(cr, 0, 5, w, 4);
    fill(cr, hex(0x9a3018));
    for (int i = 0; i < 60; ++i) {
        // Spreads the sparks without random draws: the heights repeat as 12, 14, 16, 13, 15.
        double x = w * (i + 0.5) / 60, y = 12 + (i * 7) % 5;
        circle(cr, x, y, 1.5);
        fill(cr, hex(0xffc04a));
    }
    ridgeLine(cr, w, 18, c);
    stroke(cr, hex(0x150a10), 3);
}

// --- Ceilings ----------------------------------------------------------------------------------

void forestCeiling(cairo_t* cr, double w, double h) {
    // Dense canopy at the top; its lower edge, vines and leaves carry the detail.
    Rng rng(hashOf("forest canopy"));
    const Rgb dark = hex(0x2e7a2e), mid = hex(0x4aa23e), light = hex(0x7ccc58), line = hex(0x17401a);
    // Vines behind the leaves.
    for (int i = 0; i < 16; ++i) {
        // Despite its name, len is the height at which the vine ends, measured from the top of the
        // image. A value of 100 gives a vine from 60 down to 100.
        double x = w * (i + rng.range(0.1, 0.9)) / 16, len = rng.range(92, 124);
        wrapX(w, [&](double dx) {
            double cx = x + dx;
            cairo_move_to(cr, cx, 60);
            cairo_curve_to(cr, cx + 8, 60 + len * 0.3, cx - 8, 60 + len * 0.6, cx + 2, len);
            stroke(cr, line, 6);
            // The curve is repeated because the stroke cleared it. Green 3 wide over ink 6 wide
            // leaves an outline of 1.5 on each side.
            cairo_move_to(cr, cx, 60);
            cairo_curve_to(cr, cx + 8, 60 + len * 0.3, cx - 8, 60 + len * 0.6, cx + 2, len);
            stroke(cr, hex(0x5e9a3a), 3);
            // Runs for t = 0.35, 0.57 and 0.79, so each vine carries three leaves.
            for (double t = 0.35; t < 1.0; t += 0.22) {
                double yy = 60 + (len - 60) * t, xx = cx + 8 * std::sin(t * 6);
                double side = (static_cast<int>(t * 10) % 2) ? 1 : -1;
                ellipse(cr, xx + side * 6, yy, 7, 3.6, side * 30);
                fillStroke(cr, light, line, 1.6);
            }
        });
    }
    cairo_rectangle(cr, 0, 0, w, 58);
    fill(cr, dark);
    // Leaf clusters along the edge: two rows.
    for (int row = 0; row < 2; ++row) {
        int n = row ? 26 : 20;
        for (int i = 0; i < n; ++i) {
            // The front row is lower and smaller, and shifted by half a step so that its clusters
            // do not line up with the start of the back row.
            double x = w * (i + (row ? 0.5 : 0.0)) / n, y = row ? 76 : 56, r = row ? 22 : 30;
            // Drawn once per cluster, outside wrapX, so that a cluster cut by the tile's edge
            // continues on the other side.
            double jy = rng.range(-5, 7), jr = rng.range(-4, 4);
            wrapX(w, [&](double dx) {
                auto p = [&] { blob(cr, x + dx, y + jy, r + jr, (r + jr) * 0.8, 6, 3, i * 0.9); };
                drawCel(cr, p, {row ? mid : hex(0x3a8e36), row ? light : mid, dark, line, 3, 4, 5});
            });
        }
    }
    // Hanging leaf bunches.
    for (int i = 0; i < 10; ++i) {
        double x = w * (i + rng.range(0.2, 0.8)) / 10;
        wrapX(w, [&](double dx) {
            for (int k = 0; k < 3; ++k) {
                // Three leaves side by side, the middle one 8 lower and upright, the outer ones
                // tilted opposite ways. The middle one comes second, so the right leaf overlaps
                // it.
                double lx = x + dx + (k - 1) * 9, ly = 98 + (k == 1 ? 8 : 0);
                ellipse(cr, lx, ly, 6, 11, (k - 1) * 20.0);
                fillStroke(cr, light, line, 2);
            }
        });
    }
}

void desertCeiling(cairo_t* cr, double w, double h) {
    const Rgb bands[] = {hex(0xd98b4a), hex(0xe8a460), hex(0xc97a3e), hex(0xf0b674)};
    const Rgb line = hex(0x5e2c12);
    std::vector<Wave> edge = {{10, 5, 0.3}, {6, 13, 1.7}, {3, 29, 0.2}};
    // The rock from the top edge down to its wavy underside, between 63 and 101. It serves as both
    // fill and clip.
    auto rockPath = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -2, -2);
        cairo_line_to(cr, w + 2, -2);
        for (double x = w + 2; x >= -2; x -= 4) cairo_line_to(cr, x, 82 + profile(x, w, edge));
        cairo_close_path(cr);
    };
    // Hanging tips first, so the band's outline covers their roots.
    Rng rng(hashOf("desert ceiling"));
    for (int i = 0; i < 9; ++i) {
        double x = w * (i + rng.range(0.2, 0.8)) / 9, len = rng.range(18, 36), hw = rng.range(12, 22);
        // The root lies 6 above the rock's edge at this x, so the band painted afterwards covers
        // the open end of the tip.
        double y0 = 82 + profile(x, w, edge) - 6;
        wrapX(w, [&](double dx) {
            auto p = [&] {
                smooth(cr,
                       {{x + dx - hw, y0},
                        {x + dx - hw * 0.4, y0 + len * 0.6},
                        {x + dx, y0 + len},
                        {x + dx + hw * 0.4, y0 + len * 0.6},
                        {x + dx + hw, y0}},
                       false, 0.8);
                cairo_close_path(cr);
            };
            drawCel(cr, p, {bands[2], bands[1], darker(bands[2], 0.2), line, 3, 2, 3});
        });
    }
    cairo_new_path(cr);
    rockPath();
    fill(cr, bands[0]);
    inside(cr, rockPath, [&] {
        double y = 0;
        // Layers are confined to the rock. Steps of 18, 25 and 23 place the first lines at 14, 32,
        // 57 and 80, and since a step is at least 18 the loop ends.
        for (int b = 0; y < h; ++b) {
            std::vector<Wave> wv = {{3, 9.0 + b * 2, b * 0.9}};
            ridgePath(cr, w, y + 14, wv, h + 2);
            fill(cr, bands[(b + 1) % 4]);
            ridgeLine(cr, w, y + 14, wv);
            stroke(cr, withAlpha(line, 0.35), 2);
            y += 18 + (b * 7) % 9;
        }
        // Shade under the overhang.
        cairo_rectangle(cr, 0, 40, w, h - 40);
        // Reaches full strength at 100, next to the lowest point the underside can have, 101.
        fillVertical(cr, 40, withAlpha(hex(0x5a2a10), 0), 100, withAlpha(hex(0x5a2a10), 0.4));
    });
    cairo_new_path(cr);
    cairo_new_sub_path(cr);
    for (double x = -2; x <= w + 2; x += 4) {
        // The same edge as in rockPath, left open so that no ink runs along the top or the sides.
        // It follows the clipped part, which would cut off the outer half of the line.
        double y = 82 + profile(x, w, edge);
        if (x <= -2) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    stroke(cr, line, 3);
}

void infernoCeiling(cairo_t* cr, double w, double h) {
    const Rgb rock = hex(0x3a2430), line = hex(0x12070c);
    Rng rng(hashOf("inferno ceiling"));
    // Stalactites, some with a glowing tip.
    for (int i = 0; i < 26; ++i) {
        double x = w * (i + rng.range(0.2, 0.8)) / 26, len = rng.range(12, 24), hw = rng.range(7, 13);
        bool hot = (i % 3 == 0);
        wrapX(w, [&](double dx) {
            auto p = [&] { poly(cr, {{x + dx - hw, 24}, {x + dx, 24 + len}, {x + dx + hw, 24}}); };
            drawCel(cr, p, {rock, hex(0x5a3a4a), hex(0x24141c), line, 2.5, 2, 2});
            if (hot) {
                // The glow is centred 3 above the tip with a radius of 6, so it spills a little
                // into the air below. Every third stalactite has one, 9 of the 26.
                circle(cr, x + dx, 24 + len - 3, 6);
                fillRadial(cr, x + dx, 24 + len - 3, 0, withAlpha(hex(0xffd060), 0.95), 6,
                           withAlpha(hex(0xff5010), 0));
            }
        });
    }
    std::vector<Wave> edge = {{3, 7, 0.5}, {2, 19, 1.4}};
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -2, -2);
    cairo_line_to(cr, w + 2, -2);
    for (double x = w + 2; x >= -2; x -= 4) cairo_line_to(cr, x, 26 + profile(x, w, edge));
    cairo_close_path(cr);
    fillKeep(cr, rock);
    // fillKeep left the band's outline in place. Without this it would join the rectangle below
    // and take part in its fill.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 12, w, 18);
    fillVertical(cr, 12, withAlpha(hex(0xff5a1a), 0), 30, withAlpha(hex(0xff5a1a), 0.35));
    for (int i = 0; i < 30; ++i) {
        // The heights stay between 8 and 16 and vary with i alone, so the sparks look scattered
        // without using the generator.
        double x = w * (i + 0.5) / 30, y = 8 + (i * 5) % 9;
        circle(cr, x, y, 1.4);
        fill(cr, withAlpha(hex(0xff9a3a), 0.8));
    }
    cairo_new_sub_path(cr);
    // Traced after the glow so that the hot rim stays bright, with the same waves and base height
    // as the band.
    for (double x = -2; x <= w + 2; x += 4) {
        double y = 26 + profile(x, w, edge);
        if (x <= -2) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    stroke(cr, withAlpha(hex(0xff7a2a), 0.9), 2.5);
}

// Only the bushes are painted; the rest stays transparent. At r = 50 a bush reaches 10 below the
// bottom edge, so its underside is cut off.
void bushLine(cairo_t* cr, double w, double h) {
    Rng rng(hashOf("extra bushes"));
    for (int i = 0; i < 12; ++i) {
        double x = w * (i + 0.5) / 12 + rng.range(-15, 15), r = rng.range(50, 80);
        wrapX(w, [&](double dx) {
            auto p = [&] { blob(cr, x + dx, h - r * 0.5, r, r * 0.7, 7, 6, i * 0.8); };
            drawCel(cr, p, {hex(0x4fa043), hex(0x7cc45e), hex(0x3a8036), hex(0x1f4a1c), 3, 6, 8});
        });
    }
}

}  // namespace

// Ties each image path to a drawing function. The lambdas capture nothing and take the canvas and
// its size as arguments, so a strip's look depends on those and on its fixed seed labels.
void registerLandscapes(Registry& r) {
    const std::string fl = "graphics/levelsgfx/floor/";
    r.image(fl + "floor.png", [](cairo_t* cr, const ImageCtx& c) { forestFloor(cr, c.w, c.h); });
    // The same drawing as the plain floor above, so a change to forestFloor alters both images.
    r.image(fl + "forest/floor.png", [](cairo_t* cr, const ImageCtx& c) { forestFloor(cr, c.w, c.h); });
    r.image(fl + "forest/top.png", [](cairo_t* cr, const ImageCtx& c) { forestCeiling(cr, c.w, c.h); });
    r.image(fl + "desert/floor.png", [](cairo_t* cr, const ImageCtx& c) { desertFloor(cr, c.w, c.h); });
    r.image(fl + "desert/top.png", [](cairo_t* cr, const ImageCtx& c) { desertCeiling(cr, c.w, c.h); });
    r.image(fl + "inferno/floor.png", [](cairo_t* cr, const ImageCtx& c) { infernoFloor(cr, c.w, c.h); });
    r.image(fl + "inferno/top.png", [](cairo_t* cr, const ImageCtx& c) { infernoCeiling(cr, c.w, c.h); });

    const std::string bg = "graphics/levelsgfx/backgrounds/";
    r.image(bg + "forest/bga1.png", [](cairo_t* cr, const ImageCtx& c) { forestFar(cr, c.w, c.h, false); });
    // Near rows go through hazed and keep their transparent gaps, while the far rows fill the
    // whole canvas. The inner lambda may capture by reference because hazed runs it before
    // returning.
    r.image(bg + "forest/bga2.png", [](cairo_t* cr, const ImageCtx& c) {
        hazed(
            cr, [&] { forestNear(cr, c.w, c.h); }, withAlpha(hex(0xc8ecdc), 0.3));
    });
    r.image(bg + "desert/bga1.png", [](cairo_t* cr, const ImageCtx& c) { desertFar(cr, c.w, c.h); });
    r.image(bg + "desert/bga2.png", [](cairo_t* cr, const ImageCtx& c) {
        hazed(
            cr, [&] { desertNear(cr, c.w, c.h); }, withAlpha(hex(0xffe8c4), 0.3));
    });
    r.image(bg + "inferno/bga1.png", [](cairo_t* cr, const ImageCtx& c) { infernoFar(cr, c.w, c.h); });
    r.image(bg + "inferno/bga2.png", [](cairo_t* cr, const ImageCtx& c) {
        hazed(
            cr, [&] { infernoNear(cr, c.w, c.h); }, withAlpha(hex(0xa83a28), 0.3));
    });
    // Both forest rows flattened into one image. The seed labels are the same, so at equal size it
    // shows the same hills and trees as the two separate rows.
    r.image(bg + "forest/bgsingle.png", [](cairo_t* cr, const ImageCtx& c) {
        forestFar(cr, c.w, c.h, false);
        hazed(
            cr, [&] { forestNear(cr, c.w, c.h); }, withAlpha(hex(0xc8ecdc), 0.3));
    });
    r.image("graphics/levelsgfx/extras/extra.png",
            [](cairo_t* cr, const ImageCtx& c) { bushLine(cr, c.w, c.h); });
    // The menu backdrop: the forest in softer colours; its lowest 128 points hide behind the floor.
    r.image("graphics/menugfx/menuimage.png", [](cairo_t* cr, const ImageCtx& c) {
        // Passing a height 90 smaller lifts the whole scene by 90, since its positions count from
        // the bottom.
        forestFar(cr, c.w, c.h - 90, true);
        // Fills the strip left below, starting 2 higher to overlap the seam. The colour has to
        // match the nearest hill of the soft palette in forestFar, or a band appears.
        cairo_rectangle(cr, 0, c.h - 92, c.w, 92);
        fill(cr, hex(0x8ccf8c));
        // The near trees, opaque but washed towards the sky so that buttons stand out on them.
        cairo_push_group(cr);
        // Stands the trees 60 above the real bottom edge, 30 lower than the hills' own base line,
        // on the plain strip.
        forestNear(cr, c.w, c.h - 60);
        cairo_pattern_t* trees = cairo_pop_group(cr);
        cairo_set_source(cr, trees);
        cairo_paint(cr);
        // Washes only the trees, through their alpha, halfway to the pale blue; the hills and sky
        // behind keep their colours.
        source(cr, withAlpha(hex(0xd8f2ff), 0.5));
        cairo_mask(cr, trees);
        cairo_pattern_destroy(trees);
    });
}

}  // namespace artgen
