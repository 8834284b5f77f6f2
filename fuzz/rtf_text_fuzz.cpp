// RTF text from outside bytes: read into a field (an error keeps what came
// before it), then written as RTF, HTML and styled text. The writer's RTF
// always reads back without error and to the same text.
#include "fuzz/fuzz-support.h"

#include "engine/objects/field/field-rtf.h"
#include "engine/objects/field/field.h"
#include "platform/linux/text-conversion.h"

#include <climits>

namespace
{

std::string Rtf(TQField &field)
{
    std::string t_rtf;
    fuzz::Check(TQParagraphsExportRtfText(&field, field.getCardParagraphs(0), 0, INT32_MAX, t_rtf),
                "RTF not written");
    return t_rtf;
}

// The field's text; the caller releases it.
TQStringRef Text(TQField &field)
{
    TQStringRef t_text = nullptr;
    fuzz::Check(TQFieldExportText(&field, 0, 0, INT32_MAX, t_text), "text not exported");
    return t_text;
}

void Read(TQField &x_field, const std::string &rtf)
{
    int32_t t_error = -1;
    TQParagraph *t_ring = TQFieldBuildParagraphsFromRtfBytes(
        &x_field, reinterpret_cast<const uint8_t *>(rtf.data()), rtf.size(), t_error);
    fuzz::Check(t_ring != nullptr, "no ring from the writer's RTF");
    fuzz::Check(t_error == 0, "the writer's RTF does not read");
    fuzz::Check(x_field.setCardParagraphs(t_ring, 0), "ring not taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("rtf_text_fuzz", size, 1 << 16))
        return 0;
    static const bool s_installed = (TQTextSetPlatformConverter(TQPosixConvertTextEncoding), true);
    fuzz::Check(s_installed, "converter not installed");

    TQField t_field;
    int32_t t_error = 0;
    TQParagraph *t_ring = TQFieldBuildParagraphsFromRtfBytes(&t_field, data, size, t_error);
    fuzz::Check(t_ring != nullptr, "no ring");
    fuzz::Check(t_field.setCardParagraphs(t_ring, 0), "ring not taken");

    std::string t_html;
    fuzz::Check(TQParagraphsExportHtmlText(t_field.getCardParagraphs(0), 0, INT32_MAX, false, t_html),
                "HTML not written");
    TQArrayRef t_styled = nullptr;
    fuzz::Check(TQFieldExportStyledText(&t_field, 0, 0, INT32_MAX, false, false, t_styled), "styled text not written");
    TQValueRelease(t_styled);

    // The writer's RTF is read without error; after one pass (which
    // composes characters and turns vertical tabs into breaks) the text and
    // the RTF stay as they are.
    TQField t_again;
    Read(t_again, Rtf(t_field));
    std::string t_second = Rtf(t_again);
    TQField t_third;
    Read(t_third, t_second);
    TQStringRef t_before = Text(t_again), t_after = Text(t_third);
    fuzz::Check(fuzz::SameText(t_before, t_after), "the writer's RTF does not read back the same text");
    TQValueRelease(t_before);
    TQValueRelease(t_after);
    TQErrorReset();
    return fuzz::Finish();
}
