// The Document Information and Design Notes dialogs and the About box, played by script, with the
// notes' working list walked directly: empty notes dropped as the user passes them, the default
// drawing notes written with "|" for each line break and no key left from a longer earlier save.
#include <cstring>

#include "doc_info_fixture.h"
#include "resources/binary.h"

namespace {

// Only a CR directly followed by LF becomes a bar, so two pairs give "a||b". A lone LF or a CR
// between letters stays, while a CR at the very end is dropped.
TEST(CrLfToBar, PairsBecomeBarsAndATrailingCrIsDropped) {
  struct Case {
    const char* text;
    const char* want;
  } cases[] = {{"a\r\nb", "a|b"}, {"a\r\n\r\nb", "a||b"}, {"ab\r", "ab"}, {"a\nb", "a\nb"}, {"a\rb", "a\rb"}, {"", ""}};
  for (const Case& c : cases) {
    // The conversion works in place and needs a writable copy, as the table holds string literals.
    char text[32];
    std::snprintf(text, sizeof text, "%s", c.text);
    CrLfToBar(text);
    EXPECT_STREQ(text, c.want) << c.text;
  }
}

TEST_F(DocInfoTest, AnEmptyNoteBetweenOthersGoesAsTheUserMovesPastItAndTheTrailingOneIsNeverStored) {
  AddNote("A");
  AddNote("");
  AddNote("B");
  NotesWalk w;
  BeginNotesWalk(&w);
  // The walk adds an empty note at the end for the user to type into, so three stored notes become
  // four.
  ASSERT_EQ(w.notes.size(), 4u);
  NotesNext(&w);
  // The first step lands on the empty note and leaving it removes it. A, B and the trailing empty
  // note remain, with B shown.
  NotesNext(&w);  // past the empty middle note
  ASSERT_EQ(w.notes.size(), 3u);
  EXPECT_STREQ(w.notes[w.shown].note.text, "B");
  EndNotesWalk(&w);
  EXPECT_EQ(DocumentNotes(), (std::vector<std::string>{"A", "B"}));
  EXPECT_EQ(marked_, 1);
}

// The flagged notes are numbered without gaps: the first and third notes become keys " 1" and "
// 2", because the middle one is not a default. The old " 3" must vanish as well. The document
// keeps all three notes with their CR LF, and the bar appears in the settings alone.
TEST_F(DocInfoTest, NotesSavedAsDefaultReplaceEveryEarlierDefaultKey) {
  for (const char* key : {" 1", " 2", " 3"}) PutStrSettingByName(kSectionNotes, key, "old");
  NotesWalk w;
  BeginNotesWalk(&w);
  SetShownNoteText(&w, "first\r\nline two");
  w.notes[0].dialogFlags |= kNoteSaveAsDefault;
  NotesNext(&w);
  SetShownNoteText(&w, "not a default");
  NotesNext(&w);
  SetShownNoteText(&w, "second");
  w.notes[w.shown].dialogFlags |= kNoteSaveAsDefault;
  // Ending the walk writes the shown note too, so the last text needs no further step.
  EndNotesWalk(&w);
  EXPECT_EQ(Stored(" 1"), "first|line two");
  EXPECT_EQ(Stored(" 2"), "second");
  EXPECT_EQ(Stored(" 3"), "") << "a key above the last saved note would come back into every new part";
  EXPECT_EQ(DocumentNotes(), (std::vector<std::string>{"first\r\nline two", "not a default", "second"}));
}

TEST_F(DocInfoTest, ASingleEmptyDefaultNoteClearsTheSectionAndNoChangeLeavesTheMark) {
  PutStrSettingByName(kSectionNotes, " 1", "old");
  NotesWalk w;
  BeginNotesWalk(&w);
  // The note has no text, so its flags are set by hand to make the walk see both a default to save
  // and a change.
  w.notes[0].dialogFlags |= kNoteSaveAsDefault | kNoteChanged;
  EndNotesWalk(&w);
  EXPECT_EQ(Stored(" 1"), "");
  EXPECT_EQ(marked_, 1);
  // Reset, so that the second walk is judged by itself; it passes over an existing note without
  // touching it.
  marked_ = 0;
  AddNote("kept");
  BeginNotesWalk(&w);
  EndNotesWalk(&w);
  EXPECT_EQ(marked_, 0) << "nothing changed";
  EXPECT_EQ(DocumentNotes(), std::vector<std::string>{"kept"});
}

TEST_F(DocInfoTest, TheNotesDialogTakesTypedTextAndTheDefaultBoxAndKeepsItWithinTheNote) {
  std::string longText(400, 'n');
  // Both start as the opposite of what is expected, so a script that never ran would fail the
  // checks.
  bool nextEnabled = false, previousEnabled = true;
  Play("DOC_NOTES", [&](HWND dlg) {
    previousEnabled = IsWindowEnabled(GetDlgItem(dlg, kNotesPrevious));
    TestTypeText(dlg, kNotesEdit, "one\r\ntwo");
    nextEnabled = IsWindowEnabled(GetDlgItem(dlg, kNotesNext));
    // The default box is ticked while the first note is shown. The second note stays unticked,
    // which is why the key " 2" is empty further down.
    TestPressButton(dlg, kNotesDefault);
    TestPressButton(dlg, kNotesNext);
    // Of these 400 characters, kNoteEditLimit remain in the stored note.
    TestTypeText(dlg, kNotesEdit, longText.c_str());
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoDocumentNotes(nullptr), 1);
  EXPECT_FALSE(previousEnabled);
  EXPECT_TRUE(nextEnabled) << "typing into the last note offers a next one";
  std::vector<std::string> notes = DocumentNotes();
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[0], "one\r\ntwo");
  EXPECT_EQ(notes[1], std::string(kNoteEditLimit, 'n')) << "247 characters and the terminator";
  EXPECT_EQ(Stored(" 1"), "one|two");
  EXPECT_EQ(Stored(" 2"), "");
  EXPECT_EQ(marked_, 1);
}

TEST_F(DocInfoTest, DocumentInformationShowsAndStoresTheTitleBlock) {
  std::snprintf(gDocumentHeader.title, sizeof gDocumentHeader.title, "Bracket");
  // Size codes are padded with blanks to three characters, and the list line must be found from
  // that padded form.
  std::snprintf(gDocumentHeader.sheetSize, sizeof gDocumentHeader.sheetSize, "B  ");
  std::snprintf(gDocumentInfo.approvals[ApprovalDrawn].name, 16, "JK");
  std::string revision, drawn, title, chosen;
  Play("PART_INFO", [&](HWND dlg) {
    revision = Text(dlg, kInfoRevision);
    drawn = Text(dlg, kInfoDrawn);
    title = Text(dlg, kInfoTitle);
    char line[64] = "";
    LRESULT at = SendDlgItemMessage(dlg, kInfoSize, LB_GETCURSEL, 0, 0);
    if (at >= 0) SendDlgItemMessage(dlg, kInfoSize, LB_GETTEXT, at, reinterpret_cast<LPARAM>(line));
    chosen = line;
    TestTypeText(dlg, kInfoRevision, "B");
    TestTypeText(dlg, kInfoDescription, "Mounting bracket");
    TestTypeText(dlg, kInfoQuality, "a name longer than sixteen");
    // Index 2 counts from zero and picks the third line, stored as "C  ".
    TestChooseItem(dlg, kInfoSize, 2);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoDocumentInfo(nullptr), 1);
  EXPECT_EQ(revision, "OI") << "two zero bytes";
  EXPECT_EQ(drawn, "JK");
  EXPECT_EQ(title, "Bracket");
  EXPECT_EQ(chosen, "B   (16.0 x 10.0)");
  EXPECT_EQ(gDocumentHeader.revision[0], 'B');
  // One typed letter leaves the second revision byte zero, although the field showed two letters
  // while both bytes were zero.
  EXPECT_EQ(gDocumentHeader.revision[1], '\0');
  EXPECT_STREQ(gDocumentHeader.description, "Mounting bracket");
  // The name field has 16 bytes, so 15 characters and the terminator fit.
  EXPECT_STREQ(gDocumentInfo.approvals[ApprovalQuality].name, "a name longer t");
  EXPECT_STREQ(gDocumentHeader.sheetSize, "C  ");
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The date is packed into bits: years since 1980 from bit 9, the month from bit 5 and the day
  // below. For 15 March 2024 that is 44 * 512 + 3 * 32 + 15 = 22639.
  EXPECT_EQ(gDocumentHeader.date, static_cast<std::uint32_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday));
  EXPECT_EQ(marked_, 1);
}

// No line of the list has the code "Q  ", so nothing is selected. OK must then leave the stored
// code as it was instead of blanking it.
TEST_F(DocInfoTest, OkWithNoMatchingSizeKeepsTheOldSizeAndMetricListsMillimetres) {
  SetUnits(1);
  std::snprintf(gDocumentHeader.sheetSize, sizeof gDocumentHeader.sheetSize, "Q  ");
  std::string first;
  // 99 is neither a line of the list nor LB_ERR, so the check proves that the script asked the
  // list.
  LRESULT selected = 99;
  Play("PART_INFO", [&](HWND dlg) {
    char line[64] = "";
    SendDlgItemMessage(dlg, kInfoSize, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
    first = line;
    selected = SendDlgItemMessage(dlg, kInfoSize, LB_GETCURSEL, 0, 0);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoDocumentInfo(nullptr), 1);
  EXPECT_EQ(first, "A   (266 x 203)");
  EXPECT_EQ(selected, LB_ERR);
  EXPECT_STREQ(gDocumentHeader.sheetSize, "Q  ");
}

// The typed title stays in the dialog's control: Cancel returns 0, stores nothing and does not
// mark the document.
TEST_F(DocInfoTest, CancelChangesNothing) {
  Play("PART_INFO", [&](HWND dlg) {
    TestTypeText(dlg, kInfoTitle, "Changed");
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(DoDocumentInfo(nullptr), 0);
  EXPECT_STREQ(gDocumentHeader.title, "");
  EXPECT_EQ(marked_, 0);
}

TEST_F(DocInfoTest, AboutShowsTheProductVersion) {
  std::string shown[2];
  // The first round supplies a version through the link; the second sets it to null, and the box
  // falls back to ProgramVersion().
  for (int round = 0; round < 2; ++round) {
    gDocumentLinks.productVersion = round == 0 ? "7.2.1" : nullptr;
    Play("ABOUTQX", [&](HWND dlg) {
      shown[round] = Text(dlg, kAboutVersion);
      TestPressButton(dlg, IDOK);
    });
    EXPECT_EQ(DoAbout(nullptr), 1);
  }
  EXPECT_EQ(shown[0], "Version 7.2.1");
  EXPECT_EQ(shown[1], std::string("Version ") + ProgramVersion()->productVersion) << "the build's own version";
}

}  // namespace
