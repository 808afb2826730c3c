#pragma once

#include <cstddef>
#include <cstdint>

namespace fd {

// Bounds on one script line, so that no input can make the tool run for ever or exhaust memory.
// `run` may cover about 11.6 simulated days; `tick` and `fire` as many events as that gives
// main ticks at 500 ms.
inline constexpr std::int64_t kMaxRunMs = 1'000'000'000;
inline constexpr std::int64_t kMaxRepeats = 2'000'000;
inline constexpr std::size_t kMaxLineBytes = 65536;

}  // namespace fd
