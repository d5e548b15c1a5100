// The input sample: keys and mouse become this machine's input record loc.
// Speeds accumulate over samples and decay toward zero, so that a held key
// accelerates smoothly and a released one coasts to a stop.
#include "engine/engine.h"
#include "game/config.h"
#include "game/game.h"
#include "game/menu/menu.h"
#include "platform/sdl_driver.h"

input loc, oloc, loc2;
int32_t fvel, svel, avel, fvel2, svel2, avel2;
int32_t locselectedgun, locselectedgun2;
int16_t oldmousebstatus;
int32_t mouselook, mouseinvert, mousesens = 100;

uint8_t typemessage[MESSAGESIZ], typemessageleng;
uint8_t getmessage[MESSAGESIZ], getmessageleng;
int32_t getmessagetimeoff;
int32_t cameradist = -1, cameraang, cameraclock;
int32_t screentilt;

// Mouse buttons in getmousevalues' bstatus: the left fires, the right and
// middle ones use.
constexpr int16_t MOUSE_FIRE = 1;
constexpr int16_t MOUSE_USE = 6;

static int32_t clampto(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

static int32_t decay(int32_t v, int32_t by)
{
    if (v < 0) return v + by < 0 ? v + by : 0;
    return v - by > 0 ? v - by : 0;
}

// A mouse count at the player's sensitivity (100: as it comes).
static int32_t mousescaled(int32_t v) { return v * mousesens / 100; }

// The view's tilt for this sample from the mouse's vertical motion (down is
// positive). What a slow mouse moves less than a whole step of horiz is kept
// for the next sample, so that no motion is lost; it is this machine's own
// and changes no game state.
static int8_t lookfrommouse(int16_t mousy)
{
    // Half a step of horiz a count tilts about as far as a count turns.
    static int32_t rest;  // in 1/16 of a step
    int32_t want = rest + (mouseinvert ? mousy : -mousy) * mousesens * 8 / 100;
    int32_t steps = clampto(want / 16, -128, 127);
    rest = want - steps * 16;
    if (rest > 15 || rest < -15) rest = 0;  // beyond what one record holds: let it go
    return (int8_t)steps;
}

static bool shiftheld() { return keystatus[SC_LEFTSHIFT] || keystatus[SC_RIGHTSHIFT]; }

// Turning keys, or strafing while the strafe key is held, then walking.
static void steer(uint8_t strafekey, uint8_t leftkey, uint8_t rightkey, uint8_t forwardkey, uint8_t backkey, int32_t &f,
                  int32_t &s, int32_t &a)
{
    if (keystatus[strafekey]) {
        if (keystatus[leftkey]) s = clampto(s + 24, -128, 127);
        if (keystatus[rightkey]) s = clampto(s - 24, -128, 127);
    } else {
        if (keystatus[leftkey]) a = clampto(a - 48, -128, 127);
        if (keystatus[rightkey]) a = clampto(a + 48, -128, 127);
    }
    if (keystatus[forwardkey]) f = clampto(f + 24, -128, 127);
    if (keystatus[backkey]) f = clampto(f - 24, -128, 127);
}

// Runs after steer, so a held key gains the difference: walking nets 24 - 6 = 18 a sample and
// levels off at 127 - 6 = 121, turning nets 12 and levels off at 91.
static void settle(int32_t &f, int32_t &s, int32_t &a)
{
    a = decay(a, 36);
    s = decay(s, 6);
    f = decay(f, 6);
}

static void sendmessage()
{
    uint8_t packbuf[MESSAGESIZ + 1];
    packbuf[0] = 2;
    for (int32_t i = 0; i < typemessageleng; i++) packbuf[i + 1] = typemessage[i];
    for (int16_t i = connecthead; i >= 0; i = connectpoint2[i])
        if (i != myconnectindex) sendpacket(i, packbuf, typemessageleng + 1);
}

// The chat line: consumes the key fifo while typing.
static void typekeys()
{
    while (keyfifoplc != keyfifoend) {
        uint8_t k = keyfifo[keyfifoplc];
        uint8_t pressed = keyfifo[(keyfifoplc + 1) & 63];
        keyfifoplc = (uint8_t)((keyfifoplc + 2) & 63);
        if (!pressed) continue;
        if (k == SC_BACKSPACE) {
            if (typemessageleng == 0) {
                typemode = 0;
                break;
            }
            typemessageleng--;
        } else if (k == SC_TAB) {
            keystatus[SC_TAB] = 0;
            typemode = 0;
            break;
        } else if (k == SC_ENTER || k == SC_KPENTER) {
            keystatus[SC_ENTER] = keystatus[SC_KPENTER] = 0;
            if (typemessageleng > 0) {
                sendmessage();
                typemessageleng = 0;
            }
            typemode = 0;
            break;
        } else if (typemessageleng < 159 && k < SC_EXTENDED) {
            uint8_t ch = shiftheld() ? scantoascwithshift[k] : scantoasc[k];
            if (ch) typemessage[typemessageleng++] = ch;
        }
    }
    // A held Backspace waits about ten samples, then deletes one character
    // per sample.
    if (keystatus[SC_BACKSPACE]) {
        if (keystatus[SC_BACKSPACE] < 30) {
            keystatus[SC_BACKSPACE] = (uint8_t)(keystatus[SC_BACKSPACE] + 3);
        } else if (typemessageleng == 0) {
            typemode = 0;
        } else {
            typemessageleng--;
        }
    }
}

void getinput()
{
    if (typemode == 0) {
        if (keystatus[keys[KEY_NEXTVIEW]]) {
            keystatus[keys[KEY_NEXTVIEW]] = 0;
            screenpeek = nextplayer(screenpeek);
            drawstatusbar(screenpeek);
        }
        for (int32_t i = 7; i >= 0; i--)
            if (keystatus[SC_1 + i]) {
                keystatus[SC_1 + i] = 0;
                locselectedgun = i;
                break;
            }
    }

    steer(keys[KEY_STRAFE], keys[KEY_TURNLEFT], keys[KEY_TURNRIGHT], keys[KEY_FORWARD], keys[KEY_BACKWARD], fvel, svel,
          avel);
    if (keystatus[keys[KEY_STRAFELEFT]]) svel = clampto(svel + 24, -128, 127);
    if (keystatus[keys[KEY_STRAFERIGHT]]) svel = clampto(svel - 24, -128, 127);
    settle(fvel, svel, avel);

    // A second player on the keypad of the same machine.
    if (option[OPT_NETWORK] == 0 && numplayers >= 2) {
        steer(SC_KP1, SC_KP4, SC_KP6, SC_KP8, SC_KP5, fvel2, svel2, avel2);
        settle(fvel2, svel2, avel2);
    }

    if (keystatus[SC_LEFTBRACKET]) screentilt += shiftheld() ? 24 : 12;
    if (keystatus[SC_RIGHTBRACKET]) screentilt -= shiftheld() ? 24 : 12;
    for (int32_t i = 0; i < 6 && screentilt != 0; i++) {
        if (screentilt < 1024)
            screentilt--;
        else if (screentilt > 1024)
            screentilt++;
        screentilt &= 2047;
    }
    if (keystatus[SC_APOSTROPHE]) screentilt = 1536;

    int32_t f = clampto(fvel, -120, 119), a = clampto(avel, -112, 111);
    loc.svel = (int8_t)clampto(svel, -120, 119);

    int16_t mousx, mousy, bstatus;
    getmousevalues(&mousx, &mousy, &bstatus);
    // The menu has the mouse while it is open: in a network game the game
    // goes on under it, and the player should not turn or fire meanwhile.
    if (menugrabskeys()) mousx = mousy = bstatus = 0;
    loc.avel = (int8_t)clampto(a + mousescaled(8 * mousx), -128, 127);
    if (mouselook != 0) {
        loc.fvel = (int8_t)clampto(f, -128, 127);
        loc.horz = lookfrommouse(mousy);
    } else {
        loc.fvel = (int8_t)clampto(f - mousescaled(8 * mousy), -128, 127);
        loc.horz = 0;
    }

    // Most bits copy the key's entry itself (a multiple of the bit: an entry
    // above 1 spills into the bits above, as it always has); use, fire and
    // the map key count only an entry of exactly 1.
    int32_t bits = locselectedgun << GUNSHIFT;
    if (typemode == 0) {
        bits |= keystatus[SC_M] * SWITCHBIT;
        bits |= (keystatus[keys[KEY_MAPVIEW]] == 1) ? MAPBIT : 0;
    }
    bits |= keystatus[keys[KEY_JUMP]] * JUMPBIT;
    bits |= keystatus[keys[KEY_CROUCH]] * CROUCHBIT;
    // The look-down action sets the bit that turns the view down, look-up
    // the one that turns it up.
    bits |= keystatus[keys[KEY_LOOKDOWN]] * LOOKDOWNBIT;
    bits |= keystatus[keys[KEY_LOOKUP]] * LOOKUPBIT;
    bits |= keystatus[keys[KEY_ZOOMIN]] * ZOOMINBIT;
    bits |= keystatus[keys[KEY_ZOOMOUT]] * ZOOMOUTBIT;
    bits |= keystatus[keys[KEY_RUN]] * RUNBIT;
    bits |= keystatus[SC_END] ? CENTERBIT : 0;
    // Always run: the run key walks instead.
    if (cfgalwaysrun) bits ^= RUNBIT;
    bits |= (keystatus[keys[KEY_USE]] == 1) ? USEBIT : 0;
    bits |= (keystatus[keys[KEY_FIRE]] == 1) ? FIREBIT : 0;
    bits |= ((bstatus & MOUSE_USE) > (oldmousebstatus & MOUSE_USE)) ? USEBIT : 0;
    bits |= ((bstatus & MOUSE_FIRE) > (oldmousebstatus & MOUSE_FIRE)) ? FIREBIT : 0;
    loc.bits = (uint16_t)bits;

    // With weapon 1 a held button keeps firing: forgetting it was down makes
    // every sample see a fresh press.
    oldmousebstatus = bstatus;
    if ((loc.bits & FIREBIT) && locselectedgun == 1) oldmousebstatus &= ~MOUSE_FIRE;

    // The second local player's record: the same limits, no mouse, and only
    // the weapon choice among the buttons.
    loc2.fvel = (int8_t)clampto(fvel2, -120, 119);
    loc2.svel = (int8_t)clampto(svel2, -120, 119);
    loc2.avel = (int8_t)clampto(avel2, -112, 111);
    loc2.bits = (uint16_t)(locselectedgun2 << GUNSHIFT);
    loc2.horz = 0;

    keystatus[SC_PRINTSCREEN] = 0;

    if (keystatus[SC_V]) {
        keystatus[SC_V] = 0;
        cameradist = cameradist < 0 ? 0 : -1;
        cameraang = 0;
    }

    if (typemode == 0) {
        if (keystatus[SC_P]) {
            keystatus[SC_P] = 0;
            parallaxtype = (uint8_t)(parallaxtype + 1);
            if (parallaxtype > 2) parallaxtype = 0;
        }
        if (keystatus[SC_LEFTALT] || keystatus[SC_RIGHTALT]) {
            if (keystatus[SC_KPMINUS]) {
                visibility += visibility >> 3;
                if (visibility > 16384) visibility = 16384;
            }
            if (keystatus[SC_KPPLUS]) {
                visibility -= visibility >> 3;
                if (visibility < 128) visibility = 128;
            }
        }
        if (keystatus[keys[KEY_CHAT]]) {
            keystatus[keys[KEY_CHAT]] = 0;
            typemode = 1;
            keyfifoplc = keyfifoend;
        }
    }

    if (typemode) typekeys();
}
