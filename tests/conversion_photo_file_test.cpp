#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "conversion/photo_error.hpp"
#include "conversion/photo_file.hpp"
#include "platform/services/files.hpp"
#include "platform/services/posix_file.hpp"
#include "support/photo_fixtures.hpp"
#include "support/temp_folder.hpp"

// A photo file is read whole once, never from a FIFO or a device, and refused when it went
// away or changed while it was read.

namespace {

namespace fs = std::filesystem;

std::string refusal(const fs::path& path, const ReadWholeFile& read = nullptr) {
    try {
        readPhotoFile(path, read);
    } catch (const PhotoError& error) {
        return error.what();
    }
    return "";
}

class PhotoFileTest : public ::testing::Test {
protected:
    PhotoFileTest() : file_(folder_.path() / "photo.jpg") { writeBytes(file_, {1, 2, 3, 4}); }

    // The real reader, after `meanwhile` has happened to the file.
    ReadWholeFile readThen(const std::function<void()>& meanwhile) const {
        return [meanwhile](const fs::path& path) {
            std::vector<std::uint8_t> bytes = platform::posix_file::readAll(path, 1 << 20);
            meanwhile();
            return bytes;
        };
    }

    TempFolder folder_{"tilepaint-photo-file"};
    fs::path file_;
};

TEST_F(PhotoFileTest, AWholeFileIsReadAsItIs) {
    EXPECT_EQ(readPhotoFile(file_), (std::vector<std::uint8_t>{1, 2, 3, 4}));
}

TEST_F(PhotoFileTest, WhatIsNoRegularFileIsRefusedUnopened) {
    fs::create_directories(folder_.path() / "album");
    ASSERT_EQ(::mkfifo((folder_.path() / "pipe").c_str(), 0600), 0);
    // A FIFO with no writer would block an open for reading: the refusal comes first.
    EXPECT_EQ(refusal(folder_.path() / "pipe"), "This is not a file: it is a FIFO");
    EXPECT_EQ(refusal(folder_.path() / "album"), "This is not a file: it is a folder");
    EXPECT_EQ(refusal("/dev/null"), "This is not a file: it is a device");
    EXPECT_EQ(refusal(folder_.path() / "gone.jpg"), "There is no file there");
    EXPECT_EQ(refusal(file_ / "inside"), "There is no file there");
}

TEST_F(PhotoFileTest, AFileThatChangesOrGoesWhileItIsReadIsRefused) {
    const struct {
        std::string name;
        std::function<void(const fs::path&)> meanwhile;
        std::string reason;
    } cases[] = {
        {"grows",
         [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << "more"; },
         "The file changed while it was read; try again once it is complete"},
        {"replaced",
         [](const fs::path& f) {
             const fs::path other = f.parent_path() / "other";
             writeBytes(other, {9, 9, 9, 9});
             fs::rename(other, f);
         },
         "The file changed while it was read; try again once it is complete"},
        {"removed", [](const fs::path& f) { fs::remove(f); },
         "The file went away while it was read"},
    };
    for (const auto& c : cases) {
        writeBytes(file_, {1, 2, 3, 4});
        const fs::path file = file_;
        EXPECT_EQ(refusal(file_, readThen([&] { c.meanwhile(file); })), c.reason) << c.name;
    }
    // A read that fails because the file went: that, not the reader's words.
    writeBytes(file_, {1, 2, 3, 4});
    EXPECT_EQ(refusal(file_,
                      [](const fs::path& path) -> std::vector<std::uint8_t> {
                          fs::remove(path);
                          throw platform::FileError("cannot read it: No such file or directory");
                      }),
              "The file went away while it was read");
}

}  // namespace
