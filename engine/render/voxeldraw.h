// Voxel sprites in the 3D view.
#pragma once
#include <cstdint>

#include "engine/internal.h"

// Draws the voxel model of a view sprite (kind 48): model tspr.picnum & 255
// at the level of detail its depth selects, at its angle and scales, with
// its shade and palette. Every z adjustment of a voxel sprite (the model's
// z pivot, the tile and sprite y offsets) is made here, from tspr as the
// sprite pass collected it. Each window column x (0 .. xdimen - 1) is drawn
// only between rows daumost[x] and dadmost[x] (window-relative, as the
// occluder pass left them); nothing is ever written outside the window.
void drawvox(const spritetype &tspr, const int16_t *daumost, const int16_t *dadmost);
