/*
 * Gathers the wanted images and sheet frames into a flat list of entries, each with a PNG, a label
 * and, for sheets, a frame rectangle, then paints them into a grid of equal cells and writes the
 * grid as one PNG. The list is finished before any drawing, because the column count and the sheet
 * size follow from its length. A picture that fails to load becomes a red cross in its cell and
 * the run goes on; an empty list or a failed write returns false with a message in err.
 */
#include "contact.h"

#include "paint.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace artgen {

namespace {

struct Entry {
    std::string file;  // PNG in the resource folder
    std::string label;
    // When false, rect is ignored and the whole picture is shown.
    bool isFrame = false;
    SheetSpec::Rect rect{0, 0, 0, 0};
};

std::string shortLabel(const std::string& path) {
    // The last two parts of the path, without the extension.
    std::filesystem::path p(path);
    std::string name = p.stem().string();
    // For graphics/spritesheets/enemies/bird.png the label is enemies/bird; a bare file name has
    // no parent, so the stem stands alone.
    std::string dir = p.parent_path().filename().string();
    return dir.empty() ? name : dir + "/" + name;
}

void checker(cairo_t* cr, double x, double y, double w, double h) {
    const double sq = 8;
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    // Cuts off overhanging squares, as a 150 pixel cell is not a multiple of 8. Clipping also
    // consumes the path, hence the second rectangle.
    cairo_clip(cr);
    cairo_rectangle(cr, x, y, w, h);
    fill(cr, hex(0xe8e8ee));
    for (double yy = y; yy < y + h; yy += sq)
        for (double xx = x + (static_cast<int>((yy - y) / sq) % 2) * sq; xx < x + w; xx += 2 * sq)
            cairo_rectangle(cr, xx, yy, sq, sq);
    fill(cr, hex(0xc9c9d4));
    cairo_restore(cr);
}

}  // namespace

bool makeContactSheet(const Manifest& m, const std::string& resDir, const std::string& out,
                      const ContactOptions& o, std::string& err) {
    namespace fs = std::filesystem;
    std::vector<Entry> entries;
    auto wanted = [&](const std::string& p) { return o.only.empty() || p.find(o.only) != std::string::npos; };
    for (const auto& i : m.images)
        if (wanted(i.path)) entries.push_back({i.path, shortLabel(i.path), false, {}});
    for (const auto& s : m.sheets) {
        if (!wanted(s.path)) continue;
        // A missing sheet whose maker is artgen stays listed and shows up as a red cross.
        if (s.maker != "artgen" && !fs::exists(fs::path(resDir) / s.path)) continue;  // not made yet
        auto names = s.frameNames();
        if (o.allFrames) {
            for (int k = 0; k < s.frames; ++k)
                entries.push_back({s.path, names[static_cast<size_t>(k)], true, s.rect(k)});
            continue;
        }
        // One frame: the hero layers show the still of the previews, the others their first frame.
        int shown = 0;
        for (size_t k = 0; k < names.size(); ++k)
            if (names[k] == "Armature_idle_02") shown = static_cast<int>(k);
        entries.push_back({s.path, shortLabel(s.path), true, s.rect(shown)});
    }
    // Past this point n is at least 1; with 0 the column count would be 0 and the row division
    // would fail.
    if (entries.empty()) {
        err = "nothing to show";
        return false;
    }
    const int cell = o.cell, label = 14, pad = 6;
    const int n = static_cast<int>(entries.size());
    // Twenty entries give ceil(sqrt(30)) = 6 columns and 4 rows. The inner max keeps the bounds in
    // order for std::clamp when a cell is larger than 4000.
    int cols = std::clamp(static_cast<int>(std::ceil(std::sqrt(n * 1.5))), 1, std::max(1, 4000 / cell));
    cols = std::min(cols, n);
    const int rows = (n + cols - 1) / cols;
    const int cw = cell + pad, ch = cell + label + pad;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, cols * cw + pad, rows * ch + pad);
    cairo_t* cr = cairo_create(sheet);
    source(cr, hex(0x30303a));
    cairo_paint(cr);
    for (int k = 0; k < n; ++k) {
        const Entry& e = entries[static_cast<size_t>(k)];
        const double x = pad + (k % cols) * cw, y = pad + (k / cols) * ch;
        checker(cr, x, y, cell, cell);
        fs::path file = fs::path(resDir) / e.file;
        cairo_surface_t* img = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
            cairo_move_to(cr, x + 10, y + 10);
            cairo_line_to(cr, x + cell - 10, y + cell - 10);
            cairo_move_to(cr, x + cell - 10, y + 10);
            cairo_line_to(cr, x + 10, y + cell - 10);
            stroke(cr, hex(0xe03030), 4);
        } else {
            double sw = e.isFrame ? e.rect.w : cairo_image_surface_get_width(img);
            double sh = e.isFrame ? e.rect.h : cairo_image_surface_get_height(img);
            double sx = e.isFrame ? e.rect.x : 0, sy = e.isFrame ? e.rect.y : 0;
            // The smaller ratio fits both sides: a 300 x 200 frame in a 150 cell gets 0.5 and sits
            // 25 pixels down.
            double f = std::min(cell / sw, cell / sh);
            cairo_save(cr);
            cairo_rectangle(cr, x, y, cell, cell);
            cairo_clip(cr);
            cairo_translate(cr, x + (cell - sw * f) / 2, y + (cell - sh * f) / 2);
            cairo_scale(cr, f, f);
            // Set after the translate and scale, so the offset is in picture pixels and puts the
            // frame's corner at the origin.
            cairo_set_source_surface(cr, img, -sx, -sy);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_rectangle(cr, 0, 0, sw, sh);
            cairo_fill(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(img);
        cairo_save(cr);
        cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, 10);
        cairo_rectangle(cr, x, y + cell, cell, label);
        cairo_clip(cr);
        source(cr, hex(0xf0f0f0));
        cairo_move_to(cr, x + 2, y + cell + 11);
        cairo_show_text(cr, e.label.c_str());
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    bool ok = cairo_surface_write_to_png(sheet, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    if (!ok) err = "cannot write " + out;
    return ok;
}

}  // namespace artgen
