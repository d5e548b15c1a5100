// A walk through the running level for a demo of it: player 0 goes from
// sector to sector through the portals he can pass, one tick at a time.
#pragma once
#include <cstdint>

#include "engine/engine.h"

struct demowalkresult {
    int32_t ticks;           // ticks run
    int32_t sectorsvisited;  // sectors player 0 stood in (or was carried off from)
    int32_t givenup;         // sectors no way was found into
    uint8_t visited[MAXSECTORS];
};

// Runs the walk through the move fifo, as live input would arrive, from the
// level as it stands (at its start for a demo), until every sector a way
// leads to was reached or maxticks ticks have run. The same level gives the
// same walk, tick for tick, on every host.
demowalkresult demowalk(int32_t maxticks);
