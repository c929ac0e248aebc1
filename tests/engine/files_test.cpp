// The two folders: text files read and written whole, an atomic store that leaves nothing
// behind when it cannot be made, and a resource folder's listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("zinnoa-files-" + std::to_string(getpid()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "res" / "graphics" / "items" / "inner");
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
    ASSERT_TRUE(files::writeTextAtomic(file, ""));
    EXPECT_EQ(files::readText(file), std::string());

    std::string error;
    EXPECT_FALSE(files::writeTextAtomic(root_ / "no-such-folder" / "x.txt", "text", error));
    EXPECT_FALSE(error.empty());
    // A store over a folder fails and keeps the folder and no temporary file.
    fs::create_directories(root_ / "taken");
    EXPECT_FALSE(files::writeTextAtomic(root_ / "taken", "text", error));
    EXPECT_TRUE(fs::is_directory(root_ / "taken"));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(root_)) left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"note.txt", "res", "taken"}));
}

TEST_F(Files, AResourceFolderListsItsOwnFilesSorted) {
    for (const char* name : {"tree.png", "bush.png", "bush.json"})
        std::ofstream(root_ / "res" / "graphics" / "items" / name) << "x";
    EXPECT_EQ(files::resource("graphics/items/tree.png"), root_ / "res" / "graphics" / "items" / "tree.png");
    EXPECT_EQ(files::listResourceFolder("graphics/items"),
              (std::vector<std::string>{"bush.json", "bush.png", "tree.png"}))
        << "regular files only, not the sub-folder";
    EXPECT_TRUE(files::listResourceFolder("graphics/none").empty());
}

}  // namespace
