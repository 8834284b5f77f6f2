// The library's globals: the engine's wait functions, the run-loop action
// list, the allocator hooks and the factory table's look-up.

#include "browser/browser-library.h"

#include "browser/browser-factories.h"
#include "browser/browser.h"

#include "foundation/memory.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace
{

// One callback and context pair in a singly linked list that starts at s_actions.
// TQBrowserAddRunloopAction puts entries in, RunloopCallback calls the live ones, and an entry
// leaves through Unlink: at once when no pass is running, otherwise when an outermost pass reaches
// its removed mark.
struct RunloopAction
{
    TQBrowserRunloopActionCallback callback;
    void *context;
    // Adds not yet matched by a removal: 1 for a new entry, and at 0 the entry is retired.
    uint32_t use_count;
    // Set instead of unlinking while a pass runs. A marked entry is no longer called, nor matched
    // by an add or a removal, but its next pointer still carries the walk on.
    bool removed;
    RunloopAction *next;
};

bool DefaultAllocate(size_t p_size, void *&r_block)
{
    // malloc(0) may return null, which would read as a failure here, so a request for 0 bytes asks
    // for 1.
    r_block = std::malloc(p_size != 0 ? p_size : 1);
    return r_block != nullptr;
}

bool DefaultReallocate(void *p_block, size_t p_new_size, void *&r_block)
{
    // realloc to size 0 may free the block and return null; asking for 1 byte keeps null meaning
    // failure, with p_block still valid and r_block untouched.
    void *t_block = std::realloc(p_block, p_new_size != 0 ? p_new_size : 1);
    if (t_block == nullptr)
        return false;
    r_block = t_block;
    return true;
}

void DefaultDeallocate(void *p_block)
{
    std::free(p_block);
}

TQBrowserWaitFunction s_wait = nullptr;
TQBrowserBreakWaitFunction s_break_wait = nullptr;
RunloopAction *s_actions = nullptr;
// Passes of RunloopCallback now on the stack: 0 outside, 1 in the outermost, 2 or more when an
// action's call has re-entered it.
uint32_t s_runloop_depth = 0;
TQBrowserAllocateFunction s_allocate = DefaultAllocate;
TQBrowserReallocateFunction s_reallocate = DefaultReallocate;
TQBrowserDeallocateFunction s_deallocate = DefaultDeallocate;

void Unlink(RunloopAction *p_action)
{
    // The walk holds the address of the link rather than the entry before it, so removing the head
    // needs no case of its own. p_action is freed on return.
    for (RunloopAction **t_link = &s_actions; *t_link != nullptr; t_link = &(*t_link)->next)
        if (*t_link == p_action)
        {
            *t_link = p_action->next;
            TQBrowserDeallocate(p_action);
            return;
        }
}

// Actions added at the head during a call do not run in this pass, since
// the walk reads its successor after the call. A pass nested inside an
// action's call (a wait inside it) frees nothing: the outer pass may stand on
// the entry.
void RunloopCallback(void *)
{
    s_runloop_depth++;
    RunloopAction *t_action = s_actions;
    while (t_action != nullptr)
    {
        if (t_action->removed && s_runloop_depth > 1)
        {
            t_action = t_action->next;
            continue;
        }
        if (t_action->removed)
        {
            // Read before Unlink frees the entry that holds it.
            RunloopAction *t_next = t_action->next;
            Unlink(t_action);
            t_action = t_next;
            continue;
        }
        t_action->callback(t_action->context);
        // The entry still exists even if its own callback removed it: the depth is above 0, so the
        // removal only marked it.
        t_action = t_action->next;
    }
    s_runloop_depth--;
}

bool FactoryFromEntry(TQBrowserFactoryEntry &x_entry, TQBrowserFactory *&r_factory)
{
    // Factories are made on first request and kept in the entry. A failed constructor leaves
    // instance null, so the next look-up tries again.
    if (x_entry.instance == nullptr)
    {
        TQBrowserFactory *t_factory = nullptr;
        if (x_entry.constructor == nullptr || !x_entry.constructor(t_factory) || t_factory == nullptr)
            return false;
        x_entry.instance = t_factory;
    }
    r_factory = x_entry.instance;
    return true;
}

}  // namespace

bool TQBrowserLibraryInitialize()
{
    return true;
}

void TQBrowserLibraryFinalize()
{
    TQBrowserFactoriesFinalize(g_browser_factories);
}

void TQBrowserLibrarySetWaitFunction(TQBrowserWaitFunction p_function)
{
    s_wait = p_function;
}

void TQBrowserLibrarySetBreakWaitFunction(TQBrowserBreakWaitFunction p_function)
{
    s_break_wait = p_function;
}

bool TQBrowserLibraryGetRunloopCallback(TQBrowserRunloopCallback &r_callback, void *&r_context)
{
    r_callback = RunloopCallback;
    r_context = nullptr;
    return true;
}

void TQBrowserLibrarySetAllocator(TQBrowserAllocateFunction p_function)
{
    // Blocks are freed by whichever deallocator is set at that moment, so a change of hooks must
    // suit the blocks already handed out.
    s_allocate = p_function != nullptr ? p_function : DefaultAllocate;
}

void TQBrowserLibrarySetReallocator(TQBrowserReallocateFunction p_function)
{
    s_reallocate = p_function != nullptr ? p_function : DefaultReallocate;
}

void TQBrowserLibrarySetDeallocator(TQBrowserDeallocateFunction p_function)
{
    s_deallocate = p_function != nullptr ? p_function : DefaultDeallocate;
}

bool TQBrowserAllocate(size_t p_size, void *&r_block)
{
    return s_allocate(p_size, r_block);
}

bool TQBrowserReallocate(void *p_block, size_t p_new_size, void *&r_block)
{
    return s_reallocate(p_block, p_new_size, r_block);
}

void TQBrowserDeallocate(void *p_block)
{
    if (p_block != nullptr)
        s_deallocate(p_block);
}

bool TQBrowserCStringClone(const char *p_string, char *&r_copy)
{
    if (p_string == nullptr)
    {
        r_copy = nullptr;
        return true;
    }
    void *t_copy = nullptr;
    // The length counts the terminator: "abc" copies 4 bytes.
    if (!TQMemoryAllocateCopy(p_string, std::strlen(p_string) + 1, t_copy))
        return false;
    r_copy = static_cast<char *>(t_copy);
    return true;
}

void TQBrowserCStringFree(char *p_string)
{
    TQMemoryDeallocate(p_string);
}

bool TQBrowserAddRunloopAction(TQBrowserRunloopActionCallback p_callback, void *p_context)
{
    // An entry marked removed is passed over, so adding its pair again during the same pass makes
    // a fresh entry instead of reviving the old one.
    for (RunloopAction *t_action = s_actions; t_action != nullptr; t_action = t_action->next)
        if (!t_action->removed && t_action->callback == p_callback && t_action->context == p_context)
        {
            t_action->use_count++;
            return true;
        }
    void *t_block = nullptr;
    if (!TQBrowserAllocate(sizeof(RunloopAction), t_block))
        return false;
    RunloopAction *t_action = static_cast<RunloopAction *>(t_block);
    *t_action = {p_callback, p_context, 1, false, s_actions};
    // New entries go to the head, so the latest added runs first.
    s_actions = t_action;
    return true;
}

void TQBrowserRemoveRunloopAction(TQBrowserRunloopActionCallback p_callback, void *p_context)
{
    for (RunloopAction *t_action = s_actions; t_action != nullptr; t_action = t_action->next)
        if (!t_action->removed && t_action->callback == p_callback && t_action->context == p_context)
        {
            // After two adds of a pair the count is 2: the first removal leaves 1 and returns, the
            // second reaches 0 and retires the entry.
            if (--t_action->use_count != 0)
                return;
            if (s_runloop_depth > 0)
                t_action->removed = true;
            else
                Unlink(t_action);
            return;
        }
}

bool TQBrowserRunloopWait()
{
    // With no wait function the answer is true at once, without any waiting.
    return s_wait == nullptr || s_wait();
}

void TQBrowserRunloopBreakWait()
{
    if (s_break_wait != nullptr)
        s_break_wait();
}

bool TQBrowserFactoriesGet(TQBrowserFactoryEntry *x_table, const char *p_factory_id, TQBrowserFactory *&r_factory)
{
    if (x_table == nullptr || x_table[0].name == nullptr)
        return false;
    // Null, empty and "default" in any letter case all ask for the first factory that can be made,
    // so an entry whose constructor fails is skipped.
    if (p_factory_id == nullptr || *p_factory_id == '\0' || strcasecmp(p_factory_id, "default") == 0)
    {
        for (TQBrowserFactoryEntry *t_entry = x_table; t_entry->name != nullptr; t_entry++)
            if (FactoryFromEntry(*t_entry, r_factory))
                return true;
        return false;
    }
    // A named request has no fallback: the first entry of that name decides, even if its
    // constructor fails. Case is ignored, so "cef" finds "CEF".
    for (TQBrowserFactoryEntry *t_entry = x_table; t_entry->name != nullptr; t_entry++)
        if (strcasecmp(t_entry->name, p_factory_id) == 0)
            return FactoryFromEntry(*t_entry, r_factory);
    return false;
}

void TQBrowserFactoriesFinalize(TQBrowserFactoryEntry *x_table)
{
    for (TQBrowserFactoryEntry *t_entry = x_table; t_entry != nullptr && t_entry->name != nullptr; t_entry++)
        if (t_entry->instance != nullptr)
        {
            // Deleted outright, not released: the table is the only owner.
            delete t_entry->instance;
            // Cleared so that a second call skips the entry and a later look-up makes a new
            // factory.
            t_entry->instance = nullptr;
        }
}

bool TQBrowserFactoryGet(const char *p_factory_id, TQBrowserFactoryRef &r_factory)
{
    // The pointer handed out is the table's own, with no retain, and is dead after
    // TQBrowserLibraryFinalize.
    return TQBrowserFactoriesGet(g_browser_factories, p_factory_id, r_factory);
}
