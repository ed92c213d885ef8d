// A read error at any byte of a shipped sample part: the part is read whole or refused with the
// reader's message and the document it would replace left as it was; never read in part.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/file.h"
#include "part_fixture.h"

namespace {

using parttest::PartFileTest;

const std::string kNotOps = "Not a Varenlok operations file.";
const std::string kNoTool = "Operation tool record not found.";

std::vector<std::string> SampleParts() {
  std::string dir = std::string(VL_BINARY_DIR) + "/bin/data/samples";
  std::vector<std::string> parts;
  if (DIR* d = opendir(dir.c_str())) {
    while (dirent* e = readdir(d))
      if (std::strstr(e->d_name, ".qxo")) parts.push_back(dir + "/" + e->d_name);
    closedir(d);
  }
  return parts;
}

class ReadErrorTest : public PartFileTest {
 protected:
  void TearDown() override {
    SetFileReadFaultForTest(nullptr, 0);
    PartFileTest::TearDown();
  }
  // The document a file would replace: a title, a chosen stock, one tool, the next id.
  static void PreviousDocument() {
    parttest::ClearDocument();
    std::strcpy(gDocumentHeader.title, "Previous");
    gStock.flags = StockSpecified;
    gStock.thickness = 0.125;
    gOps.nextOperationId = 20007;
    ToolRecord previous{};
    previous.toolCode = 20202;
    previous.machineKind = 0x7000;
    previous.useCount = 1;
    AddToolRecord(&previous, 1);
  }
};

TEST_F(ReadErrorTest, AnyReadErrorInASamplePartRefusesItWhole) {
  const std::vector<std::string> parts = SampleParts();
  ASSERT_GE(parts.size(), 3u);
  for (const std::string& part : parts) {
    SCOPED_TRACE(part);
    parttest::ClearDocument();
    ASSERT_EQ(ReadOperationsFile(part.c_str()), 1);
    const int operations = OperationCount(), tools = ToolCount();
    ASSERT_GT(operations, 1);
    const std::size_t size = fixtures::ReadBytes(part).size();
    ASSERT_GT(size, 256u);
    int refused = 0;
    for (std::size_t offset = 0; offset < size; ++offset) {
      PreviousDocument();
      List* previousTools = ToolList;
      ResetMessageBoxesForTest();
      SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
      SetFileReadFaultForTest(part.c_str(), offset);
      const int read = ReadOperationsFile(part.c_str());
      SetFileReadFaultForTest(nullptr, 0);
      const std::vector<std::string> messages = Messages();
      if (read) {
        ASSERT_EQ(OperationCount(), operations) << "read in part with an error at byte " << offset;
        ASSERT_EQ(ToolCount(), tools) << offset;
        ASSERT_TRUE(messages.empty()) << offset;
        continue;
      }
      ++refused;
      ASSERT_EQ(messages.size(), 1u) << offset;
      ASSERT_TRUE(messages[0] == kNotOps || messages[0] == kNoTool) << offset << ": " << messages[0];
      ASSERT_STREQ(gDocumentHeader.title, "Previous") << offset;
      ASSERT_EQ(gStock.thickness, 0.125) << offset;
      ASSERT_EQ(ToolList, previousTools) << offset;
      ASSERT_EQ(ToolCount(), 1) << offset;
      ASSERT_EQ(OperationCount(), 0) << offset;
      ASSERT_EQ(gOps.nextOperationId, 20007u) << offset;
    }
    // Every byte of a part is read, so an error anywhere is seen.
    EXPECT_EQ(refused, static_cast<int>(size));
  }
}

TEST_F(ReadErrorTest, AnErrorAtTheStocksHeadIsNoEndOfFile) {
  const std::vector<std::string> parts = SampleParts();
  ASSERT_FALSE(parts.empty());
  SetFileReadFaultForTest(parts[0].c_str(), 256);  // the head of the record after the header
  EXPECT_EQ(ReadOperationsFile(parts[0].c_str()), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{kNotOps});
  EXPECT_EQ(OperationCount(), 0);
}

}  // namespace
