/* The rules' one source of chance. Every random value is a single draw,
 * rand() % divisor; the shell seeds rand() once at start-up and the rules
 * never reseed it, so a game replays exactly from its seed. */
#ifndef SWERVE_RANDOM_H
#define SWERVE_RANDOM_H

/* A value in 0..divisor-1: one raw draw reduced by % divisor. */
int randomBelow(int divisor);

/* Where the raw values come from: rand() unless a test scripts them.
 * Passing 0 restores rand(). */
typedef int (*RandomSource)();
void setRandomSource(RandomSource source);

#endif
