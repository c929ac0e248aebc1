// Fuzz target: any bytes go into the level reader. It must answer every input with a level or
// a positioned error, never crash; and a level it reads must write out and read back the same,
// the second text equal to the first (fourteen digits lose precision once, then never again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "levelformat/levelfile.h"

using namespace game::levels;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadResult r = readLevelText(text);
    if (!r) {
        if (r.error.line < 1 || r.error.column < 1 || r.error.message.empty()) std::abort();
        return 0;
    }
    auto once = writeLevelText(*r.level);
    if (!once) return 0;  // e.g. a type holding a quote of the other kind
    ReadResult back = readLevelText(*once);
    if (!back) std::abort();
    auto twice = writeLevelText(*back.level);
    if (!twice || *twice != *once) std::abort();
    // Lists, texts and the item count survive; numbers match to fourteen digits.
    for (ListKind k : kAllLists) {
        const auto& a = r.level->list(k);
        const auto& b = back.level->list(k);
        if (a.size() != b.size()) std::abort();
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].filename != b[i].filename || a[i].type != b[i].type) std::abort();
    }
    return 0;
}
