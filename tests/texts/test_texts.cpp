// The two text tables: the same keys in both, every key a screen reads, the texts the game
// quotes, and the choice of a table by the stored language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/scenes.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "registry.h"
#include "scenes/fortunewheel.h"
#include "texts/texts.h"

namespace {

namespace fs = std::filesystem;
using game::texts::TextTable;
namespace data = game::data;

// Reads the list of keys, separated by blanks or line ends, with everything from a '#' on dropped.
// On a line without '#', find gives npos and substr keeps the whole line. A file that cannot be
// opened gives an empty list, which the caller has to rule out.
std::vector<std::string> requiredKeys() {
    std::ifstream in(ZINNOA_TEXT_KEYS_FILE);
    std::vector<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        for (std::string key; words >> key;) keys.push_back(key);
    }
    return keys;
}

// The length is compared first because the unsigned subtraction would wrap for an `s` shorter than
// `end`.
bool endsWith(const std::string& s, const std::string& end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Loads both tables from the real resource folder through one module cache, afresh for each test,
// so the tests below compare the shipped texts themselves.
class Texts : public ::testing::Test {
protected:
    void SetUp() override {
        engine::files::setResourceDir(ZINNOA_RES_DIR);
        game::texts::registerTextModules(cache_);
        greek_ = cache_.require<TextTable>(game::texts::kGreekModule);
        english_ = cache_.require<TextTable>(game::texts::kEnglishModule);
        ASSERT_TRUE(greek_ && english_);
        // A table whose file is missing is still an object, only without keys, so the pointer
        // check above does not notice it. Two empty tables would also pass the comparison of their
        // keys.
        ASSERT_FALSE(greek_->keys().empty()) << "no Greek table in " << ZINNOA_RES_DIR;
        ASSERT_FALSE(english_->keys().empty()) << "no English table in " << ZINNOA_RES_DIR;
    }
    engine::ModuleCache cache_;
    std::shared_ptr<TextTable> greek_, english_;
};

TEST_F(Texts, BothTablesHoldTheSameKeys) { EXPECT_EQ(greek_->keys(), english_->keys()); }

TEST_F(Texts, EveryKeyAScreenReadsIsThereWithAValueOfItsKind) {
    const auto keys = requiredKeys();
    // Guards the loops below: with an empty or cut-off key list they would check little or nothing
    // and still pass.
    ASSERT_GT(keys.size(), 100u);
    for (const auto& table : {greek_, english_}) {
        for (const auto& key : keys) {
            SCOPED_TRACE(table->moduleName() + " " + key);
            ASSERT_TRUE(table->has(key));
            const auto& v = table->values()[key];
            // The end of the key decides the kind of its value: "heroesbtnsize" must hold a number
            // from 10 to 60, while \"startbtn\" falls through to the last branch and must hold a
            // non-empty string.
            if (endsWith(key, "size")) {
                ASSERT_TRUE(v.is_number());
                EXPECT_GE(v.get<double>(), 10);
                EXPECT_LE(v.get<double>(), 60);
            } else if (key == "herotimingitems1") {
                EXPECT_EQ(table->list(key).size(), 10u);
            } else {
                ASSERT_TRUE(v.is_string());
                EXPECT_FALSE(v.get<std::string>().empty());
            }
        }
    }
    // And nothing beyond them: a key no one reads is a misspelt one.
    std::set<std::string> named(keys.begin(), keys.end());
    // Only the English keys are looked up here; a stray key in the Greek table alone shows up in
    // BothTablesHoldTheSameKeys.
    for (const auto& key : english_->keys()) EXPECT_TRUE(named.count(key)) << key << " is read by no one";
}

TEST_F(Texts, TheQuotedTextsStandExactly) {
    struct Quote {
        const char* key;
        const char* english;
        const char* greek;  // nullptr: the translation is ours
    } quotes[] = {
        {"fortunetitle", "SPIN THE WHEEL AND WIN COINS!", "ΓΥΡΙΣΕ ΤΟΝ ΤΡΟΧΟ ΚΑΙ ΚΕΡΔΙΣΕ ΝΟΜΙΣΜΑΤΑ!"},
        {"fortunehowtoplay", "TOUCH THE WHEEL TO SPIN!", "ΑΚΟΥΜΠΗΣΕ ΤΟΝ ΤΡΟΧΟ ΓΙΑ ΝΑ ΓΥΡΙΣΕΙ!"},
        {"fortunecoinsone", "NICE! YOU HAVE WON: ", "ΜΠΡΑΒΟ! ΚΕΡΔΙΣΕΣ: "},
        {"fortunecoinstwo", " COINS!", " ΝΟΜΙΣΜΑΤΑ!"},
        {"fortunetimepassnot", "THE WHEELS SHOWS UP EVERY 2 HOURS!", "Ο ΤΡΟΧΟΣ ΕΜΦΑΝΙΖΕΤΑΙ ΚΑΘΕ ΔΥΟ ΩΡΕΣ!"},
        {"fortunetimeremaining", "REMAINING TIME:", "ΧΡΟΝΟΣ ΠΟΥ ΑΠΟΜΕΝΕΙ:"},
        {"fortunetimehours", "Hours: ", nullptr},
        {"fortunetimeminutes", " / Minutes: ", nullptr},
        {"fortunetimeseconds", " / Seconds: ", nullptr},
        {"fortunetitlei", "SPIN THE WHEEL AND WIN DIAMONDS!", nullptr},
        {"fortunetitleti", "EACH SPIN COSTS", nullptr},
        {"fortunehowtoplayi", "TOUCH THE WHEEL TO SPIN!", nullptr},
        {"fortunehowtoplayti", "NOT ENOUGH COINS!", nullptr},
        {"fortunecoinsonei", "NICE! YOU HAVE WON: ", nullptr},
        {"fortunecoinstwoi", " DIAMONDS!", nullptr},
        {"fortunetimepassnoti", "THE WHEELS SHOWS UP EVERY 2 HOURS!", nullptr},
        {"fortunetimeremainingi", "REMAINING TIME:", nullptr},
        {"fortunetimehoursi", "Hours: ", nullptr},
        {"fortunetimeminutesi", " / Minutes: ", nullptr},
        {"notenoughcoins", "YOU DON'T HAVE", nullptr},
        {"heroesbrek", "Brek", "Μπρεκ"},
        {"heroestalvo", "Talvo", "Τάλβο"},
        {"heroespindle", "Pindle", "Πίντλε"},
        {"heroeshurlan", "Hurlan", "Χούρλαν"},
        {"heroeslumika", "Lumika", "Λουμίκα"},
        {"heroesferolin", "Ferolin", "Φερολίν"},
    };
    // The English text is compared for each quote, the Greek one only where a quote is given. For
    // the others just the blanks at the ends are held to the English: " / Minutes: " asks for a
    // Greek text that starts and ends with one.
    for (const auto& q : quotes) {
        EXPECT_EQ(english_->text(q.key), q.english) << q.key;
        if (q.greek) {
            EXPECT_EQ(greek_->text(q.key), q.greek) << q.key;
        }
        // A translated value keeps the blanks at its ends, since the texts are joined as they are.
        const std::string g = greek_->text(q.key);
        EXPECT_EQ(g.front() == ' ', q.english[0] == ' ') << q.key;
        EXPECT_EQ(g.back() == ' ', std::string(q.english).back() == ' ') << q.key;
    }
    std::vector<std::string> english, greek;
    // Builds the expected lists from "Number 1!" to "Number 10!"; comparing whole vectors checks
    // the order and the length along with the texts.
    for (int i = 1; i <= 10; ++i) {
        english.push_back("Number " + std::to_string(i) + "!");
        greek.push_back("Νούμερο " + std::to_string(i) + "!");
    }
    EXPECT_EQ(english_->list("herotimingitems1"), english);
    EXPECT_EQ(greek_->list("herotimingitems1"), greek);
}

// The diamond wheel's price line as the screen shows it, in each language: the price sits
// between the two texts with a blank each side, and the word's own leading blank makes two.
TEST(WheelPriceLine, ReadsWithTwoBlanksBeforeTheWordInBothLanguages) {
    // This test stands outside the Texts fixture because it needs a running game: the line is put
    // together by the wheel's scene, from the table that the stored language selects.
    gametest::GameFixture game;
    gametest::Options o;
    o.passPhrase = "tests-only:wheel+price/line27";
    o.registrations = [](engine::ModuleCache& cache) { game::registerSettingsAndWheels(cache); };
    o.standIns = {"scenes.menu", "scenes.itemsbrek"};
    game.start(o);
    struct Case {
        int languagechosen;
        const char* line;
    };
    for (const Case& c :
         {Case{1, "ΚΑΘΕ ΓΥΡΙΣΜΑ ΚΟΣΤΙΖΕΙ 50  ΝΟΜΙΣΜΑΤΑ!"}, Case{2, "EACH SPIN COSTS 50  COINS!"}}) {
        SCOPED_TRACE(c.languagechosen);
        // Stored before the scene is entered, so that the wheel is set up under this language.
        game.store(data::RecordId::checks, "languagechosen", c.languagechosen);
        game.h->engine().scenes().gotoScene(game::FortuneWheelItems::kName);
        game.h->step(3);
        auto wheel = game.loaded<game::FortuneWheelScene>(game::FortuneWheelItems::kName);
        ASSERT_TRUE(wheel && wheel->subtitle());
        EXPECT_EQ(wheel->subtitle()->text(), c.line);
        // Leaves for the menu so that the next case enters the wheel again instead of asking for
        // the screen already shown.
        game.h->engine().scenes().gotoScene("scenes.menu");
        game.h->step(3);
    }
    game.stop();
}

// Looks for the name anywhere in the line, so the wording around it can change freely. The arrays
// start at 0 and the keys at 1: i = 0 pairs "introtext01" with Pindle.
TEST_F(Texts, TheIntroLinesNameTheHeroesInTheTablesLanguage) {
    // Lines 1 to 5 each name the hero the speaker turns to.
    const char* english[] = {"Pindle", "Lumika", "Ferolin", "Talvo", "Brek"};
    const char* greek[] = {"Πίντλε", "Λουμίκα", "Φερολίν", "Τάλβο", "Μπρεκ"};
    for (int i = 0; i < 5; ++i) {
        const std::string key = "introtext0" + std::to_string(i + 1);
        EXPECT_NE(english_->text(key).find(english[i]), std::string::npos) << key;
        EXPECT_NE(greek_->text(key).find(greek[i]), std::string::npos) << key;
    }
    // The placeholders nothing reads hold one greeting, the same in both tables.
    for (int i = 7; i <= 20; ++i) {
        // The number has two digits in the key: 7 gives "introtext07" and 10 gives "introtext10".
        const std::string key = (i < 10 ? "introtext0" : "introtext") + std::to_string(i);
        EXPECT_EQ(greek_->text(key), english_->text(key)) << key;
        EXPECT_EQ(english_->text(key), english_->text("introtext07")) << key;
    }
}

// The blanks around the number have to come from the texts: gamewon01 ends with one and gamewon02
// starts with one, since the join adds none.
TEST_F(Texts, TheWonTitleJoinsTheLevelNumberWithNothingBetween) {
    EXPECT_EQ(english_->text("gamewon01") + "3" + english_->text("gamewon02"), "LEVEL 3 COMPLETED!");
    EXPECT_EQ(greek_->text("gamewon01") + "3" + greek_->text("gamewon02"), "ΠΙΣΤΑ 3 ΟΛΟΚΛΗΡΩΘΗΚΕ!");
}

// The table a module picks by the stored language, and that picking changes no record.
class TableChoice : public ::testing::Test {
protected:
    // Gives each test a fresh documents folder with newly set up records. The folder and the codec
    // are set before bootstrap, which works on the records. The boot cache ends with this method,
    // so no table it might hold reaches a test.
    void SetUp() override {
        dir_ = gametest::freshFolder("zinnoa-texts");
        ASSERT_FALSE(dir_.empty());
        engine::files::setDocumentsDir(dir_);
        engine::files::setResourceDir(ZINNOA_RES_DIR);
        // Static, so one codec is made for the process and shared by the tests of this fixture.
        static auto codec = std::make_shared<const engine::SaveCodec>("test-only:pass/phrase#27chr");
        data::setSaveCodec(codec);
        engine::ModuleCache bootCache;
        data::bootstrap(bootCache);
    }
    // Takes the test codec out again so that later tests in this process do not inherit it. The
    // error_code form of remove_all reports a failure there instead of throwing during the
    // clean-up.
    void TearDown() override {
        data::setSaveCodec(nullptr);
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

// Only 1 selects Greek; 0 and 7 stand for values outside the two languages and fall back to
// English.
TEST_F(TableChoice, GreekForOneEnglishForTwoAndEnglishForAnyOtherValue) {
    struct Case {
        int languagechosen;
        const char* module;
        const char* startbtn;
    } cases[] = {
        {0, game::texts::kEnglishModule, "START"},
        {1, game::texts::kGreekModule, "ΕΝΑΡΞΗ"},
        {2, game::texts::kEnglishModule, "START"},
        {7, game::texts::kEnglishModule, "START"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.languagechosen);
        gametest::plantField(data::RecordId::checks, "languagechosen", c.languagechosen);  // 7: damaged
        // The file's raw text is taken after the value is planted and before a table is picked.
        // Comparing it afterwards also reveals a rewrite that leaves languagechosen as it was.
        const auto stored = engine::files::readText(dir_ / "checksdata1.json");

        // A new cache for each case, so the table comes from this pick and not from an earlier
        // one.
        engine::ModuleCache cache;
        auto table = game::texts::pickTable(cache);
        ASSERT_TRUE(table);
        EXPECT_EQ(table->moduleName(), c.module);
        EXPECT_EQ(table->text("startbtn"), c.startbtn);
        EXPECT_EQ(engine::files::readText(dir_ / "checksdata1.json"), stored) << "the record is left alone";
        EXPECT_EQ(data::read(data::RecordId::checks)["languagechosen"], c.languagechosen);
    }
}

// Passes the language directly instead of reading the record. The comparisons are between shared
// pointers, so the second pick of 2 must return the very same object, not merely an equal table.
TEST_F(TableChoice, ATableIsLoadedOnceAndBothCanBeLoadedAtOnce) {
    engine::ModuleCache cache;
    auto english = game::texts::pickTable(cache, 2);
    auto greek = game::texts::pickTable(cache, 1);
    EXPECT_EQ(game::texts::pickTable(cache, 2), english);
    EXPECT_NE(greek, english);
    EXPECT_TRUE(cache.isLoaded(game::texts::kGreekModule));
    EXPECT_TRUE(cache.isLoaded(game::texts::kEnglishModule));
}

// Covers the fallbacks a screen gets without its table: no keys, an empty string for a text and
// kFallbackSize for a size, with no null pointer and no exception.
TEST(TextTableFile, AMissingTableGivesEmptyTextsAndALogLine) {
    std::vector<std::string> lines;
    // The sink holds a reference to `lines`, so it has to be removed before that vector goes out
    // of scope.
    engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    auto table = TextTable::loadFile("texts.nowhere", "/nonexistent/nowhere.json");
    EXPECT_TRUE(table->keys().empty());
    EXPECT_EQ(table->text("startbtn"), "");
    EXPECT_EQ(table->size("heroesbtnsize"), TextTable::kFallbackSize);
    engine::setLogSink(nullptr);
    // At least one line is asked for; its wording and the exact number are left open.
    EXPECT_GE(lines.size(), 1u);
}

}  // namespace
