// Where a frame lands on the display: as it is, scaled by a whole factor
// (sharp pixels) in a window of that size or in the middle of a full screen
// with black borders, and the two low frames of 16:10 shape shown at 4:3.
#include "platform/sdl_driver.h"
#include "platform/backend.h"

int32_t screenscale = 1;
uint8_t screenaspect43;
int8_t screenwindowed = -1;
int32_t desktopw, desktoph;

namespace {

// 320x200 and 640x400 were drawn for 4:3 screens: their pixels are 1.2
// times taller than wide there.
bool tallframe(int32_t w, int32_t h) { return (w == 320 && h == 200) || (w == 640 && h == 400); }

// The picture's height at a factor: 6/5 of the rows when tall (200 and 400
// rows times 6/5 are whole).
int32_t pictureh(int32_t h, int32_t factor, bool tall) { return tall ? h * factor * 6 / 5 : h * factor; }

// The largest factor at which the picture fits dw x dh; at least 1.
int32_t largestfactor(int32_t w, int32_t h, bool tall, int32_t dw, int32_t dh)
{
    int32_t f = 1;
    while (f < MAXSCREENSCALE && w * (f + 1) <= dw && pictureh(h, f + 1, tall) <= dh) f++;
    return f;
}

}  // namespace

presentlayout fitframe(int32_t w, int32_t h, int32_t scale, bool aspect43, bool fullscreen, int32_t deskw,
                       int32_t deskh)
{
    presentlayout l{};
    l.tall = aspect43 && tallframe(w, h);
    if (scale < 0) scale = 1;
    if (scale > MAXSCREENSCALE) scale = MAXSCREENSCALE;
    const bool deskknown = deskw > 0 && deskh > 0;
    const bool fits = deskknown && w <= deskw && pictureh(h, 1, l.tall) <= deskh;

    int32_t f = scale;
    if (f == 0) f = fits ? largestfactor(w, h, l.tall, deskw, deskh) : 1;
    // A full screen shows all of the picture: the factor drops until it fits.
    if (fullscreen && fits && f > 1) {
        const int32_t most = largestfactor(w, h, l.tall, deskw, deskh);
        if (f > most) f = most;
    }
    l.factor = f;
    l.w = w * f;
    l.h = pictureh(h, f, l.tall);

    // Unscaled frames get a mode of their own size, as they always did; a
    // scaled full screen takes the whole desktop.
    const bool scaled = f > 1 || l.tall;
    if (fullscreen && scaled && fits) {
        l.dispw = deskw;
        l.disph = deskh;
    } else {
        l.dispw = l.w;
        l.disph = l.h;
    }
    l.x = (l.dispw - l.w) / 2;
    l.y = (l.disph - l.h) / 2;
    return l;
}

presentlayout currentlayout(int32_t w, int32_t h, uint32_t flags)
{
    return fitframe(w, h, screenscale, screenaspect43 != 0, (flags & VIDEOFLAG_FULLSCREEN) != 0, desktopw, desktoph);
}

int32_t layoutsourcerow(const presentlayout &l, int32_t framerows, int32_t r)
{
    if (!l.tall) return r / l.factor;
    return (int32_t)((int64_t)r * framerows / l.h);
}
