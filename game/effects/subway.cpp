// Subway trains: the train sectors of a track run in x from stop to stop,
// speeding up to 256 units a tick and braking near the stop, pause there
// (using their tag group twice, to open and close station doors) and go on
// to the next stop, turning back at either end of the line.
#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"

namespace {

bool inbox(int32_t i, int32_t x, int32_t y)
{
    return x > subwaytrackx1[i] && x < subwaytrackx2[i] && y > subwaytracky1[i] && y < subwaytracky2[i];
}

void movetrain(int32_t i, int32_t v)
{
    const int16_t track = subwaytracksector[i][0];
    const sectortype &ts = sector[track];
    for (int32_t w = ts.wallptr; w < ts.wallptr + ts.wallnum; w++)
        if (inbox(i, wall[w].x, wall[w].y)) wall[w].x = wadd(wall[w].x, v);

    for (int32_t j = 1; j < subwaynumsectors[i]; j++) {
        const int16_t s = subwaytracksector[i][j];
        const sectortype &sec = sector[s];
        for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) wall[w].x = wadd(wall[w].x, v);
        for (int16_t k = headspritesect[s]; k >= 0; k = nextspritesect[k]) sprite[k].x = wadd(sprite[k].x, v);
    }

    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        const int16_t s = cursectnum[p];
        if (s == track || s < 0 || s >= numsectors || sector[s].floorz == ts.floorz) continue;
        if (!inbox(i, posx[p], posy[p])) continue;
        posx[p] = wadd(posx[p], v);
        if (p == myconnectindex) myx = wadd(myx, v);
        if (playersprite[p] >= 0) setsprite(playersprite[p], posx[p], posy[p], wadd(posz[p], 8192));
    }
    subwayx[i] = wadd(subwayx[i], v);
}

// The speed toward the goal stop d away: full speed far off, braking in
// the last 4096 units, never turning round by itself.
int32_t newspeed(int32_t v, int32_t d)
{
    int32_t n = v;
    if (d > 4096) {
        if (n < 256) n++;
    } else if (d > 0) {
        n = (d >> 4) + 1;
    } else if (d >= -4096 && d < 0) {
        n = (d >> 4) - 1;
    } else if (d < -4096) {
        if (n > -256) n--;
    }
    if (v < 0 && n >= 0) n = -1;
    if (v > 0 && n <= 0) n = 1;
    return n;
}

void waitatstop(int32_t i)
{
    const int16_t track = subwaytracksector[i][0];
    if (subwaypausetime[i] == 720 || (subwaypausetime[i] >= 120 && subwaypausetime[i] <= 122))
        activatehitag(sector[track].hitag);
    subwaypausetime[i] -= 3;
    if (subwaypausetime[i] >= 0) return;
    subwaypausetime[i] = 720;
    // A line of one stop has nowhere to go: the goal stays on it.
    const int32_t last = subwaystopcnt[i] - 1;
    if (subwayvel[i] < 0) {
        if (--subwaygoalstop[i] < 0) {
            subwaygoalstop[i] = last >= 1 ? 1 : 0;
            subwayvel[i] = 1;
        }
    } else if (subwayvel[i] > 0) {
        if (++subwaygoalstop[i] > last) {
            subwaygoalstop[i] = last >= 1 ? last - 1 : 0;
            subwayvel[i] = -1;
        }
    }
}

}  // namespace

void tagsubways()
{
    for (int32_t i = 0; i < subwaytrackcnt; i++) {
        if (subwaystopcnt[i] <= 0) continue;  // a track without stops never runs
        const int32_t v = subwayvel[i];
        if (v > 2 || v < -2) movetrain(i, v);
        if (v > 2 || v < -2)
            soundloop("subway.wav", 256, &subwayx[i], &wall[sector[subwaytracksector[i][0]].wallptr].y, &subwayx[i]);
        const int32_t d = wsub(subwaystop[i][subwaygoalstop[i]], subwayx[i]);
        subwayvel[i] = newspeed(v, d);
        if (subwayvel[i] >= -2 && subwayvel[i] <= 2 && d > -2048 && d < 2048) waitatstop(i);
    }
}
