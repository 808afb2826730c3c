/*
 * Holds the out-of-line halves of Caption: storing a plain text, taking on a new number format,
 * and writing a number's text when it is read.
 */
#include "panel/model/caption.h"

#include <bit>

namespace fd {

Caption& Caption::assign_text(std::string_view text) {
  // Assigning into the kept text reuses its storage.
  text_.assign(text.data(), text.size());
  format_ = nullptr;
  stale_ = false;
  return *this;
}

void Caption::show_new_number(std::uint64_t bits, std::string_view pattern,
                              std::string_view separator, NumberFormatter format) {
  if (!same(pattern_, pattern)) pattern_.assign(pattern.data(), pattern.size());
  // Only the address is kept for show_number's fast check, which then takes an unchanged address
  // and size as the same pattern.
  pattern_source_ = pattern.data();
  if (!same(separator_, separator)) separator_.assign(separator.data(), separator.size());
  format_ = format;
  number_bits_ = bits;
  stale_ = true;
}

void Caption::make_text() const {
  text_ = format_(std::bit_cast<double>(number_bits_), pattern_, separator_);
  stale_ = false;
}

}  // namespace fd
