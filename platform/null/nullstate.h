// State of the headless backend, shared by its files.
#pragma once
#include <cstdint>

#include "platform/backend.h"

// One shared record behind the headless backend: setters script what later calls will report, and
// the backend calls leave their results here to be read back.
constexpr int32_t NULLMAXEVENTS = 256;
constexpr int32_t NULLMAXSTICKS = 8;

struct nullstate {
    bool failinit, videoup;
    char error[256];

    // A negative modecount makes backend_listmodes return -1 without reading the sizes.
    int32_t modew[2][256], modeh[2][256], modecount[2];  // [0] windowed, [1] full screen
    int32_t failsetmode;
    bool toggleinplace, wm;

    bool surface;
    // Both blocks hold pitch * h bytes from calloc and are freed together by dropsurface.
    uint8_t *pixels, *display;
    int32_t w, h, pitch;
    uint32_t flags;
    uint8_t colors[256][4];
    int32_t presents, updx, updy, updw, updh;
    char caption[256], iconcaption[256];
    bool grabbed, cursorshown = true, splash;
    int32_t displayw, displayh;
    splashview splashpart;

    platform_event events[NULLMAXEVENTS];
    int32_t eventhead, eventcount;

    bool timer, failtimer;
    uint32_t ticks;

    const char *sticknames[NULLMAXSTICKS];
    int32_t numsticks;
    bool failjoyinit, joyup;
    int32_t openstick = -1;
    int32_t axes[8], hats[4];
    bool buttons[16];
};

extern nullstate nulls;
