// The program's string table: ids and Windows-1252 texts gathered from strings/*.inc.
// The layer's LoadString serves it once the program has registered it for its module.
#pragma once
#include <cstddef>

struct ResourceString {
  unsigned id;
  const char* text;
};

// The whole table, in the order of the files and their lines; ids are unique.
const ResourceString* ProgramStrings(std::size_t* count);
