/*
 * Answers the time from one replaceable function, kept in a function-local static, and falls back
 * to the system clock while it is empty.
 */
#include "libraries/gameclock.h"

#include <chrono>

namespace game::gameclock {
namespace {

Source& source() {
    static Source s;
    return s;
}

int64_t systemSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

int64_t nowSeconds() { return source() ? source()() : systemSeconds(); }

void setSource(Source s) { source() = std::move(s); }

}  // namespace game::gameclock
