/*
 * Splits one script line into tokens by moving the offset at_ through it. next skips blanks, then
 * reads a quoted text, or in condition mode an operator or parenthesis, or else a word. Words mode
 * reads up to a blank; condition mode stops a word at operators, parentheses and quotes. Free
 * functions check a line's bytes, recognise lines with nothing to run, and strip the byte-order
 * mark from the first line.
 */
#include "script/lexer.h"

#include "core/text_codec.h"
#include "deck/script_error.h"
#include "script/mistakes.h"

namespace fd {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Where a condition's word ends: a blank, a parenthesis, an operator or a quote.
bool ends_condition_word(char c) {
  return is_blank(c) || c == '(' || c == ')' || c == '<' || c == '>' || c == '=' || c == '!' ||
         c == '"';
}

}  // namespace

std::optional<Token> Lexer::next(Mode mode) {
  while (at_ < line_.size() && is_blank(line_[at_])) ++at_;
  if (at_ >= line_.size()) return std::nullopt;
  const std::size_t begin = at_;
  const char c = line_[at_];
  // '\0' stands for no next byte, so a `=` or `!` ending the line reads as lone and throws.
  const char after = at_ + 1 < line_.size() ? line_[at_ + 1] : '\0';
  if (c == '"') {
    // In words mode the closing quote must be followed by a blank or the line's end, so `"a"b`
    // throws.
    Token t = quoted_text();
    if (mode == Mode::words && at_ < line_.size() && !is_blank(line_[at_]))
      throw mistake::quote_touches_word();
    return t;
  }
  // In words mode, operators and parentheses belong to the word, so `wysokosc>5` stays one token.
  if (mode == Mode::words) return word(mode);
  Token t;
  t.begin = begin;
  if (c == '(' || c == ')') {
    t.kind = c == '(' ? Token::Kind::open : Token::Kind::close;
    at_ += 1;
  } else if (c == '<' || c == '>') {
    // For example, `a<=5` yields less_equal and advances 2 bytes, while `a<5` yields less and
    // advances 1.
    const bool with_equal = after == '=';
    t.kind = Token::Kind::op;
    t.op = c == '<' ? (with_equal ? Op::less_equal : Op::less)
                    : (with_equal ? Op::greater_equal : Op::greater);
    at_ += with_equal ? 2 : 1;
  } else if (c == '=' || c == '!') {
    if (after != '=') throw c == '=' ? mistake::single_equals() : mistake::single_bang();
    t.kind = Token::Kind::op;
    t.op = c == '=' ? Op::equal : Op::not_equal;
    at_ += 2;
  } else {
    return word(mode);
  }
  // text is the operator or parenthesis as written; begin and end span its bytes.
  t.text = line_.substr(begin, at_ - begin);
  t.end = at_;
  return t;
}

Token Lexer::quoted_text() {
  // unquote_text reads from the opening quote and reports the bytes consumed; the token's text is
  // the unescaped content, while begin..end spans the quotes.
  Unquoted u = unquote_text(line_.substr(at_));
  if (!u.error.empty()) throw ScriptError(u.error);
  Token t;
  t.kind = Token::Kind::text;
  t.text = std::move(u.text);
  t.begin = at_;
  at_ += u.length;
  t.end = at_;
  return t;
}

Token Lexer::word(Mode mode) {
  Token t;
  t.begin = at_;
  if (mode == Mode::words) {
    while (at_ < line_.size() && !is_blank(line_[at_])) {
      if (line_[at_] == '"') throw mistake::quote_inside_word();
      ++at_;
    }
  } else {
    while (at_ < line_.size() && !ends_condition_word(line_[at_])) ++at_;
    // A colour, rgb(R,G,B), is one word with its parentheses.
    if (line_.substr(t.begin, at_ - t.begin) == "rgb" && at_ < line_.size() && line_[at_] == '(') {
      // Without a closing parenthesis the word runs to the line's end: `rgb(1,2` is one word.
      const std::size_t close = line_.find(')', at_);
      at_ = close == std::string_view::npos ? line_.size() : close + 1;
    }
  }
  t.text = line_.substr(t.begin, at_ - t.begin);
  t.end = at_;
  return t;
}

std::vector<Token> Lexer::words() {
  std::vector<Token> tokens;
  while (auto t = next(Mode::words)) tokens.push_back(std::move(*t));
  return tokens;
}

std::string_view Lexer::rest() const {
  std::string_view s = line_.substr(at_);
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

void check_line_bytes(std::string_view line) {
  for (std::size_t i = 0; i < line.size();) {
    const unsigned char c = static_cast<unsigned char>(line[i]);
    // Columns count bytes from 1, so a NUL as the third byte reports column 3.
    if (c == 0) throw mistake::nul_byte(i + 1);
    // Tab is the only byte below 0x20 allowed; DEL is refused too.
    if ((c < 0x20 && c != '\t') || c == 0x7F) throw mistake::control_byte(i + 1);
    // A length of 0 is taken as invalid UTF-8; otherwise the whole sequence is skipped, so its
    // continuation bytes are not tested as controls.
    const std::size_t n = utf8_sequence_length(line, i);
    if (n == 0) throw mistake::invalid_utf8(i + 1);
    i += n;
  }
}

bool is_blank_or_comment(std::string_view line) {
  for (char c : line) {
    if (is_blank(c)) continue;
    // The first non-blank byte decides: `  # note` is a comment, `run # note` is not.
    return c == '#';
  }
  // An empty or all-blank line has nothing to run.
  return true;
}

std::string_view without_byte_order_mark(std::string_view line, long long number) {
  if (number == 1 && line.starts_with(kByteOrderMark)) line.remove_prefix(kByteOrderMark.size());
  return line;
}

}  // namespace fd
