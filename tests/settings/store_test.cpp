// The settings store over both backends: the write-default protocol, what each store does with
// missing, -1, empty, mistyped and too-long values, names without case, sections emptied, the
// machine root; and the message boxes by string id.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/resource.h"
#include "settings_fixture.h"

namespace {

constexpr std::uint32_t kGridOn = 1603;     // "Grid On"
constexpr std::uint32_t kSpacing = 1604;    // "Grid Spacing"
constexpr std::uint32_t kUnitsKey = 1801;   // "Units"

TEST(ChooseSettingsStore, PicksTheRegistryOnLinuxUnlessTheEnvironmentAsks) {
  ResetSettingsStoreForTest();
  unsetenv("VARENLOK_SETTINGS");
  EXPECT_EQ(ChooseSettingsStore(), 1);
  setenv("VARENLOK_SETTINGS", "ini", 1);
  EXPECT_EQ(ChooseSettingsStore(), 0);
  unsetenv("VARENLOK_SETTINGS");
  EXPECT_EQ(ChooseSettingsStore(), 1);
  ResetSettingsStoreForTest();
}

class StoreTest : public SettingsStoreTest {};
INSTANTIATE_TEST_SUITE_P(BothStores, StoreTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini), StoreName);

TEST_P(StoreTest, AMissingIntegerIsMinusOneOrWithWriteDefaultTheStoredDefault) {
  EXPECT_EQ(registry_, Ini() ? 0 : 1);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 7, 0), -1);
  EXPECT_EQ(StoreText(), "");  // nothing written without the flag
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 7, 1), 7);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 9, 0), 7);  // created: read back as stored
  EXPECT_NE(StoreText().find("Grid On"), std::string::npos);
  EXPECT_NE(StoreText().find("display"), std::string::npos);
}

TEST_P(StoreTest, AStoredMinusOneIsMissingOnlyInTheIniStore) {
  ASSERT_EQ(PutIntSetting(kSectionDisplay, kGridOn, -1), 1);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 5, 1), Ini() ? 5 : -1);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 3, 0), Ini() ? 5 : -1);
}

TEST_P(StoreTest, AnIntegerReadOfTextFollowsEachStoresRule) {
  // INI values are text: their leading number counts. The registry reads by type, and a string
  // where an integer belongs counts as missing.
  struct Case {
    const char* text;
    std::int32_t ini;
    std::int32_t registry;
  } cases[] = {{"0.25", 0, -1}, {"abc", 0, -1}, {"12", 12, -1}, {"", -1, -1}};
  for (const Case& c : cases) {
    ASSERT_EQ(PutStrSetting(kSectionDisplay, kGridOn, c.text), 1);
    EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 4, 0), Ini() ? c.ini : c.registry) << c.text;
  }
  // With write-default the mistyped registry value is replaced by a proper integer.
  ASSERT_EQ(PutStrSetting(kSectionDisplay, kGridOn, "abc"), 1);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 4, 1), Ini() ? 0 : 4);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, kGridOn, 6, 0), Ini() ? 0 : 4);
}

TEST_P(StoreTest, MissingAndEmptyStrings) {
  char buffer[32];
  std::strcpy(buffer, "untouched");
  EXPECT_EQ(GetStrSetting(kSectionDisplay, kSpacing, "1.0", buffer, sizeof buffer, 0), 0u);
  EXPECT_STREQ(buffer, Ini() ? "" : "untouched");

  ASSERT_EQ(PutStrSetting(kSectionDisplay, kSpacing, ""), 1);
  std::strcpy(buffer, "untouched");
  std::uint32_t n = GetStrSetting(kSectionDisplay, kSpacing, "1.0", buffer, sizeof buffer, 0);
  EXPECT_EQ(n, Ini() ? 0u : 1u);  // the registry keeps the NUL of an empty string
  EXPECT_STREQ(buffer, "");
  // With write-default an empty INI value is missing and rewritten; the registry keeps it.
  n = GetStrSetting(kSectionDisplay, kSpacing, "1.0", buffer, sizeof buffer, 1);
  EXPECT_EQ(n, Ini() ? 3u : 1u);
  EXPECT_STREQ(buffer, Ini() ? "1.0" : "");
}

TEST_P(StoreTest, CountsAndCutting) {
  ASSERT_EQ(PutStrSetting(kSectionDisplay, kSpacing, "0.2500"), 1);
  char buffer[128];
  EXPECT_EQ(GetStrSetting(kSectionDisplay, kSpacing, "", buffer, sizeof buffer, 1), Ini() ? 6u : 7u);
  EXPECT_STREQ(buffer, "0.2500");

  std::string longText(200, 'z');
  ASSERT_EQ(PutStrSetting(kSectionDisplay, kSpacing, longText.c_str()), 1);
  char small[16];
  std::uint32_t n = GetStrSetting(kSectionDisplay, kSpacing, "1.0", small, sizeof small, 1);
  EXPECT_EQ(std::string(small), std::string(15, 'z'));
  EXPECT_EQ(n, Ini() ? 15u : 16u);
  // Cutting is no reason to replace the value by the default.
  EXPECT_EQ(Stored(kSectionDisplay, kSpacing), longText);
}

TEST_P(StoreTest, NamesMatchWithoutRegardToCase) {
  ASSERT_EQ(PutStrSettingByName(kSectionSessions, "File1", "/parts/a.qxo"), 1);
  char buffer[64];
  ASSERT_GT(GetStrSettingByName(kSectionSessions, "FILE1", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_STREQ(buffer, "/parts/a.qxo");
  ASSERT_EQ(PutStrSettingByName(kSectionSessions, "file1", "/parts/B.qxo"), 1);
  ASSERT_GT(GetStrSettingByName(kSectionSessions, "File1", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_STREQ(buffer, "/parts/B.qxo");  // file names keep their case
}

TEST_P(StoreTest, NumberedListsEndAtTheFirstMissingKeyAndASectionCanBeEmptied) {
  ASSERT_EQ(PutStrSettingByName(kSectionNotes, " 1", "first|line"), 1);
  ASSERT_EQ(PutStrSettingByName(kSectionNotes, " 2", "second"), 1);
  ASSERT_EQ(PutStrSettingByName(kSectionNotes, " 4", "after a gap"), 1);
  ASSERT_EQ(PutIntSetting(kSectionEnvironment, kUnitsKey, 1), 1);
  std::vector<std::string> notes;
  for (int i = 1;; ++i) {
    char key[16], buffer[64];
    std::snprintf(key, sizeof key, "%2u", static_cast<unsigned>(i));
    if (GetStrSettingByName(kSectionNotes, key, "", buffer, sizeof buffer, 0) == 0) break;
    notes.push_back(buffer);
  }
  EXPECT_EQ(notes, (std::vector<std::string>{"first|line", "second"}));

  ASSERT_EQ(PutStrSettingByName(kSectionNotes, nullptr, nullptr), 1);
  char buffer[64];
  EXPECT_EQ(GetStrSettingByName(kSectionNotes, " 1", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_EQ(GetStrSettingByName(kSectionNotes, " 4", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_EQ(GetIntSetting(kSectionEnvironment, kUnitsKey, 0, 0), 1);  // other sections stay
  // Emptying a section that was never written is no failure; a key alone needs a text.
  EXPECT_EQ(PutStrSettingByName(kSectionPosts, nullptr, nullptr), 1);
  EXPECT_EQ(PutStrSettingByName(kSectionPosts, nullptr, "x"), 0);
}

TEST_P(StoreTest, AnIdWithoutTextNeverReachesTheStore) {
  const std::uint32_t noText = 65000;
  EXPECT_EQ(GetIntSetting(noText, kGridOn, 3, 1), -1);
  EXPECT_EQ(GetIntSetting(kSectionDisplay, noText, 3, 1), -1);
  EXPECT_EQ(PutIntSetting(noText, kGridOn, 1), 0);
  EXPECT_EQ(PutStrSetting(kSectionDisplay, noText, "x"), 0);
  EXPECT_EQ(StoreText(), "");
}

class RegistryStoreTest : public SettingsStoreTest {};
INSTANTIATE_TEST_SUITE_P(Registry, RegistryStoreTest, ::testing::Values(StoreKind::Registry), StoreName);

TEST_P(RegistryStoreTest, TheStockListIsReadUnderTheMachineRootAndNeverWritten) {
  const std::string machine =
      "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\stock]\n\"Stock1\"=\"/opt/lib/libsheet.so\"\n"
      "\"Stock2\"=\"/opt/lib/libplate.so\"\n";
  WriteFile("machine.reg", machine);
  EXPECT_EQ(SetSettingsRoot(1), 0);
  char buffer[128] = "";
  EXPECT_EQ(GetStrSettingByName(kSectionStock, "Stock2", "", buffer, sizeof buffer, 0), 21u);
  EXPECT_STREQ(buffer, "/opt/lib/libplate.so");
  EXPECT_EQ(GetStrSettingByName(kSectionStock, "Stock3", "", buffer, sizeof buffer, 1), 0u);
  EXPECT_EQ(PutStrSettingByName(kSectionStock, "Stock3", "/tmp/evil.so"), 0);
  EXPECT_EQ(GetIntSetting(kSectionStock, kGridOn, 5, 1), -1);
  EXPECT_EQ(SetSettingsRoot(0), 1);
  // Back on the user's root: no stock list there, and the machine file is as it was.
  EXPECT_EQ(GetStrSettingByName(kSectionStock, "Stock1", "", buffer, sizeof buffer, 0), 0u);
  std::ifstream in(dir_ + "/machine.reg", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), machine);
}

TEST_P(RegistryStoreTest, ValuesKeepBlanksAndBytesExactly) {
  const char* text = " 0.5924 0.2694 0.1000 \xB0";
  ASSERT_EQ(PutStrSettingByName(kSectionSheet, "Size ", text), 1);
  char buffer[64];
  ASSERT_GT(GetStrSettingByName(kSectionSheet, "Size ", "", buffer, sizeof buffer, 0), 0u);
  EXPECT_STREQ(buffer, text);
  EXPECT_EQ(GetStrSettingByName(kSectionSheet, "Size", "", buffer, sizeof buffer, 0), 0u);
}

// The message boxes: texts and captions from the string table, the frame as owner.
class MessageBoxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::size_t count = 0;
    const ResourceString* program = ProgramStrings(&count);
    strings_.assign(program, program + count);
    longText_ = std::string(600, 'q');
    strings_.push_back({64001, "Operation tool record not found."});
    strings_.push_back({64002, longText_.c_str()});
    RegisterModuleStrings(nullptr, strings_.data(), strings_.size());
    ResetMessageBoxesForTest();
    // Answers in turn, and the owner of every box.
    SetMessageBoxHook(
        [](const MessageBoxCall& call, void* context) {
          auto* self = static_cast<MessageBoxesTest*>(context);
          self->owners_.push_back(call.owner);
          int answer = self->answers_.empty() ? 0 : self->answers_.front();
          if (!self->answers_.empty()) self->answers_.erase(self->answers_.begin());
          return answer;
        },
        this);
    answers_ = {IDOK, IDCANCEL, IDNO};
    gSettingsLinks.frameWindow = [] { return reinterpret_cast<HWND>(0x1234); };
  }
  void TearDown() override {
    gSettingsLinks = SettingsLinks{};
    ResetMessageBoxesForTest();
    ResetResourcesForTest();
  }
  std::vector<ResourceString> strings_;
  std::string longText_;
  std::vector<int> answers_;
  std::vector<HWND> owners_;
};

TEST_F(MessageBoxesTest, ErrorsAndQuestionsTakeTheirTextsById) {
  EXPECT_EQ(ShowErrorMessage(64001), 1);
  EXPECT_EQ(AskMessage(496, 64002, MB_OKCANCEL | MB_ICONEXCLAMATION | MB_DEFBUTTON2), IDCANCEL);
  EXPECT_EQ(AskMessage(0, 64001, MB_YESNO), IDNO);
  const auto& log = MessageBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "Operation tool record not found.");
  EXPECT_EQ(log[0].caption, "Varenlok");  // the program's title, string 1002 of its own table
  EXPECT_EQ(log[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(log[1].caption, "Warning");
  EXPECT_EQ(log[1].text, std::string(512, 'q'));  // at most 512 characters
  // The question icon replaces the caller's, and the buttons and default stay.
  EXPECT_EQ(log[1].type, MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
  EXPECT_EQ(log[2].caption, kDefaultMessageBoxCaption);
  EXPECT_EQ(log[2].type, MB_YESNO | MB_ICONQUESTION);
  ShowErrorMessage(64002);
  EXPECT_EQ(MessageBoxLog().back().text, std::string(256, 'q'));  // at most 256 characters
  for (HWND owner : owners_) EXPECT_EQ(owner, reinterpret_cast<HWND>(0x1234));
}

}  // namespace
