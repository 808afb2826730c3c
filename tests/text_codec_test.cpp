/*
 * Checks the text codec by running tables of cases through one function at a time, with
 * SCOPED_TRACE naming the failing case. Quoted texts must read back byte for byte and contain no
 * control byte. Malformed quotes must be refused with a reason, and CSV fields get quoted only
 * where the cases need it. Numbers must be read whole and finite, and excerpts must stay bounded
 * and printable.
 */
#include "core/text_codec.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace fd {
namespace {

// The cases cover the empty text, non-ASCII UTF-8, both quoting characters, line breaks, a tab, a
// terminal escape, an embedded NUL and all 256 byte values, so every escape path is reached.
TEST(TextCodec, QuotedTextsReadBackExactlyAndStayOnOneLine) {
  std::string every_byte;
  // Built in a loop because a literal cannot simply hold every byte, NUL included.
  for (int c = 0; c < 256; ++c) every_byte += static_cast<char>(c);
  // The NUL case is built with an explicit length of 10, so the string does not stop at the NUL as
  // a plain literal would.
  const std::vector<std::string> cases = {
      "",
      "A",
      "Wiązka aktywna",
      "a\"b\\c",
      "line\nbreak\r\n",
      "tab\there",
      "\x1b[31m",
      std::string("nul\0inside", 10),
      every_byte,
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    const std::string quoted = quote_text(text);
    // No byte below 0x20 and no DEL may appear, which keeps the quoted text on one line; bytes
    // from 0x80 up are not checked here.
    for (const char c : quoted) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7F);
    // The trailing text shows that the reader stops at the closing quote and reports in length
    // only the bytes of the quoted part.
    const Unquoted back = unquote_text(quoted + " and more");
    EXPECT_EQ(back.error, "");
    EXPECT_EQ(back.text, text);
    EXPECT_EQ(back.length, quoted.size());
  }
  // Pins the exact spelling: quote and newline get backslash escapes, and another control byte
  // gets the two-digit \x form.
  EXPECT_EQ(quote_text("a\"b\n\x01"), R"("a\"b\n\x01")");
}

TEST(TextCodec, MalformedQuotedTextsAreRefused) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abc", "not a quoted text"},        {R"("abc)", "unterminated quote"},
      {R"("abc\")", "unterminated quote"}, {R"("a\qb")", "unknown escape \\q"},
      {R"("\x4")", "two hexadecimal"},     {R"("\xZZ")", "two hexadecimal"},
  };
  for (const auto& [text, reason] : cases) {
    SCOPED_TRACE(text);
    // Each refusal is matched by a fragment of its error text, not the whole message; the second
    // call only supplies the failure message.
    EXPECT_NE(unquote_text(text).error.find(reason), std::string::npos) << unquote_text(text).error;
  }
}

TEST(TextCodec, CsvFieldsAreQuotedOnlyWhereCsvNeedsIt) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"A", "A"},
      {"", ""},
      {"a,b", "\"a,b\""},
      {"say \"hi\"", "\"say \"\"hi\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {" lead", "\" lead\""},
      {"trail ", "\"trail \""},
      {"Wiązka aktywna", "Wiązka aktywna"},
  };
  // A field is wrapped only for a comma, a quote, a line break or a leading or trailing space, and
  // inner quotes are doubled; UTF-8 text stays bare.
  for (const auto& [text, field] : cases) EXPECT_EQ(csv_field(text), field) << text;
}

// The whole text must parse: a leading space, a plus sign and a comma as decimal mark are all
// Malformed, 1e999 overflows to OutOfRange, and nan and inf are NotFinite.
TEST(TextCodec, NumbersAreReadWholeAndFinite) {
  struct Case {
    std::string text;
    NumberProblem problem;
    double value;
  };
  const std::vector<Case> cases = {
      {"12", NumberProblem::None, 12},      {"-0.5", NumberProblem::None, -0.5},
      {"1e3", NumberProblem::None, 1000},   {"", NumberProblem::Malformed, 0},
      {"1,5", NumberProblem::Malformed, 0}, {" 1", NumberProblem::Malformed, 0},
      {"+1", NumberProblem::Malformed, 0},  {"1e999", NumberProblem::OutOfRange, 0},
      {"nan", NumberProblem::NotFinite, 0}, {"-inf", NumberProblem::NotFinite, 0},
  };
  for (const Case& c : cases) {
    double v = 0;
    EXPECT_EQ(number_from_text(c.text, v), c.problem) << c.text;
    if (c.problem == NumberProblem::None) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  std::int64_t w = 0;
  EXPECT_EQ(whole_from_text("-42", w), NumberProblem::None);
  EXPECT_EQ(w, -42);
  EXPECT_EQ(whole_from_text("4.2", w), NumberProblem::Malformed);
  // Twenty nines exceed the largest int64, about 9.22e18, so this is a range failure rather than a
  // format one.
  EXPECT_EQ(whole_from_text("99999999999999999999", w), NumberProblem::OutOfRange);
  // exact_number_text must print enough digits for the text to read back to the identical double,
  // including the largest finite one.
  for (const double v : {0.1, 1e-4, -97.22222222222221, std::numeric_limits<double>::max()}) {
    double back = 0;
    ASSERT_EQ(number_from_text(exact_number_text(v), back), NumberProblem::None);
    EXPECT_EQ(back, v);
  }
}

}  // namespace
}  // namespace fd

namespace fd {
namespace {

TEST(TextCodec, ExcerptsAreShortAndSafeToPrint) {
  // 20 MiB is 20971520 bytes, the count the suffix reports after the cut.
  const std::string long_line(20 * 1024 * 1024, 'x');
  struct Case {
    std::string text;
    std::string bare;
    std::string quoted;
  };
  const std::vector<Case> cases = {
      {"wysokosc", "wysokosc", "\"wysokosc\""},
      {"Wiązka aktywna", "Wiązka aktywna", "\"Wiązka aktywna\""},
      {"a\"b\\c", "a\"b\\c", R"("a\"b\\c")"},
      // A terminal's escape sequence, a line break and a NUL are written out, not sent.
      {"\x1b[2J\n", "\\x1b[2J\\n", R"("\x1b[2J\n")"},
      {std::string("nul\0cut", 7), "nul\\x00cut", R"("nul\x00cut")"},
      // A C1 control (U+009B, the one-byte CSI) and bytes that are not UTF-8.
      {"\xC2\x9B"
       "1m\xFF",
       "\\xc2\\x9b1m\\xff", R"("\xc2\x9b1m\xff")"},
      {long_line, std::string(kExcerptBytes, 'x') + "... (20971520 bytes)",
       "\"" + std::string(kExcerptBytes, 'x') + "\"... (20971520 bytes)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bare);
    EXPECT_EQ(excerpt(c.text), c.bare);
    EXPECT_EQ(quoted_excerpt(c.text), c.quoted);
  }
  // A character is never cut in half.
  const std::string polish = std::string(kExcerptBytes - 1, 'a') + "ąąą";
  // Each ą takes two bytes, so the first one would start on the last allowed byte and end past it,
  // and the cut falls before it. The total is kExcerptBytes - 1 + 6 = 85 bytes, which makes
  // kExcerptBytes 80.
  EXPECT_EQ(excerpt(polish), std::string(kExcerptBytes - 1, 'a') + "... (85 bytes)");
}

}  // namespace
}  // namespace fd
