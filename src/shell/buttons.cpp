/*
 * Picks out the button changes that start another game after a game over.
 */
#include "shell/buttons.h"

bool startsNextGame(const ButtonChange &change)
{
    return change.button == ButtonNextGame || (change.button == ButtonPadStart && change.pressed);
}
