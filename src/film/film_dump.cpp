#include "film/film_dump.h"

#include "film/film_file.h"
#include "film/film_player.h"
#include "platform/cp437.h"
#include "platform/json.h"

namespace film {

void DumpState(platform::Json& dump) {
  using platform::Json;
  Json geometry = Json::Object();
  geometry.Set("planeCount", static_cast<int>(planeCount));
  geometry.Set("bytesPerPlane", static_cast<int>(bytesPerPlane));
  geometry.Set("bandOffset", static_cast<int>(bandOffset));
  Json masks = Json::Array();
  for (uint8_t mask : planeMasks) masks.Push(static_cast<int>(mask));
  geometry.Set("planeMasks", masks);

  Json player = Json::Object();
  player.Set("currentFrame", static_cast<int>(currentFrame));
  player.Set("pointerX", static_cast<int>(pointerX));
  player.Set("pointerY", static_cast<int>(pointerY));
  player.Set("glyphX", static_cast<int>(glyphX));
  player.Set("glyphY", static_cast<int>(glyphY));
  player.Set("lastKey", static_cast<int>(lastKey));

  Json film = Json::Object();
  film.Set("filmName", platform::Utf8(filmName));
  film.Set("filmFrameCount", static_cast<int>(filmFrameCount));
  film.Set("framesWritten", static_cast<int>(framesWritten));
  film.Set("filmVersion", static_cast<int>(filmVersion));
  film.Set("filmOk", filmOk);
  film.Set("lastMessage", platform::Utf8(lastMessage));
  film.Set("geometry", geometry);
  film.Set("player", player);
  dump.Set("film", film);
}

}  // namespace film
