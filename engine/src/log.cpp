/*
 * Hands each line to an optional sink, whether or not logging is enabled, and to stderr only when
 * it is.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {
namespace {
int g_enabled = -1;  // -1: not read from the environment yet
LogSink g_sink;
}  // namespace

bool logEnabled() {
    if (g_enabled < 0) {
        const char* v = std::getenv("ZINNOA_LOG");
        // Unset, empty or exactly "0" means off; "00" or "false" turns it on.
        g_enabled = (v && *v && std::strcmp(v, "0") != 0) ? 1 : 0;
    }
    return g_enabled == 1;
}

// Called before the first query, this keeps the environment from being read.
void setLogEnabled(bool on) { g_enabled = on ? 1 : 0; }

void setLogSink(LogSink sink) { g_sink = std::move(sink); }

void log(const std::string& line) {
    if (g_sink) g_sink(line);
    if (logEnabled()) std::fprintf(stderr, "[zinnoa] %s\n", line.c_str());
}

}  // namespace engine
