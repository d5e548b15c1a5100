// Keys: SDL key symbols become PC keyboard (set 1) scan code bytes, handed
// one at a time to the game's keyhandler, which keeps keystatus and keyfifo.
// Extended keys arrive as the 0xE0 prefix byte followed by their code.
#include "platform/sdl_driver.h"
#include "platform/backend.h"

// Turns key events into the byte stream of a PC keyboard. _fillscancodes must have filled the
// table first; _key_filter then looks up each symbol, after taking out the two shortcuts the layer
// handles itself, and sends one or two bytes through _handlekey. That stores the byte in lastkey
// and calls the game's handler, so lastkey holds just the newest byte.
uint32_t scancodes[SCANCODECOUNT];
uint32_t lastkey;

// Whether the Return press now held was turned into keypad Enter.
static bool returnsubstituted;

// Symbols missing from the table keep code 0, which _key_filter takes as "no such key" and drops.
// Codes above 0xFF carry the prefix in their high byte.
void _fillscancodes()
{
    struct entry {
        int16_t sym;
        uint16_t code;
    };
    static const entry table[] = {
        {27, 1},       {49, 2},       {50, 3},       {51, 4},       {52, 5},       {53, 6},       {54, 7},
        {55, 8},       {56, 9},       {57, 10},      {48, 11},      {45, 12},      {61, 13},      {8, 14},
        {9, 15},       {113, 16},     {119, 17},     {101, 18},     {114, 19},     {116, 20},     {121, 21},
        {117, 22},     {105, 23},     {111, 24},     {112, 25},     {91, 26},      {93, 27},      {13, 28},
        {306, 29},     {97, 30},      {115, 31},     {100, 32},     {102, 33},     {103, 34},     {104, 35},
        {106, 36},     {107, 37},     {108, 38},     {59, 39},      {39, 40},      {96, 41},      {304, 42},
        {92, 43},      {122, 44},     {120, 45},     {99, 46},      {118, 47},     {98, 48},      {110, 49},
        {109, 50},     {44, 51},      {46, 52},      {47, 53},      {303, 54},     {268, 55},     {308, 56},
        {32, 57},      {301, 58},     {282, 59},     {283, 60},     {284, 61},     {285, 62},     {286, 63},
        {287, 64},     {288, 65},     {289, 66},     {290, 67},     {291, 68},     {300, 69},     {302, 70},
        {263, 71},     {264, 72},     {265, 73},     {269, 74},     {260, 75},     {261, 76},     {262, 77},
        {270, 78},     {257, 79},     {258, 80},     {259, 81},     {256, 82},     {266, 83},     {292, 87},
        {293, 88},     {19, 89},      {38, 112},     {34, 113},     {40, 114},     {33, 115},     {94, 116},
        {36, 117},     {160, 118},    {161, 119},    {162, 120},    {163, 121},    {164, 122},    {165, 123},
        {41, 124},     {58, 125},     {60, 126},     {271, 0xE01C}, {305, 0xE01D}, {267, 0xE035}, {316, 0xE037},
        {317, 0xE037}, {307, 0xE038}, {278, 0xE047}, {273, 0xE048}, {280, 0xE049}, {276, 0xE04B}, {275, 0xE04D},
        {279, 0xE04F}, {274, 0xE050}, {281, 0xE051}, {277, 0xE052}, {127, 0xE053},
    };
    for (uint32_t &c : scancodes) c = 0;
    for (const entry &e : table) scancodes[e.sym] = e.code;
}

void _handlekey(uint8_t b)
{
    // Stored before the call, so that _readlastkeyhit gives this very byte while keyhandler runs.
    lastkey = b;
    keyhandler();
}

uint8_t _readlastkeyhit() { return (uint8_t)(lastkey & 0xFF); }

void initkeys() {}

void uninitkeys() {}

void _key_filter(const platform_event *ev)
{
    const bool pressed = ev->type == EVENT_KEYDOWN;
    const int32_t sym = ev->sym;
    const bool ctrl = (ev->mod & (KEYMOD_LCTRL | KEYMOD_RCTRL)) != 0;
    const bool alt = (ev->mod & (KEYMOD_LALT | KEYMOD_RALT)) != 0;
    const bool shift = (ev->mod & (KEYMOD_LSHIFT | KEYMOD_RSHIFT)) != 0;

    // Ctrl+G flips the mouse grab, and the press is not passed on to the game.
    if (pressed && sym == KEYSYM_G && ctrl) {
        mouse_grabbed = !mouse_grabbed;
        backend_grabinput(mouse_grabbed != 0);
        return;
    }
    if (pressed && (sym == KEYSYM_RETURN || sym == KEYSYM_KP_ENTER) && alt) {
        _toggle_fullscreen();
        return;
    }

    uint32_t code;
    if (sym == KEYSYM_RETURN && pressed && shift) {
        code = scancodes[KEYSYM_KP_ENTER];
        // Remembered until Return comes up: Shift may be let go first, and the release must still
        // carry the code that was pressed, or the game would see keypad Enter held down.
        returnsubstituted = true;
    } else if (sym == KEYSYM_RETURN && !pressed && returnsubstituted) {
        code = scancodes[KEYSYM_KP_ENTER];
        returnsubstituted = false;
    } else {
        // The range check keeps symbols outside the table from indexing past it; they count as
        // unmapped.
        code = (sym >= 0 && sym < SCANCODECOUNT) ? scancodes[sym] : 0;
    }
    if (code == 0) return;

    // Symbol 273 has code 0xE048: a press sends 0xE0 then 0x48, a release sends 0xE0 then 0xC8.
    // The prefix is the same both ways; only the second byte gets the 128 that marks a release.
    if (code > 0xFF) _handlekey((uint8_t)(code >> 8));
    uint8_t b = (uint8_t)(code & 0xFF);
    if (!pressed) b = (uint8_t)(b + 128);
    _handlekey(b);
}
