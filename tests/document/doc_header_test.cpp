// Document header, information and default notes: the new header's fixed values and carried word,
// the stamp, bounded product texts, notes from the settings ("|" to CR LF, the length limit).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "document/doc_header.h"
#include "document/document_links.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "kernel/list.h"
#include "platform/settings_files.h"
#include "settings/store.h"

namespace {

class DocHeader : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-doc-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs the string's own writable buffer,
    // and dir_ is copied only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetSettingsDirectory(dir_.c_str());
    ResetSettingsStoreForTest();
    ChooseSettingsStore();
    // Clearing the header also sets its notes pointer to null without freeing a list, which relies
    // on TearDown having called FreeNotes after the test before.
    std::memset(&gDocumentHeader, 0, sizeof gDocumentHeader);
    SnapReset();
  }
  void TearDown() override {
    FreeNotes();
    gDocumentLinks = {};
    ResetSettingsStoreForTest();
    SetSettingsDirectory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  static std::string Note(int i) {
    ListNode* n = ListHead(gDocumentHeader.notes);
    while (n && i--) n = n->next;
    return n ? static_cast<DocumentNote*>(n->data)->text : "<none>";
  }
  std::string dir_;
};

TEST_F(DocHeader, NotesFromTheSettings) {
  EXPECT_EQ(LoadDefaultNotes(), 0);
  EXPECT_EQ(gDocumentHeader.notes, nullptr);
  PutStrSettingByName(1902, " 1", "a|b");
  PutStrSettingByName(1902, " 2", std::string(300, 'x').c_str());
  // The text is 244 characters long when the bar is reached, still under the limit of 245, so CR
  // and LF both go in and it ends at 246. The pair is not split, and the z characters are dropped.
  std::string pipeAt244 = std::string(244, 'y') + "|zzzz";
  PutStrSettingByName(1902, " 3", pipeAt244.c_str());
  PutStrSettingByName(1902, " 5", "after a gap: not read");
  EXPECT_EQ(LoadDefaultNotes(), 1);
  EXPECT_EQ(ListCount(gDocumentHeader.notes), 3);
  EXPECT_EQ(Note(0), "a\r\nb");
  EXPECT_EQ(Note(1), std::string(245, 'x'));
  EXPECT_EQ(Note(2), std::string(244, 'y') + "\r\n");
  EXPECT_EQ(static_cast<DocumentNote*>(ListHead(gDocumentHeader.notes)->data)->flags, 0u);
  // The notes are freed before the second load, and the null pointer checked next shows that the
  // list starts afresh.
  FreeNotes();
  EXPECT_EQ(gDocumentHeader.notes, nullptr);
  PutStrSettingByName(1902, " 2", "");  // an empty value ends the list
  EXPECT_EQ(LoadDefaultNotes(), 1);
  EXPECT_EQ(ListCount(gDocumentHeader.notes), 1);
}

TEST_F(DocHeader, NewHeaderCarriesTheWordOfTheLastHeaderRead) {
  SetSnapSpacing(0.125);
  gDocumentLinks.productName = "Varenlok with a long name";
  gDocumentLinks.productVersion = "2.0.0.1234";
  EXPECT_EQ(NewDocumentHeader(), 1);
  const DocumentHeader& h = gDocumentHeader;
  EXPECT_EQ(h.carriedWord, 0);
  EXPECT_STREQ(h.sheetSize, "C");
  EXPECT_EQ(h.word202, 515);
  EXPECT_EQ(h.fileVersion, 3u);
  EXPECT_EQ(h.snapSpacing, 0.125);
  EXPECT_EQ(h.toolCount, 0);
  EXPECT_EQ(h.operationCount, 0);
  EXPECT_STREQ(h.productName, "Varenlok wi");  // 11 characters and the NUL
  EXPECT_STREQ(h.productVersion, "2.0.0.1");
  EXPECT_EQ(h.date, TodayDosDate());
  EXPECT_EQ(h.title[0], '\0');
  gDocumentHeader.carriedWord = 7;  // as a file's header read in
  // The title is dirtied so that the second call can show it clears the title while keeping
  // carriedWord.
  gDocumentHeader.title[0] = 'T';
  NewDocumentHeader();
  EXPECT_EQ(gDocumentHeader.carriedWord, 7);
  EXPECT_EQ(gDocumentHeader.title[0], '\0');
}

TEST_F(DocHeader, InformationAndDates) {
  std::tm t = {};
  t.tm_year = 2024 - 1900;
  t.tm_mon = 1;
  t.tm_mday = 29;
  // The year counts from 1980 and tm_mon from 0: 44 * 512 + 2 * 32 + 29 = 0x585D.
  EXPECT_EQ(DosDateFromTm(&t), 0x585D);
  // The 0x55 fill makes a field that NewDocumentInfo leaves unwritten show up in the checks below.
  std::memset(&gDocumentInfo, 0x55, sizeof gDocumentInfo);
  EXPECT_EQ(NewDocumentInfo(0x4F49), 1);
  EXPECT_EQ(gDocumentInfo.revisionWord, 0x4F49);
  EXPECT_EQ(gDocumentInfo.text[0], '\0');
  for (const auto& a : gDocumentInfo.approvals) {
    EXPECT_EQ(a.name[0], '\0');
    EXPECT_EQ(a.date, TodayDosDate());
  }
  EXPECT_EQ(gDocumentInfo.reserved212[0], 0);
}

}  // namespace
