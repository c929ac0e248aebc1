// A window resized by hand: the main menu stays as it was laid out at start, scaled uniformly
// into the new window with black bands, and a click lands on what the picture shows there. The
// resize and the clicks arrive as real SDL window and mouse events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/dialogs.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "engine/widgets.h"
#include "gamefixture.h"
#include "launch.h"
#include "scenes/menu.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Vec2;

bool near(Color a, Color b, float tolerance) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance &&
           std::fabs(a.b - b.b) <= tolerance;
}

bool black(Color c) { return c.r < 0.02f && c.g < 0.02f && c.b < 0.02f; }

void pushWindowSize(int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    e.window.data1 = w;
    e.window.data2 = h;
    SDL_PushEvent(&e);
}

void pushClick(Vec2 at) {
    for (Uint32 type : {Uint32(SDL_MOUSEBUTTONDOWN), Uint32(SDL_MOUSEBUTTONUP)}) {
        SDL_Event e{};
        e.type = type;
        e.button.which = 0;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>(std::lround(at.x));
        e.button.y = static_cast<int>(std::lround(at.y));
        SDL_PushEvent(&e);
    }
}

fs::path shot(const std::string& name) {
    fs::create_directories(ZINNOA_TEST_OUTPUT_DIR);
    return fs::path(ZINNOA_TEST_OUTPUT_DIR) / (name + ".png");
}

class WindowResize : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0); }
    void TearDown() override {
        game_.stop();
        engine::dialogs::setLauncher(nullptr);
        unsetenv("ZINNOA_SIBLING_GAME_LINK");
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }
    gametest::GameFixture game_;
};

// From a screen of one shape to a window of another: the bands of the start stay part of the
// picture (the SETTINGS button stands in the left one on the wide screen), and the new bands are
// black and take no click.
TEST_F(WindowResize, TheMenuIsScaledIntoTheNewWindowWithBandsAndClicksLandOnItsButtons) {
    struct Case {
        const char* name;
        int language;        // 1 Greek, 2 English
        int startW, startH;  // the window at start
        int newW, newH;      // resized to
        double pictureX, pictureY, pictureW, pictureH;
    };
    const Case cases[] = {
        {"english-wider", 2, 960, 640, 1600, 700, 275, 0, 1050, 700},
        {"greek-taller", 1, 1920, 960, 1024, 768, 0, 128, 1024, 512},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gametest::Options o;
        o.passPhrase = launch::kPassPhrase;
        o.windowWidth = c.startW;
        o.windowHeight = c.startH;
        o.screenGlobals = true;
        o.introOver = true;
        o.standIns = {"scenes.settings"};
        o.prepare = [&](gametest::GameFixture& g) {
            g.store(game::data::RecordId::checks, "languagechosen", c.language);
        };
        game_.start(o);
        std::vector<std::string> opened;
        engine::dialogs::setLauncher([&](const std::vector<std::string>& argv) {
            opened.push_back(argv.back());
            return true;
        });
        setenv("ZINNOA_SIBLING_GAME_LINK", "https://store.example/zinnoa-skyward", 1);
        engine::Harness& h = *game_.h;
        engine::Engine& e = h.engine();
        auto menu = std::dynamic_pointer_cast<game::MenuScene>(
            (game_.enter(game::MenuScene::kName, 120), e.scenes().loaded(game::MenuScene::kName)));
        ASSERT_TRUE(menu);
        const engine::ScreenMetrics layout = e.screen();

        pushWindowSize(c.newW, c.newH);
        h.step();
        // The layout is the one made at start; only its picture moved.
        EXPECT_DOUBLE_EQ(e.screen().left, layout.left);
        EXPECT_DOUBLE_EQ(e.screen().top, layout.top);
        EXPECT_DOUBLE_EQ(e.screen().acw, layout.acw);
        EXPECT_DOUBLE_EQ(e.screen().ach, layout.ach);
        const engine::WindowView v = e.view();
        EXPECT_EQ(v.pixelWidth, c.newW);
        EXPECT_EQ(v.pixelHeight, c.newH);
        EXPECT_NEAR(v.pictureX, c.pictureX, 1e-9);
        EXPECT_NEAR(v.pictureY, c.pictureY, 1e-9);
        EXPECT_NEAR(v.pictureWidth, c.pictureW, 1e-9);
        EXPECT_NEAR(v.pictureHeight, c.pictureH, 1e-9);

        ASSERT_TRUE(h.screenshot(shot(std::string("resized-") + c.name)));
        engine::Renderer& r = e.renderer();
        ASSERT_EQ(r.outputWidth(), c.newW);
        ASSERT_EQ(r.outputHeight(), c.newH);
        std::vector<Color> resized;
        std::vector<Vec2> samples;  // content points over the whole screen of the start
        for (double y = 4; y < c.startH; y += 16)
            for (double x = 4; x < c.startW; x += 16) {
                const Vec2 p = layout.pixelToContent(x + 0.5, y + 0.5);
                samples.push_back(p);
                const Vec2 q = v.contentToPixel(p.x, p.y);
                resized.push_back(r.pixelAt(static_cast<int>(q.x), static_cast<int>(q.y)));
            }
        // The bands: black from edge to edge.
        int lit = 0, bandPixels = 0;
        for (int y = 0; y < c.newH; y += 7)
            for (int x = 0; x < c.newW; x += 7) {
                if (v.showsPicture(x + 0.5, y + 0.5) || std::fabs(x - v.pictureX) < 2 ||
                    std::fabs(x - v.pictureX - v.pictureWidth) < 2 || std::fabs(y - v.pictureY) < 2 ||
                    std::fabs(y - v.pictureY - v.pictureHeight) < 2)
                    continue;
                ++bandPixels;
                lit += !black(r.pixelAt(x, y));
            }
        EXPECT_GT(bandPixels, 1000);
        EXPECT_EQ(lit, 0) << "the bands beside the picture show nothing";

        // The same frame drawn at the window's size at start is the picture before scaling.
        e.resize(c.startW, c.startH);
        ASSERT_TRUE(h.screenshot(shot(std::string("start-") + c.name)));
        ASSERT_EQ(r.outputWidth(), c.startW);
        int same = 0;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const Vec2 q = layout.contentToPixel(samples[i].x, samples[i].y);
            same += near(r.pixelAt(static_cast<int>(q.x), static_cast<int>(q.y)), resized[i], 0.12f);
        }
        EXPECT_GT(same, static_cast<int>(samples.size() * 9 / 10))
            << same << " of " << samples.size() << " points look the same";

        // Clicks in the resized window: a band beside the buttons' row takes none; the sibling
        // card and SETTINGS take theirs where the picture shows them.
        pushWindowSize(c.newW, c.newH);
        h.step();
        auto settings = menu->button("");
        auto sibling = menu->button("zinnoaskyward");
        ASSERT_TRUE(settings && sibling);
        const Vec2 settingsAt = engine::Harness::centreOf(*settings);
        const Vec2 settingsPx = v.contentToPixel(settingsAt.x, settingsAt.y);
        const Vec2 band =
            c.pictureX > 0 ? Vec2{c.pictureX / 2, settingsPx.y} : Vec2{settingsPx.x, c.pictureY / 2};
        pushClick(band);
        h.step(3);
        EXPECT_EQ(game_.current(), game::MenuScene::kName);
        EXPECT_TRUE(opened.empty());
        const Vec2 siblingAt = engine::Harness::centreOf(*sibling);
        pushClick(v.contentToPixel(siblingAt.x, siblingAt.y));
        h.step(3);
        EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/zinnoa-skyward"});
        pushClick(settingsPx);
        h.step(3);
        EXPECT_EQ(game_.current(), "scenes.settings");
        game_.stop();
        engine::dialogs::setLauncher(nullptr);
    }
}

}  // namespace

int main(int argc, char** argv) {
    launch::prepareProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
