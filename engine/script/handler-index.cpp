#include "engine/script/handler-index.h"

#include <unordered_map>

namespace
{

// Per kind: the caseless search key of a name and how many handlers of that
// name the lists hold.
using KindCounts = std::unordered_map<uintptr_t, uint32_t>;

KindCounts &Counts(TQHandlerKind kind)
{
    static KindCounts s_counts[kTQHandlerKindCount];
    return s_counts[kind - 1];
}

// Per kind, how many handlers the lists hold: most kinds have none.
uint32_t s_totals[kTQHandlerKindCount] = {};

bool ValidKind(TQHandlerKind kind)
{
    return kind >= 1 && kind <= kTQHandlerKindCount;
}

uintptr_t KeyOf(TQNameRef name)
{
    return reinterpret_cast<uintptr_t>(TQNameGetCaselessSearchKey(name));
}

}  // namespace

bool TQHandlerIndexHas(TQHandlerKind kind, TQNameRef name)
{
    // Unknown questions answer yes: the caller then walks the path.
    if (!ValidKind(kind) || name == nullptr)
        return true;
    if (s_totals[kind - 1] == 0)
        return false;
    const KindCounts &t_counts = Counts(kind);
    return t_counts.find(KeyOf(name)) != t_counts.end();
}

bool TQHandlerIndexHasCommand(TQNameRef name)
{
    return TQHandlerIndexHas(kTQHandlerKindCommand, name) || TQHandlerIndexHas(kTQHandlerKindBefore, name) ||
           TQHandlerIndexHas(kTQHandlerKindAfter, name);
}

void TQHandlerIndexAdd(TQHandlerKind kind, TQNameRef name)
{
    if (!ValidKind(kind) || name == nullptr)
        return;
    Counts(kind)[KeyOf(name)] += 1;
    s_totals[kind - 1] += 1;
}

void TQHandlerIndexRemove(TQHandlerKind kind, TQNameRef name)
{
    if (!ValidKind(kind) || name == nullptr)
        return;
    KindCounts &t_counts = Counts(kind);
    auto t_found = t_counts.find(KeyOf(name));
    if (t_found == t_counts.end())
        return;
    s_totals[kind - 1] -= 1;
    if (--t_found->second == 0)
        t_counts.erase(t_found);
}
