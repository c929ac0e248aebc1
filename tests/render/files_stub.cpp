// Stand-in for the resource-folder code while it is not in the engine yet (used only then).
#include "engine/files.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine::files {
namespace {
std::filesystem::path g_docs, g_res;
}
void setDocumentsDir(const std::filesystem::path& dir) { g_docs = dir; }
std::filesystem::path documentsDir() { return g_docs; }
void setResourceDir(const std::filesystem::path& dir) { g_res = dir; }
std::filesystem::path resourceDir() {
    // Chosen on first use and then kept: later changes to the variable or working directory count
    // only after setResourceDir is given an empty path.
    if (g_res.empty()) {
        const char* env = std::getenv("ZINNOA_RES_DIR");
        // Unset and empty variables both fall back to "res" under the working directory.
        g_res = env && *env ? std::filesystem::path(env) : std::filesystem::current_path() / "res";
    }
    return g_res;
}
// An absolute argument replaces the folder instead of being joined to it.
std::filesystem::path resource(const std::string& relative) { return resourceDir() / relative; }
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file inserts nothing and sets ss's failbit, yet str() still returns "", distinct
    // from the nullopt above.
    ss << in.rdbuf();
    return ss.str();
}
bool writeTextAtomic(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}
std::vector<std::string> listResourceFolder(const std::string&) { return {}; }
}  // namespace engine::files
