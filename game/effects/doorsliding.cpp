// Sliding doors: two halves that meet at the sector's centre when closed
// and slide apart, each half's points animated on their own. A map that
// marks fewer than two walls gets only the halves it marks.
#include "engine/engine.h"
#include "game/effects/effects.h"
#include "game/game.h"

namespace {

// The integer mean of the sector's wall points.
void sectorcentre(int16_t s, int32_t *cx, int32_t *cy)
{
    int64_t sx = 0, sy = 0;
    const int32_t start = sector[s].wallptr, n = sector[s].wallnum;
    for (int32_t w = start; w < start + n; w++) {
        sx += wall[w].x;
        sy += wall[w].y;
    }
    *cx = n > 0 ? (int32_t)(sx / n) : 0;
    *cy = n > 0 ? (int32_t)(sy / n) : 0;
}

// The wall before w in the sector's wall order, the last one before the first.
int32_t wallbefore(int16_t s, int32_t w)
{
    return w > sector[s].wallptr ? w - 1 : sector[s].wallptr + sector[s].wallnum - 1;
}

void slide(int32_t *coord, int32_t goal) { setanimation(coord, goal, 4, 0); }

// The first and last wall of the sector that pass the test; -1 for none.
// One wall alone is returned once.
template <class F>
void firstandlast(int16_t s, F test, int32_t *first, int32_t *last)
{
    *first = *last = -1;
    const int32_t start = sector[s].wallptr, end = start + sector[s].wallnum;
    for (int32_t w = start; w < end; w++) {
        if (!test(w)) continue;
        if (*first < 0) *first = w;
        *last = w;
    }
    if (*last == *first) *last = -1;
}

// Three-point half: w is the tip, p and n the base points beside it.
void slidehalf3(int16_t s, int32_t w, int32_t cx, int32_t cy)
{
    walltype &tip = wall[w];
    walltype &p = wall[wallbefore(s, w)];
    walltype &n = wall[tip.point2];
    const walltype &after = wall[n.point2];
    const int32_t dx = (int32_t)(((int64_t)p.x + n.x) >> 1) - tip.x;
    const int32_t dy = (int32_t)(((int64_t)p.y + n.y) >> 1) - tip.y;
    if (tip.x == cx && tip.y == cy) {
        // Closed: the whole half slides the length of the wall beyond it.
        if (dx != 0) {
            const int32_t d = after.x - n.x;
            slide(&tip.x, wadd(tip.x, d));
            slide(&p.x, wadd(p.x, d));
            slide(&n.x, wadd(n.x, d));
        } else if (dy != 0) {
            const int32_t d = after.y - n.y;
            slide(&tip.y, wadd(tip.y, d));
            slide(&p.y, wadd(p.y, d));
            slide(&n.y, wadd(n.y, d));
        }
    } else if (dx != 0) {
        slide(&tip.x, cx);
        slide(&p.x, wadd(cx, dx));
        slide(&n.x, wadd(cx, dx));
    } else if (dy != 0) {
        slide(&tip.y, cy);
        slide(&p.y, wadd(cy, dy));
        slide(&n.y, wadd(cy, dy));
    }
    wsayfollow("door_slide.wav", 4096, 256, &cx, &cy, 0);
}

// Four-point half: w -> n is the leading edge, p and m the back corners.
void slidehalf4(int16_t s, int32_t w, int32_t cx, int32_t cy)
{
    walltype &a = wall[w];
    walltype &p = wall[wallbefore(s, w)];
    walltype &n = wall[a.point2];
    walltype &m = wall[n.point2];
    const bool yaxis = a.x == p.x;
    const int32_t midx = (int32_t)(((int64_t)a.x + n.x) >> 1);
    const int32_t midy = (int32_t)(((int64_t)a.y + n.y) >> 1);
    if (midx == cx && midy == cy) {
        if (yaxis && a.y == p.y) {
            // A degenerate half (its back corner on the edge) has no way to go.
        } else if (yaxis) {
            const int32_t d = m.y - n.y;
            slide(&a.y, wadd(a.y, d));
            slide(&p.y, wadd(p.y, d));
            slide(&n.y, wadd(n.y, d));
            slide(&m.y, wadd(m.y, d));
        } else {
            const int32_t d = m.x - n.x;
            slide(&a.x, wadd(a.x, d));
            slide(&p.x, wadd(p.x, d));
            slide(&n.x, wadd(n.x, d));
            slide(&m.x, wadd(m.x, d));
        }
    } else if (yaxis && a.y != p.y) {
        const int32_t back = wadd(cy, p.y - a.y);
        slide(&a.y, cy);
        slide(&p.y, back);
        slide(&n.y, cy);
        slide(&m.y, back);
    } else {
        const int32_t back = wadd(cx, p.x - a.x);
        slide(&a.x, cx);
        slide(&p.x, back);
        slide(&n.x, cx);
        slide(&m.x, back);
    }
    wsayfollow("door_slide.wav", 4096, 256, &cx, &cy, 0);
}

}  // namespace

void operateslidingdoor(int16_t dasector)
{
    int32_t cx, cy, first, last;
    sectorcentre(dasector, &cx, &cy);
    firstandlast(
        dasector, [&](int32_t w) { return wall[w].x == cx || wall[w].y == cy; }, &first, &last);
    if (first >= 0) slidehalf3(dasector, first, cx, cy);
    if (last >= 0) slidehalf3(dasector, last, cx, cy);
}

void operateslidingdoor4(int16_t dasector)
{
    int32_t cx, cy, first, last;
    sectorcentre(dasector, &cx, &cy);
    firstandlast(
        dasector, [](int32_t w) { return wall[w].lotag == 6; }, &first, &last);
    if (first >= 0) slidehalf4(dasector, first, cx, cy);
    if (last >= 0) slidehalf4(dasector, last, cx, cy);
}
