// Help without an engine: a plain message naming the file, and failure; quitting is silent.
#include <gtest/gtest.h>

#include "platform/help.h"
#include "platform/msgbox.h"

namespace {

// Sends WinHelp a table of requests and checks through the message box log that each one fails
// with a single warning naming the file, while HELP_QUIT succeeds and logs nothing.
TEST(Help, EveryRequestShowsTheMissingFileMessageAndFails) {
  ScriptMessageBoxAnswers({});
  struct Case {
    const char* file;
    UINT command;
    const char* text;
  };
  // The message keeps just the last path component, after a backslash or a slash alike; a null
  // file name yields VARENLOK.HLP.
  for (const Case& c : {Case{"C:\\VARENLOK\\VARENLOK.HLP", HELP_CONTEXT, "The help file VARENLOK.HLP is not available on this system."},
                        Case{"/opt/varenlok/sheet.hlp", HELP_PARTIALKEY, "The help file sheet.hlp is not available on this system."},
                        Case{nullptr, HELP_CONTENTS, "The help file VARENLOK.HLP is not available on this system."},
                        Case{"VARENLOK.HLP", HELP_KEY, "The help file VARENLOK.HLP is not available on this system."}}) {
    // Taken anew for each case, because the log keeps growing over the loop.
    std::size_t before = MessageBoxLog().size();
    EXPECT_FALSE(WinHelp(nullptr, c.file, c.command, 36));
    ASSERT_EQ(MessageBoxLog().size(), before + 1);
    EXPECT_EQ(MessageBoxLog().back().text, c.text);
    EXPECT_EQ(MessageBoxLog().back().caption, "Help");
    EXPECT_EQ(MessageBoxLog().back().type, MB_OK | MB_ICONEXCLAMATION);
  }
  std::size_t before = MessageBoxLog().size();
  EXPECT_TRUE(WinHelp(nullptr, "VARENLOK.HLP", HELP_QUIT, 0));  // at exit: nothing shown
  EXPECT_EQ(MessageBoxLog().size(), before);
  ResetMessageBoxesForTest();
}

}  // namespace
