// The clipboard over QClipboard and QMimeData, or over an in-process store without a Qt GUI.
// Data set while the clipboard is open is published when it closes, all formats in one offer.
#include "platform/clipboard.h"

#include <strings.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/global_internal.h"

namespace {

// Ids follow registration order: the first name gets 0xC000 and the third 0xC002.
constexpr UINT kFirstFormat = 0xC000;
const char kMimePrefix[] = "application/x-varenlok-";

// The pending map counts only while the clipboard is open and changed is set; otherwise readers go
// to Current. An id is an index into formats, so names must not be removed or reordered.
struct ClipboardState {
  std::vector<std::string> formats;  // index i is format kFirstFormat + i
  bool open = false;
  HWND owner = nullptr;
  bool changed = false;                        // set or emptied during this opening
  std::map<UINT, std::string> pending;         // what this opening set
  std::map<UINT, std::string> local;           // the clipboard itself when there is no Qt GUI
  std::vector<HGLOBAL> handedOut;              // blocks given by GetClipboardData
};
ClipboardState gClip;

// Null without a GUI application object, which sends the callers to the local map instead.
QClipboard* QtClipboard() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr; }

const std::string* FormatName(UINT format) {
  // The lower bound is tested first because the unsigned subtraction would wrap for smaller ids.
  if (format < kFirstFormat || format - kFirstFormat >= gClip.formats.size()) return nullptr;
  return &gClip.formats[format - kFirstFormat];
}

// The format must be registered, since FormatName's result is used unchecked.
QString MimeOf(UINT format) { return QString::fromLatin1(kMimePrefix) + QString::fromLatin1(FormatName(format)->c_str()); }

// The clipboard's current contents by format.
std::map<UINT, std::string> Current() {
  if (QClipboard* cb = QtClipboard()) {
    std::map<UINT, std::string> out;
    const QMimeData* mime = cb->mimeData();
    if (mime == nullptr) return out;
    // Only formats registered in this process are looked up, so other types on the clipboard go
    // unreported.
    for (UINT i = 0; i < gClip.formats.size(); ++i) {
      QString type = MimeOf(kFirstFormat + i);
      if (mime->hasFormat(type)) {
        QByteArray bytes = mime->data(type);
        out[kFirstFormat + i] = std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
      }
    }
    return out;
  }
  return gClip.local;
}

void Publish() {
  if (QClipboard* cb = QtClipboard()) {
    auto* mime = new QMimeData;
    for (const auto& [format, bytes] : gClip.pending)
      mime->setData(MimeOf(format), QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    // The new offer replaces the old one whole, which is why SetClipboardData first merges in what
    // should survive. After a bare EmptyClipboard the offer is empty and clears the clipboard.
    cb->setMimeData(mime);  // the clipboard owns it
  } else {
    gClip.local = gClip.pending;
  }
}

void FreeHandedOut() {
  for (HGLOBAL h : gClip.handedOut) GlobalFree(h);
  gClip.handedOut.clear();
}

bool RequireOpen() {
  if (!gClip.open) SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
  return gClip.open;
}

}  // namespace

UINT RegisterClipboardFormat(LPCSTR name) {
  if (name == nullptr || name[0] == '\0') {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Names compare without regard to case, so "Notes" and "NOTES" share one id.
  for (UINT i = 0; i < gClip.formats.size(); ++i)
    if (strcasecmp(gClip.formats[i].c_str(), name) == 0) return kFirstFormat + i;
  // The last id given out is 0xC000 + 0x3FFE = 0xFFFE, which still fits in 16 bits.
  if (gClip.formats.size() >= 0x3FFF) return 0;
  gClip.formats.emplace_back(name);
  return kFirstFormat + static_cast<UINT>(gClip.formats.size() - 1);
}

BOOL OpenClipboard(HWND owner) {
  if (gClip.open) return FALSE;
  // Blocks from GetClipboardData stay valid past CloseClipboard and end here, at the next
  // successful opening.
  FreeHandedOut();
  gClip.open = true;
  gClip.owner = owner;
  gClip.changed = false;
  gClip.pending.clear();
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!RequireOpen()) return FALSE;
  // The clipboard itself keeps its contents until CloseClipboard publishes the empty set.
  gClip.changed = true;
  gClip.pending.clear();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  if (!RequireOpen()) return nullptr;
  auto* block = static_cast<HGLOBAL>(data);
  if (FormatName(format) == nullptr || block == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // Without EmptyClipboard first, the new format joins what the clipboard holds.
  if (!gClip.changed) gClip.pending = Current();
  gClip.changed = true;
  gClip.pending[format] = std::string(reinterpret_cast<const char*>(block->bytes), block->size);
  // On success the block belongs to the clipboard and is freed once copied, so the returned handle
  // only signals success and must not be used. On failure the caller still owns it.
  GlobalFree(block);
  return data;
}

HANDLE GetClipboardData(UINT format) {
  if (!RequireOpen()) return nullptr;
  // An opening that has changed something reads back its own unpublished data.
  std::map<UINT, std::string> contents = gClip.changed ? gClip.pending : Current();
  auto it = contents.find(format);
  if (it == contents.end()) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, it->second.size());
  if (block == nullptr) return nullptr;
  std::memcpy(block->bytes, it->second.data(), it->second.size());
  gClip.handedOut.push_back(block);
  return block;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  if (FormatName(format) == nullptr) return FALSE;
  // This works without opening the clipboard; pending data counts only during an opening that
  // changed something.
  std::map<UINT, std::string> contents = gClip.open && gClip.changed ? gClip.pending : Current();
  return contents.count(format) ? TRUE : FALSE;
}

UINT EnumClipboardFormats(UINT format) {
  if (!RequireOpen()) return 0;
  std::map<UINT, std::string> contents = gClip.changed ? gClip.pending : Current();
  // Formats come in id order. With 0xC000 and 0xC002 present, the calls give 0xC000 for 0, then
  // 0xC002, then 0. The search also works if the given format is absent.
  auto it = format == 0 ? contents.begin() : contents.upper_bound(format);
  // Clearing the error lets the caller tell the end of the list from a clipboard that is not open,
  // as both return 0.
  SetLastError(ERROR_SUCCESS);
  return it == contents.end() ? 0 : it->first;
}

BOOL CloseClipboard() {
  if (!RequireOpen()) return FALSE;
  // An opening that only read publishes nothing, so another program's offer stays intact.
  if (gClip.changed) Publish();
  gClip.open = false;
  gClip.owner = nullptr;
  gClip.changed = false;
  gClip.pending.clear();
  return TRUE;
}

void ResetClipboardForTest() {
  // The blocks must be freed before the state is replaced, or their handles would be lost.
  // Registered names go as well, so earlier ids become invalid.
  FreeHandedOut();
  if (QClipboard* cb = QtClipboard()) cb->clear();
  gClip = ClipboardState{};
}
