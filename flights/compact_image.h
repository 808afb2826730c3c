#pragma once

#include <cstdint>
#include <vector>

#include "panel/model/surface.h"

namespace fd {

// A surface's image with its pixels as runs of one colour: the panel's pictures are mostly
// flat background, so a run-length form keeps a flight's pictures in a few tens of KiB instead
// of hundreds.
struct CompactImage {
  struct Run {
    std::uint32_t length = 0;
    Rgb colour;
  };
  int width = 0;
  int height = 0;
  double scale_width = 0;
  double scale_height = 0;
  std::vector<Run> runs;  // empty for a surface that keeps no image

  std::size_t bytes() const { return sizeof(*this) + runs.capacity() * sizeof(Run); }
};

CompactImage compact_image(const SurfaceImage& image);
SurfaceImage expand_image(const CompactImage& image);

}  // namespace fd
