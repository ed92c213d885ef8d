// The tool-size texts of the size lists and the operations report, in inches and millimetres.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "document/tool_size_text.h"
#include "records/document_records.h"
#include "records/fab_records.h"
#include "settings/environment.h"
#include "settings/units.h"

namespace {

// Tool sizes: the size's name in English or for a named tool; else millimetres.
class ToolSizeTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetEnvironmentForTest(); }
  static FabricatorTool Tool(std::uint32_t code, std::uint32_t dimensions, bool named = false) {
    FabricatorTool t = {};
    std::strcpy(t.name, "RECT");
    t.shapeWord = code | (named ? 0x80000000u : 0u);
    t.dimensionCount = dimensions;
    return t;
  }
  static FabricatorToolSize Size(const char* name, std::int32_t a, std::int32_t b) {
    FabricatorToolSize s = {};
    std::memcpy(s.name, name, std::strlen(name));
    s.sizes[0] = a;
    s.sizes[1] = b;
    return s;
  }
};

TEST_F(ToolSizeTest, SizeListTexts) {
  SetUnits(1);
  FabricatorToolSize size = Size("1.000 x 0.500", 10000, 5000);
  FabricatorToolSize square = Size("0.500 SQ", 5000, 5000);
  FabricatorTool rect = Tool(20203, 2), round = Tool(20202, 1), brake = Tool(20401, 2), none = Tool(20210, 0);
  FabricatorTool many = Tool(20205, 3), named = Tool(20206, 2, true);
  EXPECT_STREQ(ToolSizeEntryText(&rect, 0, &size), "1.000 x 0.500");  // English: the name
  EXPECT_STREQ(ToolSizeEntryText(&named, 1, &size), "1.000 x 0.500");  // named tool: the name
  EXPECT_STREQ(ToolSizeEntryText(&round, 1, &size), "  25.400 mm");
  EXPECT_STREQ(ToolSizeEntryText(&rect, 1, &size), "  25.400 mm  x   12.700 mm");
  EXPECT_STREQ(ToolSizeEntryText(&rect, 1, &square), "  12.700 mm");  // two equal sizes: one
  EXPECT_STREQ(ToolSizeEntryText(&many, 1, &square), "  12.700 mm  x   12.700 mm");
  EXPECT_STREQ(ToolSizeEntryText(&brake, 1, &size), "  25.400 mmra  12.700 mm");
  EXPECT_STREQ(ToolSizeEntryText(&none, 1, &size), "");
  // A name that fills its 32 bytes without a NUL stays within them.
  FabricatorToolSize full = Size("", 1, 1);
  std::memset(full.name, 'N', sizeof full.name);
  EXPECT_EQ(std::string(ToolSizeEntryText(&rect, 0, &full)), std::string(32, 'N'));
}

TEST_F(ToolSizeTest, ReportTexts) {
  SetUnits(1);
  ToolRecord record = {};
  record.tool = Tool(20203, 2);
  record.size = Size("1.000 x 0.500", 10000, 5000);
  record.machineKind = MachinePunch;
  EXPECT_STREQ(ToolSizeText(&record, 1), "  25.400 mm    x   12.700 mm");
  record.machineKind = MachineBrake | 0x0004;
  EXPECT_STREQ(ToolSizeText(&record, 1), "  25.400 mm    ra   12.700 mm");
  EXPECT_STREQ(ToolSizeText(&record, 0), "1.000 x 0.500");
}

}  // namespace
