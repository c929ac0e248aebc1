// Reading a save record's fields: what a damaged or edited value reads as, for each kind of
// field, and that the field tables and the defaults agree.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "data/recordfields.h"
#include "engine/log.h"

namespace {

namespace data = game::data;
using data::FieldKind;
using data::Record;
using data::RecordId;

// Every log line while it lives.
struct LogLines {
    // Filled by the sink while this object lives. A test that reuses one object over several cases
    // has to clear it between them, or it counts the lines of earlier cases too.
    std::vector<std::string> lines;
    LogLines() {
        // The sink holds this object's address, so the object has to stay where it was built: a
        // copy would leave the sink writing to the first one.
        engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    // Takes the sink away before `lines` is destroyed, so that no later log call reaches a dead
    // vector. The sink is one for the whole program, so two of these alive at once would not both
    // collect.
    ~LogLines() { engine::setLogSink(nullptr); }
};

// A record holding only this field, or nothing when the value is absent.
Record with(const std::string& name, const std::optional<Record>& value) {
    // Starts as an empty object, so an absent value gives a record without the field. That differs
    // from a stored null, which is a damaged value and gets logged.
    Record r = Record::object();
    if (value) r[name] = *value;
    return r;
}

std::string shown(const std::optional<Record>& v) { return v ? v->dump() : "nothing"; }

// Each row stores one value, reads it with wholeField, and checks both the result and whether a
// line was logged. A missing field reads as its default silently; a value that had to be replaced
// logs one line.
TEST(RecordFields, AWholeNumberOfTheWrongKindReadsAsItsDefaultAndOutOfRangeAsTheNearest) {
    const std::optional<Record> absent;
    struct Case {
        RecordId id;
        const char* field;
        std::optional<Record> stored;
        int64_t reads;
        bool logged;
    };
    const int64_t kMax = data::kMaxCount;
    // A number outside the range is moved to the nearest end: `musiconoff` 5 reads 1 and -1 reads
    // 0. A wrong type or a fraction gives the default instead, so `playercurrentlevel` 2.5 reads
    // 1, not 2.
    const Case cases[] = {
        {RecordId::game, "playerscoins", 12, 12, false},
        {RecordId::game, "playerscoins", 7.0, 7, false},  // written by hand as 7.0
        {RecordId::game, "playerscoins", absent, 0, false},
        {RecordId::game, "playerscoins", "abc", 0, true},
        {RecordId::game, "playerscoins", nullptr, 0, true},
        {RecordId::game, "playerscoins", Record::array(), 0, true},
        {RecordId::game, "playerscoins", Record::object(), 0, true},
        {RecordId::game, "playerscoins", true, 0, true},
        {RecordId::game, "playerscoins", 2.5, 0, true},
        {RecordId::game, "playerscoins", -5, 0, true},
        {RecordId::game, "playerscoins", 1e12, kMax, true},
        {RecordId::game, "playerscoins", 1e300, kMax, true},
        {RecordId::game, "playerscoins", std::numeric_limits<uint64_t>::max(), kMax, true},
        {RecordId::game, "throwed", "ten", 10, true},
        {RecordId::game, "stars", -1, 0, true},
        // A choice out of range is not another choice: it reads as the default.
        {RecordId::game, "playerschosen", 9, 1, true},
        {RecordId::game, "playerschosen", 0, 1, true},
        {RecordId::game, "playerschosen", 4, 4, false},
        {RecordId::topItems, "chosencompanionPindle", 21, 1, true},
        {RecordId::topItems, "chosencompanionPindle", 15, 15, false},
        {RecordId::checks, "musiconoff", 5, 1, true},
        {RecordId::checks, "musiconoff", -1, 0, true},
        {RecordId::checks, "languagechosen", 7, 2, true},
        {RecordId::checks, "enablefortune", 0, 0, false},  // any value other than 1 skips a wheel
        {RecordId::checks, "keeptimefortune", 1e30, data::kMaxClockSeconds, true},
        {RecordId::extra, "keeptimefortunemenu", -3600, 0, true},
        {RecordId::level, "currentlevel", 42, 42, false},  // no such level: the run goes back
        {RecordId::level, "currentlevel", -4, 0, true},
        {RecordId::level, "currentlevel", 1e10, 2'147'483'647, true},
        {RecordId::level, "currentlevel", "3", 1, true},
        {RecordId::level, "completedlevel", 99, 18, true},
        {RecordId::game, "playercurrentlevel", 2.5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " stored as " + shown(c.stored));
        // Made anew for each row, so the count below belongs to this row alone.
        LogLines log;
        const Record stored = with(c.field, c.stored);
        const Record before = stored;
        EXPECT_EQ(data::wholeField(c.id, stored, c.field), c.reads);
        EXPECT_EQ(stored, before) << "reading changes nothing";
        // ASSERT, since the next check reads lines[0]. A wrong count ends the whole test, and the
        // rows after it are not run.
        ASSERT_EQ(log.lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log.lines[0].find(c.field), std::string::npos) << log.lines[0];
        }
    }
}

TEST(RecordFields, TextNumberAndListFieldsReadAsTheirDefaultWhenDamaged) {
    LogLines log;
    // Text
    EXPECT_EQ(data::textField(RecordId::game, with("besttime", Record("1:02")), "besttime"), "1:02");
    // A number is not turned into text: 5 reads as the empty default, not "5".
    EXPECT_EQ(data::textField(RecordId::game, with("besttime", Record(5)), "besttime"), "");
    // Any number, fractions too
    EXPECT_EQ(data::numberField(RecordId::game, with("playershearts", Record(2.5)), "playershearts"), 2.5);
    EXPECT_EQ(data::numberField(RecordId::game, with("playershearts", Record("x")), "playershearts"), 3);
    // The two good reads, "1:02" and 2.5, log nothing; the lines come from 5 and "x".
    EXPECT_EQ(log.lines.size(), 2u) << "one line for each damaged field";

    // An owned list: slot 1 is owned by default and nothing else.
    const std::vector<int64_t> byDefault = [] {
        std::vector<int64_t> v(data::kWardrobeSlots, 0);
        v[0] = 1;
        return v;
    }();
    // Builds the full list of slots from pairs of index and value, with 0 elsewhere. Indexes count
    // from zero, so {0, 1} is slot 1.
    auto owned = [](std::vector<std::pair<std::size_t, int64_t>> set) {
        std::vector<int64_t> v(data::kWardrobeSlots, 0);
        for (auto [i, x] : set) v[i] = x;
        return v;
    };
    const std::string key = data::ownedKey(RecordId::legsItems, 3);
    Record longList = Record::array();
    // Odd indexes hold 1. Of the 25 entries, indexes 20 to 24 must be dropped, so the ones at 21
    // and 23 do not show in the result.
    for (int i = 0; i < 25; ++i) longList.push_back({{"isbought", i % 2}});
    struct Case {
        const char* what;
        Record stored;
        std::vector<int64_t> reads;
    };
    // Entries are repaired one by one, each from the default at its own index. In "damaged
    // entries", "yes" at index 0 becomes 1 because slot 1 is owned by default, while 5 at index 1
    // becomes 0. In "too short", the stored 0 at index 0 is valid, so it stands against the
    // default 1.
    const Case cases[] = {
        {"not a list", "abc", byDefault},
        {"an object", Record{{"isbought", 1}}, byDefault},
        {"too short", Record::array({{{"isbought", 0}}, {{"isbought", 1}}}), owned({{1, 1}})},
        {"empty", Record::array(), byDefault},
        {"entries that are not objects", Record::array({1, 1, 1}), byDefault},
        {"damaged entries",
         Record::array({{{"isbought", "yes"}},
                        {{"isbought", 5}},
                        {{"isbought", 1}},
                        {{"bought", 1}},
                        {{"isbought", 0.5}}}),
         owned({{0, 1}, {2, 1}})},
        {"too long: the first twenty count", longList,
         owned({{1, 1}, {3, 1}, {5, 1}, {7, 1}, {9, 1}, {11, 1}, {13, 1}, {15, 1}, {17, 1}, {19, 1}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.lines.clear();
        EXPECT_EQ(data::listField(RecordId::legsItems, with(key, c.stored), key), c.reads);
        // One line per list, however many of its entries were damaged.
        EXPECT_EQ(log.lines.size(), 1u);
    }
    // A list of plain numbers takes its entries as numbers.
    EXPECT_EQ(data::listField(RecordId::achievements, with("achievements", Record::array({4, "x", 2.5})),
                              "achievements"),
              (std::vector<int64_t>{4, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// fieldFits is stricter than the reading functions: a short list or an absent field can still be
// read, but does not fit.
TEST(RecordFields, AFieldFitsOnlyWhenItIsExactlyWhatTheTableAllows) {
    const std::string owned = data::ownedKey(RecordId::topItems, 1);
    Record good = data::defaultRecord(RecordId::topItems);
    struct Case {
        std::string field;
        std::optional<Record> stored;
        bool fits;
    };
    Record shortList = good[owned];
    // Removes the last entry, so the list differs from a fitting one only in its length.
    shortList.erase(shortList.size() - 1);
    Record badEntry = good[owned];
    // The length stays right; only the value 2 at index 3 is outside what an entry may hold.
    badEntry[3] = {{"isbought", 2}};
    const Case cases[] = {
        {owned, good[owned], true},         {owned, shortList, false},
        {owned, badEntry, false},           {owned, std::nullopt, false},
        {"chosencompanionBrek", 20, true},  {"chosencompanionBrek", 3.0, true},
        {"chosencompanionBrek", 21, false}, {"chosencompanionBrek", "3", false},
        {"nosuchfield", 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field + " = " + shown(c.stored));
        EXPECT_EQ(data::fieldFits(RecordId::topItems, with(c.field, c.stored), c.field), c.fits);
    }
}

// Every field of every record, given each wrong kind, reads as a value its table allows.
TEST(RecordFields, EveryFieldOfTheWrongKindReadsAsAnAllowedValue) {
    LogLines quiet;
    // Not each value is wrong for each kind: "abc" is good text, and 2.5 may be a good number. The
    // checks below therefore ask for an allowed result, not for the default.
    const Record wrong[] = {"abc", nullptr, Record::array(), Record::object(), 2.5, -7, 1e18, -1e300, true};
    for (RecordId id : data::kAllRecords) {
        const Record byDefault = data::defaultRecord(id);
        for (const data::FieldInfo& f : data::fields(id)) {
            // Ties the field table to defaultRecord: a range or list length changed in one and not
            // in the other fails here.
            EXPECT_TRUE(data::fieldFits(id, byDefault, f.name)) << f.name << ": its default fits";
            for (const Record& v : wrong) {
                SCOPED_TRACE(std::string(data::fileName(id)) + " " + f.name + " = " + v.dump());
                const Record r = with(f.name, v);
                switch (f.kind) {
                    case FieldKind::whole: {
                        // Turned into double to compare with the table's limits.
                        const auto x = static_cast<double>(data::wholeField(id, r, f.name));
                        EXPECT_TRUE(x >= f.min && x <= f.max);
                        break;
                    }
                    case FieldKind::number: {
                        const double x = data::numberField(id, r, f.name);
                        EXPECT_TRUE(x >= f.min && x <= f.max);
                        break;
                    }
                    case FieldKind::text:
                        // "abc" is the only string among the values, so it must come back
                        // unchanged; the others give the default text.
                        EXPECT_EQ(data::textField(id, r, f.name), v.is_string() ? "abc" : f.text);
                        break;
                    // The empty array is a list too, but with no entries of its own it must also
                    // read as the defaults.
                    case FieldKind::list: EXPECT_EQ(data::listField(id, r, f.name), f.entries); break;
                }
            }
        }
    }
}

}  // namespace
