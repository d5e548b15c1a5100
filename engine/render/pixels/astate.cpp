// The pixel loops' shared values and static state, the set-up calls that
// only store state, and the frame check of the sanitizer build.
#include <cstdio>
#include <cstdlib>

#include "engine/render/pixels/astate.h"
#include "engine/internal.h"
#include "platform/sdl_driver.h"

uint32_t vplce[4];
int32_t vince[4];
const uint8_t *bufplce[4];
const uint8_t *palookupoffse[4];
intptr_t asm1, asm2, asm3, asm4;
int32_t globalx3, globaly3;

int32_t fixchain;
const uint8_t *tmach;
int32_t transrev;
const uint8_t *pal_eax;

int32_t mach3_al, machmv, transmach3_al, tran2shr;
const uint8_t *tran2pal_ebx, *tran2pal_ecx;

int32_t machxbits_al, machxbits_bl;
const uint8_t *machxbits_ecx;
int32_t mshift_al, mshift_bl, tshift_al, tshift_bl;

int32_t rmach_eax, rmach_ebx, rmach_ecx, rmach_esi;
const uint8_t *rmach_edx;
int32_t rmmach_eax, rmmach_ebx, rmmach_ecx, rmmach_esi;
const uint8_t *rmmach_edx;

spritevstate spritevs, mspritevs, tspritevs;

const uint8_t *slopemach_ebx;
int32_t slopemach_ecx;
uint32_t slopemach_edx;
int32_t slopemach_ah1, slopemach_ah2;
float asm2_f;

const uint8_t *mmach_eax, *tmach_eax;
int32_t mmach_asm1, mmach_asm2, tmach_asm1, tmach_asm2;
const uint8_t *mmach_asm3, *tmach_asm3;

void setvlinebpl(int32_t dabpl) { fixchain = dabpl; }
void fixtransluscence(const uint8_t *datransoff) { tmach = datransoff; }
void settransnormal() { transrev = 0; }
void settransreverse() { transrev = 1; }
void setpalookupaddress(const uint8_t *paladdr) { pal_eax = paladdr; }
int32_t mmxoverlay() { return 0; }
int32_t is_vmware_running() { return 0; }
void setuphlineasm4(int32_t, int32_t) {}

// ---- the frame check ------------------------------------------------------

bool framecheck_inside(const uint8_t *p)
{
    intptr_t size = (intptr_t)bytesperline * ydim;
    // While the view is rendered into a tile the frame is that tile: the
    // rows of the view window times the tile's row pitch.
    if (vidoption == 2) size = (intptr_t)fixchain * (windowy2 + 1);
    intptr_t off = (intptr_t)p - frameplace;
    return off >= 0 && off < size;
}

void framecheck_fail(const char *who, const uint8_t *p)
{
    fprintf(stderr, "%s: write at frame offset %lld, outside the frame of %lld bytes\n", who,
            (long long)((intptr_t)p - frameplace),
            (long long)(vidoption == 2 ? (intptr_t)fixchain * (windowy2 + 1) : (intptr_t)bytesperline * ydim));
    abort();
}
