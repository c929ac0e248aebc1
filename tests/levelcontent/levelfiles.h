#pragma once
// Reading the shipped level files and their sources in the tests.
#include <fstream>
#include <sstream>
#include <string>

#include "levelformat/levelfile.h"

namespace levelcontent {

inline std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// levels/level<n>, or createdlevels/levelcreated for n < 0.
inline std::string levelPath(int n) {
    if (n < 0) return std::string(GAME_DIR) + "/createdlevels/levelcreated";
    return std::string(GAME_DIR) + "/levels/level" + std::to_string(n);
}

inline std::string sourcePath(int n) {
    return std::string(LEVEL_SOURCES) + (n < 0 ? "/levelcreated.txt" : "/level" + std::to_string(n) + ".txt");
}

}  // namespace levelcontent
