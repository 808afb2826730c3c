#include "view/recording_surface.h"

#include <algorithm>

namespace fd {

RecordingSurface::RecordingSurface(const PictureDesign& design) : raster_(design) {}

bool RecordingSurface::Operation::same_call(std::string_view letters, const Operation& other,
                                            std::string_view other_letters) const {
  return is(other.kind, other.flag, other.colour, other.pen_px, other.x1, other.y1, other.x2,
            other.y2, other_letters.substr(other.text_begin, other.text_size), letters);
}

void RecordingSurface::resize(int width_px, int height_px) {
  // The panel asks for the same size every tick; only a real change needs the drawing in.
  if (width_px == raster_.width_px() && height_px == raster_.height_px()) return;
  draw_in();
  leave_steady();
  const unsigned long long before = raster_.revision();
  raster_.resize(width_px, height_px);
  revision_ += raster_.revision() - before;
}

void RecordingSurface::set_scale(double width, double height) {
  // What was recorded stays in the units it was drawn in.
  draw_in();
  leave_steady();
  raster_.set_scale(width, height);
}

void RecordingSurface::clear() {
  ++revision_;
  drop_pending();
  cleared_ = true;
}

void RecordingSurface::drop_pending() {
  operations_.clear();
  texts_.clear();
  wholes_.clear();
  steady_.clear();
  steady_texts_.clear();
  steady_next_ = 0;
}

void RecordingSurface::record(Kind kind, bool flag, Rgb colour, int pen_px, double x1, double y1,
                              double x2, double y2, std::string_view letters) {
  ++revision_;
  if (!steady_.empty()) {
    // The signs printed over themselves every tick come this way.
    if (steady_[steady_next_].is(kind, flag, colour, pen_px, x1, y1, x2, y2, letters,
                                 steady_texts_)) {
      if (++steady_next_ == steady_.size()) steady_next_ = 0;
      return;
    }
    leave_steady();
  }
  const auto keep = [&](Operation& op, std::size_t letters_begin) {
    op.kind = kind;
    op.flag = flag;
    op.colour = colour;
    op.pen_px = pen_px;
    op.x1 = x1;
    op.y1 = y1;
    op.x2 = x2;
    op.y2 = y2;
    op.text_begin = static_cast<std::uint32_t>(letters_begin);
    op.text_size = static_cast<std::uint32_t>(letters.size());
  };
  // A text longer than the whole store is drawn at once rather than held.
  if (letters.size() > kMaxTextBytes) {
    draw_in();
    Operation operation{};
    keep(operation, 0);
    replay(operation, std::string(letters));
    return;
  }
  if (texts_.size() + letters.size() > kMaxTextBytes) draw_in();
  keep(operations_.emplace_back(), texts_.size());
  if (!letters.empty()) texts_.append(letters);
  if (operations_.size() >= kMaxOperations) draw_in();
}

void RecordingSurface::set_pixel(double x, double y, Rgb colour) {
  // A track point on a picture with nothing waiting costs no more to draw than to keep.
  if (operations_.empty() && !cleared_ && steady_.empty()) {
    const unsigned long long before = raster_.revision();
    raster_.set_pixel(x, y, colour);
    revision_ += raster_.revision() - before;
    return;
  }
  record(Kind::pixel, false, colour, 0, x, y, 0, 0);
}

void RecordingSurface::line(double x1, double y1, double x2, double y2, Rgb colour, int pen_px) {
  record(Kind::line, false, colour, pen_px, x1, y1, x2, y2);
}

void RecordingSurface::box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) {
  record(Kind::box, filled, colour, 0, x1, y1, x2, y2);
}

void RecordingSurface::text(double x, double y, std::string_view utf8, double size_pt, bool bold,
                            Rgb colour) {
  record(Kind::text, bold, colour, 0, x, y, size_pt, 0, utf8);
}

bool RecordingSurface::keep_whole(const WholeDrawing& drawing) {
  // Letters too long to keep with the rest: drawn at once.
  if (drawing.letters.size() > kMaxTextBytes) return false;
  // As many revisions as the clear and the calls it stands for.
  const unsigned long long revision_after =
      revision_ + 1 + static_cast<unsigned long long>(std::max(drawing.calls, 0));
  const auto& n = drawing.numbers;
  // Drawn whole every tick, a picture holds nothing but its last drawing: that is replaced.
  if (cleared_ && operations_.size() == 1 && operations_[0].kind == Kind::whole &&
      same_letters(drawing.letters, texts_)) {
    Operation& op = operations_[0];
    op.x1 = n[0];
    op.y1 = n[1];
    op.x2 = n[2];
    op.y2 = n[3];
    wholes_[0] = {drawing.draw, drawing.context};
    revision_ = revision_after;
    return true;
  }
  clear();
  wholes_.push_back({drawing.draw, drawing.context});
  record(Kind::whole, false, kBlack, static_cast<int>(wholes_.size() - 1), n[0], n[1], n[2], n[3],
         drawing.letters);
  revision_ = revision_after;
  return true;
}

void RecordingSurface::replay(const Operation& op, const std::string& letters) const {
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
      raster_.text(op.x1, op.y1, std::string_view(letters).substr(op.text_begin, op.text_size),
                   op.x2, op.flag, op.colour);
      break;
    case Kind::whole: {
      const Whole& whole = wholes_[static_cast<std::size_t>(op.pen_px)];
      WholeDrawing drawing{whole.draw, {op.x1, op.y1, op.x2, op.y2}, {}, whole.context, 0};
      drawing.letters = std::string_view(letters).substr(op.text_begin, op.text_size);
      whole.draw(raster_, drawing);
      break;
    }
  }
}

void RecordingSurface::leave_steady() const {
  for (std::size_t i = 0; i < steady_next_; ++i) replay(steady_[i], steady_texts_);
  steady_.clear();
  steady_texts_.clear();
  steady_next_ = 0;
}

bool RecordingSurface::draw_in_steady() const {
  const std::size_t n = operations_.size();
  for (std::size_t period = 1; period <= kMaxSteadyRun && 2 * period <= n; ++period) {
    if (n % period != 0) continue;
    bool repeats = true;
    for (std::size_t i = period; i < n && repeats; ++i) {
      repeats = operations_[i].same_call(texts_, operations_[i - period], texts_);
    }
    if (!repeats) continue;
    // Drawing is a function of the image: once a run leaves it unchanged, so will every
    // repetition after it.
    for (std::size_t start = 0; start < n; start += period) {
      const QImage before = raster_.image();
      for (std::size_t i = start; i < start + period; ++i) replay(operations_[i], texts_);
      if (raster_.image() == before) {
        for (std::size_t i = 0; i < period; ++i) {
          Operation op = operations_[i];
          op.text_begin = static_cast<std::uint32_t>(steady_texts_.size());
          steady_texts_.append(
              std::string_view(texts_).substr(operations_[i].text_begin, operations_[i].text_size));
          steady_.push_back(op);
        }
        break;
      }
    }
    return true;
  }
  return false;
}

void RecordingSurface::draw_in() const {
  if (cleared_) raster_.clear();
  cleared_ = false;
  if (operations_.empty()) return;
  if (!draw_in_steady()) {
    for (const Operation& op : operations_) replay(op, texts_);
  }
  operations_.clear();
  texts_.clear();
  wholes_.clear();
}

Rgb RecordingSurface::pixel(int x, int y) const {
  draw_in();
  leave_steady_if_passed();
  return raster_.pixel(x, y);
}

const QImage& RecordingSurface::image() const {
  draw_in();
  leave_steady_if_passed();
  return raster_.image();
}

SurfaceImage RecordingSurface::save_image() const {
  draw_in();
  leave_steady_if_passed();
  return raster_.save_image();
}

void RecordingSurface::restore_image(const SurfaceImage& image) {
  // What was pending is replaced by the saved pixels, not drawn under them.
  drop_pending();
  cleared_ = false;
  const unsigned long long before = raster_.revision();
  raster_.restore_image(image);
  revision_ += raster_.revision() - before;
}

void RecordingSurface::leave_steady_if_passed() const {
  // Calls passed over part-way through the run are drawn; at its start nothing is owed.
  if (steady_next_ != 0) leave_steady();
}

std::unique_ptr<Surface> make_recording_surface(const PictureDesign& design) {
  return std::make_unique<RecordingSurface>(design);
}

}  // namespace fd
