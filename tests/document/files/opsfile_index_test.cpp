// Lookups by operation id across file reads: a read replaces the operation list, a failed read puts
// the earlier list back, and either way the lookups are those of a walk of the list that stands.
#include <gtest/gtest.h>

#include "index_check.h"
#include "part_fixture.h"

namespace {

using parttest::PartFileTest;

const char kThreePunches[] = R"(
header version 3
tool id 7 code 20300 type "Round punch" dims 1 size "a" values 1000
op id 20004 start 1 1 0
op id 20009 start 2 1 0
op id 20002 start 3 1 0
)";

TEST_F(PartFileTest, LookupsFollowTheListAFileRead) {
  std::string path = WritePart(kThreePunches, "three.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  ASSERT_EQ(OperationCount(), 3);
  ExpectLookupsAgree("first read");
  const List* first = OperationList;
  EXPECT_NE(GetOperationNode(20009), nullptr);

  // A broken file changes nothing: the earlier list and its nodes stand.
  std::string broken = WritePart("header version 3\nop id 20100 start 1 1 0\n", "broken.qxo");
  EXPECT_EQ(ReadOperationsFile(broken.c_str()), 0);
  EXPECT_EQ(OperationList, first);
  EXPECT_EQ(GetOperationNode(20100), nullptr);
  ExpectLookupsAgree("after the failed read");

  // Read again: a new list (whose nodes may sit where the freed ones sat) gets its own index.
  parttest::ClearDocument();
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  ExpectLookupsAgree("second read");
  std::string small = WritePart(parttest::kSmallPart, "small.qxo");
  parttest::ClearDocument();
  ASSERT_EQ(ReadOperationsFile(small.c_str()), 1);
  EXPECT_EQ(GetOperationNode(20009), nullptr);
  ExpectLookupsAgree("another part");
}

}  // namespace
