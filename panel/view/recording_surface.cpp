/*
 * RecordingSurface keeps drawing calls in a list, with their texts in one byte buffer, and replays
 * them onto its raster surface only when needed. That happens when a pixel or the image is read,
 * before a size or scale change, and when the store fills. clear drops what is held and only marks
 * the raster for clearing at the next replay. revision_ counts each call as it is recorded, not
 * when it is replayed.
 */
#include "panel/view/recording_surface.h"

namespace fd {

RecordingSurface::RecordingSurface(const PictureSpec& design) : raster_(design) {}

// Recorded calls are drawn in at the old size first. Only the raster's own change from resizing is
// added, since replayed calls were counted when recorded.
void RecordingSurface::resize(int width_px, int height_px) {
  // The panel asks for the same size every tick; only a real change needs the drawing in.
  if (width_px == raster_.width_px() && height_px == raster_.height_px()) return;
  draw_in();
  const unsigned long long before = raster_.revision();
  raster_.resize(width_px, height_px);
  revision_ += raster_.revision() - before;
}

void RecordingSurface::set_scale(double width, double height) {
  // What was recorded stays in the units it was drawn in.
  draw_in();
  raster_.set_scale(width, height);
}

void RecordingSurface::clear() {
  ++revision_;
  operations_.clear();
  texts_.clear();
  cleared_ = true;
}

void RecordingSurface::record(const Operation& operation) {
  ++revision_;
  operations_.push_back(operation);
  // Limits are checked after the push, so a store may reach kMaxOperations calls before it is
  // drawn in.
  if (operations_.size() >= kMaxOperations || texts_.size() >= kMaxTextBytes) draw_in();
}

void RecordingSurface::set_pixel(double x, double y, Rgb colour) {
  record({Kind::pixel, false, colour, 0, x, y, 0, 0, 0, 0});
}

void RecordingSurface::line(double x1, double y1, double x2, double y2, Rgb colour, int pen_px) {
  record({Kind::line, false, colour, pen_px, x1, y1, x2, y2, 0, 0});
}

void RecordingSurface::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
  record({Kind::box, filled, colour, 0, x1, y1, x2, y2, 0, 0});
}

void RecordingSurface::text(double x, double y, std::string_view utf8, double size_pt, bool bold,
                            Rgb colour) {
  // A text longer than the whole store is drawn at once rather than held.
  if (utf8.size() > kMaxTextBytes) {
    // Drawing in first keeps this text after the calls recorded before it.
    draw_in();
    ++revision_;
    raster_.text(x, y, utf8, size_pt, bold, colour);
    return;
  }
  // Flushing before the append keeps `begin` an offset into the fresh buffer.
  if (texts_.size() + utf8.size() > kMaxTextBytes) draw_in();
  const auto begin = static_cast<std::uint32_t>(texts_.size());
  texts_.append(utf8);
  // A text keeps its size in the x2 field and its byte offset and length in the last two.
  record({Kind::text, bold, colour, 0, x, y, size_pt, 0, begin,
          static_cast<std::uint32_t>(utf8.size())});
}

// Called from const readers, so what it empties and draws on must be mutable. Calls replay in
// recorded order, after one raster clear if a clear came since the last replay.
void RecordingSurface::draw_in() const {
  if (cleared_) raster_.clear();
  cleared_ = false;
  for (const Operation& op : operations_) {
    switch (op.kind) {
      case Kind::pixel:
        raster_.set_pixel(op.x1, op.y1, op.colour);
        break;
      case Kind::line:
        raster_.line(op.x1, op.y1, op.x2, op.y2, op.colour, op.pen_px);
        break;
      case Kind::box:
        raster_.box(op.x1, op.y1, op.x2, op.y2, op.colour, op.flag);
        break;
      case Kind::text:
        raster_.text(op.x1, op.y1, std::string_view(texts_).substr(op.text_begin, op.text_size),
                     op.x2, op.flag, op.colour);
        break;
    }
  }
  operations_.clear();
  texts_.clear();
}

Rgb RecordingSurface::pixel(int x, int y) const {
  draw_in();
  return raster_.pixel(x, y);
}

const QImage& RecordingSurface::image() const {
  draw_in();
  return raster_.image();
}

std::unique_ptr<Surface> make_recording_surface(const PictureSpec& design) {
  return std::make_unique<RecordingSurface>(design);
}

}  // namespace fd
