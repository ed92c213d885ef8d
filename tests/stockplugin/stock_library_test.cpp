// The built libraries sheet and plate loaded through the layer as the program loads them: every
// ordinal answers, each reports its own id, bitmaps, strings and version, and a reload starts
// from the build's stock kind again.
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/test_hooks.h"
#include "platform/version.h"
#include "stock_library_fixture.h"

namespace {

using namespace stocktest;

constexpr COLORREF kWhite = 0x00FFFFFF, kShadow = 0x00808080, kBlack = 0, kFace = 0x00C0C0C0;

std::string VersionText(const char* path, const char* name) {
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return "<none>";
  std::string block(size, '\0');
  if (!GetFileVersionInfo(path, handle, size, block.data())) return "<unread>";
  void* value = nullptr;
  UINT length = 0;
  std::string sub = std::string("\\StringFileInfo\\040904e4\\") + name;
  if (!VerQueryValue(block.data(), sub.c_str(), &value, &length)) return "<missing>";
  return static_cast<const char*>(value);
}

class StockLibraryLoadTest : public StockLibraryTest {};

TEST_F(StockLibraryLoadTest, EachLibraryAnswersEveryOrdinalWithItsOwnIdBitmapsAndResources) {
  struct Case {
    const char* path;
    std::uint32_t id, bitmap;
    const char* product;
    const char* internal;
  } cases[] = {
      {VL_SHEET_LIBRARY, 20001, 1, "SHEET", "sheet"},
      {VL_PLATE_LIBRARY, 20002, 3, "PLATE", "plate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    StockLibrary l = Load(c.path);
    ASSERT_NE(l.module, nullptr);
    for (unsigned n = 1; n <= 7; ++n) EXPECT_NE(Ordinal(l.module, n), nullptr) << "ordinal " << n;
    EXPECT_EQ(Ordinal(l.module, 8), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_NE(GetProcAddress(l.module, "CheckStock"), nullptr) << "the names serve diagnostics";
    std::uint32_t id = 0, bitmap = 0;
    EXPECT_EQ(l.getStockId(&id, &bitmap), 1);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(bitmap, c.bitmap);
    EXPECT_EQ(l.getStockId(nullptr, nullptr), 1) << "both pointers are optional";
    // The button's faces: raised (white top-left bevel, black bottom-right) and pressed.
    HBITMAP up = LoadBitmap(l.module, MAKEINTRESOURCE(bitmap));
    HBITMAP down = LoadBitmap(l.module, MAKEINTRESOURCE(bitmap + 1));
    ASSERT_NE(up, nullptr);
    ASSERT_NE(down, nullptr);
    // The library's own strings, whose ids the program uses for other texts.
    char text[160];
    ASSERT_GT(LoadString(l.module, 1025, text, sizeof text), 0);
    EXPECT_STREQ(text, "This vendor has no match for the default stock.\nThe closest material/alloy match will be selected.");
    EXPECT_NE(LoadIcon(l.module, MAKEINTRESOURCE(106)), nullptr);
    EXPECT_EQ(VersionText(c.path, "ProductName"), c.product);
    EXPECT_EQ(VersionText(c.path, "InternalName"), c.internal);
    EXPECT_EQ(VersionText(c.path, "FileDescription"), "Stock DLL");
    ASSERT_TRUE(FreeLibrary(l.module));
    // The tool bar frees the library right after taking its faces: they must outlive it.
    TestPixels pu, pd;
    ASSERT_TRUE(TestReadBitmap(up, &pu));
    ASSERT_TRUE(TestReadBitmap(down, &pd));
    EXPECT_EQ(pu.width, 24);
    EXPECT_EQ(pu.height, 24);
    EXPECT_EQ(pu.At(0, 0), kWhite);
    EXPECT_EQ(pu.At(23, 23), kBlack);
    EXPECT_EQ(pu.At(2, 2), kFace);
    EXPECT_EQ(pd.At(0, 0), kShadow);
    EXPECT_EQ(pd.At(23, 23), kWhite);
    EXPECT_NE(pu, pd);
    DeleteObject(up);
    DeleteObject(down);
  }
}

TEST_F(StockLibraryLoadTest, AMissingLibraryFailsCleanly) {
  EXPECT_EQ(LoadLibrary("/nowhere/libsheet.so"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(nullptr, MAKEINTRESOURCE(5)), nullptr);
}

TEST_F(StockLibraryLoadTest, StockTypeChangesTheKindUntilTheLibraryIsLoadedAgain) {
  StockLibrary l = Load(VL_SHEET_LIBRARY);
  ASSERT_NE(l.module, nullptr);
  // The user picks Plate in the Stock Type list and cancels.
  DialogPlay play = [](const DialogCall& call) {
    if (std::strcmp(call.name, "STOCKDIM") != 0) return;
    HWND type = GetDlgItem(call.dialog, 1007);
    int plate = static_cast<int>(SendMessage(type, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>("Plate")));
    ASSERT_GE(plate, 0);
    TestChooseItem(call.dialog, 1007, plate);
    TestPressButton(call.dialog, IDCANCEL);
  };
  PlayDialogs(&play);
  StockRecord record{};
  EXPECT_EQ(l.specifyStock(nullptr, 20001, &record, Offset(), "", 0), 2);
  std::uint32_t id = 0, bitmap = 0;
  l.getStockId(&id, &bitmap);
  EXPECT_EQ(id, 20002u);
  EXPECT_EQ(bitmap, 3u);
  ASSERT_TRUE(FreeLibrary(l.module));
  l = Load(VL_SHEET_LIBRARY);
  ASSERT_NE(l.module, nullptr);
  l.getStockId(&id, &bitmap);
  EXPECT_EQ(id, 20001u) << "the attach resets the kind";
  EXPECT_EQ(bitmap, 1u);
}

TEST_F(StockLibraryLoadTest, DescriptionIsCutToTheBuffer) {
  StockLibrary l = Load(VL_PLATE_LIBRARY);
  ASSERT_NE(l.module, nullptr);
  StockRecord r{};
  r.thickness = 0.05;
  std::memcpy(r.material.material, Padded("Aluminum").c_str(), 32);
  std::memcpy(r.material.alloy, Padded("2024-T3").c_str(), 32);
  // Thickness, inch mark, two blanks, the word (the same in both builds), material and alloy as stored.
  std::string whole = "0.0500\"  sheet " + Padded("Aluminum") + " " + Padded("2024-T3");
  char text[300];
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(l.getStockDescr(&r, text, 64), 1);
  EXPECT_EQ(std::string(text), whole.substr(0, 63));
  std::memset(text, 'x', sizeof text);
  l.getStockDescr(&r, text, 10);
  EXPECT_EQ(std::string(text), "0.0500\"  ");
  std::memset(text, 'x', sizeof text);
  l.getStockDescr(&r, text, 300);
  EXPECT_EQ(std::string(text), whole) << "the whole line is shorter than the 256 limit";
  std::memset(text, 'x', sizeof text);
  EXPECT_EQ(l.getStockDescr(&r, text, 0), 1);
  EXPECT_EQ(text[0], 'x') << "no room: nothing written";
  // A name filling its whole field has no NUL: the description stops at the field's end.
  std::memset(r.material.alloy, 'A', 32);
  l.getStockDescr(&r, text, 256);
  EXPECT_EQ(std::string(text), "0.0500\"  sheet " + Padded("Aluminum") + " " + std::string(32, 'A'));
}

}  // namespace
