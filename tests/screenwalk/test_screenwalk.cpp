// A walk over every screen of the game, in Greek and English, at 960 × 640, 1024 × 768 and
// 2400 × 1080. On each screen every text that shows must lie inside the screen, and inside the
// content area of what holds it (a button for its label, a banner for its title, the bubble for
// an intro line). Texts inside a clipped view (a scroll list) are judged by their holder only.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/renderer.h"
#include "engine/shapes.h"
#include "engine/text.h"
#include "engine/widgets.h"
#include "launch.h"
#include "scenes/game.h"
#include "scenes/levelselect.h"

namespace {

namespace data = game::data;
using data::RecordId;
using game::G;

struct Shape {
    int w, h;
};
const Shape kShapes[] = {{960, 640}, {1024, 768}, {2400, 1080}};

// Points of slack for rounding.
constexpr double kSlack = 0.5;

bool inside(const engine::Bounds& outer, const engine::Bounds& b) {
    return b.left >= outer.left - kSlack && b.top >= outer.top - kSlack && b.right <= outer.right + kSlack &&
           b.bottom <= outer.bottom + kSlack;
}

std::string show(const engine::Bounds& b) {
    std::ostringstream s;
    s << "(" << b.left << ", " << b.top << ") .. (" << b.right << ", " << b.bottom << ")";
    return s.str();
}

bool underClip(const engine::DisplayObject& o) {
    for (const engine::Group* p = o.parent(); p; p = p->parent())
        if (dynamic_cast<const engine::ClipGroup*>(p)) return true;
    return false;
}

// Every shown text of the stage that lies outside its holder or the screen, one line each.
void collectMisfits(const engine::DisplayObject& o, const engine::Bounds& screen,
                    std::vector<std::string>& out) {
    if (o.removed() || !o.isVisible || o.alpha <= 0) return;
    if (o.isGroup()) {
        for (const auto& c : static_cast<const engine::Group&>(o).children()) collectMisfits(*c, screen, out);
        return;
    }
    const auto* t = dynamic_cast<const engine::Text*>(&o);
    if (!t || t->text().empty() || t->effectiveAlpha() <= 0) return;
    const engine::Bounds box = engine::contentBox(*t);
    const std::string what = "\"" + t->text() + "\" " + show(box);
    if (!underClip(*t) && !inside(screen, box))
        out.push_back(what + " is not inside the screen " + show(screen));
    engine::ObjectRef holder = t->holder.lock();
    // A button holds its label, unless the label is set beside it on purpose (a caption).
    if (const auto* b = dynamic_cast<const engine::Button*>(t->parent());
        !holder && b && b->labelText() == t) {
        const engine::Bounds area = engine::contentBounds(*b);
        const double cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
        if (cx >= area.left && cx <= area.right && cy >= area.top && cy <= area.bottom)
            holder = t->parent()->shared_from_this();
    }
    if (holder && !inside(engine::contentBounds(*holder), box))
        out.push_back(what + " is not inside its holder's area " + show(engine::contentBounds(*holder)));
}

class ScreenWalk : public ::testing::TestWithParam<std::tuple<Shape, int>> {
protected:
    void SetUp() override {
        const auto [shape, language] = GetParam();
        game_.start(launch::launchOptions(shape.w, shape.h));
        store(RecordId::checks, "languagechosen", language);
        // Past the start-up's own first screen.
        ASSERT_TRUE(h_->runUntil([&] { return !scenes().currentName().empty() && !scenes().busy(); }, 600));
    }
    void TearDown() override { game_.stop(); }
    void store(RecordId id, const char* key, data::Record value) { game_.store(id, key, std::move(value)); }
    engine::Scenes& scenes() { return (*h_)->scenes(); }
    void enter(const std::string& name, int settle) {
        scenes().gotoScene(name);
        ASSERT_TRUE(h_->runUntil([&] { return scenes().currentName() == name && !scenes().busy(); }, 300))
            << name << ": ended in " << scenes().currentName();
        h_->step(settle);
    }
    // Checks the screen as it stands now; `where` names it in failures.
    void check(const std::string& where) {
        const Shape shape = std::get<0>(GetParam());
        const engine::Bounds screen{G().left, G().top, G().right, G().bottom};
        std::vector<std::string> misfits;
        collectMisfits((*h_)->stage(), screen, misfits);
        for (const auto& m : misfits)
            ADD_FAILURE() << where << " at " << shape.w << "x" << shape.h << ": " << m;
        ++checked_;
    }
    // A picture of the screen as checked, to be looked at: <where>-<shape>-<language>.png.
    void shot(const std::string& where) {
        const auto [shape, language] = GetParam();
        const std::filesystem::path dir = ZINNOA_TEST_OUTPUT_DIR;
        std::filesystem::create_directories(dir);
        const std::string file = where + "-" + std::to_string(shape.w) + "x" + std::to_string(shape.h) + "-" +
                                 (language == 1 ? "el" : "en") + ".png";
        EXPECT_TRUE(h_->screenshot(dir / file)) << file;
    }

    gametest::GameFixture game_;
    std::unique_ptr<engine::Harness>& h_ = game_.h;
    int checked_ = 0;
};

TEST_P(ScreenWalk, EveryTextFitsItsHolderAndTheScreen) {
    G().sendfromsettings = true;  // the language screen stays even with a language stored
    enter("scenes.languagez", 10);
    check("language screen");
    G().sendfromsettings = false;

    // The story: each line on its bubble, checked as each one shows.
    G().introison = true;
    G().introheronumber = 1;
    enter("scenes.intro", 0);
    for (int f = 0; f < 2100 && scenes().currentName() == "scenes.intro"; f += 20) {
        h_->step(20);
        check("intro at frame " + std::to_string(f));
        if (f == 1360) shot("intro-line5");
    }

    for (const char* wheel :
         {"scenes.fortunewheelintro", "scenes.fortunewheelmenu", "scenes.fortunewheelitems"}) {
        enter(wheel, 30);
        check(wheel);
    }
    store(RecordId::level, "completedlevel", 17);
    for (const char* screen : {"scenes.menu", "scenes.heroes", "scenes.itemsbrek", "scenes.levelselect",
                               "scenes.settings", "scenes.achievements", "scenes.levelmaker"}) {
        enter(screen, 60);
        check(screen);
        shot(std::string(screen).substr(7));
    }

    // The run with each hint, paused, then won and lost.
    for (int level = 1; level <= 5; ++level) {
        store(RecordId::level, "currentlevel", level);
        enter("scenes.levelselect", 1);  // a run is entered afresh only from another screen
        enter("scenes.game", 90);
        check("run of level " + std::to_string(level));
        shot("run" + std::to_string(level));
    }
    auto run = std::dynamic_pointer_cast<game::GameScene>(scenes().loaded("scenes.game"));
    ASSERT_TRUE(run);
    const engine::Vec2 p = engine::Harness::centreOf(*run->pauseButton());
    h_->tap(p.x, p.y);
    h_->step(30);
    check("pause");
    store(RecordId::level, "currentlevel", 7);
    enter("scenes.gamewon", 60);
    check("won screen");
    enter("scenes.gameover", 60);
    check("lost screen");
    store(RecordId::level, "currentlevel", 18);
    enter("scenes.boss1", 120);
    check("boss stage");
    shot("boss");
    EXPECT_GT(checked_, 20);
}

// ---- level select on every shape --------------------------------------------------------------

TEST(LevelSelectShapes, AllEighteenTilesAndTheHandAtTheLastAreInViewWithoutScrolling) {
    for (const Shape shape : kShapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        auto h = launch::startGame({}, shape.w, shape.h);
        engine::Scenes& scenes = (*h)->scenes();
        ASSERT_TRUE(h->runUntil([&] { return !scenes.currentName().empty() && !scenes.busy(); }, 600));
        data::Record r = data::read(RecordId::level);
        r["completedlevel"] = 17;  // all open, the hand at tile 18, the last of the last row
        ASSERT_TRUE(data::write(RecordId::level, r));
        scenes.gotoScene("scenes.levelselect");
        ASSERT_TRUE(
            h->runUntil([&] { return scenes.currentName() == "scenes.levelselect" && !scenes.busy(); }, 300));
        auto ls = std::dynamic_pointer_cast<game::LevelSelectScene>(scenes.loaded("scenes.levelselect"));
        ASSERT_TRUE(ls);
        const engine::Bounds view = engine::contentBox(*ls->scrollView());
        EXPECT_TRUE(inside({G().left, G().top, G().right, G().bottom}, view)) << show(view);
        ASSERT_EQ(ls->levelButtons().size(), 18u);
        for (const auto& b : ls->levelButtons())
            EXPECT_TRUE(inside(view, engine::contentBox(*b)))
                << "tile " << b->label() << " " << show(engine::contentBox(*b)) << " outside the view "
                << show(view);
        // The hand, at full size (its pulse only shrinks it), inside the view too.
        ls->hand()->xScale = ls->hand()->yScale = 1;
        auto handImage = std::static_pointer_cast<engine::Group>(ls->hand())->child(0);
        ASSERT_TRUE(handImage);
        EXPECT_TRUE(inside(view, engine::contentBox(*handImage))) << show(engine::contentBox(*handImage));
        h.reset();
        game::resetGlobals();
    }
}

// ---- counters, hints and names read on every background ---------------------------------------

// How a text shows over what lies behind it: `ring` counts the pixels its drawing turned to the
// tone opposite its fill (an outline), `fill` the pixels of its box in its fill's tone. A text
// that reads has both, whatever lies behind it.
struct Ink {
    int ring = 0, fill = 0;
};

Ink inkOf(engine::Engine& e, engine::Text& t) {
    engine::Renderer& r = e.renderer();
    const engine::Affine toPx = r.contentToPixels();
    const engine::Bounds b = engine::contentBox(t);
    const engine::Vec2 a = toPx.apply({b.left - 4, b.top - 4}), z = toPx.apply({b.right + 4, b.bottom + 4});
    auto lum = [](engine::Color c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; };
    const bool lightFill = lum(t.color) > 0.5f;
    auto fillTone = [&](float l) { return lightFill ? l > 0.8f : l < 0.2f; };
    auto ringTone = [&](float l) { return lightFill ? l < 0.2f : l > 0.8f; };
    const float alpha = t.alpha;
    t.alpha = 0;
    r.render(e.stage());
    std::vector<float> behind;
    for (int y = int(a.y); y < int(z.y); ++y)
        for (int x = int(a.x); x < int(z.x); ++x) behind.push_back(lum(r.pixelAt(x, y)));
    t.alpha = alpha;
    r.render(e.stage());
    Ink ink;
    std::size_t i = 0;
    for (int y = int(a.y); y < int(z.y); ++y)
        for (int x = int(a.x); x < int(z.x); ++x, ++i) {
            const float now = lum(r.pixelAt(x, y));
            ink.fill += fillTone(now);
            ink.ring += ringTone(now) && std::abs(now - behind[i]) > 0.2f;
        }
    return ink;
}

class Readable : public ::testing::Test {
protected:
    void SetUp() override {
        game_.start(launch::launchOptions(960, 640));
        ASSERT_TRUE(h_->runUntil([&] { return !scenes().currentName().empty() && !scenes().busy(); }, 600));
        game_.store(RecordId::checks, "languagechosen", 2);
    }
    void TearDown() override { game_.stop(); }
    engine::Scenes& scenes() { return (*h_)->scenes(); }
    gametest::GameFixture game_;
    std::unique_ptr<engine::Harness>& h_ = game_.h;
};

TEST_F(Readable, CountersHintsAndNamesHaveBothTheirFillAndARingOfTheOtherTone) {
    struct Case {
        const char* where;
        int level;  // the run's level, or 0
        const char* scene;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {"forest run", 1, "scenes.game", {"coincount", "tutorialmessagetxt"}},
        {"forest run with the star hint", 4, "scenes.game", {"starnmbr", "tutorialmessagetxt"}},
        {"desert run", 2, "scenes.game", {"coincount", "tutorialmessagetxt"}},
        {"inferno run", 3, "scenes.game", {"coincount", "tutorialmessagetxt"}},
        {"boss stage", 18, "scenes.boss1", {"coincount", "througherznmbr", "starnmbr"}},
        {"hero screen", 0, "scenes.heroes", {"herotextshow1", "herotextshow2", "herotextshow3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.level > 0) {
            data::Record r = data::read(RecordId::level);
            r["currentlevel"] = c.level;
            ASSERT_TRUE(data::write(RecordId::level, r));
        }
        scenes().gotoScene("scenes.levelselect");  // a run is entered afresh only from another screen
        ASSERT_TRUE(h_->runUntil(
            [&] { return scenes().currentName() == "scenes.levelselect" && !scenes().busy(); }, 300));
        scenes().gotoScene(c.scene);
        ASSERT_TRUE(h_->runUntil([&] { return scenes().currentName() == c.scene && !scenes().busy(); }, 300));
        h_->step(90);
        for (const char* name : c.texts) {
            auto t = std::dynamic_pointer_cast<engine::Text>(h_->find(name));
            ASSERT_TRUE(t) << name;
            const Ink ink = inkOf(h_->engine(), *t);
            EXPECT_GT(std::min(ink.ring, ink.fill), 40)
                << name << " \"" << t->text() << "\": " << ink.ring << " ring, " << ink.fill << " fill";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShapesAndLanguages, ScreenWalk,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::Values(1, 2)),
                         [](const auto& p) {
                             const Shape s = std::get<0>(p.param);
                             return std::to_string(s.w) + "x" + std::to_string(s.h) +
                                    (std::get<1>(p.param) == 1 ? "Greek" : "English");
                         });

}  // namespace

int main(int argc, char** argv) {
    launch::prepareProcess();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
