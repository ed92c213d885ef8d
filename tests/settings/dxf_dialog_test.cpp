// The DXF_OUT and DIRECTORIES dialogs run for real and played by script: the decimals and text
// height checked as the focus leaves and taken at once, the layer switch with its name rule, the
// keys OK writes, and the directories checked in turn with a Cancel that keeps the dialog open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "dialog_fixture.h"
#include "settings/directories.h"
#include "settings/dxf_dialog.h"
#include "settings/dxf_options.h"
#include "settings/environment.h"

namespace {

// Under 1850, the keys 1853 and 1854 hold the first two layers, each as one text of exclude flag,
// name and colour. The tests probe the list after a dialog has closed, expecting the whole of it
// after OK and nothing after Cancel. Values typed into the dialogs also reach gDxfOptions and
// gDirectories, in some cases before OK, so the store and these globals are checked separately.
const std::initializer_list<std::uint32_t> kDxfKeys = {1851, 1852, 1853, 1854, 1855, 1856, 1857, 1858};

using DxfDialogTest = OptionDialogTest;
INSTANTIATE_TEST_SUITE_P(BothStores, DxfDialogTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini),
                         StoreName);

// 16 is one above the largest number of decimals accepted. The move to the text height is refused,
// the focus stays and the two typed characters are selected for retyping. Cancel skips the check,
// so the count stays at one beep.
TEST_P(DxfDialogTest, BadDecimalsAreRejectedAsTheFocusLeavesAndCancelWritesNothing) {
  // Starts as TRUE so that the check for a refused move fails if the script never ran.
  BOOL moved = TRUE;
  int focus = 0;
  std::pair<DWORD, DWORD> sel;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    EXPECT_EQ(Text(c.dialog, kDxfDecimals), "4");
    EXPECT_EQ(Text(c.dialog, kDxfTextHeight), "0.1000");
    TestTypeText(c.dialog, kDxfDecimals, "16");
    moved = TestSetFocus(c.dialog, kDxfTextHeight);
    focus = FocusId();
    sel = Selection(c.dialog, kDxfDecimals);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoDxfOptions(nullptr), 2);
  EXPECT_FALSE(moved);
  EXPECT_EQ(focus, kDxfDecimals);
  EXPECT_EQ(sel, std::make_pair(DWORD{0}, DWORD{2}));
  EXPECT_EQ(Beeps(), 1);
  EXPECT_EQ(gDxfOptions.decimals, 4);
  EXPECT_TRUE(Written(1850, kDxfKeys).empty());
}

// A field left for another is taken at once: Cancel keeps it for this run without writing it.
TEST_P(DxfDialogTest, ATextHeightLeftForAnotherFieldHoldsForTheRunAfterCancel) {
  SetUnits(1);
  // The height is kept in inches whatever the units: 3 mm are stored as 3 / 25.4 and shown as
  // 3.00.
  gDxfOptions.textHeight = 3 / 25.4;
  std::string shown;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    shown = Text(c.dialog, kDxfTextHeight);
    TestTypeText(c.dialog, kDxfTextHeight, "5.08");
    // Leaving the field is what takes the value, so 5.08 mm becomes 0.2 inch here, before Cancel
    // is pressed.
    EXPECT_TRUE(TestSetFocus(c.dialog, kDxfDecimals));
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoDxfOptions(nullptr), 2);
  EXPECT_EQ(shown, "3.00");
  // Compared with a tolerance, as the conversion from millimetres may not give 0.2 to the last
  // bit.
  EXPECT_NEAR(gDxfOptions.textHeight, 0.2, 1e-12);
  EXPECT_TRUE(Written(1850, kDxfKeys).empty());
}

// One set of controls serves five layers. Choosing another layer must first store the controls for
// the layer being left and then load the new one, or the edits to layer 0 would be lost or land on
// layer 1. The script goes from 0 to 1 and back to see both halves.
TEST_P(DxfDialogTest, TheLayerSwitchKeepsEachLayersControlsAndOkWritesTheDxfKeys) {
  std::string layer1Name, layer0Again, colourName;
  // 99 is no button state, so a value never read cannot pass for checked or unchecked.
  UINT layer0Exclude = 99;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    EXPECT_EQ(SendDlgItemMessage(c.dialog, kDxfLayerCombo, CB_GETCOUNT, 0, 0), 5);
    EXPECT_EQ(SendDlgItemMessage(c.dialog, kDxfLayerColour, CB_GETCOUNT, 0, 0), 9);
    EXPECT_EQ(Text(c.dialog, kDxfLayerName), "WIREFRAME");
    TestPressButton(c.dialog, kDxfLayerExclude);
    // The name is cut at the dot, so the layer comes back as ABC and is stored that way.
    TestTypeText(c.dialog, kDxfLayerName, "ABC.DEF");
    TestChooseItem(c.dialog, kDxfLayerColour, 2);  // "Green", colour 3
    TestChooseItem(c.dialog, kDxfLayerCombo, 1);
    layer1Name = Text(c.dialog, kDxfLayerName);
    TestTypeText(c.dialog, kDxfLayerName, "");  // an empty name keeps the layer's own
    // Leaving layer 1 with an empty name falls back to MESH, which is why its key below reads 0
    // MESH 1.
    TestChooseItem(c.dialog, kDxfLayerCombo, 0);
    layer0Again = Text(c.dialog, kDxfLayerName);
    layer0Exclude = IsDlgButtonChecked(c.dialog, kDxfLayerExclude);
    char text[32] = "";
    SendDlgItemMessage(c.dialog, kDxfLayerColour, CB_GETLBTEXT,
                       static_cast<WPARAM>(SendDlgItemMessage(c.dialog, kDxfLayerColour, CB_GETCURSEL, 0, 0)),
                       reinterpret_cast<LPARAM>(text));
    colourName = text;
    TestPressButton(c.dialog, kDxfComments);
    TestTypeText(c.dialog, kDxfDecimals, "6");
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoDxfOptions(nullptr), 1);
  EXPECT_EQ(layer1Name, "MESH");
  EXPECT_EQ(layer0Again, "ABC");
  EXPECT_EQ(layer0Exclude, BST_CHECKED);
  EXPECT_EQ(colourName, "Green");
  EXPECT_EQ(Written(1850, kDxfKeys), std::vector<std::uint32_t>(kDxfKeys));
  // The flag is 1 for excluded, then comes the shortened name, then colour 3, which is the list
  // index 2 plus one.
  EXPECT_EQ(Stored(1850, 1853), "1 ABC 3");
  EXPECT_EQ(Stored(1850, 1854), "0 MESH 1");
  EXPECT_EQ(GetIntSetting(1850, 1851, -5, 0), 6);
  EXPECT_EQ(GetIntSetting(1850, 1852, -5, 0), 1);
}

// Both fields are bad from the start and are set by the program, so no loss of focus has checked
// them yet. Help reports the decimals first and still shows its box; once they are repaired, OK
// stops at the text height.
TEST_P(DxfDialogTest, OkChecksDecimalsThenTextHeightAndHelpChecksWithoutClosing) {
  std::vector<int> rejected;
  int boxesAfterHelp = -1;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    SetDlgItemText(c.dialog, kDxfTextHeight, "0");
    SetDlgItemText(c.dialog, kDxfDecimals, "3.5e");
    EXPECT_TRUE(TestPressButton(c.dialog, IDHELP));
    boxesAfterHelp = Boxes();
    rejected.push_back(FocusId());
    // 15 is the largest value accepted, next to the 16 refused in the earlier test.
    SetDlgItemText(c.dialog, kDxfDecimals, "15");
    TestPressButton(c.dialog, IDOK);
    rejected.push_back(FocusId());
    SetDlgItemText(c.dialog, kDxfTextHeight, "200");
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoDxfOptions(nullptr), 1);
  EXPECT_EQ(boxesAfterHelp, 1);  // no help engine: the platform's message
  EXPECT_EQ(rejected, (std::vector<int>{kDxfDecimals, kDxfTextHeight}));
  EXPECT_EQ(gDxfOptions.decimals, 15);
  EXPECT_EQ(gDxfOptions.textHeight, 200.0);
}

// ---- DIRECTORIES ----

TEST_P(DxfDialogTest, DirectoriesAreCheckedInTurnAndACancelKeepsTheDialogOpen) {
  // The directory checks must not leave the process in another working directory; the path is
  // compared again at the end.
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  const std::string files = dir_ + "/files", backup = dir_ + "/backup", fab = dir_ + "/fab", lib = dir_ + "/lib";
  // Only this one exists beforehand, so it raises no question and the first answer goes to the
  // backup directory.
  std::filesystem::create_directory(files);
  // Backup: Yes (made); fabricator: Cancel (the dialog stays, at that field). Then fabricator and
  // stock data: No, and the dialog closes with OK.
  ScriptMessageBoxAnswers({IDYES, IDCANCEL, IDNO, IDNO});
  int rounds = 0, focusAfterCancel = 0;
  std::string filesShown;
  std::snprintf(gDirectories.files, sizeof gDirectories.files, "%s", "/srv/parts");
  PlayDialog([&](const DialogCall& c) {
    // Noted before the early return, so that a dialog started over after the Cancel would raise
    // the count above 1.
    rounds = c.round + 1;
    if (c.round != 0) return;
    filesShown = Text(c.dialog, kDirFiles);
    TestTypeText(c.dialog, kDirFiles, (files + "/").c_str());
    TestTypeText(c.dialog, kDirBackup, backup.c_str());
    TestTypeText(c.dialog, kDirFabricator, fab.c_str());
    // Ends in a backslash where the files path ends in a slash; either separator is taken off
    // before the path is stored.
    TestTypeText(c.dialog, kDirLibraries, (lib + "\\").c_str());
    EXPECT_TRUE(TestPressButton(c.dialog, IDOK));
    EXPECT_TRUE(IsWindow(c.dialog));
    focusAfterCancel = FocusId();
    // The two stores report an absent value differently: an empty text from the ini file, a marker
    // from the registry.
    EXPECT_EQ(Stored(1100, 1101), Ini() ? "" : "<missing>");  // nothing written yet
    EXPECT_EQ(std::string(gDirectories.files), files);        // taken, one separator off
    // The second OK starts the checks again. The backup directory exists by now and is passed
    // over, so the two remaining answers go to the fabricator and the stock data.
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoDirectoryOptions(nullptr), 1);
  EXPECT_EQ(filesShown, "/srv/parts");
  EXPECT_EQ(rounds, 1);
  EXPECT_EQ(focusAfterCancel, kDirFabricator);
  EXPECT_TRUE(std::filesystem::is_directory(backup));
  // No means that the directory is not made, yet its path is accepted and stored below.
  EXPECT_FALSE(std::filesystem::exists(fab));
  EXPECT_FALSE(std::filesystem::exists(lib));
  EXPECT_EQ(Stored(1100, 1101), files);
  EXPECT_EQ(Stored(1100, 1104), backup);
  EXPECT_EQ(Stored(1100, 1103), fab);
  EXPECT_EQ(Stored(1100, 1102), lib);
  // Two questions at the first OK and two at the second; a different count would mean that a
  // directory was asked about twice or skipped.
  ASSERT_EQ(MessageBoxLog().size(), 4u);
  EXPECT_EQ(MessageBoxLog()[0].caption, "Warning");
  char after[PATH_MAX];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  EXPECT_STREQ(before, after);
}

// The typed path does not exist, so a Cancel that ran the checks would show a message box. None
// may appear, and no key may be written.
TEST_P(DxfDialogTest, DirectoriesCancelWritesNothing) {
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    TestTypeText(c.dialog, kDirFiles, "/nowhere/at/all");
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoDirectoryOptions(nullptr), 2);
  EXPECT_TRUE(Written(1100, {1101, 1102, 1103, 1104}).empty());
  EXPECT_EQ(MessageBoxLog().size(), 0u);
}

}  // namespace
