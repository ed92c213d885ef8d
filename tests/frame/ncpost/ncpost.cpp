// An NC post library for the tests: it answers its menu text, fills its description to the last
// byte without a terminator (as careless outside code may), and logs its attach, the question and
// its detach (the loader's DllMain calls) to the file VL_NCPOST_LOG names.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

void Log(const char* what) {
  const char* path = std::getenv("VL_NCPOST_LOG");
  if (path == nullptr) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s\n", what);
    std::fclose(f);
  }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int DllMain(void*, unsigned long reason, void*) {
  Log(reason == 1 ? "load" : "free");
  return 1;
}

extern "C" __attribute__((visibility("default"))) int GetNCDescr(char* name, int nameSize, char* description,
                                                                  int descriptionSize) {
  Log("asked");
  std::snprintf(name, static_cast<std::size_t>(nameSize), "POST A");
  std::memset(description, 'd', static_cast<std::size_t>(descriptionSize));
  return 1;
}
