/* Every key the desktop and the browser share, one line a key: what the
 * game does with it is this table alone (shared/key_buttons.cpp reads it).
 * Each build's own keys are beside it: F12 in desktop/desktop_keys.cpp,
 * none in web/browser_leaves.cpp; Alt+Enter, full screen, is
 * shared/key_buttons.cpp's.
 *
 * What else names these keys is checked against this file by
 * tests/docs/keys_in_one_place.py (ctest: KeysInOnePlace.HelpAndPageAgree),
 * which names the line to change when one disagrees:
 *   readme  README.md's table of controls, the keys column;
 *   manual  the entries of CONTROLS in data/swerve.6.in;
 *   page    web/index.html's keys line (<p id="keys">);
 *   and, for every key the page's own code knows, web/input.js
 *   (DirectionCodes, TouchKeys, the key that plays again, endGameRun) and
 *   web/touch.js (SectorKeys, the buttons' keys), by the browser code.
 *
 * SWERVE_KEY(SDL key, button, name as players read it, browser code
 *            (KeyboardEvent.code), which help names it)
 * The arrows are named together in help ("arrow keys", "Arrows"), the
 * keypad's digits as ranges ("keypad 1-4 and 6-9").
 *
 * SWERVE_HELP(first button, last button, README row, manual entry's words,
 *             keys line's words): how each help names what the buttons do.
 */
/*         SDL key          button            name            browser code   help */
SWERVE_KEY(SDLK_UP,         0,                "Up arrow",     "ArrowUp",     "readme manual page")
SWERVE_KEY(SDLK_LEFT,       2,                "Left arrow",   "ArrowLeft",   "readme manual page")
SWERVE_KEY(SDLK_DOWN,       4,                "Down arrow",   "ArrowDown",   "readme manual page")
SWERVE_KEY(SDLK_RIGHT,      6,                "Right arrow",  "ArrowRight",  "readme manual page")
SWERVE_KEY(SDLK_KP8,        0,                "Keypad 8",     "Numpad8",     "readme manual")
SWERVE_KEY(SDLK_KP7,        1,                "Keypad 7",     "Numpad7",     "readme manual")
SWERVE_KEY(SDLK_KP4,        2,                "Keypad 4",     "Numpad4",     "readme manual")
SWERVE_KEY(SDLK_KP1,        3,                "Keypad 1",     "Numpad1",     "readme manual")
SWERVE_KEY(SDLK_KP2,        4,                "Keypad 2",     "Numpad2",     "readme manual")
SWERVE_KEY(SDLK_KP3,        5,                "Keypad 3",     "Numpad3",     "readme manual")
SWERVE_KEY(SDLK_KP6,        6,                "Keypad 6",     "Numpad6",     "readme manual")
SWERVE_KEY(SDLK_KP9,        7,                "Keypad 9",     "Numpad9",     "readme manual")
SWERVE_KEY(SDLK_RETURN,     ButtonNextGame,   "Enter",        "Enter",       "readme manual page")
SWERVE_KEY(SDLK_KP_ENTER,   ButtonNextGame,   "Keypad Enter", "NumpadEnter", "")
SWERVE_KEY(SDLK_SPACE,      ButtonNextGame,   "Space",        "Space",       "readme manual")
SWERVE_KEY(SDLK_b,          ButtonNextGame,   "B",            "KeyB",        "readme manual")
SWERVE_KEY(SDLK_ESCAPE,     ButtonQuit,       "Esc",          "Escape",      "readme manual page")
SWERVE_KEY(SDLK_x,          ButtonQuit,       "X",            "KeyX",        "readme manual")
SWERVE_KEY(SDLK_p,          ButtonPause,      "P",            "KeyP",        "readme manual page")
SWERVE_KEY(SDLK_F11,        ButtonFullScreen, "F11",          "F11",         "readme manual page")

/*          buttons                README row                            manual entry           keys line */
SWERVE_HELP(0, 7,                  "steer (8 ways)",                     "Steer",               "steer")
SWERVE_HELP(ButtonNextGame, ButtonNextGame, "next game, on the game-over screen", "start the next game", "next game")
SWERVE_HELP(ButtonQuit, ButtonQuit, "quit (in a browser: end the run)",  "Quit",                "quit")
SWERVE_HELP(ButtonPause, ButtonPause, "pause and resume",                "Pause",               "pause")
SWERVE_HELP(ButtonFullScreen, ButtonFullScreen, "full screen and back",  "full screen",         "full screen")
