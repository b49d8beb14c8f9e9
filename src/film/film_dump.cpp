#include "film/film_dump.h"

#include "film/film_file.h"
#include "film/film_player.h"
#include "platform/cp437.h"
#include "formats/json.h"

namespace film {

void DumpState(platform::Json& dump) {
  using platform::Json;
  Json geometry = Json::object();
  geometry["planeCount"] = static_cast<int>(planeCount);
  geometry["bytesPerPlane"] = static_cast<int>(bytesPerPlane);
  geometry["bandOffset"] = static_cast<int>(bandOffset);
  Json masks = Json::array();
  for (uint8_t mask : planeMasks) masks.push_back(static_cast<int>(mask));
  geometry["planeMasks"] = masks;

  Json player = Json::object();
  player["currentFrame"] = static_cast<int>(currentFrame);
  player["pointerX"] = static_cast<int>(pointerX);
  player["pointerY"] = static_cast<int>(pointerY);
  player["glyphX"] = static_cast<int>(glyphX);
  player["glyphY"] = static_cast<int>(glyphY);
  player["lastKey"] = static_cast<int>(lastKey);

  Json film = Json::object();
  film["filmName"] = platform::Utf8(filmName);
  film["filmFrameCount"] = static_cast<int>(filmFrameCount);
  film["framesWritten"] = static_cast<int>(framesWritten);
  film["filmVersion"] = static_cast<int>(filmVersion);
  film["filmOk"] = filmOk;
  film["onScreen"] = FilmOnScreen();
  film["lastMessage"] = platform::Utf8(lastMessage);
  film["geometry"] = geometry;
  film["player"] = player;
  dump["film"] = film;
}

}  // namespace film
