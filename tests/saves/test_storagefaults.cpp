// Save files attacked and storage that fails, on the real files of a documents folder: a file
// that cannot be read is never written over, a FIFO, a device or an oversized file is never
// read, a read-only or full folder leaves play going from memory, a killed store leaves no torn
// file, and deep nesting is refused without a crash.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/files.h"
#include "engine/savecodec.h"
#include "savesfixture.h"

extern char** environ;

namespace {

using namespace savetests;
namespace files = engine::files;

// A read or write fault on the files named, as a failing system call gives it.
class Faults {
public:
    Faults(files::FileOp op, int error, std::function<bool(const fs::path&)> which = {}) {
        files::setFaultInjector(
            [=](files::FileOp o, const fs::path& p) { return o == op && (!which || which(p)) ? error : 0; });
    }
    ~Faults() { files::setFaultInjector(nullptr); }
};

bool isGameFile(const fs::path& p) { return p.filename() == "gamedata1.json"; }

long long coins(const Record& r) { return r.value("playerscoins", -1LL); }

class StorageFaults : public Saves {
protected:
    // A first start, then a player who has earned coins.
    void startWithCoins(long long n) {
        bootstrap();
        Record game = data::read(RecordId::game);
        game["playerscoins"] = n;
        ASSERT_TRUE(data::write(RecordId::game, game));
        (void)data::takeStorageProblem();
    }
    Record startAgain() {
        engine::ModuleCache cache;
        data::bootstrap(cache);
        return cache.require<data::DefaultRecordModule>("data.gamedata")->record();
    }
};

// What may stand where a save goes. `kept`: it exists but cannot be read, so it stays exactly
// as it is; otherwise it is damaged and set aside whole.
struct InPlace {
    const char* what;
    std::function<void(const fs::path&)> make;  // makes it over the saved file
    bool kept;
};

TEST_F(StorageFaults, WhatCannotBeReadIsNeverWrittenOverNorMovedAndThePlayerIsTold) {
    std::unique_ptr<Faults> eio;
    const InPlace cases[] = {
        {"a read that fails with EIO",
         [&](const fs::path&) { eio = std::make_unique<Faults>(files::FileOp::read, EIO, isGameFile); },
         true},
        {"a folder",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_directories(p / "keep");
         },
         true},
        {"a FIFO",
         [](const fs::path& p) {
             fs::remove(p);
             ASSERT_EQ(mkfifo(p.c_str(), 0600), 0);
         },
         true},
        {"a link to /dev/zero",
         [](const fs::path& p) {
             fs::remove(p);
             fs::create_symlink("/dev/zero", p);
         },
         true},
        {"a file of 2 MiB",
         [](const fs::path& p) { ASSERT_TRUE(files::writeTextAtomic(p, std::string(2u << 20, 'A'))); },
         false},
    };
    for (const InPlace& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        startWithCoins(99750);
        const fs::path file = path(RecordId::game);
        c.make(file);
        const auto before = fs::symlink_status(file).type();
        const std::string bytes = fs::is_regular_file(fs::symlink_status(file)) ? bytesOf(file) : "";

        // The start goes on with the default in memory, and the coins of a run are counted.
        EXPECT_EQ(coins(startAgain()), 0);
        Record game;
        data::update(RecordId::game, game, [](Record& r) { r["playerscoins"] = coins(r) + 1; });
        EXPECT_EQ(coins(game), 1);
        EXPECT_EQ(data::write(RecordId::game, game), !c.kept) << "only a file set aside is replaced";
        data::flushStores();
        EXPECT_EQ(data::takeStorageProblem(),
                  c.kept ? data::StorageProblem::unreadable : data::StorageProblem::none);

        if (c.kept) {
            EXPECT_EQ(fs::symlink_status(file).type(), before) << "nothing was stored in its place";
            if (!bytes.empty()) {
                EXPECT_EQ(bytesOf(file), bytes);
            }
            EXPECT_FALSE(fs::exists(dir_ / "gamedata1.json.bad")) << "nor was it moved";
            eio.reset();
            if (before == fs::file_type::regular) {
                EXPECT_EQ(coins(startAgain()), 99750) << "readable again: all there";
            }
        } else {
            EXPECT_EQ(fs::file_size(dir_ / "gamedata1.json.bad"), 2u << 20) << "set aside whole";
            EXPECT_EQ(coins(*data::decode(bytesOf(file))), 1);
        }
    }
}

TEST_F(StorageFaults, ReadFaultsDuringPlayLoseNoCoin) {
    startWithCoins(99750);
    {
        // Every read of the game file fails while the coins of a level are picked up.
        Faults eio(files::FileOp::read, EIO, isGameFile);
        for (int i = 0; i < 32; ++i) {
            Record game;
            data::update(RecordId::game, game, [](Record& r) { r["playerscoins"] = coins(r) + 1; });
        }
        data::flushStores();
    }
    EXPECT_EQ(data::takeStorageProblem(), data::StorageProblem::none);
    EXPECT_EQ(coins(startAgain()), 99750 + 32);
    EXPECT_FALSE(fs::exists(dir_ / "gamedata1.json.bad"));
}

TEST_F(StorageFaults, AFullOrReadOnlyFolderStartsAndPlayGoesOnFromMemory) {
    struct Case {
        const char* what;
        int error;
        data::StorageProblem told;
    } cases[] = {
        {"full", ENOSPC, data::StorageProblem::full},
        {"read-only file system", EROFS, data::StorageProblem::readOnly},
        {"no write permission", EACCES, data::StorageProblem::readOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        {
            Faults refused(files::FileOp::write, c.error);
            EXPECT_EQ(coins(startAgain()), 0);
            EXPECT_EQ(data::takeStorageProblem(), c.told) << "known before the first frame";
            EXPECT_TRUE(filesInFolder().empty());

            // Level select stores the pick and the run reads it back: the level starts.
            Record level = data::read(RecordId::level);
            level["currentlevel"] = 7;
            data::saveAndReadBack(RecordId::level, level);
            EXPECT_EQ(level["currentlevel"], 7);
            EXPECT_EQ(data::read(RecordId::level)["currentlevel"], 7);
            data::flushStores();
            EXPECT_EQ(data::takeStorageProblem(), c.told);
            // A store that must be kept (a purchase) says it was not, and changes nothing held.
            Record game = data::read(RecordId::game);
            game["playersdiamonds"] = 5;
            EXPECT_FALSE(data::write(RecordId::game, game));
            EXPECT_EQ(data::read(RecordId::game)["playersdiamonds"], 0);
            EXPECT_EQ(data::takeStorageProblem(), c.told);
        }
        // Space again: the next store keeps everything held, the level pick included.
        Record level = data::read(RecordId::level);
        data::saveAndReadBack(RecordId::level, level);
        data::flushStores();
        EXPECT_EQ(data::decode(bytesOf(path(RecordId::level))).value_or(Record{})["currentlevel"], 7);
        EXPECT_EQ(data::takeStorageProblem(), data::StorageProblem::none);
    }
}

TEST_F(StorageFaults, AStartRemovesWhatKilledStoresLeftOfItsOwnRecordsOnly) {
    bootstrap();
    ASSERT_TRUE(files::writeTextAtomic(dir_ / ".gamedata1.json.tmp", "half a rec"));
    ASSERT_TRUE(files::writeTextAtomic(dir_ / ".leveldata1.json.tmp", ""));
    ASSERT_TRUE(files::writeTextAtomic(dir_ / ".notes.txt.tmp", "someone else's"));
    fs::create_directory(dir_ / ".checksdata1.json.tmp");
    const std::string game = bytesOf(path(RecordId::game));
    bootstrap();
    EXPECT_FALSE(fs::exists(dir_ / ".gamedata1.json.tmp"));
    EXPECT_FALSE(fs::exists(dir_ / ".leveldata1.json.tmp"));
    EXPECT_TRUE(fs::exists(dir_ / ".notes.txt.tmp")) << "not a record's";
    EXPECT_TRUE(fs::is_directory(dir_ / ".checksdata1.json.tmp")) << "not a file a store leaves";
    EXPECT_EQ(bytesOf(path(RecordId::game)), game);
}

// A text nested this deep as a list: "[[[...]]]".
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST_F(StorageFaults, DeepNestingIsRefusedWithoutACrash) {
    // Decoding: too deep is not a record, at any depth.
    for (int depth : {engine::kMaxRecordDepth + 1, 100000, 2000000}) {
        SCOPED_TRACE(depth);
        const std::string deep = "{\"a\":" + nested(depth - 1) + "}";
        EXPECT_FALSE(engine::parseRecordJson(deep));
        EXPECT_FALSE(data::decode(testCodec()->encipher(deep)));
    }
    const std::string deepest = "{\"a\":" + nested(engine::kMaxRecordDepth - 1) + "}";
    ASSERT_TRUE(engine::parseRecordJson(deepest));
    EXPECT_EQ(engine::nestingDepth(*engine::parseRecordJson(deepest)), engine::kMaxRecordDepth);

    // As a save file at start: damaged, set aside, the default restored.
    bootstrap();
    const std::string text = testCodec()->encipher("{\"a\":" + nested(100000) + "}");
    ASSERT_TRUE(files::writeTextAtomic(path(RecordId::extra), text));
    bootstrap();
    EXPECT_EQ(bytesOf(dir_ / "extradata1.json.bad"), text);
    EXPECT_EQ(data::read(RecordId::extra), data::defaultRecord(RecordId::extra));

    // Encoding a record built that deep (without recursion) fails cleanly and stores nothing.
    Record deep = Record::array();
    for (int i = 0; i < 100000; ++i) deep = Record::array({std::move(deep)});
    Record extra = data::read(RecordId::extra);
    extra["extra1"] = std::move(deep);
    EXPECT_THROW(testCodec()->encode(extra), std::invalid_argument);
    EXPECT_FALSE(data::write(RecordId::extra, extra));
    EXPECT_EQ(data::read(RecordId::extra), data::defaultRecord(RecordId::extra));
}

// The store loop, started in a folder; its lines are read through a pipe.
class StoreLoop {
public:
    explicit StoreLoop(const fs::path& dir) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        std::string exe = STORELOOP_EXE, folder = dir.string(), phrase = kTestPhrase;
        char* argv[] = {exe.data(), folder.data(), phrase.data(), nullptr};
        EXPECT_EQ(posix_spawn(&pid_, exe.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        out_ = fdopen(fds[0], "r");
    }
    ~StoreLoop() {
        if (pid_ > 0) kill9();
        if (out_) std::fclose(out_);
    }
    // Reads lines until `stores` stores were said; the last count flushed.
    long readUntil(long stores) {
        char line[64];
        while (std::fgets(line, sizeof line, out_)) {
            long n = 0;
            if (std::sscanf(line, "flushed %ld", &n) == 1) flushed_ = n;
            else if (std::sscanf(line, "stored %ld", &n) == 1 && n >= stores) break;
        }
        return flushed_;
    }
    void kill9() {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    FILE* out_ = nullptr;
    long flushed_ = 0;
};

TEST_F(StorageFaults, AKillAtAnyMomentLeavesEveryFileWholeAndLosesOnlyTheLastStores) {
    for (long stores : {1L, 7L, 55L, 400L, 1500L}) {
        SCOPED_TRACE(stores);
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
        long flushed = 0;
        {
            StoreLoop loop(dir_);
            flushed = loop.readUntil(stores);
            loop.kill9();
        }
        for (RecordId id : data::kAllRecords) {
            auto record = data::decode(bytesOf(path(id)));
            ASSERT_TRUE(record) << data::fileName(id) << " is torn";
        }
        const long long onDisk = coins(*data::decode(bytesOf(path(RecordId::game))));
        EXPECT_GE(onDisk, flushed) << "a store known to be on disk was lost";
    }
}

}  // namespace
