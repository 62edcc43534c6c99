/*
 * Exercises the game's file store on real temporary folders: whole-file writes and reads, listing,
 * clean-up of temporary files and the move to memory when the folder cannot be used. Failures are
 * provoked with real means such as a lowered file size limit, FIFOs, links and a file where a
 * folder should be, then checked by the text of the FileError. The log matters too: tests count
 * its lines to see that a change of state is reported once. The last test calls the atomic write
 * underneath directly.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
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
#include "platform/services/posix_file.hpp"
#include "support/child_process.hpp"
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

    // Gives the error text of a write, or "(written)" when it succeeds, so a write that should
    // have failed shows up as a readable mismatch in the caller's search.
    std::string writeFailure(Files& files, const std::filesystem::path& path, const Bytes& bytes) {
        try {
            files.writeAllBytes(path, bytes);
        } catch (const FileError& error) {
            return error.what();
        }
        return "(written)";
    }

    std::filesystem::path folder;
    // Tests read its lines back, and an empty list means that nothing had to be reported.
    platform::Log log{false};
};

// Lowers this process's file size limit and ignores SIGXFSZ, so a write past the limit fails
// with EFBIG half way through, as a full disk would; root is held to it too.
class FileSizeLimit {
public:
    // The signal is ignored before the limit drops, since its default action would end the test
    // process. The limit holds for every file this process writes, so keep the object's scope
    // small.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = old_;
        // Only the soft limit is lowered. The hard one stays, so the destructor can raise the soft
        // limit again without special rights.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Undoes the steps in reverse: the limit goes up first, so the old signal action is not back
    // while writes can still exceed it.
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
    // Shorter than the first version on purpose: a write over the old bytes without cutting the
    // file would leave the tail of the first text.
    files.writeAllBytes(picture, bytesOf("short"));
    // An empty file is a valid one: it is listed, and it reads back as no bytes.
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
    // Two levels are missing, so the constructor has to make the parents as well.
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
        // The write is 65536 bytes against a limit of 4096, so it starts and then fails. The inner
        // braces lift the limit before the checks run.
        const FileSizeLimit limit(4096);
        message = writeFailure(files, path, Bytes(64 * 1024, 0xab));
    }
    EXPECT_NE(message.find(path.string()), std::string::npos) << message;
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    // The old bytes survive because the new ones go to a temporary file first, and the list shows
    // that this file is gone too.
    EXPECT_EQ(files.readAllBytes(path), old);
    EXPECT_EQ(files.listDataFolder(), std::vector<std::string>{"5.png"});
}

TEST_F(FilesTest, FailedWritesNameThePathAndTheReason) {
    Files files(folder, log);
    std::filesystem::create_directory(folder / "taken");
    // Gives the folder some content, so the check after the loop can tell that it was left alone.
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
        // The system's own text for the error number is expected, so the message tells the two
        // causes apart.
        EXPECT_NE(message.find(std::strerror(c.reason)), std::string::npos)
            << c.name << ": " << message;
    }
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "taken" / "inside"));
    // The list leaves folders out, so an empty one means that no temporary file stayed behind in
    // the data folder.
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
    // The data folder itself is no file either, and reading it throws as well.
    EXPECT_THROW(files.readAllBytes(folder), FileError);
}

TEST_F(FilesTest, UnwritableDataFolderKeepsFilesInMemory) {
    std::ofstream(folder / "plain-file") << "not a folder";
    // The first path is a file where the folder should be; the second would need a folder inside
    // that file. Neither can be made.
    for (const auto& dataFolder : {folder / "plain-file", folder / "plain-file" / "below"}) {
        // A fresh log for each path, so the count of one line belongs to this Files object alone.
        platform::Log quiet(false);
        Files files(dataFolder, quiet);
        ASSERT_EQ(quiet.lines().size(), 1u) << dataFolder;
        EXPECT_NE(quiet.lines()[0].find(dataFolder.string()), std::string::npos);
        EXPECT_NE(quiet.lines()[0].find("in memory"), std::string::npos) << quiet.lines()[0];
        EXPECT_TRUE(files.inMemory());

        const auto path = Files::join(files.dataFolder(), "3.png");
        // Memory starts empty and then follows the same rules as the disk: missing files throw, a
        // second write replaces the first, and the list is sorted.
        EXPECT_FALSE(files.exists(path));
        EXPECT_THROW(files.readAllBytes(path), FileError);
        files.writeAllBytes(path, bytesOf("first"));
        files.writeAllBytes(path, bytesOf("second"));
        files.writeAllBytes(Files::join(files.dataFolder(), "1.png"), bytesOf("other"));
        EXPECT_TRUE(files.exists(path));
        EXPECT_EQ(files.readAllBytes(path), bytesOf("second"));
        EXPECT_EQ(files.listDataFolder(), (std::vector<std::string>{"1.png", "3.png"}));
        // Still one line after three writes: the move to memory is reported when it happens, not
        // for each file.
        EXPECT_EQ(quiet.lines().size(), 1u);
    }
    // The file in the way is not the game's, so it has to keep its content.
    std::ifstream kept(folder / "plain-file");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "not a folder");
}

namespace {

// The counterpart of writeFailure for reads, with "(read)" for a read that succeeds.
std::string readFailure(const Files& files, const std::filesystem::path& path) {
    try {
        files.readAllBytes(path);
    } catch (const FileError& error) {
        return error.what();
    }
    return "(read)";
}

}  // namespace

// Sets up one entry for each kind of refusal, plus a link that is allowed. Links are judged by
// where they lead: inside the data folder they are read, outside they are not.
TEST_F(FilesTest, ReadsOnlyRegularFilesOfBoundedSizeInsideTheDataFolder) {
    Files files(folder, log);
    std::ofstream(folder / "real.png") << "inside";
    const auto outside = makeTempFolder("tilepaint-outside");
    std::ofstream(outside / "other.png") << "outside";
    std::filesystem::create_directory(folder / "a-folder");
    // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the test
    // instead of failing it.
    ASSERT_EQ(::mkfifo((folder / "fifo.png").c_str(), 0644), 0);
    std::filesystem::create_symlink("real.png", folder / "inside.png");
    std::filesystem::create_symlink(outside / "other.png", folder / "out.png");
    // Leads to an endless device, but the expected reason is that it lies outside the folder.
    std::filesystem::create_symlink("/dev/zero", folder / "zero.png");
    std::filesystem::create_symlink("nothing-here.png", folder / "dangling.png");
    std::filesystem::create_symlink("loop.png", folder / "loop.png");
    // Sparse: it claims far more than it holds on disk.
    std::ofstream(folder / "huge.png").close();
    // 100 shifted left by 30 is 107374182400, the number in the expected message. The wide type is
    // needed because the result does not fit in 32 bits.
    std::filesystem::resize_file(folder / "huge.png", std::uintmax_t{100} << 30);
    // One byte over the limit of 1048576, so the bound is tested right at its edge.
    std::ofstream(folder / "just-over.png") << std::string(Files::kMaxReadBytes + 1, 'x');

    EXPECT_EQ(files.readAllBytes(folder / "inside.png"), bytesOf("inside"));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"a-folder", "it is a folder"},
        {"fifo.png", "it is a FIFO"},
        {"out.png", "out of the data folder"},
        {"zero.png", "out of the data folder"},
        {"dangling.png", "leads nowhere"},
        {"loop.png", "in a loop"},
        {"huge.png", "107374182400 bytes, more than the 1048576"},
        {"just-over.png", "1048577 bytes"},
    };
    for (const auto& c : cases) {
        const auto path = folder / c.name;
        // Even the dangling link and the loop exist, so exists looks at the name itself and not at
        // what a link leads to.
        EXPECT_TRUE(files.exists(path)) << c.name;
        const std::string message = readFailure(files, path);
        EXPECT_NE(message.find(path.string()), std::string::npos) << c.name << ": " << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << c.name << ": " << message;
    }
    // The limit is only a default: a caller that passes 1048577 gets the same file that was
    // refused above.
    EXPECT_EQ(files.readAllBytes(folder / "just-over.png", Files::kMaxReadBytes + 1).size(),
              Files::kMaxReadBytes + 1);
    EXPECT_TRUE(log.lines().empty());
    std::filesystem::remove_all(outside);
}

// A temporary file's name is a dot, the target's name, ".tmp-", a process id, a dash and a number.
// Whether one is removed depends on that form and on whether its writer can still be running.
TEST_F(FilesTest, TemporariesOfWritesCutShortAreRemovedAtStartUpAndNeverListed) {
    const std::string ended = std::to_string(endedProcessId());
    // The parent process serves as a writer that is still alive.
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> leftovers{
        ".settings.json.tmp-" + ended + "-0",
        // This process has written nothing yet: its id is an earlier run's.
        ".17.png.tmp-" + std::to_string(::getpid()) + "-4",
    };
    // Near misses of that form: no leading dot, no number after the process id, and a letter where
    // the id should be. They count as ordinary files, so they are kept and listed.
    const std::vector<std::string> kept{
        "notes.tmp-" + ended + "-0",  // not hidden: not one of the game's names
        ".notes.tmp-" + ended,
        ".notes.tmp-x-0",
    };
    // Kept, since its writer may still rename it into place, but not listed: the final comparison
    // holds only the names in kept.
    const std::string runningWriter = ".3.png.tmp-" + running + "-0";
    for (const auto& name : leftovers) {
        std::ofstream(folder / name) << "{";
    }
    for (const auto& name : kept) {
        std::ofstream(folder / name) << "{";
    }
    std::ofstream(folder / runningWriter) << "{";
    // The name fits but it is a folder, and the clean-up leaves folders alone.
    std::filesystem::create_directory(folder / (".folder.tmp-" + ended + "-0"));

    // The clean-up happens in the constructor, so every file has to be in place before this line.
    Files files(folder, log);
    ASSERT_EQ(log.lines().size(), 1u);
    // Two is the size of leftovers; the running writer's file and the folder are not counted.
    EXPECT_NE(log.lines()[0].find("removed 2"), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find(folder.string()), std::string::npos) << log.lines()[0];
    for (const auto& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(folder / name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(folder / runningWriter));
    EXPECT_TRUE(std::filesystem::is_directory(folder / (".folder.tmp-" + ended + "-0")));
    std::vector<std::string> listed = kept;
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(files.listDataFolder(), listed);
}

TEST_F(FilesTest, ADataFolderRemovedWhileTheGameRunsIsMadeAgainByTheNextWrite) {
    Files files(folder / "data", log);
    files.writeAllBytes(folder / "data" / "1.png", bytesOf("first"));
    std::filesystem::remove_all(folder / "data");
    // A folder that has gone lists as empty and does not throw. Listing does not make it again
    // either; the next write does.
    EXPECT_TRUE(files.listDataFolder().empty());

    files.writeAllBytes(folder / "data" / "1.png", bytesOf("again"));
    EXPECT_EQ(files.readAllBytes(folder / "data" / "1.png"), bytesOf("again"));
    EXPECT_FALSE(files.inMemory());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("made it again"), std::string::npos) << log.lines()[0];

    // Where it cannot be made again, the game goes on in memory, said once.
    std::filesystem::remove_all(folder / "data");
    // A plain file under the folder's name keeps the next write from making the folder again.
    std::ofstream(folder / "data") << "a file where the folder was";
    files.writeAllBytes(folder / "data" / "1.png", bytesOf("kept"));
    // The second write finds the store already in memory and adds no line, so the log ends at two:
    // one for the folder made again and one for the move.
    files.writeAllBytes(folder / "data" / "2.png", bytesOf("kept"));
    EXPECT_TRUE(files.inMemory());
    EXPECT_EQ(files.readAllBytes(folder / "data" / "1.png"), bytesOf("kept"));
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find("in memory"), std::string::npos) << log.lines()[1];
}

// With regularFileOnly the write refuses a target that exists and is not a regular file, links
// included. Afterwards the test checks that each refused target is what it was.
TEST(PosixFileTest, WritingFromOutsideReplacesOnlyARegularFileOrMakesANewOne) {
    namespace posix_file = platform::posix_file;
    const auto folder = makeTempFolder("tilepaint-overwrite");
    std::ofstream(folder / "target") << "not ours";
    std::ofstream(folder / "old.json") << "old";
    std::filesystem::create_symlink(folder / "target", folder / "link");
    std::filesystem::create_directory(folder / "a-folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0644), 0);
    const Bytes bytes = bytesOf("new");
    const auto regular = posix_file::Overwrite::regularFileOnly;
    const struct {
        const char* name;
        const char* reason;
    } refused[] = {
        {"link", "it is a symbolic link"},
        {"a-folder", "it is a folder"},
        {"fifo", "it is a FIFO"},
    };
    for (const auto& c : refused) {
        try {
            // Each refusal is a FileError that says what was found. A write that goes through is
            // recorded and the loop carries on.
            posix_file::writeAtomically(folder / c.name, bytes, regular);
            ADD_FAILURE() << c.name << " was written";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << error.what();
        }
    }
    // The two allowed cases: old.json is replaced, and new.json does not exist yet.
    posix_file::writeAtomically(folder / "old.json", bytes, regular);
    posix_file::writeAtomically(folder / "new.json", bytes, regular);

    // A rename onto a link or a FIFO would put a regular file in its place, so their kinds are
    // checked and not just their names.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link"));
    EXPECT_TRUE(std::filesystem::is_fifo(folder / "fifo"));
    EXPECT_TRUE(std::filesystem::is_empty(folder / "a-folder"));
    std::ifstream target(folder / "target");
    // The link's target keeps its text, so the write did not go through the link.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(target), {}), "not ours");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no set order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a-folder", "fifo", "link", "new.json", "old.json",
                                               "target"}))
        << "no temporary file is left behind";
    std::filesystem::remove_all(folder);
}
