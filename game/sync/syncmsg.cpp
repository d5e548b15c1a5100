// Building and taking apart the delta-coded input messages. A receiver keeps
// every field not sent, so a delta must be taken whole or not at all: a
// message that promises more fields than it holds is dropped untouched.
// Broadcasts are taken only from the master whose stream this machine
// follows; a new master's that come before the old one's last slot wait.
#include "game/sync/syncmsg.h"

#include "platform/sdl_driver.h"

namespace {

bool inplayerlist(int16_t p)
{
    for (int16_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i])
        if (i == p) return true;
    return false;
}

}  // namespace

int32_t putinputdelta(uint8_t *buf, const input &now, const input &base)
{
    int32_t j = 1;
    uint8_t mask = 0;
    if (now.fvel != base.fvel) buf[j++] = (uint8_t)now.fvel, mask |= 1;
    if (now.svel != base.svel) buf[j++] = (uint8_t)now.svel, mask |= 2;
    if (now.avel != base.avel) buf[j++] = (uint8_t)now.avel, mask |= 4;
    if ((now.bits & 255) != (base.bits & 255)) buf[j++] = (uint8_t)(now.bits & 255), mask |= 8;
    if ((now.bits >> 8) != (base.bits >> 8)) buf[j++] = (uint8_t)(now.bits >> 8), mask |= 16;
    if (now.horz != base.horz) buf[j++] = (uint8_t)now.horz, mask |= 32;
    buf[0] = mask;
    return j;
}

int32_t getinputdelta(const uint8_t *buf, int32_t n, input *rec)
{
    if (n < 1) return -1;
    uint8_t mask = buf[0];
    int32_t need = 1;
    for (int32_t b = 0; b < 6; b++) need += (mask >> b) & 1;
    if (need > n) return -1;
    int32_t j = 1;
    if (mask & 1) rec->fvel = (int8_t)buf[j++];
    if (mask & 2) rec->svel = (int8_t)buf[j++];
    if (mask & 4) rec->avel = (int8_t)buf[j++];
    if (mask & 8) rec->bits = (uint16_t)((rec->bits & 0xff00) | buf[j++]);
    if (mask & 16) rec->bits = (uint16_t)((rec->bits & 0x00ff) | (buf[j++] << 8));
    if (mask & 32) rec->horz = (int8_t)buf[j++];
    return j;
}

int32_t masterflagbytes(int32_t players) { return (players + 1) >> 1; }

int32_t broadcastflagbytes(uint8_t kind, int32_t players)
{
    return kind == BROADCASTLOOKS ? players : masterflagbytes(players);
}

int32_t broadcastplayers(uint8_t kind, int32_t players)
{
    return kind == BROADCASTLOOKS ? players : 2 * masterflagbytes(players);
}

uint8_t broadcastmask(const uint8_t *m, int32_t k)
{
    if (m[0] == BROADCASTLOOKS) return (uint8_t)(m[1 + k] & 31);
    return (uint8_t)((m[1 + (k >> 1)] >> ((k & 1) * 4)) & 15);
}

int32_t broadcastfieldbytes(uint8_t mask)
{
    return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1) + ((mask >> 3) & 1) * 2 + ((mask >> 4) & 1);
}

input onemore(const input &r)
{
    input o;
    o.fvel = (int8_t)(uint8_t)((uint8_t)r.fvel + 1);
    o.svel = (int8_t)(uint8_t)((uint8_t)r.svel + 1);
    o.avel = (int8_t)(uint8_t)((uint8_t)r.avel + 1);
    o.bits = (uint16_t)(r.bits + 1);
    o.horz = (int8_t)(uint8_t)((uint8_t)r.horz + 1);
    return o;
}

// The next broadcast and the next own sample go out whole. A base that
// differs from its record when it is set may equal it again by the time the
// message is built (a key pressed since), and a field left out then is one
// the receiver does not have: so the bases are made to differ when the
// message is built.
static bool fullbroadcast = false, fullsample = false;

void sendeveryfieldnext() { fullbroadcast = fullsample = true; }

int32_t putsampledelta(uint8_t *buf)
{
    input base = oloc;
    if (fullsample) {
        // Every byte differs, the high byte of bits too: the receiver's
        // base may be another stream's (a new master's) or older.
        base = onemore(loc);
        base.bits = (uint16_t)(loc.bits ^ 0xffff);
    }
    fullsample = false;
    oloc = loc;
    return putinputdelta(buf, loc, base);
}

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
    int16_t next[MAXPLAYERS];
    const int16_t head = streamorder(next);
    // The shorter kind unless some player's look changed: a game without
    // mouse look sends what it always has.
    uint8_t kind = BROADCAST;
    int32_t k = 0;
    for (int16_t p = head; p >= 0 && p < MAXPLAYERS; p = next[p], k++) {
        if (k >= broadcastplayers(BROADCAST, numplayers)) break;
        const input was = fullbroadcast ? onemore(ffsync[p]) : osync[p];
        if (ffsync[p].horz != was.horz) kind = BROADCASTLOOKS;
    }
    const int32_t flags = broadcastflagbytes(kind, numplayers);
    buf[0] = kind;
    for (int32_t i = 1; i <= flags; i++) buf[i] = 0;
    int32_t j = 1 + flags;
    k = 0;
    for (int16_t p = head; p >= 0 && p < MAXPLAYERS; p = next[p], k++) {
        if (k >= broadcastplayers(kind, numplayers)) break;  // more players in the list than numplayers says
        const input &now = ffsync[p];
        const input was = fullbroadcast ? onemore(now) : osync[p];
        uint8_t mask = 0;
        if (now.fvel != was.fvel) buf[j++] = (uint8_t)now.fvel, mask |= 1;
        if (now.svel != was.svel) buf[j++] = (uint8_t)now.svel, mask |= 2;
        if (now.avel != was.avel) buf[j++] = (uint8_t)now.avel, mask |= 4;
        if (now.bits != was.bits) {
            buf[j++] = (uint8_t)(now.bits & 255);
            buf[j++] = (uint8_t)(now.bits >> 8);
            mask |= 8;
        }
        if (kind == BROADCASTLOOKS) {
            if (now.horz != was.horz) buf[j++] = (uint8_t)now.horz, mask |= 16;
            buf[1 + k] = mask;
        } else {
            buf[1 + (k >> 1)] |= (uint8_t)(mask << ((k & 1) * 4));
        }
        osync[p] = now;
    }
    fullbroadcast = false;
    // A new master's own ring counts from the tick of his switch slot on;
    // until that tick has run here, he has no check bytes to send.
    if (myconnectindex != connecthead) return j;
    return j + putsyncvals(&buf[j]);
}

int32_t readmastermessage(const uint8_t *m, int32_t n, input *rec)
{
    if (n < 1 || (m[0] != BROADCAST && m[0] != BROADCASTLOOKS)) return -1;
    int16_t order[MAXPLAYERS];
    const int16_t head = streamorder(order);
    const int32_t flags = broadcastflagbytes(m[0], numplayers);
    if (n < 1 + flags) return -1;
    // Decoded into a copy first: a short message changes nobody.
    input next[MAXPLAYERS];
    for (int32_t p = 0; p < MAXPLAYERS; p++) next[p] = rec[p];
    int32_t j = 1 + flags;
    int32_t k = 0;
    for (int16_t p = head; p >= 0 && p < MAXPLAYERS; p = order[p], k++) {
        if (k >= broadcastplayers(m[0], numplayers)) break;
        const uint8_t mask = broadcastmask(m, k);
        if (j + broadcastfieldbytes(mask) > n) return -1;
        if (mask & 1) next[p].fvel = (int8_t)m[j++];
        if (mask & 2) next[p].svel = (int8_t)m[j++];
        if (mask & 4) next[p].avel = (int8_t)m[j++];
        if (mask & 8) {
            next[p].bits = (uint16_t)(m[j] | (m[j + 1] << 8));
            j += 2;
        }
        if (mask & 16) next[p].horz = (int8_t)m[j++];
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
    // Between taking a new master's first slot and running the tick of the
    // switch, his bytes are kept for the own ring that starts after it.
    if (option[OPT_NETWORK] != 0 && networkmode == 0 && streammaster() != connecthead) return;
    if (syncvalhead == syncvaltottail || syncvaltottail == othersyncvalhead) return;
    syncstat = 0;
    do {
        syncstat |= (uint8_t)(othersyncval[syncvaltottail] ^ syncval[syncvaltottail]);
        syncvaltottail = (syncvaltottail + 1) & 255;
    } while (syncvaltottail != syncvalhead && syncvaltottail != othersyncvalhead);
}

// ---- broadcasts of a master still to come ---------------------------------

namespace {

// Kept in the order they came.
struct heldbroadcast {
    int16_t from;
    int16_t len;
    uint8_t m[MAXMASTERMESSAGE];
};
heldbroadcast held[HELDBROADCASTS];
int32_t heldcount = 0;

// Whether m could be a broadcast at all, whatever the order of its
// players: its flag bytes, and as many bytes as its masks promise.
bool broadcastfits(const uint8_t *m, int32_t n)
{
    if (n < 1 || n > MAXMASTERMESSAGE) return false;
    const int32_t flags = broadcastflagbytes(m[0], numplayers);
    if (n < 1 + flags) return false;
    int32_t need = 0;
    for (int32_t k = 0; k < numplayers && k < broadcastplayers(m[0], numplayers); k++)
        need += broadcastfieldbytes(broadcastmask(m, k));
    return 1 + flags + need <= n;
}

void holdbroadcast(int16_t s, const uint8_t *m, int32_t n)
{
    if (heldcount >= HELDBROADCASTS || !broadcastfits(m, n)) return;
    heldbroadcast &h = held[heldcount++];
    h.from = s;
    h.len = (int16_t)n;
    for (int32_t i = 0; i < n; i++) h.m[i] = m[i];
}

}  // namespace

void dropheldbroadcasts() { heldcount = 0; }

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
    otherlag[s] = (int8_t)(uint8_t)lag;
    baksync[movefifoend[s]][s] = ffsync[s];
    movefifoend[s] = (movefifoend[s] + 1) & (MOVEFIFOSIZ - 1);
}

// One slot from the master whose stream this machine takes: into every
// player's fifo, and, when its records ask for a switch, the stream goes on
// with the new master.
static void takebroadcast(const uint8_t *m, int32_t n)
{
    int16_t next[MAXPLAYERS];
    int16_t head = streamorder(next);
    int32_t j = readmastermessage(m, n, ffsync);
    if (j < 0) return;
    takesyncvals(&m[j], n - j);
    gotlastpacketclock = totalclock.load(std::memory_order_relaxed);
    for (int16_t p = connecthead; p >= 0 && p < MAXPLAYERS; p = connectpoint2[p]) {
        baksync[movefifoend[p]][p] = ffsync[p];
        movefifoend[p] = (movefifoend[p] + 1) & (MOVEFIFOSIZ - 1);
    }
    mastermessagesthiscall++;
    if (takeswitch(ffsync, &head, next)) streamswitched(head);
}

// The kept broadcasts of the master whose stream now goes on, oldest first,
// until none of the master of the moment is left.
static void takeheldbroadcasts()
{
    static heldbroadcast taken;
    for (;;) {
        const int16_t head = streammaster();
        if (head == myconnectindex) return;
        int32_t i = 0;
        while (i < heldcount && held[i].from != head) i++;
        if (i == heldcount) return;
        taken = held[i];
        for (int32_t k = i; k + 1 < heldcount; k++) held[k] = held[k + 1];
        heldcount--;
        takebroadcast(taken.m, taken.len);
    }
}

void handlemessage(int16_t s, const uint8_t *m, int32_t n)
{
    // Only the players of this game, never oneself, and only what a message
    // of its kind can hold.
    if (n < 1 || n > MAXGAMEMESSAGE || s < 0 || s >= MAXPLAYERS || s == myconnectindex || !inplayerlist(s)) return;
    int32_t now = totalclock.load(std::memory_order_relaxed);
    switch (m[0]) {
    case BROADCAST:
    case BROADCASTLOOKS: {  // the master's broadcast: only master/slave games have one
        if (networkmode != 0) return;
        // Slots come from the master whose stream this machine takes, and
        // from no one else. A new master's may arrive before the old one's
        // last: kept, they follow it.
        const int16_t head = streammaster();
        if (s != head) {
            if (head != myconnectindex) holdbroadcast(s, m, n);
            return;
        }
        takebroadcast(m, n);
        takeheldbroadcasts();
        return;
    }
    case 1:  // a slave's sample, for the master's next broadcast
        if (networkmode != 0 || myconnectindex != streammaster()) return;
        getinputdelta(&m[1], n - 1, &ffsync[s]);
        return;
    case 2: {  // chat
        int32_t len = n - 1 < MESSAGESIZ ? n - 1 : MESSAGESIZ;
        for (int32_t i = 0; i < len; i++) getmessage[i] = m[i + 1];
        if (len < MESSAGESIZ) getmessage[len] = 0;
        getmessageleng = (uint8_t)len;
        getmessagetimeoff = now + 360 + 16 * len;
        wsay("chat.wav", 4096, 255, 255);
        return;
    }
    case 17: {  // a peer's sample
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
        keystatus[1] = 1;
        return;
    default: return;
    }
}
