/*
 * Finds mistakes in a parsed level that the run would suffer from, and writes a level back out as
 * JSON. The theme rule compares block images with the level number; the image rules ask
 * ItemImages, which answers from a resource folder, an item list and a built-in table. Folder and
 * list have to be given to ItemImages before a check, since the checks just query it. Findings are
 * gathered as LevelProblem values, so one run can report several, while text that does not parse
 * yields a single problem with its position.
 */
#include "levelformat/levelcheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <system_error>

#include "engine/files.h"

namespace game::levels {
namespace fs = std::filesystem;

// ---- themes

const char* themeName(Theme theme) {
    switch (theme) {
        case Theme::forest: return "forest";
        case Theme::desert: return "desert";
        case Theme::inferno: return "inferno";
    }
    // Reached when the value matches none of the cases, so the caller gets an empty string and not
    // a null pointer.
    return "";
}

// A beaten boss outranks the number: bossstage gives inferno whatever the level. Otherwise the
// three themes take turns from level 1 on, and numbers outside 1 to 21 fall back to forest.
Theme levelTheme(int currentlevel, bool bossstage) {
    if (bossstage) return Theme::inferno;
    if (currentlevel < 1 || currentlevel > 21) return Theme::forest;
    // Subtracting 1 puts level 1 at remainder 0: level 5 gives 4 % 3 = 1, desert, and level 21
    // gives 20 % 3 = 2, inferno.
    switch ((currentlevel - 1) % 3) {
        case 0: return Theme::forest;
        case 1: return Theme::desert;
        default: return Theme::inferno;
    }
}

namespace {

// The block images of all three themes lie in this one folder, so the theme has to be told from
// the file name.
constexpr std::string_view kBlockFolder = "graphics/levelsgfx/forest/";

// The result is a view into the caller's text and must not outlive it.
std::string_view baseName(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isDigits(std::string_view s) {
    // Without this, empty text would pass the loop and "x4blocks.png" would count as a sized
    // block.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// "<N>x<M>blocks.png"
bool isSizedBlockName(std::string_view name) {
    constexpr std::string_view tail = "blocks.png";
    // The length is tested first because the subtraction is unsigned and would wrap for a name
    // shorter than the tail. A name that is the tail alone has no dimensions and is refused as
    // well.
    if (name.size() <= tail.size() || name.substr(name.size() - tail.size()) != tail) return false;
    std::string_view dims = name.substr(0, name.size() - tail.size());
    // Splits at the first x: "3x4" gives "3" and "4", while "3x4x5" leaves "4x5" as the second
    // part, which is not all digits.
    std::size_t x = dims.find('x');
    return x != std::string_view::npos && isDigits(dims.substr(0, x)) && isDigits(dims.substr(x + 1));
}

}  // namespace

BlockTheme blockImageTheme(std::string_view filename) {
    if (filename.substr(0, kBlockFolder.size()) != kBlockFolder) return BlockTheme::none;
    std::string_view name = filename.substr(kBlockFolder.size());
    if (name.find('/') != std::string_view::npos) return BlockTheme::none;
    // Crates suit every theme. icrate.png has to be named here: further down, its rest "crate.png"
    // is neither a platform nor a sized name, so it would end as none.
    if (name == "crate.png" || name == "icrate.png") return BlockTheme::anyTheme;
    if (name == "platform.png" || isSizedBlockName(name)) return BlockTheme::forest;
    if (name.size() > 1) {
        // Drops the first letter and asks whether the rest is a forest name. "d3x4blocks.png"
        // leaves "3x4blocks.png" and is desert; "z3x4blocks.png" leaves the same rest, but z
        // stands for no theme, so it ends as none.
        std::string_view rest = name.substr(1);
        bool themed = rest == "platform.png" || isSizedBlockName(rest);
        if (themed && name[0] == 'd') return BlockTheme::desert;
        if (themed && name[0] == 'i') return BlockTheme::inferno;
    }
    return BlockTheme::none;
}

// ---- item images

namespace {

struct ShippedImage {
    const char* path;
    double width, height;
};

// The level item images the game ships, at the size they are drawn (the file's own size; for
// enemies the whole sprite sheet).
constexpr ShippedImage kShipped[] = {
    {"graphics/levelsgfx/forest/3x2blocks.png", 192, 128},
    {"graphics/levelsgfx/forest/3x3blocks.png", 192, 192},
    {"graphics/levelsgfx/forest/3x4blocks.png", 192, 256},
    {"graphics/levelsgfx/forest/3x5blocks.png", 192, 320},
    {"graphics/levelsgfx/forest/4x2blocks.png", 256, 128},
    {"graphics/levelsgfx/forest/4x3blocks.png", 256, 192},
    {"graphics/levelsgfx/forest/4x4blocks.png", 256, 256},
    {"graphics/levelsgfx/forest/4x5blocks.png", 256, 320},
    {"graphics/levelsgfx/forest/5x2blocks.png", 320, 128},
    {"graphics/levelsgfx/forest/5x3blocks.png", 320, 192},
    {"graphics/levelsgfx/forest/5x4blocks.png", 320, 256},
    {"graphics/levelsgfx/forest/5x5blocks.png", 320, 320},
    {"graphics/levelsgfx/forest/platform.png", 192, 64},
    {"graphics/levelsgfx/forest/crate.png", 64, 64},
    {"graphics/levelsgfx/forest/icrate.png", 64, 64},
    {"graphics/levelsgfx/forest/d3x4blocks.png", 192, 256},
    {"graphics/levelsgfx/forest/d4x4blocks.png", 256, 256},
    {"graphics/levelsgfx/forest/d5x4blocks.png", 320, 256},
    {"graphics/levelsgfx/forest/d6x4blocks.png", 384, 256},
    {"graphics/levelsgfx/forest/d7x4blocks.png", 448, 256},
    {"graphics/levelsgfx/forest/dplatform.png", 192, 64},
    {"graphics/levelsgfx/forest/i3x4blocks.png", 192, 256},
    {"graphics/levelsgfx/forest/i4x4blocks.png", 256, 256},
    {"graphics/levelsgfx/forest/i5x4blocks.png", 320, 256},
    {"graphics/levelsgfx/forest/i6x4blocks.png", 384, 256},
    {"graphics/levelsgfx/forest/i7x4blocks.png", 448, 256},
    {"graphics/levelsgfx/forest/iplatform.png", 192, 64},
    {"graphics/levelsgfx/enviroment/treeone.png", 272, 360},
    {"graphics/levelsgfx/enviroment/junglegrass.png", 64, 41},
    {"graphics/levelsgfx/enviroment/junglemoss.png", 96, 40},
    {"graphics/levelsgfx/enviroment/dtreeone.png", 240, 320},
    {"graphics/levelsgfx/enviroment/desertplant.png", 96, 96},
    {"graphics/levelsgfx/enviroment/dtoprockone.png", 160, 128},
    {"graphics/levelsgfx/enviroment/itreeone.png", 240, 320},
    {"graphics/levelsgfx/enviroment/ibottomone.png", 128, 96},
    {"graphics/levelsgfx/enviroment/itopone.png", 160, 128},
    {"graphics/levelsgfx/enviroment/winterflower.png", 64, 64},
    {"graphics/levelsgfx/collectables/coin.png", 128, 128},
    {"graphics/levelsgfx/collectables/star.png", 128, 128},
    {"graphics/levelsgfx/collectables/throwed.png", 128, 128},
    {"graphics/levelsgfx/collectables/heart.png", 128, 128},
    {"graphics/levelsgfx/collectables/secret.png", 128, 128},
    {"graphics/levelsgfx/traps/spikes.png", 64, 64},
    {"graphics/levelsgfx/traps/spikegear.png", 96, 96},
    {"graphics/levelsgfx/traps/roundtrap.png", 160, 160},
    {"graphics/levelsgfx/traps/spikevertical.png", 64, 96},
    {"graphics/levelsgfx/flags/flag.png", 96, 192},
    {"graphics/levelsgfx/flags/collisionsensor.png", 64, 512},
    {"graphics/spritesheets/enemies/bird.png", 2040, 640},
    {"graphics/spritesheets/enemies/snail.png", 1908, 474},
    {"graphics/spritesheets/enemies/turtle.png", 1975, 1728},
    {"graphics/spritesheets/enemies/boar.png", 1540, 1232},
    {"graphics/spritesheets/enemies/spikehorizontal.png", 1980, 1680},
};

// Width and height from a PNG file's header; nothing when it is not a readable PNG.
std::optional<ImageSize> pngSize(const fs::path& file) {
    // The first 24 bytes are enough: the 8-byte signature, the first chunk's length and type, then
    // width at offset 16 and height at 20. A file that cannot be opened or is shorter fails the
    // read.
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24];
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    for (int i = 0; i < 8; ++i)
        if (h[i] != sig[i]) return std::nullopt;
    // PNG requires IHDR to be the first chunk, which is what fixes the offsets of the two sizes.
    if (h[12] != 'I' || h[13] != 'H' || h[14] != 'D' || h[15] != 'R') return std::nullopt;
    // PNG stores numbers with the highest byte first: 0, 0, 1, 64 is 256 + 64 = 320. Each byte is
    // widened to 32 unsigned bits before the shift, since a plain int could overflow at << 24.
    auto be32 = [&](int at) {
        return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) |
               (std::uint32_t(h[at + 2]) << 8) | std::uint32_t(h[at + 3]);
    };
    return ImageSize{double(be32(16)), double(be32(20))};
}

// Accepts [192, 64], {"width": 192, "height": 64}, {"w": 192, "h": 64} and {"size": [192, 64]}.
// Other shapes give nothing, and the list loader then skips that entry.
std::optional<ImageSize> sizeOf(const nlohmann::json& v) {
    auto pair = [](const nlohmann::json& a) -> std::optional<ImageSize> {
        if (a.is_array() && a.size() == 2 && a[0].is_number() && a[1].is_number())
            return ImageSize{a[0].get<double>(), a[1].get<double>()};
        return std::nullopt;
    };
    if (auto p = pair(v)) return p;
    if (!v.is_object()) return std::nullopt;
    for (auto [w, h] : {std::pair{"width", "height"}, std::pair{"w", "h"}}) {
        auto wi = v.find(w), hi = v.find(h);
        // Both names must come from the same pair: {"width": 64, "h": 32} matches neither.
        if (wi != v.end() && hi != v.end() && wi->is_number() && hi->is_number())
            return ImageSize{wi->get<double>(), hi->get<double>()};
    }
    if (auto s = v.find("size"); s != v.end()) return pair(*s);
    return std::nullopt;
}

}  // namespace

ItemImages::ItemImages() {
    // With the table copied into the map, a fresh object can answer before any folder or list is
    // given.
    for (const ShippedImage& s : kShipped) shipped_[s.path] = {s.width, s.height};
}

void ItemImages::useResourceFolder(const fs::path& dir) {
    std::error_code ec;
    resources_ = dir;
    // The folder counts as usable when it holds graphics/levelsgfx. The error code form returns
    // false for a missing path where the other form could throw. A later call with an unusable
    // folder switches the earlier one off.
    resourcesUsable_ = fs::is_directory(dir / "graphics" / "levelsgfx", ec);
}

// The members change after the last failure return, so a failed load leaves an earlier list in
// force. A successful load replaces that list and does not merge with it. The reason goes to why,
// which may be null.
bool ItemImages::loadItemList(const fs::path& file, std::string* why) {
    // Read as a level file is: a regular file within the reader's size, or nothing.
    const std::size_t limit = ReadLimits{}.maxTextBytes;
    engine::files::ReadResult read = engine::files::readFile(file, limit);
    if (!read) {
        if (why)
            *why = "cannot read " + file.string() + " (" +
                   (read.status == engine::files::ReadStatus::tooLarge
                        ? "larger than " + std::to_string(limit) + " bytes"
                        : read.reason()) +
                   ")";
        return false;
    }
    const std::string& text = read.text;
    // The last argument turns exceptions off: bad input comes back as a discarded value, which the
    // next test catches.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        if (why) *why = file.string() + " is not JSON";
        return false;
    }
    // A map of path to size, perhaps under "items" or "images"; or a list of records with a
    // "path" (or "filename") and a size.
    for (const char* key : {"items", "images"})
        if (doc.is_object() && doc.contains(key) && (doc[key].is_object() || doc[key].is_array())) {
            // A copy that stands on its own, because replacing doc destroys the wrapped value it
            // came from.
            nlohmann::json inner = doc[key];
            doc = std::move(inner);
            break;
        }
    std::map<std::string, ImageSize, std::less<>> listed;
    if (doc.is_object()) {
        for (auto it = doc.begin(); it != doc.end(); ++it)
            if (auto s = sizeOf(it.value())) listed[it.key()] = *s;
    } else if (doc.is_array()) {
        for (const auto& e : doc) {
            if (!e.is_object()) continue;
            auto p = e.find("path");
            // "filename" is tried when "path" is absent; a "path" that is not a string makes the
            // record skipped, even if it has a "filename".
            if (p == e.end()) p = e.find("filename");
            if (p == e.end() || !p->is_string()) continue;
            if (auto s = sizeOf(e)) listed[p->get<std::string>()] = *s;
        }
    }
    // JSON in which no entry carries a usable size is a failure, so an unrelated file cannot
    // displace a good list.
    if (listed.empty()) {
        if (why) *why = file.string() + " lists no image sizes";
        return false;
    }
    listedFolders_.clear();
    // Keeps the folder with its closing slash: "a/b/c.png" gives "a/b/". Without a slash, npos + 1
    // wraps to 0 and the folder is empty.
    for (const auto& [path, size] : listed) listedFolders_.insert(path.substr(0, path.rfind('/') + 1));
    listed_ = std::move(listed);
    listLoaded_ = true;
    listFile_ = file.string();
    return true;
}

// Asks the disk first, then the item list, and falls back to the shipped table when no resource
// folder is usable.
bool ItemImages::exists(std::string_view filename) const {
    if (!isResourcePath(filename)) return false;
    if (resourcesUsable_) {
        std::error_code ec;
        if (fs::is_regular_file(resources_ / fs::path(filename), ec)) return true;
    }
    if (listLoaded_ && listed_.find(filename) != listed_.end()) return true;
    // With real graphics at hand the shipped table has no say: an image neither on disk nor in the
    // list does not exist.
    if (resourcesUsable_) return false;
    // Without graphics to look at, the item list speaks for the folders it covers, and the
    // shipped images for the rest (the enemies' sprite sheets are no level item images).
    std::string_view folder = filename.substr(0, filename.rfind('/') + 1);
    // If the list names coin.png but not star.png from the same folder, star.png does not exist,
    // although the shipped table has it.
    if (listLoaded_ && listedFolders_.count(std::string(folder))) return false;
    return shipped_.find(filename) != shipped_.end();
}

// Prefers the real file's header, then the list, then the shipped table. Unlike exists(), it goes
// on to the shipped table even with a usable folder, so a known size is no proof that the image
// exists.
std::optional<ImageSize> ItemImages::size(std::string_view filename) const {
    if (resourcesUsable_ && isResourcePath(filename))
        if (auto s = pngSize(resources_ / fs::path(filename))) return s;
    if (auto it = listed_.find(filename); it != listed_.end()) return it->second;
    if (auto it = shipped_.find(filename); it != shipped_.end()) return it->second;
    return std::nullopt;
}

std::string ItemImages::sources() const {
    std::string s;
    if (resourcesUsable_) s = "the resource folder " + resources_.string();
    if (listLoaded_) s += (s.empty() ? "" : " and ") + std::string("the item list ") + listFile_;
    if (s.empty()) s = "the images the game ships";
    return s;
}

// ---- checks

std::string LevelProblem::describe() const {
    // A line above 0 marks a parse error and wins. Check findings leave it at 0 and are named by
    // list and item, or by the message alone when they concern the whole level.
    if (line > 0)
        return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
    if (list.empty()) return message;
    return list + " " + std::to_string(item) + ": " + message;
}

namespace {

// Keeps references to the level and the options, so both must outlive it; checkLevel builds and
// runs it within one expression.
class Checker {
public:
    Checker(const Level& level, const CheckOptions& options) : level_(level), o_(options) {}

    std::vector<LevelProblem> run() {
        // The order of these calls is the order of the report: findings are grouped by rule, not
        // by item.
        flags();
        blockThemes();
        images();
        enemiesAboveGround();
        collectablesThatDoNothing();
        // A member is not moved out by a plain return, so the move saves a copy. It also leaves
        // the object spent: one run per Checker.
        return std::move(problems_);
    }

private:
    void add(ListKind kind, std::size_t index, std::string message) {
        // Items are counted from 1 for the reader: index 2 is reported as item 3.
        problems_.push_back({listName(kind), int(index + 1), 0, 0, std::move(message)});
    }
    void addLevel(std::string message) { problems_.push_back({"", 0, 0, 0, std::move(message)}); }

    static std::string quoted(const std::string& s) { return "\"" + s + "\""; }

    void flags() {
        const auto& f = level_.flags;
        // No early return: with two flags, each still has its position checked, and with none the
        // loop below does nothing.
        if (f.size() != 1) {
            addLevel("a level needs exactly one flag; this one has " + std::to_string(f.size()));
        }
        const PlayArea& a = o_.area;
        const double length = level_.levelLength();
        for (std::size_t i = 0; i < f.size(); ++i) {
            // The size of the shipped flag.png, used when no image source is given or it does not
            // know the flag's image.
            ImageSize s{96, 192};
            if (o_.images)
                if (auto known = o_.images->size(f[i].filename)) s = *known;
            // In the run's world the hero's middle travels from the screen's middle to its right
            // edge plus the level length (the world scrolls that far, then stops).
            double runX = f[i].position.x + a.placementOffset;
            // With a width of 960 and a length of 20000, the hero's middle runs from 480 to 20960.
            // A negative length counts as no scrolling.
            double heroFrom = a.width / 2, heroTo = a.width + std::max(0.0, length);
            // Y grows downward and marks the flag's bottom edge, so y minus the height is its top.
            // With a ground line at 500 and a height of 192, y 692 puts the top on the line and
            // counts as hidden; 691 does not.
            double y = f[i].position.y;
            // X is the flag's middle, so half its width is allowed for on either side. For a hero
            // stopping at 20960 and a flag 96 wide, runX 21008 still touches and 21009 is
            // reported. The chain ends at the first match, so a flag gets at most one position
            // finding.
            if (runX - s.width / 2 > heroTo)
                add(ListKind::flags, i,
                    "the flag at x " + formatNumber(f[i].position.x) +
                        " lies beyond where the hero stops: the world scrolls " + formatNumber(length) +
                        " points, so a flag must stand at x " +
                        formatNumber(heroTo - a.placementOffset + s.width / 2) + " or less");
            else if (runX + s.width / 2 < heroFrom)
                add(ListKind::flags, i,
                    "the flag at x " + formatNumber(f[i].position.x) +
                        " lies behind the hero's start, who only runs to the right");
            else if (y - s.height >= a.groundLine)
                add(ListKind::flags, i,
                    "the flag at y " + formatNumber(y) + " is hidden under the ground (line " +
                        formatNumber(a.groundLine) + ")");
            else if (y <= 0)
                add(ListKind::flags, i,
                    "the flag at y " + formatNumber(y) + " lies above the top of the screen");
        }
    }

    void blockThemes() {
        // Without a level number there is no theme to compare with, so block images go unchecked
        // here.
        if (!o_.levelNumber) return;
        Theme theme = levelTheme(*o_.levelNumber);
        for (std::size_t i = 0; i < level_.blocks.size(); ++i) {
            const LevelItem& b = level_.blocks[i];
            BlockTheme bt = blockImageTheme(b.filename);
            if (bt == BlockTheme::anyTheme) continue;
            if (bt == BlockTheme::none) {
                add(ListKind::blocks, i,
                    "image " + quoted(b.filename) + " is no block image of any level theme");
                continue;
            }
            // The last branch may stand for inferno because anyTheme and none have already left
            // the loop body.
            Theme of = bt == BlockTheme::forest   ? Theme::forest
                       : bt == BlockTheme::desert ? Theme::desert
                                                  : Theme::inferno;
            if (of != theme)
                add(ListKind::blocks, i,
                    "block image " + quoted(b.filename) + " is " + themeName(of) + ", but level " +
                        std::to_string(*o_.levelNumber) + " is " + themeName(theme));
        }
    }

    void images() {
        if (!o_.images) return;
        for (ListKind kind : kAllLists) {
            const auto& items = level_.list(kind);
            // Reported per item: a missing image used by five blocks gives five findings, each
            // with its own place.
            for (std::size_t i = 0; i < items.size(); ++i)
                if (!o_.images->exists(items[i].filename))
                    add(kind, i, "image " + quoted(items[i].filename) + " does not exist");
        }
    }

    void enemiesAboveGround() {
        const PlayArea& a = o_.area;
        for (std::size_t i = 0; i < level_.enemies.size(); ++i) {
            const LevelItem& e = level_.enemies[i];
            // The limit itself still passes: with a line at 500 and a tolerance of 10, y 510 is
            // accepted and 511 is reported.
            if (e.position.y > a.groundLine + a.groundTolerance)
                add(ListKind::enemies, i,
                    "enemy " + quoted(e.type) + " stands at y " + formatNumber(e.position.y) +
                        ", below the ground (line " + formatNumber(a.groundLine) + ")");
        }
    }

    void collectablesThatDoNothing() {
        for (ListKind kind : kAllLists) {
            const auto& items = level_.list(kind);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const LevelItem& it = items[i];
                std::string_view image = baseName(it.filename);
                // The type counts in the coins list alone, while the image name below counts in
                // every list.
                bool byType = kind == ListKind::coins && (it.type == "heart" || it.type == "secret");
                bool byImage = image == "heart.png" || image == "secret.png";
                if (!byType && !byImage) continue;
                // When both match, the type names the item. Otherwise the last 4 characters,
                // ".png", are cut, so "heart.png" gives "heart".
                std::string what = byType ? it.type : std::string(image.substr(0, image.size() - 4));
                add(kind, i, "a " + quoted(what) + " item: the run makes nothing of it");
            }
        }
    }

    const Level& level_;
    const CheckOptions& o_;
    std::vector<LevelProblem> problems_;
};

}  // namespace

std::vector<LevelProblem> checkLevel(const Level& level, const CheckOptions& options) {
    return Checker(level, options).run();
}

std::vector<LevelProblem> checkLevelText(std::string_view text, const CheckOptions& options) {
    ReadResult read = readLevelText(text);
    // The other checks need a whole level, so a parse error is the one problem returned.
    if (!read) return {{"", 0, read.error.line, read.error.column, read.error.message}};
    return checkLevel(*read.level, options);
}

// Takes the last path component and wants "level" plus a plain number, with no extension: "level7"
// gives 7, while "level7.json", "level07" and "levelcreated" give nothing.
std::optional<int> levelNumberOfFile(const fs::path& file) {
    std::string name = file.filename().string();
    constexpr std::string_view prefix = "level";
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    std::string digits = name.substr(prefix.size());
    // At most six digits, so the value stays within 999999 and stoi cannot overflow.
    if (!isDigits(digits) || digits.size() > 6 || (digits.size() > 1 && digits[0] == '0'))
        return std::nullopt;
    return std::stoi(digits);
}

// The ordered JSON type keeps keys in the order they are added here, where the plain one would
// sort them by name.
nlohmann::ordered_json levelToJson(const Level& level) {
    // Whole numbers print as whole numbers ("20000", not "20000.0").
    auto number = [](double v) -> nlohmann::ordered_json {
        // Below 9e15, under 2^53, a double holds whole numbers exactly and the cast cannot
        // overflow. NaN fails the first test and infinity the second, so neither is cast.
        if (std::trunc(v) == v && std::fabs(v) < 9e15) return static_cast<std::int64_t>(v);
        return v;
    };
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (ListKind kind : kAllLists) {
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const LevelItem& it : level.list(kind)) {
            nlohmann::ordered_json j;
            j["filename"] = it.filename;
            j["type"] = it.type;
            j["position"] = {number(it.position.x), number(it.position.y)};
            // Movement and speed are written for enemies; values set on items of other lists are
            // left out.
            if (kind == ListKind::enemies) {
                j["allowedMovement"] = number(it.allowedMovement);
                j["speed"] = number(it.speed);
            }
            items.push_back(std::move(j));
        }
        out[listName(kind)] = std::move(items);
    }
    out["screenBounds"] = {number(level.screenBounds[0]), number(level.screenBounds[1])};
    return out;
}

}  // namespace game::levels
