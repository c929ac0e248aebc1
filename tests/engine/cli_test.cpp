// The run options: every value is checked, and the scripted taps and keys arrive in their frames.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/cli.h"
#include "engine/renderer.h"
#include "engine/shapes.h"
#include "engine/input.h"
#include "engine/testing.h"

namespace {

// The size checks are ASSERTs because the lines after them index into the lists, and a short list
// must stop the test there. The scalar checks can fail one by one.
TEST(RunOptions, ReadsEveryOption) {
    // An option given twice adds an entry instead of replacing the first, so the lists keep
    // command-line order. In "20:b c.png" the frame is 20 and the rest, space included, is the
    // file name.
    auto r = engine::cli::parse({"--headless", "--frames", "120", "--window", "1920x960", "--documents",
                                 "/tmp/docs", "--screenshot", "10:a.png", "--screenshot", "20:b c.png",
                                 "--tap", "5:480,320.5", "--tap", "7:-100,-2", "--key", "9:back"});
    ASSERT_TRUE(r.ok) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.windowWidth, 1920);
    EXPECT_EQ(o.windowHeight, 960);
    EXPECT_EQ(o.documents, "/tmp/docs");
    ASSERT_EQ(o.screenshots.size(), 2u);
    EXPECT_EQ(o.screenshots[1].frame, 20);
    EXPECT_EQ(o.screenshots[1].file, "b c.png");
    ASSERT_EQ(o.taps.size(), 2u);
    // 320.5 has an exact binary form, so plain equality holds for this fraction.
    EXPECT_EQ(o.taps[0].y, 320.5);
    // Negative coordinates are accepted.
    EXPECT_EQ(o.taps[1].x, -100);
    ASSERT_EQ(o.keys.size(), 1u);
    EXPECT_EQ(o.keys[0].name, "back");

    auto defaults = engine::cli::parse(std::vector<std::string>{});
    ASSERT_TRUE(defaults.ok);
    EXPECT_FALSE(defaults.options.headless);
    // Since "--frames 0" is refused, a count of 0 can only mean that the option was not given.
    EXPECT_EQ(defaults.options.frames, 0);
    EXPECT_EQ(defaults.options.windowWidth, 960);
    EXPECT_EQ(defaults.options.windowHeight, 640);
}

TEST(RunOptions, RejectsBadValues) {
    // Numbers must be used up to their last character, so "12x" fails, and scripted frames count
    // from 1, so "0:1,2" fails too. The limit set by --frames has to be checked after all
    // arguments are read, as the rows with both orders show.
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},
        {"--frames", "0"},
        {"--frames", "-3"},
        {"--frames", "12x"},
        {"--window", "960"},
        {"--window", "0x640"},
        {"--window", "960x"},
        {"--window", "99999x10"},
        {"--tap", "5:1"},
        {"--tap", "0:1,2"},
        {"--tap", "x:1,2"},
        {"--tap", "5:1,nan"},
        {"--key", "3:"},
        {"--key", "3:a;b"},
        {"--screenshot", "4:"},
        {"--screenshot", "a.png"},
        {"--documents", ""},
        {"--fullscreen"},
        {"frames"},
        // A scripted frame past the last one would never happen, whichever option comes first.
        {"--frames", "5", "--screenshot", "99:x.png"},
        {"--screenshot", "6:x.png", "--frames", "5"},
        {"--frames", "5", "--tap", "6:1,2"},
        {"--key", "7:back", "--frames", "6"},
        // A program's own option is unknown unless the program names it.
        {"--scene", "scenes.menu"},
    };
    for (const auto& args : bad) {
        auto r = engine::cli::parse(args);
        // The joined arguments name the failing row, which the loop alone would not show.
        std::string all;
        for (const auto& a : args) all += a + " ";
        EXPECT_FALSE(r.ok) << all;
        EXPECT_FALSE(r.error.empty());
    }
}

// The upper bound is inclusive: frame 5 of 5 passes here, while frame 6 of 5 is refused above.
TEST(RunOptions, TheLastFrameMayBeScriptedAndAProgramsOwnOptionsComeBackInOrder) {
    // The second argument lists the names to accept as extras. Each takes the next argument as its
    // value, and a repeated name gives a second entry, so two --scene and one --boss make three.
    auto r = engine::cli::parse({"--scene", "scenes.boss1", "--frames", "5", "--screenshot", "5:x.png",
                                 "--tap", "5:1,2", "--boss", "3", "--scene", "scenes.menu"},
                                {"--scene", "--boss"});
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.options.extras.size(), 3u);
    EXPECT_EQ(r.options.extras[0].name, "--scene");
    EXPECT_EQ(r.options.extras[0].value, "scenes.boss1");
    EXPECT_EQ(r.options.extras[1].name, "--boss");
    EXPECT_EQ(r.options.extras[1].value, "3");
    EXPECT_EQ(r.options.extras[2].value, "scenes.menu");
    EXPECT_EQ(r.options.screenshots.size(), 1u);
    EXPECT_FALSE(engine::cli::parse({"--boss"}, {"--boss"}).ok) << "it needs its value";
}

TEST(RunOptions, ScriptedTapsAndKeysArriveInTheirFrames) {
    engine::Harness h;
    std::vector<std::string> seen;
    auto pad = std::make_shared<engine::DisplayObject>();
    pad->setSize(100, 100);
    pad->setPosition(480, 320);
    // The frame number is read on delivery, so the log shows when an event arrived and not when it
    // was scheduled.
    pad->onTouch = [&](const engine::TouchEvent& e) {
        seen.push_back(std::string(toString(e.phase)) + " " + std::to_string(h->frame()));
        return true;
    };
    engine::newGroup()->insert(pad);
    h->input().addKeyListener([&](const engine::KeyEvent& e) {
        seen.push_back(e.keyName + " " + toString(e.phase) + " " + std::to_string(h->frame()));
        return true;
    });
    // The second tap is 10 units off the pad's position on each axis, well within its size of 100,
    // so both taps hit it.
    auto r = engine::cli::parse({"--tap", "1:480,320", "--tap", "3:470,330", "--key", "2:back"});
    ASSERT_TRUE(r.ok);
    // The script has to exist before the first step, or the tap for frame 1 would come too late.
    engine::cli::Script script(h.engine(), r.options);
    h.step(5);
    // A tap takes two frames, beginning in its own and ending in the next, whereas a key goes down
    // and up within one. In frame 2 the end of the first tap comes before the key.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 1", "ended 2", "back down 2", "back up 2", "began 3",
                                              "ended 4"}));
}

TEST(RunOptions, AScriptedScreenshotShowsItsFrameAfterEveryListenerOfIt) {
    engine::Harness h;
    const std::filesystem::path file = h.documents() / "frame3.png";
    auto r = engine::cli::parse({"--screenshot", "3:" + file.string()});
    ASSERT_TRUE(r.ok);
    engine::cli::Script script(h.engine(), r.options);  // made at start-up, before the game's listeners
    // The box starts outside the visible content, so a picture drawn before the listener below has
    // moved it would have no red at 480,320.
    auto box = engine::newRect(nullptr, 100, 100);
    box->fill = {1, 0, 0, 1};
    box->setPosition(-400, -400);
    // A listener added later places the box in frame 3, as the avatar's glue places the head.
    h->addFrameListener([&](const engine::FrameEvent& e) {
        if (e.frame == 3) box->setPosition(480, 320);
    });
    h.step(3);
    // This proves only that a file was written; the pixel read next proves what was drawn.
    EXPECT_TRUE(std::filesystem::exists(file));
    // Headless, the screenshot's drawing is the last one made.
    const engine::Color c = h->renderer().pixelAtContent(480, 320);
    EXPECT_GT(c.r, 0.9f);
    EXPECT_LT(c.g, 0.1f);
    // One of the two is the listener added above. A script that registered its own would make it
    // three.
    EXPECT_EQ(h->frameListenerCount(), 2u) << "the screenshots take no frame listener";
}

}  // namespace
