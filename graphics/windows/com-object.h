// The IUnknown half of the Windows layers' COM objects: an atomic count,
// starting at one, that frees the object at zero, and the interfaces it
// answers besides IUnknown (its own and those it derives from).
#pragma once
#if defined(_WIN32)

#include <objbase.h>

#include <atomic>

template <typename Interface, typename... Bases>
class TQWin32ComObject : public Interface
{
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **r_object) override
    {
        if (r_object == nullptr)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(Interface) || ((iid == __uuidof(Bases)) || ...))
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
    TQWin32ComObject() = default;
    virtual ~TQWin32ComObject() = default;

private:
    std::atomic<ULONG> m_references{1};
};

#endif
