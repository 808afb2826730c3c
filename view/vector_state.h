#pragma once

namespace fd {

// The toolkit's raster engine fills images and spans with AVX2 routines on processors that
// have it, and its 32-bit fill (QImage::fill, solid QPainter fills) returns with the upper
// halves of YMM0-15 still in use: it tail-calls a helper that takes a 256-bit value, so no
// vzeroupper is ever emitted on that path. Until something clears them, every SSE instruction
// of the flight model and of libm's pow pays for that state on Intel processors (a false
// dependency on the upper halves), four times and more over a flight. Code that hands work to
// the raster engine clears them again on its way out.

// Clears the upper halves of the vector registers (vzeroupper) where the processor has them.
// Safe anywhere: no vector register is kept across a call.
void release_upper_vector_state();

// Whether this processor reports which register states are in use (XGETBV with ECX = 1).
bool vector_state_in_use_readable();

// Whether the upper halves of YMM0-15 are in use now; false where that cannot be read.
bool upper_vector_state_in_use();

// Clears the upper halves when it goes out of scope: put one where a function calls into the
// raster engine, so that every way out of it leaves the state clean.
class AfterRasterWork {
 public:
  AfterRasterWork() = default;
  AfterRasterWork(const AfterRasterWork&) = delete;
  AfterRasterWork& operator=(const AfterRasterWork&) = delete;
  ~AfterRasterWork() { release_upper_vector_state(); }
};

}  // namespace fd
