// The stock library's face to the program: the ordinal table, DllMain registering the library's
// own resources at every attach, its id and bitmaps, the one-line description and SpecifyStock.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/dialog.h"
#include "platform/library.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "platform/template_registry.h"
#include "resources/binary.h"
#include "settings/store.h"
#include "stockplugin/stock_dialog.h"
#include "stockplugin/stock_fields.h"
#include "stockplugin/stock_library.h"
#include "stockplugin/stock_text_ids.h"

const ResourceString* StockLibraryStrings(std::size_t* count);
const ResourceTemplateLine* StockLibraryTemplates(std::size_t* count);
const ResourceBlob* StockLibraryBlobs(std::size_t* count);

StockLibraryState gStockLib = {};

namespace {

constexpr std::uint32_t kSheetId = 20001, kPlateId = 20002;
constexpr std::uint32_t kSheetBitmap = 1, kPlateBitmap = 3;
constexpr std::uint32_t kSheetListLimit = 2500, kPlateListStart = 1875;
constexpr std::uint32_t kDescriptionLimit = 256;

#ifndef VL_STOCK_VERSION
#define VL_STOCK_VERSION "2.0"
#endif
const ResourceVersion kVersion = {
    0x0409, 1252, kBuildStockKind == kStockPlate ? "PLATE" : "SHEET", VL_STOCK_VERSION, "Stock DLL",
    kBuildStockKind == kStockPlate ? "plate" : "sheet",
};

const FARPROC kOrdinals[] = {
    nullptr,
    reinterpret_cast<FARPROC>(SpecifyStock),
    reinterpret_cast<FARPROC>(ReadStockDefault),
    reinterpret_cast<FARPROC>(SaveStockDefault),
    reinterpret_cast<FARPROC>(GetStockDescr),
    reinterpret_cast<FARPROC>(GetStockID),
    reinterpret_cast<FARPROC>(DllMain),
    reinterpret_cast<FARPROC>(CheckStock),
};

// The library's own copy of a bounded name field (names need not hold a NUL within 32 bytes).
std::string Field(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

}  // namespace

STOCK_EXPORT const LibraryOrdinalTable VarenlokOrdinals = {sizeof kOrdinals / sizeof kOrdinals[0], kOrdinals,
                                                           DllMain};

void ResetStockLibrary() {
  gStockLib = StockLibraryState{};
  gStockLib.kind = kBuildStockKind;
  gStockFile = StockFileContext{};
}

std::uint32_t KindStockLibraryId(int kind) { return kind == kStockPlate ? kPlateId : kSheetId; }
std::uint32_t KindSettingsSection(int kind) { return kind == kStockPlate ? kTextPlateSection : kTextSheetSection; }
std::uint32_t KindDimensionKey(int kind) { return kind == kStockPlate ? kTextPlateName : kTextSheetName; }
bool KindListsThickness(int kind, std::uint32_t nominal) {
  // A stock of no thickness is no stock.
  if (nominal == 0) return false;
  return kind == kStockPlate ? nominal >= kPlateListStart : nominal <= kSheetListLimit;
}

const char* StockString(std::uint32_t id, char* buffer, int size) {
  LoadString(gStockFile.module, id, buffer, size);
  return buffer;
}

void ComputeBlankValue(StockRecord* record) {
  double value = record->size.valuePerSqFt * record->width * record->length * 0.006944444444444444;
  // Outside data can make the product exceed the field; a value that is not a number is none.
  if (!(value > -2147483648.0)) value = value < 0 ? -2147483648.0 : 0.0;
  if (value > 2147483647.0) value = 2147483647.0;
  record->blankValue = static_cast<std::int32_t>(value);
}

BOOL DllMain(HINSTANCE module, DWORD reason, void*) {
  // A library freed and loaded again may still be mapped: everything starts afresh at attach.
  if (reason == DLL_PROCESS_ATTACH) ResetStockLibrary();
  gStockFile.module = module;
  if (reason == DLL_PROCESS_ATTACH) {
    std::size_t n = 0;
    const ResourceString* strings = StockLibraryStrings(&n);
    RegisterModuleStrings(module, strings, n);
    const ResourceTemplateLine* templates = StockLibraryTemplates(&n);
    RegisterModuleTemplates(module, templates, n);
    const ResourceBlob* blobs = StockLibraryBlobs(&n);
    RegisterModuleBlobs(module, blobs, n);
    RegisterModuleVersion(module, &kVersion);
  }
  // The settings: named by the library's strings, in the store the platform calls for.
  char windows[260] = "";
  char name[32] = "";
  GetWindowsDirectory(windows, sizeof windows);
  std::string ini = std::string(windows) + StockString(kTextIniName, name, sizeof name);
  SetSettingsFilePath(ini.c_str());
  SetSettingsModule(module);
  ChooseSettingsStore();
  return TRUE;
}

int GetStockID(std::uint32_t* id, std::uint32_t* bitmapId) {
  if (id) *id = KindStockLibraryId(gStockLib.kind);
  if (bitmapId) *bitmapId = gStockLib.kind == kStockPlate ? kPlateBitmap : kSheetBitmap;
  return 1;
}

int GetStockDescr(const StockRecord* record, char* buffer, std::uint32_t size) {
  // Nothing fits in no room at all.
  if (!record || !buffer || size == 0) return 1;
  if (size > kDescriptionLimit) size = kDescriptionLimit;
  char word[32];
  char thickness[64];
  std::snprintf(thickness, sizeof thickness, "%6.4f\"  ", record->thickness);
  std::string text = std::string(thickness) + StockString(kTextSheetSection, word, sizeof word) + " " +
                     Field(record->material.material, sizeof record->material.material) + " " +
                     Field(record->material.alloy, sizeof record->material.alloy);
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return 1;
}

int SpecifyStock(HWND owner, std::uint32_t stockLibraryId, StockRecord* record, std::uint32_t stockSectionOffset,
                 const char* helpPath, std::uint32_t units) {
  if (!record) return 2;
  // A nested call (from the substitution question) gives its owner back when it ends, so no
  // later warning is owned by the window it ran over.
  HWND previousOwner = gStockFile.owner;
  StockCaller previousCaller = gStockLib.caller;
  gStockFile.owner = owner;
  gStockFile.units = units;
  gStockLib.caller = StockCaller{record, stockLibraryId, helpPath, stockSectionOffset};
  LRESULT result = DialogBoxParam(gStockFile.module, "STOCKDIM", owner, StockDimMsgProc, 0);
  gStockFile.owner = previousOwner;
  gStockLib.caller = previousCaller;
  return static_cast<int>(result);
}
