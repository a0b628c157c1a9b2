// Plays a number of frames for callgrind to count:
//
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect=playFrames
//            frame_cost game|bare ENEMIES FRAMES
//
// Only playFrames is counted, so start-up and loading stay out of the
// figures; divide the instructions by FRAMES for one frame. "game" plays the
// frame's work, "bare" the SDL work it cannot do without.
#include "frame_scene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

// Kept out of line and unmangled, so callgrind can be told to count it.
extern "C" __attribute__((noinline)) int playFrames(FrameScene *scene, int frames, int bare)
{
    for (int i = 0; i < frames; ++i) {
        if (bare)
            scene->playBareFrame();
        else if (!scene->playFrame())
            return i;
    }
    return frames;
}

int main(int argc, char **argv)
{
    if (argc != 4 || (std::strcmp(argv[1], "game") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fprintf(stderr, "usage: frame_cost game|bare ENEMIES FRAMES\n");
        return 2;
    }
    const bool bare = std::strcmp(argv[1], "bare") == 0;
    const int enemies = std::atoi(argv[2]);
    const int frames = std::atoi(argv[3]);
    if (enemies < 1 || enemies > EnemySlotCount || frames < 1) {
        std::fprintf(stderr, "frame_cost: ENEMIES is 1..100, FRAMES at least 1\n");
        return 2;
    }
    try {
        FrameScene scene;
        scene.populate(enemies);
        const int played = playFrames(&scene, frames, bare);
        if (played != frames) {
            std::fprintf(stderr, "frame_cost: the crowd reached the player in frame %d\n", played + 1);
            return 1;
        }
        std::printf("%s: %d frames, %d enemies active\n", argv[1], frames, enemies);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "frame_cost: %s\n", error.what());
        return 1;
    }
    return 0;
}
