#include "platform/services/shallow_json.hpp"

#include "platform/services/log.hpp"

namespace platform {

nlohmann::json parseShallowJson(std::span<const std::uint8_t> bytes,
                                const nlohmann::json::parser_callback_t& check) {
    const auto limitDepth = [&check](int depth, nlohmann::json::parse_event_t event,
                                     nlohmann::json& parsed) {
        // A container's start event comes with the number of containers around it.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth) {
            throw JsonFileError("it nests arrays or objects deeper than " +
                                std::to_string(kMaxJsonDepth) + " levels");
        }
        return check ? check(depth, event, parsed) : true;
    };
    try {
        return nlohmann::json::parse(bytes.begin(), bytes.end(), limitDepth);
    } catch (const nlohmann::json::exception& error) {
        // Its "last read" can be a whole string of the file.
        throw JsonFileError(excerpt(error.what()));
    }
}

std::string jsonExcerpt(const nlohmann::json& value) {
    return excerpt(value.dump());
}

}  // namespace platform
