// The scripted game behind the cross-host hash: the default board with
// several players on one machine, each driven by his own stream of inputs.
#include "tests/game/hashgame.h"

#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "game/actors/actors.h"
#include "game/effects/effects.h"
#include "game/episode/episode.h"
#include "game/game.h"
#include "game/save/statehash.h"

namespace {

// One player's script: stretches of one input each, their length and
// contents drawn from a small generator of his own.
struct script {
    uint32_t seed;
    int32_t left;
    input in;

    int32_t next(int32_t n)
    {
        seed = seed * 1103515245u + 12345u;
        return (int32_t)((seed >> 8) % (uint32_t)n);
    }
    input step()
    {
        if (left-- <= 0) {
            left = 8 + next(60);
            in.fvel = (int8_t)(next(4) ? 100 : -next(100));
            in.svel = (int8_t)(next(3) ? 0 : next(200) - 100);
            in.avel = (int8_t)(next(2) ? 0 : next(120) - 60);
            // Running, jump, crouch, use, fire, and a weapon from all five.
            in.bits = (uint16_t)((next(2) ? 256 : 0) | (next(6) ? 0 : 1) | (next(8) ? 0 : 2) | (next(6) ? 0 : 1024) |
                                 (next(3) ? 0 : 2048) | (next(5) << 13));
        }
        // Firing is a fresh press now and then, so the one-shot weapons fire.
        input now = in;
        if ((left & 7) == 0) now.bits = (uint16_t)(now.bits & ~2048);
        return now;
    }
};

// Where the players after the first one start: beside the courtyard's monster,
// in the drag room, on the subway's west platform, then the hall again.
struct place {
    int32_t x, y;
    int16_t ang;
};
constexpr place places[] = {
    {5376, 2048, 0},
    {10368, 2304, 0},
    {1536, 4864, 0},
    {1920, 2048, 1024},
};

void spread(int32_t players)
{
    numplayers = (int16_t)players;
    connecthead = 0;
    myconnectindex = 0;
    for (int16_t p = 0; p < players; p++) connectpoint2[p] = (int16_t)(p + 1 < players ? p + 1 : -1);
    for (int16_t p = 1; p < players; p++) {
        const place &at = places[(p - 1) % (int32_t)(sizeof places / sizeof places[0])];
        int16_t s = cursectnum[0];
        updatesector(at.x, at.y, &s);
        if (s < 0) continue;  // stays at the start
        posx[p] = oposx[p] = at.x;
        posy[p] = oposy[p] = at.y;
        posz[p] = oposz[p] = getflorzofslope(s, at.x, at.y) - 8192;
        ang[p] = oang[p] = at.ang;
        cursectnum[p] = ocursectnum[p] = s;
    }
    for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
        // What the board's preparation leaves as the last game had it.
        oflags[p] = 0;
        hvel[p] = 0;
        initplayersprite(p);
        numbombs[p] = nummissiles[p] = numgrabbers[p] = 40;
    }
}

}  // namespace

uint32_t hashgame(int32_t ticks, uint32_t seed, int32_t players, hashgameseen *seen)
{
    static char board[] = "cinderholt.map";
    prepareboard(board);
    nummoves = 0;
    spread(players);
    // The default board follows itself in the episode: a player who finds
    // its exit starts it afresh for everybody, and the game goes on.
    episodecnt = MAXEPISODEBOARDS;
    for (int32_t k = 0; k < episodecnt; k++) snprintf(episodeboards[k], sizeof episodeboards[k], "%s", board);
    episodeplace = 0;

    script scripts[MAXPLAYERS];
    for (int32_t p = 0; p < players; p++) scripts[p] = script{seed + 7919u * (uint32_t)p, 0, input{}};

    hashgameseen s;
    memset(&s, 0, sizeof s);
    const int16_t swing0 = swingcnt > 0 ? swingang[0] : 0;
    const int16_t revolve0 = revolvecnt > 0 ? revolveang[0] : 0;
    const int32_t subway0 = subwaytrackcnt > 0 ? subwayx[0] : 0;
    // A dragged sector's walls move; its bounds stay.
    const int32_t dragwall = dragsectorcnt > 0 ? sector[dragsectorlist[0]].wallptr : -1;
    const int32_t drag0 = dragwall >= 0 ? wall[dragwall].x : 0;

    int16_t olddeaths[MAXPLAYERS] = {};
    for (int32_t t = 0; t < ticks; t++) {
        for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) ffsync[p] = scripts[p].step();
        movethings();
        domovethings();
        // Deaths count from 0 again on every board.
        for (int16_t p = connecthead; p >= 0; p = connectpoint2[p]) {
            if (deaths[p] > olddeaths[p]) s.deaths += deaths[p] - olddeaths[p];
            olddeaths[p] = deaths[p];
        }
        if (boardstate != BOARD_PLAYING) s.figures = true;

        for (int32_t st = 0; st < MAXSTATUS && st < 16; st++) {
            int32_t n = 0;
            for (int16_t i = headspritestat[st]; i >= 0; i = nextspritestat[i]) n++;
            if (n > s.maxstat[st]) s.maxstat[st] = n;
        }
        if (animatecnt > s.maxanimations) s.maxanimations = animatecnt;
        s.swung |= swingcnt > 0 && swingang[0] != swing0;
        s.revolved |= revolvecnt > 0 && revolveang[0] != revolve0;
        s.rode |= subwaytrackcnt > 0 && subwayx[0] != subway0;
        s.dragged |= dragwall >= 0 && wall[dragwall].x != drag0;
    }
    s.boards = episodeplace + 1;
    if (seen != nullptr) *seen = s;
    return gamestatehash();
}
