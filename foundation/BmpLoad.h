// Reading bmp files into decoded pixels.
#pragma once

#include "foundation/ImagePixels.h"

// Reads an uncompressed bmp of 8, 24 or 32 bits per pixel into 3-channel
// pixels (blue, green, red; the fourth byte of 32-bit pixels is dropped).
// Rows may be stored bottom-up (positive height) or top-down (negative
// height); information headers of 40 bytes or longer are read, and 32-bit
// files may name the standard channel masks (BI_BITFIELDS). An 8-bit file
// has as many palette entries as its header declares (all 256 when it
// declares none, never more); pixels naming an entry past them are black.
// *pnBitCount (may be null) receives the bit count once the header was read.
// Damaged files (short headers or pixel data, bad sizes, other compressions)
// give IMAGE_READ_DAMAGED and leave out empty.
IMAGE_READ_RESULT ReadBmpFile(const char* szPath, IMAGE_PIXELS& out, int* pnBitCount);
