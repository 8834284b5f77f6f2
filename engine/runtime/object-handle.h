// Weak references to engine objects: a counted block that outlives its
// object and answers whether the object still exists.
#pragma once

#include <cstdint>

class TQObject;

class TQObjectHandle
{
public:
    // A handle on the object with one reference; null when out of memory.
    [[nodiscard]] static TQObjectHandle *create(TQObject *object);

    // Inline: every message and handler call takes and drops several.
    TQObjectHandle *retain()
    {
        m_references += 1;
        return this;
    }
    // The last release frees the block.
    void release()
    {
        m_references -= 1;
        if (m_references == 0)
            destroy();
    }
    [[nodiscard]] bool isValid() const { return m_object != nullptr; }
    // The object, or null once it was deleted.
    TQObject *get() const { return m_object; }
    // Called by the object when it is deleted.
    void clear() { m_object = nullptr; }
    // The object lets go of its own block: every holder now sees it gone,
    // and the object's reference is dropped.
    void detach()
    {
        m_object = nullptr;
        release();
    }

private:
    void destroy();

    uint32_t m_references;
    TQObject *m_object;
};

// An object together with the id of the card it acts for (0: none).
struct TQObjectPartHandle
{
    TQObjectHandle *object = nullptr;
    uint32_t part_id = 0;

    TQObject *get() const { return object != nullptr ? object->get() : nullptr; }
    bool isValid() const { return object != nullptr && object->isValid(); }
    // Designates the object (retaining its handle) or nothing.
    void set(TQObjectHandle *handle, uint32_t part)
    {
        if (handle != nullptr)
            handle->retain();
        if (object != nullptr)
            object->release();
        object = handle;
        part_id = part;
    }
    void clear() { set(nullptr, 0); }
};
