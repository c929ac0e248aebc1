// Every asset file of the manifest, checked in the resource folder: images by size and by the
// looks they promise (opaque, clear above, repeating edge to edge), sheets against their frame
// tables, sounds by decoding them, fonts by rendering the game's Greek and English samples.
// One table per category, one case per file, so a failure names the file.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const fs::path kRes = ZINNOA_RES_DIR;

const json& manifest() {
    // Parsed once, on the first call, and shared afterwards. That first call comes while the
    // parameter tables are registered, before any test body runs, so a missing or malformed
    // manifest throws there instead of failing one test.
    static const json m = [] {
        std::ifstream f(ZINNOA_ASSET_MANIFEST);
        return json::parse(f);
    }();
    return m;
}

const json& levelItems() {
    static const json m = [] {
        std::ifstream f(ZINNOA_LEVEL_ITEMS);
        return json::parse(f);
    }();
    return m;
}

// The entries of one manifest list whose field has the given value.
std::vector<json> entries(const char* list, const char* field, const std::string& value) {
    std::vector<json> out;
    // at() throws when an entry lacks the field, so an incomplete manifest entry cannot silently
    // drop out of its table.
    for (const auto& e : manifest().at(list))
        if (e.at(field).get<std::string>() == value) out.push_back(e);
    return out;
}

std::string caseName(const json& e, const char* key) {
    std::string s = e.at(key).get<std::string>();
    // GoogleTest accepts only letters, digits and underscores in a case name, so "a/b.png" becomes
    // "a_b_png". Names must also be unique within one table: two paths that differ only in
    // punctuation would collide and stop the run.
    for (char& c : s)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return s;
}
std::string byPath(const testing::TestParamInfo<json>& i) { return caseName(i.param, "path"); }
std::string byFace(const testing::TestParamInfo<json>& i) { return caseName(i.param, "face"); }

// Lets unique_ptr release surfaces, so an ASSERT that leaves a test early still frees the picture.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads a PNG as RGBA bytes in memory order R, G, B, A.
Surface loadRgba(const fs::path& file) {
    Surface raw(IMG_Load(file.c_str()));
    if (!raw) return nullptr;
    // RGBA32 names a byte order rather than a packed integer layout, so byte 3 is alpha on any
    // machine. The source surface is freed on return, and a failed conversion gives an empty
    // Surface, which callers test for.
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

const Uint8* px(const SDL_Surface* s, int x, int y) {
    // Rows are stepped by pitch, because SDL may pad them beyond w * 4 bytes. The factor 4 holds
    // only for surfaces from loadRgba, and the caller must keep x and y inside the picture.
    return static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
}

// Mean difference of two pixels' colour, weighted by coverage (transparent pixels agree).
double pixelDiff(const Uint8* a, const Uint8* b) {
    double d = 0;
    // Multiplying colour by alpha first makes two clear pixels equal whatever colour they carry.
    // Opaque white against opaque black gives 765 / 3 = 255; opaque white against a clear pixel
    // gives 255 plus 255 / 3, so 340.
    for (int k = 0; k < 3; ++k) d += std::fabs(a[k] * a[3] / 255.0 - b[k] * b[3] / 255.0);
    return d / 3 + std::fabs(a[3] - b[3]) / 3.0;
}

double columnDiff(const SDL_Surface* s, int x0, int x1) {
    double sum = 0;
    // The sum is divided by the height, so the result is a mean per pixel and pictures of
    // different heights can share one limit.
    for (int y = 0; y < s->h; ++y) sum += pixelDiff(px(s, x0, y), px(s, x1, y));
    return sum / s->h;
}

// --- Single images -------------------------------------------------------------------------

class Images : public testing::TestWithParam<json> {};

TEST_P(Images, ExistWithTheirSizeAndLooks) {
    const json& e = GetParam();
    const fs::path file = kRes / e.at("path").get<std::string>();
    ASSERT_TRUE(fs::exists(file)) << file << " is missing";
    Surface s = loadRgba(file);
    ASSERT_TRUE(s) << file << " does not load as an image: " << IMG_GetError();
    const int w = e.at("width"), h = e.at("height");
    // The size checks are fatal because the pixel checks below compare their counts with w and h
    // while looping over the surface's own size.
    ASSERT_EQ(s->w, w) << file << " width";
    ASSERT_EQ(s->h, h) << file << " height";

    // A picture drawn at a given size is at least that big (crisp) and of the same shape.
    if (e.contains("display")) {
        // Only the first width and height pair of "display" is compared.
        const int dw = e["display"][0][0], dh = e["display"][0][1];
        EXPECT_GE(w, dw) << file << " is smaller than it is shown";
        EXPECT_GE(h, dh) << file << " is smaller than it is shown";
        // The ratio of the two aspect ratios, which is 1 when the shapes agree. A 200x100 picture
        // shown at 100x50 gives 1.0 and passes; a 110x50 one shown at 100x50 gives 2.2 / 2 = 1.1
        // and fails the 0.08 tolerance.
        const double aspect = (static_cast<double>(w) / h) / (static_cast<double>(dw) / dh);
        EXPECT_NEAR(aspect, 1.0, 0.08) << file << " has another shape than it is shown at";
    }

    const json checks = e.value("checks", json::object());
    // One pass over the pixels gathers what the opaque, clearTop, solid and maxAlpha checks need.
    // A check missing from the manifest entry is skipped, but the last one, that something is
    // visible, runs for every picture.
    long opaque = 0, clearTop = 0;
    int maxAlpha = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const int a = px(s.get(), x, y)[3];
            opaque += (a == 255);
            maxAlpha = std::max(maxAlpha, a);
            if (y == 0) clearTop += (a == 0);
        }
    const double area = static_cast<double>(w) * h;
    if (checks.value("opaque", false)) {
        EXPECT_EQ(opaque, w * h) << file << " should be opaque";
    }
    if (checks.value("clearTop", false)) {
        EXPECT_EQ(clearTop, w) << file << " should be transparent along its top edge";
    }
    if (checks.contains("solid")) {
        // Only pixels with alpha 255 count as filled, so soft, partly transparent edges lower the
        // share.
        EXPECT_GE(opaque / area, checks["solid"].get<double>()) << file << " should fill its rectangle";
    }
    if (checks.contains("maxAlpha")) {
        EXPECT_LE(maxAlpha, checks["maxAlpha"].get<int>()) << file << " should be nearly transparent";
    }
    if (checks.value("tiles", "") == "horizontal") {
        // The right edge runs on into the left edge about as smoothly as any two neighbouring
        // columns inside the picture do.
        double inner = 0;
        int n = 0;
        // Samples about 64 neighbouring column pairs spread over the width: a picture 640 wide
        // steps by 10 and compares 64 pairs, while one under 128 wide steps by 1 and compares them
        // all.
        for (int x = 0; x + 1 < s->w; x += std::max(1, s->w / 64), ++n)
            inner += columnDiff(s.get(), x, x + 1);
        inner /= n;
        // The limit scales with how busy the picture is. With a mean inner difference of 2 the
        // seam may reach 3 * 2 + 6 = 12; the added 6 leaves a flat picture, whose inner difference
        // is 0, some room for small deviations.
        EXPECT_LE(columnDiff(s.get(), s->w - 1, 0), 3 * inner + 6) << file << " shows a seam when tiled";
    }
    if (checks.value("mirrorY", false)) {
        double d = 0;
        // Row y is compared with row h - 1 - y. With an odd height the middle row has no partner
        // and is left out: for h = 5 the pairs are 0 with 4 and 1 with 3.
        for (int y = 0; y < s->h / 2; ++y)
            for (int x = 0; x < s->w; ++x) d += pixelDiff(px(s.get(), x, y), px(s.get(), x, s->h - 1 - y));
        EXPECT_LE(d / (s->w * (s->h / 2)), 2.0) << file << " should be symmetric about its middle row";
    }
    // Nothing is blank.
    EXPECT_GT(maxAlpha, 0) << file << " is empty";
}

// Each use runs the Images test over one manifest group, and the name becomes the front of the
// case names, as in Menus/Images. A picture whose group is not listed below gets no case here, so
// a new group needs its own line.
#define IMAGE_TABLE(Name, group) \
    INSTANTIATE_TEST_SUITE_P(Name, Images, testing::ValuesIn(entries("images", "group", group)), byPath)

IMAGE_TABLE(Splash, "splash");
IMAGE_TABLE(LanguageFlags, "languageflags");
IMAGE_TABLE(Menus, "menus");
IMAGE_TABLE(Hud, "ui");
IMAGE_TABLE(Gestures, "gestures");
IMAGE_TABLE(Wheels, "wheels");
IMAGE_TABLE(Floors, "floors");
IMAGE_TABLE(Backgrounds, "backgrounds");
IMAGE_TABLE(Blocks, "blocks");
IMAGE_TABLE(Scenery, "scenery");
IMAGE_TABLE(Collectables, "collectables");
IMAGE_TABLE(Traps, "traps");
IMAGE_TABLE(LevelFlags, "flags");
IMAGE_TABLE(Projectiles, "projectiles");
IMAGE_TABLE(Wardrobe, "wardrobe");

// --- Sprite sheets -------------------------------------------------------------------------

std::vector<std::string> expectedNames(const json& sheet) {
    // The name groups are joined in manifest order, and a name's position in the result is its
    // frame number minus one. Sheets and Manifest both rely on that.
    std::vector<std::string> out;
    for (const auto& g : sheet.at("names")) {
        const std::string prefix = g.at("prefix");
        const int first = g.at("first"), digits = g.at("digits"), count = g.at("count");
        for (int k = 0; k < count; ++k) {
            std::string num = std::to_string(first + k);
            // Pads with zeros up to "digits": with 4 digits, number 7 becomes "0007". The max
            // keeps a number that is already longer from turning into a negative count, so 100
            // with 2 digits stays "100".
            out.push_back(prefix + std::string(std::max(0, digits - static_cast<int>(num.size())), '0') +
                          num);
        }
    }
    return out;
}

class Sheets : public testing::TestWithParam<json> {};

TEST_P(Sheets, MatchTheirFrameTables) {
    const json& e = GetParam();
    const fs::path file = kRes / e.at("path").get<std::string>();
    fs::path tableFile = file;
    // The frame table lies beside its sheet under the same name, with .json in place of the image
    // extension.
    tableFile.replace_extension(".json");
    ASSERT_TRUE(fs::exists(file)) << file << " is missing";
    ASSERT_TRUE(fs::exists(tableFile)) << tableFile << " (frame table) is missing";
    Surface s = loadRgba(file);
    ASSERT_TRUE(s) << file << " does not load as an image: " << IMG_GetError();
    const int fw = e.at("frameWidth"), fh = e.at("frameHeight"), cols = e.at("columns"),
              frames = e.at("frames");
    EXPECT_EQ(s->w, e.at("width").get<int>()) << file << " width";
    EXPECT_EQ(s->h, e.at("height").get<int>()) << file << " height";

    json table;
    {
        std::ifstream f(tableFile);
        // Parsing inside the assertion turns a syntax error into a failure that names the table
        // file.
        ASSERT_NO_THROW(table = json::parse(f)) << tableFile << " is not JSON";
    }
    EXPECT_EQ(table.at("sheetContentWidth").get<int>(), s->w) << tableFile;
    EXPECT_EQ(table.at("sheetContentHeight").get<int>(), s->h) << tableFile;
    const json& rects = table.at("frames");
    // Fatal, because the loop below indexes one rectangle for each expected frame.
    ASSERT_EQ(static_cast<int>(rects.size()), frames) << tableFile << " frame count";
    for (int i = 0; i < frames; ++i) {
        const json& r = rects[static_cast<size_t>(i)];
        // Frames run left to right, then down. With 5 columns, i = 7 lies in column 2 of row 1, so
        // x = 2 * fw and y = fh. Failure messages count from 1 and call it frame 8.
        EXPECT_EQ(r.at("x").get<int>(), fw * (i % cols)) << tableFile << " frame " << i + 1;
        EXPECT_EQ(r.at("y").get<int>(), fh * (i / cols)) << tableFile << " frame " << i + 1;
        EXPECT_EQ(r.at("width").get<int>(), fw) << tableFile << " frame " << i + 1;
        EXPECT_EQ(r.at("height").get<int>(), fh) << tableFile << " frame " << i + 1;
    }

    // Names: each number once, in frame order, and alphabetical order is frame order.
    const auto names = expectedNames(e);
    const json& index = table.at("frameIndex");
    // Equal sizes together with the lookups below mean that the table holds the expected names and
    // no extra ones.
    EXPECT_EQ(index.size(), names.size()) << tableFile << " names";
    for (size_t i = 0; i < names.size(); ++i) {
        // Fatal, because operator[] on a const JSON object is undefined for a key it does not
        // hold.
        ASSERT_TRUE(index.contains(names[i])) << tableFile << " lacks frame name '" << names[i] << "'";
        // frameIndex counts frames from 1, while names is indexed from 0.
        EXPECT_EQ(index[names[i]].get<size_t>(), i + 1) << tableFile << " '" << names[i] << "'";
    }
    // Strings compare character by character, so "run10" sorts before "run9"; enough zero padding
    // in the manifest is what makes this hold.
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end())) << file << ": names do not sort in frame order";
    // These are names the manifest lists separately from the numbered groups; each must be a key
    // of the frame table.
    for (const auto& look : e.at("lookups"))
        EXPECT_TRUE(index.contains(look.get<std::string>()))
            << tableFile << ": the game looks up '" << look.get<std::string>() << "'";

    // Every frame shows something.
    for (int i = 0; i < frames; ++i) {
        const int x0 = fw * (i % cols), y0 = fh * (i / cols);
        long shown = 0;
        // Every second pixel in both directions is sampled, and only those more than about half
        // opaque count. A 64x64 frame has 1024 samples and needs at least 13 of them, so a few
        // stray dots or a faint haze do not pass as content.
        for (int y = y0; y < y0 + fh; y += 2)
            for (int x = x0; x < x0 + fw; x += 2) shown += px(s.get(), x, y)[3] > 128;
        EXPECT_GT(shown, 12) << file << ": frame " << i + 1 << " (" << names[static_cast<size_t>(i)]
                             << ") is empty";
    }
}

// As for the images, a sheet is tested only if its group is listed here.
#define SHEET_TABLE(Name, group) \
    INSTANTIATE_TEST_SUITE_P(Name, Sheets, testing::ValuesIn(entries("sheets", "group", group)), byPath)

SHEET_TABLE(Coin, "coin");
SHEET_TABLE(Enemies, "enemies");
SHEET_TABLE(Bosses, "bosses");
SHEET_TABLE(IntroMachines, "intro");
SHEET_TABLE(HeroLayers, "heroes");

// --- Sounds --------------------------------------------------------------------------------

class Sounds : public testing::TestWithParam<json> {};

TEST_P(Sounds, Decode) {
    const json& e = GetParam();
    const fs::path file = kRes / e.at("path").get<std::string>();
    ASSERT_TRUE(fs::exists(file)) << file << " is missing";
    // Music is opened as a stream and the other kinds as fully decoded chunks, so the length is
    // found in two different ways.
    if (e.at("kind") == "music") {
        Mix_Music* m = Mix_LoadMUS(file.c_str());
        ASSERT_NE(m, nullptr) << file << " does not decode as music: " << Mix_GetError();
        // Mix_MusicDuration gives seconds, or a negative value when it cannot tell, which fails
        // this check too.
        EXPECT_GT(Mix_MusicDuration(m), 5.0) << file << " is too short for a loop";
        Mix_FreeMusic(m);
    } else {
        Mix_Chunk* c = Mix_LoadWAV(file.c_str());
        ASSERT_NE(c, nullptr) << file << " does not decode: " << Mix_GetError();
        int freq = 0, channels = 0;
        Uint16 format = 0;
        // Mix_LoadWAV converts the sound to the opened device's format, so the length must be
        // worked out from that format, not from the file's. At 44100 Hz, 2 channels and 16 bits, a
        // second takes 176400 bytes, and a chunk of 88200 bytes lasts 0.5 seconds.
        Mix_QuerySpec(&freq, &format, &channels);
        const double seconds =
            c->alen / static_cast<double>(freq * channels * (SDL_AUDIO_BITSIZE(format) / 8));
        EXPECT_GT(seconds, 0.02) << file << " is empty";
        EXPECT_LT(seconds, 4.0) << file << " is far too long for its use";
        Mix_FreeChunk(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Music, Sounds, testing::ValuesIn(entries("sounds", "kind", "music")), byPath);
INSTANTIATE_TEST_SUITE_P(Effects, Sounds, testing::ValuesIn(entries("sounds", "kind", "effect")), byPath);
INSTANTIATE_TEST_SUITE_P(Voices, Sounds, testing::ValuesIn(entries("sounds", "kind", "voice")), byPath);

// --- Fonts ---------------------------------------------------------------------------------

class Fonts : public testing::TestWithParam<json> {};

TEST_P(Fonts, RenderGreekAndEnglish) {
    const json& e = GetParam();
    // Texts name a face without its extension; the loader takes the first file that exists.
    fs::path file;
    // The order of "extensions" matters: the first one with a file on disk decides which font is
    // tested, and later ones are not looked at.
    for (const auto& ext : e.at("extensions")) {
        fs::path f = kRes / (e.at("face").get<std::string>() + ext.get<std::string>());
        if (fs::exists(f)) {
            file = f;
            break;
        }
    }
    ASSERT_FALSE(file.empty()) << "no font file for " << e.at("face").get<std::string>();
    for (int size : e.at("sizes")) {
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        ASSERT_NE(font, nullptr) << file << " at " << size << ": " << TTF_GetError();
        // A range is a first and a last code point, both included. Gaps are reported without
        // stopping, so one run lists each glyph a font lacks.
        for (const auto& range : manifest().at("fontRanges"))
            for (Uint32 cp = range[0]; cp <= range[1].get<Uint32>(); ++cp)
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << file << " lacks U+" << std::hex << cp;
        for (const char* lang : {"greek", "english"})
            for (const auto& sample : manifest().at("fontSamples").at(lang)) {
                const std::string text = sample;
                // The rendered surface is freed at the end of each round, before the font is
                // closed.
                Surface s(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{0, 0, 0, 255}));
                ASSERT_TRUE(s) << file << " cannot render \"" << text << "\": " << TTF_GetError();
                EXPECT_GT(s->w, 0) << file << " \"" << text << "\"";
                // A loose lower bound on the rendered height: at size 20 a line must be at least
                // 10 pixels high.
                EXPECT_GE(s->h, size / 2) << file << " \"" << text << "\"";
            }
        TTF_CloseFont(font);
    }
}

INSTANTIATE_TEST_SUITE_P(Faces, Fonts, testing::ValuesIn(manifest().at("fonts").get<std::vector<json>>()),
                         byFace);

// --- The tables themselves -----------------------------------------------------------------

// The level files rely on these sizes: the level item table and the manifest must agree.
TEST(LevelItemTable, AgreesWithTheManifest) {
    std::set<std::string> manifestItems;
    // These are the images the level item table has to cover; projectiles are left out even when
    // their rule is "F".
    for (const auto& e : manifest().at("images"))
        if (e.at("rule") == "F" && e.at("group") != "projectiles") manifestItems.insert(e.at("path"));
    std::set<std::string> tableItems;
    for (const auto& [path, item] : levelItems().at("items").items()) {
        tableItems.insert(path);
        // The flag tells a path missing from the manifest apart from one whose sizes differ, as
        // the inner loop alone would pass over a missing one silently.
        bool found = false;
        for (const auto& e : manifest().at("images"))
            if (e.at("path") == path) {
                found = true;
                EXPECT_EQ(e.at("width"), item.at("width")) << path;
                EXPECT_EQ(e.at("height"), item.at("height")) << path;
            }
        EXPECT_TRUE(found) << path << " is not in the manifest";
        const std::string anchor = item.at("anchor");
        EXPECT_TRUE(anchor == "bc" || anchor == "c") << path << " anchor " << anchor;
    }
    // The loop above starts from the table's items; comparing whole sets also catches a manifest
    // image that the table lacks.
    EXPECT_EQ(tableItems, manifestItems);
}

// The level editor lists every file of these folders as an item: nothing else may lie there but
// the manifest's images and the frame tables of its sheets.
TEST(EditorFolders, HoldOnlyManifestFiles) {
    std::set<std::string> known;
    for (const auto& e : manifest().at("images")) known.insert(e.at("path"));
    for (const auto& e : manifest().at("sheets")) {
        std::string p = e.at("path");
        known.insert(p);
        // Cutting 4 characters assumes a dot and a three-letter extension: "x.png" gives "x.json".
        known.insert(p.substr(0, p.size() - 4) + ".json");
    }
    for (const char* folder :
         {"graphics/levelsgfx/forest", "graphics/levelsgfx/enviroment", "graphics/levelsgfx/collectables",
          "graphics/levelsgfx/traps", "graphics/levelsgfx/flags", "graphics/spritesheets/enemies"}) {
        const fs::path dir = kRes / folder;
        ASSERT_TRUE(fs::is_directory(dir)) << dir << " is missing";
        // The listing does not descend into subfolders, so a subfolder appears as an entry of its
        // own and fails as unknown.
        for (const auto& f : fs::directory_iterator(dir)) {
            const std::string rel = std::string(folder) + "/" + f.path().filename().string();
            EXPECT_TRUE(known.count(rel)) << rel << " is not an asset of the manifest";
        }
    }
}

// The manifest's own bookkeeping: the file counts of the asset list, each path once, and sheet
// geometry that adds up.
TEST(Manifest, CountsAndGeometryAddUp) {
    // The totals are fixed on purpose of the comparison with the asset list: adding or removing an
    // asset means changing the number here as well.
    EXPECT_EQ(manifest().at("images").size(), 232u);
    EXPECT_EQ(manifest().at("sheets").size(), 137u);
    EXPECT_EQ(manifest().at("sounds").size(), 35u);
    // One set serves all three lists, so a path used both as an image and as a sheet is also
    // reported as a duplicate.
    std::set<std::string> paths;
    for (const char* list : {"images", "sheets", "sounds"})
        for (const auto& e : manifest().at(list))
            EXPECT_TRUE(paths.insert(e.at("path").get<std::string>()).second) << "twice: " << e.at("path");
    for (const auto& s : manifest().at("sheets")) {
        const int frames = s.at("frames"), cols = s.at("columns");
        EXPECT_EQ(static_cast<int>(expectedNames(s).size()), frames) << s.at("path");
        EXPECT_EQ(s.at("width").get<int>(), s.at("frameWidth").get<int>() * cols) << s.at("path");
        // Rounds the number of rows up: 10 frames in 4 columns give (10 + 3) / 4 = 3 rows, the
        // last one only partly filled.
        EXPECT_EQ(s.at("height").get<int>(), s.at("frameHeight").get<int>() * ((frames + cols - 1) / cols))
            << s.at("path");
    }
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a driver already set in the environment. Both variables must be set before
    // SDL_Init, which reads the audio one.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    // Only audio is started; loading pictures and rendering text into surfaces needs no window or
    // video device.
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "SDL_Init: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    TTF_Init();
    Mix_Init(MIX_INIT_MP3);
    // The sound tests need an open device, because chunks are converted to its format while
    // loading.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "Mix_OpenAudio: %s\n", Mix_GetError());
        return 1;
    }
    // The result is kept so that the libraries can be shut down before it is returned, with the
    // audio device closed ahead of SDL_mixer and SDL itself.
    const int rc = RUN_ALL_TESTS();
    Mix_CloseAudio();
    Mix_Quit();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return rc;
}
