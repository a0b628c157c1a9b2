/* The shell's one input route. Every event the shell reads (in play, in a
 * pause, on the game-over screen) and what a full queue lost reach the game
 * as button changes from the platform (platform.h), applied here in one
 * function; only it writes the game's held directions. */
#ifndef SWERVE_INPUT_H
#define SWERVE_INPUT_H

#include "shell/shell.h"

/* Where the changes are read: each screen does its own with them. */
enum Screen { PlayScreen, PauseScreen, GameOverScreen };

/* Applies button changes in their order, as the screen reads them. Returns
 * true when one ended the wait it was read in (a pause resumed or quit, the
 * game-over screen's choice made); the rest are not applied then. */
bool applyButtonChanges(Shell &shell, Screen screen, const ButtonChange *changes, int count);

/* Play's read, once a frame between the enemies' step and the player's:
 * at most one event, whose changes all apply in this frame (a pad's stick
 * crossing the centre makes several); further events wait in SDL's queue
 * for later frames. When the queue is empty, every event SDL let in has
 * been read: what a full queue lost is applied instead. */
void readFrameInput(Shell &shell);

/* A wait (a pause, the game-over screen): blocks on events and applies
 * each one's changes as the screen reads them, until one ends the wait, or
 * SDL's event queue is gone (the quit request is raised then: nothing could
 * ever end the wait). Shows the waiting picture again when the window is
 * uncovered or restored. */
void waitForTheEndOfTheWait(Shell &shell, Screen screen);

#endif
