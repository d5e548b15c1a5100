// The animation list: world coordinates (sector heights, wall points) that
// move toward a goal a little every tick, each also drawn smoothly between
// ticks through the interpolation list while it moves.
#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"

int32_t setanimation(int32_t *animptr, int32_t thegoal, int32_t thevel, int32_t theacc)
{
    if (animatecnt >= MAXANIMATES) return -1;
    int32_t j = animatecnt;
    for (int32_t i = animatecnt - 1; i >= 0; i--)
        if (animateptr[i] == animptr) {
            j = i;
            break;
        }
    setinterpolation(animptr);
    animateptr[j] = animptr;
    animategoal[j] = thegoal;
    animatevel[j] = thevel;
    animateacc[j] = theacc;
    if (j == animatecnt) animatecnt++;
    return j;
}

int32_t getanimationgoal(const int32_t *animptr)
{
    for (int32_t i = animatecnt - 1; i >= 0; i--)
        if (animateptr[i] == animptr) return i;
    return -1;
}

void doanimations()
{
    for (int32_t i = animatecnt - 1; i >= 0; i--) {
        // The step is computed wide: a speed that has grown for a long way
        // (or a map's far-apart goal) must not wrap past the goal.
        const int64_t v = *animateptr[i];
        const int64_t step = 3 * (int64_t)animatevel[i];
        const int64_t goal = animategoal[i];
        int64_t n;
        if (v < goal)
            n = v + step < goal ? v + step : goal;
        else
            n = v - step > goal ? v - step : goal;
        animatevel[i] = wadd(animatevel[i], animateacc[i]);
        *animateptr[i] = (int32_t)n;
        soundanimating(animateptr[i]);
        if (n != goal) continue;
        stopinterpolation(animateptr[i]);
        soundplanestops(animateptr[i]);
        animatecnt--;
        if (i != animatecnt) {
            animateptr[i] = animateptr[animatecnt];
            animategoal[i] = animategoal[animatecnt];
            animatevel[i] = animatevel[animatecnt];
            animateacc[i] = animateacc[animatecnt];
        }
    }
}
