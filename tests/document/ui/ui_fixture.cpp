// The windowed document fixture: windows, links, operations made as the add road makes them, and
// the machining stand-in.
#include "ui_fixture.h"

#include "document/document_reset.h"
#include "records/byte_image.h"
#include "support/document_bytes.h"

// Runs each test against a fresh document with real windows but scripted machining. SetUp clears
// the shared globals, creates the frame, view and message list, then swaps the rebuild's machining
// callbacks for Machine and Brake. Those are plain functions, so they reach the running test
// through `current`, log into its performed_ and answer from its results_. AddPunch and AddBrake
// fill a tool and a placement and hand both to AddOperationOf. TearDown frees the document and
// puts the callbacks back.
DocumentUi* DocumentUi::current = nullptr;
RebuildMachining DocumentUi::realMachining = {};
FrameSpy& DocumentUi::spy = gHeadless;

namespace {

// A window class name can be registered only once per process, while every test's SetUp asks for
// it, hence the static flag.
const char* TestClass() {
  static bool registered = false;
  if (!registered) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DocumentUiWindow";
    RegisterClass(&wc);
    registered = true;
  }
  return "DocumentUiWindow";
}

// The instance number is the count of earlier entries with this id, so it runs on across rebuilds
// until the test clears performed_. With codes {10001, 0}, the first call returns 10001, the
// second 0, and a third, past the end, also 0.
int Machine(Curve3D*, OperationRecord* op, const Vec3*) {
  DocumentUi* t = DocumentUi::current;
  const std::vector<int>& codes = t->results_[op->operationId];
  int instance = 0;
  for (const Performed& p : t->performed_)
    if (p.id == op->operationId) ++instance;
  // Logged before during_ runs, so the entry keeps the tool code the rebuild had set even if the
  // hook changes CurrentTool.
  t->performed_.push_back({op->operationId, instance, CurrentTool.toolCode});
  if (t->during_) t->during_(op->operationId);
  return instance < static_cast<int>(codes.size()) ? codes[instance] : 0;
}

int Brake(ToolRecord*, Curve3D* outline, OperationRecord* op, double, std::uint32_t) {
  return Machine(outline, op, nullptr);
}

}  // namespace

void DocumentUi::SetUp() {
  current = this;
  ResetDocumentForTest();
  ResetDisplayForTest();
  ResetMessageBoxesForTest();
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  ResetDialogsForTest();
  ResetClipboardForTest();
  CurrentTool = {};
  gStock = {};
  gStock.flags = StockSpecified;
  gStock.length = 10;
  gStock.width = 8;
  gStock.thickness = 0.06;
  // 4000 is a K factor of 0.4, the value the bend allowance in the model test is worked out with.
  gStock.material.properties[MatKFactor] = 4000;
  ResetStockReferences(&gStock, -1);

  frame_ = CreateWindow(TestClass(), "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                        nullptr, nullptr);
  view_ = CreateWindow(TestClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 600, 400, frame_, nullptr, nullptr, nullptr);
  InstallHeadlessLinks(frame_, view_);
  ASSERT_EQ(CreateMessageList(frame_, nullptr), 0);
  SizeMessageList(frame_);
  RegisterOperationClipboardFormat();
  // Must be saved before the next line overwrites it: TearDown restores from it, and a derived
  // fixture can put it back to machine the real model.
  realMachining = gRebuildMachining;
  gRebuildMachining = {Machine, Machine, Brake};
}

void DocumentUi::TearDown() {
  // A test that stopped early may have left allocation failure armed, so it is switched off before
  // the cleanup.
  AllocFailAfter(-1, 0);
  if (gRebuild.dialog) DestroyWindow(gRebuild.dialog);
  ClearUndoHistory();
  SelectionStateReset();
  ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  FreeToolList();
  CurveFree(CurrentTool.outline);
  CurrentTool = {};
  FreeModel();
  DestroyWindow(gRebuild.messageList);
  // Takes view_ along, which is its child window.
  DestroyWindow(frame_);
  RebuildStateReset();
  gRebuild.messageList = nullptr;
  ClearHeadlessLinks();
  gRebuildMachining = realMachining;
  ResetDisplayForTest();
  ResetMessageBoxesForTest();
  ResetDialogsForTest();
  ResetClipboardForTest();
  ResetDocumentForTest();
  ToleranceReset();
  current = nullptr;
}

namespace {

// AddToolRecord may return a record already in the list, as for two punches of one size, so the id
// and the operation use `stored`, not `tool`. The first brake is recomputed last because the
// insertion may have moved it.
ListNode* AddOperationOf(ToolRecord* tool, PlacementRecord* r, std::uint32_t extra, ListNode* before) {
  tool->useCount = GetPatternCount(r);
  ToolRecord* stored = AddToolRecord(tool, 0);
  r->toolId = stored->id;
  OperationRecord* op = CreateOperation(r, tool->machineKind, stored, before, extra);
  ListNode* node = ListFind(OperationList, op);
  RecomputeFirstBrake();
  return node;
}

// The end is also kept as offsets from the start: a punch from z 0.06 to 0 gets (0, 0, -0.06).
// Each call uses up an operation id.
PlacementRecord* NewPlacement(Vec3 start, Vec3 end) {
  auto* r = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
  std::memset(r, 0, sizeof *r);
  r->operationId = TakeOperationId();
  DefaultOperationName(r->operationId, r->name, sizeof r->name);
  r->startPos = start;
  r->endPos = end;
  r->direction = {0, 0, -1};
  r->start.resolved = r->end.resolved = 7;
  r->end.refWord = 0x8300C030u;
  r->end.offsets[0] = end.x - start.x;
  r->end.offsets[1] = end.y - start.y;
  r->end.offsets[2] = end.z - start.z;
  r->patternKind = 1;
  return r;
}

}  // namespace

// The hit runs from z 0.06, the sheet's top at SetUp's thickness, down to 0; the literal does not
// follow a later change of gStock.thickness.
ListNode* DocumentUi::AddPunch(double x, double y, std::int32_t size, std::uint32_t machine) {
  ToolRecord tool = {};
  tool.toolCode = machine == MachineDrill ? 20202 : 20300;
  tool.machineKind = machine;
  tool.direction = {0, 0, -1};
  tool.tool.shapeWord = tool.toolCode;
  tool.size.sizes[0] = size;
  std::snprintf(tool.size.name, sizeof tool.size.name, "%d", size);
  StampToolRecord(&tool, 0);
  return AddOperationOf(&tool, NewPlacement({x, y, 0.06}, {x, y, 0}), 0, OperationInsertionNode(machine));
}

ListNode* DocumentUi::AddBrake(double x) {
  ToolRecord tool = {};
  tool.toolCode = 20400;  // the shop's angle brake: pattern class 2, a rectangular outline
  tool.machineKind = MachineBrake;
  tool.direction = {0, 0, -1};
  tool.tool.shapeWord = tool.toolCode | (2u << 24) | (1u << 28);
  // In ten-thousandths: 0.125 inch, which gives the model test its inside radius of 0.0625.
  tool.size.sizes[0] = 1250;
  tool.size.sizes[1] = 5000;
  std::snprintf(tool.size.name, sizeof tool.size.name, "B%g", x);
  StampToolRecord(&tool, 0);
  // The bend line runs past both sides of the sheet.
  PlacementRecord* r = NewPlacement({x, -0.5, 0.06}, {x, gStock.width + 0.5, 0.06});
  r->end.refWord = 0;  // the bend line's end stands where it is
  return AddOperationOf(&tool, r, kBrakeExtraSize, nullptr);
}

// List order, not id order: a punch added after a brake comes first, giving {20001, 20000}.
std::vector<std::uint32_t> DocumentUi::ListIds() {
  std::vector<std::uint32_t> ids;
  for (ListNode* n = ListHead(OperationList); n; n = n->next) ids.push_back(OperationOf(n)->operationId);
  return ids;
}

std::vector<std::string> DocumentUi::Lines() const {
  std::vector<std::string> lines;
  const auto count = static_cast<int>(SendMessage(gRebuild.messageList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // LB_GETTEXT takes no buffer length, so a line must stay under 700 characters.
    char text[700] = "";
    SendMessage(gRebuild.messageList, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    lines.push_back(text);
  }
  return lines;
}

std::vector<std::uint32_t> DocumentUi::LineIds() const {
  std::vector<std::uint32_t> ids;
  const auto count = static_cast<int>(SendMessage(gRebuild.messageList, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    ids.push_back(static_cast<std::uint32_t>(SendMessage(gRebuild.messageList, LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
  return ids;
}

// An id appears once per instance, so a grid of three hits gives it three times.
std::vector<std::uint32_t> DocumentUi::PerformedIds() const {
  std::vector<std::uint32_t> ids;
  for (const Performed& p : performed_) ids.push_back(p.id);
  return ids;
}

// Without the leading :: the member would call itself without end.
std::string DocumentUi::DocumentBytes() { return ::DocumentBytes(); }
