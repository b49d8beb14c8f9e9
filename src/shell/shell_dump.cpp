// The shell's part of the headless state dump: the settings record, the shell's own state and
// the menus, registered together with the sections of the other subsystems.
#include <string>

#include "field/field_dump.h"
#include "field/field_line.h"
#include "film/film_dump.h"
#include "formats/json.h"
#include "shell/graphics_start.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/running.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "ui/ui_dump.h"

namespace shell {

namespace {

using platform::Json;

template <typename T, std::size_t N>
Json ArrayJson(const std::array<T, N>& values) {
  Json array = Json::array();
  for (const T& v : values) array.push_back(Json(v));
  return array;
}

void DumpSim(Json& dump) {
  const SimState& s = sim;
  Json j = Json::object();
  j["simTime"] = s.simTime;
  j["timeStep"] = s.timeStep;
  j["rangeCode"] = s.rangeCode;
  j["xHalfRange"] = s.xHalfRange;
  j["yHalfRange"] = s.yHalfRange;
  j["curveStart"] = s.curveStart;
  j["curveEnd"] = s.curveEnd;
  j["flowLevelBase"] = ArrayJson(s.flowLevelBase);
  j["flowLevel"] = ArrayJson(s.flowLevel);
  j["show3D"] = s.show3D;
  j["showCurves"] = s.showCurves;
  j["showEnergyFlow"] = s.showEnergyFlow;
  j["mirrorLines"] = s.mirrorLines;
  j["gridVisible"] = s.gridVisible;
  j["monoDisplay"] = s.monoDisplay;
  j["lineCount"] = static_cast<int16_t>(field::lines.size());
  j["linesPerGroup"] = s.linesPerGroup;
  j["lineSpacing"] = s.lineSpacing;
  j["axisY"] = s.axisY;
  j["weakFieldLimit"] = s.weakFieldLimit;
  j["weakFieldStep"] = s.weakFieldStep;
  j["cursorStepX"] = s.cursorStepX;
  j["cursorStepY"] = s.cursorStepY;
  j["view3dXLowDiv"] = s.view3dXLowDiv;
  j["view3dXHighMul"] = s.view3dXHighMul;
  j["view3dZLowMul"] = s.view3dZLowMul;
  j["view3dZHighMul"] = s.view3dZHighMul;
  j["viewElevation"] = s.viewElevation;
  j["viewAzimuth"] = s.viewAzimuth;
  j["filmViewKind"] = s.filmViewKind;
  j["filmSpareWord"] = s.filmSpareWord;
  j["uiState"] = static_cast<int16_t>(s.uiState);
  j["screenMaxX"] = s.screenMaxX;
  j["screenMaxY"] = s.screenMaxY;
  j["aspectRatio"] = s.aspectRatio;
  dump["sim"] = std::move(j);
}

Json PlotWindowJson() {
  const plot::PlotWindow2D& w = plotWindow;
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

Json View3DJson() {
  const plot::View3D& v = view3d;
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

void DumpShell(Json& dump) {
  Json j = Json::object();
  j["commandArg"] = commandArg;
  j["pointX"] = pointX;
  j["pointY"] = pointY;
  j["graphDriver"] = graphDriver;
  j["graphMode"] = graphMode;
  j["graphError"] = graphError;
  j["titleRounds"] = titleRounds;
  j["savedTimeStep"] = savedTimeStep;
  j["frameIndex"] = frameIndex;
  j["plotWindow"] = PlotWindowJson();
  j["view3d"] = View3DJson();
  Json running = Json::object();
  running["running"] = runningPicture.running;
  running["tempoSeconds"] = TempoSeconds();
  running["originMs"] = static_cast<unsigned long long>(runningPicture.originMs);
  running["originInstant"] = runningPicture.originInstant;
  running["pictures"] = static_cast<unsigned long long>(runningPicture.pictures);
  j["running"] = std::move(running);
  dump["shell"] = std::move(j);
}

void DumpMenus(Json& dump) {
  Json j = Json::object();
  Json bar = ui::MenuToJson(static_cast<const ui::MenuBase&>(menuBar));
  bar["left"] = ArrayJson(menuBar.left);
  j["menuBar"] = std::move(bar);
  const std::pair<const char*, const ui::PullDownMenu*> menus[] = {
      {"fileMenu", &fileMenu},         {"serviceMenu", &serviceMenu},
      {"rangeMenu", &rangeMenu},       {"viewMenu", &viewMenu},
      {"filmMenu", &filmMenu},         {"filmLengthMenu", &filmLengthMenu},
      {"stepsMenu", &stepsMenu},       {"filmListMenu", &filmListMenu},
  };
  for (const auto& [name, menu] : menus) j[name] = ui::MenuToJson(*menu);
  j["stepsMenuItem"] = stepsMenuItem;
  dump["menus"] = std::move(j);
}

}  // namespace

void RegisterDumpSections() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  platform::RegisterDumpSection(DumpSim);
  platform::RegisterDumpSection(DumpShell);
  platform::RegisterDumpSection(DumpMenus);
  platform::RegisterDumpSection([](Json& dump) { field::DumpState(dump); });
  platform::RegisterDumpSection([](Json& dump) { ui::DumpState(dump); });
  platform::RegisterDumpSection([](Json& dump) { film::DumpState(dump, film::filmState, film::player); });
}

}  // namespace shell
