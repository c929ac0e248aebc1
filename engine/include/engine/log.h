#pragma once
// Diagnostic log. Off by default; ZINNOA_LOG=1 in the environment turns it on (lines go to
// stderr). Tests can install a sink to see every line whether or not logging is on.
#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string&)>;

// True when ZINNOA_LOG is set to something other than "0" or empty.
bool logEnabled();
void setLogEnabled(bool on);
// A sink receives every line (also while logging is off); nullptr removes it.
void setLogSink(LogSink sink);
// Writes one line. Never pass secrets (the save pass phrase, cipher keys) to it.
void log(const std::string& line);

}  // namespace engine
