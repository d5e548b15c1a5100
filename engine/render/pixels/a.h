// The pixel inner loops: every pixel of the 3D view, of masked objects and
// of screen sprites is written by one of these.
//
// A column drawer writes one vertical run, stepping fixchain bytes (the row
// pitch given to setvlinebpl) per pixel; a span drawer writes one horizontal
// run. Texels come from tiles stored column by column, pass through a
// 256-byte shade row (a row of a palookup table, already offset by the
// shade) and, for the translucent drawers, through the 64 KiB translucency
// table. Rarely changing parameters live in static state set by the set-up
// calls; the per-run values are arguments.
//
// Texture coordinates are 32-bit unsigned fixed-point numbers whose top bits
// are the texel index; they wrap modulo 2^32, which is what makes textures
// of power-of-two size repeat. Texel 255 is transparent in every masked (m)
// and translucent (t) drawer: the destination pixel keeps its value, while
// the texture position still advances.
//
// The primitives never clip and never check. What the caller guarantees:
//   - every destination pixel of the run lies inside the frame memory block
//     [frameplace, frameplace + bytesperline * ydim), or, while the view is
//     rendered into a tile, inside that tile;
//   - every texel the run reads lies inside the tile (for wrapped textures:
//     the tile really is 2^xbits by 2^ybits, or the column really has
//     2^(32 - shift) rows);
//   - every shade row pointer addresses 256 readable bytes, the translucency
//     table 65536.
// The sanitizer build (and any build that defines QUELBRIN_FRAMECHECK)
// checks the first of these on every single write and stops the program,
// naming the primitive, when a write would land outside the frame block.
#pragma once
#include <cstdint>

// ---- values shared with the renderer --------------------------------------
//
// Written by the renderer's front end, read by the loops; defined here with
// the primitives.

// The four-column block of vlineasm4 / mvlineasm4: per column its texture
// position (advanced in place), step, texture column and shade row.
extern uint32_t vplce[4];
extern int32_t vince[4];
extern const uint8_t *bufplce[4];
extern const uint8_t *palookupoffse[4];

// Scratch values handed between the renderer and the loops. They hold a
// 32-bit step or position (the loops use the low 32 bits) or an address
// (asm3 as the shade row of mhline / thline, asm2 as the last-row pixel of
// tvlineasm2), so they are pointer-sized.
extern intptr_t asm1, asm2, asm3, asm4;

// Sloped planes: the texture steps per unit of reciprocal depth.
extern int32_t globalx3, globaly3;

// ---- set-up ---------------------------------------------------------------

// Row pitch of every column drawer (the frame's bytes per line, or a tile's
// height while the view is rendered into it).
void setvlinebpl(int32_t dabpl);
// The 256 x 256 translucency table.
void fixtransluscence(const uint8_t *datransoff);
// Table order: normal blends as tmach[dest * 256 + src], reverse as
// tmach[src * 256 + dest].
void settransnormal();
void settransreverse();
// The shade table whose rows hlineasm4 reads.
void setpalookupaddress(const uint8_t *paladdr);
// Start-up hooks of other machines; nothing to do here.
int32_t mmxoverlay();
int32_t is_vmware_running();
void setuphlineasm4(int32_t bxinc, int32_t byinc);

// Row shifts s = 32 - log2(tile height) of the column drawers (taken & 31).
void setupvlineasm(int32_t neglogy);
void setupmvlineasm(int32_t neglogy);
void setuptvlineasm(int32_t neglogy);
// Shift and the shade rows of the left and right column of tvlineasm2.
void setuptvlineasm2(int32_t neglogy, const uint8_t *pal1, const uint8_t *pal2);

// ---- columns --------------------------------------------------------------
//
// Each draws downwards from p, one pixel per row, count + 1 pixels (none for
// count < 0), texel bufplc[v >> shift], and returns the texture position
// after the last pixel: vplc + (count + 1) * vinc. The caller guarantees
// p + k * fixchain is inside the frame for k = 0 .. count.

uint32_t vlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p);
uint32_t prevlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc,
                      uint8_t *p);
uint32_t mvlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p);
uint32_t tvlineasm1(int32_t vinc, const uint8_t *pal, int32_t count, uint32_t vplc, const uint8_t *bufplc, uint8_t *p);

// Four adjacent columns p[0..3], cnt rows (none for cnt <= 0); column k uses
// bufplce[k], vplce[k], vince[k], palookupoffse[k], and vplce[k] is left
// at the position after its last row. The caller guarantees the four bytes
// of each of the cnt rows are inside the frame.
void vlineasm4(int32_t cnt, uint8_t *p);
void mvlineasm4(int32_t cnt, uint8_t *p);
// The same block where the columns' rows differ: of its cnt rows (the
// first at p), column k draws rows first[k] .. last[k] (none when first[k]
// > last[k]) and leaves the others' pixels as they are. vplce[k] is column
// k's position at the block's first row, and every column steps on every
// row, so its texture column bufplce[k] must be readable at any position;
// vplce[k] is left after the block's last row.
void vlineasm4rows(int32_t cnt, uint8_t *p, const int32_t *first, const int32_t *last);

// Two adjacent translucent columns, left at p and right at p + 1, from the
// row of p down to and including the row of the address in asm2 (the right
// column's pixel in the last row; nothing when that row is above p's). The
// right column steps by asm1. On return asm1 holds the left and asm2 the
// right column's position after its last row.
void tvlineasm2(uint32_t vplc2, int32_t vinc1, const uint8_t *bufplc1, const uint8_t *bufplc2, uint32_t vplc1,
                uint8_t *p);

// ---- spans ----------------------------------------------------------------
//
// Texel index in a tile of 2^xbits columns and 2^ybits rows:
// ((x >> (32 - xbits)) << ybits) | (y >> (32 - ybits)); a size of one texel
// (0 bits) contributes index 0.

// xbits, ybits and the tile of hlineasm4.
void sethlinesizes(int32_t logx, int32_t logy, const uint8_t *bufplc);
// cnt + 1 pixels (none for cnt < 0) from p leftwards: p, p - 1, ...; per
// pixel x -= asm1, y -= asm2. Colour = shade table (setpalookupaddress)
// byte (shade & ~255) + texel; opaque. The caller guarantees p - cnt .. p
// are inside the frame.
void hlineasm4(int32_t cnt, int32_t skiploadincs, int32_t paloffs, uint32_t by, uint32_t bx, uint8_t *p);

// Shifts of mhline (i1 = xbits, i2 = ybits) and of thline.
void msethlineshift(int32_t logx, int32_t logy);
void tsethlineshift(int32_t logx, int32_t logy);
// (cntup16 >> 16) + 1 pixels (none when that is not positive) from p
// rightwards; per pixel x += asm1, y += asm2; colour = byte texel of the
// shade row at asm3. mhline is masked, thline translucent and masked. Each
// remembers its tile, steps and shade row for the skipmodify variant, which
// ignores its own bufplc. The caller guarantees p .. p + (cntup16 >> 16) are
// inside the frame.
void mhline(const uint8_t *bufplc, uint32_t bx, int32_t cntup16, int32_t junk, uint32_t by, uint8_t *p);
void mhlineskipmodify(const uint8_t *bufplc, uint32_t bx, int32_t cntup16, int32_t junk, uint32_t by, uint8_t *p);
void thline(const uint8_t *bufplc, uint32_t bx, int32_t cntup16, int32_t junk, uint32_t by, uint8_t *p);
void thlineskipmodify(const uint8_t *bufplc, uint32_t bx, int32_t cntup16, int32_t junk, uint32_t by, uint8_t *p);

// Rotated-sprite rows: x-fraction step, y-fraction step, whole source step,
// shade table, and the extra source step when the x fraction borrows (the
// tile height). setupqrhlineasm4 sets the same state as setuprhlineasm4.
void setuprhlineasm4(int32_t xinc, int32_t yinc, int32_t srcstep, const uint8_t *pal, int32_t tileheight);
void setupqrhlineasm4(int32_t xinc, int32_t yinc, int32_t srcstep, const uint8_t *pal, int32_t tileheight);
void setuprmhlineasm4(int32_t xinc, int32_t yinc, int32_t srcstep, const uint8_t *pal, int32_t tileheight);
// cnt pixels (none for cnt <= 0) leftwards from p - 1 (p is the address
// after the rightmost pixel): colour = shade table byte ((paloffs & ~255) |
// texel) with texel = *src; then x -= xinc, y -= yinc, and src -= srcstep,
// one more when y borrowed, tileheight more when x borrowed. qrhlineasm4 is
// rhlineasm4; rmhlineasm4 is masked and has its own state. The caller
// guarantees p - cnt .. p - 1 are inside the frame.
void rhlineasm4(int32_t cnt, const uint8_t *src, int32_t paloffs, uint32_t bx, uint32_t by, uint8_t *p);
void qrhlineasm4(int32_t cnt, const uint8_t *src, int32_t paloffs, uint32_t bx, uint32_t by, uint8_t *p);
void rmhlineasm4(int32_t cnt, const uint8_t *src, int32_t paloffs, uint32_t bx, uint32_t by, uint8_t *p);

// ---- sloped planes --------------------------------------------------------

// logxy = xbits | (ybits << 8) of the tile, the tile's pixels, and the
// destination step per pixel (negative: the sloped drawer walks up the
// screen). Also takes the float value of asm1, the per-8-pixel step of the
// depth value.
void setupslopevlin(int32_t logxy, const uint8_t *bufplc, int32_t pinc);
// count pixels (none for count <= 0) from p, stepping p by pinc; i2 is the
// reciprocal depth of the run before, slopal the first of the shade-row
// pointers (one per pixel, taken in decreasing address order), x and y the
// texture position. True perspective every 8 pixels from the float asm3,
// linear in between; fpuasm keeps the last float's bit pattern. The caller
// guarantees p + k * pinc inside the frame and slopal[-k] a shade row for
// k = 0 .. count - 1.
void slopevlin(uint8_t *p, int32_t i2, const intptr_t *slopal, int32_t count, uint32_t x, uint32_t y);

// ---- sprite columns -------------------------------------------------------
//
// Shade row; whole source step per row; x-fraction step; extra source step
// when the x fraction carries (the tile height); y step in 16.16.
void setupspritevline(const uint8_t *pal, int32_t srcstep, int32_t xinc, int32_t tileheight, int32_t yinc);
void msetupspritevline(const uint8_t *pal, int32_t srcstep, int32_t xinc, int32_t tileheight, int32_t yinc);
void tsetupspritevline(const uint8_t *pal, int32_t srcstep, int32_t xinc, int32_t tileheight, int32_t yinc);
// cnt - 1 pixels (none for cnt <= 1) down from p: the texel at src; then
// the source advances by the whole step, by tileheight more when the x
// fraction carries, and by one more when the y fraction carries. spritevline
// is opaque, mspritevline masked, tspritevline translucent and masked. The
// caller guarantees p + k * fixchain inside the frame for k = 0 .. cnt - 2.
void spritevline(int32_t junk, uint32_t by, int32_t cnt, uint32_t bx, const uint8_t *src, uint8_t *p);
void mspritevline(int32_t junk, uint32_t by, int32_t cnt, uint32_t bx, const uint8_t *src, uint8_t *p);
void tspritevline(int32_t junk, uint32_t by, int32_t cnt, uint32_t bx, const uint8_t *src, uint8_t *p);

// ---- voxel slabs and stretched rows ----------------------------------------
//
// Row pitch and shade row of drawslab; returns 0.
int32_t setupdrawslab(int32_t dabpl, const uint8_t *pal);
// A block dx pixels wide and dy rows tall from p down (nothing when either
// is <= 0): every pixel of row k is pal[vptr[(v + k * vi) >> 16]] (16.16
// position, unsigned, wrapping), opaque. Returns the position after the
// last row. The caller guarantees the block inside the frame and every
// colour index it reaches inside vptr's run.
int32_t drawslab(int32_t dx, int32_t v, int32_t dy, int32_t vi, const uint8_t *vptr, uint8_t *p);
// A placeholder: draws nothing and returns 0.
int32_t stretchhline(int32_t p0, int32_t u, int32_t cnt, int32_t uinc, const uint8_t *rptr, uint8_t *p);
