/*
 * Copies the field's present state into a JSON object without tracing or computing anything anew.
 * DumpState fills the caller's object key by key. LineEntry supplies each line's object,
 * MarkedList the tables closed by an end mark.
 */
#include "field/field_dump.h"

#include "field/extra_lines.h"
#include "field/field_line.h"
#include "field/start_points.h"
#include "platform/json.h"
#include "state/sim_state.h"

namespace field {

namespace {

template <std::size_t N>
platform::Json MarkedList(const std::array<real, N>& table) {
  platform::Json list = platform::Json::Array();
  // The end mark itself is left out: {5, 9, endMark} gives [5, 9]. A table without one is copied
  // to its full N entries.
  for (std::size_t i = 0; i < N && table[i] != endMark; ++i) list.Push(table[i]);
  return list;
}

platform::Json LineEntry(const FieldLine& line) {
  platform::Json entry = platform::Json::Object();
  entry.Set("startX", line.startX);
  entry.Set("startY", line.startY);
  entry.Set("color", line.color);
  // Trace sets this to at least 1, so a line that stored nothing has pointCount 1 beside an empty
  // points list.
  entry.Set("pointCount", line.pointCount);
  entry.Set("sense", line.sense);
  // The traced half as stored, in coordinates of the drawing area.
  platform::Json points = platform::Json::Array();
  for (uint16_t i = 0; i < line.storedCount; ++i) {
    platform::Json point = platform::Json::Array();
    point.Push(line.Traced()[i].x);
    point.Push(line.Traced()[i].y);
    points.Push(point);
  }
  entry.Set("points", points);
  return entry;
}

}  // namespace

void DumpState(platform::Json& dump) {
  platform::Json list = platform::Json::Array();
  // Lines are numbered from 1; null entries are skipped, so later ones move up in the list.
  for (int16_t i = 1; i <= state::sim.lineCount; ++i)
    if (lines[i]) list.Push(LineEntry(*lines[i]));
  dump.Set("lines", list);
  dump.Set("startPoints", MarkedList(startPoints));
  dump.Set("ringRadii", MarkedList(ringRadii));
  platform::Json found = platform::Json::Array();
  // Bounded by extremaCount, not by an end mark.
  for (int16_t i = 0; i < extremaCount; ++i) found.Push(extrema[i]);
  dump.Set("extrema", found);
  dump.Set("gridDrawn", gridDrawn);
}

}  // namespace field
