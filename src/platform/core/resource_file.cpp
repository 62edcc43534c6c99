/*
 * Loads a bundled file whole, reporting a file that is not there and a failed read as the same
 * error type.
 */
#include "platform/core/resource_file.hpp"

#include "platform/core/errors.hpp"
#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"

namespace platform {

std::vector<std::uint8_t> readResourceFile(const std::filesystem::path& file,
                                           const std::string& what) {
    // With an error code the check does not throw: a path that cannot be examined counts as
    // missing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
        throw MissingResourceError(what + " " + file.string() + " is missing");
    }
    try {
        return posix_file::readAll(file, kMaxAssetBytes);
    } catch (const FileError& readError) {
        throw MissingResourceError(what + ": " + readError.what());
    }
}

}  // namespace platform
