// The program's string table: ids and Windows-1252 texts gathered from strings/*.inc.
// The layer links this table as the program module's own, so LoadString(NULL or the program's
// instance, id, ...) serves it with no registration by the program or by tests.
#pragma once
#include <cstddef>

struct ResourceString {
  unsigned id;
  const char* text;
};

// The whole table, in the order of the files and their lines; ids are unique.
const ResourceString* ProgramStrings(std::size_t* count);
