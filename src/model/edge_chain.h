// Edge chains: loose edge curves gathered into closed loops for one target face and handed to the
// mass code with a sign, and the moving of mass from a face to a piece split off it.
#pragma once
#include "kernel/curve3d.h"
#include "kernel/list.h"

struct ModelFace;

struct EdgeChainState {
  unsigned enabled;    // always 1; while 0 every operation does nothing
  List* chain;         // of Curve3D* copies, owned
  ModelFace* target;
  List* pool;          // curves not yet formed into a chain while chains are handed out
  unsigned handingOut; // the collection became the pool: chains are being handed out
};
extern EdgeChainState gEdgeChain;
void EdgeChainReset();  // frees what is held (tests)

int BeginEdgeChain(ModelFace* target);
int FreeEdgeChain();
int AddChainEdge(const Curve3D* curve);
int InsertChainEdge(const Curve3D* curve);
int AddFaceEdgeCurves(const List* edges, int reverseTangent);
int NextClosedChain();
int FlushEdgeChains(int add, int massFlag);
int ComputeFaceMass(ModelFace* face, int reverseTangent);
int RemovePieceMass(ModelFace* face, ModelFace* piece, int reverseTangent);
int TransferPieceMass(ModelFace* face, ModelFace* piece, int reverseTangent);
int TransferCoplanarPieceMass(ModelFace* face, const List* faces);
int UpdateMassProperties();
