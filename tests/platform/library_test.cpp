// The loader over a real shared library: ordinals, names, DllMain on load and unload,
// the library's own string table, and clean failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/library.h"
#include "platform/resource.h"

namespace {

// Loads real shared libraries and follows their life through the attach and detach events they
// report. The library calls back into an exported function of this program, which appends to a
// global list; the fixture empties the list before each case and resets the loader afterwards. The
// cases compare that list with the handles, functions and strings the loader gives out.
struct Event {
  std::string what;
  HINSTANCE module;
};
std::vector<Event> gEvents;

}  // namespace

// Unmangled and with default visibility, so that a library loaded at run time can bind to it by
// name. It sits outside the unnamed namespace, which would give it internal linkage.
extern "C" __attribute__((visibility("default"))) void VlTestLibraryEvent(const char* event, HINSTANCE module) {
  gEvents.push_back({event, module});
}

namespace {

using AddFn = int (*)(int, int);
using BumpFn = int (*)();
using DescribeFn = int (*)(char*, int);

class Loader : public ::testing::Test {
 protected:
  void SetUp() override { gEvents.clear(); }
  void TearDown() override { ResetLibrariesForTest(); }
};

TEST_F(Loader, LoadsCallsByOrdinalAndRunsDllMainOnLoadAndUnload) {
  HMODULE h = LoadLibrary(VL_TESTLIB_PATH);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(gEvents.size(), 1u);
  EXPECT_EQ(gEvents[0].what, "attach");
  EXPECT_EQ(gEvents[0].module, h);  // DllMain is given the handle LoadLibrary returns

  // The ordinal travels as a small number in the name pointer, which is how one function serves
  // both kinds of lookup.
  auto add = reinterpret_cast<AddFn>(GetProcAddress(h, MAKEINTRESOURCE(1)));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(40, 2), 42);
  EXPECT_NE(GetProcAddress(h, MAKEINTRESOURCE(4)), nullptr);  // the entry is bound like any ordinal

  auto describe = reinterpret_cast<DescribeFn>(GetProcAddress(h, "Describe"));
  ASSERT_NE(describe, nullptr);
  char name[80];
  // The count leaves out the terminator: "Test post" has nine characters. The path length below is
  // counted the same way.
  EXPECT_EQ(describe(name, sizeof name), 9);
  EXPECT_STREQ(name, "Test post");

  char path[512];
  EXPECT_EQ(GetModuleFileName(h, path, sizeof path), std::string(VL_TESTLIB_PATH).size());
  EXPECT_STREQ(path, VL_TESTLIB_PATH);

  EXPECT_TRUE(FreeLibrary(h));
  ASSERT_EQ(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[1].what, "detach");
  EXPECT_EQ(gEvents[1].module, h);
  EXPECT_FALSE(FreeLibrary(h));  // no longer a module
}

TEST_F(Loader, EveryLoadAfterAFreeAttachesAgainAndResetsTheLibrary) {
  HMODULE h = LoadLibrary(VL_TESTLIB_PATH);
  ASSERT_NE(h, nullptr);
  auto bump = reinterpret_cast<BumpFn>(GetProcAddress(h, MAKEINTRESOURCE(3)));
  ASSERT_NE(bump, nullptr);
  // The counter lives in the library, so its value shows whether the same instance is still
  // loaded.
  EXPECT_EQ(bump(), 1);
  EXPECT_EQ(bump(), 2);
  // A second load of a loaded library shares it: no second attach.
  HMODULE again = LoadLibrary(VL_TESTLIB_PATH);
  EXPECT_EQ(again, h);
  EXPECT_EQ(bump(), 3);
  EXPECT_TRUE(FreeLibrary(again));
  EXPECT_EQ(bump(), 4);  // still loaded: one reference left
  EXPECT_TRUE(FreeLibrary(h));
  for (int round = 0; round < 3; ++round) {
    HMODULE r = LoadLibrary(VL_TESTLIB_PATH);
    ASSERT_NE(r, nullptr);
    // Fetched again on each round, because a function pointer from before the library was freed is
    // no longer valid.
    bump = reinterpret_cast<BumpFn>(GetProcAddress(r, MAKEINTRESOURCE(3)));
    EXPECT_EQ(bump(), 1) << "round " << round;
    EXPECT_TRUE(FreeLibrary(r));
  }
  std::vector<std::string> seen;
  for (const Event& e : gEvents) seen.push_back(e.what);
  // Four pairs from five loads: the first two loads share one attach and one detach, and each of
  // the three rounds adds a pair.
  EXPECT_EQ(seen, (std::vector<std::string>{"attach", "detach", "attach", "detach", "attach", "detach",
                                            "attach", "detach"}));
}

TEST_F(Loader, MissingLibrariesAndFunctionsFailCleanly) {
  struct Case {
    const char* path;
  };
  // A file that exists but is not a library, to show that it is reported with the same code as one
  // that is absent.
  std::string text = ::testing::TempDir() + "not_a_library.so";
  if (std::FILE* f = std::fopen(text.c_str(), "w")) {
    std::fputs("plain text\n", f);
    std::fclose(f);
  }
  for (const char* path : {"/nonexistent/dir/libnothing.so", "libnothing_at_all.so", text.c_str(), ""}) {
    // Clears the code left by the previous pass, which would otherwise satisfy the check below.
    SetLastError(0);
    EXPECT_EQ(LoadLibrary(path), nullptr) << path;
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND) << path;
  }
  EXPECT_EQ(LoadLibrary(nullptr), nullptr);
  EXPECT_TRUE(gEvents.empty());
  std::remove(text.c_str());

  HMODULE h = LoadLibrary(VL_TESTLIB_PATH);
  ASSERT_NE(h, nullptr);
  // Covers zero, numbers without a function, and the largest value 16 bits can hold.
  for (unsigned ordinal : {0u, 2u, 5u, 7u, 65535u}) {
    SetLastError(0);
    EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(ordinal)), nullptr) << ordinal;
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND) << ordinal;
  }
  EXPECT_EQ(GetProcAddress(h, "GetNCDescr"), nullptr);
  EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
  EXPECT_EQ(GetProcAddress(nullptr, MAKEINTRESOURCE(1)), nullptr);
  EXPECT_FALSE(FreeLibrary(nullptr));
  EXPECT_TRUE(FreeLibrary(h));
}

TEST_F(Loader, RefusedAttachUnloadsAfterTheDetachCall) {
  SetLastError(0);
  EXPECT_EQ(LoadLibrary(VL_TESTLIB_REFUSE_PATH), nullptr);
  // Differs from ERROR_MOD_NOT_FOUND, so a caller can tell a library that declined from one that
  // could not be loaded.
  EXPECT_EQ(GetLastError(), ERROR_DLL_INIT_FAILED);
  ASSERT_EQ(gEvents.size(), 2u);
  EXPECT_EQ(gEvents[0].what, "attach");
  EXPECT_EQ(gEvents[1].what, "detach");
  EXPECT_EQ(GetModuleHandle(VL_TESTLIB_REFUSE_PATH), nullptr);
}

TEST_F(Loader, StringsAreLookedUpByModule) {
  // Uses id 1, which the library's own table has as well, so the module handle has to pick the
  // table; a null handle means the program.
  static const ResourceString program[] = {{1, "Program string one"}};
  RegisterModuleStrings(nullptr, program, 1);
  HMODULE h = LoadLibrary(VL_TESTLIB_PATH);
  ASSERT_NE(h, nullptr);
  char buf[64];
  EXPECT_EQ(LoadString(h, 1, buf, sizeof buf), 18);
  EXPECT_STREQ(buf, "Library string one");
  LoadString(nullptr, 1, buf, sizeof buf);
  EXPECT_STREQ(buf, "Program string one");
  EXPECT_EQ(LoadString(h, 1026, buf, sizeof buf), 7);
  // Looked up by file name without the directory, as the platform finds a loaded module.
  std::string path = VL_TESTLIB_PATH;
  // If the path has no slash, rfind gives npos, and adding 1 wraps to 0, which keeps the whole
  // string.
  EXPECT_EQ(GetModuleHandle(path.substr(path.rfind('/') + 1).c_str()), h);
  FreeLibrary(h);
  // The program's table was registered for the whole process and the fixture resets just the
  // libraries, so it is removed here.
  ResetResourcesForTest();
}

TEST_F(Loader, BackslashesInAStoredPathReadAsSlashes) {
  std::string path = VL_TESTLIB_PATH;
  std::replace(path.begin(), path.end(), '/', '\\');
  HMODULE h = LoadLibrary(path.c_str());
  ASSERT_NE(h, nullptr);
  // Asking with the slash form must find the same module, so the path was converted before it was
  // recorded.
  EXPECT_EQ(GetModuleHandle(VL_TESTLIB_PATH), h);
  FreeLibrary(h);
}

}  // namespace
