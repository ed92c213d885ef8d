// A fresh folder under $TMPDIR (default /tmp) for one process's files, removed with everything
// in it when the process ends; shared by the test fixtures and the fuzz targets.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

// The folder "<prefix>-XXXXXX" (under base when given), made on first use; "/tmp" when it cannot
// be made. A forked child that ends with _exit leaves it to its parent.
inline const std::string& ProcessTempDirectory(const char* prefix, const char* base = nullptr) {
  struct Made {
    std::string path;
    ~Made() {
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
  };
  static Made dir = [prefix, base] {
    const char* tmp = std::getenv("TMPDIR");
    const char* under = base ? base : (tmp && *tmp ? tmp : "/tmp");
    std::string pattern = std::string(under) + "/" + prefix + "-XXXXXX";
    return Made{mkdtemp(pattern.data()) ? pattern : std::string()};
  }();
  static const std::string fallback = "/tmp";
  return dir.path.empty() ? fallback : dir.path;
}
