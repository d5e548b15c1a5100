// The screen the player asks for on the command line (or, once wired to
// it, in the options file): the frame size for this run, how the frame is
// shown (screenscale and screenaspect43 of platform/sdl_driver.h), and the shape of the 3D view that follows from
// the frame's shape.
#pragma once
#include <cstddef>
#include <cstdint>

// The frame size for this run; 0 x 0: the resolution row of "setup.dat".
extern int32_t screenmodew, screenmodeh;
// Whether the command line gave -scale (which then wins over the options file).
extern bool screenscalegiven;

// Takes the screen options out of the command line, keeping the rest (and
// argv[0]) in order, and returns the new count:
//   -screen WxH   the frame size (at most MAXXDIM x MAXYDIM)
//   -scale N      show each frame pixel as N x N (0: as large as fits)
//   -aspect43     show 320x200 and 640x400 at 4:3
// (-windowed and -fullscreen are the command-line table's.)
// A bad or missing value returns -1 with the reason in error.
int32_t takescreenargs(int32_t argc, char **argv, char *error, size_t errorsize);

// The view's range and aspect (setaspect) for a frame of w x h: square
// pixels and the vertical view of a 4:3 frame, so that a wider frame shows
// more to the sides and a narrower one less. keep: the frame is 4:3, or one
// of the low modes made for a 4:3 screen with tall pixels (320x200 and the
// like), and the engine's own aspect for it stays.
struct viewshape {
    bool keep;
    int32_t range, aspect;
};
viewshape frameviewshape(int32_t w, int32_t h);
// The shape for the current frame, after a setview; nothing while the
// view is stereo (which sets its own range).
void setframeaspect();
// The horizon to draw a view at for the player's horiz on a w x h frame:
// the engine moves the horizon by the window's width per step of horiz,
// so on a frame of a widened range the steps shrink by that range, and
// looking up or down shows what a 4:3 frame of the same height shows.
int32_t viewhoriz(int32_t horiz, int32_t w, int32_t h);
// viewhoriz for the current frame; horiz itself while the view is stereo.
int32_t framehoriz(int32_t horiz);
