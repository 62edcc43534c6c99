/*
 * Checks how the pictures folder is found on a Linux desktop. The first tests hand text straight
 * to the parser of user-dirs.dirs together with a home folder, touching neither disk nor
 * environment. The later ones run the full lookup, with a temporary home and with the variables
 * that steer it under the test's control. Since those variables belong to the whole process, they
 * are set through scoped objects and the order of their declaration matters.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/services/xdg_folders.hpp"
#include "support/scoped_variable.hpp"
#include "support/temp_folder.hpp"

// The pictures folder the desktop sets in user-dirs.dirs, read as `xdg-user-dir PICTURES`
// reads it, and the order in which the game looks for it.

namespace {

namespace fs = std::filesystem;

// The text is a whole file, not one line, so a case can show how several lines act together.
struct UserDirsCase {
    const char* name;
    const char* text;
    const char* expected;  // empty: no pictures folder set
};

class UserDirsTest : public ::testing::TestWithParam<UserDirsCase> {};

TEST_P(UserDirsTest, OnlyTheQuotedHomeOrAbsoluteFormsSetThePicturesFolder) {
    EXPECT_EQ(platform::picturesFolderInUserDirs(GetParam().text, "/home/ann"),
              fs::path(GetParam().expected));
}

// The accepted value is quoted and starts with $HOME, as a whole name, or with a slash. $HOMEWORK
// is therefore not home followed by WORK, and other expansions leave the folder unset. In the
// escaped case the backslashes go and the characters stay, so \$1 becomes a plain $1. Among usable
// lines the last one wins, while an unusable line does not clear an earlier good one.
INSTANTIATE_TEST_SUITE_P(
    Lines, UserDirsTest,
    ::testing::Values(
        UserDirsCase{"UnderHome",
                     "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                     "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
                     "/home/ann/Bilder"},
        UserDirsCase{"HomeItself", "XDG_PICTURES_DIR=\"$HOME\"", "/home/ann"},
        UserDirsCase{"Absolute", "XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures"},
        UserDirsCase{"Indented", "  XDG_PICTURES_DIR=\"/srv/pictures\"  \n", "/srv/pictures"},
        UserDirsCase{"Escaped", "XDG_PICTURES_DIR=\"$HOME/My \\\"Best\\\" \\$1\"\n",
                     "/home/ann/My \"Best\" $1"},
        UserDirsCase{"LastLineWins",
                     "XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"$HOME/second\"\n",
                     "/home/ann/second"},
        UserDirsCase{"UnusableLineLeavesTheEarlierOne",
                     "XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=relative\n", "/first"},
        UserDirsCase{"Unquoted", "XDG_PICTURES_DIR=$HOME/Pictures\n", ""},
        UserDirsCase{"Relative", "XDG_PICTURES_DIR=\"Pictures\"\n", ""},
        UserDirsCase{"Empty", "XDG_PICTURES_DIR=\"\"\n", ""},
        UserDirsCase{"OtherVariable", "XDG_PICTURES_DIR=\"$XDG_DATA_HOME/pictures\"\n", ""},
        UserDirsCase{"HomePrefixOfAName", "XDG_PICTURES_DIR=\"$HOMEWORK\"\n", ""},
        UserDirsCase{"Braces", "XDG_PICTURES_DIR=\"${HOME}/Pictures\"\n", ""},
        UserDirsCase{"CommandSubstitution", "XDG_PICTURES_DIR=\"/srv/`id -u`\"\n", ""},
        UserDirsCase{"Unclosed", "XDG_PICTURES_DIR=\"/srv/pictures\n", ""},
        UserDirsCase{"MoreAfterTheQuotes", "XDG_PICTURES_DIR=\"/srv\"/pictures\n", ""},
        UserDirsCase{"Commented", "# XDG_PICTURES_DIR=\"/srv/pictures\"\n", ""},
        UserDirsCase{"OtherFoldersOnly", "XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// With an empty home the result must be empty too, and not a path such as /Pictures at the root.
TEST(UserDirsTest, AHomeFormNeedsAHome) {
    EXPECT_EQ(platform::picturesFolderInUserDirs("XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", {}),
              fs::path());
}

// The desktop's pictures folder from the variable, the file in the configuration folder and
// home, in that order.
class PicturesFolderTest : public ::testing::Test {
protected:
    // Creates the missing parents too, as the temporary home does not have a .config folder yet.
    // The stream closes at the end of its statement, so the lookup reads the finished file.
    void writeUserDirs(const fs::path& config, const std::string& text) {
        fs::create_directories(config);
        std::ofstream(config / "user-dirs.dirs") << text;
    }

    // The folder comes first because home_ is built from it, and home_ comes before the variable
    // that holds it. The other two variables are given no value, since a value from the desktop
    // running the tests would take the place of the file under test.
    TempFolder temp_{"tilepaint-pictures"};
    const fs::path home_ = temp_.path() / "home";
    const ScopedVariable homeVariable_{"HOME", home_.string()};
    const ScopedVariable pictures_{"XDG_PICTURES_DIR", std::nullopt};
    const ScopedVariable config_{"XDG_CONFIG_HOME", std::nullopt};
};

TEST_F(PicturesFolderTest, TheVariableWinsOverUserDirs) {
    // Both sources are set, to different folders, so the result tells which one was used.
    writeUserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    const ScopedVariable pictures("XDG_PICTURES_DIR", "/srv/pictures");
    EXPECT_EQ(platform::picturesFolder(), fs::path("/srv/pictures"));
}

TEST_F(PicturesFolderTest, UserDirsIsReadFromTheConfigurationFolder) {
    writeUserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    EXPECT_EQ(platform::picturesFolder(), home_ / "Bilder");
    {
        // A relative configuration folder counts as not set, so the file under home's .config is
        // still the one read.
        const ScopedVariable relative("XDG_CONFIG_HOME", "elsewhere");
        EXPECT_EQ(platform::picturesFolder(), home_ / "Bilder") << "a relative one is ignored";
    }
    const fs::path config = temp_.path() / "config";
    writeUserDirs(config, "XDG_PICTURES_DIR=\"/srv/images\"\n");
    // The file under .config still names Bilder, so this result shows that an absolute
    // XDG_CONFIG_HOME replaces that place and is not just added to it.
    const ScopedVariable configHome("XDG_CONFIG_HOME", config.string());
    EXPECT_EQ(platform::picturesFolder(), fs::path("/srv/images"));
}

TEST_F(PicturesFolderTest, WithoutAUsableLineThePicturesFolderIsUnderHome) {
    // Nothing has created the home folder at this point, so the fallback is a path that need not
    // exist.
    EXPECT_EQ(platform::picturesFolder(), home_ / "Pictures") << "no user-dirs.dirs";
    // The value lacks its quotes, so a file that is present but sets nothing leads to the same
    // fallback as no file.
    writeUserDirs(home_ / ".config", "XDG_PICTURES_DIR=Bilder\n");
    EXPECT_EQ(platform::picturesFolder(), home_ / "Pictures");
}

}  // namespace
