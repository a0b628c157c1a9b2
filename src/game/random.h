/* The rules' one source of chance. Every random value is a single draw,
 * rand() % divisor; the shell seeds rand() once at start-up and the rules
 * never reseed it, so a game replays exactly from the run's seed and the
 * number of draws made before it. */
#ifndef SWERVE_RANDOM_H
#define SWERVE_RANDOM_H

/* A value in 0..divisor-1: one raw draw reduced by % divisor. */
int randomBelow(int divisor);

/* Seeds rand() (srand) and starts counting draws from 0. */
void seedRandomDraws(unsigned seed);

/* The seed given last, and the draws made since: where a game's chance
 * begins. */
unsigned randomSeed();
unsigned long randomDrawsSoFar();

/* Makes count raw draws and throws them away: the state a replayed game
 * starts from, reached as the recorded run reached it. */
void skipRandomDraws(unsigned long count);

/* Where the raw values come from: rand() unless a test scripts them.
 * Passing 0 restores rand(). */
typedef int (*RandomSource)();
void setRandomSource(RandomSource source);

#endif
