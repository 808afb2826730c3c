/*
 * Checks that script_may_read_pictures reports true when any whole word of a script names a
 * picture-reading command (pixel, snapshot, save, plot), even inside a comment, a condition or a
 * quoted string. Words that only contain such a command, like "saved", do not count.
 */
#include "script/picture_use.h"

#include <gtest/gtest.h>

#include <string>

namespace fd {
namespace {

TEST(PictureUse, AScriptMayReadAPictureWhereverACommandThatReadsOneStands) {
  const struct {
    std::string script;
    bool may_read;
  } cases[] = {
      {"run 1000\nprint wysokosc\ndump\n", false},
      {"trace t.csv 500 wysokosc\nrun 1000\n", false},
      {"pixel Picture1 10 10\n", true},
      {"run 5\nsnapshot a.png\n", true},
      {"save a.flight\n", true},
      {"plot p.png wysokosc\n", true},
      {"when wysokosc < 300 do save low.flight\n", true},
      {"# a comment that says save\n", true},      // looked at word by word, whatever the word is
      {"print pixels_x saved plotting\n", false},  // only whole words count
      {"set zadanie_kursu \"snapshot\"\n", true},
  };
  for (const auto& c : cases) EXPECT_EQ(script_may_read_pictures(c.script), c.may_read) << c.script;
}

}  // namespace
}  // namespace fd
