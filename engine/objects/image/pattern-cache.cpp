// The engine-wide pattern cache: every object using one image's pattern
// shares one pattern, made when the first asks and dropped after the last
// gives it back. And what a pattern asks of its image representation.

#include "engine/objects/control/control.h"
#include "engine/objects/image/formats/image-rep.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/pattern.h"
#include "engine/runtime/dllist.h"

#include <new>

namespace
{

// One shared pattern and the number of uses handed out. An entry is found by its image until it is
// detached, and by its pattern for as long as uses remain.
class TQPatternCacheNode : public TQDLList
{
public:
    ~TQPatternCacheNode() override { TQPatternRelease(pattern); }

    // Null once detached, so a later request for the image makes a new entry.
    TQObject *image = nullptr;
    // The image a detached entry was made of, while its users are told.
    const TQObject *former = nullptr;
    TQPattern *pattern = nullptr;
    // Zero only between the entry's making and its first use; falling back to zero destroys it.
    uint32_t use_count = 0;
};

TQPatternCacheNode *s_nodes = nullptr;

// The list is a ring, so coming round to the head is the end. Without the test the walks would
// never stop.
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

// Patterns are drawn from frame 0, also for an animated image. On failure the outputs are left
// unset.
bool LockImage(TQImageRep *rep, float scale, TQGImageRef &r_image, float &r_x_scale, float &r_y_scale)
{
    TQImageFrame t_frame{};
    if (!rep->lockImageFrame(0, scale, t_frame))
        return false;
    r_image = t_frame.image;
    r_x_scale = t_frame.xScale;
    r_y_scale = t_frame.yScale;
    return true;
}

void UnlockImage(TQImageRep *rep, TQGImageRef image, float x_scale, float y_scale)
{
    // Rebuilt from the three values LockImage gave out, for the same frame 0.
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
    // Destroy moves the head on as it unlinks. Use counts are ignored here.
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

// The entry stays in the list so that its users can still give the pattern back. The calls go in
// order: detach, let the users run imagePatternsChanged, then TQPatternCacheEndDetach.
void TQPatternCacheDetachImage(const TQObject *image)
{
    for (TQPatternCacheNode *t_node = s_nodes; t_node != nullptr; t_node = Next(t_node))
        if (t_node->image == image)
        {
            t_node->image = nullptr;
            t_node->former = image;
        }
}

// Ends the match by address, which a later object could otherwise reuse.
void TQPatternCacheEndDetach(const TQObject *image)
{
    for (TQPatternCacheNode *t_node = s_nodes; t_node != nullptr; t_node = Next(t_node))
        if (t_node->former == image)
            t_node->former = nullptr;
}

bool TQPatternCacheIsOfImage(const TQPattern *pattern, const TQObject *image)
{
    TQPatternCacheNode *t_node = pattern != nullptr ? FindByPattern(pattern) : nullptr;
    // The null test matters because detached entries have a null image and would match it.
    return t_node != nullptr && image != nullptr && (t_node->image == image || t_node->former == image);
}

// Each pattern returned counts as one use and needs one releasePattern. Null means no such image,
// no memory or no pattern, and then nothing is owed.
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
        t_node->pattern = nullptr;
        Destroy(t_node);
        return nullptr;
    }
    t_node->use_count++;
    return t_node->pattern;
}

// With two uses the first release leaves a count of 1 and the second destroys the entry. A pattern
// the cache does not know is left alone, pointer included.
void TQObject::releasePattern(TQPattern *&x_pattern)
{
    if (x_pattern == nullptr)
        return;
    TQPatternCacheNode *t_node = FindByPattern(x_pattern);
    if (t_node == nullptr)
        return;
    x_pattern = nullptr;
    if (--t_node->use_count == 0)
        Destroy(t_node);
}

// Also registers this object as a user of the image, so it is told of changes. The second lookup
// finds the same image that acquirePattern just did.
TQPattern *TQObject::holdPattern(uint32_t id)
{
    TQPattern *t_pattern = acquirePattern(id, this);
    if (t_pattern != nullptr)
        findImageById(id)->addUser(this);
    return t_pattern;
}

// Swaps every pattern made of this image for a fresh one, or for none when it is being deleted.
// This relies on the old entry being detached: the first request then makes a new pattern and
// later ones share it, whereas an attached entry with other uses would hand out the old one again.
bool TQObject::imagePatternsChanged(TQImage *image, bool deleting)
{
    bool t_held = false;
    for (uint16_t i = 0; i < m_pattern_count; i++)
    {
        TQPattern *t_pattern = static_cast<TQPattern *>(m_patterns[i].reference);
        if (!TQPatternCacheIsOfImage(t_pattern, image))
            continue;
        // Works on the local copy, so the slot still has to be overwritten below.
        releasePattern(t_pattern);
        // The user list keeps this object while it answers true: no
        // registration here.
        m_patterns[i].reference = deleting ? nullptr : acquirePattern(m_patterns[i].id, this);
        t_held = true;
    }
    // An object that is not open has nothing to redraw, and by answering false it leaves the user
    // list.
    if (!t_held || m_open_count == 0)
        return false;
    // A control redraws just itself; for other objects the whole stack is marked, provided it is
    // open.
    if (isControl())
        static_cast<TQControl *>(this)->layerRedrawAll();
    else if (TQStack *t_stack = getStackObject(); t_stack != nullptr && t_stack->getOpenCount() != 0)
        t_stack->dirtyAll();
    return !deleting;
}
