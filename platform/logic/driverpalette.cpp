// The 256-colour palette on its way to the display. The engine speaks 6-bit
// levels (blue, green, red, pad); the display holds 8-bit colours. The layer
// keeps the display's colours itself, so that a palette sent before the
// first mode set (or across a mode change) is what the next surface shows.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/sdl_driver.h"
#include "platform/backend.h"

uint8_t sdlcolors[256][4];  // red, green, blue, pad
uint8_t backup_palette[48];
uint8_t in16colorpalette;

static const uint8_t egapalette[48] = {
    0,  0,  0,  0,  0,  42, 0,  42, 0,  0,  42, 42, 42, 0,  0,  42, 0,  42, 42, 21, 0,  42, 42, 42,
    21, 21, 21, 21, 21, 63, 21, 63, 21, 21, 63, 63, 63, 21, 21, 63, 21, 63, 63, 63, 21, 63, 63, 63,
};

// 6-bit to 8-bit, computed in double precision and truncated: 63 -> 255, 32 -> 129.
// Only the low six bits are a level, as on the VGA's colour registers: a
// larger byte (a brightness curve of a damaged tables.dat) would otherwise
// leave the 8-bit range.
static uint8_t to8bit(uint8_t level) { return (uint8_t)((double)(level & 63) * 255.0 / 63.0); }

static uint8_t to6bit(uint8_t c) { return (uint8_t)((double)c * 63.0 / 255.0); }

// A range outside the 256 entries is a programming error in the caller.
static void checkrange(const char *who, int32_t start, int32_t num)
{
    if (start >= 0 && num >= 0 && start <= 256 - num) return;
    fprintf(stderr, "%s(%ld, %ld): palette range outside 0..255.\n", who, (long)start, (long)num);
    abort();
}

int32_t VBE_setPalette(int32_t start, int32_t num, const uint8_t *palettebuffer)
{
    checkrange("VBE_setPalette", start, num);
    for (int32_t i = 0; i < num; i++) {
        const uint8_t *p = palettebuffer + i * 4;
        uint8_t *c = sdlcolors[start + i];
        c[0] = to8bit(p[2]);
        c[1] = to8bit(p[1]);
        c[2] = to8bit(p[0]);
        c[3] = p[3];
    }
    if (num > 0) backend_setcolors(start, num);
    return 1;
}

int32_t VBE_getPalette(int32_t start, int32_t num, uint8_t *palettebuffer)
{
    checkrange("VBE_getPalette", start, num);
    for (int32_t i = start; i < start + num; i++) {
        uint8_t *p = palettebuffer + i * 4;
        p[0] = to6bit(sdlcolors[i][2]);
        p[1] = to6bit(sdlcolors[i][1]);
        p[2] = to6bit(sdlcolors[i][0]);
        p[3] = sdlcolors[i][3];
    }
    return 1;
}

// Colours 0..15 of the engine's palette become the fixed 16-colour set while
// the 2D mode is up; the first 16 entries are saved to be put back after.
void set16color_palette()
{
    uint8_t *pal = _engine_palette();
    if (pal == nullptr) return;
    memcpy(backup_palette, pal, 48);
    memcpy(pal, egapalette, 48);
    in16colorpalette = 1;
}

void restore256_palette()
{
    uint8_t *pal = _engine_palette();
    if (pal != nullptr) memcpy(pal, backup_palette, 48);
    in16colorpalette = 0;
}
