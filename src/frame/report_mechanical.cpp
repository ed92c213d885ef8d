// The mechanical report: the part's mass and volume, its bounds and size, its centroid, all from
// the stock origin, and the stock's strength, stiffness and density.
#include <string>

#include "document/placement.h"
#include "document/records.h"
#include "frame/report_text.h"
#include "frame/reports.h"
#include "model/mass.h"
#include "model/part_model.h"

namespace {

constexpr UINT kMassLine = 4649, kVolumeLine = 4650, kBoundsHead = 4651, kCentroidHead = 4652;
constexpr UINT kModulusLine = 4653, kUltimateLine = 4654, kDensityLine = 4655, kYieldLine = 4656;
const char kTenBlanks[] = "          ";
const char kFiveBlanks[] = "     ";

std::string BoundsLine(char axis, double low, double high, double origin) {
  std::string format = std::string("  [ %s") + axis + " %s" + axis + " ]%s " + axis + ": %s\r\n";
  return ReportFormat(format.c_str(), Measure(low - origin).c_str(), Measure(high - origin).c_str(), kFiveBlanks,
                      Measure(high - low).c_str());
}

std::string CentroidLine(char axis, double value, double origin) {
  std::string format = std::string("%s %s") + axis + " \r\n";
  return ReportFormat(format.c_str(), kTenBlanks, Measure(value - origin).c_str());
}

double Property(int index, double scale) { return gStock.material.properties[index] * scale; }

}  // namespace

std::string BuildMechanicalReportBody() {
  const Vec3& o = gPlacement.userOrigin;
  BBox3 box = gModel.box ? *gModel.box : BBox3{};
  std::string out = "================ \r\n";
  out += ReportFormat(ReportString(kMassLine).c_str(), MeasureIn(gStock.mass, 223, 225).c_str());
  out += ReportFormat(ReportString(kVolumeLine).c_str(), MeasureIn(GetPartVolume(), 276, 278).c_str());
  out += ReportFormat(ReportString(kBoundsHead).c_str(), kTenBlanks);
  out += BoundsLine('X', box.min.x, box.max.x, o.x);
  out += BoundsLine('Y', box.min.y, box.max.y, o.y);
  out += BoundsLine('Z', box.min.z, box.max.z, o.z);
  out += "\r\n\r\n ";
  out += StockOriginText();
  out += ReportString(kCentroidHead);
  out += CentroidLine('X', GetCentroidX(), o.x);
  out += CentroidLine('Y', GetCentroidY(), o.y);
  out += CentroidLine('Z', GetCentroidZ(), o.z);
  out += ReportFormat("%s \r\n\r\n", "==================== \r\n");
  out += StockDescriptionLine();
  out += ReportFormat(ReportString(kModulusLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatElasticModulus, 0.001), 267, 270).c_str());
  out += ReportFormat(ReportString(kUltimateLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatUltimateStrength, 0.001), 253, 256).c_str());
  out += ReportFormat(ReportString(kDensityLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatDensity, 0.0001), 232, 233).c_str());
  out += ReportFormat(ReportString(kYieldLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatYieldStrength, 0.001), 253, 256).c_str());
  return out;
}
