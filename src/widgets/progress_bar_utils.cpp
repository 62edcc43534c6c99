#include "widgets/progress_bar_utils.hpp"

#include <cmath>

namespace ProgressBar::Utils {

float RoundHalfToEven(float value) {
    // The default floating-point rounding mode rounds halves to even.
    return std::nearbyint(value);
}

}  // namespace ProgressBar::Utils
