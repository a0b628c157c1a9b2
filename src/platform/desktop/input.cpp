/*
 * Turns SDL events into button changes and applies those that steer or that control the desktop
 * build. An event goes through buttonChangesFromEvent first; holdDirection then records a
 * direction change, while applyDesktopControl notes a pause request or switches full screen. What
 * must be remembered between events is kept in shell.input, which startDesktopInput has to fill
 * before the first event is read. The console build keeps only the plain path from a button to a
 * held flag.
 */
#include "platform_input.h"

#include "full_screen.h"
#include "shell.h"

#ifdef SWERVE_CONSOLE

void prepareDesktopInput() {}
void startDesktopInput(Shell &) {}

int buttonChangesFromEvent(Shell &, const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent])
{
    return buttonChangeFromEvent(event, changes[0]) ? 1 : 0;
}

void holdDirection(Shell &shell, const SDL_Event &, const ButtonChange &change)
{
    setHeld(shell.state, static_cast<Direction>(change.button), change.pressed);
}

void releaseDirectionsOfReleasedKeys(Shell &) {}
bool applyDesktopControl(Shell &, const ButtonChange &) { return false; }
void pauseIfAsked(Shell &) {}

#else

namespace {

#ifdef __EMSCRIPTEN__

/* The browser's SDL has no SDL_EventState and no SDL 1.2 keyboard state;
 * its queue holds thousands of events, so no release is lost to it. Which
 * pointer events reach the game is up to the page. */
void ignoreUnreadEvents() {}
// Answering true means releaseDirectionsOfReleasedKeys releases nothing in the browser.
bool keyStillDown(int) { return true; }

#else

/* Keys, quit, the pads' buttons, axes and hats, and focus (for pause) are
 * read; every other kind is left out of the queue. */
void ignoreUnreadEvents()
{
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

// Several keys can share a direction (the left arrow and keypad 4 both give 2), so it counts as up
// only when all of them are up.
bool keyStillDown(int direction) { return anyKeyDownFor(direction, SDL_GetKeyState(NULL)); }

#endif

} // namespace

void prepareDesktopInput()
{
    useGameControllerMode();
    keepPixelsSharp();
}

void startDesktopInput(Shell &shell)
{
    DesktopInput &input = shell.input;
    for (int direction = 0; direction < HeldDirectionCount; ++direction)
        input.heldByKey[direction] = false;
    input.padLayout = &padLayoutInUse();
    input.pad.stickX = input.pad.stickY = 0;
    input.pad.hat = SDL_HAT_CENTERED;
    input.fullScreenEnter = SDLK_UNKNOWN;
    input.pauseRequested = false;

    ignoreUnreadEvents();
}

int buttonChangesFromEvent(Shell &shell, const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent])
{
    DesktopInput &input = shell.input;
    switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
        // One pad event can change several directions, and which ones depends on where the stick
        // and hat stood before, so input.pad is passed along.
        return padChangesFromEvent(event, *input.padLayout, input.pad, changes);
    default:
        break;
    }
    if (!buttonChangeFromEvent(event, changes[0]))
        return 0;
    // Remembers the key that asked for full screen, so its release is read the same way. With Alt
    // let go first, Enter's release would otherwise come out as ButtonNextGame, which
    // startsNextGame accepts on release too.
    if (changes[0].button == ButtonFullScreen && event.type == SDL_KEYDOWN)
        input.fullScreenEnter = event.key.keysym.sym;
    else if (event.type == SDL_KEYUP && event.key.keysym.sym == input.fullScreenEnter) {
        input.fullScreenEnter = SDLK_UNKNOWN;
        changes[0].button = ButtonFullScreen; /* Alt may have come up first */
    }
    return 1;
}

// change.button must be a direction, 0..7: it indexes both the held flags and heldByKey.
void holdDirection(Shell &shell, const SDL_Event &event, const ButtonChange &change)
{
    setHeld(shell.state, static_cast<Direction>(change.button), change.pressed);
    // The latest press decides: a pad press after a key press sets this to false, and the
    // keyboard's state can then no longer release the direction. A release leaves it alone, as the
    // next press overwrites it.
    if (change.pressed)
        shell.input.heldByKey[change.button] = event.type == SDL_KEYDOWN;
}

void releaseDirectionsOfReleasedKeys(Shell &shell)
{
    for (int direction = 0; direction < HeldDirectionCount; ++direction) {
        if (shell.state.held.held[direction] && shell.input.heldByKey[direction] && !keyStillDown(direction))
            setHeld(shell.state, static_cast<Direction>(direction), false);
    }
}

bool applyDesktopControl(Shell &shell, const ButtonChange &change)
{
    // Acting on releases as well would switch full screen back as soon as F11 came up.
    if (!change.pressed)
        return false;
    switch (change.button) {
    case ButtonPause:
    case ButtonPadStart:
    case ButtonFocusLost:
        // Only noted here, so several requests before it is read count as one.
        shell.input.pauseRequested = true;
        return false;
    case ButtonFullScreen:
        toggleFullScreen(shell.screen);
        return true;
    default:
        return false;
    }
}

#endif
