// The walk heads, sector by sector, for the nearest sector it has not yet
// stood in: a breadth-first search over the portals that do not block
// walking finds the way, and the player turns toward the next portal on it
// and runs through, aiming a little past its middle. A portal he cannot get
// through in time is left out of later searches, and a sector no way leads
// to any more is given up. Standing still against something, he uses it
// (doors, switches) and jumps now and then. A warp pad or a respawn moves
// him elsewhere: the next search starts from where he is.
#include "game/demowalk.h"

#include <cstdlib>
#include <initializer_list>

#include "engine/engine.h"
#include "engine/pragmas.h"
#include "engine/worldflags.h"
#include "game/game.h"

namespace {

constexpr int32_t PASTPORTAL = 96;    // how far past a portal's middle he aims
constexpr int32_t LEGTICKS = 250;     // ticks for one portal before it is left out
constexpr int32_t STALLTICKS = 24;    // the span over which standing still is judged
constexpr int32_t STALLDIST = 96;     // moved less than this over that span: stalled
constexpr int32_t STALLGIVEUP = 160;  // stalled this long: the portal is left out
// While stalled: use at once and again here, crouch from, jump from.
constexpr int32_t USEAGAIN = 90, CROUCHFROM = 30, JUMPFROM = 110;
constexpr int32_t RETRIES = 2;      // times the left-out portals are tried again
constexpr int32_t JUMPED = 1024;    // moved further in one tick: warped or respawned
constexpr int32_t STEPUP = 2048;    // a higher floor beyond a portal takes a jump
constexpr int32_t GOALTICKS = 900;  // ticks for one sector before it is given up

uint8_t visited[MAXSECTORS], givenup[MAXSECTORS];
uint8_t failed[MAXWALLS];  // portals left out of the searches
int16_t queue[MAXSECTORS];
int32_t via[MAXSECTORS];  // the wall a search reached each sector through

bool passable(int32_t w, bool climbonly)
{
    const int16_t n = wall[w].nextsector;
    if (n < 0 || n >= numsectors || (wall[w].cstat & CSTAT_WALL_BLOCK) || failed[w]) return false;
    if (!climbonly) return true;
    // The floor beyond, at the portal's middle, no higher than a step.
    const walltype &a = wall[w], &b = wall[a.point2];
    const int32_t mx = a.x + (b.x - a.x) / 2, my = a.y + (b.y - a.y) / 2;
    int16_t s = wall[a.nextwall].nextsector;
    return getflorzofslope(s, mx, my) - getflorzofslope(n, mx, my) <= STEPUP;
}

// The first portal on the way from here to the nearest sector not yet
// stood in; -1 when no way leads to one. The goal's sector in *goal.
// climbonly: only ways without a floor too high to step onto.
int32_t nextportal(int16_t here, int16_t *goal, bool climbonly)
{
    for (int32_t s = 0; s < numsectors; s++) via[s] = -2;
    int32_t head = 0, tail = 0;
    queue[tail++] = here;
    via[here] = -1;
    while (head < tail) {
        const int16_t s = queue[head++];
        if (s != here && !visited[s] && !givenup[s]) {
            *goal = s;
            // Back along the way to the portal that leaves here.
            int16_t t = s;
            while (true) {
                const int32_t w = via[t];
                const int16_t from = wall[w].nextsector;
                if (from == here) return wall[w].nextwall;
                t = from;
            }
        }
        const int32_t end = sector[s].wallptr + sector[s].wallnum;
        for (int32_t w = sector[s].wallptr; w < end; w++) {
            if (!passable(w, climbonly)) continue;
            const int16_t n = wall[w].nextsector;
            if (via[n] != -2 || wall[w].nextwall < 0) continue;
            via[n] = wall[w].nextwall;  // the wall on n's side, which leads back
            queue[tail++] = n;
        }
    }
    return -1;
}

// A little past the portal's middle, inside the sector beyond it.
void aimpoint(int32_t w, int32_t *x, int32_t *y)
{
    const walltype &a = wall[w], &b = wall[a.point2];
    const int32_t mx = a.x + (b.x - a.x) / 2, my = a.y + (b.y - a.y) / 2;
    const int32_t len = ksqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    *x = mx, *y = my;
    if (len == 0) return;
    const int32_t nx = -(b.y - a.y) * PASTPORTAL / len, ny = (b.x - a.x) * PASTPORTAL / len;
    for (int32_t sign : {1, -1})
        if (inside(mx + sign * nx, my + sign * ny, a.nextsector) == 1) {
            *x = mx + sign * nx, *y = my + sign * ny;
            return;
        }
}

int32_t clamp127(int32_t v) { return v > 127 ? 127 : (v < -127 ? -127 : v); }

}  // namespace

demowalkresult demowalk(int32_t maxticks)
{
    demowalkresult r{};
    for (int32_t s = 0; s < MAXSECTORS; s++) visited[s] = givenup[s] = 0;
    for (int32_t w = 0; w < MAXWALLS; w++) failed[w] = 0;

    int32_t trailx[STALLTICKS], traily[STALLTICKS];
    for (int32_t i = 0; i < STALLTICKS; i++) trailx[i] = posx[0], traily[i] = posy[0];
    int32_t portal = -1, spent = 0, stalled = 0, goalspent = 0, retries = 0;
    int16_t goal = -1, lastsect = -1;
    int32_t lastx = posx[0], lasty = posy[0];

    while (r.ticks < maxticks) {
        const int16_t here = cursectnum[0];
        const bool jumped = abs(posx[0] - lastx) + abs(posy[0] - lasty) > JUMPED;
        // Moved away at once: he did reach the sector he was running into.
        if (jumped && portal >= 0) visited[wall[portal].nextsector] = 1;
        lastx = posx[0], lasty = posy[0];
        if (here >= 0 && here < numsectors && !visited[here]) visited[here] = 1;

        if (health[0] > 0 && here >= 0 && here < numsectors && (here != lastsect || portal < 0 || jumped)) {
            const int16_t oldgoal = goal;
            portal = nextportal(here, &goal, true);
            if (portal < 0) portal = nextportal(here, &goal, false);
            // Cut off: a door may have opened since, try the portals again.
            if (portal < 0 && retries < RETRIES) {
                retries++;
                for (int32_t w = 0; w < MAXWALLS; w++) failed[w] = 0;
                portal = nextportal(here, &goal, false);
            }
            if (goal != oldgoal) goalspent = 0;
            spent = stalled = 0;
            if (portal < 0) break;  // nothing more to reach
        }
        lastsect = here;

        input in{};
        if (portal >= 0 && health[0] > 0) {
            int32_t ax, ay;
            aimpoint(portal, &ax, &ay);
            const int32_t want = getangle(ax - posx[0], ay - posy[0]);
            const int32_t diff = ((want - ang[0] + 1024) & 2047) - 1024;
            const int32_t turn = abs(diff);
            in.avel = (int8_t)clamp127(diff * 4);  // running, a tick turns by avel / 4
            in.fvel = (int8_t)(turn < 192 ? 127 : (turn < 384 ? 32 : 0));
            in.bits = RUNBIT;

            const int32_t slot = r.ticks % STALLTICKS;
            const int64_t mx = posx[0] - trailx[slot], my = posy[0] - traily[slot];
            const bool still = spent >= STALLTICKS && mx * mx + my * my < (int64_t)STALLDIST * STALLDIST;
            stalled = still ? stalled + 1 : 0;
            // Against something: use it once (a door opens; pressed again
            // it would close), then crouch under a low ceiling, then jump
            // onto a higher floor.
            if (stalled == 1 || stalled == USEAGAIN) in.bits |= USEBIT;
            if (stalled >= CROUCHFROM && stalled < JUMPFROM) in.bits |= CROUCHBIT;
            if (stalled >= JUMPFROM && stalled % 16 == 0) in.bits |= JUMPBIT;
            if (goalspent > GOALTICKS) {
                givenup[goal] = 1;
                portal = -1;
            } else if (spent > LEGTICKS || stalled > STALLGIVEUP) {
                failed[portal] = 1;
                if (wall[portal].nextwall >= 0) failed[wall[portal].nextwall] = 1;
                portal = -1;
            }
        }
        trailx[r.ticks % STALLTICKS] = posx[0], traily[r.ticks % STALLTICKS] = posy[0];

        ffsync[0] = in;
        movethings();
        domovethings();
        r.ticks++;
        spent++;
        goalspent++;
    }
    for (int32_t s = 0; s < numsectors; s++) {
        r.sectorsvisited += visited[s];
        r.visited[s] = visited[s];
        r.givenup += givenup[s];
    }
    return r;
}
