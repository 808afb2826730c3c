#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "deck/sim.h"
#include "names/names.h"
#include "script/lexer.h"

namespace fd {

// A condition of a script line: names compared with numbers, quoted texts, `true`/`false` or
// `rgb(R,G,B)` by < <= > >= == !=, joined by `and`, `or`, `not` and parentheses:
//
//   wysokosc < 300 and stan_wiazki_ILS == "Wiązka aktywna"
//   not (Timer3.enabled == true or VScroll2.value > 20)
//
// `not` binds tighter than `and`, and `and` tighter than `or`. It is checked when it is read:
// every name must exist, numbers are compared with numbers, texts with texts (a mode or beam
// state only with a text it can hold), flags and colours only by == and !=. A comparison that
// reads a name with no value yet (an approach's score before capture) is false, whatever its
// operator.
class Condition {
 public:
  // What one condition may hold, so that checking it stays cheap at every event: far more
  // comparisons than any lesson writes (a 64 KB line could hold some 5,000).
  static constexpr int kMaxComparisons = 1000;
  // How many names `values` lists, and how much of a text value it shows.
  static constexpr std::size_t kMaxListedNames = 10;

  // Reads a condition from where `lexer` stands, up to the end of the line or up to the first
  // bare word of `stop_words` outside parentheses, which it takes too (stop_word() says which);
  // throws ScriptError when it is malformed or cannot be compared. `panel` says which members
  // exist.
  static Condition read(Lexer& lexer, std::span<const std::string_view> stop_words, Panel& panel);

  Condition(Condition&&) noexcept;
  Condition& operator=(Condition&&) noexcept;
  ~Condition();

  // Reads each of its names once, then compares.
  bool holds(Sim& sim) const;
  // Compares with the values given for its names, in the order of `names()`.
  bool holds(const std::vector<const Value*>& values) const;

  // The condition as written, without the blanks around it.
  const std::string& text() const { return text_; }
  // Every name it reads, once each, in the order written.
  const std::vector<NamedValue>& names() const { return names_; }
  // The condition in an instructor's words, its names by what they are and its numbers with
  // their units: "bank between -15° and 15°" for `dk >= -15 and dk <= 15`.
  std::string words() const;
  // Those names with their values now, rounded as the panel shows them: "it was -30.0°", or
  // "altitude was 287 m and ILS beam "Wiązka aktywna""; at most kMaxListedNames of them, a text
  // as an excerpt.
  std::string plain_values(Sim& sim) const;

  // The stop word that ended it, or empty when the line did.
  const std::string& stop_word() const { return stop_word_; }

  struct Node;

 private:
  Condition();
  std::unique_ptr<Node> root_;
  std::vector<NamedValue> names_;
  mutable std::vector<Value> read_;  // the names' values while they are compared
  std::string text_;
  std::string stop_word_;
};

}  // namespace fd
