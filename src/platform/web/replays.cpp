/* The browser's kept best and replays (platform.h): every game is recorded
 * as the shell applies its direction changes, and handed to the page when it
 * ends; a run the page starts with a replay plays that game back through the
 * same route, its keys and pads left only to pause and end it. The page
 * keeps the best and the games (web/kept_games.js). */
#include "platform/shared/sdl_input.h"
#include "platform/web/game_recording.h"

#include "game/random.h"

extern "C" {
/* web/page_library.js */
int swerve_page_kept_best(void);
int swerve_page_replay_header(uint32_t *seed, uint32_t *drawsBefore, uint32_t *frames);
int swerve_page_replay_changes(RecordedChange *changes, int most);
void swerve_page_game_recorded(int score, int best, uint32_t seed, uint32_t drawsBefore, uint32_t frames,
                               int complete, const RecordedChange *changes, int changeCount);
void swerve_page_replay_reached(int score);
void swerve_page_game_started(void);
}

namespace {

/* One game at a time: the one in play, or the one the page gave to replay. */
GameRecording game;
bool replaying = false;
bool replayRead = false;
ReplayPosition replay;

/* The page's replay, if this run is one; read once, at the run's start. */
void readReplay()
{
    if (replayRead)
        return;
    replayRead = true;
    uint32_t seed = 0, draws = 0, frames = 0;
    if (!swerve_page_replay_header(&seed, &draws, &frames))
        return;
    startRecording(game, seed, draws);
    game.frames = frames;
    game.changeCount = swerve_page_replay_changes(game.changes, MaxRecordedChanges);
    replaying = true;
}

} // namespace

int keptBest()
{
    readReplay();
    /* A replay is not the player's run: it keeps no best, and shows none
     * but its own. */
    return replaying ? 0 : swerve_page_kept_best();
}

void gameStarts()
{
    if (replaying) {
        seedRandomDraws(game.seed);
        skipRandomDraws(game.drawsBefore);
        startReplay(replay);
        return;
    }
    startRecording(game, randomSeed(), static_cast<uint32_t>(randomDrawsSoFar()));
    swerve_page_game_started();
}

void directionChangeApplied(const ButtonChange &change)
{
    if (!replaying)
        recordDirectionChange(game, change.button, change.pressed);
}

int replayedChanges(ButtonChange changes[MaxReplayedChangesPerFrame])
{
    if (replaying)
        return nextReplayedFrame(game, replay, changes);
    endRecordedFrame(game);
    return 0;
}

bool gameEnded(int score, int best)
{
    if (replaying) {
        swerve_page_replay_reached(score);
        return true;
    }
    swerve_page_game_recorded(score, best, game.seed, game.drawsBefore, game.frames, game.complete ? 1 : 0,
                              game.changes, game.changeCount);
    return false;
}

bool liveDirectionsIgnored() { return replaying; }
