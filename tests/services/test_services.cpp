// The game-services wrapper (start-up sync of the three wardrobe snapshots, cloud saves after a
// purchase) and the advertising wrapper (consent and advert requests), each over a scriptable
// fake of its client; and the stand-in clients the game runs with.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/gdata.h"
#include "data/records.h"
#include "engine/engine.h"
#include "engine/files.h"
#include "engine/savecodec.h"
#include "engine/services/adverts.h"
#include "engine/services/gameservices.h"
#include "engine/testing.h"
#include "gamefixture.h"
#include "globals.h"
#include "modules/audiomodule.h"
#include "modules/moduleadextra.h"
#include "modules/moduleads.h"
#include "modules/modulegpgs.h"

using namespace game;
using data::Record;
using data::RecordId;
using Lines = std::vector<std::string>;
namespace svc = engine::services;

namespace {

// ---- a scriptable game-services account ------------------------------------------------------

class FakeGames : public svc::GameServicesClient {
public:
    // Read when init is called, so a test must set it before the wrapper starts up.
    bool initFails = false;
    std::set<std::string> failOpen;            // names whose open reports an error
    std::map<std::string, std::string> cloud;  // snapshot name -> stored text
    Lines calls;                               // "init", "login", "open <name>", "save <name> <description>"

    // An open handle on one snapshot. It copies the stored text when it is made, and operator[]
    // creates an empty entry for a name the account has not seen, so a new snapshot reads as "".
    // setContents changes only this copy; the account sees the new text once save runs. The handle
    // refers back to the account, which owns it through open_.
    class Snap : public svc::Snapshot {
    public:
        Snap(FakeGames& account, std::string name) : account_(account), name_(std::move(name)) {
            text_ = account_.cloud[name_];
        }
        std::string contents() const override { return text_; }
        void setContents(const std::string& text) override { text_ = text; }
        // The cloud text and the call line are in place before this returns; only the listener's
        // answer waits for deliverLater. A test can therefore check a save in the same frame in
        // which the wrapper made it.
        void save(const std::string& description, svc::GameServicesListener listener) override {
            account_.cloud[name_] = text_;
            account_.calls.push_back("save " + name_ + " " + description);
            if (listener) svc::deliverLater([listener] { listener({}); });
        }

    private:
        FakeGames& account_;
        std::string name_, text_;
    };

    void init(svc::GameServicesListener listener) override {
        calls.push_back("init");
        // Copied to a local so that the deferred answer carries the value from the time of the
        // call and needs no pointer to the fake when it is delivered.
        const bool fails = initFails;
        svc::deliverLater([listener, fails] { listener({fails, ""}); });
    }
    // The listener is left unnamed and is never called. The tests that expect snapshots to be
    // opened after this login thereby also show that the sync does not wait for its answer.
    void login(bool userInitiated, svc::GameServicesListener) override {
        calls.push_back(userInitiated ? "login by the player" : "login");
    }
    // Success or failure is decided at the call, but the answer is delivered later. The create
    // flag only changes the recorded line: a missing name opens as an empty snapshot either way. A
    // failed open leaves snapshotId empty and stores no handle.
    void openSnapshot(const std::string& name, bool create, svc::SnapshotOpenListener listener) override {
        calls.push_back("open " + name + (create ? "" : " (no create)"));
        svc::SnapshotOpenEvent e;
        e.name = name;
        e.isError = failOpen.count(name) != 0;
        if (!e.isError) {
            e.snapshotId = "id-" + name;
            // Ids are built from the name, so opening "headitemsZN" again replaces the handle
            // under "id-headitemsZN" with one that reads the present cloud text. Without this a
            // second sync would work on the text of the first.
            open_[e.snapshotId] = std::make_shared<Snap>(*this, name);
        }
        svc::deliverLater([listener, e] { listener(e); });
    }
    // An id that was never handed out, such as the empty one from a failed open, gives nullptr.
    std::shared_ptr<svc::Snapshot> snapshot(const std::string& id) override {
        auto it = open_.find(id);
        return it == open_.end() ? nullptr : it->second;
    }
    // Picks the recorded lines that begin with "save ", in call order. The rfind with position 0
    // can match only at the start of a line, so it is a plain prefix test.
    Lines saves() const {
        Lines out;
        for (const auto& c : calls)
            if (c.rfind("save ", 0) == 0) out.push_back(c);
        return out;
    }

private:
    std::map<std::string, std::shared_ptr<Snap>> open_;
};

// A default record in which the hero also owns one slot and, if asked, wears it. Slots count from
// 1 and the list from 0, so slot 5 is entry 4. Equal arguments give equal records, which lets the
// tests use it both as input and as the expected result.
Record owning(RecordId kind, int hero, int slot, bool wear) {
    Record r = data::defaultRecord(kind);
    r[data::ownedKey(kind, hero)][static_cast<size_t>(slot - 1)]["isbought"] = 1;
    if (wear) r[data::chosenKey(kind, hero)] = slot;
    return r;
}

// The reading side of owning, with the same shift from slot to list entry.
bool owns(const Record& r, RecordId kind, int hero, int slot) {
    return r[data::ownedKey(kind, hero)][static_cast<size_t>(slot - 1)]["isbought"] == 1;
}

// The sound and services modules and the start-up's records, no more.
gametest::Options servicesGame() {
    gametest::Options o = gametest::Options::bare();
    o.registrations = registerSoundAndServices;
    o.bootstrap = true;
    return o;
}

// Runs the wrapper against the fake account. game_ has to be declared before h, because members
// are built in declaration order and h refers to the harness inside game_. The client is handed
// over through a free function and not through the fixture, so TearDown takes it away again before
// the game stops.
class GpgsTest : public ::testing::Test {
protected:
    gametest::GameFixture game_{servicesGame()};
    engine::Harness& h = *game_.h;
    std::shared_ptr<FakeGames> fake = std::make_shared<FakeGames>();

    void SetUp() override { setGameServicesClient(fake); }
    void TearDown() override {
        setGameServicesClient(nullptr);
        game_.stop();
    }
    std::shared_ptr<ModuleGpgs> wrapper() { return h->modules().require<ModuleGpgs>(ModuleGpgs::kName); }
    // The start-up's call, then enough frames for the 200 ms wait and every answer.
    void startUpSync() {
        // Zero lowers the guard that initializeGpgs raises to 1; with the guard up the call would
        // do nothing. Twenty frames are about 333 ms at 60 frames a second: one for the init
        // answer, twelve for the wait, and the rest for the opens and their answers.
        G().gpgsone = 0;
        wrapper()->initializeGpgs();
        h.step(20);
    }
    // A new start of the game: the wrapper is loaded afresh and the guard is down again.
    void restart() {
        // The cloud texts and the local record files are left alone, so this acts as the next
        // launch on the same device and account. The calls are cleared before the new sync, so
        // what is recorded afterwards belongs to this start only.
        h->modules().drop(ModuleGpgs::kName);
        fake->calls.clear();
        startUpSync();
    }
    // The raw text of the record's file, so a comparison also notices a rewrite that changes the
    // text but not the parsed values. It dereferences the result and so needs the file to exist,
    // which the bootstrap in servicesGame provides.
    static std::string file(RecordId id) { return *data::fetch(data::fileName(id)); }
    Record cloud(const char* name) { return Record::parse(fake->cloud[name]); }
};

TEST_F(GpgsTest, EmptyAccountReceivesTheLocalRecordsAndTheFilesStayAsTheyWere) {
    const std::string legs = file(RecordId::legsItems), head = file(RecordId::headItems),
                      top = file(RecordId::topItems);
    G().gpgsone = 0;
    wrapper()->initializeGpgs();
    // One frame delivers the answer to init, and the login follows from inside that answer.
    h.step(1);
    EXPECT_EQ(fake->calls, (Lines{"init", "login by the player"}));
    h.step(11);  // 200 ms after the answer
    // Twelve frames have passed since the call, but only eleven, about 183 ms, since the answer
    // that started the wait, so no snapshot may have been opened yet.
    EXPECT_EQ(fake->calls.size(), 2u) << "the snapshots are opened only after the wait";
    h.step(8);
    // All three opens go out before the first answer arrives, and each answer then causes its own
    // save. The comparison covers the order too, so a change in the order of the wardrobe layers
    // shows up here.
    EXPECT_EQ(fake->calls, (Lines{"init", "login by the player", "open legsitemsZN", "open headitemsZN",
                                  "open bodyitemsZN", "save legsitemsZN saved", "save headitemsZN saved",
                                  "save bodyitemsZN saved"}));
    EXPECT_EQ(cloud(kLegsSnapshot), data::read(RecordId::legsItems));
    EXPECT_EQ(cloud(kHeadSnapshot), data::read(RecordId::headItems));
    EXPECT_EQ(cloud(kBodySnapshot), data::read(RecordId::topItems));
    EXPECT_EQ(file(RecordId::legsItems), legs);
    EXPECT_EQ(file(RecordId::headItems), head);
    EXPECT_EQ(file(RecordId::topItems), top);
    EXPECT_EQ(G().gpgsone, 1);
}

TEST_F(GpgsTest, FilledAccountOnANewInstallationBecomesTheLocalRecordsChosenItemsIncluded) {
    // Each copy both owns and wears its slot. The local records are still the defaults, and that
    // is what lets the cloud's choices through; once a local record has been changed, its own
    // choices stay, as the offline purchase test shows.
    fake->cloud[kHeadSnapshot] = owning(RecordId::headItems, 2, 5, true).dump();
    fake->cloud[kBodySnapshot] = owning(RecordId::topItems, 6, 9, true).dump();
    fake->cloud[kLegsSnapshot] = owning(RecordId::legsItems, 1, 3, true).dump();
    startUpSync();
    EXPECT_EQ(data::read(RecordId::headItems), owning(RecordId::headItems, 2, 5, true));
    EXPECT_EQ(data::read(RecordId::topItems), owning(RecordId::topItems, 6, 9, true));
    EXPECT_EQ(data::read(RecordId::legsItems), owning(RecordId::legsItems, 1, 3, true));
    // The wrapper's copy in memory has to follow the file, so both are compared.
    EXPECT_EQ(wrapper()->cached(RecordId::headItems), owning(RecordId::headItems, 2, 5, true));
    EXPECT_EQ(fake->saves(), Lines{}) << "nothing new to send";
}

TEST_F(GpgsTest, AnUnusableSnapshotKeepsTheLocalRecordAndIsReplacedByIt) {
    // Differs from the default record and from the cloud copies below, which are mostly about hero
    // 1 and slot 2. If any part of a refused copy were merged, the comparison with this record
    // would fail.
    const Record mine = owning(RecordId::headItems, 4, 6, true);
    ASSERT_TRUE(data::write(RecordId::headItems, mine));
    const std::string chosen = data::chosenKey(RecordId::headItems, 1);
    const std::string owned = data::ownedKey(RecordId::headItems, 1);
    // Starts from a valid copy in which hero 1 owns and wears slot 2, then applies one change. The
    // change is then the only ground for refusing the copy.
    auto with = [&](const std::function<void(Record&)>& change) {
        Record r = owning(RecordId::headItems, 1, 2, true);
        change(r);
        return r.dump();
    };
    struct Case {
        const char* what;
        std::string text;
    };
    // The numeric cases sit right at the limits: a hero has 20 slots, so a choice of 0 or 21 and
    // lists of 19 or 21 entries are the nearest wrong values. Entry 1 of the list is slot 2, the
    // one being worn, so clearing its isbought makes the choice unowned.
    const Case cases[] = {
        {"not JSON", "{\"BrekChosenAccessoryBrek\": 1,"},
        {"a list", "[1, 2, 3]"},
        {"an empty object", "{}"},
        {"another record's keys", owning(RecordId::legsItems, 1, 2, true).dump()},
        {"a chosen slot 0", with([&](Record& r) { r[chosen] = 0; })},
        {"a chosen slot past the shop", with([&](Record& r) { r[chosen] = 21; })},
        {"a chosen slot as text", with([&](Record& r) { r[chosen] = "2"; })},
        {"a hero missing", with([&](Record& r) { r.erase(data::chosenKey(RecordId::headItems, 6)); })},
        {"nineteen slots", with([&](Record& r) { r[owned].erase(r[owned].size() - 1); })},
        {"twenty-one slots", with([&](Record& r) {
             // The added entry is well formed, so only the length of the list is wrong.
             r[owned].push_back({{"isbought", 1}});
         })},
        {"isbought 2", with([&](Record& r) { r[owned][3]["isbought"] = 2; })},
        {"isbought as text", with([&](Record& r) { r[owned][3]["isbought"] = "1"; })},
        {"a slot without isbought", with([&](Record& r) { r[owned][3] = Record::object(); })},
        {"wearing a slot it does not own", with([&](Record& r) { r[owned][1]["isbought"] = 0; })},
        {"wearing a slot the shop does not sell", with([&](Record& r) {
             // Entry 6 is slot 7. It is marked as bought so that the ownership rule is met and
             // only the shop's limit can refuse the choice.
             r[owned][6]["isbought"] = 1;
             r[chosen] = 7;  // the shop sells Brek six head items
         })},
    };
    for (const Case& c : cases) {
        // Each round uploads the local record, so the account is emptied first and then given the
        // next copy.
        fake->cloud.clear();
        fake->cloud[kHeadSnapshot] = c.text;
        restart();
        EXPECT_EQ(data::read(RecordId::headItems), mine) << c.what;
        EXPECT_EQ(cloud(kHeadSnapshot), mine) << c.what << ": counts as empty, so it is filled";
    }
}

// On a new installation the cloud copy's choices are worn, but only slots that the shop sells in
// that layer and that are owned: a copy wearing more is not taken, and neither is one that names
// a key twice (readers disagree on which one counts).
TEST_F(GpgsTest, AnUntouchedWardrobeTakesNoCloudCopyThatWearsWhatItDoesNotOwn) {
    const RecordId kind = RecordId::topItems;
    const std::string chosen = data::chosenKey(kind, 1), owned = data::ownedKey(kind, 1);
    // Unlike owning, this keeps the worn slot apart from the bought ones, so it can build copies
    // that wear something they do not own.
    auto wearing = [&](int slot, std::initializer_list<int> bought) {
        Record r = data::defaultRecord(kind);
        for (int b : bought) r[owned][static_cast<size_t>(b - 1)]["isbought"] = 1;
        r[chosen] = slot;
        return r.dump();
    };
    // Owns slot 5 and wears it; the same key again afterwards says slot 1.
    std::string twice = wearing(5, {1, 5});
    // Position 1 is just behind the opening brace, so the text names the key first with 1 and
    // later with 5. Hero 1 owns both slots, so whichever value a reader keeps would pass the
    // ownership rule, and only the repeated key can cause the refusal.
    twice.insert(1, "\"" + chosen + "\": 1, ");
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"slot 10, owning only slot 1", wearing(10, {1})},
        {"slot 20, owning only slot 1", wearing(20, {1})},
        {"slot 10, owned, past the shop's nine rows", wearing(10, {1, 10})},
        {"slot 9, not owned", wearing(9, {1})},
        {"the chosen key twice", twice},
    };
    const Record untouched = data::defaultRecord(kind);
    for (const Case& c : cases) {
        // Written afresh in each round: should a copy be taken by mistake, the failure stays in
        // its own case and the next one still starts from an untouched wardrobe.
        ASSERT_TRUE(data::write(kind, untouched));
        fake->cloud.clear();
        fake->cloud[kBodySnapshot] = c.text;
        restart();
        EXPECT_EQ(data::read(kind), untouched) << c.what;
        EXPECT_EQ(cloud(kBodySnapshot), untouched) << c.what << ": refused, so filled from here";
        // Asked directly as well, so the refusal is tied to the decoder and not only seen through
        // the result of the whole sync.
        EXPECT_FALSE(decodeSnapshot(kind, c.text)) << c.what;
    }
    // A copy that wears slot 9 and owns it is worn here.
    ASSERT_TRUE(data::write(kind, untouched));
    // Slot 9 is the last row the shop sells here, so this is the accepted side of the limit that
    // the slot 10 case tests from above.
    fake->cloud[kBodySnapshot] = wearing(9, {1, 9});
    restart();
    EXPECT_EQ(data::read(kind)[chosen], 9);

    // The merge itself never lets a hero wear what the merged record does not own or sell.
    Record past = Record::parse(wearing(20, {1}));
    // The merge is called directly because the decoder already refuses such a copy. An untouched
    // local record would take the cloud's choice of 20, but the merged record does not own it, so
    // the hero falls back to slot 1.
    EXPECT_EQ(mergeWardrobe(kind, untouched, past)[chosen], 1);
    Record mine = untouched;
    mine[chosen] = 4;  // a local record wearing an unowned slot
    // Here the local choice of 4 is the bad one: the merged record owns slots 1 and 2 from the
    // copy but not 4, so the choice falls back to 1 again.
    EXPECT_EQ(mergeWardrobe(kind, mine, Record::parse(wearing(1, {1, 2})))[chosen], 1);
}

// A cloud copy nested deeper than a save record may be is refused while it is read, before
// anything walks it (a copy, a comparison or a write of it would recurse that deep): the local
// record is kept and replaces it. At the records' own limit a copy is still read.
TEST_F(GpgsTest, ACloudCopyNestedTooDeepIsRefusedAndTheLocalRecordKept) {
    const RecordId kind = RecordId::topItems;
    const std::string owned = data::ownedKey(kind, 1);
    // The whole copy nests `depth` levels: the record, the owned list, the first entry, then
    // lists under an extra key of that entry.
    auto deepCopy = [&](int depth) {
        // The copy is put together as text, so the test itself never builds a nested record that
        // something would have to walk or free.
        std::string text = owning(kind, 1, 1, true).dump();
        // Three levels are already used by the record, the list and the entry. A depth of 5
        // therefore adds two lists, "[[]]". The depth must be at least 3.
        const std::string lists = std::string(depth - 3, '[') + std::string(depth - 3, ']');
        const std::string first = "{\"isbought\":1}";
        // The search starts at hero 1's owned list, because other heroes' lists may hold the same
        // entry text. The first match there is slot 1, which owning marked as bought.
        const std::size_t at = text.find(first, text.find("\"" + owned + "\""));
        text.replace(at, first.size(), "{\"isbought\":1,\"x\":" + lists + "}");
        return text;
    };
    // The copy at the limit has the same extra key as the refused ones. That it is read shows the
    // key itself does no harm and that depth alone decides below.
    ASSERT_TRUE(decodeSnapshot(kind, deepCopy(engine::kMaxRecordDepth))) << "as deep as a record may be";
    const Record mine = owning(kind, 2, 3, true);
    // One level past the limit pins the boundary; 100000 levels would put a recursive walk at risk
    // of running out of stack.
    for (int depth : {engine::kMaxRecordDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        const std::string text = deepCopy(depth);
        EXPECT_FALSE(decodeSnapshot(kind, text));
        ASSERT_TRUE(data::write(kind, mine));
        fake->cloud.clear();
        fake->cloud[kBodySnapshot] = text;
        restart();
        EXPECT_EQ(data::read(kind), mine);
        EXPECT_EQ(cloud(kBodySnapshot), mine) << "counts as empty, so it is filled from here";
    }
}

TEST_F(GpgsTest, APurchaseMadeOfflineSurvivesTheNextStart) {
    // Another device put hero 3's slot 4 in the cloud; here, offline, hero 1 bought slot 7.
    Record theirs = owning(RecordId::topItems, 3, 4, true);
    fake->cloud[kBodySnapshot] = theirs.dump();
    ASSERT_TRUE(data::write(RecordId::topItems, owning(RecordId::topItems, 1, 7, true)));

    // The local record is no longer a default one, so ownership is joined from both sides while
    // the choices come from this device. Hero 3 gains slot 4 but goes on wearing slot 1.
    restart();
    const Record local = data::read(RecordId::topItems);
    EXPECT_TRUE(owns(local, RecordId::topItems, 1, 7)) << "the offline purchase is kept";
    EXPECT_TRUE(owns(local, RecordId::topItems, 3, 4)) << "and the other device's too";
    EXPECT_EQ(local[data::chosenKey(RecordId::topItems, 1)], 7) << "this device's choices stay";
    EXPECT_EQ(local[data::chosenKey(RecordId::topItems, 3)], 1);
    EXPECT_EQ(cloud(kBodySnapshot), local) << "the merged record goes up";

    restart();  // the next start: nothing lost, nothing to send
    EXPECT_EQ(data::read(RecordId::topItems), local);
    EXPECT_EQ(fake->saves(), Lines{});
}

TEST_F(GpgsTest, APurchaseWritesOnlyItsOwnSnapshotOnceTheSyncHasFilledIt) {
    // The sync fills the three snapshots first. This matters because a purchase leaves an empty
    // snapshot alone, and the loop below would then record no save.
    startUpSync();
    struct Case {
        RecordId kind;
        // A pointer to member, so that one loop can run the three save methods, each with its own
        // record kind and snapshot.
        void (ModuleGpgs::*save)(const Record&);
        const char* snapshot;
    };
    const Case cases[] = {
        {RecordId::headItems, &ModuleGpgs::saveHeadItems, kHeadSnapshot},
        {RecordId::topItems, &ModuleGpgs::saveBodyItems, kBodySnapshot},
        {RecordId::legsItems, &ModuleGpgs::saveLegItems, kLegsSnapshot},
    };
    for (const Case& c : cases) {
        fake->calls.clear();
        const Record bought = owning(c.kind, 5, 4, true);
        ((*wrapper()).*c.save)(bought);
        // The open is answered in the next frame and the save follows at once, so two frames are
        // enough.
        h.step(2);
        // The whole call list is compared, so a touch on either of the other snapshots, or a
        // second init or login, would fail here.
        EXPECT_EQ(fake->calls,
                  (Lines{std::string("open ") + c.snapshot, std::string("save ") + c.snapshot + " saved"}));
        EXPECT_EQ(cloud(c.snapshot), bought);
    }
    // An empty snapshot is left for the start-up sync to fill.
    fake->cloud[kHeadSnapshot] = "";
    fake->calls.clear();
    wrapper()->saveHeadItems(owning(RecordId::headItems, 5, 3, true));
    h.step(2);
    EXPECT_EQ(fake->saves(), Lines{});
}

TEST_F(GpgsTest, ASecondInitializeDoesNothing) {
    startUpSync();
    fake->calls.clear();
    // The guard lives in the globals and not in the wrapper. It therefore holds both for a
    // repeated call on the same wrapper and for a newly loaded one, unlike in restart, which sets
    // gpgsone back to 0.
    wrapper()->initializeGpgs();
    h->modules().drop(ModuleGpgs::kName);  // a shop's fresh copy of the wrapper
    wrapper()->initializeGpgs();
    h.step(20);
    EXPECT_EQ(fake->calls, Lines{});
}

TEST_F(GpgsTest, WithoutAClientNothingHappens) {
    setGameServicesClient(nullptr);
    startUpSync();
    wrapper()->saveHeadItems(owning(RecordId::headItems, 2, 2, true));
    h.step(3);
    EXPECT_EQ(h->modules().require<data::GData>(data::GData::kName)->gpgs, nullptr);

    // A wrapper whose table lost its client saves nothing either.
    setGameServicesClient(fake);
    // The wrapper is loaded again with the client in place, and only then is the table's pointer
    // cleared. This covers a client that goes missing after loading, where the part above covers
    // one that was missing from the start.
    h->modules().drop(ModuleGpgs::kName);
    auto w = wrapper();
    h->modules().require<data::GData>(data::GData::kName)->gpgs.reset();
    w->saveHeadItems(owning(RecordId::headItems, 2, 2, true));
    h.step(3);
    // The fake's calls are not cleared anywhere in this test, so the empty list speaks for both
    // parts.
    EXPECT_EQ(fake->calls, Lines{});
}

TEST_F(GpgsTest, OneFailedOpenStillLetsTheOtherTwoSync) {
    // The head snapshot is the second of the three opens, so the test covers layers on both sides
    // of the failure.
    fake->failOpen = {kHeadSnapshot};
    startUpSync();
    EXPECT_EQ(fake->saves(), (Lines{"save legsitemsZN saved", "save bodyitemsZN saved"}));
}

TEST_F(GpgsTest, AFailedInitialisationEndsTheSync) {
    fake->initFails = true;
    startUpSync();
    // A failed init must lead to neither the login nor the opens, even after the frames in which
    // the wait would have run out.
    EXPECT_EQ(fake->calls, Lines{"init"});
}

// ---- the game-services stand-ins --------------------------------------------------------------

TEST(GameServicesStandIns, TheLocalAccountKeepsSnapshotsAsFilesAndAnswersOnTheNextFrame) {
    engine::Harness h;
    const std::filesystem::path folder = svc::localAccountFolder();
    EXPECT_EQ(folder.parent_path(), h.documents().parent_path()) << "beside the documents folder";
    EXPECT_NE(folder, h.documents());
    auto client = svc::newLocalAccountClient(folder);

    Lines heard;
    // This and the calls below are all made in one frame, before any answer. The answers must then
    // come in the order of the calls.
    client->init(
        [&](const svc::GameServicesEvent& e) { heard.push_back(e.isError ? "init failed" : "init"); });
    client->login(true, [&](const svc::GameServicesEvent& e) {
        heard.push_back(e.isError ? "login failed" : "login");
    });
    std::string id;
    client->openSnapshot("headitemsZN", true, [&](const svc::SnapshotOpenEvent& e) {
        heard.push_back(e.isError ? "open failed" : "open");
        id = e.snapshotId;
    });
    // A path upwards, a separator, an empty name and a space: the client turns a name into a file
    // name, so these must be answered with an error.
    for (const char* bad : {"../escape", "a/b", "", "x y"})
        client->openSnapshot(bad, true, [&](const svc::SnapshotOpenEvent& e) {
            heard.push_back(e.isError ? "refused" : "opened a bad name");
        });
    EXPECT_EQ(heard, Lines{}) << "nothing is answered from inside the call";
    h.step(1);
    EXPECT_EQ(heard, (Lines{"init", "login", "open", "refused", "refused", "refused", "refused"}));

    auto snap = client->snapshot(id);
    ASSERT_NE(snap, nullptr);
    EXPECT_EQ(snap->contents(), "");
    snap->setContents("{\"a\":1}");
    // No listener and no frame are needed, since the file is checked right after the call.
    snap->save("saved");
    EXPECT_EQ(engine::files::readText(folder / "headitemsZN.snapshot"), "{\"a\":1}");
    // "../escape" joined to the folder would have ended up beside it, so that is where the test
    // looks.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "escape.snapshot"));

    // A later open finds the saved text.
    auto again = svc::newLocalAccountClient(folder);
    // A second client on the same folder has nothing in memory, and create is false, so the text
    // can only come from the file.
    again->openSnapshot("headitemsZN", false, [&](const svc::SnapshotOpenEvent& e) { id = e.snapshotId; });
    h.step(1);
    EXPECT_EQ(again->snapshot(id)->contents(), "{\"a\":1}");
    // The test expects a new snapshot to be empty, so a file left behind would make the next run
    // fail.
    std::filesystem::remove_all(folder);
}

TEST(GameServicesStandIns, TheOfflineClientFailsToInitialise) {
    engine::Harness h;
    auto client = svc::newOfflineGameServicesClient();
    bool failed = false;
    client->init([&](const svc::GameServicesEvent& e) { failed = e.isError; });
    h.step(1);
    EXPECT_TRUE(failed);
}

// ---- a scriptable advertising network ---------------------------------------------------------

class FakeAds : public svc::AdvertisingClient {
public:
    std::string formStatus = "unavailable", status = "notRequired";
    std::set<std::string> loaded;
    Lines calls;
    svc::AdListener listener;

    // Calls the listener directly, so the wrapper's reaction is recorded before send returns. It
    // needs an earlier init, since calling an empty std::function throws.
    void send(const std::string& phase, const std::string& type = "") { listener({phase, type, false, ""}); }

    void init(svc::AdListener l, const std::string& appId) override {
        listener = std::move(l);
        calls.push_back("init " + appId);
    }
    void updateConsentInfo(bool underAge) override {
        calls.push_back(underAge ? "consent info, under age" : "consent info, not under age");
    }
    std::string consentFormStatus() const override { return formStatus; }
    std::string consentStatus() const override { return status; }
    void loadConsentForm() override { calls.push_back("load form"); }
    void showConsentForm() override { calls.push_back("show form"); }
    // Only recorded. It does not add to loaded, so isLoaded stays false until a test fills that
    // set itself.
    void load(const std::string& type, const std::string& unit, bool consent) override {
        calls.push_back("load " + type + " " + unit + (consent ? " consent" : " no consent"));
    }
    bool isLoaded(const std::string& type) const override { return loaded.count(type) != 0; }
    void show(const std::string& type) override { calls.push_back("show " + type); }
    void hide(const std::string& type) override { calls.push_back("hide " + type); }
};

class AdsTest : public ::testing::Test {
protected:
    gametest::GameFixture game_{servicesGame()};
    engine::Harness& h = *game_.h;
    std::shared_ptr<FakeAds> fake = std::make_shared<FakeAds>();

    void SetUp() override {
        setAdvertisingClient(fake);
        setAdsSettings({"app-1", "unit-full", "unit-reward"});
    }
    void TearDown() override {
        setAdvertisingClient(nullptr);
        game_.stop();
    }
    void initialise() {
        h->modules().require<ModuleAds>(ModuleAds::kName)->initializeAds();
        // Checked before the event is sent, because the wrapper must have called init and handed
        // over its listener by now.
        ASSERT_TRUE(fake->listener);
        fake->send("init");
    }
};

TEST_F(AdsTest, InitAsksForConsentInfoAndBothAdvertsAtOnce) {
    initialise();
    EXPECT_EQ(fake->calls,
              (Lines{"init app-1", "consent info, not under age", "load interstitial unit-full consent",
                     "load rewardedVideo unit-reward consent"}));
    // A second start of the wrapper does not initialise the client again.
    h->modules().drop(ModuleAds::kName);
    // Loading the wrapper again must not start the client twice: the count stays at the four calls
    // made above.
    h->modules().require<ModuleAds>(ModuleAds::kName)->initializeAds();
    EXPECT_EQ(fake->calls.size(), 4u);
}

TEST_F(AdsTest, TheConsentFormLoadsAfterOneSecondOnlyWhenAvailableAndRequired) {
    struct Case {
        const char* form;
        const char* status;
        bool loads;
    };
    const Case cases[] = {{"available", "required", true},
                          {"available", "obtained", false},
                          {"available", "notRequired", false},
                          {"unavailable", "required", false}};
    for (const Case& c : cases) {
        setAdvertisingClient(fake);
        fake->calls.clear();
        fake->formStatus = c.form;
        fake->status = c.status;
        initialise();
        fake->calls.clear();
        // At 60 frames a second, 59 frames are just short of one second and the next completes it.
        // This pins the delay from both sides.
        h.step(59);
        EXPECT_EQ(fake->calls, Lines{}) << c.form << " " << c.status;
        h.step(1);
        EXPECT_EQ(fake->calls, c.loads ? Lines{"load form"} : Lines{}) << c.form << " " << c.status;
    }
    fake->calls.clear();
    // The form status is still "unavailable" from the last case, so showing the form follows from
    // the loaded event alone.
    fake->send("loaded", "ump");
    EXPECT_EQ(fake->calls, Lines{"show form"});
    fake->calls.clear();
    fake->send("loaded", "interstitial");
    fake->send("failed", "rewardedVideo");
    EXPECT_EQ(fake->calls, Lines{}) << "other events do nothing";
}

TEST_F(AdsTest, DisplayedReloadsTheFullScreenAdvertAndTheRewardedVideoWhenItIsGone) {
    initialise();
    fake->calls.clear();
    // With a rewarded video still loaded, only the full-screen advert is fetched again. Once the
    // set is empty both are, and the full-screen one is reloaded even when it was the rewarded
    // video that was displayed.
    fake->loaded = {"rewardedVideo"};
    fake->send("displayed", "interstitial");
    EXPECT_EQ(fake->calls, Lines{"load interstitial unit-full consent"});
    fake->calls.clear();
    fake->loaded.clear();
    fake->send("displayed", "rewardedVideo");
    EXPECT_EQ(fake->calls,
              (Lines{"load interstitial unit-full consent", "load rewardedVideo unit-reward consent"}));
}

TEST_F(AdsTest, TheConsentFlagFollowsTheNetworksAnswer) {
    initialise();
    const std::map<std::string, std::string> flag = {{"obtained", "consent"},
                                                     {"notRequired", "consent"},
                                                     {"required", "no consent"},
                                                     {"unknown", "no consent"}};
    for (const auto& [status, expected] : flag) {
        // Changed after the wrapper has started, so the expected flag shows that the status is
        // asked again for each load and not remembered from the start.
        fake->status = status;
        fake->calls.clear();
        fake->send("displayed", "interstitial");
        // No rewarded video is loaded, so its own load follows as a second call; the first one is
        // the full-screen advert.
        EXPECT_EQ(fake->calls.at(0), "load interstitial unit-full " + expected) << status;
    }
}

TEST(AdsStandIn, InitialisesNeedsNoConsentUnlessAskedAndLoadsNothing) {
    engine::Harness h;
    for (bool ask : {false, true}) {
        auto client = svc::newStandInAdvertisingClient(ask);
        Lines heard;
        client->init([&](const svc::AdEvent& e) { heard.push_back(e.phase + " " + e.type); }, "app");
        EXPECT_EQ(heard, Lines{});
        h.step(1);
        // The event has no type, so only the separating space follows the phase.
        EXPECT_EQ(heard, Lines{"init "});
        client->updateConsentInfo(false);
        EXPECT_EQ(client->consentStatus(), ask ? "required" : "notRequired");
        EXPECT_EQ(client->consentFormStatus(), ask ? "available" : "unavailable");
        client->load("interstitial", "unit", true);
        h.step(1);
        EXPECT_EQ(heard.back(), "failed interstitial");
        EXPECT_FALSE(client->isLoaded("interstitial"));
        if (ask) {
            client->loadConsentForm();
            h.step(1);
            EXPECT_EQ(heard.back(), "loaded ump");
            client->showConsentForm();
            EXPECT_EQ(client->consentStatus(), "obtained");
        }
    }
}

// ---- the start-up's two steps and the cross-promotion box -------------------------------------

TEST(StartUpServices, AdvertsFirstThenTheGameServicesSyncWithItsGuardDown) {
    engine::Harness h;
    // There is no fixture here, so the test puts the globals, the modules and the records in place
    // itself. Both clients must also be set before the start-up call, which uses them straight
    // away.
    resetGlobals();
    registerSoundAndServices(h->modules());
    data::bootstrap(h->modules());
    auto ads = std::make_shared<FakeAds>();
    auto games = std::make_shared<FakeGames>();
    setAdvertisingClient(ads);
    setAdsSettings({"app-1", "unit-full", "unit-reward"});
    setGameServicesClient(games);
    G().gpgsone = 7;  // whatever it held: the start-up lowers it
    startAdsAndGameServices();
    EXPECT_EQ(ads->calls, Lines{"init app-1"});
    EXPECT_EQ(games->calls, Lines{"init"});
    // The start-up lowers the guard and the sync raises it again within the same call, so the 7
    // ends as 1 before any frame has run.
    EXPECT_EQ(G().gpgsone, 1);
    EXPECT_TRUE(h->modules().isLoaded(ModuleAds::kName));
    EXPECT_EQ(h->modules().require<data::GData>(data::GData::kName)->gpgs, games);
    h.step(20);
    EXPECT_EQ(games->saves().size(), 3u);
    setAdvertisingClient(nullptr);
    setGameServicesClient(nullptr);
    resetGlobals();
}

// The start-up over the clients the settings choose, as the game runs on these machines: with the
// local account the three records go up as snapshot files and a later purchase follows them;
// offline or with no account nothing goes anywhere; either way the local records stay as they
// were. The advertising stand-in needs no consent, or, when asked, has its form shown and
// answered at one second.
TEST(StartUpServices, RunsTheSameWithEachStandInTheSettingsChoose) {
    struct Case {
        const char* games;
        const char* consent;
        bool uploads;
        const char* consentAfter;
    };
    const Case cases[] = {{"local", "", true, "notRequired"},
                          {"offline", "form", false, "obtained"},
                          {"none", "", false, "notRequired"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.games);
        engine::Harness h;
        resetGlobals();
        registerSoundAndServices(h->modules());
        data::bootstrap(h->modules());
        // The settings are read from the environment when the two clients are made below, so the
        // variables have to be set first.
        setenv("ZINNOA_GAME_SERVICES", c.games, 1);
        setenv("ZINNOA_ADS_CONSENT", c.consent, 1);
        setGameServicesClient(svc::gameServicesFromSettings());
        setAdvertisingClient(svc::advertisingFromSettings());
        const std::filesystem::path folder = svc::localAccountFolder();
        // Snapshots left by an earlier run would otherwise be merged into the local records, or
        // make the offline cases look as if they had uploaded.
        std::filesystem::remove_all(folder);
        const RecordId wardrobe[] = {RecordId::legsItems, RecordId::headItems, RecordId::topItems};
        std::map<RecordId, std::string> before;
        for (RecordId id : wardrobe) before[id] = *data::fetch(data::fileName(id));

        startAdsAndGameServices();
        h.step(90);  // past the 200 ms sign-in wait and the consent form at one second
        for (RecordId id : wardrobe) {
            EXPECT_EQ(*data::fetch(data::fileName(id)), before[id]);
            const std::filesystem::path snap = folder / (std::string(snapshotName(id)) + ".snapshot");
            EXPECT_EQ(std::filesystem::exists(snap), c.uploads) << snapshotName(id);
            // Tested again before reading, so that a missing file is reported once, by the check
            // above, and not a second time as a parse error.
            if (c.uploads && std::filesystem::exists(snap)) {
                EXPECT_EQ(Record::parse(engine::files::readText(snap).value_or("")), data::read(id))
                    << snapshotName(id);
            }
        }
        ASSERT_TRUE(advertisingClient());
        EXPECT_EQ(advertisingClient()->consentStatus(), c.consentAfter);

        // A purchase afterwards: the cloud copy follows where there is one, and nothing fails.
        const Record bought = owning(RecordId::headItems, 3, 5, true);
        // The record is written before the save is asked for, so the local record and the cloud
        // copy can agree. The local account's snapshots were filled by the sync above, without
        // which the purchase would not be uploaded.
        ASSERT_TRUE(data::write(RecordId::headItems, bought));
        h->modules().require<ModuleGpgs>(ModuleGpgs::kName)->saveHeadItems(bought);
        h.step(5);
        const std::filesystem::path head = folder / (std::string(kHeadSnapshot) + ".snapshot");
        if (c.uploads) {
            EXPECT_EQ(Record::parse(engine::files::readText(head).value_or("")), bought);
        } else {
            // Checks the folder itself and not just the file: without a working account not even
            // the directory may be created.
            EXPECT_FALSE(std::filesystem::exists(folder));
        }

        std::filesystem::remove_all(folder);
        unsetenv("ZINNOA_GAME_SERVICES");
        unsetenv("ZINNOA_ADS_CONSENT");
        setAdvertisingClient(nullptr);
        setGameServicesClient(nullptr);
        resetGlobals();
    }
}

TEST(CrossPromotion, CountsDownAndClosesAndOpensOnlyAnHttpsLink) {
    engine::Harness h;
    registerSoundAndServices(h->modules());
    data::bootstrap(h->modules());
    auto promo = h->modules().require<ModuleAdExtra>(ModuleAdExtra::kName);
    Lines opened;
    // Collects the links in place of opening them, so the test can see which ones got through.
    promo->setLinkOpener([&](const std::string& link) { opened.push_back(link); });
    promo->showCountdownBox(2);
    ASSERT_TRUE(promo->isOpen());
    EXPECT_EQ(promo->secondsLeft(), 2);
    // Sixty frames are one second. The box goes from 2 to 1 here and closes when the second lot of
    // sixty brings it to the end.
    h.step(60);
    EXPECT_EQ(promo->secondsLeft(), 1);
    EXPECT_TRUE(promo->isOpen());
    h.step(60);
    EXPECT_FALSE(promo->isOpen());

    promo->showCountdownBox(5);
    auto icon = h.find("promoIcon");
    ASSERT_TRUE(icon);
    const engine::Vec2 c = engine::Harness::centreOf(*icon);
    // The link is changed while the box stays open, so it must be read at each tap. An empty link,
    // another scheme and plain http are refused in turn; the https one comes last, which shows
    // that the refused taps left the icon working.
    for (const char* link : {"", "javascript:alert(1)", "http://example.org/", "https://example.org/game"}) {
        setenv("ZINNOA_SIBLING_GAME_LINK", link, 1);
        h.tap(c.x, c.y);
    }
    unsetenv("ZINNOA_SIBLING_GAME_LINK");
    EXPECT_EQ(opened, Lines{"https://example.org/game"});
    promo->closeBox();
    EXPECT_FALSE(promo->isOpen());
}

}  // namespace
