// The laboratory machines of the intro: bubbling tubes, turning gears, a blinking computer, a
// monitor with scrolling data and a thermometer. The intro loads them as sheets; each loops.
#include "art.h"

#include <cmath>

namespace artgen {

namespace {

const Rgb kMetal = hex(0x8e98a8), kMetalLight = hex(0xc8d0dc), kMetalDark = hex(0x5a6478),
          kLine = hex(0x1c2030);

// Motion comes from t, the position in the cycle. The steps paint from back to front: glass,
// liquid with bubbles and shine, outline, caps, then the pipe. Moving a step changes what covers
// what.
void tube(cairo_t* cr, const FrameCtx& f, Rgb liquid) {
    const double w = f.w, h = f.h, t = f.t(), lw = 5;
    const double gx = w * 0.18, gw = w * 0.64, top = h * 0.1, bot = h * 0.9;
    // Glass.
    auto glass = [&] { rrect(cr, gx, top, gw, bot - top, gw / 2); };
    cairo_new_path(cr);
    glass();
    fill(cr, withAlpha(hex(0xdff4ff), 0.45));
    // The liquid's rectangles have square corners and the full glass width, so they rely on
    // inside() to keep them to the rounded outline.
    inside(cr, glass, [&] {
        // The surface sways by one whole sine period per cycle, so it ends where it began. At h =
        // 200 the glass runs from 20 to 180 and the surface moves 3.2 pixels either way around y =
        // 64.8.
        const double level = top + (bot - top) * (0.28 + 0.02 * std::sin(2 * kPi * t));
        cairo_rectangle(cr, gx, level, gw, bot - level);
        fillVertical(cr, level, lighter(liquid, 0.25), bot, darker(liquid, 0.25));
        cairo_rectangle(cr, gx, level, gw, 8);
        fill(cr, withAlpha(lighter(liquid, 0.6), 0.9));
        // Bubbles rising; each loops once per cycle.
        Rng rng(hashOf(f.path));
        // The generator is seeded from the sheet's path anew for each frame, so a bubble keeps its
        // column, radius and offset throughout the sheet, while the green and blue tubes differ.
        // The three draws must stay in this order and number, or the bubbles after them change
        // too.
        for (int k = 0; k < 9; ++k) {
            double x = gx + gw * rng.range(0.2, 0.8), r = rng.range(5, 12), off = rng.uni();
            // The fraction runs from 0 at the bottom to just under 1 at the surface, then wraps.
            // With off = 0.75 a bubble starts three quarters up and is back at the bottom at t =
            // 0.25.
            double y = bot - std::fmod(t + off, 1.0) * (bot - level);
            circle(cr, x + 4 * std::sin(6 * (t + off)), y, r);
            fillStroke(cr, withAlpha(lighter(liquid, 0.6), 0.8), withAlpha(kWhite, 0.9), 2);
        }
        rrect(cr, gx + gw * 0.16, top + 20, gw * 0.12, bot - top - 40, gw * 0.06);
        fill(cr, withAlpha(kWhite, 0.6));
    });
    // Stroked after the contents, because half of the line lies inside the glass and the liquid
    // would cover it.
    glass();
    stroke(cr, kLine, lw);
    // Caps.
    for (double y : {top - 6, bot - 18}) {
        // Each cap is 24 high and reaches 6 past its end of the glass: top - 6 to top + 18, and
        // bot - 18 to bot + 6.
        auto cap = [&] { rrect(cr, gx - 12, y, gw + 24, 24, 8); };
        drawCel(cr, cap, {kMetal, kMetalLight, kMetalDark, kLine, lw, 3, 4});
    }
    rrect(cr, w / 2 - 8, 0, 16, top, 4);
    fillStroke(cr, kMetalDark, kLine, 3);
}

void gear(cairo_t* cr, const FrameCtx& f, int teeth, Rgb c) {
    const double cx = f.w / 2, cy = f.h / 2, r = f.w * 0.46, lw = 4;
    // Two teeth further per cycle; the teeth repeat, so the loop is seamless.
    const double turn = 2.0 * 360.0 / teeth * f.t();
    std::vector<Pt> pts;
    for (int i = 0; i < teeth; ++i) {
        const double a = rad(turn) + 2 * kPi * i / teeth, d = 2 * kPi / teeth;
        const double ri = r * 0.8;
        // Four points make a tooth: foot, two tip corners, foot. They sit at 0, 0.18, 0.5 and 0.68
        // of the pitch, and the last 0.32 is the gap. With 12 teeth the tip spans 5.4 to 15
        // degrees and the gap starts at 20.4.
        pts.push_back({cx + ri * std::cos(a), cy + ri * std::sin(a)});
        pts.push_back({cx + r * std::cos(a + d * 0.18), cy + r * std::sin(a + d * 0.18)});
        pts.push_back({cx + r * std::cos(a + d * 0.5), cy + r * std::sin(a + d * 0.5)});
        pts.push_back({cx + ri * std::cos(a + d * 0.68), cy + ri * std::sin(a + d * 0.68)});
    }
    auto body = [&] { poly(cr, pts); };
    drawCel(cr, body, {c, lighter(c, 0.35), darker(c, 0.3), kLine, lw, 3, 4});
    for (int i = 0; i < 5; ++i) {
        double a = rad(turn + 72.0 * i);
        circle(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), r * 0.12);
        fillStroke(cr, darker(c, 0.4), kLine, 2.5);
    }
    circle(cr, cx, cy, r * 0.22);
    fillStroke(cr, kMetalLight, kLine, lw);
    circle(cr, cx, cy, r * 0.08);
    fill(cr, kLine);
}

// Lights, slots and grille use fixed pixel offsets, with only the widths following w, so another
// frame size needs new numbers here.
void computer(cairo_t* cr, const FrameCtx& f) {
    const double w = f.w, h = f.h, lw = 4;
    auto box = [&] { rrect(cr, 4, 4, w - 8, h - 8, 8); };
    drawCel(cr, box, {hex(0xdfe4ec), kWhite, hex(0xb0b8c8), kLine, lw, 4, 6});
    for (int k = 0; k < 2; ++k) {
        rrect(cr, 16, 18 + k * 18, w - 32, 11, 3);
        fillStroke(cr, hex(0x5a6478), kLine, 2);
    }
    // Lights blink in a running pattern.
    const Rgb on[] = {hex(0x5af06a), hex(0xffd23a), hex(0xff5a4a), hex(0x4ab0ff)};
    for (int k = 0; k < 8; ++k) {
        // A light is on for 3 frames of 7, and each starts two frames after the one before: light
        // 0 is lit in frames 0 to 2, light 1 in 2 to 4. The pattern repeats after 7 frames.
        bool lit = ((f.index + k * 5) % 7) < 3;
        double x = 20 + (k % 4) * 20, y = 70 + (k / 4) * 18;
        circle(cr, x, y, 5);
        fillStroke(cr, lit ? on[k % 4] : hex(0x3a3f4c), kLine, 2);
    }
    for (int k = 0; k < 5; ++k) {
        cairo_move_to(cr, 18, 108 + k * 7);
        cairo_line_to(cr, w - 18, 108 + k * 7);
    }
    stroke(cr, hex(0x8e98a8), 2.5);
}

void monitor(cairo_t* cr, const FrameCtx& f) {
    const double w = f.w, h = f.h, lw = 4;
    auto frame = [&] { rrect(cr, 3, 3, w - 6, h - 6, 12); };
    drawCel(cr, frame, {hex(0x3a4154), hex(0x5a6478), hex(0x262b38), kLine, lw, 3, 4});
    auto screen = [&] { rrect(cr, 14, 12, w - 28, h - 24, 6); };
    cairo_new_path(cr);
    screen();
    fill(cr, hex(0x0d2a3a));
    inside(cr, screen, [&] {
        // Lines of data scroll up by one line per frame of the cycle.
        const double lineH = 9;
        const double off = f.t() * lineH * f.groupCount;
        // The fixed seed gives the same line lengths in every frame; otherwise the text would
        // flicker instead of scroll. groupCount must be at least 1, as it is a divisor below.
        Rng rng(hashOf("monitor data"));
        std::vector<double> lens;
        const int lines = f.groupCount;
        for (int i = 0; i < lines; ++i) lens.push_back(rng.range(0.2, 0.9));
        // The 14 extra rows repeat the start of the list, so the screen stays filled while the
        // first rows leave at the top. Even just before the shift wraps, the last row is still
        // below y = 133; a much taller screen needs more rows.
        for (int i = 0; i < lines + 14; ++i) {
            double y = 16 + i * lineH - std::fmod(off, lineH * lines);
            double len = lens[static_cast<size_t>(i % lines)];
            rrect(cr, 22, y, (w * 0.45) * len, 4, 2);
            fill(cr, hex(0x5af0a0));
        }
        // A graph on the right.
        cairo_new_path(cr);
        for (int i = 0; i <= 40; ++i) {
            double x = w * 0.6 + i * (w * 0.33) / 40;
            // The sine moves through one full period per cycle and so closes the loop. The cosine
            // does not depend on time: it is a fixed envelope that the wave runs through.
            double y = h / 2 + 26 * std::sin(i * 0.45 + 2 * kPi * f.t()) * std::cos(i * 0.13);
            if (i == 0) cairo_move_to(cr, x, y);
            else cairo_line_to(cr, x, y);
        }
        stroke(cr, hex(0xffd23a), 3);
        cairo_rectangle(cr, 14, 12, w, (h - 24) * 0.4);
        fill(cr, withAlpha(kWhite, 0.06));
    });
    screen();
    stroke(cr, kLine, 3);
}

void thermometer(cairo_t* cr, const FrameCtx& f) {
    const double w = f.w, h = f.h, lw = 4;
    const double cx = w / 2, top = 12, bulbY = h - 30, bulbR = 22;
    auto board = [&] { rrect(cr, 6, 4, w - 12, h - 8, 14); };
    drawCel(cr, board, {hex(0xf2ead8), kWhite, hex(0xd8ccb0), kLine, lw, 3, 4});
    auto glass = [&] {
        rrect(cr, cx - 11, top, 22, bulbY - top, 11);
        circle(cr, cx, bulbY, bulbR);
    };
    cairo_new_path(cr);
    glass();
    fill(cr, hex(0xffffff));
    // The level rises and falls once per cycle.
    const double level = 0.5 - 0.38 * std::cos(2 * kPi * f.t());
    const double y = bulbY - (bulbY - top - 14) * level;
    inside(cr, glass, [&] {
        cairo_rectangle(cr, cx - 6, y, 12, bulbY - y);
        fill(cr, hex(0xee3a2e));
        circle(cr, cx, bulbY, bulbR - 6);
        fill(cr, hex(0xee3a2e));
    });
    glass();
    stroke(cr, kLine, lw);
    for (int k = 0; k < 8; ++k) {
        // Eight ticks have seven gaps, hence the 7: they run from top + 16 to bulbY - 24, with the
        // even ones longer.
        double ty = top + 16 + k * (bulbY - top - 40) / 7;
        cairo_move_to(cr, cx + 16, ty);
        cairo_line_to(cr, cx + (k % 2 ? 24 : 30), ty);
    }
    stroke(cr, kLine, 2.5);
    gleam(cr, cx - 8, bulbY - 8, 8, 0.8);
}

}  // namespace

// Each path must match a manifest entry exactly, since main() compares both sides and stops on a
// difference. For the tubes the path is also the seed of the bubbles, so renaming a sheet
// rearranges them.
void registerMachines(Registry& r) {
    const std::string in = "graphics/intro/spritesheets/";
    r.sheet(in + "tubegreen.png", [](cairo_t* cr, const FrameCtx& f) { tube(cr, f, hex(0x5ad84a)); });
    r.sheet(in + "tubeblue.png", [](cairo_t* cr, const FrameCtx& f) { tube(cr, f, hex(0x3a9af0)); });
    r.sheet(in + "gearone.png", [](cairo_t* cr, const FrameCtx& f) { gear(cr, f, 12, hex(0xf2a23a)); });
    r.sheet(in + "geartwo.png", [](cairo_t* cr, const FrameCtx& f) { gear(cr, f, 9, hex(0x8e98a8)); });
    r.sheet(in + "computer.png", computer);
    r.sheet(in + "monitor.png", monitor);
    r.sheet(in + "termo.png", thermometer);
}

}  // namespace artgen
