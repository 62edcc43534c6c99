#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <utf8.h>

#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

const char* const kPoFolder = TILEPAINT_ASSETS "/../po";
const char* const kLanguages[] = {"de", "fr", "es"};

// A .po line's quoted string, its escapes undone.
std::string unquoted(const std::string& line) {
    const std::size_t open = line.find('"');
    std::string text;
    for (std::size_t at = open + 1; at + 1 < line.size(); ++at) {
        if (line[at] == '\\') {
            ++at;
            text += line[at] == 'n' ? '\n' : line[at];
        } else {
            text += line[at];
        }
    }
    return text;
}

// Every (English, translation) pair of a catalogue (the files hold one line a string).
std::vector<std::pair<std::string, std::string>> translations(const std::string& language) {
    std::ifstream in(std::string(kPoFolder) + "/" + language + ".po");
    std::vector<std::pair<std::string, std::string>> pairs;
    std::string line;
    std::string english;
    while (std::getline(in, line)) {
        if (line.starts_with("msgid ")) {
            english = unquoted(line);
        } else if (line.starts_with("msgstr ") && !english.empty()) {
            pairs.emplace_back(english, unquoted(line));
        }
    }
    return pairs;
}

// The vibration panel's texts, which the immediate-mode GUI draws from its baked atlas.
const std::set<std::string> kGuiTexts{"Android Vibration Plugin",
                                      "Has Vibrator: True",
                                      "Has Vibrator: False",
                                      "Vibrate %s milliseconds",
                                      "Vibrate with pattern (no loop)",
                                      "Vibrate with pattern (3 times)",
                                      "Vibrate with pattern (loop)",
                                      "Stop all vibrations"};

// Every character of every translation is drawn by both UI faces (Comfortaa regular and bold),
// and the GUI's texts keep to Latin-1, the range its atlas bakes.
TEST(TranslationGlyphsTest, TheFontsDrawEveryCharacterOfEveryLanguage) {
    ASSERT_EQ(TTF_Init(), 0);
    std::vector<TTF_Font*> fonts;
    for (const char* face : {"Comfortaa-Regular.ttf", "Comfortaa-Bold.ttf"}) {
        fonts.push_back(TTF_OpenFont((std::string(TILEPAINT_ASSETS "/fonts/") + face).c_str(), 20));
        ASSERT_NE(fonts.back(), nullptr) << face;
    }
    std::set<std::string> guiSeen;
    for (const char* language : kLanguages) {
        const auto pairs = translations(language);
        EXPECT_GT(pairs.size(), 10u) << language;
        for (const auto& [english, text] : pairs) {
            const bool gui = kGuiTexts.contains(english);
            if (gui) {
                guiSeen.insert(english);
            }
            for (auto at = text.begin(); at != text.end();) {
                const char32_t point = utf8::next(at, text.end());
                for (TTF_Font* font : fonts) {
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, point))
                        << language << ": U+" << std::hex << static_cast<unsigned>(point)
                        << " of \"" << text << "\"";
                }
                if (gui) {
                    EXPECT_LE(point, 0xFFu) << language << ": \"" << text << "\"";
                }
            }
        }
    }
    EXPECT_EQ(guiSeen, kGuiTexts);
    for (TTF_Font* font : fonts) {
        TTF_CloseFont(font);
    }
    TTF_Quit();
}

}  // namespace
