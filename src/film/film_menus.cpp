#include "film/film_menus.h"

namespace film {

ui::PullDownMenu filmLengthMenu, filmListMenu;
real savedTimeStep = 0;
int16_t frameIndex = 0;

}  // namespace film
