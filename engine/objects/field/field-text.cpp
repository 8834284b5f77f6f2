#include "engine/objects/field/field-text.h"

#include "engine/objects/field/field.h"

#include <algorithm>
#include <climits>
#include <new>

namespace
{

constexpr int kDepths = 16;

// List numbers as the plain forms label them: a counter per depth that a
// change of style at that depth restarts, and a non-list paragraph resets.
struct Numbering
{
    bool pending = false;
    uint8_t styles[kDepths] = {};
    int32_t counters[kDepths] = {};

    int32_t step(const TQParagraph *paragraph)
    {
        uint8_t t_style = paragraph->getListStyle();
        if (t_style == kTQListStyleNone)
        {
            if (pending)
            {
                pending = false;
                for (uint8_t &t_each : styles)
                    t_each = 0;
            }
            return 0;
        }
        int t_depth = paragraph->getListDepth() & 0xF;
        if (pending)
        {
            for (int i = t_depth + 1; i < kDepths; i++)
                styles[i] = 0;
            pending = false;
        }
        if (t_style == kTQListStyleSkip || t_style == kTQListStyleDisc || t_style == kTQListStyleCircle ||
            t_style == kTQListStyleSquare)
            return 0;
        if (styles[t_depth] != t_style)
            counters[t_depth] = 0;
        styles[t_depth] = t_style;
        uint16_t t_index = paragraph->getListIndex();
        counters[t_depth] = t_index != 0 ? t_index : counters[t_depth] + 1;
        pending = true;
        return counters[t_depth];
    }
};

bool AppendRun(void *context, TQExportEvent event, const TQExportEventData &data)
{
    std::u16string &x_text = *static_cast<std::u16string *>(context);
    if (event == kTQExportUnicodeRun || event == kTQExportNativeRun)
        x_text.append(*data.text, size_t(data.start), size_t(data.length));
    else if (event == kTQExportEndParagraph && !data.is_last_paragraph)
        x_text.push_back(u'\n');
    return true;
}

}  // namespace

bool TQField::exportParagraphs(uint32_t flags, TQParagraph *first, int32_t start, int32_t end,
                               TQExportCallback callback, void *context)
{
    if ((flags & ~kTQExportSupportedFlags) != 0 || first == nullptr)
        return false;
    if (start < 0)
        start = 0;
    if (end < start)
        end = start;
    bool t_empty_range = start == end;

    TQParagraph *t_paragraph = first;
    while (start >= t_paragraph->getLength() + 1)
    {
        int32_t t_step = t_paragraph->getLength() + 1;
        start -= t_step;
        end = end == INT32_MAX ? end : end - t_step;
        if (t_paragraph->nextParagraph() == first)
        {
            start = end = t_paragraph->getLength();
            break;
        }
        t_paragraph = t_paragraph->nextParagraph();
    }

    // Every paragraph before the range is counted, and the one entered in
    // its middle too, so that the next item keeps its number.
    Numbering t_numbering;
    if ((flags & kTQExportNumbering) != 0)
        for (TQParagraph *t_each = first; t_each != t_paragraph; t_each = t_each->nextParagraph())
            (void)t_numbering.step(t_each);

    if (t_empty_range && !t_paragraph->hasAttributes())
        return true;

    TQExportEventData t_data;
    for (;;)
    {
        int32_t t_length = t_paragraph->getLength();
        t_data.is_last_paragraph = end <= t_length || t_paragraph->nextParagraph() == first;
        int32_t t_number = (flags & kTQExportNumbering) != 0 ? t_numbering.step(t_paragraph) : 0;
        t_data.paragraph_number = start == 0 ? t_number : 0;
        t_data.text = &t_paragraph->getText();
        t_data.start = t_data.length = 0;
        if ((flags & kTQExportParagraphs) != 0 && !callback(context, kTQExportBeginParagraph, t_data))
            return false;
        // Without character styles or lines every run joins its neighbour:
        // the paragraph's range is one segment.
        if ((flags & kTQExportRuns) != 0 && t_length != 0)
        {
            t_data.start = std::min(start, t_length);
            t_data.length = std::min(end, t_length) - t_data.start;
            if (t_data.length < 0)
                t_data.length = 0;
            if (!callback(context, kTQExportUnicodeRun, t_data))
                return false;
        }
        if ((flags & kTQExportParagraphs) != 0 && !callback(context, kTQExportEndParagraph, t_data))
            return false;
        if (t_data.is_last_paragraph)
            break;
        t_data.is_first_paragraph = false;
        end = end == INT32_MAX ? end : end - (t_length + 1);
        start = 0;
        t_paragraph = t_paragraph->nextParagraph();
    }
    return true;
}

bool TQFieldExportCardText(TQField *field, uint32_t card_id, uint32_t flags, int32_t start, int32_t end,
                           TQExportCallback callback, void *context)
{
    TQParagraph *t_paragraphs = field->getCardParagraphs(card_id);
    if (t_paragraphs == nullptr)
        return true;
    return TQField::exportParagraphs(flags, t_paragraphs, start, end, callback, context);
}

bool TQFieldExportText(TQField *field, uint32_t card_id, int32_t start, int32_t end, TQStringRef &r_text)
{
    std::u16string t_text;
    (void)TQFieldExportCardText(field, card_id, kTQExportParagraphs | kTQExportRuns, start, end, AppendRun,
                                &t_text);
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                   r_text);
}

TQParagraph *TQFieldBuildParagraphsFromText(TQField *field, TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(text, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    TQParagraph *t_ring = nullptr;
    size_t t_from = 0;
    for (;;)
    {
        TQParagraph *t_paragraph = new (std::nothrow) TQParagraph;
        if (t_paragraph == nullptr)
            return t_ring;
        t_paragraph->setParent(field);
        t_paragraph->appendToList(t_ring);
        size_t t_end = t_chars.find(u'\n', t_from);
        size_t t_stop = t_end == std::u16string::npos ? t_chars.size() : t_end;
        // A fresh run: no font of its own.
        if (t_stop > t_from)
            (void)t_paragraph->appendText(t_chars.substr(t_from, t_stop - t_from));
        t_paragraph->mergeBlocks();
        if (t_end == std::u16string::npos)
            return t_ring;
        t_from = t_end + 1;
    }
}
