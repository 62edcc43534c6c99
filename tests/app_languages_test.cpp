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
#include "support/nearly_finished.hpp"
#include "support/script_dump.hpp"

namespace {

// A language and words of its own that the screens below show: the menu, the settings panel
// with each of its choices, the instruction card, the reset prompt, the rate prompt, the replay's
// controls and its notice.
struct Language {
    const char* code;
    std::vector<std::string> words;
};

void PrintTo(const Language& language, std::ostream* out) {
    *out << language.code;
}

const std::vector<Language>& languages() {
    static const std::vector<Language> all{
        {"en",
         {"colour by number", "Popular", "Settings", "Next colour when done", "Off", "Night",
          "Desktop", "How to colour", "Got it", "Start again", "Cancel", "Picture complete!",
          "Not now", "Replay", "Export", "Next picture"}},
        {"de",
         {"Malen nach Zahlen", "Beliebt", "Einstellungen", "Danach nächste Farbe", "Aus", "Nacht",
          "System", "So wird gemalt", "Alles klar", "Neu anfangen", "Abbrechen", "Bild fertig!",
          "Später", "Ansehen", "Sichern", "Nächstes Bild"}},
        {"fr",
         {"coloriage par numéros", "Populaires", "Réglages", "Couleur suivante à la fin", "Non",
          "Nuit", "Système", "Comment colorier", "Compris", "Effacer", "Annuler",
          "Image terminée\u00a0!", "Plus tard", "Revoir", "Exporter", "Image suivante"}},
        {"es",
         {"colorear por números", "Populares", "Ajustes", "Siguiente color al terminar", "No",
          "Noche", "Sistema", "Cómo colorear", "Entendido", "Reiniciar", "Cancelar",
          "¡Imagen terminada!", "Ahora no", "Repetir", "Exportar", "Siguiente imagen"}},
    };
    return all;
}

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Runs the program with `arguments`, sending each script in turn and dumping after it into
// `<name>-<n>.json` in the folder.
std::vector<nlohmann::json> dumpsOf(const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& scripts,
                                    const std::filesystem::path& folder, const std::string& name) {
    ChildProcess game(arguments);
    std::vector<nlohmann::json> dumps;
    for (const std::string& script : scripts) {
        dumps.push_back(dumpAfter(
            game, folder / (name + "-" + std::to_string(dumps.size()) + ".json"), script));
    }
    game.closeInput();
    EXPECT_EQ(game.wait(), 0) << game.errors();
    return dumps;
}

// The colour number of a tile in a colouring snapshot, 0 when it has none.
int colourOf(const nlohmann::json& dump, TileAt tile) {
    for (const nlohmann::json& each : dump["colouring"]["tiles"]) {
        if (each["x"] == tile.x && each["y"] == tile.y) {
            return each["colorNumber"];
        }
    }
    return 0;
}

class LanguagesTest : public ::testing::TestWithParam<Language> {};

// The real program, its language taken from LANGUAGE as gettext takes it, on every screen that
// shows words: every text the UI drew stays inside its box, and the language's own words are the
// ones shown.
TEST_P(LanguagesTest, EveryTextIsTranslatedAndFitsItsBox) {
    const Language& language = GetParam();
    setenv("LANG", "C.UTF-8", 1);
    setenv("LANGUAGE", language.code, 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    const std::filesystem::path folder =
        makeTempFolder(std::string("tilepaint-language-") + language.code);
    const std::filesystem::path data = folder / "data";
    auto file = [&folder](const std::string& name) { return (folder / name).string(); };

    std::vector<nlohmann::json> dumps =
        dumpsOf({"--headless", "--data-dir", data.string(), "--script", "-"},
                {"seconds 2\nscreenshot " + file("menu.png") + "\n",
                 "click Menu/Catalogue/Header/Settings\nseconds 1\n",
                 "click Menu/Settings/Card/Theme\nframes 3\nclick "
                 "Menu/Settings/Card/AutoAdvance\nframes 3\n",
                 "click Menu/Settings/Card/Theme\nframes 3\n"},
                folder, "menu");
    const NearlyFinished picture = saveNearlyFinishedPicture(data);
    const std::vector<nlohmann::json> colouring = dumpsOf(
        {"--headless", "--data-dir", data.string(), "--prefer", "theme=light", "--open", "1/0",
         "--script", "-"},
        {"seconds 1\nscreenshot " + file("colouring.png") + "\n",
         "click Canvas/Instruction/Card/Ok\nframes 2\nclick Canvas/Controls/Reset\nframes 2\n",
         "click Canvas/ResetPrompt/Card/Cancel\nframes 2\n"},
        folder, "colouring");
    ASSERT_EQ(colouring.size(), 3u);
    const int colour = colourOf(colouring.back(), picture.last);
    ASSERT_GT(colour, 0);
    const std::vector<nlohmann::json> finished =
        dumpsOf({"--headless", "--data-dir", data.string(), "--prefer", "theme=light", "--open",
                 "1/0", "--script", "-"},
                {"seconds 1\nclick Canvas/ColourBar/Buttons/Colour " + std::to_string(colour) +
                     "\nframes 2\ntile " + std::to_string(picture.last.x) + " " +
                     std::to_string(picture.last.y) + "\nseconds 4\n",
                 "click Canvas/RatePrompt/Card/Close\nseconds 0.5\n", "seconds 1\n",
                 "click Canvas/Controls/ReplayCard/Export\nframes 2\n"},
                folder, "finished");
    dumps.insert(dumps.end(), colouring.begin(), colouring.end());
    dumps.insert(dumps.end(), finished.begin(), finished.end());

    std::set<std::string> shown;
    for (std::size_t d = 0; d < dumps.size(); ++d) {
        const nlohmann::json& texts = dumps[d]["texts"];
        EXPECT_FALSE(texts.empty()) << "dump " << d;
        for (const nlohmann::json& text : texts) {
            EXPECT_FALSE(text["overflows"].get<bool>())
                << "dump " << d << ": \"" << text["text"].get<std::string>() << "\" leaves its box "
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
    std::string errors;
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
