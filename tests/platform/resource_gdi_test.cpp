// Bitmaps, icons and cursors loaded from a module through the layer: bitmaps are deep copies
// that outlive the library's tables, icons and cursors are shared per resource.
#include <gtest/gtest.h>

#include "layer_fixture.h"
#include "platform/cursor.h"
#include "platform/dib.h"
#include "platform/internal.h"
#include "platform/resource.h"

const ResourceBlob* TestBlobs(std::size_t* count);

namespace {

class ResourceObjects : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    std::size_t n = 0;
    const ResourceBlob* blobs = TestBlobs(&n);
    RegisterModuleBlobs(nullptr, blobs, n);
  }
  void TearDown() override {
    ResetResourcesForTest();
    LayerTest::TearDown();
  }
};

TEST_F(ResourceObjects, LoadBitmapGivesACopyThatSurvivesTheModulesTables) {
  HINSTANCE program = GetModuleHandle(nullptr);
  HBITMAP stock = LoadBitmap(program, "STOCK");
  HBITMAP byId = LoadBitmap(program, MAKEINTRESOURCE(3));
  ASSERT_NE(stock, nullptr);
  ASSERT_NE(byId, nullptr);
  HBITMAP second = LoadBitmap(program, "STOCK");
  EXPECT_NE(second, stock);  // every load is a bitmap of its own
  DeleteObject(second);
  EXPECT_EQ(LoadBitmap(program, "BLANK"), nullptr);
  EXPECT_EQ(LoadBitmap(nullptr, "STOCK"), nullptr);  // no platform bitmaps
  ResetResourcesForTest();  // as the tool bar frees a library right after loading its faces
  RegisterModuleBlobs(nullptr, nullptr, 0);
  TestPixels px;
  ASSERT_TRUE(TestReadBitmap(stock, &px));
  ASSERT_EQ(px.width, 3);
  ASSERT_EQ(px.height, 2);
  EXPECT_EQ(px.At(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(px.At(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(px.At(2, 0), RGB(0, 0, 255));
  EXPECT_EQ(px.At(0, 1), RGB(255, 255, 255));
  ASSERT_TRUE(TestReadBitmap(byId, &px));
  EXPECT_EQ(px.At(3, 0), RGB(0, 0, 255));
  // A bitmap selected into a memory DC draws like any other.
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, stock);
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  EXPECT_TRUE(DeleteObject(stock));
  EXPECT_TRUE(DeleteObject(byId));
}

TEST_F(ResourceObjects, IconsAndCursorsAreSharedPerResourceWithTheirHotSpot) {
  HINSTANCE program = GetModuleHandle(nullptr);
  HICON icon = LoadIcon(program, "QXLOGO");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(LoadIcon(program, "qxlogo"), icon);
  EXPECT_EQ(icon->image.size(), QSize(16, 16));
  EXPECT_EQ(LoadIcon(program, "QXREPORT"), nullptr);

  HCURSOR cursor = LoadCursor(program, MAKEINTRESOURCE(104));
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(LoadCursor(program, MAKEINTRESOURCE(104)), cursor);
  EXPECT_EQ(cursor->cursor.hotSpot(), QPoint(5, 7));
  EXPECT_EQ(LoadCursor(program, MAKEINTRESOURCE(139)), nullptr);
  // The loader stays installed across a reset of the layer, and the shared cursor stays valid.
  TestResetLayer();
  EXPECT_EQ(LoadCursor(program, MAKEINTRESOURCE(104)), cursor);
  EXPECT_EQ(SetCursor(cursor), nullptr);
  EXPECT_EQ(GetCursor(), cursor);
}

}  // namespace

namespace {

// The splash's road: the raw bitmap resource, a palette from its colour table, and a bitmap
// made from the header and the bits after the table.
TEST_F(ResourceObjects, ARawBitmapResourceBecomesTheSameBitmapThroughItsHeader) {
  HINSTANCE program = GetModuleHandle(nullptr);
  HRSRC res = FindResource(program, MAKEINTRESOURCE(3), RT_BITMAP);
  ASSERT_NE(res, nullptr);
  HGLOBAL mem = LoadResource(program, res);
  auto* info = static_cast<const BITMAPINFO*>(LockResource(mem));
  ASSERT_NE(info, nullptr);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(info) % alignof(BITMAPINFOHEADER), 0u);
  const BITMAPINFOHEADER& h = info->bmiHeader;
  EXPECT_EQ(h.biSize, 40u);
  EXPECT_EQ(h.biBitCount, 8);
  EXPECT_EQ(h.biClrUsed, 4u);

  std::vector<BYTE> pal(sizeof(LOGPALETTE) + 4 * sizeof(PALETTEENTRY));
  auto* lp = reinterpret_cast<LOGPALETTE*>(pal.data());
  lp->palVersion = 0x300;
  lp->palNumEntries = 4;
  for (int i = 0; i < 4; ++i)
    lp->palPalEntry[i] = {info->bmiColors[i].rgbRed, info->bmiColors[i].rgbGreen, info->bmiColors[i].rgbBlue, 0};
  HPALETTE palette = CreatePalette(lp);
  ASSERT_NE(palette, nullptr);
  HDC screen = GetDC(nullptr);
  HPALETTE old = SelectPalette(screen, palette, FALSE);
  EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
  EXPECT_EQ(RealizePalette(screen), 0u);
  const BYTE* bits = reinterpret_cast<const BYTE*>(info) + h.biSize + 4 * h.biClrUsed;
  HBITMAP bitmap = CreateDIBitmap(screen, &h, CBM_INIT, bits, info, DIB_RGB_COLORS);
  EXPECT_EQ(SelectPalette(screen, old, FALSE), palette);
  ReleaseDC(nullptr, screen);
  ASSERT_NE(bitmap, nullptr);

  HBITMAP loaded = LoadBitmap(program, MAKEINTRESOURCE(3));
  TestPixels a, b;
  ASSERT_TRUE(TestReadBitmap(bitmap, &a));
  ASSERT_TRUE(TestReadBitmap(loaded, &b));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.At(1, 0), RGB(255, 0, 0));  // top row: indices 0 1 2 3
  EXPECT_EQ(a.At(3, 1), RGB(0, 0, 0));    // bottom row: 3 2 1 0
  EXPECT_EQ(SizeofResource(program, res), 78u - 14u);

  // Without CBM_INIT the bitmap has the header's size and no picture.
  HBITMAP empty = CreateDIBitmap(nullptr, &h, 0, nullptr, nullptr, DIB_RGB_COLORS);
  ASSERT_TRUE(TestReadBitmap(empty, &a));
  EXPECT_EQ(a.width, 4);
  EXPECT_EQ(a.height, 2);
  BITMAPINFOHEADER bad = h;
  bad.biWidth = 0;
  EXPECT_EQ(CreateDIBitmap(nullptr, &bad, CBM_INIT, bits, info, DIB_RGB_COLORS), nullptr);
  for (HGDIOBJ o : {static_cast<HGDIOBJ>(bitmap), static_cast<HGDIOBJ>(loaded), static_cast<HGDIOBJ>(empty),
                    static_cast<HGDIOBJ>(palette)})
    EXPECT_TRUE(DeleteObject(o));
}

}  // namespace
