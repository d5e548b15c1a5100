// Level start: the sector tags into the effect lists. Every list stops
// taking entries at its capacity; a sector an effect cannot work with
// (a sliding sector with no neighbour, a revolving one with too many walls)
// is left out.
#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/game.h"

namespace {

// Each tagged sector is handed to the builder for its effect, which fills the next free slot with
// the map's resting coordinates, registers the coordinates to be interpolated and raises the count
// last. The counts and numinterpolations must be zero beforehand, as preparelevel leaves them. It
// also fixes startofdynamicinterpolations after the scan, so what is registered here lies below
// that mark.
struct box {
    int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
};

box sectorbox(int16_t s)
{
    // The box starts inside out, so the first wall point replaces all four sides. A sector without
    // walls would return it unchanged.
    box b;
    const sectortype &sec = sector[s];
    for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) {
        if (wall[w].x < b.x1) b.x1 = wall[w].x;
        if (wall[w].x > b.x2) b.x2 = wall[w].x;
        if (wall[w].y < b.y1) b.y1 = wall[w].y;
        if (wall[w].y > b.y2) b.y2 = wall[w].y;
    }
    return b;
}

// A wall's point and, through its portal, the same point seen from the
// other side.
void interpolatewall(int32_t w)
{
    setinterpolation(&wall[w].x);
    setinterpolation(&wall[w].y);
    const int16_t nw = wall[w].nextwall;
    if (nw >= 0) {
        setinterpolation(&wall[nw].x);
        setinterpolation(&wall[nw].y);
    }
}

void adddrag(int16_t i)
{
    if (dragsectorcnt >= MAXDRAGSECTORS) return;
    const sectortype &sec = sector[i];
    // Only the first wall is asked for the surrounding room: if that wall is solid the sector is
    // skipped, even when other walls are portals. Nothing has been registered by then.
    const int16_t n = wall[sec.wallptr].nextsector;
    if (n < 0) return;  // nothing to slide inside
    const int32_t k = dragsectorcnt;
    const box own = sectorbox(i);
    dragxdir[k] = dragydir[k] = 0;
    int32_t marker = -1;
    for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++)
        if (wall[w].lotag == 3) marker = w;
    if (marker >= 0) {
        const walltype &m = wall[marker];
        // The tagged wall's first point picks the starting direction: on the box's left edge it
        // gives x -16, on the right edge +16, and on a corner both axes get one. Without a tagged
        // wall both stay 0.
        if (m.x == own.x1) dragxdir[k] = -16;
        if (m.y == own.y1) dragydir[k] = -16;
        if (m.x == own.x2) dragxdir[k] = 16;
        if (m.y == own.y2) dragydir[k] = 16;
    }
    const box outer = sectorbox(n);
    setinterpolation(&sector[n].floorz);
    for (int32_t w = sector[n].wallptr; w < sector[n].wallptr + sector[n].wallnum; w++) interpolatewall(w);
    const walltype &first = wall[sec.wallptr];
    // The limits are for the sector's first wall point, not for its box. With the box at x 1024 to
    // 2048, the first point at 1024 and the room at 0 to 4096, they are 1024 + (0 - 1024) = 0 and
    // 1024 + (4096 - 2048) = 3072, where the right edge touches 4096.
    dragx1[k] = wadd(first.x, wsub(outer.x1, own.x1));
    dragy1[k] = wadd(first.y, wsub(outer.y1, own.y1));
    dragx2[k] = wadd(first.x, wsub(outer.x2, own.x2));
    dragy2[k] = wadd(first.y, wsub(outer.y2, own.y2));
    dragfloorz[k] = sec.floorz;
    dragsectorlist[k] = i;
    dragsectorcnt++;
}

// The wall p steps along point2 from w.
int32_t walkpoint2(int32_t w, int32_t steps)
{
    for (int32_t k = 0; k < steps; k++) w = wall[w].point2;
    return w;
}

void addswingdoors(int16_t i)
{
    const sectortype &sec = sector[i];
    for (int32_t j = sec.wallptr; j < sec.wallptr + sec.wallnum && swingcnt < MAXSWINGDOORS; j++) {
        if (wall[j].lotag != 4) continue;
        const int32_t k = swingcnt;
        // Four steps that end on the starting coordinates mean a closed loop of four walls, that
        // is, a door standing free.
        const int32_t round = walkpoint2(j, 4);
        if (wall[round].x == wall[j].x && wall[round].y == wall[j].y) {
            // A free-standing door of four walls turns about its own first point.
            for (int32_t m = 0; m < 5; m++) swingwall[k][m] = (int16_t)walkpoint2(j, m);
            swingangopen[k] = 1536;
            swingangopendir[k] = -1;
        } else {
            // An attached door is listed backwards from the end of the tagged wall. If walls 7 to
            // 11 follow one another and 10 is tagged, the entries are 11, 10, 9, 8, 7.
            swingwall[k][0] = wall[j].point2;
            swingwall[k][1] = (int16_t)j;
            for (int32_t m = 2; m < 5; m++) swingwall[k][m] = (int16_t)lastwall(swingwall[k][m - 1]);
            swingangopen[k] = 512;
            swingangopendir[k] = 1;
        }
        swingangclosed[k] = 0;
        // Only four resting points are kept; the fifth entry of swingwall has no saved position.
        for (int32_t m = 0; m < 4; m++) {
            swingx[k][m] = wall[swingwall[k][m]].x;
            swingy[k][m] = wall[swingwall[k][m]].y;
        }
        swingsector[k] = i;
        swingang[k] = 0;
        swinganginc[k] = 0;
        swingcnt++;
    }
}

void addrevolve(int16_t i)
{
    const sectortype &sec = sector[i];
    // The wall limit protects the per-wall arrays, and the zero test the division below.
    if (revolvecnt >= MAXREVOLVE || sec.wallnum <= 0 || sec.wallnum > MAXREVOLVEWALLS) return;
    const int32_t k = revolvecnt;
    int64_t sx = 0, sy = 0;
    for (int32_t m = 0; m < sec.wallnum; m++) {
        const int32_t w = sec.wallptr + m;
        sx += wall[w].x;
        sy += wall[w].y;
        revolvex[k][m] = wall[w].x;
        revolvey[k][m] = wall[w].y;
        interpolatewall(w);
    }
    // The pivot is the mean of the wall points, not the centre of the area: extra points along one
    // side pull it that way.
    revolvepivotx[k] = (int32_t)(sx / sec.wallnum);
    revolvepivoty[k] = (int32_t)(sy / sec.wallnum);
    revolvesector[k] = i;
    revolveang[k] = 0;
    revolvecnt++;
}

void addsubway(int16_t i)
{
    if (subwaytrackcnt >= MAXSUBWAYS) return;
    const int32_t k = subwaytrackcnt;
    const sectortype &sec = sector[i];
    const box b = sectorbox(i);
    subwaytracksector[k][0] = i;
    subwaynumsectors[k] = 1;
    subwaytrackx1[k] = b.x1;
    subwaytracky1[k] = b.y1;
    subwaytrackx2[k] = b.x2;
    subwaytracky2[k] = b.y2;
    // Strict comparisons keep the track's outermost walls out, so only points of the car within it
    // pass.
    auto inbox = [&](int32_t x, int32_t y) { return x > b.x1 && x < b.x2 && y > b.y1 && y < b.y2; };

    subwayx[k] = 0;
    subwaystopcnt[k] = 0;
    for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++) {
        if (wall[w].lotag != 5) continue;
        // A tagged point inside the box gives the car's reference x, the last one winning; one on
        // the edge marks a stop.
        if (inbox(wall[w].x, wall[w].y))
            subwayx[k] = wall[w].x;
        else if (subwaystopcnt[k] < MAXSUBWAYSTOPS)
            subwaystop[k][subwaystopcnt[k]++] = wall[w].x;
    }
    // Insertion sort, leaving the stops in ascending x.
    for (int32_t a = 1; a < subwaystopcnt[k]; a++)
        for (int32_t c = a; c > 0 && subwaystop[k][c - 1] > subwaystop[k][c]; c--) {
            const int32_t t = subwaystop[k][c];
            subwaystop[k][c] = subwaystop[k][c - 1];
            subwaystop[k][c - 1] = t;
        }
    subwaygoalstop[k] = 0;
    // Picks the stop nearest the car. The strict comparison leaves a tie with the lower x: a car
    // at 2048 between stops 1024 and 3072 gets 1024.
    for (int32_t a = 1; a < subwaystopcnt[k]; a++)
        if (klabs(wsub(subwaystop[k][a], subwayx[k])) < klabs(wsub(subwaystop[k][subwaygoalstop[k]], subwayx[k])))
            subwaygoalstop[k] = a;

    for (int32_t w = sec.wallptr; w < sec.wallptr + sec.wallnum; w++)
        if (inbox(wall[w].x, wall[w].y)) setinterpolation(&wall[w].x);

    for (int16_t j = 0; j < numsectors; j++) {
        if (j == i || subwaynumsectors[k] >= MAXSUBWAYSECTORS) continue;
        // One point is enough to tell whether a sector belongs to the car. Such sectors follow the
        // track itself, which holds entry 0.
        const walltype &first = wall[sector[j].wallptr];
        if (!inbox(first.x, first.y)) continue;
        subwaytracksector[k][subwaynumsectors[k]++] = j;
        if (sector[j].floorz != sec.floorz) {
            sector[j].ceilingstat |= SECTSTAT_ALIGN;
            sector[j].floorstat |= SECTSTAT_ALIGN;
        }
        for (int32_t w = sector[j].wallptr; w < sector[j].wallptr + sector[j].wallnum; w++)
            setinterpolation(&wall[w].x);
        for (int16_t s = headspritesect[j]; s >= 0; s = nextspritesect[s]) {
            // This sees the status from the map, because preparesprites changes it only later. The
            // range test guards the statrate index.
            const int16_t st = sprite[s].statnum;
            if (st >= 0 && st < NUMSTATRATES && statrate[st] < 0) setinterpolation(&sprite[s].x);
        }
    }
    subwayvel[k] = 64;
    subwaypausetime[k] = 720;
    subwaytrackcnt++;
}

// N comes from the array itself, so the limit follows its declaration; entries past it are
// dropped.
template <int32_t N>
void append(int16_t (&list)[N], int16_t &cnt, int16_t v)
{
    if (cnt < N) list[cnt++] = v;
}

}  // namespace

void scansectortags()
{
    for (int16_t i = 0; i < numsectors; i++) {
        switch (sector[i].lotag) {
        case 4: append(floorpanninglist, floorpanningcnt, i); break;
        case 10: append(warpsectorlist, warpsectorcnt, i); break;
        case 11: append(xpanningsectorlist, xpanningsectorcnt, i); break;
        case 12: adddrag(i); break;
        case 13: addswingdoors(i); break;
        case 14: addrevolve(i); break;
        case 15: addsubway(i); break;
        default: break;
        }
    }
    // Floor mirrors go by picture, not tag, so a sector can be listed here and also have an effect
    // above.
    for (int16_t i = 0; i < numsectors; i++)
        if (sector[i].floorpicnum == PIC_MIRRORFLOOR) append(floormirrorsector, floormirrorcnt, i);
}
