// Preloaded into the game so that every random draw is 0: the player, the
// target and the first enemy all start in the playfield's top-left corner,
// so every game ends in its first frame and the game-over screen comes at
// once, each time the next game is started.
extern "C" int rand() { return 0; }
