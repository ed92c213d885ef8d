// Colours, DXF layers and directories without their dialogs: palette lookup, the layer text in
// both directions, the Linux default directories, and the check that offers to create one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/msgbox.h"
#include "settings_fixture.h"

namespace {

// Exercises the colour, DXF layer and directory options directly, with no dialog open, over both
// kinds of store. The tests change the globals or the stored text, then save, reset and load
// again, so a value that survives must have passed through the store. Questions to the user are
// answered from a scripted list that has to be set before the call that asks, and the message box
// log shows what was asked.
class OptionsTest : public SettingsStoreTest {};
INSTANTIATE_TEST_SUITE_P(BothStores, OptionsTest, ::testing::Values(StoreKind::Registry, StoreKind::Ini), StoreName);

TEST_P(OptionsTest, ColoursOutsideThePaletteLoadAsStoredAndFindSwatchZero) {
  PutIntSetting(kSectionColors, 3507, 0x02123456);
  LoadColors();
  EXPECT_EQ(ColorSlots[kColorGrid], 0x02123456u);  // the drawing code takes it as it is
  EXPECT_EQ(PaletteIndexOf(0x02123456), 0);
  EXPECT_EQ(ColorSlots[kColorPrimaryReference], 0x020000FFu);
  // Each palette entry must find its own index, which also proves that the palette holds no colour
  // twice. Index 0 is ambiguous: it means the first swatch or a colour that is not in the palette.
  for (int i = 0; i < kPaletteSize; ++i) EXPECT_EQ(PaletteIndexOf(kColorPalette[i]), i);
  ColorSlots[kColorGrid] = kColorPalette[5];
  SaveColors();
  // Clears the slots so that the colour checked below can only come from the saved store.
  ResetColorsForTest();
  LoadColors();
  EXPECT_EQ(ColorSlots[kColorGrid], kColorPalette[5]);
  // In the INI file a colour is its decimal text: 0x02FFFFFF.
  if (Ini()) {
    EXPECT_NE(StoreText().find("Report Background=50331647"), std::string::npos);
  }
}

// A text is taken only if flag, name and colour can all be read; otherwise the layer keeps its
// earlier values and 0 is returned. A readable colour out of range is no failure but is held
// within 1 to 9, so 12 gives 9 and -4 gives 1. A name that is too long is cut, and text after the
// colour is ignored.
TEST_P(OptionsTest, DxfLayerTexts) {
  struct Case {
    const char* text;
    int ok;
    int exclude;
    const char* name;
    int colour;
  } cases[] = {
      {"1 MY-LAYER 3", 1, 1, "MY-LAYER", 3},
      {"0 MY LAYER 3", 0, 0, "WIREFRAME", 5},  // a blank in the name: two fields, layer kept
      {"1 X 12", 1, 1, "X", 9},                // the colour indexes nine names
      {"1 X 0", 1, 1, "X", 1},
      {"1 X -4", 1, 1, "X", 1},
      {"  0\tTAB\t2 trailing", 1, 0, "TAB", 2},
      {"0 AAAAAAAAAABBBBBBBBBBCCCCCCCCCCDDDDDDDDDD 4", 1, 0, "AAAAAAAAAABBBBBBBBBBCCCCCCCCCCD", 4},
      {"", 0, 0, "WIREFRAME", 5},
      {"x NAME 3", 0, 0, "WIREFRAME", 5},
      {"99999999999 N 1", 0, 0, "WIREFRAME", 5},
  };
  for (const Case& c : cases) {
    // Puts layer 0 back to "0 WIREFRAME 5", which is what the refused texts must leave behind.
    ResetDxfOptionsForTest();
    EXPECT_EQ(ParseDxfLayer(0, c.text), c.ok) << c.text;
    const DxfLayerOption& layer = gDxfOptions.layers[0];
    EXPECT_EQ(layer.exclude, c.exclude) << c.text;
    EXPECT_STREQ(layer.name, c.name) << c.text;
    EXPECT_EQ(layer.colour, c.colour) << c.text;
  }
  // There are five layers, 0 to 4, so 5 and -1 are the nearest indexes outside and must be refused
  // before the array is touched.
  EXPECT_EQ(ParseDxfLayer(5, "0 A 1"), 0);
  EXPECT_EQ(ParseDxfLayer(-1, "0 A 1"), 0);
}

TEST_P(OptionsTest, DxfLayersRoundTripAndAnEmptyNameIsNeverWritten) {
  ResetDxfOptionsForTest();
  const char* defaults[] = {"0 WIREFRAME 5", "0 MESH 1", "0 QX_NOTES 5", "0 QX_INFO 7", "0 QX_OPS 1"};
  for (int i = 0; i < kDxfLayerCount; ++i) {
    char text[64];
    ASSERT_EQ(FormatDxfLayer(i, text, sizeof text), 1);
    EXPECT_STREQ(text, defaults[i]);
    DxfLayerOption before = gDxfOptions.layers[i];
    ASSERT_EQ(ParseDxfLayer(i, text), 1);
    // Compares the whole struct, including the bytes of the name after its terminator, so parsing
    // a layer's own text must leave those as they were too.
    EXPECT_EQ(std::memcmp(&before, &gDxfOptions.layers[i], sizeof before), 0);
  }
  char exact[14];
  EXPECT_EQ(FormatDxfLayer(0, exact, 13), 0);  // "0 WIREFRAME 5" needs 14 bytes
  EXPECT_EQ(FormatDxfLayer(0, exact, sizeof exact), 1);
  EXPECT_STREQ(exact, "0 WIREFRAME 5");

  // An empty name would be written "0  5", which reads back as two fields: keep the stored text.
  LoadDxfOptions();
  gDxfOptions.layers[1].name[0] = '\0';
  gDxfOptions.layers[2].exclude = 1;
  gDxfOptions.decimals = 9;
  SaveDxfOptions();
  // Only the layer without a name is skipped. The layer after it and the decimals are still saved,
  // so one bad entry does not cost the user the other changes.
  EXPECT_EQ(Stored(kSectionDxfOutput, kKeyDxfLayerFirst + 1), "0 MESH 1");
  EXPECT_EQ(Stored(kSectionDxfOutput, kKeyDxfLayerFirst + 2), "1 QX_NOTES 5");
  ResetDxfOptionsForTest();
  LoadDxfOptions();  // the next start
  EXPECT_EQ(gDxfOptions.decimals, 9);
  EXPECT_STREQ(gDxfOptions.layers[1].name, "MESH");
  EXPECT_EQ(gDxfOptions.layers[2].exclude, 1);
}

TEST_P(OptionsTest, DirectoriesDefaultToLinuxPathsAndReadOldSeparators) {
  // Both variables point into the test's own directory, so the default paths are predictable. They
  // must be set before DefaultDirectory and LoadDirectories are called.
  setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
  setenv("VARENLOK_PROGDIR", (dir_ + "/bin").c_str(), 1);
  char path[kDirectorySize];
  DefaultDirectory(kKeyFiles, path, sizeof path);
  EXPECT_EQ(std::string(path), dir_ + "/data/varenlok/files");
  DefaultDirectory(kKeyBackup, path, sizeof path);
  EXPECT_EQ(std::string(path), dir_ + "/data/varenlok/backup");
  DefaultDirectory(kKeyLibraries, path, sizeof path);
  EXPECT_EQ(std::string(path), dir_ + "/data/varenlok/lib");
  DefaultDirectory(kKeyFabricator, path, sizeof path);
  EXPECT_EQ(std::string(path), dir_ + "/bin/data");  // the data shipped with the program

  PutStrSetting(kSectionDirectories, kKeyFiles, "C:\\QX\\FILES\\");
  PutStrSetting(kSectionDirectories, kKeyBackup, "/srv/parts/backup/");
  PutStrSetting(kSectionDirectories, kKeyFabricator, "/");
  LoadDirectories();
  EXPECT_STREQ(gDirectories.files, "C:/QX/FILES");
  EXPECT_STREQ(gDirectories.backup, "/srv/parts/backup");
  EXPECT_STREQ(gDirectories.fabricator, "/");  // the root keeps its only separator
  EXPECT_EQ(std::string(gDirectories.libraries), dir_ + "/data/varenlok/lib");
  char buffer[kDirectorySize];
  ASSERT_EQ(GetFabricatorDir(buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "/");
  // The path has 11 characters and needs one more byte for the terminator, so a size of 11 is
  // refused and 12 is just enough.
  EXPECT_EQ(GetFilesDir(buffer, 11), 0);  // "C:/QX/FILES" needs 12 bytes
  EXPECT_EQ(GetFilesDir(buffer, 12), 1);
  unsetenv("XDG_DATA_HOME");
  unsetenv("VARENLOK_PROGDIR");
}

TEST_P(OptionsTest, EnsureDirectoryAsksAndCreatesOnlyOnYes) {
  char before[PATH_MAX];
  ASSERT_NE(getcwd(before, sizeof before), nullptr);
  std::string missing = dir_ + "/parts/2024";
  // Answers are used up in order, one per question. Results are 1 when the directory exists or was
  // created, 0 for No and -1 for Cancel, so a caller can tell "go on without it" from "stop".
  ScriptMessageBoxAnswers({IDNO, IDCANCEL, IDYES});
  EXPECT_EQ(EnsureDirectory(dir_.c_str()), 1);  // exists: no question
  EXPECT_EQ(MessageBoxLog().size(), 0u);
  EXPECT_EQ(EnsureDirectory(missing.c_str()), 0);
  EXPECT_FALSE(std::filesystem::exists(missing));
  EXPECT_EQ(EnsureDirectory(missing.c_str()), -1);
  EXPECT_FALSE(std::filesystem::exists(missing));
  // Neither "parts" nor "2024" exists yet, so a Yes has to create the parent directory as well.
  EXPECT_EQ(EnsureDirectory(missing.c_str()), 1);
  EXPECT_TRUE(std::filesystem::is_directory(missing));
  ASSERT_EQ(MessageBoxLog().size(), 3u);
  const MessageBoxRecord& box = MessageBoxLog()[0];
  EXPECT_EQ(box.caption, "Warning");
  EXPECT_EQ(box.text, "The directory:\n\n" + missing + "\n\ndoes not exist.  Do you want to create it?");
  EXPECT_EQ(box.type, MB_YESNOCANCEL | MB_ICONQUESTION);
  char after[PATH_MAX];
  ASSERT_NE(getcwd(after, sizeof after), nullptr);
  // Checking and creating must not move the working directory, or relative paths elsewhere in the
  // process would change their meaning.
  EXPECT_STREQ(before, after);
}

TEST_P(OptionsTest, ADirectoryThatCannotBeCreatedIsReportedNotTakenAsDone) {
  WriteFile("plain-file", "x");
  // A plain file stands where a parent directory would be needed, so creation fails whatever the
  // user's rights are. The user says Yes, is told of the failure in a second box, and the caller
  // gets -1, the same result as for Cancel.
  std::string impossible = dir_ + "/plain-file/sub";
  ScriptMessageBoxAnswers({IDYES, IDOK});
  EXPECT_EQ(EnsureDirectory(impossible.c_str()), -1);
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_NE(MessageBoxLog()[1].text.find("could not be created"), std::string::npos);
  EXPECT_EQ(MessageBoxLog()[1].type, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace
