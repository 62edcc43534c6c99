/*
 * Builds a locale folder for each case and checks which locale catalogueLocale names: the wanted
 * one if it has a catalogue, else its bare language, else C.UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "store/translation.hpp"
#include "support/temp_folder.hpp"

namespace {

// A wanted locale, the catalogues a locale folder holds, and the locale that names the one to
// read.
struct LocaleCase {
    const char* wanted;
    std::vector<const char*> catalogues;  // <name>/LC_MESSAGES/tilepaint.mo
    const char* chosen;
};

// GoogleTest finds this by its name and argument type, so a failure shows the locales instead of
// raw bytes.
void PrintTo(const LocaleCase& test, std::ostream* out) {
    *out << '"' << test.wanted << "\" -> " << test.chosen;
}

class CatalogueLocale : public testing::TestWithParam<LocaleCase> {};

TEST_P(CatalogueLocale, NamesOnlyACatalogueThatIsThere) {
    const LocaleCase& test = GetParam();
    TempFolder folder("catalogue-locale");
    for (const char* name : test.catalogues) {
        const std::filesystem::path messages = folder.path() / name / "LC_MESSAGES";
        std::filesystem::create_directories(messages);
        // The text is no real catalogue, as the choice rests on the file being there. The
        // temporary stream closes at the end of the statement, so the file is complete before the
        // call below.
        std::ofstream(messages / "tilepaint.mo") << "catalogue";
    }
    // A language folder without the game's catalogue counts for nothing.
    std::filesystem::create_directories(folder.path() / "it" / "LC_MESSAGES");
    EXPECT_EQ(catalogueLocale(folder.path(), test.wanted), test.chosen);
}

// de_AT.UTF-8@euro loses its encoding and modifier, and de_AT then wins over de; pt_BR has no
// catalogue and falls back to pt. An empty name and .UTF-8 leave no language to look for.
INSTANTIATE_TEST_SUITE_P(Wanted, CatalogueLocale,
                         testing::Values(LocaleCase{"fr_FR.UTF-8", {"fr", "de"}, "fr"},
                                         LocaleCase{"fr", {"fr"}, "fr"},
                                         LocaleCase{"de_AT.UTF-8@euro", {"de", "de_AT"}, "de_AT"},
                                         LocaleCase{"pt_BR.UTF-8", {"pt"}, "pt"},
                                         LocaleCase{"en_US.UTF-8", {"fr", "de", "es"}, "C.UTF-8"},
                                         LocaleCase{"it_IT.UTF-8", {"fr"}, "C.UTF-8"},
                                         LocaleCase{"", {"fr"}, "C.UTF-8"},
                                         LocaleCase{".UTF-8", {"fr"}, "C.UTF-8"},
                                         LocaleCase{"C.UTF-8", {"fr"}, "C.UTF-8"}));

}  // namespace
