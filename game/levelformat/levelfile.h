#pragma once
// A level as its file holds it, and the two ways across: a strict reader of the level text and a
// byte-exact writer of it.
//
// A level file is a small data module in script syntax, for example
//   --[[begin always]]local M = {} M = { {blocks = {...},coins = {...}, spikes = {...},
//   enviroment = {...}, enemies = {...}, flags = {...}, }} --[[end always]]
//   M.screenBounds = {0,20000} return M
// The reader never runs it: it reads exactly that subset (see readLevelText) and refuses anything
// else with the line and column of the fault. Numbers are read and written without the locale.
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::levels {

// An item's anchor point in the level editor's world: bottom centre for blocks, traps, scenery,
// enemies and flags, centre for collectables. The run stands it at x + 960, y unchanged.
struct Position {
    double x = 0;
    double y = 0;
    bool operator==(const Position&) const = default;
};

// One entry of one of the six lists.
struct LevelItem {
    std::string filename;  // image path inside the resources, "graphics/levelsgfx/forest/5x2blocks.png"
    std::string type;      // the item's kind within its list ("plain", "coin", "shadow", "flag", ...)
    Position position;
    // Enemies only (every enemy carries both, no other item carries either):
    double allowedMovement = 0;  // how far the boss stage's patrol walks before turning; 180
    double speed = 0;            // horizontal step per frame; negative walks towards the hero
    bool operator==(const LevelItem&) const = default;
};

// The six lists of a level, in the order they are written.
enum class ListKind { blocks, coins, spikes, enviroment, enemies, flags };
inline constexpr std::array<ListKind, 6> kAllLists = {ListKind::blocks,  ListKind::coins,
                                                      ListKind::spikes,  ListKind::enviroment,
                                                      ListKind::enemies, ListKind::flags};
// The list's key as the file spells it: "blocks", "coins", "spikes", "enviroment", "enemies", "flags".
const char* listName(ListKind kind);
std::optional<ListKind> listByName(std::string_view name);

// The level: its one section (the six lists, element 1 of the module) and screenBounds.
struct Level {
    std::vector<LevelItem> blocks;      // solid blocks, platforms and crates
    std::vector<LevelItem> coins;       // every collectable
    std::vector<LevelItem> spikes;      // traps
    std::vector<LevelItem> enviroment;  // scenery
    std::vector<LevelItem> enemies;
    std::vector<LevelItem> flags;  // end-of-level markers
    // Element 1 is 0 and read by nothing; element 2 is the level length: how far the world
    // scrolls before it stops and the hero runs on alone.
    std::array<double, 2> screenBounds{0, 20000};

    std::vector<LevelItem>& list(ListKind kind);
    const std::vector<LevelItem>& list(ListKind kind) const;
    double levelLength() const { return screenBounds[1]; }
    bool operator==(const Level&) const = default;
};

// ---- reading

// Bounds on what the reader takes in; a text past any of them is refused, never half read.
struct ReadLimits {
    std::size_t maxTextBytes = 1u << 20;  // the whole file
    int maxDepth = 8;                     // tables inside tables (a level needs 5)
    std::size_t maxTableEntries = 4096;   // entries of one table, so items of one list
    std::size_t maxValues = 100000;       // tables, texts and numbers in the whole file
    std::size_t maxTextLength = 256;      // one quoted text (a filename, a type)
    std::size_t maxNumberLength = 40;     // characters of one number
    double maxMagnitude = 1e6;            // no coordinate, speed or length is larger
};

// Where and why a text was refused. line and column count from 1; a column counts characters
// (UTF-8 sequences), a tab is one.
struct LevelError {
    int line = 0;
    int column = 0;
    std::string message;
    // "line 3, column 14: list `coins` missing"
    std::string describe() const;
};

struct ReadResult {
    std::optional<Level> level;  // set when the text was read
    LevelError error;            // set when it was refused
    bool ok() const { return level.has_value(); }
    explicit operator bool() const { return ok(); }
};

// Reads a level text. Accepts: a UTF-8 byte-order mark at the very start; any whitespace and
// line breaks between tokens; block comments --[[ ... ]]; "local" before an assignment; the
// module table assigned (any name, any number of times, the last one counts), fields assigned
// on it (M.screenBounds = {0,20000}) and the table returned at the end; texts in single or
// double quotes without escapes; numbers with an optional minus sign, fraction and exponent; a
// comma after the last entry of a table; the fields of a record in any order. Then checks the
// level's shape: exactly one section with all six lists, screenBounds of two numbers,
// filename/type/position in every item, allowedMovement and speed in every enemy and in no
// other item, filenames that are plain relative resource paths. Never throws.
ReadResult readLevelText(std::string_view text, const ReadLimits& limits = {});

// True when `path` is a plain relative resource path: printable ASCII without quotes or
// backslashes, forward slashes, no empty, "." or ".." part, not absolute.
bool isResourcePath(std::string_view path);

// ---- writing

// The four details in which the level editor's texts differ; every setting reads back alike.
struct TextForm {
    bool beginMarker = true;    // "--[[begin always]]" at the start
    bool localPrefix = true;    // "local " before the first assignment
    bool sceneryBlank = false;  // a blank before "enviroment = {"
    bool endMarker = true;      // "--[[end always]]" before "M.screenBounds"
};

// A number as the level text writes it: at most 14 significant digits, no trailing zeros or
// point, an exponent only for extreme magnitudes ("512", "516.26666259766", "-65.706726074219",
// "1e+20"); the same in every locale.
std::string formatNumber(double value);

// One list entry, ending in its comma:
//   {filename = '...',type = '...',position ={ x , y },},
// and for enemies
//   {filename = '...',type = '...',position ={ x , y },allowedMovement = 180,speed = -2.2},
// Nothing (and the reason in *why) when the item cannot be written so that it reads back the
// same: a filename that is not a resource path, a type with a quote, backslash or control
// character or too long, a number that is not finite or is too large.
std::optional<std::string> entryText(const LevelItem& item, ListKind kind, std::string* why = nullptr);

// The frame of a level text around the six joined entry texts (in list order), with the level
// length as the second number of screenBounds (the first is always written 0). One line, no
// line break at its end.
std::string levelFrame(const std::array<std::string, 6>& joinedEntries, double levelLength,
                       const TextForm& form = {});

// The whole level text: every list's entries joined in order, set into the frame.
std::optional<std::string> writeLevelText(const Level& level, const TextForm& form = {},
                                          std::string* why = nullptr);

}  // namespace game::levels
