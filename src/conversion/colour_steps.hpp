#pragma once

#include "platform/core/color.hpp"

// The colour as an 8-bit image stores it, opaque.
platform::Color rounded(platform::Color c);

// Squared distance from white over r, g, b: the measure of the game's background test.
float squaredFromWhite(platform::Color c);

// The colour darkened by the same amount in each channel, which keeps its tint, until its
// squared distance from white over r, g, b is `target`; unchanged when it is already that far.
platform::Color darkenedTo(platform::Color c, float target);
