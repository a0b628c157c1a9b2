/* The score panel left of the playfield: the current score and the run's
 * best score, each as three digit pictures. Drawn over the background and
 * never erased; new digits simply cover the old ones. */
#ifndef SWERVE_SCORE_PANEL_H
#define SWERVE_SCORE_PANEL_H

#include "game/game_state.h"
#include "render/asset_set.h"

#include <SDL.h>

enum {
    /* Top-left corners of the hundreds digits; tens and units follow one
     * digit width to the right. */
    ScorePanelLeft = 15,
    ScoreRowTop = 80,
    BestRowTop = 180,

    DigitWidth = 15,
    DigitHeight = 30,

    /* The largest value three positions can show with a units digit of 0
     * or 5; anything above it is shown as this. */
    ScorePanelMax = 995
};

/* Called by the shell in the frames where beginFrame reports a change (a
 * game's first frame, and each scored pick-up), after the playfield is
 * cleared and before the target is drawn: the score row, then the best row. */
void drawScorePanel(SDL_Surface *screen, const GameState &state, const DigitSet &digits);

#endif
