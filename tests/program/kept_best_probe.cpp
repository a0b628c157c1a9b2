// Linked into a test build of the game with --wrap, for kept_best_runs_test:
// the draws make the first game score 5 and end in its second frame; every
// flip whose best row shows three of the digit pictures writes them to
// standard error ("best row 005"); and the run ends where the game-over
// screen starts to wait, the ended game kept, as a player quitting there
// would end it. Run from a folder whose img/ has a solid colour per digit
// (tests/support/game_folder.h). C++98, as the game it is linked into.
#include "game/random.h"
#include "render/score_panel.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The player and the target at (100,100), so the first frame takes it; the
// first enemy far away, running right along row 200; the second target on
// the player again, and the second enemy on the player, heading down: the
// second frame scores 5 and hits. Every later draw is 0.
const int draws[] = {100, 100, 100, 100, 10, 200, 0, 100, 100, 101, 101, 2};
const unsigned drawCount = sizeof draws / sizeof draws[0];

int nextDraw()
{
    static unsigned taken = 0;
    return taken < drawCount ? draws[taken++] : 0;
}

struct ScriptedDraws {
    ScriptedDraws() { setRandomSource(nextDraw); }
} scriptedDraws;

Uint32 pixelAt(SDL_Surface *surface, int x, int y)
{
    const Uint8 *p = static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch +
                     x * surface->format->BytesPerPixel;
    switch (surface->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16 *>(p);
    case 3:
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
    default:
        return *reinterpret_cast<const Uint32 *>(p);
    }
}

// The colour of each digit picture on the screen, or false when one does
// not load.
bool digitColours(SDL_Surface *screen, Uint32 colours[10])
{
    for (int digit = 0; digit < 10; ++digit) {
        char path[16];
        std::sprintf(path, "img/%d.png", digit);
        SDL_Surface *picture = IMG_Load(path);
        if (!picture)
            return false;
        Uint8 r, g, b;
        SDL_LockSurface(picture);
        SDL_GetRGB(pixelAt(picture, 0, 0), picture->format, &r, &g, &b);
        SDL_UnlockSurface(picture);
        SDL_FreeSurface(picture);
        colours[digit] = SDL_MapRGB(screen->format, r, g, b);
    }
    return true;
}

void writeBestRow(SDL_Surface *screen)
{
    static Uint32 colours[10];
    static bool known = false;
    if (!known && !(known = digitColours(screen, colours)))
        return;
    char row[4] = "";
    SDL_LockSurface(screen);
    for (int i = 0; i < 3; ++i) {
        const Uint32 shown = pixelAt(screen, ScorePanelLeft + i * DigitWidth + DigitWidth / 2,
                                     BestRowTop + DigitHeight / 2);
        for (int digit = 0; digit < 10; ++digit)
            if (colours[digit] == shown)
                row[i] = static_cast<char>('0' + digit);
    }
    SDL_UnlockSurface(screen);
    if (row[0] && row[1] && row[2])
        std::fprintf(stderr, "best row %s\n", row);
}

} // namespace

extern "C" {

int __real_SDL_Flip(SDL_Surface *screen);

int __wrap_SDL_Flip(SDL_Surface *screen)
{
    if (screen)
        writeBestRow(screen);
    return __real_SDL_Flip(screen);
}

// The game-over screen's wait: the game has ended and been kept.
int __wrap_SDL_WaitEvent(SDL_Event *)
{
    std::fflush(stderr);
    std::_Exit(0);
}

} // extern "C"
