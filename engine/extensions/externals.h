// Native externals: shared libraries with the fixed entry-point interface
// that add commands and functions to scripts. One loaded external is shared
// by every list that names it and stays loaded until the engine closes.
#pragma once

#include "engine/runtime/pending-messages.h"
#include "foundation/value.h"

#include <cstdint>
#include <vector>

class TQExternal;
class TQObject;
struct TQParameter;

// Loads or reuses the external and counts one more user; null on failure.
TQExternal *TQExternalLoad(TQStringRef name_or_path);
// One user less; the last one finalises it (it stays loaded).
void TQExternalRelease(TQExternal *external);
// Engine close: deletes every loaded external.
void TQExternalsShutdown();

// The externals of one owner and their handlers, sorted by caseless name.
class TQExternalList
{
public:
    TQExternalList() = default;
    TQExternalList(const TQExternalList &) = delete;
    TQExternalList &operator=(const TQExternalList &) = delete;
    ~TQExternalList();

    [[nodiscard]] bool add(TQStringRef name_or_path);
    // True when no handler is offered, whatever externals it holds.
    bool isEmpty() const { return m_handlers.empty(); }
    TQMessageStatus handle(TQObject *object, uint32_t kind, TQNameRef message, TQParameter *parameters);
    bool hasHandler(TQNameRef name, uint32_t kind) const;
    [[nodiscard]] bool listHandlers(uint32_t kind, TQStringRef &r_text) const;
    [[nodiscard]] bool listExternals(TQStringRef &r_text) const;

private:
    struct Handler
    {
        TQNameRef name;
        uint16_t external;
        uint16_t index;
    };
    static bool Insert(void *context, uint32_t kind, const char *name, bool utf8, uint32_t index);
    // The position of the name's key, and whether an entry holds it.
    size_t find(TQNameRef key, bool &r_found) const;

    std::vector<TQExternal *> m_externals;
    std::vector<Handler> m_handlers;
    uint16_t m_adding = 0;
};

// Loads the external into the list, or into the engine-wide list when list
// is null (made on first use, dropped again while it offers no handler).
[[nodiscard]] bool TQExternalListAdd(TQExternalList *list, TQStringRef name_or_path);

// Installs the seam through which stacks and the root reach externals, and
// makes the capsule's external records load into the engine-wide list.
void TQExternalsInstallCapsuleLoader();
