#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>

namespace platform {

// The game's own JSON files (settings, preferences) are one object of plain values. A file
// that nests deeper than this is none the game wrote; refusing it while it is parsed keeps
// every later walk of the value (printing it, comparing, freeing) far from the stack's end,
// where a value nested 70,000 deep in a 140 KB file would take it.
inline constexpr int kMaxJsonDepth = 16;

// A JSON file refused: not JSON, nested too deep, or not what its reader takes. The message
// quotes no more of the file than an excerpt (platform/services/log.hpp).
class JsonFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The bytes as JSON, with no array or object nested deeper than kMaxJsonDepth; `check` sees
// every parse event as nlohmann's parser callback does and may throw. Throws JsonFileError for
// what is not JSON or nests too deep.
nlohmann::json parseShallowJson(std::span<const std::uint8_t> bytes,
                                const nlohmann::json::parser_callback_t& check = nullptr);

// A parsed value as a line quotes it: the excerpt of its JSON text.
std::string jsonExcerpt(const nlohmann::json& value);

}  // namespace platform
