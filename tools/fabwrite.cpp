// fabwrite: turns a text description of a shop into a fabricator file (header, machines, tool
// types and sizes, stock section), or into one of its deliberately broken variants.
//
// Directives (one a line; keys follow the directive in any order):
//   fabricator name S address S contact S phone S phone2 S fax S modem S [machines N]
//   rates R0 R1 ...               shop rates in cents per hour, stored scrambled   [ratecount N]
//   machine S kind K class C rate I hourly H xspeed X yspeed Y rotation D hits H change MS
//           extra E [tools N] [repeat N] [word OFFSET VALUE]
//   tool S code C pattern P outline O dims D [shape W] [sizes N] [repeat N]
//   size S V1 [V2 ... V6] [datumA X Y] [datumB X Y] [inuse N]
//   stock [groups N]              starts the stock section (without it the file ends after the machines)
//   material S alloy S props P0 ... P11 [entries N] [raw]
//   entry NOMINAL D1 D2 VALUE S
//   poke OFFSET u8|u16|u32|i32|f64 VALUE   truncate N (negative: cut from the end)   trailing B...
// Counts in brackets override what is written in place of the real number, for broken files.
// Options: --print-offsets writes "stock-offset N" and the machines' offsets to stdout.
#include <cstring>

#include "document/bitarray.h"
#include "records/fab_records.h"
#include "records/fabricator_records.h"
#include "text_description.h"

using namespace textdesc;

namespace {

struct ToolDesc {
  FabricatorTool tool{};
  std::int64_t sizeCount = -1;
  std::vector<FabricatorToolSize> sizes;
  int repeat = 1;
};

struct MachineDesc {
  FabricatorMachine machine{};
  std::int64_t toolCount = -1;
  std::vector<ToolDesc> tools;
  int repeat = 1;
};

struct GroupDesc {
  MaterialRecord material{};
  std::int64_t entryCount = -1;
  std::vector<StockSizeEntry> entries;
};

struct ShopDesc {
  FabricatorHeader header{};
  std::int64_t machineCount = -1;
  ShopRates rates{};
  std::int64_t rateCount = -1;
  std::vector<MachineDesc> machines;
  bool stock = false;
  std::int64_t groupCount = -1;
  std::vector<GroupDesc> groups;
  Damage damage;
};

void ParseFabricator(Cursor& c, ShopDesc& d) {
  FabricatorHeader& h = d.header;
  while (!c.AtEnd()) {
    std::string k = c.Key();
    if (k == "name") PutText(c, h.name, sizeof h.name, c.String());
    else if (k == "address") PutText(c, h.name2, sizeof h.name2, c.String());
    else if (k == "contact") PutText(c, h.contact, sizeof h.contact, c.String());
    else if (k == "phone") PutText(c, h.phone, sizeof h.phone, c.String());
    else if (k == "phone2") PutText(c, h.phone2, sizeof h.phone2, c.String());
    else if (k == "fax") PutText(c, h.fax, sizeof h.fax, c.String());
    else if (k == "modem") PutText(c, h.modem, sizeof h.modem, c.String());
    else if (k == "machines") d.machineCount = c.Integer();
    else c.Error("unknown fabricator key " + k);
  }
}

void ParseMachine(Cursor& c, MachineDesc& m) {
  FabricatorMachine& r = m.machine;
  PutText(c, r.name, sizeof r.name, c.String());
  while (!c.AtEnd()) {
    std::string k = c.Key();
    if (k == "kind") r.kind = c.U32();
    else if (k == "class") r.classWord = c.U32();
    else if (k == "rate") r.rateIndex = c.U32();
    else if (k == "hourly") r.hourlyRate = c.U32();
    else if (k == "xspeed") r.xSpeed = c.U32();
    else if (k == "yspeed") r.ySpeed = c.U32();
    else if (k == "rotation") r.rotationSpeed = c.U32();
    else if (k == "hits") r.hitsPerMinute = c.U32();
    else if (k == "change") r.toolChangeTime = c.U32();
    else if (k == "extra") r.extraHourly = c.U32();
    else if (k == "tools") m.toolCount = c.Integer();
    else if (k == "repeat") m.repeat = static_cast<int>(c.Integer());
    else if (k == "word") {
      // Any u32 of the record by its offset, for the words the description has no name for.
      std::int64_t off = c.Integer();
      std::uint32_t v = c.U32();
      if (off < 32 || off > 108 || off % 4) c.Error("machine word offset must be 32..108, a multiple of 4");
      std::uint8_t image[kFabricatorMachineSize];
      WriteFabricatorMachineImage(r, image);
      for (int i = 0; i < 4; ++i) image[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
      ReadFabricatorMachineImage(image, &r);
    } else c.Error("unknown machine key " + k);
  }
}

void ParseTool(Cursor& c, ToolDesc& t) {
  FabricatorTool& r = t.tool;
  PutText(c, r.name, sizeof r.name, c.String());
  std::uint32_t code = 0, pattern = 0, outline = 0;
  std::int64_t shape = -1;
  while (!c.AtEnd()) {
    std::string k = c.Key();
    if (k == "code") code = c.U32();
    else if (k == "pattern") pattern = c.U32();
    else if (k == "outline") outline = c.U32();
    else if (k == "shape") shape = c.Integer();
    else if (k == "dims") r.dimensionCount = c.U32();
    else if (k == "sizes") t.sizeCount = c.Integer();
    else if (k == "repeat") t.repeat = static_cast<int>(c.Integer());
    else c.Error("unknown tool key " + k);
  }
  r.shapeWord = shape >= 0 ? static_cast<std::uint32_t>(shape)
                           : (code & 0xFFFFu) | ((pattern & 0xFu) << 24) | ((outline & 0x7u) << 28);
}

void ParseSize(Cursor& c, FabricatorToolSize& s) {
  PutText(c, s.name, sizeof s.name, c.String());
  int n = 0;
  while (c.NextIsNumber()) {
    if (n == 6) c.Error("a size has at most six values");
    s.sizes[n++] = c.I32();
  }
  while (!c.AtEnd()) {
    std::string k = c.Key();
    if (k == "datumA") {
      s.datumA[0] = c.I32();
      s.datumA[1] = c.I32();
    } else if (k == "datumB") {
      s.datumB[0] = c.I32();
      s.datumB[1] = c.I32();
    } else if (k == "inuse") s.datumInUse = c.U32();
    else c.Error("unknown size key " + k);
  }
}

void ParseMaterial(Cursor& c, GroupDesc& g) {
  MaterialRecord& m = g.material;
  std::string material = c.String(), alloy;
  bool raw = false;
  while (!c.AtEnd()) {
    std::string k = c.Key();
    if (k == "alloy") alloy = c.String();
    else if (k == "props") for (int i = 0; i < 12; ++i) m.properties[i] = c.U32();
    else if (k == "entries") g.entryCount = c.Integer();
    else if (k == "raw") raw = true;
    else c.Error("unknown material key " + k);
  }
  // The canonical form is blank-padded to 31 characters and a NUL; raw keeps the text NUL-padded.
  if (raw) {
    PutText(c, m.material, sizeof m.material, material);
    PutText(c, m.alloy, sizeof m.alloy, alloy);
  } else {
    PutPaddedName(c, m.material, sizeof m.material, material);
    PutPaddedName(c, m.alloy, sizeof m.alloy, alloy);
  }
}

void ParseEntry(Cursor& c, StockSizeEntry& e) {
  e.nominalThickness = c.U32();
  e.d1 = c.U32();
  e.d2 = c.U32();
  e.valuePerSqFt = c.U32();
  PutText(c, e.description, sizeof e.description, c.String());
  if (!c.AtEnd()) c.Error("an entry ends with its description");
}

ShopDesc Parse(const std::string& text, const std::string& file) {
  ShopDesc d;
  for (const Line& line : ParseText(text, file)) {
    Cursor c(line, file);
    const std::string& dir = c.Directive();
    if (ParseDamage(c, d.damage)) continue;
    if (dir == "fabricator") ParseFabricator(c, d);
    else if (dir == "rates") {
      std::uint16_t n = 0;
      while (!c.AtEnd()) {
        if (n == kMaxShopRates) c.Error("at most nine shop rates");
        d.rates.rate[n++] = c.U32();
      }
      d.rates.count = n;
    } else if (dir == "ratecount") d.rateCount = c.Integer();
    else if (dir == "machine") {
      d.machines.emplace_back();
      ParseMachine(c, d.machines.back());
    } else if (dir == "tool") {
      if (d.machines.empty()) c.Error("a tool belongs to a machine");
      d.machines.back().tools.emplace_back();
      ParseTool(c, d.machines.back().tools.back());
    } else if (dir == "size") {
      if (d.machines.empty() || d.machines.back().tools.empty()) c.Error("a size belongs to a tool");
      d.machines.back().tools.back().sizes.emplace_back();
      ParseSize(c, d.machines.back().tools.back().sizes.back());
    } else if (dir == "stock") {
      d.stock = true;
      while (!c.AtEnd()) {
        std::string k = c.Key();
        if (k == "groups") d.groupCount = c.Integer();
        else c.Error("unknown stock key " + k);
      }
    } else if (dir == "material") {
      if (!d.stock) c.Error("a material belongs to the stock section");
      d.groups.emplace_back();
      ParseMaterial(c, d.groups.back());
    } else if (dir == "entry") {
      if (d.groups.empty()) c.Error("an entry belongs to a material");
      d.groups.back().entries.emplace_back();
      ParseEntry(c, d.groups.back().entries.back());
    } else c.Error("unknown directive " + dir);
  }
  return d;
}

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

template <std::size_t N, typename R, typename W>
void PutRecord(std::vector<std::uint8_t>& out, const R& record, W write) {
  std::uint8_t image[N];
  write(&record, image);
  out.insert(out.end(), image, image + N);
}

struct Offsets {
  std::size_t stock = 0;
  std::vector<std::size_t> machines;
};

std::vector<std::uint8_t> Build(ShopDesc& d, Offsets& offsets) {
  std::vector<std::uint8_t> out;
  std::size_t machineTotal = 0;
  for (const MachineDesc& m : d.machines) machineTotal += static_cast<std::size_t>(m.repeat);
  d.header.machineCount = d.machineCount >= 0 ? static_cast<std::uint32_t>(d.machineCount)
                                              : static_cast<std::uint32_t>(machineTotal);
  std::uint8_t plain[kRateBlockSize];
  ShopRates rates = d.rates;
  EncodeShopRates(rates, plain);
  if (d.rateCount >= 0) {
    plain[0] = static_cast<std::uint8_t>(d.rateCount);
    plain[1] = static_cast<std::uint8_t>(d.rateCount >> 8);
  }
  ScrambleRates(plain, sizeof plain);
  std::memcpy(d.header.rates, plain, sizeof plain);
  std::uint8_t header[kFabricatorHeaderSize];
  WriteFabricatorHeaderImage(d.header, header);
  out.insert(out.end(), header, header + sizeof header);

  for (const MachineDesc& m : d.machines) {
    for (int rep = 0; rep < m.repeat; ++rep) {
      offsets.machines.push_back(out.size());
      std::uint8_t image[kFabricatorMachineSize];
      WriteFabricatorMachineImage(m.machine, image);
      out.insert(out.end(), image, image + sizeof image);
      std::size_t toolTotal = 0;
      for (const ToolDesc& t : m.tools) toolTotal += static_cast<std::size_t>(t.repeat);
      PutU32(out, m.toolCount >= 0 ? static_cast<std::uint32_t>(m.toolCount) : static_cast<std::uint32_t>(toolTotal));
      for (const ToolDesc& t : m.tools) {
        for (int trep = 0; trep < t.repeat; ++trep) {
          FabricatorTool tool = t.tool;
          tool.sizeCount = t.sizeCount >= 0 ? static_cast<std::uint32_t>(t.sizeCount)
                                            : static_cast<std::uint32_t>(t.sizes.size());
          PutRecord<FabToolImage::kSize>(out, tool, WriteFabricatorTool);
          for (const FabricatorToolSize& s : t.sizes) PutRecord<FabToolSizeImage::kSize>(out, s, WriteFabricatorToolSize);
        }
      }
    }
  }
  offsets.stock = out.size();
  if (d.stock) {
    PutU32(out, d.groupCount >= 0 ? static_cast<std::uint32_t>(d.groupCount) : static_cast<std::uint32_t>(d.groups.size()));
    for (const GroupDesc& g : d.groups) {
      MaterialRecord m = g.material;
      m.sizeCount = g.entryCount >= 0 ? static_cast<std::uint32_t>(g.entryCount)
                                      : static_cast<std::uint32_t>(g.entries.size());
      PutRecord<MaterialImage::kSize>(out, m, WriteMaterialRecord);
      for (const StockSizeEntry& e : g.entries) PutRecord<StockSizeImage::kSize>(out, e, WriteStockSizeEntry);
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  bool printOffsets = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--print-offsets") == 0) printOffsets = true;
    else files.push_back(argv[i]);
  }
  if (files.size() != 2) Usage(argv[0], "a fabricator file");
  ShopDesc d = Parse(ReadWholeFile(files[0]), files[0]);
  Offsets offsets;
  std::vector<std::uint8_t> bytes = Build(d, offsets);
  ApplyDamage(bytes, d.damage, files[0]);
  if (!WriteWholeFile(files[1], bytes)) Fail(files[1], "cannot write");
  if (printOffsets) {
    std::printf("stock-offset %zu\n", offsets.stock);
    for (std::size_t i = 0; i < offsets.machines.size(); ++i) std::printf("machine-offset %zu %zu\n", i, offsets.machines[i]);
    std::printf("size %zu\n", bytes.size());
  }
  return 0;
}
