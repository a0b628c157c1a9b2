/* What each build (the console, the desktop, the browser) does in its own
 * way, behind one set of functions. The shell calls them and never asks
 * which build it runs in; CMake compiles exactly one platform folder under
 * src/platform/. Each function takes what it needs as arguments, so the
 * platform never reaches into the shell's record. */
#ifndef SWERVE_PLATFORM_H
#define SWERVE_PLATFORM_H

#include "game/game_state.h"
#include "shell/buttons.h"

#include <SDL.h>

/* What a platform's input remembers from one event to the next; each
 * platform folder defines it in its own platform_input.h (the console's
 * remembers nothing). The shell keeps one in its record. */
#include "platform_input.h"

/* Start-up, before SDL starts: whether there is anything to show the game
 * on. Says why not on standard error where the platform has one. */
bool displayAvailable();

/* Start-up, just before SDL starts: settings that SDL reads at its start
 * (sdl12-compat's game-controller mode and sharp scaling on the desktop). */
void prepareSdl();

/* Start-up: starts SDL's video, joystick and sound, and returns false when
 * the game cannot run (sound that cannot start does not stop it). */
bool startSdl();

/* Start-up, once SDL has started: whether SDL found a screen a player can
 * see, rather than a fallback nobody can see or quit. On false the shell
 * stops SDL and ends. */
bool videoIsVisible();

/* Start-up, once SDL has started and before joystick 0 opens: readies the
 * platform's input record, and keeps event kinds the game never reads out
 * of SDL's queue, so they never take a frame's one read from a key. */
void startInput(PlatformInput &input);

/* Start-up, right after startInput and before the screen opens: chooses
 * the window's size, for a screen of screenWidth x screenHeight game
 * pixels, to fit the desktop it opens on. */
void fitWindowToDesktop(int screenWidth, int screenHeight);

/* Start-up, once the screen is open: names the game in its window. */
void nameWindow();

/* Each event the shell reads, during play, on the game-over screen and in a
 * pause: the button changes it stands for (at most MaxChangesPerEvent, in
 * the order to apply them); returns how many. */
int buttonChangesFromEvent(PlatformInput &input, const SDL_Event &event,
                           ButtonChange changes[MaxChangesPerEvent]);

/* Each event the shell reads: whether it says the player left the game
 * (the window lost the keyboard or was minimised, the tab was hidden). The
 * shell pauses a game in play. */
bool eventLeavesWindow(const SDL_Event &event);

/* Each event the shell reads while the game waits (the game-over screen, a
 * pause): whether the window was uncovered or restored, so that the shell
 * shows the waiting picture again. */
bool eventUncoversWindow(const SDL_Event &event);

/* Around each wait of the game (the game-over screen, a pause): the events
 * only a wait reads (the window uncovered) enter SDL's queue from
 * beginWaiting, and stay out again from endWaiting; the browser's page
 * lets the screen sleep meanwhile. */
void beginWaiting();
void endWaiting();

/* After the shell applied a direction's change (0..7) from event: notes
 * what made it, for releaseDirectionsOfReleasedKeys. */
void noteHeldDirection(PlatformInput &input, const SDL_Event &event, const ButtonChange &change);

/* When a frame's read finds SDL's queue empty, and when a pause ends: every
 * event SDL saw has been read, so a direction held by a key that is up in
 * SDL's own keyboard state lost its release to a full queue; released here. */
void releaseDirectionsOfReleasedKeys(const PlatformInput &input, HeldDirections &held);

/* When a frame's read finds SDL's queue empty, after
 * releaseDirectionsOfReleasedKeys: the button changes whose event a full
 * queue dropped (a pad's stick), which the shell applies as if read;
 * returns how many. */
int missedButtonChanges(PlatformInput &input, ButtonChange changes[MaxChangesPerEvent]);

/* When the full-screen button is pressed: switches between the window and
 * full screen. The shell flips the same picture again afterwards. */
void toggleFullScreenMode(SDL_Surface *screen);

/* Every picture load: the path of the named picture file, in a buffer that
 * the next call overwrites. The first call chooses the folder. */
const char *picturePath(const char *name);

/* After a picture failed to load: whether the pictures' folder was found at
 * all. When it was not, the player has been told already. */
bool pictureFolderFound();

/* After a picture in a found folder failed to load: names it and
 * SDL_image's reason, once per path, where the platform has a way to say so. */
void reportPictureNotLoaded(const char *path);

/* The end of the run, after the shell freed its pictures and stopped SDL:
 * hands the console back to its launcher, or tells the page that the game
 * ended. Returns main's exit status, when it returns at all. */
int handOver();

#endif
