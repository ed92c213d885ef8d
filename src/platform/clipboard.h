// The clipboard with registered formats. A registered format "NAME" travels as the MIME type
// application/x-varenlok-NAME through Qt's clipboard, so two running copies share it; without a
// Qt application the clipboard lives in the process.
#pragma once
#include "platform/global.h"
#include "platform/types.h"

// An id from 0xC000 up; the same name (without case) gives the same id; 0 for an empty name.
UINT RegisterClipboardFormat(LPCSTR name);
// FALSE while the clipboard is already open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Clears every format; the clipboard must be open.
BOOL EmptyClipboard();
// Hands a global block to the clipboard under `format` (the clipboard owns it from now on and
// frees it); returns the block, or null when the clipboard is not open or the format unknown.
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard's block for `format` (owned by the clipboard, valid until the clipboard is next
// opened), or null; the clipboard must be open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The format after `format` (0: the first) on the clipboard, 0 after the last; must be open.
UINT EnumClipboardFormats(UINT format);

// Empties the clipboard and forgets the registered formats (tests).
void ResetClipboardForTest();
