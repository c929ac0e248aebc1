// The level text writer: the level editor's one-line form, piece by piece.
#include <charconv>
#include <cmath>

#include "levelformat/levelfile.h"

namespace game::levels {
namespace {

// What the reader takes back; the writer refuses anything else, so a saved level always loads.
constexpr std::size_t kMaxText = ReadLimits{}.maxTextLength;
constexpr double kMaxMagnitude = ReadLimits{}.maxMagnitude;

// NaN and both infinities fail, and the limit itself still passes. `why` may be null; it is
// written only on failure, so a caller's earlier text survives a success.
bool writableNumber(double v, const char* what, std::string* why) {
    if (std::isfinite(v) && std::fabs(v) <= kMaxMagnitude) return true;
    if (why) *why = std::string(what) + " is not a finite number within the level's range";
    return false;
}

bool writableText(const std::string& s, const char* what, std::string* why) {
    bool ok = s.size() <= kMaxText;
    for (char c : s) {
        auto u = static_cast<unsigned char>(c);
        // The cast matters: where char is signed, bytes from 0x80 up would be negative, count as
        // below 0x20 and get all non-ASCII text refused. A quote or backslash is refused because
        // the text goes between single quotes without escaping.
        if (u < 0x20 || u == 0x7f || c == '\'' || c == '\\') ok = false;
    }
    if (!ok && why) *why = std::string(what) + " cannot be written into a level text: '" + s + "'";
    return ok;
}

}  // namespace

std::string formatNumber(double value) {
    // %.14g, but never through the locale: to_chars with a precision is defined as printf in
    // the "C" locale.
    char buffer[64];
    // Fourteen significant digits hide binary rounding noise: 0.1 + 0.2 gives "0.3", and 100.0
    // gives "100". to_chars adds no terminating zero, so the string is cut at `end`.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 14);
    if (ec != std::errc()) return "0";  // cannot happen: 64 characters hold any double
    return std::string(buffer, end);
}

// An enemy at (10, 20.5) ends in "position ={ 10 , 20.5 },allowedMovement = 100,speed = 2},". Each
// entry carries its own trailing comma, so entries can be joined by plain appending.
std::optional<std::string> entryText(const LevelItem& item, ListKind kind, std::string* why) {
    if (!isResourcePath(item.filename) || item.filename.size() > kMaxText) {
        if (why) *why = "filename is not a plain relative resource path: '" + item.filename + "'";
        return std::nullopt;
    }
    if (!writableText(item.type, "type", why)) return std::nullopt;
    if (!writableNumber(item.position.x, "position x", why)) return std::nullopt;
    if (!writableNumber(item.position.y, "position y", why)) return std::nullopt;

    std::string s;
    s.reserve(96 + item.filename.size() + item.type.size());
    s += "{filename = '";
    s += item.filename;
    s += "',type = '";
    s += item.type;
    s += "',position ={ ";
    s += formatNumber(item.position.x);
    s += " , ";
    s += formatNumber(item.position.y);
    // Only enemies have these two fields written, so in other lists their values are neither
    // checked nor able to stop a save.
    if (kind == ListKind::enemies) {
        if (!writableNumber(item.allowedMovement, "allowedMovement", why)) return std::nullopt;
        if (!writableNumber(item.speed, "speed", why)) return std::nullopt;
        s += " },allowedMovement = ";
        s += formatNumber(item.allowedMovement);
        s += ",speed = ";
        s += formatNumber(item.speed);
        s += "},";
    } else {
        s += " },},";
    }
    return s;
}

// Slots are matched to keys by position alone: 0 blocks, 1 coins, 2 spikes, 3 enviroment, 4
// enemies, 5 flags. Nothing is validated here; the caller checks the length and entries first.
std::string levelFrame(const std::array<std::string, 6>& joined, double levelLength, const TextForm& form) {
    std::string s;
    // Room for the fixed text; a low estimate would cost only a reallocation.
    std::size_t size = 200;
    for (const std::string& j : joined) size += j.size();
    s.reserve(size);
    if (form.beginMarker) s += "--[[begin always]]";
    if (form.localPrefix) s += "local ";
    s += "M = {} M = { {blocks = {";
    s += joined[0];
    s += "},coins = {";
    s += joined[1];
    s += "}, spikes = {";
    s += joined[2];
    s += "},";
    if (form.sceneryBlank) s += " ";
    s += "enviroment = {";
    s += joined[3];
    s += "}, enemies = {";
    s += joined[4];
    s += "}, flags = {";
    s += joined[5];
    s += "}, }} ";
    if (form.endMarker) s += "--[[end always]]";
    s += "M.screenBounds = {0,";
    s += formatNumber(levelLength);
    s += "} return M";
    return s;
}

// All or nothing: the first value refused ends the write with nullopt, and `why` names that one.
std::optional<std::string> writeLevelText(const Level& level, const TextForm& form, std::string* why) {
    if (!writableNumber(level.levelLength(), "the level length", why)) return std::nullopt;
    std::array<std::string, 6> joined;
    for (std::size_t i = 0; i < kAllLists.size(); ++i) {
        ListKind kind = kAllLists[i];
        for (const LevelItem& item : level.list(kind)) {
            auto entry = entryText(item, kind, why);
            if (!entry) return std::nullopt;
            // The index in kAllLists picks the slot, so its order must agree with levelFrame's. An
            // empty list leaves an empty string, which becomes "{}".
            joined[i] += *entry;
        }
    }
    return levelFrame(joined, level.levelLength(), form);
}

}  // namespace game::levels
