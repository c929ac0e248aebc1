// The nine save records: the start-up bootstrap, reading, writing and the writer's round trip,
// in a documents folder of their own and with a pass phrase of the tests' own.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "data/recordfields.h"
#include "data/records.h"
#include "engine/files.h"
#include "engine/log.h"
#include "game/save_key.h"
#include "game/save_passphrase.h"
#include "savesfixture.h"

namespace {

using namespace savetests;

// Standard Base64 letters, up to two '=' at the end, and one line break after them.
bool isOneLineOfBase64(const std::string& text) {
    if (text.size() < 2 || text.back() != '\n') return false;
    const std::string body = text.substr(0, text.size() - 1);
    const size_t pad = body.find('=');
    if (pad != std::string::npos &&
        (body.size() - pad > 2 || body.find_first_not_of('=', pad) != std::string::npos))
        return false;
    return body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=") ==
           std::string::npos;
}

// Every key, at any depth, of a JSON value.
void collectKeys(const Record& v, std::set<std::string>& keys) {
    if (v.is_object())
        for (auto it = v.begin(); it != v.end(); ++it) {
            keys.insert(it.key());
            collectKeys(it.value(), keys);
        }
    if (v.is_array())
        for (const auto& e : v) collectKeys(e, keys);
}

TEST_F(Saves, FirstStartWritesExactlyTheNineFilesEachOneLineOfBase64HoldingItsDefault) {
    engine::ModuleCache cache;
    data::bootstrap(cache);
    EXPECT_EQ(filesInFolder(), kNineFiles);

    for (RecordId id : data::kAllRecords) {
        const std::string text = bytesOf(path(id));
        EXPECT_TRUE(isOneLineOfBase64(text)) << data::fileName(id);
        std::set<std::string> keys;
        collectKeys(data::defaultRecord(id), keys);
        for (const auto& key : keys)
            EXPECT_EQ(text.find(key), std::string::npos) << key << " readable in " << data::fileName(id);

        auto record = data::decode(text);
        ASSERT_TRUE(record) << data::fileName(id);
        EXPECT_EQ(*record, data::defaultRecord(id)) << data::fileName(id);
        // The default module's field holds the record as stored.
        auto module = cache.require<data::DefaultRecordModule>(data::info(id).module);
        ASSERT_TRUE(module);
        EXPECT_EQ(module->record(), *record);
    }
    // The checks record is made before the bosses default reads it.
    EXPECT_FALSE(logged("checksdata1.json is missing"));
}

TEST_F(Saves, ASecondStartChangesNoByteAndTakesTheStoredRecords) {
    bootstrap();
    Record game = data::read(RecordId::game);
    game["playerscoins"] = 42;
    game["extrafield"] = "kept";  // a field the default lacks stays
    data::saveAndReadBack(RecordId::game, game);
    const auto before = snapshot();

    engine::ModuleCache cache;
    data::bootstrap(cache);
    EXPECT_EQ(snapshot(), before);
    auto module = cache.require<data::DefaultRecordModule>("data.gamedata");
    EXPECT_EQ(module->record()["playerscoins"], 42);
    EXPECT_EQ(module->record()["extrafield"], "kept");
}

TEST_F(Saves, DeletingOneFileResetsOnlyThatRecord) {
    bootstrap();
    Record game = data::read(RecordId::game);
    game["playerscoins"] = 77;
    data::saveAndReadBack(RecordId::game, game);
    Record level = data::read(RecordId::level);
    level["currentlevel"] = 9;
    level["completedlevel"] = 8;
    data::saveAndReadBack(RecordId::level, level);
    auto before = snapshot();

    fs::remove(path(RecordId::level));
    bootstrap();

    EXPECT_EQ(data::read(RecordId::level), data::defaultRecord(RecordId::level));
    EXPECT_EQ(data::read(RecordId::game)["playerscoins"], 77);
    before.erase("leveldata1.json");
    auto after = snapshot();
    after.erase("leveldata1.json");
    EXPECT_EQ(after, before);
}

// Texts that are not a readable record, each as a file that exists.
std::vector<std::pair<std::string, std::string>> damagedTexts() {
    const std::string good = data::encode(Record{{"playerscoins", 5}});
    engine::SaveCodec other("test-only:another/phrase#27");
    return {
        {"truncated", good.substr(0, good.size() / 2)},
        {"not Base64", "%%% not base64 %%%"},
        {"another pass phrase", other.encode(Record{{"playerscoins", 5}})},
        {"empty", ""},
        {"not JSON", testCodec()->encipher("playerscoins=5")},
        {"not an object", testCodec()->encipher("[5]")},
    };
}

TEST_F(Saves, ADamagedFileIsSetAsideAndItsDefaultRestoredAtStartUp) {
    for (const auto& [what, text] : damagedTexts()) {
        SCOPED_TRACE(what);
        lines_.clear();
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        bootstrap();
        auto others = snapshot();
        ASSERT_TRUE(engine::files::writeTextAtomic(path(RecordId::checks), text));

        engine::ModuleCache cache;
        ASSERT_NO_THROW(data::bootstrap(cache));

        EXPECT_EQ(bytesOf(dir_ / "checksdata1.json.bad"), text);
        EXPECT_EQ(data::decode(bytesOf(path(RecordId::checks))), data::defaultRecord(RecordId::checks));
        EXPECT_EQ(cache.require<data::DefaultRecordModule>("data.checksdata")->record(),
                  data::defaultRecord(RecordId::checks));
        EXPECT_TRUE(logged("checksdata1.json could not be decoded"));
        EXPECT_TRUE(logged("checksdata1.json.bad"));
        auto now = snapshot();
        now.erase("checksdata1.json");
        now.erase("checksdata1.json.bad");
        others.erase("checksdata1.json");
        EXPECT_EQ(now, others) << "only the damaged record changes";
    }
}

// Each damaged copy is kept beside the others: the first as <name>.bad, then .bad.2, .bad.3...
TEST_F(Saves, ADamagedFileFoundLaterReadsAsItsDefaultAndEveryDamagedCopyIsKept) {
    bootstrap();
    std::vector<std::pair<std::string, std::string>> kept;
    for (const auto& [what, text] : damagedTexts()) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(engine::files::writeTextAtomic(path(RecordId::game), text));
        Record game;
        ASSERT_NO_THROW(game = data::read(RecordId::game));
        EXPECT_EQ(game, data::defaultRecord(RecordId::game));
        kept.emplace_back(
            kept.empty() ? "gamedata1.json.bad" : "gamedata1.json.bad." + std::to_string(kept.size() + 1),
            text);
        EXPECT_EQ(data::decode(bytesOf(path(RecordId::game))), data::defaultRecord(RecordId::game));
    }
    for (const auto& [name, text] : kept) EXPECT_EQ(bytesOf(dir_ / name), text) << name;
    EXPECT_EQ(filesInFolder().size(), kNineFiles.size() + kept.size());
}

TEST_F(Saves, AFileThatVanishedReadsAsItsDefaultUntilTheNextStore) {
    bootstrap();
    Record extra = data::read(RecordId::extra);
    extra["keeptimefortunemenu"] = 1700000000;
    data::saveAndReadBack(RecordId::extra, extra);
    data::flushStores();

    fs::remove(path(RecordId::extra));
    EXPECT_EQ(data::read(RecordId::extra), data::defaultRecord(RecordId::extra));
    EXPECT_FALSE(fs::exists(path(RecordId::extra)));

    extra["keeptimefortunemenu"] = 1700000100;
    data::saveAndReadBack(RecordId::extra, extra);
    EXPECT_EQ(extra["keeptimefortunemenu"], 1700000100);
    EXPECT_EQ(data::read(RecordId::extra)["keeptimefortunemenu"], 1700000100);
}

// Lets the next writes fail after `bytes` bytes, as a full disk would: the write stops midway.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit{bytes, old_.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST_F(Saves, AStoreThatFailsMidwayLeavesTheOldRecordReadable) {
    bootstrap();
    Record wardrobe = data::read(RecordId::topItems);
    wardrobe[data::chosenKey(RecordId::topItems, 2)] = 3;
    data::saveAndReadBack(RecordId::topItems, wardrobe);
    const std::string before = bytesOf(path(RecordId::topItems));

    Record changed = wardrobe;
    changed[data::chosenKey(RecordId::topItems, 2)] = 5;
    bool stored = true;
    {
        FileSizeLimit limit(before.size() / 2);
        stored = data::write(RecordId::topItems, changed);
        // write() keeps what is held as it was when the disk refuses.
        EXPECT_EQ(data::read(RecordId::topItems), wardrobe);
        // The round trip goes on with the writer's copy; the disk keeps the old record.
        Record copy = changed;
        data::saveAndReadBack(RecordId::topItems, copy);
        EXPECT_EQ(copy[data::chosenKey(RecordId::topItems, 2)], 5);
        data::flushStores();
    }
    EXPECT_FALSE(stored);
    EXPECT_NE(data::takeStorageProblem(), data::StorageProblem::none);
    EXPECT_EQ(bytesOf(path(RecordId::topItems)), before);
    EXPECT_EQ(data::decode(before), wardrobe);
    EXPECT_EQ(filesInFolder(), kNineFiles) << "no half-written file is left beside the records";
}

TEST_F(Saves, TheRoundTripKeepsTheEmptyBestTimeAndWholeNumbersWhole) {
    bootstrap();
    Record game = data::read(RecordId::game);
    game["playerscoins"] = game["playerscoins"].get<double>() + 3.0;  // arithmetic in doubles
    data::saveAndReadBack(RecordId::game, game);

    ASSERT_TRUE(game.contains("besttime"));
    EXPECT_TRUE(game["besttime"].is_string());
    EXPECT_EQ(game["besttime"], "");
    EXPECT_TRUE(game["playerscoins"].is_number_integer());
    EXPECT_EQ(game["playerscoins"], 3);
    auto plain = testCodec()->decipher(bytesOf(path(RecordId::game)));
    ASSERT_TRUE(plain);
    EXPECT_NE(plain->find("\"besttime\":\"\""), std::string::npos);
    EXPECT_NE(plain->find("\"playerscoins\":3,"), std::string::npos);
}

// A store never goes outside a field's range: a count at its cap that is raised once more (a
// coin picked up at 999,999,999) stays at the cap, in memory and in the file, both for the
// round trip and for a store that waits for the disk, and a later read finds nothing to mend.
// A number out of range takes what its read would give; a value of another kind, or a key the
// table does not name, is stored as it is.
TEST_F(Saves, AStoreNeverGoesOutsideAFieldsRange) {
    struct Case {
        const char* what;
        RecordId id;
        std::function<void(Record&)> change;
        std::function<Record(const Record&)> stored;  // what the store keeps of the value changed
    };
    const int64_t cap = data::kMaxCount;
    const std::string owned = data::ownedKey(RecordId::topItems, 2);
    const Case cases[] = {
        {"a coin past the cap", RecordId::game, [&](Record& r) { r["playerscoins"] = cap + 1; },
         [](const Record& r) { return r["playerscoins"]; }},
        {"a prize far past the cap, in doubles", RecordId::game,
         [&](Record& r) { r["playersdiamonds"] = static_cast<double>(cap) + 5e9; },
         [](const Record& r) { return r["playersdiamonds"]; }},
        {"a count below zero", RecordId::game, [](Record& r) { r["throwed"] = -1; },
         [](const Record& r) { return r["throwed"]; }},
        {"a hero past the last one: a choice takes its default", RecordId::game,
         [](Record& r) { r["playerschosen"] = 7; }, [](const Record& r) { return r["playerschosen"]; }},
        {"a level past the last one completed", RecordId::level, [](Record& r) { r["completedlevel"] = 19; },
         [](const Record& r) { return r["completedlevel"]; }},
        {"an owned flag of 2 in a list of objects", RecordId::topItems,
         [&](Record& r) { r[owned][4]["isbought"] = 2; }, [&](const Record& r) { return r[owned][4]; }},
        {"a list of numbers", RecordId::achievements, [](Record& r) { r["achievements"][0] = 1e300; },
         [](const Record& r) { return r["achievements"][0]; }},
        {"a text where a count belongs stays a text", RecordId::game, [](Record& r) { r["stars"] = "many"; },
         [](const Record& r) { return r["stars"]; }},
        {"a fraction where a count belongs stays as it is", RecordId::game,
         [&](Record& r) { r["stars"] = 2e9 + 0.5; }, [](const Record& r) { return r["stars"]; }},
        {"a key of no field stays", RecordId::game, [&](Record& r) { r["notafield"] = cap * 10; },
         [](const Record& r) { return r["notafield"]; }},
    };
    const Record expected[] = {cap, cap, 0, 1, 18, {{"isbought", 0}}, 9'007'199'254'740'992, "many", 2e9 + 0.5,
                               cap * 10};
    bootstrap();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        for (bool waits : {false, true}) {
            Record r = data::defaultRecord(c.id);
            ASSERT_TRUE(data::write(c.id, r));
            c.change(r);
            if (waits) {
                EXPECT_TRUE(data::write(c.id, r));
            } else {
                data::saveAndReadBack(c.id, r);
                EXPECT_EQ(c.stored(r), expected[i]) << "the copy read back";
            }
            EXPECT_EQ(c.stored(data::read(c.id)), expected[i]) << "held";
            data::flushStores();
            const std::optional<Record> file = data::decode(bytesOf(path(c.id)));
            ASSERT_TRUE(file);
            EXPECT_EQ(c.stored(*file), expected[i]) << "on disk";
        }
    }
    // Raised at its cap by the game's own reader, the count reads back with no line about it.
    Record game = data::read(RecordId::game);
    game["playerscoins"] = cap;
    data::saveAndReadBack(RecordId::game, game);
    lines_.clear();
    game["playerscoins"] = data::wholeField(RecordId::game, game, "playerscoins") + 1;
    data::saveAndReadBack(RecordId::game, game);
    EXPECT_EQ(data::wholeField(RecordId::game, data::read(RecordId::game), "playerscoins"), cap);
    EXPECT_EQ(lines_, std::vector<std::string>{});
}

TEST_F(Saves, UpdateSeesWhatAnotherModuleStoredSinceTheCopyWasMade) {
    bootstrap();
    Record sceneCopy = data::read(RecordId::game);  // loaded by the run scene
    Record wheelCopy = data::read(RecordId::game);  // loaded by a wheel
    wheelCopy["playerscoins"] = 150;
    data::saveAndReadBack(RecordId::game, wheelCopy);

    data::update(RecordId::game, sceneCopy,
                 [](Record& r) { r["playerscoins"] = r["playerscoins"].get<int>() + 1; });
    EXPECT_EQ(sceneCopy["playerscoins"], 151);
    EXPECT_EQ(data::read(RecordId::game)["playerscoins"], 151);
}

// A win on the last level stores currentlevel 19 beside completedlevel 18 (the won screen that
// writes them is tested with the screen): the file holds them, and a later start reads them back
// as stored, with no byte changed, nothing set aside and no field taken for out of its range.
TEST_F(Saves, AWinOnTheLastLevelIsKeptAsStored) {
    bootstrap();
    Record level = data::read(RecordId::level);
    level["currentlevel"] = 19;
    level["completedlevel"] = 18;
    data::saveAndReadBack(RecordId::level, level);
    data::flushStores();
    const auto onDisk = data::decode(bytesOf(path(RecordId::level)));
    ASSERT_TRUE(onDisk);
    EXPECT_EQ((*onDisk)["currentlevel"], 19);
    EXPECT_EQ((*onDisk)["completedlevel"], 18);
    const auto before = snapshot();

    bootstrap();  // the next start
    EXPECT_EQ(snapshot(), before);
    const Record again = data::read(RecordId::level);
    EXPECT_EQ(data::wholeField(RecordId::level, again, "currentlevel"), 19);
    EXPECT_EQ(data::wholeField(RecordId::level, again, "completedlevel"), 18);
    EXPECT_FALSE(logged("range"));
}

TEST_F(Saves, StoreTakesOnlyBareFileNames) {
    EXPECT_FALSE(data::store("x", "../escape.json"));
    EXPECT_FALSE(data::store("x", "sub/file.json"));
    EXPECT_FALSE(data::fetch("../escape.json"));
    EXPECT_FALSE(fs::exists(dir_.parent_path() / "escape.json"));
    EXPECT_TRUE(data::store("plain text", "note.json"));
    EXPECT_EQ(data::fetch("note.json"), "plain text");
}

TEST(SaveDefaults, HoldTheValuesAFirstStartBeginsWith) {
    EXPECT_EQ(data::defaultRecord(RecordId::game), Record::parse(R"({
        "playershearts": 3, "playerschosen": 1, "playerscoins": 0, "playersdiamonds": 0,
        "throwed": 10, "stars": 4, "playercompletedlevels": 0, "playercurrentlevel": 1,
        "besttime": "", "besthours": 0, "bestminutes": 0, "bestseconds": 0,
        "bestmilliseconds": 0, "hardlevel": 1})"));
    EXPECT_EQ(data::defaultRecord(RecordId::checks), Record::parse(R"({
        "gdprcheckz2": 1, "musiconoff": 0, "soundsonoff": 0, "languagechosen": 0,
        "enablefortune": 1, "keeptimefortune": 0, "howhard": 0})"));
    EXPECT_EQ(data::defaultRecord(RecordId::achievements), Record::parse(R"({
        "achievesnumber": 200, "achievesCoins": 220, "achievesMeters": 1270,
        "achievements": [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]})"));

    Record bosses = data::defaultRecord(RecordId::bosses);
    EXPECT_EQ(bosses.size(), 4u);
    EXPECT_EQ(bosses["gamehardness"], 1);
    EXPECT_EQ(bosses["enablefortune"], 0);
    EXPECT_EQ(bosses["keeptimefortune"], 0);
    ASSERT_EQ(bosses["mainbossesdata"].size(), 80u);
    for (const auto& b : bosses["mainbossesdata"]) EXPECT_EQ(b, Record({{"beaten", 0}}));

    Record extra = data::defaultRecord(RecordId::extra);
    EXPECT_EQ(extra.size(), 22u);
    EXPECT_EQ(extra["enablefortunemenu"], 0);
    EXPECT_EQ(extra["keeptimefortunemenu"], 0);
    EXPECT_EQ(extra["extra1"], 0);
    EXPECT_EQ(extra["extra20"], 0);

    Record level = data::defaultRecord(RecordId::level);
    EXPECT_EQ(level.size(), 12u);
    EXPECT_EQ(level["currentlevel"], 1);
    EXPECT_EQ(level["completedlevel"], 0);
    EXPECT_EQ(level["aboutlevel10"], 0);
}

TEST(SaveDefaults, EveryHeroWearsAndOwnsSlotOneOfEveryLayer) {
    struct Family {
        RecordId id;
        const char* chosenTalvo;
        const char* ownedTalvo;
    } families[] = {
        {RecordId::topItems, "chosencompanionTalvo", "maincompanionsdataTalvo"},
        {RecordId::headItems, "BrekChosenAccessoryTalvo", "brekacceTalvo"},
        {RecordId::legsItems, "thechosenlegTalvo", "thelegisTalvo"},
    };
    for (const auto& f : families) {
        EXPECT_EQ(data::chosenKey(f.id, 2), f.chosenTalvo);
        EXPECT_EQ(data::ownedKey(f.id, 2), f.ownedTalvo);
        Record r = data::defaultRecord(f.id);
        EXPECT_EQ(r.size(), 12u);
        for (int hero = 1; hero <= 6; ++hero) {
            EXPECT_EQ(r[data::chosenKey(f.id, hero)], 1);
            const Record& owned = r[data::ownedKey(f.id, hero)];
            ASSERT_EQ(owned.size(), 20u);
            for (int slot = 1; slot <= 20; ++slot)
                EXPECT_EQ(owned[slot - 1], Record({{"isbought", slot == 1 ? 1 : 0}}))
                    << data::ownedKey(f.id, hero) << " slot " << slot;
        }
    }
}

// The game holds the key the build derived; it is the one the pass phrase gives, so saves written
// when every start derived it still read.
TEST(SaveKey, IsTheOneTheBuildsPassPhraseGives) {
    const std::string phrase(game::build::kSavePassphrase, game::build::kSavePassphraseLength);
    EXPECT_EQ(engine::SaveCodec::deriveKey(phrase), game::build::kSaveKey);
    const engine::SaveCodec fromPhrase(phrase);
    data::setSaveCodec(nullptr);
    auto back = data::decode(fromPhrase.encode(Record{{"playerscoins", 99750}}));
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["playerscoins"], 99750);
}

// The build's pass phrase is in no file that git tracks and in no log line.
TEST_F(Saves, TheBuildsPassPhraseIsInNoTrackedFileAndNoLogLine) {
    const std::string phrase(game::build::kSavePassphrase, game::build::kSavePassphraseLength);
    ASSERT_EQ(phrase.size(), 27u);

    data::setSaveCodec(nullptr);  // the build's codec, as the game uses it
    bootstrap();
    ASSERT_TRUE(engine::files::writeTextAtomic(path(RecordId::game), "damaged"));
    (void)data::read(RecordId::game);
    for (const auto& line : lines_) EXPECT_EQ(line.find(phrase), std::string::npos) << line;

    std::FILE* git = popen("git -C '" ZINNOA_SOURCE_DIR "' ls-files -z 2>/dev/null", "r");
    ASSERT_NE(git, nullptr);
    std::string list;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, git)) > 0) list.append(buf, n);
    int status = pclose(git);
    if (status != 0 || list.empty()) GTEST_SKIP() << "the source folder is not a git work tree";

    size_t checked = 0;
    for (size_t start = 0, end; start < list.size(); start = end + 1) {
        end = list.find('\0', start);
        if (end == std::string::npos) end = list.size();
        const std::string file = list.substr(start, end - start);
        auto text = engine::files::readText(fs::path(ZINNOA_SOURCE_DIR) / file);
        if (!text) continue;  // deleted in the work tree
        ++checked;
        EXPECT_EQ(text->find(phrase), std::string::npos) << file << " holds the save pass phrase";
    }
    EXPECT_GT(checked, 0u);
}

}  // namespace
