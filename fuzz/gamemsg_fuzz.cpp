// The game's messages between machines, as the packet layer hands them on:
// the master's broadcast, a slave's and a peer's sample, chat, the master
// switch, log-off and anything else, from any player number (also ones
// outside the game), in either mode of play, into a running game on the
// default board. The input is a mode byte, then records of a sender byte,
// a two-byte length and that many message bytes. Every message is taken or
// dropped without reading or writing outside a buffer, and the game's
// rings and counters stay inside their tables; then the ticks that became
// due run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz/gamesetup.h"
#include "game/game.h"
#include "game/sync/syncmsg.h"

namespace {

void check(bool ok, const char *what)
{
    if (ok) return;
    std::fprintf(stderr, "gamemsg: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Four players, each with his sprite, this machine one of them, in the
    // mode the first byte names.
    static bool ready = false;
    numplayers = 4;
    connecthead = 0;
    for (int16_t p = 0; p < 4; p++) connectpoint2[p] = (int16_t)(p < 3 ? p + 1 : -1);
    for (int16_t p = 4; p < MAXPLAYERS; p++) connectpoint2[p] = -1;
    if (!ready) {
        fuzz::preparedefaultboard(QUELBRIN_DATA_DIR);
        ready = true;
    }
    if (size < 1) return 0;
    myconnectindex = (int16_t)((data[0] >> 1) & 3);
    networkmode = (uint8_t)(data[0] & 1);
    option[4] = 1;

    size_t at = 1;
    while (at + 3 <= size) {
        const int16_t sender = (int16_t)((int32_t)data[at] - 2);  // -2 .. 253
        size_t n = (size_t)(data[at + 1] | (data[at + 2] << 8));
        at += 3;
        if (n > size - at) n = size - at;
        handlemessage(sender, data + at, (int32_t)n);
        at += n;
        for (int16_t p = 0; p < MAXPLAYERS; p++)
            check(movefifoend[p] >= 0 && movefifoend[p] < MOVEFIFOSIZ, "a fifo end outside the fifo");
        check(getmessageleng <= MESSAGESIZ, "a message longer than its buffer");
        check(othersyncvalhead >= 0 && syncvaltottail >= 0, "a negative ring index");
        check(connecthead >= 0 && connecthead < MAXPLAYERS, "a connection head outside the players");
    }
    (void)takemastercount();
    // The ticks every player's input has arrived for, a few at most.
    for (int32_t k = 0; k < 4; k++) {
        bool due = true;
        for (int16_t p = connecthead; p >= 0; p = connectpoint2[p])
            if (movefifoend[p] == movefifoplc) due = false;
        if (!due) break;
        domovethings();
    }
    return 0;
}
