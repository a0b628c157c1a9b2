#include "desktop_input.h"

#include "shell.h"

#ifdef SWERVE_CONSOLE

void startDesktopInput(Shell &) {}
void noteDirectionHolder(Shell &, const SDL_Event &, const ButtonChange &) {}
void releaseDirectionsOfReleasedKeys(Shell &) {}

#else

void startDesktopInput(Shell &shell)
{
    for (int direction = 0; direction < HeldDirectionCount; ++direction)
        shell.keyHolds.byKey[direction] = false;

    /* Keys, quit, the pads' buttons, axes and hats, and focus (for pause)
     * are read; every other kind is left out of the queue. */
    static const Uint8 readKinds[] = {
        SDL_KEYDOWN, SDL_KEYUP, SDL_QUIT, SDL_ACTIVEEVENT,
        SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDL_JOYAXISMOTION, SDL_JOYHATMOTION,
    };
    for (int kind = SDL_NOEVENT + 1; kind < SDL_NUMEVENTS; ++kind) {
        bool read = false;
        for (size_t i = 0; i < sizeof readKinds / sizeof readKinds[0]; ++i)
            read = read || readKinds[i] == kind;
        if (!read)
            SDL_EventState(static_cast<Uint8>(kind), SDL_IGNORE);
    }
}

void noteDirectionHolder(Shell &shell, const SDL_Event &event, const ButtonChange &change)
{
    if (change.pressed)
        shell.keyHolds.byKey[change.button] = event.type == SDL_KEYDOWN;
}

void releaseDirectionsOfReleasedKeys(Shell &shell)
{
    const Uint8 *keyState = SDL_GetKeyState(NULL);
    for (int direction = 0; direction < HeldDirectionCount; ++direction) {
        if (shell.state.held.held[direction] && shell.keyHolds.byKey[direction] &&
            !anyKeyDownFor(direction, keyState))
            setHeld(shell.state, static_cast<Direction>(direction), false);
    }
}

#endif
