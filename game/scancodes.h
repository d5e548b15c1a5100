// The scan codes the game reads from keystatus: PC set-1 codes, and for the
// extended keys the code after the extended prefix plus 128.
#pragma once
#include <cstdint>

// ---- the raw bytes of the keyboard ---------------------------------------------

constexpr uint8_t SC_PREFIX = 0xe0;    // the next byte is an extended key
constexpr uint8_t SC_PREFIX2 = 0xe1;   // the same for the Pause key's sequence
constexpr uint8_t SC_RELEASED = 0x80;  // set in the byte of a key let go

// ---- keystatus indexes ---------------------------------------------------------

constexpr uint8_t SC_ESCAPE = 0x01;
constexpr uint8_t SC_1 = 0x02;  // 1..9 follow in order (SC_1 + n - 1)
constexpr uint8_t SC_2 = 0x03;
constexpr uint8_t SC_MINUS = 0x0c;
constexpr uint8_t SC_EQUALS = 0x0d;
constexpr uint8_t SC_BACKSPACE = 0x0e;
constexpr uint8_t SC_TAB = 0x0f;
constexpr uint8_t SC_R = 0x13;
constexpr uint8_t SC_P = 0x19;
constexpr uint8_t SC_LEFTBRACKET = 0x1a;
constexpr uint8_t SC_RIGHTBRACKET = 0x1b;
constexpr uint8_t SC_ENTER = 0x1c;
constexpr uint8_t SC_LEFTCTRL = 0x1d;
constexpr uint8_t SC_A = 0x1e;
constexpr uint8_t SC_S = 0x1f;
constexpr uint8_t SC_L = 0x26;
constexpr uint8_t SC_APOSTROPHE = 0x28;
constexpr uint8_t SC_LEFTSHIFT = 0x2a;
constexpr uint8_t SC_BACKSLASH = 0x2b;
constexpr uint8_t SC_Z = 0x2c;
constexpr uint8_t SC_V = 0x2f;
constexpr uint8_t SC_M = 0x32;
constexpr uint8_t SC_COMMA = 0x33;
constexpr uint8_t SC_PERIOD = 0x34;
constexpr uint8_t SC_RIGHTSHIFT = 0x36;
constexpr uint8_t SC_LEFTALT = 0x38;
constexpr uint8_t SC_SPACE = 0x39;
constexpr uint8_t SC_F7 = 0x41;
constexpr uint8_t SC_KP8 = 0x48;
constexpr uint8_t SC_KPMINUS = 0x4a;
constexpr uint8_t SC_KP4 = 0x4b;
constexpr uint8_t SC_KP5 = 0x4c;
constexpr uint8_t SC_KP6 = 0x4d;
constexpr uint8_t SC_KPPLUS = 0x4e;
constexpr uint8_t SC_KP1 = 0x4f;
constexpr uint8_t SC_KP0 = 0x52;
constexpr uint8_t SC_KPPERIOD = 0x53;
constexpr uint8_t SC_EXTENDED = 0x80;  // added to the code of an extended key
constexpr uint8_t SC_KPENTER = 0x9c;
constexpr uint8_t SC_RIGHTCTRL = 0x9d;
constexpr uint8_t SC_PRINTSCREEN = 0xb7;
constexpr uint8_t SC_RIGHTALT = 0xb8;
constexpr uint8_t SC_PAGEUP = 0xc9;
constexpr uint8_t SC_UP = 0xc8;
constexpr uint8_t SC_LEFT = 0xcb;
constexpr uint8_t SC_RIGHT = 0xcd;
constexpr uint8_t SC_END = 0xcf;
constexpr uint8_t SC_DOWN = 0xd0;
constexpr uint8_t SC_PAGEDOWN = 0xd1;
