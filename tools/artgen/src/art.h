// What artgen can draw: one drawer per image path and one frame drawer per sheet path. Each part
// of the art registers its drawers; main matches them against the manifest.
#pragma once

#include "paint.h"

#include <functional>
#include <map>
#include <string>

namespace artgen {

// One single image. w and h are the file's pixel size; s is file pixels per display point
// (2 for the crisp UI pictures, 1 for level items), so strokes can be sized in points.
struct ImageCtx {
    std::string path;
    double w = 0, h = 0, s = 1;
};
using ImageDrawer = std::function<void(cairo_t*, const ImageCtx&)>;

// One frame of a sheet, drawn into a w x h area at the origin (already clipped).
struct FrameCtx {
    std::string path;
    std::string name;
    int index = 0;       // 0-based frame number in the sheet
    int frames = 1;      // frames in the sheet
    int group = 0;       // which name group (sequence) the frame belongs to
    int step = 0;        // 0-based position inside its group
    int groupCount = 1;  // frames in its group
    double w = 0, h = 0;
    // Phase of the frame in its looping group: 0 <= t < 1.
    double t() const { return groupCount > 0 ? static_cast<double>(step) / groupCount : 0; }
};
using FrameDrawer = std::function<void(cairo_t*, const FrameCtx&)>;

class Registry {
public:
    void image(const std::string& path, ImageDrawer d) { images_[path] = std::move(d); }
    void sheet(const std::string& path, FrameDrawer d) { sheets_[path] = std::move(d); }
    const std::map<std::string, ImageDrawer>& images() const { return images_; }
    const std::map<std::string, FrameDrawer>& sheets() const { return sheets_; }

private:
    std::map<std::string, ImageDrawer> images_;
    std::map<std::string, FrameDrawer> sheets_;
};

void registerInterface(Registry& r);   // splash, flags, menus, HUD and shop pictures, wheels
void registerLandscapes(Registry& r);  // floors, ceilings, backgrounds, menu backdrop
void registerBlocks(Registry& r);      // the 27 block images
void registerLevelItems(Registry& r);  // collectables, traps, flags, projectile, coin sheet
void registerScenery(Registry& r);     // trees, grass, rocks and flowers of the three themes
void registerCreatures(Registry& r);   // enemies and bosses
void registerMachines(Registry& r);    // the intro's machine sheets
void registerWardrobe(Registry& r);    // the 120 wardrobe pictures

// Shared pictures drawn by several images (HUD icons, collectables, buttons).
void drawCoinFace(cairo_t* cr, double cx, double cy, double rx, double ry, double lw);
void drawCoinEdge(cairo_t* cr, double cx, double cy, double ry, double lw);
void drawDiamond(cairo_t* cr, double cx, double cy, double w, double h, double lw);
void drawDrumstick(cairo_t* cr, double cx, double cy, double size, double lw, bool pale);
void drawHeart(cairo_t* cr, double cx, double cy, double w, double h, double lw);
void drawStar(cairo_t* cr, double cx, double cy, double r, double lw, bool face);

}  // namespace artgen
