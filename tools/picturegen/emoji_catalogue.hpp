#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The artwork sets the pictures come from: two 64 x 64 PNG sets and one SVG set that fills a
// category the first two cannot.
enum class SourceSet { google, twitter, openmoji };

std::string_view sourceSetName(SourceSet set);

// One emoji that may become a picture, with the category it belongs to.
struct Motif {
    std::string name;      // short name from emoji.json
    int category = 0;      // picture category, 1 to 4
    std::string group;     // subject group: the share of the category it gets
    std::string subject;   // finer subject: neighbours in a category should differ in it
    std::string image;     // PNG file name in both 64 x 64 sets
    std::string openmoji;  // SVG file name in the third set, empty when it has none
};

// The unpacked packages inside `sources`: emoji-datasource-google/, emoji-datasource-twitter/ and
// openmoji/. Throws std::runtime_error naming a missing folder or unreadable file.
struct SourceFolders {
    explicit SourceFolders(const std::filesystem::path& sources);

    std::filesystem::path google;
    std::filesystem::path twitter;
    std::filesystem::path openmoji;

    std::filesystem::path imageOf(const Motif& motif, SourceSet set) const;
};

// Every emoji that suits one of the four categories, in emoji.json's order: no flags, no people,
// no skin-tone variants, no text-like symbols.
std::vector<Motif> readMotifs(const SourceFolders& folders);

// How much of each category a subject group should get when there is more than enough.
double groupWeight(int category, std::string_view group);
