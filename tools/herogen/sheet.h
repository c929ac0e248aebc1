// Hero sheets on disk: one PNG of 52 frames and its frame table per wardrobe item.
#pragma once

#include "hero.h"

#include <filesystem>
#include <string>
#include <vector>

namespace herogen {

struct FrameRect {
    int x, y, w, h;
};
FrameRect frameRect(int frame);  // frame 1..52, laid out row by row, 7 columns

// The frame table beside a sheet: rectangles in frame order and the frame names.
std::string frameTableJson(Layer layer);

// The whole sheet of one item (the caller destroys the surface).
cairo_surface_t* renderSheet(const Hero& h, const Item& it);

// Frames whose art reaches the clear border of its cell (it would be cut off).
std::vector<int> clippedFrames(cairo_surface_t* sheet);

// Writes <res>/graphics/spritesheets/heroes/<hero>/<item>.png and .json.
bool writeSheet(const std::filesystem::path& resDir, const Hero& h, const Item& it, std::string* error);

}  // namespace herogen
