#include "panel/model/caption.h"

#include <bit>

namespace fd {

namespace {
// Captions, patterns and separators are a few bytes: a loop beats a call to memcmp.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i] != b[i]) return false;
  }
  return true;
}
}  // namespace

Caption& Caption::operator=(std::string_view text) {
  if (format_ != nullptr || stale_ || !same(text_, text)) {
    // Assigning into the kept text reuses its storage.
    text_.assign(text.data(), text.size());
    format_ = nullptr;
    stale_ = false;
  }
  return *this;
}

void Caption::show_number(double value, std::string_view pattern, std::string_view separator,
                          NumberFormatter format) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  if (format_ == format && number_bits_ == bits && same(pattern_, pattern) &&
      same(separator_, separator)) {
    return;
  }
  if (!same(pattern_, pattern)) pattern_.assign(pattern.data(), pattern.size());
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
