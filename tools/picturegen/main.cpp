// picturegen: builds the game's picture set from unpacked emoji packages.
//
//   picturegen <source-folder> <resources-folder>
//
// <source-folder> holds emoji-datasource-google/, emoji-datasource-twitter/ and openmoji/ as
// unpacked from their npm packages; <resources-folder> (assets/Resources) is replaced as a whole.
#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <unordered_set>
#include <vector>

#include "emoji_catalogue.hpp"
#include "picture_conversion.hpp"
#include "set_layout.hpp"
#include "set_selection.hpp"
#include "set_writer.hpp"
#include "source_images.hpp"

namespace {

// converted counts each attempt, including those that end up refused or as duplicates. With 10
// converted, 2 refused and 1 duplicate, 7 candidates remain.
struct Tally {
    int converted = 0;
    int refused = 0;
    int duplicates = 0;
};

// One maker serves the whole run, so duplicates are found across categories and not just within
// one. It holds a reference to the folders, which must outlive it.
class CandidateMaker {
public:
    explicit CandidateMaker(const SourceFolders& folders) : folders_(folders) {}

    // Walks motifs first and sets second, so the styles of one motif come out side by side, as
    // spreadSubjects needs to recognise them. The candidates point into motifs, which must stay
    // alive and unmoved as long as they are used.
    std::vector<Candidate> make(const std::vector<Motif>& motifs, int category,
                                std::initializer_list<SourceSet> sets) {
        std::vector<Candidate> candidates;
        for (const Motif& motif : motifs) {
            if (motif.category != category) {
                continue;
            }
            for (const SourceSet set : sets) {
                if (set == SourceSet::openmoji && motif.openmoji.empty()) {
                    continue;
                }
                auto picture = convertPicture(loadSourceImage(folders_, motif, set));
                ++tally_.converted;
                if (!picture) {
                    ++tally_.refused;
                    continue;
                }
                const std::vector<std::uint8_t>& bytes = picture->coloured.bytes;
                // The bytes are copied into a string because the standard library hashes strings
                // but not byte vectors. The first of two equal pictures stays, so Google's wins
                // over an identical Twitter one of the same motif.
                if (!seen_.emplace(bytes.begin(), bytes.end()).second) {
                    ++tally_.duplicates;
                    continue;
                }
                candidates.push_back({&motif, set, std::move(*picture)});
            }
        }
        return candidates;
    }

    const Tally& tally() const { return tally_; }

private:
    const SourceFolders& folders_;
    // Coloured pixels of every picture made so far: no image may appear twice.
    std::unordered_set<std::string> seen_;
    Tally tally_;
};

// The per-category, palette and tile figures cover the selected pictures only, while the tally
// covers all conversions, including those not selected.
void report(const std::array<std::vector<Candidate>, kCategoryLayouts.size()>& categories,
            const Tally& tally) {
    std::vector<std::size_t> paletteSizes;
    int fewestTiles = 1 << 30;
    int mostTiles = 0;
    for (std::size_t c = 0; c < categories.size(); ++c) {
        // Indexed by the enumerator's value: google 0, twitter 1, openmoji 2. A further set would
        // need a larger array.
        int bySet[3] = {0, 0, 0};
        for (const Candidate& candidate : categories[c]) {
            ++bySet[static_cast<int>(candidate.set)];
            paletteSizes.push_back(candidate.picture.palette.size());
            fewestTiles = std::min(fewestTiles, candidate.picture.tileCount);
            mostTiles = std::max(mostTiles, candidate.picture.tileCount);
        }
        std::cout << "category " << kCategoryLayouts[c].number << ": " << categories[c].size()
                  << " pictures (google " << bySet[0] << ", twitter " << bySet[1] << ", openmoji "
                  << bySet[2] << ")\n";
    }
    std::sort(paletteSizes.begin(), paletteSizes.end());
    // Needs a sorted, non-empty list, since the size minus one would wrap around at zero. The
    // index is cut to a whole number: for 1141 pictures the median is element 570 and the 90th
    // percentile element 1026.
    const auto at = [&paletteSizes](double q) {
        return paletteSizes[static_cast<std::size_t>(q * (paletteSizes.size() - 1))];
    };
    std::cout << "converted " << tally.converted << ", refused " << tally.refused << ", duplicates "
              << tally.duplicates << "\n"
              << "palette sizes: median " << at(0.5) << ", 90th percentile " << at(0.9) << ", max "
              << paletteSizes.back() << "\n"
              << "tiles per picture: " << fewestTiles << " to " << mostTiles << "\n";
}

}  // namespace

// Returns 2 for a wrong number of arguments, 1 when a step throws and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: picturegen <source-folder> <resources-folder>\n";
        return 2;
    }
    try {
        const SourceFolders folders(argv[1]);
        const std::vector<Motif> motifs = readMotifs(folders);
        CandidateMaker maker(folders);
        std::array<std::vector<Candidate>, kCategoryLayouts.size()> categories;
        for (std::size_t c = 0; c < kCategoryLayouts.size(); ++c) {
            const CategoryLayout& layout = kCategoryLayouts[c];
            std::vector<Candidate> primary =
                maker.make(motifs, layout.number, {SourceSet::google, SourceSet::twitter});
            std::vector<Candidate> fill;
            // Decided on what is left after refusals and duplicates. The SVG set is loaded and
            // converted only for a category that the PNG sets leave short.
            if (primary.size() < static_cast<std::size_t>(layout.pictureCount)) {
                fill = maker.make(motifs, layout.number, {SourceSet::openmoji});
            }
            categories[c] = selectPictures(std::move(primary), std::move(fill), layout.number,
                                           layout.pictureCount);
        }
        // Runs only once all categories are selected, so a missing source or a category with too
        // few pictures stops the tool before any writing begins.
        writePictureSet(argv[2], categories);
        report(categories, maker.tally());
    } catch (const std::exception& e) {
        std::cerr << "picturegen: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
