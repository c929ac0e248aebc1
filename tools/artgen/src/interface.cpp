// The pictures of the screens: splash logos, language flags, menu buttons and panels, the run's
// HUD and overlay buttons, the shop's buttons and panels, the pointing hand and the prize wheels.
// Labels are drawn by the game; none of these carries text, except the product logo.
//
// Each picture is designed in display points and drawn scaled to its file (ctx.s pixels per point).
#include "art.h"

#include <cmath>

namespace artgen {

namespace {

// Scales the context to points; returns the picture's size in points.
Pt begin(cairo_t* cr, const ImageCtx& c) {
    // The scale multiplies whatever matrix is already set, so it must run once per picture and
    // before any drawing. A file 200 pixels wide at c.s = 2 gives a width of 100 points, and every
    // length after this call is in points.
    cairo_scale(cr, c.s, c.s);
    return {c.w / c.s, c.h / c.s};
}

const Rgb kGreen = hex(0x58c645), kRed = hex(0xec4a3c), kBlue = hex(0x3a86e8), kNavy = hex(0x24386e),
          kGoldC = hex(0xf9c22e), kGoldInk = hex(0x8a4b0c);

// A plain label button: a body on a darker lip, a soft gloss across its upper half. It keeps its
// look when stretched, because nothing in it is round except the corners.
void labelButton(cairo_t* cr, double w, double h, Rgb base, bool pressed, double lw = 2.5) {
    // Pressing moves the face without resizing it: 4.5 of lip becomes 1.5 of lip plus a shift of
    // 3. With h = 60 and lw = 2.5 the face is 53 high either way, starting at 1.25 or 4.25, and
    // the lip ends at 58.75 in both. Change the lip and the shift together or the button jumps in
    // size between its two pictures. The corner radius stops growing at 16, which it reaches at h
    // = 50.
    const double lip = pressed ? 1.5 : 4.5, r = std::min(h * 0.32, 16.0);
    // Half a line width of margin keeps the outline, which straddles its path, within the picture.
    const double x = lw / 2, y = lw / 2 + (pressed ? 3 : 0);
    const double bw = w - lw, bh = h - lw - lip - (pressed ? 3 : 0);
    const Rgb body = pressed ? darker(base, 0.14) : base;
    // The full shape is painted first in the lip colour; the shorter face then covers all but a
    // strip at the bottom, and that strip is the lip.
    rrect(cr, x, y, bw, bh + lip, r);
    fillKeep(cr, darker(base, 0.35));
    stroke(cr, ink(base), lw);
    auto face = [&] { rrect(cr, x, y, bw, bh, r); };
    cairo_new_path(cr);
    face();
    fill(cr, body);
    inside(cr, face, [&] {
        rrect(cr, x + bw * 0.04, y + bh * 0.08, bw * 0.92, bh * 0.4, r * 0.7);
        fill(cr, withAlpha(kWhite, pressed ? 0.16 : 0.28));
        // The shade starts at 82% of the face and runs well past its bottom edge, relying on
        // inside() to cut it to the rounded corners.
        cairo_rectangle(cr, x, y + bh * 0.82, bw, bh);
        fill(cr, withAlpha(darker(base, 0.3), 0.35));
    });
    // The outline comes last so that the gloss and shade, which run up to the face's edge, end
    // beneath it.
    face();
    stroke(cr, ink(base), lw);
}

// A round button with a lip; the icon is drawn by the caller on the face's centre.
Pt roundButton(cairo_t* cr, double w, double h, Rgb face, Rgb lipCol, Rgb line, bool pressed, double lw) {
    // The lip grows with the button. At 100 by 100 with lw = 2.5, r is 47.5 and the lip 3.8, so
    // the face centre sits at 48.1 and the lower circle's outline ends about 0.1 inside the
    // picture. Raising the centre by half the lip keeps face and lip together in the middle.
    const double r = std::min(w, h) / 2 - lw, lip = pressed ? r * 0.03 : r * 0.08;
    const double cx = w / 2, cy = h / 2 - lip / 2 + (pressed ? r * 0.05 : 0);
    circle(cr, cx, cy + lip, r - lip * 0.2);
    fillKeep(cr, lipCol);
    stroke(cr, line, lw);
    auto f = [&] { circle(cr, cx, cy, r - lip * 0.2); };
    cairo_new_path(cr);
    f();
    fill(cr, pressed ? darker(face, 0.1) : face);
    inside(cr, f, [&] {
        ellipse(cr, cx, cy - r * 0.42, r * 0.7, r * 0.36);
        fill(cr, withAlpha(kWhite, pressed ? 0.18 : 0.35));
        // Under even-odd, two overlapping circles fill only where exactly one of them lies, which
        // leaves two thin crescents. The lower right one shades the face; the upper left one falls
        // outside the face and is cut away. The rule is context state and is set back at once,
        // because under even-odd the overlapping parts of an icon, such as the bars of a plus,
        // would cancel into holes.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        circle(cr, cx, cy, r);
        circle(cr, cx - r * 0.06, cy - r * 0.1, r);
        fill(cr, withAlpha(darker(face, 0.35), 0.45));
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    });
    f();
    stroke(cr, line, lw);
    // Callers must place the icon on this centre, not on w / 2 and h / 2, because it moves down
    // when the button is pressed.
    return {cx, cy};
}

// A rounded-square icon button (shop rows).
Pt squareButton(cairo_t* cr, double w, double h, Rgb base, bool pressed, double lw) {
    // The balance of labelButton with other numbers: a lip of 5, or a lip of 1.5 plus a shift of
    // 3.5. The face keeps the height h - lw - 5 in both states. The corner radius follows the
    // width alone.
    const double lip = pressed ? 1.5 : 5, r = w * 0.24;
    const double x = lw / 2, y = lw / 2 + (pressed ? 3.5 : 0);
    const double bw = w - lw, bh = h - lw - lip - (pressed ? 3.5 : 0);
    rrect(cr, x, y, bw, bh + lip, r);
    fillKeep(cr, darker(base, 0.35));
    stroke(cr, ink(base), lw);
    auto face = [&] { rrect(cr, x, y, bw, bh, r); };
    cairo_new_path(cr);
    face();
    fill(cr, pressed ? darker(base, 0.14) : base);
    inside(cr, face, [&] {
        rrect(cr, x + bw * 0.1, y + bh * 0.06, bw * 0.8, bh * 0.38, r * 0.6);
        fill(cr, withAlpha(kWhite, pressed ? 0.16 : 0.3));
    });
    face();
    stroke(cr, ink(base), lw);
    // The centre of the face without its lip, already shifted for the pressed state, so the icon
    // moves with the face.
    return {x + bw / 2, y + bh / 2};
}

// A white icon with a dark outline, drawn by path.
void icon(cairo_t* cr, const PathFn& path, Rgb fillCol, Rgb line, double lw) {
    // The outline is stroked at twice lw and the fill then covers its inner half, so lw shows
    // outside the shape. The fill also hides the strokes where parts of a path overlap, so an icon
    // built from several pieces reads as one silhouette. cairo_stroke clears the path, hence the
    // second call: path must do nothing but build the shape, and must build the same one each
    // time.
    cairo_new_path(cr);
    path();
    source(cr, line);
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    path();
    fill(cr, fillCol);
}

// --- Splash ------------------------------------------------------------------------------------

void studioLogo(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    // Only the horizontal centre follows the picture's size. The vertical place and the radius are
    // fixed in points, and the hills, sun and leaves hang on them.
    const double cx = s.x / 2, cy = 84, r = 76, lw = 3.5;
    // Badge: a moor under a rising sun, with brindle-striped hills. The lower band stays plain for
    // the studio name the splash writes over it.
    auto badge = [&] { circle(cr, cx, cy, r); };
    cairo_new_path(cr);
    badge();
    fill(cr, hex(0x8fd6ff));
    inside(cr, badge, [&] {
        // The sky's gradient ends at cy + 10, about where the hills begin: their crests are at cy
        // + 6 and cy + 12.
        cairo_rectangle(cr, cx - r, cy - r, 2 * r, 2 * r);
        fillVertical(cr, cy - r, hex(0x6cc4ff), cy + 10, hex(0xffe2a8));
        circle(cr, cx + 14, cy + 4, 26);
        fill(cr, hex(0xffc845));
        // Twelve rays, 30 degrees apart, from 32 to 40 points out around a sun of radius 26. Each
        // move starts a separate piece of one path, so the single stroke after the loop paints
        // them all.
        for (int k = 0; k < 12; ++k) {
            double a = rad(k * 30.0);
            cairo_move_to(cr, cx + 14 + 32 * std::cos(a), cy + 4 + 32 * std::sin(a));
            cairo_line_to(cr, cx + 14 + 40 * std::cos(a), cy + 4 + 40 * std::sin(a));
        }
        stroke(cr, hex(0xffc845), 4);
        auto hill = [&](double hx, double hy, double hw, Rgb col, Rgb stripe) {
            auto p = [&] { ellipse(cr, hx, hy, hw, 40); };
            cairo_new_path(cr);
            p();
            fill(cr, col);
            inside(cr, p, [&] {
                // Slanted stripes 6 wide every 14 points, leaving 8 of the base colour between
                // them. They lean 12 points to the right on the way down and overshoot the hill's
                // half height of 40 by 4 at both ends, so their flat ends are never seen inside
                // the ellipse.
                for (double x = hx - hw; x < hx + hw; x += 14) {
                    poly(cr, {{x, hy - 44}, {x + 6, hy - 44}, {x + 18, hy + 44}, {x + 12, hy + 44}});
                    fill(cr, stripe);
                }
            });
            p();
            stroke(cr, hex(0x3a2a1a), 2.5);
        };
        // Order matters: the second, lighter hill is painted over the first and so stands in
        // front.
        hill(cx + 40, cy + 46, 70, hex(0xc98a4a), hex(0xa86a34));
        hill(cx - 34, cy + 52, 74, hex(0xe0a45e), hex(0xb87a3e));
    });
    // Drawn after the scene so that the rim covers the edge where sky and hills are cut off.
    badge();
    stroke(cr, hex(0x3a2a1a), lw);
    circle(cr, cx, cy, r + 7);
    stroke(cr, hex(0xc98a4a), 3);
    // Little wings of leaves either side.
    for (int side : {-1, 1}) {
        for (int k = 0; k < 4; ++k) {
            // The angles run from 150 to 204 degrees, on a circle of radius 96 flattened to 0.6 of
            // its height. The first leaf lands about 83 points out and 39 below the centre, the
            // last about 88 out and 13 above. The sign of side mirrors both the place and the
            // tilt, so the two wings match.
            double a = rad(150 + k * 18.0);
            double lx = cx + side * (r + 20) * -std::cos(a), ly = cy + (r + 20) * std::sin(a) * 0.6 + 10;
            ellipse(cr, lx, ly, 11, 5, side * (30.0 + k * 12));
            fillStroke(cr, hex(0x6cbf4a), hex(0x2a5a1a), 2);
        }
    }
}

void partnerLogo(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    // The vertical centre is taken from the width, so the disc sits at the top and reaches down to
    // s.x - 2. The picture has to be at least as high as it is wide; any height beyond that stays
    // empty below the disc.
    const double cx = s.x / 2, cy = s.x / 2 + 4, r = s.x / 2 - 6, lw = 3;
    auto disc = [&] { circle(cr, cx, cy, r); };
    drawCel(cr, disc, {hex(0xff8a2a), hex(0xffb86a), hex(0xe0601a), hex(0x6a2a08), lw, 6, 8});
    // A megaphone calling to the right, with sound waves.
    cairo_save(cr);
    // The megaphone is laid out around its own origin, pointing right. The negative turn tips its
    // mouth upwards, as y grows downwards here, and the waves are drawn under the same transform
    // so they stay in line with it.
    cairo_translate(cr, cx - 8, cy);
    cairo_rotate(cr, rad(-14));
    auto horn = [&] {
        poly(cr, {{-34, -10}, {10, -34}, {10, 34}, {-34, 10}});
        rrect(cr, -46, -12, 14, 24, 4);
    };
    icon(cr, horn, kWhite, hex(0x6a2a08), 2.5);
    rrect(cr, -30, 8, 10, 22, 4);
    fillStroke(cr, kWhite, hex(0x6a2a08), 2.5);
    for (int k = 0; k < 3; ++k) {
        // cairo_arc joins itself to the current point with a straight line if there is one, so
        // each wave begins with an empty path. The radii are 16, 27 and 38 around the middle of
        // the horn's mouth.
        cairo_new_path(cr);
        cairo_arc(cr, 10, 0, 16 + k * 11, rad(-40), rad(40));
        stroke(cr, kWhite, 4.5);
    }
    // The transform must end here: the gleam is placed in the picture's own coordinates.
    cairo_restore(cr);
    gleam(cr, cx - r * 0.5, cy - r * 0.6, 14, 0.7);
}

// --- Flags -------------------------------------------------------------------------------------

void flagFrame(cairo_t* cr, double w, double h, const std::function<void()>& paint) {
    // The frame's line is 4 wide on a path inset by 3, so its outer edge stays 1 point inside the
    // picture. paint may cover the whole w by h area, since inside() cuts it to the rounded cloth.
    auto body = [&] { rrect(cr, 3, 3, w - 6, h - 6, 12); };
    inside(cr, body, [&] {
        paint();
        // Soft folds of the cloth.
        for (int k = 0; k < 4; ++k) {
            // Four folds start at 0.1, 0.35, 0.6 and 0.85 of the width. Each fades from clear to a
            // tenth opaque and back to clear, so it has no visible edge.
            double x = w * (0.1 + 0.25 * k);
            cairo_rectangle(cr, x, 0, w * 0.12, h);
            cairo_pattern_t* g = cairo_pattern_create_linear(x, 0, x + w * 0.12, 0);
            cairo_pattern_add_color_stop_rgba(g, 0, 0, 0, 0, 0);
            cairo_pattern_add_color_stop_rgba(g, 0.5, 0, 0, 0.1, 0.1);
            cairo_pattern_add_color_stop_rgba(g, 1, 0, 0, 0, 0);
            cairo_set_source(cr, g);
            cairo_fill(cr);
            // The context holds its own reference to the pattern, so this releases only the one
            // made here. Without it each fold would leak a pattern.
            cairo_pattern_destroy(g);
        }
        rrect(cr, 10, 8, w - 20, h * 0.16, 8);
        fill(cr, withAlpha(kWhite, 0.14));
    });
    body();
    stroke(cr, hex(0x2a2f45), 4);
}

void greekFlag(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y;
    const Rgb blue = hex(0x0d5eaf);
    flagFrame(cr, w, h, [&] {
        // Nine equal stripes, with even numbers blue, so the flag begins and ends on blue. Each is
        // half a point too high to hide the seam to the next, which is then painted over the
        // excess.
        const double sh = h / 9;
        for (int i = 0; i < 9; ++i) {
            cairo_rectangle(cr, 0, i * sh, w, sh + 0.5);
            fill(cr, (i % 2) ? kWhite : blue);
        }
        // The corner square is five stripes high and the cross one stripe thick, with two on
        // either side. For h = 90 the square is 50 and the arms run from 20 to 30. Both arms go
        // into one fill; they wind the same way, so their crossing stays white.
        const double cw = sh * 5;
        cairo_rectangle(cr, 0, 0, cw, cw);
        fill(cr, blue);
        cairo_rectangle(cr, 0, sh * 2, cw, sh);
        cairo_rectangle(cr, sh * 2, 0, sh, cw);
        fill(cr, kWhite);
    });
}

void englandFlag(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y;
    flagFrame(cr, w, h, [&] {
        cairo_rectangle(cr, 0, 0, w, h);
        fill(cr, kWhite);
        // The thickness comes from the height for both arms, so the cross stays even whatever the
        // width. For h = 100 the level arm runs from 40 to 60.
        const double t = h / 5;
        cairo_rectangle(cr, 0, (h - t) / 2, w, t);
        cairo_rectangle(cr, (w - t) / 2, 0, t, h);
        fill(cr, hex(0xce1124));
    });
}

// --- Menu pictures -----------------------------------------------------------------------------

void closeButton(cairo_t* cr, const ImageCtx& c, bool pressed) {
    Pt s = begin(cr, c);
    labelButton(cr, s.x, s.y, kRed, pressed);
    // labelButton returns no centre, so the face's middle is worked out here: about 2.5 above the
    // picture's middle because of the lip, and roughly on it when pressed. A change to the lip or
    // shift in labelButton has to be carried over to this line.
    const double cx = s.x / 2, cy = s.y / 2 - (pressed ? 0 : 2.5), a = s.y * 0.2;
    // The turn applies while the points are added and is undone before painting. Restoring does
    // not touch a path already built, so the cross stays at 45 degrees, and each call leaves the
    // matrix as it found it, which icon needs as it calls this twice.
    auto cross = [&] {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rad(45));
        rrect(cr, -a * 1.2, -a * 0.26, a * 2.4, a * 0.52, a * 0.2);
        rrect(cr, -a * 0.26, -a * 1.2, a * 0.52, a * 2.4, a * 0.2);
        cairo_restore(cr);
    };
    icon(cr, cross, kWhite, ink(kRed), 2.2);
}

void whiteCard(cairo_t* cr, double w, double h, double r) {
    const double lw = 2.5;
    rrect(cr, lw / 2, lw / 2, w - lw, h - lw, r);
    fillKeep(cr, hex(0xc3cfe0));
    stroke(cr, hex(0x4a5a78), lw);
    // The face is 5 points shorter than the card below it, which leaves the grey lip. For h = 100
    // the card ends at 98.75 and the face at 93.75.
    auto face = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw - 5, r); };
    cairo_new_path(cr);
    face();
    fill(cr, hex(0xffffff));
    inside(cr, face, [&] {
        cairo_rectangle(cr, 0, h * 0.55, w, h);
        fill(cr, hex(0xf1f5fb));
        // The height is h - 19, not h - 14, to allow for the lip: the inner line then keeps the
        // same 5.75 points from the face's edge on all four sides.
        rrect(cr, 7, 7, w - 14, h - 19, r * 0.7);
        stroke(cr, withAlpha(hex(0x9fb4d4), 0.6), 2);
    });
    face();
    stroke(cr, hex(0x4a5a78), lw);
}

void titleBanner(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y, lw = 2.5;
    // Swallow-tailed ends behind, then the band.
    for (int side : {-1, 1}) {
        // The tail is described once, for the right side, with x measured from the middle of the
        // banner. A scale of -1 mirrors it for the left and leaves line widths alone. For w = 300
        // it runs from 90 to 148 and the band ends at 126, so its inner part is hidden behind the
        // band, which has to be painted later.
        cairo_save(cr);
        cairo_translate(cr, w / 2, 0);
        cairo_scale(cr, side, 1);
        poly(cr, {{w * 0.3, h * 0.26},
                  {w / 2 - 2, h * 0.26},
                  {w / 2 - 16, h * 0.55},
                  {w / 2 - 2, h * 0.86},
                  {w * 0.3, h * 0.86}});
        fillKeep(cr, hex(0x1f2f78));
        stroke(cr, hex(0x0c1236), lw);
        cairo_restore(cr);
    }
    auto band = [&] { rrect(cr, w * 0.08, h * 0.08, w * 0.84, h * 0.72, 10); };
    drawShaded(
        cr, band, hex(0x3550b8), [&] { cairo_rectangle(cr, 0, 0, w, h * 0.3); }, hex(0x4a68d0),
        [&] { cairo_rectangle(cr, 0, h * 0.62, w, h); }, hex(0x2a3f9a), hex(0x0c1236), lw);
    rrect(cr, w * 0.08 + 5, h * 0.08 + 5, w * 0.84 - 10, h * 0.72 - 10, 7);
    stroke(cr, hex(0xffcc4a), 2);
    // The stars stand at the middle of the band's height: 0.08 plus half of 0.72 is 0.44.
    for (double x : {w * 0.14, w * 0.86}) {
        starPath(cr, x, h * 0.44, 6, 2.6, 5);
        fill(cr, hex(0xffd84a));
    }
}

void resultWindow(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y, lw = 3;
    rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 26);
    fillKeep(cr, hex(0xf3a21e));
    stroke(cr, hex(0x5a2a06), lw);
    // The window is built from the outside in, each layer covering the middle of the one before:
    // the dark gold body, a lighter gold from 6 points in, and the blue field from 14 points in.
    rrect(cr, 6, 6, w - 12, h - 12, 21);
    fill(cr, hex(0xffd050));
    auto body = [&] { rrect(cr, 14, 14, w - 28, h - 28, 16); };
    drawShaded(
        cr, body, hex(0x2d4796), [&] { cairo_rectangle(cr, 0, 0, w, h * 0.35); }, hex(0x3a58ac),
        [&] { cairo_rectangle(cr, 0, h * 0.78, w, h); }, hex(0x233a80), hex(0x5a2a06), 2.5);
    // Rivets in the frame's corners.
    for (auto p : {Pt{10, 10}, Pt{w - 10, 10}, Pt{10, h - 10}, Pt{w - 10, h - 10}}) {
        // Ten points in is midway across the light gold strip, which runs from 6 to 14.
        circle(cr, p.x, p.y, 3.5);
        fillStroke(cr, hex(0xfff0b0), hex(0x5a2a06), 1.5);
    }
}

void productLogo(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y;
    // A burst behind the words.
    cairo_save(cr);
    // The star is squashed to 0.55 of its height while its path is built, and the scale is undone
    // before the stroke. Stroked under the scale, the outline would be thinner on level edges than
    // on upright ones.
    cairo_translate(cr, w / 2, h * 0.52);
    cairo_scale(cr, 1.0, 0.55);
    starPath(cr, 0, 0, w * 0.5, w * 0.4, 16, 0, 0.25);
    cairo_restore(cr);
    fillKeep(cr, hex(0x3a86e8));
    stroke(cr, hex(0x14305e), 3);
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.52);
    cairo_scale(cr, 1.0, 0.55);
    starPath(cr, 0, 0, w * 0.42, w * 0.34, 16, 0, 0.25);
    cairo_restore(cr);
    fill(cr, hex(0x5aa8f5));
    // Speed streaks on the left.
    for (int k = 0; k < 3; ++k) {
        // Each streak starts 6 points further right and is 8 shorter than the one above, so the
        // right ends fall at 44, 42 and 40.
        double y = h * (0.3 + 0.2 * k);
        rrect(cr, 4 + k * 6, y, 40 - k * 8, 6, 3);
        fill(cr, withAlpha(kWhite, 0.9));
    }
    TextStyle t;
    t.family = "Roboto Black";
    t.italic = true;
    t.size = 64;
    t.fill = hex(0xffd23a);
    t.outline = hex(0x2a1a4a);
    t.outlineWidth = 10;
    textCentred(cr, "Zinnoa", w / 2 + 6, h * 0.36, t);
    // The second word reuses the style: fill, size and outline colour change, while the family,
    // slant and outline width carry over. A setting added for the first word reaches this one too
    // unless it is reset here.
    t.fill = hex(0xffffff);
    t.size = 58;
    t.outline = hex(0xd8361c);
    textCentred(cr, "Run", w / 2 + 20, h * 0.76, t);
    // A gleam on the first letter.
    sparkle(cr, w * 0.2, h * 0.16, 9, kWhite);
    sparkle(cr, w * 0.88, h * 0.7, 7, kWhite);
}

void siblingIcon(cairo_t* cr, const ImageCtx& c) {
    // The sibling game climbs skywards: a striped hot-air balloon among clouds.
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y;
    auto tile = [&] { rrect(cr, 2, 2, w - 4, h - 4, 14); };
    cairo_new_path(cr);
    tile();
    fill(cr, hex(0x6cc8ff));
    inside(cr, tile, [&] {
        cairo_rectangle(cr, 0, 0, w, h);
        fillVertical(cr, 0, hex(0x3a8ef0), h, hex(0xb8ecff));
        for (auto p : {Pt{w * 0.06, h * 0.84}, Pt{w * 0.66, h * 0.9}, Pt{w * 0.72, h * 0.3}}) {
            // The three puffs of a cloud go into one fill. Filled one by one, the slightly clear
            // white would show denser where they overlap.
            circle(cr, p.x, p.y, 7);
            circle(cr, p.x + 8, p.y - 3, 9);
            circle(cr, p.x + 16, p.y + 1, 6);
            fill(cr, withAlpha(kWhite, 0.95));
        }
        // Everything in the balloon is measured in r, so it can be moved or resized from this
        // line.
        const double cx = w * 0.46, cy = h * 0.38, r = w * 0.26;
        // Ropes and basket.
        cairo_move_to(cr, cx - r * 0.55, cy + r * 0.8);
        cairo_line_to(cr, cx - r * 0.25, cy + r * 1.55);
        cairo_move_to(cr, cx + r * 0.55, cy + r * 0.8);
        cairo_line_to(cr, cx + r * 0.25, cy + r * 1.55);
        stroke(cr, hex(0x5a3a1a), 1.5);
        // The ropes end at 1.55 r, just below the basket's top edge at 1.5 r, and begin behind the
        // envelope. Painting the basket and then the envelope over them hides both ends.
        rrect(cr, cx - r * 0.3, cy + r * 1.5, r * 0.6, r * 0.42, 2);
        fillStroke(cr, hex(0xc8843a), hex(0x5a3a1a), 1.8);
        auto envelope = [&] {
            cairo_new_sub_path(cr);
            // An arc from 150 to 30 degrees runs on through 390, so it sweeps 240 degrees over the
            // top. It ends at 0.866 r across and 0.5 r down, where the first curve takes over, and
            // the last curve returns to the mirrored point where the arc began.
            cairo_arc(cr, cx, cy, r, rad(150), rad(30));
            cairo_curve_to(cr, cx + r * 0.8, cy + r * 0.8, cx + r * 0.35, cy + r * 0.9, cx + r * 0.25,
                           cy + r * 1.1);
            cairo_line_to(cr, cx - r * 0.25, cy + r * 1.1);
            cairo_curve_to(cr, cx - r * 0.35, cy + r * 0.9, cx - r * 0.8, cy + r * 0.8, cx - r * 0.866,
                           cy + r * 0.5);
            cairo_close_path(cr);
        };
        cairo_new_path(cr);
        envelope();
        fill(cr, hex(0xf2453a));
        inside(cr, envelope, [&] {
            for (int k = -1; k <= 1; k += 2) {
                // The stripes are taller than the balloon and are cut to it by inside(). The loop
                // draws the two gold ones at the sides; the white one in the middle follows
                // separately.
                ellipse(cr, cx + k * r * 0.62, cy + r * 0.2, r * 0.22, r * 1.3);
                fill(cr, hex(0xffd23a));
            }
            ellipse(cr, cx, cy + r * 0.2, r * 0.22, r * 1.3);
            fill(cr, kWhite);
            // The smaller circle lies wholly within the larger, so even-odd fills the area between
            // them. The larger covers the whole envelope, and as the smaller is shifted up and to
            // the left, the shade falls on the right and lower parts.
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            circle(cr, cx, cy, r * 1.5);
            circle(cr, cx - r * 0.12, cy - r * 0.12, r * 1.1);
            fill(cr, withAlpha(hex(0x6a1030), 0.25));
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        });
        envelope();
        stroke(cr, hex(0x4a0a10), 2.2);
        ellipse(cr, cx - r * 0.45, cy - r * 0.45, r * 0.18, r * 0.1, -40);
        fill(cr, withAlpha(kWhite, 0.85));
    });
    tile();
    stroke(cr, hex(0x14305e), 3);
}

// --- HUD and overlays --------------------------------------------------------------------------

void pauseButton(cairo_t* cr, const ImageCtx& c, bool pressed) {
    Pt s = begin(cr, c);
    Pt m = roundButton(cr, s.x, s.y, hex(0x3a86e8), hex(0x1f5aa8), hex(0x0f2a5a), pressed, 2.5);
    const double bw = s.x * 0.11, bh = s.y * 0.34;
    auto bars = [&] {
        // The bars run from -1.6 to -0.6 and from 0.6 to 1.6 bar widths around the centre, so the
        // gap of 1.2 widths is in the middle.
        rrect(cr, m.x - bw * 1.6, m.y - bh / 2, bw, bh, bw * 0.35);
        rrect(cr, m.x + bw * 0.6, m.y - bh / 2, bw, bh, bw * 0.35);
    };
    icon(cr, bars, kWhite, hex(0x0f2a5a), 1.6);
}

void housePath(cairo_t* cr, double cx, double cy, double s) {
    // Builds the path without painting, as icon needs. The doorway is a notch in the outline, not
    // a hole, so it does not depend on the fill rule.
    poly(cr, {{cx, cy - s * 0.62},
              {cx + s * 0.62, cy - s * 0.02},
              {cx + s * 0.44, cy - s * 0.02},
              {cx + s * 0.44, cy + s * 0.5},
              {cx + s * 0.12, cy + s * 0.5},
              {cx + s * 0.12, cy + s * 0.16},
              {cx - s * 0.12, cy + s * 0.16},
              {cx - s * 0.12, cy + s * 0.5},
              {cx - s * 0.44, cy + s * 0.5},
              {cx - s * 0.44, cy - s * 0.02},
              {cx - s * 0.62, cy - s * 0.02}});
    // The chimney's foot is at -0.26 s, while the roof at its right edge is at about -0.27 s, so
    // it sinks into the roof along its whole width and leaves no gap.
    rrect(cr, cx + s * 0.22, cy - s * 0.56, s * 0.14, s * 0.3, 2);
}

void whiteRound(cairo_t* cr, const ImageCtx& c, bool pressed, int which) {
    Pt s = begin(cr, c);
    // The line width is a share of the picture's width, so buttons of different sizes keep the
    // same look.
    const double lw = s.x * 0.022;
    Pt m = roundButton(cr, s.x, s.y, hex(0xffffff), hex(0xb6c4d8), hex(0x34425e), pressed, lw);
    const double k = s.x * 0.5;
    // The numbers follow the order of the names in registerInterface: 0 is the house, 1 the play
    // triangle, and any other value gives the heart. Reorder one list and the pictures end up
    // under the wrong names.
    if (which == 0) {
        icon(
            cr, [&] { housePath(cr, m.x, m.y + k * 0.02, k); }, hex(0x2f7be0), hex(0x14305e), lw * 0.9);
    } else if (which == 1) {
        auto tri = [&] {
            // The point reaches further right than the back edge does left, which brings the
            // triangle's centre of mass within about 0.03 k of the button's centre.
            poly(cr, {{m.x - k * 0.3, m.y - k * 0.5}, {m.x + k * 0.5, m.y}, {m.x - k * 0.3, m.y + k * 0.5}});
        };
        icon(cr, tri, hex(0x45c44a), hex(0x1a5a1c), lw * 0.9);
    } else {
        drawHeart(cr, m.x, m.y + k * 0.04, k * 1.05, k * 0.95, lw * 0.9);
    }
}

void starButton(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    Pt m = roundButton(cr, s.x, s.y, hex(0x8a4fe0), hex(0x5a2aa8), hex(0x24104e), false, 2.5);
    drawStar(cr, m.x, m.y + 1.5, s.x * 0.3, 2, false);
}

void arrowButton(cairo_t* cr, const ImageCtx& c) {
    // Symmetric about its horizontal axis: it is also shown mirrored and turned a quarter.
    Pt s = begin(cr, c);
    const double cx = s.x / 2, cy = s.y / 2, r = s.x / 2 - 3;
    circle(cr, cx, cy, r);
    fillRadial(cr, cx, cy, r * 0.2, hex(0x4a9af5), r, hex(0x1f5ab8));
    // The circle is traced again for each paint, since the fill before it has used up the path.
    circle(cr, cx, cy, r);
    stroke(cr, hex(0x0f2a5a), 3);
    circle(cr, cx, cy, r - 6);
    stroke(cr, withAlpha(kWhite, 0.85), 4);
    auto arrow = [&] {
        // Each point above the axis has a twin below it at the same x, which keeps the arrow
        // usable when mirrored; keep the pairs when changing a number.
        const double a = r * 0.5;
        poly(cr, {{cx - a * 0.9, cy - a * 0.3},
                  {cx + a * 0.05, cy - a * 0.3},
                  {cx + a * 0.05, cy - a * 0.8},
                  {cx + a * 1.0, cy},
                  {cx + a * 0.05, cy + a * 0.8},
                  {cx + a * 0.05, cy + a * 0.3},
                  {cx - a * 0.9, cy + a * 0.3}});
    };
    icon(cr, arrow, kWhite, hex(0x0f2a5a), 2.5);
}

void actionButton(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double cx = s.x / 2, cy = s.y / 2, r = s.x / 2 - 3;
    circle(cr, cx, cy, r);
    fillRadial(cr, cx, cy, r * 0.2, hex(0xff9a4a), r, hex(0xd8501a));
    circle(cr, cx, cy, r);
    stroke(cr, hex(0x5a1a06), 3);
    circle(cr, cx, cy, r - 6);
    stroke(cr, withAlpha(kWhite, 0.85), 4);
    drawDrumstick(cr, cx, cy, r * 1.25, 2.5, false);
    // Motion marks: it is thrown.
    for (int k = 0; k < 3; ++k) {
        // The marks lie at 150, 172 and 194 degrees, to the left of the drumstick, so it seems to
        // fly to the right.
        double a = rad(150 + k * 22.0);
        cairo_move_to(cr, cx + r * 0.58 * std::cos(a), cy + r * 0.58 * std::sin(a));
        cairo_line_to(cr, cx + r * 0.76 * std::cos(a), cy + r * 0.76 * std::sin(a));
    }
    stroke(cr, kWhite, 4);
}

void levelBox(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y, lw = 2.5;
    rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 16);
    fillKeep(cr, hex(0x173a7a));
    stroke(cr, hex(0x0a1a3a), lw);
    // The face stops 6 points short of the box below it, and the strip left showing is the lip.
    auto face = [&] { rrect(cr, lw / 2, lw / 2, w - lw, h - lw - 6, 16); };
    drawShaded(
        cr, face, hex(0x2a62c0), [&] { cairo_rectangle(cr, 0, 0, w, h * 0.22); }, hex(0x3d7ad8),
        [&] { cairo_rectangle(cr, 0, h * 0.72, w, h); }, hex(0x2152a8), hex(0x0a1a3a), lw);
    // The height allows for the lip: the line stays 6.75 points inside the face at top and bottom
    // alike.
    rrect(cr, 8, 8, w - 16, h - 22, 11);
    stroke(cr, withAlpha(hex(0x8fc0ff), 0.7), 2);
    for (auto p : {Pt{13, 13}, Pt{w - 13, 13}, Pt{13, h - 19}, Pt{w - 13, h - 19}}) {
        // The dots sit 5 points inside the pale line on both axes, which is why the lower pair
        // uses h - 19 where the upper uses 13.
        circle(cr, p.x, p.y, 2.6);
        fill(cr, hex(0xffd84a));
    }
}

void tablePanel(cairo_t* cr, const ImageCtx& c) {
    // Plain body and a rounded frame: the panel is stretched to the screen's width.
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y, lw = 4;
    rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 30);
    fillKeep(cr, hex(0x1d2f66));
    stroke(cr, hex(0x0a1230), lw);
    auto body = [&] { rrect(cr, 12, 12, w - 24, h - 24, 22); };
    cairo_new_path(cr);
    body();
    // The colour changes only from top to bottom, so widening the panel leaves the shading as it
    // is. The gradient's ends match the body's edges at 12 and h - 12.
    fillVertical(cr, 12, hex(0x3a5aa8), h - 12, hex(0x2c4790));
    body();
    stroke(cr, withAlpha(hex(0x8fb4ff), 0.6), 2.5);
    rrect(cr, 7, 7, w - 14, h - 14, 26);
    stroke(cr, withAlpha(hex(0x5a7ad0), 0.8), 2);
}

void ribbon(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y, lw = 2.5;
    const Rgb red = hex(0xe8403a), redDark = hex(0xa82420), line = hex(0x4a0a08);
    for (int side : {-1, 1}) {
        // As in titleBanner, one tail is drawn for the right with x from the middle and mirrored
        // for the left. It starts at 0.34 w and the band ends at 0.38 w, so the join is covered
        // once the band is painted.
        cairo_save(cr);
        cairo_translate(cr, w / 2, 0);
        cairo_scale(cr, side, 1);
        // Tail end and its fold.
        poly(cr, {{w * 0.34, h * 0.3},
                  {w / 2 - 2, h * 0.3},
                  {w / 2 - 20, h * 0.56},
                  {w / 2 - 2, h * 0.84},
                  {w * 0.34, h * 0.84}});
        fillKeep(cr, redDark);
        stroke(cr, line, lw);
        // The fold starts at 0.68 h, the height of the band's lower corner, so the ribbon seems to
        // turn behind itself there.
        poly(cr, {{w * 0.34, h * 0.68}, {w * 0.42, h * 0.84}, {w * 0.34, h * 0.84}});
        fillKeep(cr, hex(0x6a1010));
        stroke(cr, line, lw);
        cairo_restore(cr);
    }
    auto band = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, w * 0.12, h * 0.08);
        // Both edges bow upwards by the same amount: the top goes from 0.08 h at the ends to 0.02
        // h in the middle, the bottom from 0.68 h to 0.62 h. The band therefore keeps a height of
        // 0.6 h throughout.
        cairo_curve_to(cr, w * 0.35, h * 0.0, w * 0.65, h * 0.0, w * 0.88, h * 0.08);
        cairo_line_to(cr, w * 0.88, h * 0.68);
        cairo_curve_to(cr, w * 0.65, h * 0.6, w * 0.35, h * 0.6, w * 0.12, h * 0.68);
        cairo_close_path(cr);
    };
    drawShaded(
        cr, band, red, [&] { cairo_rectangle(cr, 0, 0, w, h * 0.2); }, hex(0xff6a5a),
        [&] { cairo_rectangle(cr, 0, h * 0.52, w, h); }, hex(0xc8302a), line, lw);
}

void speechBubble(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, lw = 3.5;
    auto path = [&] {
        // Body centred 20 points above the picture's centre; tail to the lower left.
        const double bx = 8, by = 6, bw = w - 16, bh = 170;
        // Both control points of each corner curve lie on the corner itself, which makes it
        // squarer than a circle: the middle of the curve is 6 points from either edge, where an
        // arc of radius 48 would be about 14.
        const double r = 48;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, bx + r, by);
        cairo_line_to(cr, bx + bw - r, by);
        cairo_curve_to(cr, bx + bw, by, bx + bw, by, bx + bw, by + r);
        cairo_line_to(cr, bx + bw, by + bh - r);
        cairo_curve_to(cr, bx + bw, by + bh, bx + bw, by + bh, bx + bw - r, by + bh);
        // The tail interrupts the bottom edge, which is walked from right to left: it leaves at bx
        // + 104, reaches its tip at bx + 18, 40 points below the body, and comes back at bx + 56.
        // The tip is at y = 216, so the height needed is fixed and does not follow s.y.
        cairo_line_to(cr, bx + 104, by + bh);
        cairo_curve_to(cr, bx + 80, by + bh + 20, bx + 50, by + bh + 34, bx + 18, by + bh + 40);
        cairo_curve_to(cr, bx + 38, by + bh + 22, bx + 50, by + bh + 10, bx + 56, by + bh);
        cairo_line_to(cr, bx + r, by + bh);
        cairo_curve_to(cr, bx, by + bh, bx, by + bh, bx, by + bh - r);
        cairo_line_to(cr, bx, by + r);
        cairo_curve_to(cr, bx, by, bx, by, bx + r, by);
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    path();
    fill(cr, kWhite);
    inside(cr, path, [&] {
        // The shade covers the last 26 points of the body, which ends at 176, and the whole tail.
        cairo_rectangle(cr, 0, 150, w, 100);
        fill(cr, hex(0xeaf0f8));
    });
    path();
    stroke(cr, hex(0x1a1a24), lw);
}

void getButton(cairo_t* cr, const ImageCtx& c, bool pressed) {
    Pt s = begin(cr, c);
    Pt m = squareButton(cr, s.x, s.y, kGreen, pressed, 2.5);
    // Both are half measures. On a button 60 wide each bar is 31.2 long and 10.2 thick.
    const double a = s.x * 0.26, t = s.x * 0.085;
    auto plus = [&] {
        rrect(cr, m.x - a, m.y - t, 2 * a, 2 * t, t * 0.5);
        rrect(cr, m.x - t, m.y - a, 2 * t, 2 * a, t * 0.5);
    };
    icon(cr, plus, kWhite, ink(kGreen), 1.8);
}

void activeButton(cairo_t* cr, const ImageCtx& c, bool pressed) {
    Pt s = begin(cr, c);
    Pt m = squareButton(cr, s.x, s.y, kBlue, pressed, 2.5);
    const double a = s.x * 0.26;
    auto check = [&] {
        cairo_move_to(cr, m.x - a * 0.95, m.y);
        cairo_line_to(cr, m.x - a * 0.25, m.y + a * 0.7);
        cairo_line_to(cr, m.x + a * 1.0, m.y - a * 0.65);
    };
    // The tick is an open line with no area to fill, so icon does not suit it. It is stroked twice
    // instead, and the wider dark stroke shows as a rim of 0.035 of the width on either side of
    // the white one.
    cairo_new_path(cr);
    check();
    stroke(cr, ink(kBlue), s.x * 0.2);
    check();
    stroke(cr, kWhite, s.x * 0.13);
}

void currencyPanel(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double w = s.x, h = s.y, lw = 3;
    rrect(cr, lw / 2, lw / 2, w - lw, h - lw, 24);
    fillKeep(cr, hex(0xf3a21e));
    stroke(cr, hex(0x5a2a06), lw);
    auto body = [&] { rrect(cr, 8, 8, w - 16, h - 16, 18); };
    cairo_new_path(cr);
    body();
    fillVertical(cr, 8, hex(0x2c4796), h - 8, hex(0x1d3270));
    body();
    stroke(cr, hex(0x5a2a06), 2);
    // The gloss covers the upper 40% of the space left by 14-point margins at top and bottom.
    rrect(cr, 16, 14, w - 32, (h - 28) * 0.4, 10);
    fill(cr, withAlpha(kWhite, 0.1));
}

// --- Pointing hand -----------------------------------------------------------------------------

void pointingHand(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double lw = 3;
    const Rgb glove = kWhite, shade = hex(0xdde4ee), line = hex(0x1e2433);
    cairo_save(cr);
    // Drawn pointing straight up, then turned so the finger points up and to the left.
    cairo_translate(cr, s.x * 0.6, s.y * 0.62);
    // A negative angle turns to the left here. The parts below are placed around a point in the
    // palm, with the fingertip 64 points straight above it.
    cairo_rotate(cr, rad(-32));
    auto outline = [&] {
        rrect(cr, -10, -64, 19, 70, 9.5);  // index finger
        rrect(cr, -20, -12, 50, 46, 16);   // palm
        rrect(cr, 6, -18, 14, 22, 7);      // curled fingers
        rrect(cr, 18, -14, 13, 22, 6.5);
        rrect(cr, 27, -8, 11, 20, 5.5);
        ellipse(cr, -22, 8, 9, 16, -25);  // thumb
    };
    cairo_new_path(cr);
    // The same method as icon: a double-width stroke, then a fill over its inner half. It joins
    // the overlapping fingers, palm and thumb into one glove, which is why the seams between the
    // fingers have to be drawn in again afterwards.
    outline();
    source(cr, line);
    cairo_set_line_width(cr, lw * 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    outline();
    fill(cr, glove);
    inside(cr, outline, [&] {
        // The rectangle shades everything right of x = 12 in the hand's own turned coordinates, so
        // the shadow's edge runs parallel to the finger.
        cairo_rectangle(cr, 12, -70, 40, 120);
        fill(cr, shade);
    });
    // Seams between the fingers and the knuckle lines.
    for (double x : {8.5, 20.0, 29.0}) {
        cairo_move_to(cr, x + 3, -4);
        cairo_line_to(cr, x + 3, 4);
    }
    stroke(cr, withAlpha(line, 0.8), 2);
    cairo_move_to(cr, -7, -30);
    cairo_line_to(cr, 4, -30);
    stroke(cr, withAlpha(line, 0.5), 1.8);
    // Cuff.
    rrect(cr, -18, 32, 46, 16, 6);
    fillStroke(cr, hex(0x5aa8f5), line, lw);
    // With the transform gone, the fingertip is worked out by hand: turning (0, -64) by -32
    // degrees gives about (-33.9, -54.3) from the hand's origin, plus a nudge of 2 to the left.
    // The origin, the angle and the finger's length are repeated there and must change together
    // with the ones above.
    cairo_restore(cr);
    // Motion lines around the fingertip.
    const Pt tip{s.x * 0.6 + 64 * std::sin(rad(-32)) - 2, s.y * 0.62 - 64 * std::cos(rad(-32))};
    for (int k = 0; k < 3; ++k) {
        double a = rad(-150 + k * 40.0);
        cairo_move_to(cr, tip.x + 14 * std::cos(a), tip.y + 14 * std::sin(a));
        cairo_line_to(cr, tip.x + 24 * std::cos(a), tip.y + 24 * std::sin(a));
    }
    stroke(cr, hex(0xffd23a), 4);
}

// --- Prize wheels ------------------------------------------------------------------------------

const Rgb kSectors[] = {hex(0xf2453a), hex(0xffc52e), hex(0x3a8ef0), hex(0x4cc44a),
                        hex(0xff8a26), hex(0x9a5ae0), hex(0x2ec6d6), hex(0xf26aa8)};

// Sectors clockwise from 12 o'clock; a boundary lies on the 12 o'clock line.
void sectors(cairo_t* cr, double cx, double cy, double r, double lw) {
    for (int i = 0; i < 8; ++i) {
        // Angles grow clockwise because y points down, and -90 is 12 o'clock. Sector 0 thus runs
        // from -90 to -45 degrees, just right of the top. The count of 8 must match kSectors.
        double a0 = rad(-90 + 45.0 * i), a1 = rad(-90 + 45.0 * (i + 1));
        cairo_move_to(cr, cx, cy);
        cairo_arc(cr, cx, cy, r, a0, a1);
        cairo_close_path(cr);
        fill(cr, kSectors[i]);
        // A lighter band near the rim.
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, r, a0, a1);
        // Going back along the inner arc in the opposite direction closes the band between 0.84 r
        // and r; an ordinary arc would go the long way round.
        cairo_arc_negative(cr, cx, cy, r * 0.84, a1, a0);
        cairo_close_path(cr);
        fill(cr, withAlpha(kWhite, 0.18));
    }
    // The dividing lines wait until all sectors are filled, otherwise each sector would paint over
    // half of the line it shares with the one before.
    for (int i = 0; i < 8; ++i) {
        double a = rad(-90 + 45.0 * i);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    stroke(cr, kWhite, lw * 1.4);
    circle(cr, cx, cy, r);
    stroke(cr, hex(0x2a1a3a), lw);
}

void prizeWheel(cairo_t* cr, const ImageCtx& c) {
    Pt s = begin(cr, c);
    const double cx = s.x / 2, cy = s.y / 2, r = s.x / 2 - 2, lw = 3;
    sectors(cr, cx, cy, r, lw);
    // The prizes, read clockwise from 12 o'clock; the number's foot points to the hub.
    const int prizes[] = {100, 125, 75, 250, 50, 25, 300, 150};
    TextStyle t;
    t.family = "Roboto Black";
    t.size = 40;
    t.fill = kWhite;
    t.outline = hex(0x2a1a3a);
    t.outlineWidth = 6;
    for (int i = 0; i < 8; ++i) {
        // The middle of sector i. Adding 90 turns it into a rotation from upright: 22.5 degrees
        // for the first prize, 67.5 for the next. The text is then always written straight above
        // the hub at 0.64 r, and the restore keeps the turns from adding up.
        double mid = -90 + 45.0 * i + 22.5;
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, rad(mid + 90));
        textCentred(cr, std::to_string(prizes[i]), 0, -r * 0.64, t);
        cairo_restore(cr);
    }
    // Studs on the rim and the hub.
    for (int i = 0; i < 16; ++i) {
        // With 16 studs at 22.5 degrees, even ones fall on the sector boundaries and odd ones on
        // the middles.
        double a = rad(-90 + 22.5 * i);
        circle(cr, cx + (r - 9) * std::cos(a), cy + (r - 9) * std::sin(a), 3.2);
        fill(cr, withAlpha(kWhite, 0.9));
    }
    // Painted after the sectors, the hub covers the point where the dividing lines meet.
    auto hub = [&] { circle(cr, cx, cy, 34); };
    drawCel(cr, hub, {hex(0xffffff), hex(0xffffff), hex(0xc9d3e0), hex(0x2a1a3a), lw, 0, 4});
    starPath(cr, cx, cy, 20, 9, 5, 0, 0.2);
    fillStroke(cr, hex(0xffd23a), hex(0x9a4a08), 2);
}

// The frame ring around the wheel with its pointer at the top. Transparent inside.
void pointerRing(cairo_t* cr, const ImageCtx& c, bool crystal) {
    Pt s = begin(cr, c);
    // The radii are fixed in points and do not follow the picture's size; the pointer below is
    // measured from them as well.
    const double cx = s.x / 2, cy = s.y / 2, r0 = 192, r1 = 238, lw = 3.5;
    const Rgb a = crystal ? hex(0x6fd8ff) : hex(0xffd23a), b = crystal ? hex(0x1f7ad0) : hex(0xe08a14);
    const Rgb line = crystal ? hex(0x0c2e5a) : hex(0x5a2a06);
    // The inner circle runs against the outer one, so their windings cancel and the middle stays
    // unpainted. Starting a new sub-path stops cairo_arc_negative from drawing a line across from
    // the outer circle.
    auto ring = [&] {
        circle(cr, cx, cy, r1);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, r0, 0, -2 * kPi);
        cairo_close_path(cr);
    };
    cairo_new_path(cr);
    ring();
    cairo_pattern_t* g = cairo_pattern_create_linear(cx - r1, cy - r1, cx + r1, cy + r1);
    cairo_pattern_add_color_stop_rgb(g, 0, lighter(a, 0.4).r, lighter(a, 0.4).g, lighter(a, 0.4).b);
    cairo_pattern_add_color_stop_rgb(g, 0.5, a.r, a.g, a.b);
    cairo_pattern_add_color_stop_rgb(g, 1, b.r, b.g, b.b);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // cairo_fill has cleared the path, so the ring is built again for its outline.
    ring();
    stroke(cr, line, lw);
    circle(cr, cx, cy, (r0 + r1) / 2);
    stroke(cr, withAlpha(b, 0.6), 2);
    // Lights (or gems) around the ring.
    for (int i = 0; i < 20; ++i) {
        // The extra 9 degrees puts 12 o'clock between two lights, where the pointer is painted
        // over the ring. As 20 is even, the two bulb colours alternate all the way round without
        // two alike meeting.
        double ang = rad(-90 + 18.0 * i + 9);
        double x = cx + (r0 + r1) / 2 * std::cos(ang), y = cy + (r0 + r1) / 2 * std::sin(ang);
        if (crystal) {
            drawDiamond(cr, x, y, 14, 16, 1.5);
        } else {
            circle(cr, x, y, 8);
            fillRadial(cr, x, y, 1, hex(0xffffff), 8, (i % 2) ? hex(0xfff0a0) : hex(0xff7a4a));
            circle(cr, x, y, 8);
            stroke(cr, line, 2);
        }
    }
    // The pointer at 12 o'clock, its tip reaching into the wheel.
    const double top = cy - r1 + 12, tipY = cy - r0 + 44;
    // The tip is at cy - 148, 44 points inside the ring's opening, and the head rises to cy - 246,
    // 8 beyond the ring. The last two curves mirror the first two in reverse order, so a change on
    // one side needs its twin on the other.
    auto pointer = [&] {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, tipY);
        cairo_curve_to(cr, cx - 18, tipY - 36, cx - 44, top + 40, cx - 44, top + 18);
        cairo_curve_to(cr, cx - 44, top - 8, cx - 22, top - 20, cx, top - 20);
        cairo_curve_to(cr, cx + 22, top - 20, cx + 44, top - 8, cx + 44, top + 18);
        cairo_curve_to(cr, cx + 44, top + 40, cx + 18, tipY - 36, cx, tipY);
        cairo_close_path(cr);
    };
    const Rgb pc = crystal ? hex(0x44c8f6) : hex(0xf2453a);
    drawCel(cr, pointer, {pc, lighter(pc, 0.4), darker(pc, 0.3), line, lw, 5, 6});
    if (crystal) {
        drawDiamond(cr, cx, top + 10, 34, 36, 2);
    } else {
        circle(cr, cx, top + 10, 15);
        fillStroke(cr, hex(0xffd23a), line, 2.5);
        gleam(cr, cx - 5, top + 4, 8, 0.9);
    }
}

void miniWheel(cairo_t* cr, const ImageCtx& c, bool diamonds) {
    Pt s = begin(cr, c);
    // All sizes are shares of the picture, unlike in pointerRing. The centre is lowered by 3% to
    // make room for the pointer: in a square picture it starts at 0.09 of the height and its tip,
    // at 0.23, reaches just past the ring's inner edge at about 0.19.
    const double cx = s.x / 2, cy = s.y / 2 + s.y * 0.03, r = s.x * 0.4, lw = s.x * 0.02;
    const Rgb ringC = diamonds ? hex(0x44c8f6) : hex(0xffc52e),
              line = diamonds ? hex(0x0c2e5a) : hex(0x5a2a06);
    // The wheel's radius equals the ring's inner radius, so the ring painted next meets it without
    // a gap and covers the outer half of its rim line.
    sectors(cr, cx, cy, r * 0.86, lw);
    auto ring = [&] {
        circle(cr, cx, cy, r);
        cairo_new_sub_path(cr);
        cairo_arc_negative(cr, cx, cy, r * 0.86, 0, -2 * kPi);
        cairo_close_path(cr);
    };
    drawCel(cr, ring, {ringC, lighter(ringC, 0.4), darker(ringC, 0.3), line, lw, s.x * 0.01, s.x * 0.015});
    for (int i = 0; i < 8; ++i) {
        double a = rad(-90 + 45.0 * i + 22.5);
        circle(cr, cx + r * 0.93 * std::cos(a), cy + r * 0.93 * std::sin(a), s.x * 0.016);
        fill(cr, kWhite);
    }
    // drawDiamond is given a full width and height, drawCoinFace two radii, so 0.62 r and 0.3 r
    // come out at nearly the same size.
    if (diamonds) drawDiamond(cr, cx, cy, r * 0.62, r * 0.62, lw * 0.7);
    else drawCoinFace(cr, cx, cy, r * 0.3, r * 0.3, lw * 0.7);
    // Pointer.
    const double top = cy - r - s.y * 0.04;
    poly(cr, {{cx - s.x * 0.08, top}, {cx + s.x * 0.08, top}, {cx, top + s.y * 0.14}});
    fillStroke(cr, diamonds ? hex(0x1f7ad0) : hex(0xf2453a), line, lw);
    sparkle(cr, cx + r * 0.9, cy - r * 0.9, s.x * 0.07, kWhite);
}

}  // namespace

void registerInterface(Registry& r) {
    r.image("graphics/intro/brindlemoorstudio.png", studioLogo);
    r.image("graphics/intro/quenmarrowadvertising.png", partnerLogo);
    r.image("graphics/flags/greeceflag.png", greekFlag);
    r.image("graphics/flags/englandflag.png", englandFlag);

    const std::string mg = "graphics/menugfx/";
    // Makes a drawing function for one colour and state. Both values are captured by copy, because
    // the parameters are gone by the time the returned function runs.
    auto button = [](Rgb base, bool pressed) {
        return [base, pressed](cairo_t* cr, const ImageCtx& c) {
            Pt s = begin(cr, c);
            labelButton(cr, s.x, s.y, base, pressed);
        };
    };
    // The pressed picture of a pair has an f added to its name here, and Over in the ui folder.
    // The several plain buttons share one routine and take their size from the context.
    r.image(mg + "greenBtn.png", button(kGreen, false));
    r.image(mg + "greenBtnf.png", button(kGreen, true));
    r.image(mg + "close.png", [](cairo_t* cr, const ImageCtx& c) { closeButton(cr, c, false); });
    r.image(mg + "closef.png", [](cairo_t* cr, const ImageCtx& c) { closeButton(cr, c, true); });
    r.image(mg + "greenButton.png", button(kGreen, false));
    r.image(mg + "redButton.png", button(kRed, false));
    r.image(mg + "blueButton.png", button(kBlue, false));
    r.image(mg + "whiteLargeButton.png", [](cairo_t* cr, const ImageCtx& c) {
        Pt s = begin(cr, c);
        whiteCard(cr, s.x, s.y, 18);
    });
    r.image(mg + "whiteButton.png", [](cairo_t* cr, const ImageCtx& c) {
        Pt s = begin(cr, c);
        whiteCard(cr, s.x, s.y, 16);
    });
    r.image(mg + "banner01.png", titleBanner);
    r.image(mg + "window01.png", resultWindow);
    r.image(mg + "zinnoarunlogo.png", productLogo);
    r.image(mg + "zinnoask.png", siblingIcon);

    const std::string ui = "graphics/ui/";
    r.image(ui + "heart.png", [](cairo_t* cr, const ImageCtx& c) {
        Pt s = begin(cr, c);
        drawHeart(cr, s.x / 2, s.y / 2 + 0.5, s.x - 4, s.y - 4, 1.8);
    });
    r.image(ui + "coin.png", [](cairo_t* cr, const ImageCtx& c) {
        // This picture and the next two skip begin(), so they are drawn in the file's pixels: the
        // margins and line widths here do not grow with c.s.
        drawCoinFace(cr, c.w / 2, c.h / 2, c.w / 2 - 5, c.h / 2 - 5, 5);
    });
    r.image(ui + "fragment.png", [](cairo_t* cr, const ImageCtx& c) {
        drawDiamond(cr, c.w / 2, c.h / 2, c.w - 10, c.h * 0.86, 5);
    });
    r.image(ui + "throwed.png",
            [](cairo_t* cr, const ImageCtx& c) { drawDrumstick(cr, c.w / 2, c.h / 2, c.w * 0.8, 3, false); });
    r.image(ui + "pauseButton.png", [](cairo_t* cr, const ImageCtx& c) { pauseButton(cr, c, false); });
    r.image(ui + "pauseButtonOver.png", [](cairo_t* cr, const ImageCtx& c) { pauseButton(cr, c, true); });
    const char* names[] = {"Home", "Play", "Heart"};
    // k is captured by copy and becomes whiteRound's choice of icon, so the order of the names
    // decides which picture goes into which file.
    for (int k = 0; k < 3; ++k) {
        r.image(ui + "whiteButton" + names[k] + ".png",
                [k](cairo_t* cr, const ImageCtx& c) { whiteRound(cr, c, false, k); });
        r.image(ui + "whiteButton" + names[k] + "Over.png",
                [k](cairo_t* cr, const ImageCtx& c) { whiteRound(cr, c, true, k); });
    }
    r.image(ui + "buttonStar.png", starButton);
    r.image(ui + "buttonRight.png", arrowButton);
    r.image(ui + "buttonAction.png", actionButton);
    r.image(ui + "levelbox.png", levelBox);
    r.image(ui + "bgtable.png", tablePanel);
    r.image(ui + "titleribbon.png", ribbon);
    r.image(ui + "bubble02.png", speechBubble);
    r.image(ui + "getBtn.png", [](cairo_t* cr, const ImageCtx& c) { getButton(cr, c, false); });
    r.image(ui + "getBtnOver.png", [](cairo_t* cr, const ImageCtx& c) { getButton(cr, c, true); });
    r.image(ui + "activeBtn.png", [](cairo_t* cr, const ImageCtx& c) { activeButton(cr, c, false); });
    r.image(ui + "activeBtnOver.png", [](cairo_t* cr, const ImageCtx& c) { activeButton(cr, c, true); });
    r.image(ui + "poweruptable.png", currencyPanel);

    r.image("graphics/gestures/handgesture04.png", pointingHand);

    const std::string fw = "graphics/fortunewheel/";
    r.image(fw + "wheel_imagemenu.png", prizeWheel);
    // The flag picks the look: false gives the gold ring with bulbs, true the blue one set with
    // diamonds. The two small wheels below use theirs in the same way, with a coin or a diamond at
    // the hub.
    r.image(fw + "pointerm.png", [](cairo_t* cr, const ImageCtx& c) { pointerRing(cr, c, false); });
    r.image(fw + "pointeri.png", [](cairo_t* cr, const ImageCtx& c) { pointerRing(cr, c, true); });
    r.image(fw + "wheel_imagemenut.png", [](cairo_t* cr, const ImageCtx& c) { miniWheel(cr, c, false); });
    r.image(fw + "wheel_imageitems.png", [](cairo_t* cr, const ImageCtx& c) { miniWheel(cr, c, true); });
}

}  // namespace artgen
