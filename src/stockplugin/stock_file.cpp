// Finding the fabricator file from the stock library. The Vendor value holds the fabricator's
// name in its first 32 characters and the file name after them; a shorter value names no file.
#include <cstring>
#include <string>

#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "settings/store.h"
#include "filehelp/bounded_file.h"
#include "stockplugin/stock_fields.h"
#include "stockplugin/stock_text_ids.h"

StockFileContext gStockFile = {};

namespace {

constexpr std::size_t kVendorNameLength = 32;

}  // namespace

BoundedFile* OpenFabricatorForStock() {
  char dir[257] = "";
  char vendor[129] = "";
  bool haveDir = GetStrSetting(kTextDirectoriesSection, kTextFabricatorKey, "", dir, 256, 0) != 0 && dir[0] != '\0';
  bool haveVendor =
      GetStrSetting(kTextVendorsSection, kTextVendorKey, "", vendor, 128, 0) != 0 && std::strlen(vendor) > kVendorNameLength;
  std::string path;
  if (haveDir) path = JoinPath(dir, haveVendor ? vendor + kVendorNameLength : "");
  if (haveDir && haveVendor)
    if (BoundedFile* f = OpenFileForReading(path.c_str())) return f;
  char format[512] = "";
  char title[64] = "";
  LoadString(gStockFile.module, kTextCannotFindFabricator, format, sizeof format);
  LoadString(gStockFile.module, kTextWarningCaption, title, sizeof title);
  std::string text(format);
  std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  // A nested dialog may have been the last owner; a window that is gone owns nothing.
  HWND owner = gStockFile.owner && IsWindow(gStockFile.owner) ? gStockFile.owner : nullptr;
  MessageBox(owner, text.c_str(), title, MB_OK | MB_ICONWARNING);
  return nullptr;
}
