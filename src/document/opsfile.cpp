// The operations file reader. Records are read into the document's lists as they come, but the
// state before the call is kept aside and put back on any failure, so a bad file changes nothing.
#include "document/opsfile.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "records/byte_image.h"
#include "document/doc_header.h"
#include "document/document_links.h"
#include "document/fabricator.h"
#include "document/operation_check.h"
#include "document/operation_list.h"
#include "document/opsfile_convert.h"
#include "document/part_links.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/record_checksum.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "kernel/alloc.h"
#include "kernel/list.h"
#include "platform/cursor.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "settings/store.h"
#include "filehelp/bounded_file.h"
#include "resources/message_ids.h"

namespace {

constexpr std::uint32_t kSheetSection = 1402;
constexpr std::uint32_t kMaterialKey = 1404;
constexpr std::uint32_t kPropertiesKey = 1405;
constexpr char kDefaultMaterial[] = "Ferritic Stainless Steel (Non-Ha430430";
constexpr char kDefaultProperties[] = "58 32 25 0 143 0 0 0 0 35 55 13";

// The document as it was before the call, put back when the file fails.
struct SavedDocument {
  List* operations;
  List* tools;
  ToolRecord currentTool;
  OperationListState ops;
  DocumentHeader header;
  DocumentInfo info;
};

// What the file sets beyond the lists, applied once it has been read whole.
struct ReadState {
  std::uint32_t version = 0;
  bool anyRecord = false;
  bool haveSnap = false;
  double snap = 0.0;
  StockRecord stock{};
  DocumentHeader header{};
  DocumentInfo info{};
  bool haveHeader = false, haveInfo = false;
  ListNode* origin = nullptr;
  char nameFormat[32] = "QX%5d";
};

void SetPane(int pane, const char* text) {
  if (gDocumentLinks.setStatusPane) gDocumentLinks.setStatusPane(pane, text);
}

bool Finite(double v) { return std::isfinite(v); }
bool FiniteVec(const Vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Terminated(const char* text, std::size_t size) { return std::memchr(text, '\0', size) != nullptr; }

bool StockUsable(const StockRecord& s) {
  if (!Finite(s.thickness) || !Finite(s.length) || !Finite(s.width) || !Finite(s.mass) || !FiniteVec(s.centroid))
    return false;
  for (const PlacementPoint& p : s.dims)
    if (!IsPlacementPointFinite(p)) return false;
  // A chosen stock is a solid blank.
  return !(s.flags & StockSpecified) || (s.thickness > 0.0 && s.length > 0.0 && s.width > 0.0);
}

// Version 0 stock takes its material part from the default sheet stock of the settings.
void FillMaterialFromSettings(StockRecord* s) {
  char value[257] = "";
  GetStrSetting(kSheetSection, kMaterialKey, kDefaultMaterial, value, 256, 1);
  value[256] = '\0';
  std::size_t n = std::strlen(value);
  auto take = [&](char* field, std::size_t from) {
    std::memset(field, ' ', 31);
    field[31] = '\0';
    for (std::size_t i = 0; i < 31 && from + i < n; ++i) field[i] = value[from + i];
  };
  take(s->material.material, 0);
  take(s->material.alloy, 32);
  char props[257] = "";
  GetStrSetting(kSheetSection, kPropertiesKey, kDefaultProperties, props, 256, 1);
  props[256] = '\0';
  const char* p = props;
  for (std::uint32_t& prop : s->material.properties) {
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) v = 0;
    prop = static_cast<std::uint32_t>(v);
    p = end;
  }
}

void CopyBounded(char* out, const char* in, std::size_t limit, std::size_t fieldSize) {
  std::size_t n = strnlen(in, fieldSize);
  if (n > limit) n = limit;
  std::memcpy(out, in, n);
  out[n] = '\0';
}

void SaveDocument(SavedDocument* s) {
  s->operations = OperationList;
  s->tools = ToolList;
  s->currentTool = CurrentTool;
  s->ops = gOps;
  s->header = gDocumentHeader;
  s->info = gDocumentInfo;
  OperationList = ListNew();
  ToolList = nullptr;
  gOps.origin = nullptr;
  gDocumentHeader.notes = nullptr;
}

// Frees what the file built and puts the earlier document back.
void RestoreDocument(const SavedDocument& s) {
  if (OperationList) ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  FreeNotes();
  ToolRecord current = CurrentTool;
  FreeToolList();
  OperationList = s.operations;
  ToolList = s.tools;
  CurrentTool = s.currentTool;
  CurrentTool.outline = current.outline;  // the outline slot was never the file's
  CurrentTool.outline2 = current.outline2;
  gOps = s.ops;
  gDocumentHeader = s.header;
  gDocumentInfo = s.info;
}

// Frees the lists of the document the file replaces (empty when the caller cleared the part).
void FreeReplaced(const SavedDocument& s) {
  List* ops = OperationList;
  List* tools = ToolList;
  List* notes = gDocumentHeader.notes;
  OperationList = s.operations;
  ToolList = s.tools;
  gDocumentHeader.notes = s.header.notes;
  if (OperationList) ListFreeWith(OperationList, FreeOperation);
  FreeNotes();
  FreeToolList();
  OperationList = ops;
  ToolList = tools;
  gDocumentHeader.notes = notes;
}

bool ReadTool(const std::uint8_t* body, ReadState& st) {
  ToolRecord t;
  ConvertToolRecord(st.version, body, &t);
  if (!IsToolRecordSound(t)) return false;
  char text[33];
  FabricatorMachine machine;
  if (GetFabMachine(t.machineKind, &machine)) CopyBounded(text, machine.name, 20, sizeof machine.name);
  else text[0] = '\0';
  SetPane(2, text);
  CopyBounded(text, t.size.name, 20, sizeof t.size.name);
  SetPane(3, text);
  if (t.useCount < 1) t.useCount = 1;
  t.outline = CurrentTool.outline;  // the current tool keeps its own outline slots
  t.outline2 = CurrentTool.outline2;
  CurrentTool = t;
  ToolRecord* copy = AddToolRecord(&CurrentTool, 1);
  if (!copy) return false;
  copy->useCount = 0;
  StampToolRecord(&CurrentTool, 0);
  return true;
}

// 0 failed with the message shown, 1 read.
int ReadPlacement(const std::uint8_t* body, ReadState& st) {
  auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
  if (!p) return 0;  // the allocator has said so
  ConvertPlacementRecord(st.version, body, p);
  ToolRecord* tool = FindToolRecord(p->toolId);
  // Ids name operations in references: each must be an operation id, and only once.
  if (!tool || !IsPlacementRecordSound(*p) || GetOperationNode(p->operationId)) {
    FreeMemory(p);
    ShowErrorMessage(kToolNotFoundText);
    return 0;
  }
  bool brake = (tool->machineKind & MachineKindMask) == MachineBrake;
  OperationRecord* op = CreateOperation(p, tool->machineKind, tool, nullptr, brake ? kBrakeExtraSize : 0);
  if (!op) {
    FreeMemory(p);
    return 0;
  }
  if (brake) SetOperationDatum(static_cast<int>(tool->size.datumInUse), p);
  if (p->flags & PlacementDisabled) op->flags |= OpDisabled;
  if (p->name[0] == '\0') std::snprintf(p->name, sizeof p->name, st.nameFormat, gOps.nextOperationId);
  else if (std::strcmp(p->name, OriginName()) == 0) st.origin = ListTail(OperationList);
  AdjustToolUseCount(tool, GetPatternCount(p));
  RaiseOperationId(p->operationId);
  return 1;
}

int ReadNote(const std::uint8_t* body) {
  DocumentNote note;
  ReadDocumentNote(body, &note);
  if (!Terminated(note.text, sizeof note.text)) {
    ShowErrorMessage(kToolNotFoundText);
    return 0;
  }
  auto* copy = static_cast<DocumentNote*>(AllocMemory(sizeof(DocumentNote)));
  if (!copy) return 0;
  *copy = note;
  if (!gDocumentHeader.notes) gDocumentHeader.notes = ListNew();
  if (!gDocumentHeader.notes || !ListAppend(gDocumentHeader.notes, copy)) {
    FreeMemory(copy);
    return 0;
  }
  return 1;
}

// Reads every record; 1 when the file was read whole.
int ReadRecords(BoundedFile* f, ReadState& st) {
  std::vector<std::uint8_t> body(1);
  for (;;) {
    std::uint8_t head[4];
    // Only the end of the file ends the records (stray bytes too few for a head are left), or
    // the end type. A head that cannot be read is a read error: nothing of the file is kept.
    if (BytesLeft(f) < 4) return 1;
    if (!ReadExactly(f, head, 4)) {
      ShowErrorMessage(kNotOperationsFileText);
      return 0;
    }
    std::uint16_t type = GetLE16(head);
    std::uint16_t length = GetLE16(head + 2);
    if (type == kRecordEnd) return 1;
    st.anyRecord = true;
    UINT failText = type == kRecordHeader ? kNotOperationsFileText : kToolNotFoundText;
    std::size_t required = RequiredBodySize(type, st.version);
    // A body must hold its checksum word and every byte its type and version are read for.
    if (length < 2 || length < required) {
      ShowErrorMessage(failText);
      return 0;
    }
    if (body.size() < length) body.resize(length);
    if (!ReadExactly(f, body.data(), length) || !CheckRecordBody(body.data(), length)) {
      ShowErrorMessage(failText);
      return 0;
    }
    // The checksum belongs to the file: the records start from a clear last word, as new ones do.
    PutLE16(body.data() + 2 * (length / 2 - 1), 0);
    const std::uint8_t* b = body.data();
    switch (type) {
      case kRecordHeader: {
        DocumentHeader h;
        ReadDocumentHeader(b, &h);
        // Only versions 0 to 3 have layouts to read; a snap spacing must be a number.
        if (h.fileVersion > kCurrentFileVersion || !Finite(h.snapSpacing)) {
          ShowErrorMessage(kNotOperationsFileText);
          return 0;
        }
        FreeNotes();
        h.notes = nullptr;
        st.header = h;
        st.haveHeader = true;
        st.haveSnap = h.snapSpacing > 0.0;
        st.snap = h.snapSpacing;
        st.version = h.fileVersion;
        break;
      }
      case kRecordInfo:
        ReadDocumentInfo(b, &st.info);
        st.haveInfo = true;
        break;
      case kRecordStock: {
        StockRecord s;
        ConvertStockRecord(st.version, b, &s);
        if (st.version == 0) FillMaterialFromSettings(&s);
        if (!StockUsable(s)) {
          ShowErrorMessage(kToolNotFoundText);
          return 0;
        }
        st.stock = s;
        break;
      }
      case kRecordNote:
        if (!ReadNote(b)) return 0;
        break;
      case kRecordTool:
        if (!ReadTool(b, st)) {
          ShowErrorMessage(kToolNotFoundText);
          return 0;
        }
        break;
      case kRecordPlacement:
        if (!ReadPlacement(b, st)) return 0;
        break;
      case kRecordIgnored1:
      case kRecordIgnored500:
        break;
      default:
        ShowErrorMessage(kUnexpectedEntityText);
        break;
    }
  }
}

// The stock of the file becomes the part's, with its library loaded to describe it.
void TakeStock(const ReadState& st) {
  if (!(st.stock.flags & StockSpecified)) return;
  if (gPartLinks.freeStockLibrary) gPartLinks.freeStockLibrary();
  gStock = st.stock;
  std::uint16_t id = gStock.stockLibraryId;
  char descr[64] = "";
  // Only 20001 to 20005 name a library; another id loads nothing.
  if (id >= 20001 && id <= 20005) {
    if (gPartLinks.setCurrentStockLibraryId) gPartLinks.setCurrentStockLibraryId(id);
    if (gPartLinks.loadStockLibrary && gPartLinks.loadStockLibrary(id) && gPartLinks.describeStock)
      gPartLinks.describeStock(&gStock, descr, sizeof descr);
  }
  descr[sizeof descr - 1] = '\0';
  SetPane(1, descr);
  std::uint32_t kind = CurrentTool.machineKind & MachineKindMask;
  if ((kind == MachineBrake || kind == MachinePunch || kind == MachineDrill) && gPartLinks.setCurrentMachineCommand)
    gPartLinks.setCurrentMachineCommand(20100 + (kind >> 12));
}

}  // namespace

int ReadOperationsFile(const char* path) {
  BoundedFile* f = OpenFileForReading(path);
  if (!f) return 0;
  SavedDocument saved;
  SaveDocument(&saved);
  HWND focus = GetFocus();
  HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ReadState st;
  char text[128];
  LoadString(nullptr, kReadingText, text, sizeof text);
  SetPane(0, text);
  if (LoadString(nullptr, kNameFormatText, st.nameFormat, sizeof st.nameFormat) == 0)
    std::strcpy(st.nameFormat, "QX%5d");

  int ok = OperationList ? ReadRecords(f, st) : 0;
  // A file with no record at all is not an operations file.
  if (ok && !st.anyRecord) {
    ShowErrorMessage(kNotOperationsFileText);
    ok = 0;
  }
  CloseBoundedFile(f);
  SetCursor(cursor);
  if (focus) SetFocus(focus);
  if (!ok) {
    RestoreDocument(saved);
    return 0;
  }
  FreeReplaced(saved);
  if (st.haveHeader) {
    List* notes = gDocumentHeader.notes;
    gDocumentHeader = st.header;
    gDocumentHeader.notes = notes;
  }
  if (st.haveInfo) gDocumentInfo = st.info;
  if (st.haveSnap) SetSnapSpacing(st.snap);
  if (st.origin) {
    gOps.origin = st.origin;
    SetUserOrigin(&OperationOf(st.origin)->placement->startPos);
  }
  TakeStock(st);
  return 1;
}
