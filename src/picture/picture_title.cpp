/*
 * Turns a simulation time, a step length and a range code into the texts that name the instant on
 * show. InstantText makes the fraction of the period, and the title, the bar labels and the spoken
 * sentence are built on it. ShowInstant reads the shared settings, hands the results to the
 * backend and the menu bar, and ends with TellPicture, which can also run alone.
 */
#include "picture/picture_title.h"

#include <cmath>

#include "lang/catalogue.h"
#include "machine/backend.h"
#include "picture/field_line.h"
#include "state/sim_state.h"
#include "ui/menu.h"

namespace field {

namespace {

// The wavelengths of the four entries of the Bildbereich menu.
std::string RangeName(int16_t rangeCode) {
  // The table holds the untranslated texts; Tr runs at each call, so the static array fixes no
  // language.
  static const char* const names[] = {lang::N_("1 Wellenlänge"), lang::N_("2 Wellenlängen"),
                                      lang::N_("3 Wellenlängen"), lang::N_("6 Wellenlängen")};
  // A code outside 1 to 4 gives an empty name, which InstantTitle leaves out together with its
  // dash.
  if (rangeCode < 1 || rangeCode > 4) return {};
  return std::string(lang::Tr(names[rangeCode - 1]));
}

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

}  // namespace

std::string InstantText(platform::real simTime, platform::real timeStep) {
  if (timeStep <= 0) return {};
  // With a step of a twentieth of the period, steps is 20: three steps give "t = 3/20 T", and
  // twenty give "t = 0/20 T".
  const long steps = platform::Round(state::kPeriod / timeStep);
  const platform::real step = simTime / timeStep;
  long whole = platform::Round(step);
  if (std::fabs(step - whole) < 1e-6L) {
    // A time that has come round to the period within rounding is the start again.
    if (whole >= steps) whole -= steps;
    return "t = " + std::to_string(whole) + "/" + std::to_string(steps) + " T";
  }
  // Another step length was chosen on the way: the instant lies between two steps.
  long tenths = platform::Round(step * 10);
  // Wrapping comes after rounding: 3.5 steps give 35 tenths, shown as "3,5", while 19.97 of 20
  // rounds to 200 tenths and becomes "0,0".
  if (tenths >= steps * 10) tenths -= steps * 10;
  return lang::Fill(
      lang::Tr("t = {},{}/{} T"),
      {std::to_string(tenths / 10), std::to_string(tenths % 10), std::to_string(steps)});
}

std::string InstantTitle(platform::real simTime, platform::real timeStep, int16_t rangeCode) {
  std::string title = InstantText(simTime, timeStep);
  const std::string range = RangeName(rangeCode);
  if (!range.empty()) title += (title.empty() ? "" : " – ") + range;
  return title;
}

namespace {

// The forms of an instant's text, which begins with "t = ".
std::vector<std::string> LabelForms(const std::string& text) {
  if (text.empty()) return {};
  // The cut drops exactly the four characters "t = ", so a translation of the instant must keep
  // them in front.
  const std::string tight = "t=" + text.substr(4);
  const std::string noBlanks = WithoutBlanks(tight);
  return {text, tight, noBlanks, noBlanks.substr(2)};
}

}  // namespace

std::vector<std::string> InstantLabels(platform::real simTime, platform::real timeStep) {
  return LabelForms(InstantText(simTime, timeStep));
}

std::vector<std::string> WidestRunningLabels() {
  const std::string steps = std::to_string(kMostStepsPerPeriod);
  const std::string last = std::to_string(kMostStepsPerPeriod - 1);
  return LabelForms(lang::Fill(lang::Tr("t = {},{}/{} T"), {last, "9", steps}));
}

std::string PictureText(platform::real simTime, platform::real timeStep, int16_t rangeCode,
                        int lineCount) {
  std::string text = InstantTitle(simTime, timeStep, rangeCode);
  const std::string dash = " – ";
  // The dash is present when both instant and range are. Without a step length, range code 1 and
  // 18 lines give "1 Wellenlänge, 18 Feldlinien".
  const std::size_t at = text.find(dash);
  if (at != std::string::npos) text.replace(at, dash.size(), ", ");
  if (!text.empty()) text += ", ";
  const std::string count = std::to_string(lineCount);
  return text +
         lang::Fill(lineCount == 1 ? lang::Tr("{} Feldlinie") : lang::Tr("{} Feldlinien"), {count});
}

void TellPicture() {
  const auto& s = state::settings;
  platform::CurrentBackend().SetPictureText(
      PictureText(s.simTime, s.timeStep, s.rangeCode, static_cast<int>(pictureLines.lines.size())));
}

void ShowInstant() {
  platform::CurrentBackend().SetTitleState(
      InstantTitle(state::settings.simTime, state::settings.timeStep, state::settings.rangeCode));
  ui::ShowBarLabel(ui::menuBar, InstantLabels(state::settings.simTime, state::settings.timeStep),
                   WidestRunningLabels());
  TellPicture();
}

}  // namespace field
