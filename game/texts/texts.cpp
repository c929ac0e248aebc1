/*
 * Loads a language's text table from JSON and answers lookups on it, choosing the table by the
 * stored language number. pickTable takes that number from the checks record or its caller, makes
 * sure the cache has both modules defined, then requires one of them, whose registered closure
 * runs loadFile. Lookups then go to values_, which is an object from construction on, so a failed
 * load shows up as missing keys and log lines, not as an exception.
 */
#include "texts/texts.h"

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/files.h"
#include "engine/log.h"

namespace game::texts {

TextTable::TextTable(std::string moduleName, nlohmann::json values)
    : moduleName_(std::move(moduleName)), values_(std::move(values)) {
    // keys() calls it.key(), which throws on an iterator over an array, so anything but an object
    // is replaced here.
    if (!values_.is_object()) values_ = nlohmann::json::object();
}

std::shared_ptr<TextTable> TextTable::loadFile(const std::string& moduleName,
                                               const std::filesystem::path& file) {
    auto text = engine::files::readText(file);
    // The false argument turns parse exceptions off: broken JSON comes back as a discarded value,
    // which is_object() rejects just like the null that stands for an unreadable file.
    nlohmann::json values = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    if (!values.is_object()) {
        engine::log("texts: " + moduleName + " could not be read from " + file.string() +
                    "; its texts are empty");
        values = nlohmann::json::object();
    }
    return std::make_shared<TextTable>(moduleName, std::move(values));
}

std::string TextTable::text(const std::string& key) const {
    auto it = values_.find(key);
    if (it != values_.end() && it->is_string()) return it->get<std::string>();
    engine::log("texts: " + moduleName_ + " has no text " + key);
    return {};
}

double TextTable::size(const std::string& key) const {
    auto it = values_.find(key);
    if (it != values_.end() && it->is_number()) return it->get<double>();
    engine::log("texts: " + moduleName_ + " has no size " + key);
    return kFallbackSize;
}

std::vector<std::string> TextTable::list(const std::string& key) const {
    std::vector<std::string> out;
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_array()) return out;
    for (const auto& v : *it)
        if (v.is_string()) out.push_back(v.get<std::string>());
    return out;
}

std::vector<std::string> TextTable::keys() const {
    std::vector<std::string> out;
    for (auto it = values_.begin(); it != values_.end(); ++it) out.push_back(it.key());
    return out;
}

std::string resourceFile(const std::string& moduleName) {
    const std::string prefix = "texts.";
    // rfind from position 0 matches only at the start, so a name without the prefix is used whole.
    std::string name = moduleName.rfind(prefix, 0) == 0 ? moduleName.substr(prefix.size()) : moduleName;
    return "texts/" + name + ".json";
}

void registerTextModules(engine::ModuleCache& cache) {
    for (const char* name : {kGreekModule, kEnglishModule}) {
        // The closure owns a copy of the name and looks up the resource folder when it runs, not
        // at registration.
        cache.define(name, [module = std::string(name)] {
            return TextTable::loadFile(module, engine::files::resource(resourceFile(module)));
        });
    }
}

const char* moduleForLanguage(int languagechosen) {
    return languagechosen == 1 ? kGreekModule : kEnglishModule;
}

std::shared_ptr<const TextTable> pickTable(engine::ModuleCache& cache, int languagechosen) {
    if (!cache.defined(kGreekModule) || !cache.defined(kEnglishModule)) registerTextModules(cache);
    if (languagechosen != 1 && languagechosen != 2)
        engine::log("texts: no language chosen yet (" + std::to_string(languagechosen) +
                    "); the English texts are used");
    return cache.require<TextTable>(moduleForLanguage(languagechosen));
}

std::shared_ptr<const TextTable> pickTable(engine::ModuleCache& cache) {
    const data::Record checks = data::read(data::RecordId::checks);
    return pickTable(cache,
                     static_cast<int>(data::wholeField(data::RecordId::checks, checks, "languagechosen")));
}

}  // namespace game::texts
