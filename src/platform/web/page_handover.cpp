/* The end of the run in a browser: there is no launcher to hand over to, so
 * the page is told, and it offers to start the game again. */
#include "shell/platform.h"

extern "C" void swerve_page_release_listeners(void); /* web/page_library.js */
extern "C" void swerve_page_hand_back_canvases(void);
extern "C" void swerve_page_game_ended(void);

int handOver()
{
    swerve_page_release_listeners();
    swerve_page_hand_back_canvases();
    swerve_page_game_ended();
    return 0;
}
