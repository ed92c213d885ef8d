// Binary resources of a module (bitmaps, icons, cursors) and its version record, as plain data.
// Files under bitmaps/, icons/ and cursors/ are compiled in by vl_embed_resources (Embed.cmake).
#pragma once
#include <cstddef>

// Resource kinds; the layer's RT_BITMAP, RT_ICON and RT_CURSOR carry these values.
enum ResourceKind : unsigned { kResourceCursor = 1, kResourceBitmap = 2, kResourceIcon = 3 };

// One embedded file. A file whose name (without extension) is a decimal number is resource `id`;
// any other name is the resource `name` in upper case (names compare without case).
struct ResourceBlob {
  ResourceKind kind;
  unsigned id;       // 0 for a named resource
  const char* name;  // nullptr for a resource by id
  const unsigned char* bytes;  // the whole file: .bmp, .ico/.png, .cur
  std::size_t size;
};

// The fields of a version resource that the program reads. Texts are Windows-1252.
struct ResourceVersion {
  unsigned short language;  // e.g. 0x0409
  unsigned short codePage;  // e.g. 1252
  const char* productName;
  const char* productVersion;
  const char* fileDescription;
  const char* internalName;
};

// The program's own embedded files and version record.
const ResourceBlob* ProgramBlobs(std::size_t* count);
const ResourceVersion* ProgramVersion();
