// Sheet frames packed into one texture: the shelf packer, the cutting of each frame to what shows
// of it, and frames drawn from the packed texture against the same frames drawn from the whole sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/pictureloader.h"
#include "engine/shapes.h"
#include "engine/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

bool apart(SDL_Rect a, SDL_Rect b, int gutter) {
    // Grown by the gutter, neither reaches the other.
    a = {a.x - gutter, a.y - gutter, a.w + 2 * gutter, a.h + 2 * gutter};
    return !SDL_HasIntersection(&a, &b);
}

TEST(ShelfPacking, PlacesEachRectangleApartOnShelvesTallestFirst) {
    struct Case {
        const char* what;
        std::vector<SDL_Point> sizes;
        int rowWidth;
        std::vector<SDL_Point> places;  // -1, -1: none
        int width, height;
    };
    const Case cases[] = {
        {"one frame", {{5, 3}}, 100, {{1, 1}}, 7, 5},
        // Tallest first (the wider of two as tall), left to right; the third starts a shelf below.
        {"odd sizes", {{3, 7}, {5, 2}, {4, 7}, {1, 1}}, 12, {{6, 1}, {1, 9}, {1, 1}, {7, 9}}, 10, 12},
        {"empty frames take no room", {{0, 5}, {4, 0}, {2, 2}}, 10, {{-1, -1}, {-1, -1}, {1, 1}}, 4, 4},
        {"nothing to place", {{0, 0}}, 10, {{-1, -1}}, 0, 0},
        // A rectangle wider than the row gets a shelf of its own, as wide as it.
        {"wider than the row", {{30, 2}, {4, 4}}, 10, {{1, 6}, {1, 1}}, 32, 9},
        {"the row exactly full", {{4, 2}, {4, 2}}, 11, {{1, 1}, {6, 1}}, 11, 4},
        {"one texel over the row", {{4, 2}, {4, 2}}, 10, {{1, 1}, {1, 4}}, 6, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShelfPacking p = packShelves(c.sizes, c.rowWidth);
        ASSERT_EQ(p.places.size(), c.sizes.size());
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(p.places[i].x, c.places[i].x) << i;
            EXPECT_EQ(p.places[i].y, c.places[i].y) << i;
        }
        EXPECT_EQ(p.width, c.width);
        EXPECT_EQ(p.height, c.height);
        // Whatever the case: every placed rectangle lies within the packing, a gutter from its edge
        // and from every other.
        for (std::size_t i = 0; i < c.sizes.size(); ++i) {
            if (p.places[i].x < 0) continue;
            const SDL_Rect a{p.places[i].x, p.places[i].y, c.sizes[i].x, c.sizes[i].y};
            EXPECT_TRUE(a.x >= 1 && a.y >= 1 && a.x + a.w + 1 <= p.width && a.y + a.h + 1 <= p.height) << i;
            for (std::size_t j = 0; j < i; ++j) {
                if (p.places[j].x < 0) continue;
                EXPECT_TRUE(apart(a, {p.places[j].x, p.places[j].y, c.sizes[j].x, c.sizes[j].y}, 1))
                    << i << " " << j;
            }
        }
    }
}

Uint32 pixel(const SDL_Surface* s, int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x];
}
void setPixel(SDL_Surface* s, int x, int y, Uint32 v) {
    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = v;
}

// A part of 50 × 20 texels whose transparent texels carry a colour (smoothing mixes it in, so the
// margin must keep it), with a few frames in it.
TEST(PackedFrames, EachFrameKeepsItsVisibleTexelsAndATexelAroundThemWithinTheFrame) {
    SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, 50, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_TRUE(part);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 50; ++x) setPixel(part, x, y, 0x00102030u + static_cast<Uint32>(x + 64 * y));
    auto blob = [&](SDL_Rect r) {
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                setPixel(part, x, y, 0x80000000u | static_cast<Uint32>(x * 7 + y));
    };
    blob({3, 4, 3, 3});     // within frame a
    blob({20, 0, 2, 2});    // frame c: at its top left corner
    blob({30, 0, 10, 20});  // frame d: all of it
    blob({45, 9, 1, 1});    // frame e: one texel
    struct Frame {
        const char* what;
        SDL_Rect frame;  // in the part
        SDL_Rect kept;   // the texels kept, in the part (w 0: none)
    };
    const std::vector<Frame> frames = {
        {"a blob inside, the margin around it", {0, 0, 10, 10}, {2, 3, 5, 5}},
        {"nothing visible", {10, 0, 10, 10}, {}},
        {"at the frame's corner, the margin only where the frame goes on", {20, 0, 10, 10}, {20, 0, 3, 3}},
        {"visible throughout, an odd size", {30, 0, 10, 20}, {30, 0, 10, 20}},
        {"one texel", {40, 5, 10, 10}, {44, 8, 3, 3}},
        {"the first frame again, as a sequence that comes back to it", {0, 0, 10, 10}, {2, 3, 5, 5}},
        {"a frame off the part", {60, 0, 10, 10}, {}},
    };
    std::vector<SDL_Rect> asked;
    for (const Frame& f : frames) asked.push_back(f.frame);
    SDL_Surface* copy = SDL_ConvertSurfaceFormat(part, SDL_PIXELFORMAT_ARGB8888, 0);
    DecodedPicture p = packFrames(part, asked);
    ASSERT_TRUE(p.surface);
    ASSERT_EQ(p.packedFrames.size(), frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        const PackedFrame& got = p.packedFrames[i];
        SCOPED_TRACE(f.what);
        EXPECT_EQ(got.frameW, f.frame.w);
        EXPECT_EQ(got.frameH, f.frame.h);
        EXPECT_EQ(got.at.w, f.kept.w);
        EXPECT_EQ(got.at.h, f.kept.h);
        if (f.kept.w == 0) continue;
        EXPECT_EQ(got.offX, f.kept.x - f.frame.x);
        EXPECT_EQ(got.offY, f.kept.y - f.frame.y);
        // Its texels exactly, and transparent black in the gutter around them.
        int wrong = 0;
        for (int y = 0; y < f.kept.h; ++y)
            for (int x = 0; x < f.kept.w; ++x)
                wrong +=
                    pixel(p.surface, got.at.x + x, got.at.y + y) != pixel(copy, f.kept.x + x, f.kept.y + y);
        EXPECT_EQ(wrong, 0);
        for (int x = got.at.x - 1; x <= got.at.x + got.at.w; ++x)
            for (int y : {got.at.y - 1, got.at.y + got.at.h}) wrong += pixel(p.surface, x, y) != 0;
        for (int y = got.at.y; y < got.at.y + got.at.h; ++y)
            for (int x : {got.at.x - 1, got.at.x + got.at.w}) wrong += pixel(p.surface, x, y) != 0;
        EXPECT_EQ(wrong, 0) << "the gutter";
    }
    EXPECT_TRUE(SDL_RectEquals(&p.packedFrames[0].at, &p.packedFrames[5].at))
        << "a frame asked twice is packed once";
    // Nothing but the kept texels and their gutters: 5×5, 3×3, 10×20 and 3×3 on two shelves.
    EXPECT_LE(p.surface->w * p.surface->h, 25 * 23);
    SDL_FreeSurface(copy);
    SDL_FreeSurface(p.surface);
}

// A sheet of 3 × 2 frames of 24 × 20 like the heroes' layers: each frame a soft figure (alpha rising
// to full in its middle) in a clear cell whose transparent pixels carry a colour; frame 5 is empty.
std::string writeFigureSheet(const fs::path& res, const std::string& rel) {
    const int fw = 24, fh = 20, cols = 3;
    writePNG(res / rel, fw * cols, fh * 2, [&](int x, int y) -> Uint32 {
        const int n = (y / fh) * cols + x / fw + 1, lx = x % fw, ly = y % fh;
        const int cx = 8 + n, cy = 7 + n % 3, rx = 4 + n % 2, ry = 4;  // kept 2 texels in from the edges
        const double d = std::hypot(double(lx - cx) / rx, double(ly - cy) / ry);
        if (n == 5 || d >= 1) return 0x0040c080u;
        const Uint32 a = static_cast<Uint32>(std::lround(255 * std::min(1.0, 2 * (1 - d))));
        return a << 24 | ((frameColour(n) ^ static_cast<Uint32>(lx * 9 + ly * 5)) & 0xffffffu);
    });
    std::string json = R"({"sheetContentWidth":72,"sheetContentHeight":40,"frames":[)";
    for (int i = 0; i < 6; ++i)
        json += (i ? "," : "") + std::string(R"({"x":)") + std::to_string(fw * (i % cols)) + R"(,"y":)" +
                std::to_string(fh * (i / cols)) + R"(,"width":24,"height":20})";
    json += R"(],"frameIndex":{}})";
    fs::path j = res / rel;
    j.replace_extension(".json");
    writeFile(j, json);
    return rel;
}

class PackedSheetTest : public RenderTest {
protected:
    // The pixels of a box of the frame after drawing the stage.
    std::vector<Uint32> pixels(SDL_Rect box) {
        draw();
        std::vector<Uint32> out;
        for (int y = box.y; y < box.y + box.h; ++y)
            for (int x = box.x; x < box.x + box.w; ++x) {
                const Color c = px(x, y);
                out.push_back(static_cast<Uint32>(std::lround(c.r * 255)) << 16 |
                              static_cast<Uint32>(std::lround(c.g * 255)) << 8 |
                              static_cast<Uint32>(std::lround(c.b * 255)));
            }
        return out;
    }
};

// Each frame of the run drawn from the packed texture gives the very pixels the whole sheet gives,
// over a backdrop that shows every blended edge: on the software renderer drawn pixel for pixel
// (mirrored, under a clip too) and at whole multiples. Scaled by other factors, the software
// renderer smooths a copy from its whole-pixel size, so a frame's part is sampled at other points
// than the whole frame (the figure moves by up to a pixel): there the kept box is not packed, and
// gives the whole sheet's pixels at any scale.
TEST_F(PackedSheetTest, FramesDrawnFromThePackedTextureAreTheWholeSheetsPixels) {
    start();
    const std::string path = writeFigureSheet(res, "figures.png");
    auto table = FrameTable::load(res / "figures.json");
    ASSERT_TRUE(table);
    auto packed = newImageSheet(path, *table);
    auto whole = newImageSheet(path, *table);
    auto backdrop = newRect(nullptr, 960, 640);
    backdrop->setPosition(480, 320);
    backdrop->fill = {0.2f, 0.5f, 0.9f, 1};
    struct Case {
        const char* what;
        double x, y, xScale, yScale;
        bool clipped;
        bool packedHere;  // packed on the software renderer too
    };
    const Case cases[] = {
        {"pixel for pixel", 300, 200, 1, 1, false, true},
        {"pixel for pixel, mirrored", 300, 200, -1, 1, false, true},
        {"pixel for pixel, between pixels", 300.5, 200.25, 1, 1, false, true},
        {"pixel for pixel under a clip across the figure", 300, 200, 1, 1, true, true},
        {"three times", 300.25, 200.5, 3, 3, false, true},
        {"twice, upside down", 300, 200, 2, -2, false, true},
        {"scaled down, kept whole", 300, 200, 0.75, 0.75, false, false},
        {"scaled and mirrored as the runners are, kept whole", 301.5, 200, -2.5, 2.5, false, false},
        {"scaled under a clip, kept whole", 300, 200, 3, 3, true, false},
    };
    const SDL_Rect box{200, 120, 200, 160};
    for (const Case& c : cases) {
        engine->renderer().setPackedFramesEverywhere(c.packedHere);
        packed->setTextureFitsDrawing(true, 1, {ImageSheet::KeptFrames::Kind::range, 2, 6});
        for (int n = 2; n <= 6; ++n) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(n));
            std::vector<std::vector<Uint32>> shots;
            for (const SheetRef& sheet : {packed, whole}) {
                auto clip = newClipGroup(nullptr, c.clipped ? 30 : 960, c.clipped ? 24 : 640);
                clip->setPosition(c.clipped ? 296 : 0, c.clipped ? 190 : 0);
                auto s = newSprite(clip.get(), sheet, {{"all", 1, 6, 600, 0}});
                s->setPosition(c.x - clip->x(), c.y - clip->y());
                s->xScale = c.xScale;
                s->yScale = c.yScale;
                s->setFrame(n);
                shots.push_back(pixels(box));
                clip->removeSelf();
            }
            int differ = 0, most = 0;
            for (std::size_t i = 0; i < shots[0].size(); ++i) {
                differ += shots[0][i] != shots[1][i];
                for (int sh : {0, 8, 16})
                    most = std::max(most,
                                    std::abs(int(shots[0][i] >> sh & 0xff) - int(shots[1][i] >> sh & 0xff)));
            }
            EXPECT_EQ(differ, 0) << "by up to " << most << " of 255";
        }
        EXPECT_EQ(packed->texture(engine->renderer())->packedFrames().size(), c.packedHere ? 5u : 0u);
    }
}

// What a screen was seen to ask for (Renderer::recordPictures) is asked for again ahead as the
// very texture it was: a whole file, a file fitted smaller, a frame's box, and packed frames.
TEST_F(PackedSheetTest, APictureRecordedForAScreenComesBackAsTheSameTexture) {
    start();
    const std::string path = writeFigureSheet(res, "figures.png");
    Renderer& r = engine->renderer();
    r.setPackedFramesEverywhere(true);
    const SDL_Rect box{24, 0, 48, 20}, second{24, 0, 24, 20}, third{48, 0, 24, 20};
    struct Case {
        const char* what;
        std::function<TextureRef()> ask;
    };
    const Case cases[] = {
        {"the whole file", [&] { return r.texture(path); }},
        {"fitted smaller", [&] { return r.fittedTexture(path, 36, 20); }},
        {"a frame's box", [&] { return r.sheetFrameTexture(path, 72, 40, second, 0.5); }},
        {"packed frames", [&] { return r.packedFramesTexture(path, 72, 40, box, {second, third}, 0.5); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Renderer::PictureAsk> seen;
        r.recordPictures(&seen);
        TextureRef asked = c.ask();
        r.recordPictures(nullptr);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(r.pictureAhead(seen[0]), asked) << asked->cacheKey();
    }
}

// The heroes' run: 13 of the 21 cells of its box played, each cell mostly clear. The packed texture
// takes a small part of the bytes the box would.
TEST_F(PackedSheetTest, APackedRunTakesAFractionOfTheBytesOfItsBox) {
    start();
    engine->renderer().setPackedFramesEverywhere(true);
    const int fw = 40, fh = 36, cols = 7;
    writePNG(res / "run.png", fw * cols, fh * 3, [&](int x, int y) -> Uint32 {
        const int lx = x % fw - 14, ly = y % fh - 8;
        return lx >= 0 && lx < 12 && ly >= 0 && ly < 20 ? 0xff806040u : 0u;
    });
    FrameTable t;
    t.sheetContentWidth = fw * cols;
    t.sheetContentHeight = fh * 3;
    for (int i = 0; i < 21; ++i) t.frames.push_back({fw * (i % cols), fh * (i / cols), fw, fh});
    auto sheet = newImageSheet("run.png", t);
    sheet->setTextureFitsDrawing(true, 1, {ImageSheet::KeptFrames::Kind::range, 5, 17});
    auto s = newSprite(nullptr, sheet, {{"run", 5, 13, 1000, 0}});
    s->setPosition(480, 320);
    draw();
    TextureRef tex = sheet->texture(engine->renderer());
    ASSERT_EQ(tex->packedFrames().size(), 13u);
    const long box = long(tex->packedPartWidth()) * tex->packedPartHeight() * 4;
    const long bytes = long(tex->width()) * tex->height() * 4;
    EXPECT_EQ(box, long(fw * cols) * fh * 3 * 4);
    EXPECT_LT(bytes * 4, box) << bytes << " bytes for a box of " << box;
}

}  // namespace
