// The lists of Select Stock: materials, their alloys, and the inventory of the chosen group,
// each filled by a walk over the fabricator's stock section.
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "filehelp/bounded_file.h"
#include "stockplugin/gauges.h"
#include "stockplugin/stock_dialog.h"
#include "stockplugin/stock_fields.h"
#include "stockplugin/stock_library.h"
#include "stockplugin/stock_text_ids.h"
#include "filehelp/stock_section.h"

namespace {

// Fills three dependent lists from one stock section and turns the chosen inventory line back into
// its size entry. The order matters: the alloy fill reads the material selection, and the
// inventory fill reads both, so a change in one list calls for refilling those after it. Each fill
// empties its list and walks the section from its start. Inventory lines keep the file position of
// their entry as item data, which lets ReadSelectedSizeEntry read the full entry again instead of
// parsing the displayed text.
constexpr double kMillimetresPerInch = 25.4;
constexpr char kNoSheetText[] = "<no sheet available>";
constexpr char kNoPlateText[] = "<no plate available>";
// Size in bytes of a name field, terminator included, so a stored name has at most 31 characters.
constexpr int kNameField = 32;

// A stock dimension as printed: whole inches, or millimetres truncated; held to what "%d" shows.
int Dimension(std::uint32_t inches, std::uint32_t units) {
  // 48 inches become 1219.2 mm and print as 1219. The limit is tested while the value is still a
  // double, because converting one beyond the int range is undefined.
  double v = units ? inches * kMillimetresPerInch : static_cast<double>(inches);
  return v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Selects `wanted` when the list has a line starting with it, else the first line, and writes
// the chosen text back into the name field.
void SelectOrFirst(HWND dialog, int id, char* wanted) {
  HWND combo = GetDlgItem(dialog, id);
  char given[kNameField + 1];
  // All 32 bytes are read, so the caller's field must be that long. The extra byte terminates a
  // name that fills the field without a NUL.
  std::memcpy(given, wanted, kNameField);
  given[kNameField] = '\0';
  if (given[0] == '\0' || SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(given)) < 0)
    SendMessage(combo, CB_SETCURSEL, 0, 0);
  // If the list is empty nothing is selected, and `wanted` keeps the name it came with.
  TakeComboSelection(dialog, id, wanted);
}

// The limit of 32 keeps the comparison inside a record name that has no terminator.
bool SameName(const char* a, const std::string& b) { return std::strncmp(a, b.c_str(), kNameField) == 0; }

}  // namespace

std::string ComboSelection(HWND dialog, int id) {
  HWND combo = GetDlgItem(dialog, id);
  LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
  if (item < 0) return "";
  LRESULT length = SendMessage(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(item), 0);
  if (length < 0) return "";
  // The reported length leaves out the terminator, which CB_GETLBTEXT also writes, hence the extra
  // byte.
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(text.data()));
  return text.data();
}

void TakeComboSelection(HWND dialog, int id, char* field) {
  // Returning before the field is cleared preserves the earlier name when nothing is selected.
  if (SendDlgItemMessage(dialog, id, CB_GETCURSEL, 0, 0) < 0) return;
  std::string text = ComboSelection(dialog, id);
  // Clearing the whole field removes the tail of a longer old name and supplies the NUL that
  // string::copy does not write.
  std::memset(field, 0, kNameField);
  text.copy(field, kNameField - 1);
}

std::string StockSizeText(std::uint32_t d2, std::uint32_t d1, std::uint32_t units) {
  char unit[8], format[32], text[96];
  StockString(units ? kTextMillimetreMark : kTextInchMark, unit, sizeof unit);
  if (d1 != 0 && d2 != 0) {
    StockString(kTextSizeFormat, format, sizeof format);
    std::snprintf(text, sizeof text, format, Dimension(d2, units), unit, Dimension(d1, units), unit);
  } else {
    // With one dimension zero only the other is printed; with both zero the text shows 0.
    std::snprintf(text, sizeof text, "%d%s", Dimension(d2 != 0 ? d2 : d1, units), unit);
  }
  return text;
}

std::string InventoryLineText(const StockSizeEntry& entry, std::uint32_t gaugeSystem, std::uint32_t units) {
  char format[32], thickness[64], line[192];
  // Nominal thickness counts ten-thousandths of an inch: 598 is 0.0598 inch, or about 1.52 mm.
  double inches = entry.nominalThickness * 0.0001;
  StockString(units ? kTextMillimetreThickness : kTextInchThickness, format, sizeof format);
  std::snprintf(thickness, sizeof thickness, format, units ? inches * kMillimetresPerInch : inches);
  std::string size = StockSizeText(entry.d2, entry.d1, units);
  // Gauge system 0 skips the lookup; a negative gauge selects the line without gauge text.
  int gauge = gaugeSystem != 0 ? GaugeFromThickness(gaugeSystem, entry.nominalThickness) : -1;
  if (gauge >= 0) {
    char gaugeFormat[16], gaugeText[16];
    StockString(kTextGaugeFormat, gaugeFormat, sizeof gaugeFormat);
    std::snprintf(gaugeText, sizeof gaugeText, gaugeFormat, static_cast<unsigned>(gauge));
    std::snprintf(line, sizeof line, "%s   %s\t%s", thickness, gaugeText, size.c_str());
  } else {
    // The second tab stands where the gauge text would be.
    std::snprintf(line, sizeof line, "%s\t\t%s", thickness, size.c_str());
  }
  return line;
}

void FillMaterialCombo(HWND dialog, BoundedFile* file, std::uint32_t offset, char* material) {
  HWND combo = GetDlgItem(dialog, kStockMaterialList);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  StockWalk walk;
  MaterialRecord group;
  BeginStockSection(&walk, file, offset);
  while (NextMaterialGroup(&walk, &group)) {
    // After NextMaterialGroup, entriesLeft tells whether the group has sizes; one without any
    // would lead to an empty inventory.
    if (walk.entriesLeft == 0) continue;
    auto name = reinterpret_cast<LPARAM>(group.material);
    if (SendMessage(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), name) < 0) SendMessage(combo, CB_ADDSTRING, 0, name);
  }
  SelectOrFirst(dialog, kStockMaterialList, material);
}

void FillAlloyCombo(HWND dialog, BoundedFile* file, std::uint32_t offset, char* alloy) {
  HWND combo = GetDlgItem(dialog, kStockAlloyList);
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  // Taken from the list rather than passed in, so the material list must already be filled and
  // selected.
  std::string material = ComboSelection(dialog, kStockMaterialList);
  StockWalk walk;
  MaterialRecord group;
  BeginStockSection(&walk, file, offset);
  while (NextMaterialGroup(&walk, &group)) {
    if (walk.entriesLeft == 0 || !SameName(group.material, material)) continue;
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.alloy));
  }
  SelectOrFirst(dialog, kStockAlloyList, alloy);
}

// Finds the group of the selected material and alloy, lists its sizes and selects the one nearest
// `startNominal`. `working` is changed only when at least one size is listed.
void FillInventoryList(HWND dialog, BoundedFile* file, std::uint32_t offset, StockRecord* working,
                       std::uint32_t startNominal) {
  HWND list = GetDlgItem(dialog, kStockInventoryList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  std::string alloy = ComboSelection(dialog, kStockAlloyList);
  std::string material = ComboSelection(dialog, kStockMaterialList);
  StockWalk walk;
  MaterialRecord group;
  BeginStockSection(&walk, file, offset);
  bool found = false;
  while (NextMaterialGroup(&walk, &group)) {
    if (walk.entriesLeft != 0 && SameName(group.material, material) && SameName(group.alloy, alloy)) {
      found = true;
      // Stopping here leaves `group` holding the match and the walk at its entries, which the loop
      // below reads.
      break;
    }
  }
  LRESULT nearest = -1;
  StockSizeEntry nearestEntry{};
  // Ten inches in ten-thousandths. Only a smaller distance replaces it, so the first of two
  // equally near entries wins.
  std::uint64_t bound = 100000;
  bool exact = false;
  int widest = 0;
  HDC dc = GetDC(list);
  // The list's own font is selected so that the measured widths fit its text; the old one goes
  // back before the DC is released.
  HGDIOBJ oldFont = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0)));
  StockSizeEntry entry;
  while (found && NextStockSizeEntry(&walk, &entry)) {
    if (!KindListsThickness(gStockLib.kind, entry.nominalThickness)) continue;
    std::string line = InventoryLineText(entry, group.properties[MatGaugeSystem], gStockFile.units);
    auto text = reinterpret_cast<LPARAM>(line.c_str());
    if (SendMessage(list, LB_FINDSTRING, static_cast<WPARAM>(-1), text) >= 0) continue;
    LRESULT item = SendMessage(list, LB_ADDSTRING, 0, text);
    if (item < 0) continue;
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(walk.lastEntryPosition));
    SIZE extent{};
    if (GetTextExtentPoint32(dc, line.c_str(), static_cast<int>(line.size()), &extent) && extent.cx > widest)
      widest = extent.cx;
    // Signed 64-bit arithmetic keeps a thinner entry from wrapping: 500 against a start of 598
    // gives -98, a distance of 98.
    std::int64_t d = static_cast<std::int64_t>(entry.nominalThickness) - startNominal;
    std::uint64_t distance = static_cast<std::uint64_t>(d < 0 ? -d : d);
    if (!exact && distance < bound) {
      bound = distance;
      nearest = item;
      nearestEntry = entry;
      exact = distance == 0;
    }
  }
  SelectObject(dc, oldFont);
  ReleaseDC(list, dc);
  SendMessage(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest), 0);
  HWND ok = GetDlgItem(dialog, IDOK);
  if (SendMessage(list, LB_GETCOUNT, 0, 0) > 0) {
    EnableWindow(ok, TRUE);
    EnableWindow(list, TRUE);
    // An entry far from the start (beyond the bound) still leaves the first line chosen.
    if (nearest < 0) {
      nearest = 0;
      // The loop kept no entry in this case, so the first line's is read back through its stored
      // position.
      ReadStockSizeEntryAt(file, static_cast<std::uint64_t>(SendMessage(list, LB_GETITEMDATA, 0, 0)), &nearestEntry);
    }
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(nearest), 0);
    // A listed line implies a matching group, so `group` is valid here.
    working->material = group;
    working->size = nearestEntry;
  } else {
    LRESULT item = SendMessage(list, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(gStockLib.kind == kStockPlate ? kNoPlateText : kNoSheetText));
    // Position 0 marks the placeholder as having no entry; ReadSelectedSizeEntry returns 0 for it.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(item), 0);
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EnableWindow(ok, FALSE);
    EnableWindow(list, FALSE);
  }
}

// Opens the fabricator file for itself, so no fill's file needs to be open. Returns 0 without a
// selection or when the file does not open.
int ReadSelectedSizeEntry(HWND dialog, StockSizeEntry* entry) {
  HWND list = GetDlgItem(dialog, kStockInventoryList);
  LRESULT item = SendMessage(list, LB_GETCURSEL, 0, 0);
  if (item < 0) return 0;
  LRESULT position = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(item), 0);
  // The empty-inventory line carries no entry.
  if (position <= 0) return 0;
  BoundedFile* file = OpenFabricatorForStock();
  if (!file) return 0;
  // The result is held so that the file is closed whether or not the read succeeded.
  int read = ReadStockSizeEntryAt(file, static_cast<std::uint64_t>(position), entry);
  CloseBoundedFile(file);
  return read;
}
