// Writing level texts: the editor's exact pieces, numbers as it writes them, in any locale.
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// GCC announces the address sanitizer with a macro and Clang through __has_feature. That test sits
// in an #if of its own because a compiler without __has_feature could not parse the call.
#define LEVELTEST_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define LEVELTEST_LSAN 1
#endif
#endif

#include "level_test_util.h"
#include "levelformat/levelfile.h"

using namespace game::levels;

namespace {

// The expected texts are those of fourteen significant digits with trailing zeros dropped, as
// printf's %.14g gives them. So 0.1 + 0.2, really 0.30000000000000004, becomes 0.3, and 1e15 turns
// to exponent form because its exponent is not below 14.
TEST(LevelWrite, numbersAsTheEditorWritesThem) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {512, "512"},
        {516.26666259766, "516.26666259766"},
        {-65.706726074219, "-65.706726074219"},
        {-57.173309326171875, "-57.173309326172"},  // 14 significant digits
        {-120, "-120"},
        {20000, "20000"},
        {-2.2, "-2.2"},
        {-0.7, "-0.7"},
        {0.1 + 0.2, "0.3"},
        {double(513.70667f), "513.70666503906"},  // a position kept in single precision
        {0, "0"},
        {1e20, "1e+20"},
        {1.5e-7, "1.5e-07"},
        {1e15, "1e+15"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.value), c.text) << c.text;
}

// One flag dragged to 500, 320 and nothing else, in the form of each of the editor's writers.
TEST(LevelWrite, theFrameInEachFormTheEditorWrites) {
    Level lv;
    lv.flags.push_back({"graphics/levelsgfx/flags/flag.png", "flag", {500, 320}});
    // The uneven spaces around the braces and the doubled commas are part of the format; the
    // comparison below is exact.
    const std::string flag =
        "{filename = 'graphics/levelsgfx/flags/flag.png',type = 'flag',position ={ 500 , 320 },},";
    struct Case {
        const char* writer;
        // In order, the four switches are the begin mark, the word local, a space before
        // enviroment, and the end mark. The end mark also takes the place of the space before
        // M.screenBounds.
        TextForm form;
        std::string text;
    } cases[] = {
        {"a flag placed",
         {false, true, false, true},
         "local M = {} M = { {blocks = {},coins = {}, spikes = {},enviroment = {}, enemies = {}, "
         "flags = {" +
             flag + "}, }} --[[end always]]M.screenBounds = {0,20000} return M"},
        {"a scenery item placed",
         {true, false, true, true},
         "--[[begin always]]M = {} M = { {blocks = {},coins = {}, spikes = {}, enviroment = {}, "
         "enemies = {}, flags = {" +
             flag + "}, }} --[[end always]]M.screenBounds = {0,20000} return M"},
        {"a flag removed",
         {false, true, true, false},
         "local M = {} M = { {blocks = {},coins = {}, spikes = {}, enviroment = {}, enemies = {}, "
         "flags = {" +
             flag + "}, }} M.screenBounds = {0,20000} return M"},
        {"after a load",
         {true, true, false, true},
         "--[[begin always]]local M = {} M = { {blocks = {},coins = {}, spikes = {},enviroment = "
         "{}, enemies = {}, flags = {" +
             flag + "}, }} --[[end always]]M.screenBounds = {0,20000} return M"},
    };
    for (const Case& c : cases) {
        auto text = writeLevelText(lv, c.form);
        ASSERT_TRUE(text) << c.writer;
        EXPECT_EQ(*text, c.text) << c.writer;
    }
}

TEST(LevelWrite, reproducesLevelTextsByteForByte) {
    for (const char* name : {"reference.level", "large.level"}) {
        const std::string original = leveltest::fixture(name);
        Level lv = leveltest::mustRead(original);
        // No form is passed, so the fixtures have to be in the writer's default form for the bytes
        // to match.
        auto text = writeLevelText(lv);
        ASSERT_TRUE(text) << name;
        EXPECT_EQ(*text, original) << name;
    }
}

TEST(LevelWrite, levelZeroIsTheOneFlag) {
    Level lv;
    lv.flags.push_back({"graphics/levelsgfx/flags/flag.png", "flag", {-65.706726074219, 516.26666259766}});
    // A refused write becomes an empty string here and fails the comparison, where dereferencing
    // an empty result would be undefined.
    EXPECT_EQ(writeLevelText(lv).value_or(""), leveltest::readFile(std::string(GAME_LEVELS) + "/level0"));
}

TEST(LevelWrite, everyFormReadsBackAlike) {
    const Level lv = leveltest::mustRead(leveltest::fixture("reference.level"));
    // The numbers 0 to 15 run through the sixteen combinations of four switches; 5, binary 0101,
    // sets the first and the third.
    for (int bits = 0; bits < 16; ++bits) {
        TextForm form{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        auto text = writeLevelText(lv, form);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->find('\n'), std::string::npos) << "one line, no line break";
        EXPECT_EQ(leveltest::mustRead(*text), lv) << "form " << bits;
    }
}

TEST(LevelWrite, writingWhatWasReadChangesNothingMore) {
    // Fourteen digits lose a little of a double once; after that the text stays the same.
    Level lv;
    for (double x : {1.0 / 3, -2.0 / 7, 0.1, 123456.789012345678, double(1234.5677f), 1e-9}) {
        lv.coins.push_back({"graphics/levelsgfx/collectables/coin.png", "coin", {x, -x * 3}});
        lv.enemies.push_back({"graphics/spritesheets/enemies/bird.png", "enemybee", {x, x}, 180, x});
    }
    auto once = writeLevelText(lv);
    ASSERT_TRUE(once);
    // The texts are compared, not the levels: the first write may round a value, so the level read
    // back can differ from lv. A double carries fifteen decimal digits faithfully, so the fourteen
    // written ones come out the same the second time.
    auto twice = writeLevelText(leveltest::mustRead(*once));
    ASSERT_TRUE(twice);
    EXPECT_EQ(*twice, *once);
}

// Being finite is not enough: 2e6 is refused as a position, although formatNumber itself writes
// even 1e20. The range belongs to the level, not to the number format.
TEST(LevelWrite, refusesWhatWouldNotReadBack) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        LevelItem item;
    } cases[] = {
        {"x not a number", {"graphics/a.png", "plain", {nan, 1}}},
        {"y infinite", {"graphics/a.png", "plain", {1, -inf}}},
        {"x past the level's range", {"graphics/a.png", "plain", {2e6, 1}}},
        {"a quote in the filename", {"graphics/it's.png", "plain", {1, 1}}},
        {"a filename leaving the resources", {"../secret.png", "plain", {1, 1}}},
        {"a quote in the type", {"graphics/a.png", "pla'in", {1, 1}}},
        {"a line break in the type", {"graphics/a.png", "pla\nin", {1, 1}}},
    };
    for (const Case& c : cases) {
        Level lv;
        lv.blocks.push_back(c.item);
        std::string why;
        // The empty braces are a default form, needed to reach the third argument, which receives
        // the reason for the refusal.
        EXPECT_FALSE(writeLevelText(lv, {}, &why)) << c.name;
        EXPECT_FALSE(why.empty()) << c.name;
    }
    Level lv;
    lv.enemies.push_back({"graphics/spritesheets/enemies/bird.png", "enemybee", {1, 1}, 180, nan});
    EXPECT_FALSE(writeLevelText(lv)) << "an enemy's speed not a number";
}

// ---- a locale whose decimal mark is a comma

class CommaLocale {
public:
    CommaLocale() {
        if (tryLocale("el_GR.UTF-8")) return;
        // The build makes a Greek locale into its own folder when the system has none.
        ::setenv("LOCPATH", TEST_LOCALE_DIR, 1);
        // The result is kept so that LOCPATH is unset again whether or not the locale loaded.
        bool made = tryLocale("el_GR.UTF-8");
        ::unsetenv("LOCPATH");  // the locale is loaded; nothing else should look there
        if (made) return;
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "it_IT.UTF-8", "es_ES.UTF-8"})
            if (tryLocale(name)) return;
    }
    // This goes back to the classic locale, not to whatever was in effect before, so later tests
    // print with a decimal point.
    ~CommaLocale() {
        std::locale::global(std::locale::classic());
        std::setlocale(LC_ALL, "C");
    }
    const std::string& name() const { return name_; }
    explicit operator bool() const { return !name_.empty(); }

private:
    bool tryLocale(const char* name) {
#ifdef LEVELTEST_LSAN
        // The C library keeps the search list it builds from LOCPATH for good; not ours to free.
        __lsan::ScopedDisabler keptByTheCLibrary;
#endif
        try {
            // An unknown name throws while the locale is being constructed, before global() is
            // called, so a failed try leaves the current locale and name_ as they were.
            std::locale::global(std::locale(name));  // also sets the C library's locale
        } catch (const std::runtime_error&) {
            return false;
        }
        // Set only after success, since an empty name_ is how operator bool reports that no locale
        // was found.
        name_ = name;
        return true;
    }
    std::string name_;
};

TEST(LevelWrite, numbersRoundTripUnderACommaLocale) {
    CommaLocale locale;
    if (!locale) GTEST_SKIP() << "no locale with a decimal comma can be made on this system";
    char printed[16];
    std::snprintf(printed, sizeof printed, "%.1f", 1.5);
    // Without this proof the checks below could pass simply because the locale had not taken
    // effect.
    ASSERT_STREQ(printed, "1,5") << locale.name() << " is in effect";

    const std::string original = leveltest::fixture("reference.level");
    ReadResult r = readLevelText(original);
    ASSERT_TRUE(r.ok()) << r.error.describe();
    // The literals are fixed at compile time, whatever the locale. A reader that stopped at the
    // point would give 2678 for x.
    EXPECT_EQ(r.level->flags.at(0).position, (Position{2678.6000976562, 516.26666259766}));
    EXPECT_EQ(writeLevelText(*r.level).value_or(""), original);
    EXPECT_EQ(formatNumber(-65.706726074219), "-65.706726074219");
}

}  // namespace
