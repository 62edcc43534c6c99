/*
 * Turns the unpacked emoji packages into a list of motifs, each with a picture category, a subject
 * group and the names of its image files. readMotifs first indexes the SVG set by normalised code
 * points, then walks emoji.json, keeps the entries that the rule table places, and links each to
 * its SVG where there is one. SourceFolders checks the folders once at construction and later
 * turns a motif and a set into an image path. The group strings tie the two tables together: what
 * ruleFor hands out is what groupWeight later looks up.
 */
#include "emoji_catalogue.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <stdexcept>
#include <utility>

namespace fs = std::filesystem;

namespace {

// Places one category and subcategory of emoji.json into a picture category and group. A
// subcategory of "*" matches all of that emoji category. The views point at string literals, so
// they stay valid for the whole run.
struct SubjectRule {
    std::string_view emojiCategory;
    std::string_view subcategory;
    int category;
    // Needs a row with the same category and spelling in kWeights; without one the group weighs 0
    // and gets no places when a category is shared out by weight.
    std::string_view group;
};

// Which emoji go where. Anything not listed (flags, people, skin tones, letters, keycaps,
// arrows, plain shapes) is left out.
constexpr std::array kRules = std::to_array<SubjectRule>({
    {"Smileys & Emotion", "face-smiling", 1, "faces"},
    {"Smileys & Emotion", "face-affection", 1, "faces"},
    {"Smileys & Emotion", "face-tongue", 1, "faces"},
    {"Smileys & Emotion", "face-hand", 1, "faces"},
    {"Smileys & Emotion", "face-neutral-skeptical", 1, "faces"},
    {"Smileys & Emotion", "face-sleepy", 1, "faces"},
    {"Smileys & Emotion", "face-unwell", 1, "faces"},
    {"Smileys & Emotion", "face-hat", 1, "faces"},
    {"Smileys & Emotion", "face-glasses", 1, "faces"},
    {"Smileys & Emotion", "face-concerned", 1, "faces"},
    {"Smileys & Emotion", "face-negative", 1, "faces"},
    {"Smileys & Emotion", "face-costume", 1, "faces"},
    {"Smileys & Emotion", "heart", 1, "hearts"},
    {"Smileys & Emotion", "emotion", 1, "emotions"},
    {"People & Body", "hand-fingers-open", 1, "hands"},
    {"People & Body", "hand-fingers-partial", 1, "hands"},
    {"People & Body", "hand-single-finger", 1, "hands"},
    {"People & Body", "hand-fingers-closed", 1, "hands"},
    {"People & Body", "hands", 1, "hands"},
    {"People & Body", "hand-prop", 1, "hands"},
    {"Symbols", "other-symbol", 1, "symbols"},
    {"Symbols", "religion", 1, "symbols"},
    {"Symbols", "warning", 1, "symbols"},
    {"Symbols", "zodiac", 1, "symbols"},
    {"Symbols", "gender", 1, "symbols"},

    {"Smileys & Emotion", "cat-face", 2, "mammals"},
    {"Smileys & Emotion", "monkey-face", 2, "mammals"},
    {"Animals & Nature", "animal-mammal", 2, "mammals"},
    {"Animals & Nature", "animal-bird", 2, "birds"},
    {"Animals & Nature", "animal-marine", 2, "sea"},
    {"Animals & Nature", "animal-bug", 2, "bugs"},
    {"Animals & Nature", "animal-reptile", 2, "reptiles"},
    {"Animals & Nature", "animal-amphibian", 2, "reptiles"},

    {"Animals & Nature", "plant-flower", 3, "flowers"},
    {"Animals & Nature", "plant-other", 3, "plants"},
    {"Food & Drink", "food-fruit", 3, "fruit"},
    {"Food & Drink", "food-vegetable", 3, "vegetables"},
    {"Food & Drink", "food-prepared", 3, "meals"},
    {"Food & Drink", "food-asian", 3, "meals"},
    {"Food & Drink", "food-sweet", 3, "sweets"},
    {"Food & Drink", "drink", 3, "drinks"},
    {"Food & Drink", "dishware", 3, "drinks"},

    {"Objects", "*", 4, "objects"},
    {"Activities", "*", 4, "activities"},
    {"Travel & Places", "place-map", 4, "places"},
    {"Travel & Places", "place-geographic", 4, "places"},
    {"Travel & Places", "place-building", 4, "places"},
    {"Travel & Places", "place-religious", 4, "places"},
    {"Travel & Places", "place-other", 4, "places"},
    {"Travel & Places", "hotel", 4, "places"},
    {"Travel & Places", "transport-ground", 4, "travel"},
    {"Travel & Places", "transport-water", 4, "travel"},
    {"Travel & Places", "transport-air", 4, "travel"},
    {"Travel & Places", "sky & weather", 4, "sky"},
    {"Travel & Places", "time", 4, "sky"},
});

// Emoji of the listed subcategories left out by name: letters and digits rather than pictures,
// and motifs not for every player.
constexpr auto kLeftOut = std::to_array<std::string_view>({
    "100",
    "zzz",
    "copyright",
    "registered",
    "tm",
    "middle_finger",
    "smoking",
    "gun",
    "bomb",
    "hocho",
    "dagger_knife",
    "crossed_swords",
    "coffin",
    "funeral_urn",
    "headstone",
});

// Weights count only relative to the other groups of the same category, so they need not add up to
// 100. Those of category 2 come to 102: with enough pictures in each group, mammals get 55/102 of
// 300 places, about 162.
struct GroupWeight {
    int category;
    std::string_view group;
    double weight;
};

// The mix of each category, roughly in proportion to what the sets offer, except that faces do
// not crowd out hearts, hands and symbols in the first category.
constexpr std::array kWeights = std::to_array<GroupWeight>({
    {1, "faces", 45},   {1, "hearts", 15},     {1, "emotions", 8},    {1, "hands", 17},
    {1, "symbols", 15}, {2, "mammals", 55},    {2, "birds", 16},      {2, "sea", 13},
    {2, "bugs", 11},    {2, "reptiles", 7},    {3, "flowers", 8},     {3, "plants", 11},
    {3, "fruit", 13},   {3, "vegetables", 12}, {3, "meals", 32},      {3, "sweets", 9},
    {3, "drinks", 15},  {4, "objects", 45},    {4, "activities", 20}, {4, "places", 15},
    {4, "travel", 12},  {4, "sky", 8},
});

// Scans the table from the top and returns the first match, so a "*" row would hide later rows of
// the same emoji category. The pointer leads into the constant table and stays valid; null means
// that the emoji is not wanted.
const SubjectRule* ruleFor(std::string_view category, std::string_view subcategory) {
    for (const SubjectRule& rule : kRules) {
        if (rule.emojiCategory == category &&
            (rule.subcategory == "*" || rule.subcategory == subcategory)) {
            return &rule;
        }
    }
    return nullptr;
}

// Hands the path back so that the check can sit inside a member initialiser.
fs::path requireFolder(const fs::path& folder) {
    if (!fs::is_directory(folder)) {
        throw std::runtime_error("missing source folder " + folder.string());
    }
    return folder;
}

nlohmann::json readJson(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + file.string());
    }
    // The parser's own message does not say which file it was reading, so the error is rethrown
    // with the file name in front.
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("cannot parse " + file.string() + ": " + e.what());
    }
}

// Code points without variation selectors, the form in which both catalogues agree.
std::string codeKey(std::string hex) {
    // The parameter is unsigned char because std::toupper is undefined for negative values other
    // than EOF.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    std::string key;
    std::size_t start = 0;
    // The bound is inclusive so that the last part, which has no hyphen after it, is handled by
    // the same step. For "2764-fe0f" the parts are "2764" and "FE0F", the second is dropped and
    // the key is "2764"; start then becomes 10, past the size of 9, and the loop ends.
    while (start <= hex.size()) {
        const std::size_t end = std::min(hex.find('-', start), hex.size());
        const std::string part = hex.substr(start, end - start);
        if (part != "FE0F") {
            key += (key.empty() ? "" : "-") + part;
        }
        start = end + 1;
    }
    return key;
}

}  // namespace

std::string_view sourceSetName(SourceSet set) {
    switch (set) {
        case SourceSet::google:
            return "google";
        case SourceSet::twitter:
            return "twitter";
        case SourceSet::openmoji:
            return "openmoji";
    }
    // Reached only by a value outside the enumeration, since each enumerator returns above.
    return "";
}

// The parent folder is checked before its subfolders, so a wrong path is reported as itself and
// not as a missing package inside it.
SourceFolders::SourceFolders(const fs::path& sources)
    : google(requireFolder(requireFolder(sources) / "emoji-datasource-google")),
      twitter(requireFolder(sources / "emoji-datasource-twitter")),
      openmoji(requireFolder(sources / "openmoji")) {}

// Only joins path parts and does not look at the disk. For the SVG set the motif must have a file
// name, as an empty one would give the folder itself; CandidateMaker skips such motifs beforehand.
fs::path SourceFolders::imageOf(const Motif& motif, SourceSet set) const {
    switch (set) {
        case SourceSet::google:
            return google / "img" / "google" / "64" / motif.image;
        case SourceSet::twitter:
            return twitter / "img" / "twitter" / "64" / motif.image;
        case SourceSet::openmoji:
            return openmoji / "color" / "svg" / motif.openmoji;
    }
    return {};
}

std::vector<Motif> readMotifs(const SourceFolders& folders) {
    const fs::path openmojiCatalogue = folders.openmoji / "data" / "openmoji.json";
    std::map<std::string, std::string> openmojiFiles;
    // Catches wrong or missing fields only. The errors of readJson are std::runtime_error, not
    // JSON exceptions, so they pass through with their own message.
    try {
        for (const auto& entry : readJson(openmojiCatalogue)) {
            const std::string hex = entry.at("hexcode").get<std::string>();
            // The key is normalised but the file name keeps the hexcode as written, because the
            // file on disk is named after that. If two entries share a key, emplace keeps the
            // first.
            openmojiFiles.emplace(codeKey(hex), hex + ".svg");
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("unexpected entry in " + openmojiCatalogue.string() + ": " +
                                 e.what());
    }

    const fs::path catalogue = folders.google / "emoji.json";
    std::vector<std::pair<int, Motif>> ordered;
    try {
        for (const auto& entry : readJson(catalogue)) {
            const SubjectRule* rule = ruleFor(entry.at("category").get<std::string>(),
                                              entry.at("subcategory").get<std::string>());
            const std::string name = entry.at("short_name").get<std::string>();
            // An entry without a rule, named in kLeftOut or lacking either PNG is skipped before
            // its image and sort order are read. Both PNGs are required because one file name
            // serves both sets; a missing flag counts as no image.
            if (rule == nullptr ||
                std::find(kLeftOut.begin(), kLeftOut.end(), name) != kLeftOut.end() ||
                !entry.value("has_img_google", false) || !entry.value("has_img_twitter", false)) {
                continue;
            }
            Motif motif;
            motif.name = name;
            motif.category = rule->category;
            motif.group = rule->group;
            motif.subject = entry.at("subcategory").get<std::string>();
            motif.image = entry.at("image").get<std::string>();
            // Both sides of the lookup go through codeKey, so a difference in letter case or
            // variation selectors does not prevent a match.
            const auto svg = openmojiFiles.find(codeKey(entry.at("unified").get<std::string>()));
            // A motif without an SVG is still kept: its empty name tells CandidateMaker to pass
            // over that set.
            if (svg != openmojiFiles.end()) {
                motif.openmoji = svg->second;
            }
            ordered.emplace_back(entry.at("sort_order").get<int>(), std::move(motif));
        }
    } catch (const nlohmann::json::exception& e) {
        throw std::runtime_error("unexpected entry in " + catalogue.string() + ": " + e.what());
    }
    // Compares the sort order alone, as Motif has no ordering of its own. Being stable, it leaves
    // entries with equal numbers in file order, so the result is the same on each run.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // The order of this list matters later: candidates point at its elements, and selectPictures
    // compares those addresses to get back into motif order.
    std::vector<Motif> motifs;
    for (auto& [order, motif] : ordered) {
        motifs.push_back(std::move(motif));
    }
    return motifs;
}

// Gives 0 for a pair that is not in the table, which the sharing of places treats as a group that
// gets none.
double groupWeight(int category, std::string_view group) {
    for (const GroupWeight& entry : kWeights) {
        if (entry.category == category && entry.group == group) {
            return entry.weight;
        }
    }
    return 0;
}
