// The two folders: text files read and written whole, an atomic store that leaves nothing
// behind when it cannot be made, and a resource folder's listing.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/files.h"

namespace {

namespace fs = std::filesystem;
namespace files = engine::files;

class Files : public ::testing::Test {
protected:
    // Each test gets a fresh tree in the temporary folder. The process id in its name keeps test
    // programs that run at the same time apart, and remove_all first clears whatever an earlier
    // process with the same id left there.
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zinnoa-files-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "res" / "graphics" / "items" / "inner");
        // The resource folder is shared by the whole process, so the old one is kept here and put
        // back in TearDown. Without that, later tests would look for their resources in a folder
        // that has been deleted.
        oldRes_ = files::resourceDir();
        files::setResourceDir(root_ / "res");
    }
    void TearDown() override {
        files::setResourceDir(oldRes_);
        fs::remove_all(root_);
    }
    fs::path root_, oldRes_;
};

TEST_F(Files, TextsAreStoredWholeAndAFailedStoreLeavesNothingBehind) {
    const fs::path file = root_ / "note.txt";
    EXPECT_FALSE(files::readText(file)) << "a missing file reads as nothing";
    const std::string greek = "Ζήνα\nline two\n";
    ASSERT_TRUE(files::writeTextAtomic(file, greek));
    EXPECT_EQ(files::readText(file), greek);
    // An empty text is a valid content: it must come back as an engaged optional holding "", not
    // as the nullopt a missing file gives above.
    ASSERT_TRUE(files::writeTextAtomic(file, ""));
    EXPECT_EQ(files::readText(file), std::string());

    std::string error;
    // The store does not create missing parent folders. It fails and puts a message into error,
    // and the folder listing at the end shows that no-such-folder was not made either.
    EXPECT_FALSE(files::writeTextAtomic(root_ / "no-such-folder" / "x.txt", "text", error));
    EXPECT_FALSE(error.empty());
    // A store over a folder fails and keeps the folder and no temporary file.
    fs::create_directories(root_ / "taken");
    EXPECT_FALSE(files::writeTextAtomic(root_ / "taken", "text", error));
    EXPECT_TRUE(fs::is_directory(root_ / "taken"));
    std::vector<std::string> left;
    // Listing the whole root, not just looking for one temporary name, catches leftovers of either
    // failed store under whatever name. "res" is there from SetUp.
    for (const auto& e : fs::directory_iterator(root_)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"note.txt", "res", "taken"}));
}

// Only regular files within the limit are read; the rest is refused at once, before any read
// (a FIFO would wait for a writer for ever, /dev/zero would never end).
TEST_F(Files, ReadsTakeRegularFilesWithinTheLimitAndTellMissingFromUnreadable) {
    // The limit used below is 100 bytes, so "small" with 10 lies well within it and "large" with
    // 101 is one byte too long.
    ASSERT_TRUE(files::writeTextAtomic(root_ / "small", "0123456789"));
    ASSERT_TRUE(files::writeTextAtomic(root_ / "large", std::string(101, 'x')));
    ASSERT_EQ(mkfifo((root_ / "fifo").c_str(), 0600), 0);
    // The status must come from what the link leads to. A check of the link alone would not show
    // that there is a device behind it.
    fs::create_symlink("/dev/zero", root_ / "zero");
    fs::create_directory(root_ / "folder");
    struct Case {
        const char* what;
        fs::path path;
        files::ReadStatus status;
    } cases[] = {
        {"a small file", root_ / "small", files::ReadStatus::ok},
        {"a file above the limit", root_ / "large", files::ReadStatus::tooLarge},
        {"a FIFO", root_ / "fifo", files::ReadStatus::notRegular},
        {"a link to /dev/zero", root_ / "zero", files::ReadStatus::notRegular},
        {"/dev/urandom", "/dev/urandom", files::ReadStatus::notRegular},
        {"a folder", root_ / "folder", files::ReadStatus::notRegular},
        {"nothing", root_ / "none", files::ReadStatus::missing},
        {"a path through a file", root_ / "small" / "x", files::ReadStatus::failed},
    };
    // The last two cases differ by the system's error: a name absent from an existing folder is
    // "missing", but a path that goes through the regular file "small" is an error of another kind
    // and counts as "failed".
    for (const Case& c : cases) {
        files::ReadResult r = files::readFile(c.path, 100);
        EXPECT_EQ(r.status, c.status) << c.what << ": " << r.reason();
        // A refused read hands over no text at all, so a file above the limit does not come back
        // cut to its first 100 bytes.
        EXPECT_EQ(r.text, c.status == files::ReadStatus::ok ? "0123456789" : "") << c.what;
        // readText folds each status other than ok into nullopt; a caller that must tell missing
        // from unreadable needs readFile.
        EXPECT_EQ(files::readText(c.path, 100).has_value(), c.status == files::ReadStatus::ok) << c.what;
    }

    // An I/O error on an existing file is a failure, never "missing".
    files::setFaultInjector(
        [](files::FileOp op, const fs::path&) { return op == files::FileOp::read ? EIO : 0; });
    files::ReadResult r = files::readFile(root_ / "small");
    // The injector stays in force until it is replaced, so it is taken out before the checks; left
    // in, it would make later reads fail too. Its return value is the errno an operation fails
    // with, and 0 lets the operation go on.
    files::setFaultInjector(nullptr);
    EXPECT_EQ(r.status, files::ReadStatus::failed);
    EXPECT_EQ(r.error, EIO);
}

TEST_F(Files, TheBackgroundWriterWritesTheLatestTextOfEachFileAndTellsItsFailures) {
    (void)files::takeWriteOutcomes();
    const fs::path a = root_ / "a.txt", b = root_ / "b.txt";
    uint64_t lastA = 0;
    // Two files are written in turn, 200 times each, so that newer texts can overtake ones still
    // waiting. What counts is the last text of each file, not that every text reaches the disk.
    for (int i = 1; i <= 200; ++i) {
        lastA = files::writeInBackground(a, "a" + std::to_string(i));
        files::writeInBackground(b, "b" + std::to_string(i));
    }
    // This read comes before flushWrites on purpose: it must give "a200" even if the writer has
    // not stored it yet.
    EXPECT_EQ(files::readText(a), "a200") << "a read sees the last write handed over";
    // The outcomes are counted below, so every write handed over has to be finished first.
    files::flushWrites();
    EXPECT_EQ(files::readText(b), "b200");
    std::vector<files::WriteOutcome> outcomes = files::takeWriteOutcomes();
    ASSERT_EQ(outcomes.size(), 2u) << "the latest outcome of each file";
    for (const auto& o : outcomes) {
        EXPECT_TRUE(o.ok) << o.path;
        EXPECT_EQ(o.stamp, files::stampOf(o.path)) << "the stamp is the file's as written";
        if (o.path == a) {
            // The outcome carries the ticket of the last of the 200 writes to this file, which
            // ties it to that call and not to an earlier one.
            EXPECT_EQ(o.ticket, lastA);
        }
    }

    // A full disk: the old text stays, no temporary file is left, and the failure is told.
    files::setFaultInjector(
        [](files::FileOp op, const fs::path&) { return op == files::FileOp::write ? ENOSPC : 0; });
    files::WriteOutcome full = files::writeAndWait(a, "lost");
    files::setFaultInjector(nullptr);
    EXPECT_FALSE(full.ok);
    EXPECT_EQ(full.error, ENOSPC);
    EXPECT_EQ(files::readText(a), "a200");
    EXPECT_FALSE(fs::exists(root_ / ".a.txt.tmp"));
    outcomes = files::takeWriteOutcomes();
    // The earlier take emptied the list, so the failed write is its one entry. A failure is
    // reported here as well as in the value writeAndWait returned.
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].ok);
}

TEST_F(Files, MovingAsideNeverReplacesAnEarlierCopy) {
    const fs::path file = root_ / "save.json";
    std::vector<std::string> names;
    // Every round has to write the file anew, because moveAside takes it away. The first copy gets
    // ".bad" without a number and counting starts at 2, so "first" is still in save.json.bad after
    // three rounds.
    for (const char* text : {"first", "second", "third"}) {
        ASSERT_TRUE(files::writeTextAtomic(file, text));
        int error = 0;
        auto aside = files::moveAside(file, error);
        ASSERT_TRUE(aside) << std::strerror(error);
        names.push_back(aside->filename().string());
        EXPECT_FALSE(fs::exists(file));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"save.json.bad", "save.json.bad.2", "save.json.bad.3"}));
    EXPECT_EQ(files::readText(root_ / "save.json.bad"), "first");
    EXPECT_EQ(files::readText(root_ / "save.json.bad.3"), "third");
    int error = 0;
    // With no file left, the result is empty and error holds the errno, here ENOENT.
    EXPECT_FALSE(files::moveAside(file, error)) << "nothing to move";
    EXPECT_EQ(error, ENOENT);
}

TEST_F(Files, AResourceFolderListsItsOwnFilesSorted) {
    for (const char* name : {"tree.png", "bush.png", "bush.json"})
        std::ofstream(root_ / "res" / "graphics" / "items" / name) << "x";
    EXPECT_EQ(files::resource("graphics/items/tree.png"), root_ / "res" / "graphics" / "items" / "tree.png");
    // The files were made in another order, and SetUp put the folder "inner" beside them.
    // "bush.json" comes before "bush.png" because j sorts before p.
    EXPECT_EQ(files::listResourceFolder("graphics/items"),
              (std::vector<std::string>{"bush.json", "bush.png", "tree.png"}))
        << "regular files only, not the sub-folder";
    // A folder that does not exist lists as empty, so a caller cannot tell it from an empty one by
    // this result.
    EXPECT_TRUE(files::listResourceFolder("graphics/none").empty());
}

}  // namespace
