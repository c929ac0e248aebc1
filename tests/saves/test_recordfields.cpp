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
    std::vector<std::string> lines;
    LogLines() {
        engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogLines() { engine::setLogSink(nullptr); }
};

// A record holding only this field, or nothing when the value is absent.
Record with(const std::string& name, const std::optional<Record>& value) {
    Record r = Record::object();
    if (value) r[name] = *value;
    return r;
}

std::string shown(const std::optional<Record>& v) { return v ? v->dump() : "nothing"; }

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
        LogLines log;
        const Record stored = with(c.field, c.stored);
        const Record before = stored;
        EXPECT_EQ(data::wholeField(c.id, stored, c.field), c.reads);
        EXPECT_EQ(stored, before) << "reading changes nothing";
        ASSERT_EQ(log.lines.size(), c.logged ? 1u : 0u);
        if (c.logged) {
            EXPECT_NE(log.lines[0].find(c.field), std::string::npos) << log.lines[0];
        }
    }
}

}  // namespace
