// What the layer borrows from the program: its command line, its game
// clock, a millisecond clock and the idle call of the connection wait. The
// network library does not link the platform, so the program hands them in;
// until it does, the system's own clock stands in and there is no command
// line.
#include <chrono>
#include <thread>

#include "net/transport.h"

int32_t netargc = 0;
char **netargv = nullptr;

static uint32_t systemms()
{
    using namespace std::chrono;
    return (uint32_t)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

static int32_t systemclock() { return (int32_t)(systemms() / 10); }

static void systemidle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

static int32_t (*gameclockfn)() = systemclock;
static uint32_t (*msclockfn)() = systemms;
static void (*idlefn)() = systemidle;

void setmultiplayerprogram(int32_t argc, char **argv, int32_t (*gameclock)(), uint32_t (*msclock)(), void (*idle)())
{
    netargc = argv != nullptr ? argc : 0;
    netargv = argv;
    gameclockfn = gameclock != nullptr ? gameclock : systemclock;
    msclockfn = msclock != nullptr ? msclock : systemms;
    idlefn = idle != nullptr ? idle : systemidle;
}

int32_t netgameclock() { return gameclockfn(); }
uint32_t netmsclock() { return msclockfn(); }
void netidle() { idlefn(); }
