// The environment's test hooks: the auto-answer log, the menu log and the program-directory override.
// The variables are read at every call, so a test may set them at any time.
#include "platform/env_hooks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const char* EnvValue(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && v[0] != '\0' ? v : nullptr;
}

void Escape(std::string* out, const char* text) {
  for (const char* p = text ? text : ""; *p; ++p) {
    switch (*p) {
      case '\r': *out += "\\r"; break;
      case '\n': *out += "\\n"; break;
      case '\t': *out += "\\t"; break;
      case '\\': *out += "\\\\"; break;
      default: *out += *p;
    }
  }
}

}  // namespace

bool MenuLogEnabled() { return EnvValue("VARENLOK_MENULOG") != nullptr; }

void MenuLog(const char* text) {
  const char* path = EnvValue("VARENLOK_MENULOG");
  if (path == nullptr) return;
  std::string line;
  Escape(&line, text);
  line += '\n';
  if (std::FILE* f = std::fopen(path, "ab")) {
    std::fputs(line.c_str(), f);
    std::fclose(f);
  }
}

bool AutoAnswerEnabled() { return EnvValue("VARENLOK_AUTOANSWER") != nullptr; }

// One answer's line to the file (or stderr for "-").
static void AppendAnswer(const char* path, const char* kind, const char* title, const char* text, int answer) {
  if (path == nullptr) return;
  std::string line = kind ? kind : "";
  line += '\t';
  Escape(&line, title);
  line += '\t';
  Escape(&line, text);
  line += '\t' + std::to_string(answer) + '\n';
  if (std::string(path) == "-") {
    std::fputs(line.c_str(), stderr);
    return;
  }
  if (std::FILE* f = std::fopen(path, "ab")) {
    std::fputs(line.c_str(), f);
    std::fclose(f);
  }
}

void AutoAnswerLog(const char* kind, const char* title, const char* text, int answer) {
  AppendAnswer(EnvValue("VARENLOK_AUTOANSWER"), kind, title, text, answer);
}

void MessageLog(const char* kind, const char* title, const char* text, int answer) {
  AppendAnswer(EnvValue("VARENLOK_MESSAGELOG"), kind, title, text, answer);
}

bool PrintKeyEnabled() { return EnvValue("VARENLOK_PRINTKEY") != nullptr; }

const char* ProgramDirOverride() { return EnvValue("VARENLOK_PROGDIR"); }
