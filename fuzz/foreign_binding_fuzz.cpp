// Reads outside bytes as a foreign handler's binding string, which comes from
// byte code: the parser accepts or throws, and every part it finds lies
// inside the text.
#include "fuzz/fuzz-support.h"

#include "script-vm/foreign-binding.h"

#include "foundation/error.h"

using fuzz::Check;

namespace
{

bool Inside(std::string_view part, std::string_view text)
{
    return part.empty() || (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("foreign_binding_fuzz", size, 4096))
        return 0;
    std::string_view t_text(reinterpret_cast<const char *>(data), size);
    TQScriptForeignBinding t_binding;
    if (!TQScriptParseForeignBinding(t_text, t_binding))
    {
        Check(TQErrorIsPending(), "a refusal without an error");
        TQErrorReset();
        return fuzz::Finish();
    }
    Check(t_binding.language <= kTQScriptForeignLanguageJava, "language out of range");
    Check(t_binding.thread_affinity <= 1, "thread affinity out of range");
    Check(t_binding.call_kind <= kTQScriptJavaCallSetStaticField, "call kind out of range");
    for (std::string_view t_part : {t_binding.library, t_binding.function, t_binding.convention, t_binding.class_name,
                                    t_binding.argument_signature, t_binding.return_signature})
        Check(Inside(t_part, t_text), "a part outside the text");
    if (t_binding.language == kTQScriptForeignLanguageC || t_binding.language == kTQScriptForeignLanguageObjC)
        Check(!t_binding.function.empty(), "a binding without a function");
    return fuzz::Finish();
}
