/*
 * Checks that integer settings kept in one JSON file survive changes, bad files and failed writes.
 * Each test prepares the file on disk, builds the settings over it, and compares three views: the
 * values in memory, the file's own content and the log. Loading happens when the settings object
 * is built, so the file must be written before that, and a second object over the same folder
 * shows what a later run would read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/files.hpp"
#include "platform/services/log.hpp"
#include "platform/services/stored_settings.hpp"
#include "support/engine_fixture.hpp"

using platform::StoredSettings;
using Values = std::map<std::string, int>;

namespace {

// Gives each test its own folder, removed afterwards. The members are initialised in the order
// they are declared, so folder has to stay ahead of file and files, which are built from it.
class StoredSettingsTest : public ::testing::Test {
protected:
    StoredSettingsTest()
        : folder(makeTempFolder("tilepaint-settings")), file(folder / "settings.json") {}
    ~StoredSettingsTest() override { std::filesystem::remove_all(folder); }

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next line reads it. Binary mode keeps the bytes exact for the comparison with
    // readFile.
    void writeFile(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string readFile() const {
        std::ifstream stream(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }
    Values valuesOnDisk() const { return nlohmann::json::parse(readFile()).get<Values>(); }

    std::filesystem::path folder;
    std::filesystem::path file;
    platform::Log log{false};
    platform::Files files{folder, log};
};

}  // namespace

TEST_F(StoredSettingsTest, EveryChangeIsOnDiskAtOnce) {
    StoredSettings settings(files, log);
    EXPECT_EQ(settings.getInt("rateus", -1), -1);
    EXPECT_FALSE(settings.hasKey("rateus"));

    settings.setInt("rateus", 1);
    settings.setInt("Images", 4);
    EXPECT_EQ(valuesOnDisk(), (Values{{"Images", 4}, {"rateus", 1}}));
    // A fresh object has nothing in memory to fall back on, so these values must come from the
    // file.
    EXPECT_EQ(StoredSettings(files, log).all(), (Values{{"Images", 4}, {"rateus", 1}}));

    settings.deleteAll();
    EXPECT_TRUE(settings.all().empty());
    EXPECT_TRUE(valuesOnDisk().empty());
    EXPECT_EQ(StoredSettings(files, log).getInt("Images", 0), 0);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoredSettingsTest, ReadsTheWholeIntRange) {
    writeFile(R"({"low": -2147483648, "high": 2147483647, "zero": 0})");
    StoredSettings settings(files, log);
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus sign is applied.
    EXPECT_EQ(settings.all(),
              (Values{{"high", 2147483647}, {"low", -2147483647 - 1}, {"zero", 0}}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StoredSettingsTest, CorruptFileReadsAsEmptyWithOneLogLineUntilTheNextChange) {
    // Some of these are valid JSON and are still refused: an array, a fraction, a value one past
    // either end of int, a repeated key, or an object padded with 2^20 spaces to pass a megabyte.
    // One bad entry empties the whole result, as with the repeated key, where the good "rateus" is
    // dropped too.
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"garbage", "not json {"},
        {"empty file", ""},
        {"cut short", R"({"instruction": 1, )"},
        {"array", "[1, 2, 3]"},
        {"string value", R"({"instruction": "1"})"},
        {"fraction", R"({"instruction": 1.5})"},
        {"nested object", R"({"instruction": {"value": 1}})"},
        {"above int", R"({"instruction": 2147483648})"},
        {"below int", R"({"instruction": -2147483649})"},
        {"huge number", R"({"instruction": 1e400})"},
        {"beyond 64 bits", R"({"instruction": 18446744073709551616})"},
        {"a key twice", R"({"instruction": 1, "rateus": 1, "instruction": 0})"},
        {"bytes that are not UTF-8", "{\"instr\xff\xfe\": 1}"},
        {"over a megabyte", "{\"instruction\": 1}" + std::string(std::size_t{1} << 20, ' ')},
        {"nested 70,000 deep",
         R"({"instruction": )" + std::string(70000, '[') + std::string(70000, ']') + "}"},
        {"a long string value", R"({"instruction": ")" + std::string(100000, 'x') + "\"}"},
        {"a long string cut short", R"({"instruction": ")" + std::string(100000, 'x')},
        {"a NUL in a key twice", R"({"a\u0000b": 1, "a\u0000b": 2})"},
    };
    for (const auto& c : cases) {
        writeFile(c.text);
        // A new log for each case lets the counts below start from zero.
        platform::Log caseLog(false);
        StoredSettings settings(files, caseLog);
        EXPECT_TRUE(settings.all().empty()) << c.name;
        // An ASSERT, since the checks below index the first line and must not run on an empty log.
        ASSERT_EQ(caseLog.lines().size(), 1u) << c.name;
        EXPECT_NE(caseLog.lines()[0].find(file.string()), std::string::npos) << caseLog.lines()[0];
        EXPECT_NO_THROW(static_cast<void>(nlohmann::json(caseLog.lines()).dump()))
            << c.name << ": the log line must fit in a snapshot";
        // The limit covers the file's path as well as the message, and is far below the 100,000
        // characters of the long string cases.
        EXPECT_LT(caseLog.lines()[0].size(), 600u) << c.name << ": the file is not quoted whole";
        EXPECT_EQ(caseLog.lines()[0].find('\0'), std::string::npos) << c.name;
        EXPECT_EQ(readFile(), c.text) << c.name << ": the bad file was changed before a change";

        // The first change replaces the bad file with the values in memory. Those were empty, so
        // the new key stands alone, and the successful write adds no second log line.
        settings.setInt("rateus", 1);
        EXPECT_EQ(valuesOnDisk(), (Values{{"rateus", 1}})) << c.name;
        EXPECT_EQ(caseLog.lines().size(), 1u) << c.name;
    }
}

TEST_F(StoredSettingsTest, AByteOrderMarkIsReadPastWithOneLogLine) {
    // The three bytes in front are the UTF-8 byte-order mark. Unlike the corrupt files above, this
    // one keeps its values, and the log line is just a notice.
    writeFile("\xEF\xBB\xBF{\"rateus\": 1}");
    StoredSettings settings(files, log);
    EXPECT_EQ(settings.all(), (Values{{"rateus", 1}}));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos) << log.lines()[0];
    EXPECT_NE(log.lines()[0].find("byte-order mark"), std::string::npos) << log.lines()[0];
}

TEST_F(StoredSettingsTest, FailedWriteKeepsTheValuesInMemoryWithOneLogLine) {
    // A folder where the file belongs: nothing to read, and no file can be renamed over it.
    std::filesystem::create_directory(file);
    StoredSettings settings(files, log);
    // The first line comes from the failed read while the object is built, the second from the
    // failed write below.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("it is a folder"), std::string::npos) << log.lines()[0];

    settings.setInt("instruction", 1);
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_NE(log.lines()[1].find(file.string()), std::string::npos) << log.lines()[1];
    EXPECT_NE(log.lines()[1].find("not saved"), std::string::npos) << log.lines()[1];
    // The change is kept for this run although it never reached the disk.
    EXPECT_EQ(settings.getInt("instruction", 0), 1);
    EXPECT_TRUE(std::filesystem::is_directory(file));
}

// The start of a run swaps every setting for the two it keeps in one write, so the file on disk
// holds either the old settings or the new ones and nothing in between.
TEST_F(StoredSettingsTest, ReplacingAllIsOneWholeFile) {
    StoredSettings settings(files, log);
    settings.setInt("rateus", 1);
    settings.setInt("daily", 3);
    // "daily" is absent from the new set and must vanish, while "instruction" is added and
    // "rateus" stays.
    settings.replaceAll({{"rateus", 1}, {"instruction", 0}});
    EXPECT_EQ(settings.all(), (Values{{"instruction", 0}, {"rateus", 1}}));
    EXPECT_EQ(valuesOnDisk(), (Values{{"instruction", 0}, {"rateus", 1}}));
    // Comparing the complete listing catches a leftover file under whatever name it was written.
    EXPECT_EQ(files.listDataFolder(), std::vector<std::string>{"settings.json"})
        << "no temporary file is left beside it";
}
