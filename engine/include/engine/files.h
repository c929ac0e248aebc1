#pragma once
// The two folders the game reads and writes: the documents folder (the player's saves) and the
// resource folder (assets and levels, read-only). Text files are addressed by bare name.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine::files {

// The documents folder: the platform's per-user data folder for the game, unless overridden
// (tests and the --documents option do). Created on first use.
void setDocumentsDir(const std::filesystem::path& dir);
std::filesystem::path documentsDir();

// The resource folder (generated assets, level files).
void setResourceDir(const std::filesystem::path& dir);
std::filesystem::path resourceDir();

// Full path of a resource given as a relative path ("graphics/ui/pause.png").
std::filesystem::path resource(const std::string& relative);

// Reads a whole text file; nothing when it does not exist or cannot be read.
std::optional<std::string> readText(const std::filesystem::path& path);

// Writes a whole text file atomically: beside the file, then renamed over it (no fsync). After a kill at any
// moment the file holds the old or the new text. Returns false when the write failed.
bool writeTextAtomic(const std::filesystem::path& path, const std::string& text);
// The same, logging nothing: on failure `error` holds the reason, for the caller to report.
bool writeTextAtomic(const std::filesystem::path& path, const std::string& text, std::string& error);

// Names of the regular files in a resource sub-folder, sorted.
std::vector<std::string> listResourceFolder(const std::string& relative);

}  // namespace engine::files
