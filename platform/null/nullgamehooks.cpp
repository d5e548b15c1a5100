// Do-nothing versions of the callbacks the game defines, for tools and tests
// that link the engine and the platform without the game. The timer handler
// keeps its one duty, advancing the clock, so that anything timing itself on
// totalclock still sees time pass.
#include "platform/sdl_driver.h"

void keyhandler() {}

void timerhandler() { totalclock.fetch_add(1, std::memory_order_relaxed); }

void faketimerhandler() {}
