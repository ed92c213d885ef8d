// The mechanical report: the part's mass and volume, its bounds and size, its centroid, all from
// the stock origin, and the stock's strength, stiffness and density.
#include <string>

#include "document/placement.h"
#include "records/document_records.h"
#include "frame/report_text.h"
#include "frame/reports.h"
#include "model/mass.h"
#include "model/part_model.h"

namespace {

// Builds the body of the mechanical report as one string from the global stock, placement and
// model, and writes no file itself. BoundsLine and CentroidLine make one line per axis and take
// the user origin off each coordinate. Lengths go through Measure, while mass, volume and material
// values go through MeasureIn with an English and a metric unit code.
const char kTenBlanks[] = "          ";
const char kFiveBlanks[] = "     ";

std::string BoundsLine(char axis, double low, double high, double origin) {
  // The axis letter is built into the format first; for X it becomes "  [ %sX %sX ]%s X: %s". The
  // size needs no origin, since it cancels out: 1 to 5 with origin 1 prints 0, 4 and size 4.
  std::string format = std::string("  [ %s") + axis + " %s" + axis + " ]%s " + axis + ": %s\r\n";
  return ReportFormat(format.c_str(), Measure(low - origin).c_str(), Measure(high - origin).c_str(), kFiveBlanks,
                      Measure(high - low).c_str());
}

std::string CentroidLine(char axis, double value, double origin) {
  std::string format = std::string("%s %s") + axis + " \r\n";
  return ReportFormat(format.c_str(), kTenBlanks, Measure(value - origin).c_str());
}

// The factor is applied before MeasureIn formats the value, so 36000 with 0.001 is passed on as
// 36. Factor and unit codes on a line must be changed together.
double Property(int index, double scale) { return gStock.material.properties[index] * scale; }

}  // namespace

std::string BuildMechanicalReportBody() {
  const Vec3& o = gPlacement.userOrigin;
  // Without a box all bounds are zero: an origin of 2 then prints -2 to -2 and a size of 0.
  BBox3 box = gModel.box ? *gModel.box : BBox3{};
  std::string out = "================ \r\n";
  // The table's text is the printf format, so its conversions must match these arguments in
  // number, order and type; the compiler cannot check that.
  out += ReportFormat(ReportString(kMechMassLine).c_str(), MeasureIn(gStock.mass, 223, 225).c_str());
  out += ReportFormat(ReportString(kMechVolumeLine).c_str(), MeasureIn(GetPartVolume(), 276, 278).c_str());
  out += ReportFormat(ReportString(kMechBoundsHead).c_str(), kTenBlanks);
  out += BoundsLine('X', box.min.x, box.max.x, o.x);
  out += BoundsLine('Y', box.min.y, box.max.y, o.y);
  out += BoundsLine('Z', box.min.z, box.max.z, o.z);
  out += "\r\n\r\n ";
  out += StockOriginText();
  out += ReportString(kMechCentroidHead);
  out += CentroidLine('X', GetCentroidX(), o.x);
  out += CentroidLine('Y', GetCentroidY(), o.y);
  out += CentroidLine('Z', GetCentroidZ(), o.z);
  out += ReportFormat("%s \r\n\r\n", "==================== \r\n");
  out += StockDescriptionLine();
  out += ReportFormat(ReportString(kMechModulusLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatElasticModulus, 0.001), 267, 270).c_str());
  out += ReportFormat(ReportString(kMechUltimateLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatUltimateStrength, 0.001), 253, 256).c_str());
  out += ReportFormat(ReportString(kMechDensityLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatDensity, 0.0001), 232, 233).c_str());
  out += ReportFormat(ReportString(kMechYieldLine).c_str(), kFiveBlanks,
                      MeasureIn(Property(MatYieldStrength, 0.001), 253, 256).c_str());
  return out;
}
