// The cost quotation: the stock, each machine's set-up and operations, deburring, the totals and
// the unit cost and time per quantity, from the fabricator's machines and shop rates.
#include <cmath>
#include <string>
#include <vector>

#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "frame/report_text.h"
#include "frame/reports.h"

namespace {

constexpr double kSquareFeetPerSquareInch = 0.0069444445;
constexpr unsigned kQuantities[4] = {1, 10, 100, 500};

struct CostTotals {
  std::uint32_t jobMs = 0;    // J: once per job
  std::uint32_t pieceMs = 0;  // P: per piece
  double jobCharge = 0;       // K
  double pieceCost = 0;       // Q
  std::string items;
};

void Item(CostTotals& t, const std::string& name, std::uint32_t seconds, double jobCharge, double pieceCost) {
  char time[16];
  t.items += ReportFormat(ReportString(kCostItemLine).c_str(), name.c_str(), FormatDuration(time, seconds), jobCharge,
                          pieceCost);
  t.jobCharge += jobCharge;
  t.pieceCost += pieceCost;
}

std::uint32_t Milliseconds(double seconds) {
  double ms = seconds * 1000.0;
  if (!(ms > 0)) return 0;
  // Whole milliseconds, rounded: a sum of tenths of seconds must not lose one to its last bit.
  return ms >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(std::llround(ms));
}

// The state of the punch's walk from hit to hit, kept between the operations of one group.
struct EstimateWalk {
  double lastX = -100, lastY = -100;
  double lastRotation = 0;
};
EstimateWalk gWalk;

// minutes = distance / speed; a speed of 0 (a machine that does not say) takes no time.
double Traverse(double distance, std::uint32_t perMinute) { return perMinute ? 60.0 * distance / perMinute : 0.0; }

struct MachineGroup {
  std::uint32_t kind;
  UINT setupName;
  std::uint32_t setupSeconds, handlingSeconds;
};

void AddGroup(CostTotals& t, const MachineGroup& g, const FabricatorHeader& fab, const ShopRates& rates,
              std::uint32_t* instanceTotal) {
  FabricatorMachine m = {};
  GetFabMachine(g.kind, &m);
  const ShopCharge charge = MachineCharge(m, rates);
  std::uint32_t changes = 0, operations = 0, toolChangeMs = 0, count = 0;
  double machineTime = 0, machineCost = 0;
  const ToolRecord* previous = nullptr;
  int first = 1;
  // Each tool's hits are deburred once, however often the list comes back to it.
  std::vector<const ToolRecord*> counted;
  for (ListNode* n = OperationList ? ListHead(OperationList) : nullptr; n; n = NodeNext(n)) {
    const OperationRecord* op = OperationOf(n);
    if (!op || !op->tool || (op->tool->machineKind & MachineKindMask) != g.kind) continue;
    ++operations;
    if (op->tool != previous) {
      previous = op->tool;
      ++changes;
      toolChangeMs += m.toolChangeTime;
      bool seen = false;
      for (const ToolRecord* c : counted) seen = seen || c == op->tool;
      if (!seen) {
        counted.push_back(op->tool);
        if (op->tool->useCount > 0) *instanceTotal += static_cast<std::uint32_t>(op->tool->useCount);
      }
    }
    if (op->placement) {
      count += static_cast<std::uint32_t>(EstimateOperation(op->placement, &fab, &m, &machineTime, &machineCost, first));
      first = 0;
    }
  }
  // A machine with nothing to do for the part is not set up.
  if (!operations) return;
  const std::uint32_t setup = g.kind == MachinePunch ? 300u * (changes + 1) : g.setupSeconds;
  Item(t, ReportString(g.setupName), setup + g.handlingSeconds, ChargeFor(charge, setup),
       ChargeFor(charge, g.handlingSeconds));
  t.jobMs += setup * 1000u;
  t.pieceMs += g.handlingSeconds * 1000u;
  if (!count) return;
  const std::uint32_t machineMs = Milliseconds(machineTime);
  Item(t, ReportFormat(ReportString(kCostOperationsItem).c_str(), count), (toolChangeMs + machineMs) / 1000u,
       ChargeFor(charge, toolChangeMs / 1000.0), machineCost);
  t.jobMs += toolChangeMs;
  t.pieceMs += machineMs;
}

}  // namespace

ShopCharge MachineCharge(const FabricatorMachine& m, const ShopRates& rates) {
  return {static_cast<double>(m.hourlyRate) +
          static_cast<double>(m.extraHourly) * static_cast<double>(ShopRateForIndex(rates, m.rateIndex))};
}

ShopCharge LabourCharge(const ShopRates& rates) {
  return {rates.count ? static_cast<double>(ShopRateForIndex(rates, rates.count - 1u)) : 0.0};
}

double ChargeFor(const ShopCharge& charge, double seconds) {
  // Rates are cents per hour; charges are money.
  return seconds > 0 ? seconds * charge.centsPerHour / 360000.0 : 0.0;
}

int EstimateOperation(const PlacementRecord* pl, const FabricatorHeader* header, const FabricatorMachine* m,
                      double* time, double* cost, int first) {
  if (first) {
    *time = 0;
    gWalk = EstimateWalk{};
  }
  int count = 1;
  const ToolRecord* tool = FindToolRecord(pl->toolId);
  // The tool says what the operation is; the machine may be missing from the shop.
  switch ((tool ? tool->machineKind : m->kind) & MachineKindMask) {
    case MachineBrake: *time += 5; break;
    case MachineDrill:
      count = GetPatternCount(pl);
      *time += 8.0 * count;
      break;
    case MachinePunch: {
      count = 0;
      int n = 0;
      Vec3 at = {0, 0, 0};
      double rotation = pl->rotation;
      while (GetPatternInstance(pl, tool, &at, &rotation, &n, nullptr)) {
        ++count;
        double dx = std::fabs(at.x - gWalk.lastX), dy = std::fabs(at.y - gWalk.lastY);
        *time += std::fmax(Traverse(dx, m->xSpeed), Traverse(dy, m->ySpeed));
        if (m->rotationSpeed) {
          double turn = std::fabs(rotation - gWalk.lastRotation);
          if (turn > 180) turn = 360 - turn;
          *time += turn / m->rotationSpeed;
        }
        gWalk.lastX = at.x;
        gWalk.lastY = at.y;
        gWalk.lastRotation = rotation;
      }
      *time += Traverse(count, m->hitsPerMinute);
      break;
    }
    default: *time += 60; break;
  }
  ShopRates rates = {};
  if (header) {
    std::uint8_t plain[kRateBlockSize];
    ReadFabRates(header, plain);
    DecodeShopRates(plain, &rates);
  }
  *cost = ChargeFor(MachineCharge(*m, rates), *time);
  return count;
}

void SummaryUnitCosts(double jobCharge, double pieceCost, double out[4]) {
  for (int i = 0; i < 4; ++i) out[i] = pieceCost + jobCharge / kQuantities[i];
}

void SummaryUnitTimes(std::uint32_t jobMs, std::uint32_t pieceMs, std::uint32_t seconds[4]) {
  for (int i = 0; i < 4; ++i)
    seconds[i] = static_cast<std::uint32_t>((static_cast<std::uint64_t>(jobMs / kQuantities[i]) + pieceMs) / 1000u);
}

std::string BuildCostReportBody(const FabricatorHeader& fab) {
  ShopRates rates = {};
  std::uint8_t plain[kRateBlockSize];
  ReadFabRates(&fab, plain);
  DecodeShopRates(plain, &rates);
  const ShopCharge labour = LabourCharge(rates);
  CostTotals t;

  // The stock: its own value, or its material's price by weight when the size names none.
  const double area = gStock.width * gStock.length * kSquareFeetPerSquareInch;
  const double perSquareFoot = gStock.size.valuePerSqFt;
  const double material = perSquareFoot != 0
                              ? perSquareFoot * area
                              : gStock.material.properties[MatPrice] * gStock.thickness * area / 24000.0;
  Item(t, ReportString(kCostStockItem), 300, ChargeFor(labour, 300), material / 100.0);
  t.jobMs += 300000u;

  std::uint32_t instances = 0;
  const MachineGroup groups[] = {{MachinePunch, kCostPunchSetup, 300, 5},
                                 {MachineDrill, kCostDrillSetup, 120, 10},
                                 {MachineBrake, kCostBrakeSetup, 600, 15}};
  for (const MachineGroup& g : groups)
    if (!IsMachineFiltered(g.kind)) AddGroup(t, g, fab, rates, &instances);

  Item(t, ReportString(kCostDeburring), 180 + 2 * instances, ChargeFor(labour, 180), ChargeFor(labour, 2.0 * instances));
  t.jobMs += 180000u;
  t.pieceMs += 2000u * instances;

  // The summary comes first in the file but from the totals: the whole text is made here, so
  // that no figure, however wide, writes over another.
  double costs[4];
  std::uint32_t times[4];
  SummaryUnitCosts(t.jobCharge, t.pieceCost, costs);
  SummaryUnitTimes(t.jobMs, t.pieceMs, times);
  char d[4][16];
  for (int i = 0; i < 4; ++i) FormatDuration(d[i], times[i]);
  char total[16];
  FormatDuration(total, static_cast<std::uint32_t>((static_cast<std::uint64_t>(t.jobMs) + t.pieceMs) / 1000u));

  std::string out = "\r\n\r\n\r\n" + ReportString(kCostSummaryText) + ReportString(kCostQuantityRuler);
  out += ReportFormat(ReportString(kCostUnitCost).c_str(), costs[0], costs[1], costs[2], costs[3]);
  out += ReportFormat(ReportString(kCostUnitTime).c_str(), d[0], d[1], d[2], d[3]);
  out += "\r\n\r\n\r\n\r\n\r\n" + ReportString(kCostItemizedText) + ReportString(kCostItemHeads);
  out += t.items;
  out += "\r\n" + ReportString(kCostTotalsRule) +
         ReportFormat(ReportString(kCostTotalsLine).c_str(), total, t.jobCharge, t.pieceCost) + "\r\n\r\n\r\n";
  return out;
}
