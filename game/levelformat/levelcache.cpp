/*
 * Turns a level module name into a parsed level and keeps the outcome, good or bad, under that
 * name. A request goes from the name to a relative path, then to the source's text and through the
 * level parser. One mutex covers the map and the read counter; it stays held while a file is read
 * and parsed, so two threads asking for the same level cause one read.
 */
#include "levelformat/levelcache.h"

#include <utility>

#include "engine/files.h"
#include "engine/log.h"

namespace game::levels {

std::string levelModuleName(int number) { return "levels.level" + std::to_string(number); }

std::optional<std::string> levelModulePath(const std::string& moduleName) {
    if (moduleName == kCreatedLevelModule) return std::string("createdlevels/levelcreated");
    const std::string prefix = "levels.level";
    if (moduleName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string digits = moduleName.substr(prefix.size());
    // A number in decimal with no leading zero and no sign, as levelModuleName writes it.
    if (digits.empty() || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
    for (char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    return "levels/level" + digits;
}

LevelCache::LevelCache()
    : LevelCache([](const std::string& relative) {
          return engine::files::readText(engine::files::resource(relative), ReadLimits{}.maxTextBytes);
      }) {}

LevelCache::LevelCache(Source source) : source_(std::move(source)) {}

LevelLoad LevelCache::require(const std::string& moduleName) {
    std::lock_guard lock(mutex_);
    if (auto it = loaded_.find(moduleName); it != loaded_.end()) return it->second;

    LevelLoad load;
    std::optional<std::string> path = levelModulePath(moduleName);
    if (!path) {
        // Not a level module name: refused without touching the disk, and not remembered (any
        // caller could pass any number of such names).
        load.error = moduleName + ": not the name of a level module";
        engine::log("levels: " + load.error);
        return load;
    }
    // Counted before the source answers, so a missing file counts as a read too.
    ++reads_;
    std::optional<std::string> text = source_ ? source_(*path) : std::nullopt;
    if (!text) {
        load.error = moduleName + ": no readable level file at " + *path;
    } else {
        ReadResult read = readLevelText(*text);
        if (read) load.level = std::make_shared<const Level>(std::move(*read.level));
        else load.error = moduleName + ": " + *path + ": " + read.error.describe();
    }
    if (!load) engine::log("levels: " + load.error);
    loaded_.emplace(moduleName, load);
    return load;
}

bool LevelCache::isLoaded(const std::string& moduleName) const {
    std::lock_guard lock(mutex_);
    auto it = loaded_.find(moduleName);
    // A remembered failure has an entry but no level, so finding the name is not enough.
    return it != loaded_.end() && it->second.ok();
}

std::size_t LevelCache::reads() const {
    std::lock_guard lock(mutex_);
    return reads_;
}

LevelCache& levelCache() {
    // Built on first use; C++ makes the initialization of a function-local static thread-safe.
    static LevelCache cache;
    return cache;
}

}  // namespace game::levels
