// The fabricator file's own records: the 524-byte header and the 112-byte machine, with their
// byte images. Tool types, sizes and the stock section's records are the document records (records/fab_records.h).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::size_t kFabricatorHeaderSize = 524;
constexpr std::size_t kFabricatorMachineSize = 112;
constexpr std::size_t kFabricatorNameOffset = 28;  // the fabricator's name, char[32]

struct FabricatorHeader {
  std::uint8_t unread0[28];
  char name[32];  // not NUL-terminated when 32 characters long
  char name2[32];  // second name or address line
  char contact[256];
  char phone[32];
  char phone2[32];
  char fax[32];
  char modem[32];
  std::uint8_t unread476[4];
  std::uint8_t rates[38];  // shop rates, scrambled (bitarray.h)
  std::uint8_t unread518[2];
  std::uint32_t machineCount;
};

struct FabricatorMachine {
  char name[32];
  std::uint32_t kind;        // kind word; the loader replaces it by the machine class
  std::uint32_t classWord;
  // Speeds and rates, read only by the cost estimate.
  std::uint32_t rateIndex;      // 40: which shop rate applies
  std::uint32_t hourlyRate;     // 44
  std::uint32_t reserved48;
  std::uint32_t xSpeed;         // 52: inches per minute
  std::uint32_t ySpeed;         // 56
  std::uint32_t reserved60[3];
  std::uint32_t rotationSpeed;  // 72: degrees per second, 0 = the tool does not rotate
  std::uint32_t hitsPerMinute;  // 76
  std::uint32_t toolChangeTime; // 80: milliseconds
  std::uint32_t reserved84[4];
  std::uint32_t extraHourly;    // 100: a further hourly quantity weighed with the shop rates
  std::uint32_t reserved104[2];
};

// Kind word + 4096 x class word; its bits 12 to 15 are the machine kind of the tool records.
std::uint32_t MachineClass(const FabricatorMachine& m);

void ReadFabricatorHeaderImage(const std::uint8_t* bytes, FabricatorHeader* out);
void WriteFabricatorHeaderImage(const FabricatorHeader& h, std::uint8_t* bytes);
void ReadFabricatorMachineImage(const std::uint8_t* bytes, FabricatorMachine* out);
void WriteFabricatorMachineImage(const FabricatorMachine& m, std::uint8_t* bytes);
