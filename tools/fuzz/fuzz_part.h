// What the part targets share: the layer on the offscreen platform, the shipped shop chosen as a
// new user's settings choose it, a small part's rebuild, and the document cleared after each input.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "clear_document.h"
#include "fuzz_input.h"
#include "document/doc_header.h"
#include "document/fab_validate.h"
#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "model/edge_chain.h"
#include "model/part_model.h"
#include "platform/app.h"
#include "settings/directories.h"

// The rebuild's cost grows with the hits: a part of more would test the fuzzer's patience, not
// the geometry (one pattern may stand for 40 000 hits).
inline constexpr int kMaxRebuiltHits = 48;

// The reader shows the wait cursor and the rebuild opens its dialog: the layer needs its application.
inline void StartPartTarget(const char* name) {
  static int argc = 1;
  static char program[64];
  static char* argv[] = {program, nullptr};
  std::snprintf(program, sizeof program, "%s", name);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PlatformInit(argc, argv);
  UseFuzzSettings();  // version 0 stock writes the default sheet stock there
  std::string shop = VL_FUZZ_SHOP;
  std::snprintf(gDirectories.fabricator, sizeof gDirectories.fabricator, "%s",
                shop.substr(0, shop.rfind('/')).c_str());
}

// The shipped shop as the fabricator of the part.
inline void ChooseShippedShop() {
  ResetFabricatorState();
  std::string vendor = "Varenlok Sample Sheet Metal";
  vendor.resize(kVendorNameLength, ' ');
  std::string shop = VL_FUZZ_SHOP;
  vendor += shop.substr(shop.rfind('/') + 1);
  std::snprintf(gFab.vendor, sizeof gFab.vendor, "%s", vendor.c_str());
}

// Validates the part against the shop and rebuilds it when its hits are few enough.
inline void ValidateAndRebuild() {
  ValidateLoadedPart();
  int hits = 0;
  for (ListNode* n = OperationList ? ListHead(OperationList) : nullptr; n && hits <= kMaxRebuiltHits; n = NodeNext(n)) {
    const OperationRecord* op = OperationOf(n);
    if (op && op->placement) hits += GetPatternCount(op->placement);
  }
  if (hits <= kMaxRebuiltHits) RebuildModel(0, 1, 1);
}

inline void ClearPart() {
  FreeModel();
  EdgeChainReset();
  ClearDocumentForTest();
  ResetFabricatorState();
}
