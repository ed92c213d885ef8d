// Mass properties: per sheet face a volume and first moment kept up to date loop by loop, and the
// part's totals, centroid and weight summed over the faces (written into the stock record).
#pragma once
#include "kernel/list.h"
#include "kernel/vec.h"

struct ModelFace;
struct FaceMassProps;

struct PartMassTotals {
  unsigned flag;
  double volume;
  Vec3 secondMoments;  // cleared; not summed
  Vec3 moment;
};

struct MassState {
  PartMassTotals totals;
  double volume;  // of the part
  Vec3 centroid;  // total moment / volume; kept when the volume is 0
  double weight;  // density / 10000 x volume
  double chordTolerance;  // 0.05 at start; a face's box diagonal / 800 once SetFaceMassFromLoop ran
};
extern MassState gMass;
void MassStateReset();  // tests

FaceMassProps* NewFaceMassProps();
// The chain is a List of Curve3D* forming one closed loop. The orientation flag says how the caller
// sees the loop (1 an outer loop, 0 a hole); either way the loop's enclosed area counts, whichever
// sense it runs in. kLoopTurning keeps the sense instead: counterclockwise about the face's normal
// positive, clockwise negative; a cut's chain (new boundary, then the old one reversed) so gives the
// area it removed even when it swallowed a hole.
inline constexpr int kLoopTurning = 2;
int SetFaceMassFromLoop(ModelFace* face, const List* chain);
int AddLoopMassProps(ModelFace* face, const List* chain, int orientation);
int SubtractLoopMassProps(ModelFace* face, const List* chain, int orientation);
int SetBendMassProps(ModelFace* face, double angle, double allowance, double planeOffset, const Vec3* planeNormal);
int SumMassProps(const List* faces);
double GetPartVolume();
double GetCentroidX();
double GetCentroidY();
double GetCentroidZ();
