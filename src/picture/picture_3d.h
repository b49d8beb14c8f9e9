#pragma once
// The 3-D scenery: the cut-open sphere with its two walls and floor, and the magnetic rings.
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/graph.h"
#include "platform/real.h"
#include "plot/view_3d.h"

namespace field {

void DrawFrame3D();
void RepaintWalls3D();
void DrawRings();
void ClearOutside3D();
// The drawing area with nothing but the 3-D scenery, as the first 3-D picture after the 2-D one
// finds it, with the 2-D grid marked as drawn as the program leaves it. With keep, the scenery
// is kept there as well, and a later call with the same keep (on the same settings) puts it
// back instead of drawing it anew.
void SceneryAsAfter2D(std::vector<uint8_t>* keep = nullptr);

// The 3-D scenery's state from one picture to the next; reset with the picture
// (ResetPictureState).
struct Scenery3D {
  // The rings of the last DrawRings that lay inside the sphere and were drawn, and how often
  // DrawRings has drawn at all (it draws nothing in 2-D).
  int16_t ringsDrawn = 0;
  int32_t ringDrawings = 0;

  // Everything the pixels of the walls and the floor depend on.
  struct WallsKey {
    plot::View3D view;
    plot::ViewAngles angles;
    platform::real radius = 0;
    uint16_t frameColour = 0, fillColour = 0;
    platform::LineSettingsType line{};
    int16_t writeMode = 0, maxColour = 0;
    int width = 0, height = 0;
    bool operator==(const WallsKey& o) const;
  };
  // The walls and the floor as RepaintWalls3D painted them last: from the display cell from on,
  // the bits they set in the four planes (mask) and their values (bits). A repaint on the same key
  // puts these bits back instead of filling the shapes anew; it paints the same pixels whatever
  // was on the screen before.
  struct Walls {
    bool kept = false;
    WallsKey key;
    std::size_t from = 0;
    std::vector<uint32_t> mask;
    std::vector<uint32_t> bits;
  } walls;

  void Reset() { *this = Scenery3D{}; }
};

// The one record of the 3-D scenery: the picture is drawn on one thread only.
extern Scenery3D scenery3d;

}  // namespace field
