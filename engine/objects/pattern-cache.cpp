// The engine-wide pattern cache: every object using one image's pattern
// shares one pattern, made when the first asks and dropped after the last
// gives it back. And what a pattern asks of its image representation.

#include "engine/objects/image/image-rep.h"
#include "engine/objects/object.h"
#include "engine/render/pattern.h"
#include "engine/runtime/dllist.h"

#include <new>

namespace
{

// Keeps one shared pattern per image in a list of counted nodes, and gives the pattern code its
// access to image representations. TQObject::acquirePattern finds or makes the image's node and
// counts a use; TQObject::releasePattern finds the node by its pattern and deletes it with the
// last use, which releases the pattern. Both work on the one list headed by s_nodes. Separately,
// TQObjectInstallPatternSeams hands over a table of functions that retain, measure and lock a
// representation, and TQObjectRemovePatternSeams empties the list and withdraws that table.
class TQPatternCacheNode : public TQDLList
{
public:
    ~TQPatternCacheNode() override { TQPatternRelease(pattern); }

    TQObject *image = nullptr;
    TQPattern *pattern = nullptr;
    // Uses not yet given back. It is 0 only while acquirePattern is still setting the node up.
    uint32_t use_count = 0;
};

TQPatternCacheNode *s_nodes = nullptr;

// The list is circular, so coming back to the head means the end; following next() directly would
// loop forever.
TQPatternCacheNode *Next(TQPatternCacheNode *node)
{
    TQPatternCacheNode *t_next = static_cast<TQPatternCacheNode *>(node->next());
    return t_next == s_nodes ? nullptr : t_next;
}

TQPatternCacheNode *FindByImage(TQObject *image)
{
    for (TQPatternCacheNode *t_node = s_nodes; t_node != nullptr; t_node = Next(t_node))
        if (t_node->image == image)
            return t_node;
    return nullptr;
}

TQPatternCacheNode *FindByPattern(const TQPattern *pattern)
{
    for (TQPatternCacheNode *t_node = s_nodes; t_node != nullptr; t_node = Next(t_node))
        if (t_node->pattern == pattern)
            return t_node;
    return nullptr;
}

void Destroy(TQPatternCacheNode *node)
{
    // Unlinking comes first because it also moves s_nodes on when this node is the head.
    node->removeFromList(s_nodes);
    delete node;
}

TQImageRep *RetainRep(TQImageRep *rep)
{
    return TQImageRepRetain(rep);
}

void ReleaseRep(TQImageRep *rep)
{
    TQImageRepRelease(rep);
}

bool GetGeometry(TQImageRep *rep, uint32_t &r_width, uint32_t &r_height)
{
    return rep->getGeometry(r_width, r_height);
}

bool LockImage(TQImageRep *rep, float scale, TQGImageRef &r_image, float &r_x_scale, float &r_y_scale)
{
    TQImageFrame t_frame{};
    // Only frame 0 is used, here and in UnlockImage. On failure the results are left unset.
    if (!rep->lockImageFrame(0, scale, t_frame))
        return false;
    r_image = t_frame.image;
    r_x_scale = t_frame.xScale;
    r_y_scale = t_frame.yScale;
    return true;
}

void UnlockImage(TQImageRep *rep, TQGImageRef image, float x_scale, float y_scale)
{
    // The frame is put together again from the image and scales that LockImage gave out, as the
    // pattern side keeps no TQImageFrame.
    TQImageFrame t_frame{image, x_scale, y_scale};
    rep->unlockImageFrame(0, t_frame);
}

const TQPatternImageSource kImageSource = {RetainRep, ReleaseRep, GetGeometry, LockImage, UnlockImage};

} // namespace

void TQObjectInstallPatternSeams()
{
    TQPatternSetImageSource(&kImageSource);
}

// Engine close: every remaining entry goes.
void TQObjectRemovePatternSeams()
{
    // Entries go whatever their use count. Each Destroy changes the head, so the loop starts from
    // it again instead of stepping from a deleted node.
    while (s_nodes != nullptr)
        Destroy(s_nodes);
    TQPatternSetImageSource(nullptr);
}

uint32_t TQPatternCacheGetCount()
{
    uint32_t t_count = 0;
    for (TQPatternCacheNode *t_node = s_nodes; t_node != nullptr; t_node = Next(t_node))
        t_count++;
    return t_count;
}

uint32_t TQPatternCacheGetUseCount(const TQPattern *pattern)
{
    TQPatternCacheNode *t_node = FindByPattern(pattern);
    return t_node != nullptr ? t_node->use_count : 0;
}

// Each pattern returned must be given back through releasePattern. Two calls for one image create
// the pattern once and leave the count at 2; null means no use was counted.
TQPattern *TQObject::acquirePattern(uint32_t id, TQObject *object)
{
    TQObject *t_image = object != nullptr ? object->findImageById(id) : nullptr;
    if (t_image == nullptr)
        return nullptr;
    TQPatternCacheNode *t_node = FindByImage(t_image);
    if (t_node == nullptr)
    {
        t_node = new (std::nothrow) TQPatternCacheNode;
        if (t_node == nullptr)
            return nullptr;
        t_node->image = t_image;
        t_node->appendToList(s_nodes);
    }
    // A use without a pattern could never be given back: nothing is counted,
    // and the next use asks the image again.
    if (t_node->use_count == 0 && !t_image->createPattern(t_node->pattern))
    {
        // Cleared so that the node's destructor does not release whatever the failed call left
        // there.
        t_node->pattern = nullptr;
        Destroy(t_node);
        return nullptr;
    }
    t_node->use_count++;
    return t_node->pattern;
}

void TQObject::releasePattern(TQPattern *&x_pattern)
{
    if (x_pattern == nullptr)
        return;
    TQPatternCacheNode *t_node = FindByPattern(x_pattern);
    // A pattern the cache does not hold is left alone, and the caller's pointer keeps its value.
    if (t_node == nullptr)
        return;
    x_pattern = nullptr;
    if (--t_node->use_count == 0)
        Destroy(t_node);
}
