// Internal to the files library: the shared LZW work buffers and the
// bounds-checked chunk decoder that the stream readers build on.
#pragma once
#include <cstdint>

// Lock all five work buffers at 200, allocating in the cache any that are
// missing (or were evicted since the last call).
void lzwlockbuffers();
// Lower the locks to 1: the buffers stay cached but may be evicted.
void lzwreleasebuffers();

// Decodes one chunk body of compleng bytes into out (which holds LZWSIZE
// bytes) whatever the bytes say. Returns how many bytes of out the chunk
// stands for (its U, at most LZWSIZE; bytes it failed to produce are 0) and
// sets *wellformed when the chunk decoded exactly as written. The work
// buffers must be locked.
int32_t lzwdecode(const uint8_t *lzwinbuf, int32_t compleng, uint8_t *out, bool *wellformed);
