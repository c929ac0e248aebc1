// Scenery of the three themes: trees, grass, moss, cacti, hanging rocks, the crystal flower.
// Each stands on its image's bottom centre (hanging pieces end in a tip there).
#include "art.h"

#include <cmath>

namespace artgen {

namespace {

// The jungle tree, grass and moss share these greens, and the palm takes its frond outlines from
// kLeafInk, so a change here shows in all of them.
const Rgb kLeaf = hex(0x5cbf3f), kLeafLight = hex(0x94e05a), kLeafDark = hex(0x3b8f2e),
          kLeafInk = hex(0x1f4f1c);
// kBarkInk also outlines the palm's trunk and coconuts.
const Rgb kBark = hex(0x9a5b2e), kBarkLight = hex(0xc07a40), kBarkDark = hex(0x6f3d1c),
          kBarkInk = hex(0x3f2110);

// A tapering trunk from (x, baseY) up to (topX, topY).
void trunk(cairo_t* cr, double x, double baseY, double baseHalf, double topX, double topY, double topHalf,
           Cel c) {
    // The foot flares to 1.5 * baseHalf over the lowest 30 units, and the long taper starts above
    // that. A baseHalf of 20 gives a foot 60 wide and a trunk 40 wide just above it. topY must lie
    // well above baseY - 30 for the sides to run upwards.
    auto path = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - baseHalf * 1.5, baseY);
        cairo_curve_to(cr, x - baseHalf, baseY - 10, x - baseHalf, baseY - 20, x - baseHalf, baseY - 30);
        cairo_curve_to(cr, x - baseHalf, (baseY + topY) / 2, topX - topHalf, topY + 30, topX - topHalf, topY);
        cairo_line_to(cr, topX + topHalf, topY);
        cairo_curve_to(cr, topX + topHalf, topY + 30, x + baseHalf, (baseY + topY) / 2, x + baseHalf,
                       baseY - 30);
        cairo_curve_to(cr, x + baseHalf, baseY - 20, x + baseHalf, baseY - 10, x + baseHalf * 1.5, baseY);
        cairo_close_path(cr);
    };
    drawCel(cr, path, c);
}

// Only adds the path; the caller fills it. The blade is 2 * w wide at the base and ends in a point
// at (x + lean, baseY - len).
void grassBlade(cairo_t* cr, double x, double baseY, double len, double lean, double w) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x - w, baseY);
    cairo_curve_to(cr, x - w * 0.6, baseY - len * 0.5, x + lean * 0.5, baseY - len * 0.8, x + lean,
                   baseY - len);
    cairo_curve_to(cr, x + lean * 0.4, baseY - len * 0.7, x + w * 0.6, baseY - len * 0.4, x + w, baseY);
    cairo_close_path(cr);
}

// Painted from back to front: trunk, branches, crown, marks and fruit, then the grass over the
// foot. Positions are mostly shares of the image size, while line widths and small details are in
// fixed units.
void drawTree(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 4;
    // Seeding with the path gives this image the same marks on every run.
    Rng rng(hashOf(c.path));
    trunk(cr, w / 2, h - 2, 20, w / 2 + 4, h * 0.42, 13, {kBark, kBarkLight, kBarkDark, kBarkInk, lw, 0, 7});
    // Two branches into the crown.
    cairo_move_to(cr, w / 2, h * 0.6);
    cairo_curve_to(cr, w * 0.42, h * 0.5, w * 0.36, h * 0.45, w * 0.3, h * 0.4);
    cairo_move_to(cr, w / 2 + 4, h * 0.55);
    cairo_curve_to(cr, w * 0.6, h * 0.48, w * 0.66, h * 0.44, w * 0.7, h * 0.38);
    // This wide dark stroke becomes the outline: the same curves in bark colour, 9 wide over 16,
    // leave a rim of 3.5 on each side. They have to be built again because stroke clears the path.
    stroke(cr, kBarkInk, 16);
    cairo_move_to(cr, w / 2, h * 0.6);
    cairo_curve_to(cr, w * 0.42, h * 0.5, w * 0.36, h * 0.45, w * 0.3, h * 0.4);
    cairo_move_to(cr, w / 2 + 4, h * 0.55);
    cairo_curve_to(cr, w * 0.6, h * 0.48, w * 0.66, h * 0.44, w * 0.7, h * 0.38);
    stroke(cr, kBark, 9);
    // Crown: overlapping leaf clusters, back ones darker.
    struct Cl {
        double x, y, r;
    };
    // Centres are shares of width and height, but r is a share of the width in both directions, so
    // the clusters stay round whatever the image's proportions. Array order is painting order.
    const Cl back[] = {{0.24, 0.36, 0.2}, {0.76, 0.34, 0.2}, {0.5, 0.2, 0.24}};
    const Cl front[] = {
        {0.3, 0.3, 0.22}, {0.7, 0.28, 0.21}, {0.5, 0.38, 0.24}, {0.45, 0.15, 0.2}, {0.62, 0.14, 0.16}};
    for (auto k : back) {
        // The phase depends on the cluster's position, so the bumps of neighbouring clusters do
        // not line up.
        auto p = [&] { blob(cr, w * k.x, h * k.y, w * k.r, w * k.r * 0.92, 7, w * 0.025, k.x * 3); };
        // A light shift of 0 leaves out the light crescent, which keeps the back clusters flatter
        // than the front ones.
        drawCel(cr, p, {kLeafDark, kLeaf, darker(kLeafDark, 0.2), kLeafInk, lw, 0, 6});
    }
    for (auto k : front) {
        auto p = [&] { blob(cr, w * k.x, h * k.y, w * k.r, w * k.r * 0.9, 7, w * 0.025, k.y * 5); };
        drawCel(cr, p, {kLeaf, kLeafLight, kLeafDark, kLeafInk, lw, 7, 9});
    }
    // Leaf marks and a few red fruits.
    for (int i = 0; i < 18; ++i) {
        // Declarators are evaluated in order, so x takes the first random number and y the second.
        // Adding a draw here would move all later marks.
        double x = rng.range(w * 0.15, w * 0.85), y = rng.range(h * 0.06, h * 0.46);
        cairo_move_to(cr, x - 5, y);
        cairo_curve_to(cr, x - 2, y + 4, x + 2, y + 4, x + 5, y);
        stroke(cr, withAlpha(kLeafInk, 0.45), 2.5);
    }
    // Here Pt holds shares of the image size, not pixels.
    const Pt fruit[] = {{0.32, 0.34}, {0.62, 0.24}, {0.72, 0.4}, {0.44, 0.42}, {0.52, 0.12}};
    for (auto f : fruit) {
        circle(cr, w * f.x, h * f.y, 8);
        fillStroke(cr, hex(0xf0473a), hex(0x6e1410), 2.5);
        circle(cr, w * f.x - 2.5, h * f.y - 2.5, 2.5);
        fill(cr, withAlpha(kWhite, 0.85));
    }
    // Grass at the foot.
    for (int i = 0; i < 9; ++i) {
        // Nine blades 9 units apart run from 36 left of the centre to 36 right of it. Their
        // lengths repeat 14, 20, 26, and they lean outwards from -8 to 8.
        double x = w / 2 - 36 + i * 9;
        grassBlade(cr, x, h, 14 + (i % 3) * 6, (i - 4) * 2.0, 4);
        fillStroke(cr, kLeaf, kLeafInk, 2);
    }
}

void drawJungleGrass(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h;
    const double lens[] = {22, 32, 26, 38, 30, 36, 24, 30, 20};
    const double leans[] = {-10, -8, -5, -2, 1, 4, 7, 9, 11};
    // Layer 0 is the back row; layer 1 is shorter, lighter and more upright, and is painted over
    // it.
    for (int layer = 0; layer < 2; ++layer) {
        for (int i = 0; i < 9; ++i) {
            // Spreads nine blades evenly between 8 and w - 8, then shifts the rows apart so that
            // the front blades fall beside the back ones. With w = 96 the step is 10.
            double x = 8 + i * (w - 16) / 8 + (layer ? 3 : -2);
            // The front row starts three entries further on, so the two rows differ: its first
            // blade is 38 * 0.8 + 2 = 32.4 long, the back one's 22 + 2 = 24. The cap keeps tips
            // inside the image, as a blade of h - 2 standing on h - 1 ends at y = 1.
            double len = std::min(h - 2.0, lens[(i + layer * 3) % 9] * (layer ? 0.8 : 1.0) + 2);
            grassBlade(cr, x, h - 1, len, leans[i] * (layer ? 0.7 : 1.0), 3.6);
            fillStroke(cr, layer ? kLeafLight : kLeaf, kLeafInk, 2);
        }
    }
}

void drawJungleMoss(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 2.5;
    // A fern frond on each side behind the mound.
    for (int side : {-1, 1}) {
        cairo_save(cr);
        cairo_translate(cr, w / 2 + side * 14, h - 10);
        // A scale of -1 mirrors the frond, so one loop draws both sides.
        cairo_scale(cr, side, 1);
        for (int i = 0; i < 5; ++i) {
            double t = i / 4.0;
            // The leaflets follow an arch: the sine peaks at t = 0.625 and then falls, so the
            // frond droops at its end while the leaflets shrink from 6 to 3.5.
            double x = 4 + t * 17, y = -6 - std::sin(t * kPi * 0.8) * 16;
            ellipse(cr, x, y, 6 - t * 2.5, 3.2, -30 + t * 40);
            fillStroke(cr, kLeafDark, kLeafInk, 1.8);
        }
        cairo_restore(cr);
    }
    // Only the outer edges follow w; the humps sit at fixed x positions. A wider image would
    // stretch just the right flank.
    auto mound = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 3, h - 1);
        cairo_curve_to(cr, 4, h - 20, 20, h - 30, 34, h - 26);
        cairo_curve_to(cr, 40, h - 36, 58, h - 36, 64, h - 27);
        cairo_curve_to(cr, 78, h - 30, w - 4, h - 20, w - 3, h - 1);
        cairo_close_path(cr);
    };
    drawCel(cr, mound, {hex(0x6fb83c), hex(0xa6dc5e), hex(0x4a8c2c), kLeafInk, lw, 3, 4});
    Rng rng(hashOf(c.path));
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(12, w - 12), y = rng.range(h - 22, h - 6);
        // Keep to one random call per argument list: C++ does not fix the order in which arguments
        // are evaluated, so two could swap values between compilers.
        circle(cr, x, y, rng.range(1.5, 3));
        fill(cr, withAlpha(hex(0xd9f59a), 0.9));
    }
    // Two tiny flowers.
    for (auto p : {Pt{28, h - 24}, Pt{66, h - 28}}) {
        // Five petals sit 72 degrees apart, and the yellow centre goes on last to cover where they
        // meet.
        for (int k = 0; k < 5; ++k) {
            double a = 2 * kPi * k / 5;
            circle(cr, p.x + 3.4 * std::cos(a), p.y + 3.4 * std::sin(a), 2.6);
            fill(cr, hex(0xffffff));
        }
        circle(cr, p.x, p.y, 2);
        fill(cr, hex(0xffc93a));
    }
}

void drawPalm(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 4;
    // Curved ringed trunk leaning right, crown at the top.
    const Pt base{w / 2, h - 2}, top{w * 0.56, h * 0.24};
    // The trunk narrows from 44 units at the foot to 22 under the crown. drawCel and the ring clip
    // both use this path, so the rings follow any change of shape.
    auto trunkPath = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, base.x - 22, base.y);
        cairo_curve_to(cr, base.x - 20, h * 0.6, top.x - 22, h * 0.45, top.x - 11, top.y);
        cairo_line_to(cr, top.x + 11, top.y);
        cairo_curve_to(cr, top.x + 2, h * 0.45, base.x + 10, h * 0.6, base.x + 22, base.y);
        cairo_close_path(cr);
    };
    const Rgb palmBark = hex(0xc48a4c);
    drawCel(cr, trunkPath, {palmBark, hex(0xe3ae6c), hex(0x9a6232), kBarkInk, lw, 0, 6});
    inside(cr, trunkPath, [&] {
        for (int i = 0; i < 13; ++i) {
            // The half step puts each ring in the middle of one of 13 equal bands. x grows with t
            // * t, so the rings stay near the foot's position at first and follow the bend higher
            // up.
            double t = (i + 0.5) / 13;
            double y = base.y + (top.y - base.y) * t;
            double x = base.x + (top.x - base.x) * t * t - 6 * t;
            // Each ring is drawn 44 wide at all heights, and the clip cuts it to the trunk.
            cairo_move_to(cr, x - 22, y + 5);
            cairo_curve_to(cr, x - 8, y - 2, x + 8, y - 2, x + 22, y + 5);
        }
        // One stroke paints all the rings together, so the half-transparent ink does not darken
        // where they touch.
        stroke(cr, withAlpha(kBarkInk, 0.6), 2.5);
    });
    // Fronds.
    const Rgb frond = hex(0x58b846), frondLight = hex(0x8fdc5e), frondDark = hex(0x3a8a34);
    // ang is in degrees, with 270 pointing up because y grows downwards. len is a share of the
    // image width, and droop adds a fall in proportion to the frond's length.
    struct F {
        double ang, len, droop;
    };
    // Later fronds cover earlier ones, so the two low ones at 160 and 20 degrees hang in front.
    const F fronds[] = {{200, 0.4, 0.5},   {235, 0.34, 0.35}, {275, 0.3, 0.2}, {310, 0.36, 0.35},
                        {345, 0.37, 0.55}, {160, 0.32, 0.6},  {20, 0.32, 0.6}};
    for (const auto& f : fronds) {
        // For the first frond and w = 200, L is 200 * 0.4 * 1.1 = 88. Its tip then lies about 83
        // left of the crown and 18 up, and the droop of 26 brings it to 8 below.
        double a = rad(f.ang), L = w * f.len * 1.1;
        Pt tip{top.x + L * std::cos(a), top.y + L * std::sin(a) * 0.6 + L * f.droop * 0.6};
        // The middle leaves out the droop and is raised by 10, which makes the frond arch before
        // it falls.
        Pt mid{top.x + L * 0.55 * std::cos(a), top.y + L * 0.55 * std::sin(a) * 0.6 - 10};
        auto path = [&] {
            // (nx, ny) is the unit normal of the line from crown to tip, used to give the frond
            // its width. The tip must differ from the crown, or nl is zero. For a frond to the
            // right the normal points down, for one to the left up, so the wider side changes too.
            double nx = -(tip.y - top.y), ny = tip.x - top.x, nl = std::hypot(nx, ny);
            nx /= nl;
            ny /= nl;
            cairo_new_sub_path(cr);
            cairo_move_to(cr, top.x, top.y);
            cairo_curve_to(cr, mid.x + nx * 16, mid.y + ny * 16, tip.x + nx * 4, tip.y + ny * 4, tip.x,
                           tip.y);
            cairo_curve_to(cr, tip.x - nx * 4, tip.y - ny * 4, mid.x - nx * 12, mid.y - ny * 12, top.x,
                           top.y);
            cairo_close_path(cr);
        };
        drawCel(cr, path, {frond, frondLight, frondDark, kLeafInk, lw * 0.8, 3, 4});
        // The midrib bends through the same mid as the frond's edges, so it stays between them.
        cairo_move_to(cr, top.x, top.y);
        cairo_curve_to(cr, mid.x, mid.y, mid.x, mid.y, tip.x, tip.y);
        stroke(cr, withAlpha(kLeafInk, 0.5), 2);
    }
    // Coconuts.
    for (auto p : {Pt{top.x - 10, top.y + 12}, Pt{top.x + 9, top.y + 13}, Pt{top.x, top.y + 4}}) {
        circle(cr, p.x, p.y, 10);
        // Painted after the fronds, so the coconuts cover the point where all of them start.
        drawCel(cr, [&] { circle(cr, p.x, p.y, 10); },
                {hex(0x7a4a22), hex(0xa06a3a), hex(0x5a3214), kBarkInk, 3, 2, 2});
    }
}

void drawPricklyPear(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 3;
    const Rgb pad = hex(0x5fb55a), padLight = hex(0x95d97a), padDark = hex(0x3d8a44), padInk = hex(0x1c4a26);
    struct P {
        double x, y, rx, ry, rot;
    };
    // Centres and radii are shares of width and height, so the pads stretch with the image. The
    // large bottom pad comes first, and the later ones overlap it.
    const P pads[] = {{0.5, 0.72, 0.22, 0.26, 0},
                      {0.3, 0.46, 0.17, 0.2, -25},
                      {0.7, 0.42, 0.17, 0.21, 22},
                      {0.52, 0.3, 0.14, 0.17, 5},
                      {0.2, 0.22, 0.1, 0.12, -30}};
    for (const auto& p : pads) {
        auto path = [&] { ellipse(cr, w * p.x, h * p.y, w * p.rx, h * p.ry, p.rot); };
        drawCel(cr, path, {pad, padLight, padDark, padInk, lw, 3, 4});
        // Spines: little crosses.
        Rng rng(hashOf(c.path) + static_cast<std::uint64_t>(p.x * 100));
        for (int i = 0; i < 5; ++i) {
            // r is a share of the pad's radii and stays below 0.7, which keeps the crosses away
            // from the rim. The pad's rotation is not applied to them.
            double a = rng.range(0, 2 * kPi), r = rng.range(0.2, 0.7);
            double x = w * p.x + w * p.rx * r * std::cos(a), y = h * p.y + h * p.ry * r * std::sin(a);
            cairo_move_to(cr, x - 2.5, y - 2.5);
            cairo_line_to(cr, x + 2.5, y + 2.5);
            cairo_move_to(cr, x + 2.5, y - 2.5);
            cairo_line_to(cr, x - 2.5, y + 2.5);
            stroke(cr, hex(0xfdf4c8), 1.4);
        }
    }
    // Pink blossoms on top.
    for (auto p : {Pt{w * 0.52, h * 0.13}, Pt{w * 0.76, h * 0.23}, Pt{w * 0.16, h * 0.12}}) {
        for (int k = 0; k < 5; ++k) {
            double a = 2 * kPi * k / 5 - kPi / 2;
            // The rotation is the petal's own angle in degrees, so its long axis points away from
            // the centre.
            ellipse(cr, p.x + 4.5 * std::cos(a), p.y + 4.5 * std::sin(a), 4.2, 3, k * 72.0 - 90);
            fillStroke(cr, hex(0xff6fa8), hex(0x8a1a4a), 1.3);
        }
        circle(cr, p.x, p.y, 2.4);
        fill(cr, hex(0xffe04a));
    }
    // Sand at the foot.
    ellipse(cr, w / 2, h - 4, w * 0.34, 4);
    // A half height of 4 around h - 4 ends exactly on the bottom edge. Being last, the sand covers
    // the foot of the lowest pad.
    fill(cr, withAlpha(hex(0xc98a44), 0.6));
}

// Hanging rock: its mass at the top, narrowing to a tip at the bottom centre.
void hangingRock(cairo_t* cr, double w, double h, Cel body, Rgb strata, std::uint64_t seed, bool glowTip) {
    Rng rng(seed);
    // Thirteen fixed points run clockwise from the top left. There is no random number in the path
    // because it is run many times and has to match itself; the generator is used only for the
    // strata.
    auto path = [&] {
        smooth(cr,
               {{2, 2},
                {w * 0.3, 0},
                {w * 0.7, 0},
                {w - 2, 2},
                {w - 8, h * 0.3},
                {w * 0.78, h * 0.42},
                {w * 0.7, h * 0.58},
                {w * 0.58, h * 0.72},
                {w * 0.52, h - 2},
                {w * 0.46, h * 0.78},
                {w * 0.32, h * 0.6},
                {w * 0.2, h * 0.5},
                {10, h * 0.32}},
               true, 0.8);
    };
    // The part above the top edge belongs to the ceiling: fill the top strip flat.
    drawCel(cr, path, body);
    inside(cr, path, [&] {
        for (int i = 0; i < 4; ++i) {
            // Four layers lie at 12, 24, 36 and 48% of the height, each jittered by up to 3 units
            // every 16. They run across the whole width and are cut to the rock by the clip.
            double y = h * (0.12 + i * 0.12);
            cairo_move_to(cr, 0, y);
            for (double x = 0; x <= w; x += 16) cairo_line_to(cr, x, y + rng.range(-3, 3));
        }
        stroke(cr, strata, 3);
        if (glowTip) {
            // The glow fades to full transparency at 26, the radius of the circle, so no edge
            // shows.
            circle(cr, w * 0.5, h - 6, 26);
            fillRadial(cr, w * 0.5, h - 6, 2, withAlpha(hex(0xffb03a), 0.95), 26,
                       withAlpha(hex(0xff4a10), 0));
        }
    });
    // The strata and the glow painted over the inner half of the outline, so it is drawn once more
    // on top.
    path();
    stroke(cr, body.line, body.lw);
}

void drawDesertTopRock(cairo_t* cr, const ImageCtx& c) {
    hangingRock(cr, c.w, c.h, {hex(0xd98b4a), hex(0xf0b070), hex(0xb0612e), hex(0x5e2c12), 3.5, 5, 7},
                withAlpha(hex(0xa8582a), 0.7), hashOf(c.path), false);
}

void drawInfernoTopRock(cairo_t* cr, const ImageCtx& c) {
    hangingRock(cr, c.w, c.h, {hex(0x4a3442), hex(0x6e5060), hex(0x2e1e2a), hex(0x140a10), 3.5, 5, 7},
                withAlpha(hex(0xff6a1a), 0.55), hashOf(c.path), true);
    // A drop of lava about to fall.
    const double x = c.w * 0.5, y = c.h - 7;
    // Drawn after the rock so that it lies over the glowing tip. The drop runs from h - 15 to h -
    // 2, which leaves room for its outline inside the image.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, x, y - 8);
    cairo_curve_to(cr, x + 5, y - 1, x + 5, y + 4, x, y + 5);
    cairo_curve_to(cr, x - 5, y + 4, x - 5, y - 1, x, y - 8);
    fillStroke(cr, hex(0xffc23a), hex(0xb33a0a), 1.5);
}

void drawCharredTree(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 4;
    const Cel bark{hex(0x3c2a34), hex(0x5a4250), hex(0x251820), hex(0x0e070b), lw, 0, 6};
    // Bare branches first, behind the trunk.
    struct B {
        // Start, bend and end are shares of the image size, while width is in fixed units.
        double x0, y0, x1, y1, x2, y2, width;
    };
    // The thin branches start where a thick one bends or ends, such as (0.3, 0.35) and (0.14, 0.2)
    // on the first. Move a thick branch and its side branches have to move with it.
    const B br[] = {{0.5, 0.5, 0.3, 0.35, 0.14, 0.2, 13},  {0.5, 0.45, 0.7, 0.3, 0.86, 0.12, 12},
                    {0.3, 0.35, 0.3, 0.2, 0.36, 0.06, 8},  {0.7, 0.3, 0.62, 0.16, 0.56, 0.05, 8},
                    {0.52, 0.4, 0.5, 0.22, 0.46, 0.1, 10}, {0.14, 0.2, 0.06, 0.16, 0.03, 0.1, 5},
                    {0.86, 0.12, 0.94, 0.1, 0.97, 0.04, 5}};
    // All outlines are painted before any fill. Branch by branch, the outline of a side branch
    // would cut across the one it grows from. The first pass is 8 wider, which leaves 4 on each
    // side.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& b : br) {
            cairo_move_to(cr, w * b.x0, h * b.y0);
            cairo_curve_to(cr, w * b.x1, h * b.y1, w * b.x1, h * b.y1, w * b.x2, h * b.y2);
            if (pass == 0) stroke(cr, bark.line, b.width + lw * 2);
            else stroke(cr, bark.base, b.width);
        }
    trunk(cr, w / 2, h - 2, 22, w / 2, h * 0.42, 12, bark);
    // Glowing cracks and embers.
    auto crack = [&](std::vector<Pt> pts) {
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, pts[0].x, pts[0].y);
            for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
            stroke(cr, pass ? hex(0xffd65a) : withAlpha(hex(0xff5a12), 0.7), pass ? 2 : 6);
        }
    };
    crack({{w * 0.47, h * 0.95}, {w * 0.5, h * 0.85}, {w * 0.46, h * 0.76}, {w * 0.5, h * 0.66}});
    crack({{w * 0.55, h * 0.9}, {w * 0.53, h * 0.8}, {w * 0.56, h * 0.72}});
    crack({{w * 0.5, h * 0.6}, {w * 0.52, h * 0.52}, {w * 0.49, h * 0.46}});
    // A hollow with a glow inside.
    ellipse(cr, w * 0.52, h * 0.7, 8, 12);
    // The gradient ends at 12, the taller half axis, so the narrow sides, 8 from the middle, stay
    // brighter than top and bottom.
    fillRadial(cr, w * 0.52, h * 0.7, 1, hex(0xffd65a), 12, hex(0xc8340a));
    ellipse(cr, w * 0.52, h * 0.7, 8, 12);
    stroke(cr, bark.line, 3);
    Rng rng(hashOf(c.path));
    for (int i = 0; i < 14; ++i) {
        double x = rng.range(w * 0.1, w * 0.9), y = rng.range(h * 0.02, h * 0.5);
        // The size varies but the fade always runs to 7. A small ember is therefore cut off while
        // still glowing: at radius 3 its rim has an alpha of about 0.58.
        circle(cr, x, y, rng.range(3, 7));
        fillRadial(cr, x, y, 0.5, withAlpha(hex(0xffd65a), 0.95), 7, withAlpha(hex(0xff4a10), 0));
        circle(cr, x, y, 1.6);
        fill(cr, hex(0xfff0b0));
    }
}

void drawRockCluster(cairo_t* cr, const ImageCtx& c) {
    // Dark, rough rocks: at home in the cavern, and just dark stone in the desert.
    const double w = c.w, h = c.h, lw = 3.5;
    const Cel rock{hex(0x5b4a4e), hex(0x7d6a6c), hex(0x3e3034), hex(0x1c1416), lw, 5, 7};
    // x, halfW and top are shares of the image size; lean is in fixed units and shifts the peak
    // sideways.
    struct R {
        double x, halfW, top, lean;
    };
    // The middle rock is the tallest and comes last, so it stands in front of the other two.
    const R rocks[] = {{0.28, 0.22, 0.35, -6}, {0.72, 0.2, 0.28, 8}, {0.5, 0.24, 0.06, 2}};
    for (const auto& r : rocks) {
        auto path = [&] {
            double cx = w * r.x, hw = w * r.halfW;
            // The curve is left open and closed with a straight line, which gives a flat foot
            // along h - 1. A closed curve would round the bottom corners.
            smooth(cr,
                   {{cx - hw, h - 1},
                    {cx - hw * 0.7, h * 0.6},
                    {cx + r.lean - hw * 0.2, h * r.top + 6},
                    {cx + r.lean, h * r.top},
                    {cx + r.lean + hw * 0.25, h * r.top + 8},
                    {cx + hw * 0.75, h * 0.62},
                    {cx + hw, h - 1}},
                   false, 0.9);
            cairo_close_path(cr);
        };
        drawCel(cr, path, rock);
        inside(cr, path, [&] {
            double cx = w * r.x;
            // The crack starts 20% of the image height below the peak and ends at 50%, so it moves
            // with the rock's top: from 0.55 to 0.85 for the first rock.
            cairo_move_to(cr, cx - 4, h * (r.top + 0.2));
            cairo_line_to(cr, cx + 3, h * (r.top + 0.38));
            cairo_line_to(cr, cx - 2, h * (r.top + 0.5));
            stroke(cr, withAlpha(rock.line, 0.6), 2.5);
        });
    }
    // Pebbles.
    for (auto p : {Pt{w * 0.1, h - 5}, Pt{w * 0.9, h - 4}, Pt{w * 0.6, h - 4}}) {
        ellipse(cr, p.x, p.y, 7, 4.5);
        fillStroke(cr, rock.light, rock.line, 2);
    }
}

void drawCrystalFlower(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h;
    const Rgb ice = hex(0xd6f4ff), iceLight = hex(0xffffff), iceDark = hex(0x8ccfee), iceInk = hex(0x2c5f8a);
    // Stem and two crystal leaves.
    cairo_move_to(cr, w / 2, h - 2);
    cairo_curve_to(cr, w / 2 - 2, h * 0.75, w / 2 + 2, h * 0.6, w / 2, h * 0.45);
    // The dark stroke of 6 under the pale one of 3 leaves an outline of 1.5 on each side of the
    // stem.
    stroke(cr, iceInk, 6);
    cairo_move_to(cr, w / 2, h - 2);
    cairo_curve_to(cr, w / 2 - 2, h * 0.75, w / 2 + 2, h * 0.6, w / 2, h * 0.45);
    stroke(cr, hex(0x9fe3e0), 3);
    for (int side : {-1, 1}) {
        // side flips the x offsets about the stem, so the leaves mirror each other.
        poly(cr, {{w / 2, h * 0.82},
                  {w / 2 + side * 16, h * 0.66},
                  {w / 2 + side * 20, h * 0.74},
                  {w / 2 + side * 6, h * 0.86}});
        fillStroke(cr, hex(0xa8eee6), iceInk, 1.8);
    }
    // Faceted petals around a glowing centre.
    const double cx = w / 2, cy = h * 0.36;
    circle(cr, cx, cy, 22);
    fillRadial(cr, cx, cy, 2, withAlpha(hex(0xbff2ff), 0.8), 24, withAlpha(hex(0xbff2ff), 0));
    for (int k = 0; k < 6; ++k) {
        // Six petals 60 degrees apart, the first pointing up.
        double a = rad(k * 60.0 - 90);
        Pt tip{cx + 19 * std::cos(a), cy + 19 * std::sin(a)};
        // The shoulders l and r lie 9 from the centre and 0.45 radians to either side, the tip at
        // 19. A petal thus spans about 52 of its 60 degrees, which leaves a narrow gap to the
        // next.
        Pt l{cx + 9 * std::cos(a - 0.45), cy + 9 * std::sin(a - 0.45)};
        Pt r{cx + 9 * std::cos(a + 0.45), cy + 9 * std::sin(a + 0.45)};
        poly(cr, {{cx, cy}, l, tip, r});
        fillKeep(cr, ice);
        stroke(cr, iceInk, 1.8);
        // The line from centre to tip splits the petal into a light and a dark half, which gives
        // the cut-crystal look.
        poly(cr, {{cx, cy}, l, tip});
        fill(cr, withAlpha(iceLight, 0.8));
        poly(cr, {{cx, cy}, tip, r});
        fill(cr, withAlpha(iceDark, 0.6));
    }
    // Covers the point where the six petals meet.
    circle(cr, cx, cy, 4.5);
    fillStroke(cr, hex(0x9ad8ff), iceInk, 1.5);
    sparkle(cr, cx + 16, cy - 14, 6, kWhite);
}

}  // namespace

// The drawing functions above are local to this source, so a new piece needs a line here to be
// reachable from outside.
void registerScenery(Registry& r) {
    const std::string e = "graphics/levelsgfx/enviroment/";
    r.image(e + "treeone.png", drawTree);
    r.image(e + "junglegrass.png", drawJungleGrass);
    r.image(e + "junglemoss.png", drawJungleMoss);
    r.image(e + "dtreeone.png", drawPalm);
    r.image(e + "desertplant.png", drawPricklyPear);
    r.image(e + "dtoprockone.png", drawDesertTopRock);
    r.image(e + "itreeone.png", drawCharredTree);
    r.image(e + "ibottomone.png", drawRockCluster);
    r.image(e + "itopone.png", drawInfernoTopRock);
    r.image(e + "winterflower.png", drawCrystalFlower);
}

}  // namespace artgen
