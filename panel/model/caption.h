#pragma once

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace fd {

// How a number is written by a display pattern with a decimal separator.
using NumberFormatter = std::string (*)(double value, std::string_view pattern,
                                        std::string_view separator);

// A label's caption: either a text, or a number with the pattern it is shown by. The tick
// rewrites the numbers of every display window but the text is read far less often (when the
// window paints, by a script's print), so the text is made when it is read, and only if the
// number, the pattern or the separator changed since it was last made. A rewrite that changes
// nothing costs a comparison and no copy. Reads as a const std::string&.
class Caption {
 public:
  Caption() = default;
  Caption(const char* text) : text_(text) {}             // NOLINT: a caption is written as a text
  Caption(std::string text) : text_(std::move(text)) {}  // NOLINT

  // Inline: the mode letters are written every tick, mostly with the text they already show.
  Caption& operator=(std::string_view text) {
    if (format_ == nullptr && !stale_ && same(text_, text)) return *this;
    return assign_text(text);
  }
  Caption& operator=(const char* text) { return *this = std::string_view(text); }
  Caption& operator=(const std::string& text) { return *this = std::string_view(text); }

  // Shows `value` by `pattern` with `separator`, written by `format` when read. The pattern must
  // not change at its address (the display windows' patterns are literals): a pattern at the
  // address of the last one is taken as the same without reading it. The separator may change
  // in place, so it is compared.
  void show_number(double value, std::string_view pattern, std::string_view separator,
                   NumberFormatter format) {
    // Inline: most display windows change their number every tick and their pattern never.
    const auto bits = std::bit_cast<std::uint64_t>(value);
    if (format_ == format && pattern.data() == pattern_source_ &&
        pattern.size() == pattern_.size() && same(separator_, separator)) {
      if (number_bits_ != bits) {
        number_bits_ = bits;
        stale_ = true;
      }
      return;
    }
    show_new_number(bits, pattern, separator, format);
  }

  const std::string& str() const {
    if (stale_) make_text();
    return text_;
  }
  operator const std::string&() const { return str(); }  // NOLINT: reads as its text
  const char* c_str() const { return str().c_str(); }
  bool empty() const { return str().empty(); }
  std::size_t size() const { return str().size(); }

  friend bool operator==(const Caption& a, const Caption& b) { return a.str() == b.str(); }
  friend bool operator==(const Caption& a, std::string_view b) { return a.str() == b; }
  friend bool operator==(const Caption& a, const std::string& b) { return a.str() == b; }
  friend bool operator==(const Caption& a, const char* b) { return a.str() == b; }
  friend std::string operator+(const std::string& a, const Caption& b) { return a + b.str(); }
  friend std::string operator+(const Caption& a, const std::string& b) { return a.str() + b; }
  friend std::string operator+(const char* a, const Caption& b) { return a + b.str(); }
  friend std::ostream& operator<<(std::ostream& out, const Caption& c) { return out << c.str(); }

 private:
  // Captions, patterns and separators are a few bytes: a loop beats a call to memcmp.
  static bool same(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }
  Caption& assign_text(std::string_view text);
  void show_new_number(std::uint64_t bits, std::string_view pattern, std::string_view separator,
                       NumberFormatter format);
  void make_text() const;

  mutable std::string text_;
  mutable bool stale_ = false;  // the number, pattern or separator changed since text_ was made
  // Set while the caption shows a number; format_ == nullptr while it shows a plain text.
  NumberFormatter format_ = nullptr;
  std::uint64_t number_bits_ = 0;  // bitwise, so -0 and 0 count as different numbers
  std::string pattern_;
  const char* pattern_source_ = nullptr;  // where pattern_ was last read from
  std::string separator_;
};

}  // namespace fd
