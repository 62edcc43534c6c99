#pragma once

#include <stdexcept>
#include <string>

namespace platform {

// Thrown when code reaches through a handle whose object has been destroyed (or never existed).
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A resource (image, font, file) the game asked for is not there.
class MissingResourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An index outside a list's bounds, reached through checked access.
class IndexOutOfRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A change to the object hierarchy that would make it a loop: an object made its own parent or
// the child of one of its descendants.
class HierarchyCycleError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A readable C++ type name from typeid(...).name().
std::string demangle(const char* mangled);

// The readable type name of an exception, for the one log line the engine writes about it.
std::string describeException(const std::exception& error);

}  // namespace platform
