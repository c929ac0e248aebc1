#pragma once
// The level modules of this process: each read and parsed once, the first time anyone asks for
// it, and kept (never dropped) until the process ends. Every reader of a level shares the one
// value, and a file changed on disk takes effect at the next start.
//
//   auto lv = game::levels::levelCache().require(game::levels::levelModuleName(currentlevel));
//   if (!lv) { /* lv.error was logged; back to level select */ }
//   for (const auto& block : lv->blocks) ...
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "levelformat/levelfile.h"

namespace game::levels {

// A level as loaded: the shared value, or why there is none.
struct LevelLoad {
    std::shared_ptr<const Level> level;
    std::string error;  // "levels.level19: no level file at levels/level19"

    bool ok() const { return level != nullptr; }
    explicit operator bool() const { return ok(); }
    const Level& operator*() const { return *level; }
    const Level* operator->() const { return level.get(); }
};

// "levels.level" and the number in decimal: levelModuleName(10) is "levels.level10".
std::string levelModuleName(int number);
// The module name of the level editor's own level.
inline constexpr const char* kCreatedLevelModule = "createdlevels.levelcreated";
// The file of a level module inside the resource folder: "levels/level7",
// "createdlevels/levelcreated". Nothing for any other name (so no name reaches outside those
// two folders).
std::optional<std::string> levelModulePath(const std::string& moduleName);

class LevelCache {
public:
    // Reads a level file given by its path inside the resource folder; nothing when it is
    // missing or unreadable.
    using Source = std::function<std::optional<std::string>(const std::string& relativePath)>;

    // Reads from the resource folder (engine::files::resource).
    LevelCache();
    explicit LevelCache(Source source);

    // The level of that module, read and parsed on the first call; every later call returns
    // the same value (or the same error: a level that could not be read stays unread until the
    // next start). A failure is logged once.
    LevelLoad require(const std::string& moduleName);
    LevelLoad requireLevel(int number) { return require(levelModuleName(number)); }

    bool isLoaded(const std::string& moduleName) const;
    // How many files this cache has read so far.
    std::size_t reads() const;

private:
    Source source_;
    mutable std::mutex mutex_;
    std::map<std::string, LevelLoad, std::less<>> loaded_;
    std::size_t reads_ = 0;
};

// The cache of this process.
LevelCache& levelCache();

}  // namespace game::levels
