// File references and density variants.

#include "engine/objects/image/formats/image-file-reference.h"

#include "engine/runtime/file-handles.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/local-urls.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/secure-mode.h"
#include "engine/runtime/system-interface.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/text-utilities.h"

#include <cstring>
#include <new>

namespace
{

// One row of the density table. count tells how many of the two suffix slots are in use; in a row
// with one suffix the second pointer is null, so loops over suffixes must stop at count.
struct DensityEntry
{
    float density;
    const char *suffixes[2];
    uint32_t count;
};

// Ascending density; each density's suffixes in order of preference.
const DensityEntry s_density_table[] = {
    {0.25f, {"@ultra-low"}, 1},        {0.5f, {"@extra-low"}, 1},          {0.75f, {"@low"}, 1},
    {1.0f, {"@medium", ""}, 2},        {1.5f, {"@high"}, 1},               {2.0f, {"@extra-high", "@2x"}, 2},
    {4.0f, {"@ultra-high"}, 1},
};
constexpr uint32_t kDensityCount = sizeof s_density_table / sizeof s_density_table[0];

// Exact comparison works because the table's densities are all exactly representable as floats.
// There is no rounding to a neighbour: 1.25 yields null, not the 1.5 row.
const DensityEntry *EntryForDensity(float density)
{
    for (const DensityEntry &t_entry : s_density_table)
        if (t_entry.density == density)
            return &t_entry;
    return nullptr;
}

bool Join(TQStringRef base, const char *suffix, TQStringRef extension, TQStringRef &r_path)
{
    return TQStringFormat(r_path, "%@%s%@", base, suffix, extension);
}

// Image read from a path, with the disk tried first and a URL fetch as the fallback. The bytes of
// a successful fetch stay with the object, so later opens build a new stream on them without
// fetching again.
class FileReferenceRep : public TQImageRepStreamed
{
public:
    FileReferenceRep(TQStringRef path, TQStringRef search_key)
        : m_path(TQValueRetain(path)), m_search_key(TQValueRetain(search_key))
    {
    }
    ~FileReferenceRep() override
    {
        // Comes before the frees below, since openStream() may have handed out a stream built on
        // m_fetched.
        dropLoader();
        TQValueRelease(m_path);
        TQValueRelease(m_search_key);
        TQMemoryDeallocate(m_fetched);
    }
    uint32_t getType() override { return kTQImageRepFileReference; }
    TQStringRef getSearchKey() override { return m_search_key; }

protected:
    bool openStream(TQFileHandle *&r_stream) override
    {
        if (TQSecurityCanAccessDisk() && openFile(r_stream))
            return true;
        // The flag is set before the fetch, so a failed attempt also counts and later opens fail
        // without another request. The disk, in contrast, is tried again on each open.
        if (!m_fetch_tried)
        {
            m_fetch_tried = true;
            fetch();
        }
        return m_fetched != nullptr && (r_stream = TQMemoryFileHandleCreateWithData(m_fetched, m_fetched_length)) != nullptr;
    }

private:
    // Resolves the path, converts it to native form and opens it for reading. r_stream is written
    // only on success, which lets openStream() go on to the fetched bytes after a failure.
    bool openFile(TQFileHandle *&r_stream)
    {
        if (g_system_interface == nullptr)
            return false;
        TQValueHolder<TQStringObj> t_resolved, t_native;
        if (!TQSystemResolvePath(m_path, t_resolved.Ref()) || !TQSystemPathToNative(t_resolved.Get(), t_native.Ref()))
            return false;
        TQFileHandle *t_handle = g_system_interface->openFile(t_native.Get(), kTQSystemOpenModeRead);
        if (t_handle == nullptr)
            return false;
        r_stream = t_handle;
        return true;
    }

    // Once per representation, successful or not. The local schemes check
    // the disk themselves, so a forbidden disk is not read this way either.
    void fetch()
    {
        // The fetch runs in a context of its own, with the default stack as its object when that
        // stack is still valid. A false result from TQUrlGet is folded into the status, so one
        // test below covers both ways of failing.
        TQExecContext t_context;
        if (g_default_stack != nullptr && g_default_stack->isValid())
            t_context.object = g_default_stack;
        TQValueRef t_value = nullptr;
        if (!TQUrlGet(t_context.object, m_path, t_value))
            t_context.status = kTQExecStatusError;
        TQExecStatus t_status = t_context.status;
        bool t_usable = t_status != kTQExecStatusError && t_status != kTQExecStatusNotHandled &&
                        t_status != kTQExecStatusHandlerNotFound && t_value != nullptr && !TQValueIsEmpty(t_value);
        TQDataRef t_data = nullptr;
        if (t_usable && t_context.convertToData(t_value, t_data))
        {
            uindex_t t_length = TQDataGetLength(t_data);
            void *t_block = nullptr;
            // Empty data leaves m_fetched null, which openStream() treats the same as a failed
            // fetch. The bytes are copied because t_data is released right after.
            if (t_length != 0 && TQMemoryAllocateCopy(TQDataGetBytePtr(t_data), t_length, t_block))
            {
                m_fetched = static_cast<uint8_t *>(t_block);
                m_fetched_length = uint32_t(t_length);
            }
            TQValueRelease(t_data);
        }
        TQValueRelease(t_value);
    }

    TQStringRef m_path;
    TQStringRef m_search_key;
    uint8_t *m_fetched = nullptr;
    uint32_t m_fetched_length = 0;
    bool m_fetch_tried = false;
};

// Presents several files of one picture at different densities as a single image. Sizes are
// reported in units of density 1.0, while pixels come from the variant that choose() picks for the
// requested density. It owns the variants array and one reference to each rep in it, and m_count
// is at least 1.
class DensityMappedRep : public TQImageRepCached
{
public:
    DensityMappedRep(TQStringRef path, TQImageDensityVariant *variants, uint32_t count)
        : m_variants(variants), m_count(count), m_search_key(TQValueRetain(path))
    {
    }
    ~DensityMappedRep() override
    {
        TQImageDensityVariantsFree(m_variants, m_count);
        TQValueRelease(m_search_key);
    }

    // Picks the smallest density at or above the request, or the largest one there is if none
    // reaches it. With 0.5, 1.0, 2.0 and 4.0, a request for 1.5 climbs from 0.5 to 1.0 to 2.0 and
    // stays there, as 4.0 is no closer; a request for 5.0 ends at 4.0. The array's order doesn't
    // matter. Each call overwrites m_last_choice, and the returned rep carries no new reference.
    TQImageRep *choose(float density)
    {
        uint32_t t_chosen = 0;
        for (uint32_t i = 1; i < m_count; i++)
        {
            float b = m_variants[t_chosen].density, v = m_variants[i].density;
            if ((density > b && v > b) || (density < b && v < b && v >= density))
                t_chosen = i;
        }
        m_last_choice = t_chosen;
        return m_variants[t_chosen].rep;
    }

    // Same type value as a plain file reference, so getType() can't tell the two apart;
    // TQImageRepDensityMappedChoose uses a dynamic_cast instead.
    uint32_t getType() override { return kTQImageRepFileReference; }
    uint32_t getCompressionKind() override { return choose(1.0f)->getCompressionKind(); }
    uint32_t getFrameCount() override { return choose(1.0f)->getFrameCount(); }
    bool getFrameDuration(uint32_t index, uint32_t &r_duration) override
    {
        return choose(1.0f)->getFrameDuration(index, r_duration);
    }
    bool getMetadata(TQImageMetadata &r_metadata) override { return choose(1.0f)->getMetadata(r_metadata); }
    bool getGeometry(uint32_t &r_width, uint32_t &r_height) override
    {
        TQImageRep *t_rep = choose(1.0f);
        // Read straight after choose(), while m_last_choice still belongs to t_rep. If only a 2.0
        // variant of 200 x 101 pixels exists, the result is 100 x 50, the fraction being cut off.
        float t_density = m_variants[m_last_choice].density;
        uint32_t t_width, t_height;
        if (!t_rep->getGeometry(t_width, t_height))
            return false;
        r_width = uint32_t(t_width / t_density);
        r_height = uint32_t(t_height / t_density);
        return true;
    }
    bool lockBitmapFrame(uint32_t index, float density, TQImageBitmap *&r_bitmap) override
    {
        TQImageRep *t_rep = choose(density);
        if (!t_rep->lockBitmapFrame(index, density, r_bitmap))
            return false;
        // The lending variant is remembered separately because any later choose(), even one made
        // by getGeometry(), moves m_last_choice. The bitmap has to go back to the rep that lent
        // it.
        m_bitmap_lent = true;
        m_bitmap_variant = m_last_choice;
        return true;
    }
    void unlockBitmapFrame(uint32_t index, TQImageBitmap *bitmap) override
    {
        if (!m_bitmap_lent)
            return;
        m_bitmap_lent = false;
        m_variants[m_bitmap_variant].rep->unlockBitmapFrame(index, bitmap);
    }
    bool lockImageFrame(uint32_t index, float density, TQImageFrame &r_frame) override
    {
        // Size at density 1.0, the base for the scales below. Zero is refused because both values
        // are divisors.
        uint32_t t_width, t_height;
        if (!getGeometry(t_width, t_height) || t_width == 0 || t_height == 0)
            return false;
        TQImageRep *t_rep = choose(density);
        uint32_t t_pixel_width, t_pixel_height;
        if (!t_rep->getGeometry(t_pixel_width, t_pixel_height) || !t_rep->lockImageFrame(index, density, r_frame))
            return false;
        // Scale is the variant's real pixels over the size at density 1.0: a variant 200 pixels
        // wide for an image reported as 100 wide gives 2.0. This replaces whatever scale the
        // variant itself had set.
        r_frame.xScale = float(t_pixel_width) / float(t_width);
        r_frame.yScale = float(t_pixel_height) / float(t_height);
        return true;
    }
    void unlockImageFrame(uint32_t, TQImageFrame &frame) override
    {
        TQGImageRelease(frame.image);
        frame.image = nullptr;
    }
    TQStringRef getSearchKey() override { return m_search_key; }
    // Each variant is listed and flushed by itself.
    uint64_t getFrameByteCount() override { return 0; }
    void flushFrames() override {}

private:
    TQImageDensityVariant *m_variants;
    uint32_t m_count;
    bool m_bitmap_lent = false;
    uint32_t m_bitmap_variant = 0;
    uint32_t m_last_choice = 0;
    TQStringRef m_search_key;
};

// Common last step of creation: lists the new representation and gives the caller a reference
// through the retain. A null rep, from a failed nothrow new, becomes a plain failure here.
bool Hand(TQImageRepCached *rep, TQImageRep *&r_rep)
{
    if (rep == nullptr)
        return false;
    TQImageRepListAdd(rep);
    r_rep = TQImageRepRetain(rep);
    return true;
}

// Skips the empty suffix of density 1.0, so that only a written suffix counts as naming a density.
// TQImageDensityForSuffix does accept the empty one.
bool SuffixIsKnown(TQStringRef suffix, float &r_density)
{
    for (const DensityEntry &t_entry : s_density_table)
        for (uint32_t i = 0; i < t_entry.count; i++)
            if (t_entry.suffixes[i][0] != '\0' &&
                TQStringIsEqualToCString(suffix, t_entry.suffixes[i], kTQStringCompareExact))
            {
                r_density = t_entry.density;
                return true;
            }
    return false;
}

}  // namespace

bool TQImagePathSplitDensity(TQStringRef path, TQStringRef &r_base, TQStringRef &r_extension, bool &r_has_density,
                             float &r_density)
{
    uindex_t t_length = TQStringGetLength(path);
    uindex_t t_name_start = 0;
    for (uindex_t i = 0; i < t_length; i++)
        if (TQStringGetCharAtIndex(path, i) == '/')
            t_name_start = i + 1;
    uindex_t t_dot = t_length;
    for (uindex_t i = t_name_start; i < t_length; i++)
        if (TQStringGetCharAtIndex(path, i) == '.')
        {
            t_dot = i;
            break;
        }
    uindex_t t_at = t_name_start;
    bool t_found_at = false;
    for (uindex_t i = t_name_start; i < t_dot; i++)
        if (TQStringGetCharAtIndex(path, i) == '@')
        {
            t_at = i;
            t_found_at = true;
        }
    uindex_t t_base_end = t_dot;
    r_has_density = false;
    r_density = 1.0f;
    if (t_found_at)
    {
        TQValueHolder<TQStringObj> t_suffix;
        if (!TQStringCopySubstring(path, TQRangeMake(t_at, t_dot - t_at), t_suffix.Ref()))
            return false;
        float t_density;
        if (SuffixIsKnown(t_suffix.Get(), t_density))
        {
            t_base_end = t_at;
            r_has_density = true;
            r_density = t_density;
        }
    }
    TQStringRef t_base = nullptr, t_extension = nullptr;
    if (!TQStringCopySubstring(path, TQRangeMake(0, t_base_end), t_base))
        return false;
    if (!TQStringCopySubstring(path, TQRangeMake(t_dot, t_length - t_dot), t_extension))
    {
        TQValueRelease(t_base);
        return false;
    }
    r_base = t_base;
    r_extension = t_extension;
    return true;
}

// An empty suffix matches the second entry of the 1.0 row and so yields 1.0.
bool TQImageDensityForSuffix(TQStringRef suffix, float &r_density)
{
    for (const DensityEntry &t_entry : s_density_table)
        for (uint32_t i = 0; i < t_entry.count; i++)
            if (TQStringIsEqualToCString(suffix, t_entry.suffixes[i], kTQStringCompareExact))
            {
                r_density = t_entry.density;
                return true;
            }
    return false;
}

// The suffix array handed out is the static table's own and must not be freed.
bool TQImageSuffixesForDensity(float density, const char *const *&r_suffixes, uint32_t &r_count)
{
    const DensityEntry *t_entry = EntryForDensity(density);
    if (t_entry == nullptr)
        return false;
    r_suffixes = t_entry->suffixes;
    r_count = t_entry->count;
    return true;
}

bool TQImageRepCreateFileReference(TQStringRef path, TQStringRef search_key, TQImageRep *&r_rep)
{
    return Hand(new (std::nothrow) FileReferenceRep(path, search_key), r_rep);
}

// Finds the file for one density. False means an unknown density or a failed string or object
// creation; true with a null r_rep means that no such file exists, so callers have to check both.
bool TQImageRepFindDensityVariant(TQStringRef base, TQStringRef extension, float density, TQImageRep *&r_rep)
{
    const DensityEntry *t_entry = EntryForDensity(density);
    if (t_entry == nullptr)
        return false;
    r_rep = nullptr;
    TQValueHolder<TQStringObj> t_first;
    if (!Join(base, t_entry->suffixes[0], extension, t_first.Ref()))
        return false;
    TQImageRepCached *t_listed = nullptr;
    if (TQImageRepListFind(t_first.Get(), t_listed))
    {
        r_rep = TQImageRepRetain(t_listed);
        return true;
    }
    if (TQSystemFileOrFolderExists(t_first.Get(), true))
        return TQImageRepCreateFileReference(t_first.Get(), t_first.Get(), r_rep);
    for (uint32_t i = 1; i < t_entry->count; i++)
    {
        TQValueHolder<TQStringObj> t_path;
        if (!Join(base, t_entry->suffixes[i], extension, t_path.Ref()))
            return false;
        if (TQSystemFileOrFolderExists(t_path.Get(), true))
            return TQImageRepCreateFileReference(t_path.Get(), t_first.Get(), r_rep);
    }
    return true;
}

// Collects the variants that exist, in the table's ascending order. Having none at all is a
// failure. On success the caller owns the array and its references and gives them back with
// TQImageDensityVariantsFree.
bool TQImageRepFindAllDensityVariants(TQStringRef base, TQStringRef extension, TQImageDensityVariant *&r_variants,
                                      uint32_t &r_count)
{
    // One slot per table row is enough, since each density adds at most one variant.
    TQImageDensityVariant t_found[kDensityCount];
    uint32_t t_count = 0;
    for (const DensityEntry &t_entry : s_density_table)
    {
        TQImageRep *t_rep = nullptr;
        if (!TQImageRepFindDensityVariant(base, extension, t_entry.density, t_rep))
        {
            for (uint32_t i = 0; i < t_count; i++)
                TQImageRepRelease(t_found[i].rep);
            return false;
        }
        if (t_rep != nullptr)
            t_found[t_count++] = {t_rep, t_entry.density};
    }
    TQImageDensityVariant *t_variants = nullptr;
    if (t_count == 0 || !TQMemoryAllocateZeroedArray(t_count, t_variants))
    {
        for (uint32_t i = 0; i < t_count; i++)
            TQImageRepRelease(t_found[i].rep);
        return false;
    }
    // The references move into the new array along with the bytes, so t_found's entries must not
    // be released after this.
    memcpy(t_variants, t_found, sizeof(TQImageDensityVariant) * t_count);
    r_variants = t_variants;
    r_count = t_count;
    return true;
}

void TQImageDensityVariantsFree(TQImageDensityVariant *variants, uint32_t count)
{
    if (variants == nullptr)
        return;
    for (uint32_t i = 0; i < count; i++)
        TQImageRepRelease(variants[i].rep);
    TQMemoryFreeArray(variants);
}

bool TQImageRepDensityMappedCreate(TQStringRef path, const TQImageDensityVariant *variants, uint32_t count,
                                   TQImageRep *&r_rep)
{
    // choose() starts from entry 0 without a check, so an empty set can't be allowed.
    if (count == 0)
        return false;
    TQImageDensityVariant *t_copy = nullptr;
    if (!TQMemoryAllocateZeroedArray(count, t_copy))
        return false;
    // The new object gets an array and references of its own; the caller's array stays the
    // caller's to free.
    for (uint32_t i = 0; i < count; i++)
        t_copy[i] = {TQImageRepRetain(variants[i].rep), variants[i].density};
    DensityMappedRep *t_rep = new (std::nothrow) DensityMappedRep(path, t_copy, count);
    if (t_rep == nullptr)
    {
        TQImageDensityVariantsFree(t_copy, count);
        return false;
    }
    return Hand(t_rep, r_rep);
}

bool TQImageRepCreateWithPath(TQStringRef path, TQImageRep *&r_rep)
{
    if (TQStringIsEmpty(path))
        return false;
    TQValueHolder<TQStringObj> t_base, t_extension;
    bool t_has_density;
    float t_density;
    if (!TQImagePathSplitDensity(path, t_base.Ref(), t_extension.Ref(), t_has_density, t_density))
        return false;
    // An explicit suffix asks for one density, so no mapping is built. This comes before the list
    // lookup because such files are listed under the preferred suffix, not always under the path
    // given. The outcome is that of the call, including true with a null r_rep when the file is
    // absent.
    if (t_has_density)
        return TQImageRepFindDensityVariant(t_base.Get(), t_extension.Get(), t_density, r_rep);
    TQImageRepCached *t_listed = nullptr;
    if (TQImageRepListFind(path, t_listed))
    {
        r_rep = TQImageRepRetain(t_listed);
        return true;
    }
    TQImageDensityVariant *t_variants = nullptr;
    uint32_t t_count = 0;
    if (!TQImageRepFindAllDensityVariants(t_base.Get(), t_extension.Get(), t_variants, t_count))
        return false;
    bool t_ok = TQImageRepDensityMappedCreate(path, t_variants, t_count, r_rep);
    // Needed whether or not creation succeeded, as the mapped representation holds its own
    // references.
    TQImageDensityVariantsFree(t_variants, t_count);
    return t_ok;
}

// The URL is both source and search key. It is not split, so a density suffix in it has no effect
// and no variants are looked for.
bool TQImageRepCreateWithUrl(TQStringRef url, TQImageRep *&r_rep)
{
    TQImageRepCached *t_listed = nullptr;
    if (TQImageRepListFind(url, t_listed))
    {
        r_rep = TQImageRepRetain(t_listed);
        return true;
    }
    return TQImageRepCreateFileReference(url, url, r_rep);
}

// Null for a rep that isn't density-mapped. The result is borrowed from the mapped representation,
// so a caller that keeps it must retain it.
TQImageRep *TQImageRepDensityMappedChoose(TQImageRep *rep, float density)
{
    DensityMappedRep *t_mapped = dynamic_cast<DensityMappedRep *>(rep);
    return t_mapped != nullptr ? t_mapped->choose(density) : nullptr;
}
