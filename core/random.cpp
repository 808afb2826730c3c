/*
 * Seeded pseudo-random numbers: one 64-bit seed fills four state words, each draw mixes them, and
 * uniform and normal doubles come from the draws.
 */
#include "core/random.h"

#include <cmath>

namespace fd {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

RandomState seeded_random(std::uint64_t seed) {
  RandomState s{};
  // Advances the local seed copy once per word, so one seed always yields the same four words.
  for (std::uint64_t& word : s) word = splitmix64(seed);
  return s;
}

std::uint64_t next_random(RandomState& s) {
  const std::uint64_t result = rotl(s[1] * 5, 7) * 9;
  const std::uint64_t t = s[1] << 17;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = rotl(s[3], 45);
  return result;
}

double uniform_random(RandomState& s) {
  // The top 53 bits times 2^-53 give a double in [0, 1) that never reaches 1.
  return static_cast<double>(next_random(s) >> 11) * 0x1.0p-53;
}

double normal_random(RandomState& s) {
  for (;;) {
    const double u = 2 * uniform_random(s) - 1;
    const double v = 2 * uniform_random(s) - 1;
    const double r2 = u * u + v * v;
    // Rejects points outside the unit disc or at its centre, where the logarithm fails.
    if (r2 > 0 && r2 < 1) return u * std::sqrt(-2 * std::log(r2) / r2);
  }
}

}  // namespace fd
