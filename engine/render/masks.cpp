// drawmasks: the sprites and masked walls of a frame, back to front. The
// sprites are sorted by depth (ties by height to the eye, then by status
// number), and each masked wall is drawn once every sprite behind it is.
#include <cstdint>

#include "engine/render/pixels/a.h"
#include "engine/render/frontend.h"
#include "engine/internal.h"
#include "engine/render/wide.h"
#include "platform/sdl_driver.h"

spritetype *tspriteptr[MAXSPRITESONSCREEN];
int32_t spritesx[MAXSPRITESONSCREEN], spritesy[MAXSPRITESONSCREEN + 1];
int32_t spritesz[MAXSPRITESONSCREEN];
int16_t maskum[MAXVIEWCOLS], maskdm[MAXVIEWCOLS];
bool maskrepeat;

// The same limits the wall pass starts from: the window's column limits,
// cut to the frame (or to the tile the view is drawn into).
void masklimits() { windowlimits(maskum, maskdm, 0); }

int32_t wallside(int32_t w, int32_t px, int32_t py)
{
    const walltype *a = &wall[w], *b = &wall[a->point2];
    return widesign(widecross((int64_t)b->x - a->x, (int64_t)py - a->y, (int64_t)b->y - a->y, (int64_t)px - a->x));
}

namespace {

void swapentries(int32_t a, int32_t b, bool withz)
{
    spritetype *t = tspriteptr[a];
    tspriteptr[a] = tspriteptr[b];
    tspriteptr[b] = t;
    int32_t v = spritesx[a];
    spritesx[a] = spritesx[b];
    spritesx[b] = v;
    v = spritesy[a];
    spritesy[a] = spritesy[b];
    spritesy[b] = v;
    if (withz) {
        v = spritesz[a];
        spritesz[a] = spritesz[b];
        spritesz[b] = v;
    }
}

// Depths and screen x of every sprite; face sprites at or behind the near
// limit go.
void project()
{
    for (int32_t i = spritesortcnt - 1; i >= 0; i--) {
        const spritetype *s = &tsprite[i];
        const int32_t dx = wsub(s->x, globalposx), dy = wsub(s->y, globalposy);
        const int32_t yp = dmulscale6(dx, cosviewingrangeglobalang, dy, sinviewingrangeglobalang);
        if (yp > 1024) {
            const int32_t xp = dmulscale6(dy, cosglobalang, wneg(dx), singlobalang);
            spritesx[i] = scale(wadd(xp, yp), xdimen << 7, yp);
        } else if ((s->cstat & 48) == 0) {
            // The last entry (already projected) takes the slot.
            spritesortcnt--;
            tsprite[i] = tsprite[spritesortcnt];
            spritesx[i] = spritesx[spritesortcnt];
            spritesy[i] = spritesy[spritesortcnt];
            continue;
        }
        spritesy[i] = yp;
    }
    for (int32_t i = 0; i < spritesortcnt; i++) tspriteptr[i] = &tsprite[i];
}

void sortbydepth()
{
    const int32_t n = spritesortcnt;
    int32_t l = 1;
    while (l <= n) l = (l << 1) + 1;
    for (int32_t gap = l >> 1; gap > 0; gap >>= 1)
        for (int32_t i = 0; i < n - gap; i++)
            for (int32_t k = i; k >= 0 && spritesy[k] > spritesy[k + gap]; k -= gap) swapentries(k, k + gap, false);
}

// The height that orders sprites of one depth: the middle of a standing
// sprite, the eye's own height when the eye is within the sprite.
int32_t tieheight(const spritetype *s)
{
    int32_t z = s->z;
    if ((s->cstat & 48) == 32) return z;
    const int32_t t = validtile(s->picnum);
    const int32_t yoff = (int32_t)(int8_t)((picanm[t] >> 16) & 255) + s->yoffset;
    z = wsub(z, wmul(wmul(yoff, s->yrepeat), 4));
    const int32_t h = tilesizy[t] * s->yrepeat * 4;
    if ((s->cstat & 128) == 0) z = wsub(z, h >> 1);
    if ((int64_t)klabs(wsub(z, globalposz)) < (h >> 1)) z = globalposz;
    return z;
}

void sortties()
{
    const int32_t n = spritesortcnt;
    if (n <= 0) return;
    spritesy[n] = spritesy[n - 1] ^ 1;
    for (int32_t i = 0; i < n;) {
        int32_t j = i + 1;
        while (spritesy[j] == spritesy[i]) j++;
        if (j - i > 1) {
            for (int32_t k = i; k < j; k++) spritesz[k] = tieheight(tspriteptr[k]);
            for (int32_t k = i + 1; k < j; k++)
                for (int32_t l = i; l < k; l++)
                    if ((uint32_t)klabs(wsub(spritesz[k], globalposz)) < (uint32_t)klabs(wsub(spritesz[l], globalposz)))
                        swapentries(k, l, true);
            for (int32_t k = i + 1; k < j; k++)
                for (int32_t l = i; l < k; l++)
                    if (tspriteptr[k]->statnum < tspriteptr[l]->statnum) swapentries(k, l, false);
        }
        i = j;
    }
}

// The farthest masked wall has sprites in front of it: every sprite over
// its columns that lies behind it is drawn first and leaves the list.
void drawbehind(int32_t w)
{
    const int32_t wallnum = thewall[w];
    for (int32_t i = spritesortcnt - 2; i >= 0; i--) {
        const int32_t xs = spritesx[i] >> 8;
        if (xs >= xb1[w] && xs <= xb2[w] && !spritewallfront(tspriteptr[i], wallnum)) {
            drawsprite(i);
            tspriteptr[i]->owner = -1;
        }
    }
    int32_t k = 0;
    for (int32_t i = 0; i < spritesortcnt; i++) {
        if (tspriteptr[i]->owner == -1) continue;
        if (k != i) {
            tspriteptr[k] = tspriteptr[i];
            spritesx[k] = spritesx[i];
            spritesy[k] = spritesy[i];
        }
        k++;
    }
    spritesortcnt = k;
}

}  // namespace

void drawmasks()
{
    // The caller may have edited the lists: keep them inside their tables.
    if (spritesortcnt < 0) spritesortcnt = 0;
    if (spritesortcnt > MAXSPRITESONSCREEN) spritesortcnt = MAXSPRITESONSCREEN;
    if (maskwallcnt < 0) maskwallcnt = 0;
    if (maskwallcnt > MAXWALLSB) maskwallcnt = (int16_t)MAXWALLSB;

    // Without a frame or with a window the column tables cannot hold,
    // drawrooms drew nothing and left nothing to mask.
    if (frameplace == 0 || horizlookup == nullptr || xdimen < 1 || xdimen >= MAXVIEWCOLS || ydimen < 1 ||
        ydimen > MAXVIEWROWS) {
        spritesortcnt = 0;
        maskwallcnt = 0;
        return;
    }
    frameoffset = frameplace + viewoffset;
    masklimits();
    if (transluc != nullptr) fixtransluscence(transluc);

    project();
    sortbydepth();
    sortties();

    while (spritesortcnt > 0 && maskwallcnt > 0) {
        const int32_t w = maskwall[maskwallcnt - 1];
        if (!spritewallfront(tspriteptr[spritesortcnt - 1], thewall[w])) {
            drawsprite(--spritesortcnt);
        } else {
            drawbehind(w);
            drawmaskwall(--maskwallcnt);
        }
    }
    while (spritesortcnt > 0) drawsprite(--spritesortcnt);
    while (maskwallcnt > 0) drawmaskwall(--maskwallcnt);
}
