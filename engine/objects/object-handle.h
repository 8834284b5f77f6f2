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

    TQObjectHandle *retain();
    // The last release frees the block.
    void release();
    [[nodiscard]] bool isValid() const { return m_object != nullptr; }
    // The object, or null once it was deleted.
    TQObject *get() const { return m_object; }
    // Called by the object when it is deleted.
    void clear() { m_object = nullptr; }

private:
    uint32_t m_references;
    TQObject *m_object;
};
