// Bitmaps, icons and cursors loaded from a module through the layer: bitmaps are deep copies
// that outlive the library's tables, icons and cursors are shared per resource.
#include <gtest/gtest.h>

#include "layer_fixture.h"
#include "platform/cursor.h"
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
