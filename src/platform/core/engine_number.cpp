/*
 * Gives each live engine the first free entry in a shared table of engine pointers; destruction
 * empties the entry, so a later engine can get the same number again.
 */
#include "platform/core/engine_number.hpp"

#include <algorithm>
#include <string>

#include "platform/core/errors.hpp"

namespace platform {

EngineNumber::EngineNumber(Engine& engine) {
    const auto free = std::find(engines_.begin(), engines_.end(), nullptr);
    if (free == engines_.end()) {
        throw IndexOutOfRangeError("more than " + std::to_string(kMostEngines) +
                                   " engines at once");
    }
    *free = &engine;
    number_ = static_cast<std::uint8_t>(free - engines_.begin());
}

EngineNumber::~EngineNumber() {
    engines_[number_] = nullptr;
}

}  // namespace platform
