// Blended pictures whose opaque inside, or whose opaque and mixed regions, are sent apart (the
// opaque ones without blending), and drawings left out where a later opaque one paints over them:
// the frame must be the one the reference drawing gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <tuple>
#include <vector>

#include "engine/image.h"
#include "engine/pictureloader.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// A colour that changes from pixel to pixel, so a piece drawn from the wrong texels shows.
Uint32 rgbAt(int x, int y) {
    return static_cast<Uint32>((x * 7) & 0xff) << 16 | static_cast<Uint32>((y * 5) & 0xff) << 8 |
           static_cast<Uint32>((x + y) & 0xff);
}

// Alpha of a w × h panel with rounded corners of radius r, smoothed over a pixel at the rim.
Uint32 roundedAlpha(int x, int y, int w, int h, double r) {
    const double cx = std::clamp(x + 0.5, r, w - r), cy = std::clamp(y + 0.5, r, h - r);
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    return static_cast<Uint32>(std::lround(std::clamp(r + 0.5 - d, 0.0, 1.0) * 255));
}

// Alpha of a ragged picture: a clear top, a row of opaque crowns (discs smoothed over a pixel at
// the rim) with clear holes cut in them, trunks and a translucent band between them, a clear
// gap and an opaque ground with a soft top edge.
Uint32 raggedAlpha(int x, int y) {
    if (y < 37) return 0;
    if (y >= 270) return static_cast<Uint32>(std::min(255, (y - 270) * 40 + 15));
    const double cx = 60 + std::round((x - 60) / 120.0) * 120, cy = 105;
    const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
    double a = std::clamp(52.5 - d, 0.0, 1.0);
    if (std::hypot(x + 0.5 - cx - 17, y + 0.5 - cy + 9) < 9.5) a = 0;  // a hole in the crown
    if (y >= 150 && std::fabs(x + 0.5 - cx) < 7) a = 1;                  // a trunk
    if (y >= 200 && y < 222) a = std::max(a, 0.5);                        // the band
    return static_cast<Uint32>(std::lround(a * 255));
}

class InsideTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Clear margins (3, 9, 5 and 7 pixels) around a translucent ring a pixel wide and an
        // opaque middle.
        writePNG(res / "margins.png", 160, 120, [](int x, int y) {
            if (x < 3 || x >= 151 || y < 5 || y >= 113) return 0u;
            const bool ring = x == 3 || x == 150 || y == 5 || y == 112;
            return (ring ? 0x80000000u : 0xff000000u) | rgbAt(x, y);
        });
        // Soft margins: alpha rising over 12 pixels from each edge.
        writePNG(res / "soft.png", 170, 110, [](int x, int y) {
            const int d = std::min({x, y, 169 - x, 109 - y});
            return static_cast<Uint32>(std::min(255, d * 21)) << 24 | rgbAt(x, y);
        });
        writePNG(res / "rounded.png", 220, 130,
                 [](int x, int y) { return roundedAlpha(x, y, 220, 130, 24) << 24 | rgbAt(x + 3, y); });
        // A sheet of two frames of 100 × 90, each with clear margins and an opaque middle, the
        // second's the larger (the sheet's opaque inside lies in it).
        writePNG(res / "sheet.png", 200, 90, [](int x, int y) {
            const int fx = x % 100, m = x < 100 ? 20 : 6;
            if (fx < m || fx >= 100 - m || y < m || y >= 90 - m) return 0x00ffffffu;
            return 0xff000000u | rgbAt(x, y);
        });
        writePNG(res / "backdrop.png", 480, 320, [](int x, int y) { return 0xff000000u | rgbAt(y, x); });
        // Big and ragged: opaque islands with soft rims, clear holes in them and around them, and
        // a translucent band, as a background layer of trees is.
        writePNG(res / "ragged.png", 420, 310, [](int x, int y) { return raggedAlpha(x, y) << 24 | rgbAt(x, y + 2); });
    }
};

struct PictureCase {
    const char* name;
    const char* file;   // "" for the sheet's second frame
    double x, y;        // its centre
    double xScale, yScale;
    Color tint;
    bool clipped;       // inside a clip box that cuts through its middle
    bool overBackdrop;  // over an opaque picture, which then has a hole where the inside lies
    bool backdropTurned = false;  // that picture mirrored and upside down
    bool byRegions = false;       // a big ragged picture, sent by its regions rather than an inside
    int cuts = -1;                // drawings cut under it (-1: the fill, and the backdrop when there is one)
};

// Drawn pixel for pixel on the software renderer the new ways land exactly: not a value may change.
TEST_F(InsideTest, PicturesWithAnOpaqueInsideDrawAsTheWholeBlendedPicture) {
    start(960, 640);
    const Color none{1, 1, 1, 1};
    const PictureCase cases[] = {
        {"clear margins", "margins.png", 200, 200, 1, 1, none, false, false},
        {"soft margins", "soft.png", 200, 200, 1, 1, none, false, false},
        {"rounded corners", "rounded.png", 300, 300, 1, 1, none, false, false},
        {"a sheet frame", "", 250, 250, 1, 1, none, false, false},
        {"mirrored", "margins.png", 401, 223, -1, 1, none, false, false},
        {"upside down", "soft.png", 333, 251, 1, -1, none, false, false},
        {"mirrored both ways", "rounded.png", 500, 300, -1, -1, none, false, false},
        {"with a colour", "rounded.png", 300, 300, 1, 1, {1, 0.5f, 0.2f, 1}, false, false},
        {"under a clip", "margins.png", 200, 200, 1, 1, none, true, false},
        {"a mirrored sheet frame under a clip", "", 250, 250, -1, 1, none, true, false},
        {"over a backdrop", "rounded.png", 480, 320, 1, 1, none, false, true},
        {"soft over a backdrop", "soft.png", 470, 300, -1, 1, {0.8f, 1, 0.9f, 1}, false, true},
        {"over a backdrop mirrored both ways", "margins.png", 430, 280, 1, 1, none, false, true, true},
        {"ragged, with holes and islands", "ragged.png", 300, 250, 1, 1, none, false, false, false, true},
        {"ragged, mirrored", "ragged.png", 301, 251, -1, 1, none, false, false, false, true},
        {"ragged, upside down with a colour", "ragged.png", 520, 333, 1, -1, {0.6f, 1, 0.3f, 1}, false, false, false, true},
        // Too little of its opaque regions shows in the clip to cut the fill.
        {"ragged, mirrored both ways under a clip", "ragged.png", 333, 300, -1, -1, none, true, false, false, true, 0},
        {"ragged, over a backdrop", "ragged.png", 480, 320, 1, 1, none, false, true, false, true},
        {"ragged, mirrored over a mirrored backdrop", "ragged.png", 470, 310, -1, 1, none, false, true, true, true},
    };
    FrameTable table;
    table.frames = {{0, 0, 100, 90}, {100, 0, 100, 90}};
    table.sheetContentWidth = 200;
    table.sheetContentHeight = 90;
    auto sheet = newImageSheet("sheet.png", table);
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto scene = newGroup(nullptr);
        auto under = newRect(scene.get(), 960, 640);
        under->setPosition(480, 320);
        under->fill = {0.2f, 0.45f, 0.7f, 1};
        if (c.overBackdrop) {
            auto back = newImageRect(scene.get(), "backdrop.png", 480, 320);
            back->setPosition(480, 320);
            if (c.backdropTurned) back->xScale = back->yScale = -1;
        }
        Group* parent = scene.get();
        ClipGroupRef clip;
        if (c.clipped) {
            clip = newClipGroup(scene.get(), 90, 70);
            clip->setPosition(c.x - 60, c.y - 40);
            parent = clip.get();
        }
        ImageRef img;
        if (*c.file) {
            auto tex = engine->renderer().texture(c.file);
            img = newImageRect(parent, c.file, tex->width(), tex->height());
        } else {
            img = newSheetImage(parent, sheet, 2);
        }
        img->setPosition(c.clipped ? 60 : c.x, c.clipped ? 40 : c.y);
        img->xScale = c.xScale;
        img->yScale = c.yScale;
        img->tint = c.tint;

        draw();
        const int insides = engine->renderer().stats().insides, cut = engine->renderer().stats().cut;
        const int regions = engine->renderer().stats().regions;
        const std::vector<Color> fast = [&] {
            std::vector<Color> out;
            for (int y = 0; y < 640; ++y)
                for (int x = 0; x < 960; ++x) out.push_back(px(x, y));
            return out;
        }();
        engine->renderer().setReferenceDrawing(true);
        draw();
        EXPECT_EQ(engine->renderer().stats().insides, 0);
        EXPECT_EQ(engine->renderer().stats().cut, 0);
        int differ = 0;
        for (int y = 0, i = 0; y < 640; ++y)
            for (int x = 0; x < 960; ++x, ++i) {
                const Color r = px(x, y);
                differ += fast[i].r != r.r || fast[i].g != r.g || fast[i].b != r.b || fast[i].a != r.a;
            }
        engine->renderer().setReferenceDrawing(false);
        EXPECT_EQ(differ, 0);
        EXPECT_EQ(insides, c.byRegions ? 0 : 1) << "the opaque inside is sent apart";
        EXPECT_EQ(regions, c.byRegions ? 1 : 0) << "the picture is sent by its regions";
        // The fill under it gets a hole where the inside (or the largest opaque region) lies, and
        // so does the backdrop.
        EXPECT_EQ(cut, c.cuts >= 0 ? c.cuts : c.overBackdrop ? 2 : 1);
        scene->removeSelf();
    }
}

// The largest opaque rectangle, always wholly opaque; a big picture's is looked for in cells of
// 2 × 2 pixels and then grown by the pixel rows and columns around it, which finds odd edges too.
TEST(OpaqueRect, IsTheLargestFullyOpaqueRectangle) {
    struct Case {
        const char* name;
        int w, h;
        SDL_Rect opaque1, opaque2;  // the opaque pixels: these two rectangles
        SDL_Rect want;
    };
    const Case cases[] = {
        {"wholly opaque", 40, 30, {0, 0, 40, 30}, {}, {0, 0, 40, 30}},
        {"nothing opaque", 40, 30, {}, {}, {0, 0, 0, 0}},
        {"one pixel", 40, 30, {7, 9, 1, 1}, {}, {7, 9, 1, 1}},
        {"a cross: the wider arm", 60, 60, {0, 25, 60, 10}, {20, 0, 10, 60}, {0, 25, 60, 10}},
        {"an L: the larger leg with the corner", 50, 50, {0, 0, 10, 50}, {0, 40, 40, 10}, {0, 0, 10, 50}},
        {"touching the right and bottom edges", 30, 20, {11, 7, 19, 13}, {}, {11, 7, 19, 13}},
        {"big, at odd edges", 1100, 700, {101, 33, 801, 467}, {}, {101, 33, 801, 467}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        auto in = [](const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; };
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    in(c.opaque1, x, y) || in(c.opaque2, x, y) ? 0xff123456u : 0xfe123456u;
        const SDL_Rect got = surfaceOpaqueRect(s, {0, 0, c.w, c.h});
        if (c.want.w == 0) {
            EXPECT_EQ(got.w, 0);
        } else {
            EXPECT_TRUE(SDL_RectEquals(&got, &c.want)) << got.x << " " << got.y << " " << got.w << "x" << got.h;
            for (int y = got.y; y < got.y + got.h; ++y)
                for (int x = got.x; x < got.x + got.w; ++x)
                    ASSERT_TRUE(in(c.opaque1, x, y) || in(c.opaque2, x, y)) << x << "," << y;
        }
        SDL_FreeSurface(s);
    }
}

// A big picture as its regions: disjoint rectangles within it; the opaque ones opaque a margin
// around them, and what they leave out clear a margin around it, so that no smoothed sample of a
// piece differs from the whole picture's; few of them, and each kind where the picture has much
// of it.
TEST(PictureRegions, CoverWhatShowsAndKeepTheirMargins) {
    struct Case {
        const char* name;
        int w, h;
        Uint32 (*alpha)(int x, int y);
        std::size_t exactly;          // this many regions (SIZE_MAX: any number up to the cap)
        double opaqueShare, clearShare;  // at least these shares of the opaque and the clear pixels
                                         // are in opaque regions and left out
    };
    constexpr std::size_t any = SIZE_MAX;
    const Case cases[] = {
        {"wholly opaque", 300, 280, [](int, int) { return 255u; }, 1, 1.0, 0},
        {"nothing shows", 300, 280, [](int, int) { return 0u; }, 0, 0, 0},
        {"small: none", 250, 250, [](int x, int y) { return raggedAlpha(x, y); }, 0, 0, 0},
        {"a whole sheet: none", 1988, 1000, [](int x, int y) { return raggedAlpha(x % 419, y % 310); }, 0, 0, 0},
        {"wholly translucent: none", 300, 280, [](int, int) { return 128u; }, 0, 0, 0},
        // Its crowns are too small to pay for opaque pieces; its ground is not.
        {"ragged islands and holes", 420, 310, raggedAlpha, any, 0.15, 0.5},
        {"odd sizes", 1001, 333, [](int x, int y) { return raggedAlpha(x % 419, y); }, any, 0.15, 0.5},
        // Opaque islands with soft rims, holes in them, in the clear.
        {"big islands", 700, 500,
         [](int x, int y) -> Uint32 {
             const int ix = x % 350, iy = y % 250;
             if (ix < 30 || ix >= 320 || iy < 20 || iy >= 230) return 0;
             if (ix == 30 || ix == 319 || iy == 20 || iy == 229) return 100;
             if (std::hypot(ix - 175.0, iy - 125.0) < 30) return 0;
             return 255;
         },
         any, 0.55, 0.55},
        // An opaque block with one texel of 254 in it, and one texel of alpha 1 far out in the clear.
        {"one-texel margins", 517, 389,
         [](int x, int y) -> Uint32 {
             if (x == 301 && y == 203) return 254;
             if (x == 480 && y == 17) return 1;
             return x >= 37 && x < 437 && y >= 91 && y < 371 ? 255 : 0;
         },
         any, 0.8, 0.5},
        {"showing to the right and bottom edges", 333, 301,
         [](int x, int y) -> Uint32 { return x >= 100 && y >= 120 ? (x + y) % 97 == 0 ? 200 : 255 : 0; }, any, 0.3,
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(s, nullptr);
        auto alphaAt = [&](int x, int y) {
            return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> 24;
        };
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                    c.alpha(x, y) << 24 | rgbAt(x, y);
        const std::vector<PictureRegion> regions = surfaceRegions(s, surfaceVisibleRect(s));
        if (c.exactly != any) {
            EXPECT_EQ(regions.size(), c.exactly);
        }
        EXPECT_LE(regions.size(), static_cast<std::size_t>(kRegionsMax));
        // 0: left out, 1: blended, 2: opaque.
        std::vector<int> kind(static_cast<std::size_t>(c.w) * c.h, 0);
        for (const PictureRegion& r : regions) {
            ASSERT_TRUE(r.rect.w > 0 && r.rect.h > 0 && r.rect.x >= 0 && r.rect.y >= 0 && r.rect.x + r.rect.w <= c.w &&
                        r.rect.y + r.rect.h <= c.h)
                << r.rect.x << "," << r.rect.y << " " << r.rect.w << "x" << r.rect.h;
            for (int y = r.rect.y; y < r.rect.y + r.rect.h; ++y)
                for (int x = r.rect.x; x < r.rect.x + r.rect.w; ++x) {
                    int& k = kind[static_cast<std::size_t>(y) * c.w + x];
                    ASSERT_EQ(k, 0) << "regions overlap at " << x << "," << y;
                    k = r.opaque ? 2 : 1;
                }
        }
        if (regions.empty()) {  // drawn whole, by its visible box and opaque inside
            SDL_FreeSurface(s);
            continue;
        }
        long opaque = 0, opaqueIn = 0, clear = 0, clearOut = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                const int k = kind[static_cast<std::size_t>(y) * c.w + x];
                const Uint32 a = alphaAt(x, y);
                opaque += a == 255, opaqueIn += a == 255 && k == 2;
                clear += a == 0, clearOut += a == 0 && k == 0;
                if (k == 1) continue;
                // Within the margin (clamped to the picture, as smoothing samples it): all opaque
                // around an opaque region's texel, all clear around a texel left out.
                for (int v = std::max(0, y - kRegionMargin); v <= std::min(c.h - 1, y + kRegionMargin); ++v)
                    for (int u = std::max(0, x - kRegionMargin); u <= std::min(c.w - 1, x + kRegionMargin); ++u)
                        ASSERT_EQ(alphaAt(u, v), k == 2 ? 255u : 0u)
                            << (k == 2 ? "opaque region at " : "left out at ") << x << "," << y << " near " << u << ","
                            << v;
            }
        if (opaque > 0) {
            EXPECT_GE(double(opaqueIn) / opaque, c.opaqueShare);
        }
        if (clear > 0) {
            EXPECT_GE(double(clearOut) / clear, c.clearShare);
        }
        SDL_FreeSurface(s);
    }
}

// A drawing made with a texture that goes before the frame's end (a text made anew, a picture let
// go) is sent before the texture is destroyed.
class ShortLived : public DisplayObject {
public:
    void draw(Renderer& r, const Affine& toScreen, float alpha) const override {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xffff8000u);
        TextureRef t = r.textureFromSurface(s);
        SDL_FreeSurface(s);
        if (t) r.drawTexture(*t, nullptr, 0, 0, 100, 100, toScreen, {1, 1, 1, 1}, alpha);
    }  // the texture goes here
};

TEST_F(InsideTest, ADrawingWhoseTextureGoesBeforeTheFramesEndIsDrawn) {
    start(960, 640);
    auto later = std::make_shared<ShortLived>();
    engine->stage().insert(later);
    later->setPosition(100, 100);
    draw();
    EXPECT_TRUE(near(px(150, 150), colourOf(0xffff8000u)));
}

// The cutting alone: layers in (the last drawn last), the pieces of the first one out.
TEST(CutHidden, LeavesOutWhatLaterOpaqueDrawingsSurelyPaint) {
    auto copy = [](SDL_FRect dst, int tw, int th) { return Layer{dst, tw, th, true, false, false, {}}; };
    auto fill = [](SDL_FRect dst, bool opaque) { return Layer{dst, 0, 0, true, opaque, false, {}}; };
    auto clipped = [](Layer l, SDL_Rect clip) {
        l.hasClip = true;
        l.clip = clip;
        return l;
    };
    auto turned = [](Layer l) {
        l.upright = false;
        return l;
    };
    const Layer picture = copy({0, 0, 400, 300}, 400, 300);
    struct Case {
        const char* name;
        std::vector<Layer> layers;  // the first is the one looked at
        bool software;
        std::vector<SDL_FRect> want;  // its pieces, none when wholly hidden
    };
    const Case cases[] = {
        {"wholly under an opaque fill", {fill({100, 100, 200, 100}, false), fill({50, 50, 400, 300}, true)}, false, {}},
        {"split in 4 around an opaque fill",
         {picture, fill({100, 100, 200, 100}, true)},
         false,
         {{0, 0, 400, 100}, {0, 200, 400, 100}, {0, 100, 100, 100}, {300, 100, 100, 100}}},
        {"split in 2 by a band across", {picture, fill({-10, 100, 500, 100}, true)}, false,
         {{0, 0, 400, 100}, {0, 200, 400, 100}}},
        {"split in 1 by its bottom covered", {picture, Layer{{-10, 200, 500, 200}, 250, 100, true, true, false, {}}}, false,
         {{0, 0, 400, 200}}},
        {"only what the clip lets the opaque fill paint",
         {picture, clipped(fill({0, 0, 400, 300}, true), {0, 0, 400, 150})},
         false,
         {{0, 150, 400, 150}}},
        {"its own clip wholly under", {clipped(picture, {10, 10, 100, 100}), fill({0, 0, 200, 200}, true)}, false, {}},
        {"not cut by a blended fill", {picture, fill({100, 100, 200, 100}, false)}, false, {{0, 0, 400, 300}}},
        {"not cut by a turned copy", {picture, turned(Layer{{100, 100, 200, 100}, 200, 100, true, true, false, {}})},
         false, {{0, 0, 400, 300}}},
        {"a turned drawing partly under is kept whole", {turned(picture), fill({100, 100, 200, 100}, true)}, false,
         {{0, 0, 400, 300}}},
        {"a turned drawing wholly under is left out", {turned(fill({100, 100, 50, 50}, false)), fill({0, 0, 400, 300}, true)},
         false, {}},
        {"too small a gain", {picture, fill({100, 100, 60, 60}, true)}, false, {{0, 0, 400, 300}}},
        // Its bottom piece lies outside its clip: dropped, it leaves room to cut around the box.
        {"pieces off its clip are not kept",
         {clipped(picture, {0, 0, 400, 250}), fill({100, 50, 200, 100}, true), fill({-10, 200, 500, 60}, true)},
         false,
         {{0, 0, 400, 50}, {0, 150, 400, 50}, {0, 50, 100, 100}, {300, 50, 100, 100}}},
        {"two covers, one piece left", {picture, fill({-10, 200, 500, 200}, true), fill({-10, -10, 500, 110}, true)},
         false, {{0, 100, 400, 100}}},
        // Two opaque islands of a picture above, each cutting a hole: 4 pieces around the one, and
        // the strip the other lies in cut into 3.
        {"two islands, two holes",
         {picture, fill({50, 50, 100, 100}, true), fill({250, 150, 100, 100}, true)},
         false,
         {{0, 0, 400, 50}, {0, 50, 50, 100}, {150, 50, 250, 100}, {0, 250, 400, 50}, {0, 150, 250, 100},
          {350, 150, 50, 100}}},
        // Scaled 1.5 times from 10.25, 20.5: cut on texel edges inside the cover, and the edge the
        // strips share moved off pixel centres (50.5 to 52).
        {"fractional scaled edges",
         {copy({10.25f, 20.5f, 300, 150}, 200, 100), fill({100, 50, 100, 60}, true)},
         false,
         {{10.25f, 20.5f, 300, 31.5f}, {10.25f, 109, 300, 61.5f}, {10.25f, 52, 90, 57}, {199.25f, 52, 111, 57}}},
        {"software renderer: cut on whole pixels", {picture, fill({100.5f, 100.7f, 200, 100}, true)}, true,
         {{0, 0, 400, 100}, {0, 200, 400, 100}, {0, 100, 100, 100}, {300, 100, 100, 100}}},
        {"software renderer: a copy off whole pixels is kept whole",
         {copy({0.5f, 0, 400, 300}, 400, 300), fill({100, 100, 200, 100}, true)}, true, {{0.5f, 0, 400, 300}}},
        {"software renderer: a scaled copy is kept whole",
         {copy({0, 0, 400, 300}, 200, 150), fill({100, 100, 200, 100}, true)}, true, {{0, 0, 400, 300}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = cutHidden(c.layers, c.software);
        ASSERT_EQ(out.size(), c.layers.size());
        std::vector<SDL_FRect> got;
        for (const LayerPiece& p : out[0]) got.push_back(p.dst);
        auto order = [](const SDL_FRect& a, const SDL_FRect& b) {
            return std::tie(a.y, a.x, a.w, a.h) < std::tie(b.y, b.x, b.w, b.h);
        };
        std::vector<SDL_FRect> want = c.want;
        std::sort(got.begin(), got.end(), order);
        std::sort(want.begin(), want.end(), order);
        EXPECT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
            EXPECT_NEAR(got[i].x, want[i].x, 1e-4) << i;
            EXPECT_NEAR(got[i].y, want[i].y, 1e-4) << i;
            EXPECT_NEAR(got[i].w, want[i].w, 1e-4) << i;
            EXPECT_NEAR(got[i].h, want[i].h, 1e-4) << i;
        }
        // The layers above keep what they have: nothing lies over the last one.
        EXPECT_EQ(out.back().size(), 1u);
    }
}

}  // namespace
