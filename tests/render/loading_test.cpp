// Pictures decoded ahead: the picture loader's worker against decoding on the spot, the
// renderer's textures made ahead (sizes at once, the same pixels, the placeholder for files that
// cannot be read) and the scene manager's preloads (held across other changes, learned on a
// first visit).
#include <SDL_image.h>
#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "engine/image.h"
#include "engine/log.h"
#include "engine/pictureloader.h"
#include "engine/scenes.h"
#include "engine/sprite.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

// A picture whose pixels all differ, so that a wrong size or place shows.
void writeGradient(const fs::path& file, int w, int h) {
    writePNG(file, w, h, [](int x, int y) {
        return 0xff000000u | (static_cast<Uint32>(x * 7 % 256) << 16) | (static_cast<Uint32>(y * 5 % 256) << 8) |
               static_cast<Uint32>((x + y) % 256);
    });
}

bool samePixels(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h || a->format->format != b->format->format) return false;
    for (int y = 0; y < a->h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a->pixels) + y * a->pitch,
                        static_cast<const Uint8*>(b->pixels) + y * b->pitch, static_cast<std::size_t>(a->w) * 4))
            return false;
    return true;
}

void waitForWorker(Renderer& r) {
    for (int i = 0; i < 2000 && r.picturesPending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class PictureLoaderTest : public RenderTest {};

TEST_F(PictureLoaderTest, GivesEachPictureOnceWithThePixelsOfADecodeOnTheSpot) {
    writeGradient(res / "a.png", 120, 80);
    struct Case {
        const char* name;
        int w, h;            // asked
        int wantW, wantH;    // given
    };
    const Case cases[] = {{"own size", 0, 0, 120, 80},
                          {"smaller", 30, 20, 30, 20},
                          {"more than twice smaller, halved first", 13, 9, 13, 9},
                          {"not smaller than the file", 200, 200, 120, 80}};
    PictureLoader loader;
    for (const Case& c : cases) loader.request(c.name, res / "a.png", c.w, c.h);
    loader.request("missing", res / "none.png", 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto got = loader.take(c.name);
        ASSERT_TRUE(got);
        ASSERT_NE(got->surface, nullptr);
        EXPECT_EQ(got->surface->w, c.wantW);
        EXPECT_EQ(got->surface->h, c.wantH);
        EXPECT_TRUE(got->opaque);
        DecodedPicture here = decodePicture(res / "a.png", c.w, c.h);
        EXPECT_TRUE(samePixels(got->surface, here.surface));
        SDL_FreeSurface(here.surface);
        SDL_FreeSurface(got->surface);
        EXPECT_FALSE(loader.take(c.name)) << "taken twice";
    }
    auto missing = loader.take("missing");
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->surface, nullptr);
    EXPECT_FALSE(loader.take("never asked"));

    loader.request("dropped", res / "a.png", 0, 0);
    loader.drop("dropped");
    EXPECT_FALSE(loader.has("dropped"));
    EXPECT_FALSE(loader.take("dropped"));
    for (int i = 0; i < 2000 && loader.pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(loader.pending(), 0u);
    EXPECT_FALSE(loader.takeReady());
}

// A part of a picture is read row by row from RGB and RGBA files, and whole for other kinds:
// either way it has exactly the pixels of the whole picture cut at the part, at every edge.
TEST_F(PictureLoaderTest, APartHasThePixelsOfTheWholePictureCut) {
    writePNG(res / "rgba.png", 90, 70, [](int x, int y) {
        return (static_cast<Uint32>((x * 3 + y) % 256) << 24) | (static_cast<Uint32>(x * 7 % 256) << 16) |
               (static_cast<Uint32>(y * 5 % 256) << 8) | static_cast<Uint32>((x + y) % 256);
    });
    {
        SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 90, 70, 24, SDL_PIXELFORMAT_RGB24);
        ASSERT_NE(rgb, nullptr);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x) {
                Uint8* px = static_cast<Uint8*>(rgb->pixels) + y * rgb->pitch + x * 3;
                px[0] = static_cast<Uint8>(x * 7), px[1] = static_cast<Uint8>(y * 5), px[2] = static_cast<Uint8>(x ^ y);
            }
        ASSERT_EQ(IMG_SavePNG(rgb, (res / "rgb.png").c_str()), 0);
        SDL_FreeSurface(rgb);
    }
    {
        SDL_Surface* grey = SDL_CreateRGBSurfaceWithFormat(0, 90, 70, 8, SDL_PIXELFORMAT_INDEX8);
        ASSERT_NE(grey, nullptr);
        SDL_Color colours[256];
        for (int i = 0; i < 256; ++i) colours[i] = {Uint8(i), Uint8(255 - i), Uint8(i / 2), 255};
        SDL_SetPaletteColors(grey->format->palette, colours, 0, 256);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 90; ++x) static_cast<Uint8*>(grey->pixels)[y * grey->pitch + x] = Uint8(x * 3 + y);
        ASSERT_EQ(IMG_SavePNG(grey, (res / "palette.png").c_str()), 0);
        SDL_FreeSurface(grey);
    }
    const fs::path files[] = {res / "rgba.png", res / "rgb.png", res / "palette.png",
                              fs::path(ZINNOA_RES_DIR) / "graphics/spritesheets/heroes/brek/hairblack.png"};
    const SDL_Rect parts[] = {{10, 20, 30, 25},   {0, 0, 90, 70},     {0, 0, 1, 1},     {89, 69, 1, 1},
                              {60, 50, 100, 100}, {-5, -5, 20, 20},   {200, 200, 5, 5}, {284, 472, 284, 236},
                              {0, 1180, 1988, 708}};
    for (const fs::path& file : files) {
        SDL_Surface* whole = IMG_Load(file.c_str());
        ASSERT_NE(whole, nullptr) << file;
        for (const SDL_Rect& part : parts) {
            SCOPED_TRACE(file.filename().string() + " at " + std::to_string(part.x) + "," + std::to_string(part.y) +
                         " " + std::to_string(part.w) + "x" + std::to_string(part.h));
            SDL_Rect bounds{0, 0, whole->w, whole->h}, in{};
            if (!SDL_IntersectRect(&part, &bounds, &in)) in = {0, 0, 1, 1};
            SDL_Surface* want = SDL_CreateRGBSurfaceWithFormat(0, in.w, in.h, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_SetSurfaceBlendMode(whole, SDL_BLENDMODE_NONE);
            ASSERT_EQ(SDL_BlitSurface(whole, &in, want, nullptr), 0);
            DecodedPicture got = decodePicture(file, 0, 0, part);
            EXPECT_TRUE(samePixels(got.surface, want));
            EXPECT_EQ(got.opaque, surfaceIsOpaque(want));
            SDL_FreeSurface(want);
            if (got.surface) SDL_FreeSurface(got.surface);
        }
        SDL_FreeSurface(whole);
    }
}

TEST_F(PictureLoaderTest, ReadsAPicturesSizeFromItsHeader) {
    writeGradient(res / "a.png", 37, 11);
    writeFile(res / "text.png", "not a picture at all, but long enough to hold a header");
    writeFile(res / "short.png", "\x89PNG\r\n");
    EXPECT_EQ(pictureFileSize(res / "a.png"), (std::pair{37, 11}));
    EXPECT_EQ(pictureFileSize(res / "text.png"), std::nullopt);
    EXPECT_EQ(pictureFileSize(res / "short.png"), std::nullopt);
    EXPECT_EQ(pictureFileSize(res / "none.png"), std::nullopt);
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// The process's resident size in MB.
double residentMB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// What a worker decodes lives in the allocator after it is freed; trimmed, it leaves the process.
// Writing the file makes and frees a picture of the same size first, so the allocator keeps
// pictures of that size in its arenas rather than mapping each alone, as it does once a game has
// decoded its first sheets.
TEST_F(PictureLoaderTest, APictureTheWorkerDecodedLeavesTheProcessOnceFreedAndTrimmed) {
    start();
    writeGradient(res / "big.png", 3000, 2000);  // 24 MB decoded
    PictureLoader loader;
    malloc_trim(0);
    const double before = residentMB();
    loader.request("big", res / "big.png", 0, 0);
    for (int i = 0; i < 5000 && loader.pending() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    auto p = loader.take("big");
    ASSERT_TRUE(p && p->surface);
    SDL_FreeSurface(p->surface);
    malloc_trim(0);
    EXPECT_LT(residentMB() - before, 4.0) << "MB of a freed 24 MB picture still resident";
}
#endif

class PicturesAhead : public RenderTest {
protected:
    // Scenes a and b each show a picture of their own (b's is on its list), c shows none.
    engine::Scenes& startWithThreeScenes();
};

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// A picture made into its texture between frames leaves only the texture resident: its decoded
// copy goes back to the system once the last waiting picture is made, not at the next scene change.
TEST_F(PicturesAhead, APicturesDecodedCopyLeavesTheProcessOnceItsTextureIsMade) {
    start();
    writeGradient(res / "big.png", 3000, 2000);  // 24 MB decoded, and as a texture
    Renderer& r = engine->renderer();
    malloc_trim(0);
    const double before = residentMB();
    TextureRef t = r.textureAhead("big.png");
    waitForWorker(r);
    r.finishReadyTextures(10000);
    ASSERT_FALSE(t->loading());
    EXPECT_LT(residentMB() - before, 24 + 4.0) << "MB resident for a 24 MB texture";
}
#endif

// An image has its size at once, draws what texture() would draw whether its picture is made
// between frames or on its first drawing, and shares the cached texture with texture().
TEST_F(PicturesAhead, AnImageHasItsSizeAtOnceAndDrawsThePixelsOfItsFile) {
    start();
    writePNG(res / "red.png", 40, 30, [](int, int) { return 0xffff0000u; });
    writePNG(res / "blue.png", 40, 30, [](int, int) { return 0xff0000ffu; });
    Renderer& r = engine->renderer();

    auto red = newImage(nullptr, "red.png");
    EXPECT_EQ(red->width(), 40);
    EXPECT_EQ(red->height(), 30);
    red->setPosition(100, 100);
    // Made between frames once the worker is done, before any drawing.
    waitForWorker(r);
    engine->stepFrames(1);
    EXPECT_FALSE(r.textureAhead("red.png")->loading());

    auto blue = newImageRect(nullptr, "blue.png", 80, 60);
    blue->setPosition(300, 100);
    draw();  // the blue one is made on its first drawing, waiting for the worker if need be
    EXPECT_FALSE(r.textureAhead("blue.png")->loading());
    EXPECT_TRUE(near(at(100, 100), {1, 0, 0, 1}));
    EXPECT_TRUE(near(at(300, 100), {0, 0, 1, 1}));
    EXPECT_EQ(r.texture("blue.png"), r.textureAhead("blue.png"));
}

TEST_F(PicturesAhead, AFileThatCannotBeReadDrawsThePlaceholderAndIsToldOnce) {
    start();
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    // A header that promises a picture, and nothing after it.
    std::string broken = "\x89PNG\r\n\x1a\n";
    broken += std::string("\0\0\0\x0dIHDR\0\0\0\x40\0\0\0\x40", 16);
    broken += "garbage";
    writeFile(res / "broken.png", broken);
    Renderer& r = engine->renderer();

    auto missing = newImageRect(nullptr, "missing.png", 64, 64);
    EXPECT_TRUE(missing->missing());  // known at once: the file has no header

    TextureRef t = r.textureAhead("broken.png");
    EXPECT_TRUE(t->loading());
    EXPECT_EQ(t->width(), 64);
    auto img = newImageRect(nullptr, "broken.png", 64, 64);
    img->setPosition(200, 200);
    draw();
    EXPECT_FALSE(t->loading());
    EXPECT_TRUE(t->placeholder());
    EXPECT_TRUE(img->missing());
    EXPECT_TRUE(near(at(200, 200), {1, 0, 1, 1}, 0.05f) || near(at(200, 200), colourOf(0xff202020u), 0.05f));
    draw();
    setLogSink(nullptr);
    int mentions = 0;
    for (const auto& l : lines) mentions += l.find("broken.png") != std::string::npos;
    EXPECT_EQ(mentions, 1);
    // Not kept: a fixed file is read again.
    EXPECT_NE(r.textureAhead("broken.png"), t);
}

// A sheet told how large it will be drawn picks its texture at once, and its drawings at that
// size use that very texture; a scene's list naming the sheet at that scale asks for the same.
TEST_F(PicturesAhead, AFittedSheetChosenAheadIsTheTextureItsDrawingsUse) {
    start();
    auto path = writeSheet(res, "big.png", 4, 64, 64, 2);  // 128 × 128
    auto sheet = newImageSheet(path);
    ASSERT_TRUE(sheet);
    sheet->setTextureFitsDrawing(true, 0.3);  // stepped up to 0.3125: 40 pixels
    TextureRef chosen = sheet->texture(engine->renderer());
    EXPECT_EQ(chosen->width(), 40);

    ScenePicture listed{path, 0.3, 128, 128};
    engine->scenes().setPictures("scenes.sheet", [listed] { return std::vector<ScenePicture>{listed}; });
    engine->scenes().preload("scenes.sheet");
    EXPECT_EQ(engine->scenes().preloadedCount(), 1u);
    EXPECT_EQ(engine->renderer().cachedTextureCount(), 1u) << "the list asked for another size";

    auto img = newSheetImage(nullptr, sheet, 4);
    img->setPosition(480, 320);
    img->xScale = img->yScale = 0.3;
    draw();
    EXPECT_EQ(sheet->texture(engine->renderer()), chosen);
    EXPECT_TRUE(near(at(480, 320), colourOf(frameColour(4))));
}

// A frame that meets pictures still queued behind others (a scene shown at once, no effect to
// decode them during) has them all made before it is drawn, and draws them in that frame: the
// same pixels and drawings as the next frame, the textures chosen ahead kept, and a picture off
// the screen left loading.
TEST_F(PicturesAhead, AFrameThatMeetsPicturesStillQueuedDrawsThemAllInThatFrame) {
    start();
    for (const char* slow : {"slow1.png", "slow2.png", "slow3.png"}) writeGradient(res / slow, 1500, 1500);
    writePNG(res / "red.png", 40, 30, [](int, int) { return 0xffff0000u; });
    writePNG(res / "blue.png", 40, 30, [](int, int) { return 0xff0000ffu; });
    writePNG(res / "green.png", 40, 30, [](int, int) { return 0xff00ff00u; });
    writeGradient(res / "backdrop.png", 480, 320);
    auto path = writeSheet(res, "sheet.png", 4, 64, 64, 2);  // 128 × 128
    Renderer& r = engine->renderer();
    // The workers have other pictures to decode first, none of them drawn.
    std::vector<TextureRef> others;
    for (const char* slow : {"slow1.png", "slow2.png", "slow3.png"}) others.push_back(r.textureAhead(slow));

    auto backdrop = newImageRect(nullptr, "backdrop.png", 960, 640);
    backdrop->setPosition(480, 320);
    auto red = newImage(nullptr, "red.png");
    red->setPosition(100, 100);
    auto blue = newImageRect(nullptr, "blue.png", 80, 60);
    blue->setPosition(300, 100);
    auto sheet = newImageSheet(path);
    ASSERT_TRUE(sheet);
    sheet->setTextureFitsDrawing(true, 0.3);  // 40 pixels, as above
    TextureRef chosen = r.fittedTextureAhead(path, 40, 40);
    ASSERT_TRUE(chosen->loading());
    auto frame = newSheetImage(nullptr, sheet, 4);
    frame->setPosition(480, 320);
    frame->xScale = frame->yScale = 0.3;
    auto away = newImage(nullptr, "green.png");
    away->setPosition(-500, 100);  // off the screen
    const std::size_t cached = r.cachedTextureCount();

    draw();
    for (const char* made : {"backdrop.png", "red.png", "blue.png"})
        EXPECT_FALSE(r.textureAhead(made)->loading()) << made;
    EXPECT_FALSE(chosen->loading());
    EXPECT_EQ(sheet->texture(r), chosen) << "the sheet's drawing took another texture";
    EXPECT_EQ(r.cachedTextureCount(), cached);
    EXPECT_TRUE(r.textureAhead("green.png")->loading());
    EXPECT_TRUE(near(at(100, 100), {1, 0, 0, 1}));
    EXPECT_TRUE(near(at(300, 100), {0, 0, 1, 1}));
    EXPECT_TRUE(near(at(480, 320), colourOf(frameColour(4))));
    const int drawings = r.stats().drawCalls;
    std::vector<Color> first;
    for (int y = 0; y < 640; y += 7)
        for (int x = 0; x < 960; x += 7) first.push_back(px(x, y));

    draw();
    EXPECT_EQ(r.stats().drawCalls, drawings);
    std::size_t i = 0, differ = 0;
    for (int y = 0; y < 640; y += 7)
        for (int x = 0; x < 960; x += 7) differ += !near(px(x, y), first[i++], 0);
    EXPECT_EQ(differ, 0u);
    waitForWorker(r);
}

// An image drawn at a size of its own keeps its texture at the pixels that size takes (in each
// direction, never more than the file has): drawn larger later, it is made again at that size; at
// its file's size or larger it shares the file's texture. A screen's list naming the file at that
// size asks for the very texture.
TEST_F(PicturesAhead, AnImageRectKeepsItsTextureAtTheSizeItIsDrawnAt) {
    start();
    // 2 × 2 blocks of one colour each: shrunk by half, every pixel is one block's colour.
    writePNG(res / "blocks.png", 400, 300, [](int x, int y) {
        return ((x / 2 + y / 2) % 2) ? 0xffff0000u : 0xff0000ffu;
    });
    Renderer& r = engine->renderer();

    ScenePicture listed{"blocks.png"};
    listed.drawW = 200;
    listed.drawH = 60;
    engine->scenes().setPictures("scenes.blocks", [listed] { return std::vector<ScenePicture>{listed}; });
    engine->scenes().preload("scenes.blocks");
    const std::size_t cached = r.cachedTextureCount();

    auto img = newImageRect(nullptr, "blocks.png", 200, 60);  // squeezed more one way than the other
    img->anchorX = img->anchorY = 0;
    img->setPosition(100, 100);
    EXPECT_EQ(r.cachedTextureCount(), cached) << "the list asked for another texture";
    TextureRef kept = r.sizedTextureAhead("blocks.png", 200, 60);
    EXPECT_EQ(kept->width(), 200);
    EXPECT_EQ(kept->height(), 60);
    draw();
    EXPECT_FALSE(kept->loading());
    EXPECT_EQ(r.cachedTextureCount(), cached);
    const Color c = at(150, 130);
    EXPECT_TRUE(c.r > 0.2f && c.b > 0.2f) << "not the blocks' colours mixed";

    // 600 × 180 now: more than the file has across (400), a few pixels more than asked down.
    img->xScale = img->yScale = 3;
    draw();
    TextureRef larger = r.sizedTextureAhead("blocks.png", 400, 184);
    EXPECT_FALSE(larger->loading()) << "not made again at the size drawn";
    EXPECT_EQ(larger->width(), 400);

    auto whole = newImageRect(nullptr, "blocks.png", 400, 300);
    EXPECT_EQ(r.textureAhead("blocks.png"), r.sizedTextureAhead("blocks.png", 400, 300));
    whole->removeSelf();
    img->removeSelf();
    waitForWorker(r);
}

class Plain : public Scene {
public:
    explicit Plain(std::string picture) : picture_(std::move(picture)) {}
    void create(const SceneEvent&) override {
        if (!picture_.empty()) image = newImageRect(&view(), picture_, 100, 100);
    }
    ImageRef image;

private:
    std::string picture_;
};

engine::Scenes& PicturesAhead::startWithThreeScenes() {
    start();
    writePNG(res / "a.png", 50, 50, [](int, int) { return 0xff00ff00u; });
    writePNG(res / "b.png", 50, 50, [](int, int) { return 0xffffff00u; });
    engine::Scenes& scenes = engine->scenes();
    scenes.defineFactory("scenes.a", [] { return std::make_shared<Plain>("a.png"); });
    scenes.defineFactory("scenes.b", [] { return std::make_shared<Plain>("b.png"); });
    scenes.defineFactory("scenes.c", [] { return std::make_shared<Plain>(""); });
    scenes.setPictures("scenes.b", [] { return std::vector<ScenePicture>{{"b.png"}}; });
    return scenes;
}

// A scene's preloaded pictures outlive a change to another scene (which drops what nothing holds)
// and are the ones it shows; a scene without a list preloads, on a later visit, what it showed on
// its first.
TEST_F(PicturesAhead, AScenesPreloadIsHeldUntilItShowsAndALaterVisitPreloadsWhatTheFirstShowed) {
    Scenes& scenes = startWithThreeScenes();

    scenes.gotoScene("scenes.c");
    engine->stepFrames(2);
    scenes.preload("scenes.b");
    std::weak_ptr<Texture> b = engine->renderer().textureAhead("b.png");
    scenes.gotoScene("scenes.a");  // its end drops the textures nothing holds
    engine->stepFrames(2);
    ASSERT_EQ(scenes.currentName(), "scenes.a");
    ASSERT_FALSE(b.expired()) << "the preload was dropped by the change before";
    waitForWorker(engine->renderer());
    engine->stepFrames(1);
    EXPECT_FALSE(b.lock()->loading());

    scenes.gotoScene("scenes.b");
    engine->stepFrames(2);
    auto shown = std::dynamic_pointer_cast<Plain>(scenes.current());
    ASSERT_TRUE(shown && shown->image);
    draw();
    EXPECT_TRUE(near(at(0, 0), {1, 1, 0, 1}));
    EXPECT_EQ(engine->renderer().textureAhead("b.png"), b.lock());
    EXPECT_EQ(scenes.preloadedCount(), 0u) << "held after it showed";

    // scenes.a has no list: left and removed, it is preloaded from what its first visit asked.
    scenes.removeScene("scenes.a");
    scenes.gotoScene("scenes.c");
    engine->stepFrames(2);
    const std::size_t cached = engine->renderer().cachedTextureCount();
    scenes.preload("scenes.a");
    EXPECT_EQ(scenes.preloadedCount(), 1u);
    EXPECT_EQ(engine->renderer().cachedTextureCount(), cached + 1) << "a.png is asked for again";
}

// What a preload asks for while a change runs is not learned as the entered scene's: else each
// later visit would preload the other scene's pictures too, and pass them on to its own preloads.
TEST_F(PicturesAhead, APreloadDuringAChangeIsNotLearnedByTheSceneEntered) {
    Scenes& scenes = startWithThreeScenes();

    scenes.gotoScene("scenes.c");
    engine->stepFrames(2);
    scenes.gotoScene("scenes.a", SceneEffect::fade, 200);
    engine->stepFrames(2);
    scenes.preload("scenes.b");  // while the fade into scenes.a runs
    engine->stepFrames(20);
    ASSERT_EQ(scenes.currentName(), "scenes.a");

    scenes.removeScene("scenes.a");
    scenes.gotoScene("scenes.c");
    engine->stepFrames(2);
    const std::size_t held = scenes.preloadedCount();
    scenes.preload("scenes.a");
    EXPECT_EQ(scenes.preloadedCount(), held + 1) << "scenes.a preloads what scenes.b was preloaded with";
}

// The screens a scene leads to hold their pictures while it shows; once a change to another
// screen is asked for, they let them go at once, not at the end of the change.
TEST_F(PicturesAhead, ScreensNotChosenLetTheirPicturesGoWhenAChangeElsewhereIsAsked) {
    start();
    writePNG(res / "b.png", 50, 50, [](int, int) { return 0xffffff00u; });
    Scenes& scenes = engine->scenes();
    scenes.defineFactory("scenes.a", [] { return std::make_shared<Plain>(""); });
    scenes.defineFactory("scenes.b", [] { return std::make_shared<Plain>("b.png"); });
    scenes.defineFactory("scenes.c", [] { return std::make_shared<Plain>(""); });
    scenes.setPictures("scenes.a", [] { return std::vector<ScenePicture>{}; }, {"scenes.b"});
    scenes.setPictures("scenes.b", [] { return std::vector<ScenePicture>{{"b.png"}}; });

    scenes.gotoScene("scenes.a");
    engine->stepFrames(2);
    ASSERT_EQ(scenes.currentName(), "scenes.a");
    EXPECT_EQ(scenes.preloadedCount(), 1u) << "scenes.b not preloaded from the scene leading to it";
    std::weak_ptr<Texture> b = engine->renderer().textureAhead("b.png");

    scenes.gotoScene("scenes.c", SceneEffect::fade, 400);
    engine->stepFrames(2);
    ASSERT_NE(scenes.currentName(), "scenes.a") << "the change has not begun";
    EXPECT_EQ(scenes.preloadedCount(), 0u);
    EXPECT_TRUE(b.expired()) << "scenes.b's picture kept while the change to scenes.c runs";
}

}  // namespace
