/* The end of the run in a browser: there is no launcher to hand over to, so
 * the page is told, and it offers to start the game again. */
#include "app/shell.h"

extern "C" void swerve_page_release_listeners(void); /* web/page_library.js */
extern "C" void swerve_page_hand_back_canvases(void);
extern "C" void swerve_page_game_ended(void);

int handOverToLauncher(Shell &shell)
{
    SDL_FreeSurface(shell.assets.background);
    shell.assets.background = 0;
    SDL_Quit();
    swerve_page_release_listeners();
    swerve_page_hand_back_canvases();
    swerve_page_game_ended();
    return 0;
}
