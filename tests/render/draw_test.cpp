// What reaches the pixels: the letter-box, alpha down the tree, mirroring, rotation about the
// anchor, child order, shapes, clipping and the placeholder for a missing image.
#include <gtest/gtest.h>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

const Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1};
// Images are smoothed when scaled: a quadrant's colour is exact only near its middle.
const float kSmooth = 0.1f;

class DrawTest : public RenderTest {
protected:
    // A 2 × 2 quadrant image: red, blue over green, white.
    std::string quadrants() {
        writePNG(res / "quad.png", 2, 2, [](int x, int y) {
            static const Uint32 c[2][2] = {{0xffff0000u, 0xff0000ffu}, {0xff00ff00u, 0xffffffffu}};
            return c[y][x];
        });
        return "quad.png";
    }
    RectRef rect(Group* parent, double x, double y, double w, double h, Color fill) {
        auto r = newRect(parent, w, h);
        r->setPosition(x, y);
        r->fill = fill;
        return r;
    }
};

struct LetterboxCase {
    int w, h;
    int x0, x1, y0, y1;  // the design area in pixels
};

TEST_F(DrawTest, TheDesignAreaIsCentredAndTheBandsAreDrawn) {
    for (LetterboxCase c :
         {LetterboxCase{960, 640, 0, 960, 0, 640}, LetterboxCase{1920, 960, 240, 1680, 0, 960},
          LetterboxCase{1200, 1000, 0, 1200, 100, 900}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        start(c.w, c.h);
        rect(nullptr, 480, 320, 960, 640, kRed);     // the design area
        rect(nullptr, -200, 320, 400, 640, kBlue);   // the left band
        rect(nullptr, 480, -200, 960, 400, kGreen);  // the top band
        auto shot = res / "shot.png";
        ASSERT_TRUE(engine->screenshot(shot));
        SDL_Surface* saved = IMG_Load(shot.c_str());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->w, c.w);
        EXPECT_EQ(saved->h, c.h);
        SDL_FreeSurface(saved);

        int midX = (c.x0 + c.x1) / 2, midY = (c.y0 + c.y1) / 2;
        EXPECT_TRUE(near(px(c.x0 + 1, c.y0 + 1), kRed));
        EXPECT_TRUE(near(px(c.x1 - 2, c.y1 - 2), kRed));
        EXPECT_TRUE(near(at(1, 1), kRed));
        EXPECT_TRUE(near(at(958, 638), kRed));
        if (c.x0 > 0) {
            EXPECT_TRUE(near(px(c.x0 - 2, midY), kBlue));
            EXPECT_TRUE(near(px(1, midY), kBlue));
            EXPECT_TRUE(dark(px(c.x1 + 1, midY)));  // the right band: nothing there, black
        }
        if (c.y0 > 0) {
            EXPECT_TRUE(near(px(midX, c.y0 - 2), kGreen));
            EXPECT_TRUE(dark(px(midX, c.y1 + 1)));
        }
        const ScreenMetrics& m = engine->screen();
        EXPECT_DOUBLE_EQ(m.scale, double(c.x1 - c.x0) / 960);
    }
}

TEST_F(DrawTest, AlphaMultipliesDownTheTree) {
    start();
    writePNG(res / "white.png", 4, 4, [](int, int) { return 0xffffffffu; });
    struct Case {
        float outer, inner, own;
        bool hidden;
        int want;  // grey level on black
    };
    const Case cases[] = {{1, 1, 1, false, 255},         {0.5f, 1, 1, false, 128}, {0.5f, 0.5f, 1, false, 64},
                          {0.5f, 0.5f, 0.5f, false, 32}, {0, 1, 1, false, 0},      {1, 1, 1, true, 0}};
    int i = 0;
    std::vector<std::pair<double, int>> checks;
    for (const Case& c : cases) {
        auto outer = newGroup(nullptr);
        outer->alpha = c.outer;
        outer->isVisible = !c.hidden;
        auto inner = newGroup(outer.get());
        inner->alpha = c.inner;
        double x = 60 + 140 * i++;
        rect(inner.get(), x, 200, 100, 100, kWhite)->alpha = c.own;
        auto img = newImageRect(inner.get(), "white.png", 100, 100);
        img->setPosition(x, 400);
        img->alpha = c.own;
        checks.push_back({x, c.want});
    }
    draw();
    for (auto [x, want] : checks) {
        for (double y : {200.0, 400.0}) {
            Color got = at(x, y);
            EXPECT_NEAR(got.r * 255, want, 2) << "at " << x << "," << y;
            EXPECT_NEAR(got.b * 255, want, 2) << "at " << x << "," << y;
        }
    }
}

TEST_F(DrawTest, NegativeScaleMirrorsAboutTheAnchor) {
    start();
    std::string q = quadrants();
    struct Case {
        double sx, sy;
        Color tl, tr, bl, br;
    };
    const Case cases[] = {{3, 3, kRed, kBlue, kGreen, kWhite},
                          {-3, 3, kBlue, kRed, kWhite, kGreen},
                          {3, -3, kGreen, kWhite, kRed, kBlue},
                          {-3, -3, kWhite, kGreen, kBlue, kRed}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.sx) + " " + std::to_string(c.sy));
        auto img = newImageRect(nullptr, q, 40, 40);
        img->setPosition(480, 320);
        img->xScale = c.sx;
        img->yScale = c.sy;
        draw();
        EXPECT_TRUE(near(at(450, 290), c.tl, kSmooth));
        EXPECT_TRUE(near(at(510, 290), c.tr, kSmooth));
        EXPECT_TRUE(near(at(450, 350), c.bl, kSmooth));
        EXPECT_TRUE(near(at(510, 350), c.br, kSmooth));
        img->removeSelf();
    }
    // Mirrored about a left-edge anchor, the image lies to the left of its position.
    auto img = newImageRect(nullptr, q, 40, 40);
    img->anchorX = 0;
    img->setPosition(480, 320);
    img->xScale = -1;
    draw();
    EXPECT_TRUE(near(at(450, 310), kBlue, kSmooth));
    EXPECT_TRUE(near(at(470, 310), kRed, kSmooth));
    EXPECT_TRUE(dark(at(490, 310)));
}

TEST_F(DrawTest, RotationTurnsAboutTheAnchor) {
    start();
    // A bar anchored at its left end, turned a quarter clockwise, hangs down from its position.
    auto bar = rect(nullptr, 480, 320, 100, 20, kGreen);
    bar->anchorX = 0;
    bar->rotation = 90;
    // An image turned a quarter: its top-left quadrant goes to the top right.
    auto img = newImageRect(nullptr, quadrants(), 40, 40);
    img->setPosition(200, 200);
    img->rotation = 90;
    // Skew (a turned child in an unevenly scaled group) still draws the image.
    auto g = newGroup(nullptr);
    g->setPosition(750, 450);
    g->xScale = 2;
    auto skewed = newImageRect(g.get(), "quad.png", 40, 40);
    skewed->rotation = 45;
    draw();
    EXPECT_TRUE(near(at(480, 410), kGreen));
    EXPECT_TRUE(near(at(480, 330), kGreen));
    EXPECT_TRUE(dark(at(560, 320)));
    EXPECT_TRUE(dark(at(470, 320 - 15)));
    EXPECT_TRUE(near(at(190, 190), kGreen, kSmooth));  // bottom-left came to the top left
    EXPECT_TRUE(near(at(210, 190), kRed, kSmooth));
    EXPECT_TRUE(near(at(210, 210), kBlue, kSmooth));
    EXPECT_TRUE(near(at(190, 210), kWhite, kSmooth));
    EXPECT_FALSE(dark(at(750, 450 - 10)));
    EXPECT_TRUE(dark(at(750 - 70, 450 - 25)));
}

TEST_F(DrawTest, LaterChildrenAreDrawnAboveAndReinsertionMovesToTheTop) {
    start();
    auto g = newGroup(nullptr);
    auto a = rect(g.get(), 480, 320, 200, 200, kRed);
    auto b = rect(g.get(), 500, 320, 200, 200, kBlue);
    draw();
    EXPECT_TRUE(near(at(480, 320), kBlue));
    g->insert(a);
    draw();
    EXPECT_TRUE(near(at(480, 320), kRed));
    g->insertAt(0, a);
    draw();
    EXPECT_TRUE(near(at(480, 320), kBlue));
    // A group drawn later covers everything of an earlier one.
    auto top = newGroup(nullptr);
    rect(top.get(), 480, 320, 50, 50, kGreen);
    draw();
    EXPECT_TRUE(near(at(480, 320), kGreen));
    top->removeSelf();
    draw();
    EXPECT_TRUE(near(at(480, 320), kBlue));
}

TEST_F(DrawTest, ShapesFillAndStroke) {
    start();
    // The settings frame: 300 × 150, corner radius 10, stroke 6.
    auto frame = newRoundedRect(nullptr, 300, 150, 10);
    frame->setPosition(480, 200);
    frame->fill = kWhite;
    frame->stroke = kRed;
    frame->strokeWidth = 6;
    auto box = newRect(nullptr, 200, 100);
    box->setPosition(480, 450);
    box->fill = kBlue;
    box->stroke = kGreen;
    box->strokeWidth = 4;
    auto ball = newCircle(nullptr, 40);
    ball->setPosition(150, 450);
    ball->fill = kGreen;
    auto bar = newRect(nullptr, 300, 20);  // a health bar, shortened later
    bar->anchorX = 0;
    bar->setPosition(650, 600);
    bar->fill = kRed;
    draw();
    EXPECT_TRUE(near(at(480, 200), kWhite));
    EXPECT_TRUE(near(at(330, 200), kRed));    // on the left edge
    EXPECT_TRUE(near(at(328, 200), kRed));    // half the stroke lies outside
    EXPECT_TRUE(near(at(334, 200), kWhite));  // and half inside
    EXPECT_TRUE(dark(at(325, 200)));
    EXPECT_TRUE(dark(at(329, 123)));  // outside the rounded corner
    EXPECT_TRUE(near(at(480, 450), kBlue));
    EXPECT_TRUE(near(at(380, 450), kGreen));
    EXPECT_TRUE(near(at(480, 401), kGreen));
    EXPECT_TRUE(dark(at(376, 450)));
    EXPECT_TRUE(near(at(150, 450), kGreen));
    EXPECT_TRUE(near(at(187, 450), kGreen));
    EXPECT_TRUE(dark(at(150 + 31, 450 + 31)));
    EXPECT_TRUE(near(at(900, 600), kRed));
    EXPECT_TRUE(near(at(480, 130), kWhite));  // the band of the top corners
    EXPECT_TRUE(near(at(480, 270), kWhite));  // and of the bottom ones
    bar->setSize(100, 20);
    frame->rotation = 30;
    draw();
    EXPECT_TRUE(dark(at(900, 600)));
    EXPECT_TRUE(near(at(740, 600), kRed));
    EXPECT_TRUE(near(at(480, 200), kWhite));
}

// A translucent rounded panel blends each of its pixels once, up to its corners: no row or column
// is lighter where the parts of its fill meet. At 1.6875 pixels a unit its edges fall between
// pixels.
TEST_F(DrawTest, ATranslucentRoundedPanelIsEvenAllOver) {
    for (const auto& [w, h] : {std::pair{960, 640}, std::pair{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        start(w, h);
        auto panel = newRoundedRect(nullptr, 600, 240.3, 20);
        panel->setPosition(480.2, 320.1);
        panel->fill = kWhite;
        panel->alpha = 0.4f;
        draw();
        const Color mid = at(480, 320);
        EXPECT_GT(mid.r, 0.3f);
        EXPECT_LT(mid.r, 0.5f);
        int uneven = 0;
        for (double y = 202; y <= 438; y += 0.5) uneven += !near(at(480, y), mid, 0.01f);
        for (double x = 182; x <= 778; x += 0.5) uneven += !near(at(x, 330), mid, 0.01f);
        for (double y = 210; y <= 430; y += 0.5) uneven += !near(at(185, y), mid, 0.01f);
        EXPECT_EQ(uneven, 0);
        EXPECT_TRUE(dark(at(181.5, 201.5)));  // outside the corner
    }
}

TEST_F(DrawTest, AClipGroupShowsOnlyItsBox) {
    start();
    auto clip = newClipGroup(nullptr, 100, 100);
    clip->setPosition(100, 100);
    auto big = rect(clip.get(), 50, 50, 300, 300, kGreen);
    draw();
    EXPECT_TRUE(near(at(150, 150), kGreen));
    EXPECT_TRUE(near(at(102, 198), kGreen));
    EXPECT_TRUE(dark(at(95, 150)));
    EXPECT_TRUE(dark(at(205, 150)));
    EXPECT_TRUE(dark(at(150, 205)));
    // Outside the box the children take no touch.
    EXPECT_TRUE(clip->hitsLocal({50, 50}));
    EXPECT_FALSE(clip->hitsLocal({150, 50}));
}

TEST_F(DrawTest, MissingImagesDrawACheckerAndLogOnce) {
    start();
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto sized = newImageRect(nullptr, "graphics/nothing.png", 100, 50);
    sized->setPosition(300, 300);
    auto natural = newImage(nullptr, "graphics/nothing.png");
    natural->setPosition(600, 300);
    writePNG(res / "graphics/small.png", 20, 10, [](int, int) { return 0xff00ff00u; });
    auto real = newImage(nullptr, "graphics/small.png");
    real->setPosition(800, 500);
    EXPECT_TRUE(sized->missing());
    EXPECT_EQ(natural->width(), 64);
    EXPECT_EQ(real->width(), 20);
    EXPECT_EQ(real->height(), 10);
    EXPECT_FALSE(real->missing());
    draw();
    draw();
    setLogSink(nullptr);
    int magenta = 0, samples = 0;
    for (int y = 277; y < 325; y += 3)
        for (int x = 252; x < 350; x += 3, ++samples) magenta += near(at(x, y), {1, 0, 1, 1}, 0.05f);
    EXPECT_GT(magenta, samples / 3);
    EXPECT_LT(magenta, samples);  // a checker, not a flat fill
    EXPECT_TRUE(dark(at(300, 330)));
    EXPECT_TRUE(near(at(800, 500), kGreen));
    real->tint = {1, 0, 1, 1};
    draw();
    EXPECT_TRUE(dark(at(800, 500)));
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find("nothing.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

// Opaque pictures are copied without blending and drawings at alpha 0.01 are left out: both
// must give what blending everything would, within a few steps of 255, however the picture is
// drawn (at full or half alpha, tinted, scaled, turned; opaque, translucent, or without alpha).
TEST_F(DrawTest, ShortcutsDrawWhatBlendingEverythingDraws) {
    start(1200, 1000);
    writePNG(res / "opaque.png", 32, 32, [](int x, int y) {
        return 0xff000000u | static_cast<Uint32>(x * 8) << 16 | static_cast<Uint32>(y * 8) << 8 | 0x40u;
    });
    writePNG(res / "glass.png", 32, 32, [](int x, int y) {
        return static_cast<Uint32>((x + y) * 4) << 24 | 0x00ffc000u | static_cast<Uint32>(y * 8);
    });
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(s, nullptr);
        SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 30, 200, 90));
        ASSERT_EQ(IMG_SavePNG(s, (res / "rgb.png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    struct Case {
        const char* file;
        bool opaque;
    };
    for (Case c : {Case{"opaque.png", true}, Case{"glass.png", false}, Case{"rgb.png", true}})
        EXPECT_EQ(engine->renderer().texture(c.file)->opaque(), c.opaque) << c.file;

    rect(nullptr, 480, 320, 1200, 1000, {0.3f, 0.5f, 0.7f, 1});
    auto bg = newImageRect(nullptr, "opaque.png", 480, 640);  // the right half
    bg->setPosition(720, 320);
    auto half = newImageRect(nullptr, "opaque.png", 300, 200);
    half->setPosition(200, 200);
    half->alpha = 0.5f;
    auto tinted = newImageRect(nullptr, "rgb.png", 200, 200);
    tinted->setPosition(700, 200);
    tinted->tint = {1, 0.5f, 0.2f, 1};
    auto turned = newImageRect(nullptr, "opaque.png", 250, 150);
    turned->setPosition(480, 420);
    turned->rotation = 30;
    auto glass = newImageRect(nullptr, "glass.png", 400, 300);
    glass->setPosition(600, 450);
    auto faint = rect(nullptr, 480, 320, 1200, 1000, kWhite);
    faint->alpha = 0.01f;
    auto faintImage = newImageRect(nullptr, "opaque.png", 500, 500);
    faintImage->setPosition(300, 300);
    faintImage->alpha = 0.01f;

    auto frame = [&] {
        draw();
        std::vector<Color> out;
        for (int y = 0; y < 1000; y += 3)
            for (int x = 0; x < 1200; x += 3) out.push_back(px(x, y));
        return out;
    };
    const std::vector<Color> fast = frame();
    EXPECT_EQ(engine->renderer().stats().unseen, 2);
    engine->renderer().setReferenceDrawing(true);
    const std::vector<Color> reference = frame();
    EXPECT_EQ(engine->renderer().stats().unseen, 0);
    ASSERT_EQ(fast.size(), reference.size());
    int bad = 0;
    for (std::size_t i = 0; i < fast.size(); ++i)
        bad += !near(fast[i], reference[i], 2 * kUnseenAlpha8 / 255.0f);
    EXPECT_EQ(bad, 0);
    // Half alpha still blends: the opaque picture at 0.5 lets the blue below through.
    EXPECT_GT(at(130, 130).b, 0.3f);
}

// A blended picture is sent without its clear margins: mirrored either way, and cut from a
// sheet, it must still cover exactly the pixels the whole picture covers.
TEST_F(DrawTest, APictureWithClearMarginsDrawsLikeTheWholePictureMirroredOrCut) {
    start(960, 640);
    rect(nullptr, 480, 320, 960, 640, {0.3f, 0.5f, 0.7f, 1});
    // 32 × 24, visible only in x 3..19, y 5..21 (margins of 3, 12, 5 and 2), translucent in part.
    writePNG(res / "margins.png", 32, 24, [](int x, int y) {
        if (x < 3 || x >= 20 || y < 5 || y >= 22) return 0x00ffffffu;
        const Uint32 a = (x + y) % 3 == 0 ? 0x80u : 0xffu;
        return a << 24 | static_cast<Uint32>(x * 12) << 16 | static_cast<Uint32>(y * 10) << 8 | 0x30u;
    });
    EXPECT_FALSE(engine->renderer().texture("margins.png")->opaque());
    struct Case {
        double x, y, xScale, yScale;
    };
    for (Case c : {Case{100, 100, 1, 1}, Case{200, 100, -1, 1}, Case{100, 200, 1, -1}, Case{200, 200, -1, -1}}) {
        auto img = newImageRect(nullptr, "margins.png", 32, 24);
        img->setPosition(c.x, c.y);
        img->xScale = c.xScale;
        img->yScale = c.yScale;
    }
    // A frame cut from a sheet of two: the right one, margins and all.
    FrameTable table;
    table.frames = {{0, 0, 16, 24}, {16, 0, 16, 24}};
    table.sheetContentWidth = 32;
    table.sheetContentHeight = 24;
    auto sheet = newImageSheet("margins.png", table);
    auto cut = newSheetImage(nullptr, sheet, 2);
    cut->setPosition(300, 100);
    auto mirroredCut = newSheetImage(nullptr, sheet, 2);
    mirroredCut->setPosition(300, 200);
    mirroredCut->xScale = -1;

    auto frame = [&] {
        draw();
        std::vector<Color> out;
        for (int y = 80; y < 220; ++y)
            for (int x = 80; x < 320; ++x) out.push_back(px(x, y));
        return out;
    };
    const std::vector<Color> fast = frame();
    engine->renderer().setReferenceDrawing(true);
    const std::vector<Color> reference = frame();
    ASSERT_EQ(fast.size(), reference.size());
    int bad = 0;
    for (std::size_t i = 0; i < fast.size(); ++i) bad += !near(fast[i], reference[i], 0.5f / 255);
    EXPECT_EQ(bad, 0);
}

}  // namespace

namespace {

// The window build draws the same way (under the dummy video driver the window has a software
// back buffer); the last frame can be read and saved before it is presented.
TEST_F(DrawTest, AWindowDrawsLikeTheOffscreenSurface) {
    Engine::Options o;
    o.headless = false;
    o.audio = false;
    o.windowWidth = 1200;
    o.windowHeight = 1000;
    o.resourceDir = res;
    o.documentsDir = res / "docs";
    engine = std::make_unique<Engine>(o);
    if (!engine->renderer().window()) GTEST_SKIP() << "no window could be made here";
    EXPECT_EQ(engine->renderer().outputWidth(), 1200);
    rect(nullptr, 480, 320, 960, 640, kRed);
    rect(nullptr, 480, -200, 960, 400, kGreen);
    ASSERT_TRUE(engine->screenshot(res / "window.png"));
    EXPECT_TRUE(near(px(5, 105), kRed));
    EXPECT_TRUE(near(px(600, 95), kGreen));
    EXPECT_TRUE(dark(px(600, 905)));
    engine->renderer().present();
}

// A picture drawn pixel for pixel is copied unsmoothed (the same pixels, cheaper to sample); the
// same picture scaled earlier in the frame stays smoothed, though a window's renderer draws its
// queued drawings only at the frame's end.
TEST_F(DrawTest, APicturePixelForPixelLeavesTheSmoothingOfItsScaledDrawings) {
    Engine::Options o;
    o.headless = false;
    o.audio = false;
    o.resourceDir = res;
    o.documentsDir = res / "docs";
    engine = std::make_unique<Engine>(o);
    if (!engine->renderer().window()) GTEST_SKIP() << "no window could be made here";
    writePNG(res / "stripes.png", 4, 4, [](int x, int) { return x % 2 ? 0xffffffffu : 0xff000000u; });
    auto scaled = newImageRect(nullptr, "stripes.png", 400, 400);
    scaled->setPosition(240, 320);
    auto exact = newImageRect(nullptr, "stripes.png", 4, 4);
    exact->setPosition(700, 300);
    auto frame = [&] {
        engine->renderer().render(engine->stage());
        std::vector<Color> out;
        for (int x = 40; x < 440; x += 7) out.push_back(px(x, 320));
        for (int x = 698; x < 702; ++x) out.push_back(px(x, 299));
        return out;
    };
    const std::vector<Color> fast = frame();
    engine->renderer().setReferenceDrawing(true);
    const std::vector<Color> reference = frame();
    ASSERT_EQ(fast.size(), reference.size());
    for (std::size_t i = 0; i < fast.size(); ++i) EXPECT_TRUE(near(fast[i], reference[i], 0.02f)) << i;
    engine->renderer().present();
}

// A picture read from a file is smoothed only where it is scaled: drawn pixel for pixel, on whole
// pixels or between them, its texture is sampled unsmoothed (copied to whole pixels rather than
// smeared over two), and smoothed again once it is drawn scaled.
TEST_F(DrawTest, APictureFromAFileIsSampledUnsmoothedOnlyPixelForPixel) {
    start();
    writePNG(res / "stripes.png", 4, 4, [](int x, int) { return x % 2 ? 0xffffffffu : 0xff000000u; });
    auto img = newImageRect(nullptr, "stripes.png", 4, 4);
    struct Case {
        const char* name;
        double size, x, y;
        SDL_ScaleMode want;
    };
    for (Case c : {Case{"scaled", 40, 100, 100, SDL_ScaleModeLinear},
                   Case{"pixel for pixel", 4, 100, 100, SDL_ScaleModeNearest},
                   Case{"scaled again", 6, 100, 100, SDL_ScaleModeLinear},
                   Case{"pixel for pixel between whole pixels", 4, 100.3, 99.8, SDL_ScaleModeNearest}}) {
        SCOPED_TRACE(c.name);
        img->setSize(c.size, c.size);
        img->setPosition(c.x, c.y);
        draw();
        SDL_ScaleMode mode{};
        ASSERT_EQ(SDL_GetTextureScaleMode(engine->renderer().texture("stripes.png")->sdl(), &mode), 0);
        EXPECT_EQ(mode, c.want);
    }
}

}  // namespace
