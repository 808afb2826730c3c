/*
 * Converts between a full pixel list and its run-length form. The two functions are inverses: a
 * red, red, white row becomes runs {2, red} and {1, white}, and expands back the same way.
 */
#include "flights/compact_image.h"

namespace fd {

CompactImage compact_image(const SurfaceImage& image) {
  CompactImage c{image.width, image.height, image.scale_width, image.scale_height, {}};
  for (const Rgb& pixel : image.pixels) {
    if (!c.runs.empty() && c.runs.back().colour == pixel)
      ++c.runs.back().length;
    else
      c.runs.push_back({1, pixel});
  }
  // `bytes()` counts capacity, so trimming here makes it report what the runs really hold.
  c.runs.shrink_to_fit();
  return c;
}

SurfaceImage expand_image(const CompactImage& c) {
  SurfaceImage image{c.width, c.height, c.scale_width, c.scale_height, {}};
  std::size_t count = 0;
  for (const CompactImage::Run& run : c.runs) count += run.length;
  // The total pixel count is summed first so the pixel list is allocated once.
  image.pixels.reserve(count);
  for (const CompactImage::Run& run : c.runs)
    image.pixels.insert(image.pixels.end(), run.length, run.colour);
  return image;
}

}  // namespace fd
