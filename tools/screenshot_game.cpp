// Plays one game of the real shell with a fixed seed and a scripted player,
// and saves frames as the player saw them, for the README:
//   OUTDIR/play.bmp      a game in play, five targets taken
//   OUTDIR/gameover.bmp  the game-over screen
//   OUTDIR/clip-NNN.bmp  every second frame of the last 6 s before the hit
//   swerve_screenshot_game OUTDIR [SEED]
// Run from the folder that holds img/. Headless (SDL's dummy drivers) and
// without the frames' 10 ms waits: the frames are the same at any speed.
// The scripted player steers with the arrow keys, as a player would, one
// key change per frame: to each target in turn, then into an enemy's lane.
// The keys are pressed beneath sdl12-compat, as a window system's are, so
// that SDL's keyboard state knows them too (window_system_events.h).
#include "shell/shell.h"
#include "render/playfield.h"
#include "window_system_events.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

namespace {

// The seed of the README's game: its first five targets can be taken by
// steering straight at them.
const unsigned ReadmeSeed = SWERVE_SCREENSHOT_SEED;
const int PickUpsBeforeTheShot = 5;
const int FramesAfterTheLastPickUp = 40;
const int FrameLimit = 20000;
// The clip: the last 6 s at 100 frames a second, every second frame.
const size_t ClipFrames = 300;
const int ClipFrameStep = 2;

void pushKey(const sdl2::Key &key, bool pressed) { sdl2::key(key, pressed); }

// The arrow keys the scripted player holds down.
struct Arrows {
    bool left, right, up, down;
};

// One key change per frame towards the wanted arrows: releases first.
void steerTowards(Arrows &held, const Arrows &wanted)
{
    struct Key {
        bool Arrows::*flag;
        sdl2::Key key;
    };
    static const Key keys[] = {{&Arrows::left, sdl2::Left},
                               {&Arrows::right, sdl2::Right},
                               {&Arrows::up, sdl2::Up},
                               {&Arrows::down, sdl2::Down}};
    for (int pass = 0; pass < 2; ++pass) {
        const bool releasing = pass == 0;
        for (const Key &k : keys) {
            if (held.*k.flag == wanted.*k.flag || wanted.*k.flag == releasing)
                continue;
            held.*k.flag = wanted.*k.flag;
            pushKey(k.key, held.*k.flag);
            return;
        }
    }
}

// The arrows that bring a box at (x,y) towards (toX,toY).
Arrows towards(int x, int y, int toX, int toY)
{
    return Arrows{toX < x, toX > x, toY < y, toY > y};
}

bool save(SDL_Surface *screen, const std::string &path)
{
    if (SDL_SaveBMP(screen, path.c_str()) == 0)
        return true;
    std::fprintf(stderr, "could not write %s: %s\n", path.c_str(), SDL_GetError());
    return false;
}

// The screen's pixels, as flipped.
std::vector<unsigned char> pixelsOf(SDL_Surface *screen)
{
    const unsigned char *first = static_cast<const unsigned char *>(screen->pixels);
    return std::vector<unsigned char>(first, first + screen->pitch * screen->h);
}

bool saveClip(SDL_Surface *screen, const std::deque<std::vector<unsigned char>> &frames, const std::string &out)
{
    for (size_t i = 0; i < frames.size(); ++i) {
        SDL_Surface *frame = SDL_CreateRGBSurfaceFrom(const_cast<unsigned char *>(frames[i].data()), screen->w,
                                                      screen->h, screen->format->BitsPerPixel, screen->pitch,
                                                      screen->format->Rmask, screen->format->Gmask,
                                                      screen->format->Bmask, screen->format->Amask);
        char name[32];
        std::snprintf(name, sizeof name, "/clip-%03zu.bmp", i);
        const bool saved = frame && save(frame, out + name);
        SDL_FreeSurface(frame);
        if (!saved)
            return false;
    }
    return true;
}

Shell shell;
// The seed this run plays, from the command line.
unsigned seed = ReadmeSeed;

} // namespace

extern "C" void __real_SDL_Delay(Uint32 ms);
extern "C" int __real_SDL_WaitEvent(SDL_Event *event);

// The frames' pacing changes nothing they show.
extern "C" void __wrap_SDL_Delay(Uint32) {}

// On the game-over screen the scripted player quits: the shot is taken.
extern "C" int __wrap_SDL_WaitEvent(SDL_Event *event)
{
    if (SDL_PollEvent(nullptr) == 0)
        pushKey(sdl2::Escape, true);
    return __real_SDL_WaitEvent(event);
}

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: swerve_screenshot_game OUTDIR [SEED]\n");
        return 2;
    }
    const std::string out = argv[1];
    seed = argc > 2 ? static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)) : ReadmeSeed;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (startShell(shell, [] { return seed; }) != 0)
        return 1;

    const GameState &state = shell.state;
    Arrows held = {false, false, false, false};
    int playShotFrame = -1;
    std::deque<std::vector<unsigned char>> clip;
    for (int frame = 0; frame < FrameLimit; ++frame) {
        const bool collecting = playShotFrame < 0 || frame < playShotFrame;
        Arrows wanted;
        if (collecting) {
            wanted = towards(state.playerX, state.playerY, state.targetX, state.targetY);
        } else {
            // Into slot 0's lane, then wait there: it runs back and forth
            // along one row or column, so it comes by.
            const EnemySlot &enemy = state.slots[0];
            const bool acrossRows = enemy.heading == HeadingLeft || enemy.heading == HeadingRight;
            wanted = acrossRows ? towards(0, state.playerY, 0, enemy.y) : towards(state.playerX, 0, enemy.x, 0);
        }
        steerTowards(held, wanted);

        const int scoreBefore = state.score;
        if (!runFrame(shell)) {
            // Quit from the game-over screen, which is still showing.
            if (playShotFrame < 0 || frame < playShotFrame) {
                std::fprintf(stderr, "seed %u: the game ended before %d targets were taken\n", seed,
                             PickUpsBeforeTheShot);
                return 1;
            }
            return save(shell.screen, out + "/gameover.bmp") && saveClip(shell.screen, clip, out) ? 0 : 1;
        }
        if (state.score < scoreBefore) {
            std::fprintf(stderr, "seed %u: a game ended before %d targets were taken\n", seed, PickUpsBeforeTheShot);
            return 1;
        }
        if (playShotFrame < 0 && state.score == PickUpsBeforeTheShot * PointsPerPickUp)
            playShotFrame = frame + FramesAfterTheLastPickUp;
        if (frame == playShotFrame && !save(shell.screen, out + "/play.bmp"))
            return 1;
        // The frame of the hit shows the game-over picture, which the
        // clip ends on apart.
        if (frame % ClipFrameStep == 0 && state.score >= scoreBefore && gameInPlay(state)) {
            clip.push_back(pixelsOf(shell.screen));
            if (clip.size() > ClipFrames)
                clip.pop_front();
        }
    }
    std::fprintf(stderr, "seed %u: no game over after %d frames\n", seed, FrameLimit);
    return 1;
}
