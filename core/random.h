#pragma once

#include <array>
#include <cstdint>

namespace fd {

// A random generator of our own (xoshiro256**, seeded by splitmix64) and a normal transform
// over it, so that one seed gives the same numbers in every build, library and process: the
// standard library's distributions are free to differ between implementations.
using RandomState = std::array<std::uint64_t, 4>;

RandomState seeded_random(std::uint64_t seed);
std::uint64_t next_random(RandomState& state);
// Uniform in [0, 1), 53 bits.
double uniform_random(RandomState& state);
// Standard normal (mean 0, variance 1), by Marsaglia's polar method.
double normal_random(RandomState& state);

}  // namespace fd
