// savetool decode FILE            prints the record held by a save file, as JSON
// savetool encode JSONFILE FILE   writes the JSON object in JSONFILE into FILE, enciphered
// Both use the build's save pass phrase. Errors go to stderr with a non-zero exit. Only regular
// files of at most a save file's size are read, and a JSON text nested deeper than a record can
// be is refused. FILE is written only over a regular file or as a new one: a symbolic link, a
// device, a FIFO or a folder standing there is left as it is (exit status 2).
#include <cstdio>
#include <optional>
#include <string>

#include "data/records.h"
#include "engine/files.h"
#include "engine/savecodec.h"

namespace {

int usage() {
    std::fprintf(stderr,
                 "usage: savetool decode FILE\n"
                 "       savetool encode JSONFILE FILE\n");
    return 2;
}

// The file's text, or nothing with a message on stderr.
std::optional<std::string> readInput(const std::string& file) {
    engine::files::ReadResult r = engine::files::readFile(file, game::data::kMaxSaveFileBytes);
    if (r) return std::move(r.text);
    std::fprintf(stderr, "savetool: cannot read %s (%s)\n", file.c_str(),
                 r.status == engine::files::ReadStatus::tooLarge ? "larger than a save file can be"
                                                                 : r.reason().c_str());
    return std::nullopt;
}

int decodeFile(const std::string& file) {
    auto text = readInput(file);
    if (!text) return 1;
    auto record = game::data::decode(*text);
    if (!record) {
        std::fprintf(stderr,
                     "savetool: %s is not a save record of this build (damaged, another pass "
                     "phrase, or not a JSON object)\n",
                     file.c_str());
        return 1;
    }
    std::printf("%s\n", record->dump(2).c_str());
    return 0;
}

int refusedOutput(const std::string& file, const std::string& why) {
    std::fprintf(stderr,
                 "savetool: %s is left as it is: %s (a save is written only over a regular file or as a "
                 "new one)\n",
                 file.c_str(), why.c_str());
    return 2;
}

int encodeFile(const std::string& jsonFile, const std::string& file) {
    if (std::string why = engine::files::outputRefusal(file); !why.empty()) {
        return refusedOutput(file, why);
    }
    auto text = readInput(jsonFile);
    if (!text) return 1;
    auto record = engine::parseRecordJson(*text);
    if (!record) {
        std::fprintf(stderr, "savetool: %s is not JSON, or is nested deeper than a record (%d levels)\n",
                     jsonFile.c_str(), engine::kMaxRecordDepth);
        return 1;
    }
    if (!record->is_object()) {
        std::fprintf(stderr, "savetool: %s holds no JSON object; a record is an object\n", jsonFile.c_str());
        return 1;
    }
    std::string why;
    switch (engine::files::writeOutputFile(file, game::data::encode(*record) + "\n", why)) {
        case engine::files::OutputStatus::written: return 0;
        case engine::files::OutputStatus::refused: return refusedOutput(file, why);
        case engine::files::OutputStatus::failed: break;
    }
    std::fprintf(stderr, "savetool: cannot write %s (%s)\n", file.c_str(), why.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc == 3 && std::string(argv[1]) == "decode") return decodeFile(argv[2]);
        if (argc == 4 && std::string(argv[1]) == "encode") return encodeFile(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "savetool: %s\n", e.what());
        return 1;
    }
    return usage();
}
