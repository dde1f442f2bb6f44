// Start-up's pictures decoded ahead of their textures on worker threads.
#pragma once

#include <string>

#include "foundation/ImagePixels.h"

// Moves the pixels decoded ahead for the file strPath, keyed for dwKeyColor,
// into pix, waiting for its worker when needed; false when that file was not
// read ahead, could not be decoded there or was keyed for another colour
// (the caller then reads it itself, as always).
bool TakePrefetchedPicture(const std::string& strPath, uint32_t dwKeyColor, IMAGE_PIXELS& pix);
// The png file and size that the worker found for the record name strName
// (waiting for it): what DDReadImageFile finds there, without reading the
// file's header again. False when the name was not read ahead or its worker
// did not decode a png of that name (the caller then reads the header
// itself, as always, with its checks and report lines).
bool PrefetchedPngFile(const std::string& strName, std::string& strPath, int& nWidth, int& nHeight);
// Decodes a file the way every texture load does: colours as stored. With
// bQuiet a damaged png leaves no log line.
bool DecodePictureFile(const std::string& strPath, IMAGE_PIXELS& pix, bool bQuiet);
