// Headless backend, joystick: sticks with names and a state the caller sets.
#include "platform/null/nulldriver.h"
#include "platform/null/nullstate.h"
#include "platform/backend.h"

// Plays a joystick out of the shared nulls state: the null_ setters fill it and the backend_
// functions answer from it. backend_joyinit must succeed before sticks are counted or opened, and
// backend_joyquit ends both. One set of axes, buttons and hats serves whichever stick is open.
void null_setjoysticks(const char *const *names, int32_t count)
{
    if (count > NULLMAXSTICKS) count = NULLMAXSTICKS;
    // Only the pointers are kept, so the caller's strings must outlive their use through
    // backend_joyname.
    for (int32_t i = 0; i < count; i++) nulls.sticknames[i] = names[i];
    nulls.numsticks = count;
}

void null_failjoyinit(bool fail) { nulls.failjoyinit = fail; }
void null_setjoyaxis(int32_t axis, int32_t value)
{
    if (axis >= 0 && axis < 8) nulls.axes[axis] = value;
}
void null_setjoybutton(int32_t button, bool held)
{
    if (button >= 0 && button < 16) nulls.buttons[button] = held;
}
void null_setjoyhat(int32_t hat, int32_t bits)
{
    if (hat >= 0 && hat < 4) nulls.hats[hat] = bits;
}
int32_t null_openjoystick() { return nulls.openstick; }

bool backend_joyinit()
{
    if (nulls.failjoyinit) {
        null_seterror("null driver asked to fail the joystick");
        return false;
    }
    nulls.joyup = true;
    return true;
}

void backend_joyquit()
{
    // -1 stands for no open stick, which backend_joyopened tests for.
    nulls.openstick = -1;
    nulls.joyup = false;
}

int32_t backend_numjoysticks() { return nulls.joyup ? nulls.numsticks : 0; }

const char *backend_joyname(int32_t index)
{
    // Names are answered even before backend_joyinit, unlike the count.
    return index >= 0 && index < nulls.numsticks ? nulls.sticknames[index] : nullptr;
}

bool backend_joyopen(int32_t index)
{
    if (!nulls.joyup || index < 0 || index >= nulls.numsticks) return false;
    nulls.openstick = index;
    return true;
}

void backend_joyclose() { nulls.openstick = -1; }
bool backend_joyopened() { return nulls.openstick >= 0; }

// These counts match the index limits in the setters and getters, so they have to change together.
void backend_joycounts(int32_t *axes, int32_t *buttons, int32_t *hats, int32_t *balls)
{
    *axes = 8;
    *buttons = 16;
    *hats = 4;
    *balls = 0;
}

// Nothing to fetch, since the setters write straight into the state the getters read.
void backend_joyupdate() {}
int32_t backend_joyaxis(int32_t axis) { return axis >= 0 && axis < 8 ? nulls.axes[axis] : 0; }
int32_t backend_joybutton(int32_t button) { return button >= 0 && button < 16 && nulls.buttons[button]; }
int32_t backend_joyhat(int32_t hat) { return hat >= 0 && hat < 4 ? nulls.hats[hat] : 0; }
