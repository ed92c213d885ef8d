// Checking an opened part against the fabricator: deleted operations for missing machines and
// tool types, sizes matched by value, the substitution asked once per missing size, and the
// sample parts opening against the default shop without a word.
#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/fab_validate.h"
#include "document/fabricator.h"
#include "part_fixture.h"
#include "platform/dialog.h"
#include "platform/ui_test_hooks.h"

namespace {

using parttest::gLinkLog;
using parttest::PartFileTest;

// A shop text and a part text are written to files, loaded, and then validated against each other,
// and the tests look at the messages, the operations left, the tools left and the stock's
// out-of-date flag. The shop has to be loaded and the part read before validation, since
// validation compares those two global states. Message boxes and dialogs are answered by hooks, so
// no test waits for a user. Most cases use this shop, which has a punch and a brake but no drill,
// and whose sizes are whole numbers: "0.250 dia" is stored as 2500.
const char kShop[] = R"(
fabricator name "Small Shop"
machine "Punch" kind 0x3000 class 0
tool "Round punch" code 20300 dims 1
size "0.250 dia" 2500
size "0.500 dia" 5000
tool "Square punch" code 20301 pattern 3 outline 1 dims 2
size "0.500 sq" 5000 5000
machine "Brake" kind 0x2000 class 0
tool "Angle brake" code 20400 pattern 2 outline 1 dims 2
size "0.062 R" 1250 5000
stock
material "Aluminum" alloy "5052-H32" props 33000 0 0 28000 10200 0 0 970 0 3300 250 2
entry 500 96 48 150 "Flat Sheet"
)";

// OpenPart puts this ahead of the operations text, so each test writes only its tools and
// operations. The header comes first because the stock record is read by the version the header
// gives.
const char kStock[] =
    "header version 3\n"
    "stock thickness 0.05 length 10 width 8 material \"Aluminum\" alloy \"5052-H32\" props 33000 0 0 28000 10200 0 0 "
    "970 0 3300 250 2 count 1 entry 500 96 48 150 \"Flat Sheet\"\n";

// Adds shop and part loading to the part fixture. Dialog state is reset on both sides of a test,
// so a hook or record of one test can't reach the next.
class ValidateTest : public PartFileTest {
 protected:
  void SetUp() override {
    PartFileTest::SetUp();
    ResetDialogsForTest();
  }
  void TearDown() override {
    ResetDialogsForTest();
    PartFileTest::TearDown();
  }
  // The ASSERT macros return from the function they stand in, which is why this returns void; a
  // failure here ends the helper but not the test that called it.
  void OpenShop(const std::string& text) {
    std::string shop = fabtest::WriteShop(text, "shop.fab");
    ASSERT_FALSE(shop.empty());
    UseFabricator(shop);
    ASSERT_EQ(LoadFabricator(), 1);
  }
  void OpenPart(const std::string& ops) {
    std::string path = WritePart(std::string(kStock) + ops, "part.qxo");
    ASSERT_FALSE(path.empty());
    ASSERT_EQ(ReadOperationsFile(path.c_str()), 1);
    // The reset comes after the read, so Messages() holds only what validation says. The hook then
    // answers each box with 0.
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  }
  // Ids come in list order, so a comparison checks the order of the survivors as well as which
  // they are. A null list gives an empty vector.
  static std::vector<std::uint32_t> OperationIds() {
    std::vector<std::uint32_t> ids;
    for (ListNode* n = OperationList ? ListHead(OperationList) : nullptr; n; n = NodeNext(n))
      ids.push_back(OperationOf(n)->operationId);
    return ids;
  }
};

// The shop has only a brake. Operations are numbered from 20000 in file order, so the two punch
// operations are 20000 and 20001, the bend is 20002 and the drilled hole is 20003; only 20002 is
// left. Two punch operations still give one message, because a missing machine is reported by
// kind.
TEST_F(ValidateTest, MissingMachineDeletesItsOperationsWithOneMessage) {
  OpenShop(R"(
fabricator name "Brake Shop"
machine "Brake" kind 0x2000 class 0
tool "Angle brake" code 20400 pattern 2 outline 1 dims 2
size "0.062 R" 1250 5000
)");
  OpenPart(R"(
tool id 1 code 20300 type "Round punch" dims 1 size "0.250 dia" values 2500
op start 1 1 0.05
op start 2 1 0.05
tool id 2 code 20400 type "Angle brake" pattern 2 outline 1 dims 2 size "0.062 R" values 1250 5000
op start 5 -1 0.05 end 5 9 0 endref 0 0 0 5 9 0
tool id 3 code 20202 type "Drill" dims 1 size "#7" values 2010
op start 3 3 0.05
)");
  ASSERT_EQ(ToolCount(), 3);
  EXPECT_NE(ValidateOperationsAgainstFabricator(), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Brake Shop does not have a punch press machine.\nAll punch press operations will be deleted.",
                            "Brake Shop does not have a drill press machine.\nAll drill press operations will be deleted.",
                        }));
  EXPECT_EQ(MessageBoxLog()[0].caption, "Varenlok");
  EXPECT_EQ(OperationIds(), (std::vector<std::uint32_t>{20002}));
  EXPECT_EQ(ToolCount(), 1) << "tools no operation uses are gone";
  EXPECT_EQ(static_cast<ToolRecord*>(ListFirstData(ToolList))->id, 2u);
  // Deleting operations changes the shape of the part, so the stock model has to be marked for
  // rebuilding.
  EXPECT_NE(gStock.flags & StockModelOutOfDate, 0u);
}

// The punch machine exists here but code 20302 does not. Tools 1 and 2 share that code with
// different sizes, and one message covers both. The type is padded with spaces in the file, and
// the message shows it without them.
TEST_F(ValidateTest, MissingToolTypeIsReportedOncePerCode) {
  OpenShop(kShop);
  OpenPart(R"(
tool id 1 code 20302 type "Oval punch     " pattern 2 outline 2 dims 2 size "x" values 2500 5000
op start 1 1 0.05
tool id 2 code 20302 type "Oval punch     " pattern 2 outline 2 dims 2 size "y" values 3750 7500
op start 2 1 0.05
tool id 3 code 20300 type "Round punch" dims 1 size "0.250 dia" values 2500
op start 3 1 0.05
)");
  EXPECT_NE(ValidateOperationsAgainstFabricator(), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            "Small Shop does not stock a Oval punch.\nAll Oval punch operations will be deleted.",
                        }));
  EXPECT_EQ(OperationIds(), (std::vector<std::uint32_t>{20002}));
  EXPECT_EQ(ToolCount(), 1);
}

// The name "half inch" matches nothing in the shop, but the two dimensions 5000 and 5000 match
// "0.500 sq". The third value, 777, lies beyond the tool's two dimensions and takes no part in the
// match.
TEST_F(ValidateTest, SizeFoundByValueTakesTheFabricatorsName) {
  OpenShop(kShop);
  OpenPart(R"(
tool id 1 code 20301 type "Square punch" pattern 3 outline 1 dims 2 size "half inch" values 5000 5000 777
op start 1 1 0.05
)");
  // Renaming a size alters no geometry, so validation reports no change and the stock model stays
  // current.
  EXPECT_EQ(ValidateOperationsAgainstFabricator(), 0);
  EXPECT_TRUE(Messages().empty());
  auto* tool = static_cast<ToolRecord*>(ListFirstData(ToolList));
  EXPECT_STREQ(tool->size.name, "0.500 sq");
  EXPECT_EQ(tool->size.sizes[2], 777) << "nothing else changes";
  EXPECT_EQ(gStock.flags & StockModelOutOfDate, 0u);
}

// Plays the user in SUB_QUERY and SUB_TOOL: the query's buttons in turn (0 closes it), and in
// SUB_TOOL the size to choose (-1 presses Cancel).
struct QueryLog {
  // Indexed by the dialog's round: {1, 3} presses button 1 in the first round and button 3 when
  // the query comes round again.
  std::vector<int> queryButtons;
  int sizeItem = 1;
  int queries = 0, sizeDialogs = 0;
  std::string text, typeShown, sizeShown;
  std::vector<std::string> sizesOffered;
};

// The hook is called once a round for each dialog. Round 0 is where a dialog is counted and its
// text read, so a query that returns after a cancelled size choice still counts as one.
void PlayUser(const DialogCall& call, void* context) {
  auto* log = static_cast<QueryLog*>(context);
  std::string name = call.name;
  if (name == "SUB_QUERY") {
    if (call.round == 0) {
      ++log->queries;
      char text[200] = "";
      GetDlgItemText(call.dialog, 1004, text, sizeof text);
      log->text = text;
    }
    // With no button left for this round nothing is pressed; the check also keeps the index below
    // inside the vector.
    if (static_cast<std::size_t>(call.round) >= log->queryButtons.size()) return;
    int button = log->queryButtons[call.round];
    if (button == 0) TestCloseWindow(call.dialog);
    else TestPressButton(call.dialog, button);
  } else if (name == "SUB_TOOL" && call.round == 0) {
    ++log->sizeDialogs;
    char text[64] = "";
    GetDlgItemText(call.dialog, 1175, text, sizeof text);
    log->typeShown = text;
    GetDlgItemText(call.dialog, 1174, text, sizeof text);
    log->sizeShown = text;
    LRESULT n = SendDlgItemMessage(call.dialog, 1173, CB_GETCOUNT, 0, 0);
    // The same buffer is refilled for each entry, which works because push_back makes a string of
    // it first.
    for (LRESULT i = 0; i < n; ++i) {
      SendDlgItemMessage(call.dialog, 1173, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      log->sizesOffered.push_back(text);
    }
    if (log->sizeItem < 0) {
      TestPressButton(call.dialog, IDCANCEL);
    } else {
      // The item is a zero-based position in the combo box: item 1 of {"0.250 dia", "0.500 dia"}
      // is the second, whose value is 5000.
      TestChooseItem(call.dialog, 1173, log->sizeItem);
      TestPressButton(call.dialog, IDOK);
    }
  }
}

// Tools 1 and 2 differ in name and rotation but share code 20300 and the value 3750, so they are
// one missing size and one question. The answer reaches operations 20000 to 20002; 20003 uses a
// stocked size and survives each case.
TEST_F(ValidateTest, MissingSizeIsAskedOnceAndTheDecisionAppliesToAll) {
  const char* part = R"(
tool id 1 code 20300 type "Round punch" dims 1 size "0.375 dia" values 3750
op start 1 1 0.05
tool id 2 code 20300 type "Round punch" dims 1 rotation 30 size "3/8" values 3750
op start 2 1 0.05
op start 3 1 0.05
tool id 3 code 20300 type "Round punch" dims 1 size "0.250 dia" values 2500
op start 4 1 0.05
)";
  struct Case {
    const char* name;
    std::vector<int> buttons;
    int sizeItem;
    int changed;
    std::vector<std::uint32_t> left;
    // The first dimension expected on the operations that used the missing size. Zero means they
    // were deleted, and the check is skipped.
    std::int32_t size;
    int sizeDialogs;
  } cases[] = {
      {"use anyway", {2}, 1, 0, {20000, 20001, 20002, 20003}, 3750, 0},
      {"closed: use anyway", {0}, 1, 0, {20000, 20001, 20002, 20003}, 3750, 0},
      {"delete", {3}, 1, 1, {20003}, 0, 0},
      {"substitute", {1}, 1, 1, {20000, 20001, 20002, 20003}, 5000, 1},
      {"substitute cancelled, then delete", {1, 3}, -1, 1, {20003}, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole loop, so each case has to clear the document, fabricator and
    // dialogs itself. Otherwise a size replaced or deleted in one case would carry over to the
    // next.
    parttest::ClearDocument();
    ResetFabricatorState();
    ResetDialogsForTest();
    OpenShop(kShop);
    OpenPart(part);
    QueryLog log;
    log.queryButtons = c.buttons;
    log.sizeItem = c.sizeItem;
    SetDialogHook(PlayUser, &log);
    // Only zero or nonzero is compared, as the result's exact value is no part of what is tested.
    EXPECT_EQ(ValidateOperationsAgainstFabricator() != 0, c.changed != 0);
    EXPECT_EQ(log.queries, 1);
    // The question names the size as the first tool has it, "0.375 dia", and not the "3/8" of the
    // second.
    EXPECT_EQ(log.text, "Small Shop does not stock the tool, Round punch 0.375 dia.");
    EXPECT_EQ(log.sizeDialogs, c.sizeDialogs);
    if (c.sizeDialogs) {
      EXPECT_EQ(log.typeShown, "Round punch");
      EXPECT_EQ(log.sizeShown, "0.375 dia");
      EXPECT_EQ(log.sizesOffered, (std::vector<std::string>{"0.250 dia", "0.500 dia"}));
    }
    EXPECT_EQ(OperationIds(), c.left);
    EXPECT_TRUE(Messages().empty());
    if (c.size) {
      for (ListNode* n = ListHead(OperationList); n; n = NodeNext(n)) {
        // Operation 20003 keeps its own 2500, so it is left out of the comparison.
        if (OperationOf(n)->operationId != 20003) {
          EXPECT_EQ(OperationOf(n)->tool->size.sizes[0], c.size);
        }
      }
    }
    EXPECT_EQ((gStock.flags & StockModelOutOfDate) != 0, c.changed != 0);
  }
}

// Kind 0x5000 is unknown to the program, which differs from a known machine the shop lacks: the
// message comes once for each operation, nothing is deleted and the result is 0.
TEST_F(ValidateTest, UnknownMachineKindIsReportedForEveryOperationAndKept) {
  OpenShop(kShop);
  OpenPart(R"(
tool id 1 code 20300 kind 0x5000 type "Round punch" dims 1 size "0.250 dia" values 2500
op start 1 1 0.05
op start 2 1 0.05
)");
  EXPECT_EQ(ValidateOperationsAgainstFabricator(), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Machine type 0x5000 not found.", "Machine type 0x5000 not found."}));
  EXPECT_EQ(OperationIds().size(), 2u);
}

// With an empty vendor setting the load still succeeds, but with no machines and no name. The
// messages therefore begin with a space where the name would stand.
TEST_F(ValidateTest, NoFabricatorChosenDeletesEveryMachinedOperation) {
  SetVendor("");
  ReadVendorSetting();
  ASSERT_EQ(LoadFabricator(), 1);
  OpenPart(R"(
tool id 1 code 20300 type "Round punch" dims 1 size "0.250 dia" values 2500
op start 1 1 0.05
tool id 2 code 20400 type "Angle brake" pattern 2 outline 1 dims 2 size "0.062 R" values 1250 5000
op start 5 -1 0.05 end 5 9 0 endref 0 0 0 5 9 0
)");
  EXPECT_NE(ValidateOperationsAgainstFabricator(), 0);
  EXPECT_EQ(Messages(), (std::vector<std::string>{
                            " does not have a punch press machine.\nAll punch press operations will be deleted.",
                            " does not have a brake press machine.\nAll brake press operations will be deleted.",
                        }));
  EXPECT_EQ(OperationCount(), 0);
  EXPECT_EQ(ToolCount(), 0);
}

TEST_F(ValidateTest, MissingFabricatorFileWarnsOnceAndDeletesNothing) {
  OpenShop(kShop);
  OpenPart("tool id 1 code 20300 type \"Round punch\" dims 1 size \"0.250 dia\" values 2500\nop start 1 1 0.05\n");
  // The setting is changed only after the shop and part are loaded, so it is validation that meets
  // the missing file. It must not take an unreadable shop for one without machines, which would
  // delete the operation.
  UseFabricator(fixtures::TempPath("gone.fab"));
  EXPECT_EQ(ValidateOperationsAgainstFabricator(), 0);
  ASSERT_EQ(Messages().size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves out the path that follows it.
  EXPECT_EQ(Messages()[0].rfind("Cannot find the Fabricator: \n", 0), 0u);
  EXPECT_EQ(OperationCount(), 1);
}

TEST_F(ValidateTest, RecheckStockTakesTheLibrarysSubstitute) {
  OpenShop(kShop);
  OpenPart("");
  gLinkLog = parttest::LinkLog{};
  gLinkLog.checkResult = 1;
  // The substitute starts as a copy of the present stock, so the thickness set next is the only
  // difference.
  gLinkLog.substitute = gStock;
  gLinkLog.substitute.thickness = 0.08;
  EXPECT_EQ(ValidateLoadedPart(), 1);
  EXPECT_EQ(gStock.thickness, 0.08);
  EXPECT_NE(gStock.flags & StockModelOutOfDate, 0u);
  // The order matters: the old library is freed before the part's own is loaded, and the section
  // check needs that library. The pane is described last, so it shows the substituted thickness.
  EXPECT_EQ(gLinkLog.calls, (std::vector<std::string>{"free", "load 20001",
                                                       "check " + std::to_string(gFab.stockSectionOffset), "describe"}))
      << "the library of the part stays loaded";
  EXPECT_EQ(gLinkLog.panes[1].substr(0, 6), "0.0800");
  // Clearing the flags takes away StockSpecified too, and with it the reason to check.
  gStock.flags = 0;
  EXPECT_EQ(ValidateLoadedPart(), 0) << "nothing to check without a chosen stock";
}

TEST_F(ValidateTest, SamplePartsOpenAgainstTheDefaultShopWithoutAWord) {
  std::string data = std::string(VL_BINARY_DIR) + "/bin/data";
  UseFabricator(data + "/default-shop.fab", "Varenlok Sample Sheet Metal");
  ASSERT_EQ(LoadFabricator(), 1);
  std::vector<std::string> samples;
  if (DIR* d = opendir((data + "/samples").c_str())) {
    while (dirent* e = readdir(d))
      if (std::strstr(e->d_name, ".qxo")) samples.push_back(data + "/samples/" + e->d_name);
    closedir(d);
  }
  // Without this floor a missing or empty directory would leave the loop below nothing to do, and
  // the test would pass.
  ASSERT_GE(samples.size(), 3u);
  for (const std::string& sample : samples) {
    SCOPED_TRACE(sample);
    parttest::ClearDocument();
    ASSERT_EQ(ReadOperationsFile(sample.c_str()), 1);
    // Counted before validation, so the comparison after it shows that no operation was deleted.
    int ops = OperationCount();
    EXPECT_GT(ops, 0);
    EXPECT_EQ(ValidateLoadedPart(), 0);
    EXPECT_EQ(OperationCount(), ops);
    EXPECT_TRUE(Messages().empty());
  }
}

}  // namespace
