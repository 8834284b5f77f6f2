// Reads outside bytes as a foreign handler's binding string, which comes from
// byte code: the parser accepts or throws, and every part it finds lies
// inside the text. The JNI signature of a Java binding is then checked against
// a few handler types: the check answers, and throws exactly when it refuses.
#include "fuzz/fuzz-support.h"

#include "script-vm/foreign-binding.h"

#include "foundation/error.h"
#include "foundation/foreign.h"
#include "foundation/java.h"
#include "foundation/string-encoding.h"

using fuzz::Check;

namespace
{

// An empty part passes wherever it points, since a default string_view has a null pointer.
// Otherwise both ends must lie within the text, and the end may coincide with the text's: in 10
// characters, a part at 4 of length 6 fits.
bool Inside(std::string_view part, std::string_view text)
{
    return part.empty() || (part.data() >= text.data() && part.data() + part.size() <= text.data() + text.size());
}

// Three shapes to try a signature on: one int giving an int, two objects giving an object, and no
// parameters with the null type as result. An entry that could not be made stays null and is
// skipped by CheckJavaSignature.
struct HandlerTypes
{
    TQTypeInfoRef types[3] = {};
    HandlerTypes()
    {
        if (!TQJavaCreateJavaObjectTypeInfo())
            return;
        TQTypeInfoRef J = TQJavaGetObjectTypeInfo();
        const TQHandlerTypeFieldInfo t_int[] = {{kTQSInt32TypeInfo, kTQHandlerParameterModeIn}};
        const TQHandlerTypeFieldInfo t_objects[] = {{J, kTQHandlerParameterModeIn}, {J, kTQHandlerParameterModeIn}};
        // The chain stops at the first failure, leaving the later entries null. The error is
        // cleared so that it is not taken for one raised by a signature check.
        if (!TQForeignHandlerTypeInfoCreate(t_int, 1, kTQSInt32TypeInfo, types[0]) ||
            !TQForeignHandlerTypeInfoCreate(t_objects, 2, J, types[1]) ||
            !TQForeignHandlerTypeInfoCreate(nullptr, 0, kTQNullTypeInfo, types[2]))
            TQErrorReset();
    }
};

// Gives null when the bytes do not make a string, with the error cleared; the caller releases the
// result.
TQStringRef MakeString(std::string_view text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(text.data()), uindex_t(text.size()),
                                 kTQStringEncodingNative, false, t_string))
        TQErrorReset();
    return t_string;
}

void CheckJavaSignature(const TQScriptForeignBinding &binding)
{
    // Built at the first Java binding and kept for the rest of the process.
    static HandlerTypes s_types;
    TQStringRef t_arguments = MakeString(binding.argument_signature);
    TQStringRef t_result = MakeString(binding.return_signature);
    for (TQTypeInfoRef t_type : s_types.types)
    {
        if (t_type == nullptr || t_arguments == nullptr || t_result == nullptr)
            continue;
        bool t_fits = TQJavaCheckSignature(t_type, t_arguments, t_result, TQJavaCallType(binding.call_kind));
        // Fitting and a pending error must exclude each other. The reset that follows keeps one
        // type's refusal from counting against the next type.
        Check(t_fits != TQErrorIsPending(), "a signature check that refused without an error, or fitted with one");
        TQErrorReset();
    }
    TQValueRelease(t_arguments);
    TQValueRelease(t_result);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("foreign_binding_fuzz", size, 4096))
        return 0;
    // A view of the input itself, not a copy; the parts are views as well, which lets Inside
    // compare their addresses with it.
    std::string_view t_text(reinterpret_cast<const char *>(data), size);
    TQScriptForeignBinding t_binding;
    if (!TQScriptParseForeignBinding(t_text, t_binding))
    {
        // A refusal is a normal outcome as long as it left an error, which is cleared before
        // finishing.
        Check(TQErrorIsPending(), "a refusal without an error");
        TQErrorReset();
        return fuzz::Finish();
    }
    Check(t_binding.language <= kTQScriptForeignLanguageJava, "language out of range");
    Check(t_binding.thread_affinity <= 1, "thread affinity out of range");
    // Checked before CheckJavaSignature casts the number to a Java call type.
    Check(t_binding.call_kind <= kTQScriptJavaCallSetStaticField, "call kind out of range");
    for (std::string_view t_part : {t_binding.library, t_binding.function, t_binding.convention, t_binding.class_name,
                                    t_binding.argument_signature, t_binding.return_signature})
        Check(Inside(t_part, t_text), "a part outside the text");
    // Only C and Objective-C bindings are required to name a function here; for other languages an
    // empty one is accepted.
    if (t_binding.language == kTQScriptForeignLanguageC || t_binding.language == kTQScriptForeignLanguageObjC)
        Check(!t_binding.function.empty(), "a binding without a function");
    if (t_binding.language == kTQScriptForeignLanguageJava)
        CheckJavaSignature(t_binding);
    return fuzz::Finish();
}
