// For the tests of the built stock libraries: the shipped default shop as the current
// fabricator in a temporary settings store, a library loaded through the layer with its seven
// ordinals bound, and modal dialogs answered by a test's own function.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "records/document_records.h"
#include "fixture_support.h"
#include "platform/dialog.h"
#include "platform/library.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/settings_files.h"
#include "platform/ui_test_hooks.h"
#include "resources/strings.h"
#include "settings/store.h"
#include "stockplugin/stock_library.h"

const ResourceString* StockLibraryStrings(std::size_t* count);

namespace stocktest {

using SpecifyStockProc = int (*)(HWND, std::uint32_t, StockRecord*, std::uint32_t, const char*, std::uint32_t);
using ReadStockDefaultProc = int (*)(HWND, StockRecord*, std::uint32_t);
using SaveStockDefaultProc = int (*)(const StockRecord*);
using GetStockDescrProc = int (*)(const StockRecord*, char*, std::uint32_t);
using GetStockIdProc = int (*)(std::uint32_t*, std::uint32_t*);
using CheckStockProc = int (*)(HWND, std::uint32_t, StockRecord*, std::uint32_t, const char*, std::uint32_t);

// The library's functions by ordinal.
struct StockLibrary {
  HMODULE module = nullptr;
  SpecifyStockProc specifyStock = nullptr;
  ReadStockDefaultProc readStockDefault = nullptr;
  SaveStockDefaultProc saveStockDefault = nullptr;
  GetStockDescrProc getStockDescr = nullptr;
  GetStockIdProc getStockId = nullptr;
  CheckStockProc checkStock = nullptr;
};

inline FARPROC Ordinal(HMODULE module, unsigned n) { return GetProcAddress(module, MAKEINTRESOURCE(n)); }

inline StockLibrary Load(const char* path) {
  StockLibrary l;
  l.module = LoadLibrary(path);
  if (!l.module) return l;
  l.specifyStock = reinterpret_cast<SpecifyStockProc>(Ordinal(l.module, 1));
  l.readStockDefault = reinterpret_cast<ReadStockDefaultProc>(Ordinal(l.module, 2));
  l.saveStockDefault = reinterpret_cast<SaveStockDefaultProc>(Ordinal(l.module, 3));
  l.getStockDescr = reinterpret_cast<GetStockDescrProc>(Ordinal(l.module, 4));
  l.getStockId = reinterpret_cast<GetStockIdProc>(Ordinal(l.module, 5));
  l.checkStock = reinterpret_cast<CheckStockProc>(Ordinal(l.module, 7));
  return l;
}

// The current fabricator: the shipped default shop, written by fabwrite from its description.
struct Shop {
  std::string directory, file;
  std::uint32_t stockOffset = 0;
};

inline Shop WriteDefaultShop() {
  Shop s;
  std::ifstream in(VL_DEFAULT_SHOP);
  std::stringstream text;
  text << in.rdbuf();
  std::string printed;
  std::string path = fixtures::Write("fabwrite", text.str(), "default-shop.fab", "--print-offsets", &printed);
  if (path.empty()) return s;
  std::size_t slash = path.rfind('/');
  s.directory = path.substr(0, slash);
  s.file = path.substr(slash + 1);
  std::size_t at = printed.find("stock-offset ");
  if (at != std::string::npos) s.stockOffset = static_cast<std::uint32_t>(std::stoul(printed.substr(at + 13)));
  return s;
}

// Names the shop in the settings the library reads ("directories"/"fabricator" and
// "vendors"/"Vendor": the shop's name in 32 characters, then the file name).
inline void ChooseFabricator(const Shop& shop, std::string name = "Varenlok Sample Sheet Metal") {
  PutStrSetting(23, 29, shop.directory.c_str());
  name.resize(32, ' ');
  PutStrSetting(25, 26, (name + shop.file).c_str());
}

// Writes a shop from its description and makes it the current fabricator (without machines its
// stock section starts at 524); false when the writer failed.
inline bool UseShop(const std::string& name, const std::string& file, const std::string& description) {
  std::string path = fixtures::Write("fabwrite", description, file);
  if (path.empty()) return false;
  std::size_t slash = path.rfind('/');
  ChooseFabricator(Shop{path.substr(0, slash), path.substr(slash + 1), 524}, name);
  return true;
}

// A dialog hook that calls the test's function.
using DialogPlay = std::function<void(const DialogCall&)>;
inline void PlayDialogs(DialogPlay* play) {
  SetDialogHook([](const DialogCall& call, void* context) { (*static_cast<DialogPlay*>(context))(call); }, play);
}

inline std::string ListText(HWND dialog, int id, int index, bool combo) {
  char text[256] = "";
  SendDlgItemMessage(dialog, id, combo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text));
  return text;
}
inline int ListCount(HWND dialog, int id, bool combo) {
  return static_cast<int>(SendDlgItemMessage(dialog, id, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0));
}
inline int ListSelection(HWND dialog, int id, bool combo) {
  return static_cast<int>(SendDlgItemMessage(dialog, id, combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}
inline std::string ItemText(HWND dialog, int id) {
  char text[256] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}
inline int Beeps() {
  int n = 0;
  for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep;
  return n;
}
inline int Boxes() {
  int n = 0;
  for (const MessageBoxRecord& r : MessageBoxLog()) n += !r.beep;
  return n;
}

// A name as the stock section holds it: blank-padded to 31 characters.
inline std::string Padded(const std::string& name) {
  std::string s = name;
  s.resize(31, ' ');
  return s;
}

// A fresh settings store with the default shop as the current fabricator.
class StockLibraryTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gShop = new Shop(WriteDefaultShop()); }
  static void TearDownTestSuite() {
    delete gShop;
    gShop = nullptr;
  }
  void SetUp() override {
    ASSERT_NE(gShop->stockOffset, 0u) << "the default shop was not written";
    SetSettingsDirectory(fixtures::TempDirectory().c_str());
    std::remove((fixtures::TempDirectory() + "/user.reg").c_str());
    ResetSettingsStoreForTest();
    std::size_t n = 0;
    const ResourceString* table = StockLibraryStrings(&n);
    RegisterModuleStrings(nullptr, table, n);
    SetSettingsModule(nullptr);
    ChooseFabricator(*gShop);
    ResetStockLibrary();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    ResetDialogsForTest();
  }
  void TearDown() override {
    ResetLibrariesForTest();
    ResetStockLibrary();
    ResetDialogsForTest();
    ResetMessageBoxesForTest();
    ResetResourcesForTest();
    ResetSettingsStoreForTest();
    SetSettingsDirectory(nullptr);
  }
  static std::uint32_t Offset() { return gShop->stockOffset; }
  static const Shop& TheShop() { return *gShop; }
  static inline Shop* gShop = nullptr;
};

// The same with the sheet library loaded and its ordinals bound.
class SheetLibraryTest : public StockLibraryTest {
 protected:
  void SetUp() override {
    StockLibraryTest::SetUp();
    sheet_ = Load(VL_SHEET_LIBRARY);
    ASSERT_TRUE(sheet_.specifyStock && sheet_.readStockDefault && sheet_.saveStockDefault && sheet_.getStockDescr &&
                sheet_.getStockId && sheet_.checkStock);
  }
  StockLibrary sheet_;
};

}  // namespace stocktest
