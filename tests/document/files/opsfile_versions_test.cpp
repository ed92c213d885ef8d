// Operations files of versions 0, 1 and 2 read to the same part as their version 3 twins: the
// twin holds what the older layout means (its defaults, its material from the settings).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "part_fixture.h"
#include "settings/store.h"

namespace {

using parttest::PartFileTest;

// Everything a read leaves in the document, as byte images.
std::vector<std::uint8_t> Snapshot() {
  std::vector<std::uint8_t> out;
  auto add = [&out](const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); };
  std::uint8_t b[StockImage::kSize];
  WriteStockRecord(&gStock, b);
  add(b, StockImage::kSize);
  DocumentHeader h = gDocumentHeader;
  h.fileVersion = 0;  // the one field the twins differ in
  WriteDocumentHeader(&h, b);
  add(b, HeaderImage::kSize);
  WriteDocumentInfo(&gDocumentInfo, b);
  add(b, InfoImage::kSize);
  for (ListNode* n = gDocumentHeader.notes ? ListHead(gDocumentHeader.notes) : nullptr; n; n = NodeNext(n)) {
    WriteDocumentNote(static_cast<DocumentNote*>(NodeData(n)), b);
    add(b, NoteImage::kSize);
  }
  for (ListNode* n = ToolList ? ListHead(ToolList) : nullptr; n; n = NodeNext(n)) {
    WriteToolRecord(static_cast<ToolRecord*>(NodeData(n)), b);
    add(b, ToolImage::kSize);
  }
  for (ListNode* n = OperationList ? ListHead(OperationList) : nullptr; n; n = NodeNext(n)) {
    OperationRecord* op = OperationOf(n);
    WritePlacementRecord(op->placement, b);
    add(b, PlacementImage::kSize);
    std::uint32_t words[3] = {op->flags, op->machineKind, op->tool ? op->tool->id : 0};
    add(reinterpret_cast<const std::uint8_t*>(words), sizeof words);
  }
  ToolRecord current = CurrentTool;
  current.id = 0;  // stamped anew by every read
  WriteToolRecord(&current, b);
  add(b, ToolImage::kSize);
  add(reinterpret_cast<const std::uint8_t*>(&gOps.nextOperationId), 4);
  return out;
}

// Tools of the old type table, sizes within what version 0 stores, points without a third
// axis, properties that version 1 does not scale.
std::string Part(int version, bool twin) {
  bool v0 = version == 0 && !twin;
  std::string t = "version " + std::to_string(twin ? 3 : version) + "\n";
  t += "header title \"Twin\" description \"A part in every version\" snap 0.5 word200 7\n";
  t += "info text \"twin information\" drawn \"JS\" 12345\n";
  t += "note \"first|second\"\n";
  t += "stock thickness 0.0598 length 12 width 9 value 100 mass 1.5 centroid 6 4.5 0.03";
  if (v0) t += " material \"ignored\"";  // version 0 keeps only the first 72 bytes
  else t += " material \"Steel\" alloy \"CRS\" props 48000 0 0 30000 29000 0 0 2840 0 4400 0 1";
  if (version == 0) t += " count 0xFFFFFFFF\n";
  else t += " count 3 entry 598 96 48 0 \"16 Ga.\"\n";
  t += "tool id 0x5A5A0001 code 20300 type \"Round punch    \" dims 1 sizes 0 size \"0.250 dia\" values 2500"
       " rotation 15\n";
  t += "op start 1 1 0.0598 rotation 15\n";
  t += "op name \"ORIGIN\" start 2 1 0.0598 startref 0x41 3 0 2 1 0\n";
  t += "op start 3 1 0.0598 flags 1 startref 0x50 20001 0 1 0 0\n";
  t += "tool id 0x5A5A0002 code 20400 type \"Angle brake    \" pattern 2 outline 1 dims 2 sizes 0"
       " size \"0.062 R\" values 1250 5000\n";
  t += "op start 6 -0.25 0.0598 end 6 9.25 0 endref 0 0 0 6 9.25 0 k 4000\n";
  t += "end\n";
  return t;
}

TEST_F(PartFileTest, EveryVersionReadsAsItsCurrentTwin) {
  // Version 0 takes material and properties from the default sheet stock.
  std::string material = "Steel";
  material.resize(32, ' ');
  material += "CRS";
  material.resize(64, ' ');
  PutStrSetting(kSectionSheet, 1404, material.c_str());
  PutStrSetting(kSectionSheet, 1405, "48000 0 0 30000 29000 0 0 2840 0 4400 0 1");
  for (int version : {0, 1, 2}) {
    SCOPED_TRACE("version " + std::to_string(version));
    parttest::ClearDocument();
    std::string old = WritePart(Part(version, false), "old.qxo");
    ASSERT_EQ(ReadOperationsFile(old.c_str()), 1);
    EXPECT_EQ(gDocumentHeader.fileVersion, static_cast<std::uint32_t>(version));
    ASSERT_EQ(OperationCount(), 4);
    std::vector<std::uint8_t> read = Snapshot();
    parttest::ClearDocument();
    std::string twin = WritePart(Part(version, true), "twin.qxo");
    ASSERT_EQ(ReadOperationsFile(twin.c_str()), 1);
    EXPECT_EQ(gDocumentHeader.fileVersion, 3u);
    std::vector<std::uint8_t> current = Snapshot();
    ASSERT_EQ(read.size(), current.size());
    for (std::size_t i = 0; i < read.size(); ++i) ASSERT_EQ(read[i], current[i]) << "first difference at byte " << i;
  }
  EXPECT_TRUE(Messages().empty());
}

TEST_F(PartFileTest, OlderLayoutsPutTheirFieldsInPlace) {
  // The version 2 layout stores the point blocks without their first word: everything after
  // them must still land where the current layout has it.
  parttest::ClearDocument();
  std::string path = WritePart(Part(2, false), "v2.qxo");
  ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
  PlacementRecord* p = Placement(2);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->start.refWord, 0x50u);
  EXPECT_EQ(p->start.primaryRef, 20001u);
  EXPECT_EQ(p->flags, 1u);
  EXPECT_NE(OperationOf(ListHead(OperationList)->next->next)->flags & OpDisabled, 0u);
  PlacementRecord* brake = Placement(3);
  EXPECT_EQ(brake->end.offsets[1], 9.25);
  EXPECT_EQ(brake->kFactor, 4000u);
  EXPECT_EQ(brake->endPos.y, 9.25);
  EXPECT_EQ(gStock.size.nominalThickness, 598u);
  EXPECT_EQ(gStock.dims[1].offsets[1], 9.0);
  EXPECT_EQ(gDocumentHeader.carriedWord, 7);
}

}  // namespace
