// The game's side of a network game at run time: taking every waiting
// message, and sending the own input at each sample, as a peer to every
// other player, as a slave to the master, or as the master to everyone
// (master and slaves as the master's stream has it, which may run ahead of
// the player list by a switch whose tick has not run yet).
#include <cstdlib>

#include "engine/pragmas.h"
#include "game/sync/syncmsg.h"
#include "platform/sdl_driver.h"

static int32_t nowclock() { return totalclock.load(std::memory_order_relaxed); }

void getpackets()
{
    if (option[OPT_NETWORK] == 0) return;
    static uint8_t packbuf[MAXGAMEMESSAGE + 5];
    int16_t other;
    int32_t n;
    takemastercount();
    while ((n = getpacket(&other, packbuf)) > 0) handlemessage(other, packbuf, n);

    // A slave that took no broadcast, or two, shifts its sampling a little
    // against the master's, so that the two do not stay in lock step at a
    // bad phase. Only the local clock moves: rand() here is fine.
    if (networkmode == 0 && myconnectindex != streammaster() && (takemastercount() & 1) == 0)
        ototalclock = (rand() & 1) ? wadd(ototalclock, 1) : wsub(ototalclock, 1);
}

void sendpeerinput()
{
    int16_t me = myconnectindex;
    uint8_t packbuf[2 + 7 + 255];  // type, lag, mask and fields, check bytes
    packbuf[0] = 17;
    int32_t j = 2 + putsampledelta(&packbuf[2]);
    baksync[movefifoend[me]][me] = loc;
    movefifoend[me] = (movefifoend[me] + 1) & (MOVEFIFOSIZ - 1);

    // Only the first two players of the list trade check bytes.
    int16_t second = connecthead >= 0 ? connectpoint2[connecthead] : -1;
    for (int16_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i]) {
        if (i == me) continue;
        packbuf[1] = (uint8_t)((movefifoend[me] - movefifoend[i]) & 255);
        int32_t k = j;
        if ((me == connecthead && i == second) || (i == connecthead && me == second)) k += putsyncvals(&packbuf[j]);
        sendpacket(i, packbuf, k);
    }
    gotlastpacketclock = nowclock();
}

void sendslaveinput()
{
    uint8_t packbuf[1 + 7];  // type, mask, six fields
    packbuf[0] = 1;
    int32_t j = 1 + putsampledelta(&packbuf[1]);
    sendpacket(streammaster(), packbuf, j);
}

void sendmasterinput()
{
    static uint8_t packbuf[MAXMASTERMESSAGE];
    int16_t next[MAXPLAYERS];
    int16_t head = streamorder(next);
    int32_t j = makemastermessage(packbuf);
    for (int16_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i])
        if (i != myconnectindex) sendpacket(i, packbuf, j);
    // A slot that hands the role on is this master's last: his samples
    // go to the new master from the next one on.
    if (takeswitch(ffsync, &head, next)) streamswitched(head);
}
