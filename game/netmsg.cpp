// Building and taking apart the delta-coded input messages. A receiver keeps
// every field not sent, so a delta must be taken whole or not at all: a
// message that promises more fields than it holds is dropped untouched.
#include "game/netmsg.h"

#include "platform/sdl_driver.h"

namespace {

// Walks the linked list of players; the upper bound also ends the walk at an index too big for the
// per-player arrays.
bool inplayerlist(int16_t p)
{
    for (int16_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i])
        if (i == p) return true;
    return false;
}

}  // namespace

// Byte 0 is kept free for the mask, known only at the end: if fvel alone changes to 18, the buffer
// holds 1, 18 and the result is 2. The caller must move base on itself.
int32_t putinputdelta(uint8_t *buf, const input &now, const input &base)
{
    int32_t j = 1;
    uint8_t mask = 0;
    if (now.fvel != base.fvel) buf[j++] = (uint8_t)now.fvel, mask |= 1;
    if (now.svel != base.svel) buf[j++] = (uint8_t)now.svel, mask |= 2;
    if (now.avel != base.avel) buf[j++] = (uint8_t)now.avel, mask |= 4;
    if ((now.bits & 255) != (base.bits & 255)) buf[j++] = (uint8_t)(now.bits & 255), mask |= 8;
    if ((now.bits >> 8) != (base.bits >> 8)) buf[j++] = (uint8_t)(now.bits >> 8), mask |= 16;
    buf[0] = mask;
    return j;
}

int32_t getinputdelta(const uint8_t *buf, int32_t n, input *rec)
{
    if (n < 1) return -1;
    uint8_t mask = buf[0];
    int32_t need = 1;
    // Each of the low five mask bits promises one byte, and the sum is checked before rec is
    // written: mask 9 needs 3 bytes in all.
    for (int32_t b = 0; b < 5; b++) need += (mask >> b) & 1;
    if (need > n) return -1;
    int32_t j = 1;
    if (mask & 1) rec->fvel = (int8_t)buf[j++];
    if (mask & 2) rec->svel = (int8_t)buf[j++];
    if (mask & 4) rec->avel = (int8_t)buf[j++];
    // Only the low half is replaced; the high half, which holds the weapon number, keeps its last
    // value.
    if (mask & 8) rec->bits = (uint16_t)((rec->bits & 0xff00) | buf[j++]);
    if (mask & 16) rec->bits = (uint16_t)((rec->bits & 0x00ff) | (buf[j++] << 8));
    return j;
}

// Two players share a byte, four bits each, rounded up: 3 players take 2 bytes.
int32_t masterflagbytes(int32_t players) { return (players + 1) >> 1; }

// Equal head and tail mean an empty ring. Moving the tail hands out each byte once, so the result
// must be sent.
int32_t putsyncvals(uint8_t *buf)
{
    int32_t j = 0;
    while (syncvaltail != syncvalhead) {
        buf[j++] = syncval[syncvaltail];
        syncvaltail = (syncvaltail + 1) & 255;
    }
    return j;
}

int32_t makemastermessage(uint8_t *buf)
{
    int32_t flags = masterflagbytes(numplayers);
    buf[0] = 0;
    // The masks are ORed in below, so these bytes must start at zero.
    for (int32_t i = 1; i <= flags; i++) buf[i] = 0;
    int32_t j = 1 + flags;
    int32_t k = 0;
    for (int16_t p = connecthead; p >= 0 && p < MAXPLAYERS; p = connectpoint2[p], k++) {
        if (k >= 2 * flags) break;  // more players in the list than numplayers says
        const input &now = ffsync[p];
        const input &was = osync[p];
        uint8_t mask = 0;
        if (now.fvel != was.fvel) buf[j++] = (uint8_t)now.fvel, mask |= 1;
        if (now.svel != was.svel) buf[j++] = (uint8_t)now.svel, mask |= 2;
        if (now.avel != was.avel) buf[j++] = (uint8_t)now.avel, mask |= 4;
        // With four flags per player only one is left for bits, so both its bytes travel together.
        if (now.bits != was.bits) {
            buf[j++] = (uint8_t)(now.bits & 255);
            buf[j++] = (uint8_t)(now.bits >> 8);
            mask |= 8;
        }
        // Even positions use the low half, odd ones the high half: for k = 3 and mask 5, buf[2]
        // gains 0x50.
        buf[1 + (k >> 1)] |= (uint8_t)(mask << ((k & 1) * 4));
        // The next delta is taken against what this message says, so a message once built has to
        // be sent.
        osync[p] = now;
    }
    return j + putsyncvals(&buf[j]);
}

int32_t readmastermessage(const uint8_t *m, int32_t n, input *rec)
{
    int32_t flags = masterflagbytes(numplayers);
    if (n < 1 + flags) return -1;
    // Decoded into a copy first: a short message changes nobody.
    input next[MAXPLAYERS];
    for (int32_t p = 0; p < MAXPLAYERS; p++) next[p] = rec[p];
    int32_t j = 1 + flags;
    int32_t k = 0;
    // The message carries no player numbers: fields are matched by list order, so the list and
    // numplayers must agree with the sender's.
    for (int16_t p = connecthead; p >= 0 && p < MAXPLAYERS; p = connectpoint2[p], k++) {
        if (k >= 2 * flags) break;
        uint8_t mask = (uint8_t)((m[1 + (k >> 1)] >> ((k & 1) * 4)) & 15);
        int32_t need = (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + ((mask >> 3) & 1) * 2;
        if (j + need > n) return -1;
        if (mask & 1) next[p].fvel = (int8_t)m[j++];
        if (mask & 2) next[p].svel = (int8_t)m[j++];
        if (mask & 4) next[p].avel = (int8_t)m[j++];
        if (mask & 8) {
            next[p].bits = (uint16_t)(m[j] | (m[j + 1] << 8));
            j += 2;
        }
    }
    for (int32_t p = 0; p < MAXPLAYERS; p++) rec[p] = next[p];
    return j;
}

void takesyncvals(const uint8_t *buf, int32_t n)
{
    for (int32_t i = 0; i < n; i++) {
        othersyncval[othersyncvalhead] = buf[i];
        othersyncvalhead = (othersyncvalhead + 1) & 255;
    }
    comparesyncvals();
}

void comparesyncvals()
{
    // syncvaltottail is the next position to compare and moves only while both rings have a byte
    // there. With nothing to compare, syncstat keeps its last value.
    if (syncvalhead == syncvaltottail || syncvaltottail == othersyncvalhead) return;
    syncstat = 0;
    do {
        // Equal bytes XOR to 0, so a single differing pair in the run leaves syncstat nonzero.
        syncstat |= (uint8_t)(othersyncval[syncvaltottail] ^ syncval[syncvaltottail]);
        syncvaltottail = (syncvaltottail + 1) & 255;
    } while (syncvaltottail != syncvalhead && syncvaltottail != othersyncvalhead);
}

// ---- handling one message -------------------------------------------------------

int32_t logoffsreceived = 0;
static int32_t mastermessagesthiscall = 0;

int32_t takemastercount()
{
    int32_t c = mastermessagesthiscall;
    mastermessagesthiscall = 0;
    return c;
}

static void fromtheplayer(int16_t s, int32_t lag)
{
    // The lag byte is signed: 254 is stored as -2.
    otherlag[s] = (int8_t)(uint8_t)lag;
    // The whole record is stored, so fields that were not sent repeat their last value.
    baksync[movefifoend[s]][s] = ffsync[s];
    movefifoend[s] = (movefifoend[s] + 1) & (MOVEFIFOSIZ - 1);
}

void handlemessage(int16_t s, const uint8_t *m, int32_t n)
{
    // Only the players of this game, never oneself, and only what a message
    // of its kind can hold.
    if (n < 1 || n > MAXGAMEMESSAGE || s < 0 || s >= MAXPLAYERS || s == myconnectindex || !inplayerlist(s))
        return;
    int32_t now = totalclock.load(std::memory_order_relaxed);
    switch (m[0]) {
    case 0: {  // the master's broadcast: only master/slave games have one
        if (networkmode != 0) return;
        int32_t j = readmastermessage(m, n, ffsync);
        if (j < 0) return;
        takesyncvals(&m[j], n - j);
        gotlastpacketclock = now;
        // Every listed player gets a slot, whether or not his fields changed, so these fifos
        // advance by one tick together.
        for (int16_t p = connecthead; p >= 0 && p < MAXPLAYERS; p = connectpoint2[p]) {
            baksync[movefifoend[p]][p] = ffsync[p];
            movefifoend[p] = (movefifoend[p] + 1) & (MOVEFIFOSIZ - 1);
        }
        mastermessagesthiscall++;
        return;
    }
    case 1:  // a slave's sample, for the master's next broadcast
        if (networkmode != 0 || myconnectindex != connecthead) return;
        // No fifo slot is added here: the sample waits in ffsync, and a short one leaves that as
        // it was.
        getinputdelta(&m[1], n - 1, &ffsync[s]);
        return;
    case 2: {  // chat
        int32_t len = n - 1 < MESSAGESIZ ? n - 1 : MESSAGESIZ;
        for (int32_t i = 0; i < len; i++) getmessage[i] = m[i + 1];
        if (len < MESSAGESIZ) getmessage[len] = 0;
        getmessageleng = (uint8_t)len;
        // Longer texts stay longer: 20 characters give 360 + 320 = 680 clock steps.
        getmessagetimeoff = now + 360 + 16 * len;
        return;
    }
    case 17: {  // a peer's sample
        // The shortest form is type, lag and an empty mask.
        if (networkmode != 1 || n < 3) return;
        int32_t j = getinputdelta(&m[2], n - 2, &ffsync[s]);
        if (j < 0) return;
        fromtheplayer(s, m[1]);
        takesyncvals(&m[2 + j], n - 2 - j);
        return;
    }
    case 255:  // a player leaves: so does everyone
        if (n != 2 || m[1] != s) return;
        logoffsreceived++;
        // Sets the Escape flag, which ends the loop in mainloop.
        keystatus[1] = 1;
        return;
    default:
        return;
    }
}
