// The nine records' fields: kind, default and range, and the reader every module uses.
#include "data/recordfields.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/log.h"

namespace game::data {
namespace {

// Fields that nothing reads take any number; whole numbers are kept within what a double holds
// exactly.
constexpr double kAnyNumber = std::numeric_limits<double>::max();
// Up to this size every whole number has an exact double, so a value kept within it converts to
// int64_t and back unchanged.
constexpr double kAnyWhole = 9'007'199'254'740'992.0;  // 2^53
constexpr double kInt32 = 2'147'483'647.0;
// The last level that level select offers; `completedlevel` goes no higher.
constexpr double kLastLevel = 18;

// Base for the numeric helpers: unused() and list() call it and then replace the kind. Unless told
// otherwise, a value out of range goes to the nearer bound.
FieldInfo whole(std::string name, double value, double min, double max,
                OutOfRange out = OutOfRange::nearest) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::whole;
    f.value = value;
    f.min = min;
    f.max = max;
    f.outOfRange = out;
    return f;
}

// A field of the record that the game does not use: any number.
FieldInfo unused(std::string name, double value) {
    // The bounds are the largest finite doubles, so fractions and negatives pass and only an
    // infinity counts as out of range.
    FieldInfo f = whole(std::move(name), value, -kAnyNumber, kAnyNumber);
    f.kind = FieldKind::number;
    return f;
}

FieldInfo text(std::string name, std::string value) {
    FieldInfo f;
    f.name = std::move(name);
    f.kind = FieldKind::text;
    f.text = std::move(value);
    return f;
}

// min, max and out apply to each entry, not to the list. The 0 passed as value is a placeholder:
// readEntry() and keepInRange() put the entry's own default there. The number of entries given
// here is also the length that listField() returns.
FieldInfo list(std::string name, std::vector<int64_t> entries, double min, double max,
               std::string entryKey = "", OutOfRange out = OutOfRange::nearest) {
    FieldInfo f = whole(std::move(name), 0, min, max, out);
    f.kind = FieldKind::list;
    f.entries = std::move(entries);
    f.entryKey = std::move(entryKey);
    return f;
}

// Names count from 1: prefix "extra" with count 20 gives extra1 to extra20.
void numbered(std::vector<FieldInfo>& out, const std::string& prefix, int count, double value) {
    for (int i = 1; i <= count; ++i) out.push_back(unused(prefix + std::to_string(i), value));
}

// The hero is a choice, so a stored 7 reads as hero 1 rather than the nearest, 6. The counts clamp
// instead: -5 coins read as 0.
std::vector<FieldInfo> gameFields() {
    return {
        unused("playershearts", 3),
        whole("playerschosen", 1, 1, 6, OutOfRange::useDefault),
        whole("playerscoins", 0, 0, kMaxCount),
        whole("playersdiamonds", 0, 0, kMaxCount),
        whole("throwed", 10, 0, kMaxCount),
        whole("stars", 4, 0, kMaxCount),
        unused("playercompletedlevels", 0),
        // The run loads this level's file and uses nothing of it; a missing one is only logged.
        whole("playercurrentlevel", 1, 0, kInt32),
        text("besttime", ""),
        unused("besthours", 0),
        unused("bestminutes", 0),
        unused("bestseconds", 0),
        unused("bestmilliseconds", 0),
        unused("hardlevel", 1),
    };
}

std::vector<FieldInfo> checksFields() {
    return {
        unused("gdprcheckz2", 1),
        whole("musiconoff", 0, 0, 1),
        whole("soundsonoff", 0, 0, 1),
        whole("languagechosen", 0, 0, 2),
        // Any value other than 1 skips one showing of the daily wheel.
        whole("enablefortune", 1, -kInt32, kInt32),
        whole("keeptimefortune", 0, 0, kMaxClockSeconds),
        whole("howhard", 0, 0, 3),
    };
}

// enablefortune and keeptimefortune also exist in the checks record, where they are whole fields.
// Here their kind is number, so wholeField() on this record logs and returns 0 for them.
std::vector<FieldInfo> bossesFields() {
    return {
        unused("gamehardness", 1),
        unused("enablefortune", 0),
        unused("keeptimefortune", 0),
        list("mainbossesdata", std::vector<int64_t>(80, 0), 0, 1, "beaten"),
    };
}

// Every hero wears slot 1 and owns it, and nothing else.
std::vector<FieldInfo> wardrobeFields(RecordId id) {
    std::vector<FieldInfo> out;
    for (int hero = 1; hero <= 6; ++hero)
        out.push_back(whole(chosenKey(id, hero), 1, 1, kWardrobeSlots, OutOfRange::useDefault));
    // Index 0 is slot 1. Because an owned flag falls back to its own entry's default, a stored 2
    // reads as 1 for slot 1 and as 0 for any other slot.
    std::vector<int64_t> owned(kWardrobeSlots, 0);
    owned[0] = 1;
    for (int hero = 1; hero <= 6; ++hero)
        out.push_back(list(ownedKey(id, hero), owned, 0, 1, "isbought", OutOfRange::useDefault));
    return out;
}

std::vector<FieldInfo> extraFields() {
    std::vector<FieldInfo> out = {
        unused("enablefortunemenu", 0),
        whole("keeptimefortunemenu", 0, 0, kMaxClockSeconds),
    };
    numbered(out, "extra", 20, 0);
    return out;
}

// The list has no entry key, so its ten entries are bare numbers, unlike the bosses and wardrobe
// lists, whose entries are objects.
std::vector<FieldInfo> achievementsFields() {
    return {
        unused("achievesnumber", 200),
        unused("achievesCoins", 220),
        unused("achievesMeters", 1270),
        list("achievements", std::vector<int64_t>(10, 0), -kAnyWhole, kAnyWhole),
    };
}

std::vector<FieldInfo> levelFields() {
    std::vector<FieldInfo> out = {
        // Level select stores 1-18 and a win moves it on (to 19 after the last); a level that
        // cannot be read leads the run back to level select, so any level number is taken.
        whole("currentlevel", 1, 0, kInt32),
        whole("completedlevel", 0, 0, kLastLevel),
    };
    numbered(out, "aboutlevel", 10, 0);
    return out;
}

// The three wardrobe records share one layout; their field names come from chosenKey() and
// ownedKey(), which are given the id. An id outside the enumeration gets an empty table.
std::vector<FieldInfo> fieldsOf(RecordId id) {
    switch (id) {
        case RecordId::game: return gameFields();
        case RecordId::checks: return checksFields();
        case RecordId::bosses: return bossesFields();
        case RecordId::headItems:
        case RecordId::legsItems:
        case RecordId::topItems: return wardrobeFields(id);
        case RecordId::extra: return extraFields();
        case RecordId::achievements: return achievementsFields();
        case RecordId::level: return levelFields();
    }
    return {};
}

// A number as JSON: whole values stay whole in the file.
Record numberJson(double v) {
    // The size test comes before the cast because converting a double too large for int64_t is
    // undefined. So 3.0 is stored as 3, while 2.5 and an infinity stay doubles.
    if (v == std::floor(v) && std::abs(v) <= kAnyWhole) return static_cast<int64_t>(v);
    return v;
}

// A short picture of a stored value for the log: a long list or text is cut.
std::string shown(const Record& v) {
    // The replace handler matters: by default dump() throws on text that is not valid UTF-8, and a
    // stored value may hold such text. The cut leaves at most 40 bytes, 37 and the dots.
    std::string s = v.dump(-1, ' ', false, Record::error_handler_t::replace);
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
}

std::string where(RecordId id, std::string_view name) {
    return std::string("saves: ") + info(id).file + ": " + std::string(name);
}

// The outcome of reading one number against a field's kind and range.
struct Reading {
    // Can be used whether or not fault is set: it is the stored number, a bound or the default.
    double value;
    const char* fault = nullptr;  // why the stored value was not taken as it is
};

// Turns a stored value, or nullptr for an absent one, into a usable number. The kind is judged
// before the range, so 2.5 coins give the default 0 and are not rounded, while 2.0 counts as
// whole.
Reading readNumber(const FieldInfo& f, const Record* v) {
    if (!v) return {f.value, "is missing"};
    if (!v->is_number() || v->is_boolean()) return {f.value, "is not a number"};
    const double d = v->get<double>();
    // NaN must be caught before the range test: it compares false with both bounds, so a number
    // field would otherwise end up at its maximum.
    if (std::isnan(d)) return {f.value, "is not a number"};
    if (f.kind != FieldKind::number && d != std::floor(d)) return {f.value, "is not a whole number"};
    if (d >= f.min && d <= f.max) return {d};
    if (f.outOfRange == OutOfRange::useDefault) return {f.value, "is out of its range"};
    return {d < f.min ? f.min : f.max, "is out of its range"};
}

// The pointer leads into r and holds only while r lives unchanged. A stored null is found and
// returned, so it counts as a wrong kind and not as missing.
const Record* member(const Record& r, std::string_view name) {
    if (!r.is_object()) return nullptr;
    auto it = r.find(name);
    return it == r.end() ? nullptr : &*it;
}

// Logs the caller's mistake here, so the readers only have to return their empty value when they
// get nullptr.
const FieldInfo* fieldOfKind(RecordId id, std::string_view name, FieldKind kind) {
    const FieldInfo* f = field(id, name);
    if (f && f->kind == kind) return f;
    engine::log(where(id, name) + " is not a field of this kind in the record's table");
    return nullptr;
}

// One entry of a list: the number itself, or the number an object entry holds.
Reading readEntry(const FieldInfo& f, const Record& entry, int64_t fallback) {
    // Works on a copy of the field so that this entry's own default can stand in for value; the
    // range and the out-of-range rule carry over. With an entry key, an entry that is not an
    // object reads as missing.
    FieldInfo e = f;
    e.kind = FieldKind::whole;
    e.value = static_cast<double>(fallback);
    const Record* v = f.entryKey.empty() ? &entry : member(entry, f.entryKey);
    return readNumber(e, v);
}

}  // namespace

const std::vector<FieldInfo>& fields(RecordId id) {
    // Built once, on the first call, and never changed, so references from fields() and pointers
    // from field() stay valid. Each table sits at the numeric value of its id, which must
    // therefore run from 0 to 8.
    static const std::array<std::vector<FieldInfo>, 9> tables = [] {
        std::array<std::vector<FieldInfo>, 9> t;
        for (RecordId r : kAllRecords) t[static_cast<std::size_t>(r)] = fieldsOf(r);
        return t;
    }();
    return tables[static_cast<std::size_t>(id)];
}

const FieldInfo* field(RecordId id, std::string_view name) {
    for (const FieldInfo& f : fields(id))
        if (f.name == name) return &f;
    return nullptr;
}

Record defaultRecord(RecordId id) {
    Record r = Record::object();
    for (const FieldInfo& f : fields(id)) {
        switch (f.kind) {
            case FieldKind::whole:
            case FieldKind::number: r[f.name] = numberJson(f.value); break;
            case FieldKind::text: r[f.name] = f.text; break;
            case FieldKind::list: {
                Record l = Record::array();
                for (int64_t e : f.entries)
                    l.push_back(f.entryKey.empty() ? Record(e) : Record{{f.entryKey, e}});
                r[f.name] = std::move(l);
                break;
            }
        }
    }
    return r;
}

// An absent field gives its default without a log line; only a value that is present but refused
// is logged. The casts are exact because the tables keep whole fields well within 2^53.
int64_t wholeField(RecordId id, const Record& record, std::string_view name) {
    const FieldInfo* f = fieldOfKind(id, name, FieldKind::whole);
    if (!f) return 0;
    const Record* v = member(record, name);
    const Reading read = readNumber(*f, v);
    if (read.fault && v)
        engine::log(where(id, name) + " " + read.fault + " (" + shown(*v) + "); " +
                    std::to_string(static_cast<int64_t>(read.value)) + " is used");
    return static_cast<int64_t>(read.value);
}

// Takes only fields of kind number: asking for "stars", a whole field, logs and gives 0, not its
// default 4.
double numberField(RecordId id, const Record& record, std::string_view name) {
    const FieldInfo* f = fieldOfKind(id, name, FieldKind::number);
    if (!f) return 0;
    const Record* v = member(record, name);
    const Reading read = readNumber(*f, v);
    if (read.fault && v)
        engine::log(where(id, name) + " " + read.fault + " (" + shown(*v) + "); its default is used");
    return read.value;
}

std::string textField(RecordId id, const Record& record, std::string_view name) {
    const FieldInfo* f = fieldOfKind(id, name, FieldKind::text);
    if (!f) return "";
    const Record* v = member(record, name);
    // Any stored string is accepted, the empty one included, as text fields have no range.
    if (v && v->is_string()) return v->get<std::string>();
    if (v) engine::log(where(id, name) + " is not a text (" + shown(*v) + "); its default is used");
    return f->text;
}

std::vector<int64_t> listField(RecordId id, const Record& record, std::string_view name) {
    const FieldInfo* f = fieldOfKind(id, name, FieldKind::list);
    if (!f) return {};
    // Starting from the defaults fixes the length and leaves the right value wherever a stored
    // entry is absent.
    std::vector<int64_t> out = f->entries;
    const Record* v = member(record, name);
    if (!v) return out;
    if (!v->is_array()) {
        engine::log(where(id, name) + " is not a list (" + shown(*v) + "); its default is used");
        return out;
    }
    int faults = 0;
    // Runs over the default's length, so surplus stored entries are ignored. With 8 good
    // achievements stored, the last two stay 0 and faults is 2.
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i >= v->size()) {
            ++faults;
            continue;
        }
        const Reading read = readEntry(*f, (*v)[i], out[i]);
        if (read.fault) ++faults;
        out[i] = static_cast<int64_t>(read.value);
    }
    // The size is compared as well because surplus entries are not faults: 12 good entries where
    // 10 belong log one line with 0 faults.
    if (faults > 0 || v->size() != out.size())
        engine::log(where(id, name) + ": " + std::to_string(faults) + " of " + std::to_string(out.size()) +
                    " entries missing or damaged (" + std::to_string(v->size()) +
                    " stored); those read as their default or nearest value");
    return out;
}

// Changes the record in place and adds no absent field. It takes the new value from readNumber(),
// so a store and a read cannot disagree about a number out of range.
void keepInRange(RecordId id, Record& record) {
    if (!record.is_object()) return;
    // A number out of range takes what its read gives; any other value is left as it is.
    auto bring = [](const FieldInfo& f, Record& v) {
        if (!v.is_number() || v.is_boolean()) return;
        const double d = v.get<double>();
        // A fraction in a whole field is left alone even when it is also out of range, because it
        // is of the wrong kind; the readers give the default for it.
        if (std::isnan(d) || (f.kind != FieldKind::number && d != std::floor(d))) return;  // another kind
        if (d < f.min || d > f.max) v = numberJson(readNumber(f, &v).value);
    };
    for (const FieldInfo& f : fields(id)) {
        auto it = record.find(f.name);
        if (it == record.end()) continue;
        switch (f.kind) {
            case FieldKind::whole:
            case FieldKind::number: bring(f, *it); break;
            case FieldKind::text: break;
            case FieldKind::list: {
                if (!it->is_array()) break;
                FieldInfo entry = f;
                entry.kind = FieldKind::whole;
                // Covers every stored entry, also those past the default's length, which
                // listField() ignores; their default is taken as 0.
                for (std::size_t i = 0; i < it->size(); ++i) {
                    Record& e = (*it)[i];
                    entry.value = static_cast<double>(i < f.entries.size() ? f.entries[i] : 0);
                    if (f.entryKey.empty()) {
                        bring(entry, e);
                    } else if (e.is_object()) {
                        // Only the number under the entry key may change; other keys in the object
                        // stay.
                        auto held = e.find(f.entryKey);
                        if (held != e.end()) bring(entry, *held);
                    }
                }
                break;
            }
        }
    }
}

// Uses field() rather than fieldOfKind(), so an unknown name gives false without a log line.
bool fieldFits(RecordId id, const Record& record, std::string_view name) {
    const FieldInfo* f = field(id, name);
    const Record* v = member(record, name);
    if (!f || !v) return false;
    switch (f->kind) {
        case FieldKind::whole:
        case FieldKind::number: return !readNumber(*f, v).fault;
        case FieldKind::text: return v->is_string();
        case FieldKind::list:
            // Stricter than listField(): a list that is too long fails too, even if its first
            // entries are all good.
            if (!v->is_array() || v->size() != f->entries.size()) return false;
            for (std::size_t i = 0; i < v->size(); ++i)
                if (readEntry(*f, (*v)[i], f->entries[i]).fault) return false;
            return true;
    }
    return false;
}

}  // namespace game::data
