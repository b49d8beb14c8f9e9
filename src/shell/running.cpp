/*
 * Keeps the picture moving by the clock. StartRunning pairs the clock's time with the instant on
 * the screen, RunningInstant works out later instants from that pair and the tempo, and
 * RunningFrame composes and presents one picture for each call. The main loop and the menu bar's
 * tracking must therefore keep calling, since nothing here loops. All state lies in
 * session.runningPicture, and StopRunning returns the picture to the step grid.
 */
#include "shell/running.h"

#include <cmath>

#include "lang/catalogue.h"
#include "machine/console.h"
#include "picture/picture.h"
#include "platform/cp437.h"
#include "shell/render.h"
#include "shell/session.h"
#include "shell/shell_state.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace shell {

Session session;

bool Running() { return session.runningPicture.running; }

namespace {

uint64_t PeriodMs() { return static_cast<uint64_t>(TempoSeconds()) * 1000; }

// Looks what up in the catalogue itself, so callers pass the source text marked with N_ and not a
// translation.
std::string TempoText(const char* what) {
  return platform::Cp437(
      std::string(lang::Tr(what)) +
      lang::Fill(lang::Tr("   eine  Periode  in  {} s"), {std::to_string(TempoSeconds())}));
}

// The instant runs on from the picture on the screen at the clock's present time.
void SetOrigin(real instant) {
  session.runningPicture.originMs = platform::NowMs();
  session.runningPicture.originInstant = instant;
}

}  // namespace

// The index is used unchecked; SetTempoSeconds and ChangeTempo keep it between 0 and 4.
int TempoSeconds() { return kTempoSeconds[static_cast<std::size_t>(session.runningPicture.tempo)]; }

// Only the index changes, and only on a match. The origin stays as it is, whereas ChangeTempo sets
// it anew.
bool SetTempoSeconds(int seconds) {
  for (std::size_t i = 0; i < kTempoSeconds.size(); ++i) {
    if (kTempoSeconds[i] == seconds) {
      session.runningPicture.tempo = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

real RunningInstant(uint64_t nowMs) {
  const uint64_t periodMs = PeriodMs();
  // Unsigned arithmetic: nowMs must not lie before originMs. At 4 s per period, 5000 ms after the
  // origin leave 1000, a quarter of the period.
  const uint64_t elapsed = (nowMs - session.runningPicture.originMs) % periodMs;
  // The share of the period first, so that a whole fraction of it (a quarter) is exact.
  real instant = session.runningPicture.originInstant +
                 kPeriod * (static_cast<real>(elapsed) / static_cast<real>(periodMs));
  // One subtraction is enough, as the origin's instant and the added share are each below one
  // period.
  if (instant >= kPeriod) instant = instant - kPeriod;
  return instant;
}

std::string RunningStatusText() {
  return TempoText(lang::N_("   L a u f :")) +
         platform::Cp437(lang::Tr("     < >  Tempo     Leertaste :  Halt"));
}

void StartRunning() {
  // A second start must not move the origin of the run in progress.
  if (session.runningPicture.running) return;
  session.runningPicture.running = true;
  session.runningPicture.scenery.clear();
  platform::BeginFrames();
  SetOrigin(settings.simTime);
  ui::HideMouse();
  ui::ShowStatus(RunningStatusText());
  ui::ShowMouse();
}

void StopRunning() {
  // Callers need not ask first: a picture standing still is not composed again.
  if (!session.runningPicture.running) return;
  session.runningPicture.running = false;
  session.runningPicture.scenery.clear();
  platform::EndFrames();
  // The nearest step of the grid, reached as that many presses of "+" reach it.
  const long steps = platform::Round(kPeriod / settings.timeStep);
  long k = platform::Round(settings.simTime / settings.timeStep);
  // With 20 steps to the period, an instant of 19.6 steps rounds to 20, which is step 0 of the
  // next period.
  if (k >= steps) k -= steps;
  real instant = 0, before = 0;
  InstantAfterSteps(static_cast<int32_t>(k), settings.timeStep, instant, before);
  ui::HideMouse();
  ui::ShowStatus(ui::terminal.helpStatusText);
  ui::ShowMouse();
  ComposePictureFrom(before);
}

void ToggleRunning() {
  if (session.runningPicture.running) {
    StopRunning();
  } else {
    StartRunning();
  }
}

void ChangeTempo(int delta) {
  const int last = static_cast<int>(kTempoSeconds.size()) - 1;
  // "<" makes the period longer, ">" shorter.
  const int tempo = session.runningPicture.tempo - delta;
  // Read at the old tempo, before the index changes; the new origin below then keeps the picture
  // from jumping.
  const real instant =
      session.runningPicture.running ? RunningInstant(platform::NowMs()) : settings.simTime;
  session.runningPicture.tempo = tempo < 0 ? 0 : tempo > last ? last : tempo;
  SetOrigin(instant);
  ui::HideMouse();
  ui::ShowStatus(session.runningPicture.running
                     ? RunningStatusText()
                     : TempoText(lang::N_("   Tempo :")) +
                           platform::Cp437(lang::Tr("     Leertaste :  Lauf")));
  ui::ShowMouse();
}

void RunningFrame() {
  const real instant = RunningInstant(platform::NowMs());
  // What is typed or clicked while the picture is composed is kept for the main loop.
  ui::KeepInput(true);
  // Composing takes one time step forward, so it starts one step before the wanted instant.
  ComposePictureFrom(instant - settings.timeStep, &session.runningPicture.scenery);
  ui::KeepInput(false);
  ++session.runningPicture.pictures;
  platform::PresentFrame();
}

void ContinueRunning() {
  if (session.runningPicture.running) RunningFrame();
}

}  // namespace shell
