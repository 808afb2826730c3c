#pragma once

#include <array>
#include <cstddef>

#include "panel/model/controls.h"
#include "panel/model/label.h"

namespace fd {

// The display windows, Okno_wyswietlania(0..36), as an array of labels whose writing may be put
// off. The main tick rewrites a score of them from the state, yet they are read far less often
// (a repaint, a print, a save); so the tick may leave a writer that brings them up to date, and
// the first touch of any window, to read or to write, runs it first. Whoever touches them sees
// the same labels as if the writer had run at once.
class DisplayWindows {
 public:
  using Labels = std::array<Label, ctl::kDisplayWindowCount>;
  // Brings `labels` up to date from what `owner` holds.
  using Writer = void (*)(void* owner, Labels& labels);

  // Leaves `write(owner)` to run at the next touch. A writer the same owner left before is
  // replaced (the owner hands on what it had not yet written); another owner's runs first.
  void defer(Writer write, void* owner) {
    if (owner != owner_) settle();
    writer_ = write;
    owner_ = owner;
  }
  // Whether a writer `owner` left has yet to run.
  bool deferred_by(const void* owner) const { return writer_ != nullptr && owner_ == owner; }

  // Touches: each runs the writer first.
  Label& operator[](std::size_t n) { return all()[n]; }
  const Label& operator[](std::size_t n) const { return all()[n]; }
  Label& at(std::size_t n) { return all().at(n); }
  const Label& at(std::size_t n) const { return all().at(n); }
  Labels& all() {
    settle();
    return labels_;
  }
  const Labels& all() const {
    settle();
    return labels_;
  }
  operator const Labels&() const { return all(); }  // NOLINT: copied into a saved flight
  DisplayWindows& operator=(const Labels& labels) {
    all() = labels;
    return *this;
  }
  static constexpr std::size_t size() { return ctl::kDisplayWindowCount; }
  Label* data() { return all().data(); }
  const Label* data() const { return all().data(); }
  Label* begin() { return data(); }
  Label* end() { return data() + size(); }
  const Label* begin() const { return data(); }
  const Label* end() const { return data() + size(); }

  // A window without running the writer, for fields no deferred writer ever writes (a colour
  // the tick's steps set on a window whose number the refresh writes, a window it never
  // touches): the order of the two writes cannot matter.
  Label& beside_deferred(std::size_t n) { return labels_.at(n); }

 private:
  void settle() const {
    if (writer_ != nullptr) [[unlikely]] {
      const Writer write = writer_;
      writer_ = nullptr;
      write(owner_, labels_);
    }
  }

  mutable Labels labels_{};
  mutable Writer writer_ = nullptr;
  void* owner_ = nullptr;
};

}  // namespace fd
