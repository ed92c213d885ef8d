// The DISPLAY, PAN_ZOOM and SET_COLORS dialogs run for real and played by script: field checks
// and their exempt buttons, the keys OK writes, the speed bar, Colors and Pan/Zoom from DISPLAY
// with Close reporting them, the pan and zoom limits, and the colour slots and swatches.
#include <gtest/gtest.h>

#include <cstring>

#include "dialog_fixture.h"
#include "platform/gdi.h"
#include "settings/colors.h"
#include "settings/colors_dialog.h"
#include "settings/display.h"
#include "settings/display_dialog.h"
#include "settings/environment.h"

namespace {

// A script handed to PlayDialog presses buttons and types into fields while the modal dialog runs,
// and the call that opened the dialog returns only once the script has closed it. The expectations
// after that call compare its result, globals such as gDisplay and ColorSlots, and the stored
// keys. These lists hold the ids probed through Written, which gives back those it finds in the
// store: equality with the whole list means a full write, an empty result means no write.
const std::initializer_list<std::uint32_t> kDisplayKeys = {1204, 1205, 1601, 1603, 1604, 1607, 1608, 1609,
                                                           1610, 1611, 1615, 1617, 1803, 1804, 1815};
// PAN_ZOOM stores these under 1600 too, next to the keys of DISPLAY. A separate list lets a test
// show that OK in DISPLAY leaves them alone.
const std::initializer_list<std::uint32_t> kPanZoomKeys = {1207, 1208, 1209, 1210, 1211, 1213};
// The ids follow the slot order from 3500, so slot 7 is stored under 3507.
const std::initializer_list<std::uint32_t> kColourKeys = {3500, 3501, 3502, 3503, 3504, 3505, 3506,
                                                          3507, 3508, 3509, 3510, 3511, 3512, 3513};

using DisplayDialogTest = OptionDialogTest;
// Runs the tests once per store, so a static inside a test body lives on from the first run into
// the second.
INSTANTIATE_TEST_SUITE_P(BothStores, DisplayDialogTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini),
                         StoreName);

// A script is also called for dialogs opened from DISPLAY, and the name is how it tells them
// apart. The names are compared by content, not by pointer.
bool Named(const DialogCall& c, const char* name) { return std::strcmp(c.name, name) == 0; }

// Three beeps are expected in all: one as the focus tries to go to the font size, one as it tries
// to go to Pan/Zoom, and one from the check that follows the Colors dialog. OK comes after the
// text is repaired and adds none.
TEST_P(DisplayDialogTest, ABadFieldKeepsTheFocusButColorsAndTheButtonsOfOkSkipTheCheck) {
  // As a BOOL, -1 counts as true, so the two EXPECT_FALSE checks below fail if the script never
  // gets as far as setting these.
  BOOL toFont = -1, toPanZoom = -1, toColors = -1;
  int focusAfterColors = 0, beepsAfterKill = -1;
  int coloursRun = 0, panZoomRun = 0;
  LRESULT panZoomState = -1;
  PlayDialog([&](const DialogCall& c) {
    // The nested dialogs are answered before the round test, because that test is meant for
    // DISPLAY alone. Without an answer here a nested dialog would stay open and the outer script
    // would wait for it.
    if (Named(c, "SET_COLORS")) {
      ++coloursRun;
      TestPressButton(c.dialog, IDCANCEL);
      return;
    }
    if (Named(c, "PAN_ZOOM")) {
      ++panZoomRun;
      TestPressButton(c.dialog, IDCANCEL);
      return;
    }
    if (c.round != 0) return;
    ASSERT_TRUE(TestTypeText(c.dialog, kDispLineThickness, "2"));  // inches: at most 1
    toFont = TestSetFocus(c.dialog, kDispFontSize);
    beepsAfterKill = Beeps();
    toPanZoom = TestPressButton(c.dialog, kDispPanZoom);  // not exempt
    panZoomState = SendDlgItemMessage(c.dialog, kDispPanZoom, BM_GETSTATE, 0, 0);
    toColors = TestPressButton(c.dialog, kDispColors);    // exempt: runs, then checks the fields
    focusAfterColors = FocusId();
    // The bad text has to go before OK, which checks the fields itself and would keep the dialog
    // open. 0.010 inch is held as 10 thousandths.
    SetDlgItemText(c.dialog, kDispLineThickness, "0.010");
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoDisplayOptions(nullptr), 1);  // a new line thickness is drawn
  EXPECT_FALSE(toFont);
  EXPECT_EQ(beepsAfterKill, 1);
  EXPECT_FALSE(toPanZoom);
  EXPECT_EQ(panZoomState & BST_PUSHED, 0);  // let go, not left pushed
  EXPECT_TRUE(toColors);
  EXPECT_EQ(coloursRun, 1);
  EXPECT_EQ(panZoomRun, 0);
  EXPECT_EQ(focusAfterColors, kDispLineThickness);
  EXPECT_EQ(Beeps(), 3);
  EXPECT_EQ(gDisplay.lineThickness, 10);
}

// The three fields are spoilt in the reverse of the order in which they are checked, so the
// recorded order can only come from OK itself. Each refused OK leaves the focus on the field at
// fault, and the script repairs that one and presses again.
TEST_P(DisplayDialogTest, OkChecksLineThicknessGridSpacingAndFontSizeInThatOrderAndWritesTheDisplayKeys) {
  std::vector<int> rejected;
  // Static, so that the lambda for the link can set it without a capture.
  static int frameView = -1;
  gSettingsLinks.setCurrentViewIndex = [](int v) { frameView = v; };
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    EXPECT_EQ(Text(c.dialog, kDispGridSpacing), "1.0000");
    EXPECT_EQ(Text(c.dialog, kDispLineThickness), "0.000");
    EXPECT_EQ(SendDlgItemMessage(c.dialog, kDispViewCombo, CB_GETCOUNT, 0, 0), 8);
    TestChooseItem(c.dialog, kDispViewCombo, 2);
    SetDlgItemText(c.dialog, kDispFontSize, "49");
    SetDlgItemText(c.dialog, kDispGridSpacing, "-1");
    // Text that a number parser may accept as infinity still has to be refused as a thickness.
    SetDlgItemText(c.dialog, kDispLineThickness, "inf");
    const char* fixes[] = {"0.002", "0.5", "12"};
    for (int i = 0; i < 4; ++i) {
      TestPressButton(c.dialog, IDOK);
      // Three presses are refused and the fourth closes the dialog. The window test stops the loop
      // as soon as OK succeeds, and the test for 3 keeps fixes, which has three entries, from
      // being read past its end.
      if (!IsWindow(c.dialog) || i == 3) break;
      rejected.push_back(FocusId());
      SetDlgItemText(c.dialog, FocusId(), fixes[i]);
    }
  });
  EXPECT_EQ(DoDisplayOptions(nullptr), 1);
  EXPECT_EQ(rejected, (std::vector<int>{kDispLineThickness, kDispGridSpacing, kDispFontSize}));
  // OK writes the full set, including keys whose values were not touched.
  EXPECT_EQ(Written(1600, kDisplayKeys), std::vector<std::uint32_t>(kDisplayKeys));
  EXPECT_EQ(GetIntSetting(1600, 1609, -5, 0), 2);
  EXPECT_EQ(GetIntSetting(1600, 1615, -5, 0), 12);
  // The grid spacing is stored as text with sixteen decimals.
  EXPECT_EQ(Stored(1600, 1604), "0.5000000000000000");
  // Colours and pan and zoom steps belong to their own dialogs, so OK here must not write them.
  EXPECT_TRUE(Written(1600, kPanZoomKeys).empty());
  EXPECT_TRUE(Written(1605, kColourKeys).empty());
  // The thickness is stored in thousandths of an inch: 0.002 becomes 2.
  EXPECT_EQ(GetIntSetting(1600, 1204, -5, 0), 2);
  EXPECT_EQ(frameView, 2);  // the frame's current view at once
}

// The grid starts switched on. Cancel drops the click on its box and leaves 1, while a
// session-only OK takes the click into gDisplay as 0 but stores nothing except key 1610, the
// session-only mark itself.
TEST_P(DisplayDialogTest, SessionOnlyWritesOnlyCurrentOnlyAndCancelNothing) {
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    // Save Settings is hidden until session-only is ticked, since a plain OK already stores the
    // settings.
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(c.dialog, kDispSaveSettings)));
    TestPressButton(c.dialog, kDispShowGrid);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoDisplayOptions(nullptr), 0);
  EXPECT_EQ(gDisplay.gridOn, 1);
  EXPECT_TRUE(Written(1600, kDisplayKeys).empty());

  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    TestPressButton(c.dialog, kDispCurrentOnly);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(c.dialog, kDispSaveSettings)));
    TestPressButton(c.dialog, kDispShowGrid);
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(DoDisplayOptions(nullptr), 1);
  EXPECT_EQ(gDisplay.gridOn, 0);
  EXPECT_EQ(Written(1600, kDisplayKeys), std::vector<std::uint32_t>{1610});
}

// The steps build on one another from position 1000: a line moves 20 and a page 200, so 1000 goes
// to 1020 and then to 820. The position stays within 0 and 2000, and a further step at either end
// changes nothing.
TEST_P(DisplayDialogTest, TheSpeedBarSetsTheDelayAtOnceAndCancelPutsItBack) {
  // One scroll message and what must hold after it. Position and delay add up to 2001 in these
  // rows, as in 1020 and 981, so moving right shortens the delay and the far right still leaves 1.
  // On opening the pair is 1000 and 1000.
  struct Step {
    WORD code;
    // Travels in the high word of the message and counts for SB_THUMBTRACK; the other rows pass 0.
    int thumb;
    int position;
    int delay;
  } steps[] = {
      {SB_LINERIGHT, 0, 1020, 981}, {SB_PAGELEFT, 0, 820, 1181}, {SB_THUMBTRACK, 1500, 1500, 501},
      {SB_RIGHT, 0, 2000, 1},       {SB_LINERIGHT, 0, 2000, 1},  {SB_LEFT, 0, 0, 2001},
      {SB_LINELEFT, 0, 0, 2001},    {SB_ENDSCROLL, 0, 0, 2001},
  };
  std::vector<std::pair<int, int>> seen;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    HWND bar = GetDlgItem(c.dialog, kDispSpeedBar);
    seen.push_back({GetScrollPos(bar, SB_CTL), GetAnimationDelay()});
    for (const Step& s : steps) {
      // Sent to the dialog, not to the bar, because a scroll bar control reports to its parent,
      // with its own handle in lParam.
      SendMessage(c.dialog, WM_HSCROLL, MAKEWPARAM(s.code, static_cast<WORD>(s.thumb)), reinterpret_cast<LPARAM>(bar));
      seen.push_back({GetScrollPos(bar, SB_CTL), GetAnimationDelay()});
    }
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoDisplayOptions(nullptr), 0);
  // Must stop the test when the script recorded too little, as the lines below index into seen.
  ASSERT_EQ(seen.size(), std::size(steps) + 1);
  EXPECT_EQ(seen[0], std::make_pair(1000, 1000));
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(seen[i + 1], std::make_pair(steps[i].position, steps[i].delay)) << i;
  }
  // The last step left 2001 in force, so this value shows that Cancel put the old delay back.
  EXPECT_EQ(GetAnimationDelay(), 1000);
  EXPECT_TRUE(Written(1600, kDisplayKeys).empty());
}

// Save Settings stores and applies at once but leaves the dialog open. The second button then
// reads Close, and pressing it returns 1 like an OK, because there is no longer anything to take
// back and the caller still has to redraw.
TEST_P(DisplayDialogTest, CloseAfterSaveSettingsStillReportsTheChange) {
  std::string cancelText;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    TestPressButton(c.dialog, kDispCurrentOnly);
    TestPressButton(c.dialog, kDispCrosshair);
    // The far right of the bar gives the shortest delay, 1, which is expected below both in the
    // store and in force.
    SendMessage(c.dialog, WM_HSCROLL, MAKEWPARAM(SB_RIGHT, 0), reinterpret_cast<LPARAM>(GetDlgItem(c.dialog, kDispSpeedBar)));
    EXPECT_TRUE(TestPressButton(c.dialog, kDispSaveSettings));
    EXPECT_TRUE(IsWindow(c.dialog));
    cancelText = Text(c.dialog, IDCANCEL);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(DoDisplayOptions(nullptr), 1);
  EXPECT_EQ(cancelText, "&Close");
  EXPECT_EQ(Written(1600, kDisplayKeys), std::vector<std::uint32_t>(kDisplayKeys));  // all, even session-only
  EXPECT_EQ(GetIntSetting(1600, 1607, -5, 0), 1);
  EXPECT_EQ(GetIntSetting(1600, 1804, -5, 0), 1);
  EXPECT_EQ(GetAnimationDelay(), 1);  // what was saved stays in force after Close
  EXPECT_EQ(gDisplay.currentOnly, 1);
}

// New colours or pan and zoom steps need the part view drawn again, also when DISPLAY is closed.
TEST_P(DisplayDialogTest, CloseAfterColorsOrPanZoomStillReportsTheChange) {
  struct Case {
    int button;
    const char* sub;
  } cases[] = {{kDispColors, "SET_COLORS"}, {kDispPanZoom, "PAN_ZOOM"}};
  // Static for the lambda in the link, and set to 0 again for each case so that counts do not add
  // up across cases and runs.
  static int reloads = 0;
  // A call that does not ask to keep the zoom adds 100, so the expected total of 1 proves both a
  // single call and its argument.
  gSettingsLinks.loadViewSettings = [](int keepZoom) { reloads += keepZoom == 1 ? 1 : 100; };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.sub);
    reloads = 0;
    std::string cancelText;
    PlayDialog([&](const DialogCall& c) {
      if (Named(c, "SET_COLORS")) {
        // The low byte of a COLORREF is red, so the swatch gives 0x020000FF; the 02 on top is the
        // palette flag of PALETTERGB.
        TestPressButton(c.dialog, kColorsSwatchFirst + 2);  // red for the first slot
        TestPressButton(c.dialog, IDOK);
        return;
      }
      if (Named(c, "PAN_ZOOM")) {
        TestTypeText(c.dialog, kPanPageField, "40");
        TestPressButton(c.dialog, IDOK);
        return;
      }
      if (c.round != 0) return;
      // Runs the nested dialog to its end, during which this same script is called again with the
      // other name. The button text read next is therefore the one after the change.
      TestPressButton(c.dialog, k.button);
      cancelText = Text(c.dialog, IDCANCEL);
      TestPressButton(c.dialog, IDCANCEL);
    });
    EXPECT_EQ(DoDisplayOptions(nullptr), 1);
    EXPECT_EQ(cancelText, "&Close");
    // The nested dialog stored its own keys at its OK; closing DISPLAY adds none of its own.
    EXPECT_TRUE(Written(1600, kDisplayKeys).empty());
    if (k.button == kDispColors) {
      EXPECT_EQ(ColorSlots[0], 0x020000FFu);
      EXPECT_EQ(GetIntSetting(1605, 3500, -5, 0), 0x020000FF);
      EXPECT_EQ(reloads, 0);
    } else {
      EXPECT_EQ(GetIntSetting(1600, 1207, -5, 0), 40);
      EXPECT_EQ(reloads, 1);  // the part view takes the new steps, keeping its zoom
    }
  }
}

// Confirmed unchanged, nothing changes (every box as it was) and the part view is not redrawn;
// in millimetres the line thickness keeps its exact thousandths.
TEST_P(DisplayDialogTest, ConfirmingUnchangedChangesNothingInEitherUnits) {
  // In millimetres the thickness is shown with three decimals, so the way back must round. One
  // thousandth is 0.0254 mm, shown as 0.025, which converts back to 0.98 thousandths: rounded it
  // is 1 again, cut off it would be 0.
  for (int units : {0, 1})
  for (int thickness : {1, 2, 3, 6, 7, 999}) {
    SetUnits(units);
    gDisplay.lineThickness = thickness;
    std::string shown;
    PlayDialog([&](const DialogCall& c) {
      if (c.round != 0) return;
      shown = Text(c.dialog, kDispLineThickness);
      TestPressButton(c.dialog, IDOK);
    });
    // OK returns 0 when no value differs, which tells the caller that no redraw is needed.
    EXPECT_EQ(DoDisplayOptions(nullptr), 0) << units << " " << thickness;
    EXPECT_EQ(gDisplay.lineThickness, thickness) << shown;
    EXPECT_EQ(gDisplay.showCoordinateFrame, 1);
    EXPECT_EQ(gDisplay.tangent, 1);
    EXPECT_EQ(gDisplay.gridSpacing, 1.0);
  }
  // The loop ended in millimetres, which still hold here: 2 thousandths are 0.0508 mm, shown as
  // 0.051.
  gDisplay.lineThickness = 2;
  std::string shown;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    shown = Text(c.dialog, kDispLineThickness);
    TestPressButton(c.dialog, IDCANCEL);
  });
  DoDisplayOptions(nullptr);
  EXPECT_EQ(shown, "0.051");
}

// Unlike DISPLAY, this dialog lets the focus leave a bad field and closes on OK without a beep.
// The bad entry is dropped and the old value is written: 3 leaves the page step at 50, and x
// leaves the scroll step at 5.
TEST_P(DisplayDialogTest, PanZoomKeepsBadFieldsSilentlyAndHoldsTheBorder) {
  std::string shownPage;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    shownPage = Text(c.dialog, kPanPageField);
    TestTypeText(c.dialog, kPanPageField, "3");     // below 5: the old value stays, without a word
    TestTypeText(c.dialog, kZoomBorderField, "150");
    TestTypeText(c.dialog, kZoomLimitField, "900");
    TestTypeText(c.dialog, kPanScrollField, "x");
    TestPressButton(c.dialog, IDOK);
  });
  EXPECT_EQ(PanZoomDialog(nullptr), 1);
  // The number is padded with blanks on the right, and they are part of the field's text.
  EXPECT_EQ(shownPage, "50   ");
  EXPECT_EQ(Beeps(), 0);
  EXPECT_EQ(GetIntSetting(1600, 1207, -5, 0), 50);
  EXPECT_EQ(GetIntSetting(1600, 1208, -5, 0), 5);
  EXPECT_EQ(GetIntSetting(1600, 1213, -5, 0), 100);  // saved at most 100
  EXPECT_EQ(GetIntSetting(1600, 1209, -5, 0), 900);

  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    TestTypeText(c.dialog, kPanPageField, "60");
    TestPressButton(c.dialog, IDCANCEL);
  });
  // Cancel returns 2 here, not the 0 that DISPLAY gives, and the typed 60 reaches neither the
  // store nor the old value of 50.
  EXPECT_EQ(PanZoomDialog(nullptr), 2);
  EXPECT_EQ(GetIntSetting(1600, 1207, -5, 0), 50);
}

// ---- SET_COLORS ----

void SelectSlots(HWND dlg, std::initializer_list<int> slots) {
  // An index of -1 addresses every item, which clears what was selected before.
  SendDlgItemMessage(dlg, kColorsList, LB_SETSEL, FALSE, -1);
  for (int i : slots) SendDlgItemMessage(dlg, kColorsList, LB_SETSEL, TRUE, i);
  // The user's clicks in the list: the dialog hears of the new selection.
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(kColorsList, LBN_SELCHANGE),
              reinterpret_cast<LPARAM>(GetDlgItem(dlg, kColorsList)));
}

TEST_P(DisplayDialogTest, ColorsGivesTheSwatchToEverySelectedSlot) {
  std::vector<std::string> names;
  int selectedAtStart = -1;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    HWND list = GetDlgItem(c.dialog, kColorsList);
    for (int i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[64] = "";
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      names.push_back(text);
    }
    // Packs two answers into one number: the count of selected items times ten, plus 1 if the
    // first item is selected. One item, the first, gives 11.
    selectedAtStart = static_cast<int>(SendMessage(list, LB_GETSELCOUNT, 0, 0)) * 10 +
                      static_cast<int>(SendMessage(list, LB_GETSEL, 0, 0));
    SelectSlots(c.dialog, {3, 7, 13});
    TestPressButton(c.dialog, kColorsSwatchFirst + 2);
    TestPressButton(c.dialog, IDOK);
  });
  static int repaints = 0;
  // The static outlives the run with the first store, so it is cleared before it is counted again.
  repaints = 0;
  gSettingsLinks.repaintMdiChildren = [] { ++repaints; };
  EXPECT_EQ(ColorsDialog(nullptr), 1);
  EXPECT_EQ(repaints, 1);  // the windows show the new colours
  ASSERT_EQ(names.size(), 14u);
  EXPECT_EQ(names[0], "Report Background");
  EXPECT_EQ(names[13], "Selected Operation");
  EXPECT_EQ(selectedAtStart, 11);  // one selected: the first
  for (int i = 0; i < kColorSlotCount; ++i) {
    bool red = i == 3 || i == 7 || i == 13;
    // Slots outside the selection must still hold their defaults, so a swatch applied too widely
    // shows up here with its index.
    EXPECT_EQ(ColorSlots[i], red ? 0x020000FFu : kDefaultColors[i]) << i;
  }
  EXPECT_EQ(Written(1605, kColourKeys), std::vector<std::uint32_t>(kColourKeys));
  EXPECT_EQ(GetIntSetting(1605, 3507, -5, 0), 0x020000FF);
}

TEST_P(DisplayDialogTest, ColorsRestoreThenCancelChangesNothingAndAnUnchangedOkStillWrites) {
  // Differs from the default as well, so a Restore that wrote through to the slots before Cancel
  // would be noticed.
  ColorSlots[4] = 0x02123456;  // not in the palette
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    TestPressButton(c.dialog, kColorsRestore);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(ColorsDialog(nullptr), 2);
  EXPECT_EQ(ColorSlots[4], 0x02123456u);
  EXPECT_TRUE(Written(1605, kColourKeys).empty());

  // Confirmed untouched, the colour outside the palette becomes swatch 0: a change.
  ScriptDialogButtons({IDOK});
  // With the hook gone, the scripted OK is the only input and the dialog is confirmed untouched.
  SetDialogHook(nullptr, nullptr);
  EXPECT_EQ(ColorsDialog(nullptr), 1);
  EXPECT_EQ(ColorSlots[4], 0x02FFFFFFu);
  ScriptDialogButtons({IDOK});
  // The slot now holds a palette colour, so this OK finds no difference and returns 2, the same as
  // Cancel.
  EXPECT_EQ(ColorsDialog(nullptr), 2);
  EXPECT_EQ(Written(1605, kColourKeys), std::vector<std::uint32_t>(kColourKeys));
}

// The swatches as drawn: the current one outlined three pixels wide, the others one; the one
// with the keyboard focus carries an inverted focus frame inside its border.
TEST_P(DisplayDialogTest, SwatchesShowTheCurrentOneAndTheFocus) {
  TestPixels current, other, focused;
  PlayDialog([&](const DialogCall& c) {
    if (c.round != 0) return;
    // Slot 2 makes the white swatch the current one, so the grey one beside it serves as the plain
    // swatch.
    SelectSlots(c.dialog, {2});  // part background: white, swatch 0
    HWND white = GetDlgItem(c.dialog, kColorsSwatchFirst), grey = GetDlgItem(c.dialog, kColorsSwatchFirst + 1);
    // Painting is normally put off until the queue is empty. UpdateWindow forces it now, so that
    // the surface read below is up to date; the grey swatch needs it again after the focus moves.
    UpdateWindow(white);
    UpdateWindow(grey);
    TestReadWindowSurface(white, &current);
    TestReadWindowSurface(grey, &other);
    TestSetFocus(c.dialog, kColorsSwatchFirst + 1);
    UpdateWindow(grey);
    TestReadWindowSurface(grey, &focused);
    TestPressButton(c.dialog, IDCANCEL);
  });
  EXPECT_EQ(ColorsDialog(nullptr), 2);
  // The checks below read columns up to 6, so the swatch must be wide enough for them to fall in
  // its left part.
  ASSERT_GT(current.width, 12);
  ASSERT_GT(current.height, 12);
  // Halfway down, the row crosses the left border only and stays clear of the top and bottom ones.
  const int y = current.height / 2;
  const COLORREF text = GetSysColor(COLOR_BTNTEXT), face = GetSysColor(COLOR_BTNFACE);
  // Left edge, pixel by pixel: the face band, then the outline, then the fill.
  EXPECT_EQ(current.At(0, y), face);
  EXPECT_EQ(current.At(3, y), text);
  EXPECT_EQ(current.At(4, y), text);  // three wide
  // The surface gives plain colours, without the palette flag that the slots carry in the high
  // byte.
  EXPECT_EQ(current.At(6, y), 0x00FFFFFFu);
  EXPECT_EQ(other.At(3, y), text);
  EXPECT_EQ(other.At(4, y), 0x00C0C0C0u);  // one wide: the fill follows
  EXPECT_EQ(other.At(1, y), face);
  EXPECT_NE(focused.At(1, y), face);  // the focus frame
  EXPECT_EQ(focused.At(0, y), face);
  EXPECT_EQ(focused.At(4, y), 0x00C0C0C0u);
}

}  // namespace
