// HTML text from outside bytes: the first byte chooses native or UTF-8
// input, the rest is read into a field, which is then written in every
// form. The writer's own HTML reads back to a ring that writes the same.
#include "fuzz/fuzz-support.h"

#include "engine/objects/field/field-rtf.h"
#include "engine/objects/field/field.h"
#include "platform/linux/text-conversion.h"

#include <climits>

namespace
{

std::string Html(TQField &field, bool effective)
{
    std::string t_html;
    fuzz::Check(TQParagraphsExportHtmlText(field.getCardParagraphs(0), 0, INT32_MAX, effective, t_html),
                "HTML not written");
    return t_html;
}

void Read(TQField &x_field, const std::string &html)
{
    TQParagraph *t_ring = TQFieldBuildParagraphsFromHtmlBytes(
        &x_field, reinterpret_cast<const uint8_t *>(html.data()), html.size(), false);
    fuzz::Check(t_ring != nullptr, "no ring from the writer's HTML");
    fuzz::Check(x_field.setCardParagraphs(t_ring, 0), "ring not taken");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (!fuzz::Begin("html_text_fuzz", size, 1 << 16) || size < 1)
        return 0;
    static const bool s_installed = (TQTextSetPlatformConverter(TQPosixConvertTextEncoding), true);
    fuzz::Check(s_installed, "converter not installed");

    TQField t_field;
    TQParagraph *t_ring = TQFieldBuildParagraphsFromHtmlBytes(&t_field, data + 1, size - 1, (data[0] & 1) != 0);
    fuzz::Check(t_ring != nullptr, "no ring");
    fuzz::Check(t_field.setCardParagraphs(t_ring, 0), "ring not taken");

    std::string t_html = Html(t_field, false);
    (void)Html(t_field, true);
    std::string t_rtf;
    fuzz::Check(TQParagraphsExportRtfText(&t_field, t_field.getCardParagraphs(0), 0, INT32_MAX, t_rtf),
                "RTF not written");
    TQArrayRef t_styled = nullptr;
    fuzz::Check(TQFieldExportStyledText(&t_field, 0, 0, INT32_MAX, false, true, t_styled), "styled text not written");
    TQValueRelease(t_styled);

    // Once in the writer's dialect, a round trip changes nothing.
    TQField t_again;
    Read(t_again, t_html);
    std::string t_second = Html(t_again, false);
    TQField t_third;
    Read(t_third, t_second);
    fuzz::Check(Html(t_third, false) == t_second, "the writer's HTML does not read back the same");
    TQErrorReset();
    return fuzz::Finish();
}
