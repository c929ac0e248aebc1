// A stand-in for the engine's file helpers while they are being written (used only then).
#include "engine/files.h"

#include <fstream>
#include <sstream>

namespace engine::files {
namespace {
// Both start as empty paths, and joining a name to an empty path gives the name alone, so
// resource("a/b.png") stays a relative path until setResourceDir is called.
std::filesystem::path g_documents, g_resources;
}
void setDocumentsDir(const std::filesystem::path& dir) { g_documents = dir; }
std::filesystem::path documentsDir() { return g_documents; }
void setResourceDir(const std::filesystem::path& dir) { g_resources = dir; }
std::filesystem::path resourceDir() { return g_resources; }
std::filesystem::path resource(const std::string& relative) { return g_resources / relative; }
std::optional<std::string> readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nullopt, while an empty one gives an engaged, empty
    // string, as str() still works after rdbuf() had nothing to copy.
    if (!in) return std::nullopt;
    std::ostringstream ss;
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
