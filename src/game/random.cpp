/*
 * Random draws go through a replaceable function pointer; a negative raw value would give a
 * negative result.
 */
#include "random.h"

#include <stdlib.h>

static int standardRand() { return rand(); }

static RandomSource currentSource = standardRand;

int randomBelow(int divisor) { return currentSource() % divisor; }

void setRandomSource(RandomSource source) { currentSource = source ? source : standardRand; }
