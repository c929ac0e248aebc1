#pragma once
// What each field of the nine save records holds: its kind, its default and the values it may
// take, one table per record; and the one way the game reads a field out of a record copy.
//
// A save file is outside input: a save editor can put text where a number belongs, a fraction
// where a whole number belongs, or a list that is too short. Every reader goes through the
// functions below, which never throw:
//   - a field that is missing, or of the wrong kind (text, null, a list or object where a number
//     belongs, a fraction in a whole-number field), reads as its default;
//   - a number outside its range reads as the nearest value in range, or as its default for the
//     fields that name a choice (the hero, a wardrobe slot, an owned flag), where the nearest
//     value would be a different choice than the one the player made;
//   - each such read writes one log line naming the record and the field.
// Reading changes nothing: the copy and the file stay as they are until a writer stores them.
//
//   const data::Record game = data::read(data::RecordId::game);
//   const int64_t coins = data::wholeField(data::RecordId::game, game, "playerscoins");
//   const bool owned = data::listField(data::RecordId::topItems, top, data::ownedKey(...))[k - 1] == 1;
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.h"

namespace game::data {

enum class FieldKind {
    whole,   // a whole number
    number,  // any finite number
    text,
    list,  // a list of whole numbers, or of objects that each hold one whole number
};

// What a number outside its range reads as.
enum class OutOfRange { nearest, useDefault };

struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::whole;
    double value = 0;         // the default of a whole or number field
    double min = 0, max = 0;  // its range; for a list, the range of every entry
    OutOfRange outOfRange = OutOfRange::nearest;
    std::string text;              // the default of a text field
    std::vector<int64_t> entries;  // the default of a list, entry by entry (also its length)
    std::string entryKey;          // a list of objects: the number each entry holds ("isbought")
};

// The largest count of coins, diamonds, throwables or stars: far beyond what play can reach,
// small enough that a prize or a price added to it stays a plain int.
inline constexpr int64_t kMaxCount = 999'999'999;
// Seconds of the system clock up to the year 9999.
inline constexpr int64_t kMaxClockSeconds = 253'402'300'799;

// The fields of one record, in the order of its default.
const std::vector<FieldInfo>& fields(RecordId id);
// The field of that name, or nullptr when the record has none.
const FieldInfo* field(RecordId id, std::string_view name);

// ---- Reading a field of a record copy (the rules at the top). Asking for a field that the
// record's table does not have, or of another kind, is a programming fault: it reads as 0, ""
// or an empty list and logs.
int64_t wholeField(RecordId id, const Record& record, std::string_view name);
double numberField(RecordId id, const Record& record, std::string_view name);
std::string textField(RecordId id, const Record& record, std::string_view name);
// Always as long as the default list: missing entries, and entries that are not a number (or
// not an object holding the entry key) read as their default; numbers out of range as above.
std::vector<int64_t> listField(RecordId id, const Record& record, std::string_view name);

// ---- Storing. Every number of a field (or a list entry) that lies outside its range becomes
// what a read of it gives (the nearest value, or the default of a choice), so that a store never
// goes outside a field's range: a count at its cap stays at its cap when one more is added.
// Nothing else changes: values of the wrong kind, keys the table does not name and everything
// in range stay as they are. Nothing is logged. The store calls it on every record it keeps.
void keepInRange(RecordId id, Record& record);

// True when the stored value is exactly what the table allows: present, of its kind, in range,
// and for a list exactly its length with every entry good. Nothing is logged.
bool fieldFits(RecordId id, const Record& record, std::string_view name);

}  // namespace game::data
