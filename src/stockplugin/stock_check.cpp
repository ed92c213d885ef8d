// CheckStock: whether the fabricator still stocks a part's material, alloy and size; when not,
// the closest stocked one is proposed in the substitution question, and may be edited first.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/window.h"
#include "filehelp/bounded_file.h"
#include "filehelp/trim_and_centre.h"
#include "stockplugin/gauges.h"
#include "stockplugin/stock_dialog.h"
#include "stockplugin/stock_fields.h"
#include "stockplugin/stock_library.h"
#include "stockplugin/stock_match.h"
#include "stockplugin/stock_text_ids.h"
#include "filehelp/stock_section.h"

namespace {

// Decides whether a part's stock is still available and, if not, asks the user about a
// replacement. CheckStock has JudgeStock fill a StockVerdict from the fabricator file, then shows
// its message through QueryStockSubstitution. The dialog works on the verdict's proposal, which is
// copied over the caller's record only after the answer kSubstitute. The current owner window and
// units pass through the shared gStockFile.
constexpr int kQueryMessage = 1004;
constexpr int kSubstitute = 1, kUseAnyway = 2;

// The best entry of the exact group, scored from its first entry on; the first of equal scores
// stays and a perfect score ends the search.
std::uint32_t ClosestEntry(BoundedFile* file, std::uint64_t position, std::uint32_t count, const StockRecord& record,
                           StockSizeEntry* best) {
  // Lower scores are better and 0 is an exact fit. If the seek fails or no entry can be read, this
  // value is returned and *best stays as the caller set it.
  std::uint32_t bestScore = 0xFFFFFFFFu;
  bool any = false;
  StockSizeEntry entry;
  if (!SeekTo(file, position)) return bestScore;
  for (std::uint32_t i = 0; i < count && ReadStockSizeEntry(file, &entry); ++i) {
    std::uint32_t score = ScoreStockSize(entry, record.size, record.width, record.length);
    // The any flag lets the first entry win even with the highest possible score; the strict
    // comparison keeps the earlier of two equals, so scores 7, 3, 3 choose the second entry.
    if (!any || score < bestScore) {
      bestScore = score;
      *best = entry;
      any = true;
    }
    if (score == 0) break;
  }
  return bestScore;
}

// Gives the part of the message that says which size is missing; it is empty when the material
// itself was not found.
std::string Suffix(int status, const StockRecord& record, std::uint32_t units) {
  char text[160], format[32];
  if (status == kStockOtherSize) {
    std::snprintf(text, sizeof text, StockString(kTextSizeSuffix, format, sizeof format),
                  StockSizeText(record.size.d2, record.size.d1, units).c_str());
    return text;
  }
  if (status != kStockOtherThickness) return "";
  double inches = record.size.nominalThickness * 0.0001;
  std::uint32_t system = record.material.properties[MatGaugeSystem];
  // A steel thickness of 598 has a tolerance of 598 / 32 = 18 and first matches gauge 16, giving "
  // in 0.0598"  (16 Ga.)". Without a gauge system or a match, the inches stand alone.
  int gauge = system != 0 ? GaugeFromThickness(system, record.size.nominalThickness) : -1;
  if (gauge >= 0)
    std::snprintf(text, sizeof text, " in %6.4lf\"  (%2u Ga.)", inches, static_cast<unsigned>(gauge));
  else
    std::snprintf(text, sizeof text, " in %6.4lf\"", inches);
  return text;
}

StockQuery* DialogQuery(HWND dialog) { return reinterpret_cast<StockQuery*>(GetWindowLongPtr(dialog, DWLP_USER)); }

}  // namespace

LRESULT StockSubQueryMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      // Later messages do not carry the query, so its pointer is kept with the dialog for
      // DialogQuery. The query must therefore outlive the dialog.
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      SetDlgItemText(dialog, kQueryMessage, reinterpret_cast<StockQuery*>(lParam)->message);
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kSubstitute: {
          StockQuery* q = DialogQuery(dialog);
          // Only a stock really chosen replaces the part's: Cancel in Select Stock (or a
          // fabricator that no longer opens) leaves the question open.
          if (SpecifyStock(dialog, q->stockLibraryId, q->proposal, q->stockSectionOffset, q->helpPath, q->units) == 1)
            EndDialog(dialog, kSubstitute);
          return TRUE;
        }
        case kUseAnyway:
          EndDialog(dialog, kUseAnyway);
          return TRUE;
      }
      return FALSE;
    // Closing the window counts as keeping the part's stock.
    case WM_CLOSE:
      EndDialog(dialog, kUseAnyway);
      return TRUE;
  }
  return FALSE;
}

int QueryStockSubstitution(HWND owner, StockQuery* query) {
  LRESULT r = DialogBoxParam(gStockFile.module, "SUB_QUERY", owner, StockSubQueryMsgProc, reinterpret_cast<LPARAM>(query));
  // DialogBoxParam returns 0 or -1 when it fails; those also become kUseAnyway, so a dialog that
  // cannot open never changes the part.
  return r == kSubstitute ? kSubstitute : kUseAnyway;
}

// Returns 0 when the fabricator file cannot be opened, and the verdict is then incomplete. With 1,
// a status of kStockStocked comes with an empty message and a proposal equal to the record.
int JudgeStock(const StockRecord& record, std::uint32_t stockSectionOffset, std::uint32_t units,
               StockVerdict* verdict) {
  verdict->status = kStockStocked;
  verdict->proposal = record;
  verdict->message.clear();
  MaterialRecord candidate = record.material;
  // Starts as the part's own size, which the proposal keeps when no material is found and the size
  // search is skipped.
  StockSizeEntry entry = record.size;
  std::uint64_t position = 0;
  BoundedFile* file = nullptr;
  if (!FindClosestMaterial(nullptr, record.material, record.size, &candidate, stockSectionOffset, &position)) {
    verdict->status = kStockNoMaterial;
  } else {
    if (!(file = OpenFabricatorForStock())) return 0;
    // FindClosestMaterial supplied both the position of the size entries and, in candidate, their
    // count.
    std::uint32_t best = ClosestEntry(file, position, candidate.sizeCount, record, &entry);
    CloseBoundedFile(file);
    if (best != 0)
      verdict->status = entry.nominalThickness == record.size.nominalThickness ? kStockOtherSize : kStockOtherThickness;
  }
  if (verdict->status == kStockStocked) return 1;
  verdict->proposal.material = candidate;
  verdict->proposal.size = entry;
  if (!(file = OpenFabricatorForStock())) return 0;
  char fabricator[33];
  ReadFabricatorName(file, fabricator);
  CloseBoundedFile(file);
  // FieldText adds a NUL after as many as size characters, so each buffer needs one byte more than
  // its field.
  char material[33], alloy[33], format[64];
  FieldText(material, record.material.material, sizeof record.material.material);
  FieldText(alloy, record.material.alloy, sizeof record.material.alloy);
  std::string suffix = Suffix(verdict->status, record, units);
  std::vector<char> message(512);
  // The string serves as the format, so its conversions must take these four texts in this order.
  // A message over 511 characters is cut.
  std::snprintf(message.data(), message.size(), StockString(kTextNotStockedMessage, format, sizeof format), fabricator,
                material, alloy, suffix.c_str());
  verdict->message = message.data();
  return 1;
}

// Returns 1 only when *record was replaced. A 0 covers stocked parts, failures and a refusal
// alike, and leaves the record unchanged.
int CheckStock(HWND owner, std::uint32_t stockLibraryId, StockRecord* record, std::uint32_t stockSectionOffset,
               const char* helpPath, std::uint32_t units) {
  if (!record) return 0;
  // The check's warnings belong to its own owner, not to a window of an earlier call.
  struct OwnerScope {
    // Reads the old owner before the assignment below, and the destructor puts it back on every
    // return path.
    HWND previous = gStockFile.owner;
    ~OwnerScope() { gStockFile.owner = previous; }
  } scope;
  gStockFile.owner = owner;
  BoundedFile* file = OpenFabricatorForStock();
  if (!file) return 0;
  CloseBoundedFile(file);
  // Unlike the owner, the units are not restored on return.
  gStockFile.units = units;
  StockVerdict verdict;
  if (!JudgeStock(*record, stockSectionOffset, units, &verdict) || verdict.status == kStockStocked) return 0;
  // The query only borrows the message and proposal from verdict, which stays alive while the
  // modal dialog runs.
  StockQuery query{verdict.message.c_str(), &verdict.proposal, stockLibraryId, stockSectionOffset, helpPath, units};
  if (QueryStockSubstitution(owner, &query) != kSubstitute) return 0;
  *record = verdict.proposal;
  return 1;
}
