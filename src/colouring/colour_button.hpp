#pragma once

#include "platform/core/color.hpp"
#include "platform/core/handle.hpp"

// A colour button of the colour bar: its UI image shows the colour, child 0 is its number and
// child 1 its completed-colour mark.

// Black or white, whichever stands out more against the colour (by relative luminance).
platform::Color inkOn(platform::Color background);

// Paints the button with the colour, its number and mark in ink that stays readable on it,
// and shows it.
void showColourOnButton(platform::ObjectRef button, platform::Color colour);
