#include "shell/buttons.h"

bool isDirectionButton(int button) { return button >= 0 && button <= LastDirectionButton; }

bool isPauseButton(int button) { return button == ButtonPause || button == ButtonPadStart; }

bool startsNextGame(const ButtonChange &change)
{
    return change.button == ButtonNextGame || (change.button == ButtonPadStart && change.pressed);
}
