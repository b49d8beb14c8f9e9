#pragma once
// What the drawing parts of the picture keep between their calls: the traces of the curves, the
// counts of the energy flow and the mark being drawn, and whether the grid is on the screen.
#include <array>
#include <cstdint>

#include "picture/curves.h"
#include "platform/real.h"

namespace field {

// The last drawing of each curve.
struct CurveTraces {
  CurveTrace eCurveTrace, bCurveTrace, eCurve3DTrace, bCurve3DTrace;

  bool operator==(const CurveTraces&) const = default;
};

struct FlowRecord {
  // The stroke direction of the mark being drawn, in pixels per unit of stroke length (set by
  // FlowMarkAt, read by DrawFlowMark).
  platform::real flowDx = 0, flowDy = 0;
  // What the last picture's energy flow did: the grid points computed, the marks drawn in each
  // class (index 1..6), and the class and grid point of the last point computed.
  int16_t flowPointsComputed = 0;
  std::array<int16_t, 7> flowMarksPerClass{};
  int16_t lastFlowClass = 0, lastFlowColumn = 0, lastFlowRow = 0;

  bool operator==(const FlowRecord&) const = default;
};

struct DrawingRecords {
  CurveTraces curves;
  FlowRecord flow;
  // 1 while the grid's points are on the screen, 0 after they were removed.
  int16_t gridDrawn = 0;

  void Reset() { *this = DrawingRecords{}; }
  bool operator==(const DrawingRecords&) const = default;
};
// Global because the picture on the screen is one: its parts are drawn and taken away by
// separate commands, and the dump reads what they did.
extern DrawingRecords drawing;

}  // namespace field
