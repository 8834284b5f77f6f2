// The IUnknown half of the layer's COM objects: an atomic count that frees
// the object at zero, and the one interface it answers besides IUnknown.
#pragma once
#if defined(_WIN32)

#include <objbase.h>

#include <atomic>

template <typename Interface, const IID *kInterfaceId>
class TQWin32ComObject : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **r_object) override
    {
        if (r_object == nullptr)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, *kInterfaceId))
        {
            AddRef();
            *r_object = static_cast<Interface *>(this);
            return S_OK;
        }
        *r_object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        ULONG t_left = --m_references;
        if (t_left == 0)
            delete this;
        return t_left;
    }

protected:
    // With one reference.
    TQWin32ComObject() = default;
    virtual ~TQWin32ComObject() = default;

private:
    std::atomic<ULONG> m_references{1};
};

#endif
