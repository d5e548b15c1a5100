// Reliable, ordered messages over the datagrams: every message to a player
// gets an 8-bit sequence number and stays in the backup ring; each datagram
// carries our acknowledgement and error state for that player, one or two
// messages and a CRC. A damaged or missing datagram is repaired by the
// error-number exchange and by timed resends.
#include <algorithm>
#include <cstring>

#include "net/transport.h"

constexpr int32_t BAKSIZ = 16384;

static int32_t incnt[MAXPLAYERS], outcntplc[MAXPLAYERS], outcntend[MAXPLAYERS];
// Messages the player has confirmed (its acknowledgement byte, read against
// our count): the ones after it may still have to go again.
static int32_t outcntack[MAXPLAYERS];
static uint8_t errorgotnum[MAXPLAYERS], errorfixnum[MAXPLAYERS], errorresendnum[MAXPLAYERS];
static int32_t lastsendtime[MAXPLAYERS];
static int16_t bakpacketptr[MAXPLAYERS][256], bakpacketlen[MAXPLAYERS][256];
static uint8_t bakpacketbuf[BAKSIZ];
static int32_t bakpacketplc = 0;
// The ring is shared by all players, so with many players or long messages
// it holds fewer than the last 256 messages of each. Bytes written so far,
// and where each message ends in that count, tell whether a message is
// still whole; one that is not is never sent again (its bytes now belong to
// later messages and would go out under a good checksum).
static uint64_t bakwritten = 0;
static uint64_t bakpacketend[MAXPLAYERS][256];
// How many of the player's messages we had taken when each message to it
// was queued: every datagram carrying it confirms at least that many.
static int32_t bakpacketin[MAXPLAYERS][256];
// The length of the message written to the ring last (it ends where the
// ring's next free byte is), whoever it went to: the master's broadcast goes
// out once per player with the same bytes, and is kept once.
static int32_t lastringlen = -1;

// How much is out unconfirmed before the input sample holds back
// (getoutputcirclesize reaches 16): half the sequence numbers, as an
// acknowledgement byte tells apart only 256 messages, and half the ring,
// as a message the ring no longer holds can never be sent again.
constexpr int32_t HOLDMESSAGES = 128;
constexpr int32_t HOLDBYTES = BAKSIZ / 2;
// Datagrams one call sends to a player at most: a rewind sends everything
// the player is missing at once, rather than two messages per sample.
constexpr int32_t BURSTDATAGRAMS = 16;

// Datagrams that arrived ahead of the next expected message (one before
// them was lost or is late) are held, and taken up once the gap is filled:
// then a loss costs the resend of what was lost, not of everything after
// it. Held by first message number; only their messages are kept (their
// error and acknowledgement state was read on arrival).
//
// A sequence number that reads a little ahead may also be one that came
// very late, 256 less. What tells them apart is the send window: no
// message goes out before what the player has confirmed, less the last one
// (the timeout's sign of life), nor SENDWINDOW or more past it. So after R
// messages taken, a datagram of message R + a - 256 (a < HOLDSLOTS) went out
// before any datagram carrying message R - 1 did, and confirms no more of
// our stream than that one; a datagram that confirms more than any before
// it was sent after them all and is genuinely ahead. So is one that
// confirms our message n - 1 when we had taken more than R + a - 255 on
// queueing it: the player took that message from a datagram confirming as
// much, and from then on sends nothing before R + a - 255. The holding
// slots and the window together stay within the 256 numbers.
constexpr int32_t HOLDSLOTS = 32;
constexpr int32_t SENDWINDOW = 256 - HOLDSLOTS - 1;
constexpr int32_t HOLDMAXLENG = 512;
static bool heldfull[MAXPLAYERS][HOLDSLOTS];
static int32_t heldnum[MAXPLAYERS][HOLDSLOTS];    // first message number held
static int16_t heldlen[MAXPLAYERS][HOLDSLOTS];    // bytes of the messages
static int16_t heldfirst[MAXPLAYERS][HOLDSLOTS];  // of which the first message, or -1 for a single one
static uint8_t heldbuf[MAXPLAYERS][HOLDSLOTS][HOLDMAXLENG];

static uint8_t lastpacket[MAXSECONDLENG];
static int16_t lastpacketfrom;
static int32_t lastpacketleng;
static bool inlastpacket = false;

static int32_t timeoutcount = 60, resendagaincount = 4;

void resetpacketstate()
{
    for (int32_t p = 0; p < MAXPLAYERS; p++) {
        incnt[p] = outcntplc[p] = outcntend[p] = outcntack[p] = 0;
        errorgotnum[p] = errorfixnum[p] = errorresendnum[p] = 0;
        lastsendtime[p] = 0;
        for (int32_t i = 0; i < 256; i++) {
            bakpacketptr[p][i] = bakpacketlen[p][i] = 0;
            bakpacketend[p][i] = 0;
            bakpacketin[p][i] = 0;
        }
        bakpacketlen[p][255] = -1;
        for (int32_t i = 0; i < HOLDSLOTS; i++) heldfull[p][i] = false;
    }
    bakpacketplc = 0;
    bakwritten = 0;
    lastringlen = -1;
    inlastpacket = false;
    lastpacketleng = 0;
}

void setpackettimeout(int32_t datimeoutcount, int32_t daresendagaincount)
{
    timeoutcount = datimeoutcount;
    resendagaincount = daresendagaincount;
    int32_t now = netgameclock();
    for (int32_t p = 0; p < MAXPLAYERS; p++) lastsendtime[p] = now;
}

static bool isother(int32_t p) { return p >= 0 && p < numplayers && p < MAXPLAYERS && p != myconnectindex; }

static bool intact(int32_t p, int32_t n)
{
    uint64_t start = bakpacketend[p][n & 255] - (uint64_t)bakpacketlen[p][n & 255];
    return bakwritten - start <= (uint64_t)BAKSIZ;
}

// Copies message n for player p out of the ring (which it may wrap around).
static int32_t copyout(int32_t p, int32_t n, uint8_t *dest)
{
    int32_t len = bakpacketlen[p][n & 255];
    int32_t at = bakpacketptr[p][n & 255];
    for (int32_t i = 0; i < len; i++) dest[i] = bakpacketbuf[(at + i) & (BAKSIZ - 1)];
    return len;
}

// Sends one datagram of what is pending for player p: one message, or the
// next two when both fit (the second within what the receiver holds back).
static void sendnext(int32_t p)
{
    uint8_t *buf = gcom->buffer;
    buf[0] = (uint8_t)(outcntplc[p] & 255);
    buf[1] = (uint8_t)((errorgotnum[p] & 7) | ((errorresendnum[p] & 7) << 3));
    buf[2] = (uint8_t)(incnt[p] & 255);

    int32_t n = outcntplc[p];
    int32_t len1 = bakpacketlen[p][n & 255];
    int32_t len2 = bakpacketlen[p][(n + 1) & 255];
    int32_t j;
    if (outcntend[p] - n >= 2 && n + 1 < outcntack[p] + SENDWINDOW && len2 <= MAXSECONDLENG &&
        7 + len1 + len2 <= COMBUFSIZ) {
        buf[1] |= 128;
        buf[3] = (uint8_t)(len1 & 255);
        buf[4] = (uint8_t)(len1 >> 8);
        j = 5 + copyout(p, n, &buf[5]);
        j += copyout(p, n + 1, &buf[j]);
        outcntplc[p] += 2;
    } else {
        j = 3 + copyout(p, n, &buf[3]);
        outcntplc[p] += 1;
    }
    uint16_t crc = getcrc(buf, (int16_t)j);
    buf[j] = (uint8_t)(crc & 255);
    buf[j + 1] = (uint8_t)(crc >> 8);
    gcom->other = (int16_t)(p + 1);
    gcom->numbytes = (int16_t)(j + 2);
    gcom->command = 1;
    callcommit();
}

// Sends what is pending for player p within the send window, up to a burst
// of datagrams. What the player has confirmed does not go again, except the
// last message (the timeout sends it as a sign of life).
static void sendpending(int32_t p)
{
    outcntplc[p] = std::max(outcntplc[p], std::min(outcntack[p], outcntend[p] - 1));
    for (int32_t d = 0; d < BURSTDATAGRAMS; d++) {
        while (outcntplc[p] < outcntend[p] && !intact(p, outcntplc[p])) outcntplc[p]++;
        if (gcom == nullptr || outcntplc[p] >= outcntend[p] || outcntplc[p] >= outcntack[p] + SENDWINDOW) return;
        sendnext(p);
    }
}

// Whether the ring holds these len bytes from `at` on (compared from the
// last byte to the first).
static bool ringholds(int32_t at, const uint8_t *bytes, int32_t len)
{
    for (int32_t i = len - 1; i >= 0; i--)
        if (bakpacketbuf[(at + i) & (BAKSIZ - 1)] != bytes[i]) return false;
    return true;
}

void sendpacket(int32_t other, const uint8_t *bufptr, int32_t messleng)
{
    if (numplayers < 2) return;
    if (!isother(other) || messleng < 0 || messleng > MAXMESSLENG || (bufptr == nullptr && messleng > 0)) return;

    int32_t n = outcntend[other];
    int32_t prev = (n - 1) & 255;
    const bool same = bakpacketlen[other][prev] == messleng && intact(other, n - 1) &&
                      ringholds(bakpacketptr[other][prev], bufptr, messleng);
    const int32_t lastringptr = (bakpacketplc - lastringlen) & (BAKSIZ - 1);
    const bool shared = !same && lastringlen == messleng && ringholds(lastringptr, bufptr, messleng);
    if (same) {
        bakpacketptr[other][n & 255] = bakpacketptr[other][prev];
        bakpacketend[other][n & 255] = bakpacketend[other][prev];
    } else if (shared) {
        bakpacketptr[other][n & 255] = (int16_t)lastringptr;
        bakpacketend[other][n & 255] = bakwritten;
    } else {
        bakpacketptr[other][n & 255] = (int16_t)bakpacketplc;
        for (int32_t i = 0; i < messleng; i++) bakpacketbuf[(bakpacketplc + i) & (BAKSIZ - 1)] = bufptr[i];
        lastringlen = messleng;
        bakpacketplc = (bakpacketplc + messleng) & (BAKSIZ - 1);
        bakwritten += (uint64_t)messleng;
        bakpacketend[other][n & 255] = bakwritten;
    }
    bakpacketlen[other][n & 255] = (int16_t)messleng;
    bakpacketin[other][n & 255] = incnt[other];
    outcntend[other] = n + 1;

    lastsendtime[other] = netgameclock();
    sendpending(other);
}

// Resends to every peer that has heard nothing from us for a while.
static void checktimeouts()
{
    int32_t now = netgameclock();
    for (int32_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i]) {
        if (i == myconnectindex) continue;
        if (now < lastsendtime[i]) lastsendtime[i] = now;
        if ((int64_t)now > (int64_t)lastsendtime[i] + timeoutcount) {
            errorgotnum[i] = (uint8_t)(errorfixnum[i] + 1);
            if (outcntplc[i] == outcntend[i] && outcntplc[i] > 0) {
                outcntplc[i]--;
                lastsendtime[i] = now;
            } else {
                lastsendtime[i] = (int32_t)((uint32_t)lastsendtime[i] + (uint32_t)resendagaincount);
            }
            sendpending(i);
        }
    }
}

// Takes the messages of one datagram from player o, the next in order:
// the first is returned, a second is held back for the next call.
static int32_t takemessages(int32_t o, const uint8_t *m, int32_t len, int32_t first, uint8_t *bufptr)
{
    if (first < 0) {
        std::memcpy(bufptr, m, (size_t)len);
        incnt[o]++;
        return len;
    }
    std::memcpy(bufptr, m, (size_t)first);
    lastpacketleng = len - first;
    std::memcpy(lastpacket, m + first, (size_t)lastpacketleng);
    lastpacketfrom = (int16_t)o;
    inlastpacket = true;
    incnt[o] += 2;
    return first;
}

// A held datagram that is now next in some player's stream, if any: its
// first message's length, or -1.
static int32_t takeheld(int16_t *other, uint8_t *bufptr)
{
    for (int32_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i]) {
        if (i == myconnectindex) continue;
        const int32_t slot = incnt[i] & (HOLDSLOTS - 1);
        if (!heldfull[i][slot] || heldnum[i][slot] != incnt[i]) continue;
        heldfull[i][slot] = false;
        *other = (int16_t)i;
        return takemessages(i, heldbuf[i][slot], heldlen[i][slot], heldfirst[i][slot], bufptr);
    }
    return -1;
}

int32_t getpacket(int16_t *other, uint8_t *bufptr)
{
    if (numplayers < 2) return 0;
    checktimeouts();

    if (inlastpacket) {
        inlastpacket = false;
        std::memcpy(bufptr, lastpacket, (size_t)lastpacketleng);
        *other = lastpacketfrom;
        return lastpacketleng;
    }
    if (int32_t n = takeheld(other, bufptr); n >= 0) return n;

    if (gcom == nullptr) return 0;
    gcom->command = 2;
    callcommit();
    if (gcom->other < 1 || gcom->other > numplayers || gcom->numbytes <= 0) return 0;
    const int32_t o = gcom->other - 1;
    *other = (int16_t)o;
    const uint8_t *buf = gcom->buffer;
    const int32_t nb = gcom->numbytes;

    // A player still connecting, whose answer from us was lost.
    if (isgreeting(buf, nb)) {
        const netaddress &a = allowed_addresses[gcom->other];
        answergreeting(buf, a.host, a.port);
        return 0;
    }

    // Header, CRC, and for a double datagram the first length, all within
    // what arrived; anything else is damage like a bad CRC.
    bool whole =
        nb >= 5 && nb <= COMBUFSIZ && (uint16_t)(buf[nb - 2] | (buf[nb - 1] << 8)) == getcrc(buf, (int16_t)(nb - 2));
    int32_t len1 = 0, len2 = 0;
    if (whole && (buf[1] & 128) != 0) {
        len1 = nb >= 7 ? (buf[3] | (buf[4] << 8)) : -1;
        len2 = nb - 7 - len1;
        whole = len1 >= 0 && len2 >= 0 && len2 <= MAXSECONDLENG;
    }
    if (!whole) {
        errorgotnum[o] = (uint8_t)(errorfixnum[o] + 1);
        return 0;
    }

    const uint8_t k = buf[1];
    while ((errorfixnum[o] & 7) != ((k >> 3) & 7)) errorfixnum[o]++;

    // What the player confirms, read within the last 256 messages; a late
    // datagram confirms less than one before it and changes nothing.
    int32_t ack = (int32_t)(((uint32_t)outcntend[o] & 0xFFFFFF00u) | buf[2]);
    if (ack > outcntend[o]) ack -= 256;
    const bool newack = ack > outcntack[o];
    if (newack) outcntack[o] = ack;

    bool rewound = false;
    if ((k & 7) != (errorresendnum[o] & 7)) {
        // The player reports damage in our stream: go back to what it
        // expects next (a late datagram's older count is what it has since
        // confirmed), never more than the 256 numbers back (what the ring
        // no longer holds whole is skipped when sending).
        errorresendnum[o]++;
        outcntplc[o] = std::max(outcntack[o], outcntend[o] - 256);
        rewound = true;
    }

    const bool twice = (k & 128) != 0;
    const uint8_t *m = twice ? &buf[5] : &buf[3];
    const int32_t mlen = twice ? len1 + len2 : nb - 5;
    int32_t got = 0;
    if (buf[0] != (incnt[o] & 255)) {
        const int32_t behind = (incnt[o] - buf[0]) & 255;
        if (behind > 32) {
            errorgotnum[o] = (uint8_t)(errorfixnum[o] + 1);
            // Genuinely ahead when no earlier message has its number, or
            // when it was sent after every datagram taken or after the
            // player took a message of ours queued late enough (see
            // HOLDSLOTS).
            const int32_t ahead = 256 - behind;
            const bool confirmedlate = ack > 0 && bakpacketin[o][(ack - 1) & 255] > incnt[o] + ahead - 255;
            const bool genuine = incnt[o] + ahead < 256 || newack || confirmedlate;
            if (ahead < HOLDSLOTS && mlen <= HOLDMAXLENG && genuine) {
                const int32_t num = incnt[o] + ahead, slot = num & (HOLDSLOTS - 1);
                heldfull[o][slot] = true;
                heldnum[o][slot] = num;
                heldlen[o][slot] = (int16_t)mlen;
                heldfirst[o][slot] = (int16_t)(twice ? len1 : -1);
                std::memcpy(heldbuf[o][slot], m, (size_t)mlen);
            }
        }
    } else {
        got = takemessages(o, m, mlen, twice ? len1 : -1, bufptr);
    }
    // What the player is missing goes again at once (the datagram buffer
    // is free again now), not only with the next message.
    if (rewound) sendpending(o);
    return got;
}

void getpacketcounts(int32_t p, int32_t *in, int32_t *outend, int32_t *outack)
{
    const bool ok = p >= 0 && p < MAXPLAYERS;
    *in = ok ? incnt[p] : 0;
    *outend = ok ? outcntend[p] : 0;
    *outack = ok ? outcntack[p] : 0;
}

void sendlogoff()
{
    uint8_t msg[2] = {255, (uint8_t)myconnectindex};
    for (int32_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i])
        if (i != myconnectindex) sendpacket(i, msg, 2);
}

void sendlogon() {}
void setsocket(int16_t) {}
void flushpackets() {}
// How full the output is, in sixteenths of what may be out unconfirmed: the
// most messages any player has not confirmed, and the ring bytes from the
// oldest of them on.
int32_t getoutputcirclesize()
{
    if (numplayers < 2) return 0;
    int32_t held = 0;
    uint64_t oldest = bakwritten;
    for (int32_t i = connecthead; i >= 0 && i < MAXPLAYERS; i = connectpoint2[i]) {
        if (i == myconnectindex || outcntack[i] >= outcntend[i]) continue;
        held = std::max(held, outcntend[i] - outcntack[i]);
        const int32_t n = outcntack[i] & 255;
        oldest = std::min(oldest, bakpacketend[i][n] - (uint64_t)bakpacketlen[i][n]);
    }
    const int64_t bytes = (int64_t)(bakwritten - oldest);
    return (int32_t)std::max<int64_t>((int64_t)held * 16 / HOLDMESSAGES, bytes * 16 / HOLDBYTES);
}

void startplayers(gcomtype *g)
{
    numplayers = g->numplayers;
    myconnectindex = (int16_t)(g->myconnectindex - 1);
    connecthead = 0;
    for (int32_t i = 0; i < MAXPLAYERS; i++) connectpoint2[i] = (int16_t)(i + 1 < numplayers ? i + 1 : -1);
    int32_t now = netgameclock();
    for (int32_t p = 0; p < MAXPLAYERS; p++) lastsendtime[p] = now;
}
