// The hero layer sheets in the resource folder, read the way the game reads them: every sheet
// and frame table of every wardrobe item exists, has the one grid and the frame names the
// appearance records look up, and the art keeps the promises the layers rely on.
#include <cairo.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// ZINNOA_RES_DIR has to expand to a string literal; wrapping it in std::string makes the + a
// concatenation. The closing slash matters because path() appends the hero's folder name directly.
const std::string kHeroes = std::string(ZINNOA_RES_DIR) + "/graphics/spritesheets/heroes/";

// The layer decides which losing-frame name a sheet must carry and whether the ground-line checks
// apply to it.
enum class Layer { Top, Head, Legs };

// One wardrobe item. Its image and its frame table share a stem, so path() takes the extension
// with its dot: path(".png") for brek's tshirtblue ends in brek/tshirtblue.png.
struct Sheet {
    std::string hero, item;
    Layer layer;
    std::string path(const char* ext) const { return kHeroes + hero + "/" + item + ext; }
};

// Every item of the wardrobe shops, in slot order.
std::vector<Sheet> allSheets() {
    // The lists are vectors because heroes differ in how many items they have: heads run from four
    // to six.
    struct Wardrobe {
        const char* hero;
        std::vector<const char*> tops, heads, legs;
    };
    // Nine tops and six legs for each of six heroes, plus 6 + 5 + 5 + 6 + 4 + 4 heads, give 54 +
    // 36 + 30 = 120 sheets. Adding or dropping an item means changing the count the first test
    // asserts.
    const std::vector<Wardrobe> w{
        {"brek",
         {"tshirtblue", "tshirtorange", "tshirtgreen", "hoodypurple", "hoodyblue", "hoodygreen",
          "blouseyellow", "blousepurple", "blousered"},
         {"hairblack", "hairblonde", "hairwhite", "hatblue", "hatorange", "hatgreen"},
         {"shortsgreen", "shortspurple", "shortsblack", "trousersbrown", "trousersyellow", "trouserspurple"}},
        {"talvo",
         {"tshirtgreen", "tshirtorange", "tshirtyellow", "hoodyblue", "hoodywhite", "hoodypurple",
          "blouseyellow", "blousegreen", "blousepurple"},
         {"haircutone", "haircuttwo", "hatyellow", "hatblue", "hatpink"},
         {"shortsblue", "shortsgreen", "shortspink", "trousersblue", "trousersbrown", "trouserspurple"}},
        {"pindle",
         {"blousegreener", "blouseblack", "blousegreen", "tshirtblue", "tshirtyellow", "tshirtlightblue",
          "hoodygreen", "hoodypink", "hoodypurple"},
         {"beardone", "beardtwo", "hatgreen", "hatred", "hatpink"},
         {"shortspurple", "shortsred", "shortsgreen", "trousersblack", "trousersorange", "trouserspink"}},
        {"hurlan",
         {"tshirtorange", "tshirtblue", "tshirtpurple", "hoodyyellow", "hoodypurple", "hoodyred",
          "blousebrown", "blouseblue", "blouseblueish"},
         {"hairblack", "hairblonde", "hairwhite", "hatred", "hatpink", "hatblue"},
         {"shortsgreen", "shortsblue", "shortspurple", "trousersblack", "trousersblue", "trouserspink"}},
        {"lumika",
         {"blousepink", "blousegreen", "blousegreener", "hoodypurple", "hoodypink", "hoodyblue", "tshirtred",
          "tshirtgreen", "tshirtbrown"},
         {"haircutone", "haircuttwo", "handband", "tiara"},
         {"skirtonegreen", "skirtoneblue", "skirtoneblack", "skirttwopurple", "skirttwopink", "skirttwored"}},
        {"ferolin",
         {"hoodypink", "hoodyblue", "hoodyorange", "blouseblue", "blousepurple", "blousebluerer",
          "tshirtorange", "tshirtgreen", "tshirtyellow"},
         {"haircuttwo", "haircutone", "handband", "tiara"},
         {"skirtoneblue", "skirtonepurple", "skirtonepink", "skirttwogreen", "skirttwoyellow",
          "skirttwogreenie"}},
    };
    std::vector<Sheet> out;
    for (const Wardrobe& h : w) {
        // The order within each list is kept, and the art test relies on it: its search takes the
        // first entry of a hero and layer as the sample to decode.
        for (const char* i : h.tops) out.push_back({h.hero, i, Layer::Top});
        for (const char* i : h.heads) out.push_back({h.hero, i, Layer::Head});
        for (const char* i : h.legs) out.push_back({h.hero, i, Layer::Legs});
    }
    return out;
}

// Width and height from the PNG header, without decoding the image.
bool pngSize(const std::string& path, uint32_t& w, uint32_t& h) {
    // The first 24 bytes are enough: 8 of signature, 4 of chunk length, 4 of chunk type, then
    // width at offset 16 and height at 20, both big-endian. A missing or shorter file fails the
    // read and leaves w and h untouched.
    std::ifstream f(path, std::ios::binary);
    unsigned char b[24] = {};
    if (!f.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    if (b[0] != 0x89 || b[1] != 'P' || b[2] != 'N' || b[3] != 'G') return false;
    // Each high byte is widened to uint32_t before its shift, since a plain int could overflow at
    // 24 bits. Width bytes 00 00 07 C4 give 7 × 256 + 196 = 1988.
    auto be = [&](int o) {
        return uint32_t(b[o]) << 24 | uint32_t(b[o + 1]) << 16 | uint32_t(b[o + 2]) << 8 | b[o + 3];
    };
    w = be(16);
    h = be(20);
    return true;
}

struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};
// Frames count from 1 as in the index, while the JSON array counts from 0. A missing key or a
// frame outside the table makes at() throw, which fails the test.
Rect frameRect(const nlohmann::json& t, int frame) {
    const auto& f = t.at("frames").at(size_t(frame - 1));
    return {f.at("x").get<int>(), f.at("y").get<int>(), f.at("width").get<int>(), f.at("height").get<int>()};
}

TEST(HeroSheets, EverySheetHasTheGridAndTheNamesTheRecordsLookUp) {
    const std::vector<Sheet> sheets = allSheets();
    ASSERT_EQ(sheets.size(), 120u);
    for (const Sheet& s : sheets) {
        SCOPED_TRACE(s.hero + "/" + s.item);
        uint32_t w = 0, h = 0;
        ASSERT_TRUE(pngSize(s.path(".png"), w, h)) << "missing or not a PNG: " << s.path(".png");
        // The sheet is 7 columns of 284 by 8 rows of 236: 1988 × 1888, or 56 cells for 52 frames.
        EXPECT_EQ(w, 1988u);
        EXPECT_EQ(h, 1888u);

        std::ifstream f(s.path(".json"));
        ASSERT_TRUE(f) << "missing frame table: " << s.path(".json");
        const nlohmann::json t = nlohmann::json::parse(f);
        EXPECT_EQ(t.at("sheetContentWidth"), 1988);
        EXPECT_EQ(t.at("sheetContentHeight"), 1888);
        // Asserted before the loop so that every frame number up to 52 can be looked up.
        ASSERT_EQ(t.at("frames").size(), 52u);
        for (int i = 1; i <= 52; ++i)
            ASSERT_EQ(frameRect(t, i), (Rect{284 * ((i - 1) % 7), 236 * ((i - 1) / 7), 284, 236}))
                << "frame " << i;
        // Literal positions back up the formula above: frame 52 has index 51, so column 51 % 7 = 2
        // and row 51 / 7 = 7, giving 568 and 1652. Frame 8 is the first to wrap to a new row.
        EXPECT_EQ(frameRect(t, 52), (Rect{568, 1652, 284, 236}));
        EXPECT_EQ(frameRect(t, 8), (Rect{0, 236, 284, 236}));

        // Names sort alphabetically into frame order.
        const auto& index = t.at("frameIndex");
        // With 52 distinct names, the sorted comparison below also proves that the numbers are
        // exactly 1 to 52, without gaps or repeats.
        ASSERT_EQ(index.size(), 52u);
        std::vector<std::pair<std::string, int>> names;
        for (const auto& [name, number] : index.items()) names.emplace_back(name, number.get<int>());
        std::sort(names.begin(), names.end());
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i].second, int(i) + 1) << names[i].first;

        // Start names of the appearance records; top and head name their losing frames "down",
        // legs "die".
        const std::string lose = s.layer == Layer::Legs ? "Armature_die_00" : "Armature_down_00";
        const std::string otherForm = s.layer == Layer::Legs ? "Armature_down_00" : "Armature_die_00";
        const std::pair<std::string, int> starts[] = {{lose, 1},
                                                      {"Armature_idle_00", 14},
                                                      {"Armature_idle_02", 16},
                                                      {"Armature_jump_00", 27},
                                                      {"Armature_jump_03", 30},
                                                      {"Armature_run_00", 40},
                                                      {"Armature_run_12", 52}};
        for (const auto& [name, number] : starts) {
            // Must stop here when the name is absent, because at() on the next line would throw
            // instead of naming it.
            ASSERT_TRUE(index.contains(name)) << name;
            EXPECT_EQ(index.at(name), number) << name;
        }
        EXPECT_FALSE(index.contains(otherForm));
    }
}

// ---- The art, on the first sheet of every layer of every hero ------------------------------

struct Image {
    // Owns the surface, so copying is deleted to prevent a double destroy. On failure cairo
    // returns an error surface rather than null, which can still be destroyed, but ok() must hold
    // before any pixel is read.
    cairo_surface_t* s = nullptr;
    explicit Image(const std::string& path) : s(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Image() { cairo_surface_destroy(s); }
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    bool ok() const { return cairo_surface_status(s) == CAIRO_STATUS_SUCCESS; }
    uint32_t at(int x, int y) const {
        // The stride is in bytes and may exceed the visible width, so it is applied to the byte
        // pointer before the cast to 32-bit pixels. Coordinates are not range-checked.
        const unsigned char* row =
            cairo_image_surface_get_data(s) + size_t(y) * size_t(cairo_image_surface_get_stride(s));
        return reinterpret_cast<const uint32_t*>(row)[x];
    }
    // Rows of the cell (frame 1..56) that hold any visible pixel: first and last, or -1.
    std::pair<int, int> artRows(int cell) const {
        // Cell 53 has index 52: column 3, row 7, so its corner is at 852, 1652. Returned rows are
        // relative to that corner, which makes them comparable between cells.
        const int cx = 284 * ((cell - 1) % 7), cy = 236 * ((cell - 1) / 7);
        int first = -1, last = -1;
        for (int y = 0; y < 236; ++y)
            for (int x = 0; x < 284; ++x)
                if ((at(cx + x, cy + y) >> 24) > 16) {
                    // One pixel with alpha above 16 makes the row count, so fainter edge pixels
                    // are ignored. The first hit fixes the top, later rows keep moving the bottom,
                    // and gaps in the art do no harm.
                    if (first < 0) first = y;
                    last = y;
                    break;
                }
        return {first, last};
    }
    // Compares all four channels exactly; a single differing pixel, however faint, is enough to
    // return false.
    bool sameCells(int a, int b) const {
        const int ax = 284 * ((a - 1) % 7), ay = 236 * ((a - 1) / 7);
        const int bx = 284 * ((b - 1) % 7), by = 236 * ((b - 1) / 7);
        for (int y = 0; y < 236; ++y)
            for (int x = 0; x < 284; ++x)
                if (at(ax + x, ay + y) != at(bx + x, by + y)) return false;
        return true;
    }
};

TEST(HeroSheets, ArtFillsEveryFrameLoopsTheRunAndStandsOnOneLine) {
    const std::vector<Sheet> sheets = allSheets();
    for (const char* hero : {"brek", "talvo", "pindle", "hurlan", "lumika", "ferolin"}) {
        for (Layer layer : {Layer::Top, Layer::Head, Layer::Legs}) {
            const auto it = std::find_if(sheets.begin(), sheets.end(),
                                         [&](const Sheet& s) { return s.hero == hero && s.layer == layer; });
            // The iterator is dereferenced right below, so a hero name missing from the wardrobe
            // list has to end the test here.
            ASSERT_NE(it, sheets.end());
            SCOPED_TRACE(it->hero + "/" + it->item);
            const Image img(it->path(".png"));
            ASSERT_TRUE(img.ok());
            for (int f = 1; f <= 52; ++f) EXPECT_GE(img.artRows(f).first, 0) << "empty frame " << f;
            for (int f = 53; f <= 56; ++f)
                EXPECT_EQ(img.artRows(f).first, -1) << "spare cell " << f << " not empty";
            // The run's frame 12 is never shown: it repeats frame 0, so the loop has no seam.
            EXPECT_TRUE(img.sameCells(52, 40));
            // Only the legs layer holds the feet, so the ground row is measured there: frame 14 is
            // the first idle frame, and its lowest visible row is taken as the soles.
            if (layer == Layer::Legs) {
                // Soles of the standing hero on the legs sheets' ground row (about 188 for every hero).
                const int soles = img.artRows(14).second;
                EXPECT_GE(soles, 186);
                EXPECT_LE(soles, 192);
                // In the air from jump frame 03 to 11: feet well above that row.
                for (int f = 30; f <= 38; ++f)
                    EXPECT_LT(img.artRows(f).second, soles - 6) << "jump frame " << f;
            }
        }
    }
}

}  // namespace
