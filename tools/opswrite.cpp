// opswrite: turns a text description of a part into an operations file (.QXO) of any file
// version, or into one of its deliberately broken variants.
//
// Records are written in the order given, each in the layout of the current version: version 0
// before any header (as the reader converts them), then the version of the last header, or what
// a "version N" line says. Directives and their keys:
//   version N
//   header title S description S series S number S sheet S revision S engineer S product S
//          productversion S snap X version N word200 N word202 N date N
//   info revision N text S drawn S checked S approved S quality S
//   note S                                   ("|" becomes CR LF)
//   stock flags N library N thickness X length X width X mass X centroid X Y Z value N
//         material S alloy S props P0..P11 count N entry NOMINAL D1 D2 VALUE S
//         dim AXIS REFWORD PRIMARY ALTERNATE X Y Z   (AXIS 0 1 2; default blocks otherwise)
//   tool id N uses N code N kind N dir X Y Z rotation X type S shape N pattern P outline O dims N
//        sizes N size S values V1..V6 datumA X Y datumB X Y inuse N
//   op tool N id N name S kind K SUB flags N start X Y Z end X Y Z dir X Y Z rotation X
//      startref WORD PRIMARY ALTERNATE X Y Z endref WORD PRIMARY ALTERNATE X Y Z
//      startshift X Y Z endshift X Y Z grid U V patternword N spacing U V nibble N k N
//   record TYPE [B0 B1 ...]                  a raw record of any type
//   end                                      the end head (type 65535)
// Damage keys on any record: bodylength L (the head's length; the body cut or padded with zeros),
// sum N (stored checksum), nosum (stores 0, accepted unchecked), badsum (the sum plus 1),
// layout V (this record's layout), at OFFSET u8|u16|u32|i32|f64 VALUE (patched before sealing).
// File damage: poke OFFSET TYPE VALUE, truncate N, trailing B... as in fabwrite.
#include <cstring>
#include <optional>

#include "records/byte_image.h"
#include "records/placement_record.h"
#include "document/record_checksum.h"
#include "records/document_records.h"
#include "text_description.h"

using namespace textdesc;

namespace {

struct RecordDamage {
  std::int64_t length = -1;
  std::int64_t sum = -1;
  bool badSum = false;
  std::int64_t layout = -1;
  std::vector<Damage::Poke> patches;
};

// Damage keys common to every record; true when the key was one of them.
bool ParseRecordDamage(Cursor& c, const std::string& key, RecordDamage& d) {
  if (key == "bodylength") d.length = c.Integer();
  else if (key == "sum") d.sum = c.Integer();
  else if (key == "nosum") d.sum = 0;
  else if (key == "badsum") d.badSum = true;
  else if (key == "layout") d.layout = c.Integer();
  else if (key == "at") {
    Damage::Poke p{};
    p.offset = c.Integer();
    p.type = c.Key();
    if (p.type == "f64") p.real = c.Real();
    else p.integer = c.Integer();
    d.patches.push_back(p);
  } else return false;
  return true;
}

Vec3 ReadVec(Cursor& c) {
  Vec3 v;
  v.x = c.Real();
  v.y = c.Real();
  v.z = c.Real();
  return v;
}

void ReadPoint(Cursor& c, PlacementPoint& p) {
  p.refWord = c.U32();
  p.primaryRef = c.U32();
  p.alternateRef = c.U32();
  for (double& o : p.offsets) o = c.Real();
}

std::uint32_t KindFromCode(std::uint32_t code) {
  if (code >= 20400 && code < 20500) return MachineBrake;
  if (code >= 20200 && code < 20300) return MachineDrill;
  return MachinePunch;
}

struct Writer {
  std::string file;
  std::vector<std::uint8_t> out;
  std::uint32_t layout = 0;        // layout of the records that follow
  std::optional<std::uint32_t> versionLine;
  std::uint32_t lastToolId = 0;
  std::uint32_t toolCounter = 0;
  std::uint32_t opCounter = 0;
  double thickness = 0.0;          // of the last stock, for the end points' default
  Damage damage;

  // The record's body in the given layout, from the current-layout image.
  static std::vector<std::uint8_t> Downgrade(std::uint16_t type, std::uint32_t v, const std::uint8_t* image) {
    std::vector<std::uint8_t> b;
    auto blocks = [&](std::size_t from, int count) {
      for (int i = 0; i < count; ++i) b.insert(b.end(), image + from + 64 * i + 4, image + from + 64 * (i + 1));
    };
    switch (type) {
      case kStockType:
        if (v == 0) {
          b.assign(image, image + 72);
          b.resize(124, 0);
        } else if (v == 1) {
          b.assign(image, image + 252);
        } else if (v == 2) {
          b.assign(image, image + 252);
          blocks(StockImage::kDims, 3);
          b.insert(b.end(), image + StockImage::kReserved444, image + StockImage::kSize);
        } else {
          b.assign(image, image + StockImage::kSize);
        }
        break;
      case kToolType:
        if (v == 0) {
          b.assign(124, 0);
          std::memcpy(b.data(), image, 48);
          std::memcpy(b.data() + 56, image + ToolImage::kToolSize, 24);
          b[56 + 23] = 0;
          std::memcpy(b.data() + 80, image + ToolImage::kToolSize + FabToolSizeImage::kSizes, 8);
          std::memcpy(b.data() + 88, image + ToolImage::kToolSize + FabToolSizeImage::kDatumA, 20);
        } else {
          b.assign(image, image + ToolImage::kSize);
        }
        break;
      case kPlacementType:
        if (v < 3) {
          b.assign(image, image + 28);
          blocks(PlacementImage::kStart, 3);
          b.insert(b.end(), image + PlacementImage::kFlags, image + PlacementImage::kSize);
        } else {
          b.assign(image, image + PlacementImage::kSize);
        }
        break;
      default:
        b.assign(image, image + 252);
        break;
    }
    return b;
  }

  static constexpr std::uint16_t kStockType = 100, kToolType = 300, kPlacementType = 400;

  void Emit(std::uint16_t type, std::vector<std::uint8_t> body, const RecordDamage& d, const std::string& where) {
    std::vector<std::uint8_t> patched = body;
    for (const Damage::Poke& p : d.patches) PokeInto(patched, p, where);
    SealRecordBody(patched.data(), patched.size());
    if (d.sum >= 0 || d.badSum) {
      std::uint16_t sum = d.sum >= 0 ? static_cast<std::uint16_t>(d.sum)
                                     : static_cast<std::uint16_t>(RecordChecksum(patched.data(), patched.size()) + 1);
      if (patched.size() >= 2) PutLE16(patched.data() + 2 * (patched.size() / 2 - 1), sum);
    }
    std::size_t length = d.length >= 0 ? static_cast<std::size_t>(d.length) : patched.size();
    patched.resize(length, 0);
    std::uint8_t head[4];
    PutLE16(head, type);
    PutLE16(head + 2, static_cast<std::uint16_t>(length));
    out.insert(out.end(), head, head + 4);
    out.insert(out.end(), patched.begin(), patched.end());
  }

  std::uint32_t LayoutFor(const RecordDamage& d) const {
    return d.layout >= 0 ? static_cast<std::uint32_t>(d.layout) : layout;
  }

  void Header(Cursor& c) {
    DocumentHeader h{};
    std::memcpy(h.productName, "Varenlok", 8);
    std::memcpy(h.productVersion, "2.0", 3);
    h.sheetSize[0] = 'C';
    h.word202 = 515;
    h.snapSpacing = 0.25;
    h.fileVersion = versionLine.value_or(3);
    RecordDamage d;
    while (!c.AtEnd()) {
      std::string k = c.Key();
      if (ParseRecordDamage(c, k, d)) continue;
      if (k == "title") PutText(c, h.title, sizeof h.title, c.String());
      else if (k == "description") PutText(c, h.description, sizeof h.description, c.String());
      else if (k == "series") PutText(c, h.series, sizeof h.series, c.String());
      else if (k == "number") PutText(c, h.number, sizeof h.number, c.String());
      else if (k == "sheet") PutText(c, h.sheetSize, sizeof h.sheetSize, c.String());
      else if (k == "revision") PutText(c, h.revision, sizeof h.revision, c.String());
      else if (k == "engineer") PutText(c, h.engineer, sizeof h.engineer, c.String());
      else if (k == "product") PutText(c, h.productName, sizeof h.productName, c.String());
      else if (k == "productversion") PutText(c, h.productVersion, sizeof h.productVersion, c.String());
      else if (k == "snap") h.snapSpacing = c.Real();
      else if (k == "version") h.fileVersion = c.U32();
      else if (k == "word200") h.carriedWord = static_cast<std::uint16_t>(c.U32());
      else if (k == "word202") h.word202 = static_cast<std::uint16_t>(c.U32());
      else if (k == "date") h.date = c.U32();
      else c.Error("unknown header key " + k);
    }
    std::uint8_t image[HeaderImage::kSize];
    WriteDocumentHeader(&h, image);
    Emit(0, std::vector<std::uint8_t>(image, image + sizeof image), d, c.Where());
    // The reader converts what follows by this header's version (4 and above: as current).
    layout = h.fileVersion;
  }

  void Info(Cursor& c) {
    DocumentInfo info{};
    RecordDamage d;
    while (!c.AtEnd()) {
      std::string k = c.Key();
      if (ParseRecordDamage(c, k, d)) continue;
      if (k == "revision") info.revisionWord = static_cast<std::uint16_t>(c.U32());
      else if (k == "text") PutText(c, info.text, sizeof info.text, c.String());
      else if (k == "drawn" || k == "checked" || k == "approved" || k == "quality") {
        int i = k == "drawn" ? ApprovalDrawn : k == "checked" ? ApprovalChecked : k == "approved" ? ApprovalApproved : ApprovalQuality;
        PutText(c, info.approvals[i].name, sizeof info.approvals[i].name, c.String());
        if (c.NextIsNumber()) info.approvals[i].date = c.U32();
      } else c.Error("unknown info key " + k);
    }
    std::uint8_t image[InfoImage::kSize];
    WriteDocumentInfo(&info, image);
    Emit(10, std::vector<std::uint8_t>(image, image + sizeof image), d, c.Where());
  }

  void Note(Cursor& c) {
    DocumentNote note{};
    std::string text = c.String(), expanded;
    for (char ch : text) {
      if (ch == '|') expanded += "\r\n";
      else expanded += ch;
    }
    PutText(c, note.text, sizeof note.text, expanded);
    RecordDamage d;
    while (!c.AtEnd()) {
      std::string k = c.Key();
      if (!ParseRecordDamage(c, k, d)) c.Error("unknown note key " + k);
    }
    std::uint8_t image[NoteImage::kSize];
    WriteDocumentNote(&note, image);
    Emit(200, std::vector<std::uint8_t>(image, image + sizeof image), d, c.Where());
  }

  void Stock(Cursor& c) {
    StockRecord s{};
    s.flags = StockSpecified;
    s.stockLibraryId = 20001;
    bool dims[3] = {false, false, false};
    bool count = false;
    RecordDamage d;
    while (!c.AtEnd()) {
      std::string k = c.Key();
      if (ParseRecordDamage(c, k, d)) continue;
      if (k == "flags") s.flags = c.U32();
      else if (k == "library") s.stockLibraryId = static_cast<std::uint16_t>(c.U32());
      else if (k == "thickness") s.thickness = c.Real();
      else if (k == "length") s.length = c.Real();
      else if (k == "width") s.width = c.Real();
      else if (k == "mass") s.mass = c.Real();
      else if (k == "centroid") s.centroid = ReadVec(c);
      else if (k == "value") s.blankValue = c.I32();
      else if (k == "material") PutPaddedName(c, s.material.material, sizeof s.material.material, c.String());
      else if (k == "alloy") PutPaddedName(c, s.material.alloy, sizeof s.material.alloy, c.String());
      else if (k == "props") for (std::uint32_t& p : s.material.properties) p = c.U32();
      else if (k == "count") {
        s.material.sizeCount = c.U32();
        count = true;
      } else if (k == "entry") {
        s.size.nominalThickness = c.U32();
        s.size.d1 = c.U32();
        s.size.d2 = c.U32();
        s.size.valuePerSqFt = c.U32();
        PutText(c, s.size.description, sizeof s.size.description, c.String());
      } else if (k == "dim") {
        std::int64_t axis = c.Integer();
        if (axis < 0 || axis > 2) c.Error("dim axis is 0, 1 or 2");
        ReadPoint(c, s.dims[axis]);
        dims[axis] = true;
      } else c.Error("unknown stock key " + k);
    }
    if (!count) s.material.sizeCount = 1;
    // The default blocks: each dimension from its edge at 0 to the far edge.
    const std::uint32_t words[3] = {RefOriginEdge, RefOriginEdge << 10, RefOriginEdge << 20};
    const std::uint32_t faces[3][2] = {{StockFaceXL, StockFaceX0}, {StockFaceYW, StockFaceY0}, {StockFaceTop, StockFaceBottom}};
    const double sizes[3] = {s.length, s.width, s.thickness};
    for (int a = 0; a < 3; ++a) {
      if (dims[a]) continue;
      s.dims[a] = PlacementPoint{};
      s.dims[a].refWord = words[a];
      s.dims[a].primaryRef = faces[a][0];
      s.dims[a].alternateRef = faces[a][1];
      s.dims[a].offsets[a] = sizes[a];
    }
    thickness = s.thickness;
    std::uint8_t image[StockImage::kSize];
    WriteStockRecord(&s, image);
    Emit(100, Downgrade(kStockType, LayoutFor(d), image), d, c.Where());
  }

  void Tool(Cursor& c) {
    ToolRecord t{};
    t.id = 0x5A5A0001u + toolCounter++;
    t.useCount = 1;
    t.direction = Vec3{0.0, 0.0, -1.0};
    bool kindSet = false, shapeSet = false;
    std::uint32_t pattern = 0, outline = 0;
    std::int64_t sizeCount = -1;
    RecordDamage d;
    while (!c.AtEnd()) {
      std::string k = c.Key();
      if (ParseRecordDamage(c, k, d)) continue;
      if (k == "id") t.id = c.U32();
      else if (k == "uses") t.useCount = c.I32();
      else if (k == "code") t.toolCode = c.U32();
      else if (k == "kind") {
        t.machineKind = c.U32();
        kindSet = true;
      } else if (k == "dir") t.direction = ReadVec(c);
      else if (k == "rotation") t.rotation = c.Real();
      else if (k == "type") PutText(c, t.tool.name, sizeof t.tool.name, c.String());
      else if (k == "shape") {
        t.tool.shapeWord = c.U32();
        shapeSet = true;
      } else if (k == "pattern") pattern = c.U32();
      else if (k == "outline") outline = c.U32();
      else if (k == "dims") t.tool.dimensionCount = c.U32();
      else if (k == "sizes") sizeCount = c.Integer();
      else if (k == "size") PutText(c, t.size.name, sizeof t.size.name, c.String());
      else if (k == "values") {
        int n = 0;
        while (c.NextIsNumber()) {
          if (n == 6) c.Error("at most six size values");
          t.size.sizes[n++] = c.I32();
        }
      } else if (k == "datumA") {
        t.size.datumA[0] = c.I32();
        t.size.datumA[1] = c.I32();
      } else if (k == "datumB") {
        t.size.datumB[0] = c.I32();
        t.size.datumB[1] = c.I32();
      } else if (k == "inuse") t.size.datumInUse = c.U32();
      else c.Error("unknown tool key " + k);
    }
    if (!kindSet) t.machineKind = KindFromCode(t.toolCode);
    if (!shapeSet) t.tool.shapeWord = (t.toolCode & 0xFFFFu) | (pattern & 0xFu) << 24 | (outline & 7u) << 28;
    t.tool.sizeCount = sizeCount >= 0 ? static_cast<std::uint32_t>(sizeCount) : 1u;
    lastToolId = t.id;
    std::uint8_t image[ToolImage::kSize];
    WriteToolRecord(&t, image);
    Emit(300, Downgrade(kToolType, LayoutFor(d), image), d, c.Where());
  }

  void Op(Cursor& c) {
    PlacementRecord p{};
    p.patternKind = 1;
    p.toolId = lastToolId;
    p.operationId = 20000 + opCounter++;
    p.direction = Vec3{0.0, 0.0, -1.0};
    bool startRef = false, endRef = false, endSet = false;
    RecordDamage d;
    while (!c.AtEnd()) {
      std::string k = c.Key();
      if (ParseRecordDamage(c, k, d)) continue;
      if (k == "tool") p.toolId = c.U32();
      else if (k == "id") p.operationId = c.U32();
      else if (k == "name") PutText(c, p.name, sizeof p.name, c.String());
      else if (k == "kind") {
        p.patternKind = static_cast<std::uint16_t>(c.U32());
        p.patternSubKind = static_cast<std::uint16_t>(c.U32());
      } else if (k == "flags") p.flags = c.U32();
      else if (k == "start") p.startPos = ReadVec(c);
      else if (k == "end") {
        p.endPos = ReadVec(c);
        endSet = true;
      } else if (k == "dir") p.direction = ReadVec(c);
      else if (k == "rotation") p.rotation = c.Real();
      else if (k == "startref") {
        ReadPoint(c, p.start);
        startRef = true;
      } else if (k == "endref") {
        ReadPoint(c, p.end);
        endRef = true;
      } else if (k == "startshift") {
        for (double& v : p.start.bendShifts) v = c.Real();
      } else if (k == "endshift") {
        for (double& v : p.end.bendShifts) v = c.Real();
      } else if (k == "grid") {
        std::uint32_t u = c.U32(), v = c.U32();
        p.patternWord = (p.patternWord & 0xC000C000u) | (u & 0x3FFFu) | (v & 0x3FFFu) << 16;
      } else if (k == "patternword") p.patternWord = c.U32();
      else if (k == "spacing") {
        p.uSpacing = c.Real();
        p.vSpacing = c.Real();
      } else if (k == "nibble") p.patternExtra = c.U32();
      else if (k == "k") p.kFactor = c.U32();
      else c.Error("unknown op key " + k);
    }
    // Absolute from the origin to its start, and an end point at the start in its own frame,
    // as a placement made with the mouse from above stores them.
    if (!startRef) {
      p.start.offsets[0] = p.startPos.x;
      p.start.offsets[1] = p.startPos.y;
    }
    if (!endRef) p.end.refWord = RefLocalFrame | RefOwnStart << 20 | RefOwnStart << 10 | RefOwnStart;  // 0x8300C030
    if (!endSet) p.endPos = Vec3{p.startPos.x, p.startPos.y, p.startPos.z - thickness};
    std::uint8_t image[PlacementImage::kSize];
    WritePlacementRecord(&p, image);
    Emit(400, Downgrade(kPlacementType, LayoutFor(d), image), d, c.Where());
  }

  void Raw(Cursor& c) {
    std::uint16_t type = static_cast<std::uint16_t>(c.U32());
    std::vector<std::uint8_t> body;
    RecordDamage d;
    while (!c.AtEnd()) {
      if (c.NextIsNumber()) {
        body.push_back(static_cast<std::uint8_t>(c.Integer()));
        continue;
      }
      std::string k = c.Key();
      if (!ParseRecordDamage(c, k, d)) c.Error("unknown record key " + k);
    }
    Emit(type, body, d, c.Where());
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) Usage(argv[0], "an operations file");
  Writer w;
  w.file = argv[1];
  for (const Line& line : ParseText(ReadWholeFile(argv[1]), argv[1])) {
    Cursor c(line, argv[1]);
    const std::string& dir = c.Directive();
    if (ParseDamage(c, w.damage)) continue;
    if (dir == "version") {
      w.versionLine = c.U32();
      w.layout = *w.versionLine;
    } else if (dir == "header") w.Header(c);
    else if (dir == "info") w.Info(c);
    else if (dir == "note") w.Note(c);
    else if (dir == "stock") w.Stock(c);
    else if (dir == "tool") w.Tool(c);
    else if (dir == "op") w.Op(c);
    else if (dir == "record") w.Raw(c);
    else if (dir == "end") {
      std::uint8_t head[4] = {0xFF, 0xFF, 0, 0};
      w.out.insert(w.out.end(), head, head + 4);
    } else c.Error("unknown directive " + dir);
  }
  ApplyDamage(w.out, w.damage, argv[1]);
  if (!WriteWholeFile(argv[2], w.out)) Fail(argv[2], "cannot write");
  return 0;
}
