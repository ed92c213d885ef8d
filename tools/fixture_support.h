// For tests: runs a fixture writer of tools/ on a text description and returns the file it
// wrote. Header only; the tests that include it depend on the writers' targets.
#pragma once
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "temp_directory.h"

namespace fixtures {

// A fresh directory for this test process's files, removed when the process ends.
inline const std::string& TempDirectory() { return ProcessTempDirectory("varenlok-fixtures"); }

inline std::string TempPath(const std::string& name) { return TempDirectory() + "/" + name; }

// Writes `text` as the description and runs `writer` (e.g. "fabwrite") on it into `name` in the
// temporary directory; returns the output's path, or "" when the writer failed. The writer's
// standard output goes to *printed when asked.
inline std::string Write(const char* writer, const std::string& text, const std::string& name,
                         const std::string& options = "", std::string* printed = nullptr) {
  std::string in = TempPath(name + ".txt");
  std::string out = TempPath(name);
  {
    std::ofstream f(in, std::ios::binary | std::ios::trunc);
    f << text;
  }
  std::string cmd = std::string(VL_BINARY_DIR) + "/bin/" + writer + " " + options + " '" + in + "' '" + out + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  std::string got;
  char buf[256];
  while (std::fgets(buf, sizeof buf, p)) got += buf;
  int status = pclose(p);
  if (printed) *printed = got;
  return status == 0 ? out : "";
}

inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return std::vector<unsigned char>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

}  // namespace fixtures
