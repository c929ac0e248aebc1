// herogen: draws every hero layer sheet and its frame table into the resource folder.
//
//   herogen --out RESDIR [--jobs N] [--hero NAME]   write the sheets
//   herogen --lineup OUT.png [--scale S] [--hero NAME] [--shots run_00,jump_03,...]
//                            [--legs-offset PT]      heroes composed as in play, for a look
//   herogen --wardrobe OUT.png [--scale S] [--hero NAME]
//                                                    every item worn in turn, standing
#include "sheet.h"

#include <fontconfig/fontconfig.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

using namespace herogen;

namespace {

// Borrowed pointers into the data heroes() gives out, which must stay in place until the workers
// are joined.
struct Job {
    const Hero* hero;
    const Item* item;
};

// Queues one job per item of the chosen heroes and lets a pool of threads take them in turn.
// Returns 1 if any sheet failed, otherwise 0.
int writeAll(const std::string& out, unsigned jobs, const std::string& only) {
    std::vector<Job> work;
    for (const Hero& h : heroes()) {
        if (!only.empty() && h.name != only) continue;
        for (const auto* list : {&h.tops, &h.heads, &h.legs})
            for (const Item& it : *list) work.push_back({&h, &it});
    }
    const auto t0 = std::chrono::steady_clock::now();
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errLock;
    auto worker = [&] {
        // The atomic increment hands each index to exactly one thread. Every worker stops at its
        // first index past the end, so 10 jobs on 4 threads leave the counter at 14.
        for (size_t i; (i = next++) < work.size();) {
            std::string err;
            // Runs on several threads at once, outside the lock, so writeSheet and whatever it
            // draws with must not change shared state unguarded.
            if (!writeSheet(out, *work[i].hero, *work[i].item, &err)) {
                std::lock_guard<std::mutex> g(errLock);
                std::fprintf(stderr, "herogen: %s\n", err.c_str());
                // A failure does not stop the run: the other sheets are still tried and the flag
                // only sets the exit code.
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < std::max(1u, jobs); ++t) pool.emplace_back(worker);
    // The workers use this function's locals by reference, so all must finish before it returns.
    for (std::thread& t : pool) t.join();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("herogen: %zu hero sheets in %.1f s (%u threads)\n", work.size(), secs, std::max(1u, jobs));
    return failed ? 1 : 0;
}

// ---- Line-up --------------------------------------------------------------------------------

struct Shot {
    // The step counts from 0 within its action; frameOf turns the pair into a sheet frame.
    Action action;
    int step;
};
const Shot kShots[] = {{Action::Run, 0},  {Action::Run, 3},   {Action::Run, 6},  {Action::Run, 9},
                       {Action::Idle, 2}, {Action::Idle, 8},  {Action::Jump, 0}, {Action::Jump, 3},
                       {Action::Jump, 7}, {Action::Jump, 11}, {Action::Lose, 0}, {Action::Lose, 4},
                       {Action::Lose, 11}};

// Sheet frames count from 1, with kPerAction frames for each action in enum order: action value 0
// at step 0 is frame 1.
int frameOf(Action a, int step) { return int(a) * kPerAction + step + 1; }

// One layer frame as on the sheet (facing left, legs raised).
cairo_surface_t* layerFrame(const Hero& h, const Item& it, int frame) {
    // A new ARGB32 surface starts fully transparent, which lets the layers be stacked. The caller
    // owns the result and must destroy it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kFrameW, kFrameH);
    cairo_t* cr = cairo_create(s);
    drawSheetFrame(cr, h, it, frame);
    cairo_destroy(cr);
    return s;
}

// Draws a sheet frame as the game does: mirrored about the anchor column, scaled.
void paintMirrored(cairo_t* cr, cairo_surface_t* f, double x, double y, double scale) {
    cairo_save(cr);
    // The negative x scale flips the frame to the left of the origin, so the origin moves to the
    // cell's right edge first. Sheet column 10 ends up at x + (kFrameW - 10) * scale.
    cairo_translate(cr, x + kFrameW * scale, y);
    cairo_scale(cr, -scale, scale);
    cairo_set_source_surface(cr, f, 0, 0);
    // The filter belongs to the source pattern, so it has to be set again after each new source.
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_restore(cr);
}

// "run_03,jump_11" -> shots; empty -> the default set.
std::vector<Shot> parseShots(const std::string& list) {
    std::vector<Shot> shots;
    // The index is cast straight to Action, so the order must follow the enum's values.
    static const char* names[] = {"lose", "idle", "jump", "run"};
    size_t pos = 0;
    while (pos < list.size()) {
        size_t end = list.find(',', pos);
        if (end == std::string::npos) end = list.size();
        const std::string item = list.substr(pos, end - pos);
        // For "run_03" this is 3: "run" is compared as a whole name and "03" becomes step 3. Items
        // with no underscore or an unknown name are skipped, a step without digits reads as 0, and
        // larger steps are capped at 12.
        const size_t us = item.rfind('_');
        for (int a = 0; a < 4 && us != std::string::npos; ++a)
            if (item.compare(0, us, names[a]) == 0)
                shots.push_back({Action(a), std::clamp(std::atoi(item.c_str() + us + 1), 0, 12)});
        pos = end + 1;
    }
    return shots;
}

// Builds one image with three rows per hero and one column per shot. An empty shot list, also the
// result when no item could be parsed, selects kShots.
int lineup(const std::string& out, double scale, const std::string& only, std::vector<Shot> shots,
           double legsOffset) {
    if (shots.empty()) shots.assign(std::begin(kShots), std::end(kShots));
    const double cw = kFrameW * scale, ch = kFrameH * scale;
    const double labelW = 120;
    std::vector<const Hero*> hs;
    for (const Hero& h : heroes())
        if (only.empty() || h.name == only) hs.push_back(&h);
    const int combos = 3;
    const int cols = int(shots.size());
    // The 24 extra pixels on top hold the column titles; labelW on the left holds the hero and
    // item names.
    const int w = int(labelW + cols * cw), hgt = int(hs.size() * combos * ch + 24);
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(img);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 13);
    static const char* actionNames[] = {"lose", "idle", "jump", "run"};
    for (int c = 0; c < cols; ++c) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%s_%02d", actionNames[int(shots[size_t(c)].action)],
                      shots[size_t(c)].step);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        cairo_move_to(cr, labelW + c * cw + 6, 16);
        cairo_show_text(cr, buf);
    }
    int row = 0;
    for (const Hero* h : hs) {
        // Three outfits: the first items, a middle mix and the last items.
        const size_t nt = h->tops.size(), nh = h->heads.size(), nl = h->legs.size();
        // With 5 items the picks are 0, 2 and 4; a single item is picked three times. Every list
        // needs at least one item, since size - 1 and index 0 are used unchecked.
        const size_t pick[3][3] = {{0, 0, 0}, {nt / 2, nh / 2, nl / 2}, {nt - 1, nh - 1, nl - 1}};
        // row is not reset for each hero, so it gives both the vertical position and the
        // alternating background over the whole image.
        for (int k = 0; k < combos; ++k, ++row) {
            const Item& top = h->tops[pick[k][0]];
            const Item& head = h->heads[pick[k][1]];
            const Item& legs = h->legs[pick[k][2]];
            const double y = 24 + row * ch;
            cairo_set_source_rgb(cr, row % 2 ? 0.86 : 0.80, row % 2 ? 0.93 : 0.90, 0.98);
            cairo_rectangle(cr, 0, y, w, ch);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.15, 0.15, 0.2);
            cairo_set_font_size(cr, 13);
            cairo_move_to(cr, 6, y + 20);
            cairo_show_text(cr, h->name.c_str());
            cairo_set_font_size(cr, 10);
            int ly = 36;
            for (const Item* it : {&top, &head, &legs}) {
                cairo_move_to(cr, 6, y + ly);
                cairo_show_text(cr, it->name.c_str());
                ly += 13;
            }
            // In the run the legs sprite hangs lower by 5 pt (heroes 1-4) or 1 pt (5-6) at scale 0.65;
            // other callers use other offsets (given in points at the line-up's scale).
            const double legsDrop = legsOffset >= 0 ? legsOffset : h->build.legsRaise * scale;
            for (int c = 0; c < cols; ++c) {
                const double x = labelW + c * cw;
                // Ground line: the floor top under the body box.
                cairo_set_source_rgba(cr, 0.35, 0.55, 0.25, 0.9);
                // Drawn before the layers, like the box below, so the hero covers the guides.
                cairo_rectangle(cr, x, y + h->build.soleY * scale, cw, 1.5);
                cairo_fill(cr);
                // The body box (faint), mirrored onto the screen-facing side.
                cairo_set_source_rgba(cr, 1, 0, 0, 0.25);
                cairo_set_line_width(cr, 1);
                // The box spans sheet columns 104 to 165. Mirrored, its left edge is kFrameW - 165
                // and its width stays 61.
                cairo_rectangle(cr, x + (kFrameW - 165) * scale, y + 47 * scale, 61 * scale,
                                (h->build.soleY - 47) * scale);
                cairo_stroke(cr);
                const int frame = frameOf(shots[size_t(c)].action, shots[size_t(c)].step);
                cairo_surface_t* fl = layerFrame(*h, legs, frame);
                cairo_surface_t* ft = layerFrame(*h, top, frame);
                cairo_surface_t* fh = layerFrame(*h, head, frame);
                // Legs go first, then top, then head, each covering the one before. Only the legs
                // are moved down, to make up for being raised on the sheet.
                paintMirrored(cr, fl, x, y + legsDrop, scale);
                paintMirrored(cr, ft, x, y, scale);
                paintMirrored(cr, fh, x, y, scale);
                // Already painted into the image, so the three frames are released in each cell
                // instead of piling up.
                cairo_surface_destroy(fl);
                cairo_surface_destroy(ft);
                cairo_surface_destroy(fh);
            }
        }
    }
    cairo_destroy(cr);
    // Also catches earlier trouble such as an image too large to create: cairo then hands back a
    // surface in an error state, and writing it fails.
    const bool ok = cairo_surface_write_to_png(img, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(img);
    if (!ok) {
        std::fprintf(stderr, "herogen: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("herogen: line-up written to %s\n", out.c_str());
    return 0;
}

// Every item of every hero, worn in turn over the hero's first outfit, standing as in the
// previews (stand frame 3).
int wardrobe(const std::string& out, double scale, const std::string& only) {
    const double cw = kFrameW * scale, ch = kFrameH * scale;
    std::vector<const Hero*> hs;
    for (const Hero& h : heroes())
        if (only.empty() || h.name == only) hs.push_back(&h);
    // The image has room for nine items in a row; a longer list needs a larger value here.
    const int cols = 9;
    // Three rows per hero, for tops, heads and legs, each with 14 pixels above the frame for the
    // label.
    const int w = int(cols * cw), hgt = int(hs.size() * 3 * (ch + 14));
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, hgt);
    cairo_t* cr = cairo_create(img);
    cairo_set_source_rgb(cr, 0.86, 0.92, 0.97);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11);
    const int frame = frameOf(Action::Idle, 2);
    double y = 0;
    for (const Hero* h : hs) {
        // y advances with the layer and is never reset, so the next hero continues below the last
        // one.
        for (int layer = 0; layer < 3; ++layer, y += ch + 14) {
            const std::vector<Item>& list = layer == 0 ? h->tops : layer == 1 ? h->heads : h->legs;
            for (size_t k = 0; k < list.size(); ++k) {
                // Only the layer being shown changes; the other two stay at item 0, so no hero may
                // have an empty list.
                const Item& top = layer == 0 ? list[k] : h->tops[0];
                const Item& head = layer == 1 ? list[k] : h->heads[0];
                const Item& legs = layer == 2 ? list[k] : h->legs[0];
                const double x = double(k) * cw;
                cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
                cairo_move_to(cr, x + 6, y + 12);
                const std::string label = h->name + "/" + list[k].name;
                cairo_show_text(cr, label.c_str());
                cairo_surface_t* fl = layerFrame(*h, legs, frame);
                cairo_surface_t* ft = layerFrame(*h, top, frame);
                cairo_surface_t* fh = layerFrame(*h, head, frame);
                // Always uses the hero's own raise, scaled; the --legs-offset option has no effect
                // here.
                paintMirrored(cr, fl, x, y + 14 + h->build.legsRaise * scale, scale);
                paintMirrored(cr, ft, x, y + 14, scale);
                paintMirrored(cr, fh, x, y + 14, scale);
                cairo_surface_destroy(fl);
                cairo_surface_destroy(ft);
                cairo_surface_destroy(fh);
            }
        }
    }
    cairo_destroy(cr);
    const bool ok = cairo_surface_write_to_png(img, out.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(img);
    if (!ok) {
        std::fprintf(stderr, "herogen: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("herogen: wardrobe written to %s\n", out.c_str());
    return 0;
}

// Returns 2 so that main can pass it on: 2 means a bad command line, 1 a failed write and 0
// success.
int usage() {
    std::fprintf(stderr,
                 "usage: herogen --out RESDIR [--jobs N] [--hero NAME]\n"
                 "       herogen --lineup OUT.png [--scale S] [--hero NAME] [--shots run_00,jump_03,...]\n"
                 "                        [--legs-offset PT]\n"
                 "       herogen --wardrobe OUT.png [--scale S] [--hero NAME]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, lineupPath, wardrobePath, only, shotList;
    // hardware_concurrency may report 0 when the count is unknown, hence the minimum of one.
    unsigned jobs = std::max(1u, std::thread::hardware_concurrency());
    double scale = 0.65;
    // Negative means "not given", and lineup then uses each hero's legsRaise times the scale. The
    // option is clamped to 0 to 50, so an explicit 0 remains distinct from the default.
    double legsOffset = -1;  // as in the run
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that comes last without its value matches no branch below and ends in usage().
        const bool hasValue = i + 1 < argc;
        if (a == "--out" && hasValue) out = argv[++i];
        else if (a == "--lineup" && hasValue) lineupPath = argv[++i];
        else if (a == "--wardrobe" && hasValue) wardrobePath = argv[++i];
        else if (a == "--hero" && hasValue) only = argv[++i];
        else if (a == "--jobs" && hasValue) jobs = unsigned(std::max(1, std::atoi(argv[++i])));
        else if (a == "--shots" && hasValue) shotList = argv[++i];
        else if (a == "--legs-offset" && hasValue) legsOffset = std::clamp(std::atof(argv[++i]), 0.0, 50.0);
        else if (a == "--scale" && hasValue) scale = std::clamp(std::atof(argv[++i]), 0.1, 4.0);
        else return usage();
    }
    if (!only.empty()) {
        bool known = false;
        // Without this check a misspelt name would filter out every hero, and the run would report
        // success with nothing drawn.
        for (const Hero& h : heroes()) known |= h.name == only;
        if (!known) {
            std::fprintf(stderr, "herogen: no hero named %s\n", only.c_str());
            return 2;
        }
    }
    int rc = 2;
    // One mode runs per call, and the order decides: --wardrobe beats --lineup, which beats --out,
    // so --out together with --lineup writes only the line-up.
    if (!wardrobePath.empty()) rc = wardrobe(wardrobePath, scale, only);
    else if (!lineupPath.empty()) rc = lineup(lineupPath, scale, only, parseShots(shotList), legsOffset);
    else if (!out.empty()) rc = writeAll(out, jobs, only);
    else return usage();
    // Lets leak checkers see a clean exit (font caches of the labels).
    cairo_debug_reset_static_data();
    // Has to follow the cairo reset, which lets go of the fonts cairo still caches. Both need all
    // drawing finished, and by now the modes have destroyed their surfaces and joined their
    // threads.
    FcFini();
    return rc;
}
