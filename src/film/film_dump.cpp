/*
 * Turns the film state and the player's position into one nested JSON object, filed under the key
 * film of the caller's dump. The inner objects for geometry and player are filled first and then
 * hung into the film object; the state and the player are only read.
 */
#include "film/film_dump.h"

#include "film/film_file.h"
#include "film/film_player.h"
#include "formats/json.h"
#include "platform/cp437.h"

namespace film {

void DumpState(platform::Json& dump, const FilmState& state, const Player& run) {
  using platform::Json;
  Json geometry = Json::object();
  geometry["planeCount"] = static_cast<int>(state.geometry.planeCount);
  geometry["bytesPerPlane"] = static_cast<int>(state.geometry.bytesPerPlane);
  geometry["bandOffset"] = static_cast<int>(state.geometry.bandOffset);
  Json masks = Json::array();
  // Widened to int so that each mask goes in as a plain number and not as a character type.
  for (uint8_t mask : state.geometry.planeMasks) masks.push_back(static_cast<int>(mask));
  geometry["planeMasks"] = masks;

  Json player = Json::object();
  player["currentFrame"] = static_cast<int>(run.currentFrame);
  player["pointerX"] = static_cast<int>(run.pointerX);
  player["pointerY"] = static_cast<int>(run.pointerY);
  player["glyphX"] = static_cast<int>(run.glyphX);
  player["glyphY"] = static_cast<int>(run.glyphY);
  player["lastKey"] = static_cast<int>(run.lastKey);

  Json film = Json::object();
  // The name is held in code page 437, while JSON text is UTF-8; the same goes for lastMessage
  // below.
  film["filmName"] = platform::Utf8(state.filmName);
  film["filmFrameCount"] = static_cast<int>(state.filmFrameCount);
  film["framesWritten"] = static_cast<int>(state.framesWritten);
  film["filmVersion"] = static_cast<int>(state.filmVersion);
  film["filmOk"] = state.filmOk;
  film["onScreen"] = FilmOnScreen();
  film["lastMessage"] = platform::Utf8(state.lastMessage);
  film["geometry"] = geometry;
  film["player"] = player;
  dump["film"] = film;
}

}  // namespace film
