#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/child_process.hpp"
#include "support/engine_fixture.hpp"

namespace {

// A language and words of its own that the menu, the settings panel, the instruction card and
// the reset prompt show.
struct Language {
    const char* code;
    std::vector<std::string> words;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.code;
}

const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {"en", {"colour by number", "Popular", "Settings", "How to colour", "Got it", "Cancel"}},
        {"de",
         {"Malen nach Zahlen", "Beliebt", "Einstellungen", "So wird gemalt", "Alles klar",
          "Abbrechen"}},
        {"fr",
         {"coloriage par numéros", "Populaires", "Réglages", "Comment colorier", "Compris",
          "Annuler"}},
        {"es",
         {"colorear por números", "Populares", "Ajustes", "Cómo colorear", "Entendido",
          "Cancelar"}},
    };
    return all;
}

nlohmann::json readJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class LanguagesTest : public ::testing::TestWithParam<Language> {};

// The real program, its language taken from LANGUAGE as gettext takes it: the menu, its settings
// panel, the colouring scene's instruction card and its reset prompt, each shot and dumped. Every
// text the UI drew stays inside its box, and the language's own words are the ones shown.
TEST_P(LanguagesTest, EveryTextIsTranslatedAndFitsItsBox) {
    const Language& language = GetParam();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LANGUAGE", language.code, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    const std::filesystem::path folder =
        makeTempFolder(std::string("tilepaint-language-") + language.code);
    const std::string data = (folder / "data").string();
    auto file = [&folder](const std::string& name) { return (folder / name).string(); };
    std::string errors;
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", data, "--script", "-"},
                       "seconds 2\nscreenshot " + file("menu.png") + "\ndump " + file("menu.json") +
                           "\nclick Menu/Catalogue/Header/Settings\nframes 2\ndump " +
                           file("settings.json") + "\n",
                       &errors),
              0)
        << errors;
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", data, "--open", "1/0", "--script", "-"},
                       "seconds 1\nscreenshot " + file("colouring.png") + "\ndump " +
                           file("instruction.json") +
                           "\nclick Canvas/Instruction/Card/Ok\nframes 2\n"
                           "click Canvas/Controls/Reset\nframes 2\ndump " +
                           file("reset.json") + "\n",
                       &errors),
              0)
        << errors;

    std::set<std::string> shown;
    for (const char* dump : {"menu.json", "settings.json", "instruction.json", "reset.json"}) {
        const nlohmann::json texts = readJson(folder / dump)["texts"];
        EXPECT_FALSE(texts.empty()) << dump;
        for (const nlohmann::json& text : texts) {
            EXPECT_FALSE(text["overflows"].get<bool>())
                << dump << ": \"" << text["text"].get<std::string>() << "\" leaves its box "
                << text["rect"].dump();
            shown.insert(text["text"].get<std::string>());
        }
    }
    for (const std::string& word : language.words) {
        EXPECT_TRUE(shown.contains(word)) << "\"" << word << "\" is not shown";
    }
    const bool english = std::string(language.code) == "en";
    if (!english) {
        for (const std::string& word : languages().front().words) {
            EXPECT_FALSE(shown.contains(word)) << "\"" << word << "\" is left in English";
        }
    }

    // The same menu in the C locale, where gettext translates nothing: English draws exactly
    // as it did before it went through gettext, and another language draws its own menu.
    setenv("LANG", "C", 1);
    unsetenv("LANGUAGE");
    ASSERT_EQ(runToEnd({"--headless", "--data-dir", file("plain"), "--script", "-"},
                       "seconds 2\nscreenshot " + file("plain.png") + "\n", &errors),
              0)
        << errors;
    if (english) {
        EXPECT_EQ(bytesOf(folder / "menu.png"), bytesOf(folder / "plain.png"));
    } else {
        EXPECT_NE(bytesOf(folder / "menu.png"), bytesOf(folder / "plain.png"));
    }
    std::filesystem::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguagesTest, ::testing::ValuesIn(languages()),
                         [](const auto& info) { return std::string(info.param.code); });

}  // namespace
