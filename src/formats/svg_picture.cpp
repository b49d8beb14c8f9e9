/*
 * Records drawing calls as a list of elements and writes the list as an SVG text. Path, Polygon,
 * Box, Ellipse, Pixel and Text each build an element with its own copy of the pen; it goes through
 * Add, or is joined to the last element when it continues it. The list order is the painting
 * order, and each element carries bounds in screen coordinates, by which Clear and Svg decide what
 * to drop. Screen pixel n covers n - 0.5 to n + 0.5, so strokes run through pixel centres while
 * boxes, pixels and glyphs cover whole pixels. Svg changes nothing in the list and can be called
 * repeatedly with different frames.
 */
#include "formats/svg_picture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "graphics/font8x8.h"
#include "machine/display.h"
#include "platform/cp437.h"

namespace platform {

namespace {

// Stroke widths in pixels: 1 pixel is about 0.27 mm when the drawing area fills the width of a
// page, a line that prints clearly; thick lines are three pixels wide as on the screen.
constexpr real normalStroke = 1;
constexpr real thickStroke = 3;

real StrokeOf(const VectorPen& pen) {
  return pen.thickness == ThickWidth ? thickStroke : normalStroke;
}

// Appends the parts to the text one after the other.
template <typename... Parts>
void Append(std::string& text, const Parts&... parts) {
  (text += ... += parts);
}

// A number with three decimals (0.001 px), without trailing zeros.
std::string Num(real v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(v));
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  // A tiny negative value such as -0.0001 prints as -0.000 and is stripped to -0, so the sign is
  // removed here.
  if (s == "-0") s = "0";
  return s;
}

std::string Colour(uint32_t rgb) {
  char buf[8];
  // The mask limits the number to six hex digits, which with the # and the closing zero fill the 8
  // bytes exactly.
  std::snprintf(buf, sizeof buf, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
  return buf;
}

std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        // Control characters are not allowed in XML 1.0.
        if (static_cast<unsigned char>(c) >= 0x20 || c == '\n' || c == '\t') out += c;
    }
  }
  return out;
}

// The dash lengths of a line pattern, beginning with a dash (of length 0 when the pattern
// begins with a gap); empty for a solid line.
std::vector<int> DashesOf(uint16_t pattern) {
  if (pattern == 0xFFFF) return {};
  std::vector<int> runs;
  // Starting in the dash state makes a pattern with a leading gap record a dash of length 0 first.
  // The bits are read from the highest down: 0xF0F0 gives 4 4 4 4, and 0x0FFF gives 0 4 12.
  bool on = true;
  int run = 0;
  for (int i = 0; i < 16; ++i) {
    const bool bit = (pattern >> (15 - i)) & 1;
    if (bit != on) {
      runs.push_back(run);
      run = 0;
      on = bit;
    }
    ++run;
  }
  runs.push_back(run);
  // SVG repeats a list of odd length to make it even, which would swap dashes and gaps on the
  // second pass. A closing gap of 0 prevents that: 0xF00F gives 4 8 4 0, again 16 pixels in all.
  if (runs.size() % 2 == 1) runs.push_back(0);
  return runs;
}

std::string StrokeAttributes(const VectorPen& pen, const std::array<uint32_t, 16>& colours) {
  std::string s = " stroke=\"" + Colour(colours[pen.colour & 15]) + "\" stroke-width=\"" +
                  Num(StrokeOf(pen)) + "\"";
  const std::vector<int> dashes = DashesOf(pen.linePattern);
  if (dashes.empty()) {
    s += " stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  } else {
    // The round line caps of solid strokes are left out here, because they would lengthen each
    // dash at both ends, narrow the gaps and turn dashes of length 0 into dots.
    s += " stroke-linejoin=\"round\" stroke-dasharray=\"";
    for (std::size_t i = 0; i < dashes.size(); ++i)
      Append(s, i ? " " : "", std::to_string(dashes[i]));
    s += "\"";
  }
  return s;
}

// The fill of a fill style: a colour, or a pattern of the 8 x 8 fill patterns.
struct FillDefs {
  // Both members are references, so the frame and its colours must outlive this object.
  const std::array<uint32_t, 16>& colours;
  const SvgFrame& frame;
  std::map<std::pair<uint16_t, uint16_t>, std::string> ids;
  // Collects the pattern definitions while the elements are written; Svg can place them in its
  // defs section only after the last call of Fill.
  std::string defs;

  std::string Fill(const FillSettingsType& fill) {
    // Style 0 paints in the background colour and style 1 in the plain fill colour; a number above
    // 11 has no pattern here and is treated as 1.
    const uint16_t p = fill.pattern > 11 ? 1 : fill.pattern;
    if (p == 0) return Colour(colours[0]);
    if (p == 1) return Colour(colours[fill.colour & 15]);
    // The key uses the masked colour, so colours 1 and 17 share a definition. Each pair of pattern
    // and colour is defined once and later found by its id.
    const auto key = std::make_pair(p, static_cast<uint16_t>(fill.colour & 15));
    auto it = ids.find(key);
    if (it == ids.end()) {
      const std::string id = "f" + std::to_string(ids.size() + 1);
      // The patterns are aligned to the screen, as the screen fills them.
      defs += "<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" x=\"" +
              std::to_string(-frame.x1) + "\" y=\"" + std::to_string(-frame.y1) +
              "\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\" fill=\"" +
              Colour(colours[0]) + "\"/><path fill=\"" + Colour(colours[fill.colour & 15]) +
              "\" d=\"";
      // The highest bit of a pattern byte is the leftmost column, and each set bit becomes a
      // square of one unit over the background. With frame.x1 = 3 the tile starts at -3, so the
      // picture's left edge shows tile column 3, as screen column 3 does.
      for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col)
          if (kFillPatterns[p][row] & (0x80 >> col))
            Append(defs, "M", std::to_string(col), " ", std::to_string(row), "h1v1h-1z");
      defs += "\"/></pattern>\n";
      it = ids.emplace(key, id).first;
    }
    return "url(#" + it->second + ")";
  }
};

// The glyph pixels of a text as one path: the runs of lit pixels of each glyph row.
std::string GlyphPath(int x, int y, int size, std::string_view text, int ox, int oy) {
  std::string d;
  int left = x;
  for (const char ch : text) {
    // Without the cast, characters from 0x80 up would index before the font table where char is
    // signed.
    const unsigned char* glyph = kFont8x8[static_cast<unsigned char>(ch)];
    for (int row = 0; row < 8; ++row) {
      int col = 0;
      while (col < 8) {
        if (!(glyph[row] & (0x80 >> col))) {
          ++col;
          continue;
        }
        // Extends the run to the first unlit pixel, so neighbouring pixels form one rectangle. For
        // row 0x7E at size 2, col is 1 and end is 7, giving a rectangle 12 wide and 2 high that
        // starts 2 units into the glyph.
        int end = col;
        while (end < 8 && (glyph[row] & (0x80 >> end))) ++end;
        const std::string run = std::to_string((end - col) * size);
        Append(d, "M", std::to_string(left + col * size - ox), " ",
               std::to_string(y + row * size - oy), "h", run, "v", std::to_string(size), "h-", run,
               "z");
        col = end;
      }
    }
    left += 8 * size;
  }
  return d;
}

bool SameClip(const VectorPen& p, const VectorPen& q) {
  return p.clipX1 == q.clipX1 && p.clipY1 == q.clipY1 && p.clipX2 == q.clipX2 &&
         p.clipY2 == q.clipY2;
}

// Strokes that look alike: colour, line pattern, thickness and clipping.
bool SameStroke(const VectorPen& p, const VectorPen& q) {
  return p.colour == q.colour && p.linePattern == q.linePattern && p.thickness == q.thickness &&
         SameClip(p, q);
}

}  // namespace

SvgPicture::Bounds SvgPicture::BoundsOf(const Element& e) {
  // The limits start inside out, so the first call of take replaces all four.
  Bounds b{real(1e30), real(1e30), -real(1e30), -real(1e30)};
  auto take = [&](real x, real y, real margin) {
    b.x1 = std::min(b.x1, x - margin);
    b.y1 = std::min(b.y1, y - margin);
    b.x2 = std::max(b.x2, x + margin);
    b.y2 = std::max(b.y2, y + margin);
  };
  const real half = StrokeOf(e.pen) / 2;
  switch (e.kind) {
    case Kind::Path:
    case Kind::Polygon:
      for (const ExactPoint& p : e.points) take(p.x, p.y, half);
      break;
    case Kind::Ellipse:
      // For an ellipse, points[0] is the centre and points[1] holds the two radii, so its extent
      // comes from their difference and sum.
      take(e.points[0].x - e.points[1].x, e.points[0].y - e.points[1].y, half);
      take(e.points[0].x + e.points[1].x, e.points[0].y + e.points[1].y, half);
      break;
    case Kind::Box:
    case Kind::Pixels:
      // The points name whole pixels, so half a pixel is added all round: a box from 10 to 19
      // covers 9.5 to 19.5.
      for (const ExactPoint& p : e.points) take(p.x, p.y, real(0.5));
      break;
    case Kind::Text:
      take(e.points[0].x, e.points[0].y, 0);
      take(e.points[0].x + 8 * e.charSize * static_cast<real>(e.text.size()) - 1,
           e.points[0].y + 8 * e.charSize - 1, 0);
      break;
  }
  // Nothing is painted outside the clip rectangle.
  b.x1 = std::max(b.x1, e.pen.clipX1 - real(0.5));
  b.y1 = std::max(b.y1, e.pen.clipY1 - real(0.5));
  b.x2 = std::min(b.x2, e.pen.clipX2 + real(0.5));
  b.y2 = std::min(b.y2, e.pen.clipY2 + real(0.5));
  // An element that lies clear outside its clip rectangle ends with x1 > x2 or y1 > y2, which Add
  // takes as nothing to draw.
  return b;
}

bool SvgPicture::SameShape(const Element& a, const Element& b) {
  if (a.kind != b.kind || a.closed != b.closed || a.text != b.text || a.charSize != b.charSize)
    return false;
  const VectorPen &p = a.pen, &q = b.pen;
  if (!SameStroke(p, q) || p.xorMode != q.xorMode) return false;
  // Only polygons and boxes are painted with the fill, so a different fill setting does not make
  // other kinds differ.
  if ((a.kind == Kind::Polygon || a.kind == Kind::Box) &&
      (p.fill.pattern != q.fill.pattern || p.fill.colour != q.fill.colour))
    return false;
  if (a.points.size() != b.points.size()) return false;
  // Coordinates are compared exactly, without tolerance, so a repeated drawing is recognised only
  // when it passes the very same values.
  for (std::size_t i = 0; i < a.points.size(); ++i)
    if (a.points[i].x != b.points[i].x || a.points[i].y != b.points[i].y) return false;
  return true;
}

void SvgPicture::Add(Element e) {
  e.bounds = BoundsOf(e);
  if (e.bounds.x1 > e.bounds.x2 || e.bounds.y1 > e.bounds.y2) return;  // entirely clipped
  if (e.pen.xorMode) {
    // Drawn twice in XOR mode, a shape takes itself off again.
    for (std::size_t i = elements_.size(); i-- > 0;) {
      // The search runs from the newest element back and removes one partner, and the new element
      // is not stored either. Two equal drawings therefore leave nothing and three leave one.
      if (elements_[i].pen.xorMode && SameShape(elements_[i], e)) {
        elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  } else if (e.kind == Kind::Polygon || e.kind == Kind::Box) {
    // A solid fill painted again over the same place covers all that its first painting did.
    for (std::size_t i = elements_.size(); i-- > 0;) {
      // Only the earlier copy goes; the new one is appended below and so lies on top. Box, line,
      // same box ends as line, box.
      if (SameShape(elements_[i], e)) {
        elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
  }
  elements_.push_back(std::move(e));
}

void SvgPicture::Path(const VectorPen& pen, const ExactPoint* points, std::size_t count,
                      bool closed, bool chained) {
  if (count == 0) return;
  // A chained segment is taken to begin where the last one ended, so points[0] is dropped without
  // a check and AB, BC, CD become one line ABCD. Svg then writes a single polyline whose joints
  // are rounded and whose dash pattern runs on through the corners. XOR segments stay separate
  // because Add must be able to find and remove them one by one.
  if (chained && !closed && count == 2 && !elements_.empty()) {
    Element& last = elements_.back();
    if (last.kind == Kind::Path && !last.closed && !last.pen.xorMode && !pen.xorMode &&
        SameStroke(last.pen, pen)) {
      last.points.push_back(points[1]);
      // Joining bypasses Add, so the bounds have to be renewed here; with old ones Clear or Svg
      // could drop a line that has grown beyond them.
      last.bounds = BoundsOf(last);
      return;
    }
  }
  Element e{Kind::Path, pen, {points, points + count}, closed};
  Add(std::move(e));
}

void SvgPicture::Polygon(const VectorPen& pen, const ExactPoint* points, std::size_t count) {
  if (count == 0) return;
  Add(Element{Kind::Polygon, pen, {points, points + count}, true});
}

// Both corners are inclusive pixels. Svg takes the first as the upper left and adds 1 to the
// differences, so x1 and y1 must not be the larger values.
void SvgPicture::Box(const VectorPen& pen, int x1, int y1, int x2, int y2) {
  Add(Element{Kind::Box, pen, {{real(x1), real(y1)}, {real(x2), real(y2)}}, true});
}

void SvgPicture::Ellipse(const VectorPen& pen, ExactPoint centre, real rx, real ry) {
  Add(Element{Kind::Ellipse, pen, {centre, {rx, ry}}, true});
}

void SvgPicture::Pixel(const VectorPen& pen, int x, int y, uint16_t colour) {
  // The colour comes from the argument, not the pen, and XOR mode is switched off, so a pixel set
  // twice does not cancel out.
  VectorPen p = pen;
  p.colour = colour;
  p.xorMode = false;
  // Single pixels of one colour, one after the other, are one element (the orientation grid).
  if (!elements_.empty()) {
    Element& last = elements_.back();
    // Only the last element is considered, since joining an earlier one would move this pixel
    // beneath whatever was drawn in between.
    if (last.kind == Kind::Pixels && last.pen.colour == colour && SameClip(last.pen, p)) {
      last.points.push_back({real(x), real(y)});
      last.bounds = BoundsOf(last);
      return;
    }
  }
  Add(Element{Kind::Pixels, p, {{real(x), real(y)}}, false});
}

void SvgPicture::Text(const VectorPen& pen, int x, int y, int charSize, std::string_view text) {
  VectorPen p = pen;
  p.xorMode = false;
  Element e{Kind::Text, p, {{real(x), real(y)}}, false};
  e.charSize = charSize;
  e.text = std::string(text);
  Add(std::move(e));
}

void SvgPicture::Clear(int x1, int y1, int x2, int y2) {
  // The cleared area is widened to the outer edges of its pixels, the same measure as the bounds:
  // clearing 0 to 9 covers -0.5 to 9.5.
  const real cx1 = x1 - real(0.5), cy1 = y1 - real(0.5), cx2 = x2 + real(0.5), cy2 = y2 + real(0.5);
  bool overlapped = false;
  std::vector<Element> kept;
  for (Element& e : elements_) {
    const Bounds& b = e.bounds;
    if (b.x1 >= cx1 && b.y1 >= cy1 && b.x2 <= cx2 && b.y2 <= cy2) continue;  // wiped out
    // The comparisons are strict, so an element that merely touches the edge of the area does not
    // call for a covering box.
    if (b.x1 < cx2 && b.x2 > cx1 && b.y1 < cy2 && b.y2 > cy1) overlapped = true;
    kept.push_back(std::move(e));
  }
  elements_ = std::move(kept);
  // What reaches into the cleared rectangle from outside is covered there.
  if (overlapped) {
    // The cover is a solid box in colour 0, the colour Svg gives the background. It is added last
    // and so hides the earlier elements there, while later drawing still appears over it.
    VectorPen pen;
    pen.fill = {SolidFill, 0};
    pen.clipX1 = x1;
    pen.clipY1 = y1;
    pen.clipX2 = x2;
    pen.clipY2 = y2;
    Box(pen, x1, y1, x2, y2);
  }
}

std::string SvgPicture::Svg(const SvgFrame& frame) const {
  const int width = frame.x2 - frame.x1 + 1, height = frame.y2 - frame.y1 + 1;
  const auto& colours = frame.colours;
  // Screen coordinates to user units: pixel centres lie half a unit inside the pixel.
  const real ox = frame.x1 - real(0.5), oy = frame.y1 - real(0.5);
  // Gives a stroke point in user units: with frame.x1 = 10, ox is 9.5 and the centre of pixel 10
  // lands at 0.5. Boxes and pixels subtract frame.x1 itself, so that their edges fall on whole
  // units.
  auto pt = [&](const ExactPoint& p) { return Num(p.x - ox) + "," + Num(p.y - oy); };

  FillDefs fills{colours, frame, {}, {}};
  std::map<std::array<int, 4>, std::string> clips;
  std::string clipDefs, body;
  std::string openClip;
  auto clipOf = [&](const VectorPen& pen) {
    // Cutting the clip rectangle to the frame first lets pens that differ only outside the picture
    // share one definition, or need none.
    const std::array<int, 4> key{std::max(pen.clipX1, frame.x1), std::max(pen.clipY1, frame.y1),
                                 std::min(pen.clipX2, frame.x2), std::min(pen.clipY2, frame.y2)};
    if (key[0] == frame.x1 && key[1] == frame.y1 && key[2] == frame.x2 && key[3] == frame.y2)
      return std::string();  // the whole picture: no clip needed
    auto it = clips.find(key);
    if (it == clips.end()) {
      const std::string id = "c" + std::to_string(clips.size() + 1);
      clipDefs += "<clipPath id=\"" + id + "\"><rect x=\"" + std::to_string(key[0] - frame.x1) +
                  "\" y=\"" + std::to_string(key[1] - frame.y1) + "\" width=\"" +
                  std::to_string(key[2] - key[0] + 1) + "\" height=\"" +
                  std::to_string(key[3] - key[1] + 1) + "\"/></clipPath>\n";
      it = clips.emplace(key, id).first;
    }
    return it->second;
  };

  // Elements are written in list order, since SVG paints later ones over earlier ones. XOR
  // elements still in the list are written like ordinary strokes.
  for (const Element& e : elements_) {
    const Bounds& b = e.bounds;
    // Tested before clipOf and Fill are called, so an element outside the picture leaves no
    // definition behind.
    if (b.x2 <= frame.x1 - real(0.5) || b.x1 >= frame.x2 + real(0.5) ||
        b.y2 <= frame.y1 - real(0.5) || b.y1 >= frame.y2 + real(0.5))
      continue;  // outside the picture
    const std::string clip = clipOf(e.pen);
    // Consecutive elements with the same clip share one group, and at most one group is open at a
    // time. When an earlier clip returns, a new group refers to its existing id, because sorting
    // elements by clip would change the painting order.
    if (clip != openClip) {
      if (!openClip.empty()) body += "</g>\n";
      if (!clip.empty()) body += "<g clip-path=\"url(#" + clip + ")\">\n";
      openClip = clip;
    }
    switch (e.kind) {
      case Kind::Path: {
        std::string points;
        for (const ExactPoint& p : e.points) points += (points.empty() ? "" : " ") + pt(p);
        body += std::string(e.closed ? "<polygon" : "<polyline") + " points=\"" + points +
                "\" fill=\"none\"" + StrokeAttributes(e.pen, colours) + "/>\n";
        break;
      }
      case Kind::Polygon: {
        std::string points;
        for (const ExactPoint& p : e.points) points += (points.empty() ? "" : " ") + pt(p);
        // With the even-odd rule, a part that the outline encloses twice stays unfilled.
        body += "<polygon points=\"" + points + "\" fill=\"" + fills.Fill(e.pen.fill) +
                "\" fill-rule=\"evenodd\"" + StrokeAttributes(e.pen, colours) + "/>\n";
        break;
      }
      case Kind::Box:
        body += "<rect x=\"" + Num(e.points[0].x - frame.x1) + "\" y=\"" +
                Num(e.points[0].y - frame.y1) + "\" width=\"" +
                Num(e.points[1].x - e.points[0].x + 1) + "\" height=\"" +
                Num(e.points[1].y - e.points[0].y + 1) + "\" fill=\"" + fills.Fill(e.pen.fill) +
                "\"/>\n";
        break;
      case Kind::Ellipse: {
        const ExactPoint c = e.points[0], r = e.points[1];
        const std::string centre = "cx=\"" + Num(c.x - ox) + "\" cy=\"" + Num(c.y - oy) + "\"";
        if (r.x == r.y)
          body += "<circle " + centre + " r=\"" + Num(r.x) + "\"";
        else
          body += "<ellipse " + centre + " rx=\"" + Num(r.x) + "\" ry=\"" + Num(r.y) + "\"";
        body += " fill=\"none\"" + StrokeAttributes(e.pen, colours) + "/>\n";
        break;
      }
      case Kind::Pixels: {
        std::string d;
        for (const ExactPoint& p : e.points)
          d += "M" + Num(p.x - frame.x1) + " " + Num(p.y - frame.y1) + "h1v1h-1z";
        body += "<path d=\"" + d + "\" fill=\"" + Colour(colours[e.pen.colour & 15]) + "\"/>\n";
        break;
      }
      case Kind::Text:
        // The text is drawn as glyph shapes, so the picture does not depend on installed fonts;
        // the title keeps the readable characters. Conversion to UTF-8 comes before escaping,
        // which lets bytes from 0x80 up pass.
        body += "<path d=\"" +
                GlyphPath(static_cast<int>(e.points[0].x), static_cast<int>(e.points[0].y),
                          e.charSize, e.text, frame.x1, frame.y1) +
                "\" fill=\"" + Colour(colours[e.pen.colour & 15]) + "\"><title>" +
                Escaped(Utf8(e.text)) + "</title></path>\n";
        break;
    }
  }
  // Closes the group of the last clipped elements, which no change of clip has ended.
  if (!openClip.empty()) body += "</g>\n";

  // The document is put together last, because the clip and pattern definitions that stand ahead
  // of the body are known only once the elements have been written.
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
  svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) + "\">\n";
  if (!frame.title.empty()) svg += "<title>" + Escaped(frame.title) + "</title>\n";
  if (!clipDefs.empty() || !fills.defs.empty())
    svg += "<defs>\n" + clipDefs + fills.defs + "</defs>\n";
  // The background comes first, so every element is painted over it.
  svg += "<rect width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) +
         "\" fill=\"" + Colour(colours[0]) + "\"/>\n";
  svg += body;
  svg += "</svg>\n";
  return svg;
}

std::array<uint32_t, 16> PaperColours(bool twoColours) {
  // For two colours, index 0 is the white paper and the other fifteen are black, so colours that
  // differ on the screen can no longer be told apart.
  if (twoColours) {
    std::array<uint32_t, 16> colours{};
    colours.fill(0x000000u);
    colours[0] = 0xFFFFFFu;
    return colours;
  }
  // White paper; every colour of the screen becomes a dark one, light grey a middle grey and
  // the dark grey of the 3-D walls a light grey, so that no area prints black. The two senses
  // of the field lines (light green and light cyan on the screen) become dark blue and a
  // reddish brown, which still differ when printed in grey.
  return {0xFFFFFFu, 0x1F3F9Fu, 0x1E7A1Eu, 0x1A6F75u, 0xA31515u, 0x7A1F7Au, 0x7A4500u, 0x808080u,
          0xD9D9D9u, 0x2A4FBFu, 0x0A1F66u, 0xB0400Cu, 0xB01C1Cu, 0x8A2A8Au, 0x8A5A00u, 0x000000u};
}

}  // namespace platform
