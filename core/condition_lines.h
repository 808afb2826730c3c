#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/conditions.h"

namespace fd {

// The instructor's lines, as scripts, recordings and saved flights write them:
//   wind FROM_DEG KMH [at ALT_M FROM_DEG KMH ...]
//   turbulence none|light|moderate|severe [seed N]
//   fail engine 1|2 | ils | window N | flaps | gear | fuel
//   repair engine [1|2] | ils | window [N] | flaps | gear | fuel | all
// and, in saved flights only, `gusts R0 R1 R2 R3 ALONG VERTICAL`: the gust model's state.

// The first words of the lines: "wind", "turbulence", "fail", "repair".
bool is_condition_word(std::string_view word);

// Carries out one line's words (its command word first) on `c`. Returns why it cannot be
// carried out, leaving `c` as it was; empty when done.
std::string apply_condition_words(Conditions& c, std::span<const std::string_view> words);
// The same for a whole line, its words separated by blanks.
std::string apply_condition_line(Conditions& c, std::string_view line);

// The lines that give `c` from nothing set, in a fixed order; none when nothing is set.
// `with_gusts` adds the gust model's state, so that a flight opened from them flies on exactly.
std::vector<std::string> condition_lines(const Conditions& c, bool with_gusts);

// What is active, in the instructor's words and the panel's units, for the status line:
// "wind 270° 20 km/h · turbulence moderate · engine 1 out". Empty when nothing is set.
std::string conditions_words(const Conditions& c);

// The display windows a failure can freeze: Okno_wyswietlania 0 to this.
inline constexpr int kLastFreezableWindow = 15;

}  // namespace fd
