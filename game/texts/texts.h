#pragma once
// The two text tables: every label, title, hint and line of dialogue the game shows in the
// player's language, with the font sizes of some labels. One table per language, both with the
// same keys, kept as data files under texts/ in the resource folder:
//   texts.generaltextsgreek   -> texts/generaltextsgreek.json
//   texts.generaltextsenglish -> texts/generaltextsenglish.json
// A module picks its table when it loads, by `languagechosen` of the checks record (1 Greek,
// 2 English), and keeps it while it stays loaded:
//
//   auto texts = game::texts::pickTable(engine.modules());
//   label->setText(texts->text("heroesbtn"));
//   double size = texts->size("heroesbtnsize");
//
// Keys ending in "size" hold font sizes; `herotimingitems1` holds a list; every other key a text.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/modules.h"

namespace game::texts {

inline constexpr const char* kGreekModule = "texts.generaltextsgreek";
inline constexpr const char* kEnglishModule = "texts.generaltextsenglish";

class TextTable : public engine::Module {
public:
    TextTable(std::string moduleName, nlohmann::json values);
    // Reads a table file; a missing or broken file gives an empty table and a log line.
    static std::shared_ptr<TextTable> loadFile(const std::string& moduleName,
                                               const std::filesystem::path& file);

    const std::string& moduleName() const { return moduleName_; }
    bool has(const std::string& key) const { return values_.contains(key); }
    // The text under the key; an empty text (and one log line) for a key the table lacks.
    std::string text(const std::string& key) const;
    // The font size under a "...size" key; kFallbackSize for a key the table lacks.
    double size(const std::string& key) const;
    // The list of texts under a list key; empty for a key the table lacks.
    std::vector<std::string> list(const std::string& key) const;
    std::vector<std::string> keys() const;
    const nlohmann::json& values() const { return values_; }

    static constexpr double kFallbackSize = 20;

private:
    std::string moduleName_;
    nlohmann::json values_;
};

// The resource file of a table module ("texts/generaltextsgreek.json").
std::string resourceFile(const std::string& moduleName);

// Defines both table modules in the cache; each reads its file from the resource folder on its
// first use and stays loaded.
void registerTextModules(engine::ModuleCache& cache);

// The table module for a `languagechosen`: 1 the Greek table, 2 the English one. Any other value
// (0 before the language screen has stored a choice) takes the English table, so a reader always
// has texts; the record is not changed.
const char* moduleForLanguage(int languagechosen);

// The table for a `languagechosen`, loaded through the cache (defined there when it is not yet).
std::shared_ptr<const TextTable> pickTable(engine::ModuleCache& cache, int languagechosen);
// The same, with `languagechosen` read from the checks record as the reading module loads.
std::shared_ptr<const TextTable> pickTable(engine::ModuleCache& cache);

}  // namespace game::texts
