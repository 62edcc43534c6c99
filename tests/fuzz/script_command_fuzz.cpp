// The automation script's line parser against any script: every line is a command or a
// ScriptError, never a crash.
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/backend/headless/script_command.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
    std::string line;
    int lineNumber = 0;
    while (std::getline(script, line)) {
        try {
            static_cast<void>(platform::parseScriptLine(line, ++lineNumber));
        } catch (const platform::ScriptError&) {
            // A malformed line is the answer the runner reports, not a fault.
        }
    }
    return 0;
}
