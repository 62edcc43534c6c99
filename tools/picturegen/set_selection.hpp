#pragma once

#include <vector>

#include "emoji_catalogue.hpp"
#include "picture_conversion.hpp"

// A converted emoji that may become one picture of a category.
struct Candidate {
    const Motif* motif = nullptr;
    SourceSet set = SourceSet::google;
    ConvertedPicture picture;
};

// Chooses `count` pictures of one category. With enough primary candidates (the two PNG sets)
// the category's subject groups share the places by their weights; otherwise every primary
// candidate is taken and the rest comes evenly from `fill`. Candidates are expected in motif
// order. The result is ordered so that neighbours differ in set and subject. Throws
// std::runtime_error when even the fill falls short.
std::vector<Candidate> selectPictures(std::vector<Candidate> primary, std::vector<Candidate> fill,
                                      int category, int count);
