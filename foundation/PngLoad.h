// Reading png files into decoded pixels through libpng.
#pragma once

#include "foundation/ImagePixels.h"

#include <cstdio>

struct png_struct_def;
struct png_info_def;

// Reads a png with these conversions: 16-bit channels stripped to their high
// byte, grey turned into RGB, palettes and low-bit grey expanded to 8 bits,
// transparency (tRNS) turned into an alpha channel, blue-green-red order,
// and, with bGamma, gamma correction for a screen gamma of 2.2 against the
// file's gamma (0.45455 when the file names none); without it the stored
// colours are kept, as the game's textures take them. Interlaced files are
// read whole.
// out gets 3 channels (24 bits) or 4 with alpha (32 bits). *pnPixelBits (may
// be null) receives the pixel size after conversion; any size but 24 and 32
// gives IMAGE_READ_BAD_DEPTH. Everything libpng refuses (broken chunks,
// truncated data, zero or oversized dimensions, invalid depths) gives
// IMAGE_READ_DAMAGED with libpng's text in the error-capture log, unless
// the caller asks for none (a reader ahead of time, whose caller reads the
// file again when it fails, so that its line comes once and in order).
enum PNG_ERROR_LOG
{
    PNG_LOG_ERRORS,
    PNG_LOG_NOTHING,
};
IMAGE_READ_RESULT ReadPngFile(const char* szPath, IMAGE_PIXELS& out, int* pnPixelBits, bool bGamma = true,
                              PNG_ERROR_LOG nLog = PNG_LOG_ERRORS);

// The set-up every png reader shares, for readers that drive libpng
// themselves. Reads the 8 signature bytes of fp: false when they are missing
// or not a png's.
bool ReadPngSignature(std::FILE* fp);
// After ReadPngSignature: reads the header from fp within the size limits
// and requests the conversions above, so the info tells the converted
// layout. libpng leaves by the caller's error jump on any fault.
void ReadPngInfoConverted(png_struct_def* png, png_info_def* info, std::FILE* fp, bool bGamma = true);
