#include "frame_scene.h"

#include "render/playfield.h"

#include <unistd.h>

#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>

void closeShell(Shell &shell)
{
    for (SDL_Surface *&picture : shell.assets.enemy) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    for (SDL_Surface *&picture : shell.assets.digits.digit) {
        SDL_FreeSurface(picture);
        picture = nullptr;
    }
    SDL_FreeSurface(shell.assets.background);
    SDL_FreeSurface(shell.assets.player);
    shell.assets.background = nullptr;
    shell.assets.player = nullptr;
    SDL_Quit();
    shell.screen = nullptr;
}

void enterGameFolder()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (chdir(SWERVE_SOURCE_DIR) != 0)
        throw std::runtime_error("cannot enter " SWERVE_SOURCE_DIR);
}

FrameScene::FrameScene()
{
    enterGameFolder();
    if (startShell(shell_, [] { return 1u; }) != 0)
        throw std::runtime_error(std::string("the shell did not start: ") + SDL_GetError());
    // Without the game's own pictures every blit would be skipped and the
    // frame would measure nothing.
    for (SDL_Surface *picture : shell_.assets.enemy)
        if (!picture)
            throw std::runtime_error("img/boles.png did not load");
    if (!shell_.assets.player || !shell_.assets.background)
        throw std::runtime_error("img/bola.png or img/fons.jpg did not load");
    white_ = SDL_MapRGB(shell_.screen->format, 255, 255, 255);
    grey_ = SDL_MapRGB(shell_.screen->format, 140, 140, 140);
}

FrameScene::~FrameScene() { closeShell(shell_); }

void FrameScene::populate(int enemies)
{
    if (enemies < 1 || enemies > EnemySlotCount)
        throw std::invalid_argument("a crowd holds 1 to 100 enemies");
    GameState &state = shell_.state;
    resetGameState(state);

    // Player at (0,0): a hit needs an enemy within 7 pixels on both axes.
    // Every enemy starts at 8 or more on both axes and moves along one of
    // them only, so it never comes that close on the other.
    state.playerX = 0;
    state.playerY = 0;
    setHeld(state, DirectionUpLeft, true);
    state.targetX = 110;
    state.targetY = 110;

    // A fixed seed: every run measures the same crowd.
    std::minstd_rand draw(20261216);
    const int lowest = PlayerSize - 2; // 8: the nearest a lane may run
    for (int i = 0; i < enemies; ++i) {
        EnemySlot &slot = state.slots[i];
        slot.x = static_cast<uint16_t>(lowest + draw() % (EnemyMax - lowest + 1));
        slot.y = static_cast<uint16_t>(lowest + draw() % (EnemyMax - lowest + 1));
        slot.heading = static_cast<Heading>(draw() % 4);
        slot.active = true;
    }
    // As after enemies-1 pick-ups: spawnEnemy finds the newest slot taken.
    state.pickUpCount = enemies - 1;
    state.score = PointsPerPickUp * (enemies - 1);
    enemies_ = enemies;

    enemyBoxes_.clear();
    for (int i = 0; i < enemies; ++i)
        enemyBoxes_.push_back(playfieldBox(state.slots[i].x, state.slots[i].y, EnemySize));
    targetBox_ = playfieldBox(state.targetX, state.targetY, TargetSize);
    playerBox_ = playfieldBox(state.playerX, state.playerY, PlayerSize);
}

bool FrameScene::playFrame()
{
    // The shell's own frame work; the event queue stays empty here.
    const bool hit = ::playFrame(shell_);
    return !hit && !shell_.state.pendingPickUp;
}

void FrameScene::playBareFrame()
{
    // SDL writes the clipped rectangle back into the one it is given.
    SDL_Surface *screen = shell_.screen;
    SDL_Rect box = PlayfieldRect;
    SDL_FillRect(screen, &box, white_);
    box = targetBox_;
    SDL_FillRect(screen, &box, grey_);
    for (int i = 0; i < enemies_; ++i) {
        box = enemyBoxes_[static_cast<size_t>(i)];
        SDL_BlitSurface(shell_.assets.enemy[i], NULL, screen, &box);
    }
    // Every frame asks SDL for one event, where the game's frame reads its
    // input; the queue stays empty here, as it does in playFrame. Under
    // sdl12-compat that call pumps SDL 2's events, two poll() system calls.
    SDL_Event event;
    SDL_PollEvent(&event);
    box = playerBox_;
    SDL_BlitSurface(shell_.assets.player, NULL, screen, &box);
}
