// Files embedded by the build, found per module and decoded: bitmaps by name and id, icons,
// cursors with their hot spot; the pixels survive the module's tables going away.
#include <gtest/gtest.h>

#include "platform/app.h"
#include "platform/resource_image.h"

const ResourceBlob* TestBlobs(std::size_t* count);

namespace {

class ResourceImages : public ::testing::Test {
 protected:
  void SetUp() override {
    std::size_t n = 0;
    const ResourceBlob* blobs = TestBlobs(&n);
    RegisterModuleBlobs(nullptr, blobs, n);
  }
  void TearDown() override { ResetResourcesForTest(); }
};

TEST_F(ResourceImages, TheBuildEmbedsEachFileUnderItsNameOrId) {
  std::size_t n = 0;
  const ResourceBlob* blobs = TestBlobs(&n);
  ASSERT_EQ(n, 4u);
  int named = 0, numbered = 0;
  for (std::size_t i = 0; i < n; ++i) {
    if (blobs[i].name) {
      ++named;
      EXPECT_TRUE(std::string(blobs[i].name) == "STOCK" || std::string(blobs[i].name) == "QXLOGO") << blobs[i].name;
    } else {
      ++numbered;
      EXPECT_TRUE(blobs[i].id == 3 || blobs[i].id == 104) << blobs[i].id;
    }
  }
  EXPECT_EQ(named, 2);
  EXPECT_EQ(numbered, 2);
}

TEST_F(ResourceImages, BitmapsDecodeToTheirPixels) {
  QImage stock = ResourceImage(nullptr, "Stock", kResourceBitmap);
  ASSERT_EQ(stock.size(), QSize(3, 2));
  EXPECT_EQ(stock.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(stock.pixel(1, 0), 0xFF00FF00u);
  EXPECT_EQ(stock.pixel(2, 0), 0xFF0000FFu);
  EXPECT_EQ(stock.pixel(0, 1), 0xFFFFFFFFu);
  // The 8-bit bitmap with its colour table, by id.
  QImage paletted = ResourceImage(nullptr, MAKEINTRESOURCE(3), kResourceBitmap);
  ASSERT_EQ(paletted.size(), QSize(4, 2));
  EXPECT_EQ(paletted.pixel(1, 0), 0xFFFF0000u);
  EXPECT_EQ(paletted.pixel(0, 1), 0xFF0000FFu);
  EXPECT_TRUE(ResourceImage(nullptr, "BLANK", kResourceBitmap).isNull());  // absent: draw nothing
  EXPECT_TRUE(ResourceImage(nullptr, MAKEINTRESOURCE(104), kResourceBitmap).isNull());  // a cursor id
}

TEST_F(ResourceImages, IconsAndCursorsKeepAlphaAndTheHotSpot) {
  static int argc = 1;  // the image plug-ins are found through the Qt application
  static char arg0[] = "test_platform";
  static char* argv[] = {arg0, nullptr};
  PlatformInit(argc, argv);
  QImage icon = ResourceImage(nullptr, "QXLOGO", kResourceIcon);
  ASSERT_EQ(icon.size(), QSize(16, 16));
  EXPECT_EQ(icon.pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(icon.pixel(15, 15), 0xFF0000FFu);
  QPoint hot(-1, -1);
  QImage cursor = ResourceImage(nullptr, MAKEINTRESOURCE(104), kResourceCursor, &hot);
  ASSERT_EQ(cursor.size(), QSize(32, 32));
  EXPECT_EQ(hot, QPoint(5, 7));
  EXPECT_EQ(qAlpha(cursor.pixel(3, 3)), 255);  // the diagonal
  EXPECT_EQ(qAlpha(cursor.pixel(3, 4)), 0);
}

TEST_F(ResourceImages, ImagesOwnTheirPixels) {
  QImage stock = ResourceImage(nullptr, "STOCK", kResourceBitmap);
  ResetResourcesForTest();  // as a library's tables go when it is freed
  RegisterModuleBlobs(nullptr, nullptr, 0);
  EXPECT_EQ(stock.pixel(2, 0), 0xFF0000FFu);
  EXPECT_TRUE(ResourceImage(nullptr, "STOCK", kResourceBitmap).isNull());
}

}  // namespace
