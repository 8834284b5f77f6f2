// uniDecode and uniEncode with a language, as scripts call them, from
// outside bytes: UTF-16 data (of any length, lone surrogates and all) to the
// language's character set, and that set's bytes to UTF-16. Whatever the
// bytes, a call gives data or fails with the script's error and nothing
// pending; the "unicode" language hands the data back unchanged, and the
// language's text uniDecode made goes through uniEncode in turn.
//
// Input: a byte choosing the language (its code, or past them a name of the
// input's own up to a zero byte), then the data.
#include "fuzz/fuzz-support.h"

#include "engine/exec/text-filters.h"
#include "engine/runtime/text-spans.h"
#include "engine/script/exec-context.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "platform/linux/text-conversion.h"

using fuzz::Check;

namespace
{

TQNameRef Language(fuzz::Input &x_input)
{
    uint8_t t_choice = x_input.Byte();
    if (t_choice <= kTQLanguageCharsetUTF8)
        return TQValueRetain(TQLanguageNameFromCharset(t_choice));
    TQNameRef t_name = nullptr;
    Check(TQNameCreateAndRelease(fuzz::Text(x_input.Piece(), true), t_name), "no name");
    return t_name;
}

// Data, or none with the context failed.
TQDataRef Call(void (*filter)(TQExecContext &, TQNameRef, TQDataRef, TQDataRef &), TQNameRef language,
               TQDataRef data)
{
    TQExecContext t_ctxt;
    TQDataRef t_result = nullptr;
    filter(t_ctxt, language, data, t_result);
    Check((t_result == nullptr) == t_ctxt.isFailed(), "a result with a failure, or neither");
    TQErrorReset();
    return t_result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("unidecode_language_fuzz", size, 1 << 16))
        return 0;
    static const bool s_installed = (TQTextSetPlatformConverter(TQPosixConvertTextEncoding), true);
    Check(s_installed, "converter not installed");
    fuzz::Input t_input(data, size);
    TQNameRef t_language = Language(t_input);
    std::string t_rest = t_input.Rest();
    TQDataRef t_data = fuzz::Bytes(reinterpret_cast<const uint8_t *>(t_rest.data()), t_rest.size());
    uint32_t t_charset = TQLanguageCharsetFromName(TQNameGetString(t_language));

    TQDataRef t_text = Call(TQFiltersEvalUniDecodeWithLanguage, t_language, t_data);
    if (t_text != nullptr && t_charset == kTQLanguageCharsetUnicode)
        Check(TQDataIsEqualTo(t_text, t_data), "unicode changed the data");
    if (t_text != nullptr)
        TQValueRelease(Call(TQFiltersEvalUniEncodeWithLanguage, t_language, t_text));
    TQValueRelease(Call(TQFiltersEvalUniEncodeWithLanguage, t_language, t_data));
    TQValueRelease(t_text);
    TQValueRelease(t_data);
    TQValueRelease(t_language);
    return fuzz::Finish();
}
