// Builds handler lists from outside bytes as script text (Latin-1, and UTF-16
// for an even count): every handler form, declaration and control structure
// parses or fails, and the list, its partial handlers and their statement
// trees are destroyed. Rebuilding over the same list keeps script locals.
#include "fuzz/fuzz-support.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/handler.h"
#include "engine/syntax/syntax-factories.h"

#include <vector>

namespace
{

using fuzz::Check;

// Words find their node classes as in the engine.
bool InstallFactories()
{
    TQSyntaxInstallFactories();
    return true;
}

void Build(TQStringRef text)
{
    TQHandlerList *t_list = new TQHandlerList;
    bool t_built = t_list->buildFromString(nullptr, text);
    // A failed build always says why. A built one may still hold a line: a bad
    // token ends a command's parameter like a line end, recorded but not fatal.
    Check(t_built || !TQParseErrors->isEmpty(), "a failed build recorded no error");
    Check(TQErrorLockCount == 0, "error lock count left raised");
    TQProperListRef t_lines;
    Check(t_list->listHandlers(true, false, t_lines), "listing not made");
    TQValueRelease(t_lines);
    // A second build over the same list keeps the surviving script locals.
    g_preserve_variables = true;
    (void)t_list->buildFromString(nullptr, text);
    g_preserve_variables = false;
    delete t_list;
    TQParseErrors->clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("handler_list_fuzz", size, 1 << 16))
        return 0;
    if (TQParseErrors == nullptr)
        Check(TQErrorListCreate(TQParseErrors), "error list not made");
    static const bool s_factories = InstallFactories();
    (void)s_factories;

    TQStringRef t_native = fuzz::NativeText(data, size);
    Build(t_native);
    TQValueRelease(t_native);

    if (size % 2 == 0)
    {
        std::vector<unichar_t> t_units(size / 2);
        for (size_t i = 0; i < t_units.size(); i++)
            t_units[i] = unichar_t(data[2 * i] | (data[2 * i + 1] << 8));
        TQStringRef t_unicode = nullptr;
        Check(TQStringCreateWithChars(t_units.data(), uindex_t(t_units.size()), t_unicode), "text not made");
        Build(t_unicode);
        TQValueRelease(t_unicode);
    }
    return fuzz::Finish();
}
