#pragma once
// Small helpers shared by the level tests.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "levelformat/levelfile.h"

namespace leveltest {

inline std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot open " << path;
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::string fixture(const std::string& name) {
    return readFile(std::filesystem::path(LEVEL_FIXTURES) / name);
}

// The level that a text must read as; fails the test with the reader's message when it does not.
inline game::levels::Level mustRead(const std::string& text) {
    game::levels::ReadResult r = game::levels::readLevelText(text);
    EXPECT_TRUE(r.ok()) << r.error.describe();
    return r.ok() ? *r.level : game::levels::Level{};
}

}  // namespace leveltest
