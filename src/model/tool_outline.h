// A tool's closed outline, built by its shape from its sizes, moved by its datum, turned by its
// rotation and placed in the construction frame; the tool's rotation and the nibble refit.
#pragma once
#include <cstdint>

#include "kernel/vec.h"

struct Curve2D;
struct Curve3D;
struct PatternSpec;
struct PlacementRecord;
struct ToolRecord;

// What the shape builders read, made afresh for each outline. Sizes are ten-thousandths of an inch.
struct ToolShapeInput {
  char sizeName[32];
  std::int32_t sizes[6];
  std::int32_t datumA[2];
  std::int32_t datumB[2];
  std::uint32_t datumInUse;
  std::uint8_t toolWords[20];
  Vec2 centre;  // always (0, 0)
  Vec2 offset;  // of the datum
  Vec2 extent;  // of the operation in the tool frame; (0, 0) when none
};

// Shape word fields.
inline std::uint32_t ToolCodeOf(std::uint32_t shapeWord) { return shapeWord & 0xffffu; }
inline std::uint32_t OffsetRuleOf(std::uint32_t shapeWord) { return (shapeWord >> 24) & 0xfu; }
inline std::uint32_t OutlineKindOf(std::uint32_t shapeWord) { return (shapeWord >> 28) & 0x7u; }

// Null on failure, and for sizes no outline can be made of (the sizes come from the fabricator's
// file). The direction, when given, is the operation's extent; it may be rewritten (clipped).
// `interactive`: the user is placing the operation, so a new grid may ask for its counts (a
// cancelled PATTERN dialog gives null); a rebuild or a file never asks.
Curve3D* BuildToolOutline(ToolRecord* tool, Vec3* direction, const Vec3* translation, PatternSpec* pattern,
                          int interactive = 0);
Curve2D* SpecialToolOutline(const ToolRecord* tool, const ToolShapeInput* in);
int RotateToolBy(ToolRecord* tool, double degrees);
int RefitNibblePattern(ToolRecord* tool, PlacementRecord* placement);

Curve2D* RoundOutline(const ToolShapeInput* in);
Curve2D* RectOutline(const ToolShapeInput* in);
Curve2D* ObroundOutline(const ToolShapeInput* in);
Curve2D* PolygonOutline(const ToolShapeInput* in);
Curve2D* RadiusPunchOutline(const ToolShapeInput* in);
Curve2D* RoundFlatOutline(const ToolShapeInput* in);
Curve2D* RoundTwoFlatsOutline(const ToolShapeInput* in);
Curve2D* KeyedRoundOutline(const ToolShapeInput* in);
Curve2D* RoundedRectOutline(const ToolShapeInput* in);
Curve2D* RightTriangleOutline(const ToolShapeInput* in);
Curve2D* ApexTriangleOutline(const ToolShapeInput* in);
Curve2D* ConnectorOutline(const ToolShapeInput* in);
Curve2D* ArcSlotOutline(const ToolShapeInput* in);
