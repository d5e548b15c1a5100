// A network game starts only when the expected number of players has
// connected; until then the screen counts them and Escape gives up. A quit
// request (the window closed, SIGTERM, Ctrl-C) gives up the same way, so
// that the others hear of it and everything shuts down in order.
#include <cstdio>
#include <cstdlib>

#include "engine/engine.h"
#include "game/game.h"
#include "platform/compat/fatal.h"
#include "platform/sdl_driver.h"

void waitforplayers()
{
    drawwaitbackground();
    sendlogon();
    // From here on, whatever way the program ends tells the others first.
    onshutdown(sendlogoff);

    int32_t w = option[OPT_NETWORK] < 5 ? 2 : option[OPT_NETWORK] - 3;
    uint8_t packbuf[2048];
    _holdquit(true);
    while (numplayers < w) {
        printwaitcount(numplayers, w);
        nextpage();
        int16_t other;
        if (getpacket(&other, packbuf) > 0 && packbuf[0] == 255) keystatus[1] = 1;
        if (keystatus[1] || _quitrequested()) {
            shutdowngame(1, 8);
            shutdownexit(0);
        }
    }
    _holdquit(false);

    screenpeek = myconnectindex;
    networkmode = numplayers < 4 ? 1 : 0;
    int32_t n = 1;
    for (int16_t i = connecthead; i >= 0 && i != myconnectindex; i = connectpoint2[i]) n++;
    const char *role = networkmode == 1 ? " (Even)" : (n == 1 ? " (Master)" : " (Slave)");
    int32_t len = snprintf((char *)getmessage, MESSAGESIZ, "Player %ld%s", (long)n, role);
    getmessageleng = (uint8_t)(len < MESSAGESIZ ? len : MESSAGESIZ - 1);
    getmessagetimeoff = wadd(totalclock.load(std::memory_order_relaxed), 120);
}
