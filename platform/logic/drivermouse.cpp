// The mouse: motion accumulated between reads, a pointer position kept on
// the surface, and button bits in which a wheel click stays set until it has
// been reported once.
#include "platform/sdl_driver.h"
#include "platform/backend.h"

// Event filters write this shared state and the read functions hand it out in 16-bit form. Reading
// uses up the relative motion and the wheel bits, while held buttons and the position stay.
// getmousevalues reports zeros until setupmouse has found a surface and set moustat.
int32_t mouse_relative_x, mouse_relative_y;
int32_t mouse_x, mouse_y;
uint16_t mouse_buttons;
uint8_t mouse_grabbed = 1;
uint8_t moustat;

// Motion sums saturate instead of wrapping when nobody reads for a long time.
static int32_t satadd(int32_t a, int64_t b)
{
    // Summed in 64 bits, so 2147483647 + 1 is seen as too large and held at the maximum.
    const int64_t s = (int64_t)a + b;
    return s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : (int32_t)s;
}

static int32_t clampto(int32_t v, int32_t hi) { return v < 0 ? 0 : v > hi ? hi : v; }

int32_t setupmouse()
{
    if (!backend_hassurface()) return 0;
    backend_grabinput(mouse_grabbed != 0);
    backend_showcursor(false);
    mouse_x = backend_surfacew() / 2;
    mouse_y = backend_surfaceh() / 2;
    moustat = 1;
    mouse_relative_x = mouse_relative_y = 0;
    return 1;
}

int32_t initmouse()
{
    moustat = (uint8_t)setupmouse();
    return moustat;
}

void _motion_filter(const platform_event *ev)
{
    if (!backend_hassurface()) return;
    if (ev->type == EVENT_JOYBALLMOTION) {
        mouse_relative_x = ev->xrel / 100;
        mouse_relative_y = ev->yrel / 100;
        mouse_x = satadd(mouse_x, mouse_relative_x);
        mouse_y = satadd(mouse_y, mouse_relative_y);
    } else if (mouse_grabbed) {
        mouse_relative_x = satadd(mouse_relative_x, ev->xrel);
        mouse_relative_y = satadd(mouse_relative_y, ev->yrel);
        mouse_x = satadd(mouse_x, mouse_relative_x);
        mouse_y = satadd(mouse_y, mouse_relative_y);
    } else {
        // The step is taken from the old position, so it must be computed before mouse_x and
        // mouse_y are overwritten: 100 to 130 adds 30.
        mouse_relative_x = satadd(mouse_relative_x, (int64_t)ev->x - mouse_x);
        mouse_relative_y = satadd(mouse_relative_y, (int64_t)ev->y - mouse_y);
        mouse_x = ev->x;
        mouse_y = ev->y;
    }
    mouse_x = clampto(mouse_x, backend_surfacew());
    mouse_y = clampto(mouse_y, backend_surfaceh());
}

void _button_filter(const platform_event *ev)
{
    int32_t button = ev->button;
    // SDL counts the middle button as 2 and the right as 3; after the swap right is bit value 2
    // and middle 4.
    if (button == 2)
        button = 3;
    else if (button == 3)
        button = 2;
    // Button 15 lands on bit 14, so the status stays positive as an int16_t.
    if (button < 1 || button > 15) return;
    const uint16_t bit = (uint16_t)(1u << (button - 1));
    if (ev->type == EVENT_BUTTONDOWN)
        mouse_buttons |= bit;
    else if (button != 4 && button != 5)
        mouse_buttons &= (uint16_t)~bit;
}

// Four times the motion since the last read, held to the 16-bit range.
static int16_t scaled(int32_t rel)
{
    // A sum of 10000 becomes 40000 here and is reported as 32767.
    const int64_t v = (int64_t)rel * 4;
    return (int16_t)(v > INT16_MAX ? INT16_MAX : v < INT16_MIN ? INT16_MIN : v);
}

void readmousexy(int16_t *x, int16_t *y)
{
    if (x != nullptr) *x = scaled(mouse_relative_x);
    if (y != nullptr) *y = scaled(mouse_relative_y);
    // Both sums are cleared even if a pointer was null, so motion on an axis not asked for is
    // dropped.
    mouse_relative_x = mouse_relative_y = 0;
}

void readmousebstatus(int16_t *bstatus)
{
    if (bstatus != nullptr) *bstatus = (int16_t)mouse_buttons;
    // These are the bits of buttons 4 and 5, whose release _button_filter ignores; nothing else
    // clears them.
    mouse_buttons &= (uint16_t) ~(8u | 16u);
}

void getmousevalues(int16_t *mousx, int16_t *mousy, int16_t *bstatus)
{
    if (moustat == 0) {
        *mousx = *mousy = *bstatus = 0;
        return;
    }
    readmousexy(mousx, mousy);
    readmousebstatus(bstatus);
}
