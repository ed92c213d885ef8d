// The operations file reader on files written by tools/opswrite: records of every version, the
// checksum, the names and ids of the operations, and every broken file ending in its message
// with the document as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "document/fab_validate.h"
#include "document/snap.h"
#include "part_fixture.h"

namespace {

using parttest::gLinkLog;
using parttest::kSmallPart;
using parttest::PartFileTest;

// Each test writes a part from a text description, reads it with ReadOperationsFile and inspects
// the document globals, the messages and the log of library calls. A successful read fills the
// header, stock, tools and operations; a failed one has to leave all of them as they were. The
// cases run from whole files through old versions and odd records to damaged files. As the state
// is global, tests that read more than one file clear the document between reads.
const std::string kNotOps = "Not a Varenlok operations file.";
// In the damaged files below this is the message once the header has been accepted, whatever the
// fault: a stock thickness of NaN gives it just as a missing tool does.
const std::string kNoTool = "Operation tool record not found.";

// Follows one stock, one tool and one placement through the reader into the globals, the status
// panes and the library calls.
TEST_F(PartFileTest, SmallPartReads) {
  std::string path = WritePart(kSmallPart, "small.qxo");
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  EXPECT_TRUE(Messages().empty());
  EXPECT_STREQ(gDocumentHeader.title, "Small");
  EXPECT_EQ(gDocumentHeader.notes, nullptr);
  EXPECT_DOUBLE_EQ(GetSnapSpacing(), 0.25);
  EXPECT_EQ(gStock.flags, StockSpecified);
  EXPECT_EQ(gStock.length, 10.0);
  // The name is padded with spaces to 31 characters, 8 + 23, so a comparison with plain "Aluminum"
  // would fail.
  EXPECT_EQ(std::string(gStock.material.material), "Aluminum" + std::string(23, ' '));
  ASSERT_EQ(OperationCount(), 1);
  ASSERT_EQ(ToolCount(), 1);
  auto* tool = static_cast<ToolRecord*>(ListFirstData(ToolList));
  EXPECT_EQ(tool->id, 0x5A5A0001u);
  EXPECT_EQ(tool->useCount, 1) << "0 after the append, then the pattern count";
  OperationRecord* op = OperationOf(ListHead(OperationList));
  EXPECT_EQ(op->tool, tool);
  EXPECT_EQ(op->machineKind, 0x3000u);
  EXPECT_STREQ(op->placement->name, "QX20000");
  // The next id is one above the highest id read, here 20000 + 1.
  EXPECT_EQ(gOps.nextOperationId, 20001u);
  // The current tool takes the file tool's settings but not its identity, so the two records stay
  // distinct.
  EXPECT_NE(CurrentTool.id, 0x5A5A0001u) << "the current tool gets a new id";
  EXPECT_EQ(CurrentTool.toolCode, 20300u);
  EXPECT_EQ(gLinkLog.panes[0], "Reading Operation File.");
  EXPECT_EQ(gLinkLog.panes[3], "0.250 dia");
  // The calls are compared in order: the earlier library is freed before the part's own is found,
  // loaded and described, and the machine library comes last.
  EXPECT_EQ(gLinkLog.calls, (std::vector<std::string>{"free", "library 20001", "load 20001", "describe", "machine 20103"}));
  EXPECT_EQ(gLinkLog.panes[1].substr(0, 13), "0.0500\" sheet");
}

TEST_F(PartFileTest, HeaderOnlyIsAnEmptyPartWithoutStock) {
  gStock.thickness = 7.0;  // the caller's stock stays when the file chooses none
  std::string path = WritePart("header title \"Only\" version 3\n", "header-only.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  EXPECT_EQ(OperationCount(), 0);
  EXPECT_EQ(gStock.flags & StockSpecified, 0u);
  EXPECT_EQ(gStock.thickness, 7.0);
  EXPECT_TRUE(gLinkLog.calls.empty()) << "no library is loaded for an unchosen stock";
  EXPECT_TRUE(Messages().empty());
}

// The first operation is named while the next id is still 20000, then its own id 20004 raises the
// next id to 20005. The second is named from 20005, and its id 20002 is too low to raise it again.
// Taking a name uses up no id, so the final value is still 20005.
TEST_F(PartFileTest, UnnamedOperationsTakeTheNextIdWithoutAdvancingIt) {
  std::string path = WritePart(R"(
header version 3
tool id 7 code 20300 type "Round punch" dims 1 size "a" values 1000
op id 20004 start 1 1 0
op id 20002 start 2 1 0
)", "unnamed.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  ASSERT_EQ(OperationCount(), 2);
  EXPECT_STREQ(Placement(0)->name, "QX20000");
  EXPECT_STREQ(Placement(1)->name, "QX20005");
  EXPECT_EQ(gOps.nextOperationId, 20005u);
  EXPECT_EQ(static_cast<ToolRecord*>(ListFirstData(ToolList))->useCount, 2);
}

TEST_F(PartFileTest, RecordsBeforeTheHeaderAreVersionZero) {
  // A version 0 stock (124 bytes) before a current header: its material part comes from the
  // default sheet stock of the settings.
  std::string path = WritePart(R"(
stock thickness 0.06 length 5 width 4
header version 3
)", "before-header.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  EXPECT_EQ(gStock.length, 5.0);
  // The field holds 31 characters and a terminator, so the name is cut after "(Non-H".
  EXPECT_STREQ(gStock.material.material, "Ferritic Stainless Steel (Non-H");
  EXPECT_EQ(std::string(gStock.material.alloy), "430430" + std::string(25, ' '));
  const std::uint32_t props[12] = {58, 32, 25, 0, 143, 0, 0, 0, 0, 35, 55, 13};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(gStock.material.properties[i], props[i]) << i;
  EXPECT_EQ(gStock.material.sizeCount, 0xFFFFFFFFu);
  EXPECT_EQ(gStock.dims[0].offsets[0], 5.0) << "default stock blocks";
  char written[64] = "";
  GetStrSetting(kSectionSheet, 1404, "", written, sizeof written, 0);
  // The setting keeps the name at 32 characters, one more than the record can hold, and the alloy
  // follows directly. That is why the "a" missing above is present here.
  EXPECT_STREQ(written, "Ferritic Stainless Steel (Non-Ha430430") << "the default is written back";
}

// Version 1 kept the first property in units a thousand times larger, so 70 becomes 70000. The
// fourth property, 500, passes unchanged, so the scaling must not be applied to the whole array.
TEST_F(PartFileTest, VersionOneStockScalesItsProperties) {
  std::string path = WritePart(R"(
header version 1
stock thickness 0.06 length 5 width 4 props 70 0 0 500 0 0 0 0 0 0 0 1
)", "v1.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  EXPECT_EQ(gStock.material.properties[0], 70000u);
  EXPECT_EQ(gStock.material.properties[3], 500u);
}

TEST_F(PartFileTest, NotesHeaderAndOrigin) {
  std::string path = WritePart(R"(
note "dropped: before the header"
header title "Notes" version 3
note "first|line"
note "second"
info text "Information" drawn "JS"
tool id 1 code 20300 type "Round punch" dims 1 size "a" values 1000
op name "ORIGIN" start 2 3 0
record 500 1 2 3 4
record 1 0 0
)", "notes.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  ASSERT_NE(gDocumentHeader.notes, nullptr);
  ASSERT_EQ(ListCount(gDocumentHeader.notes), 2) << "a header frees the notes read before it";
  // A bar in the written text stands for a line break, which the document holds as carriage return
  // and line feed.
  EXPECT_STREQ(static_cast<DocumentNote*>(ListFirstData(gDocumentHeader.notes))->text, "first\r\nline");
  EXPECT_STREQ(gDocumentInfo.text, "Information");
  // An operation named ORIGIN is also remembered as the origin node, so later code needn't search
  // for it by name.
  ASSERT_NE(gOps.origin, nullptr);
  EXPECT_STREQ(OperationOf(gOps.origin)->placement->name, "ORIGIN");
  // Records 500 and 1 are passed over in silence, unlike the types 700 and 701 in the next test.
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PartFileTest, UnknownRecordTypesAreReportedAndPassed) {
  std::string text = std::string(kSmallPart);
  // The records go in before the end head, as the reader stops there and would not meet them after
  // it.
  text.insert(text.find("end\n"), "record 700 1 2 3 4\nrecord 701 0 0\n");
  std::string path = WritePart(text, "unknown.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  // One message for each unknown record, and reading goes on to a successful end.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Encountered unexpected entity: ", "Encountered unexpected entity: "}));
  EXPECT_EQ(OperationCount(), 1);
}

// Library 31000 is not one the program lists. The part still reads, but the log has no library,
// load or describe call and the stock pane stays empty.
TEST_F(PartFileTest, StockLibraryOutsideTheListIsNotLoaded) {
  std::string text = std::string(kSmallPart);
  text.replace(text.find("stock "), 6, "stock library 31000 ");
  std::string path = WritePart(text, "library.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  EXPECT_EQ(gLinkLog.calls, (std::vector<std::string>{"free", "machine 20103"}));
  EXPECT_EQ(gLinkLog.panes[1], "");
}

// Every damaged file: the reader's message, failure, and the document it found left whole.
TEST_F(PartFileTest, BrokenFilesFailWithTheirMessageAndChangeNothing) {
  const std::string small = kSmallPart;
  // Replaces the first match only. The lambda returns a string, so it can't use ASSERT, which
  // needs a void function; when the text is not found it records a failure and returns the part
  // unchanged.
  auto with = [&](const std::string& find, const std::string& put) {
    std::string t = small;
    std::size_t at = t.find(find);
    EXPECT_NE(at, std::string::npos) << find;
    if (at != std::string::npos) t.replace(at, find.size(), put);
    return t;
  };
  // Header body at 4..255, stock head at 256, tool head at 768, placement head at 1024.
  struct Case {
    const char* name;
    std::string text;
    // Compared as the whole list, so a second message for the same fault would fail the case as
    // surely as a wrong one.
    std::vector<std::string> messages;
  } cases[] = {
      {"empty file", "", {kNotOps}},
      {"only an end head", "end\n", {kNotOps}},
      {"header byte changed", small + "poke 30 u8 65\n", {kNotOps}},
      {"tool byte changed", small + "poke 800 u8 65\n", {kNoTool}},
      {"placement before its tool", with("tool id 0x5A5A0001", "op start 9 9 0\ntool id 0x5A5A0001"), {kNoTool}},
      {"placement naming no tool", with("op name", "op tool 99 name"), {kNoTool}},
      {"cut inside the header", small + "truncate 100\n", {kNotOps}},
      {"cut inside the tool", small + "truncate 900\n", {kNoTool}},
      {"header body short", with("header title", "header bodylength 100 title"), {kNotOps}},
      {"stock body short", with("stock ", "stock bodylength 300 "), {kNoTool}},
      {"placement body short", with("op name", "op bodylength 368 name"), {kNoTool}},
      {"body of no bytes", with("end", "record 1 bodylength 0\nend"), {kNoTool}},
      {"body of one byte", with("end", "record 500 0\nend"), {kNoTool}},
      {"header body of one byte", "record 0 0\n", {kNotOps}},
      {"version 4", with("version 3", "version 4"), {kNotOps}},
      {"version 0xFFFFFFFF", with("version 3", "version 0xFFFFFFFF"), {kNotOps}},
      {"snap spacing NaN", with("snap 0.25", "snap nan"), {kNotOps}},
      {"stock thickness NaN", with("thickness 0.05", "thickness nan"), {kNoTool}},
      {"stock length infinite", with("length 10", "length inf"), {kNoTool}},
      {"stock width 0", with("width 8", "width 0"), {kNoTool}},
      {"tool direction NaN", with("code 20300", "code 20300 dir nan 0 -1"), {kNoTool}},
      {"tool direction zero", with("code 20300", "code 20300 dir 0 0 0"), {kNoTool}},
      {"tool code 0", with("code 20300", "code 0"), {kNoTool}},
      {"tool of seven dimensions", with("dims 1", "dims 7"), {kNoTool}},
      {"placement pattern kind past the array", with("op name", "op kind 7 0 name"), {kNoTool}},
      {"placement direction zero", with("op name", "op dir 0 0 0 name"), {kNoTool}},
      {"placement start NaN", with("start 1 1 0.05", "start 1 nan 0.05"), {kNoTool}},
      {"placement offset infinite", with("start 1 1 0.05", "start 1 1 0.05 startref 0 0 0 1 -inf 0"), {kNoTool}},
      {"placement rotation NaN", with("op name", "op rotation nan name"), {kNoTool}},
      {"placement name without an end", with("name \"QX20000\"", "name \"ABCDEFGHIJKLMNOP\""), {kNoTool}},
      {"note without an end", with("end", "note \"" + std::string(248, 'n') + "\"\nend"), {kNoTool}},
      {"operation id below 20000", with("op name", "op id 19999 name"), {kNoTool}},
      {"operation id twice", with("end", "op id 20000 start 2 2 0.05\nend"), {kNoTool}},
      {"pattern of 16383 x 16383", with("op name", "op kind 3 2 grid 16383 16383 name"), {kNoTool}},
      {"stored checksum wrong", with("op name", "op badsum name"), {kNoTool}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The loop shares one fixture, so document, messages and library log are all reset before each
    // case.
    parttest::ClearDocument();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    gLinkLog = parttest::LinkLog{};
    // The document the file would replace.
    std::strcpy(gDocumentHeader.title, "Previous");
    // The values set here differ from those in the small part, whose thickness is 0.05, so
    // anything a failed read left behind would show.
    gStock.flags = StockSpecified;
    gStock.thickness = 0.125;
    gOps.nextOperationId = 20007;
    ToolRecord previous{};
    previous.toolCode = 20202;
    previous.machineKind = 0x7000;
    previous.useCount = 1;
    ASSERT_NE(AddToolRecord(&previous, 1), nullptr);
    // The pointer is kept because the same list has to be standing afterwards; a rebuilt list with
    // equal contents would not do.
    List* tools = ToolList;

    std::string path = WritePart(c.text, "broken.qxo");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(ReadOperationsFile(path.c_str()), 0);
    EXPECT_EQ(Messages(), c.messages);
    EXPECT_STREQ(gDocumentHeader.title, "Previous");
    EXPECT_EQ(gStock.thickness, 0.125);
    // Operations read before the fault may have raised the next id, so it has to be put back along
    // with the lists.
    EXPECT_EQ(gOps.nextOperationId, 20007u);
    EXPECT_EQ(ToolList, tools);
    EXPECT_EQ(ToolCount(), 1);
    EXPECT_EQ(OperationCount(), 0);
    EXPECT_EQ(gDocumentHeader.notes, nullptr);
    // Libraries may be touched only once the whole file has been accepted, so a refused file
    // leaves the loaded ones alone.
    EXPECT_TRUE(gLinkLog.calls.empty());
  }
}

// A stored checksum of zero means there is none. The same change at byte 30 is refused in the
// table above, where the checksum is present.
TEST_F(PartFileTest, StoredChecksumZeroIsNotChecked) {
  std::string text = kSmallPart;
  text.replace(text.find("header title"), 12, "header nosum title");
  std::string path = WritePart(text + "poke 30 u8 65\n", "nosum.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  // Byte 30 of the file is index 6 of the title. "Small" ends at index 5, so a string comparison
  // would miss the change and the byte is checked directly.
  EXPECT_EQ(gDocumentHeader.title[6], 'A') << "the changed byte is read";
}

TEST_F(PartFileTest, StrayBytesAndPartialHeadsEndTheFile) {
  // Without the end head, one or three bytes after the last record; with it, half of it.
  for (const char* tail : {"trailing 1\n", "trailing 1 2 3\n", "end\ntruncate -2\n"}) {
    parttest::ClearDocument();
    std::string text = kSmallPart;
    // Erasing from a position without a length removes the rest of the text, so each tail decides
    // how the file ends.
    text.erase(text.find("end\n"));
    std::string path = WritePart(text + tail, "stray.qxo");
    // A head is four bytes, and one to three stray bytes can't make one. The reader takes them as
    // the end of the file and keeps what it has read.
    ASSERT_EQ(ReadOperationsFile(path.c_str()), 1) << tail;
    EXPECT_EQ(OperationCount(), 1) << tail;
  }
}

// TempPath gives a name but the test writes no file there. The reader returns 0 without a message,
// whereas an empty file that does exist gets kNotOps.
TEST_F(PartFileTest, MissingFileFailsWithoutAMessage) {
  EXPECT_EQ(ReadOperationsFile(fixtures::TempPath("no-such.qxo").c_str()), 0);
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
