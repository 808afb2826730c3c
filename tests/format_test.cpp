/*
 * Checks format_number against patterns whose zeros before the point set a minimum count of
 * integer digits, padded with zeros, and whose zeros after it set a fixed count of decimals, with
 * halves rounded away from zero as the decimal text reads. '#' places add no padding: 0.004 as
 * "###0.00" gives "0.00". The separator comes from a process-wide setting, so the fixture puts the
 * point back around every test, and each case table runs through one helper.
 */
#include "core/format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace fd {
namespace {

struct Case {
  double value;
  const char* pattern;
  const char* text;
};

// Each test leaves the separator as it found it, the point.
class FormatNumber : public ::testing::Test {
 protected:
  // Resetting before as well as after keeps each test right even when a test elsewhere left a
  // comma in force.
  void SetUp() override { set_decimal_separator("."); }
  void TearDown() override { set_decimal_separator("."); }
  // EXPECT_EQ does not stop the loop, so every case in a table is checked and each failure names
  // its value and pattern.
  static void check(std::initializer_list<Case> cases) {
    for (const Case& c : cases)
      EXPECT_EQ(format_number(c.value, c.pattern), c.text) << c.value << " as " << c.pattern;
  }
};

TEST_F(FormatNumber, ZeroPaddedIntegerDigits) {
  // The minus goes before the padding, -7.5 giving "-007.5", and a value with more integer digits
  // than the pattern asks for, 1234.5, keeps them all.
  check({
      {-15.0 / 2, "000.0", "-007.5"},
      {5.2, "000.0", "005.2"},
      {0, "000.0", "000.0"},
      {123.45, "000.0", "123.5"},
      {1234.5, "000.0", "1234.5"},
      {5, "00.0", "05.0"},
      {-3.14, "00.0", "-03.1"},
      {123.4, "00.0", "123.4"},
  });
}

TEST_F(FormatNumber, OneDigitAtLeast) {
  check({
      {33, "0.0", "33.0"},
      {0.06, "0.0", "0.1"},
      {-0.04, "0.0", "-0.0"},  // rounds to zero, keeps its minus
      {350, "0", "350"},
      {-0.4, "0", "-0"},
      {0, "0", "0"},
      {12, "#0.0", "12.0"},
      {0, "#0.0", "0.0"},
      {-0.25, "#0.0", "-0.3"},
      {13000, "0.00", "13000.00"},
      {-7.5, "###0.00", "-7.50"},
      {0.004, "###0.00", "0.00"},
      {12345.678, "###0.00", "12345.68"},
  });
}

// -0.04 rounds to 0.0 but was below zero, so the text keeps its minus; -0.0 compares equal to zero
// and prints without one.
TEST_F(FormatNumber, NegativeValuesRoundingToZeroKeepTheirSign) {
  check({
      {-0.04, "0.0", "-0.0"},
      {-0.0004, "000.0", "-000.0"},
      {-0.004, "###0.00", "-0.00"},
      {-1e-300, "0", "-0"},
      {-0.0, "0.0", "0.0"},  // negative zero is not below zero
      {-0.0, "000.0", "000.0"},
      {0.04, "0.0", "0.0"},
  });
}

TEST_F(FormatNumber, HalvesRoundAwayFromZero) {
  check({
      {349.5, "0", "350"},
      {-349.5, "0", "-350"},
      {2.5, "0", "3"},  // not to the even neighbour
      {0.5, "0", "1"},
      {-0.5, "0", "-1"},
      {0.25, "0.0", "0.3"},
      {-0.05, "0.0", "-0.1"},
      {7.25, "#0.0", "7.3"},
      {1.005, "0.00", "1.01"},  // as written, not as stored in binary
      {48.1785, "0.000", "48.179"},
  });
}

// 9.995 at two decimals rounds up to 10.00, so the integer part grows a digit.
TEST_F(FormatNumber, RoundingCarriesIntoNewDigits) {
  check({
      {9.995, "0.00", "10.00"},
      {99.95, "00.0", "100.0"},
      {0.99995, "0.0000", "1.0000"},
      {-9.96, "0.0", "-10.0"},
  });
}

TEST_F(FormatNumber, SmallAndLargeMagnitudes) {
  check({
      {1e-7, "0.000000", "0.000000"},
      {5e-7, "0.000000", "0.000001"},
      {-1e-300, "0.0", "-0.0"},
      {1e20, "0", "100000000000000000000"},
      {22.655, "0.000", "22.655"},
      {0.123456789, "0.000000", "0.123457"},
  });
}

TEST_F(FormatNumber, WritesTheSeparatorInForce) {
  set_decimal_separator(",");
  check({
      {33, "0.0", "33,0"},
      {-7.5, "###0.00", "-7,50"},
      {13000, "0.00", "13000,00"},
      {350, "0", "350"},  // no decimals, no separator
      {-15.0 / 2, "000.0", "-007,5"},
  });
  EXPECT_EQ(decimal_separator(), ",");
}

TEST_F(FormatNumber, NonFiniteValuesAreNamed) {
  for (const char* pattern : {"0", "0.0", "000.0", "###0.00"}) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(format_number(std::numeric_limits<double>::quiet_NaN(), pattern), "NaN");
    EXPECT_EQ(format_number(std::numeric_limits<double>::infinity(), pattern), "Infinity");
    EXPECT_EQ(format_number(-std::numeric_limits<double>::infinity(), pattern), "-Infinity");
  }
}

// A locale's conventions made by hand, so that every machine checks a comma locale.
TEST_F(FormatNumber, TakesTheSeparatorFromALocalesConventions) {
  std::lconv comma{};
  // The const_cast is needed because lconv declares decimal_point as char*, not const char*.
  comma.decimal_point = const_cast<char*>(",");
  use_decimal_separator_of(&comma);
  EXPECT_EQ(decimal_separator(), ",");
  EXPECT_EQ(format_number(2.5, "0.00"), "2,50");

  // An empty decimal_point and a null pointer both fall back to the point, the null case even
  // after a comma was set.
  std::lconv none{};
  none.decimal_point = const_cast<char*>("");
  use_decimal_separator_of(&none);
  EXPECT_EQ(decimal_separator(), ".");
  set_decimal_separator(",");
  use_decimal_separator_of(nullptr);
  EXPECT_EQ(decimal_separator(), ".");
}

TEST_F(FormatNumber, TheCLocaleGivesThePoint) {
  // The locale name is copied before setlocale is called again, since the returned pointer may be
  // overwritten, and is restored at the end so later tests keep the same numeric locale.
  const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
  std::setlocale(LC_NUMERIC, "C");
  set_decimal_separator(",");
  use_locale_decimal_separator();
  EXPECT_EQ(decimal_separator(), ".");
  EXPECT_EQ(format_number(2.5, "0.00"), "2.50");
  std::setlocale(LC_NUMERIC, previous.c_str());
}

}  // namespace
}  // namespace fd
