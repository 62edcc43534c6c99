/*
 * Turns mangled type names into readable ones, falling back to the name as given when demangling
 * fails.
 */
#include "platform/core/errors.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace platform {

std::string demangle(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so std::free must release it.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(mangled);
}

std::string describeException(const std::exception& error) {
    return demangle(typeid(error).name()) + ": " + error.what();
}

}  // namespace platform
