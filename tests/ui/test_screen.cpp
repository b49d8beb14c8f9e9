/*
 * Checks how the screen layout and colours follow the display adapter, and what the start screen,
 * the status line and the signal tone produce. The parameterised tests start the graphics
 * themselves with the adapter of their case, call the function under test and compare the shared
 * terminal state with a table. The other tests run on the 640 x 480 VGA screen that the fixture
 * opens and read back pixels, the viewport or the recorded tones.
 */
#include <cstring>

#include "platform/cp437.h"
#include "ui_fixture.h"

namespace {

using uitest::CountColour;
using uitest::ExpectViewport;
using uitest::ScreenPixel;
using uitest::UiTest;

constexpr std::size_t kRoles = 28;
// RolesOf copies the structure as raw bytes, so it must consist of exactly 28 values of 16 bits
// without padding. A role added or removed stops the build here until the count and the tables
// below are adapted.
static_assert(sizeof(ui::ColourRoles) == kRoles * sizeof(uint16_t));

std::array<uint16_t, kRoles> RolesOf(const ui::ColourRoles& c) {
  std::array<uint16_t, kRoles> out{};
  std::memcpy(out.data(), &c, sizeof c);
  return out;
}

// In the order of ColourRoles.
constexpr std::array<uint16_t, kRoles> kFullColour{15, 14, 15, 7, 4,  12, 1,  0,  7,  15,
                                                   8,  8,  14, 1, 15, 13, 14, 12, 11, 6,
                                                   14, 7,  6,  2, 14, 15, 10, 11};
// 1 where a two-colour scheme gives the foreground, 0 where it gives black.
constexpr std::array<uint16_t, kRoles> kForeground{1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1,
                                                   1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// Turns the table of ones and zeros into the expected colours: with foreground 15, the first role
// becomes 15 and the sixth becomes 0.
std::array<uint16_t, kRoles> TwoColour(uint16_t fg) {
  std::array<uint16_t, kRoles> out{};
  for (std::size_t i = 0; i < kRoles; ++i) out[i] = kForeground[i] ? fg : 0;
  return out;
}

struct SchemeCase {
  // Becomes the last part of the test's name, so it must be unique within the list and made of
  // letters, digits or underscores.
  const char* name;
  platform::Adapter adapter;
  bool mono;
  int scheme;  // 0 full colour, otherwise the foreground of a two-colour scheme
};

class ColourSchemeTest : public UiTest, public ::testing::WithParamInterface<SchemeCase> {
 protected:
  // Left empty because the adapter comes from the parameter: the test body calls Start itself, and
  // the inherited version would open a VGA screen first. The inherited TearDown still closes the
  // graphics.
  void SetUp() override {}
};

TEST_P(ColourSchemeTest, PicksTheColumnForTheDisplayAndTheSetting) {
  const SchemeCase& c = GetParam();
  Start(c.adapter);
  // Has to follow Start, which resets the state and already picks a scheme once; the scheme is
  // therefore picked again with the setting in place.
  state::settings.monoDisplay = c.mono;
  ui::SetColourScheme();
  const auto expected = c.scheme == 0 ? kFullColour : TwoColour(static_cast<uint16_t>(c.scheme));
  EXPECT_EQ(RolesOf(ui::terminal.colours), expected);
}

// On the monochrome adapters the setting makes no difference and the foreground is 1 either way.
// On VGA it switches from full colour to the two-colour scheme with foreground 15.
INSTANTIATE_TEST_SUITE_P(
    Displays, ColourSchemeTest,
    ::testing::Values(SchemeCase{"vga", platform::Adapter::Vga, false, 0},
                      SchemeCase{"ega", platform::Adapter::Ega, false, 0},
                      SchemeCase{"vgaMono", platform::Adapter::Vga, true, 15},
                      SchemeCase{"egamono", platform::Adapter::EgaMono, false, 1},
                      SchemeCase{"egamonoMono", platform::Adapter::EgaMono, true, 1},
                      SchemeCase{"herc", platform::Adapter::Herc, false, 1},
                      SchemeCase{"hercMono", platform::Adapter::Herc, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// Switches twice within one session, to show that choosing full colour rewrites every role and
// leaves nothing of the two-colour scheme behind.
TEST_F(UiTest, MonoSettingFlipsBackToFullColour) {
  state::settings.monoDisplay = true;
  ui::SetColourScheme();
  EXPECT_EQ(ui::terminal.colours.menuFillColour, 15);
  EXPECT_EQ(ui::terminal.colours.menuItemColour, 0);
  state::settings.monoDisplay = false;
  ui::SetColourScheme();
  EXPECT_EQ(RolesOf(ui::terminal.colours), kFullColour);
}

struct AreaCase {
  const char* name;
  platform::Adapter adapter;
  ui::ScreenArea bar, drawing, status;
};

class ScreenAreaTest : public UiTest, public ::testing::WithParamInterface<AreaCase> {
 protected:
  // As above, the test body opens the screen with the adapter of its case.
  void SetUp() override {}
};

// Compares field by field with checks that do not stop the test, so a failure shows every edge
// that is off.
void ExpectArea(const ui::ScreenArea& got, const ui::ScreenArea& want) {
  EXPECT_EQ(got.x1, want.x1);
  EXPECT_EQ(got.y1, want.y1);
  EXPECT_EQ(got.x2, want.x2);
  EXPECT_EQ(got.y2, want.y2);
}

// The bar always has rows 1 to 16, and the other bands hang on the last row, maxY. The drawing
// area ends at maxY - 18 and the status line runs from maxY - 16 to maxY - 1. With 350 rows maxY
// is 349, which gives 331, 333 and 348.
TEST_P(ScreenAreaTest, BandsFollowTheScreenSize) {
  const AreaCase& c = GetParam();
  Start(c.adapter);
  ui::SetScreenAreas();
  ExpectArea(ui::terminal.screenAreas[0], c.bar);
  ExpectArea(ui::terminal.screenAreas[1], c.drawing);
  ExpectArea(ui::terminal.screenAreas[4], c.status);
  // Areas 2 and 3 get the same tiny rectangle on all three screens.
  ExpectArea(ui::terminal.screenAreas[2], {1, 1, 2, 2});
  ExpectArea(ui::terminal.screenAreas[3], {1, 1, 2, 2});
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenAreaTest,
                         ::testing::Values(AreaCase{"vga640x480",
                                                    platform::Adapter::Vga,
                                                    {1, 1, 638, 16},
                                                    {0, 18, 639, 461},
                                                    {1, 463, 638, 478}},
                                           AreaCase{"ega640x350",
                                                    platform::Adapter::Ega,
                                                    {1, 1, 638, 16},
                                                    {0, 18, 639, 331},
                                                    {1, 333, 638, 348}},
                                           AreaCase{"herc720x348",
                                                    platform::Adapter::Herc,
                                                    {1, 1, 718, 16},
                                                    {0, 18, 719, 329},
                                                    {1, 331, 718, 346}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, SelectAreaMakesTheBandTheClippedViewport) {
  ui::SelectArea(1);
  // The drawing area takes the full width, while the bar and the status line leave a column free
  // for their frame on either side.
  ExpectViewport(0, 18, 639, 461, true);
  platform::SetColor(15);
  platform::Line(-5, 500, 700, 500);  // below the band: clipped away
  EXPECT_EQ(CountColour(0, 462, 639, 479, 15), 0);
}

TEST_F(UiTest, InitScreenDrawsFramesAndTheHelpText) {
  ui::InitScreen();
  // The resting text names the help key at its end and fills the 79 columns of the line.
  EXPECT_EQ(ui::terminal.helpStatusText,
            platform::Cp437("   \"+\" - Taste :   Feldlinien  nach  einem  weiteren  Zeitschritt."
                            "   F1 = Hilfe"));
  // At 8 pixels a character this makes 632 pixels, which fits the 638 of the status line.
  EXPECT_EQ(ui::terminal.helpStatusText.size(), 79u);
  const int frame = ui::terminal.colours.frameColour;
  // The rectangles (0, 0, maxX, 17) and (0, maxY - 17, maxX, maxY).
  for (auto [x, y] : {std::pair{0, 0},
                      {639, 0},
                      {0, 17},
                      {639, 17},
                      {320, 17},
                      {0, 462},
                      {639, 479},
                      {320, 462},
                      {320, 479}}) {
    EXPECT_EQ(ScreenPixel(x, y), frame) << x << "," << y;
  }
  // Inside the upper rectangle, which is an outline and leaves the bar black.
  EXPECT_EQ(ScreenPixel(320, 8), 0);
  // The text starts at (1, 4) of the status line: its rows are 467..474.
  EXPECT_GT(CountColour(2, 467, 600, 474, ui::terminal.colours.textColour), 50);
  EXPECT_EQ(CountColour(1, 463, 638, 466, ui::terminal.colours.textColour), 0);
  // The status line stays the viewport.
  ExpectViewport(1, 463, 638, 478, true);
}

TEST_F(UiTest, ShowStatusClearsAndClipsAtTheRightEdge) {
  // Needed first: it draws the frame that is checked at the end and leaves the status line
  // selected as the viewport.
  ui::InitScreen();
  ui::ShowStatus("");
  EXPECT_EQ(CountColour(1, 463, 638, 478, ui::terminal.colours.textColour), 0);
  // Every pixel of the line, 638 columns by 16 rows, is black again, so no part of the longer help
  // text remains.
  EXPECT_EQ(CountColour(1, 463, 638, 478, 0), 638 * 16);
  // 120 characters would need 960 pixels, so the text runs past the right edge and has to be
  // clipped there.
  ui::ShowStatus(std::string(120, '#'));
  EXPECT_GT(CountColour(600, 467, 638, 474, ui::terminal.colours.textColour), 0);
  // The frame column just right of the status line is untouched.
  for (int y = 462; y <= 479; ++y) EXPECT_EQ(ScreenPixel(639, y), ui::terminal.colours.frameColour);
}

TEST_F(UiTest, SignalToneFallsInFourStepsAndEndsSilent) {
  ui::SignalTone();
  std::vector<std::pair<uint16_t, uint64_t>> got;
  for (const auto& t : backend.tones) got.emplace_back(t.hz, t.ms);
  // Pairs of frequency and time in milliseconds, where 0 Hz means silence. The backend's clock
  // starts at 0 and moves only when the code sleeps, so the times are exact: a tone still sounding
  // is silenced first, then each step lasts 100 ms and drops by 100 Hz.
  const std::vector<std::pair<uint16_t, uint64_t>> want{{0, 0},     {440, 0},   {340, 100},
                                                        {240, 200}, {140, 300}, {0, 400}};
  EXPECT_EQ(got, want);
}

}  // namespace
