// A COM reference held by a scope.
#pragma once

// One reference to a COM object, released when it goes.
template <typename T> class TQComHeld
{
public:
    TQComHeld() = default;
    TQComHeld(const TQComHeld &) = delete;
    TQComHeld &operator=(const TQComHeld &) = delete;
    ~TQComHeld() { reset(); }

    T *get() const { return m_object; }
    T *operator->() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    T **out()
    {
        reset();
        return &m_object;
    }
    void **outVoid() { return reinterpret_cast<void **>(out()); }
    void reset()
    {
        if (m_object != nullptr)
            m_object->Release();
        m_object = nullptr;
    }

private:
    T *m_object = nullptr;
};
