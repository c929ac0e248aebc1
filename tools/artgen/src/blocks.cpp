// The block images of the three themes, the platforms and the two crates. A block's body is the
// rectangle of its image, so each one fills its image; blocks are sunk behind the floor strip, so
// the cap along the top edge carries the theme.
//
// Textures are laid out on the 64-point tile grid and seeded by tile position, so blocks of
// different sizes look like cuts from the same ground.
#include "art.h"

#include <cmath>

namespace artgen {

namespace {

// Paints each block in layers: a rounded body is filled, texture and cap are drawn clipped to it,
// and the ink outline goes on last to cover the cut edges. `registerBlocks` ties every image path
// to one of these drawers, which take their size from the `ImageCtx` they are given. The textures
// walk the tile grid with a new generator for each tile, so a tile's details hang on its theme and
// position. Cairo's current path is shared by all the helpers, so the order in which shapes are
// traced, filled and stroked matters.
constexpr double kTile = 64;

// Theme, column and row are each multiplied by their own odd constant and mixed by XOR. The
// offsets 97 and 31 keep column 0 and row 0 from multiplying to zero. Changing any number here
// redraws the details of all three themes.
std::uint64_t tileSeed(int theme, int tx, int ty) {
    return hashOf("tile") ^ (static_cast<std::uint64_t>(theme) * 0x9E3779B97F4A7C15ULL) ^
           (static_cast<std::uint64_t>(tx + 97) * 0xC2B2AE3D27D4EB4FULL) ^
           (static_cast<std::uint64_t>(ty + 31) * 0x165667B19E3779F9ULL);
}

// A scalloped lower edge from x0 to x1 around y, bumps of about bumpW.
void scallopEdge(cairo_t* cr, double x0, double x1, double y, double depth, double bumpW, bool forward) {
    // The bump count is rounded so that whole bumps fill the edge: 192 wide at 21 gives 9 bumps of
    // 21.33. A very short edge still gets one.
    int n = std::max(1, static_cast<int>(std::round((x1 - x0) / bumpW)));
    double bw = (x1 - x0) / n;
    for (int i = 0; i < n; ++i) {
        // `k` counts from the left in both directions, so an edge has the same bumps whichever way
        // it is traced. Backward, the first bump has k = n - 1 and runs from x1 to x1 - bw.
        int k = forward ? i : n - 1 - i;
        double a = forward ? x0 + k * bw : x0 + (k + 1) * bw;
        double b = forward ? a + bw : a - bw;
        // The factor cycles through 0.75, 0.875 and 1. With depth 9 the control points lie 6.75,
        // 7.875 or 9 below the edge; the curve itself sinks to three quarters of that, at most
        // 6.75.
        double d = depth * (0.75 + 0.25 * ((k * 7) % 3) / 2.0);
        // Continues from the current point, so the caller must already stand at the starting end
        // of the edge: x0 when forward, x1 when not.
        cairo_curve_to(cr, a + (b - a) * 0.1, y + d, b - (b - a) * 0.1, y + d, b, y);
    }
}

void stone(cairo_t* cr, double x, double y, double rx, double ry, double rot) {
    auto p = [&] { ellipse(cr, x, y, rx, ry, rot); };
    drawCel(cr, p, {hex(0xb3aca2), hex(0xdad4ca), hex(0x857d74), hex(0x3f352c), 2, 1.5, 2});
}

// --- Forest ----------------------------------------------------------------------------------

const Rgb kSoil = hex(0xa4683a), kSoilDark = hex(0x7d4a26), kSoilInk = hex(0x42230f);
const Rgb kGrass = hex(0x69c43e), kGrassLight = hex(0xa2e55e), kGrassDark = hex(0x479a2e),
          kGrassInk = hex(0x22541a);

// Tiles at the right and bottom may reach past the block, so the caller has to clip to the body
// first.
void soilTexture(cairo_t* cr, double w, double h, double top) {
    for (int ty = 0; ty * kTile < h; ++ty)
        for (int tx = 0; tx * kTile < w; ++tx) {
            // The draws below are taken in sequence. Adding or dropping one shifts everything
            // after it in the same tile, but leaves the other tiles as they were.
            Rng rng(tileSeed(1, tx, ty));
            double ox = tx * kTile, oy = ty * kTile;
            // Darker clods.
            for (int i = 0; i < 4; ++i) {
                double x = ox + rng.range(6, 58), y = oy + rng.range(6, 58);
                if (y < top + 6) continue;
                ellipse(cr, x, y, rng.range(2, 4.5), rng.range(1.5, 3));
                fill(cr, withAlpha(kSoilDark, 0.8));
            }
            // A stone now and then.
            if (rng.uni() < 0.7) {
                double x = ox + rng.range(12, 52), y = oy + rng.range(14, 50);
                // Only the stone is also tested against the sides and the bottom, which keeps its
                // centre clear of the outline.
                if (y > top + 10 && x > 8 && x < w - 8 && y < h - 8)
                    stone(cr, x, y, rng.range(5, 9), rng.range(3.5, 6), rng.range(-20, 20));
            }
            // A root.
            if (rng.uni() < 0.35) {
                double x = ox + rng.range(10, 54), y = oy + rng.range(10, 40);
                if (y > top + 4) {
                    cairo_move_to(cr, x, y);
                    cairo_curve_to(cr, x + 6, y + 6, x - 4, y + 12, x + 3, y + 20);
                    stroke(cr, withAlpha(hex(0x5e3418), 0.9), 2.5);
                }
            }
        }
    // Deeper is darker.
    cairo_rectangle(cr, 0, top, w, h - top);
    // Starts at alpha 0, so no line shows where the shading begins.
    fillVertical(cr, top, withAlpha(kSoilDark, 0), h, withAlpha(hex(0x4a2410), 0.35));
}

void grassCap(cairo_t* cr, double w, double capH, double lw) {
    auto cap = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, capH);
        // Traced right to left because the pen stands at the lower right corner; closing the path
        // then draws the left side.
        scallopEdge(cr, 0, w, capH, 9, 21, false);
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    cap();
    fill(cr, kGrass);
    inside(cr, cap, [&] {
        cairo_rectangle(cr, 0, 0, w, 7);
        fill(cr, kGrassLight);
        // Dark lower rim of the scallops.
        cairo_save(cr);
        // Cairo transforms points as they are added, and restoring the state does not undo the
        // path. The scallops therefore stay 4 higher after the restore, which leaves a dark rim 4
        // high above the cap's real edge.
        cairo_translate(cr, 0, -4);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, w, capH);
        scallopEdge(cr, 0, w, capH, 9, 21, false);
        // Goes far below the deepest scallop; the clip to the cap cuts off the rest.
        cairo_line_to(cr, 0, capH + 40);
        cairo_line_to(cr, w, capH + 40);
        cairo_close_path(cr);
        cairo_restore(cr);
        fill(cr, kGrassDark);
        // Blade marks.
        for (double x = 6; x < w - 4; x += 11) {
            // Staggers the blades between 9 and 14: x = 6 gives 43.8, remainder 3.8, so that blade
            // runs from 17.8 up to 12.8.
            double y = 9 + std::fmod(x * 7.3, 5.0);
            cairo_move_to(cr, x, y + 5);
            cairo_line_to(cr, x + 2, y);
        }
        // All the blades are one path with one stroke, so the translucent ink has the same
        // strength everywhere.
        stroke(cr, withAlpha(kGrassInk, 0.35), 2);
    });
    cairo_new_path(cr);
    cairo_move_to(cr, w, capH);
    // Only the lower edge is inked; the block's outline covers the top and sides. Depth and bump
    // width must equal those in `cap`, or the line leaves the edge of the fill.
    scallopEdge(cr, 0, w, capH, 9, 21, false);
    stroke(cr, kGrassInk, lw);
}

void forestBlock(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 3;
    // Inset by half the line width, so the outline's outer side falls exactly on the image border.
    auto body = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 9); };
    cairo_new_path(cr);
    body();
    fill(cr, kSoil);
    inside(cr, body, [&] {
        // The soil's shading starts at 24, under the scallops, which hang from 20 to at most
        // 26.75. The cap must come second, since it covers what the soil draws near the top.
        soilTexture(cr, w, h, 24);
        grassCap(cr, w, 20, lw);
        // Light along the left edge, shade along the right.
        cairo_rectangle(cr, w - 7, 26, 7, h);
        fill(cr, withAlpha(hex(0x3a1a08), 0.25));
    });
    // Traced again because `fill` uses up the path, unlike `fillKeep`.
    body();
    stroke(cr, kSoilInk, lw);
}

void forestPlatform(cairo_t* cr, const ImageCtx& c) {
    // A floating slab of earth: its underside rounds off only at the corners, so the picture still
    // fills the body's rectangle.
    const double w = c.w, h = c.h, lw = 3;
    auto body = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 12); };
    cairo_new_path(cr);
    body();
    fill(cr, kSoil);
    inside(cr, body, [&] {
        soilTexture(cr, w, h, 24);
        grassCap(cr, w, 20, lw);
        // Roots poking out of the underside.
        for (double x : {40.0, 96.0, 150.0}) {
            // The roots stand at fixed x positions, not scaled to the width. They end at h, where
            // the outline drawn afterwards covers their tips.
            cairo_move_to(cr, x, h - 10);
            cairo_curve_to(cr, x + 4, h - 4, x - 4, h - 2, x + 2, h);
        }
        stroke(cr, hex(0x5e3418), 2.5);
    });
    body();
    stroke(cr, kSoilInk, lw);
}

// --- Crates ----------------------------------------------------------------------------------

void crate(cairo_t* cr, const ImageCtx& c, bool iron) {
    const double w = c.w, h = c.h, lw = 3;
    // The two crates differ here only in the wood's shades; the ink is common to both.
    const Rgb wood = iron ? hex(0xa5652f) : hex(0xcf8a45), woodLight = iron ? hex(0xc4803f) : hex(0xeaa862),
              woodDark = iron ? hex(0x7a4520) : hex(0xa86530), woodInk = hex(0x45240c);
    auto outer = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 5); };
    drawCel(cr, outer, {woodDark, wood, darker(woodDark, 0.2), woodInk, lw, 3, 3});
    // Inner panel with planks.
    const double in = 10;
    cairo_rectangle(cr, in, in, w - 2 * in, h - 2 * in);
    fillKeep(cr, wood);
    stroke(cr, woodInk, 2);
    for (int i = 1; i < 4; ++i) {
        // Three seams make four planks: in a crate 64 wide the panel is 44, so the seams stand at
        // 21, 32 and 43.
        double x = in + (w - 2 * in) * i / 4;
        cairo_move_to(cr, x, in);
        cairo_line_to(cr, x, h - in);
    }
    stroke(cr, withAlpha(woodInk, 0.5), 1.6);
    // Diagonal brace.
    inside(
        cr, [&] { cairo_rectangle(cr, in, in, w - 2 * in, h - 2 * in); },
        [&] {
            // The brace's corners lie 2 outside the panel, so the clip cuts both ends flush with
            // the frame.
            poly(cr,
                 {{in - 2, h - in - 7}, {w - in - 7, in - 2}, {w - in + 2, in + 7}, {in + 7, h - in + 2}});
            fillKeep(cr, woodLight);
            stroke(cr, woodInk, 2);
        });
    // Highlight along the frame's top.
    cairo_move_to(cr, 7, 4.5);
    cairo_line_to(cr, w - 7, 4.5);
    stroke(cr, withAlpha(lighter(wood, 0.5), 0.8), 2);
    if (!iron) {
        for (auto p : {Pt{5.5, 5.5}, Pt{w - 5.5, 5.5}, Pt{5.5, h - 5.5}, Pt{w - 5.5, h - 5.5}}) {
            circle(cr, p.x, p.y, 1.8);
            fill(cr, hex(0x5a3a22));
        }
        // The wooden crate ends with its four nails; everything below is for the iron one.
        return;
    }
    // Iron corner brackets and a band, riveted.
    const Rgb steel = hex(0x9aa4b2), steelLight = hex(0xd5dde6), steelInk = hex(0x262b33);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        // Bit 0 of `i` picks the right side and bit 1 the bottom. The negative scale then mirrors
        // the one bracket so that it points inward: for i = 3 the point (20, 8) lands on (w - 20,
        // h - 8).
        cairo_translate(cr, (i % 2) ? w : 0, (i / 2) ? h : 0);
        cairo_scale(cr, (i % 2) ? -1 : 1, (i / 2) ? -1 : 1);
        poly(cr, {{1.5, 1.5}, {20, 1.5}, {20, 8}, {8, 8}, {8, 20}, {1.5, 20}});
        fillKeep(cr, steel);
        stroke(cr, steelInk, 2);
        circle(cr, 5, 5, 1.8);
        fill(cr, steelLight);
        cairo_restore(cr);
    }
    // Drawn after the brace, so the band lies across it.
    cairo_rectangle(cr, 1.5, h / 2 - 4, w - 3, 8);
    fillKeep(cr, steel);
    stroke(cr, steelInk, 2);
    for (double x : {8.0, w / 2, w - 8}) {
        circle(cr, x, h / 2, 1.8);
        fill(cr, steelLight);
    }
}

// --- Desert ----------------------------------------------------------------------------------

const Rgb kSandstone[] = {hex(0xeaae68), hex(0xdc9552), hex(0xf1c07c), hex(0xd3894a)};
const Rgb kSandInk = hex(0x6a3414), kSand = hex(0xf8dc98), kSandLight = hex(0xfff0c2),
          kSandDark = hex(0xe4bd72);

void strata(cairo_t* cr, double w, double h, double top) {
    // Bands with gently wavy borders; the waves depend on x alone, so all blocks agree.
    double y = top;
    for (int band = 0; y < h; ++band) {
        // Heights vary from 26 to 42 by band number alone: 26, 39, 35, 31. With top 14 the borders
        // lie near 14, 40, 79 and 114, whatever the block's size.
        double bh = 26 + (band * 13) % 17;
        auto edge = [&](double x, double yy) { return yy + 3 * std::sin(x / 23.0 + band * 1.7); };
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, edge(0, y));
        for (double x = 8; x <= w + 8; x += 8) cairo_line_to(cr, x, edge(x, y));
        // Each band is filled down past the bottom and the next one paints over it, so no gap can
        // open between two wavy borders.
        cairo_line_to(cr, w + 8, h + 10);
        cairo_line_to(cr, 0, h + 10);
        cairo_close_path(cr);
        fill(cr, kSandstone[band % 4]);
        cairo_move_to(cr, 0, edge(0, y));
        // The border is traced once more as an open line, since stroking the closed shape would
        // also ink its sides and bottom.
        for (double x = 8; x <= w + 8; x += 8) cairo_line_to(cr, x, edge(x, y));
        stroke(cr, withAlpha(kSandInk, 0.35), 2);
        y += bh;
    }
    for (int ty = 0; ty * kTile < h; ++ty)
        for (int tx = 0; tx * kTile < w; ++tx) {
            Rng rng(tileSeed(2, tx, ty));
            double ox = tx * kTile, oy = ty * kTile;
            for (int i = 0; i < 3; ++i) {
                double x = ox + rng.range(8, 56), yy = oy + rng.range(8, 56);
                // Leaves before the size is drawn, so a skipped pebble takes two numbers from the
                // generator and a drawn one four.
                if (yy < top + 6 || x > w - 6) continue;
                ellipse(cr, x, yy, rng.range(1.5, 3.5), rng.range(1, 2.2));
                fill(cr, withAlpha(hex(0x9a5424), 0.55));
            }
            if (rng.uni() < 0.45) {
                double x = ox + rng.range(10, 50), yy = oy + rng.range(16, 48);
                // The crack reaches 7 to the right of its start, so this limit keeps it at least 7
                // from the right side.
                if (yy > top + 8 && x < w - 14) {
                    cairo_move_to(cr, x, yy);
                    cairo_line_to(cr, x + 5, yy + 7);
                    cairo_line_to(cr, x + 2, yy + 13);
                    cairo_line_to(cr, x + 7, yy + 20);
                    stroke(cr, withAlpha(kSandInk, 0.7), 2);
                }
            }
        }
    cairo_rectangle(cr, 0, top, w, h - top);
    fillVertical(cr, top, withAlpha(kSandInk, 0), h, withAlpha(hex(0x6a2a10), 0.28));
}

void sandCap(cairo_t* cr, double w, double capH, double lw) {
    auto cap = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, capH);
        // Shallower and wider than the grass: a block 192 wide gets 5 bumps of 38.4.
        scallopEdge(cr, 0, w, capH, 5, 37, false);
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    cap();
    fill(cr, kSand);
    inside(cr, cap, [&] {
        cairo_rectangle(cr, 0, 0, w, 5);
        fill(cr, kSandLight);
        for (double x = 10; x < w - 10; x += 29) {
            cairo_move_to(cr, x, 9);
            cairo_curve_to(cr, x + 5, 7, x + 10, 7, x + 15, 9);
        }
        stroke(cr, withAlpha(kSandDark, 0.9), 2);
    });
    cairo_new_path(cr);
    cairo_move_to(cr, w, capH);
    // Uses the same depth and bump width as `cap`, so that the ink follows the sand's edge.
    scallopEdge(cr, 0, w, capH, 5, 37, false);
    stroke(cr, withAlpha(kSandInk, 0.8), lw * 0.8);
}

void desertBlock(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 3;
    auto body = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 7); };
    cairo_new_path(cr);
    body();
    // The same colour as band 0, so nothing shows where the first border dips up to 3 below the
    // cap's base line.
    fill(cr, kSandstone[0]);
    inside(cr, body, [&] {
        strata(cr, w, h, 14);
        sandCap(cr, w, 14, lw);
        cairo_rectangle(cr, w - 7, 16, 7, h);
        fill(cr, withAlpha(hex(0x6a2a10), 0.2));
        cairo_rectangle(cr, 0, 16, 5, h);
        fill(cr, withAlpha(kWhite, 0.15));
    });
    body();
    stroke(cr, kSandInk, lw);
}

// Works like `desertBlock`, but with rounder corners and without the strips of light and shade at
// the sides.
void desertPlatform(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 3;
    auto body = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 14); };
    cairo_new_path(cr);
    body();
    fill(cr, kSandstone[0]);
    inside(cr, body, [&] {
        strata(cr, w, h, 14);
        sandCap(cr, w, 14, lw);
    });
    body();
    stroke(cr, kSandInk, lw);
}

// --- Inferno ---------------------------------------------------------------------------------

const Rgb kBasalt = hex(0x4b3644), kBasaltLight = hex(0x6a4f5e), kBasaltDark = hex(0x32222d),
          kBasaltInk = hex(0x150a10);
const Rgb kLavaDeep = hex(0xe0400e), kLava = hex(0xff8a1e), kLavaHot = hex(0xffe070);

// Strokes the same line three times from wide to narrow: a translucent glow, the lava, then a hot
// core. The order matters, as each pass covers the middle of the one before. `pts` must hold at
// least one point.
void lavaCrack(cairo_t* cr, const std::vector<Pt>& pts) {
    const double widths[] = {9, 5, 2};
    const Rgb cols[] = {withAlpha(kLavaDeep, 0.45), kLava, kLavaHot};
    for (int pass = 0; pass < 3; ++pass) {
        cairo_move_to(cr, pts[0].x, pts[0].y);
        for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
        stroke(cr, cols[pass], widths[pass]);
    }
}

void basaltTexture(cairo_t* cr, double w, double h, double top) {
    // Rock chunks, then glowing seams between some of them.
    for (int ty = 0; ty * kTile < h; ++ty)
        for (int tx = 0; tx * kTile < w; ++tx) {
            // Chunks and cracks are painted tile by tile, so a later tile's chunks can cover the
            // end of an earlier crack: one that starts at x = 30 can reach 75, past the border at
            // 64.
            Rng rng(tileSeed(3, tx, ty));
            double ox = tx * kTile, oy = ty * kTile;
            for (int i = 0; i < 2; ++i) {
                double x = ox + rng.range(10, 54), y = oy + rng.range(10, 54);
                double r = rng.range(7, 13);
                std::vector<Pt> pts;
                for (int k = 0; k < 6; ++k) {
                    // Corners are about 1.05 radians apart and shift by at most 0.3 each, so they
                    // keep their order and the outline never crosses itself.
                    double a = k * kPi / 3 + rng.range(-0.3, 0.3);
                    pts.push_back({x + r * std::cos(a), y + r * 0.75 * std::sin(a)});
                }
                poly(cr, pts);
                fillKeep(cr, (i % 2) ? kBasaltLight : kBasaltDark);
                stroke(cr, withAlpha(kBasaltInk, 0.6), 1.5);
            }
            // A crack starts at least 8 below `top`: with top 16 the first row begins at 24, while
            // the next row falls back to 10.
            if (rng.uni() < 0.7) {
                // A crack wandering across the tile, with a short branch.
                double x = ox + rng.range(6, 30), y = oy + rng.range(std::max(10.0, top + 8 - oy), 54);
                double dir = rng.range(-0.7, 0.7);
                std::vector<Pt> pts{{x, y}};
                for (int k = 0; k < 5; ++k) {
                    // The turns add up, so the crack wanders instead of zigzagging about one
                    // direction. Five steps of 9 give six points.
                    dir += rng.range(-0.6, 0.6);
                    x += 9 * std::cos(dir);
                    y += 9 * std::sin(dir);
                    pts.push_back({x, y});
                }
                lavaCrack(cr, pts);
                Pt mid = pts[2];
                // The branch leaves the third point at 1.2 radians to either side of the crack's
                // final direction.
                double bd = dir + (rng.uni() < 0.5 ? 1.2 : -1.2);
                lavaCrack(cr, {mid,
                               {mid.x + 8 * std::cos(bd), mid.y + 8 * std::sin(bd)},
                               {mid.x + 13 * std::cos(bd + 0.3), mid.y + 13 * std::sin(bd + 0.3)}});
            }
        }
    cairo_rectangle(cr, 0, top, w, h - top);
    fillVertical(cr, top, withAlpha(kBasaltInk, 0), h, withAlpha(hex(0x8a1a06), 0.3));
}

void scorchedCap(cairo_t* cr, double w, double capH, double lw) {
    auto cap = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, w, 0);
        cairo_line_to(cr, w, capH);
        // A jagged lower edge.
        int n = std::max(1, static_cast<int>(w / 16));
        // Goes from right to left, since the pen stands at (w, capH), and ends at (0, capH). Every
        // third tooth hangs 6 deep, the others 3.
        for (int i = n - 1; i >= 0; --i) {
            double x = w * i / n;
            cairo_line_to(cr, x + w / n * 0.5, capH + ((i % 3 == 0) ? 6 : 3));
            cairo_line_to(cr, x, capH);
        }
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    cap();
    fill(cr, hex(0x2a1a22));
    inside(cr, cap, [&] {
        // Hot top surface.
        cairo_rectangle(cr, 0, 0, w, 4);
        fill(cr, hex(0xff7a2a));
        cairo_rectangle(cr, 0, 4, w, 4);
        fill(cr, hex(0x8a2a18));
        for (double x = 9; x < w - 6; x += 19) {
            // Spaces the embers unevenly: x = 9 moves by 6.9 to 15.9, x = 28 by 2.8 to 30.8.
            circle(cr, x + std::fmod(x * 3.1, 7.0), 10, 1.6);
            fill(cr, kLavaHot);
        }
    });
    // Inks the whole cap, top and sides included, unlike the grass and sand caps; the block's own
    // outline is stroked over the border later.
    cap();
    stroke(cr, kBasaltInk, lw * 0.7);
}

void infernoBlock(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 3;
    auto body = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 7); };
    cairo_new_path(cr);
    body();
    fill(cr, kBasalt);
    inside(cr, body, [&] {
        // The chunks are not tested against `top`, so the cap has to be drawn afterwards to hide
        // those near the upper edge.
        basaltTexture(cr, w, h, 16);
        scorchedCap(cr, w, 16, lw);
        cairo_rectangle(cr, w - 7, 18, 7, h);
        fill(cr, withAlpha(kBasaltInk, 0.3));
    });
    body();
    stroke(cr, kBasaltInk, lw);
}

void infernoPlatform(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 3;
    auto body = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 14); };
    cairo_new_path(cr);
    body();
    fill(cr, kBasalt);
    inside(cr, body, [&] {
        basaltTexture(cr, w, h, 14);
        scorchedCap(cr, w, 13, lw);
        // A fixed seam along the underside, measured from the bottom; its x positions run from 18
        // to 176 whatever the width.
        lavaCrack(cr, {{18, h - 12}, {60, h - 16}, {100, h - 11}, {140, h - 17}, {176, h - 12}});
    });
    body();
    stroke(cr, kBasaltInk, lw);
}

}  // namespace

// Registers 27 paths: 12 forest blocks, 5 desert, 5 inferno, 3 platforms and 2 crates. All share
// the forest folder, where the prefixes d and i mark desert and inferno, except that `icrate.png`
// is the iron crate. A path registered twice would keep only its last drawer.
void registerBlocks(Registry& r) {
    const std::string f = "graphics/levelsgfx/forest/";
    for (int w = 3; w <= 5; ++w)
        for (int h = 2; h <= 5; ++h)
            r.image(f + std::to_string(w) + "x" + std::to_string(h) + "blocks.png", forestBlock);
    r.image(f + "platform.png", forestPlatform);
    // The lambda fixes the `iron` argument, since an `ImageDrawer` takes only the context and the
    // image data.
    r.image(f + "crate.png", [](cairo_t* cr, const ImageCtx& c) { crate(cr, c, false); });
    r.image(f + "icrate.png", [](cairo_t* cr, const ImageCtx& c) { crate(cr, c, true); });
    for (int w = 3; w <= 7; ++w) {
        r.image(f + "d" + std::to_string(w) + "x4blocks.png", desertBlock);
        r.image(f + "i" + std::to_string(w) + "x4blocks.png", infernoBlock);
    }
    r.image(f + "dplatform.png", desertPlatform);
    r.image(f + "iplatform.png", infernoPlatform);
}

}  // namespace artgen
