// One settings read with write-default from a store of 32 000 values in one section, in the
// registry store and in the INI store: with the file unchanged a call should be a lookup.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/settings_files.h"
#include "settings/store.h"

namespace {

constexpr int kValues = 32000;

std::string NoteKey(int i) {
  char key[16];
  std::snprintf(key, sizeof key, "Note%05d", i);
  return key;
}
std::string NoteText(int i) { return "design note number " + std::to_string(i); }

// A directory holding both stores' files, each with the 32 000 values, removed at the end.
struct StoreFiles {
  std::string dir;
  StoreFiles() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-bench-settings-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    dir = pattern;
    std::ofstream reg(dir + "/user.reg", std::ios::binary), ini(dir + "/VARENLOK.INI", std::ios::binary);
    reg << "[" << kSettingsKeyBase << "notes]\n";
    ini << "[notes]\n";
    for (int i = 0; i < kValues; ++i) {
      reg << '"' << NoteKey(i) << "\"=\"" << NoteText(i) << "\"\n";
      ini << NoteKey(i) << '=' << NoteText(i) << '\n';
    }
  }
  ~StoreFiles() {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

void ReadOneOf32000(benchmark::State& state) {
  static StoreFiles files;
  const bool ini = state.range(0) == 1;
  SetSettingsDirectory(files.dir.c_str());
  ResetSettingsStoreForTest();
  if (ini) setenv("VARENLOK_SETTINGS", "ini", 1);
  ChooseSettingsStore();
  unsetenv("VARENLOK_SETTINGS");
  const int last = kValues - 1;
  const std::string key = NoteKey(last), expected = NoteText(last);
  char buffer[64];
  // What is measured must be what the store holds.
  if (GetStrSettingByName(kSectionNotes, key.c_str(), "", buffer, sizeof buffer, 1) == 0 || expected != buffer) {
    state.SkipWithError("the store does not read its last value");
    return;
  }
  for (auto _ : state) {
    std::uint32_t n = GetStrSettingByName(kSectionNotes, key.c_str(), "", buffer, sizeof buffer, 1);
    benchmark::DoNotOptimize(n);
    benchmark::DoNotOptimize(buffer);
  }
  state.SetLabel(ini ? "INI" : "registry");
  SetSettingsDirectory(nullptr);
  ResetSettingsStoreForTest();
}
BENCHMARK(ReadOneOf32000)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
