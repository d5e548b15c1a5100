// Voxel sprites: not projected yet, so they leave no pixels.
#include "engine/voxeldraw.h"

void drawvox(const spritetype &, const int16_t *, const int16_t *) {}
