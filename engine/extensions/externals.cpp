#include "engine/extensions/externals.h"

#include "engine/extensions/externals-private.h"
#include "engine/objects/object/externals-seam.h"
#include "engine/objects/storage/capsule.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/message-parameters.h"
#include "engine/runtime/native-code.h"
#include "engine/script/exec-context.h"
#include "foundation/list.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace
{

// Every external ever loaded in this process, newest first.
TQExternal *s_loaded = nullptr;
// The engine-wide externals (the capsule's records); null while empty.
TQExternalList *s_root = nullptr;

void Unlink(TQExternal *external)
{
    for (TQExternal **t_link = &s_loaded; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == external)
        {
            *t_link = external->next;
            return;
        }
}

TQExternal *CreateForLibrary(TQSLibraryRef library)
{
    if (TQEngineLookupLibrarySymbolWithCString(library, "TQExternalDescribe") != nullptr)
        return TQExternalV1Create(library);
    if (TQEngineLookupLibrarySymbolWithCString(library, "getXtable") != nullptr)
        return TQExternalV0Create(library);
    return nullptr;
}

bool JoinLines(const std::vector<TQStringRef> &lines, TQStringRef &r_text)
{
    TQListRef t_list = nullptr;
    if (!TQListCreateMutableWithDelimiterChar('\n', t_list))
        return false;
    for (TQStringRef t_line : lines)
        if (!TQListAppend(t_list, t_line))
        {
            TQValueRelease(t_list);
            return false;
        }
    return TQListCopyAsStringAndRelease(t_list, r_text);
}

// ---- the seam ----

TQExternalList *BuildList(TQStringRef names)
{
    TQExternalList *t_list = new (std::nothrow) TQExternalList;
    if (t_list == nullptr)
        return nullptr;
    uindex_t t_length = TQStringGetLength(names);
    uindex_t t_start = 0;
    while (t_start < t_length)
    {
        uindex_t t_end = t_start;
        while (t_end < t_length && TQStringGetCharAtIndex(names, t_end) != '\n')
            t_end++;
        TQStringRef t_name = nullptr;
        if (t_end > t_start && TQStringCopySubstring(names, TQRangeMake(t_start, t_end - t_start), t_name))
        {
            // A library that does not load is passed over.
            (void)t_list->add(t_name);
            TQValueRelease(t_name);
        }
        t_start = t_end + 1;
    }
    if (!t_list->isEmpty())
        return t_list;
    delete t_list;
    return nullptr;
}

void DestroyList(TQExternalList *list)
{
    delete list;
}

TQMessageStatus HandleList(TQExternalList *list, TQObject *object, uint32_t kind, TQNameRef message,
                           TQParameter *parameters)
{
    return list->handle(object, kind, message, parameters);
}

bool ListHandlers(TQExternalList *list, uint32_t kind, TQStringRef &r_text)
{
    return list->listHandlers(kind, r_text);
}

bool ListExternals(TQExternalList *list, TQStringRef &r_text)
{
    return list->listExternals(r_text);
}

TQExternalList *RootList()
{
    return s_root;
}

bool AddToRoot(TQStringRef path)
{
    return TQExternalListAdd(nullptr, path);
}

const TQExternalsSeam kSeam = {BuildList, DestroyList, HandleList, ListHandlers, ListExternals, RootList, AddToRoot};

}  // namespace

// ---- loaded externals ----

TQExternal::~TQExternal()
{
    TQEngineReleaseLibrary(m_library);
}

void *TQExternal::lookup(const char *symbol) const
{
    return TQEngineLookupLibrarySymbolWithCString(m_library, symbol);
}

TQExternal *TQExternalLoad(TQStringRef name_or_path)
{
    TQSLibraryRef t_library = TQEngineLoadNativeLibrary(name_or_path);
    if (t_library == nullptr)
    {
        TQStringRef t_local = nullptr;
        if (!TQStringFormat(t_local, "./%@", name_or_path))
            return nullptr;
        t_library = TQEngineLoadNativeLibrary(t_local);
        TQValueRelease(t_local);
        if (t_library == nullptr)
            return nullptr;
    }
    TQExternal *t_external = s_loaded;
    while (t_external != nullptr && !TQValueIsEqualTo(t_external->getLibrary(), t_library))
        t_external = t_external->next;
    if (t_external != nullptr)
        TQEngineReleaseLibrary(t_library);
    else
    {
        t_external = CreateForLibrary(t_library);
        if (t_external == nullptr)
        {
            TQEngineReleaseLibrary(t_library);
            return nullptr;
        }
        t_external->next = s_loaded;
        s_loaded = t_external;
        if (!t_external->prepare())
        {
            Unlink(t_external);
            delete t_external;
            return nullptr;
        }
    }
    if (t_external->references == 0 && !t_external->initialize())
        return nullptr;
    t_external->references++;
    return t_external;
}

void TQExternalRelease(TQExternal *external)
{
    if (external == nullptr || external->references == 0)
        return;
    if (--external->references == 0)
        external->finalize();
}

void TQExternalsShutdown()
{
    delete s_root;
    s_root = nullptr;
    while (s_loaded != nullptr)
    {
        TQExternal *t_external = s_loaded;
        s_loaded = t_external->next;
        delete t_external;
    }
}

// ---- lists ----

TQExternalList::~TQExternalList()
{
    for (TQExternal *t_external : m_externals)
        TQExternalRelease(t_external);
    for (Handler &t_handler : m_handlers)
        TQValueRelease(t_handler.name);
}

size_t TQExternalList::find(TQNameRef key, bool &r_found) const
{
    auto t_at = std::lower_bound(m_handlers.begin(), m_handlers.end(), key, [](const Handler &handler, TQNameRef k) {
        return TQNameGetCaselessSearchKey(handler.name) < k;
    });
    r_found = t_at != m_handlers.end() && TQNameGetCaselessSearchKey(t_at->name) == key;
    return size_t(t_at - m_handlers.begin());
}

bool TQExternalList::Insert(void *context, uint32_t, const char *name, bool utf8, uint32_t index)
{
    TQExternalList *t_list = static_cast<TQExternalList *>(context);
    TQStringRef t_string = nullptr;
    TQNameRef t_name = nullptr;
    if (!TQExternalCreateString(name, utf8, t_string) || !TQNameCreateAndRelease(t_string, t_name))
        return false;
    bool t_found;
    size_t t_at = t_list->find(TQNameGetCaselessSearchKey(t_name), t_found);
    if (t_found)
    {
        TQValueRelease(t_name);
        return true;
    }
    try
    {
        t_list->m_handlers.insert(t_list->m_handlers.begin() + std::ptrdiff_t(t_at),
                                  Handler{t_name, t_list->m_adding, uint16_t(index)});
    }
    catch (const std::bad_alloc &)
    {
        TQValueRelease(t_name);
        return false;
    }
    return true;
}

bool TQExternalList::add(TQStringRef name_or_path)
{
    TQExternal *t_external = TQExternalLoad(name_or_path);
    if (t_external == nullptr)
        return false;
    m_adding = uint16_t(m_externals.size());
    (void)t_external->listHandlers(Insert, this);
    try
    {
        m_externals.push_back(t_external);
    }
    catch (const std::bad_alloc &)
    {
        auto t_end = std::remove_if(m_handlers.begin(), m_handlers.end(), [this](const Handler &handler) {
            if (handler.external != m_adding)
                return false;
            TQValueRelease(handler.name);
            return true;
        });
        m_handlers.erase(t_end, m_handlers.end());
        TQExternalRelease(t_external);
        return false;
    }
    return true;
}

TQMessageStatus TQExternalList::handle(TQObject *object, uint32_t kind, TQNameRef message, TQParameter *parameters)
{
    bool t_found;
    size_t t_at = find(TQNameGetCaselessSearchKey(message), t_found);
    if (!t_found)
        return kTQMessageStatusNotHandled;
    const Handler &t_handler = m_handlers[t_at];
    return m_externals[t_handler.external]->handle(object, kind, t_handler.index, parameters);
}

bool TQExternalList::hasHandler(TQNameRef name, uint32_t kind) const
{
    bool t_found;
    size_t t_at = find(TQNameGetCaselessSearchKey(name), t_found);
    return t_found && m_externals[m_handlers[t_at].external]->getHandlerKind(m_handlers[t_at].index) == kind;
}

bool TQExternalList::listHandlers(uint32_t kind, TQStringRef &r_text) const
{
    std::vector<TQStringRef> t_names;
    for (const Handler &t_handler : m_handlers)
        if (m_externals[t_handler.external]->getHandlerKind(t_handler.index) == kind)
            t_names.push_back(TQNameGetString(t_handler.name));
    return JoinLines(t_names, r_text);
}

bool TQExternalList::listExternals(TQStringRef &r_text) const
{
    std::vector<TQStringRef> t_names;
    bool t_ok = true;
    for (TQExternal *t_external : m_externals)
    {
        TQStringRef t_name = nullptr;
        t_ok = t_ok && TQExternalCreateString(t_external->getName(), false, t_name);
        if (t_ok)
            t_names.push_back(t_name);
    }
    t_ok = t_ok && JoinLines(t_names, r_text);
    for (TQStringRef t_name : t_names)
        TQValueRelease(t_name);
    return t_ok;
}

bool TQExternalListAdd(TQExternalList *list, TQStringRef name_or_path)
{
    if (list != nullptr)
        return list->add(name_or_path);
    if (s_root == nullptr)
        s_root = new (std::nothrow) TQExternalList;
    if (s_root == nullptr)
        return false;
    bool t_added = s_root->add(name_or_path);
    if (s_root->isEmpty())
    {
        delete s_root;
        s_root = nullptr;
    }
    return t_added;
}

void TQExternalsInstallCapsuleLoader()
{
    TQObjectsSetExternalsSeam(&kSeam);
    TQCapsuleSetExternalLoader(AddToRoot);
}

// ---- text at the boundary ----

bool TQExternalCopyNativeCString(TQStringRef string, char *&r_cstring)
{
    TQStringRef t_normal = nullptr;
    if (!TQStringNormalizedCopyNFC(string, t_normal))
        return false;
    char_t *t_chars = nullptr;
    uindex_t t_count = 0;
    bool t_ok = TQStringConvertToNative(t_normal, t_chars, t_count);
    TQValueRelease(t_normal);
    if (!t_ok)
        return false;
    char *t_copy = static_cast<char *>(std::malloc(size_t(t_count) + 1));
    if (t_copy != nullptr)
    {
        std::memcpy(t_copy, t_chars, t_count);
        t_copy[t_count] = '\0';
    }
    TQMemoryDeallocate(t_chars);
    r_cstring = t_copy;
    return t_copy != nullptr;
}

bool TQExternalCopyUTF8CString(TQStringRef string, char *&r_cstring)
{
    char *t_utf8 = nullptr;
    uindex_t t_count = 0;
    if (!TQStringConvertToUTF8(string, t_utf8, t_count))
        return false;
    char *t_copy = static_cast<char *>(std::malloc(size_t(t_count) + 1));
    if (t_copy != nullptr)
    {
        std::memcpy(t_copy, t_utf8, t_count);
        t_copy[t_count] = '\0';
    }
    TQMemoryDeallocate(t_utf8);
    r_cstring = t_copy;
    return t_copy != nullptr;
}

bool TQExternalCreateString(const char *cstring, bool utf8, TQStringRef &r_string)
{
    if (cstring == nullptr)
        cstring = "";
    if (utf8)
        return TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(cstring), uindex_t(std::strlen(cstring)),
                                       kTQStringEncodingUTF8, false, r_string);
    return TQStringCreateWithNativeChars(reinterpret_cast<const char_t *>(cstring), uindex_t(std::strlen(cstring)),
                                         r_string);
}

bool TQExternalParameterText(TQExecContext &ctxt, TQParameter *parameter, TQStringRef &r_text)
{
    TQValueRef t_value = parameter->getValue();
    return ctxt.convertToString(t_value != nullptr ? t_value : kTQEmptyString, r_text);
}

void TQExternalRebaseGuard(uintptr_t &r_saved)
{
    r_saved = g_stack_base;
    char t_here;
    uintptr_t t_position = reinterpret_cast<uintptr_t>(&t_here);
    if (g_stack_base == 0 || TQEngineStackDistance(g_stack_base, t_position) > TQEngineEffectiveRecursionLimit())
        g_stack_base = t_position;
}

void TQExternalRestoreGuard(uintptr_t saved)
{
    g_stack_base = saved;
}
