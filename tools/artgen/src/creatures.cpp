// The run's enemies and the four bosses, frame by frame. Every sequence loops, so each frame is a
// function of its phase t in [0, 1) within its sequence.
//
// Facing: the snail, turtle, boar, horizontal spike and the bosses face left (they come at the
// hero from the right); the bird's sheet faces right, because the run mirrors it. Each creature's
// bulk covers its body box in the frame, and walkers put their feet on the box's bottom row,
// where the body rests on the floor.
#include "art.h"

#include <cmath>

namespace artgen {

namespace {

// Runs from -1 to 1 with a period of 1 in t, and phase is a fraction of a cycle: wave(t, 0.25)
// starts at its peak, wave(t, 0.5) is the mirror of wave(t). Since t = 0 and t = 1 give the same
// value, motion built on it closes its loop.
double wave(double t, double phase = 0) { return std::sin(2 * kPi * (t + phase)); }

// A cartoon eye: white, pupil looking (lx, ly) in -1..1, an angry brow slanting down towards
// the nose. nose = -1 when the face looks left, +1 when right.
void eye(cairo_t* cr, double x, double y, double r, double lx, double ly, int nose, double lw, Rgb line,
         bool brow = true, double lid = 0) {
    ellipse(cr, x, y, r, r * 1.12);
    fillStroke(cr, kWhite, line, lw);
    // At lx = 1 the pupil's far edge is 0.38 + 0.52 = 0.90 of r from the centre, so it stays
    // inside the white. Larger look values would push it over the outline.
    circle(cr, x + lx * r * 0.38, y + ly * r * 0.35, r * 0.52);
    fill(cr, hex(0x1a1020));
    // The glint takes the pupil's offset and then a fixed step up and to the left, so the light
    // seems to come from the same side whichever way the eye looks.
    circle(cr, x + lx * r * 0.38 - r * 0.18, y + ly * r * 0.35 - r * 0.2, r * 0.17);
    fill(cr, kWhite);
    if (lid > 0) {
        inside(
            cr, [&] { ellipse(cr, x, y, r, r * 1.12); },
            [&] {
                // The lid comes down from 1.3 r above the centre: lid = 0.5 ends it 0.15 r above
                // the centre, lid = 1 at 1.0 r below, which leaves a sliver of the white, whose
                // lower edge is at 1.12 r.
                cairo_rectangle(cr, x - r * 1.2, y - r * 1.3, r * 2.4, r * 2.3 * lid);
                fill(cr, darker(line, 0));
            });
    }
    if (brow) {
        // Multiplying by nose mirrors the brow. With nose = -1 the high end is at x + 1.15 r and
        // the low end at x - 1.1 r, so it drops towards a nose on the left.
        poly(cr, {{x - nose * r * 1.15, y - r * 1.05},
                  {x + nose * r * 1.1, y - r * 0.38},
                  {x + nose * r * 1.05, y - r * 0.72},
                  {x - nose * r * 1.05, y - r * 1.42}});
        fillStroke(cr, line, line, lw * 0.6);
    }
}

// --- Bird (faces right) ------------------------------------------------------------------------

void bird(cairo_t* cr, const FrameCtx& f) {
    const double t = f.t(), lw = 7;
    // A quarter phase turns the sine into a cosine, the same curve as flap below, so the body's
    // rise and fall keeps time with the wings. cy runs from 200 at t = 0 to 184 at t = 0.5.
    const double bob = 8 * wave(t, 0.25);
    const double cx = 168, cy = 192 + bob;
    const Rgb body = hex(0xffc93a), stripe = hex(0x3a2418), line = hex(0x2a160c);
    // Wing angle: up at the start, down half way.
    const double flap = std::cos(2 * kPi * t);
    // Draws either wing. The offset is taken from a shoulder 40 above the body centre, so both
    // wings follow the bob, and the order of the two calls puts one behind the body and one in
    // front.
    auto wing = [&](double ox, double oy, double scale, Rgb c) {
        cairo_save(cr);
        cairo_translate(cr, cx + ox, cy - 40 + oy);
        cairo_rotate(cr, rad(-20 - 60 * flap));
        // Flattens the wing as it passes the middle of its stroke, which reads as foreshortening:
        // full height at flap = 1 or -1, 0.55 of it at flap = 0.
        cairo_scale(cr, scale, scale * (0.55 + 0.45 * std::fabs(flap)));
        auto p = [&] {
            smooth(cr, {{0, 0}, {-40, -40}, {-95, -70}, {-120, -60}, {-100, -30}, {-60, 8}}, true, 0.9);
        };
        drawCel(cr, p, {c, lighter(c, 0.5), darker(c, 0.15), withAlpha(hex(0x3a4a6a), 1), lw, 6, 0});
        // The feather lines are drawn before the restore, in the wing's own turned and scaled
        // space, so they stay on it through the flap.
        cairo_move_to(cr, -20, -12);
        cairo_line_to(cr, -85, -50);
        cairo_move_to(cr, -30, -2);
        cairo_line_to(cr, -90, -30);
        stroke(cr, withAlpha(hex(0x8aa8d0), 0.8), 3);
        cairo_restore(cr);
    };
    wing(-30, -4, 0.95, hex(0xc9dcf5));
    // Tail with a stinger.
    poly(cr, {{cx - 100, cy + 8}, {cx - 150, cy - 8}, {cx - 142, cy + 24}, {cx - 96, cy + 36}});
    fillStroke(cr, stripe, line, lw);
    poly(cr, {{cx - 146, cy + 4}, {cx - 168, cy + 14}, {cx - 144, cy + 20}});
    fillStroke(cr, hex(0xe8e8f0), line, 4);
    // Round striped body.
    auto bodyPath = [&] { ellipse(cr, cx, cy, 112, 72); };
    // The body is built up in layers: flat fill, markings held inside the outline, and the outline
    // stroked last so that no marking covers its inner half. The path is cleared first so that
    // nothing left over joins the fill.
    cairo_new_path(cr);
    bodyPath();
    fill(cr, body);
    inside(cr, bodyPath, [&] {
        // The bars are 180 tall against a body of 144, so their ends depend on being cut by the
        // body's outline.
        for (double x : {-62.0, -20.0}) {
            rrect(cr, cx + x, cy - 90, 22, 180, 10);
            fill(cr, stripe);
        }
        // Under the even-odd rule two overlapping ellipses fill only where one of them lies alone.
        // The second is shifted up and left, so within the body a crescent of shade remains along
        // the lower right edge. The rule is put back before the belly patch, as it would otherwise
        // stay in force.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        ellipse(cr, cx, cy, 112, 72);
        ellipse(cr, cx - 10, cy - 12, 112, 72);
        fill(cr, withAlpha(hex(0xd88a10), 0.6));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        ellipse(cr, cx + 34, cy + 30, 46, 24);
        fill(cr, hex(0xfff0b0));
    });
    bodyPath();
    stroke(cr, line, lw);
    // Beak.
    poly(cr, {{cx + 96, cy - 22}, {cx + 150, cy - 2}, {cx + 96, cy + 16}});
    fillStroke(cr, hex(0xff8a1e), line, lw * 0.8);
    cairo_move_to(cr, cx + 100, cy - 3);
    cairo_line_to(cr, cx + 140, cy - 2);
    stroke(cr, line, 3);
    // Eye and antennae.
    eye(cr, cx + 58, cy - 24, 20, 0.7, 0.2, 1, 5, line);
    for (int k = 0; k < 2; ++k) {
        double ax = cx + 30 + k * 26;
        cairo_move_to(cr, ax, cy - 66);
        // The curve ends at the point the knob below is centred on; the two expressions have to
        // change together or the knob comes off its stalk.
        cairo_curve_to(cr, ax - 6, cy - 92, ax + 10, cy - 104, ax + 20 + k * 4, cy - 110 - k * 4);
        stroke(cr, line, 5);
        circle(cr, ax + 20 + k * 4, cy - 110 - k * 4, 8);
        fillStroke(cr, stripe, line, 3);
    }
    // Cheek.
    ellipse(cr, cx + 72, cy + 12, 12, 7);
    fill(cr, withAlpha(hex(0xff6a3a), 0.55));
    // Near wing in front.
    wing(10, 4, 1.05, hex(0xe6f0ff));
}

// --- Snail (faces left) ------------------------------------------------------------------------

void snail(cairo_t* cr, const FrameCtx& f) {
    const double t = f.t(), lw = 6;
    // Most of the motion hangs on this one value. The tail end at x = 200 stays put, the head
    // moves by the full amount, the front of the foot by 1.5 times as much and the shell by 0.3,
    // so the snail lengthens and shortens instead of sliding.
    const double stretch = 6 * wave(t);  // the foot stretches and gathers
    const double footY = 225;
    const Rgb skin = hex(0x8fd36a), skinDark = hex(0x62a848), line = hex(0x1e3a16);
    // Foot and head.
    auto foot = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 200, footY);
        cairo_curve_to(cr, 206, footY - 6, 200, footY - 30, 176, footY - 34);
        cairo_line_to(cr, 80 + stretch, footY - 40);
        // Neck rising to the head at the left.
        cairo_curve_to(cr, 70 + stretch, footY - 60, 74 + stretch, footY - 110, 56 + stretch, footY - 128);
        cairo_curve_to(cr, 40 + stretch, footY - 142, 14 + stretch, footY - 132, 12 + stretch, footY - 104);
        cairo_curve_to(cr, 10 + stretch, footY - 70, 14 + stretch, footY - 40, 8 + stretch * 1.5, footY - 8);
        cairo_curve_to(cr, 6 + stretch * 1.5, footY, 20, footY, 40, footY);
        cairo_close_path(cr);
    };
    // Eye stalks behind the head.
    const double sway = 5 * wave(t, 0.3);
    // The stalks go down before the head, which then covers their lower ends.
    for (int k = 0; k < 2; ++k) {
        double bx = 30 + stretch + k * 20, by = footY - 128;
        // The factors 1 and -0.6 have opposite signs, so the eyes drift apart and together: at
        // full sway one moves 5 to the right, the other 3 to the left.
        double ex = 20 + stretch + k * 34 + sway * (k ? 1 : -0.6), ey = 56 + k * 4 - 3 * wave(t, 0.1 * k);
        // The curve is stroked twice, 14 wide in the line colour and 7 wide in skin, which leaves
        // a border of 3.5 on each side. Stroking uses up the path, so it is built again, and both
        // copies must match.
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx - 2, by - 30, ex, ey + 30, ex, ey);
        stroke(cr, line, 14);
        cairo_move_to(cr, bx, by);
        cairo_curve_to(cr, bx - 2, by - 30, ex, ey + 30, ex, ey);
        stroke(cr, skin, 7);
        eye(cr, ex, ey, 15, -0.6, 0.3, -1, 4.5, line, k == 0 ? true : true);
    }
    drawCel(cr, foot, {skin, lighter(skin, 0.4), skinDark, line, lw, 5, 7});
    // Ripples on the foot.
    for (int k = 0; k < 4; ++k) {
        // Each ripple travels one spacing of 28 per cycle, so at the wrap it arrives where its
        // neighbour began: the first goes from 90 to 118, the start of the second. Another
        // distance would make the pattern jump.
        double x = 90 + k * 28 + std::fmod(t * 28, 28.0);
        cairo_move_to(cr, x, footY - 4);
        cairo_line_to(cr, x + 8, footY - 16);
    }
    stroke(cr, withAlpha(line, 0.4), 3);
    // Mouth: a cheeky grin.
    cairo_new_path(cr);
    // Angles grow clockwise on screen, since y points down, so 40 to 140 degrees is the lower part
    // of the circle, a smile. The cleared path above matters because cairo_arc draws a line from
    // any current point to its start.
    cairo_arc(cr, 26 + stretch, footY - 86, 12, rad(40), rad(140));
    stroke(cr, line, 4);
    // Shell, riding on the foot.
    const double scx = 132 + stretch * 0.3, scy = 118 + 2 * wave(t, 0.5), sr = 82;
    auto shell = [&] { ellipse(cr, scx, scy, sr, sr * 0.96); };
    drawCel(cr, shell, {hex(0xa86ae0), hex(0xc9a0f5), hex(0x7a44b8), hex(0x2a1050), lw, 8, 10});
    // Spiral.
    cairo_new_path(cr);
    // The line winds inwards for 2.6 turns. The radius would reach zero only at 5.6 pi, beyond the
    // end of the loop, so it shrinks from about 67 to about 5 and never turns negative.
    for (double a = 0; a < 5.2 * kPi; a += 0.08) {
        double r = sr * 0.82 * (1 - a / (5.6 * kPi));
        double x = scx + 4 + r * std::cos(a + kPi * 0.8), y = scy + 4 + r * std::sin(a + kPi * 0.8) * 0.96;
        if (a == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
    }
    stroke(cr, hex(0x2a1050), 6);
    // Spots of colour along the spiral.
    for (int k = 0; k < 5; ++k) {
        // The spots use the spiral's start angle and rate of shrinking on a smaller radius, so
        // they wind inwards with it. They are 1.2 radians apart, at distances from about 47 down
        // to 34.
        double a = k * 1.2 + 0.6, r = sr * 0.6 * (1 - a / (5.6 * kPi));
        circle(cr, scx + r * std::cos(a + kPi * 0.8), scy + r * std::sin(a + kPi * 0.8), 6);
        fill(cr, hex(0xffd23a));
    }
    gleam(cr, scx - 36, scy - 50, 22, 0.7);
}

// --- Turtle (faces left) -----------------------------------------------------------------------

void turtle(cairo_t* cr, const FrameCtx& f) {
    const double t = f.t(), lw = 7;
    // The absolute value gives two rises per cycle, one for each pair of legs. It is subtracted
    // from y, so the body is only ever lifted above its rest height.
    const double bob = 3 * std::fabs(wave(t));
    const Rgb skin = hex(0xa6d86a), skinDark = hex(0x78b048), line = hex(0x1e3a16);
    const double groundY = 237;
    // Legs: pairs in opposite phase; a lifted foot is off the ground.
    auto leg = [&](double x, double phase, bool back) {
        // A stubby leg swinging from the hip under the shell, its foot lifted while it swings forward.
        double s = wave(t, phase);
        // Adding a quarter turn makes this a cosine, positive just while the sine s grows and the
        // foot moves left. At t + phase = 0 the foot is 12 up and passing under the hip; at 0.25
        // it lands 16 ahead, then stays down as it slides back until 0.75.
        double lift = std::max(0.0, std::sin(2 * kPi * (t + phase) + kPi / 2)) * 12;
        double fx = x - s * 16, fy = groundY - 12 - lift;
        Rgb c = back ? skinDark : skin;
        const double hipY = 188 - bob;
        // The hip rises with the body while the foot keeps to its own track, so direction and
        // length are worked out afresh for each frame and the leg always spans the gap.
        double ang = std::atan2(fy - hipY, fx - x);
        double len = std::hypot(fx - x, fy - hipY);
        cairo_save(cr);
        cairo_translate(cr, x, hipY);
        // The rectangle is laid out along +y, which is already an angle of pi / 2, so that much is
        // taken off: a foot straight below the hip gives no rotation.
        cairo_rotate(cr, ang - kPi / 2);
        rrect(cr, -17, -6, 34, len + 6, 15);
        // The path is not part of the state that cairo saves, so the turned rectangle survives the
        // restore and can be painted here.
        cairo_restore(cr);
        fillStroke(cr, c, line, lw * 0.8);
        ellipse(cr, fx - 4, groundY - 9 - lift, 22, 10);
        fillStroke(cr, c, line, lw * 0.8);
        for (int k = 0; k < 3; ++k) {
            circle(cr, fx - 18 + k * 9, groundY - 5 - lift, 3.5);
            fill(cr, hex(0xf4f0e0));
        }
    };
    // Far legs in the dark skin go first and are covered by the shell; the near ones come last.
    // Legs at opposite corners share a phase: far front with near back, far back with near front.
    leg(150, 0.5, true);
    leg(262, 0.0, true);
    // Tail.
    poly(cr, {{284, 180 - bob}, {318, 196 - bob}, {282, 200 - bob}});
    fillStroke(cr, skin, line, lw * 0.8);
    // Head and neck, bobbing forward.
    const double hx = 72 + 5 * wave(t, 0.1), hy = 150 - bob + 3 * wave(t, 0.35);
    auto head = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 140, 186 - bob);
        cairo_curve_to(cr, 120, 180, hx + 40, hy + 34, hx + 20, hy + 36);
        cairo_curve_to(cr, hx - 30, hy + 40, hx - 46, hy + 10, hx - 40, hy - 12);
        cairo_curve_to(cr, hx - 30, hy - 46, hx + 26, hy - 50, hx + 40, hy - 20);
        cairo_curve_to(cr, hx + 56, hy - 4, 120, 130, 150, 140 - bob);
        cairo_close_path(cr);
    };
    // The neck's open end, around x = 140 to 150, lies behind the shell drawn next; the head has
    // to come first for the join to be hidden.
    drawCel(cr, head, {skin, lighter(skin, 0.4), skinDark, line, lw, 5, 6});
    eye(cr, hx - 8, hy - 14, 17, -0.7, 0.2, -1, 5, line);
    cairo_move_to(cr, hx - 42, hy + 10);
    cairo_curve_to(cr, hx - 28, hy + 20, hx - 10, hy + 20, hx + 4, hy + 16);
    stroke(cr, line, 4.5);
    ellipse(cr, hx + 14, hy + 6, 9, 6);
    fill(cr, withAlpha(hex(0xff7a5a), 0.5));
    // Shell: dome with plates, over the body box.
    const double sy = -bob;
    // Only builds the outline. It serves the fill, the clip, the shading and the final stroke, so
    // these cannot drift apart.
    auto shell = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 102, 200 + sy);
        cairo_curve_to(cr, 100, 120 + sy, 150, 92 + sy, 198, 92 + sy);
        cairo_curve_to(cr, 246, 92 + sy, 296, 120 + sy, 294, 200 + sy);
        cairo_close_path(cr);
    };
    const Rgb shellC = hex(0x4fae48), plate = hex(0x7cc858), line2 = hex(0x173a14);
    cairo_new_path(cr);
    shell();
    fill(cr, shellC);
    inside(cr, shell, [&] {
        // Centres of the plates at rest. The outer ones reach past the dome, the lowest to y = 220
        // against its edge at 200, and rely on being cut by the outline.
        const Pt plates[] = {{198, 128}, {150, 160}, {246, 160}, {198, 180}, {120, 196}, {276, 196}};
        for (auto p : plates) {
            std::vector<Pt> hexp;
            for (int k = 0; k < 6; ++k) {
                // The 30 degree offset puts a corner at the top and bottom of each hexagon; the
                // smaller vertical radius, 24 against 30, makes the plates look squat.
                double a = k * kPi / 3 + kPi / 6;
                hexp.push_back({p.x + 30 * std::cos(a), p.y + sy + 24 * std::sin(a)});
            }
            poly(cr, hexp);
            fillKeep(cr, plate);
            stroke(cr, line2, 4);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        shell();
        cairo_save(cr);
        // Points are transformed as they are added, so the second outline alone is moved. Together
        // with even-odd filling this leaves a shaded crescent on the lower right.
        cairo_translate(cr, -10, -12);
        shell();
        cairo_restore(cr);
        fill(cr, withAlpha(hex(0x1e5a1a), 0.35));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    });
    shell();
    stroke(cr, line2, lw);
    // Rim.
    rrect(cr, 96, 192 + sy, 204, 20, 10);
    fillStroke(cr, hex(0xf2c45a), line2, lw * 0.8);
    gleam(cr, 150, 112 + sy, 24, 0.6);
    // Near legs in front of the rim.
    leg(128, 0.0, false);
    leg(240, 0.5, false);
}

// --- Boar (faces left) -------------------------------------------------------------------------

void boar(cairo_t* cr, const FrameCtx& f) {
    const double t = f.t(), lw = 7;
    const double groundY = 270;
    const double bob = 7 * std::fabs(wave(t));
    const Rgb fur = hex(0x9a5e38), furDark = hex(0x6e3e22), furLight = hex(0xc0804e), line = hex(0x2a1206);
    // Gallop legs: front pair and back pair in opposite phase.
    auto leg = [&](double x, double phase, bool back) {
        double s = wave(t, phase);
        double lift = std::max(0.0, -std::cos(2 * kPi * (t + phase))) * 16;
        double fx = x - s * 24;
        Rgb c = back ? furDark : fur;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x - 14, 214 - bob);
        cairo_line_to(cr, x + 14, 214 - bob);
        cairo_line_to(cr, fx + 9, groundY - 12 - lift);
        cairo_line_to(cr, fx - 11, groundY - 12 - lift);
        cairo_close_path(cr);
        fillStroke(cr, c, line, lw * 0.8);
        rrect(cr, fx - 13, groundY - 16 - lift, 24, 16, 5);
        fillStroke(cr, hex(0x3a2418), line, lw * 0.6);
    };
    leg(110, 0.5, true);
    leg(214, 0.0, true);
    // Dust behind the back hooves.
    for (int k = 0; k < 3; ++k) {
        // Each puff runs through its life twice per cycle, a third of a life behind the next. The
        // whole number 2 is what makes it loop. As ph nears 1 the puff has grown from 8 to 22 and
        // faded to nothing, so its return from x = 300 to 250 is not seen as a jump.
        double ph = std::fmod(t * 2 + k / 3.0, 1.0);
        double x = 250 + ph * 50, r = 8 + ph * 14;
        circle(cr, x, groundY - 10 - ph * 14, r);
        fill(cr, withAlpha(hex(0xd8c8a8), 0.75 * (1 - ph)));
    }
    // Body.
    const double cy = 196 - bob;
    auto body = [&] {
        smooth(cr,
               {{60, cy - 10},
                {110, cy - 52},
                {180, cy - 58},
                {236, cy - 40},
                {256, cy},
                {236, cy + 34},
                {170, cy + 46},
                {100, cy + 40},
                {62, cy + 20}},
               true);
    };
    drawCel(cr, body, {fur, furLight, furDark, line, lw, 8, 10});
    // Bristly mane along the back.
    for (int k = 0; k < 7; ++k) {
        // The tufts follow the curve of the back: the middle one sits highest and the end ones 6
        // lower. Odd tufts are 6 taller, so the middle tip is at cy - 52 - 16 - 6 = cy - 74.
        double x = 110 + k * 18, y = cy - 52 + std::fabs(k - 3) * 2;
        poly(cr, {{x - 9, y + 8}, {x + 2, y - 16 - (k % 2) * 6}, {x + 10, y + 8}});
        fillStroke(cr, hex(0x4a2410), line, 3);
    }
    // Curly tail.
    cairo_new_path(cr);
    cairo_arc(cr, 262, cy - 16, 10, rad(90), rad(400));
    stroke(cr, line, 5);
    // Head with snout and tusks.
    const double hy = cy + 8 + 3 * wave(t, 0.2);
    auto head = [&] {
        smooth(cr,
               {{118, hy - 46},
                {80, hy - 50},
                {46, hy - 30},
                {30, hy},
                {40, hy + 30},
                {84, hy + 40},
                {120, hy + 24}},
               true);
    };
    drawCel(cr, head, {fur, furLight, furDark, line, lw, 6, 8});
    // Ear.
    poly(cr, {{92, hy - 44}, {112, hy - 74}, {118, hy - 40}});
    fillStroke(cr, furDark, line, lw * 0.7);
    auto snout = [&] { ellipse(cr, 30, hy + 8, 20, 24, -10); };
    drawCel(cr, snout, {hex(0xf0a0a0), hex(0xffc8c8), hex(0xd07a80), line, lw * 0.8, 3, 4});
    // With the 4 added below, the nostrils lie at hy - 1 and hy + 17, evenly about the snout's
    // centre at hy + 8.
    for (double dy : {-5.0, 13.0}) {
        ellipse(cr, 24, hy + 4 + dy, 4, 6);
        fill(cr, line);
    }
    // Tusk.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, 52, hy + 26);
    cairo_curve_to(cr, 38, hy + 30, 30, hy + 18, 32, hy + 2);
    cairo_curve_to(cr, 40, hy + 14, 48, hy + 18, 62, hy + 20);
    cairo_close_path(cr);
    fillStroke(cr, hex(0xfff8e8), line, 4);
    eye(cr, 72, hy - 18, 14, -0.8, 0.1, -1, 4.5, line);
    // Near legs.
    leg(90, 0.0, false);
    leg(196, 0.5, false);
}

// --- Horizontal spike (faces left) -------------------------------------------------------------

void spikeRoller(cairo_t* cr, const FrameCtx& f) {
    const double t = f.t();
    const double cx = 165, cy = 62;
    // Rolling to the left turns it anticlockwise: a quarter turn per cycle, which loops because
    // the spikes repeat every 30 degrees.
    const double turn = -90 * t;
    const Rgb steel = hex(0xc3ccd6), steelDark = hex(0x7d8896), line = hex(0x2b3039);
    // Speed streaks trailing behind (to the right).
    for (int k = 0; k < 3; ++k) {
        // Three runs per cycle, a whole number, so the streaks loop. Each slides 20 to the right
        // while it shrinks from 60 to 30 wide and fades out.
        double y = 30 + k * 30, ph = std::fmod(t * 3 + k * 0.3, 1.0);
        rrect(cr, 232 + ph * 20, y, 60 - ph * 30, 8, 4);
        fill(cr, withAlpha(hex(0xffffff), 0.7 * (1 - ph)));
    }
    circle(cr, cx, cy, 76);
    // The gradient reaches zero alpha at 76, the radius of the circle it fills, so the glow has no
    // hard rim.
    fillRadial(cr, cx, cy, 40, withAlpha(hex(0xff3a2a), 0.35), 76, withAlpha(hex(0xff3a2a), 0));
    const int n = 12;
    for (int i = 0; i < n; ++i) {
        double a = rad(turn + 360.0 * i / n);
        double ca = std::cos(a), sa = std::sin(a);
        // The base corners are about 36 from the centre, inside the core's radius of 40. The core
        // is painted afterwards and hides them, so just the points stick out.
        const double r0 = 34, r1 = 60, hw = 12;
        poly(cr, {{cx + r0 * ca - hw * sa, cy + r0 * sa + hw * ca},
                  {cx + r1 * ca, cy + r1 * sa},
                  {cx + r0 * ca + hw * sa, cy + r0 * sa - hw * ca}});
        fillKeep(cr, (i % 2) ? steel : hex(0xe6ebf0));
        stroke(cr, line, 4);
    }
    auto core = [&] { circle(cr, cx, cy, 40); };
    drawCel(cr, core, {hex(0xd8402e), hex(0xff7a5a), hex(0x9a2418), hex(0x3a0a06), 5, 6, 8});
    // Bolts turning with it.
    for (int i = 0; i < 4; ++i) {
        // Four bolts 90 degrees apart and a quarter turn per cycle: at the wrap each bolt stands
        // where its neighbour started. Another number of bolts would need another turn.
        double a = rad(turn + 45 + 90.0 * i);
        circle(cr, cx + 26 * std::cos(a), cy + 26 * std::sin(a), 5);
        fillStroke(cr, steelDark, line, 2.5);
    }
    // Angry face that stays upright.
    for (int side : {-1, 1}) {
        // The face leaves out turn, so it does not roll. side mirrors the eye shapes, but the
        // pupils below are both moved 4 to the left, which keeps the gaze on the hero.
        poly(cr, {{cx + side * 5, cy - 6},
                  {cx + side * 22, cy - 16},
                  {cx + side * 21, cy + 2},
                  {cx + side * 6, cy + 4}});
        fill(cr, hex(0xffe04a));
        circle(cr, cx + side * 14 - 4, cy - 3, 3.5);
        fill(cr, line);
    }
    poly(cr, {{cx - 14, cy + 16}, {cx - 7, cy + 11}, {cx, cy + 16}, {cx + 7, cy + 11}, {cx + 14, cy + 16}},
         false);
    stroke(cr, hex(0xffe04a), 3.5);
}

// --- Bosses ------------------------------------------------------------------------------------

// The brute: patrols the right half. Feet on row 248.
void franBoss(cairo_t* cr, const FrameCtx& f) {
    // Group 1 is the walk; any other group gives the standing pose, where step is 0 and the legs
    // keep still while bob and breath carry the motion.
    const bool walk = f.group == 1;
    const double t = f.t(), lw = 5;
    const double feetY = 248;
    const double bob = walk ? 5 * std::fabs(wave(t)) : 2 * wave(t);
    const double breath = walk ? 0 : 0.015 * wave(t);
    const Rgb skin = hex(0x8ccf6a), skinDark = hex(0x5f9e48), line = hex(0x17250f);
    const Rgb coat = hex(0x4a3a7a), coatDark = hex(0x2f2456), pants = hex(0x3a3a48);
    const double step = walk ? wave(t) : 0;
    // Legs and boots.
    for (int k = 0; k < 2; ++k) {
        double s = (k == 0 ? 1 : -1) * step;
        double x = 112 + k * 44 - s * 12;
        double lift = walk ? std::max(0.0, s) * 8 : 0;
        // The trouser leg's top follows the body and its lower end follows the boot. With bob = 5
        // and no lift it runs from 175 to 234, and the boot starts at 226, so the 8 of overlap
        // hides the join.
        rrect(cr, x - 16, 180 - bob, 32, feetY - 180 + bob - 14 - lift, 8);
        fillStroke(cr, k ? darker(pants, 0.2) : pants, line, lw);
        rrect(cr, x - 26, feetY - 22 - lift, 46, 22, 8);
        fillStroke(cr, hex(0x2a2030), line, lw);
    }
    // Back arm.
    const double swing = walk ? -step * 14 : 3 * wave(t, 0.3);
    rrect(cr, 168 + swing * 0.3, 92 - bob, 34, 92, 16);
    fillStroke(cr, coatDark, line, lw);
    circle(cr, 186 + swing, 186 - bob, 18);
    fillStroke(cr, skinDark, line, lw);
    // Torso in a patched coat.
    cairo_save(cr);
    // The origin is moved to the waist before scaling, so breathing stretches the coat upwards
    // from the belt: the shoulders, 100 above it, move by 1.5 at most. Patch, seam and belt are
    // drawn in this space and move with the cloth.
    cairo_translate(cr, 134, 186 - bob);
    cairo_scale(cr, 1, 1 + breath);
    auto torso = [&] {
        smooth(cr, {{-70, -10}, {-64, -80}, {-20, -100}, {40, -98}, {72, -70}, {70, 0}, {40, 8}, {-40, 8}},
               true);
    };
    drawCel(cr, torso, {coat, lighter(coat, 0.3), coatDark, line, lw, 6, 8});
    // Stitches and a patch.
    rrect(cr, 12, -60, 30, 26, 4);
    fillStroke(cr, hex(0x8a6a3a), line, 3);
    cairo_move_to(cr, -44, -70);
    cairo_line_to(cr, -30, -20);
    stroke(cr, line, 3);
    for (int k = 0; k < 4; ++k) {
        // Stepping 3.5 across for every 13 down keeps the stitches on the seam, which leans 14
        // over 50.
        double y = -66 + k * 13, x = -42 + k * 3.5;
        cairo_move_to(cr, x - 6, y);
        cairo_line_to(cr, x + 6, y + 2);
    }
    stroke(cr, line, 3);
    rrect(cr, -70, -8, 140, 14, 4);
    fillStroke(cr, hex(0x6a4a2a), line, 3);
    cairo_restore(cr);
    // Head: flat top, heavy brow, bolts in the neck.
    const double hx = 112, hy = 58 - bob;
    for (int side : {-1, 1}) {
        // The bolts come before the head, which covers their inner halves.
        rrect(cr, hx + side * 40 - 7, hy + 30, 14, 12, 3);
        fillStroke(cr, hex(0xb8c0cc), line, 3);
    }
    auto head = [&] { rrect(cr, hx - 40, hy - 46, 82, 90, 16); };
    drawCel(cr, head, {skin, lighter(skin, 0.35), skinDark, line, lw, 5, 6});
    rrect(cr, hx - 42, hy - 52, 86, 24, 6);
    fillStroke(cr, hex(0x2a2436), line, lw);
    for (int k = 0; k < 5; ++k) {
        // The fringe starts 6 above the lower edge of the hair slab and ends 6 below it, so the
        // teeth grow out of the slab without a gap.
        poly(cr, {{hx - 40 + k * 17, hy - 30}, {hx - 32 + k * 17, hy - 18}, {hx - 24 + k * 17, hy - 30}});
        fill(cr, hex(0x2a2436));
    }
    // Face looking left.
    eye(cr, hx - 20, hy - 4, 11, -0.7, 0.2, -1, 3.5, line);
    eye(cr, hx + 10, hy - 4, 10, -0.7, 0.2, -1, 3.5, line);
    cairo_move_to(cr, hx - 28, hy + 26);
    cairo_line_to(cr, hx + 6, hy + 24);
    stroke(cr, line, 4);
    for (int k = 0; k < 3; ++k) {
        cairo_move_to(cr, hx - 22 + k * 10, hy + 20);
        cairo_line_to(cr, hx - 22 + k * 10, hy + 30);
    }
    stroke(cr, line, 2.5);
    cairo_move_to(cr, hx + 20, hy - 26);
    cairo_line_to(cr, hx + 34, hy + 8);
    stroke(cr, line, 2.5);
    // Front arm with a big fist reaching forward.
    rrect(cr, 60 - swing * 0.3, 96 - bob, 36, 88, 16);
    fillStroke(cr, coat, line, lw);
    auto fist = [&] { circle(cr, 72 - swing, 188 - bob, 22); };
    drawCel(cr, fist, {skin, lighter(skin, 0.35), skinDark, line, lw, 3, 4});
}

// The floating head with two huge hands.
void handsBoss(cairo_t* cr, const FrameCtx& f) {
    const double t = f.t(), lw = 5;
    const double bob = 8 * wave(t);
    const Rgb body = hex(0x7a4ad8), bodyDark = hex(0x54309e), line = hex(0x1c0c3a);
    const double cx = 150, cy = 84 + bob;
    // Wispy tail down to the bottom of the body shape.
    auto tail = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - 44, cy + 20);
        // The tip's height is fixed at 158 while the rest hangs from the bobbing head, so the tail
        // stretches and shortens. The sideways waves have different phases, which makes it curl.
        cairo_curve_to(cr, cx - 30, cy + 60, cx - 10 + 8 * wave(t, 0.3), cy + 64, cx + 6 * wave(t), 158);
        cairo_curve_to(cr, cx + 20, cy + 60, cx + 40, cy + 50, cx + 44, cy + 20);
        cairo_close_path(cr);
    };
    drawCel(cr, tail, {bodyDark, body, darker(bodyDark, 0.2), line, lw, 3, 0});
    // Head: a round mask with a flame crown.
    for (int k = 0; k < 5; ++k) {
        // Phases 0.2 apart spread the five flames evenly over a cycle, so a ripple runs along the
        // crown. Even ones are 8 taller; heights range from 25 to 43.
        double x = cx - 36 + k * 18, hgt = 22 + ((k % 2) ? 8 : 16) + 5 * wave(t, k * 0.2);
        poly(cr, {{x - 10, cy - 40}, {x, cy - 40 - hgt}, {x + 10, cy - 40}});
        fillStroke(cr, hex(0xff8a2a), hex(0x7a2a06), 3);
    }
    auto head = [&] { ellipse(cr, cx, cy, 50, 46); };
    drawCel(cr, head, {body, lighter(body, 0.35), bodyDark, line, lw, 6, 7});
    eye(cr, cx - 22, cy - 6, 13, -0.7, 0.2, -1, 4, line);
    eye(cr, cx + 12, cy - 6, 12, -0.7, 0.2, -1, 4, line);
    // Grin with fangs.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - 30, cy + 16);
    cairo_curve_to(cr, cx - 16, cy + 34, cx + 12, cy + 34, cx + 24, cy + 16);
    cairo_close_path(cr);
    fillStroke(cr, hex(0x2a0a2a), line, 3);
    for (double x : {-20.0, 8.0}) {
        poly(cr, {{cx + x, cy + 18}, {cx + x + 5, cy + 28}, {cx + x + 10, cy + 18}});
        fill(cr, kWhite);
    }
    // Two huge gloved hands, opening and closing, bobbing out of phase.
    for (int side : {-1, 1}) {
        // Phases of -0.25 and 0.25 are half a cycle apart, so one hand rises as the other sinks.
        // The negated bob makes both lean against the head's movement.
        const double hx = cx + side * 92, hy = 82 - bob * 0.8 + 6 * wave(t, side * 0.25);
        // Goes from 0, closed, to 1, open; the half cycle offset has one hand closing while the
        // other opens.
        const double open = 0.5 + 0.5 * wave(t, side > 0 ? 0.5 : 0);
        cairo_save(cr);
        cairo_translate(cr, hx, hy);
        // A negative x scale mirrors the left hand, so one set of coordinates does for both and
        // each cuff faces the head.
        cairo_scale(cr, side, 1);
        auto hand = [&] {
            rrect(cr, -30, -26, 56, 52, 20);
            for (int k = 0; k < 4; ++k) {
                // The fan of fingers narrows as the hand closes: from -60 to 36 degrees when open,
                // and 0.6 of that, about -36 to 22, when closed.
                double a = rad(-60 + k * 32.0) * (0.6 + 0.4 * open);
                double fx = 22 * std::cos(a) + 6, fy = 22 * std::sin(a) - 4;
                // a is in radians, while ellipse takes its tilt in degrees, hence the conversion.
                // The tilt points each finger outwards along its own direction.
                ellipse(cr, fx + 10 * std::cos(a), fy + 10 * std::sin(a), 16, 9, a * 180 / kPi);
            }
            ellipse(cr, -8, 28, 10, 16, 30);
        };
        drawCel(cr, hand, {hex(0xffffff), hex(0xffffff), hex(0xd4daea), hex(0x1c0c3a), lw, 0, 5});
        rrect(cr, -42, -18, 16, 36, 6);
        fillStroke(cr, hex(0xff8a2a), hex(0x1c0c3a), lw * 0.8);
        cairo_restore(cr);
    }
}

// The shield warrior: hops once a second. Feet on row 165.
void shieldBoss(cairo_t* cr, const FrameCtx& f) {
    const bool moving = f.group == 1;
    const double t = f.t(), lw = 4.5;
    const double feetY = 165;
    // The max cuts off the sine's lower half: the hop takes the first half of the cycle, peaks at
    // 14 at t = 0.25, and the second half is spent on the ground.
    const double hop = moving ? 14 * std::max(0.0, std::sin(2 * kPi * t)) : 0;
    const double breath = moving ? 0 : 1.5 * wave(t);
    // Upwards is negative y. Every part adds this offset, so the whole figure leaves the ground
    // together; a new part without it would stay behind in the hop.
    const double oy = -hop;
    const Rgb armour = hex(0x9aa8bc), armourDark = hex(0x66748a), line = hex(0x1a2030);
    const Rgb cape = hex(0xd8402e);
    // Cape behind.
    poly(cr, {{150, 70 + oy}, {206, 150 + oy + 4 * wave(t, 0.2)}, {168, 156 + oy}, {138, 120 + oy}});
    fillStroke(cr, cape, line, lw);
    // Legs.
    const double tuck = moving ? hop * 0.5 : 0;
    for (int k = 0; k < 2; ++k) {
        double x = 116 + k * 30;
        rrect(cr, x - 11, 122 + oy, 22, feetY - 122 - 12 - tuck + hop * 0, 6);
        fillStroke(cr, k ? armourDark : armour, line, lw);
        rrect(cr, x - 17, feetY - 14 + oy - tuck * 0.2, 32, 14, 5);
        fillStroke(cr, hex(0x4a3a30), line, lw);
    }
    // Sword behind the body, held in the back hand.
    cairo_save(cr);
    // Puts the origin at the grip, so the sword rocks about the hand. The fist is drawn at the
    // same point after the restore and covers the grip.
    cairo_translate(cr, 182, 108 + oy);
    cairo_rotate(cr, rad(-30 + 4 * wave(t)));
    rrect(cr, -5, -80, 10, 80, 3);
    fillStroke(cr, hex(0xe6ecf4), line, 3.5);
    rrect(cr, -16, -4, 32, 8, 3);
    fillStroke(cr, hex(0xffc52e), line, 3);
    cairo_restore(cr);
    circle(cr, 182, 108 + oy, 11);
    fillStroke(cr, armourDark, line, lw);
    // Body armour.
    auto body = [&] { rrect(cr, 96, 64 + oy - breath, 84, 66 + breath, 20); };
    drawCel(cr, body, {armour, lighter(armour, 0.4), armourDark, line, lw, 5, 6});
    rrect(cr, 96, 110 + oy, 84, 12, 4);
    fillStroke(cr, hex(0x6a4a2a), line, 3);
    // Helmet with visor and plume.
    const double hx = 132, hy = 44 + oy - breath;
    // Two strokes of one curve, 18 and 11 wide, give the plume a border of 3.5. Both copies need
    // the same points. The root lies under the helmet, which is painted next.
    cairo_move_to(cr, hx + 6, hy - 26);
    cairo_curve_to(cr, hx + 30, hy - 44, hx + 56, hy - 30 + 4 * wave(t, 0.1), hx + 66,
                   hy - 10 + 4 * wave(t, 0.1));
    stroke(cr, line, 18);
    cairo_move_to(cr, hx + 6, hy - 26);
    cairo_curve_to(cr, hx + 30, hy - 44, hx + 56, hy - 30 + 4 * wave(t, 0.1), hx + 66,
                   hy - 10 + 4 * wave(t, 0.1));
    stroke(cr, cape, 11);
    auto helm = [&] { rrect(cr, hx - 30, hy - 30, 60, 56, 22); };
    drawCel(cr, helm, {armour, lighter(armour, 0.45), armourDark, line, lw, 5, 6});
    rrect(cr, hx - 32, hy - 6, 40, 14, 5);
    fillStroke(cr, hex(0x1a2030), line, 2);
    for (double x : {-24.0, -10.0}) {
        poly(cr, {{hx + x - 4, hy + 1}, {hx + x + 6, hy - 2}, {hx + x + 5, hy + 3}});
        fill(cr, hex(0xffe04a));
    }
    // The big round shield in front (left).
    const double sx = 72, sy = 100 + oy + breath * 0.5;
    auto shield = [&] { ellipse(cr, sx, sy, 38, 52); };
    drawCel(cr, shield, {hex(0x3a6ad8), hex(0x6a9af0), hex(0x2446a0), line, lw, 6, 7});
    ellipse(cr, sx, sy, 28, 40);
    stroke(cr, hex(0xffc52e), 5);
    starPath(cr, sx, sy, 16, 7, 5);
    fillStroke(cr, hex(0xffc52e), line, 2.5);
    gleam(cr, sx - 16, sy - 30, 12, 0.7);
}

// The wizard in the tall hat. Feet on row 185.
void hatBoss(cairo_t* cr, const FrameCtx& f) {
    // Group 0 is the attack here, unlike the other bosses that test for group 1. While attacking,
    // sway and shuffle are 0, so the raised wand has the attention.
    const bool attack = f.group == 0;
    const double t = f.t(), lw = 4;
    const double feetY = 185;
    const Rgb robe = hex(0x5a3ab8), robeDark = hex(0x3a2280), line = hex(0x140a30);
    const Rgb hat = hex(0x7a4ad8);
    const double sway = attack ? 0 : 3 * wave(t);
    // Feet shuffling under the robe.
    for (int k = 0; k < 2; ++k) {
        double s = attack ? 0 : (k ? -1 : 1) * 6 * wave(t);
        // The feet reach up to 171 and the robe's hem is at 175, so the robe painted next overlaps
        // their tops.
        ellipse(cr, 70 + k * 26 + s, feetY - 7, 15, 7);
        fillStroke(cr, hex(0x3a2418), line, lw * 0.8);
    }
    // Robe.
    auto robePath = [&] {
        cairo_new_sub_path(cr);
        // Shoulders and hem shift with sway while the curve's control points stay put, so the
        // robe's sides bend a little as it moves.
        cairo_move_to(cr, 54 + sway, 80);
        cairo_curve_to(cr, 40, 120, 32, 160, 28 + sway, feetY - 10);
        cairo_line_to(cr, 134 + sway, feetY - 10);
        cairo_curve_to(cr, 128, 160, 120, 120, 106 + sway, 80);
        cairo_close_path(cr);
    };
    drawCel(cr, robePath, {robe, lighter(robe, 0.3), robeDark, line, lw, 4, 6});
    for (auto p : {Pt{60, 140}, Pt{100, 120}, Pt{86, 164}}) {
        starPath(cr, p.x + sway, p.y, 7, 3, 5);
        fill(cr, hex(0xffd23a));
    }
    // Beard.
    auto beard = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 54, 74);
        // The beard's top is fixed to the face and its tip takes half the sway, so it trails the
        // robe.
        cairo_curve_to(cr, 50, 110, 66, 128, 74 + sway * 0.5, 136);
        cairo_curve_to(cr, 86, 124, 100, 108, 98, 74);
        cairo_close_path(cr);
    };
    drawCel(cr, beard, {hex(0xeef0f4), kWhite, hex(0xc8ccd8), line, lw, 0, 4});
    // Face.
    auto face = [&] { ellipse(cr, 76, 66, 24, 20); };
    drawCel(cr, face, {hex(0xf6c7a0), hex(0xffe0c8), hex(0xd8a07a), line, lw, 2, 3});
    eye(cr, 66, 62, 7, -0.7, 0, -1, 2.5, line);
    eye(cr, 84, 62, 6.5, -0.7, 0, -1, 2.5, line);
    ellipse(cr, 60, 74, 8, 6);
    fillStroke(cr, hex(0xe8947a), line, 2.5);
    // The tall hat, rising above the body box, its tip bending back.
    auto hatPath = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, 46, 50);
        // Only the tip moves; the base at y = 50 is hidden by the brim drawn over it.
        cairo_curve_to(cr, 60, 30, 70, 10, 96 + sway, 2);
        cairo_curve_to(cr, 92, 20, 100, 34, 108, 50);
        cairo_close_path(cr);
    };
    drawCel(cr, hatPath, {hat, lighter(hat, 0.35), darker(hat, 0.25), line, lw, 3, 4});
    ellipse(cr, 77, 50, 42, 9);
    fillStroke(cr, hat, line, lw);
    rrect(cr, 54, 38, 48, 9, 3);
    fillStroke(cr, hex(0xffd23a), line, 2.5);
    starPath(cr, 82, 26, 6, 2.6, 5);
    fill(cr, hex(0xffd23a));
    // Wand arm, forward; raised and charging while attacking.
    const double raise = attack ? 0.5 - 0.5 * std::cos(2 * kPi * t) : 0;
    cairo_save(cr);
    cairo_translate(cr, 50, 96);
    // The arm points along -x, so a positive angle lifts it: from 12 degrees at rest to 70 at the
    // height of the attack. Otherwise it wavers 6 degrees either way about 12.
    cairo_rotate(cr, rad(12 + 58 * raise + (attack ? 0 : 6 * wave(t))));
    rrect(cr, -44, -8, 46, 16, 8);
    fillStroke(cr, robe, line, lw);
    circle(cr, -46, 0, 8);
    fillStroke(cr, hex(0xf6c7a0), line, lw * 0.8);
    rrect(cr, -72, -3, 30, 6, 3);
    fillStroke(cr, hex(0x8a5a2a), line, 2.5);
    // The glow doubles as a charge meter, growing from 7 to 15 with raise. It is drawn in the
    // arm's space and so stays on the wand's tip.
    const double glowR = 7 + (attack ? 8 * raise : 0);
    circle(cr, -74, 0, glowR * 1.8);
    fillRadial(cr, -74, 0, 1, withAlpha(hex(0xfff0a0), 0.95), glowR * 1.8, withAlpha(hex(0xff7ad8), 0));
    sparkle(cr, -74, 0, glowR, kWhite);
    cairo_restore(cr);
}

}  // namespace

// Ties each sheet's path to the function that paints one of its frames; nothing is drawn here. A
// painter serves all groups of its sheet and tells them apart by f.group, so the group order
// behind these paths has to agree with the tests in franBoss, shieldBoss and hatBoss.
void registerCreatures(Registry& r) {
    const std::string en = "graphics/spritesheets/enemies/";
    r.sheet(en + "bird.png", bird);
    r.sheet(en + "snail.png", snail);
    r.sheet(en + "turtle.png", turtle);
    r.sheet(en + "boar.png", boar);
    r.sheet(en + "spikehorizontal.png", spikeRoller);
    const std::string bo = "graphics/spritesheets/bosses/";
    r.sheet(bo + "franboss.png", franBoss);
    r.sheet(bo + "bosshands.png", handsBoss);
    r.sheet(bo + "shieldboss.png", shieldBoss);
    r.sheet(bo + "hatboss.png", hatBoss);
}

}  // namespace artgen
