#include <gtest/gtest.h>

#include <filesystem>
#include <string>

int headers_in_first_unit();
int headers_in_second_unit();

namespace {

// Both units of this program include every header of the laws and the core, one in the order
// of their names and one the other way round: a definition in a header that is not inline
// would be defined twice and this program would not link. The count makes sure no header was
// left out.
TEST(Headers, EveryHeaderOfTheLawsAndTheCoreLinksIntoTwoUnits) {
  int on_disk = 0;
  for (const char* folder : {"core", "autopilot", "approach"})
    for (const auto& entry :
         std::filesystem::directory_iterator(FD_SOURCE_DIR "/" + std::string(folder)))
      if (entry.path().extension() == ".h") ++on_disk;
  EXPECT_GT(on_disk, 20);
  EXPECT_EQ(headers_in_first_unit(), on_disk);
  EXPECT_EQ(headers_in_second_unit(), on_disk);
}

}  // namespace
