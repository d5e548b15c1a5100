// The pause of a game on one machine. Sampling stops (ready2send); when it
// starts again the sampling clock and the clocks timed from it move on by
// the length of the pause, as if it had not been, so the game does not run
// the missed ticks in a burst.
#include "engine/engine.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "platform/sdl_driver.h"

namespace {

bool paused;
int32_t pausedat;  // totalclock when the pause began

int32_t now() { return totalclock.load(std::memory_order_relaxed); }

}  // namespace

bool pausekey;

bool singlemachine() { return option[OPT_NETWORK] == 0; }

bool gamepaused() { return paused; }

void updatepause()
{
    const bool want = singlemachine() && (menuat != menupage::closed || pausekey);
    if (want == paused) return;
    paused = want;
    if (paused) {
        pausedat = now();
        ready2send = 0;
        return;
    }
    const int32_t d = wsub(now(), pausedat);
    ototalclock = wadd(ototalclock, d);
    gotlastpacketclock = wadd(gotlastpacketclock, d);
    cameraclock = wadd(cameraclock, d);
    // The mouse moved over the pause is not a turn of the player's.
    readmousexy(nullptr, nullptr);
    ready2send = 1;
}
