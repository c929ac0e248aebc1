// The top layer: head with face and ears, neck, torso in the top garment, both arms and hands.
#include "hero.h"

namespace herogen {

namespace {

constexpr double kFarShade = 0.80;  // far limbs are drawn a little darker

Colour farShade(Colour c, bool far) { return far ? darker(c, kFarShade) : c; }

// Runs f with the current transform moved to `at` and turned by `rot`; paths made inside keep
// their place after the transform is restored.
template <typename F>
void inFrame(cairo_t* cr, Vec at, double rot, F f) {
    cairo_save(cr);
    cairo_translate(cr, at.x, at.y);
    // Turning after moving makes `at` the pivot. Colour, line width and clip set inside f are also
    // undone by the restore.
    cairo_rotate(cr, rot);
    f();
    cairo_restore(cr);
}

// ---- Torso outline in torso coordinates (origin at the hip joint, x forward, y down) --------

std::vector<Vec> torsoOutline(const Build& b, double breath) {
    // The points run from the hem up the back, across the neck and down the front. Heights are
    // fractions of the torso length, with up negative: for a torso of 50 the back of the shoulder
    // is at y = -35.
    const double T = b.torsoLen;
    // Breathing pushes the chest out by up to 1.6 here and lifts the two neck points by up to 1.8,
    // the same rise skeletonFor gives the neck base.
    const double chest = b.chestFront + 1.6 * breath;
    const double hem = 4;
    return {
        {-b.waistHalf - 1.5, hem},
        {-b.waistHalf - 1.0, -T * 0.30},
        {-b.shoulderBack, -T * 0.70},
        {-b.shoulderBack * 0.72, -T + 0.5},
        {-b.neckW * 0.3, -T - 1.5 - 1.8 * breath},
        {b.neckW * 0.5 + 3, -T - 0.5 - 1.8 * breath},
        {chest * 0.85, -T * 0.84},
        {chest, -T * 0.56},
        {b.bellyFront, -T * 0.22},
        {std::max(b.bellyFront * 0.92, b.waistHalf + 1.0), hem},
    };
}

// Used for both the fill and the clip in drawTorso, so decorations end exactly at the cloth's
// edge.
void torsoPath(cairo_t* cr, const Build& b, double breath) { smoothClosed(cr, torsoOutline(b, breath), 0.9); }

// ---- Arms -----------------------------------------------------------------------------------

void drawHand(cairo_t* cr, const Build& b, const Skeleton& s, int i, Colour skin) {
    const Vec dir = s.wrist[i] - s.elbow[i];
    // Unit vector along the forearm. The lower limit avoids dividing by zero if wrist and elbow
    // coincide.
    const Vec u = dir * (1.0 / std::max(1e-6, length(dir)));
    // The palm is centred a little past the wrist, in line with the forearm, so the hand follows
    // the arm without an angle of its own. The short tube, turned 0.9 rad from that line, makes
    // the thumb.
    const Vec c = s.wrist[i] + u * (b.handR * 0.55);
    drawUnion(cr,
              {region([=](cairo_t* c2) { ellipse(c2, c, b.handR, b.handR * 0.92); }),
               tube({c, c + rotate(u, -0.9) * (b.handR * 0.75)}, b.handR * 0.55)},
              skin);
}

void drawArm(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s, int i) {
    const Build& b = h.build;
    const bool far = i == 1;
    const Colour skin = farShade(b.skin, far);
    const Colour cloth = farShade(it.main, far);
    const Colour trim = farShade(it.accent, far);
    const Vec sh = s.shoulder[i], el = s.elbow[i], wr = s.wrist[i];
    // skeletonFor places the elbow exactly upperArm away from the shoulder, and the wrist foreArm
    // away from the elbow, so dividing by those lengths gives unit vectors. Offsets along the
    // sleeve can then be given in drawing units.
    const Vec upDir = (el - sh) * (1.0 / b.upperArm);
    const Vec foreDir = (wr - el) * (1.0 / b.foreArm);

    // Bare arm underneath.
    drawUnion(cr, {tube({sh, el}, b.armW), tube({el, wr}, b.armW * 0.9)}, skin);

    // The sleeve goes over the bare arm, and the hand is drawn last so that it lies over the cuff.
    // A new kind of top needs a case here and usually in both switches of drawTorso.
    switch (it.kind) {
        case Kind::TShirt: {
            const Colour c = it.style == 2 ? trim : cloth;
            const Vec end = sh + upDir * (b.upperArm * 0.58);
            // The sleeve starts 3 units before the shoulder so that it covers the joint. It ends
            // at 58% of the upper arm, so 17.4 units down an arm of 30.
            drawUnion(cr, squareEnded({sh - upDir * 3, end}, b.armW + 6), c);
            if (it.style == 0) drawUnion(cr, {band(end - upDir * 3.5, end, b.armW + 6)}, trim, 1.6);
            drawHand(cr, b, s, i, skin);
            break;
        }
        case Kind::Hoody: {
            const Vec cuff = wr - foreDir * 1.0;
            // The path runs through the elbow, so the long sleeve bends with the arm. It stops one
            // unit short of the wrist.
            drawUnion(cr, squareEnded({sh - upDir * 3, el, cuff}, b.armW + 5), cloth);
            if (it.style == 2) {  // a stripe round the upper sleeve
                // Lies 9 to 5 units above the elbow and has the sleeve's own width, so it does not
                // stick out at the sides.
                fillPieces(cr, {band(el - upDir * 9, el - upDir * 5, b.armW + 5)}, trim);
            }
            drawUnion(cr, {band(cuff - foreDir * 4.5, cuff, b.armW + 6)},
                      it.style == 0 ? darker(cloth, 0.85) : trim, 1.8);
            drawHand(cr, b, s, i, skin);
            break;
        }
        case Kind::Blouse: {
            if (b.girl) {
                // Puffed short sleeve.
                const Vec c = sh + upDir * (b.upperArm * 0.28);
                // Turns the ellipse so that its long axis follows the upper arm. It reaches from
                // 14% before the shoulder to 70% down the arm, and the trim band at 60% gathers
                // its lower end.
                const double rot = std::atan2(upDir.y, upDir.x);
                drawUnion(
                    cr, {region([=](cairo_t* c2) { ellipse(c2, c, b.upperArm * 0.42, b.armW * 0.95, rot); })},
                    cloth);
                const Vec edge = sh + upDir * (b.upperArm * 0.6);
                drawUnion(cr, {band(edge - upDir * 3, edge, b.armW + 3.5)}, trim, 1.8);
                drawHand(cr, b, s, i, skin);
            } else {
                // Rolled sleeve to mid forearm.
                const Vec end = el + foreDir * (b.foreArm * 0.4);
                drawUnion(cr, squareEnded({sh - upDir * 3, el, end}, b.armW + 5), cloth);
                // The rolled cuff is 2 units wider than the sleeve, so it stands out as a thicker
                // fold.
                drawUnion(cr, {band(end - foreDir * 5, end, b.armW + 7)},
                          it.style == 1 ? trim : lighter(cloth, 0.3), 1.8);
                drawHand(cr, b, s, i, skin);
            }
            break;
        }
        // Other kinds have no sleeve and leave the arm bare.
        default: drawHand(cr, b, s, i, skin); break;
    }
}

// ---- Torso garments -------------------------------------------------------------------------

void star(cairo_t* cr, Vec c, double r, double rot = -kPi / 2) {
    // Ten corners, 36 degrees apart, alternate between the full radius and 45% of it. With y
    // downwards, the default turn of -pi/2 points the first tip up. The function only builds the
    // path; the caller fills and strokes it.
    std::vector<Vec> p;
    for (int k = 0; k < 10; ++k) {
        const double a = rot + k * kPi / 5;
        const double rr = k % 2 ? r * 0.45 : r;
        p.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
    }
    polygon(cr, p);
}

void drawTorso(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s) {
    const Build& b = h.build;
    const double T = b.torsoLen;
    const double br = s.breath;
    // From here on the origin is the hip and up is negative y, so the garment and its details lean
    // with the torso.
    inFrame(cr, s.hip, s.torsoRot, [&] {
        const Colour cloth = it.main;
        drawUnion(cr, {region([&](cairo_t* c) { torsoPath(c, b, br); })}, cloth);

        // Everything below stays inside the garment.
        cairo_save(cr);
        // A path left over from earlier drawing would otherwise become part of the clip.
        cairo_new_path(cr);
        torsoPath(cr, b, br);
        // The clip is why the bands below can simply run from -40 to 40: whatever passes the
        // body's edge is cut off.
        cairo_clip(cr);

        // Soft shade along the back.
        setColour(cr, withAlpha(darker(cloth, 0.7), 0.35));
        cairo_new_path(cr);
        // The ellipse is centred behind the back, and its front edge lies 4 units inside
        // waistHalf. Only a narrow strip of it falls on the cloth.
        ellipse(cr, {-b.waistHalf - 10, -T * 0.45}, 14, T * 0.8);
        cairo_fill(cr);

        const double frontX = b.chestFront * 0.55;  // the front middle line in three-quarter view
        switch (it.kind) {
            case Kind::TShirt: {
                if (it.style == 0) {  // a band across the chest
                    setColour(cr, it.accent);
                    // The band covers 0.62 T to 0.46 T above the hip, which is y = -31 to -23 for
                    // a torso of 50. The two ink lines repeat these heights, so change them
                    // together.
                    cairo_rectangle(cr, -40, -T * 0.62, 80, T * 0.16);
                    cairo_fill(cr);
                    setColour(cr, kInk);
                    cairo_set_line_width(cr, 1.6);
                    cairo_move_to(cr, -40, -T * 0.62);
                    cairo_line_to(cr, 40, -T * 0.62);
                    cairo_move_to(cr, -40, -T * 0.46);
                    cairo_line_to(cr, 40, -T * 0.46);
                    cairo_stroke(cr);
                } else if (it.style == 1) {  // a star on the chest
                    cairo_new_path(cr);
                    star(cr, {frontX, -T * 0.55}, 9.5);
                    setColour(cr, it.accent);
                    // Keeps the path after filling, so that the stroke below outlines the same
                    // star.
                    cairo_fill_preserve(cr);
                    setColour(cr, kInk);
                    cairo_set_line_width(cr, 1.8);
                    // Sharp tips with mitred joins would grow long spikes.
                    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                    cairo_stroke(cr);
                } else {  // contrast hem band and a round badge
                    setColour(cr, it.accent);
                    // The rectangle goes down to y = 7, past the hem at 4, so the clip gives the
                    // band the hem's own lower edge.
                    cairo_rectangle(cr, -40, -3, 80, 10);
                    cairo_fill(cr);
                    cairo_new_path(cr);
                    ellipse(cr, {frontX, -T * 0.56}, 7, 7);
                    setColour(cr, it.accent);
                    cairo_fill_preserve(cr);
                    setColour(cr, kInk);
                    cairo_set_line_width(cr, 1.8);
                    cairo_stroke(cr);
                    cairo_new_path(cr);
                    // Painting the middle in the main colour turns the badge into a ring.
                    ellipse(cr, {frontX, -T * 0.56}, 3, 3);
                    setColour(cr, it.main);
                    cairo_fill(cr);
                }
                break;
            }
            case Kind::Hoody: {
                // Hem band.
                setColour(cr, darker(cloth, 0.85));
                cairo_rectangle(cr, -40, -3, 80, 10);
                cairo_fill(cr);
                inkLine(cr, {{-40, -3}, {40, -3}}, 1.6);
                if (it.style == 0) {  // front pocket and drawstrings
                    cairo_new_path(cr);
                    // The pocket's lower corners sit at -3, on the top line of the hem band, so it
                    // appears to grow out of the band.
                    smoothClosed(cr,
                                 {{frontX - 12, -3},
                                  {frontX - 9, -T * 0.32},
                                  {frontX + 12, -T * 0.34},
                                  {frontX + 17, -3}},
                                 0.3);
                    setColour(cr, darker(cloth, 0.88));
                    cairo_fill_preserve(cr);
                    setColour(cr, kInk);
                    cairo_set_line_width(cr, 1.8);
                    cairo_stroke(cr);
                    inkLine(cr, {{frontX - 2, -T + 2}, {frontX - 4, -T * 0.66}}, 2.6, it.accent);
                    inkLine(cr, {{frontX + 5, -T + 2}, {frontX + 5, -T * 0.64}}, 2.6, it.accent);
                } else if (it.style == 1) {  // zip
                    inkLine(cr, {{frontX + 2, -T + 1}, {frontX + 2, 6}}, 2.2);
                    // A short, thicker stroke over the upper part of the zip forms its slider.
                    inkLine(cr, {{frontX + 2, -T * 0.9}, {frontX + 2, -T * 0.78}}, 3.5, it.accent);
                } else {  // wide chest stripe
                    setColour(cr, it.accent);
                    // The stripe's lower edge is 0.66 T - 0.24 T = 0.42 T above the hip, where the
                    // second ink line runs.
                    cairo_rectangle(cr, -40, -T * 0.66, 80, T * 0.24);
                    cairo_fill(cr);
                    inkLine(cr, {{-40, -T * 0.66}, {40, -T * 0.66}}, 1.6);
                    inkLine(cr, {{-40, -T * 0.42}, {40, -T * 0.42}}, 1.6);
                }
                break;
            }
            case Kind::Blouse: {
                if (it.style == 1) {  // checks
                    setColour(cr, withAlpha(it.accent, 0.55));
                    // Both sets of stripes go into one path with one fill. Filling them separately
                    // would paint the crossings twice and make them darker, since the colour is
                    // half transparent.
                    for (double x = -30; x < 40; x += 10) cairo_rectangle(cr, x, -T - 10, 3.5, T + 20);
                    for (double y = -T; y < 10; y += 10) cairo_rectangle(cr, -40, y, 80, 3.5);
                    cairo_fill(cr);
                }
                // Button line.
                inkLine(cr, {{frontX + 1, -T + 2}, {frontX - 1, 6}}, 1.6);
                for (int k = 0; k < 3; ++k) {
                    cairo_new_path(cr);
                    // The buttons sit at 0.72, 0.48 and 0.24 of the torso length. Each moves back
                    // by 0.6 to follow the slant of the button line.
                    ellipse(cr, {frontX + 3.2 - k * 0.6, -T * (0.72 - k * 0.24)}, 1.9, 1.9);
                    setColour(cr, it.style == 1 ? kInk : it.accent);
                    cairo_fill(cr);
                }
                if (it.style == 0 && !b.girl) {  // breast pocket
                    cairo_new_path(cr);
                    cairo_rectangle(cr, frontX - 14, -T * 0.68, 9, 9);
                    setColour(cr, kInk);
                    cairo_set_line_width(cr, 1.5);
                    cairo_stroke(cr);
                }
                break;
            }
            default: break;
        }
        // Ends the clip, because collars, bow and tie may reach past the garment's outline.
        cairo_restore(cr);

        // Neckline and collars, over the garment's edge.
        const Vec nb{b.neckW * 0.1 + 1.5, -T - 1 - 1.8 * br};
        // nb rises with the breath by the same 1.8 as the neck points of torsoOutline, so the
        // collar stays on the neckline.
        switch (it.kind) {
            case Kind::TShirt:
                // The same curve is drawn twice. The wide ink stroke leaves a rim of about 1.15 on
                // either side of the narrower coloured one.
                inkCurve(cr, {nb + Vec{-6, 0}, nb + Vec{0, 3.5}, nb + Vec{7, 0.5}}, 4.5, kInk);
                inkCurve(cr, {nb + Vec{-6, 0}, nb + Vec{0, 3.5}, nb + Vec{7, 0.5}}, 2.2,
                         it.style == 2 ? it.accent : darker(it.main, 0.8));
                break;
            case Kind::Blouse: {
                const Colour cc =
                    it.style == 0 ? it.accent : (it.style == 1 ? lighter(it.main, 0.5) : it.main);
                drawUnion(cr,
                          {region([&](cairo_t* c) {
                               polygon(c, {nb + Vec{-7, -1}, nb + Vec{-1, 8}, nb + Vec{2, 1}});
                           }),
                           region([&](cairo_t* c) {
                               polygon(c, {nb + Vec{9, -1}, nb + Vec{5, 8}, nb + Vec{1, 1}});
                           })},
                          cc, 1.6);
                if (it.style == 2) {
                    if (b.girl) {  // a bow under the collar
                        const Vec c = nb + Vec{3, 6};
                        // Two triangles meet at the middle point and a small disc covers the joint
                        // as the knot.
                        drawUnion(cr,
                                  {region([&](cairo_t* c2) {
                                       polygon(c2, {c, c + Vec{-8, -5}, c + Vec{-8, 5}});
                                   }),
                                   region([&](cairo_t* c2) {
                                       polygon(c2, {c, c + Vec{8, -5}, c + Vec{8, 5}});
                                   }),
                                   region([&](cairo_t* c2) { ellipse(c2, c, 2.6, 2.6); })},
                                  it.accent, 1.6);
                    } else {  // a tie
                        // The tie hangs from just under the collar and its tip reaches 0.55 T
                        // further down, 27.5 units for a torso of 50.
                        const Vec c = nb + Vec{3, 5};
                        drawUnion(cr, {region([&](cairo_t* c2) {
                                      polygon(c2, {c + Vec{-2.5, 0}, c + Vec{2.5, 0}, c + Vec{4, T * 0.45},
                                                   c + Vec{0, T * 0.55}, c + Vec{-3, T * 0.45}});
                                  })},
                                  it.accent, 1.6);
                    }
                }
                break;
            }
            default: break;
        }
    });
}

// The hood lies on the shoulders behind the head.
void drawHood(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s) {
    const Build& b = h.build;
    const double T = b.torsoLen;
    inFrame(cr, s.hip, s.torsoRot, [&] {
        // The hood is placed from the neck in the torso's frame, so it leans and breathes with the
        // garment. drawTop calls this after the torso and before the head, which then covers the
        // front part.
        const Vec c{-b.neckW * 0.5 - 3, -T - 2 - 1.8 * s.breath};
        drawUnion(cr, {region([&](cairo_t* c2) {
                      smoothClosed(c2, {c + Vec{-13, 6}, c + Vec{-14, -5}, c + Vec{-4, -10}, c + Vec{9, -7},
                                        c + Vec{12, 3}, c + Vec{2, 8}});
                  })},
                  it.main);
        // Lining.
        const Colour lining = it.style == 1 ? it.accent : darker(it.main, 0.75);
        // A smaller shape inside the first one leaves a border of the main colour and reads as the
        // opening.
        drawUnion(cr, {region([&](cairo_t* c2) {
                      smoothClosed(c2, {c + Vec{-7, 2}, c + Vec{-6, -5}, c + Vec{3, -6}, c + Vec{6, 1}});
                  })},
                  lining, 1.4);
    });
}

// ---- Head and face -------------------------------------------------------------------------

std::vector<Vec> headOutline(const Build& b) {
    // Points are multiples of the head radius around the head centre, with x towards the face. A
    // larger jaw value widens the lower front: the corner at 0.80 r moves to 0.90 r when jaw is 1.
    const double r = b.headR, j = b.jaw;
    return {{0, -0.97 * r},
            {0.62 * r, -0.80 * r},
            {0.95 * r, -0.28 * r},
            {1.0 * r, 0.14 * r},
            {(0.80 + 0.1 * j) * r, (0.60 + 0.06 * j) * r},
            {(0.36 + 0.12 * j) * r, (0.90 + 0.04 * j) * r},
            {-0.25 * r, 0.84 * r},
            {-0.80 * r, 0.44 * r},
            {-0.99 * r, -0.06 * r},
            {-0.72 * r, -0.72 * r}};
}

void eyeOpen(cairo_t* cr, Vec c, double r, double sx, double squint) {
    cairo_new_path(cr);
    // sx narrows the eye for the far side of the three-quarter view, and squint lowers its height
    // only. The white glint shifts with both but keeps its size.
    ellipse(cr, c, 0.085 * r * sx, 0.13 * r * squint);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_new_path(cr);
    ellipse(cr, c + Vec{0.03 * r * sx, -0.05 * r * squint}, 0.032 * r, 0.036 * r);
    setColour(cr, hex(0xffffff));
    cairo_fill(cr);
}

void spiral(cairo_t* cr, Vec c, double r) {
    std::vector<Vec> p;
    for (int k = 0; k <= 24; ++k) {
        const double t = k / 24.0;
        // The angle grows to 3.2 pi, a little over one and a half turns, while the radius goes
        // from 15% to the full r. The 25 points are close enough to look like a curve.
        const double a = t * 3.2 * kPi;
        p.push_back(c + Vec{std::cos(a), std::sin(a)} * (r * (0.15 + 0.85 * t)));
    }
    inkLine(cr, p, 1.7);
}

void drawFace(cairo_t* cr, const Hero& h, Face face) {
    const Build& b = h.build;
    const double r = b.headR;
    // Eye centres of the near and far side in the head's frame. The far eye is close to the front
    // edge of the head, which is why it is drawn narrower.
    const Vec eN{0.30 * r, -0.05 * r}, eF{0.72 * r, -0.07 * r};
    // The check on the name comes first, so that hero gets the widest brows whatever the girl flag
    // says.
    const double browW = h.name == "hurlan" ? 3.6 : (b.girl ? 2.0 : 2.6);
    Colour browC = b.brows;

    // Cheeks.
    setColour(cr, withAlpha(hex(0xff6f7d), 0.38));
    cairo_new_path(cr);
    ellipse(cr, {0.22 * r, 0.30 * r}, 0.15 * r, 0.09 * r);
    ellipse(cr, {0.86 * r, 0.28 * r}, 0.08 * r, 0.07 * r);
    cairo_fill(cr);
    if (b.freckles) {
        setColour(cr, withAlpha(hex(0xb8643a), 0.8));
        for (Vec f : {Vec{0.15, 0.2}, Vec{0.24, 0.16}, Vec{0.3, 0.24}, Vec{0.78, 0.18}, Vec{0.84, 0.22}}) {
            cairo_new_path(cr);
            ellipse(cr, f * r, 0.025 * r, 0.025 * r);
            cairo_fill(cr);
        }
    }

    // Values are fractions of the head radius. Lift raises both brows; a positive tilt raises the
    // inner ends and lowers the outer ones. For Effort, lift -0.03 and tilt 0.04 put the near
    // brow's ends at -0.18 r and -0.31 r from the eye.
    auto brows = [&](double lift, double tilt) {
        inkLine(cr,
                {eN + Vec{-0.12 * r, (-0.25 - lift + tilt) * r}, eN + Vec{0.1 * r, (-0.3 - lift - tilt) * r}},
                browW, browC);
        inkLine(
            cr,
            {eF + Vec{-0.08 * r, (-0.29 - lift - tilt) * r}, eF + Vec{0.09 * r, (-0.26 - lift + tilt) * r}},
            browW, browC);
    };
    auto lashes = [&](Vec e, double sx) {
        if (!b.girl) return;
        inkLine(cr, {e + Vec{0.06 * r * sx, -0.09 * r}, e + Vec{0.13 * r * sx, -0.15 * r}}, 1.8);
        inkLine(cr, {e + Vec{0.09 * r * sx, -0.04 * r}, e + Vec{0.16 * r * sx, -0.07 * r}}, 1.8);
    };
    const Colour mouthIn = hex(0x7a1f2b), tongue = hex(0xf07b86);
    // The points must go round the mouth, with at least one given. The tongue is centred near the
    // point at index size / 2, the third of four, and the clip hides what lies outside the mouth.
    auto openMouth = [&](std::vector<Vec> pts) {
        cairo_new_path(cr);
        smoothClosed(cr, pts, 0.8);
        setColour(cr, mouthIn);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        cairo_new_path(cr);
        ellipse(cr, pts[pts.size() / 2] + Vec{0, 0.02 * r}, 0.12 * r, 0.07 * r);
        setColour(cr, tongue);
        cairo_fill(cr);
        cairo_restore(cr);
        // The tongue replaced the current path, which cairo's restore does not bring back, so the
        // mouth is built again. Stroking it last keeps the outline on top of the tongue.
        cairo_new_path(cr);
        smoothClosed(cr, pts, 0.8);
        setColour(cr, kInk);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    };

    switch (face) {
        case Face::Smile:
        case Face::Blink:
            // Blink shares brows and mouth with Smile, so a blink in the idle loop changes nothing
            // but the eyes.
            if (face == Face::Smile) {
                eyeOpen(cr, eN, r, 1.0, 1.0);
                eyeOpen(cr, eF, r, 0.8, 1.0);
                lashes(eN, 1.0);
                lashes(eF, 0.8);
            } else {
                inkCurve(cr, {eN + Vec{-0.08 * r, 0}, eN + Vec{0, 0.04 * r}, eN + Vec{0.08 * r, 0}}, 2.2);
                inkCurve(cr, {eF + Vec{-0.06 * r, 0}, eF + Vec{0, 0.04 * r}, eF + Vec{0.06 * r, 0}}, 2.2);
            }
            brows(0, 0);
            inkCurve(cr, {{0.42 * r, 0.42 * r}, {0.60 * r, 0.53 * r}, {0.80 * r, 0.40 * r}}, 2.4);
            break;
        case Face::Effort:
            eyeOpen(cr, eN, r, 1.0, 0.75);
            eyeOpen(cr, eF, r, 0.8, 0.75);
            brows(-0.03, 0.04);
            openMouth(
                {{0.44 * r, 0.43 * r}, {0.62 * r, 0.41 * r}, {0.80 * r, 0.40 * r}, {0.64 * r, 0.55 * r}});
            break;
        case Face::Joy:
            // The middle point is above the ends, so the closed eye arches upwards; in Blink it
            // lies below them and the lid sags.
            inkCurve(cr,
                     {eN + Vec{-0.08 * r, 0.03 * r}, eN + Vec{0, -0.06 * r}, eN + Vec{0.08 * r, 0.03 * r}},
                     2.6);
            inkCurve(cr,
                     {eF + Vec{-0.065 * r, 0.03 * r}, eF + Vec{0, -0.06 * r}, eF + Vec{0.065 * r, 0.03 * r}},
                     2.6);
            brows(0.06, 0);
            openMouth(
                {{0.40 * r, 0.38 * r}, {0.62 * r, 0.40 * r}, {0.84 * r, 0.36 * r}, {0.65 * r, 0.64 * r}});
            break;
        case Face::Hurt: {
            // Squeezed eyes > <, worried brows, an open "ow".
            const double e = 0.09 * r;
            // The near eye opens towards the back and the far eye towards the front, so the tips
            // point at each other. The far one is 20% narrower.
            inkLine(cr, {eN + Vec{-e, -e}, eN + Vec{e, 0}, eN + Vec{-e, e}}, 2.6);
            inkLine(cr, {eF + Vec{e * 0.8, -e}, eF + Vec{-e * 0.8, 0}, eF + Vec{e * 0.8, e}}, 2.6);
            brows(0.1, -0.06);
            openMouth(
                {{0.50 * r, 0.40 * r}, {0.66 * r, 0.36 * r}, {0.78 * r, 0.48 * r}, {0.62 * r, 0.62 * r}});
            break;
        }
        case Face::Dizzy:
            spiral(cr, eN, 0.11 * r);
            spiral(cr, eF, 0.09 * r);
            brows(0.06, -0.04);
            inkCurve(cr,
                     {{0.44 * r, 0.48 * r},
                      {0.52 * r, 0.43 * r},
                      {0.60 * r, 0.50 * r},
                      {0.68 * r, 0.43 * r},
                      {0.77 * r, 0.48 * r}},
                     2.2);
            break;
    }
}

void drawHeadShape(cairo_t* cr, const Hero& h, const Skeleton& s) {
    const Build& b = h.build;
    const double r = b.headR;
    // The origin moves to the head centre and turns with the head, so the features below are
    // placed in fractions of r and stay fixed to the face in every pose.
    inFrame(cr, s.headCentre, s.headRot, [&] {
        drawUnion(cr, {region([&](cairo_t* c) { smoothClosed(c, headOutline(b)); })}, b.skin);
        // Ear.
        const Vec ear{-0.30 * r, 0.06 * r};
        drawUnion(cr, {region([&](cairo_t* c) { ellipse(c, ear, 0.16 * r, 0.22 * r, 0.15); })}, b.skin, 2.4);
        inkCurve(
            cr,
            {ear + Vec{0.05 * r, -0.1 * r}, ear + Vec{-0.06 * r, -0.02 * r}, ear + Vec{0.02 * r, 0.1 * r}},
            1.6, darker(b.skin, 0.6));
        if (b.girl) {  // small earring
            cairo_new_path(cr);
            ellipse(cr, ear + Vec{0.02 * r, 0.24 * r}, 0.05 * r, 0.05 * r);
            setColour(cr, hex(0xf7c53b));
            cairo_fill_preserve(cr);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
        // A soft shine on the crown (shows on the bald head; hair covers it otherwise).
        cairo_new_path(cr);
        ellipse(cr, {0.15 * r, -0.72 * r}, 0.22 * r, 0.1 * r, -0.2);
        setColour(cr, withAlpha(hex(0xffffff), 0.28));
        cairo_fill(cr);
        // Nose.
        const double nr = b.bigNose ? 0.2 * r : 0.12 * r;
        // The nose is centred just inside the front of the head, which lies at r. It sticks out to
        // about 1.06 r, or 1.14 r for a big nose.
        const Vec nose{0.93 * r, 0.12 * r};
        drawUnion(cr, {region([&](cairo_t* c) { ellipse(c, nose, nr * 1.05, nr); })}, darker(b.skin, 0.96),
                  2.2);
        // The face comes last, so cheeks, eyes and mouth lie over skin and nose.
        drawFace(cr, h, s.face);
    });
}

// Little stars circling the head while dazed, sparks when hit.
void drawDaze(cairo_t* cr, const Skeleton& s, const Build& b, int step) {
    const double r = b.headR;
    if (s.face == Face::Dizzy) {
        for (int k = 0; k < 3; ++k) {
            // The stars are a third of a turn apart and advance 0.55 rad with each step. The same
            // angle also turns the star itself.
            const double a = step * 0.55 + k * 2 * kPi / 3;
            // The stars circle on a flat ellipse above the head centre. Head rotation is not
            // applied, so they stay above the head on screen even when the figure lies on its
            // back.
            const Vec c = s.headCentre + Vec{std::cos(a) * r * 0.9, -r * 1.05 + std::sin(a) * r * 0.25};
            cairo_new_path(cr);
            star(cr, c, 6.5, a);
            setColour(cr, hex(0xffd83a));
            cairo_fill_preserve(cr);
            setColour(cr, kInk);
            cairo_set_line_width(cr, 1.6);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            cairo_stroke(cr);
        }
    } else if (s.face == Face::Hurt && step <= 1) {
        // A burst in front of the face.
        const Vec c = s.headCentre + Vec{1.75 * r, 0.3 * r};
        std::vector<Vec> p;
        for (int k = 0; k < 16; ++k) {
            const double a = k * kPi / 8 + 0.2;
            // Eight spikes with inner corners at 45% of the radius. The burst shrinks from 15 at
            // step 0 to 11 at step 1, then disappears.
            const double rr = (k % 2 ? 0.45 : 1.0) * (step == 0 ? 15 : 11);
            p.push_back(c + Vec{std::cos(a), std::sin(a)} * rr);
        }
        drawUnion(cr, {region([&](cairo_t* c2) { polygon(c2, p); })}, hex(0xffe14a), 2.0);
    }
}

}  // namespace

void drawTop(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s) {
    const Build& b = h.build;
    // Parts are painted from back to front, so the order of the calls decides what covers what.
    // The far arm goes first and ends up behind the body.
    drawArm(cr, h, it, s, 1);
    // Neck, from inside the collar up into the head.
    const Vec up = s.neckTop - s.neckBase;
    // The neck runs 30% of its length down into the torso and 60% up into the head. Both are drawn
    // later and hide its ends, so no gap opens when the head or torso turns.
    drawUnion(cr, {tube({s.neckBase - up * 0.3, s.neckTop + up * 0.6}, b.neckW)}, darker(b.skin, 0.92));
    drawTorso(cr, h, it, s);
    if (it.kind == Kind::Hoody) drawHood(cr, h, it, s);
    drawHeadShape(cr, h, s);
    // The near arm comes after the head, so a raised arm passes in front of the face.
    drawArm(cr, h, it, s, 0);
    drawDaze(cr, s, b, s.step);
}

}  // namespace herogen
