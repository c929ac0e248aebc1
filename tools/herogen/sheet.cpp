// Sheet layout, frame tables and the drawing of one sheet frame.
#include "sheet.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace herogen {

// Draws into a cell whose top left corner is the current origin; renderSheet moves the origin
// there first.
void drawSheetFrame(cairo_t* cr, const Hero& h, const Item& it, int frame) {
    const Pose pose = poseFor(h.build, actionOf(frame), stepOf(frame));
    Skeleton s = skeletonFor(h.build, pose);
    // skeletonFor leaves the step unset, and the daze effects on the top layer need it to animate.
    s.step = stepOf(frame);
    cairo_save(cr);
    // Keep a one-pixel clear border so scaled sprites never pick up a neighbour's pixels.
    cairo_rectangle(cr, 1, 1, kFrameW - 2, kFrameH - 2);
    cairo_clip(cr);
    // The art is designed facing right; the sheets face left.
    cairo_translate(cr, kFrameW, 0);
    // With the translation before it, this maps x to kFrameW - x. Without that shift the mirrored
    // art would land left of the cell and be clipped away.
    cairo_scale(cr, -1, 1);
    switch (it.layer) {
        case Layer::Top: drawTop(cr, h, it, s); break;
        case Layer::Head: drawHead(cr, h, it, s); break;
        case Layer::Legs:
            // The legs sprite hangs lower than top and head in play; its art is raised to match.
            cairo_translate(cr, 0, -h.build.legsRaise);
            drawLegs(cr, h, it, s);
            break;
    }
    cairo_restore(cr);
}

FrameRect frameRect(int frame) {
    // With 7 columns, frame 7 ends the first row and frame 8 starts the second at x = 0. Frame 52
    // is in the third column of the eighth row.
    return {kFrameW * ((frame - 1) % kColumns), kFrameH * ((frame - 1) / kColumns), kFrameW, kFrameH};
}

std::string frameTableJson(Layer layer) {
    std::ostringstream o;
    o << "{\"sheetContentWidth\":" << kSheetW << ",\"sheetContentHeight\":" << kSheetH << ",\n\"frames\":[\n";
    for (int i = 1; i <= kFrames; ++i) {
        const FrameRect r = frameRect(i);
        o << "{\"x\":" << r.x << ",\"y\":" << r.y << ",\"width\":" << r.w << ",\"height\":" << r.h << "}"
          << (i < kFrames ? ",\n" : "\n");
    }
    o << "],\n\"frameIndex\":{\n";
    // The index stored for a name is the frame number counted from 1, while the frames array above
    // starts at position 0. The last entry gets no comma, which JSON would reject. Names need no
    // escaping, as they hold only letters, digits and underscores.
    for (int i = 1; i <= kFrames; ++i)
        o << "\"" << frameName(i, layer) << "\":" << i << (i < kFrames ? ",\n" : "\n");
    o << "}}\n";
    return o.str();
}

cairo_surface_t* renderSheet(const Hero& h, const Item& it) {
    // A new image surface starts fully transparent, so whatever is not drawn stays clear.
    // clippedFrames depends on that.
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSheetW, kSheetH);
    cairo_t* cr = cairo_create(sheet);
    for (int i = 1; i <= kFrames; ++i) {
        const FrameRect r = frameRect(i);
        // Save and restore keep the cell offsets from adding up from frame to frame.
        cairo_save(cr);
        cairo_translate(cr, r.x, r.y);
        drawSheetFrame(cr, h, it, i);
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    // Pending drawing must reach the memory before clippedFrames reads the pixels directly.
    cairo_surface_flush(sheet);
    return sheet;
}

std::vector<int> clippedFrames(cairo_surface_t* sheet) {
    std::vector<int> out;
    const unsigned char* data = cairo_image_surface_get_data(sheet);
    const int stride = cairo_image_surface_get_stride(sheet);
    // In ARGB32 a pixel is one native 32-bit word with alpha in the top bits, which is byte 3 on
    // little-endian machines.
    auto alpha = [&](int x, int y) { return data[size_t(y) * size_t(stride) + size_t(x) * 4 + 3]; };
    for (int i = 1; i <= kFrames; ++i) {
        const FrameRect r = frameRect(i);
        bool touched = false;
        // The outermost pixel ring is clear because of the clip in drawSheetFrame, so the test
        // looks at the ring just inside it, at 1 and size - 2. Art that would be cut off leaves
        // paint there. Both loops stop at the first hit.
        for (int x = 1; x < kFrameW - 1 && !touched; ++x)
            touched = alpha(r.x + x, r.y + 1) || alpha(r.x + x, r.y + kFrameH - 2);
        for (int y = 1; y < kFrameH - 1 && !touched; ++y)
            touched = alpha(r.x + 1, r.y + y) || alpha(r.x + kFrameW - 2, r.y + y);
        if (touched) out.push_back(i);
    }
    return out;
}

namespace {
// Writes beside the target and renames over it, so a stopped run never leaves a torn file.
bool replaceFile(const std::filesystem::path& target, const std::function<bool(const std::string&)>& write) {
    const std::filesystem::path tmp = target.string() + ".part";
    // If writing fails, the target keeps its old content.
    if (!write(tmp.string())) return false;
    std::error_code ec;
    std::filesystem::rename(tmp, target, ec);
    return !ec;
}
}  // namespace

bool writeSheet(const std::filesystem::path& resDir, const Hero& h, const Item& it, std::string* error) {
    const std::filesystem::path dir = resDir / "graphics" / "spritesheets" / "heroes" / h.name;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested instead of the return value, which is also false when the directory
    // already exists.
    if (ec) {
        if (error) *error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    cairo_surface_t* sheet = renderSheet(h, it);
    // Clipped art gives a warning on stderr but does not stop the sheet from being written.
    for (int f : clippedFrames(sheet))
        std::fprintf(stderr, "herogen: warning: %s/%s %s reaches the frame's edge\n", h.name.c_str(),
                     it.name.c_str(), frameName(f, it.layer).c_str());
    const bool pngOk = replaceFile(dir / (it.name + ".png"), [&](const std::string& p) {
        return cairo_surface_write_to_png(sheet, p.c_str()) == CAIRO_STATUS_SUCCESS;
    });
    cairo_surface_destroy(sheet);
    // The table is written even if the PNG failed, so one of the two files can be new while the
    // other is old. The return value is true only if both were replaced.
    const bool jsonOk = replaceFile(dir / (it.name + ".json"), [&](const std::string& p) {
        std::ofstream f(p, std::ios::binary);
        f << frameTableJson(it.layer);
        // The flush brings out errors that buffering would hide, such as a full disk, before the
        // file is renamed. A file that could not be opened also ends as false here.
        return bool(f.flush());
    });
    if ((!pngOk || !jsonOk) && error) *error = "cannot write " + (dir / it.name).string() + ".png/.json";
    return pngOk && jsonOk;
}

}  // namespace herogen
