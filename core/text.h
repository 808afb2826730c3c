#pragma once

#include <string>
#include <string_view>

namespace fd {

// Writes a mode or judgement text that is mostly rewritten with what it already holds: the same
// text again costs a comparison and no copy.
inline void set_text(std::string& text, std::string_view to) {
  if (text != to) text.assign(to.data(), to.size());
}

}  // namespace fd
