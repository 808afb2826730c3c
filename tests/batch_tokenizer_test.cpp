/*
 * Checks the script tokenizer's three entry points. tokenize splits a line into bare words and
 * quoted texts, turns escapes back into bytes and throws ScriptError on bad quoting.
 * check_line_bytes refuses bytes that are not text. is_blank_or_comment tells which lines a script
 * skips. Each test walks a table under SCOPED_TRACE, so a failure names its line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deck/script_error.h"
#include "script/tokenizer.h"

namespace fd {
namespace {

struct Split {
  std::string line;
  std::vector<std::string> words;  // a quoted text is shown here as <text>
};

// Angle brackets keep a quoted empty text visible as <> and tell a quoted word from a bare word
// with the same letters.
std::vector<std::string> shown(const std::vector<Token>& tokens) {
  std::vector<std::string> out;
  for (const Token& t : tokens) out.push_back(t.quoted ? "<" + t.text + ">" : t.text);
  return out;
}

TEST(BatchTokenizer, SplitsWordsAndQuotedTexts) {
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
      // Line breaks, tabs and other control bytes stand as escapes, as quote_text writes them.
      {R"(set x "a\nb\r\tc")", {"set", "x", "<a\nb\r\tc>"}},
      {R"(set x "\x1b[0m\x7F")", {"set", "x", "<\x1b[0m\x7f>"}},
  };
  for (const Split& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(shown(tokenize(c.line)), c.words);
  }
}

// Each line breaks quoting in its own way: an unclosed quote, a backslash with nothing or an
// unknown letter after it, a \x short of two hex digits or with a non-hex one, a quote inside a
// bare word, or text glued to a closing quote.
TEST(BatchTokenizer, RejectsMalformedLines) {
  const std::vector<std::string> cases = {
      R"(print "abc)",    R"(print "abc\")", R"(print "a\qb")", R"(print "a\x4")",
      R"(print "a\xg0")", R"(print "a\)",    R"(print a"b)",    R"(print "a"b)",
  };
  for (const std::string& line : cases) {
    SCOPED_TRACE(line);
    EXPECT_THROW(tokenize(line), ScriptError);
  }
}

// The check works on the raw line before it is split, so control bytes throw even outside quotes,
// while a tab and multibyte letters pass, even after a # mark.
TEST(BatchTokenizer, RejectsBytesThatAreNotText) {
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

// A line is skipped when it is empty or blank, or when its first non-blank character is #; a #
// later in the line, or inside quotes, leaves the line to be run.
TEST(BatchTokenizer, KnowsBlankAndCommentLines) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"", true},           {" \t", true},        {"#", true},
      {"   # run 5", true}, {"run 5 # x", false}, {"\"#\"", false},
  };
  for (const auto& [line, skipped] : cases) {
    SCOPED_TRACE(line);
    EXPECT_EQ(is_blank_or_comment(line), skipped);
  }
}

}  // namespace
}  // namespace fd
