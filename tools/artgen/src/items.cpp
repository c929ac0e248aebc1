// Level items other than blocks: scenery, collectables, traps, end flags, the boss-stage
// projectile, the spinning coin sheet; and the pictures the HUD shares with them (coin, diamond,
// meat, heart, star).
#include "art.h"

#include <cmath>

namespace artgen {

namespace {

const Rgb kGold = hex(0xf9c22e), kGoldLight = hex(0xffe27a), kGoldDark = hex(0xdc8f14),
          kGoldInk = hex(0x8a4b0c);
const Rgb kSteel = hex(0xc3ccd6), kSteelDark = hex(0x7d8896), kSteelInk = hex(0x2b3039);
const Rgb kHazard = hex(0xffc928);

// The letter Z of the coin's face, in a unit box centred on the origin.
void zPath(cairo_t* cr, double cx, double cy, double sx, double sy) {
    // The outline is unchanged by a half turn: each corner (x, y) has a partner at (-x, -y). It
    // spans 1 across but 1.1 down, so the drawn letter is sx wide and 1.1 * sy tall.
    const std::vector<Pt> z = {{-0.5, -0.55}, {0.5, -0.55}, {0.5, -0.3}, {-0.08, 0.32}, {0.5, 0.32},
                               {0.5, 0.55},   {-0.5, 0.55}, {-0.5, 0.3}, {0.08, -0.32}, {-0.5, -0.32}};
    std::vector<Pt> pts;
    // Scaling comes before the shift to (cx, cy), so a negative sx mirrors the letter about its
    // own centre and leaves its place unchanged.
    for (auto p : z) pts.push_back({cx + p.x * sx, cy + p.y * sy});
    poly(cr, pts);
}

// A band of yellow and black warning stripes inside a rectangle.
void hazardBand(cairo_t* cr, double x, double y, double w, double h, double stripe) {
    inside(
        cr, [&] { cairo_rectangle(cr, x, y, w, h); },
        [&] {
            cairo_rectangle(cr, x, y, w, h);
            fill(cr, kHazard);
            // Each stripe leans right by h between its bottom and top edge, so the first one
            // starts h to the left of x, where its top corner just touches the rectangle. The step
            // is a stripe plus an equal gap: a stripe of 7 repeats each 14 units. A stripe width
            // of zero would never end this loop.
            for (double sx = x - h; sx < x + w + h; sx += stripe * 2) {
                poly(cr, {{sx, y + h}, {sx + stripe, y + h}, {sx + stripe + h, y}, {sx + h, y}});
            }
            // One fill paints the stripes gathered by the loop, as poly adds to the current path.
            // The ends that stick out of the rectangle are cut off by inside.
            fill(cr, hex(0x2a2a30));
        });
}

// A sharp metal cone pointing up, light on its left half, dark on its right.
void spike(cairo_t* cr, double cx, double baseY, double halfW, double tipY, double lw) {
    // Kept as a callable because filling uses the path up; the same triangle is needed for the
    // fill, the clip and the outline.
    auto path = [&] { poly(cr, {{cx - halfW, baseY}, {cx, tipY}, {cx + halfW, baseY}}); };
    cairo_new_path(cr);
    path();
    fill(cr, kSteel);
    inside(cr, path, [&] {
        // The dark side runs 2 units past the right corner, so no light sliver is left along that
        // edge, and the clip trims it. Its inner corner lies a little right of centre, which tilts
        // the ridge.
        poly(cr, {{cx, tipY}, {cx + halfW + 2, baseY}, {cx + halfW * 0.1, baseY}});
        fill(cr, kSteelDark);
        // The highlight starts a fifth of the way down, where the cone is 0.2 * halfW wide on each
        // side, so a start at 0.15 * halfW is still on the metal.
        poly(cr, {{cx - halfW * 0.15, tipY + (baseY - tipY) * 0.2},
                  {cx - halfW * 0.55, baseY},
                  {cx - halfW * 0.35, baseY}});
        fill(cr, withAlpha(kWhite, 0.75));
    });
    // The outline comes last, over the edges of the shading. Half its width lies outside the
    // triangle, so the tip needs some room above it.
    path();
    stroke(cr, kSteelInk, lw);
}

// The soft glow that makes pickups pop off the scenery.
void glow(cairo_t* cr, double cx, double cy, double r, Rgb c, double alpha) {
    // The colour holds its full alpha out to a fifth of the radius and then fades to nothing at r,
    // so the circle shows no rim. Callers draw it first, beneath the item.
    circle(cr, cx, cy, r);
    fillRadial(cr, cx, cy, r * 0.2, withAlpha(c, alpha), r, withAlpha(c, 0));
}

}  // namespace

// --- Shared pictures -----------------------------------------------------------------------

void drawCoinFace(cairo_t* cr, double cx, double cy, double rx, double ry, double lw) {
    // rx may be negative: the back of the coin (mirrored emblem).
    const double ax = std::fabs(rx);
    // A face less than one unit wide is not drawn at all. A caller that needs something to show at
    // that angle uses drawCoinEdge.
    if (ax < 0.5) return;
    auto outer = [&] { ellipse(cr, cx, cy, ax, ry); };
    outer();
    fill(cr, kGold);
    inside(cr, outer, [&] {
        // Under the even-odd rule only what lies in exactly one of the two ellipses is painted.
        // The second is shifted up and left, so a dark crescent remains at the lower right; the
        // sliver outside the coin is clipped.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ellipse(cr, cx, cy, ax, ry);
        ellipse(cr, cx - ax * 0.1, cy - ry * 0.1, ax, ry);
        fill(cr, kGoldDark);
        // The fill rule belongs to the cairo state, so it is put back at once. Left at even-odd,
        // it would punch holes where later paths overlap themselves, as the drumstick bone does.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    });
    outer();
    stroke(cr, kGoldInk, lw);
    // Raised rim and inner face.
    ellipse(cr, cx, cy, ax * 0.74, ry * 0.74);
    // The path is kept so that the rim line follows exactly the ellipse just filled.
    fillKeep(cr, kGoldLight);
    stroke(cr, kGoldDark, lw * 0.8);
    inside(
        cr, [&] { ellipse(cr, cx, cy, ax * 0.74, ry * 0.74); },
        [&] {
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            ellipse(cr, cx, cy, ax * 0.74, ry * 0.74);
            // The shift goes down and right here, the opposite of the outer shading, so the
            // crescent falls at the upper left and the inner face looks sunken within its rim.
            ellipse(cr, cx + ax * 0.08, cy + ry * 0.08, ax * 0.74, ry * 0.74);
            fill(cr, hex(0xf2b12a));
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        });
    // The emblem, embossed.
    const double sx = (rx < 0 ? -1 : 1) * ax * 0.62, sy = ry * 0.62;
    // A darker copy, set slightly right and down, shows past the emblem drawn over it and gives it
    // depth. It has to be painted first.
    zPath(cr, cx + ax * 0.03, cy + ry * 0.04, sx, sy);
    fill(cr, hex(0xd8860f));
    zPath(cr, cx, cy, sx, sy);
    fillKeep(cr, kGold);
    stroke(cr, kGoldDark, lw * 0.5);
    // Shine.
    cairo_save(cr);
    inside(cr, outer, [&] {
        ellipse(cr, cx - ax * 0.42, cy - ry * 0.45, ax * 0.32, ry * 0.13, -45);
        fill(cr, withAlpha(kWhite, 0.85));
        // The smaller of the two radii sets the dot's size, so it stays round and shrinks with the
        // coin as it narrows.
        circle(cr, cx - ax * 0.62, cy - ry * 0.12, std::min(ax, ry) * 0.06);
        fill(cr, withAlpha(kWhite, 0.85));
    });
    cairo_restore(cr);
}

void drawCoinEdge(cairo_t* cr, double cx, double cy, double ry, double lw) {
    // The half thickness is 0.16 of the radius, the same share the spinning coin uses for its rim,
    // so the edge-on frame agrees with its neighbours.
    const double hw = ry * 0.16;
    auto path = [&] { rrect(cr, cx - hw, cy - ry, hw * 2, ry * 2, hw); };
    // The corner radius equals the half width, which rounds both ends fully. The style lists body,
    // light, dark and ink colours before the line width.
    drawCel(cr, path, {kGold, kGoldLight, kGoldDark, kGoldInk, lw, hw * 0.5, hw * 0.6});
    for (int i = -6; i <= 6; ++i) {
        // Thirteen grooves reach 6 / 7.5 = 0.8 of the radius up and down, just short of the
        // rounded ends, which begin at 0.84.
        double y = cy + i * ry / 7.5;
        cairo_move_to(cr, cx - hw * 0.55, y);
        cairo_line_to(cr, cx + hw * 0.55, y);
    }
    stroke(cr, kGoldDark, lw * 0.45);
}

void drawDiamond(cairo_t* cr, double cx, double cy, double w, double h, double lw) {
    // The girdle lies 0.38 * h below the top, so the crown takes 38 percent of the height and the
    // point the other 62.
    const double top = cy - h / 2, girdle = cy - h * 0.12, tip = cy + h / 2;
    const double tw = w * 0.3, gw = w / 2;
    const Rgb base = hex(0x44c8f6), light = hex(0xb8f0ff), mid = hex(0x7fdcfb), dark = hex(0x1f8fd6),
              deep = hex(0x176db8), line = hex(0x12426e);
    auto outline = [&] {
        poly(cr, {{cx - tw, top}, {cx + tw, top}, {cx + gw, girdle}, {cx, tip}, {cx - gw, girdle}});
    };
    cairo_new_path(cr);
    outline();
    // The whole stone is filled first, so the antialiased seams between neighbouring facets show
    // blue rather than the background.
    fill(cr, base);
    // Crown facets.
    poly(cr, {{cx - tw, top}, {cx - tw * 0.35, top}, {cx - gw * 0.45, girdle}, {cx - gw, girdle}});
    fill(cr, light);
    // Crown and point split the girdle at the same two places, -0.45 and 0.2 of its half width, so
    // facet edges meet there. Move one and the other must follow, as must the facet lines below.
    // The uneven split makes the stone look slightly turned.
    poly(cr,
         {{cx - tw * 0.35, top}, {cx + tw * 0.35, top}, {cx + gw * 0.2, girdle}, {cx - gw * 0.45, girdle}});
    fill(cr, mid);
    poly(cr, {{cx + tw * 0.35, top}, {cx + tw, top}, {cx + gw, girdle}, {cx + gw * 0.2, girdle}});
    fill(cr, base);
    // Pavilion facets.
    poly(cr, {{cx - gw, girdle}, {cx - gw * 0.45, girdle}, {cx, tip}});
    fill(cr, base);
    poly(cr, {{cx - gw * 0.45, girdle}, {cx + gw * 0.2, girdle}, {cx, tip}});
    fill(cr, dark);
    poly(cr, {{cx + gw * 0.2, girdle}, {cx + gw, girdle}, {cx, tip}});
    fill(cr, deep);
    // Facet lines.
    cairo_move_to(cr, cx - gw, girdle);
    cairo_line_to(cr, cx + gw, girdle);
    cairo_move_to(cr, cx - gw * 0.45, girdle);
    cairo_line_to(cr, cx, tip);
    cairo_move_to(cr, cx + gw * 0.2, girdle);
    cairo_line_to(cr, cx, tip);
    cairo_move_to(cr, cx - tw * 0.35, top);
    cairo_line_to(cr, cx - gw * 0.45, girdle);
    cairo_move_to(cr, cx + tw * 0.35, top);
    cairo_line_to(cr, cx + gw * 0.2, girdle);
    // The lines form one path with a single stroke, so the translucent colour does not darken
    // where they meet.
    stroke(cr, withAlpha(line, 0.45), lw * 0.45);
    outline();
    stroke(cr, line, lw);
    sparkle(cr, cx - w * 0.2, cy - h * 0.3, std::min(w, h) * 0.14, withAlpha(kWhite, 0.95));
}

void drawDrumstick(cairo_t* cr, double cx, double cy, double size, double lw, bool pale) {
    // size: the length of the whole drumstick. Drawn leaning: meat upper right, bone lower left.
    const Rgb meat = pale ? hex(0xfff4ee) : hex(0xc9662c);
    const Rgb meatLight = pale ? hex(0xffffff) : hex(0xe98b45);
    const Rgb meatDark = pale ? hex(0xe9dcd8) : hex(0x96431c);
    const Rgb meatInk = pale ? hex(0x8c7c7c) : hex(0x5a230c);
    const Rgb bone = pale ? hex(0xffffff) : hex(0xfff2d6);
    const Rgb boneDark = pale ? hex(0xe6e2e2) : hex(0xe2cda4);
    const Rgb boneInk = pale ? hex(0x8c8484) : hex(0x7a6040);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Cairo's y axis points down, so a negative angle lifts the right end. Below this line the
    // drumstick lies flat along the x axis, centred on the origin: bone at negative x, meat at
    // positive x.
    cairo_rotate(cr, rad(-40));
    const double s = size;
    // Bone: a shaft with two knobs at its end.
    auto bonePath = [&] {
        rrect(cr, -s * 0.48, -s * 0.07, s * 0.4, s * 0.14, s * 0.05);
        circle(cr, -s * 0.47, -s * 0.085, s * 0.085);
        circle(cr, -s * 0.47, s * 0.085, s * 0.085);
    };
    cairo_new_path(cr);
    bonePath();
    source(cr, boneInk);
    // The stroke is twice as wide as the visible line because the fill that follows covers its
    // inner half. This also hides the lines where shaft and knobs overlap, leaving one outline
    // around all three: for lw = 5, ten units are stroked and five remain.
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    fill(cr, bone);
    inside(cr, bonePath, [&] {
        // The rectangle is far larger than the bone; the clip reduces it to a shadow along the
        // lower side, starting just below the axis.
        cairo_rectangle(cr, -s, s * 0.02, s, s);
        fill(cr, boneDark);
    });
    // Meat: a plump teardrop.
    auto meatPath = [&] {
        smooth(cr,
               {{-s * 0.14, -s * 0.1},
                {s * 0.05, -s * 0.25},
                {s * 0.3, -s * 0.28},
                {s * 0.5, -s * 0.12},
                {s * 0.5, s * 0.12},
                {s * 0.3, s * 0.28},
                {s * 0.05, s * 0.25},
                {-s * 0.14, s * 0.1}},
               true);
    };
    // The meat begins at -0.14 * s and the shaft ends at -0.08 * s, so painting it after the bone
    // hides the end of the shaft.
    drawCel(cr, meatPath, {meat, meatLight, meatDark, meatInk, lw, s * 0.05, s * 0.07});
    // Roast marks.
    if (!pale) {
        for (int i = 0; i < 3; ++i) {
            // The marks start at 0.08, 0.21 and 0.34 of the size, and the pale version leaves them
            // out.
            double x = s * (0.08 + 0.13 * i);
            cairo_move_to(cr, x, -s * 0.13 + i * s * 0.02);
            cairo_curve_to(cr, x + s * 0.03, -s * 0.05, x + s * 0.03, s * 0.05, x, s * 0.12);
        }
        stroke(cr, withAlpha(meatDark, 0.8), lw * 0.7);
    }
    ellipse(cr, s * 0.26, -s * 0.16, s * 0.1, s * 0.04, -10);
    fill(cr, withAlpha(kWhite, pale ? 1.0 : 0.7));
    // Ends the shift and rotation, so the caller's coordinates hold again.
    cairo_restore(cr);
}

void drawHeart(cairo_t* cr, double cx, double cy, double w, double h, double lw) {
    auto path = [&] { heartPath(cr, cx, cy, w, h); };
    drawCel(cr, path, {hex(0xf2404f), hex(0xff7d86), hex(0xc41f3a), hex(0x7a1226), lw, w * 0.06, w * 0.08});
    // Both highlights are placed by fractions of w and h, so they stay on the left lobe at any
    // size. The dot's radius uses w alone, which keeps it round.
    ellipse(cr, cx - w * 0.24, cy - h * 0.2, w * 0.12, h * 0.07, -35);
    fill(cr, withAlpha(kWhite, 0.9));
    circle(cr, cx - w * 0.33, cy - h * 0.04, w * 0.035);
    fill(cr, withAlpha(kWhite, 0.9));
}

void drawStar(cairo_t* cr, double cx, double cy, double r, double lw, bool face) {
    // The notches lie at half the outer radius. The face must fit inside them: its widest parts,
    // the cheeks, reach 0.33 + 0.09 = 0.42 of r to each side.
    auto path = [&] { starPath(cr, cx, cy, r, r * 0.5, 5, 0, 0.22); };
    drawCel(cr, path, {hex(0xffd43a), hex(0xfff3a0), hex(0xf29a16), hex(0x9a4a08), lw, r * 0.08, r * 0.1});
    if (face) {
        const double ey = cy + r * 0.02, ex = r * 0.17;
        for (int side : {-1, 1}) {
            ellipse(cr, cx + side * ex, ey, r * 0.075, r * 0.12);
            fill(cr, hex(0x3a2210));
            // The glint moves left in both eyes rather than being mirrored, so the light seems to
            // come from one side.
            circle(cr, cx + side * ex - r * 0.025, ey - r * 0.05, r * 0.035);
            fill(cr, kWhite);
        }
        // An arc is joined by a line to any current point, so the path is emptied first. With y
        // pointing down, 20 to 160 degrees passes through the bottom of the circle and makes a
        // smile.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy + r * 0.14, r * 0.12, rad(20), rad(160));
        stroke(cr, hex(0x3a2210), lw * 0.7);
        for (int side : {-1, 1}) {
            ellipse(cr, cx + side * r * 0.33, cy + r * 0.12, r * 0.09, r * 0.05);
            fill(cr, withAlpha(hex(0xff7a3a), 0.55));
        }
    }
}

// --- Level items ---------------------------------------------------------------------------

namespace {

void drawSpikes(cairo_t* cr, const ImageCtx& c) {
    // Three floor spikes on a plate, the middle one tallest.
    const double w = c.w, h = c.h, lw = 2.5;
    // The outer spikes come first because the middle one overlaps each by 0.07 * w. The bases end
    // at 0.84 * h, below the plate's top at 0.8 * h, so the plate painted afterwards hides them.
    spike(cr, w * 0.2, h * 0.84, w * 0.17, h * 0.22, lw);
    spike(cr, w * 0.8, h * 0.84, w * 0.17, h * 0.22, lw);
    spike(cr, w * 0.5, h * 0.84, w * 0.2, h * 0.04, lw);
    // The inset of 1.5 leaves room for the outer half of the 2.5 wide outline, which is 1.25.
    auto plate = [&] { rrect(cr, 1.5, h * 0.8, w - 3, h * 0.2 - 1.5, 3); };
    cairo_new_path(cr);
    plate();
    fill(cr, kHazard);
    hazardBand(cr, 1.5, h * 0.8, w - 3, h * 0.2 - 1.5, 6);
    plate();
    stroke(cr, kSteelInk, lw);
}

void sawBlade(cairo_t* cr, double cx, double cy, double r, int teeth, double lw, double turn) {
    std::vector<Pt> pts;
    for (int i = 0; i < teeth; ++i) {
        // The tip stands at 62 percent of a tooth's pitch, not halfway, so the teeth lean in one
        // direction. With 14 teeth the pitch is about 25.7 degrees and the tip comes about 15.9
        // degrees after the notch. The turn is given in degrees.
        double a0 = rad(turn) + 2 * kPi * i / teeth, a1 = a0 + 2 * kPi / teeth * 0.62;
        double a2 = a0 + 2 * kPi / teeth;
        pts.push_back({cx + r * 0.8 * std::cos(a0), cy + r * 0.8 * std::sin(a0)});
        pts.push_back({cx + r * std::cos(a1), cy + r * std::sin(a1)});
        pts.push_back({cx + r * 0.8 * std::cos(a2), cy + r * 0.8 * std::sin(a2)});
    }
    auto path = [&] { poly(cr, pts); };
    drawCel(cr, path, {kSteel, hex(0xeef3f7), kSteelDark, kSteelInk, lw, r * 0.06, r * 0.08});
    circle(cr, cx, cy, r * 0.52);
    stroke(cr, withAlpha(kSteelDark, 0.8), lw * 0.8);
    circle(cr, cx, cy, r * 0.24);
    fillStroke(cr, hex(0xd8302a), kSteelInk, lw);
    circle(cr, cx, cy, r * 0.08);
    fill(cr, kSteelInk);
}

void drawSpikeGear(cairo_t* cr, const ImageCtx& c) {
    // A saw blade standing half out of its housing.
    const double w = c.w, h = c.h, lw = 3;
    sawBlade(cr, w / 2, h * 0.56, w * 0.47, 14, lw, 7);
    auto house = [&] { rrect(cr, 2, h * 0.6, w - 4, h * 0.4 - 2, 6); };
    // Painted after the blade, so the housing covers whatever part of it lies below 0.6 * h.
    drawCel(cr, house, {hex(0x555d6b), hex(0x7a8494), hex(0x3b414c), kSteelInk, lw, 3, 3});
    hazardBand(cr, 8, h * 0.66, w - 16, h * 0.1, 7);
    // hazardBand draws no outline and uses up its path, so the rectangle is traced again for the
    // stroke.
    cairo_rectangle(cr, 8, h * 0.66, w - 16, h * 0.1);
    stroke(cr, kSteelInk, 1.5);
    // The 12.0 has to be a double: the list needs one element type, and w - 12 is a double.
    for (double x : {12.0, w - 12}) {
        circle(cr, x, h * 0.88, 3);
        fill(cr, hex(0xaab3bf));
    }
}

void drawRoundTrap(cairo_t* cr, const ImageCtx& c) {
    const double cx = c.w / 2, cy = c.h / 2, lw = 3.5;
    // Faint menace around it: a red glow and a ring of chain links.
    glow(cr, cx, cy, c.w * 0.48, hex(0xff4a2a), 0.38);
    for (int i = 0; i < 24; ++i) {
        double a = 2 * kPi * i / 24;
        // The ellipse takes its angle in degrees. Adding 90 turns the long axis along the ring:
        // the link at angle 0, on the far right, stands upright.
        ellipse(cr, cx + c.w * 0.4 * std::cos(a), cy + c.w * 0.4 * std::sin(a), 6, 3.4, a * 180 / kPi + 90);
        stroke(cr, withAlpha(hex(0x5a5f6c), 0.45), 2);
    }
    // The spiked ball: radius 40 to the spike tips.
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        // The quarter step puts the first spike at 7.5 degrees, with 30 between neighbours.
        double a = 2 * kPi * (i + 0.25) / n;
        double ca = std::cos(a), sa = std::sin(a);
        // The base corners lie about 23.4 from the centre, the root of 22 squared plus 8 squared.
        // That is inside the ball's radius of 27, so the ball painted afterwards covers them.
        // Shrinking the ball below that would expose the bases.
        double r0 = 22, r1 = 41, hw = 8;
        std::vector<Pt> tri = {{cx + r0 * ca - hw * sa, cy + r0 * sa + hw * ca},
                               {cx + r1 * ca, cy + r1 * sa},
                               {cx + r0 * ca + hw * sa, cy + r0 * sa - hw * ca}};
        poly(cr, tri);
        // Light and dark spikes alternate; an even number of them keeps the pattern unbroken where
        // the ring closes.
        fillKeep(cr, (i % 2) ? kSteel : hex(0xdfe5ec));
        stroke(cr, kSteelInk, 2.5);
    }
    auto ball = [&] { circle(cr, cx, cy, 27); };
    drawCel(cr, ball, {hex(0x4b5160), hex(0x767e90), hex(0x2f333d), kSteelInk, lw, 5, 6});
    // Angry eyes: it hunts you.
    for (int side : {-1, 1}) {
        // The outer corners are higher than the inner ones, so both eyes slope down towards the
        // middle and scowl.
        poly(cr, {{cx + side * 4, cy - 4},
                  {cx + side * 16, cy - 10},
                  {cx + side * 15, cy + 2},
                  {cx + side * 5, cy + 3}});
        fill(cr, hex(0xffd23a));
        circle(cr, cx + side * 10, cy - 2, 2.6);
        fill(cr, kSteelInk);
    }
    gleam(cr, cx - 13, cy - 15, 11, 0.7);
}

void drawSpikeVertical(cairo_t* cr, const ImageCtx& c) {
    // A steel column ending in a long sharp point, with two barbs.
    const double w = c.w, h = c.h, lw = 2.5;
    for (int side : {-1, 1}) {
        // The barbs are rooted 9 units from the centre line, and the shaft reaches 0.14 * w. The
        // shaft painted next hides the roots as long as the image is more than about 64 wide.
        const double x = w / 2 + side * 9;
        poly(cr, {{x, h * 0.5}, {x + side * 20, h * 0.36}, {x, h * 0.62}});
        fillKeep(cr, side < 0 ? kSteel : kSteelDark);
        stroke(cr, kSteelInk, lw);
    }
    // The shaft extends under its neighbours at both ends: the point's base at 0.42 * h covers its
    // top, and the foot from 0.84 * h covers its bottom.
    auto shaft = [&] { rrect(cr, w * 0.36, h * 0.36, w * 0.28, h * 0.5, 3); };
    drawCel(cr, shaft, {kSteel, hex(0xeef3f7), kSteelDark, kSteelInk, lw, 2, 3});
    for (double y : {0.5, 0.62, 0.74}) {
        cairo_rectangle(cr, w * 0.36, h * y, w * 0.28, h * 0.03);
        fill(cr, withAlpha(kSteelDark, 0.9));
    }
    spike(cr, w / 2, h * 0.42, w * 0.3, 1.5, lw);
    auto base = [&] { rrect(cr, 4, h * 0.84, w - 8, h * 0.16 - 1.5, 3); };
    cairo_new_path(cr);
    base();
    fill(cr, kHazard);
    hazardBand(cr, 4, h * 0.84, w - 8, h * 0.16 - 1.5, 6);
    base();
    stroke(cr, kSteelInk, lw);
}

void drawFlag(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 3;
    const double poleX = w * 0.3;
    // Mound the pole stands in.
    auto mound = [&] { ellipse(cr, w / 2, h - 9, w * 0.42, 8); };
    drawCel(cr, mound, {hex(0x8e9aa8), hex(0xc1cbd6), hex(0x5f6977), kSteelInk, lw, 0, 2});
    // Pole.
    auto pole = [&] { rrect(cr, poleX - 4, 14, 8, h - 26, 4); };
    // The pole ends at h - 12, within the mound's span from h - 17 to h - 1, so it seems to stand
    // in it.
    drawCel(cr, pole, {hex(0xf4f1ea), kWhite, hex(0xbdb5a8), hex(0x4a3c30), lw, 0, 2.5});
    circle(cr, poleX, 12, 8);
    drawCel(cr, [&] { circle(cr, poleX, 12, 8); }, {kGold, kGoldLight, kGoldDark, kGoldInk, lw, 2, 2});
    // Waving checkered cloth.
    const double x0 = poleX + 3, x1 = w - 4, y0 = 22, y1 = 86;
    // The offset is zero at x0, so the top edge starts level at the pole, then runs through 1.1
    // waves of height 5 to the free end. Outline and checks share this function, which keeps them
    // together.
    auto wave = [&](double x) { return 5 * std::sin((x - x0) / (x1 - x0) * 2 * kPi * 1.1); };
    auto cloth = [&] {
        cairo_new_sub_path(cr);
        const int n = 24;
        // The path goes along the top from left to right and back along the bottom, whose waves
        // are 0.8 as high. Closing it adds the edge at the pole.
        for (int i = 0; i <= n; ++i) {
            double x = x0 + (x1 - x0) * i / n;
            if (i == 0) cairo_move_to(cr, x, y0 + wave(x));
            else cairo_line_to(cr, x, y0 + wave(x));
        }
        for (int i = n; i >= 0; --i) {
            double x = x0 + (x1 - x0) * i / n;
            cairo_line_to(cr, x, y1 + wave(x) * 0.8);
        }
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    cloth();
    fill(cr, kWhite);
    inside(cr, cloth, [&] {
        const int cols = 5, rows = 5;
        for (int i = 0; i < cols; ++i)
            for (int j = 0; j < rows; ++j) {
                // Only squares with an even i + j are painted, 13 of the 25; the others show the
                // white beneath.
                if ((i + j) % 2) continue;
                double xa = x0 + (x1 - x0) * i / cols, xb = x0 + (x1 - x0) * (i + 1) / cols;
                // Turns a fraction f of the cloth's height at x into a y value: 0 gives the top
                // edge and 1 the bottom, so the rows bend with the cloth.
                auto yAt = [&](double x, double f) {
                    double top = y0 + wave(x), bot = y1 + wave(x) * 0.8;
                    return top + (bot - top) * f;
                };
                double fa = static_cast<double>(j) / rows, fb = static_cast<double>(j + 1) / rows;
                // The squares have straight edges while the cloth curves, so one extra unit above
                // and below narrows the gaps at the border; the clip trims any excess.
                poly(cr, {{xa, yAt(xa, fa) - 1},
                          {xb, yAt(xb, fa) - 1},
                          {xb, yAt(xb, fb) + 1},
                          {xa, yAt(xa, fb) + 1}});
                fill(cr, hex(0x2d2a36));
            }
        // Shading of the folds.
        for (int k = 0; k < 3; ++k) {
            // The bands are 0.45 of the cloth's width apart, close to half a wave (1 / 1.1 / 2,
            // about 0.45), so they shade similar places on successive folds.
            double xc = x0 + (x1 - x0) * (0.28 + 0.45 * k);
            cairo_rectangle(cr, xc, 0, (x1 - x0) * 0.14, h);
            fill(cr, withAlpha(hex(0x2a1a4a), 0.16));
        }
    });
    cloth();
    stroke(cr, hex(0x2d2a36), lw);
}

void drawCollisionSensor(cairo_t* cr, const ImageCtx& c) {
    // Hardly there in play; the editor still shows where the level ends.
    rrect(cr, 3, 3, c.w - 6, c.h - 6, 10);
    fillKeep(cr, {1, 1, 1, 0.04});
    const double dash[] = {12, 8};
    // Dashes of 12 with gaps of 8. The pattern stays in the cairo state until it is cleared after
    // the stroke; otherwise the arrows below would be dashed too.
    cairo_set_dash(cr, dash, 2, 0);
    stroke(cr, {1, 1, 1, 0.2}, 3);
    cairo_set_dash(cr, nullptr, 0, 0);
    for (int i = 0; i < 4; ++i) {
        double y = c.h * 0.35 + i * 40;
        // Passing false leaves the shape open, giving an arrowhead that points right rather than a
        // triangle. Each is 28 tall with 12 units between them.
        poly(cr, {{c.w * 0.38, y}, {c.w * 0.62, y + 14}, {c.w * 0.38, y + 28}}, false);
        stroke(cr, {1, 1, 1, 0.18}, 4);
    }
}

void drawSecretBox(cairo_t* cr, const ImageCtx& c) {
    const double w = c.w, h = c.h, lw = 5;
    glow(cr, w / 2, h * 0.55, w * 0.52, hex(0xc77dff), 0.45);
    auto box = [&] { rrect(cr, w * 0.12, h * 0.2, w * 0.76, h * 0.76, 14); };
    drawCel(cr, box, {hex(0x8f4fe0), hex(0xb98cf5), hex(0x6330b0), hex(0x2f145e), lw, 6, 7});
    // Gold corners.
    for (int i = 0; i < 4; ++i) {
        // The remainder picks the column and the quotient the row: 0 is top left, 1 top right, 2
        // bottom left and 3 bottom right. Each stud is inset from the box by 0.1 of the image
        // size.
        double x = (i % 2) ? w * 0.78 : w * 0.22, y = (i / 2) ? h * 0.86 : h * 0.3;
        circle(cr, x, y, 5.5);
        fillStroke(cr, kGold, kGoldInk, 2);
    }
    TextStyle t;
    t.family = "Roboto Black";
    // The letter's size and outline are fixed units, while the box scales with the image, so a
    // different image size needs new values here.
    t.size = 78;
    t.fill = hex(0xfff3b0);
    t.outline = hex(0x2f145e);
    t.outlineWidth = 9;
    textCentred(cr, "?", w / 2 + 1, h * 0.58, t);
    sparkle(cr, w * 0.84, h * 0.18, 11, kWhite);
    sparkle(cr, w * 0.14, h * 0.9, 7, withAlpha(kWhite, 0.9));
}

}  // namespace

void registerLevelItems(Registry& r) {
    const std::string col = "graphics/levelsgfx/collectables/";
    r.image(col + "coin.png", [](cairo_t* cr, const ImageCtx& c) {
        // The radius share of 0.42 and the line width of 5 are repeated in the coin sheet below;
        // change them together so the still and the spinning coin match.
        drawCoinFace(cr, c.w / 2, c.h / 2, c.w * 0.42, c.h * 0.42, 5);
    });
    r.image(col + "star.png", [](cairo_t* cr, const ImageCtx& c) {
        glow(cr, c.w / 2, c.h * 0.56, c.w * 0.5, hex(0xffe04a), 0.55);
        drawStar(cr, c.w / 2, c.h * 0.58, c.w * 0.44, 5, true);
        sparkle(cr, c.w * 0.86, c.h * 0.14, 9, kWhite);
    });
    r.image(col + "throwed.png", [](cairo_t* cr, const ImageCtx& c) {
        glow(cr, c.w / 2, c.h * 0.55, c.w * 0.5, hex(0xffb35a), 0.45);
        drawDrumstick(cr, c.w / 2 - 2, c.h * 0.57, c.w * 0.8, 5, false);
    });
    r.image(col + "heart.png", [](cairo_t* cr, const ImageCtx& c) {
        glow(cr, c.w / 2, c.h * 0.55, c.w * 0.5, hex(0xff5a7a), 0.45);
        drawHeart(cr, c.w / 2, c.h * 0.56, c.w * 0.8, c.h * 0.72, 5);
    });
    r.image(col + "secret.png", drawSecretBox);

    const std::string tr = "graphics/levelsgfx/traps/";
    r.image(tr + "spikes.png", drawSpikes);
    r.image(tr + "spikegear.png", drawSpikeGear);
    r.image(tr + "roundtrap.png", drawRoundTrap);
    r.image(tr + "spikevertical.png", drawSpikeVertical);

    r.image("graphics/levelsgfx/flags/flag.png", drawFlag);
    r.image("graphics/levelsgfx/flags/collisionsensor.png", drawCollisionSensor);

    r.image("graphics/levelsgfx/projectiles/meat.png", [](cairo_t* cr, const ImageCtx& c) {
        drawDrumstick(cr, c.w / 2 - 1, c.h / 2 + 1, c.w * 0.82, 2, true);
    });

    // The coin spins: full face, narrowing to its edge (frame 4), widening again with its other face.
    r.sheet("graphics/spritesheets/collectables/coinsheet.png", [](cairo_t* cr, const FrameCtx& f) {
        const double cx = f.w / 2, cy = f.h / 2, R = f.w * 0.42, lw = 5;
        // Frames 1..6 show widths |cos(0, 30, 60, 90, 120, 150)|: a half turn per cycle, which
        // loops because both faces look alike.
        const double ang = kPi * f.index / f.frames;
        // With six frames k runs 1, 0.87, 0.5, 0, -0.5, -0.87. The next step would be -1, which
        // has the same width as frame 0, so the cycle closes.
        const double k = std::cos(ang);
        const double thick = R * 0.16;
        // The cosine of a right angle is not exactly zero in floating point, so a small range is
        // tested. An odd number of frames has no edge-on frame: with five, the smallest |k| is
        // about 0.31.
        if (std::fabs(k) < 0.05) {
            drawCoinEdge(cr, cx, cy, R, lw);
            return;
        }
        // The edge shows beside the face while it turns.
        const double side = (k > 0) ? 1 : -1;
        // The rim moves out as the coin turns: at 30 degrees by 0.16 * 0.9 * 0.5 = 0.072 of R to
        // the right, and to the left once k is negative. At frame 0 the sine is zero and the face
        // hides it.
        const double ex = cx + side * thick * std::sin(ang) * 0.9;
        ellipse(cr, ex, cy, R * std::fabs(k), R);
        // The rim is painted before the face, which has the same width and covers all but the
        // strip at one side.
        fillStroke(cr, kGoldDark, kGoldInk, lw);
        // Both faces carry the same emblem, reading the right way round.
        drawCoinFace(cr, cx - side * thick * std::sin(ang) * 0.1, cy, R * std::fabs(k), R, lw);
    });
}

}  // namespace artgen
