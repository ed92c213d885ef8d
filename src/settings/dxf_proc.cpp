// The DXF_OUT and DIRECTORIES dialogs' windows: controls shown from and read into the fields, the
// layer switch, the checks as the focus leaves, and the messages handed to dxf_dialog.cpp's rules.
#include <iterator>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "settings/dialog_helpers.h"
#include "settings/dxf_dialog.h"

namespace {

// Connects the DXF_OUT and DIRECTORIES windows to their rules. Init fills the DXF controls from
// gDxfWindow, and Command reads them back into it before calling a rule, then shows the result or
// moves to the rejected field. DirectoriesMsgProc does the same with gDirectoryFields through a
// small table of ids and texts. Both structs are file-level and refilled each time a dialog opens,
// so each serves one open dialog at a time.
const int kExempt[] = {IDOK, IDCANCEL, IDHELP};

struct DxfWindow {
  DxfFields fields;
  DxfDialogState state;
};
DxfWindow gDxfWindow;

// The string ids must be consecutive, in the order of the layers or colours, because the combo's
// index is used as the number. A string that cannot be loaded is still added as an empty entry, so
// the later ones do not shift.
void AddStrings(HWND dlg, int combo, unsigned firstId, int count) {
  for (int i = 0; i < count; ++i) {
    char text[64] = "";
    LoadString(nullptr, firstId + static_cast<unsigned>(i), text, sizeof text);
    SendDlgItemMessage(dlg, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
}

// Setting a combo's selection by message does not send CBN_SELCHANGE, so this cannot set off
// another layer switch.
void ShowLayer(HWND dlg, const DxfFields& f) {
  SendDlgItemMessage(dlg, kDxfLayerCombo, CB_SETCURSEL, static_cast<WPARAM>(f.layer), 0);
  CheckDlgButton(dlg, kDxfLayerExclude, f.exclude ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(dlg, kDxfLayerName, f.name);
  SendDlgItemMessage(dlg, kDxfLayerColour, CB_SETCURSEL, static_cast<WPARAM>(f.colour), 0);
}

// The controls as they stand; the layer is the one whose values they show.
void ReadControls(HWND dlg, DxfFields* f) {
  f->comments = ReadDialogCheck(dlg, kDxfComments);
  ReadDialogText(dlg, kDxfDecimals, f->decimals, sizeof f->decimals);
  ReadDialogText(dlg, kDxfTextHeight, f->textHeight, sizeof f->textHeight);
  f->layer = gDxfWindow.state.current;
  f->exclude = ReadDialogCheck(dlg, kDxfLayerExclude);
  ReadDialogText(dlg, kDxfLayerName, f->name, sizeof f->name);
  LRESULT colour = SendDlgItemMessage(dlg, kDxfLayerColour, CB_GETCURSEL, 0, 0);
  // No selection, -1, becomes entry 0, which is stored as colour 1.
  f->colour = colour < 0 ? 0 : static_cast<int>(colour);
}

// Called after Help, which is in the exempt list of the focus check. It stops at the first bad
// field, in the order decimals, then height, and stores nothing in the options.
int ValidateAll(HWND dlg) {
  ReadControls(dlg, &gDxfWindow.fields);
  for (int id : {kDxfDecimals, kDxfTextHeight}) {
    if (!CheckDxfField(gDxfWindow.fields, id)) {
      RejectDialogField(dlg, id);
      return 0;
    }
  }
  return 1;
}

void Init(HWND dlg) {
  CenterOverFrame(dlg, 0);
  BeginDxfDialog(&gDxfWindow.fields, &gDxfWindow.state);
  // The combos are filled before ShowLayer, which could not select an entry in an empty list.
  AddStrings(dlg, kDxfLayerCombo, kKeyDxfLayerFirst, kDxfLayerCount);
  AddStrings(dlg, kDxfLayerColour, kDxfColourNameFirst, kDxfColourCount);
  const DxfFields& f = gDxfWindow.fields;
  CheckDlgButton(dlg, kDxfComments, f.comments ? BST_CHECKED : BST_UNCHECKED);
  SetDlgItemText(dlg, kDxfDecimals, f.decimals);
  SetDlgItemText(dlg, kDxfTextHeight, f.textHeight);
  ShowLayer(dlg, f);
}

void Command(HWND dlg, int id, int code) {
  DxfFields& f = gDxfWindow.fields;
  DxfDialogState& s = gDxfWindow.state;
  switch (id) {
    case kDxfLayerCombo:
      if (code == CBN_SELCHANGE) {
        // The combo already shows the new layer, but the other controls still hold the old one's
        // values. Going from layer 0 to 2, they are read as layer 0, SwitchDxfLayer files them
        // there and loads layer 2 into f, and ShowLayer displays it.
        ReadControls(dlg, &f);
        LRESULT layer = SendDlgItemMessage(dlg, kDxfLayerCombo, CB_GETCURSEL, 0, 0);
        SwitchDxfLayer(&f, &s, static_cast<int>(layer));
        ShowLayer(dlg, f);
      }
      return;
    case kDxfDecimals:
    case kDxfTextHeight:
      // The exempt list is consulted just for a lost focus, which lets the user leave a bad field
      // by OK, Cancel or Help.
      if (code == EN_KILLFOCUS && FieldCheckWanted(dlg, kExempt, static_cast<int>(std::size(kExempt)))) {
        ReadControls(dlg, &f);
        // A good value is in gDxfOptions from here on, so a later Cancel does not take it back.
        if (!TakeDxfField(f, &s, id)) RejectDialogField(dlg, id);
      }
      return;
    case IDOK: {
      ReadControls(dlg, &f);
      int bad = 0;
      // On refusal the dialog stays open at the field named in bad; EndDialog is reached only
      // after the options were stored.
      if (OkDxfDialog(f, &s, &bad) < 0) {
        RejectDialogField(dlg, bad);
      } else {
        EndDialog(dlg, 1);
      }
      return;
    }
    case IDCANCEL: EndDialog(dlg, 2); return;
    case IDHELP:
      ShowDialogHelp(dlg, kDxfHelpContext);
      ValidateAll(dlg);
      return;
    default: return;
  }
}

DirectoryFields gDirectoryFields;

struct DirectoryField {
  int id;
  char* text;
};

// The entries point into gDirectoryFields, so the IDOK loop fills the struct through them and
// OkDirectoriesDialog can be given the struct itself.
void DirectoryFieldTable(DirectoryField (&out)[4]) {
  DirectoryFields& f = gDirectoryFields;
  out[0] = {kDirFiles, f.files};
  out[1] = {kDirBackup, f.backup};
  out[2] = {kDirFabricator, f.fabricator};
  out[3] = {kDirLibraries, f.libraries};
}

}  // namespace

LRESULT DxfOptionsMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: Init(dlg); return TRUE;
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}

int DoDxfOptions(HWND frame) { return RunDialog(frame, DxfOptionsMsgProc, "DXF_OUT", 0) == 1 ? 1 : 2; }

LRESULT DirectoriesMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  DirectoryField fields[4];
  DirectoryFieldTable(fields);
  switch (message) {
    case WM_INITDIALOG:
      CenterOverFrame(dlg, 0);
      BeginDirectoriesDialog(&gDirectoryFields);
      for (const DirectoryField& field : fields) {
        // One less than the buffer leaves room for the terminator, so a path the user can type is
        // not cut when it is read.
        SendDlgItemMessage(dlg, field.id, EM_LIMITTEXT, kDirectorySize - 1, 0);
        SetDlgItemText(dlg, field.id, field.text);
      }
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          for (const DirectoryField& field : fields)
            ReadDialogText(dlg, field.id, field.text, static_cast<int>(kDirectorySize));
          int stopped = 0;
          if (OkDirectoriesDialog(&gDirectoryFields, &stopped)) {
            EndDialog(dlg, 1);
          } else if (stopped) {
            // The user stopped at this directory: the dialog stays with it to be corrected.
            SetFocus(GetDlgItem(dlg, stopped));
            // 0 to -1 selects the whole text, so typing replaces the path.
            SendDlgItemMessage(dlg, stopped, EM_SETSEL, 0, -1);
          }
          return TRUE;
        }
        case IDCANCEL: EndDialog(dlg, 2); return TRUE;
        case IDHELP: ShowDialogHelp(dlg, kDirHelpContext); return TRUE;
        default: return TRUE;
      }
    default: return DialogColorAnswer(message, wParam);
  }
}

int DoDirectoryOptions(HWND frame) {
  // A dialog that could not be opened also answers 2, the same as Cancel.
  return RunDialog(frame, DirectoriesMsgProc, "DIRECTORIES", 0) == 1 ? 1 : 2;
}
