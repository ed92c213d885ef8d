// The control-colour answer every dialog gives: transparent text, one button-face brush for the run.
#include <gtest/gtest.h>

#include "platform/gdi.h"
#include "settings/dialog_helpers.h"

namespace {

TEST(DialogCtlColor, TransparentTextOnOneButtonFaceBrush) {
  HDC first = CreateCompatibleDC(nullptr);
  HDC second = CreateCompatibleDC(nullptr);
  ASSERT_NE(first, nullptr);
  SetBkMode(first, OPAQUE);
  HBRUSH brush = DialogCtlColor(first);
  EXPECT_EQ(GetBkMode(first), TRANSPARENT);
  ASSERT_NE(brush, nullptr);
  LOGBRUSH lb = {};
  ASSERT_GT(GetObject(brush, sizeof lb, &lb), 0);
  EXPECT_EQ(lb.lbColor, GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(DialogCtlColor(second), brush);  // made once
  EXPECT_EQ(GetBkMode(second), TRANSPARENT);
  DeleteDC(first);
  DeleteDC(second);
}

}  // namespace
