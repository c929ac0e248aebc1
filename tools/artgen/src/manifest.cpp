/*
 * Reads the JSON asset manifest into a Manifest and checks a second JSON file of level items
 * against it. Both loaders go through readJson, and both report failure by returning false with a
 * message in err. loadManifest has to run first, because checkLevelItems looks its paths up in the
 * filled Manifest. Sheets whose numbers disagree are rejected while loading, so frameNames and
 * groupOf can rely on the group counts adding up to the frame count.
 */
#include "manifest.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <set>

namespace artgen {

namespace {

bool readJson(const std::string& file, nlohmann::json& j, std::string& err) {
    std::ifstream f(file);
    if (!f) {
        err = "cannot open " + file;
        return false;
    }
    try {
        j = nlohmann::json::parse(f);
    } catch (const std::exception& e) {
        err = file + ": " + e.what();
        return false;
    }
    return true;
}

// Images in these groups must be listed in the level item file; checkLevelItems tests this in its
// second pass.
const std::set<std::string> kLevelItemGroups = {"blocks", "scenery", "collectables", "traps", "flags"};

}  // namespace

// Names come out in frame order, so entry i names frame i. Prefix "run", first 1, digits 2 and
// count 3 give run01, run02, run03.
std::vector<std::string> SheetSpec::frameNames() const {
    std::vector<std::string> out;
    for (const auto& g : names)
        for (int k = 0; k < g.count; ++k) {
            char num[16];
            // The digits are a minimum width filled with zeros: with digits 2, 7 becomes "07",
            // while 100 stays "100".
            std::snprintf(num, sizeof num, "%0*d", g.digits, g.first + k);
            out.push_back(g.prefix + num);
        }
    return out;
}

// Walks the groups with base as the first frame of the current one. With counts 4 and 6, frame 5
// fails 5 < 4, base becomes 4, and the result is group 1, step 1, count 6.
void SheetSpec::groupOf(int i, int& group, int& step, int& count) const {
    int base = 0;
    for (size_t g = 0; g < names.size(); ++g) {
        if (i < base + names[g].count) {
            group = static_cast<int>(g);
            step = i - base;
            count = names[g].count;
            return;
        }
        base += names[g].count;
    }
    // Past the last group the whole sheet counts as one group, with the frame index as the step.
    group = 0;
    step = i;
    count = frames;
}

// The pointer leads into the images vector, so adding images may invalidate it. If a path occurs
// twice, the first entry wins.
const ImageSpec* Manifest::findImage(const std::string& path) const {
    for (const auto& i : images)
        if (i.path == path) return &i;
    return nullptr;
}

const SheetSpec* Manifest::findSheet(const std::string& path) const {
    for (const auto& s : sheets)
        if (s.path == path) return &s;
    return nullptr;
}

// Entries are appended to m, and those read before an error stay in it, so use m only after a true
// result. A missing required key or a wrong type throws and ends in the catch below.
bool loadManifest(const std::string& file, Manifest& m, std::string& err) {
    nlohmann::json j;
    if (!readJson(file, j, err)) return false;
    try {
        for (const auto& e : j.at("images")) {
            ImageSpec s;
            s.path = e.at("path");
            s.group = e.at("group");
            s.rule = e.at("rule");
            s.width = e.at("width");
            s.height = e.at("height");
            // The key is optional, and e is const, where operator[] must not be used on an absent
            // key.
            if (e.contains("display"))
                for (const auto& d : e["display"]) s.display.emplace_back(d.at(0), d.at(1));
            m.images.push_back(s);
        }
        for (const auto& e : j.at("sheets")) {
            SheetSpec s;
            s.path = e.at("path");
            s.group = e.at("group");
            s.maker = e.at("maker");
            s.facing = e.value("facing", "");
            s.frameWidth = e.at("frameWidth");
            s.frameHeight = e.at("frameHeight");
            s.columns = e.at("columns");
            s.frames = e.at("frames");
            s.width = e.at("width");
            s.height = e.at("height");
            for (const auto& n : e.at("names"))
                s.names.push_back({n.at("prefix"), n.at("first"), n.at("digits"), n.at("count")});
            for (const auto& l : e.at("lookups")) s.lookups.push_back(l);
            int total = 0;
            for (const auto& n : s.names) total += n.count;
            // Rounds up so that a partly filled last row counts: 10 frames in 4 columns give (10 +
            // 3) / 4 = 3 rows.
            const int rows = (s.frames + s.columns - 1) / s.columns;
            if (total != s.frames || s.width != s.frameWidth * s.columns ||
                s.height != s.frameHeight * rows) {
                err = file + ": the geometry of " + s.path + " does not add up";
                return false;
            }
            m.sheets.push_back(s);
        }
    } catch (const std::exception& e) {
        err = file + ": " + e.what();
        return false;
    }
    return true;
}

bool checkLevelItems(const std::string& file, const Manifest& m, std::string& err) {
    nlohmann::json j;
    if (!readJson(file, j, err)) return false;
    std::set<std::string> seen;
    try {
        for (const auto& [path, e] : j.at("items").items()) {
            const ImageSpec* i = m.findImage(path);
            if (!i) {
                err = file + ": " + path + " is not in the manifest";
                return false;
            }
            // Besides the size, the drawing rule has to be exactly "F" for a level item.
            if (i->width != e.at("width").get<int>() || i->height != e.at("height").get<int>() ||
                i->rule != "F") {
                err = file + ": " + path + " has another size or drawing rule in the manifest";
                return false;
            }
            seen.insert(path);
        }
    } catch (const std::exception& e) {
        err = file + ": " + e.what();
        return false;
    }
    // The reverse direction: a manifest image of a level item group that the file did not mention
    // is an error too.
    for (const auto& i : m.images)
        if (kLevelItemGroups.count(i.group) && !seen.count(i.path)) {
            err = i.path + " is a level item of the manifest but not in " + file;
            return false;
        }
    return true;
}

}  // namespace artgen
