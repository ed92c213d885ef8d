// The operations listing: the stock, then each machine's tools in list order with their
// operations' names, rotations, bend angles and every pattern hit's position from the stock origin.
#include <cmath>
#include <string>

#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "document/tool_size_text.h"
#include "frame/report_text.h"
#include "frame/reports.h"
#include "kernel/vec.h"
#include "settings/environment.h"
#include "settings/units.h"

namespace {

// Walks the operation list once and writes a heading only where something changes: a machine line
// when the kind differs from the last one printed, a tool line when the tool differs from the
// previous one. The listing therefore follows the list's order, and a tool that comes back later
// is listed again. Below the headings each placed operation gets its name line, then bend lines
// for a brake or one line per hit for a punch or drill.
constexpr double kAngleTolerance = 1e-6;

std::string MachineName(std::uint32_t kind) {
  FabricatorMachine m = {};
  // A machine the shop does not have gives an empty name; its line is still printed.
  return GetFabMachine(kind, &m) ? FixedText(m.name, sizeof m.name) : std::string();
}

// Without its line end: a brake's angle goes on the same line.
std::string IdLine(const PlacementRecord& pl) {
  return ReportFormat(ReportString(kReportIdLine).c_str(), FixedText(pl.name, sizeof pl.name).c_str(), pl.rotation);
}

void BrakeLines(std::string& out, const PlacementRecord& pl, const Vec3& origin) {
  std::string id = IdLine(pl);
  // The line end is cut only if it is there, so the angle follows on the same line even when the
  // table's text has none.
  if (id.size() >= 2 && id.compare(id.size() - 2, 2, "\r\n") == 0) id.resize(id.size() - 2);
  out += id;
  // The direction's length is the angle in right angles; a direction up the z axis bends down.
  double angle = VecLength(&pl.direction) * 90.0;
  // A direction of length 1 is 90 degrees and of length 2 is 180; with z above 0 the length 1
  // prints as -90.
  if (pl.direction.z > 0) angle = -angle;
  // The length comes from floating-point arithmetic, so 180 is met only within a tolerance. The
  // inner fabs lets -180 count as a hem too.
  if (std::fabs(180.0 - std::fabs(angle)) <= kAngleTolerance)
    out += ReportString(kReportHemAngle);
  else
    out += ReportFormat(ReportString(kReportBrakeAngle).c_str(), angle);
  out += ReportFormat(ReportString(kReportBrakeStart).c_str(), Measure(pl.startPos.x - origin.x).c_str(),
                      Measure(pl.startPos.y - origin.y).c_str());
  out += ReportFormat(ReportString(kReportBrakeEnd).c_str(), Measure(pl.endPos.x - origin.x).c_str(),
                      Measure(pl.endPos.y - origin.y).c_str());
}

void InstanceLines(std::string& out, const OperationRecord& op, const ToolRecord& toolCopy, const Vec3& origin) {
  const PlacementRecord& pl = *op.placement;
  // A copy of its own, so nothing the calls below may write reaches the caller's tool or the
  // list's record.
  ToolRecord tool = toolCopy;
  Vec3 datum = {0, 0, 0};
  GetDatumPoint(&pl, &tool.size, &op.direction, &datum);
  int n = 0;
  Vec3 at = {0, 0, 0};
  double rotation = pl.rotation;
  // n carries the walk's place from call to call: it must start at 0 and be left alone in the
  // loop. Each hit overwrites at and rotation.
  while (GetPatternInstance(&pl, &tool, &at, &rotation, &n, nullptr)) {
    std::string index = rotation != pl.rotation ? ReportFormat(ReportString(kReportIndexText).c_str(), rotation) : "";
    // Both the datum and the origin come off: a hit at 10 with datum 0.5 and origin 2 prints as
    // 7.5.
    out += ReportFormat(ReportString(kReportInstanceLine).c_str(), Measure(at.x - datum.x - origin.x).c_str(),
                        Measure(at.y - datum.y - origin.y).c_str(), index.c_str());
  }
}

}  // namespace

// The stock's lines, shared by the operations and mechanical reports.
std::string StockDescriptionLine() { return ReportString(kReportStockLine) + StockPaneTail() + "\r\n"; }

std::string StockOriginText() {
  // Where the stock's zero lies as seen from the user origin: an origin at 3 gives -3. Subtracting
  // from 0.0 keeps a zero origin from turning into a negative zero.
  const Vec3& o = gPlacement.userOrigin;
  return ReportFormat(ReportString(kReportStockOrigin).c_str(), Measure(0.0 - o.x).c_str(), Measure(0.0 - o.y).c_str(),
                      Measure(0.0 - o.z).c_str());
}

std::string BuildOperationsReportBody() {
  std::string out = StockDescriptionLine();
  out += ReportFormat(ReportString(kReportStockWidth).c_str(), Measure(gStock.width, 1).c_str());
  out += ReportFormat(ReportString(kReportStockLength).c_str(), Measure(gStock.length, 1).c_str());
  out += ReportFormat(ReportString(kReportStockThickness).c_str(), Measure(gStock.thickness, 1).c_str());
  out += StockOriginText();

  const Vec3 origin = gPlacement.userOrigin;
  // Called for its effect alone, before the first label is asked for; the result is dropped.
  MakeToolLabel(nullptr, nullptr);
  const ToolRecord* previous = nullptr;
  std::uint32_t lastKind = 0;
  ToolRecord toolCopy = {};
  for (ListNode* n = OperationList ? ListHead(OperationList) : nullptr; n; n = NodeNext(n)) {
    const OperationRecord* op = OperationOf(n);
    if (!op || !op->tool) continue;
    const std::uint32_t kind = op->tool->machineKind & MachineKindMask;
    // Tested before previous is touched, so a filtered operation between two with the same tool
    // does not repeat the tool line.
    if (IsMachineFiltered(kind)) continue;
    if (op->tool != previous) {
      previous = op->tool;
      toolCopy = *op->tool;
      if (kind != lastKind) {
        lastKind = kind;
        out += ReportFormat(ReportString(kReportMachineLine).c_str(), MachineName(kind).c_str());
      }
      std::string label = MakeToolLabel(op->tool, nullptr);
      std::string size = ToolSizeText(op->tool, GetUnits());
      out += ReportFormat(ReportString(kReportToolLine).c_str(), label.c_str(), size.c_str(),
                          FixedText(toolCopy.tool.name, sizeof toolCopy.tool.name).c_str());
    }
    // The headings are already out, so a tool whose operation has no placement is still listed.
    if (!op->placement) continue;
    if (kind == MachineBrake) {
      BrakeLines(out, *op->placement, origin);
    } else {
      out += IdLine(*op->placement);
      if (kind == MachinePunch || kind == MachineDrill) InstanceLines(out, *op, toolCopy, origin);
    }
  }
  return out;
}
