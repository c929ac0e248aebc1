// The asset manifest as artgen reads it: every image's pixel size and every sheet's geometry.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct ImageSpec {
    std::string path, group, rule;
    int width = 0, height = 0;
    std::vector<std::pair<int, int>> display;  // sizes the game draws it at (none: file size)
    // File pixels per display point of the first display size.
    double scale() const {
        return display.empty() ? 1.0 : static_cast<double>(width) / display.front().first;
    }
};

struct NameGroup {
    std::string prefix;
    int first = 0, digits = 2, count = 0;
};

struct SheetSpec {
    std::string path, group, maker, facing;
    int frameWidth = 0, frameHeight = 0, columns = 1, frames = 0, width = 0, height = 0;
    std::vector<NameGroup> names;
    std::vector<std::string> lookups;

    struct Rect {
        int x, y, w, h;
    };
    // Frames are laid row by row from the top left.
    Rect rect(int i) const {
        return {frameWidth * (i % columns), frameHeight * (i / columns), frameWidth, frameHeight};
    }
    std::vector<std::string> frameNames() const;
    void groupOf(int i, int& group, int& step, int& count) const;
};

struct Manifest {
    std::vector<ImageSpec> images;
    std::vector<SheetSpec> sheets;
    const ImageSpec* findImage(const std::string& path) const;
    const SheetSpec* findSheet(const std::string& path) const;
};

bool loadManifest(const std::string& file, Manifest& m, std::string& err);
// Every level item of level-items.json is an image of the manifest with the same size, and
// every image of the level item groups is in level-items.json.
bool checkLevelItems(const std::string& file, const Manifest& m, std::string& err);

}  // namespace artgen
