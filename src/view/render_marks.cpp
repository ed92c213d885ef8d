// The shop-pattern marks on the unfolded top view: a brake's dashed bend line with its tool label
// and bend angle, a cross with the tool label at every instance of a hit, for every operation.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "platform/gdi.h"
#include "settings/colors.h"
#include "settings/store.h"
#include "view/render.h"
#include "view/surface.h"
#include "view/view_setup.h"

static POINT Pixel(const Vec3& p) {
  POINT q = {0, 0};
  ModelToView(&p, &q);
  return q;
}

static void Text(HDC dc, LONG x, LONG y, const char* text) {
  TextOut(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void DrawBendLine(HDC dc, const OperationRecord* op, int fontHeight, HFONT font, COLORREF colour) {
  const PlacementRecord* pl = op ? op->placement : nullptr;
  if (!pl || !op->tool || !gView.camera) return;
  const double z = pl->direction.z;
  // The label runs along the bend line: the line's angle on the sheet, measured so that the text
  // reads from the side the bend goes to.
  double rotation = std::fmod(pl->rotation + 360, 360);
  double a = z > 0 ? 90 - rotation : rotation + 90;
  LOGFONT lf = {};
  HFONT turned = nullptr;
  if (font && GetObject(font, sizeof lf, &lf)) {
    lf.lfEscapement = SaturateInt(10 * a);
    turned = CreateFontIndirect(&lf);
  }
  HGDIOBJ oldFont = turned ? SelectObject(dc, turned) : nullptr;
  HPEN pen = CreatePen(PS_DASH, 1, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  COLORREF oldText = SetTextColor(dc, colour);
  UINT oldAlign = GetTextAlign(dc);

  POINT s = Pixel(pl->startPos), e = Pixel(pl->endPos);
  Vec3 m;
  POINT mid = Pixel(*VecMidpoint(&pl->startPos, &pl->endPos, &m));
  int alignment = 0;
  const char* label = MakeToolLabel(op->tool, &alignment);
  SetTextAlign(dc, static_cast<UINT>(alignment));
  Text(dc, e.x + fontHeight / 2, e.y, label);
  char angle[48];
  std::snprintf(angle, sizeof angle, "%6.1f\xB0 %s", std::fabs(z) * 90, z > 0 ? "DOWN" : "UP");
  SetTextAlign(dc, TA_BOTTOM | TA_CENTER);
  Text(dc, mid.x, mid.y, angle);
  MoveToEx(dc, s.x, s.y, nullptr);
  LineTo(dc, e.x, e.y);

  SetTextAlign(dc, oldAlign);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (turned) {
    SelectObject(dc, oldFont);
    DeleteObject(turned);
  }
}

void DrawOperationTargets(HDC dc, const OperationRecord* op, int fontHeight, COLORREF colour) {
  const PlacementRecord* pl = op ? op->placement : nullptr;
  if (!pl || !op->tool || !gView.camera) return;
  const LONG half = fontHeight / 2;
  int alignment = 0;
  char label[32];
  std::snprintf(label, sizeof label, "%s", MakeToolLabel(op->tool, &alignment));
  Vec3 datum;
  GetDatumPoint(pl, &op->tool->size, &op->direction, &datum);

  HPEN pen = CreatePen(PS_SOLID, 1, colour);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  COLORREF oldText = SetTextColor(dc, colour);
  UINT oldAlign = SetTextAlign(dc, static_cast<UINT>(alignment));
  Vec3 point;
  double rotation = pl->rotation;
  int n = 0;
  while (GetPatternInstance(pl, op->tool, &point, &rotation, &n, nullptr)) {
    VecSub(&point, &datum, &point);
    POINT p = Pixel(point);
    Text(dc, p.x + half / 2, p.y, label);
    MoveToEx(dc, p.x - half, p.y, nullptr);
    LineTo(dc, p.x + half, p.y);
    MoveToEx(dc, p.x, p.y - half, nullptr);
    LineTo(dc, p.x, p.y + half);
  }
  SetTextAlign(dc, oldAlign);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
}

namespace {

// A mark's switch in the display settings; missing, it is written as on.
int MarkSwitch(const char* key) {
  char text[16] = "1";
  GetStrSettingByName(kSectionDisplay, key, "1", text, sizeof text, 1);
  return std::atoi(text) != 0;
}

}  // namespace

void DrawShopPatternMarks(HDC dc, int fontHeight, HFONT font, int screen) {
  if (!gView.camera) return;
  const COLORREF colour = screen ? ColorSlots[kColorOperationTargets] : RGB(0, 0, 0);
  // Read once per picture rather than once per operation: the same values, without a settings
  // read for each of a thousand holes.
  const int brakeLines = MarkSwitch("Show Brake Lines");
  const int punchTargets = MarkSwitch("Show Punch Targets");
  const int drillTargets = MarkSwitch("Show Drill Targets");
  MakeToolLabel(nullptr, nullptr);  // the labels count from 1 in list order
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (!op || !op->tool || !(op->flags & OpResolved) || IsMachineFiltered(op->tool->machineKind)) continue;
    const std::uint32_t kind = op->tool->machineKind & MachineKindMask;
    const int on = kind == MachinePunch ? punchTargets : kind == MachineDrill ? drillTargets : brakeLines;
    if (!on) continue;
    if (kind == MachineBrake)
      DrawBendLine(dc, op, fontHeight, font, colour);
    else
      DrawOperationTargets(dc, op, fontHeight, colour);
  }
}
