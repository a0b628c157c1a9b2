/* The desktop's SDL event filter: keeps a pad's axes from flooding SDL's
 * event queue, and lets window exposes in only while the game waits
 * (platform.h's letExposesIn and keepExposesOut, defined with it).
 *
 * SDL queues an event for every change of every axis, a stick at rest
 * trembles, and the game reads one event a frame: behind a pad's axes a key
 * waited seconds. SDL hands each event to the filter as it queues it (in
 * the pump of SDL_PollEvent or SDL_WaitEvent, on the game's thread; the
 * game starts no event thread), and the filter keeps out every axis the
 * layout does not read and every move of the stick that leaves its sides
 * (-1, 0, +1 per axis, by the dead zone) as the game holds them. Of the
 * rest, only one event waits in the queue at a time; the game's read of it
 * takes the sides the stick stands at by then, so several moves made
 * before one read count as one change. A key behind it is read in the next
 * frame at the latest. */
#ifndef SWERVE_EVENT_FILTER_H
#define SWERVE_EVENT_FILTER_H

#include "platform/shared/pad.h"
#include "shell/buttons.h"

/* Called by the desktop's start-up once SDL has started, with the stick at
 * rest. The filter keeps the stick's sides as the game holds them, since
 * SDL calls it with nothing but the event: the game's own held directions
 * change only through the changes it hands out. */
void startEventFilter(const PadLayout &layout);

/* The game read the stick's event: the button changes that bring held to
 * the sides the stick stands at now (at most MaxChangesPerEvent: both axes
 * may cross the centre). */
int stickChangesOnRead(ButtonChange changes[MaxChangesPerEvent]);

/* Called when the frame's read finds SDL's queue empty: the stick's event
 * may have been lost to a full queue, in which case the changes it stood
 * for are taken now, as stickChangesOnRead does. */
int stickChangesMissed(ButtonChange changes[MaxChangesPerEvent]);

#endif
