// Where a sound is heard from, and which channel a new sound takes.
#include <cmath>

#include "game/sound/sound.h"

soundplace placesound(int32_t x, int32_t y, int32_t lx, int32_t ly, int32_t vx, int32_t vy)
{
    const double dx = (double)x - lx, dy = (double)y - ly;
    const double d = std::sqrt(dx * dx + dy * dy);
    soundplace p{0, 0};
    const double far = d * 255.0 / SOUNDRANGE;
    p.distance = (uint8_t)(far >= 255.0 ? 255 : (int32_t)far);
    if (d < 1.0 || (vx == 0 && vy == 0)) return p;
    // The world's y grows southward, so a larger angle is a turn to the
    // right, as the mixer counts its degrees.
    double a = (std::atan2(dy, dx) - std::atan2((double)vy, (double)vx)) * 180.0 / M_PI;
    while (a < 0.0) a += 360.0;
    while (a >= 360.0) a -= 360.0;
    p.angle = (int16_t)std::lround(a);
    if (p.angle >= 360) p.angle = 0;
    return p;
}

int32_t pickchannel(const bool *busy, const int32_t *importance, int32_t n, int32_t imp)
{
    int32_t least = -1;
    for (int32_t i = 0; i < n; i++) {
        if (!busy[i]) return i;
        if (least < 0 || importance[i] < importance[least]) least = i;
    }
    return least >= 0 && importance[least] < imp ? least : -1;
}
