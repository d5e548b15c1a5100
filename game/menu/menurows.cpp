// The text of every row of the menu, and the options' steps.
#include "game/menu/menurows.h"

#include <cstdio>

#include "game/config.h"
#include "game/episode/episode.h"
#include "game/game.h"

// A cached copy of what the save files held: the load and save rows, and the check that refuses to
// load an empty or damaged slot, read this and not the files, so readslots has to run before
// either page opens.
slotinfo slots[NUMSAVESLOTS];

namespace {

// In the order of the MAIN_ constants, because mainpage acts on the row's index and not on its
// text.
const char *const mainrows[NUMMAINROWS] = {"New game", "Load game", "Save game", "Options", "Quit"};

// The sizes the screen row steps through; the first is "as setup.dat says".
const int32_t screensizes[][2] = {
    {0, 0},       {640, 480},   {800, 600},   {1024, 768},  {1280, 720},  {1280, 1024},
    {1600, 1200}, {1920, 1080}, {2560, 1080}, {2560, 1440}, {3840, 2160},
};
constexpr int32_t NUMSCREENSIZES = (int32_t)(sizeof screensizes / sizeof screensizes[0]);

// The range lo to hi is inclusive. An onoff row is simply flipped, so its lo, hi and step go
// unused.
struct optionrow {
    const char *label;
    int32_t *value;  // nullptr: the screen row, or the keys row
    int32_t lo, hi, step;
    bool onoff;
};

// Indexed by the OPTROW_ constants, so a row added or moved here needs them changed too. The two
// rows with a null value must be caught by row number before value is followed.
const optionrow optionrows[NUMOPTROWS] = {
    {"Screen size", nullptr, 0, 0, 0, false},
    {"Scale", &cfgscale, 1, MAXCFGSCALE, 1, false},
    {"Full screen", &cfgfullscreen, 0, 1, 1, true},
    {"Mouse sensitivity", &cfgmousesensitivity, 1, MAXMOUSESENSITIVITY, 1, false},
    {"Mouse look", &cfgmouselook, 0, 1, 1, true},
    {"Inverted mouse", &cfginvertmouse, 0, 1, 1, true},
    {"Always run", &cfgalwaysrun, 0, 1, 1, true},
    {"Crosshair", &cfgcrosshair, 0, 1, 1, true},
    {"Show frame rate", &cfgshowfps, 0, 1, 1, true},
    {"Sound volume", &cfgsoundvolume, 0, MAXVOLUME, 10, false},
    {"Music volume", &cfgmusicvolume, 0, MAXVOLUME, 10, false},
    {"Keys...", nullptr, 0, 0, 0, false},
};

// Width and height must both match. The setup.dat entry counts as a match at 0, so -1 is left for
// sizes not in the table.
int32_t screenindex()
{
    for (int32_t i = 0; i < NUMSCREENSIZES; i++)
        if (screensizes[i][0] == cfgscreenx && screensizes[i][1] == cfgscreeny) return i;
    return -1;  // a size of the player's own, from the file
}

void slotrow(int32_t row, char *buf, size_t n)
{
    const slotinfo &s = slots[row];
    switch (s.state) {
    case slotstate::empty: snprintf(buf, n, "%ld  empty", (long)row); return;
    case slotstate::damaged: snprintf(buf, n, "%ld  damaged  %s", (long)row, s.when); return;
    // The board name is both padded and cut to 16 characters, which keeps the column after it
    // aligned.
    case slotstate::game: snprintf(buf, n, "%ld  %-16.16s %s", (long)row, s.board, s.when); return;
    }
}

void optiontext(int32_t row, char *buf, size_t n)
{
    const optionrow &o = optionrows[row];
    if (row == OPTROW_KEYS) {
        snprintf(buf, n, "%s", o.label);
    } else if (row == OPTROW_SCREEN) {
        // The width alone decides: at zero or below, the height is not looked at.
        if (cfgscreenx > 0)
            snprintf(buf, n, "%-18s %ldx%ld", o.label, (long)cfgscreenx, (long)cfgscreeny);
        else
            snprintf(buf, n, "%-18s setup.dat", o.label);
    } else if (o.onoff) {
        snprintf(buf, n, "%-18s %s", o.label, *o.value ? "on" : "off");
    } else {
        snprintf(buf, n, "%-18s %ld", o.label, (long)*o.value);
    }
}

void keytext(int32_t row, char *buf, size_t n, bool waiting)
{
    const char *k = cfgkeyname(keys[row]);
    if (waiting)
        snprintf(buf, n, "%-12s press a key", keyactionnames[row]);
    else
        snprintf(buf, n, "%-12s %s", keyactionnames[row], k ? k : "?");
}

}  // namespace

void readslots()
{
    for (int32_t i = 0; i < NUMSAVESLOTS; i++) readslotinfo(i, slots[i]);
}

int32_t menurows(menupage p)
{
    switch (p) {
    case menupage::main: return NUMMAINROWS;
    case menupage::skill: return SKILLHARD - SKILLEASY + 1;
    case menupage::load:
    case menupage::save: return NUMSAVESLOTS;
    case menupage::options: return NUMOPTROWS;
    case menupage::keys:
    // The same count as the keys page, so the list stays in view while a key is awaited.
    case menupage::bindkey: return NUMKEYS;
    // The quit question has no rows; menupress deals with it before it wraps menuitem by modulo,
    // which would otherwise divide by zero.
    default: return 0;
    }
}

const char *menutitle(menupage p)
{
    switch (p) {
    case menupage::main: return "Quelbrin";
    case menupage::skill: return "New game";
    case menupage::load: return "Load game";
    case menupage::save: return "Save game";
    case menupage::options: return "Options";
    case menupage::keys: return "Keys (Enter: change)";
    case menupage::bindkey: return "Press the new key (Escape: keep)";
    case menupage::quit: return "Quit? (Y/N)";
    default: return "";
    }
}

void menurowtext(menupage p, int32_t row, char *buf, size_t n)
{
    if (n == 0) return;
    // Set before the early returns, so a row out of range still leaves a valid, empty string to
    // measure and draw.
    buf[0] = 0;
    if (row < 0 || row >= menurows(p)) return;
    switch (p) {
    case menupage::main: snprintf(buf, n, "%s", mainrows[row]); return;
    case menupage::skill: {
        static const char *const skills[] = {"Easy", "Medium", "Hard"};
        snprintf(buf, n, "%s", row >= 0 && row < 3 ? skills[row] : "");
        return;
    }
    case menupage::load:
    case menupage::save: slotrow(row, buf, n); return;
    case menupage::options: optiontext(row, buf, n); return;
    case menupage::keys: keytext(row, buf, n, false); return;
    // Choosing a key leaves menuitem alone, so the highlighted row is the one that shows the
    // prompt.
    case menupage::bindkey: keytext(row, buf, n, row == menuitem); return;
    default: return;
    }
}

void changeoption(int32_t row, int32_t dir)
{
    if (row < 0 || row >= NUMOPTROWS || row == OPTROW_KEYS) return;
    const optionrow &o = optionrows[row];
    if (row == OPTROW_SCREEN) {
        int32_t i = screenindex();
        // Adding the count keeps the remainder from going negative: Left from 0 gives (0 - 1 + 11)
        // % 11 = 10, the last size. A size not in the table goes to entry 0 in either direction,
        // and stepping cannot bring it back.
        i = i < 0 ? 0 : (i + dir + NUMSCREENSIZES) % NUMSCREENSIZES;
        cfgscreenx = screensizes[i][0];
        cfgscreeny = screensizes[i][1];
    } else if (o.onoff) {
        *o.value = !*o.value;
    } else {
        int32_t v = *o.value + dir * o.step;
        // Past either end it comes round to the other, so Enter alone can
        // reach every value.
        if (v > o.hi) v = o.lo;
        // A value off the step grid wraps as well: a volume of 5 stepped left becomes -5, and so
        // hi.
        if (v < o.lo) v = o.hi;
        *o.value = v;
    }
    // Each step takes effect and is written out at once, so leaving the page has nothing to save
    // or undo.
    applycfg();
    writecfg(cfgpath());
}
