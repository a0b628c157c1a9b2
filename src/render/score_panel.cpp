#include "render/score_panel.h"

#include "render/picture.h"

namespace {

/* Three digits with leading zeros. Scores move in fives, so the units
 * position only ever needs picture 0 or 5. Past 995 the hundreds digit would
 * run beyond the ten pictures, so the row stops at 995. */
void drawRow(SDL_Surface *screen, int value, int top, const DigitSet &digits)
{
    if (value < 0)
        value = 0;
    if (value > ScorePanelMax)
        value = ScorePanelMax;

    const int shown[3] = { value / 100, value % 100 / 10, value % 10 == 5 ? 5 : 0 };
    for (int i = 0; i < 3; ++i)
        blitPicture(screen, digits.digit[shown[i]], ScorePanelLeft + i * DigitWidth, top);
}

} // namespace

void drawScorePanel(SDL_Surface *screen, const GameState &state, const DigitSet &digits)
{
    drawRow(screen, state.score, ScoreRowTop, digits);
    drawRow(screen, state.best, BestRowTop, digits);
}
