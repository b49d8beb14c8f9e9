#include "film/film_player.h"

namespace film {

// Filled in with the player; the colour-scheme set-up calls it already.
void SetUpPanel(bool mono) {}

}  // namespace film
