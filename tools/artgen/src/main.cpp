// artgen: draws every image and sprite sheet of the game (all but the hero layers) into the
// resource folder, with a frame table beside each sheet.
//
//   artgen --out RES_DIR [--manifest FILE] [--items FILE] [--jobs N] [--only TEXT]
//   artgen --contact OUT.png --res RES_DIR [--only TEXT] [--cell N] [--all-frames]
//
// The manifest fixes every file's path and pixel size and every sheet's geometry and frame names;
// level-items.json fixes the level items' sizes, which must agree with the manifest.
#include "art.h"
#include "contact.h"
#include "manifest.h"

#include <fontconfig/fontconfig.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;
using artgen::Manifest;

namespace {

// Empty strings and zeros mean "not given"; main() puts the defaults in or reports what is
// required.
struct Options {
    std::string out, manifest, items, only, contact, res;
    int jobs = 0;
    int cell = 0;
    bool allFrames = false;
};

// Wrong arguments end with status 2, while failures during the work make main() return 1.
[[noreturn]] void usage(const std::string& why) {
    std::cerr << "artgen: " << why << "\n"
              << "usage: artgen --out RES_DIR [--manifest FILE] [--items FILE] [--jobs N] [--only TEXT]\n"
              << "       artgen --contact OUT.png --res RES_DIR [--manifest FILE] [--only TEXT]"
                 " [--cell N] [--all-frames]\n";
    std::exit(2);
}

// A repeated option overrides the earlier one. Text that is not a number turns into 0 through
// atoi, so for --jobs and --cell it acts as if the option were absent.
Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves i on to the value, so the loop does not read it again as an option. The next
        // argument is taken whatever it looks like, even if it starts with dashes.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) usage("missing value after " + a);
            return argv[++i];
        };
        if (a == "--out") o.out = value();
        else if (a == "--manifest") o.manifest = value();
        else if (a == "--items") o.items = value();
        else if (a == "--only") o.only = value();
        else if (a == "--contact") o.contact = value();
        else if (a == "--res") o.res = value();
        else if (a == "--jobs") o.jobs = std::atoi(value().c_str());
        else if (a == "--cell") o.cell = std::atoi(value().c_str());
        else if (a == "--all-frames") o.allFrames = true;
        else usage("unknown argument " + a);
    }
    return o;
}

// The data files sit beside the sources; the build passes their paths, by hand they default to
// the folder the program was started from.
std::string defaultData(const std::string& name) {
#ifdef ARTGEN_DATA_DIR
    return std::string(ARTGEN_DATA_DIR) + "/" + name;
#else
    return name;
#endif
}

// Writes beside the target and renames over it, so a killed run leaves no half file behind.
bool writePng(cairo_surface_t* s, const fs::path& target) {
    fs::create_directories(target.parent_path());
    fs::path tmp = target;
    // The suffix is added to the full name, which keeps the temporary file in the target's folder.
    // The rename therefore stays within one folder and can replace an older file in one step.
    tmp += ".part";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS) return false;
    std::error_code ec;
    fs::rename(tmp, target, ec);
    return !ec;
}

bool writeText(const std::string& text, const fs::path& target) {
    fs::create_directories(target.parent_path());
    fs::path tmp = target;
    tmp += ".part";
    {
        // The surrounding block closes the stream, and so writes out its buffer, before the rename
        // puts the file in place. Binary mode keeps the line ends the same on every platform.
        std::ofstream f(tmp, std::ios::binary);
        f << text;
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    return !ec;
}

// The ordered JSON type keeps keys in the order of insertion, so the same sheet gives the same
// text on each run.
std::string frameTableJson(const artgen::SheetSpec& s) {
    nlohmann::ordered_json t;
    t["sheetContentWidth"] = s.width;
    t["sheetContentHeight"] = s.height;
    nlohmann::ordered_json frames = nlohmann::ordered_json::array();
    for (int i = 0; i < s.frames; ++i) {
        auto r = s.rect(i);
        frames.push_back({{"x", r.x}, {"y", r.y}, {"width", r.w}, {"height", r.h}});
    }
    t["frames"] = frames;
    nlohmann::ordered_json index = nlohmann::ordered_json::object();
    auto names = s.frameNames();
    // Frame numbers here start at 1, although the frames array counts from 0: the first name maps
    // to 1 and means frames[0].
    for (size_t i = 0; i < names.size(); ++i) index[names[i]] = i + 1;
    t["frameIndex"] = index;
    return t.dump(1) + "\n";
}

// Exactly one of the pointers is set, which tells a worker how to draw. They point into the
// manifest's lists, so those must neither change nor go away while tasks exist.
struct Task {
    const artgen::ImageSpec* image = nullptr;
    const artgen::SheetSpec* sheet = nullptr;
    std::string path() const { return image ? image->path : sheet->path; }
};

// Surface and context belong to this call alone, so several workers can draw at the same time.
bool drawImage(const artgen::ImageSpec& spec, const artgen::ImageDrawer& draw, const fs::path& out) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(s);
    artgen::ImageCtx ctx{spec.path, static_cast<double>(spec.width), static_cast<double>(spec.height),
                         spec.scale()};
    cairo_save(cr);
    draw(cr, ctx);
    cairo_restore(cr);
    // A cairo context keeps its first error and ignores later drawing, so one check here covers
    // the whole drawer, and a failed surface creation too.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(s);
    ok = ok && writePng(s, out / spec.path);
    cairo_surface_destroy(s);
    return ok;
}

bool drawSheet(const artgen::SheetSpec& spec, const artgen::FrameDrawer& draw, const fs::path& out) {
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, spec.width, spec.height);
    cairo_t* cr = cairo_create(s);
    // The loop indexes this list without a check, so it must hold at least spec.frames names.
    auto names = spec.frameNames();
    for (int i = 0; i < spec.frames; ++i) {
        auto r = spec.rect(i);
        artgen::FrameCtx f;
        f.path = spec.path;
        f.name = names[static_cast<size_t>(i)];
        f.index = i;
        f.frames = spec.frames;
        // Fills the three fields by reference. They place the frame within its own group, so a
        // drawer such as monitor() can loop over groupCount rather than over the whole sheet.
        spec.groupOf(i, f.group, f.step, f.groupCount);
        f.w = r.w;
        f.h = r.h;
        cairo_save(cr);
        // Moves the origin to the frame's corner, so drawers work from 0,0 to w,h wherever the
        // frame lies. The clip keeps strokes out of neighbouring frames. Without the save and
        // restore around them, the offsets would add up and the clips would shrink to their common
        // part, which is empty for separate frames.
        cairo_translate(cr, r.x, r.y);
        cairo_rectangle(cr, 0, 0, r.w, r.h);
        cairo_clip(cr);
        cairo_new_path(cr);
        draw(cr, f);
        cairo_restore(cr);
    }
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(s);
    ok = ok && writePng(s, out / spec.path);
    cairo_surface_destroy(s);
    // The table takes the sheet's name with another ending: tubegreen.png gets tubegreen.json
    // beside it. It is written only once the sheet itself has been stored.
    fs::path table = out / spec.path;
    table.replace_extension(".json");
    return ok && writeText(frameTableJson(spec), table);
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    if (o.manifest.empty()) o.manifest = defaultData("manifest.json");
    if (o.items.empty()) o.items = defaultData("level-items.json");

    Manifest m;
    std::string err;
    if (!artgen::loadManifest(o.manifest, m, err)) {
        std::cerr << "artgen: " << err << "\n";
        return 1;
    }

    // Contact mode ends here, before the level items are checked and any drawer is registered. It
    // needs the manifest and a resource folder, not --out.
    if (!o.contact.empty()) {
        if (o.res.empty()) usage("--contact needs --res RES_DIR");
        artgen::ContactOptions co;
        co.only = o.only;
        co.cell = o.cell > 0 ? o.cell : 150;
        co.allFrames = o.allFrames;
        const bool ok = artgen::makeContactSheet(m, o.res, o.contact, co, err);
        cairo_debug_reset_static_data();
        FcFini();
        if (!ok) std::cerr << "artgen: " << err << "\n";
        return ok ? 0 : 1;
    }
    if (o.out.empty()) usage("--out RES_DIR is required");

    // The level items' sizes bind the level files: the two tables must say the same.
    if (!artgen::checkLevelItems(o.items, m, err)) {
        std::cerr << "artgen: " << err << "\n";
        return 1;
    }

    // The registry is filled completely before the threads start. Afterwards the workers only look
    // drawers up, which is why they need no lock for it.
    artgen::Registry reg;
    artgen::registerInterface(reg);
    artgen::registerLandscapes(reg);
    artgen::registerBlocks(reg);
    artgen::registerLevelItems(reg);
    artgen::registerScenery(reg);
    artgen::registerCreatures(reg);
    artgen::registerMachines(reg);
    artgen::registerWardrobe(reg);

    // Every file of ours in the manifest has a drawer, and every drawer a file.
    std::vector<Task> tasks;
    // Gaps are counted rather than ending the run at the first one, so one run lists them all
    // before anything is drawn.
    int missing = 0;
    // A plain, case-sensitive search anywhere in the path: --only tube selects both tubegreen.png
    // and tubeblue.png, and an empty filter selects everything.
    auto wanted = [&](const std::string& p) { return o.only.empty() || p.find(o.only) != std::string::npos; };
    for (const auto& i : m.images) {
        if (!wanted(i.path)) continue;
        if (!reg.images().count(i.path)) {
            std::cerr << "artgen: no drawer for " << i.path << "\n";
            ++missing;
        } else {
            tasks.push_back({&i, nullptr});
        }
    }
    for (const auto& s : m.sheets) {
        // Sheets with another maker are passed over without counting as missing, as they need no
        // drawer here.
        if (s.maker != "artgen" || !wanted(s.path)) continue;
        if (!reg.sheets().count(s.path)) {
            std::cerr << "artgen: no frame drawer for " << s.path << "\n";
            ++missing;
        } else {
            tasks.push_back({nullptr, &s});
        }
    }
    // The check in the other direction ignores --only, so a drawer without a manifest entry stops
    // a filtered run as well.
    for (const auto& [path, d] : reg.images())
        if (!m.findImage(path)) {
            std::cerr << "artgen: " << path << " is drawn but not in the manifest\n";
            ++missing;
        }
    for (const auto& [path, d] : reg.sheets())
        if (!m.findSheet(path)) {
            std::cerr << "artgen: sheet " << path << " is drawn but not in the manifest\n";
            ++missing;
        }
    if (missing) return 1;

    // Big sheets first, so the pool ends evenly.
    std::stable_sort(tasks.begin(), tasks.end(), [](const Task& a, const Task& b) {
        // An estimate of the work, in which a sheet's pixel counts four times: a 512 by 512 sheet
        // weighs as much as a 1024 by 1024 image. The leading floating-point factor keeps the
        // product from overflowing an int.
        auto area = [](const Task& t) {
            return t.image ? 1.0 * t.image->width * t.image->height : 4.0 * t.sheet->width * t.sheet->height;
        };
        return area(a) > area(b);
    });

    const auto t0 = std::chrono::steady_clock::now();
    // hardware_concurrency may return 0 when the number is unknown; the next line raises that to 1
    // and caps the pool at 16, so --jobs 40 runs 16 threads.
    unsigned jobs = o.jobs > 0 ? static_cast<unsigned>(o.jobs) : std::thread::hardware_concurrency();
    jobs = std::max(1u, std::min(jobs, 16u));
    std::atomic<size_t> next{0};
    std::atomic<int> failed{0};
    std::mutex logMutex;
    const fs::path out = o.out;
    auto worker = [&] {
        // The atomic increment hands each index to one worker only. Every worker stops at its
        // first index past the end, so next finishes above tasks.size().
        for (size_t k; (k = next++) < tasks.size();) {
            const Task& t = tasks[k];
            bool ok = t.image ? drawImage(*t.image, reg.images().at(t.image->path), out)
                              : drawSheet(*t.sheet, reg.sheets().at(t.sheet->path), out);
            if (!ok) {
                // Keeps messages of different workers from mixing. A failure is only counted here,
                // and the worker goes on with the next task.
                std::lock_guard<std::mutex> lock(logMutex);
                std::cerr << "artgen: could not write " << t.path() << "\n";
                ++failed;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < jobs; ++i) pool.emplace_back(worker);
    // The workers hold references to main()'s locals, so all must be joined before the results are
    // read or main() returns.
    for (auto& th : pool) th.join();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    // Sizes are read back from the disk after the join, when the renames are done. Frame tables
    // add to the bytes, but the printed file count is the number of tasks.
    std::uintmax_t bytes = 0;
    for (const Task& t : tasks) {
        std::error_code ec;
        bytes += fs::file_size(out / t.path(), ec);
        if (t.sheet) {
            fs::path table = out / t.path();
            table.replace_extension(".json");
            bytes += fs::file_size(table, ec);
        }
    }
    std::printf("artgen: %zu files (%d failed) into %s in %.2f s, %.1f MiB\n", tasks.size(), failed.load(),
                o.out.c_str(), secs, bytes / 1048576.0);
    // Cairo and fontconfig keep the faces of the text drawn in caches: empty them, so nothing is
    // left over.
    cairo_debug_reset_static_data();
    // Comes after cairo's reset, because cairo's font caches hold fontconfig objects that must be
    // released first.
    FcFini();
    return failed ? 1 : 0;
}
