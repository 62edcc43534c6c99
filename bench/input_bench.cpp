// Input of one frame with many fingers: each event finds its finger by id, so a frame costs
// time linear in its events however many fingers are down.
#include <benchmark/benchmark.h>

#include "platform/core/input.hpp"

namespace {

void BM_FingersDownMovedAndLiftedInOneFrame(benchmark::State& state) {
    const int fingers = static_cast<int>(state.range(0));
    using Kind = platform::InputEvents::TouchKind;
    platform::InputEvents down;
    platform::InputEvents move;
    platform::InputEvents up;
    for (int id = 0; id < fingers; ++id) {
        const platform::Vec2 at{static_cast<float>(id % 540), static_cast<float>(id % 960)};
        down.touches.push_back({Kind::Down, id, at});
        move.touches.push_back({Kind::Move, id, {at.x + 1, at.y}});
        up.touches.push_back({Kind::Up, id, {}});
    }
    for (auto _ : state) {
        platform::Input input;
        input.advance(down);
        input.advance(move);
        input.advance(up);
        benchmark::DoNotOptimize(input.touchCount());
    }
    state.SetComplexityN(fingers);
}
BENCHMARK(BM_FingersDownMovedAndLiftedInOneFrame)
    ->RangeMultiplier(10)
    ->Range(1000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
