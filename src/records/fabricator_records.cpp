// Byte images of the fabricator header and machine records, field by field at the file's
// offsets (little-endian, packed); nothing here depends on the in-memory layout.
#include "records/fabricator_records.h"

#include "records/byte_image.h"

// Combines a machine's kind and class word into its machine class, and converts the fabricator's
// header and machine records to and from packed images of 524 and 112 bytes. A kind of 0 with
// class word 3 gives 0x3000, the punch. The sum reads the kind as stored, so applying it again
// after the result has replaced the kind would add the class word twice. The machine reader and
// writer share one table of offsets, while the header pair repeats its offsets and lengths as
// literals.
std::uint32_t MachineClass(const FabricatorMachine& m) { return m.kind + 4096u * m.classWord; }

void ReadFabricatorHeaderImage(const std::uint8_t* p, FabricatorHeader* h) {
  GetBytes(p + 0, h->unread0, 28);
  GetBytes(p + 28, h->name, 32);
  GetBytes(p + 60, h->name2, 32);
  GetBytes(p + 92, h->contact, 256);
  GetBytes(p + 348, h->phone, 32);
  GetBytes(p + 380, h->phone2, 32);
  GetBytes(p + 412, h->fax, 32);
  GetBytes(p + 444, h->modem, 32);
  GetBytes(p + 476, h->unread476, 4);
  // The 38 bytes stay scrambled in the struct; unscrambling is left to the code that uses the
  // rates.
  GetBytes(p + 480, h->rates, 38);
  GetBytes(p + 518, h->unread518, 2);
  h->machineCount = GetLE32(p + 520);
}

void WriteFabricatorHeaderImage(const FabricatorHeader& h, std::uint8_t* p) {
  PutBytes(p + 0, h.unread0, 28);
  PutBytes(p + 28, h.name, 32);
  PutBytes(p + 60, h.name2, 32);
  PutBytes(p + 92, h.contact, 256);
  PutBytes(p + 348, h.phone, 32);
  PutBytes(p + 380, h.phone2, 32);
  PutBytes(p + 412, h.fax, 32);
  PutBytes(p + 444, h.modem, 32);
  PutBytes(p + 476, h.unread476, 4);
  PutBytes(p + 480, h.rates, 38);
  PutBytes(p + 518, h.unread518, 2);
  PutLE32(p + 520, h.machineCount);
}

namespace {

// The u32 fields after the name, in file order from offset 32.
template <typename M, typename F>
void ForEachMachineWord(M& m, F f) {
  // M is deduced as const for the writer and non-const for the reader, so this one list serves
  // both directions and they cannot drift apart.
  f(32, m.kind);
  f(36, m.classWord);
  f(40, m.rateIndex);
  f(44, m.hourlyRate);
  f(48, m.reserved48);
  f(52, m.xSpeed);
  f(56, m.ySpeed);
  for (int i = 0; i < 3; ++i) f(60 + 4 * i, m.reserved60[i]);
  f(72, m.rotationSpeed);
  f(76, m.hitsPerMinute);
  f(80, m.toolChangeTime);
  for (int i = 0; i < 4; ++i) f(84 + 4 * i, m.reserved84[i]);
  f(100, m.extraHourly);
  // The last word is at 108 and ends the record at 112.
  for (int i = 0; i < 2; ++i) f(104 + 4 * i, m.reserved104[i]);
}

}  // namespace

void ReadFabricatorMachineImage(const std::uint8_t* p, FabricatorMachine* m) {
  GetBytes(p, m->name, 32);
  ForEachMachineWord(*m, [p](int off, std::uint32_t& v) { v = GetLE32(p + off); });
}

void WriteFabricatorMachineImage(const FabricatorMachine& m, std::uint8_t* p) {
  PutBytes(p, m.name, 32);
  ForEachMachineWord(m, [p](int off, const std::uint32_t& v) { PutLE32(p + off, v); });
}
