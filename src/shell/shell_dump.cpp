// The shell's part of the headless state dump: the settings record, the shell's own state and
// the menus, registered together with the sections of the other subsystems.
#include <string>

#include "film/film_dump.h"
#include "film/film_player.h"
#include "formats/json.h"
#include "picture/field_dump.h"
#include "picture/field_line.h"
#include "shell/graphics_start.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/running.h"
#include "shell/session.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "ui/ui_dump.h"

namespace shell {

namespace {

using platform::Json;

// Turns a fixed-size array into a JSON array in index order; an empty one gives an empty array.
template <typename T, std::size_t N>
Json ArrayJson(const std::array<T, N>& values) {
  Json array = Json::array();
  for (const T& v : values) array.push_back(Json(v));
  return array;
}

// The records of the state, under the names and in the order of the one settings record of
// earlier versions, so that dumps compare across versions.
void DumpSim(Json& dump) {
  const Settings& s = settings;
  // The half ranges, curve limits and flow levels are derived from the settings at the moment of
  // the dump, so they always match the settings written beside them.
  const state::ViewValues v = state::DeriveView(s);
  Json j = Json::object();
  j["simTime"] = s.simTime;
  j["timeStep"] = s.timeStep;
  j["rangeCode"] = s.rangeCode;
  j["xHalfRange"] = v.xHalfRange;
  j["yHalfRange"] = v.yHalfRange;
  j["curveStart"] = v.curveStart;
  j["curveEnd"] = v.curveEnd;
  // The base levels come straight from the state, while flowLevel next to them is the derived set
  // for the present settings.
  j["flowLevelBase"] = ArrayJson(state::flowLevelBase);
  j["flowLevel"] = ArrayJson(v.flowLevel);
  j["show3D"] = s.show3D;
  j["showCurves"] = s.showCurves;
  j["showEnergyFlow"] = s.showEnergyFlow;
  j["mirrorLines"] = s.mirrorLines;
  j["gridVisible"] = s.gridVisible;
  j["monoDisplay"] = s.monoDisplay;
  // Not a field of the settings: the count is taken from the line list itself, then narrowed to 16
  // bits.
  j["lineCount"] = static_cast<int16_t>(field::pictureLines.lines.size());
  j["linesPerGroup"] = s.linesPerGroup;
  j["lineSpacing"] = s.lineSpacing;
  j["axisY"] = s.axisY;
  j["weakFieldLimit"] = state::weakFieldLimit;
  j["weakFieldStep"] = state::weakFieldStep;
  j["cursorStepX"] = s.cursorStepX;
  j["cursorStepY"] = s.cursorStepY;
  j["view3dXLowDiv"] = state::view3dXLowDiv;
  j["view3dXHighMul"] = state::view3dXHighMul;
  j["view3dZLowMul"] = state::view3dZLowMul;
  j["view3dZHighMul"] = state::view3dZHighMul;
  j["viewElevation"] = s.viewElevation;
  j["viewAzimuth"] = s.viewAzimuth;
  // From here on the values come from other records than the settings: the film words, the loop
  // and the screen.
  j["filmViewKind"] = filmWords.filmViewKind;
  j["filmSpareWord"] = filmWords.filmSpareWord;
  // Written as the enumerator's number, so reordering LoopState would change the dumps.
  j["uiState"] = static_cast<int16_t>(loop.uiState);
  j["screenMaxX"] = screen.screenMaxX;
  j["screenMaxY"] = screen.screenMaxY;
  j["aspectRatio"] = screen.aspectRatio;
  dump["sim"] = std::move(j);
}

// Copies the 2-D window's edges and value ranges out of views; DumpShell nests the object under
// plotWindow.
Json PlotWindowJson() {
  const plot::PlotWindow2D& w = views.plotWindow;
  Json j = Json::object();
  j["left"] = w.left;
  j["top"] = w.top;
  j["right"] = w.right;
  j["bottom"] = w.bottom;
  j["xMin"] = w.xMin;
  j["xMax"] = w.xMax;
  j["yMin"] = w.yMin;
  j["yMax"] = w.yMax;
  return j;
}

// The counterpart for the 3-D view, with a z range and the eye distance. The viewing angles are
// settings and stand in the sim section.
Json View3DJson() {
  const plot::View3D& v = views.view3d;
  Json j = Json::object();
  j["left"] = v.left;
  j["top"] = v.top;
  j["right"] = v.right;
  j["bottom"] = v.bottom;
  j["eyeDistance"] = v.eyeDistance;
  j["xMin"] = v.xMin;
  j["xMax"] = v.xMax;
  j["yMin"] = v.yMin;
  j["yMax"] = v.yMax;
  j["zMin"] = v.zMin;
  j["zMax"] = v.zMax;
  return j;
}

// Collects the shell's state from the loop, session, menus and views records into one object. The
// running picture's scenery and its stoppedForMenu flag are left out.
void DumpShell(Json& dump) {
  Json j = Json::object();
  j["commandArg"] = loop.commandArg;
  j["pointX"] = loop.pointX;
  j["pointY"] = loop.pointY;
  j["graphDriver"] = session.graphicsStart.graphDriver;
  j["graphMode"] = session.graphicsStart.graphMode;
  j["graphError"] = session.graphicsStart.graphError;
  j["titleRounds"] = session.titleRounds;
  // These two values belong to the film menus but are written here, not in the menus section.
  j["savedTimeStep"] = menus.filmMenus.savedTimeStep;
  j["frameIndex"] = menus.filmMenus.frameIndex;
  j["plotWindow"] = PlotWindowJson();
  j["view3d"] = View3DJson();
  Json running = Json::object();
  running["running"] = session.runningPicture.running;
  // The tempo is written in seconds and not as the table index: index 2 appears as 4.
  running["tempoSeconds"] = TempoSeconds();
  // uint64_t is a different built-in type from platform to platform; the cast hands Json the same
  // one everywhere.
  running["originMs"] = static_cast<unsigned long long>(session.runningPicture.originMs);
  running["originInstant"] = session.runningPicture.originInstant;
  running["pictures"] = static_cast<unsigned long long>(session.runningPicture.pictures);
  j["running"] = std::move(running);
  dump["shell"] = std::move(j);
}

void DumpMenus(Json& dump) {
  Json j = Json::object();
  // Only the MenuBase part of the bar is converted here, so its left array is added separately on
  // the next line.
  Json bar = ui::MenuToJson(static_cast<const ui::MenuBase&>(menuBar));
  bar["left"] = ArrayJson(menuBar.left);
  j["menuBar"] = std::move(bar);
  // Pairs each key of the dump with its menu. The pointers avoid copying the menus, and a further
  // menu needs only another entry here. The length and list menus are held in filmMenus, the
  // others directly in menus.
  const std::pair<const char*, const ui::PullDownMenu*> pullDowns[] = {
      {"fileMenu", &menus.file},   {"serviceMenu", &menus.service},
      {"rangeMenu", &menus.range}, {"viewMenu", &menus.view},
      {"filmMenu", &menus.film},   {"filmLengthMenu", &menus.filmMenus.length},
      {"stepsMenu", &menus.steps}, {"filmListMenu", &menus.filmMenus.list},
  };
  for (const auto& [name, menu] : pullDowns) j[name] = ui::MenuToJson(*menu);
  j["stepsMenuItem"] = menus.stepsEntry;
  dump["menus"] = std::move(j);
}

}  // namespace

// Registers functions, not values: each section reads the global records when it is called, so
// registering before the start-up, as RunProgram does, still dumps the later state.
void RegisterDumpSections() {
  // Lasts for the whole process and is untouched by ResetProgramState, so a second run does not
  // register the sections twice.
  static bool registered = false;
  if (registered) return;
  registered = true;
  platform::RegisterDumpSection(DumpSim);
  platform::RegisterDumpSection(DumpShell);
  platform::RegisterDumpSection(DumpMenus);
  platform::RegisterDumpSection([](Json& dump) { field::DumpState(dump); });
  platform::RegisterDumpSection([](Json& dump) { ui::DumpState(dump); });
  // The lambda adapts the film dump, which takes three arguments, to the one-argument form of a
  // section. It captures nothing and looks up the film state and player at each call.
  platform::RegisterDumpSection(
      [](Json& dump) { film::DumpState(dump, film::films.filmState, film::films.player); });
}

}  // namespace shell
