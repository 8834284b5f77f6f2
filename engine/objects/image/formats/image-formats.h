// The image file format writers that export dispatches to. Each writes to a
// stream and counts the bytes it wrote; a failed write answers false at once.
#pragma once

#include "engine/objects/image/formats/image-raster.h"

#include <cstdint>

class TQFileHandle;

[[nodiscard]] bool TQImageBitmapWriteGIF(const TQImageBitmap *bitmap, bool dither, TQFileHandle *stream,
                                         uint32_t &r_byte_count);
[[nodiscard]] bool TQImageBitmapWriteJPEG(const TQImageBitmap *bitmap, const TQImageMetadata *metadata,
                                          TQFileHandle *stream, uint32_t &r_byte_count);
[[nodiscard]] bool TQImagePNGWrite(const TQImageBitmap *bitmap, const TQImageMetadata *metadata, TQFileHandle *stream,
                                   uint32_t &r_byte_count);
[[nodiscard]] bool TQImageBitmapExportRaw(const TQImageBitmap *bitmap, uint32_t code, TQFileHandle *stream,
                                          uint32_t &r_byte_count);
[[nodiscard]] bool TQImageBitmapExportPacked(const TQImageBitmap *bitmap, TQFileHandle *stream,
                                             uint32_t &r_byte_count);
[[nodiscard]] bool TQImageBitmapExportBMP(const TQImageBitmap *bitmap, TQFileHandle *stream, uint32_t &r_byte_count);
[[nodiscard]] bool TQImageBitmapExportPPM(const TQImageBitmap *bitmap, TQFileHandle *stream, uint32_t &r_byte_count);
[[nodiscard]] bool TQImageBitmapExportPBMMask(const TQImageBitmap *bitmap, TQFileHandle *stream,
                                              uint32_t &r_byte_count);
[[nodiscard]] bool TQImagePNGWriteIndexed(const TQImageIndexed *raster, const TQImageMetadata *metadata,
                                          TQFileHandle *stream, uint32_t &r_byte_count);
[[nodiscard]] bool TQImageIndexedExportPacked(const TQImageIndexed *raster, TQFileHandle *stream,
                                              uint32_t &r_byte_count);
// The IHDR size of PNG bytes in memory.
[[nodiscard]] bool TQImagePNGGetSize(const uint8_t *bytes, uint32_t length, int16_t &r_width, int16_t &r_height);
// A PNG of the bitmap as a data value.
[[nodiscard]] bool TQImageBitmapCopyPNGData(const TQImageBitmap *bitmap, TQDataRef &r_data);
[[nodiscard]] bool TQImageIndexedWriteGIF(const TQImageIndexed *raster, TQFileHandle *stream, uint32_t &r_byte_count);
