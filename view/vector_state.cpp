#include "view/vector_state.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>

#include <cstdint>
#endif

namespace fd {

#if defined(__x86_64__) || defined(__i386__)

namespace {

// libgcc's answer also checks that the system saves the YMM state. Asked at static
// initialisation, so libgcc's own start-up may not have run yet.
bool has_avx() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

const bool kHasAvx = has_avx();

constexpr unsigned kXsaveLeaf = 0xD;
constexpr unsigned kXgetbvInUseBit = 1u << 2;    // CPUID(0Dh, 1).EAX: XGETBV with ECX = 1
constexpr unsigned kOsXsaveBit = 1u << 27;       // CPUID(1).ECX: the system enabled XSAVE
constexpr std::uint64_t kAvxStateBit = 1u << 2;  // XINUSE: upper halves of YMM0-15

bool read_in_use_supported() {
  unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
  if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx) || (ecx & kOsXsaveBit) == 0) return false;
  if (__get_cpuid_max(0, nullptr) < kXsaveLeaf) return false;
  __cpuid_count(kXsaveLeaf, 1, eax, ebx, ecx, edx);
  return (eax & kXgetbvInUseBit) != 0;
}

const bool kInUseReadable = read_in_use_supported();

__attribute__((target("avx"))) void zero_upper() { _mm256_zeroupper(); }

}  // namespace

void release_upper_vector_state() {
  if (kHasAvx) zero_upper();
}

bool vector_state_in_use_readable() { return kInUseReadable; }

bool upper_vector_state_in_use() {
  if (!kInUseReadable) return false;
  std::uint32_t low = 0, high = 0;
  __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
  return ((static_cast<std::uint64_t>(high) << 32 | low) & kAvxStateBit) != 0;
}

#else

void release_upper_vector_state() {}
bool vector_state_in_use_readable() { return false; }
bool upper_vector_state_in_use() { return false; }

#endif

}  // namespace fd
