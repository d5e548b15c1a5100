// Handing the master role to the one player who asks for it (the M key).
// Every machine executes the same records, so all of them switch in the same
// tick; the deltas and the check rings then start afresh.
#include <cstdio>

#include "engine/pragmas.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

static input onemore(const input &r)
{
    input o;
    o.fvel = (int8_t)(uint8_t)((uint8_t)r.fvel + 1);
    o.svel = (int8_t)(uint8_t)((uint8_t)r.svel + 1);
    o.avel = (int8_t)(uint8_t)((uint8_t)r.avel + 1);
    o.bits = (uint16_t)(r.bits + 1);
    return o;
}

void checkmasterslaveswitch()
{
    if (option[4] == 0) return;

    int32_t asking = 0;
    int16_t j = -1;
    for (int16_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i])
        if (_sync[i].bits & 512) asking++, j = i;
    if (asking != 1 || j == connecthead) return;

    int16_t q = connecthead;
    int16_t i = connectpoint2[connecthead];
    while (i >= 0 && i < MAXPLAYERS && i != j) q = i, i = connectpoint2[i];
    if (i != j) return;
    connectpoint2[q] = connectpoint2[j];
    connectpoint2[j] = connecthead;
    connecthead = j;

    // Every base differs from its record, so the next messages carry every field.
    oloc = onemore(loc);
    for (int32_t p = 0; p < MAXPLAYERS; p++) osync[p] = onemore(ffsync[p]);

    syncvalhead = syncvaltail = othersyncvalhead = syncvaltottail = 0;
    totalclock.store(lockclock, std::memory_order_relaxed);
    ototalclock = lockclock;
    gotlastpacketclock = lockclock;

    int32_t n = 1;
    for (int16_t p = connecthead; p >= 0 && p < MAXPLAYERS && p != myconnectindex; p = connectpoint2[p]) n++;
    int32_t len = n == 1 ? snprintf((char *)getmessage, MESSAGESIZ, "Player 1 (Master)")
                         : snprintf((char *)getmessage, MESSAGESIZ, "Player %ld (Slave)", (long)n);
    getmessageleng = (uint8_t)(len < MESSAGESIZ ? len : MESSAGESIZ - 1);
    getmessagetimeoff = wadd(totalclock.load(std::memory_order_relaxed), 120);
}
