#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "support/engine_fixture.hpp"

using platform::FileError;
using platform::Files;

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

class FilesTest : public ::testing::Test {
protected:
    FilesTest() : folder(makeTempFolder("tilepaint-files")) {}
    ~FilesTest() override { std::filesystem::remove_all(folder); }

    std::string writeFailure(Files& files, const std::filesystem::path& path, const Bytes& bytes) {
        try {
            files.writeAllBytes(path, bytes);
        } catch (const FileError& error) {
            return error.what();
        }
        return "(written)";
    }

    std::filesystem::path folder;
    platform::Log log{false};
};

// Lowers this process's file size limit and ignores SIGXFSZ, so a write past the limit fails
// with EFBIG half way through, as a full disk would; root is held to it too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

}  // namespace

TEST_F(FilesTest, WritesReplacesAndListsWholeFiles) {
    Files files(folder, log);
    const auto picture = Files::join(files.dataFolder(), "17.png");
    EXPECT_EQ(picture, folder / "17.png");
    EXPECT_FALSE(files.exists(picture));

    files.writeAllBytes(picture, bytesOf("a longer first version"));
    files.writeAllBytes(picture, bytesOf("short"));
    files.writeAllBytes(Files::join(folder, "230newdaily.png"), {});
    std::filesystem::create_directory(folder / "a-folder");

    EXPECT_TRUE(files.exists(picture));
    // Anything under the name exists; reading a folder says what it is.
    EXPECT_TRUE(files.exists(folder / "a-folder"));
    EXPECT_THROW(files.readAllBytes(folder / "a-folder"), FileError);
    EXPECT_EQ(files.readAllBytes(picture), bytesOf("short"));
    EXPECT_EQ(files.readAllBytes(folder / "230newdaily.png"), Bytes{});
    // Sorted, folders left out, and no temporary file left behind.
    EXPECT_EQ(files.listDataFolder(), (std::vector<std::string>{"17.png", "230newdaily.png"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, CreatesAMissingDataFolder) {
    const auto nested = folder / "a" / "b";
    Files files(nested, log);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_FALSE(files.inMemory());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(FilesTest, WriteFailingHalfWayLeavesTheOldFileWhole) {
    Files files(folder, log);
    const auto path = folder / "5.png";
    const Bytes old = bytesOf("the old progress image");
    files.writeAllBytes(path, old);

    std::string message;
    {
        const FileSizeLimit limit(4096);
        message = writeFailure(files, path, Bytes(64 * 1024, 0xab));
    }
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    EXPECT_EQ(files.readAllBytes(path), old);
    EXPECT_EQ(files.listDataFolder(), std::vector<std::string>{"5.png"});
}

TEST_F(FilesTest, FailedWritesNameThePathAndTheReason) {
    Files files(folder, log);
    std::filesystem::create_directory(folder / "taken");
    std::ofstream(folder / "taken" / "inside") << "kept";
    const struct {
        const char* name;
        std::filesystem::path path;
        int reason;
    } cases[] = {
        // The temporary file cannot be created next to it.
        {"missing folder", folder / "missing" / "1.png", ENOENT},
        // The temporary file is written but cannot be renamed over a folder.
        {"folder in the way", folder / "taken", EISDIR},
    };
    for (const auto& c : cases) {
        const std::string message = writeFailure(files, c.path, bytesOf("new"));
        EXPECT_NE(message.find(c.path.string()), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(std::strerror(c.reason)), std::string::npos)
            << c.name << ": " << message;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "taken" / "inside"));
    EXPECT_TRUE(files.listDataFolder().empty());
}

TEST_F(FilesTest, ReadingAMissingFileNamesIt) {
    Files files(folder, log);
    const auto path = folder / "404.png";
    try {
        files.readAllBytes(path);
        FAIL() << "read a missing file";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path.string()), std::string::npos);
        EXPECT_NE(std::string(error.what()).find(std::strerror(ENOENT)), std::string::npos);
    }
    EXPECT_THROW(files.readAllBytes(folder), FileError);
}

TEST_F(FilesTest, UnwritableDataFolderKeepsFilesInMemory) {
    std::ofstream(folder / "plain-file") << "not a folder";
    for (const auto& dataFolder : {folder / "plain-file", folder / "plain-file" / "below"}) {
        platform::Log quiet(false);
        Files files(dataFolder, quiet);
        ASSERT_EQ(quiet.lines().size(), 1u) << dataFolder;
        EXPECT_NE(quiet.lines()[0].find(dataFolder.string()), std::string::npos);
        EXPECT_NE(quiet.lines()[0].find("in memory"), std::string::npos) << quiet.lines()[0];
        EXPECT_TRUE(files.inMemory());

        const auto path = Files::join(files.dataFolder(), "3.png");
        EXPECT_FALSE(files.exists(path));
        EXPECT_THROW(files.readAllBytes(path), FileError);
        files.writeAllBytes(path, bytesOf("first"));
        files.writeAllBytes(path, bytesOf("second"));
        files.writeAllBytes(Files::join(files.dataFolder(), "1.png"), bytesOf("other"));
        EXPECT_TRUE(files.exists(path));
        EXPECT_EQ(files.readAllBytes(path), bytesOf("second"));
        EXPECT_EQ(files.listDataFolder(), (std::vector<std::string>{"1.png", "3.png"}));
        EXPECT_EQ(quiet.lines().size(), 1u);
    }
    std::ifstream kept(folder / "plain-file");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a folder");
}
