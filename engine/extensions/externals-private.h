// The two interface styles of externals behind one class, and the text
// conversions both styles use at the library boundary.
#pragma once

#include "engine/runtime/pending-messages.h"
#include "foundation/system.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQObject;
struct TQParameter;

// One loaded library. It stays loaded, counted or not, until engine close.
class TQExternal
{
public:
    // Called for each handler offered; false stops the listing. The name is
    // UTF-8 when utf8 is set, native text otherwise.
    typedef bool (*ListCallback)(void *context, uint32_t kind, const char *name, bool utf8, uint32_t index);

    explicit TQExternal(TQSLibraryRef library) : m_library(library) {}
    TQExternal(const TQExternal &) = delete;
    TQExternal &operator=(const TQExternal &) = delete;
    virtual ~TQExternal();

    virtual const char *getName() const = 0;
    virtual uint32_t getHandlerKind(uint32_t index) const = 0;
    virtual bool listHandlers(ListCallback callback, void *context) const = 0;
    virtual TQMessageStatus handle(TQObject *object, uint32_t kind, uint32_t index, TQParameter *parameters) = 0;
    // First contact with the freshly loaded library.
    virtual bool prepare() = 0;
    virtual bool initialize() = 0;
    virtual void finalize() = 0;

    TQSLibraryRef getLibrary() const { return m_library; }
    void *lookup(const char *symbol) const;

    TQExternal *next = nullptr;
    uint32_t references = 0;

private:
    TQSLibraryRef m_library;
};

// Null when memory runs out; the library is then still the caller's.
TQExternal *TQExternalV0Create(TQSLibraryRef library);
TQExternal *TQExternalV1Create(TQSLibraryRef library);

// ---- text at the boundary; the C strings come from the C allocator ----
[[nodiscard]] bool TQExternalCopyNativeCString(TQStringRef string, char *&r_cstring);
[[nodiscard]] bool TQExternalCopyUTF8CString(TQStringRef string, char *&r_cstring);
[[nodiscard]] bool TQExternalCreateString(const char *cstring, bool utf8, TQStringRef &r_string);
// The text of a parameter's value as the calling context converts it.
[[nodiscard]] bool TQExternalParameterText(TQExecContext &ctxt, TQParameter *parameter, TQStringRef &r_text);

// Runs the work with the recursion guard measuring the callback's frames:
// from the engine's base on the main machine stack (the external's own
// frames count), from the callback itself on any other stack.
template <typename Work>
void TQExternalRunGuarded(Work work);
void TQExternalRebaseGuard(uintptr_t &r_saved);
void TQExternalRestoreGuard(uintptr_t saved);

template <typename Work>
void TQExternalRunGuarded(Work work)
{
    uintptr_t t_saved;
    TQExternalRebaseGuard(t_saved);
    work();
    TQExternalRestoreGuard(t_saved);
}
