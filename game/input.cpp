// The input sample: keys and mouse become this machine's input record loc.
// Speeds accumulate over samples and decay toward zero, so that a held key
// accelerates smoothly and a released one coasts to a stop.
#include "engine/engine.h"
#include "game/game.h"
#include "platform/sdl_driver.h"

input loc, oloc, loc2;
int32_t fvel, svel, avel, fvel2, svel2, avel2;
int32_t locselectedgun, locselectedgun2;
int16_t oldmousebstatus;

uint8_t typemessage[MESSAGESIZ], typemessageleng;
uint8_t getmessage[MESSAGESIZ], getmessageleng;
int32_t getmessagetimeoff;
int32_t cameradist = -1, cameraang, cameraclock;
int32_t screentilt;

static int32_t clampto(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : (v > hi ? hi : v); }

static int32_t decay(int32_t v, int32_t by)
{
    if (v < 0) return v + by < 0 ? v + by : 0;
    return v - by > 0 ? v - by : 0;
}

static bool shiftheld() { return keystatus[0x2a] || keystatus[0x36]; }

// Turning keys, or strafing while the strafe key is held, then walking.
static void steer(uint8_t strafekey, uint8_t leftkey, uint8_t rightkey, uint8_t forwardkey, uint8_t backkey,
                  int32_t &f, int32_t &s, int32_t &a)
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
        if (k == 0x0e) {
            if (typemessageleng == 0) {
                typemode = 0;
                break;
            }
            typemessageleng--;
        } else if (k == 0x0f) {
            keystatus[0x0f] = 0;
            typemode = 0;
            break;
        } else if (k == 0x1c || k == 0x9c) {
            keystatus[0x1c] = keystatus[0x9c] = 0;
            if (typemessageleng > 0) {
                sendmessage();
                typemessageleng = 0;
            }
            typemode = 0;
            break;
        } else if (typemessageleng < 159 && k < 128) {
            uint8_t ch = shiftheld() ? scantoascwithshift[k] : scantoasc[k];
            if (ch) typemessage[typemessageleng++] = ch;
        }
    }
    // A held Backspace waits about ten samples, then deletes one character
    // per sample.
    if (keystatus[0x0e]) {
        if (keystatus[0x0e] < 30) {
            keystatus[0x0e] = (uint8_t)(keystatus[0x0e] + 3);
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
        if (keystatus[keys[15]]) {
            keystatus[keys[15]] = 0;
            screenpeek = nextplayer(screenpeek);
            drawstatusbar(screenpeek);
        }
        for (int32_t i = 7; i >= 0; i--)
            if (keystatus[i + 2]) {
                keystatus[i + 2] = 0;
                locselectedgun = i;
                break;
            }
    }

    steer(keys[5], keys[2], keys[3], keys[0], keys[1], fvel, svel, avel);
    if (keystatus[keys[12]]) svel = clampto(svel + 24, -128, 127);
    if (keystatus[keys[13]]) svel = clampto(svel - 24, -128, 127);
    settle(fvel, svel, avel);

    // A second player on the keypad of the same machine.
    if (option[4] == 0 && numplayers >= 2) {
        steer(0x4f, 0x4b, 0x4d, 0x48, 0x4c, fvel2, svel2, avel2);
        settle(fvel2, svel2, avel2);
    }

    if (keystatus[0x1a]) screentilt += shiftheld() ? 24 : 12;
    if (keystatus[0x1b]) screentilt -= shiftheld() ? 24 : 12;
    for (int32_t i = 0; i < 6 && screentilt != 0; i++) {
        if (screentilt < 1024) screentilt--;
        else if (screentilt > 1024) screentilt++;
        screentilt &= 2047;
    }
    if (keystatus[0x28]) screentilt = 1536;

    int32_t f = clampto(fvel, -120, 119), a = clampto(avel, -112, 111);
    loc.svel = (int8_t)clampto(svel, -120, 119);

    int16_t mousx, mousy, bstatus;
    getmousevalues(&mousx, &mousy, &bstatus);
    loc.avel = (int8_t)clampto(a + 8 * mousx, -128, 127);
    loc.fvel = (int8_t)clampto(f - 8 * mousy, -128, 127);

    int32_t bits = locselectedgun << 13;
    if (typemode == 0) {
        bits |= keystatus[0x32] << 9;
        bits |= (keystatus[keys[14]] == 1) << 12;
    }
    bits |= keystatus[keys[8]];
    bits |= keystatus[keys[9]] << 1;
    // keys[10] is the look-down action and keys[11] look-up (as "setup.dat"
    // names them): each sets the bit that turns the view its way.
    static_assert(LOOKDOWNBIT == 1 << 3 && LOOKUPBIT == 1 << 2);
    bits |= keystatus[keys[10]] << 3;
    bits |= keystatus[keys[11]] << 2;
    bits |= keystatus[keys[16]] << 4;
    bits |= keystatus[keys[17]] << 5;
    bits |= keystatus[keys[4]] << 8;
    bits |= (keystatus[keys[7]] == 1) << 10;
    bits |= (keystatus[keys[6]] == 1) << 11;
    bits |= ((bstatus & 6) > (oldmousebstatus & 6)) << 10;
    bits |= ((bstatus & 1) > (oldmousebstatus & 1)) << 11;
    loc.bits = (uint16_t)bits;

    // With weapon 1 a held button keeps firing: forgetting it was down makes
    // every sample see a fresh press.
    oldmousebstatus = bstatus;
    if ((loc.bits & 2048) && locselectedgun == 1) oldmousebstatus &= ~1;

    // The second local player's record: the same limits, no mouse, and only
    // the weapon choice among the buttons.
    loc2.fvel = (int8_t)clampto(fvel2, -120, 119);
    loc2.svel = (int8_t)clampto(svel2, -120, 119);
    loc2.avel = (int8_t)clampto(avel2, -112, 111);
    loc2.bits = (uint16_t)(locselectedgun2 << 13);

    keystatus[0xb7] = 0;

    if (keystatus[0x2f]) {
        keystatus[0x2f] = 0;
        cameradist = cameradist < 0 ? 0 : -1;
        cameraang = 0;
    }

    if (typemode == 0) {
        if (keystatus[0x19]) {
            keystatus[0x19] = 0;
            parallaxtype = (uint8_t)(parallaxtype + 1);
            if (parallaxtype > 2) parallaxtype = 0;
        }
        if (keystatus[0x38] || keystatus[0xb8]) {
            if (keystatus[0x4a]) {
                visibility += visibility >> 3;
                if (visibility > 16384) visibility = 16384;
            }
            if (keystatus[0x4e]) {
                visibility -= visibility >> 3;
                if (visibility < 128) visibility = 128;
            }
        }
        if (keystatus[keys[18]]) {
            keystatus[keys[18]] = 0;
            typemode = 1;
            keyfifoplc = keyfifoend;
        }
    }

    if (typemode) typekeys();
}
