/*
 * Keeps rendered widget images in a doubly linked list, newest use at the head and next to be
 * evicted at the tail. A lookup goes through find, whose node is then handed to touch for its
 * image; after a miss, a freshly made image can be offered to insert, which may evict from the
 * tail. The list owns its nodes and their images, and the running pixel total must change together
 * with the list. One process-wide instance is held in a static pointer that may be null.
 */
#include "platform/linux/gtk-image-cache.h"

#include <cstdio>
#include <cstdlib>
#include <new>

struct TQGtkImageCacheNode
{
    TQGtkThemeImage *image;
    uint32_t kind;
    TQGtkWidgetState state;
    uint32_t flags;
    // Width times height, stored so that eviction subtracts exactly what insert added to the
    // total.
    uint32_t pixels;
    TQGtkImageCacheNode *previous;
    TQGtkImageCacheNode *next;
};

namespace
{

TQGtkImageCache *s_cache = nullptr;

bool SameKeyState(const TQGtkWidgetState &a, const TQGtkWidgetState &b)
{
    return a.active == b.active && a.focused == b.focused && a.inHover == b.inHover && a.disabled == b.disabled &&
           a.isDefault == b.isDefault;
}

}  // namespace

TQGtkThemeImage *TQGtkThemeImageCreate(uint32_t width, uint32_t height)
{
    // The product is taken in 64 bits so it cannot wrap before the test. The limit keeps the byte
    // size within 32 bits: 32768 by 32768 is 1073741824 pixels, one over, and gives null.
    if (width == 0 || height == 0 || uint64_t(width) * height > UINT32_MAX / 4)
        return nullptr;
    TQGtkThemeImage *t_image = new (std::nothrow) TQGtkThemeImage{width, height, nullptr};
    if (t_image == nullptr)
        return nullptr;
    t_image->pixels = static_cast<uint32_t *>(calloc(size_t(width) * height, sizeof(uint32_t)));
    if (t_image->pixels == nullptr)
    {
        delete t_image;
        return nullptr;
    }
    return t_image;
}

void TQGtkThemeImageRelease(TQGtkThemeImage *image)
{
    if (image == nullptr)
        return;
    free(image->pixels);
    delete image;
}

// A linear scan that leaves the order alone; only touch marks a node as recently used.
TQGtkImageCacheNode *TQGtkImageCache::find(uint32_t width, uint32_t height, uint32_t kind,
                                           const TQGtkWidgetState &state, uint32_t flags)
{
    for (TQGtkImageCacheNode *t_node = m_head; t_node != nullptr; t_node = t_node->next)
        if (t_node->image->width == width && t_node->image->height == height && t_node->kind == kind &&
            t_node->flags == flags && SameKeyState(t_node->state, state))
            return t_node;
    return nullptr;
}

TQGtkThemeImage *TQGtkImageCache::touch(TQGtkImageCacheNode *node)
{
    if (node != m_head)
    {
        unlink(node);
        pushFront(node);
    }
    return node->image;
}

bool TQGtkImageCache::insert(TQGtkThemeImage *image, const TQThemeDrawRecord &record)
{
    uint64_t t_pixels = uint64_t(image->width) * image->height;
    if (t_pixels > kImageLimit)
        return false;
    // No search for an equal key is made here: a second insert adds another node, which find meets
    // first.
    TQGtkImageCacheNode *t_node = new (std::nothrow)
        TQGtkImageCacheNode{image, record.kind, record.state, record.flags, uint32_t(t_pixels), nullptr, nullptr};
    if (t_node == nullptr)
        return false;
    pushFront(t_node);
    m_total += t_node->pixels;
    // The new node holds at most the image limit, so it is never the one
    // evicted.
    while (m_total > kTotalLimit)
    {
        // With 7000000 pixels held, adding 2000000 gives 9000000, so tail nodes go until at most
        // 8000000 remain.
        TQGtkImageCacheNode *t_old = m_tail;
        unlink(t_old);
        m_total -= t_old->pixels;
        TQGtkThemeImageRelease(t_old->image);
        delete t_old;
    }
    return true;
}

void TQGtkImageCache::clear()
{
    while (m_tail != nullptr)
    {
        TQGtkImageCacheNode *t_node = m_tail;
        unlink(t_node);
        TQGtkThemeImageRelease(t_node->image);
        delete t_node;
    }
    m_total = 0;
}

void TQGtkImageCache::dump() const
{
    fprintf(stderr, "Cache size : %d nodes and %d pixels \n", int(count()), int(m_total));
}

uint32_t TQGtkImageCache::count() const
{
    uint32_t t_count = 0;
    for (TQGtkImageCacheNode *t_node = m_head; t_node != nullptr; t_node = t_node->next)
        t_count++;
    return t_count;
}

// Only relinks: the total and the node's memory are left to the caller. A null neighbour means the
// node was an end of the list, so head or tail moves instead.
void TQGtkImageCache::unlink(TQGtkImageCacheNode *node)
{
    if (node->previous != nullptr)
        node->previous->next = node->next;
    else
        m_head = node->next;
    if (node->next != nullptr)
        node->next->previous = node->previous;
    else
        m_tail = node->previous;
    node->previous = node->next = nullptr;
}

void TQGtkImageCache::pushFront(TQGtkImageCacheNode *node)
{
    node->previous = nullptr;
    node->next = m_head;
    if (m_head != nullptr)
        m_head->previous = node;
    m_head = node;
    if (m_tail == nullptr)
        m_tail = node;
}

TQGtkImageCache *TQGtkImageCacheGet()
{
    return s_cache;
}

// Image pointers obtained from the old cache dangle after this. If the allocation fails, the cache
// stays null.
void TQGtkImageCacheReset()
{
    TQGtkImageCacheDestroy();
    s_cache = new (std::nothrow) TQGtkImageCache;
}

void TQGtkImageCacheDestroy()
{
    delete s_cache;
    s_cache = nullptr;
}

void TQGtkDumpWidgetState(const TQGtkWidgetState &state)
{
    if (state.active)
        fputs("\tACTIVE", stderr);
    if (state.focused)
        fputs("\tFOCUSED", stderr);
    if (state.isDefault)
        fputs("\tISDEFAULT", stderr);
    if (state.inHover)
        fputs("\tINHOVER", stderr);
    if (state.disabled)
        fputs("\tDISABLED", stderr);
}
