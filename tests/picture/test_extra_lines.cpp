// Extra field lines through chosen points, deleting the last lines, and the orientation grid.
#include <gtest/gtest.h>

#include <cmath>

#include "field_test_support.h"
#include "picture/drawing_records.h"
#include "picture/extra_lines.h"

namespace {

using field::real;
using field_test::FluxFunction;

// Checks how a line through a chosen point is traced back to its start on the horizontal axis,
// stored, drawn and deleted, and how the orientation grid is drawn and removed around it. Added
// lines go into the shared list of picture lines, which the base fixture empties after each test.
// Most checks pair the length of that list with a count of coloured pixels, so that list and
// screen are seen to agree.
class ExtraLinesTest : public field_test::FieldTest {
 protected:
  // Samples just the grid positions, 31 columns by 21 rows, so a complete grid in the given colour
  // counts 651. Pixels between the positions are not looked at.
  static int GridPixels(uint16_t colour) {
    int n = 0;
    for (int16_t row = 22; row <= 422; row += 20)
      for (int16_t column = 19; column <= 619; column += 20)
        n += platform::GetPixel(column, row) == colour;
    return n;
  }
};

TEST_F(ExtraLinesTest, AxisCrossingIsADistanceOnTheSameFieldLine) {
  for (real t : {0.0L, 3.1e-7L, 6.2e-7L}) {
    state::settings.simTime = t;
    // A point on the axis is its own crossing, and the side is dropped: -120 also gives 120.
    EXPECT_EQ(field::FindAxisCrossing(120, 0), 120);
    EXPECT_EQ(field::FindAxisCrossing(-120, 0), 120);
    struct {
      int16_t a, b;
    } points[] = {{60, 40}, {-150, 90}, {200, -130}, {15, 70}, {-250, -30}};
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << "t " << t << " at " << p.a << ", " << p.b);
      const real s = field::FindAxisCrossing(p.a, p.b);
      // Crossings farther out than 5000 are left out of the comparison.
      if (s > 5000) continue;
      EXPECT_GE(s, 0);
      // The mirror images of the point give the same start point.
      EXPECT_EQ(field::FindAxisCrossing(static_cast<int16_t>(-p.a), p.b), s);
      EXPECT_EQ(field::FindAxisCrossing(p.a, static_cast<int16_t>(-p.b)), s);
      EXPECT_EQ(field::FindAxisCrossing(static_cast<int16_t>(-p.a), static_cast<int16_t>(-p.b)), s);
      // Flux is constant along a field line, so equal flux at the point and at its crossing puts
      // both on one line. The tolerance is 2 percent of the flux at the point.
      const real psi = FluxFunction(t, p.a, p.b);
      EXPECT_NEAR(FluxFunction(t, s, 0), psi, 0.02L * std::fabs(psi));
    }
  }
}

TEST_F(ExtraLinesTest, PointsNextToTheDipoleGiveNoCrossingAndNoLine) {
  // All three points lie within 4 m of the dipole; 2, 3 is about 3.6 m away.
  for (auto [a, b] : {std::pair<int16_t, int16_t>{2, 3}, {-3, -1}, {0, 4}}) {
    EXPECT_EQ(field::FindAxisCrossing(a, b), field::noAxisCrossing) << a << ", " << b;
    field::AddLineThrough(a, b);
  }
  // On the dipole itself: no line either.
  field::AddLineThrough(0.4L, -0.3L);
  EXPECT_TRUE(field::pictureLines.lines.empty());
  EXPECT_EQ(field_test::LinePixels(), 0);
}

TEST_F(ExtraLinesTest, AddedLineStartsOnTheAxisAndIsDrawnUnderTheGrid) {
  field::ShowGrid();
  // The coordinates are rounded to -120, 0 before the search, hence the start at exactly 120.
  field::AddLineThrough(-119.6L, 0.3L);
  ASSERT_EQ(field::pictureLines.lines.size(), 1u);
  EXPECT_EQ(field::pictureLines.lines[0].startX, 120);
  EXPECT_GT(field_test::LinePixels(), 100);
  EXPECT_EQ(GridPixels(platform::GetMaxColor()), 651) << "the grid is drawn again on top";

  field::AddLineThrough(60.2L, 39.8L);
  ASSERT_EQ(field::pictureLines.lines.size(), 2u);
  EXPECT_EQ(field::pictureLines.lines[1].startX, field::FindAxisCrossing(60, 40));
  platform::LineSettingsType ls;
  platform::GetLineSettings(ls);
  // Adding a line must leave the solid line style set for whatever is drawn next.
  EXPECT_EQ(ls.lineStyle, platform::SolidLn);
}

TEST_F(ExtraLinesTest, DeletingTheLastLinesTwiceRemovesBothFromTheScreen) {
  field::AddLineThrough(120, 0);
  // The count with the first line alone is the reference for the screen after the two later lines
  // are deleted.
  const int one = field_test::LinePixels();
  field::AddLineThrough(260, 0);
  field::AddLineThrough(200, 0);
  ASSERT_EQ(field::pictureLines.lines.size(), 3u);
  field::DeleteLastLine();
  field::DeleteLastLine();
  EXPECT_EQ(field::pictureLines.lines.size(), 1u);
  // An equal count means the deleted lines are gone and the remaining line has no gaps where they
  // shared pixels with it.
  EXPECT_EQ(field_test::LinePixels(), one);
  field::DeleteLastLine();
  EXPECT_EQ(field_test::LinePixels(), 0);
  field::DeleteLastLine();  // on the empty list: nothing
  EXPECT_TRUE(field::pictureLines.lines.empty());
}

TEST_F(ExtraLinesTest, GridShowsAndHidesItsOwnPointsOnly) {
  const uint16_t c = static_cast<uint16_t>(platform::GetMaxColor());
  state::settings.gridVisible = false;
  field::ShowGrid();
  EXPECT_EQ(GridPixels(c), 0) << "switched off: nothing drawn";

  state::settings.gridVisible = true;
  field::ShowGrid();
  EXPECT_EQ(field::drawing.gridDrawn, 1);
  EXPECT_EQ(GridPixels(c), 651);
  EXPECT_EQ(platform::GetPixel(19, 22), c);
  EXPECT_EQ(platform::GetPixel(619, 422), c);
  EXPECT_EQ(platform::GetPixel(639, 442), 0);

  // Hiding takes effect only once the switch is off, so the setting has to change before the call,
  // as it does below.
  field::HideGrid();  // still switched on: nothing changes
  EXPECT_EQ(GridPixels(c), 651);

  // Colour 4 differs from the grid colour. Hiding may clear only positions that still show the
  // grid colour, so this pixel has to survive.
  platform::PutPixel(39, 42, 4);  // painted over by something else
  state::settings.gridVisible = false;
  field::HideGrid();
  EXPECT_EQ(field::drawing.gridDrawn, 0);
  EXPECT_EQ(GridPixels(c), 0);
  EXPECT_EQ(platform::GetPixel(39, 42), 4);
}

TEST_F(ExtraLinesTest, FullListAddsNoExtraLine) {
  // Fills the list to its limit of 99 with placeholder lines, whose ownership passes to the list.
  for (int16_t i = 1; i <= 99; ++i)
    field::pictureLines.lines.Append(std::make_unique<field::FieldLine>(3, 0));
  // Clears anything drawn so far, so that a line pixel found below could only come from the
  // refused line.
  platform::ClearViewPort();
  field::AddLineThrough(120, 0);
  EXPECT_EQ(field::pictureLines.lines.size(), 99u);
  EXPECT_EQ(field_test::LinePixels(), 0);
}

}  // namespace
