// The selection and the operations clipboard: blocks in list order, a copy and paste round trip
// with remapped references, what the clipboard may hold, and Cut's refusal when nothing was copied.
#include <cmath>
#include <limits>

#include "records/byte_image.h"
#include "ui_fixture.h"

namespace {

// Drives the operations clipboard through real clipboard calls, so what the tests check is the
// bytes another reader would get. SoundBlock selects and copies one operation, Held reads the
// bytes back, and a test may spoil them and hand them to Offer before they are read as operations.
// SetUp puts a counter in place of the link that starts placing a selection, so a test can tell
// whether a paste got that far without a part view. The tests reach operations by id: the first
// one added is 20000 and the ids go up by one.
class ClipboardTest : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    gEditLinks.beginPlacingSelection = [] {
      ++placings;
      return 1;
    };
    // The counter is static and outlives the fixture object, so without this reset a test would
    // see the placings of the one before it.
    placings = 0;
  }
  // Raw bytes put on the clipboard under the operations format.
  static void Offer(const std::vector<std::uint8_t>& bytes) {
    // A failed ASSERT only returns from this helper; the test that called it goes on with whatever
    // the clipboard held.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Clipboard data has to be a movable global block. Once SetClipboardData has taken it the
    // block belongs to the clipboard, which is why it is unlocked here but not freed.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    SetClipboardData(gSelection.format, block);
    CloseClipboard();
  }
  // An empty result stands both for a clipboard that could not be opened and for one without the
  // operations format.
  static std::vector<std::uint8_t> Held() {
    std::vector<std::uint8_t> bytes;
    if (!OpenClipboard(nullptr)) return bytes;
    auto* block = static_cast<HGLOBAL>(GetClipboardData(gSelection.format));
    if (block) {
      const auto* p = static_cast<const std::uint8_t*>(GlobalLock(block));
      // The bytes are copied out while the clipboard is still open: the handle stays the
      // clipboard's own and must not be used after CloseClipboard.
      bytes.assign(p, p + GlobalSize(block));
      GlobalUnlock(block);
    }
    CloseClipboard();
    return bytes;
  }
  // One sound block, as a copy of the operation with the given id writes it.
  std::vector<std::uint8_t> SoundBlock(std::uint32_t id) {
    // An operation left selected by the test would add its own block to the copy, and the result
    // would no longer be a single block.
    ClearSelection();
    SelectOperation(GetOperationNode(id));
    EXPECT_EQ(CopySelectionToClipboard(), 1);
    return Held();
  }
  static int placings;
};
int ClipboardTest::placings = 0;

TEST_F(ClipboardTest, SelectingAndTheCutAndCopyCommands) {
  ListNode* a = AddPunch(1, 1);
  // Forgets what adding the punch reported, so the empty check below speaks for the stock node
  // alone.
  spy.enabled.clear();
  EXPECT_EQ(SelectOperation(kStockNode), 0);
  EXPECT_TRUE(spy.enabled.empty());  // Cut and Copy as they were
  EXPECT_EQ(SelectOperation(a), 1);
  EXPECT_EQ(spy.enabled[kCmdCut], 1);
  EXPECT_EQ(spy.enabled[kCmdCopy], 1);
  EXPECT_EQ(SelectOperation(a), 0);  // already selected
  EXPECT_EQ(CountSelectedOperations(), 1);
  EXPECT_EQ(DeselectOperation(a), 1);
  // The entry was 1 above, so a 0 here shows that the command really was disabled when the last
  // selected operation went.
  EXPECT_EQ(spy.enabled[kCmdCut], 0);
  EXPECT_EQ(spy.enabled[kCmdCopy], 0);
  EXPECT_EQ(gSelection.selection, nullptr);
}

TEST_F(ClipboardTest, CopyWritesTheSelectionInListOrder) {
  AddPunch(1, 1);
  AddPunch(2, 2);
  AddPunch(3, 3, 4000);
  // Selected against the list order, the later operation first, so that selection order and list
  // order give different answers.
  SelectOperation(GetOperationNode(20002));
  SelectOperation(GetOperationNode(20000));
  int index = 0;
  EXPECT_EQ(NextSelectedOperation(&index, nullptr)->operationId, 20002u);  // selection order
  EXPECT_EQ(NextSelectedOperation(&index, nullptr)->operationId, 20000u);
  EXPECT_EQ(NextSelectedOperation(&index, nullptr), nullptr);
  EXPECT_EQ(CopySelection(), 1);
  EXPECT_EQ(spy.enabled[kCmdPaste], 1);
  const std::vector<std::uint8_t> bytes = Held();
  ASSERT_EQ(bytes.size(), 2 * ClipboardImage::kSize);
  for (int i = 0; i < 2; ++i) {
    ClipboardOperation b;
    ReadClipboardOperation(bytes.data() + i * ClipboardImage::kSize, &b);
    EXPECT_EQ(b.sourceId, i == 0 ? 20000u : 20002u);
    EXPECT_EQ(b.newId, 0u);
    // A block carries no use count, since the copy is not yet used by an operation; whoever pastes
    // the tool sets the count.
    EXPECT_EQ(b.tool.useCount, 0);
    EXPECT_EQ(b.tool.toolCode, 20300u);
    EXPECT_EQ(b.placement.operationId, b.sourceId);
    EXPECT_TRUE(b.placement.end.refWord & RefLocalFrame);
  }
  EXPECT_EQ(OperationOf(GetOperationNode(20000))->tool->useCount, 2);  // the live tool keeps its count
}

TEST_F(ClipboardTest, CopyAndPasteRoundTripWithRemappedReferences) {
  AddPunch(1, 1);       // 20000: measured from by both
  ListNode* c = AddPunch(6, 6);  // 20001: not copied
  AddPunch(2, 5);       // 20002
  PlacementRecord* r = OperationOf(GetOperationNode(20002))->placement;
  r->end.refWord = 0x0300C030u;  // the end in the world frame, measured from 20000's end ...
  // Replaces the X code set by the word above; primaryRef then says which operation that code
  // refers to. Y uses the alternate reference instead, so one point leans on two operations, of
  // which only one is copied.
  SetAxisRefCode(0, &r->end, RefOpEnd);
  r->end.primaryRef = 20000;
  SetAxisRefCode(1, &r->end, RefOpStart | RefAlternate);  // ... and from 20001 along y
  r->end.alternateRef = 20001;
  ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  SelectOperation(GetOperationNode(20000));
  SelectOperation(GetOperationNode(20002));
  ASSERT_EQ(CopySelection(), 1);

  EXPECT_EQ(PasteOperations(), 1);
  EXPECT_EQ(placings, 1);
  ASSERT_EQ(CountPasteOperations(), 2);
  // New ids continue after the last one in use: 20002 is the highest, so the two blocks become
  // 20003 and 20004 in list order. An id that was not copied maps to 0.
  EXPECT_EQ(PastedIdOf(20000), 20003u);
  EXPECT_EQ(PastedIdOf(20002), 20004u);
  EXPECT_EQ(PastedIdOf(20001), 0u);
  // The part view places them one by one, as new operations from the blocks' copies.
  int index = 0;
  ToolRecord* tool;
  PlacementRecord* placement;
  std::vector<OperationRecord*> pasted;
  // index is the cursor of the walk, and an id of 0 ends it.
  while (std::uint32_t id = NextPasteEntry(&index, &tool, &placement)) {
    // The new operation gets an allocated record of its own, so the shift and the remapping below
    // do not touch the paste entry.
    auto* copy = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    *copy = *placement;
    copy->operationId = id;
    copy->startPos.x += 0.5;
    copy->endPos.x += 0.5;
    // The block arrived with a count of 0, and this operation is the tool's first user.
    tool->useCount = 1;
    OperationRecord* op = CreateOperation(copy, tool->machineKind, AddToolRecord(tool, 0), nullptr, 0);
    ASSERT_NE(op, nullptr);
    // Runs after CreateOperation, and in paste order: 20003 already exists when the copy of 20002
    // looks for it, so its node can be found as well as its id.
    RemapPastedReferences(op, copy);
    pasted.push_back(op);
  }
  ASSERT_EQ(pasted.size(), 2u);
  const PlacementPoint& end = pasted[1]->placement->end;
  EXPECT_EQ(end.primaryRef, 20003u);  // the copy of 20000
  EXPECT_EQ(pasted[1]->refNodes[RefNodeEndPrimary], GetOperationNode(20003));
  EXPECT_EQ(end.alternateRef, 0u);  // 20001 was not pasted
  // With 20001 mapped to 0 there is nothing left to measure from, so the Y axis falls back to an
  // absolute location.
  EXPECT_EQ(GetAxisRefCode(1, &end), RefAbsolute);
  EXPECT_EQ(GetAxisRefCode(0, &end) & RefKindMask, RefOpEnd);
  // The references of the original are untouched.
  EXPECT_EQ(r->end.alternateRef, 20001u);
  static_cast<void>(c);
}

TEST_F(ClipboardTest, WhatTheClipboardMayHold) {
  AddPunch(1, 1);
  const std::vector<std::uint8_t> sound = SoundBlock(20000);
  ASSERT_EQ(sound.size(), ClipboardImage::kSize);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> spoil;
    // The two results differ on purpose: data too short for one block still reads as 1 but lists 0
    // entries, while a block with a bad value gives 0 and 0.
    int read;
    int entries;
  } cases[] = {
      {"a sound block", [](std::vector<std::uint8_t>&) {}, 1, 1},
      {"a trailing partial block is left alone", [](std::vector<std::uint8_t>& b) { b.resize(1000); }, 1, 1},
      {"no whole block", [](std::vector<std::uint8_t>& b) { b.resize(639); }, 1, 0},
      {"a position that is not a number",
       [nan](std::vector<std::uint8_t>& b) { PutLEF64(&b[ClipboardImage::kPlacement + PlacementImage::kStartPos], nan); }, 0, 0},
      {"an offset that is infinite",
       [](std::vector<std::uint8_t>& b) {
         PutLEF64(&b[ClipboardImage::kPlacement + PlacementImage::kEnd + PlacementPointImage::kOffsets],
                  std::numeric_limits<double>::infinity());
       },
       0, 0},
      {"no direction",
       [](std::vector<std::uint8_t>& b) {
         // The direction is three doubles of 8 bytes, and all three are cleared: a vector of
         // length zero points nowhere.
         for (int i = 0; i < 3; ++i) PutLEF64(&b[ClipboardImage::kPlacement + PlacementImage::kDirection + 8 * i], 0.0);
       },
       0, 0},
      {"a tool direction of zero",
       [](std::vector<std::uint8_t>& b) {
         for (int i = 0; i < 3; ++i) PutLEF64(&b[ClipboardImage::kTool + ToolImage::kDirection + 8 * i], 0.0);
       },
       0, 0},
      {"a pattern kind past the array",
       [](std::vector<std::uint8_t>& b) { PutLE16(&b[ClipboardImage::kPlacement + PlacementImage::kPatternKind], 7); }, 0, 0},
      {"seven dimensions",
       [](std::vector<std::uint8_t>& b) {
         PutLE32(&b[ClipboardImage::kTool + ToolImage::kTool + FabToolImage::kDimensionCount], 7);
       },
       0, 0},
      {"a name that fills its field",
       [](std::vector<std::uint8_t>& b) { std::memset(&b[ClipboardImage::kPlacement + PlacementImage::kName], 'A', 16); },
       0, 0},
      {"an unknown machine", [](std::vector<std::uint8_t>& b) { PutLE32(&b[ClipboardImage::kTool + ToolImage::kMachineKind], 0x5000); }, 0, 0},
      {"no tool", [](std::vector<std::uint8_t>& b) { PutLE32(&b[ClipboardImage::kTool + ToolImage::kToolCode], 0); }, 0, 0},
      {"a pattern of millions",
       [](std::vector<std::uint8_t>& b) {
         PutLE16(&b[ClipboardImage::kPlacement + PlacementImage::kPatternKind], 3);
         // 0x3fff is 16383, and 16383 by 16383 places would be more than 268 million.
         PutLE32(&b[ClipboardImage::kPlacement + PlacementImage::kPatternWord], PackPatternWord(0, 0x3fff, 0, 0x3fff));
       },
       0, 0},
      {"a second block that is garbage",
       [](std::vector<std::uint8_t>& b) {
         b.insert(b.end(), b.begin(), b.end());
         // Only the second block is altered, yet the expected count is 0: one bad block refuses
         // the sound one before it too.
         PutLE32(&b[ClipboardImage::kSize + ClipboardImage::kSourceId], 7);
       },
       0, 0},
  };
  for (const Case& c : cases) {
    // Every case spoils a fresh copy, so no damage carries over to the next.
    std::vector<std::uint8_t> bytes = sound;
    c.spoil(bytes);
    Offer(bytes);
    EXPECT_EQ(ReadOperationsFromClipboard(), c.read) << c.name;
    EXPECT_EQ(CountPasteOperations(), c.entries) << c.name;
  }
  // A paste of garbage, or of a block too short to hold one operation, places nothing.
  Offer(std::vector<std::uint8_t>(ClipboardImage::kSize, 0xFF));
  EXPECT_EQ(PasteOperations(), 0);
  // One byte short of a block. Such data reads as 1 with no entries, so a paste has to look at the
  // number of entries as well as at the result of the read.
  Offer(std::vector<std::uint8_t>(sound.begin(), sound.begin() + ClipboardImage::kSize - 1));
  EXPECT_EQ(PasteOperations(), 0);
  EXPECT_EQ(placings, 0);
  // The same bytes unspoiled do paste, which shows that the zeros above come from the data and not
  // from a counter that never moves.
  Offer(sound);
  EXPECT_EQ(PasteOperations(), 1);
  EXPECT_EQ(placings, 1);
}

TEST_F(ClipboardTest, CutDeletesOnlyWhatItCopied) {
  AddPunch(1, 1);
  AddPunch(2, 2);
  ClearUndoHistory();
  SelectOperation(GetOperationNode(20000));
  SelectOperation(GetOperationNode(20001));
  ASSERT_TRUE(OpenClipboard(nullptr));  // another program holds the clipboard
  // The copy comes first and decides: when it fails, nothing is deleted, no undo entry is made and
  // the selection stays, so the same Cut can be tried again below.
  EXPECT_EQ(CutSelection(), 0);
  CloseClipboard();
  EXPECT_EQ(ListCount(OperationList), 2);
  EXPECT_EQ(gUndo.history, nullptr);
  EXPECT_EQ(CountSelectedOperations(), 2);
  EXPECT_EQ(CutSelection(), 1);
  EXPECT_EQ(ListCount(OperationList), 0);
  EXPECT_EQ(CountSelectedOperations(), 0);
  EXPECT_EQ(Held().size(), 2 * ClipboardImage::kSize);
  EXPECT_EQ(Undo(), 1);  // one step brings both back
  // The operations return with their old ids and in their old order.
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{20000, 20001}));
}

}  // namespace
