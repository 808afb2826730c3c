#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "panel/model/panel.h"
#include "view/raster_surface.h"

namespace fd {

// A picture surface that keeps what was drawn since its last clear as a list of operations and
// rasterises them only when something reads the image (a pixel, the window, a snapshot), or
// when the list reaches its bound. A run that never looks at a picture pays for a clear by
// dropping the list, not by painting. The pixels are exactly those of a RasterSurface given the
// same calls, which this surface replays them into.
class RecordingSurface final : public ImageSurface {
 public:
  // Past either bound the list is drawn in and started afresh, so a long track of points
  // never drawn over costs a fixed amount of memory.
  static constexpr std::size_t kMaxOperations = 1024;
  static constexpr std::size_t kMaxTextBytes = 16 * 1024;
  // The longest run of calls looked for as repeating over itself.
  static constexpr std::size_t kMaxSteadyRun = 8;

  explicit RecordingSurface(const PictureDesign& design);

  int width_px() const override { return raster_.width_px(); }
  int height_px() const override { return raster_.height_px(); }
  void resize(int width_px, int height_px) override;
  void set_scale(double width, double height) override;

  void clear() override;
  void set_pixel(double x, double y, Rgb colour) override;
  void line(double x1, double y1, double x2, double y2, Rgb colour, int pen_px) override;
  void box(double x1, double y1, double x2, double y2, Rgb colour, bool filled) override;
  void text(double x, double y, std::string_view utf8, double size_pt, bool bold,
            Rgb colour) override;

  Rgb pixel(int x, int y) const override;
  unsigned long long revision() const override { return revision_; }
  const QImage& image() const override;
  SurfaceImage save_image() const override;
  void restore_image(const SurfaceImage& image) override;

  // Operations waiting to be drawn, and the bytes held for them (texts included).
  std::size_t pending_operations() const { return operations_.size(); }
  std::size_t held_bytes() const {
    return operations_.capacity() * sizeof(Operation) + texts_.capacity() +
           wholes_.capacity() * sizeof(Whole);
  }

 protected:
  // Keeps the drawing in place of the list: its numbers and letters, function and context.
  bool keep_whole(const WholeDrawing& drawing) override;

 private:
  enum class Kind : std::uint8_t { pixel, line, box, text, whole };
  // Mostly a sign or two compared every tick: not worth a call to memcmp.
  static bool same_letters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  // One drawing call as it was made, in user units; a text's letters live in `texts_`.
  struct Operation {
    Kind kind;
    bool flag;  // a box filled, a text bold
    Rgb colour;
    int pen_px;
    double x1, y1, x2, y2;  // a text's size in points is x2
    // A whole drawing's numbers are x1 to y2, its function and context `wholes_[pen_px]`.
    std::uint32_t text_begin;
    std::uint32_t text_size;
    // Whether this operation, its letters in `store`, is the call made with these arguments.
    bool is(Kind kind_, bool flag_, Rgb colour_, int pen_px_, double x1_, double y1_, double x2_,
            double y2_, std::string_view letters, std::string_view store) const {
      // Whole drawings are not looked at closely enough to count as repeating.
      if (kind == Kind::whole || kind_ == Kind::whole) return false;
      return kind == kind_ && flag == flag_ && colour == colour_ && pen_px == pen_px_ &&
             x1 == x1_ && y1 == y1_ && x2 == x2_ && y2 == y2_ &&
             same_letters(letters, store.substr(text_begin, text_size));
    }
    // The same call with the same arguments, each with its letters from its own store.
    bool same_call(std::string_view letters, const Operation& other,
                   std::string_view other_letters) const;
  };

  // A whole drawing's function and what it reads.
  struct Whole {
    WholeDrawing::Function draw;
    const void* context;
  };

  // The arguments come one by one, in registers: a call built on the stack and read back at
  // once would wait for its stores to land.
  void record(Kind kind, bool flag, Rgb colour, int pen_px, double x1, double y1, double x2,
              double y2, std::string_view letters = {});
  // Forgets every call not drawn yet.
  void drop_pending();
  // Draws the pending clear and operations into the image and empties the list.
  void draw_in() const;
  void replay(const Operation& op, const std::string& letters) const;
  // Draws the list, looking for a short run repeated throughout it that stops changing the
  // image; returns false if there is none.
  bool draw_in_steady() const;
  // What is passed over of the steady run is drawn; the run is forgotten.
  void leave_steady() const;
  void leave_steady_if_passed() const;

  // The image is a cache of the list, filled on reads: hence mutable behind const reads.
  mutable RasterSurface raster_;
  mutable std::vector<Operation> operations_;
  mutable std::string texts_;
  mutable std::vector<Whole> wholes_;
  mutable bool cleared_ = false;  // a clear waits to be drawn before the operations
  // A short run of calls that leaves the image as it is (signs printed over themselves every
  // tick): while the calls repeat it, nothing needs keeping or drawing. `steady_next_` is where
  // in the run the next call should be; calls passed over before it are not drawn yet.
  mutable std::vector<Operation> steady_;
  mutable std::string steady_texts_;
  mutable std::size_t steady_next_ = 0;
  unsigned long long revision_ = 0;
};

// Matches SurfaceFactory: a recording surface for every picture.
std::unique_ptr<Surface> make_recording_surface(const PictureDesign& design);

}  // namespace fd
