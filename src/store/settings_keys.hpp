#pragma once

// Keys of the stored integer settings that outlive a run. The batch-state keys belong to the
// categories (Category::batchKey).

// 1 once the instruction overlay has been shown.
inline constexpr const char* kInstructionSetting = "instruction";
// 1 once the player has used a rate control; the rate prompt is not shown again.
inline constexpr const char* kRateUsSetting = "rateus";
