/*
 * Checks how a file URI becomes a local path, one named test per table row; another host, another
 * scheme or empty text gives an empty path.
 */
#include "platform/services/desktop_file_chooser.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct UriCase {
    // Becomes part of the test's name, so it holds only letters and digits.
    const char* name;
    const char* uri;
    const char* path;  // "" when the URI names no local file
};

class FileUriTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(FileUriTest, ALocalFileUriNamesItsPathWithItsEscapesDecoded) {
    EXPECT_EQ(platform::pathOfFileUri(GetParam().uri), GetParam().path);
}

// Escapes are decoded byte by byte: %C3%A9 becomes the two bytes C3 A9, one UTF-8 letter. Hex
// digits may be in either case, and %2f turns into a real slash in the path.
INSTANTIATE_TEST_SUITE_P(
    Uris, FileUriTest,
    ::testing::Values(UriCase{"Plain", "file:///home/ann/cat.jpg", "/home/ann/cat.jpg"},
                      UriCase{"SpaceAndUtf8", "file:///home/ann/my%20caf%C3%A9.png",
                              "/home/ann/my caf\xC3\xA9.png"},
                      UriCase{"LowerCaseEscape", "file:///tmp/a%2fb", "/tmp/a/b"},
                      // A lone % or one without two hex digits stays as it is.
                      UriCase{"BrokenEscape", "file:///tmp/100%.png", "/tmp/100%.png"},
                      UriCase{"EscapeCutShort", "file:///tmp/a%4", "/tmp/a%4"},
                      UriCase{"OtherHost", "file://server/share/x.png", ""},
                      UriCase{"OtherScheme", "https://example.org/x.png", ""},
                      UriCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
