#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace fd {

struct Sim;

// One input, as it entered the simulation: the operator's, or a played script's or lesson's
// (`Sim::inputs_by` says whose). A script also changes the flight where no operator can: it sets
// a value or runs a timer's handler by hand.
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
    set,      // the state variable `name` given `text`, a value as a script writes it
    fire,     // Timer n's handler run once by hand, the clock standing
    // The instructor's wind, turbulence or failure line `text` (core/condition_lines.h).
    conditions,
    tune,     // the student's gain n (core/gain_overrides.h) given `text`, or cleared when empty
  };
  Kind kind = Kind::click_label1;
  int n = 0;
  int value = 0;
  std::optional<int> preset = {};
  std::string path = {};
  std::int64_t back_ms = 0;
  std::string name = {};
  std::string text = {};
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
