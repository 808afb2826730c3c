/*
 * Reads the words of a command line against its table entry, with one cursor into the words and
 * one into the expected arguments, and turns number words into values. Each way a word can be
 * wrong is thrown as its own line mistake.
 */
#include "script/arguments.h"

#include "core/text_codec.h"
#include "script/mistakes.h"

namespace fd {

namespace {

// Names, controls and numbers are never quoted.
bool written_bare(Argument::Kind kind) {
  using Kind = Argument::Kind;
  return kind == Kind::whole || kind == Kind::word || kind == Kind::name ||
         kind == Kind::state_name;
}

}  // namespace

const Argument* Arguments::expected() const {
  return argument_ < expected_.size() ? &expected_[argument_] : nullptr;
}

bool Arguments::may_end() const {
  for (std::size_t i = argument_; i < expected_.size(); ++i) {
    const Argument::Count count = expected_[i].count;
    if (count == Argument::Count::optional || count == Argument::Count::rest) continue;
    // A one_or_more argument is satisfied only once a word has been read for it: after `print`
    // reads one name, repeats_ is 1, so the line may end there.
    if (count == Argument::Count::one_or_more && i == argument_ && repeats_ > 0) continue;
    return false;
  }
  return true;
}

const Token& Arguments::next() {
  const Argument* a = expected();
  // With nothing left to expect, done() throws for any word left, and with no word left the check
  // below throws missing.
  if (a == nullptr) done();
  if (!more()) throw mistake::missing(a ? a->what : "argument");
  const Token& t = words_[next_++];
  if (a == nullptr) return t;
  if (written_bare(a->kind) && t.quoted()) throw mistake::written_without_quotes(a->what);
  if (a->kind == Argument::Kind::text && !t.quoted()) throw mistake::written_in_quotes(a->what, t);
  // A repeating argument keeps argument_ in place, so each further word is checked against the
  // same kind, and repeats_ tells may_end that a word has been given.
  if (a->count == Argument::Count::one_or_more || a->count == Argument::Count::rest) {
    ++repeats_;
  } else {
    ++argument_;
    repeats_ = 0;
  }
  return t;
}

void Arguments::done() const {
  if (more()) throw mistake::extra_argument(words_[next_]);
}

double parse_number(std::string_view word) {
  double v = 0;
  switch (number_from_text(word, v)) {
    case NumberProblem::None:
      return v;
    case NumberProblem::OutOfRange:
      throw mistake::beyond_any_number(word);
    case NumberProblem::NotFinite:
      throw mistake::not_finite(word);
    case NumberProblem::Malformed:
      break;
  }
  throw mistake::malformed_number(word);
}

std::int64_t parse_whole(std::string_view word, std::int64_t lowest, std::int64_t highest,
                         std::string_view what) {
  // A leading minus is refused outright when the range has no negatives, before the text is
  // converted.
  const bool negative = !word.empty() && word.front() == '-';
  std::int64_t v = 0;
  if (word.empty() || (negative && lowest >= 0) ||
      whole_from_text(word, v) != NumberProblem::None || v < lowest || v > highest)
    throw mistake::not_whole_within(what, lowest, highest, word);
  return v;
}

}  // namespace fd
