/*
 * Builds what a drawing test needs on disk and then reads back what was drawn. A test gets an
 * emptied folder of its own, starts a headless engine on it, writes PNGs and frame tables there,
 * draws the stage and compares pixels with the colours it painted. The sheet writer and the
 * expected values share one colour function, so a frame number alone tells which colour must show.
 * The engine has to be started before anything is drawn or read.
 */
#pragma once
// A headless engine over a scratch resource folder, and small drawing fixtures made on the spot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/renderer.h"

namespace rendertest {

namespace fs = std::filesystem;

inline const char* const kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Must run inside a test: the folder is named suite.test after the current one, so tests with
// different names never share files. Clearing it first keeps an earlier run's output from being
// picked up.
inline fs::path scratchDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    fs::path dir = fs::temp_directory_path() / "zinnoa-render-tests" /
                   (std::string(info->test_suite_name()) + "." + info->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

class RenderTest : public ::testing::Test {
protected:
    // Leaves engine null; draw(), px() and at() dereference it, so a test calls start() first.
    void SetUp() override { res = scratchDir(); }
    void TearDown() override { engine.reset(); }

    engine::Engine& start(int w = 960, int h = 640) {
        // The old engine is destroyed before the next is built; the assignment below alone would
        // have both alive for a while.
        engine.reset();
        engine::Engine::Options o;
        o.headless = true;
        o.audio = false;
        o.windowWidth = w;
        o.windowHeight = h;
        o.resourceDir = res;
        o.documentsDir = res / "docs";
        engine = std::make_unique<engine::Engine>(o);
        return *engine;
    }
    // Draws the stage now (as a screenshot does).
    void draw() { engine->renderer().render(engine->stage()); }
    engine::Color px(int x, int y) const { return engine->renderer().pixelAt(x, y); }
    engine::Color at(double x, double y) const { return engine->renderer().pixelAtContent(x, y); }

    fs::path res;
    std::unique_ptr<engine::Engine> engine;
};

// A PNG of w × h pixels; paint(x, y) gives each pixel as 0xAARRGGBB.
template <class F>
void writePNG(const fs::path& file, int w, int h, F paint) {
    fs::create_directories(file.parent_path());
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(s, nullptr);
    // pitch counts bytes and may exceed w * 4, so each row is found by bytes before the cast to
    // pixels.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = paint(x, y);
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
    SDL_FreeSurface(s);
}

inline void writeFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete on return.
    std::ofstream(file, std::ios::binary) << text;
}

// A distinct opaque colour for frame number n (1-based).
inline Uint32 frameColour(int n) {
    // % binds before the minus, which keeps green within 0 to 255: n = 13 gives red 4, green 125,
    // blue 225.
    return 0xff000000u | (static_cast<Uint32>(n * 20 % 256) << 16) |
           (static_cast<Uint32>(255 - n * 10 % 256) << 8) | static_cast<Uint32>(n * 37 % 256);
}

// A sheet of `count` frames fw × fh in a row-major grid of `cols` columns, each frame filled with
// frameColour(n), with its frame table; `pixelScale` shrinks or grows the PNG against the
// declared content size. Returns the resource-relative path of the PNG.
inline std::string writeSheet(const fs::path& res, const std::string& rel, int count, int fw, int fh,
                              int cols, double pixelScale = 1.0, const std::string& namePrefix = "f") {
    // Rounds up, so a part-filled last row counts: 52 frames in 7 columns make 8 rows.
    int rows = (count + cols - 1) / cols;
    int cw = fw * cols, ch = fh * rows;
    int pw = static_cast<int>(std::lround(cw * pixelScale)),
        ph = static_cast<int>(std::lround(ch * pixelScale));
    writePNG(res / rel, pw, ph, [&](int x, int y) {
        // Back from pixels to content units before dividing by the frame size: at scale 0.5 with
        // frames 28 wide, pixel 14 is content 28, column 1.
        int col = static_cast<int>(x / pixelScale) / fw, row = static_cast<int>(y / pixelScale) / fh;
        int n = row * cols + col + 1;
        // Cells after the last frame stay transparent.
        return n <= count ? frameColour(n) : 0u;
    });
    // The table is in content units throughout, so it is the same for any pixelScale.
    std::string json = "{\"sheetContentWidth\":" + std::to_string(cw) +
                       ",\"sheetContentHeight\":" + std::to_string(ch) + ",\"frames\":[";
    for (int i = 0; i < count; ++i) {
        json += (i ? "," : "") + std::string("{\"x\":") + std::to_string(fw * (i % cols)) +
                ",\"y\":" + std::to_string(fh * (i / cols)) + ",\"width\":" + std::to_string(fw) +
                ",\"height\":" + std::to_string(fh) + "}";
    }
    json += "],\"frameIndex\":{";
    for (int i = 0; i < count; ++i) {
        char name[32];
        // Names count from 0 but their values from 1: "coin00" is frame 1.
        std::snprintf(name, sizeof name, "%s%02d", namePrefix.c_str(), i);
        json += (i ? "," : "") + std::string("\"") + name + "\":" + std::to_string(i + 1);
    }
    json += "}}";
    fs::path j = res / rel;
    j.replace_extension(".json");
    writeFile(j, json);
    return rel;
}

inline engine::Color colourOf(Uint32 argb) {
    return {((argb >> 16) & 0xff) / 255.0f, ((argb >> 8) & 0xff) / 255.0f, (argb & 0xff) / 255.0f, 1};
}

// Each channel must be within tol by itself; alpha is not compared.
inline ::testing::AssertionResult near(engine::Color got, engine::Color want, float tol = 3 / 255.0f) {
    if (std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol &&
        std::fabs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << got.r * 255 << ", " << got.g * 255 << ", " << got.b * 255 << ") is not ("
           << want.r * 255 << ", " << want.g * 255 << ", " << want.b * 255 << ")";
}

inline bool dark(engine::Color c) { return c.r + c.g + c.b < 0.05f; }

}  // namespace rendertest
