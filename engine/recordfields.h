// The fields of the world records in their file order, for code that reads,
// writes or hashes records field by field at each field's own width (so
// that the bytes never depend on the host's order or padding).
#pragma once

// f is called with each field in turn.

template <class S, class F>
void sectorfields(S &s, F &&f)
{
    f(s.wallptr), f(s.wallnum), f(s.ceilingz), f(s.floorz), f(s.ceilingstat), f(s.floorstat);
    f(s.ceilingpicnum), f(s.ceilingheinum), f(s.ceilingshade), f(s.ceilingpal);
    f(s.ceilingxpanning), f(s.ceilingypanning), f(s.floorpicnum), f(s.floorheinum);
    f(s.floorshade), f(s.floorpal), f(s.floorxpanning), f(s.floorypanning);
    f(s.visibility), f(s.filler), f(s.lotag), f(s.hitag), f(s.extra);
}

template <class W, class F>
void wallfields(W &w, F &&f)
{
    f(w.x), f(w.y), f(w.point2), f(w.nextwall), f(w.nextsector), f(w.cstat);
    f(w.picnum), f(w.overpicnum), f(w.shade), f(w.pal), f(w.xrepeat), f(w.yrepeat);
    f(w.xpanning), f(w.ypanning), f(w.lotag), f(w.hitag), f(w.extra);
}

template <class P, class F>
void spritefields(P &s, F &&f)
{
    f(s.x), f(s.y), f(s.z), f(s.cstat), f(s.picnum), f(s.shade), f(s.pal), f(s.clipdist);
    f(s.filler), f(s.xrepeat), f(s.yrepeat), f(s.xoffset), f(s.yoffset), f(s.sectnum);
    f(s.statnum), f(s.ang), f(s.owner), f(s.xvel), f(s.yvel), f(s.zvel);
    f(s.lotag), f(s.hitag), f(s.extra);
}
