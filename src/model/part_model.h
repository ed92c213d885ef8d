// The part's boundary model: faces, edges and face groups in module lists, the stock blank, and the
// elementary operations on them (creation, copies, purges, boxes, surface tests, sheet-face slots).
#pragma once
#include <cstdint>

#include "kernel/curve3d.h"
#include "kernel/list.h"
#include "kernel/xform.h"
#include "platform/types.h"

struct OperationRecord;

// Surface kinds.
inline constexpr std::uint16_t kSurfacePlane = 0;
inline constexpr std::uint16_t kSurfaceCylinder = 2;
inline constexpr std::uint16_t kSurfaceFreeForm = 5;  // a face whose edges a bend turned into splines

// Face flags.
inline constexpr std::uint16_t kFaceSheet = 0x1;     // carries the sheet's mass
inline constexpr std::uint16_t kFaceBendable = 0x2;  // the brake accepts it
inline constexpr std::uint16_t kFaceBlankSheet = 0x4;
inline constexpr std::uint16_t kFaceBlankTopBottom = kFaceSheet | kFaceBendable | kFaceBlankSheet;

// Ids of the faces an operation made start here; below are the blank's (1 to 6) and counted ones (100 up).
inline constexpr std::uint32_t kFirstOperationFaceId = 20000;
inline constexpr std::uint32_t kFirstCountedFaceId = 100;

// A sheet face's volume and first moment, measured in the flat (unfolded) sheet.
struct FaceMassProps {
  double volume;
  Vec3 moment;
};

struct ModelFace {
  std::uint32_t active;    // 0: marked for PurgeEmptyFaces
  std::uint32_t bendMark;  // brake work mark
  std::uint16_t kind;      // kSurfacePlane, kSurfaceCylinder, kSurfaceFreeForm
  std::uint16_t flags;     // kFaceSheet, kFaceBendable, kFaceBlankSheet
  Vec3 normal;             // plane: unit outward normal; cylinder: axis direction as given
  Vec3 axisPoint;          // cylinder: a point on the axis
  double offset;           // plane: normal . any point; cylinder: signed radius
  RECT screenRect;         // kept by the part view
  BBox3* box;              // owned; may be null
  Xform* xform;            // owned: flat sheet -> this face's folded position; null when never moved
  FaceMassProps* mass;     // sheet faces only
  std::uint32_t massOwned; // 1 when this face frees the mass record (a split piece may share its face's)
  std::uint32_t bendId;
  std::uint32_t faceId;
  std::uint32_t machineKind;
  std::int32_t index;  // among the operation's faces; -1 when not set
  List* outer;         // of ModelEdge*, in loop order; never owns
  List* inner;         // of ModelEdge*, every hole loop after the other; never owns
};

struct ModelEdge {
  std::uint32_t newMark;   // 1 from NewEdge until ClearEdgeMarks; only NewEdge sets it
  std::uint32_t loopKind;  // 0: in face A's outer loop; else in face A's inner loops
  std::uint32_t tangent;   // faces A and B meet smoothly along it
  std::uint32_t flags;     // 1: face A sees the curve start -> end, face B the reverse; else the opposite
  std::uint32_t moved;
  std::uint32_t dirty;
  std::uint32_t cornerStart;
  std::uint32_t cornerEnd;
  Curve3D* curve;  // owned; null marks a dead edge
  ModelFace* faceA;
  ModelFace* faceB;  // never face A; the edge always lies in face B's outer loop
  List* endpoints;   // of OperationEndpoint*; the list is owned, its endpoints are not
};

struct FaceGroup {
  ModelFace* splitFace;
  List* pieces;  // of ModelFace*
};

struct ModelState {
  BBox3* box;         // null while no model exists
  List* faces;        // owns the faces, in creation order
  List* edges;        // owns the edges, in creation order
  List* faceGroups;   // during one brake operation only
  ModelFace* cursorFace;  // the last piece handed out by GetFaceGroupPiece
  ListNode* cursorNode;
  std::uint32_t faceIdCounter;
};
extern ModelState gModel;

// One slot of a punch's or bend's pair of parallel sheet faces.
struct SheetFaceSlot {
  std::uint32_t used;
  std::uint32_t hasXform;
  Vec3 normal;
  double offset;
  Xform xform;
  std::uint32_t bendId;
  ModelFace* face;
};
// Slot 0: the face whose normal points against the punch direction; slot 1: along it.
struct SheetFacePair {
  SheetFaceSlot slot[2];
};

int HasModel();
int CreateModelLists();
int FreeModel();
int ReleaseCurve(Curve3D* curve);
Curve3D* CloneCurveTranslated(const Curve3D* curve, const Vec3* offset);
Curve3D* CloneCurve(const Curve3D* curve);
// Kind 0: the plane through p0, p1, p2 (normal (p0 - p1) x (p2 - p1)); kind 2: axis point p0, axis p1,
// radius the double p2 points to.
int SetFaceSurface(ModelFace* face, const Vec3* p0, const Vec3* p1, const void* p2, std::uint16_t kind,
                   std::uint16_t flags);
ModelFace* NewFace(const Vec3* p0, const Vec3* p1, const void* p2, std::uint16_t kind, std::uint16_t flags,
                   std::uint32_t faceId);
ModelFace* CopyFace(const ModelFace* face, const OperationRecord* op, const List* outer, const List* inner);
int ReleaseFace(ModelFace* face);
int PurgeEmptyFaces();
ModelFace* FindFace(std::uint32_t faceId, std::int32_t index);
int SameSurface(const ModelFace* a, const ModelFace* b);
int AdoptMatchingFace(std::uint32_t faceId, std::int32_t index, ModelFace* face);
int CreateFaceGroups();
int FreeFaceGroups();
ListNode* FindFaceGroup(const ModelFace* face);
ModelFace* GetFaceGroupPiece(ModelFace* face, int track, int reuse);
int DropPieceGroup(const ModelFace* piece);
ModelEdge* NewEdge(std::uint32_t loopKind, std::uint32_t flags, Curve3D* curve, ModelFace* faceA, ModelFace* faceB);
int PurgeDeadEdges();
int ClearEdgeMarks();
int RecomputeFaceBoxes();
int UpdateModelBox();
int CreateStockBlank(double length, double width, double thickness, double margin);
int RemoveOperationFaces(std::uint32_t operationId, const Vec3* direction);
int FillSheetFaceSlot(SheetFaceSlot* slot, const ModelFace* face);

// Face loops and edge topology.
int EdgeEndsForFace(const ModelEdge* edge, const ModelFace* face, Vec3* loopStart, Vec3* loopEnd);
// The edge's face on the other side from `face`.
ModelFace* EdgeOtherFace(const ModelEdge* edge, const ModelFace* face);
int SwapVec3(Vec3* a, Vec3* b);
ListNode* FindLoopNeighbour(const List* list, const Vec3* start, const Vec3* end, int* flag);
int LinkEdgeToFaces(ModelEdge* edge, std::uint32_t loopKind);
int InsertEdgeInLoop(List* list, ModelEdge* edge, int useFaceB);
int UnlinkEdge(ModelEdge* edge);
int KillEdge(ModelEdge* edge);
int KillEdgeList(List* list);
int MoveEdgeToFace(ModelEdge* edge, ModelFace* oldFace, ModelFace* newFace);
int MoveFaceEdges(ModelFace* target, ModelFace* source, int outer);
int MoveEdgeToOuterLoop(ModelEdge* edge);
int GrowFaceBoxByEdge(ModelEdge* edge, int faceA);
int EdgeSurfaceNormalAt(const ModelEdge* edge, const CurvePosition* pos, Vec3* out);
// The outward normal of a face at a point of it: a plane's normal; towards a hole wall's axis.
int FaceNormalAtPoint(const ModelFace* face, const Vec3* p, Vec3* out);
int FacesAreTangent(const ModelFace* a, const ModelFace* b);
int PointOnFaceSurface(const Vec3* p, const ModelFace* face);
int IsLoopClosed(const ModelFace* face);
int NormaliseArcEdge(ModelEdge* edge);
int JoinChainEdge(ModelEdge* edge, ModelFace* face, int before, int* closed);
int SetCornerFlags(ModelEdge* edge, int first);
List* TraceFaceLoop(ModelFace* face, List* list, std::uint32_t faceId, int* closed);
int SplitFaceIntoLoops(ModelFace* face, SheetFacePair* pair, std::uint32_t faceId, const BBox3* box, int mode,
                       int massFlag, List* newFaces);
int MoveHolesIntoPiece(ModelFace* face, ModelFace* piece, int grow, int force);
int DropStrayHoles(ModelFace* face);
int SplitEdgeCurveAt(Curve3D* curve, double t, int order, Curve3D** first, Curve3D** second, Vec3* point);
int CloseFaceAcross(const Curve3D* curve, const Vec3* direction, ModelFace* face, ModelFace* other);
