#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fd {

struct Sim;

// One input of the operator, as it entered the simulation.
struct OperatorInput {
  enum class Kind {
    click_display_window,   // Okno_wyswietlania n
    press_caption_label,    // Etykietka n
    release_caption_label,  // Etykietka n
    click_caption_label,    // Etykietka n
    click_preset_label,     // gotowy_zestaw n
    click_label1,
    click_label3,
    scroll,   // VScroll n moved to value
    restart,  // as at launch, then preset if given
    open,     // the saved flight at path
    step,     // exactly the next due timer event, while the clock stands
    rewind,   // back to the latest mark at least back_ms before the time it came at
  };
  Kind kind = Kind::click_label1;
  int n = 0;
  int value = 0;
  std::optional<int> preset = {};
  std::string path = {};
  std::int64_t back_ms = 0;
};

// Told of every operator input once it has taken effect: `at_ms` is the virtual time it came
// at (a restart, an opened flight or a rewind has moved the clock since; a step has run its
// event).
class InputObserver {
 public:
  virtual void operator_input(const Sim& sim, const OperatorInput& input, std::int64_t at_ms) = 0;

 protected:
  ~InputObserver() = default;
};

}  // namespace fd
