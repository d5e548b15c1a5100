// Swinging doors: walls that turn about a hinge point, 12 angle units a
// tick, between the closed angle and the open one, and turn back instead of
// passing through a player in their way.
#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"

namespace {

// The moving walls' points (swingwall[1..3]) around the hinge at angle a.
void placedoor(int32_t i)
{
    for (int32_t k = 1; k <= 3; k++) {
        walltype &w = wall[swingwall[i][k]];
        rotatepoint(swingx[i][0], swingy[i][0], swingx[i][k], swingy[i][k], swingang[i], &w.x, &w.y);
    }
}

void interpolatedoor(int32_t i, bool on)
{
    for (int32_t k = 1; k <= 3; k++) {
        walltype &w = wall[swingwall[i][k]];
        if (on) {
            setinterpolation(&w.x);
            setinterpolation(&w.y);
        } else {
            stopinterpolation(&w.x);
            stopinterpolation(&w.y);
        }
    }
}

// One step back out of a player's way. False once the door rests.
bool stepback(int32_t i, int16_t oldang, bool first)
{
    if (first) {
        swinganginc[i] = (int16_t)-swinganginc[i];
        swingang[i] = oldang;
    } else {
        swingang[i] = (int16_t)((swingang[i] - swinganginc[i]) & 2047);
    }
    placedoor(i);
    if (swingang[i] == swingangclosed[i]) {
        wsayfollow("door_stop.wav", 4096, 256, &swingx[i][0], &swingy[i][0], 0);
        swinganginc[i] = 0;
        return false;
    }
    if (swingang[i] == swingangopen[i]) {
        swinganginc[i] = 0;
        return false;
    }
    return true;
}

// A player in the door's sector or next to it whom the door walls touch
// makes the door turn back.
void keepclear(int32_t i, int16_t oldang)
{
    for (int16_t p = connecthead; p >= 0 && swinganginc[i] != 0; p = connectpoint2[p]) {
        const int16_t s = cursectnum[p];
        if (s < 0 || s >= numsectors) continue;
        if (s != swingsector[i] && !testneighborsectors(s, swingsector[i])) continue;
        const int32_t khi = swingangopendir[i] > 0 ? 4 : 3;
        int32_t attempts = 0;
        bool moving = true;
        for (int32_t k = khi; k >= khi - 3 && moving; k--)
            while (attempts < 256 && clipinsidebox(posx[p], posy[p], swingwall[i][k], 128) != 0) {
                moving = stepback(i, oldang, attempts == 0);
                attempts++;
                if (!moving) break;
            }
    }
}

}  // namespace

void operateswingdoor(int16_t dasector)
{
    for (int32_t i = 0; i < swingcnt; i++) {
        if (swingsector[i] != dasector) continue;
        if (swinganginc[i] != 0) {
            swinganginc[i] = (int16_t)-swinganginc[i];
        } else if (swingang[i] == swingangclosed[i]) {
            swinganginc[i] = swingangopendir[i];
            wsayfollow("door_swing.wav", 4096, 256, &swingx[i][0], &swingy[i][0], 0);
        } else {
            swinganginc[i] = (int16_t)-swingangopendir[i];
        }
        interpolatedoor(i, true);
    }
}

void tagswingdoors()
{
    for (int32_t i = 0; i < swingcnt; i++) {
        if (swinganginc[i] != 0) {
            const int16_t oldang = swingang[i];
            for (int32_t j = 0; j < 12 && swinganginc[i] != 0; j++) {
                swingang[i] = (int16_t)((swingang[i] + swinganginc[i]) & 2047);
                if (swingang[i] == swingangclosed[i]) {
                    wsayfollow("door_stop.wav", 4096, 256, &swingx[i][0], &swingy[i][0], 0);
                    swinganginc[i] = 0;
                }
                if (swingang[i] == swingangopen[i]) swinganginc[i] = 0;
            }
            placedoor(i);
            if (swinganginc[i] != 0) keepclear(i, oldang);
        }
        if (swinganginc[i] == 0) interpolatedoor(i, false);
    }
}
