// The datagram checksum: CRC-16 with the polynomial 0x1021 and start value
// 0, most significant bit first, fed with the bytes from the last to the
// first.
#include "net/transport.h"

uint16_t crctable[256];

void initcrc()
{
    for (int32_t j = 0; j < 256; j++) {
        uint32_t k = (uint32_t)j << 8;
        uint32_t a = 0;
        for (int32_t i = 7; i >= 0; i--) {
            if (((k ^ a) & 0x8000) != 0)
                a = ((a << 1) ^ 0x1021) & 0xFFFF;
            else
                a = (a << 1) & 0xFFFF;
            k = (k << 1) & 0xFFFF;
        }
        crctable[j] = (uint16_t)a;
    }
}

uint16_t getcrc(const uint8_t *buffer, int16_t bufleng)
{
    uint32_t crc = 0;
    for (int32_t i = (int32_t)bufleng - 1; i >= 0; i--)
        crc = ((crc << 8) & 0xFFFF) ^ crctable[((crc >> 8) ^ buffer[i]) & 255];
    return (uint16_t)crc;
}
