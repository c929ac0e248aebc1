// levelstrip: a picture of a level's whole length, for looking at a level while editing it.
//
//   levelstrip LEVELFILE OUT.png [--res DIR] [--slice POINTS] [--scale S]
//
// The level is cut into slices (4000 points of the level editor's world each by default), drawn
// one under the other at a quarter of their size: the floor line, every item image from the
// resource folder at its place (coins, enemies and anything without an image as marks), and the
// x of every 1000 points.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "levelformat/levelfile.h"

namespace fs = std::filesystem;
using namespace game::levels;

namespace {

// Loads each image on first request and keeps it under its file name. A failure is kept too, as
// null, so a missing image used by a hundred items is looked for on disk once. The struct owns the
// surfaces: callers borrow the pointer and must not destroy it.
struct Images {
    fs::path res;
    std::map<std::string, cairo_surface_t*> cache;
    cairo_surface_t* get(const std::string& file) {
        auto it = cache.find(file);
        if (it != cache.end()) return it->second;
        cairo_surface_t* s = nullptr;
        fs::path p = res / file;
        // A name that isResourcePath turns down is never looked up on disk; it ends up cached as
        // null like a missing file.
        if (isResourcePath(file) && fs::exists(p)) {
            s = cairo_image_surface_create_from_png(p.string().c_str());
            // cairo returns a surface object even when loading fails, with the error in its
            // status. That object still has to be destroyed, and null tells the caller to draw a
            // plain box.
            if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(s);
                s = nullptr;
            }
        }
        cache[file] = s;
        return s;
    }
    ~Images() {
        for (auto& [k, s] : cache)
            if (s) cairo_surface_destroy(s);
    }
};

// y is the baseline of the text, and size is scaled by the current transform like everything else.
// The colour is whatever source the caller set last.
void label(cairo_t* cr, double x, double y, const std::string& text, double size) {
    cairo_set_font_size(cr, size);
    cairo_move_to(cr, x, y);
    cairo_show_text(cr, text.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::string in, out, res = ZINNOA_RES_DIR;
    double slice = 4000, scale = 0.25;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--res" && i + 1 < argc) res = argv[++i];
        else if (a == "--slice" && i + 1 < argc) slice = std::atof(argv[++i]);
        else if (a == "--scale" && i + 1 < argc) scale = std::atof(argv[++i]);
        else if (in.empty()) in = a;
        else if (out.empty()) out = a;
        else in.clear();
    }
    // atof gives 0 for text that holds no number, so such a value fails the range tests here.
    if (in.empty() || out.empty() || slice < 500 || scale <= 0 || scale > 1) {
        std::fprintf(stderr,
                     "usage: levelstrip LEVELFILE OUT.png [--res DIR] [--slice POINTS] [--scale S]\n");
        return 2;
    }
    std::ifstream f(in, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    auto read = readLevelText(ss.str());
    if (!read.ok()) {
        std::fprintf(stderr, "%s: %s\n", in.c_str(), read.error.describe().c_str());
        return 1;
    }
    const Level& lv = *read.level;
    // maxX starts at 0, so a level without items still gets a strip 960 points long. The extra 300
    // leaves room to the right of the last item.
    double minX = -960, maxX = 0;
    for (ListKind k : kAllLists)
        for (const auto& it : lv.list(k)) maxX = std::max(maxX, it.position.x + 300);
    // Rounded up so that the end of the level is not cut off: with the last item at 9000, (9300 +
    // 960) / 4000 = 2.565 gives 3 slices. At scale 0.25 the picture is then 1000 by 480 pixels.
    const int slices = static_cast<int>(std::ceil((maxX - minX) / slice));
    const double sliceH = 640;
    const int W = static_cast<int>(slice * scale), H = static_cast<int>(slices * sliceH * scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, W, H);
    cairo_t* cr = cairo_create(surface);
    Images images{res, {}};

    // Each slice goes through all items and leaves it to the clip to drop what lies outside, so an
    // item standing across a cut shows up in both slices.
    for (int s = 0; s < slices; ++s) {
        const double x0 = minX + s * slice;
        // The matching restore undoes the transform and the clip. A clip can only shrink, so
        // without it the second slice would be clipped to nothing.
        cairo_save(cr);
        // Scaling comes first so that the translation is given in level points. In slice 1, where
        // x0 is 3040, the point (3540, 512) moves to (500, 1152) and lands on pixel (125, 288).
        cairo_scale(cr, scale, scale);
        cairo_translate(cr, -x0, s * sliceH);
        cairo_rectangle(cr, x0, 0, slice, sliceH);
        cairo_clip(cr);
        cairo_set_source_rgb(cr, 0.80, 0.90, 0.97);
        cairo_paint(cr);
        // The floor strip under the ground line.
        cairo_set_source_rgb(cr, 0.45, 0.33, 0.22);
        cairo_rectangle(cr, x0, 512, slice, 128);
        cairo_fill(cr);
        auto draw = [&](const LevelItem& it, ListKind kind) {
            const double x = it.position.x;
            const double y = it.position.y;
            // The coins list also holds other types; those go on to the image code below.
            if (kind == ListKind::coins && it.type == "coin") {
                cairo_set_source_rgb(cr, 1.0, 0.8, 0.1);
                cairo_arc(cr, x, y, 16, 0, 2 * M_PI);
                cairo_fill(cr);
                return;
            }
            if (kind == ListKind::enemies) {
                const bool bird = it.type == "enemybee", hspike = it.type == "spikehorizontal";
                // Snails, turtles and boars fall onto what is under them; drawn on the ground.
                const double ey = (bird || hspike) ? y : std::max(y, 512.0);
                // Dark for the horizontal spike, violet for the bee, red for the others. ey is the
                // bottom edge of the box, so an enemy at y 300 that is put on the ground fills 452
                // to 512.
                cairo_set_source_rgb(cr, hspike ? 0.3 : 0.85, bird ? 0.5 : 0.2, bird ? 0.9 : 0.2);
                cairo_rectangle(cr, x - 30, ey - 60, 60, 60);
                cairo_fill(cr);
                cairo_set_source_rgb(cr, 0, 0, 0);
                label(cr, x - 30, ey - 66, it.type, 22);
                return;
            }
            cairo_surface_t* img = images.get(it.filename);
            const bool centred = kind == ListKind::coins;
            // Size of the box drawn when there is no image. With an image, one of its pixels
            // counts as one level point.
            double w = 64, h = 64;
            if (img) {
                w = cairo_image_surface_get_width(img);
                h = cairo_image_surface_get_height(img);
            }
            double sc = (kind == ListKind::coins) ? 0.5 : 1;
            // x is the middle of the item and, outside the coins list, y is its bottom edge: 64
            // high at y 512 gives a top of 448.
            double left = x - w * sc / 2, top = centred ? y - h * sc / 2 : y - h * sc;
            if (kind == ListKind::coins) top = y - h * sc;  // stars and throwables stand on y
            if (kind == ListKind::spikes && it.type == "roundtrap") top = y - h;
            if (img) {
                cairo_save(cr);
                cairo_translate(cr, left, top);
                cairo_scale(cr, sc, sc);
                // Outside its own pixels an image source is transparent, so the paint below
                // touches only the item's rectangle.
                cairo_set_source_surface(cr, img, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
            } else {
                cairo_set_source_rgba(cr, 0.6, 0.1, 0.6, 0.8);
                cairo_rectangle(cr, left, top, w * sc, h * sc);
                cairo_fill(cr);
            }
            if (kind == ListKind::spikes && it.type == "roundtrap") {
                // the circle the trap walks
                cairo_set_source_rgba(cr, 0.7, 0, 0, 0.6);
                cairo_set_line_width(cr, 3);
                // The centre lies one radius below the middle of the trap, so the trap sits at the
                // top of its circle: with y 300 and h 64 the middle is 268 and the centre 440.
                cairo_arc(cr, x, y - h / 2 + 172, 172, 0, 2 * M_PI);
                cairo_stroke(cr);
            }
            if (kind == ListKind::spikes && it.type == "spikevertical") {
                cairo_set_source_rgba(cr, 0.7, 0, 0, 0.6);
                cairo_set_line_width(cr, 3);
                // The line has fixed ends, whatever the item's own y is.
                cairo_move_to(cr, x, 96);
                cairo_line_to(cr, x, 544);
                cairo_stroke(cr);
            }
        };
        // Later lists cover earlier ones, so enemies and their names stay visible on top.
        for (const auto& it : lv.enviroment) draw(it, ListKind::enviroment);
        for (const auto& it : lv.blocks) draw(it, ListKind::blocks);
        for (const auto& it : lv.coins) draw(it, ListKind::coins);
        for (const auto& it : lv.flags) draw(it, ListKind::flags);
        for (const auto& it : lv.spikes) draw(it, ListKind::spikes);
        for (const auto& it : lv.enemies) draw(it, ListKind::enemies);
        cairo_set_source_rgb(cr, 0, 0, 0);
        // Starts at the first multiple of 1000 at or after x0: 0 for -960, 4000 for 3040. The end
        // is exclusive, so a mark exactly on a cut belongs to the next slice.
        for (double m = std::ceil(x0 / 1000) * 1000; m < x0 + slice; m += 1000) {
            cairo_rectangle(cr, m - 2, 600, 4, 40);
            cairo_fill(cr);
            label(cr, m + 8, 632, std::to_string(static_cast<int>(m)), 28);
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // A surface that could not be created, for example because it is too large, ignores the
    // drawing calls and reports its error here. The status is kept so that the surface can be
    // freed before either way out.
    cairo_status_t st = cairo_surface_write_to_png(surface, out.c_str());
    cairo_surface_destroy(surface);
    if (st != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "%s: %s\n", out.c_str(), cairo_status_to_string(st));
        return 1;
    }
    return 0;
}
