// The clipboard with registered formats: bytes round-trip, the MIME type other copies of the
// program see, the open/close rules, and the in-process clipboard without a Qt application.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstring>
#include <string>

#include "platform/app.h"
#include "platform/clipboard.h"
#include "platform/error.h"

namespace {

void EnsureApplication() {
  static int argc = 1;
  static char arg0[] = "test_platform";
  static char* argv[] = {arg0, nullptr};
  PlatformInit(argc, argv);
}

// 1000 bytes of every value, zeros included: 640-byte blocks plus a partial one.
std::string Pattern() {
  std::string s(1000, '\0');
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<char>((i * 7 + 3) % 256);
  return s;
}

HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, bytes.size());
  std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
  GlobalUnlock(h);
  return h;
}

std::string Read(UINT format) {
  std::string out;
  if (!OpenClipboard(nullptr)) return "<not opened>";
  HANDLE h = GetClipboardData(format);
  if (h != nullptr) {
    auto block = static_cast<HGLOBAL>(h);
    out.assign(static_cast<const char*>(GlobalLock(block)), GlobalSize(block));
    GlobalUnlock(block);
  } else {
    out = "<none>";
  }
  CloseClipboard();
  return out;
}

void Write(UINT format, const std::string& bytes, bool empty = true) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  if (empty) {
    ASSERT_TRUE(EmptyClipboard());
  }
  ASSERT_NE(SetClipboardData(format, BlockOf(bytes)), nullptr);
  ASSERT_TRUE(CloseClipboard());
}

class Clipboard : public ::testing::Test {
 protected:
  void TearDown() override { ResetClipboardForTest(); }
};

TEST_F(Clipboard, RegisteredFormatRoundTripsItsBytesThroughQt) {
  EnsureApplication();
  UINT oper = RegisterClipboardFormat("QX_OPER");
  EXPECT_GE(oper, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("qx_oper"), oper);
  UINT other = RegisterClipboardFormat("Other");
  EXPECT_NE(other, oper);
  EXPECT_EQ(RegisterClipboardFormat(""), 0u);

  EXPECT_FALSE(IsClipboardFormatAvailable(oper));
  Write(oper, Pattern());
  EXPECT_TRUE(IsClipboardFormatAvailable(oper));
  EXPECT_FALSE(IsClipboardFormatAvailable(other));
  EXPECT_EQ(Read(oper), Pattern());
  EXPECT_EQ(Read(other), "<none>");

  // What another running copy of the program finds on the system clipboard.
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  QByteArray bytes = mime->data("application/x-varenlok-QX_OPER");
  EXPECT_EQ(std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), Pattern());

  // And what it puts there reads back as the format.
  auto* theirs = new QMimeData;
  theirs->setData("application/x-varenlok-QX_OPER", QByteArray("\x01\x00\x02", 3));
  QGuiApplication::clipboard()->setMimeData(theirs);
  EXPECT_EQ(Read(oper), std::string("\x01\x00\x02", 3));
  QGuiApplication::clipboard()->setText("plain text from elsewhere");
  EXPECT_FALSE(IsClipboardFormatAvailable(oper));
}

TEST_F(Clipboard, OpenCloseRulesAndFormatsSide) {
  UINT a = RegisterClipboardFormat("QX_OPER");
  UINT b = RegisterClipboardFormat("SECOND");
  SetLastError(0);
  HGLOBAL refused = BlockOf("x");  // a refused block stays the caller's
  EXPECT_EQ(SetClipboardData(a, refused), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_CLIPBOARD_NOT_OPEN);
  EXPECT_FALSE(EmptyClipboard());
  EXPECT_FALSE(CloseClipboard());

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_FALSE(OpenClipboard(nullptr));  // already open
  EXPECT_EQ(SetClipboardData(0xC123, refused), nullptr);  // never registered
  EXPECT_EQ(SetClipboardData(a, nullptr), nullptr);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GlobalFree(refused), nullptr);

  Write(a, "first");
  Write(b, "second", /*empty=*/false);  // joins what is there
  EXPECT_EQ(Read(a), "first");
  EXPECT_EQ(Read(b), "second");
  ASSERT_TRUE(OpenClipboard(nullptr));
  UINT first = EnumClipboardFormats(0);
  UINT next = EnumClipboardFormats(first);
  EXPECT_EQ(first, a);
  EXPECT_EQ(next, b);
  EXPECT_EQ(EnumClipboardFormats(next), 0u);
  CloseClipboard();

  Write(b, "only");  // emptied first: the other format is gone
  EXPECT_FALSE(IsClipboardFormatAvailable(a));
  EXPECT_EQ(Read(b), "only");

  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_TRUE(EmptyClipboard());
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(b));
  Write(a, "");  // an empty block is still data
  EXPECT_TRUE(IsClipboardFormatAvailable(a));
  EXPECT_EQ(Read(a), "");
}

TEST_F(Clipboard, WorksInProcessWithoutAQtApplication) {
  if (qApp != nullptr) GTEST_SKIP() << "a Qt application exists in this process";
  UINT a = RegisterClipboardFormat("QX_OPER");
  Write(a, Pattern());
  EXPECT_TRUE(IsClipboardFormatAvailable(a));
  EXPECT_EQ(Read(a), Pattern());
}

}  // namespace
