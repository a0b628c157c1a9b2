/* What each build (the console, the desktop, the browser) does in its own
 * way, behind one set of functions. The shell calls them and never asks
 * which build it runs in; CMake compiles the build's own folder under
 * src/platform/ and what it shares with another build from
 * src/platform/shared/. Each function takes what it needs as arguments, and
 * what a platform remembers between calls is its own: it never reaches
 * into the shell's record. */
#ifndef SWERVE_PLATFORM_H
#define SWERVE_PLATFORM_H

#include "game/game_state.h"
#include "shell/buttons.h"

#include <SDL.h>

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
 * platform's input, and keeps event kinds the game never reads out of
 * SDL's queue, so they never take a frame's one read from a key. */
void startInput();

/* Start-up, right after startInput and before the screen opens: chooses
 * the window's size, for a screen of screenWidth x screenHeight game
 * pixels, to fit the desktop it opens on. */
void fitWindowToDesktop(int screenWidth, int screenHeight);

/* Start-up, once the screen is open: names the game in its window. */
void nameWindow();

/* Each frame, first: sleeps ms milliseconds, the frame's only pacing
 * (SDL_Delay). The browser's timers fire late, so there the time one
 * overslept is taken off the next sleep. */
void sleepBeforeFrame(Uint32 ms);

/* In each wait of the game (the game-over screen, a pause): sleeps until an
 * event comes and reads it (SDL_WaitEvent). The browser's SDL has no
 * SDL_WaitEvent: there it polls, sleeping 10 ms between polls. Returns
 * false when SDL's event queue is gone. */
bool waitForEvent(SDL_Event &event);

/* The input route: every change of a button reaches the shell through the
 * next three, as button changes it applies in order (shell/input.cpp). What
 * the platform remembers to make them is its own, and it never writes the
 * game's held directions itself.
 *
 * Each event the shell reads, during play, on the game-over screen and in a
 * pause: the button changes it stands for (at most MaxChangesPerEvent, in
 * the order to apply them); returns how many. */
int buttonChangesFromEvent(const SDL_Event &event, ButtonChange changes[MaxChangesPerEvent]);

/* When a frame's read finds SDL's queue empty, and when a pause ends: the
 * releases of the directions in held that a key pressed and that SDL's own
 * keyboard state has up again, their release lost to a full queue (at most
 * HeldDirectionCount); returns how many. */
int releasesOfKeysAlreadyUp(const HeldDirections &held, ButtonChange changes[HeldDirectionCount]);

/* When a frame's read finds SDL's queue empty, after releasesOfKeysAlreadyUp
 * (every event SDL let in has been read then): the button changes of a
 * pad's stick whose event a full queue dropped (at most MaxChangesPerEvent);
 * returns how many. */
int stickChangesLostToAFullQueue(ButtonChange changes[MaxChangesPerEvent]);

/* Each event the shell reads: whether it says the player left the game
 * (the window lost the keyboard or was minimised, the tab was hidden). The
 * shell pauses a game in play. */
bool eventLeavesWindow(const SDL_Event &event);

/* Each event the shell reads while the game waits (the game-over screen, a
 * pause): whether the window was uncovered or restored, so that the shell
 * shows the waiting picture again. */
bool eventUncoversWindow(const SDL_Event &event);

/* Around each wait of the game (the game-over screen, a pause): the
 * window's exposes, which only a wait reads (eventUncoversWindow), enter
 * SDL's queue from letExposesIn; keepExposesOut keeps them out again and
 * takes out those left unread, so that play's one read a frame never goes
 * to one. */
void letExposesIn();
void keepExposesOut();

/* Around each wait of the game (the game-over screen, a pause), after
 * letExposesIn and before keepExposesOut: the screen may sleep while the
 * game waits; while it plays, a platform that can keeps it awake (the
 * browser's page holds a wake lock). */
void letScreenSleep(bool maySleep);

/* When the full-screen button is pressed: switches between the window and
 * full screen. The shell shows the same picture again afterwards (in play,
 * by the frame's own flip). */
void toggleFullScreenMode(SDL_Surface *screen);

/* When the picture button is pressed: saves the screen as it is, where the
 * platform keeps the player's pictures, and says where on standard error
 * (the desktop's pictures folder); the console and the browser save
 * nothing. In play the shell calls it after the frame's flip, in a pause
 * and on the game-over screen at once: the screen holds the picture shown. */
void savePicture(SDL_Surface *screen);

/* Every picture load: the path of the named picture file, in a buffer that
 * the next call overwrites. The first call chooses the folder. */
const char *picturePath(const char *name);

/* After a picture failed to load: whether the pictures' folder was found at
 * all. When it was not, the player has been told already. */
bool pictureFolderFound();

/* After a picture in a found folder failed to load: names it and
 * SDL_image's reason, once per path, where the platform has a way to say so. */
void reportPictureNotLoaded(const char *path);

/* The kept best and the games' recordings: the desktop keeps the best per
 * user, the browser's page keeps it with its game's replay and plays replays
 * back; the console keeps nothing (its best lives for the process).
 *
 * A game is the run's seed, the draws made before it and the direction
 * changes the shell applied, each with the frame whose move it reaches
 * first: the frame it was read in, or for a change applied in a pause, the
 * frame after it. Nothing here may change what a game steered the same way
 * does: a replay runs the very frames, draws and calls of play. */

/* Start-up, right after the draws are seeded: the best kept from earlier
 * runs, which the best row starts from (0 where none is kept). */
int keptBest();

/* Each frame of play, before its rule steps, when no game is in play: the
 * frame starts one. A recording notes the seed and the draws so far; a
 * replay seeds the draws and skips them as its recorded run did. */
void gameStarts();

/* Each direction change the shell applies to the held directions (in play
 * and in a pause): a recording notes it. */
void directionChangeApplied(const ButtonChange &change);

/* One frame's replayed changes: at most the eight directions and a quit. */
enum { MaxReplayedChangesPerFrame = HeldDirectionCount + 1 };

/* Each frame of play, once its events are read and applied: the direction
 * changes a replay holds for this frame, and, in its last frame, a quit
 * press, so that it never plays past the frames it holds; in play, none.
 * Returns how many. */
int replayedChanges(ButtonChange changes[MaxReplayedChangesPerFrame]);

/* After a hit, once endGame has kept the best: the ended game's score and
 * the best now. The platform keeps a new best where it keeps one, and the
 * game's recording. Returns true when the run ends with this game (a
 * replay's), without the game-over screen's wait. */
bool gameEnded(int score, int best);

/* The end of the run, after the shell freed its pictures and stopped SDL:
 * hands the console back to its launcher, or tells the page that the game
 * ended. Returns main's exit status, when it returns at all. */
int handOver();

#endif
