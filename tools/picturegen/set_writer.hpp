#pragma once

#include <array>
#include <filesystem>
#include <vector>

#include "set_layout.hpp"
#include "set_selection.hpp"

// Writes every category's pictures (in picture-number order) and manifest.csv into `resources`,
// replacing what was there. Everything is written and checked in a staging folder beside it
// first, so a failure leaves the old set untouched. Throws std::runtime_error naming the picture
// or file at fault.
void writePictureSet(const std::filesystem::path& resources,
                     const std::array<std::vector<Candidate>, kCategoryLayouts.size()>& categories);
