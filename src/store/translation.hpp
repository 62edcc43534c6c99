#pragma once

#include <filesystem>
#include <string>

// The player's language. Every text the player reads is written in English in the code and
// looked up in the game's gettext catalogue (po/, built into <locale>/<lang>/LC_MESSAGES/
// tilepaint.mo), chosen by LANGUAGE, LC_ALL, LC_MESSAGES and LANG as gettext chooses; English
// is what a language without a catalogue reads.

// Reads the language from the environment and the catalogues from `localeFolder`. Messages
// alone follow the locale: numbers and files keep the C locale's rules.
void startTranslation(const std::filesystem::path& localeFolder);

// Marks a text kept in a table for translation where it is shown (tr(name)); it stays English.
constexpr const char* trLater(const char* english) {
    return english;
}

// The text in the player's language; the English text itself when it has no translation.
const char* tr(const char* english);

// tr(english) with its one "%s" replaced by `value` (a path, a name).
std::string tr(const char* english, const std::string& value);
