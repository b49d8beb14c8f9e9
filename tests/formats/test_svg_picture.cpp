// The vector picture of what the graphics library draws: a painter's record in which clearing
// the screen drops what it covers, XOR drawings take themselves off, chains of LineTo become one
// polyline, and exact positions replace the pixels they were rounded to.
#include <gtest/gtest.h>

#include <string>

#include "formats/svg_picture.h"
#include "graphics/test_graph_fixture.h"

namespace orvtest {
namespace {

class SvgPictureTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    platform::SetVectorTarget(&picture);
  }
  void TearDown() override {
    platform::SetVectorTarget(nullptr);
    GraphTest::TearDown();
  }
  std::string Svg(int x1 = 0, int y1 = 0, int x2 = 31, int y2 = 23) const {
    platform::SvgFrame frame;
    frame.x1 = x1;
    frame.y1 = y1;
    frame.x2 = x2;
    frame.y2 = y2;
    for (int c = 0; c < 16; ++c) frame.colours[c] = 0x111111u * static_cast<uint32_t>(c);
    return picture.Svg(frame);
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
      ++n;
    return n;
  }
  platform::SvgPicture picture;
};

TEST_F(SvgPictureTest, ChainedLinesAreOnePolylineThroughTheExactPositions) {
  platform::SetColor(3);
  platform::MoveTo(1, 2, {1.25L, 2.0L});
  platform::LineTo(5, 2, {5.0004L, 2.25L});
  platform::LineTo(5, 9);
  // A Line in between ends the chain; the next LineTo starts a new polyline.
  platform::Line(0, 0, 3, 3);
  platform::LineTo(8, 9);
  const std::string svg = Svg();
  // User units put pixel centres at half a unit, to a thousandth of a pixel.
  EXPECT_NE(svg.find("<polyline points=\"1.75,2.5 5.5,2.75 5.5,9.5\""), std::string::npos) << svg;
  EXPECT_NE(svg.find("<polyline points=\"0.5,0.5 3.5,3.5\""), std::string::npos);
  EXPECT_NE(svg.find("<polyline points=\"5.5,9.5 8.5,9.5\""), std::string::npos);
  EXPECT_NE(svg.find("stroke=\"#333333\""), std::string::npos);
}

TEST_F(SvgPictureTest, RecordingBegunWithinAPathStartsAtThePixelOfTheCurrentPosition) {
  platform::SetVectorTarget(nullptr);
  platform::MoveTo(1, 1, {1.4L, 1.2L});
  platform::LineTo(6, 3);
  platform::SetVectorTarget(&picture);
  platform::LineTo(9, 3);
  EXPECT_NE(Svg().find("<polyline points=\"6.5,3.5 9.5,3.5\""), std::string::npos) << Svg();
}

TEST_F(SvgPictureTest, LineStylesBecomeDashesAndThickLinesWideStrokes) {
  struct Case {
    uint16_t style, thickness;
    const char* expected;
  };
  const Case cases[] = {
      {platform::DottedLn, platform::NormWidth,
       "stroke-width=\"1\" stroke-linejoin=\"round\" stroke-dasharray=\"2 2 2 2 2 2 2 2\""},
      {platform::DashedLn, platform::NormWidth, "stroke-dasharray=\"5 3 5 3\""},
      {platform::SolidLn, platform::ThickWidth, "stroke-width=\"3\" stroke-linecap=\"round\""},
  };
  for (const Case& c : cases) {
    picture = platform::SvgPicture();
    platform::SetLineStyle(c.style, 0, c.thickness);
    platform::Line(2, 2, 20, 2);
    EXPECT_NE(Svg().find(c.expected), std::string::npos) << c.expected << "\n" << Svg();
  }
  platform::SetLineStyle(platform::SolidLn, 0, platform::NormWidth);
}

TEST_F(SvgPictureTest, ClearingDropsWhatItCoversAndCoversWhatReachesIn) {
  platform::SetViewPort(0, 0, 15, 23, true);
  platform::Line(1, 1, 10, 10);
  platform::Circle(8, 8, 3);
  platform::SetViewPort(0, 0, 31, 23, true);
  platform::Line(12, 5, 25, 5);  // reaches into the left half from the right
  platform::SetViewPort(0, 0, 15, 23, true);
  platform::ClearViewPort();
  platform::PutPixel(4, 4, 9);
  const std::string svg = Svg();
  EXPECT_EQ(Count(svg, "<circle"), 0);
  EXPECT_EQ(Count(svg, "<polyline"), 1);
  // The line that reached in is painted over in the background where the clearing was.
  const std::size_t cover =
      svg.find("<rect x=\"0\" y=\"0\" width=\"16\" height=\"24\" fill=\"#000000\"/>");
  ASSERT_NE(cover, std::string::npos) << svg;
  EXPECT_LT(svg.find("<polyline"), cover);
  EXPECT_GT(svg.find("M4 4h1v1h-1z"), cover);
}

TEST_F(SvgPictureTest, XorDrawnTwiceLeavesNothingAndARepaintedFillReplacesTheFirst) {
  platform::SetWriteMode(platform::XORPut);
  platform::Rectangle(2, 2, 9, 9);
  platform::Rectangle(2, 2, 9, 9);
  platform::SetWriteMode(platform::CopyPut);
  const platform::PointType tri[3] = {{1, 1}, {20, 1}, {10, 15}};
  platform::SetFillStyle(platform::SolidFill, 8);
  platform::FillPoly(3, tri);
  platform::Line(0, 5, 30, 5);
  platform::FillPoly(3, tri);
  const std::string svg = Svg();
  EXPECT_EQ(Count(svg, "<polygon"), 1) << svg;
  // The repainted fill lies over the line, as on the screen.
  EXPECT_LT(svg.find("<polyline"), svg.find("<polygon"));
}

TEST_F(SvgPictureTest, TextIsTheFontsPixelsAndTheWrittenFileIsTheFrame) {
  platform::SetColor(14);
  platform::OutTextXY(20, 10, "E");
  const std::string svg = Svg(16, 8, 31, 23);
  EXPECT_NE(svg.find("viewBox=\"0 0 16 16\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#eeeeee\"><title>E</title></path>"), std::string::npos) << svg;
  // The glyph's pixels are squares relative to the frame's corner.
  EXPECT_NE(svg.find("<path d=\"M4 2h"), std::string::npos) << svg;
}

}  // namespace
}  // namespace orvtest
