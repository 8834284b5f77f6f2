// Pictures named by a path: file references that open the file (or fetch a
// URL once) when pixels are needed, and families of files that hold one
// picture at several densities, told apart by a suffix before the
// extension ("photo@2x.png").
#pragma once

#include "engine/objects/image/formats/image-rep.h"

#include <cstdint>

struct TQImageDensityVariant
{
    // One reference.
    TQImageRep *rep;
    float density;
};

// Base (up to the density suffix or the first dot of the name), extension
// (from that dot, empty without one) and the suffix's density (1.0 and
// has_density false without a known suffix). False only when memory runs out.
[[nodiscard]] bool TQImagePathSplitDensity(TQStringRef path, TQStringRef &r_base, TQStringRef &r_extension,
                                           bool &r_has_density, float &r_density);
// Exact, case-sensitive look-ups in the density table.
[[nodiscard]] bool TQImageDensityForSuffix(TQStringRef suffix, float &r_density);
// The suffixes of a density, in order of preference ("" for none).
[[nodiscard]] bool TQImageSuffixesForDensity(float density, const char *const *&r_suffixes, uint32_t &r_count);

// True with a null representation when no file exists for the density;
// false for a density not in the table.
[[nodiscard]] bool TQImageRepFindDensityVariant(TQStringRef base, TQStringRef extension, float density,
                                                TQImageRep *&r_rep);
// One entry for each density with a file, ascending; false when none.
[[nodiscard]] bool TQImageRepFindAllDensityVariants(TQStringRef base, TQStringRef extension,
                                                    TQImageDensityVariant *&r_variants, uint32_t &r_count);
void TQImageDensityVariantsFree(TQImageDensityVariant *variants, uint32_t count);
// Takes new references to the variants, which are in ascending density.
[[nodiscard]] bool TQImageRepDensityMappedCreate(TQStringRef path, const TQImageDensityVariant *variants,
                                                 uint32_t count, TQImageRep *&r_rep);

// For local files: the variant a density suffix names (true with none when
// that file is missing), a representation listed under the path, or the
// family of variants found.
[[nodiscard]] bool TQImageRepCreateWithPath(TQStringRef path, TQImageRep *&r_rep);
// For internet URLs: listed under the URL, fetched once when first needed.
[[nodiscard]] bool TQImageRepCreateWithUrl(TQStringRef url, TQImageRep *&r_rep);
[[nodiscard]] bool TQImageRepCreateFileReference(TQStringRef path, TQStringRef search_key, TQImageRep *&r_rep);

// The variant a density-mapped representation uses for a density (tests and
// drawing); null for other representations.
TQImageRep *TQImageRepDensityMappedChoose(TQImageRep *rep, float density);
