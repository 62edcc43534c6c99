#pragma once

// How presses colour tiles: a tap colours the tapped tile, a long press switches to sweeping,
// which colours every tile the finger passes over until it lifts.
enum class ColoringType { click = 0, swipe = 1 };
