// The dimensions shown in the part view: the records built from the references that place the
// selected operation (or a stock dimension), their arrangement, value and the module's state.
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "kernel/vec.h"
#include "platform/types.h"

// What a builder hands to AddDimension, by value.
struct DimensionSpec {
  Vec3 firstPoint;          // the operation's point
  Vec3 secondVector;
  double firstOffset;
  Vec3 measuredPoint;       // the reference point
  Vec3 fourthVector;
  double secondOffset;
  Vec3 measuringDirection;
  Vec3 angularReference;
  std::uint32_t pointIndex;  // 0 start, 1 end, 2 third
  std::uint32_t axis;        // 0, 1, 2
  std::uint32_t useViewNormal;
  std::uint32_t colour;      // a colour reference
  std::uint32_t shown;
};

struct DimensionRecord {
  std::uint16_t kind;          // the axis's reference kind
  std::uint32_t centred;       // kind 0x10: centred between the stock edges
  std::uint32_t polar;
  std::uint32_t draggable;
  std::uint32_t dragMode;
  std::uint32_t pointIndex;    // with the axis, names the dimension across rebuilds of the list
  std::uint32_t axis;
  Vec3 extensionDirection;     // the dimension plane: extensionDirection . x = planeOffset
  double planeOffset;
  Vec3 firstPoint;
  Vec3 secondVector;
  double firstOffset;
  RECT firstArrow;             // logical units
  Vec3 measuredPoint;          // in the dimension plane
  Vec3 fourthVector;
  double secondOffset;
  RECT secondArrow;            // the draggable arrow
  Vec3 measuredMinusFirst;
  Vec3 measuringDirection;     // unit
  Vec3 lineNormal;             // unit: the side the dimension line is set off to
  double lineOffset;           // set when drawn
  std::uint32_t side;          // 1 at creation, toggled by ArrangeDimensions
  std::uint32_t shown;         // 0 while dragged
  std::uint32_t flipped;       // the measured value came out negative
  double value;                // inches, or degrees for an angular dimension
  std::uint32_t colour;
  RECT textRect;
};

// One handle circle per slot: 1 the end point's, 2 the centred dimensions', 0 the others'.
struct DimensionHandleSlot {
  int shown;
  RECT rect;
};

struct DimensionState {
  List* list;                  // DimensionList, of DimensionRecord (null until the first AddDimension)
  DimensionRecord* dragged;    // the dimension being dragged, or null
  int dragKind;
  int remembered;              // a dragged dimension's point index, axis and mode kept across a rebuild
  std::uint32_t rememberedPoint, rememberedAxis, rememberedMode;
  DimensionRecord* editing;    // the dimension under the DimEdit popup
  HWND editWindow;
  DimensionHandleSlot slots[3];
  int decimals;                // of the values shown: 3
};
extern DimensionState gDims;
void DimensionStateReset();  // frees the list, forgets the drag and the editor (tests)

inline constexpr int kDimensionDecimals = 3;

// 1 when added; 0 for axis 2 or a measuring direction along the viewing direction.
int AddDimension(std::uint32_t kind, std::uint32_t polar, std::uint32_t draggable, DimensionSpec wanted);
void ArrangeDimensions();
int IsDimensionListActive();
// Remembers the dragged dimension, clears the clip region unless the screen is kept, frees the list.
void FreeDimensions(HDC dc, int keepScreen);

// An angular dimension: a polar one's second (angle) record.
bool IsAngularDimension(const DimensionRecord* d);
// The value of a non-angular dimension from its points and offsets (signed).
double LinearDimensionValue(const DimensionRecord* d);
// The value as the user reads it (millimetres when the units say so) and its "%.*lf" text.
double DimensionDisplayValue(double inches);
void FormatDimensionValue(const DimensionRecord* d, char* out, int size);
// The list's dimension with this point index and axis, or null.
DimensionRecord* FindDimension(std::uint32_t pointIndex, std::uint32_t axis);

// The drag: 0 when none; the reference point is the dragged record's measuring direction.
int GetDraggedDimension(std::uint32_t* pointIndex, std::uint32_t* axis, Vec3* reference);
int IsDimensionDragActive();
void ClearDraggedDimension();
