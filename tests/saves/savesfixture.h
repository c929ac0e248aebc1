#pragma once
// The save tests' fixture: an empty documents folder of the test's own, the tests' pass phrase
// and a log sink that keeps every line (none may show the phrase).
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/records.h"
#include "engine/files.h"
#include "engine/log.h"
#include "gamefixture.h"

namespace savetests {

namespace fs = std::filesystem;
using game::data::Record;
using game::data::RecordId;
namespace data = game::data;

constexpr const char* kTestPhrase = "test-only:pass/phrase#27chr";

inline std::shared_ptr<const engine::SaveCodec> testCodec() {
    static auto c = std::make_shared<const engine::SaveCodec>(kTestPhrase);
    return c;
}

inline std::string bytesOf(const fs::path& p) {
    auto t = engine::files::readText(p);
    return t ? *t : std::string("<missing>");
}

// An empty documents folder, the tests' codec and a log sink that keeps every line.
class Saves : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = gametest::freshFolder("zinnoa-saves");
        ASSERT_FALSE(dir_.empty());
        engine::files::setDocumentsDir(dir_);
        data::setSaveCodec(testCodec());
        engine::setLogSink([this](const std::string& line) { lines_.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        data::setSaveCodec(nullptr);
        for (const auto& line : lines_)
            EXPECT_EQ(line.find(kTestPhrase), std::string::npos) << "a log line shows the pass phrase";
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path path(RecordId id) const { return dir_ / data::fileName(id); }
    // The folder once every store handed to the background writer is on disk.
    std::set<std::string> filesInFolder() const {
        data::flushStores();
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
        return names;
    }
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> all;
        for (const auto& name : filesInFolder()) all[name] = bytesOf(dir_ / name);
        return all;
    }
    bool logged(const std::string& part) const {
        for (const auto& line : lines_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
    void bootstrap() {
        engine::ModuleCache cache;
        data::bootstrap(cache);
    }

    fs::path dir_;
    std::vector<std::string> lines_;
};

inline const std::set<std::string> kNineFiles = {
    "gamedata1.json",          "checksdata1.json", "bossesdata01.json", "accedata1.json", "legsdata1.json",
    "companionsalldata1.json", "extradata1.json",  "achievedata1.json", "leveldata1.json"};

}  // namespace savetests
