#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace platform {

class Engine;

// An engine's number among those alive at once, held for its lifetime: each of its objects
// keeps this one byte instead of a pointer to it (a picture has tens of thousands of objects).
class EngineNumber {
public:
    static constexpr std::size_t kMostEngines = 256;

    // Throws IndexOutOfRangeError when kMostEngines engines are alive already.
    explicit EngineNumber(Engine& engine);
    EngineNumber(const EngineNumber&) = delete;
    EngineNumber& operator=(const EngineNumber&) = delete;
    ~EngineNumber();

    std::uint8_t value() const { return number_; }
    // The engine alive under this number.
    static Engine& engineOf(std::uint8_t number) { return *engines_[number]; }

private:
    // Engines are made and dropped on the engine's one thread, as their objects are.
    static inline std::array<Engine*, kMostEngines> engines_{};
    std::uint8_t number_ = 0;
};

}  // namespace platform
