#pragma once

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>

#include "core/state_fields.h"
#include "deck/sim.h"

namespace fd::fuzz {

// The first number of the state that is not finite, by its name; empty when every one is.
inline std::string first_non_finite(const Sim& sim) {
  for (const StateField& f : state_fields())
    if (const auto number = f.number(); number && !std::isfinite(sim.s.*number))
      return std::string(f.name);
  for (const DiagTable* table : {&sim.s.diag_left, &sim.s.diag_right})
    for (const DiagRow& row : *table)
      if (!std::isfinite(row.number)) return "a diagnostics row";
  return {};
}

[[noreturn]] inline void fail(std::string_view why, std::string_view detail) {
  std::cerr << why << '\n' << detail << '\n';
  std::abort();
}

// A refusal is one short line a terminal can show as it is: no line break, no control byte.
inline void check_one_safe_line(std::string_view message) {
  constexpr std::size_t kMaxMessageBytes = 2048;
  if (message.size() > kMaxMessageBytes) fail("message too long", message.substr(0, 400));
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) fail("control byte in a message", message);
  }
}

}  // namespace fd::fuzz
