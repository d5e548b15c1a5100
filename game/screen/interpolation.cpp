// Frame interpolation of world coordinates that move between ticks (sector
// heights, wall points, panning): each frame draws them part of the way
// from their previous tick's value to their current one, and puts the true
// values back afterwards.
#include "engine/pragmas.h"
#include "game/game.h"

int32_t *curipos[MAXINTERPOLATIONS];
int32_t oldipos[MAXINTERPOLATIONS], bakipos[MAXINTERPOLATIONS];
int32_t numinterpolations, startofdynamicinterpolations;

void setinterpolation(int32_t *posptr)
{
    if (numinterpolations >= MAXINTERPOLATIONS) return;
    for (int32_t i = numinterpolations - 1; i >= 0; i--)
        if (curipos[i] == posptr) return;
    curipos[numinterpolations] = posptr;
    oldipos[numinterpolations] = *posptr;
    numinterpolations++;
}

void stopinterpolation(int32_t *posptr)
{
    for (int32_t i = numinterpolations - 1; i >= startofdynamicinterpolations; i--) {
        if (curipos[i] != posptr) continue;
        numinterpolations--;
        oldipos[i] = oldipos[numinterpolations];
        bakipos[i] = bakipos[numinterpolations];
        curipos[i] = curipos[numinterpolations];
    }
}

void updateinterpolations()
{
    for (int32_t i = numinterpolations - 1; i >= 0; i--) oldipos[i] = *curipos[i];
}

void dointerpolations(int32_t smoothratio)
{
    // Neighbouring entries often move alike (the points of one door), so
    // the product of the previous entry is reused when the step is the same.
    int32_t odelta = 0, ndelta = 0;
    for (int32_t i = numinterpolations - 1; i >= 0; i--) {
        bakipos[i] = *curipos[i];
        const int32_t d = (int32_t)((uint32_t)*curipos[i] - (uint32_t)oldipos[i]);
        if (i == numinterpolations - 1 || d != odelta) ndelta = mulscale16(d, smoothratio);
        odelta = d;
        *curipos[i] = (int32_t)((uint32_t)oldipos[i] + (uint32_t)ndelta);
    }
}

void restoreinterpolations()
{
    for (int32_t i = numinterpolations - 1; i >= 0; i--) *curipos[i] = bakipos[i];
}
