// savekey PASSPHRASE_FILE HEADER
// Derives the save key from the pass phrase in PASSPHRASE_FILE, with the codec's own salt and
// iteration count, and writes it into HEADER as game::build::kSaveKey. Run by the build, so the
// game never derives the key at start and never holds the phrase. Prints neither.
#include <cstdio>
#include <string>

#include "engine/files.h"
#include "engine/savecodec.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: savekey PASSPHRASE_FILE HEADER\n");
        return 2;
    }
    auto phrase = engine::files::readText(argv[1], 4096);
    if (!phrase) {
        std::fprintf(stderr, "savekey: cannot read the pass phrase file\n");
        return 1;
    }
    try {
        const engine::SaveCodec::Key key = engine::SaveCodec::deriveKey(*phrase);
        std::string bytes;
        char hex[8];
        for (std::size_t i = 0; i < key.size(); ++i) {
            std::snprintf(hex, sizeof hex, "0x%02x,", key[i]);
            bytes += hex;
            bytes += (i % 8 == 7) ? "\n    " : " ";
        }
        const std::string header =
            "#pragma once\n"
            "// Made by the build (tools/savekey) from the save pass phrase. Lives only in the build "
            "folder.\n"
            "#include \"engine/savecodec.h\"\n"
            "namespace game::build {\n"
            "inline constexpr engine::SaveCodec::Key kSaveKey = {\n    " +
            bytes +
            "};\n"
            "}  // namespace game::build\n";
        if (!engine::files::writeTextAtomic(argv[2], header)) {
            std::fprintf(stderr, "savekey: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "savekey: %s\n", e.what());
        return 1;
    }
    return 0;
}
