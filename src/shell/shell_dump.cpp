// The shell's part of the headless state dump: the settings record, the shell's own state and
// the menus, registered together with the sections of the other subsystems.
#include <string>

#include "field/field_dump.h"
#include "film/film_dump.h"
#include "platform/json.h"
#include "shell/graphics_start.h"
#include "shell/menus.h"
#include "shell/program.h"
#include "shell/shell_state.h"
#include "shell/title_screen.h"
#include "ui/ui_dump.h"

namespace shell {

namespace {

using platform::Json;

template <typename T, std::size_t N>
Json ArrayJson(const std::array<T, N>& values) {
  Json array = Json::Array();
  for (const T& v : values) array.Push(Json(v));
  return array;
}

void DumpSim(Json& dump) {
  const SimState& s = sim;
  Json j = Json::Object();
  j.Set("simTime", s.simTime);
  j.Set("timeStep", s.timeStep);
  j.Set("rangeCode", s.rangeCode);
  j.Set("xHalfRange", s.xHalfRange);
  j.Set("yHalfRange", s.yHalfRange);
  j.Set("curveStart", s.curveStart);
  j.Set("curveEnd", s.curveEnd);
  j.Set("flowLevelBase", ArrayJson(s.flowLevelBase));
  j.Set("flowLevel", ArrayJson(s.flowLevel));
  j.Set("show3D", s.show3D);
  j.Set("showCurves", s.showCurves);
  j.Set("showEnergyFlow", s.showEnergyFlow);
  j.Set("mirrorLines", s.mirrorLines);
  j.Set("gridVisible", s.gridVisible);
  j.Set("monoDisplay", s.monoDisplay);
  j.Set("lineCount", s.lineCount);
  j.Set("linesPerGroup", s.linesPerGroup);
  j.Set("lineSpacing", s.lineSpacing);
  j.Set("axisY", s.axisY);
  j.Set("weakFieldLimit", s.weakFieldLimit);
  j.Set("weakFieldStep", s.weakFieldStep);
  j.Set("cursorStepX", s.cursorStepX);
  j.Set("cursorStepY", s.cursorStepY);
  j.Set("view3dXLowDiv", s.view3dXLowDiv);
  j.Set("view3dXHighMul", s.view3dXHighMul);
  j.Set("view3dZLowMul", s.view3dZLowMul);
  j.Set("view3dZHighMul", s.view3dZHighMul);
  j.Set("viewElevation", s.viewElevation);
  j.Set("viewAzimuth", s.viewAzimuth);
  j.Set("filmViewKind", s.filmViewKind);
  j.Set("filmSpareWord", s.filmSpareWord);
  j.Set("uiState", s.uiState);
  j.Set("screenMaxX", s.screenMaxX);
  j.Set("screenMaxY", s.screenMaxY);
  j.Set("aspectRatio", s.aspectRatio);
  dump.Set("sim", std::move(j));
}

Json PlotWindowJson() {
  const plot::PlotWindow2D& w = plotWindow;
  Json j = Json::Object();
  j.Set("left", w.left);
  j.Set("top", w.top);
  j.Set("right", w.right);
  j.Set("bottom", w.bottom);
  j.Set("xMin", w.xMin);
  j.Set("xMax", w.xMax);
  j.Set("yMin", w.yMin);
  j.Set("yMax", w.yMax);
  return j;
}

Json View3DJson() {
  const plot::View3D& v = view3d;
  Json j = Json::Object();
  j.Set("left", v.left);
  j.Set("top", v.top);
  j.Set("right", v.right);
  j.Set("bottom", v.bottom);
  j.Set("eyeDistance", v.eyeDistance);
  j.Set("xMin", v.xMin);
  j.Set("xMax", v.xMax);
  j.Set("yMin", v.yMin);
  j.Set("yMax", v.yMax);
  j.Set("zMin", v.zMin);
  j.Set("zMax", v.zMax);
  return j;
}

void DumpShell(Json& dump) {
  Json j = Json::Object();
  j.Set("commandArg", commandArg);
  j.Set("pointX", pointX);
  j.Set("pointY", pointY);
  j.Set("graphDriver", graphDriver);
  j.Set("graphMode", graphMode);
  j.Set("graphError", graphError);
  j.Set("titleRounds", titleRounds);
  j.Set("savedTimeStep", savedTimeStep);
  j.Set("frameIndex", frameIndex);
  j.Set("plotWindow", PlotWindowJson());
  j.Set("view3d", View3DJson());
  dump.Set("shell", std::move(j));
}

void DumpMenus(Json& dump) {
  Json j = Json::Object();
  Json bar = ui::MenuToJson(static_cast<const ui::MenuBase&>(menuBar));
  bar.Set("left", ArrayJson(menuBar.left));
  j.Set("menuBar", std::move(bar));
  const std::pair<const char*, const ui::PullDownMenu*> menus[] = {
      {"fileMenu", &fileMenu},         {"serviceMenu", &serviceMenu},
      {"rangeMenu", &rangeMenu},       {"viewMenu", &viewMenu},
      {"filmMenu", &filmMenu},         {"filmLengthMenu", &filmLengthMenu},
      {"stepsMenu", &stepsMenu},       {"filmListMenu", &filmListMenu},
  };
  for (const auto& [name, menu] : menus) j.Set(name, ui::MenuToJson(*menu));
  j.Set("stepsMenuItem", stepsMenuItem);
  dump.Set("menus", std::move(j));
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
  platform::RegisterDumpSection([](Json& dump) { film::DumpState(dump); });
}

}  // namespace shell
