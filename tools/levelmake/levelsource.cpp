/*
 * Turns a line-based authoring text into a level and its route taps, and passes a finished level
 * on to the level writer. parseSource cuts off comments, splits each line into words and lets the
 * first word choose the branch that checks the rest and appends an item or a tap. Names are looked
 * up in the fixed tables below, which also supply the image file and level type. The first bad
 * line ends the parse with its number and a message, and the source is handed over only after the
 * last line has passed.
 */
#include "levelsource.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace game::levelmake {

namespace {

using levels::LevelItem;
using levels::ListKind;

// Bare names, without folder or extension: parseSource matches the source's word against them and
// then builds the path around it, so a new image must be added here before a source can use it.
constexpr std::array kBlockImages = {
    "3x2blocks",  "3x3blocks",  "3x4blocks",  "3x5blocks",  "4x2blocks",  "4x3blocks",  "4x4blocks",
    "4x5blocks",  "5x2blocks",  "5x3blocks",  "5x4blocks",  "5x5blocks",  "platform",   "crate",
    "icrate",     "d3x4blocks", "d4x4blocks", "d5x4blocks", "d6x4blocks", "d7x4blocks", "dplatform",
    "i3x4blocks", "i4x4blocks", "i5x4blocks", "i6x4blocks", "i7x4blocks", "iplatform"};
constexpr std::array kSceneryImages = {"junglemoss",  "junglegrass", "treeone",  "dtreeone",
                                       "desertplant", "dtoprockone", "itreeone", "ibottomone",
                                       "itopone",     "winterflower"};
constexpr std::array kTrapImages = {"spikes", "spikegear", "roundtrap", "spikevertical"};

// The three names can differ: `enemy turtle` loads turtle.png but is stored with the type "mouse".
struct Kind {
    const char* word;   // the source's word
    const char* image;  // the catalogue's image
    const char* type;   // the level's type
};
constexpr std::array<Kind, 3> kCollectables = {
    {{"coin", "coin", "coin"}, {"star", "star", "star"}, {"thrower", "throwed", "thrower"}}};
constexpr std::array<Kind, 5> kEnemies = {{{"bird", "bird", "enemybee"},
                                           {"snail", "snail", "shadow"},
                                           {"turtle", "turtle", "mouse"},
                                           {"boar", "boar", "boar"},
                                           {"spikehorizontal", "spikehorizontal", "spikehorizontal"}}};

template <std::size_t N>
bool listed(const std::array<const char*, N>& names, std::string_view word) {
    for (const char* n : names)
        if (word == n) return true;
    return false;
}

// Splits at spaces, tabs and carriage returns, so text with CRLF line ends reads the same. The
// views point into the caller's text, which must outlive them.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        std::size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        // Trailing blanks leave i and j both at the end of the line; without this test they would
        // add an empty word.
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// The whole word must be a number: "12x" stops short of the end and is refused, as is "+5", since
// from_chars takes no plus sign. It does accept "inf" and "nan", which isfinite then turns away.
bool number(std::string_view w, double& out) {
    const char* b = w.data();
    const char* e = w.data() + w.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && std::isfinite(out);
}

}  // namespace

// Expects the level's type, not the source's word: "mouse" gives -0.7, but "turtle" would fall
// through to -2.
double catalogueSpeed(std::string_view enemyType) {
    if (enemyType == "enemybee") return -2.2;
    if (enemyType == "mouse") return -0.7;
    if (enemyType == "boar") return -2.4;
    return -2;
}

SourceResult parseSource(std::string_view text) {
    SourceResult r;
    Source src;
    int lineNo = 0;
    // Returns a copy of r whose source is still empty, which is what makes ok() false.
    auto fail = [&](std::string message) {
        r.line = lineNo;
        r.message = std::move(message);
        return r;
    };
    std::size_t pos = 0;
    // A last line without a newline is read too. pos ends up past text.size() even when that line
    // is blank and hits `continue`, so the loop ends; an empty text gives an empty source, not a
    // failure.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto w = words(line);
        if (w.empty()) continue;
        std::string_view word = w[0];

        // The numbers after the names: x and y, maybe one more.
        auto numbers = [&](std::size_t first, std::size_t count, std::size_t optional,
                           std::vector<double>& out) -> bool {
            // For an enemy, first 2, count 2 and optional 1 allow four or five words: `enemy snail
            // 2206.9 318 -2` has five, and its third number is the speed.
            if (w.size() < first + count || w.size() > first + count + optional) return false;
            for (std::size_t i = first; i < w.size(); ++i) {
                double v;
                if (!number(w[i], v)) return false;
                out.push_back(v);
            }
            return true;
        };
        // Must be fresh for each line, because `numbers` appends and the branches read by
        // position.
        std::vector<double> n;
        LevelItem item;

        if (word == "block" || word == "scenery" || word == "trap") {
            if (w.size() < 2) return fail("`" + std::string(word) + "` needs an image, x and y");
            std::string image(w[1]);
            // The extension is optional in the source: "crate.png" and "crate" name the same
            // image.
            if (image.ends_with(".png")) image.resize(image.size() - 4);
            if (!numbers(2, 2, 0, n)) return fail("`" + std::string(word) + " " + image + "` needs x and y");
            item.position = {n[0], n[1]};
            if (word == "block") {
                if (!listed(kBlockImages, image)) return fail("no block image \"" + image + "\"");
                item.filename = "graphics/levelsgfx/forest/" + image + ".png";
                item.type = "plain";
                src.level.blocks.push_back(item);
            } else if (word == "scenery") {
                if (!listed(kSceneryImages, image)) return fail("no scenery image \"" + image + "\"");
                item.filename = "graphics/levelsgfx/enviroment/" + image + ".png";
                item.type = "enviroment";
                src.level.enviroment.push_back(item);
            } else {
                if (!listed(kTrapImages, image)) return fail("no trap image \"" + image + "\"");
                item.filename = "graphics/levelsgfx/traps/" + image + ".png";
                // A trap's type is its image name, unlike blocks and scenery, which share one
                // fixed type each.
                item.type = image;
                src.level.spikes.push_back(item);
            }
        } else if (word == "enemy") {
            if (w.size() < 2) return fail("`enemy` needs a kind, x and y");
            const Kind* kind = nullptr;
            for (const Kind& k : kEnemies)
                if (w[1] == k.word) kind = &k;
            if (!kind) return fail("no enemy kind \"" + std::string(w[1]) + "\"");
            if (!numbers(2, 2, 1, n)) return fail("`enemy` needs x, y and maybe a speed");
            item.filename = std::string("graphics/spritesheets/enemies/") + kind->image + ".png";
            item.type = kind->type;
            item.position = {n[0], n[1]};
            item.allowedMovement = 180;
            // The count decides, not the value, so a written speed of 0 is kept. Without one,
            // `enemy turtle` has type "mouse" by now and gets -0.7.
            item.speed = n.size() > 2 ? n[2] : catalogueSpeed(item.type);
            src.level.enemies.push_back(item);
        } else if (word == "flag" || word == "sensor") {
            if (!numbers(1, 2, 0, n)) return fail("`" + std::string(word) + "` needs x and y");
            item.filename = word == "flag" ? "graphics/levelsgfx/flags/flag.png"
                                           : "graphics/levelsgfx/flags/collisionsensor.png";
            item.type = word == "flag" ? "flag" : "collsensor";
            item.position = {n[0], n[1]};
            src.level.flags.push_back(item);
        } else if (word == "length") {
            if (!numbers(1, 1, 0, n) || n[0] <= 0) return fail("`length` needs one positive number");
            // A later `length` replaces an earlier one.
            src.level.screenBounds = {0, n[0]};
        } else if (word == "route") {
            if (w.size() != 2 || w[1] != "wide") return fail("`route` takes one word: wide");
            if (src.hasWideRoute) return fail("a second `route wide`");
            // No word switches back, so every later tap goes to the wide route. Source::wide()
            // goes by this flag, so `route wide` with no taps after it yields an empty route, not
            // the ordinary one.
            src.hasWideRoute = true;
        } else if (word == "jump" || word == "double" || word == "usestar") {
            if (!numbers(1, 1, 0, n)) return fail("`" + std::string(word) + "` needs a distance");
            std::vector<RouteTap>& route = src.hasWideRoute ? src.wideRoute : src.route;
            // Equal distances pass: after 593 another 593 is accepted, 592 is not. The wide route
            // is compared with its own last tap, so it can start again from a small distance.
            if (!route.empty() && n[0] < route.back().distance) return fail("the route goes backwards");
            route.push_back({n[0],
                             word == "jump"     ? RouteAction::jump
                             : word == "double" ? RouteAction::doubleJump
                                                : RouteAction::star,
                             lineNo});
        } else {
            // Any word not matched above is tried as a collectable, so this branch also reports
            // unknown words and has to stay last.
            const Kind* kind = nullptr;
            for (const Kind& k : kCollectables)
                if (word == k.word) kind = &k;
            if (!kind) return fail("unknown word \"" + std::string(word) + "\"");
            if (!numbers(1, 2, 0, n)) return fail("`" + std::string(word) + "` needs x and y");
            item.filename = std::string("graphics/levelsgfx/collectables/") + kind->image + ".png";
            item.type = kind->type;
            item.position = {n[0], n[1]};
            src.level.coins.push_back(item);
        }
        if (end == text.size()) break;
    }
    r.source = std::move(src);
    return r;
}

std::optional<std::string> levelTextOf(const Source& source, std::string* why) {
    return levels::writeLevelText(source.level, {}, why);
}

}  // namespace game::levelmake
