// Stand-in for the engine's file helpers while they are not in the tree (see CMakeLists.txt).
#include "engine/files.h"

namespace engine::files {
namespace {
std::filesystem::path g_documents, g_resources;
}
void setDocumentsDir(const std::filesystem::path& dir) { g_documents = dir; }
std::filesystem::path documentsDir() { return g_documents; }
void setResourceDir(const std::filesystem::path& dir) { g_resources = dir; }
std::filesystem::path resourceDir() { return g_resources; }
std::filesystem::path resource(const std::string& relative) { return g_resources / relative; }
std::optional<std::string> readText(const std::filesystem::path&) { return std::nullopt; }
bool writeTextAtomic(const std::filesystem::path&, const std::string&) { return false; }
std::vector<std::string> listResourceFolder(const std::string&) { return {}; }
}  // namespace engine::files
