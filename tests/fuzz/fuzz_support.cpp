/*
 * Gives fuzz targets their file writing, failure reporting and log check; a broken property ends
 * the process, while a failed write throws.
 */
#include "fuzz_support.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/log.hpp"

// The parent folder must already exist, since opening the stream does not create it; an existing
// file is replaced.
void placeFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    // Flushing brings out buffered write errors here, and a failed open shows up in the same test.
    if (!file.flush()) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

void fuzzFailure(const std::string& what) {
    std::fprintf(stderr, "fuzz target failed: %s\n", what.c_str());
    // Aborting, unlike throwing, cannot be swallowed by a target's catch block.
    std::abort();
}

void checkLogLines(const platform::Log& log) {
    // A line names its file and quotes at most two excerpts of it, each of at most
    // platform::kQuotedCharacters characters of up to four bytes (or four-byte escapes).
    constexpr std::size_t kLongestLine = 4096;
    try {
        // Only the exception matters: dump throws on text that is not valid UTF-8.
        static_cast<void>(nlohmann::json(log.lines()).dump());
    } catch (const nlohmann::json::exception& error) {
        fuzzFailure(std::string("the log does not fit in a snapshot: ") + error.what());
    }
    for (const std::string& line : log.lines()) {
        if (line.size() > kLongestLine) {
            fuzzFailure("a log line of " + std::to_string(line.size()) +
                        " bytes: " + platform::excerpt(line));
        }
        for (const char c : line) {
            // Without the cast, UTF-8 bytes from 0x80 up would be negative where char is signed
            // and count as control bytes.
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                fuzzFailure("a log line holds a control byte: " + platform::excerpt(line));
            }
        }
    }
}
