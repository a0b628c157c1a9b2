/*
 * Each draw passes through one replaceable function pointer and is counted, skipped ones included,
 * so seed and count together mark a place in the sequence.
 */
#include "random.h"

#include <stdlib.h>

static int standardRand() { return rand(); }

static RandomSource currentSource = standardRand;
static unsigned seedGiven = 0;
static unsigned long drawsSinceSeed = 0;

int randomBelow(int divisor)
{
    ++drawsSinceSeed;
    return currentSource() % divisor;
}

void seedRandomDraws(unsigned seed)
{
    // The current source stays in place; srand acts on rand() alone.
    srand(seed);
    seedGiven = seed;
    drawsSinceSeed = 0;
}

unsigned randomSeed() { return seedGiven; }

unsigned long randomDrawsSoFar() { return drawsSinceSeed; }

void skipRandomDraws(unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        currentSource();
    drawsSinceSeed += count;
}

void setRandomSource(RandomSource source) { currentSource = source ? source : standardRand; }
