// The renderer copies opaque pictures without blending and leaves out drawings too faint to see
// (the touch areas at alpha 0.01). Here the game's own screens, the menu, the hero screen and runs
// on the forest and the desert theme, in Greek and English, are drawn both ways in the same frame:
// no pixel may differ by more than the faint drawings could have changed it. Each frame is also
// saved under the build folder to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/engine.h"
#include "engine/renderer.h"
#include "engine/scenes.h"
#include "globals.h"
#include "runsession.h"
#include "scenes/game.h"
#include "scenes/heroes.h"
#include "scenes/menu.h"

namespace {

using game::data::RecordId;

std::vector<Uint32> grab(const engine::Renderer& r) {
    std::vector<Uint32> out;
    out.reserve(static_cast<std::size_t>(r.outputWidth()) * r.outputHeight());
    for (int y = 0; y < r.outputHeight(); ++y)
        for (int x = 0; x < r.outputWidth(); ++x) {
            engine::Color c = r.pixelAt(x, y);
            auto b = [](float v) { return static_cast<Uint32>(v * 255.0f + 0.5f); };
            out.push_back(b(c.r) << 16 | b(c.g) << 8 | b(c.b));
        }
    return out;
}

int channelDiff(Uint32 a, Uint32 b) {
    int d = 0;
    for (int shift : {0, 8, 16})
        d = std::max(d,
                     std::abs(static_cast<int>((a >> shift) & 0xff) - static_cast<int>((b >> shift) & 0xff)));
    return d;
}

// Draws the current frame with the shortcuts and with the reference drawing and compares them.
void expectSameAsReference(engine::Engine& e, const std::string& name) {
    engine::Renderer& r = e.renderer();
    r.render(e.stage());
    const std::vector<Uint32> fast = grab(r);
    std::filesystem::create_directories(DRAWING_SCREENSHOTS);
    r.savePNG(std::filesystem::path(DRAWING_SCREENSHOTS) / (name + ".png"));
    r.setReferenceDrawing(true);
    r.render(e.stage());
    const std::vector<Uint32> reference = grab(r);
    r.setReferenceDrawing(false);

    ASSERT_EQ(fast.size(), reference.size());
    int worst = 0;
    std::size_t changed = 0;
    for (std::size_t i = 0; i < fast.size(); ++i) {
        int d = channelDiff(fast[i], reference[i]);
        worst = std::max(worst, d);
        changed += d > 0;
    }
    // Each faint drawing left out changes a channel by at most kUnseenAlpha8; in a run two lie
    // over one another (the jump area over the floor's sensor).
    EXPECT_LE(worst, 2 * engine::kUnseenAlpha8) << name << ": " << changed << " pixels differ";
    // The screen really shows something: many distinct colours.
    std::set<Uint32> colours(
        fast.begin(), fast.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(fast.size(), 200000)));
    EXPECT_GT(colours.size(), 50u) << name;
}

struct Case {
    int language;  // `languagechosen`: 1 Greek, 2 English
    int level;     // 10 is forest, 8 desert
};

class ShortcutDrawing : public ::testing::TestWithParam<Case> {};

TEST_P(ShortcutDrawing, GameScreensLookTheSameAsTheReferenceDrawing) {
    const Case c = GetParam();
    const std::string lang = c.language == 1 ? "el" : "en";
    player::RunOptions o;
    o.level = c.level;
    o.runScene = true;
    game::data::Record checks = game::data::defaultRecord(RecordId::checks);
    checks["languagechosen"] = c.language;
    o.records[RecordId::checks] = checks;
    player::RunSession run(o);
    run.step(200);  // the hero runs, items come on the screen
    ASSERT_EQ(run.engine().scenes().currentName(), game::GameScene::kName);
    expectSameAsReference(run.engine(), "run" + std::to_string(c.level) + "-" + lang);
    run.finish();

    for (const char* scene : {game::MenuScene::kName, game::HeroesScene::kName}) {
        run.engine().scenes().gotoScene(scene);
        run.step(60);
        ASSERT_EQ(run.engine().scenes().currentName(), scene);
        expectSameAsReference(run.engine(), std::string(scene).substr(7) + "-" + lang);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShortcutDrawing, ::testing::Values(Case{1, 10}, Case{2, 8}),
                         [](const ::testing::TestParamInfo<Case>& p) {
                             return std::string(p.param.language == 1 ? "Greek" : "English") + "Level" +
                                    std::to_string(p.param.level);
                         });

}  // namespace
