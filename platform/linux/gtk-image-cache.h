// Finished theme images, so that a control drawn again at the same size,
// kind, flags and state only copies pixels. Most recently used first,
// bounded by the pixels it holds.
#pragma once

#include "platform/linux/gtk-theme-record.h"

#include <cstdint>

// A themed widget rendered once: Cairo premultiplied words, rows of width.
struct TQGtkThemeImage
{
    uint32_t width;
    uint32_t height;
    uint32_t *pixels;
};

// Null when the pixels cannot be had.
TQGtkThemeImage *TQGtkThemeImageCreate(uint32_t width, uint32_t height);
void TQGtkThemeImageRelease(TQGtkThemeImage *image);

struct TQGtkImageCacheNode;

class TQGtkImageCache
{
public:
    // Larger images are never kept.
    static constexpr uint32_t kImageLimit = 4000000;
    // Least recently used images go while the total is above this.
    static constexpr uint32_t kTotalLimit = 8000000;

    TQGtkImageCache() = default;
    TQGtkImageCache(const TQGtkImageCache &) = delete;
    TQGtkImageCache &operator=(const TQGtkImageCache &) = delete;
    ~TQGtkImageCache() { clear(); }

    // Keyed by size, kind, flags and the first five state bytes: canDefault,
    // curPos and maxPos do not change the picture's cache entry.
    TQGtkImageCacheNode *find(uint32_t width, uint32_t height, uint32_t kind, const TQGtkWidgetState &state,
                              uint32_t flags);
    // Moves the node to the front; the image stays the cache's.
    TQGtkThemeImage *touch(TQGtkImageCacheNode *node);
    // Takes the image over, or answers false and leaves it to the caller
    // (too large, or no memory for the entry).
    [[nodiscard]] bool insert(TQGtkThemeImage *image, const TQThemeDrawRecord &record);
    void clear();
    // Node count and total to standard error, for debugging.
    void dump() const;

    uint32_t total() const { return m_total; }
    uint32_t count() const;

private:
    void unlink(TQGtkImageCacheNode *node);
    void pushFront(TQGtkImageCacheNode *node);

    TQGtkImageCacheNode *m_head = nullptr;
    TQGtkImageCacheNode *m_tail = nullptr;
    uint32_t m_total = 0;
};

// The process's cache: made when the display opens, replaced empty when the
// GTK theme changes, destroyed when the display closes. Null in between.
TQGtkImageCache *TQGtkImageCacheGet();
void TQGtkImageCacheReset();
void TQGtkImageCacheDestroy();
