#pragma once
// The level checker: what is wrong with a level that reads well but cannot be played as meant.
// The reader already refuses a level with a list, field or number missing; the checker looks
// further: one flag, reachable before the world stops; block images of the level's theme;
// images that exist; no enemy under the ground; no collectable that the run makes nothing of.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "levelformat/levelfile.h"

namespace game::levels {

// ---- level themes

enum class Theme { forest, desert, inferno };
const char* themeName(Theme theme);

// The theme of the floor and background: inferno after a beaten boss; else forest, desert,
// inferno in turn from level 1 to 21; forest for level 0 and from 22 on.
Theme levelTheme(int currentlevel, bool bossstage = false);

// Which theme a block image belongs to, by its name in the block folder
// (graphics/levelsgfx/forest/): "5x2blocks.png" and "platform.png" forest, "d..." desert,
// "i..." inferno; the crates go with any theme.
enum class BlockTheme { anyTheme, forest, desert, inferno, none };
BlockTheme blockImageTheme(std::string_view filename);

// The play area's lines the checks use, in content points.
struct PlayArea {
    double width = 960;            // the design area's width: the hero runs from the middle to here
    double groundLine = 512;       // top edge of the floor strip (bottom - 128)
    double placementOffset = 960;  // the run stands an item at x + 960
    double groundTolerance = 16;   // an item this far below the ground line still stands on it
};

// ---- level item images

struct ImageSize {
    double width = 0;
    double height = 0;
};

// Which item images exist and how large they are. An image exists when it is a file in the
// resource folder or is listed in the level item list (level-items.json, path to size). Without
// graphics in the resource folder, the images the game ships stand in for folders that the
// list does not cover (the enemies' sprite sheets). Sizes come from the file itself, then the
// list, then the shipped sizes.
class ItemImages {
public:
    ItemImages();  // only the shipped images and sizes

    // Uses the graphics in this resource folder, if it holds any.
    void useResourceFolder(const std::filesystem::path& dir);
    // Reads a level item list: {"graphics/levelsgfx/flags/flag.png": [96, 192], ...} (a size
    // may also be {"width": 96, "height": 192}). It is read as a level file is, a regular file of
    // at most ReadLimits::maxTextBytes. False, and why, when it cannot be read.
    bool loadItemList(const std::filesystem::path& file, std::string* why = nullptr);

    bool exists(std::string_view filename) const;
    std::optional<ImageSize> size(std::string_view filename) const;
    // What exists() relies on, for a report line.
    std::string sources() const;

private:
    std::map<std::string, ImageSize, std::less<>> shipped_, listed_;
    std::set<std::string> listedFolders_;
    std::filesystem::path resources_;
    bool resourcesUsable_ = false;
    bool listLoaded_ = false;
    std::string listFile_;
};

// ---- checks

struct LevelProblem {
    std::string list;          // "flags", or "" for the whole level
    int item = 0;              // 1-based number in its list, 0 for the whole level
    int line = 0, column = 0;  // set for a text that could not be read
    std::string message;
    std::string describe() const;  // "flags 2: ..." or "line 3, column 14: ..."
};

struct CheckOptions {
    std::optional<int> levelNumber;      // for the block theme; none: the theme is not checked
    const ItemImages* images = nullptr;  // none: image existence is not checked
    PlayArea area;
};

std::vector<LevelProblem> checkLevel(const Level& level, const CheckOptions& options);
// Reads the text first: a text that cannot be read is one problem, with its line and column.
std::vector<LevelProblem> checkLevelText(std::string_view text, const CheckOptions& options);

// The level number of a level file's name: "level7" is 7; nothing for any other name.
std::optional<int> levelNumberOfFile(const std::filesystem::path& file);

// The level as read: the six lists in their order and screenBounds.
nlohmann::ordered_json levelToJson(const Level& level);

}  // namespace game::levels
