// The one reader of a script line's words: commands read word by word, conditions finer.
#include "script/lexer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/script_error.h"

namespace fd {
namespace {

// A line and the tokens a lexer is expected to read from it, in order; an empty list means the
// line yields no token at all.
struct Split {
  std::string line;
  std::vector<std::string> tokens;  // a quoted text is shown here as <text>
};

// Reads tokens in one mode until next returns none, wrapping a quoted token's text in angle
// brackets so that a quoted empty text shows as "<>" and stays apart from a plain word. The lexer
// is taken by value, so a caller's lexer is not advanced.
std::vector<std::string> shown_as_read(Lexer lexer, Lexer::Mode mode) {
  std::vector<std::string> out;
  while (auto t = lexer.next(mode)) out.push_back(t->quoted() ? "<" + t->text + ">" : t->text);
  return out;
}

// In words mode only blanks split: "wysokosc>5" stays one token and "#" is an ordinary word, while
// quotes are removed and the escapes \", \\, \n, \r, \t and \x are turned into their bytes.
TEST(Lexer, SplitsWordsAndQuotedTexts) {
  const std::vector<Split> cases = {
      {"", {}},
      {"   \t ", {}},
      {"run 500", {"run", "500"}},
      {"  tick\t\t3  ", {"tick", "3"}},
      {R"(set zadanie_kursu "")", {"set", "zadanie_kursu", "<>"}},
      {R"(set x "two  words")", {"set", "x", "<two  words>"}},
      {R"(set x "a\"b")", {"set", "x", R"(<a"b>)"}},
      {R"(set x "a\\b")", {"set", "x", R"(<a\b>)"}},
      {R"(set x "\\")", {"set", "x", R"(<\>)"}},
      {R"("a" "b")", {"<a>", "<b>"}},
      {"set x \"Wiązka aktywna\"", {"set", "x", "<Wiązka aktywna>"}},
      {"print # not a comment here", {"print", "#", "not", "a", "comment", "here"}},
      {"print \"#\"", {"print", "<#>"}},
      {"expect wysokosc>5", {"expect", "wysokosc>5"}},
      // Line breaks, tabs and other control bytes stand as escapes, as quote_text writes them.
      {R"(set x "a\nb\r\tc")", {"set", "x", "<a\nb\r\tc>"}},
      {R"(set x "\x1b[0m\x7F")", {"set", "x", "<\x1b[0m\x7f>"}},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(shown_as_read(Lexer(c.line), Lexer::Mode::words), c.tokens);
  }
}

// In condition mode operators and parentheses split even without blanks, a minus sign stays with
// its number, and an rgb(...) value stays one token with its inner spaces.
TEST(Lexer, SplitsConditionsAtOperatorsAndParentheses) {
  const std::vector<Split> cases = {
      {"wysokosc>5", {"wysokosc", ">", "5"}},
      {"(a<=1)and not(b!=2)", {"(", "a", "<=", "1", ")", "and", "not", "(", "b", "!=", "2", ")"}},
      {"x >= -1e3 or y < 2", {"x", ">=", "-1e3", "or", "y", "<", "2"}},
      {R"(s=="Wiązka aktywna")", {"s", "==", "<Wiązka aktywna>"}},
      {"c == rgb(0, 170,0) and d", {"c", "==", "rgb(0, 170,0)", "and", "d"}},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(shown_as_read(Lexer(c.line), Lexer::Mode::condition), c.tokens);
  }
}

// Each token knows where it lies, so that a reader can hand the rest of a line on.
TEST(Lexer, TokensKeepTheirPlaceInTheLine) {
  Lexer lexer("when x > 1 do  say \"hi\" ");
  EXPECT_EQ(lexer.next()->text, "when");
  const auto x = lexer.next(Lexer::Mode::condition);
  // Offsets count bytes from the line's start, with end one past the token: "x" is the sixth byte,
  // so begin 5 and end 6.
  EXPECT_EQ(x->begin, 5u);
  EXPECT_EQ(x->end, 6u);
  // These two calls read ">" and "1", leaving "do" next.
  lexer.next(Lexer::Mode::condition);
  lexer.next(Lexer::Mode::condition);
  EXPECT_EQ(lexer.next(Lexer::Mode::condition)->text, "do");
  // rest gives what follows "do", with the blanks before it and the trailing blank dropped.
  EXPECT_EQ(lexer.rest(), "say \"hi\"");
}

// Each line must throw ScriptError while being read: unterminated quotes, unknown or cut-short
// escapes, a quote inside or right after a word, and a single = or ! in a condition.
TEST(Lexer, RejectsMalformedLines) {
  const std::vector<std::pair<std::string, Lexer::Mode>> cases = {
      {R"(print "abc)", Lexer::Mode::words},    {R"(print "abc\")", Lexer::Mode::words},
      {R"(print "a\qb")", Lexer::Mode::words},  {R"(print "a\x4")", Lexer::Mode::words},
      {R"(print "a\xg0")", Lexer::Mode::words}, {R"(print "a\)", Lexer::Mode::words},
      {R"(print a"b)", Lexer::Mode::words},     {R"(print "a"b)", Lexer::Mode::words},
      {"x = 5", Lexer::Mode::condition},        {"x ! 5", Lexer::Mode::condition},
      {R"(x == "a)", Lexer::Mode::condition},
  };
  for (const auto& [line, mode] : cases) {
    SCOPED_TRACE(line);
    EXPECT_THROW(shown_as_read(Lexer(line), mode), ScriptError);
  }
}

// check_line_bytes throws on NUL, escape and DEL bytes and on byte runs that are not well-formed
// UTF-8; a tab and multi-byte characters in or out of quotes pass.
TEST(Lexer, RejectsBytesThatAreNotText) {
  const std::vector<std::string> cases = {
      std::string("print \0", 7),
      "print \x1b[0m",
      "print \x7f",
      "print \xff",
      "print \xe2\x82",
      "print \xc1\xbf",
      "print \xf5\x80\x80\x80",
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    EXPECT_THROW(check_line_bytes(line), ScriptError);
  }
  EXPECT_NO_THROW(check_line_bytes("print \"Wi\xc4\x85zka\"\t# \xf0\x9f\x9b\xab"));
}

// A line is skipped when it is empty, all blanks, or its first non-blank is #; a # after a command
// or inside quotes does not make it a comment.
TEST(Lexer, KnowsBlankAndCommentLines) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},           {" \t", true},        {"#", true},
      {"   # run 5", true}, {"run 5 # x", false}, {"\"#\"", false},
  };
  for (const auto& [line, skipped] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(is_blank_or_comment(line), skipped);
  }
}

// The mark is stripped only when the second argument is 1, as for the first line; with 2 the bytes
// stay, and a line without the mark is returned unchanged.
TEST(Lexer, SkipsAByteOrderMarkOnlyAtTheStart) {
  EXPECT_EQ(without_byte_order_mark("\xEF\xBB\xBFrun 5", 1), "run 5");
  EXPECT_EQ(without_byte_order_mark("\xEF\xBB\xBFrun 5", 2), "\xEF\xBB\xBFrun 5");
  EXPECT_EQ(without_byte_order_mark("run 5", 1), "run 5");
}

}  // namespace
}  // namespace fd
