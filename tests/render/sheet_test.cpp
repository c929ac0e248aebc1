// Frame tables and image sheets: lookups, malformed tables, the declared sheet size against the
// real pixel size, the cache, and a sheet whose image is missing.
#include <gtest/gtest.h>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

TEST(FrameTable, LooksUpNamesAndRejectsMalformedTables) {
    auto t = FrameTable::parse(R"({"sheetContentWidth":20,"sheetContentHeight":10,
        "frames":[{"x":0,"y":0,"width":10,"height":10},{"x":10,"y":0,"width":10,"height":10}],
        "frameIndex":{"tube green 01":1,"tube green 02":2}})");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->frames.size(), 2u);
    EXPECT_EQ(t->sheetContentWidth, 20);
    EXPECT_EQ(t->getFrameIndex("tube green 02"), 2);
    EXPECT_EQ(t->getFrameIndex("tube green 03"), std::nullopt);
    EXPECT_EQ(t->getFrameIndex(""), std::nullopt);

    const char* bad[] = {
        "",
        "[1,2]",
        R"({"sheetContentWidth":10})",
        R"({"frames":[{"x":0,"y":0,"width":10}]})",
        R"({"frames":[{"x":0,"y":0,"width":"10","height":10}]})",
        R"({"frames":[{"x":-5,"y":0,"width":10,"height":10}]})",
        R"({"frames":[{"x":0,"y":0,"width":10,"height":10}],"frameIndex":{"a":2}})",
        R"({"frames":[{"x":0,"y":0,"width":10,"height":10}],"frameIndex":{"a":0}})",
        R"({"frames":[],"frameIndex":[1]})",
    };
    for (const char* text : bad) {
        std::string why;
        EXPECT_FALSE(FrameTable::parse(text, &why)) << text;
        EXPECT_FALSE(why.empty()) << text;
    }
}

class SheetTest : public RenderTest {};

// The hero sheets' layout: 52 frames of 284 × 236 in rows of 7 on 1988 × 1888. A PNG at half or
// twice that size is cut at the same places, scaled.
TEST_F(SheetTest, TheDeclaredSheetSizeHoldsWhateverThePixelSize) {
    start();
    for (double scale : {1.0, 0.5, 2.0}) {
        SCOPED_TRACE(scale);
        std::string rel = "hero" + std::to_string(static_cast<int>(scale * 10)) + ".png";
        // Small frames keep the fixture quick; the hero geometry is checked on its table below.
        auto sheet = newImageSheet(writeSheet(res, rel, 52, 28, 24, 7, scale, "Armature_"));
        ASSERT_NE(sheet, nullptr);
        EXPECT_EQ(sheet->sheetContentWidth(), 196);
        EXPECT_EQ(sheet->sheetContentHeight(), 192);
        TextureRef tex = sheet->texture(engine->renderer());
        EXPECT_EQ(tex->width(), static_cast<int>(196 * scale));
        SDL_Rect src = sheet->sourceRect(52, *tex);
        EXPECT_EQ(src.x, static_cast<int>(56 * scale));
        EXPECT_EQ(src.y, static_cast<int>(168 * scale));
        EXPECT_EQ(src.w, static_cast<int>(28 * scale));
        EXPECT_EQ(src.h, static_cast<int>(24 * scale));

        auto sprite = newSprite(nullptr, sheet, {{"run", std::string("Armature_39"), 12, 1000, 0}});
        sprite->setPosition(300, 300);
        sprite->setFrame(12);  // sheet frame 51
        sprite->xScale = sprite->yScale = 4;
        EXPECT_EQ(sprite->width(), 28);  // content units, whatever the pixels
        draw();
        // The whole drawn box shows frame 51's colour (no bleeding from its neighbours).
        for (auto [dx, dy] : {std::pair{-50, -40}, {0, 0}, {50, 40}, {-54, 0}, {54, 0}})
            EXPECT_TRUE(near(at(300 + dx, 300 + dy), colourOf(frameColour(51)))) << dx << "," << dy;
        EXPECT_TRUE(dark(at(300, 300 + 52)));
        sprite->removeSelf();
    }

    // The real hero table form: frame 52 sits at (568, 1652).
    std::string json = R"({"sheetContentWidth":1988,"sheetContentHeight":1888,"frames":[)";
    for (int i = 0; i < 52; ++i)
        json += (i ? "," : "") + std::string("{\"x\":") + std::to_string(284 * (i % 7)) +
                ",\"y\":" + std::to_string(236 * (i / 7)) + ",\"width\":284,\"height\":236}";
    json += "]}";
    auto table = FrameTable::parse(json);
    ASSERT_TRUE(table);
    ImageSheet hero("graphics/none.png", *table);
    FrameRect f = hero.frame(52);
    EXPECT_EQ(f.x, 568);
    EXPECT_EQ(f.y, 1652);
    EXPECT_EQ(hero.frame(53).width, 0);
}

TEST_F(SheetTest, SheetsAreCachedByPathAndAMissingImageDrawsTheChecker) {
    start();
    std::string rel = writeSheet(res, "coins/coinsheet.png", 6, 32, 32, 6, 1.0, "coin");
    auto a = newImageSheet(rel);
    auto b = newImageSheet(rel);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->getFrameIndex("coin00"), 1);

    // No frame table: no sheet.
    writePNG(res / "plain.png", 8, 8, [](int, int) { return 0xffffffffu; });
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    EXPECT_EQ(newImageSheet("plain.png"), nullptr);

    // A table whose PNG is gone: frames draw as the magenta checker at the frame's size.
    std::filesystem::copy_file(res / "coins/coinsheet.json", res / "coins/lost.json");
    auto lost = newImageSheet("coins/lost.png");
    ASSERT_NE(lost, nullptr);
    auto s = newSprite(nullptr, lost, {{"idle", std::string("coin00"), 6, 700, 0}});
    s->setPosition(200, 200);
    s->xScale = s->yScale = 2;
    s->play();
    engine->stepFrames(10);
    draw();
    draw();
    int magenta = 0;
    for (int y = 168; y < 232; y += 4)
        for (int x = 168; x < 232; x += 4) magenta += near(at(x, y), {1, 0, 1, 1}, 0.05f);
    EXPECT_GT(magenta, 40);
    EXPECT_TRUE(dark(at(200, 240)));
    setLogSink(nullptr);
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find("lost.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

// A sheet whose texture fits its drawings (the heroes' previews): drawn small, it is made small;
// drawn larger later, it is made again at that size, never smaller again; each frame still shows
// its own colour.
TEST_F(SheetTest, AFittedSheetTextureHasThePixelsItsDrawingsNeed) {
    start();
    auto path = writeSheet(res, "big.png", 4, 64, 64, 2);  // 128 × 128 pixels and content units
    auto sheet = newImageSheet(path);
    ASSERT_TRUE(sheet);
    sheet->setTextureFitsDrawing(true);
    auto img = newSheetImage(nullptr, sheet, 4);
    img->setPosition(480, 320);
    struct Case {
        double scale;
        int textureWidth;  // content width × the scale stepped up in sixteenths, at most 128
    };
    for (Case c : {Case{0.25, 32}, Case{0.3, 40}, Case{0.6, 80}, Case{0.25, 80}, Case{2, 128}}) {
        SCOPED_TRACE("scale " + std::to_string(c.scale));
        img->xScale = img->yScale = c.scale;
        draw();
        EXPECT_EQ(sheet->texture(engine->renderer())->width(), c.textureWidth);
        EXPECT_TRUE(near(at(480, 320), colourOf(frameColour(4))));
    }
}

}  // namespace

namespace {

// A sheet drawn at one frame only (a preview's still) keeps that frame's pixels alone, at the size
// its drawing needs; the texture a screen's picture list asks for ahead is that very one. Once a
// second frame is drawn (the sprite animates) it holds the whole sheet, and each frame shows its
// own colour throughout.
TEST_F(SheetTest, AStillSheetKeepsTheFrameItShowsUntilItAnimates) {
    start();
    auto path = writeSheet(res, "still.png", 4, 64, 64, 2);  // 128 × 128 pixels and content units
    auto sheet = newImageSheet(path);
    ASSERT_TRUE(sheet);
    Renderer& r = engine->renderer();
    sheet->setTextureFitsDrawing(true, 0.5, {ImageSheet::KeptFrames::Kind::firstDrawn});
    auto s = newSprite(nullptr, sheet, {{"all", 1, 4, 400, 0}});
    s->setPosition(480, 320);
    s->xScale = s->yScale = 0.5;
    s->setFrame(3);
    draw();
    TextureRef still = sheet->texture(r);
    ASSERT_TRUE(still);
    EXPECT_EQ(still->width(), 32);
    EXPECT_EQ(still->height(), 32);
    const FrameRect f = sheet->frame(3);
    EXPECT_EQ(r.sheetFrameTextureAhead(path, 128, 128, {f.x, f.y, f.width, f.height}, 0.5), still);
    // The middle and the corners of the drawn frame: frame 3's colour, nothing of its neighbours.
    for (auto [dx, dy] : {std::pair{0, 0}, {-7, -7}, {7, -7}, {-7, 7}, {7, 7}})
        EXPECT_TRUE(near(at(480 + dx, 320 + dy), colourOf(frameColour(3)))) << dx << "," << dy;

    s->play();
    for (int i = 0; i < 60 && s->sheetFrame() == 3; ++i) engine->stepFrames(1);
    ASSERT_NE(s->sheetFrame(), 3);
    draw();
    EXPECT_EQ(sheet->texture(r)->width(), 64) << "an animating sheet holds all its frames";
    EXPECT_TRUE(near(at(480, 320), colourOf(frameColour(s->sheetFrame()))));
}

// A sheet kept at a run of frames (a sprite that plays one sequence) holds their box alone, asked
// for ahead at once; each frame of the run shows its own colour; a frame outside brings the whole.
TEST_F(SheetTest, ASheetKeptAtARunOfFramesHoldsTheirBoxAlone) {
    start();
    auto path = writeSheet(res, "run.png", 4, 64, 64, 2);  // frames 3 and 4: the lower half
    auto sheet = newImageSheet(path);
    ASSERT_TRUE(sheet);
    Renderer& r = engine->renderer();
    sheet->setTextureFitsDrawing(true, 0.5, {ImageSheet::KeptFrames::Kind::range, 3, 4});
    TextureRef part = sheet->texture(r);
    ASSERT_TRUE(part);
    EXPECT_EQ(part, r.sheetFrameTextureAhead(path, 128, 128, {0, 64, 128, 64}, 0.5));
    auto img = newSprite(nullptr, sheet, {{"all", 1, 4, 400, 0}});
    img->setPosition(480, 320);
    img->xScale = img->yScale = 0.5;
    for (int n : {3, 4, 3}) {
        SCOPED_TRACE(n);
        img->setFrame(n);
        draw();
        EXPECT_EQ(sheet->texture(r), part);
        EXPECT_EQ(part->width(), 64);
        EXPECT_EQ(part->height(), 32);
        for (auto [dx, dy] : {std::pair{0, 0}, {-7, -7}, {7, 7}})
            EXPECT_TRUE(near(at(480 + dx, 320 + dy), colourOf(frameColour(n)))) << dx << "," << dy;
    }
    img->setFrame(1);
    draw();
    EXPECT_EQ(sheet->texture(r)->height(), 64) << "a frame outside the run: the whole sheet";
    EXPECT_TRUE(near(at(480, 320), colourOf(frameColour(1))));
}

}  // namespace
