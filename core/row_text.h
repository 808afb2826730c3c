#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace fd {

// A diagnostics row's label or pattern. The tick writes them as string literals, kept by
// reference so that rewriting a row copies no text; a text read from elsewhere (a saved flight)
// is kept as a copy of its own. Reads as a std::string_view.
class RowText {
 public:
  RowText() = default;
  RowText(std::string text) : own_(std::move(text)) {}  // NOLINT: a row is written as a text
  RowText(const char* text) : own_(text) {}             // NOLINT
  // `text` must outlive the row: a string literal.
  void set_literal(std::string_view text) {
    literal_ = text;
    is_literal_ = true;
  }
  RowText& operator=(std::string text) {
    own_ = std::move(text);
    is_literal_ = false;
    return *this;
  }
  RowText& operator=(const char* text) { return *this = std::string(text); }

  std::string_view view() const { return is_literal_ ? literal_ : std::string_view(own_); }
  operator std::string_view() const { return view(); }  // NOLINT: reads as its text
  bool empty() const { return view().empty(); }
  std::size_t size() const { return view().size(); }

  friend bool operator==(const RowText& a, const RowText& b) { return a.view() == b.view(); }
  friend bool operator==(const RowText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const RowText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const RowText& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const RowText& t) { return out << t.view(); }

 private:
  std::string_view literal_;
  std::string own_;
  bool is_literal_ = false;
};

}  // namespace fd
