// Reading level texts: every form the level editor writes, and the freedoms a hand-written level
// takes, read as the same level; anything else is refused with its line and column.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "level_test_util.h"
#include "levelformat/levelfile.h"

using namespace game::levels;

namespace {

// The level every variant below spells: a block, a tree, a snail and the flag.
Level sampleLevel() {
    // Built by hand, without the reader, so that the comparison does not rest on the code under
    // test. A change to a value here has to be made in each variant's text as well.
    Level lv;
    lv.blocks.push_back({"graphics/levelsgfx/forest/3x3blocks.png", "plain", {512, 522}});
    lv.enviroment.push_back(
        {"graphics/levelsgfx/enviroment/treeone.png", "enviroment", {-1128.9, 513.70666503906}});
    // Only enemies carry the two extra values, the allowed movement of 180 and the speed of -2.
    // The reader demands both for an enemy and refuses them in other lists.
    lv.enemies.push_back({"graphics/spritesheets/enemies/snail.png", "shadow", {-248.3, 316.5}, 180, -2});
    lv.flags.push_back({"graphics/levelsgfx/flags/flag.png", "flag", {-65.706726074219, 516.26666259766}});
    lv.screenBounds = {0, 20000};
    return lv;
}

// One spelling of the sample level; the name appears in the failure message, since the loop runs
// through all of them in a single test.
struct Variant {
    const char* name;
    std::string text;
};

// The entries as the editor writes them.
const std::string kBlock =
    "{filename = 'graphics/levelsgfx/forest/3x3blocks.png',type = 'plain',position ={ 512 , 522 },},";
// This entry, like the block and the flag, ends with a comma inside its braces and another behind
// them. Placed between the braces of a list, it therefore also exercises the trailing comma after
// the last entry.
const std::string kTree =
    "{filename = 'graphics/levelsgfx/enviroment/treeone.png',type = 'enviroment',position ={ "
    "-1128.9 , 513.70666503906 },},";
// The position is followed by two more fields, and the last of them has no comma before the
// closing brace, unlike the other three entries.
const std::string kSnail =
    "{filename = 'graphics/spritesheets/enemies/snail.png',type = 'shadow',position ={ -248.3 , "
    "316.5 },allowedMovement = 180,speed = -2},";
const std::string kFlag =
    "{filename = 'graphics/levelsgfx/flags/flag.png',type = 'flag',position ={ -65.706726074219 , "
    "516.26666259766 },},";

// Each argument switches one optional piece of the editor's output: the opening marker, the word
// local, one more blank before enviroment, and the closing marker. Without local the text starts
// with a plain assignment, "M = {} M = {", which the reader must accept just the same.
std::string editorForm(bool begin, bool local, bool blank, bool end) {
    // The first operand is made a std::string because two string literals cannot be joined with +;
    // from there on each step appends to a string.
    return std::string(begin ? "--[[begin always]]" : "") + (local ? "local " : "") +
           "M = {} M = { {blocks = {" + kBlock + "},coins = {}, spikes = {}," + (blank ? " " : "") +
           "enviroment = {" + kTree + "}, enemies = {" + kSnail + "}, flags = {" + kFlag + "}, }} " +
           (end ? "--[[end always]]" : "") + "M.screenBounds = {0,20000} return M";
}

std::vector<Variant> variants() {
    // Several entries turn on a detail. The respelled numbers must give the very same values:
    // 5.12e2 is 512, 3165e-1 is 316.5 and -.65706726074219e2 is -65.706726074219. In the last
    // entry the bounds are set three times: {0, 1} goes away with the table that is replaced,
    // {0,5} is overwritten, and {0,20000} remains. Comments count as blanks, so they may stand
    // even between a name and its equals sign.
    return {
        {"the full editor form", editorForm(true, true, false, true)},
        {"without the opening marker", editorForm(false, true, false, true)},
        {"without the closing marker", editorForm(true, true, false, false)},
        {"without local", editorForm(true, false, false, true)},
        {"with a blank before enviroment", editorForm(true, true, true, true)},
        {"with none of the four", editorForm(false, false, false, false)},
        {"in double quotes",
         "local M = {} M = { {blocks = {{filename = \"graphics/levelsgfx/forest/3x3blocks.png\","
         "type = \"plain\",position ={ 512 , 522 },},},coins = {}, spikes = {},enviroment = "
         "{{filename = \"graphics/levelsgfx/enviroment/treeone.png\",type = \"enviroment\","
         "position ={ -1128.9 , 513.70666503906 },},}, enemies = {{filename = "
         "\"graphics/spritesheets/enemies/snail.png\",type = \"shadow\",position ={ -248.3 , 316.5 "
         "},allowedMovement = 180,speed = -2},}, flags = {{filename = "
         "\"graphics/levelsgfx/flags/flag.png\",type = \"flag\",position ={ -65.706726074219 , "
         "516.26666259766 },},}, }} M.screenBounds = {0,20000} return M"},
        {"spread over lines, with tabs, CRLF and comments between any two tokens",
         "--[[ level one, first try ]]\r\n"
         "local\tM\t=\t{ --[[ empty for now ]] }\r\n"
         "M = {\r\n"
         "\t{ --[[ the section ]]\r\n"
         "\t\tblocks = {\r\n"
         "\t\t\t{ filename = 'graphics/levelsgfx/forest/3x3blocks.png',\r\n"
         "\t\t\t  type = 'plain',\r\n"
         "\t\t\t  position = { 512,\r\n 522 } },\r\n"
         "\t\t},\r\n"
         "\t\tcoins = { }, spikes = {\r\n},\r\n"
         "\t\tenviroment --[[ sic ]] = {\r\n"
         "\t\t\t{filename='graphics/levelsgfx/enviroment/treeone.png',type='enviroment',"
         "position={-1128.9,513.70666503906}},\r\n"
         "\t\t},\r\n"
         "\t\tenemies = { {filename = 'graphics/spritesheets/enemies/snail.png', type = 'shadow',\n"
         "\t\t\tposition = {-248.3, 316.5}, allowedMovement = 180, speed = -2} },\n"
         "\t\tflags = { {filename = 'graphics/levelsgfx/flags/flag.png', type = 'flag',\n"
         "\t\t\tposition = {-65.706726074219, 516.26666259766}} }\n"
         "\t}\n"
         "}\n"
         "M . screenBounds = { 0 , 20000 }\n"
         "return M\n"
         "--[[ end ]]\n"},
        {"without any trailing comma",
         "local M = {} M = { {blocks = {{filename = 'graphics/levelsgfx/forest/3x3blocks.png',type "
         "= 'plain',position ={ 512 , 522 }}},coins = {}, spikes = {},enviroment = {{filename = "
         "'graphics/levelsgfx/enviroment/treeone.png',type = 'enviroment',position ={ -1128.9 , "
         "513.70666503906 }}}, enemies = {{filename = 'graphics/spritesheets/enemies/snail.png',"
         "type = 'shadow',position ={ -248.3 , 316.5 },allowedMovement = 180,speed = -2}}, flags = "
         "{{filename = 'graphics/levelsgfx/flags/flag.png',type = 'flag',position ={ "
         "-65.706726074219 , 516.26666259766 }}} }} M.screenBounds = {0,20000} return M"},
        {"with fields and lists in another order",
         "local M = {} M = { {flags = {{position ={ -65.706726074219 , 516.26666259766 },type = "
         "'flag',filename = 'graphics/levelsgfx/flags/flag.png',},}, enemies = {{speed = "
         "-2,allowedMovement = 180,position ={ -248.3 , 316.5 },type = 'shadow',filename = "
         "'graphics/spritesheets/enemies/snail.png',},}, spikes = {}, enviroment = {{type = "
         "'enviroment',filename = 'graphics/levelsgfx/enviroment/treeone.png',position ={ -1128.9 "
         ", 513.70666503906 },},}, coins = {}, blocks = {{position ={ 512 , 522 },filename = "
         "'graphics/levelsgfx/forest/3x3blocks.png',type = 'plain',},},}} M.screenBounds = "
         "{0,20000} return M"},
        {"after a byte-order mark", "\xEF\xBB\xBF" + editorForm(true, true, false, true)},
        {"under another name, assigned once", "local level = { {blocks = {" + kBlock +
                                                  "},coins = {}, spikes = {},enviroment = {" + kTree +
                                                  "}, enemies = {" + kSnail + "}, flags = {" + kFlag +
                                                  "}, }} level.screenBounds = {0,20000} return level"},
        {"with screenBounds inside the module table",
         "M = { {blocks = {" + kBlock + "},coins = {}, spikes = {},enviroment = {" + kTree +
             "}, enemies = {" + kSnail + "}, flags = {" + kFlag + "}, }, screenBounds = {0,20000}} return M"},
        {"with numbers spelled otherwise",
         "local M = {} M = { {blocks = {{filename = 'graphics/levelsgfx/forest/3x3blocks.png',type "
         "= 'plain',position ={ 5.12e2 , 522.000 },},},coins = {}, spikes = {},enviroment = "
         "{{filename = 'graphics/levelsgfx/enviroment/treeone.png',type = 'enviroment',position ={ "
         "-1.1289e3 , 5.1370666503906E+2 },},}, enemies = {{filename = "
         "'graphics/spritesheets/enemies/snail.png',type = 'shadow',position ={ -248.30 , 3165e-1 "
         "},allowedMovement = 1.8e+2,speed = -2.},}, flags = {{filename = "
         "'graphics/levelsgfx/flags/flag.png',type = 'flag',position ={ -.65706726074219e2 , "
         "516.26666259766 },},}, }} M.screenBounds = {0.0,2e4} return M"},
        {"with screenBounds set on a first table that is then replaced... and set again",
         "local M = {} M.screenBounds = {0, 1} M = { {blocks = {" + kBlock +
             "},coins = {}, spikes = {},enviroment = {" + kTree + "}, enemies = {" + kSnail + "}, flags = {" +
             kFlag + "}, }} M.screenBounds = {0,5} M.screenBounds = {0,20000} return M"},
    };
}

TEST(LevelRead, everyVariantReadsAsTheSameLevel) {
    const Level expected = sampleLevel();
    for (const Variant& v : variants()) {
        ReadResult r = readLevelText(v.text);
        // The assertion must come before the level is read through the result, which holds one
        // only on success. It also ends the test at the first variant that is refused, so later
        // variants are not tried in that run.
        ASSERT_TRUE(r.ok()) << v.name << ": " << r.error.describe();
        // The whole level is compared at once, so a lost entry, a wrong type or a changed number
        // in one of the lists shows up here without a check for each field.
        EXPECT_EQ(*r.level, expected) << v.name;
    }
}

TEST(LevelRead, emptyListsStayEmptyAndItemsKeepTheirOrder) {
    // The one-flag level that the editor writes after placing a flag and dragging it to 500, 320.
    ReadResult r = readLevelText(
        "local M = {} M = { {blocks = {},coins = {}, spikes = {},enviroment = {}, enemies = {}, "
        "flags = {{filename = 'graphics/levelsgfx/flags/flag.png',type = 'flag',position ={ 500 , "
        "320 },},}, }} --[[end always]]M.screenBounds = {0,20000} return M");
    // This text has the closing marker but no opening one, and two blanks or none between its
    // parts, so it passes through the same freedoms as the variants above.
    ASSERT_TRUE(r.ok()) << r.error.describe();
    // The flags are left out of this loop because they hold the one entry checked right after it.
    // The list's name in the message tells which of the five was not empty.
    for (ListKind k :
         {ListKind::blocks, ListKind::coins, ListKind::spikes, ListKind::enviroment, ListKind::enemies})
        EXPECT_TRUE(r.level->list(k).empty()) << listName(k);
    ASSERT_EQ(r.level->flags.size(), 1u);
    EXPECT_EQ(r.level->flags[0].position, (Position{500, 320}));

    // When the fixture cannot be read, the helper records a failure and returns an empty level.
    // The size assertion on the next line then stops the test before `back` and `front` are called
    // on an empty list.
    Level many = leveltest::mustRead(leveltest::fixture("large.level"));
    ASSERT_EQ(many.coins.size(), 300u);
    // Later coins in the file are later in the list (the file's own order, nothing sorted).
    EXPECT_EQ(many.coins.back().type, "thrower");
    EXPECT_EQ(many.coins.front().type, "coin");
}

// ---- refusals

struct Refusal {
    // A refusal is described by three things: the text, the place of the fault and a part of the
    // message. Matching only a part leaves the reader free to word the rest.
    const char* name;
    std::string text;
    // Giving the place as a piece of text spares counting by hand and stays right when the sample
    // changes. The first occurrence counts, so the piece must not appear earlier: "M\n" is usable
    // for the text after return because no earlier M ends a line.
    std::string at;  // the fault is reported where this first occurs (empty: use line/column)
    int line = 0, column = 0;
    const char* says;
};

// A small level spread over lines, each fault below is one change of it.
const std::string kGood =
    "local M = {}\n"
    "M = { {\n"
    " blocks = {},\n"
    " coins = {},\n"
    " spikes = {},\n"
    " enviroment = {},\n"
    " enemies = {},\n"
    " flags = { {filename = 'graphics/levelsgfx/flags/flag.png', type = 'flag', position = {500, 320}} },\n"
    "} }\n"
    "M.screenBounds = {0, 20000}\n"
    "return M\n";

// Replaces the first occurrence only, working on its own copy, so the sample stays as it is for
// the next case. A piece that is not found fails the test, for otherwise the unchanged and valid
// text would be passed on as if it held the fault.
std::string changed(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // Replacing at npos would throw, so after the failed expectation the text is returned
    // unchanged and the remaining cases can still be built.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Line and column of the first occurrence of `needle`, counted as the reader counts them.
std::pair<int, int> where(const std::string& text, const std::string& needle) {
    std::size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    int line = 1, column = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xc0) != 0x80) {
            // Reached for bytes that start a character. UTF-8 continuation bytes have the form
            // 10xxxxxx and are skipped, so the five Greek letters in the comment case advance the
            // column by 5 although they take 10 bytes. A carriage return counts as a column, but
            // the newline after it resets the count.
            ++column;
        }
    }
    return {line, column};
}

std::vector<Refusal> refusals() {
    // This enemy entry goes into the flags list. It also lacks a speed, yet the expected fault is
    // `allowedMovement`: the field that does not belong is reported where it stands, and the
    // missing one is not mentioned.
    const std::string snailInFlags =
        "{filename = 'graphics/spritesheets/enemies/snail.png', type = 'shadow', position = "
        "{1, 2}, allowedMovement = 180}";
    std::string manyFlags;
    for (int i = 0; i < 4097; ++i) manyFlags += "{filename = 'a.png', type = 'flag', position = {1, 2}},";
    return {
        {"a list missing", changed(kGood, " coins = {},\n", ""), "", 2, 7, "list `coins` missing"},
        {"a list missing, CRLF line breaks",
         changed(changed(changed(kGood, " coins = {},\n", ""), "local M = {}\n", "local M = {}\r\n"),
                 "M = { {\n", "M = { {\r\n"),
         "", 2, 7, "list `coins` missing"},
        {"a field missing", changed(kGood, "type = 'flag', ", ""), "{filename", 0, 0, "has no `type`"},
        {"a position missing", changed(kGood, ", position = {500, 320}", ""), "{filename", 0, 0,
         "has no `position`"},
        {"a text not closed on its line", changed(kGood, "type = 'flag',", "type = 'flag,"), "'flag", 0, 0,
         "not closed"},
        {"a text not closed at the end", "local M = {} M = { {blocks = {{filename = 'graphics", "'graphics",
         0, 0, "not closed"},
        {"a huge number", changed(kGood, "{500, 320}", "{1e400, 320}"), "1e400", 0, 0, "out of range"},
        {"a number past the level's range", changed(kGood, "{500, 320}", "{5e7, 320}"), "5e7", 0, 0,
         "too large"},
        {"a number of 60 digits", changed(kGood, "{500, 320}", "{" + std::string(60, '9') + ", 320}"),
         "99999", 0, 0, "number longer"},
        {"inf", changed(kGood, "{500, 320}", "{inf, 320}"), "inf", 0, 0, "found `inf`"},
        {"nan", changed(kGood, "{500, 320}", "{500, nan}"), "nan", 0, 0, "found `nan`"},
        {"minus inf", changed(kGood, "{500, 320}", "{-inf, 320}"), "-inf", 0, 0, "malformed number"},
        {"a division", changed(kGood, "{500, 320}", "{1/0, 320}"), "/0", 0, 0, "unexpected `/`"},
        {"a plus sign", changed(kGood, "{500, 320}", "{+5, 320}"), "+5", 0, 0, "unexpected `+`"},
        {"a hex number", changed(kGood, "{500, 320}", "{0x10, 320}"), "0x10", 0, 0, "malformed number"},
        {"two points", changed(kGood, "{500, 320}", "{1.2.3, 320}"), "1.2.3", 0, 0, "malformed number"},
        {"an exponent without digits", changed(kGood, "{500, 320}", "{5e, 320}"), "5e", 0, 0,
         "malformed number"},
        {"deep nesting", "M = " + std::string(100000, '{'), "", 1, 5 + 8, "nested deeper than 8"},
        {"a line comment", changed(kGood, "return M", "-- the end\nreturn M"), "-- the", 0, 0,
         "only block comments"},
        {"a comment not closed", changed(kGood, "return M", "--[[ the end\nreturn M"), "--[[", 0, 0,
         "comment not closed"},
        {"no return", changed(kGood, "return M\n", ""), "", 11, 1, "without `return`"},
        {"text after return", changed(kGood, "return M\n", "return M M\n"), "M\n", 0, 0,
         "nothing may follow"},
        {"returns a name never set", changed(kGood, "return M", "return N"), "N\n", 0, 0, "never set"},
        {"a field set on a name never set", changed(kGood, "M.screenBounds", "N.screenBounds"), "N.", 0, 0,
         "not a table"},
        {"screenBounds missing", changed(kGood, "M.screenBounds = {0, 20000}\n", ""), "{ {", 0, 0,
         "`screenBounds` missing"},
        {"screenBounds of one number", changed(kGood, "{0, 20000}", "{20000}"), "{20000}", 0, 0,
         "two numbers"},
        {"a position of three numbers", changed(kGood, "{500, 320}", "{500, 320, 1}"), "{500", 0, 0,
         "two numbers"},
        {"a position as text", changed(kGood, "{500, 320}", "'500, 320'"), "'500", 0, 0, "two numbers"},
        {"a field given twice", changed(kGood, "type = 'flag',", "type = 'flag', type = 'x',"), "type = 'x'",
         0, 0, "given twice"},
        {"an enemy without speed",
         changed(kGood, " enemies = {},",
                 " enemies = { {filename = 'graphics/spritesheets/enemies/snail.png', type = "
                 "'shadow', position = {1, 2}, allowedMovement = 180} },"),
         "{filename = 'graphics/spritesheets", 0, 0, "has no `speed`"},
        {"a flag with a speed",
         changed(kGood, "position = {500, 320}}", "position = {500, 320}, speed = -2}"), "speed", 0, 0,
         "enemies only"},
        {"a snail in the flags list",
         changed(kGood,
                 "{filename = 'graphics/levelsgfx/flags/flag.png', type = 'flag', position = {500, 320}}",
                 snailInFlags),
         "allowedMovement", 0, 0, "enemies only"},
        {"an unknown field", changed(kGood, "type = 'flag',", "type = 'flag', scale = 2,"), "scale", 0, 0,
         "unknown field `scale`"},
        {"an unknown list", changed(kGood, " coins = {},", " coins = {}, hearts = {},"), "hearts", 0, 0,
         "unknown list `hearts`"},
        {"two sections", changed(kGood, "} }\nM.screenBounds", "}, {} }\nM.screenBounds"), "{} }", 0, 0,
         "one section only"},
        {"no section", "local M = {} M.screenBounds = {0, 20000} return M", "{}", 0, 0, "no level section"},
        {"a list with a named field", changed(kGood, " coins = {},", " coins = {first = 1},"), "first", 0, 0,
         "no named fields"},
        {"an escape in a text", changed(kGood, "flags/flag.png", "flags\\flag.png"), "\\", 0, 0,
         "escapes are not read"},
        {"a filename leaving the resources",
         changed(kGood, "graphics/levelsgfx/flags/flag.png", "../../etc/passwd"), "'../", 0, 0,
         "not a plain relative resource path"},
        {"an absolute filename", changed(kGood, "graphics/levelsgfx/flags/flag.png", "/etc/passwd"), "'/etc",
         0, 0, "not a plain relative resource path"},
        {"a name as a value", changed(kGood, "type = 'flag'", "type = flag"), "flag,", 0, 0, "found `flag`"},
        {"a semicolon", changed(kGood, "type = 'flag',", "type = 'flag';"), ";", 0, 0, "`;` does not belong"},
        {"a call", changed(kGood, "return M", "print(M) return M"), "(", 0, 0, "unexpected `(`"},
        {"a function", changed(kGood, "return M", "function f() end return M"), "function", 0, 0,
         "cannot be used as a name"},
        {"a NUL byte", changed(kGood, "return M", std::string("\0return M", 9)), std::string(1, '\0'), 0, 0,
         "unexpected byte 0x00"},
        {"a fault after Greek letters in a comment", changed(kGood, "return M", "--[[ τέλος ]] +return M"),
         "+return", 0, 0, "unexpected `+`"},
        {"too many entries in a list", changed(kGood, " flags = { {", " flags = { " + manyFlags + "{"), "", 8,
         0, "more than 4096 entries"},
        {"a byte-order mark after the start", changed(kGood, "return M", "\xEF\xBB\xBFreturn M"), "\xEF", 0,
         0, "unexpected byte 0xef"},
        {"a text too large", "--[[" + std::string(1u << 20, 'x') + "]] return M", "", 1, 1, "larger than"},
        {"a text too long", changed(kGood, "'flag',", "'" + std::string(300, 'f') + "',"), "'fff", 0, 0,
         "text longer than"},
    };
}

TEST(LevelRead, malformedTextsAreRefusedWithLineAndColumn) {
    // The cases run in one test, and a text that is wrongly accepted ends it at once, as there
    // would be no error to compare. A wrong place or wording is only noted, so the cases after it
    // still run.
    for (const Refusal& c : refusals()) {
        ReadResult r = readLevelText(c.text);
        ASSERT_FALSE(r.ok()) << c.name;
        int line = c.line, column = c.column;
        // A piece of text takes precedence over the numbers in the case. `where` counts lines and
        // columns on its own, so the reader's counting is checked against a second implementation.
        if (!c.at.empty()) std::tie(line, column) = where(c.text, c.at);
        EXPECT_EQ(r.error.line, line) << c.name << ": " << r.error.describe();
        // A column of 0 cannot be a real position, since columns start at 1, so it serves here as
        // the sign to compare the line alone.
        if (column > 0) {
            EXPECT_EQ(r.error.column, column) << c.name << ": " << r.error.describe();
        }
        EXPECT_NE(r.error.message.find(c.says), std::string::npos)
            << c.name << ": \"" << r.error.message << "\" does not say \"" << c.says << "\"";
    }
}

// What is missing has no place of its own, so the error points at the section that should have
// held it. The levelcheck tests expect the same sentence from this fixture, and the wording has to
// change in both places together.
TEST(LevelRead, theFixtureWithoutSpikesNamesItsSection) {
    ReadResult r = readLevelText(leveltest::fixture("missing-list.level"));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error.describe(), "line 4, column 3: list `spikes` missing");
}

TEST(LevelRead, everyPrefixOfALevelIsRefusedWithoutHarm) {
    // A file cut off anywhere (a torn copy) is refused, never half read.
    const std::string text = leveltest::fixture("reference.level");
    // Starts with the empty text and ends one byte short of the whole. For that last step to be
    // refused, the fixture's final byte must matter: a newline after the returned name would leave
    // a complete level when cut off, and the test would fail.
    for (std::size_t n = 0; n < text.size(); ++n) {
        // The view is cut without copying, so the rest of the file still lies in memory right
        // behind it. A reader that ignored the given length and ran on would find a complete level
        // there and be caught by the assertion below.
        ReadResult r = readLevelText(std::string_view(text).substr(0, n));
        ASSERT_FALSE(r.ok()) << "a prefix of " << n << " bytes was read";
        // Even the empty text must be given a real position, so neither number may stay at 0.
        EXPECT_GE(r.error.line, 1);
        EXPECT_GE(r.error.column, 1);
    }
    // The whole text is read last, to show that the refusals above come from the cut and not from
    // a fixture that is itself unreadable.
    EXPECT_TRUE(readLevelText(text).ok());
}

TEST(LevelRead, resourcePaths) {
    // Blanks, dashes, underscores and dots within a name are allowed, as is a path of a single
    // name without a folder.
    for (const char* good : {"graphics/levelsgfx/flags/flag.png", "a.png", "a b/c-d_e.png"})
        EXPECT_TRUE(isResourcePath(good)) << good;
    // The refused forms are an empty path, a leading or trailing slash, an empty part between
    // slashes, the parts "." and "..", a backslash, either kind of quote, a letter outside ASCII
    // and a control character. "./a.png" is refused although it would lead to the same file as
    // "a.png", so a path has to be written in its plain form.
    for (const char* bad : {"", "/a.png", "a//b.png", "a/../b.png", "../a.png", "./a.png", "a/", "a\\b.png",
                            "a'b.png", "a\"b.png", "caf\xc3\xa9.png", "a\tb.png"})
        EXPECT_FALSE(isResourcePath(bad)) << bad;
}

}  // namespace
