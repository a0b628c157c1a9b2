#include "platform/desktop/event_filter.h"

#include "shell/platform.h"

namespace {

struct EventFilter {
    const PadLayout *layout;
    PadState held;        /* the stick's sides as the game holds them */
    int latestX, latestY; /* the sides by the last axis events SDL saw */
    bool eventWaiting;    /* one stick event is queued and not yet read */
    bool exposesWanted;   /* the game waits, and shows its picture again */
};

EventFilter filter;

bool gameHoldsLatest() { return filter.latestX == filter.held.stickX && filter.latestY == filter.held.stickY; }

/* SDL's event filter: 1 queues the event, 0 drops it. */
int SDLCALL filterEvent(const SDL_Event *event)
{
    if (event->type == SDL_VIDEOEXPOSE)
        return filter.exposesWanted ? 1 : 0;
    if (event->type != SDL_JOYAXISMOTION)
        return 1;
    const int side = stickSide(event->jaxis.value);
    if (event->jaxis.axis == filter.layout->stickX)
        filter.latestX = side;
    else if (event->jaxis.axis == filter.layout->stickY)
        filter.latestY = side;
    else
        return 0;
    if (filter.eventWaiting || gameHoldsLatest())
        return 0;
    filter.eventWaiting = true;
    return 1;
}

/* The changes from the game's sides to the latest, through the same
 * function that reads a single axis event. */
int changesToLatest(ButtonChange changes[MaxChangesPerEvent])
{
    const struct {
        int axis, side;
    } axes[] = {{filter.layout->stickX, filter.latestX}, {filter.layout->stickY, filter.latestY}};
    int count = 0;
    for (int i = 0; i < 2; ++i) {
        SDL_Event event;
        event.type = SDL_JOYAXISMOTION;
        event.jaxis.type = SDL_JOYAXISMOTION;
        event.jaxis.which = 0;
        event.jaxis.axis = static_cast<Uint8>(axes[i].axis);
        event.jaxis.value = static_cast<Sint16>(axes[i].side * StickDeadZone);
        count += padChangesFromEvent(event, *filter.layout, filter.held, changes + count);
    }
    return count;
}

} // namespace

void startEventFilter(const PadLayout &layout)
{
    filter.layout = &layout;
    filter.held.stickX = filter.held.stickY = 0;
    filter.held.hat = SDL_HAT_CENTERED;
    filter.latestX = filter.latestY = 0;
    filter.eventWaiting = false;
    filter.exposesWanted = false;
    SDL_SetEventFilter(filterEvent);
}

void letExposesIn() { filter.exposesWanted = true; }

void keepExposesOut()
{
    filter.exposesWanted = false;
    /* Those queued during the wait and not read stay out of play's reads.
     * Only they are taken: classic SDL's SDL_EventState empties the whole
     * queue, a waiting next-game press included. */
    SDL_Event exposes[8];
    while (SDL_PeepEvents(exposes, 8, SDL_GETEVENT, SDL_VIDEOEXPOSEMASK) > 0) {
    }
}

int stickChangesOnRead(ButtonChange changes[MaxChangesPerEvent])
{
    filter.eventWaiting = false;
    return changesToLatest(changes);
}

int stickChangesMissed(ButtonChange changes[MaxChangesPerEvent])
{
    if (!filter.eventWaiting)
        return 0;
    return stickChangesOnRead(changes);
}
