// Handing the master role to the one player who asks for it (the M key).
//
// Two things change, each at one agreed point. The game's player order (the
// connection list every player loop follows) changes at the end of the tick
// whose records ask for it: every machine executes the same records, so all
// of them switch in the same tick. The master's stream of broadcasts changes
// hands at the slot itself: the slot that asks is the old master's last, and
// every machine (the old master when he puts it into his fifo, everyone else
// when his broadcast of it arrives) from then on takes slots from the new
// master only, in the new order, sends its samples there, and counts the new
// master's check bytes afresh. A machine may take that slot well before its
// tick runs (frames slower than a tick), so the stream's order is the
// game's list with the switches of the slots taken but not yet executed.
#include <cstdio>

#include "engine/pragmas.h"
#include "game/game.h"
#include "game/sync/syncmsg.h"
#include "platform/sdl_driver.h"

bool takeswitch(const input *rec, int16_t *head, int16_t *next)
{
    int32_t asking = 0;
    int16_t j = -1;
    for (int16_t i = *head; i >= 0 && i < MAXPLAYERS; i = next[i])
        if (rec[i].bits & 512) asking++, j = i;
    if (asking != 1 || j == *head) return false;

    int16_t q = *head;
    int16_t i = next[*head];
    while (i >= 0 && i < MAXPLAYERS && i != j) q = i, i = next[i];
    if (i != j) return false;
    next[q] = next[j];
    next[j] = *head;
    *head = j;
    return true;
}

int16_t streamorder(int16_t next[MAXPLAYERS])
{
    for (int32_t p = 0; p < MAXPLAYERS; p++) next[p] = connectpoint2[p];
    int16_t head = connecthead;
    const int16_t me = myconnectindex;
    if (option[OPT_NETWORK] == 0 || networkmode != 0 || me < 0 || me >= MAXPLAYERS) return head;
    // First the slot of the tick that ran last: inside that tick (a sample
    // taken from the drawing it does) its switch is still to come, and once
    // the list has taken it, taking it again changes nothing. Then the slots
    // whose ticks are still to run.
    takeswitch(_sync, &head, next);
    for (int32_t s = movefifoplc; s != movefifoend[me]; s = (s + 1) & (MOVEFIFOSIZ - 1))
        takeswitch(baksync[s], &head, next);
    return head;
}

int16_t streammaster()
{
    int16_t next[MAXPLAYERS];
    return streamorder(next);
}

void streamswitched(int16_t newhead)
{
    // The new master's first broadcast carries every field of every player,
    // a slave's first sample to him every field of its own.
    sendeveryfieldnext();
    if (newhead == myconnectindex) dropheldbroadcasts();
    // The new master's check bytes count from his first tick after the
    // switch slot, as the own ring will once that slot's tick has run.
    othersyncvalhead = 0;
}

void checkmasterslaveswitch()
{
    if (option[OPT_NETWORK] == 0) return;
    if (!takeswitch(_sync, &connecthead, connectpoint2)) return;

    // Every base differs from its record, and the next messages carry every field.
    oloc = onemore(loc);
    for (int32_t p = 0; p < MAXPLAYERS; p++) osync[p] = onemore(ffsync[p]);
    sendeveryfieldnext();

    // The own check ring starts again with the next tick. In a master game
    // the ring of the master's bytes started with his stream (streamswitched).
    syncvalhead = syncvaltail = syncvaltottail = 0;
    if (networkmode != 0) othersyncvalhead = 0;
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
