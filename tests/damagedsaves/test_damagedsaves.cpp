// Save files changed by hand: every field of a record given a value of the wrong kind (text,
// null, a list, an object, a fraction, a negative or a huge number), then the record taken
// through every screen that reads it, headless and through the real scenes. No screen may stop
// the game, each reads the field's default (or the nearest value in range), and no screen
// rewrites a file it does not own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../runscene/run_fixture.h"
#include "data/prices.h"
#include "data/recordfields.h"
#include "engine/files.h"
#include "engine/services/gameservices.h"
#include "engine/text.h"
#include "libraries/gameclock.h"
#include "modules/herobuilder.h"
#include "modules/moduleads.h"
#include "modules/modulegpgs.h"
#include "scenes/fortunewheel.h"
#include "scenes/heroes.h"
#include "scenes/items.h"
#include "scenes/languagez.h"
#include "scenes/levelselect.h"
#include "scenes/menu.h"
#include "scenes/settings.h"

namespace {

using namespace runfixture;
using data::FieldInfo;
using data::FieldKind;
using data::Record;
using data::RecordId;
using game::G;

constexpr int64_t kNow = 1'800'000'000;  // the wheels' calendar clock, fixed

// One wrong kind: what a plain field becomes, and what a list becomes.
struct Damage {
    const char* name;
    Record scalar;
    // A list: the list as a whole when `wholeList`, else each entry's number (or the entry
    // itself in a list of plain numbers), over `entries` entries (0: as many as the default).
    bool wholeList;
    Record list;
    std::size_t entries = 0;
};

const std::vector<Damage>& damages() {
    static const std::vector<Damage> d = {
        {"text", "abc", false, "abc"},
        {"null", nullptr, true, nullptr},
        {"list", Record::array({1, 2}), true,
         Record::array({Record::array(), Record::object()})},  // too short
        {"object", Record::object(), true, Record{{"isbought", 1}}},
        {"fraction", 2.5, false, 0.5},
        {"negative", -7, false, -7},
        {"huge", 1e18, false, 1e18, 25},  // and a list longer than its default
    };
    return d;
}

Record damaged(const FieldInfo& f, const Damage& d) {
    if (f.kind != FieldKind::list) return d.scalar;
    if (d.wholeList) return d.list;
    Record list = Record::array();
    const std::size_t n = d.entries ? d.entries : f.entries.size();
    for (std::size_t i = 0; i < n; ++i)
        list.push_back(f.entryKey.empty() ? d.list : Record{{f.entryKey, d.list}});
    return list;
}

// Not a scene: the start-up's adverts and game-services wrappers, which read the checks and the
// three wardrobe records.
constexpr const char* kStartUp = "start-up";

// Where a screen is taken: the scene, the frames it is given, and the records it may store
// (its own writes as a player would meet them with no touch: the daily wheel marks its showing,
// the two-hourly wheel too, the run stores pickups and the win, the won screen the progress).
struct Screen {
    const char* scene;
    int frames;
    std::vector<RecordId> stores;
};

const std::vector<Screen>& screens() {
    static const std::vector<Screen> s = {
        {kStartUp, 30, {}},  // the adverts' and game services' wrappers: an empty account is filled
        {"scenes.languagez", 10, {}},
        {"scenes.intro", 30, {}},
        {"scenes.fortunewheelintro", 10, {RecordId::checks}},
        {"scenes.menu", 30, {}},
        {"scenes.fortunewheelmenu", 10, {RecordId::extra}},
        {"scenes.fortunewheelitems", 10, {}},
        {"scenes.heroes", 30, {}},
        {"scenes.itemsbrek", 10, {}},
        {"scenes.levelselect", 10, {}},
        {"scenes.game", 0, {RecordId::game, RecordId::level}},  // played to its end below
        {"scenes.gamewon", 10, {RecordId::level}},
        {"scenes.gameover", 10, {}},
        {"scenes.achievements", 10, {}},
        {"scenes.settings", 10, {}},
        {"scenes.boss1", 90, {}},
    };
    return s;
}

std::map<RecordId, std::string> filesNow() {
    std::map<RecordId, std::string> out;
    for (RecordId id : data::kAllRecords) out[id] = data::fetch(data::fileName(id)).value_or("<missing>");
    return out;
}

class DamagedSaves : public ::testing::TestWithParam<RecordId>, public RunFixture {
protected:
    DamagedSaves() {
        // The real menu and level select in place of the run fixture's stand-ins.
        game::registerMenus(h->engine().modules());
        game::gameclock::setSource([] { return kNow; });
        // A level that hands the hero a coin, a star and a throwable, then its flag.
        const levels::Level pickups =
            level({},
                  {coin(-300, 470), item("graphics/levelsgfx/collectables/star.png", "star", -220, kFloorTop),
                   item("graphics/levelsgfx/collectables/throwed.png", "thrower", -140, kFloorTop)},
                  {}, {}, {flag(100)});
        for (int n : {0, 1, 5}) levels[n] = pickups;
    }
    ~DamagedSaves() override {
        game::gameclock::setSource(nullptr);
        game::setGameServicesClient(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(cloudFolder(), ec);
    }
    // Where the stand-in game-services account keeps its snapshots.
    std::filesystem::path cloudFolder() const {
        return h->documents().parent_path() / (h->documents().filename().string() + "-cloud");
    }

    // All nine files as a player who has chosen English and level 5 has them, then `id` with
    // every field damaged.
    void damage(RecordId id, const Damage& d) {
        for (RecordId r : data::kAllRecords) data::write(r, data::defaultRecord(r));
        store(RecordId::checks, "languagechosen", 2);
        store(RecordId::level, "currentlevel", 5);
        Record r = data::read(id);
        for (const FieldInfo& f : data::fields(id)) r[f.name] = damaged(f, d);
        ASSERT_TRUE(data::write(id, r));
        // The audio module keeps its copies for the life of the game: this start's copies. The
        // game-services account starts empty.
        std::error_code ec;
        std::filesystem::remove_all(cloudFolder(), ec);
        game::setGameServicesClient(engine::services::newLocalAccountClient(cloudFolder()));
        game::resetGlobals();
        G().introison = false;
        G().audiomodule = std::make_shared<game::AudioModule>();
    }

    // Enters the screen (no effect) and gives it its frames; the run is played until the won
    // screen opens or it leads back to level select.
    void visit(const Screen& s) {
        if (s.scene == std::string(kStartUp)) {
            for (const char* m : {game::ModuleAds::kName, game::ModuleGpgs::kName})
                h->engine().modules().drop(m);
            game::startAdsAndGameServices();
            h->step(s.frames);
            return;
        }
        // Loaded afresh, as on a new start (the language screen stays loaded until a flag is
        // tapped, which no test path here does).
        if (current() != s.scene && h->engine().scenes().loaded(s.scene))
            h->engine().scenes().removeScene(s.scene);
        h->engine().scenes().gotoScene(s.scene);
        h->step(1);
        ASSERT_EQ(current(), s.scene) << "the screen opens";
        probeOnEntry(s.scene);
        if (std::string(s.scene) == "scenes.game") {
            // The first levels wait for a tap on their hint.
            const auto over = [&] {
                if (game::tutorialHintShown(showingRun())) jump();
                return current() != "scenes.game" && !h->engine().scenes().effectRunning();
            };
            ASSERT_GT(framesUntil(over, 900), 0) << "the run ends";
        } else {
            h->step(s.frames);
        }
        probeAfter(s.scene);
    }

    bool huge() const { return damage_->name == std::string("huge"); }
    bool negative() const { return damage_->name == std::string("negative"); }

    // What each screen shows of the damaged fields as it opens.
    void probeOnEntry(const std::string& scene) {
        const RecordId id = GetParam();
        const bool wardrobe =
            id == RecordId::topItems || id == RecordId::legsItems || id == RecordId::headItems;
        if (scene == "scenes.game" && run() && id == RecordId::game) {
            auto coins = std::dynamic_pointer_cast<engine::Text>(showingRun().herolives.at(1));
            EXPECT_EQ(coins->text(), huge() ? "x999999999" : "x0");
        }
        if (scene == "scenes.game" && run() && id == RecordId::level) {
            EXPECT_EQ(run()->currentlevel(), huge() ? 2'147'483'647 : negative() ? 0 : 1);
        }
        if (scene == "scenes.menu" && id == RecordId::game) {
            EXPECT_EQ(loaded<game::MenuScene>("scenes.menu")->chosenHero(), 1);
        }
        if (scene == "scenes.menu" && id == RecordId::checks) {
            EXPECT_EQ(backend->pausedOn(1), huge()) << "music on unless huge";
        }
        if (scene == "scenes.heroes" && id == RecordId::game) {
            EXPECT_EQ(loaded<game::HeroesScene>("scenes.heroes")->savedHero(), 1);
        }
        if (scene == "scenes.levelselect" && id == RecordId::level) {
            EXPECT_EQ(loaded<game::LevelSelectScene>("scenes.levelselect")->completedlevel(),
                      huge() ? 18 : 0);
        }
        if (scene == "scenes.itemsbrek" && wardrobe) {
            const game::Wardrobe& w = loaded<game::ItemsScene>("scenes.itemsbrek")->wardrobe();
            for (data::ShopColumn c : data::kShopColumns) {
                if (data::wardrobeOf(c) != id) continue;
                EXPECT_EQ(w.chosen(c), 1) << "a damaged slot wears slot 1";
                EXPECT_TRUE(w.owns(c, 1)) << "and slot 1 is owned";
                EXPECT_FALSE(w.owns(c, 2));
            }
        }
    }

    void probeAfter(const std::string& scene) {
        const RecordId id = GetParam();
        if (scene == "scenes.languagez" && id == RecordId::checks) {
            EXPECT_EQ(current() == "scenes.languagez", !huge())
                << "asks for a language unless one reads as chosen";
        }
        if (scene == "scenes.fortunewheelmenu" && id == RecordId::extra) {
            auto wheel = loaded<game::FortuneWheelScene>("scenes.fortunewheelmenu");
            ASSERT_TRUE(wheel);
            EXPECT_EQ(wheel->wheelShown(), !huge()) << "a showing far ahead counts from now";
        }
        if (scene != "scenes.game") return;
        if (id == RecordId::level && huge()) {
            EXPECT_EQ(current(), "scenes.levelselect") << "no such level: back to level select";
            return;
        }
        EXPECT_EQ(current(), "scenes.gamewon");
        const Record game = data::read(RecordId::game);
        // Each pickup adds one to what was read: the default, 0 for a negative count, the largest
        // count for a huge one, which a store keeps at the largest count.
        struct Count {
            const char* field;
            int64_t byDefault;
        };
        for (const Count& c : {Count{"playerscoins", 0}, Count{"stars", 4}, Count{"throwed", 10}}) {
            int64_t read = c.byDefault;
            if (id == RecordId::game && huge()) read = data::kMaxCount;
            if (id == RecordId::game && negative()) read = 0;
            EXPECT_EQ(game.at(c.field), std::min(read + 1, data::kMaxCount)) << c.field;
        }
    }

    void takeThroughEveryScreen() {
        for (const Damage& d : damages()) {
            damage_ = &d;
            SCOPED_TRACE(std::string("every field of ") + data::fileName(GetParam()) + " as " + d.name);
            damage(GetParam(), d);
            for (const Screen& s : screens()) {
                SCOPED_TRACE(s.scene);
                const auto before = filesNow();
                visit(s);
                const auto after = filesNow();
                for (RecordId id : data::kAllRecords) {
                    if (std::find(s.stores.begin(), s.stores.end(), id) != s.stores.end()) continue;
                    EXPECT_EQ(after.at(id), before.at(id)) << data::fileName(id) << " was rewritten";
                }
                if (HasFatalFailure()) return;
            }
        }
    }

    const Damage* damage_ = nullptr;
};

TEST_P(DamagedSaves, EveryScreenReadsTheDefaultOrNearestValueAndRewritesNothingItDoesNotOwn) {
    takeThroughEveryScreen();
}

INSTANTIATE_TEST_SUITE_P(Records, DamagedSaves, ::testing::ValuesIn(data::kAllRecords),
                         [](const ::testing::TestParamInfo<RecordId>& i) {
                             std::string file = data::fileName(i.param);
                             return file.substr(0, file.find('.'));
                         });

}  // namespace
