/*
 * Turns the records the picture left behind into JSON without tracing or drawing: DumpState walks
 * the line list and the start tables, leaving lines to LineEntry and mark-ended tables to
 * MarkedList.
 */
#include "picture/field_dump.h"

#include "field/start_points.h"
#include "formats/json.h"
#include "picture/drawing_records.h"
#include "picture/extra_lines.h"
#include "picture/field_line.h"
#include "state/sim_state.h"

namespace field {

namespace {

// The bound is tested before the entry, so a full table without endMark is listed whole; one that
// begins with the mark gives an empty list.
template <std::size_t N>
platform::Json MarkedList(const std::array<real, N>& table) {
  platform::Json list = platform::Json::array();
  for (std::size_t i = 0; i < N && table[i] != endMark; ++i) list.push_back(table[i]);
  return list;
}

platform::Json LineEntry(const FieldLine& line) {
  platform::Json entry = platform::Json::object();
  entry["startX"] = line.startX;
  entry["startY"] = line.startY;
  entry["color"] = line.color;
  // A line with no stored points still has pointCount 1, beside an empty "points".
  entry["pointCount"] = line.pointCount;
  entry["sense"] = line.sense;
  // The traced half as stored, in coordinates of the drawing area.
  platform::Json points = platform::Json::array();
  for (uint16_t i = 0; i < line.storedCount; ++i) {
    platform::Json point = platform::Json::array();
    // Reading ownPoints directly would give the first wall's copy in 3-D.
    const platform::PointType p = line.TracedPoint(i);
    point.push_back(p.x);
    point.push_back(p.y);
    points.push_back(point);
  }
  entry["points"] = points;
  return entry;
}

}  // namespace

void DumpState(platform::Json& dump) {
  platform::Json list = platform::Json::array();
  pictureLines.lines.ForEach([&](const FieldLine& line) { list.push_back(LineEntry(line)); });
  dump["lines"] = list;
  dump["startPoints"] = MarkedList(startTables.startPoints);
  dump["ringRadii"] = MarkedList(startTables.ringRadii);
  platform::Json found = platform::Json::array();
  // The extrema end by their count, not by endMark.
  for (int16_t i = 0; i < startTables.extremaCount; ++i) found.push_back(startTables.extrema[i]);
  dump["extrema"] = found;
  dump["gridDrawn"] = drawing.gridDrawn;
}

}  // namespace field
