// The legs layer: hips in the garment, both legs and the shoes.
#include "hero.h"

namespace herogen {

namespace {

// Only the far leg, index 1, is darkened; the near leg, index 0, keeps its colours unchanged.
constexpr double kFarShade = 0.80;
constexpr double kShorts = 0.9;  // shorts end just above the knee, as part of the thigh
Colour farShade(Colour c, bool far) { return far ? darker(c, kFarShade) : c; }

// The 1e-6 floor avoids a division by zero: two joints at the same point give {0, 0}, not NaN.
Vec unit(Vec v) { return v * (1.0 / std::max(1e-6, length(v))); }

// Colour of the legs themselves under shorts and skirts.
Colour legColour(const Hero& h, const Item& it) {
    // Derived from the skirt's own main colour, so recolouring a long skirt recolours these legs
    // too.
    if (it.kind == Kind::SkirtTwo) return mix(darker(it.main, 0.55), hex(0x2a2440), 0.35);  // tights
    return h.build.skin;
}

// Draws in ankle space: the origin is the ankle, y runs down to the sole and footRot turns the
// whole shoe. The body comes first, because the sole band and laces are painted over it.
void drawShoe(cairo_t* cr, const Build& b, const Skeleton& s, int i, Colour shoe) {
    const bool far = i == 1;
    const double fl = b.footLen, ah = b.ankleH;
    cairo_save(cr);
    cairo_translate(cr, s.ankle[i].x, s.ankle[i].y);
    cairo_rotate(cr, s.footRot[i]);
    // The sole's outline ends on the ground row.
    const double sole = ah - 1.2;
    // x scales with the foot length and is uneven about the ankle: with footLen 30 the heel
    // reaches -10.2 and the toe 24.
    const std::vector<Vec> outline{{-0.26 * fl, -4},  {-0.34 * fl, ah * 0.5}, {-0.26 * fl, sole},
                                   {0.70 * fl, sole}, {0.80 * fl, ah * 0.3},  {0.58 * fl, -1.8},
                                   {0.18 * fl, -4.5}};
    drawUnion(cr, {region([&](cairo_t* c) { smoothClosed(c, outline, 0.7); })}, farShade(shoe, far), 2.6);
    // Sole band.
    cairo_save(cr);
    // Clipping uses the current path, so anything left from earlier drawing must be dropped first.
    cairo_new_path(cr);
    smoothClosed(cr, outline, 0.7);
    cairo_clip(cr);
    setColour(cr, farShade(lighter(shoe, 0.75), far));
    // Deliberately larger than the shoe; the clip trims it to the outline, leaving a strip 2.6
    // high above the sole.
    cairo_rectangle(cr, -fl, sole - 2.6, 2 * fl, 6);
    cairo_fill(cr);
    cairo_restore(cr);
    inkLine(cr, {{-0.3 * fl, sole - 2.6}, {0.78 * fl, sole - 2.6}}, 1.4);
    // Laces.
    inkLine(cr, {{0.18 * fl, -2.5}, {0.26 * fl, 1.0}}, 1.4);
    inkLine(cr, {{0.30 * fl, -1.8}, {0.38 * fl, 1.4}}, 1.4);
    cairo_restore(cr);
}

// The joints of one leg with unit directions down the thigh (tDir) and shin (sDir). As these have
// length 1, `ankle - sDir * 7` is a point 7 units up the shin, however the leg is bent.
struct LegPoints {
    Vec hip, knee, ankle, tDir, sDir;
};
LegPoints legPoints(const Skeleton& s, int i) {
    return {s.hipJoint[i], s.knee[i], s.ankle[i], unit(s.knee[i] - s.hipJoint[i]),
            unit(s.ankle[i] - s.knee[i])};
}

// The bare leg (or tights), socks and the shoe.
void drawLegBase(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s, int i) {
    const Build& b = h.build;
    const bool far = i == 1;
    const LegPoints l = legPoints(s, i);
    // Thigh and shin go into one union, so no ink line crosses the knee. The shin runs 1 unit past
    // the ankle, under the shoe drawn last.
    drawUnion(cr, {tube({l.hip, l.knee}, b.thighW), tube({l.knee, l.ankle + l.sDir * 1.0}, b.shinW)},
              farShade(legColour(h, it), far));
    if (it.kind == Kind::SkirtOne) {  // ankle socks
        // Slightly wider than the shin so that it covers the leg's edge; its lower end, 2 units
        // past the ankle, is overlapped by the shoe.
        drawUnion(cr, {band(l.ankle - l.sDir * 7, l.ankle + l.sDir * 2, b.shinW + 1.5)},
                  farShade(hex(0xffffff), far), 2.0);
    }
    drawShoe(cr, b, s, i, it.shoes);
}

// The garment's tubes over one leg (shorts and trousers).
std::vector<Piece> legGarment(const Build& b, const Item& it, const LegPoints& l) {
    if (it.kind == Kind::Shorts)
        return squareEnded({l.hip, l.hip + l.tDir * (b.thigh * kShorts)}, b.thighW + 7);
    if (it.kind == Kind::Trousers) {
        std::vector<Piece> p{tube({l.hip, l.knee}, b.thighW + 5)};
        // The legs of the trousers stop 2 units short of the ankle. drawLegDetails computes the
        // same end point for its cuffs, so both must change together.
        for (Piece& q : squareEnded({l.knee, l.ankle - l.sDir * 2.0}, b.shinW + 6)) p.push_back(std::move(q));
        return p;
    }
    // Skirts add no tubes; drawLegs handles them on a separate path.
    return {};
}

// Stripes, pockets, cuffs and patches on one leg's garment.
void drawLegDetails(cairo_t* cr, const Build& b, const Item& it, const LegPoints& l, bool far) {
    const Colour cloth = farShade(it.main, far), trim = farShade(it.accent, far);
    if (it.kind == Kind::Shorts) {
        // Must match the length used in legGarment: with a thigh of 40 both end 36 from the hip.
        const Vec end = l.hip + l.tDir * (b.thigh * kShorts);
        if (it.style == 0) {  // side stripe
            fillPieces(cr, {tube({l.hip + l.tDir * 4, end - l.tDir * 1}, 3.2)}, trim);
        } else if (it.style == 1) {  // cargo pocket with its flap
            const Vec c = l.hip + l.tDir * (b.thigh * 0.58);
            cairo_save(cr);
            cairo_translate(cr, c.x, c.y);
            // Local x now runs down the thigh, so the pocket is 10 long and 9 across, and the flap
            // at x -6 to -3 sits at its hip end.
            cairo_rotate(cr, std::atan2(l.tDir.y, l.tDir.x));
            cairo_new_path(cr);
            cairo_rectangle(cr, -5, -5, 10, 9);
            setColour(cr, darker(cloth, 0.82));
            // The path is kept so that the stroke below outlines the same rectangle.
            cairo_fill_preserve(cr);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, -6, -5.5, 3, 10);
            setColour(cr, trim);
            cairo_fill_preserve(cr);
            setColour(cr, kInk);
            cairo_stroke(cr);
            cairo_restore(cr);
        } else {  // turned-up cuff
            drawUnion(cr, {band(end - l.tDir * 5, end, b.thighW + 9)}, trim, 2.0);
        }
    } else if (it.kind == Kind::Trousers) {
        const Vec end = l.ankle - l.sDir * 2.0;
        if (it.style == 0) {  // jeans: seam and a rolled cuff
            // The seam stops 6 above the hem and the cuff is 5 high, so they stay 1 apart.
            inkLine(cr, {l.hip + l.tDir * 6 + Vec{1, 0}, l.knee + Vec{1.5, 0}, end - l.sDir * 6}, 1.2,
                    withAlpha(lighter(cloth, 0.6), 0.9));
            drawUnion(cr, {band(end - l.sDir * 5, end, b.shinW + 8)}, lighter(cloth, 0.35), 2.0);
        } else if (it.style == 1) {  // track pants: stripe and elastic cuffs
            fillPieces(cr, {tube({l.hip + l.tDir * 3, l.knee, end - l.sDir * 3}, 2.4)}, trim);
            drawUnion(cr, {band(end - l.sDir * 4, end, b.shinW + 6)}, trim, 1.8);
        } else {  // knee patch and ankle band
            const Vec c = l.knee + l.sDir * 1.5;
            cairo_new_path(cr);
            // The first radius lies along the shin: with shinW 20 the patch extends 11 along it
            // and 10 across, each way from the centre.
            ellipse(cr, c, b.shinW * 0.55, b.shinW * 0.5, std::atan2(l.sDir.y, l.sDir.x));
            setColour(cr, trim);
            cairo_fill_preserve(cr);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
            fillPieces(cr, {band(end - l.sDir * 5, end - l.sDir * 2, b.shinW + 6)}, darker(cloth, 0.75));
        }
    }
}

// The garment's hips, in pelvis coordinates (origin at the hip joint). Its top runs 16 px above
// the hip, well under the top garment's hem.
std::vector<Vec> hipsOutline(const Build& b) {
    // The lower front point depends on the thigh width, not the waist, so the shape runs into the
    // near thigh it is united with.
    const double w = b.waistHalf;
    return {{-w - 0.5, -16},         {w * 0.92, -16},       {w * 0.98, -3},
            {b.thighW * 0.5 + 4, 8}, {-b.thighW * 0.4, 10}, {-w - 1.5, 2}};
}

// Works out the hem from both thighs, then paints in pelvis space: filled shape, details clipped
// to it, and a last outline without the clip. The legs must already be drawn, as the skirt covers
// them.
void drawSkirt(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s) {
    const Build& b = h.build;
    const bool longOne = it.kind == Kind::SkirtTwo;
    const double along = b.thigh * (longOne ? 1.0 : 0.72);
    // Hem ends follow the legs: find the frontmost and backmost thigh points in pelvis space.
    Vec front{-1e9, 0}, back{1e9, 0};
    // The two tests are independent, so the first leg replaces both sentinels and the second can
    // only widen the span.
    for (int i = 0; i < 2; ++i) {
        const Vec tDir = unit(s.knee[i] - s.hipJoint[i]);
        // Undoes the translate and rotate applied to the context below, so these points land on
        // the legs again when drawn.
        const Vec p = rotate(s.hipJoint[i] + tDir * along - s.hip, -s.pelvisRot);
        if (p.x > front.x) front = p;
        if (p.x < back.x) back = p;
    }
    const double w = b.waistHalf;
    const double flare = longOne ? 9 : 11;
    // Keeps the hem wider than the waist even with the legs together: for a short skirt with
    // waistHalf 14, a thigh point at x 5 gives max(16, 19.5) = 19.5.
    front = {std::max(front.x + flare, w + flare * 0.5), front.y + 3};
    back = {std::min(back.x - flare, -w - flare * 0.5), back.y + 3};
    const Vec mid{(front.x + back.x) / 2, std::max(front.y, back.y) + 2};
    // The path below picks points 0, 1, 2 and 6 by index, so inserting or reordering entries bends
    // the wrong curve.
    const std::vector<Vec> outline{{-w - 0.5, -16}, {w * 0.92, -16}, {w + 2, -4}, front, mid, back,
                                   {-w - 2, -4}};
    cairo_save(cr);
    cairo_translate(cr, s.hip.x, s.hip.y);
    cairo_rotate(cr, s.pelvisRot);
    // Used for the fill, the clip and the final outline, which keeps all three identical. It does
    // not clear the current path; callers do that.
    auto path = [&](cairo_t* c) {
        cairo_new_sub_path(c);
        cairo_move_to(c, outline[0].x, outline[0].y);
        cairo_line_to(c, outline[1].x, outline[1].y);
        cairo_curve_to(c, outline[2].x, outline[2].y, front.x - 2, front.y - 8, front.x, front.y);
        // Both hem curves meet at mid with level handles, so there is no corner there.
        cairo_curve_to(c, front.x - 6, front.y + 3, mid.x + 8, mid.y, mid.x, mid.y);
        cairo_curve_to(c, mid.x - 8, mid.y, back.x + 6, back.y + 3, back.x, back.y);
        cairo_curve_to(c, back.x + 2, back.y - 8, outline[6].x, outline[6].y, outline[0].x, outline[0].y);
        cairo_close_path(c);
    };
    drawUnion(cr, {region(path)}, it.main);
    cairo_save(cr);
    cairo_new_path(cr);
    path(cr);
    cairo_clip(cr);
    // Shade at the back.
    setColour(cr, withAlpha(darker(it.main, 0.7), 0.3));
    cairo_new_path(cr);
    ellipse(cr, {back.x - 2, (back.y - 16) / 2}, 9, 30);
    cairo_fill(cr);
    // Bands along the hem follow its curve (half of each stroke lies outside the clip).
    auto hemBand = [&](double offset, double width, Colour c) {
        // The shift affects only the path's construction. Cairo keeps the path across a restore,
        // so the stroke still lands `offset` higher.
        cairo_save(cr);
        cairo_translate(cr, 0, -offset);
        cairo_new_path(cr);
        // Runs 20 past each end of the hem so that the clip, not the stroke's own end, cuts the
        // band at the sides.
        cairo_move_to(cr, front.x + 20, front.y);
        cairo_line_to(cr, front.x, front.y);
        cairo_curve_to(cr, front.x - 6, front.y + 3, mid.x + 8, mid.y, mid.x, mid.y);
        cairo_curve_to(cr, mid.x - 8, mid.y, back.x + 6, back.y + 3, back.x, back.y);
        cairo_line_to(cr, back.x - 20, back.y);
        cairo_restore(cr);
        cairo_set_line_width(cr, width);
        setColour(cr, c);
        cairo_stroke(cr);
    };
    auto pleats = [&](double step, double alpha) {
        for (double x = -w; x < w + 8; x += step) {
            // Spreads the waist positions over the hem from back to front. With w 14, x -14 gives
            // t 0 (back) and x 4 gives 0.5 (mid); the loop bound keeps t below 1.
            const double t = (x + w) / (2 * w + 8);
            const Vec end = t < 0.5 ? lerp(back, mid, t * 2) : lerp(mid, front, t * 2 - 1);
            // Ends 4 below the straight line between hem points, to reach the curved edge; the
            // clip removes the excess.
            inkLine(cr, {{x, -2}, end + Vec{0, 4}}, 1.3, withAlpha(kInk, alpha));
        }
    };
    if (!longOne) {
        if (it.style == 0) {  // hem band
            hemBand(0, 12, it.accent);
        } else if (it.style == 1) {  // dots
            setColour(cr, it.accent);
            for (int k = 0; k < 18; ++k) {
                cairo_new_path(cr);
                // Three rows of six, the middle one shifted by half a step: k 7 is column 1, row
                // 1, at x -9.5, y 8.
                ellipse(cr, {-26.0 + (k % 6) * 11 + (k / 6 % 2) * 5.5, 0.0 + (k / 6) * 8}, 2.4, 2.4);
                cairo_fill(cr);
            }
        } else {  // pleats with a bright hem line
            pleats(7, 0.6);
            hemBand(0, 6, it.accent);
        }
    } else {
        if (it.style == 0) {  // pleats
            pleats(6, 0.55);
        } else if (it.style == 1) {  // a ruffled second tier
            // Order matters: 13 of the wide tier shows inside the clip, then the ink line crosses
            // it 11 up, and the accent covers the lowest 3.
            hemBand(0, 26, lighter(it.main, 0.25));
            hemBand(11, 2.4, kInk);
            hemBand(0, 6, it.accent);
        } else {  // two bands
            // This band covers 5 to 9 above the hem and the next 0 to 3, leaving a gap of 2 in the
            // main colour.
            hemBand(7, 4, it.accent);
            hemBand(0, 6, it.accent);
        }
    }
    cairo_restore(cr);
    // Outline again over the details.
    cairo_new_path(cr);
    // The details covered the inner half of the first outline. The clip is gone by now, so the
    // full line width shows.
    path(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, kLine);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_restore(cr);
}

}  // namespace

// Paints from back to front: everything on the far leg, then the near leg, so the near one
// overlaps it. A skirt comes after both legs.
void drawLegs(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s) {
    const Build& b = h.build;
    const LegPoints farLeg = legPoints(s, 1), nearLeg = legPoints(s, 0);
    if (it.kind == Kind::SkirtOne || it.kind == Kind::SkirtTwo) {
        drawLegBase(cr, h, it, s, 1);
        drawLegBase(cr, h, it, s, 0);
        drawSkirt(cr, h, it, s);
        return;
    }
    drawLegBase(cr, h, it, s, 1);
    drawUnion(cr, legGarment(b, it, farLeg), farShade(it.main, true));
    drawLegDetails(cr, b, it, farLeg, true);
    // Hips and the near leg's garment as one shape, so no seam shows between them.
    drawLegBase(cr, h, it, s, 0);
    // The transform is undone inside the callback, but the points already added stay in pelvis
    // position, ready to unite with the leg tubes given in skeleton coordinates.
    std::vector<Piece> garment{region([&](cairo_t* c) {
        cairo_save(c);
        cairo_translate(c, s.hip.x, s.hip.y);
        cairo_rotate(c, s.pelvisRot);
        smoothClosed(c, hipsOutline(b), 0.8);
        cairo_restore(c);
    })};
    for (Piece& p : legGarment(b, it, nearLeg)) garment.push_back(std::move(p));
    drawUnion(cr, garment, it.main);
    drawLegDetails(cr, b, it, nearLeg, false);
}

}  // namespace herogen
