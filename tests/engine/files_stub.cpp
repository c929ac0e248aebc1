// A stand-in for the engine's file helpers while they are being written: folders only.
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
}  // namespace engine::files
