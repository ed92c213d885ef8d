// Operation Properties played by script on working copies of a punch and a brake: the rotation
// (kept when left as shown, reduced, checked), the bend angle (too small, reversed, hem), the bend
// compensation (K factor bounded alike at the field and at OK, kept rounded, the stock's default).
#include <cmath>

#include "dialog_play.h"
#include "fab_fixture.h"
#include "document/op_dialogs.h"
#include "ui_fixture.h"

namespace {

class PropertiesDialog : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    punch_ = AddPunch(1, 1);
    brake_ = AddBrake(5);
    gDocumentLinks.setDocumentSaved = [](int saved) { marks.push_back(saved); };
    marks.clear();
  }
  void TearDown() override {
    ForgetDialogScripts();
    DocumentUi::TearDown();
  }
  // Working copies as Modify Operation hands them over.
  struct Working {
    PlacementRecord placement;
    ToolRecord tool;
    double brake[3];
    PropertiesBlock block;
  };
  static void Take(ListNode* n, Working* w) {
    OperationRecord* op = Op(n);
    w->placement = *op->placement;
    w->tool = *op->tool;
    std::memcpy(w->brake, OperationExtra(op), op->extraSize >= kBrakeExtraSize ? sizeof w->brake : 0);
    w->block = {};
    w->block.tool = &w->tool;
    w->block.op = op;
    w->block.placement = &w->placement;
    w->block.brakeData = op->extraSize >= kBrakeExtraSize ? w->brake : nullptr;
  }
  static std::vector<int> marks;
  ListNode *punch_, *brake_;
};
std::vector<int> PropertiesDialog::marks;

TEST_F(PropertiesDialog, ARotationLeftAsShownIsKeptExactlyAndMarksNothing) {
  Op(punch_)->placement->rotation = 100.0 / 3.0;
  Working w;
  Take(punch_, &w);
  std::string shown;
  bool swap = true, angle = true;
  PlayDialog("Modify_Parms", [&](HWND dlg) {
    shown = Trimmed(dlg, kParmRotation);
    swap = ItemEnabled(dlg, kParmSwap);
    angle = ItemEnabled(dlg, kParmAngle);
    TestSetFocus(dlg, kParmRotation);
    TestSetFocus(dlg, kParmSwap);  // leaving the field untouched
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Parms(&w.block), 0);
  EXPECT_EQ(shown, "33.33");
  EXPECT_FALSE(swap);   // start and end differ only in height
  EXPECT_FALSE(angle);  // not a brake
  EXPECT_EQ(w.placement.rotation, 100.0 / 3.0);
  EXPECT_EQ(w.block.pointsChanged, 0u);
  EXPECT_TRUE(marks.empty());
}

TEST_F(PropertiesDialog, RotationsAreCheckedReducedAndApplied) {
  Working w;
  Take(punch_, &w);
  int beeps = 0, focusAfterBad = 0;
  PlayDialog("Modify_Parms", [&](HWND dlg) {
    TestTypeText(dlg, kParmRotation, "4x5");
    TestSetFocus(dlg, kParmSize);
    focusAfterBad = FocusedId();
    beeps = BeepCount();
    TestTypeText(dlg, kParmRotation, "4x5");
    TestPressButton(dlg, IDOK);  // checked again: the dialog stays
    beeps = BeepCount() - beeps;
    TestTypeText(dlg, kParmRotation, "270");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Parms(&w.block), 1);
  EXPECT_EQ(focusAfterBad, kParmRotation);
  EXPECT_EQ(beeps, 1);
  EXPECT_DOUBLE_EQ(w.placement.rotation, -90.0);
  EXPECT_EQ(w.block.pointsChanged, 1u);
  EXPECT_EQ(marks, std::vector<int>{0});
  EXPECT_EQ(Op(punch_)->placement->rotation, 0.0);  // only the working copy
}

TEST_F(PropertiesDialog, BendAnglesBelowFiveDegreesAreIgnoredNegativeOnesReverseAndHemIsHalfATurn) {
  struct Case {
    const char* typed;  // null: press Hem
    int result;
    double length;      // of the direction afterwards
    double z;           // its sign
    bool reversed;
  } cases[] = {{"3", 0, 1.0, -1.0, false}, {"-90", 1, 1.0, 1.0, true}, {"45", 1, 0.5, -1.0, false},
               {nullptr, 1, 2.0, -1.0, false}};
  for (const Case& k : cases) {
    Working w;
    Take(brake_, &w);
    std::string angle;
    bool hemEnabled = false;
    PlayDialog("Modify_Parms", [&](HWND dlg) {
      angle = Trimmed(dlg, kParmAngle);
      hemEnabled = ItemEnabled(dlg, kParmHem);
      if (k.typed) TestTypeText(dlg, kParmAngle, k.typed);
      else TestPressButton(dlg, kParmHem);
      TestPressButton(dlg, IDOK);
    });
    EXPECT_EQ(Modify_Parms(&w.block), k.result) << (k.typed ? k.typed : "hem");
    EXPECT_EQ(angle, "90.00");
    EXPECT_TRUE(hemEnabled);
    EXPECT_NEAR(VecLength(&w.placement.direction), k.length, 1e-12) << (k.typed ? k.typed : "hem");
    EXPECT_EQ(w.placement.direction.z > 0 ? 1.0 : -1.0, k.z);
    EXPECT_EQ(w.block.reversed != 0, k.reversed);
  }
}

TEST_F(PropertiesDialog, TheKFactorIsBoundedAlikeAtTheFieldAndAtOkAndKeptRounded) {
  Working w;
  Take(brake_, &w);
  std::string k;
  bool defaultChecked = false, kEnabled = true;
  int focusAfterField = 0, beepsAtField = 0, beepsAtOk = 0;
  PlayDialog("Modify_Parms", [&](HWND dlg) {
    k = Trimmed(dlg, kParmK);
    defaultChecked = ItemChecked(dlg, kParmDefault);
    kEnabled = ItemEnabled(dlg, kParmK);
    TestPressButton(dlg, kParmDefault);  // own compensation
    TestTypeText(dlg, kParmK, "0");
    TestSetFocus(dlg, kParmAllowance);
    focusAfterField = FocusedId();
    beepsAtField = BeepCount();
    TestTypeText(dlg, kParmK, "0");
    TestPressButton(dlg, IDOK);  // straight to OK: refused as well
    beepsAtOk = BeepCount() - beepsAtField;
    TestTypeText(dlg, kParmK, "0.57");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Parms(&w.block), 1);
  EXPECT_EQ(k, "0.4000");  // the stock's default, 4000
  EXPECT_TRUE(defaultChecked);
  EXPECT_FALSE(kEnabled);
  EXPECT_EQ(focusAfterField, kParmK);
  EXPECT_EQ(beepsAtField, 1);
  EXPECT_EQ(beepsAtOk, 1);
  EXPECT_EQ(w.placement.kFactor, 5700u);  // 0.57 x 10000 would truncate to 5699
  EXPECT_EQ(w.block.brakeDataChanged, 1u);

  Take(brake_, &w);
  w.placement.kFactor = 5000;
  PlayDialog("Modify_Parms", [&](HWND dlg) {
    k = Trimmed(dlg, kParmK);
    TestPressButton(dlg, kParmDefault);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Parms(&w.block), 1);
  EXPECT_EQ(k, "0.5000");
  EXPECT_EQ(w.placement.kFactor, 0u);
}

TEST_F(PropertiesDialog, DeductionAndAllowanceMustLieBetweenTheCalculatorsBounds) {
  Working w;
  Take(brake_, &w);
  // Thickness 0.06, radius 0 (the brake's data are empty), 90 degrees: the allowance lies between
  // the arcs 0 and 0.06 x pi/2 = 0.0942; the deduction between (2 - pi/2) x 0.06 = 0.0258 and 0.12.
  struct Case {
    int id;
    const char* text;
    bool accepted;
  } cases[] = {{kParmAllowance, "0.05", true}, {kParmAllowance, "0.1", false}, {kParmDeduction, "0.1", true},
               {kParmDeduction, "0.02", false}};
  std::vector<bool> accepted;
  double kAfterAllowance = 0;
  PlayDialog("Modify_Parms", [&](HWND dlg) {
    TestPressButton(dlg, kParmDefault);
    for (const Case& c : cases) {
      const int before = BeepCount();
      const std::string was = ItemText(dlg, c.id);
      TestTypeText(dlg, c.id, c.text);
      TestSetFocus(dlg, kParmRotation);
      accepted.push_back(BeepCount() == before && FocusedId() == kParmRotation);
      if (c.id == kParmAllowance && c.accepted) kAfterAllowance = std::atof(ItemText(dlg, kParmK).c_str());
      if (!c.accepted) TestTypeText(dlg, c.id, was.c_str());  // as it was shown
    }
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(Modify_Parms(&w.block), 0);
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(accepted[i], cases[i].accepted) << i;
  // BA = (K T + R) A: K = 0.05 / (pi/2) / 0.06 = 0.5305.
  EXPECT_NEAR(kAfterAllowance, 0.05 / (M_PI / 2) / 0.06, 5e-5);
}

// The size list is the fabricator's list of the tool's type; a brake's inside radius follows the
// chosen size (half its first size), and OK reads the size into the working tool.
TEST_F(PropertiesDialog, TheSizeListIsTheToolTypesAndAChosenSizeBecomesTheTools) {
  SetSettingsDirectory(fixtures::TempDirectory().c_str());
  ResetSettingsStoreForTest();
  const std::string path = fabtest::WriteShop(R"(
fabricator name "Sizes"
machine "Brake" kind 0x2000 class 0
tool "Angle brake" code 20400 pattern 2 outline 1 dims 2
size "small" 625 3750
size "the brake's" 1250 5000
size "large" 2500 10000
stock
)", "sizes.fab");
  ASSERT_FALSE(path.empty());
  std::size_t slash = path.rfind('/');
  PutStrSetting(kSectionDirectories, kKeyFabricator, path.substr(0, slash).c_str());
  LoadDirectories();
  std::string vendor = "Sizes";
  vendor.resize(32, ' ');
  PutStrSetting(kSectionVendors, 1505, (vendor + path.substr(slash + 1)).c_str());
  ReadVendorSetting();
  ASSERT_EQ(LoadFabricator(), 1);
  ASSERT_EQ(LoadFabTools(MachineBrake), 1);

  Working w;
  Take(brake_, &w);
  int count = 0, selected = -1;
  std::string allowanceBefore, allowanceAfter;
  PlayDialog("Modify_Parms", [&](HWND dlg) {
    count = static_cast<int>(SendDlgItemMessage(dlg, kParmSize, CB_GETCOUNT, 0, 0));
    selected = static_cast<int>(SendDlgItemMessage(dlg, kParmSize, CB_GETCURSEL, 0, 0));
    TestPressButton(dlg, kParmDefault);
    allowanceBefore = Trimmed(dlg, kParmAllowance);
    TestChooseItem(dlg, kParmSize, 2);
    allowanceAfter = Trimmed(dlg, kParmAllowance);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Parms(&w.block), 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(selected, 1);  // the tool's own size
  // R 0 (the brake's data are empty), then 0.125; T 0.06, K 0.4, 90 degrees: BA = (K T + R) pi/2.
  EXPECT_EQ(allowanceBefore, "0.0377");
  EXPECT_EQ(allowanceAfter, "0.2340");
  EXPECT_EQ(w.block.toolChanged, 1u);
  EXPECT_EQ(w.tool.size.sizes[0], 2500);
  EXPECT_EQ(w.tool.size.sizes[1], 10000);
  EXPECT_EQ(Op(brake_)->tool->size.sizes[0], 1250);  // only the working copy
  ResetFabricatorState();
  ResetSettingsStoreForTest();
  ResetDirectoriesForTest();
  SetSettingsDirectory(nullptr);
}

}  // namespace
