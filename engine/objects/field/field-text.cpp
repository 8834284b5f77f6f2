// A field's text leaving and entering the engine: the walker over a range of
// a paragraph ring, and plain strings made into rings.
#include "engine/objects/field/field-text.h"

#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/objects/field/text-block.h"
#include "engine/render/text-style.h"

#include <algorithm>
#include <climits>
#include <new>
#include <vector>

namespace
{

// Carries field text both ways between a ring of paragraphs and plain UTF-16 strings. One walker
// moves to the paragraph holding the start offset and reports paragraphs, runs and line breaks as
// events to a callback, which ends the walk by returning false. The plain and labelled exports are
// such callbacks, appending to a buffer passed as the context, from which a string is then made.
// An export of the whole text avoids the walker and goes through a cache checked against change
// counters. The builders go the other way, making one paragraph for each piece between line feeds.
constexpr int kDepths = 16;

// List numbers as the plain forms label them: a counter per depth that a
// change of style at that depth restarts, and a non-list paragraph resets.
struct Numbering
{
    bool pending = false;
    uint8_t styles[kDepths] = {};
    int32_t counters[kDepths] = {};

    // Must be called once per paragraph in ring order, since each result rests on the counters
    // left by those before. Numbered items at depths 0, 0, 1, 0, 1 get 1, 2, 1, 3, 1: the return
    // to depth 0 forgets the style at depth 1, so the last item starts again.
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
        // The mask keeps the depth within 0 to 15, the bounds of both arrays.
        int t_depth = paragraph->getListDepth() & 0xF;
        if (pending)
        {
            // Only deeper levels are forgotten, so this item's own depth can go on counting.
            for (int i = t_depth + 1; i < kDepths; i++)
                styles[i] = 0;
            pending = false;
        }
        // Bullets and skipped items leave the counter and style of their depth alone: a disc
        // between items 2 and 3 does not disturb the count.
        if (t_style == kTQListStyleSkip || t_style == kTQListStyleDisc || t_style == kTQListStyleCircle ||
            t_style == kTQListStyleSquare)
            return 0;
        // Compared before the new style is stored, as otherwise a change of style would go unseen.
        if (styles[t_depth] != t_style)
            counters[t_depth] = 0;
        styles[t_depth] = t_style;
        uint16_t t_index = paragraph->getListIndex();
        // A non-zero index on the paragraph replaces the count, and later items go on from it: an
        // index of 5 gives 5, then 6 for the next item without one.
        counters[t_depth] = t_index != 0 ? t_index : counters[t_depth] + 1;
        pending = true;
        return counters[t_depth];
    }
};

// Text from several paragraphs is joined with a line feed after each one but the last, so the
// result has no extra feed at its end.
bool AppendRun(void *context, TQExportEvent event, const TQExportEventData &data)
{
    std::u16string &x_text = *static_cast<std::u16string *>(context);
    if (event == kTQExportUnicodeRun || event == kTQExportNativeRun)
        x_text.append(*data.text, size_t(data.start), size_t(data.length));
    else if (event == kTQExportEndParagraph && !data.is_last_paragraph)
        x_text.push_back(u'\n');
    return true;
}

// The plain forms with list labels; `wrapped` cuts runs at the ends of the
// paragraph's laid-out lines.
struct LabelledText
{
    std::u16string text;
    bool wrapped = false;
};

void AppendTabs(std::u16string &x_text, int32_t count)
{
    // A negative count is raised to zero, since as an unsigned size it would ask for an enormous
    // string.
    x_text.append(size_t(std::max(count, 0)), u'\t');
}

// Writes tabs for the depth, the label, then one tab, so a disc at depth 2 becomes two tabs, the
// bullet and a tab. A skipped item gets the tabs without a label, which keeps its text in line
// with its neighbours.
void AppendLabel(std::u16string &x_text, const TQParagraph &paragraph, int32_t number)
{
    uint8_t t_style = paragraph.getListStyle();
    if (t_style == kTQListStyleNone)
        return;
    AppendTabs(x_text, paragraph.getListDepth());
    switch (t_style)
    {
        case kTQListStyleDisc:
            x_text.push_back(u'\u2022');
            break;
        case kTQListStyleCircle:
            x_text.push_back(u'\u25E6');
            break;
        case kTQListStyleSquare:
            x_text.push_back(u'\u25AA');
            break;
        case kTQListStyleSkip:
            break;
        default:
        {
            char t_label[32];
            uint32_t t_length = 0;
            TQListLabelFormat(t_style, uint32_t(std::max(number, 0)), t_label, t_length);
            // The copy stops at the buffer's size whatever length is reported. Each byte is
            // widened as unsigned, so one above 127 does not turn into a sign-extended code unit.
            for (uint32_t i = 0; i < t_length && i < sizeof(t_label); i++)
                x_text.push_back(char16_t(uint8_t(t_label[i])));
        }
    }
    x_text.push_back(u'\t');
}

// One piece of a run: at each laid-out line end inside it a line feed and
// the list item's continuation tabs; a vertical tab ending a line is the
// break itself.
void AppendWrapped(std::u16string &x_text, const TQExportEventData &data)
{
    const TQParagraph &t_paragraph = *data.paragraph;
    int32_t t_from = data.start;
    int32_t t_to = data.start + data.length;
    TQLine *t_first = t_paragraph.getLines();
    for (TQLine *t_line = t_first; t_line != nullptr;)
    {
        int32_t t_line_start = 0, t_line_length = 0;
        t_line->getRange(t_line_start, t_line_length);
        int32_t t_line_end = t_line_start + t_line_length;
        // The lines form a ring, so coming back to the first one is turned into null to end the
        // loop.
        TQLine *t_next = t_line->nextLine() != t_first ? t_line->nextLine() : nullptr;
        // A line that ends exactly where the run starts is passed over. The run before it has
        // already written that line's break, which would otherwise appear twice.
        if (t_line_end > t_from && t_line_start < t_to)
        {
            int32_t t_piece_from = std::max(t_from, t_line_start);
            int32_t t_piece_to = std::min(t_to, t_line_end);
            // Taken before the piece is shortened for a vertical tab, as afterwards the two ends
            // would no longer match.
            bool t_ends_line = t_piece_to == t_line_end;
            bool t_vertical_tab =
                t_ends_line && t_piece_to > t_piece_from && (*data.text)[size_t(t_piece_to - 1)] == 11;
            // The tab is dropped because the line feed below stands in for it, even on the last
            // line, where no feed would otherwise be written.
            if (t_vertical_tab)
                t_piece_to--;
            x_text.append(*data.text, size_t(t_piece_from), size_t(t_piece_to - t_piece_from));
            if (t_ends_line && (t_next != nullptr || t_vertical_tab))
            {
                x_text.push_back(u'\n');
                // One tab more than the item's depth, to match the depth tabs and the tab after
                // the label on its first line.
                if (t_paragraph.getListStyle() != kTQListStyleNone)
                    AppendTabs(x_text, t_paragraph.getListDepth() + 1);
            }
        }
        t_line = t_next;
    }
}

// The label is written at the paragraph's beginning, ahead of its runs, so the walk must ask for
// paragraph events as well as runs.
bool AppendLabelled(void *context, TQExportEvent event, const TQExportEventData &data)
{
    LabelledText &x_text = *static_cast<LabelledText *>(context);
    switch (event)
    {
        case kTQExportBeginParagraph:
            if (data.paragraph != nullptr)
                AppendLabel(x_text.text, *data.paragraph, data.paragraph_number);
            break;
        case kTQExportEndParagraph:
            if (!data.is_last_paragraph)
                x_text.text.push_back(u'\n');
            break;
        case kTQExportNativeRun:
        case kTQExportUnicodeRun:
            // A paragraph that has no lines laid out falls back to its unbroken text.
            if (x_text.wrapped && data.paragraph != nullptr && data.paragraph->getLines() != nullptr)
                AppendWrapped(x_text.text, data);
            else
                x_text.text.append(*data.text, size_t(data.start), size_t(data.length));
            break;
        default:
            break;
    }
    return true;
}

// Shared by the formatted and wrapped forms, which differ only in the flag. A card without
// paragraphs raises no events and so gives an empty string.
bool ExportLabelled(TQField *field, uint32_t card_id, int32_t start, int32_t end, bool wrapped,
                    TQStringRef &r_text)
{
    LabelledText t_text;
    t_text.wrapped = wrapped;
    // The lines must be those of the current text.
    if (wrapped && field->getOpenCount() != 0)
        field->layoutAll(false);
    (void)TQFieldExportCardText(field, card_id, kTQExportParagraphs | kTQExportRuns | kTQExportNumbering, start,
                                end, AppendLabelled, &t_text);
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.text.data()),
                                   uindex_t(t_text.text.size()), r_text);
}

}  // namespace

bool TQFieldExportFormattedText(TQField *field, uint32_t card_id, int32_t start, int32_t end, TQStringRef &r_text)
{
    return ExportLabelled(field, card_id, start, end, false, r_text);
}

bool TQFieldExportWrappedText(TQField *field, uint32_t card_id, int32_t start, int32_t end, TQStringRef &r_text)
{
    return ExportLabelled(field, card_id, start, end, true, r_text);
}

// A single line feed is taken as a wrapped line and becomes a space, while a run of n feeds
// becomes n - 1. "a\nb\n\nc" turns into "a b\nc", which makes two paragraphs.
TQParagraph *TQFieldBuildParagraphsFromWrappedText(TQField *field, TQStringRef text)
{
    uindex_t t_length = TQStringGetLength(text);
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(text, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    std::u16string t_joined;
    t_joined.reserve(t_chars.size());
    for (size_t i = 0; i < t_chars.size();)
    {
        if (t_chars[i] != u'\n')
        {
            t_joined.push_back(t_chars[i++]);
            continue;
        }
        // The inner loop moves past the whole run of feeds, so the outer loop needs no step of its
        // own.
        size_t t_run = 0;
        while (i < t_chars.size() && t_chars[i] == u'\n')
            t_run++, i++;
        if (t_run == 1)
            t_joined.push_back(u' ');
        else
            t_joined.append(t_run - 1, u'\n');
    }
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_joined.data()), uindex_t(t_joined.size()),
                                 t_text))
        return nullptr;
    TQParagraph *t_ring = TQFieldBuildParagraphsFromText(field, t_text);
    // The temporary string can go at once, as the builder works from its own copy of the
    // characters.
    TQValueRelease(t_text);
    return t_ring;
}

namespace
{

// These are the values a paragraph shows where it sets none itself. Without a field the style
// stays value-initialised.
void DefaultParagraphStyle(const TQField *field, TQExportParagraphStyle &r_style)
{
    r_style = TQExportParagraphStyle{};
    if (field == nullptr)
        return;
    uint32_t t_flags = field->getFlags();
    // The shift brings the masked alignment bits down to the lowest position, so they fit the byte
    // they are stored in.
    r_style.text_align = uint8_t((t_flags & kTQFieldFlagAlignMask) >> 9);
    r_style.hgrid = (t_flags & kTQFieldFlagHGrid) != 0;
    r_style.vgrid = (t_flags & kTQFieldFlagVGrid) != 0;
    r_style.dont_wrap = (t_flags & kTQFieldFlagDontWrap) != 0;
    r_style.first_indent = field->getFirstIndent();
    r_style.tab_stop_count = field->getTabStopCount();
    r_style.tab_stops = field->getTabStops();
    r_style.tab_align_count = field->getTabAlignCount();
    r_style.tab_aligns = field->getTabAligns();
    r_style.border_color = field->getEffectivePixel(3) & 0xFFFFFF;
}

void DefaultCharacterStyle(const TQField *field, TQExportCharacterStyle &r_style)
{
    r_style = TQExportCharacterStyle{};
    if (field == nullptr)
        return;
    r_style.text_color = field->getEffectivePixel(0);
    (void)field->getTextFontAttributes(r_style.text_font, r_style.text_size, r_style.text_style);
    // A style of zero is reported as plain, so a caller asking for effective styles gets an
    // explicit value.
    if (r_style.text_style == 0)
        r_style.text_style = kTQTextStylePlain;
}

// The style of a run as the walk reports it: the defaults (or nothing) with
// the run's own attributes over them.
bool RunStyle(const TQTextBlock &block, bool effective, const TQExportCharacterStyle &defaults,
              TQExportCharacterStyle &r_style)
{
    // The result is set afresh for each run, so attributes of the previous run cannot carry over.
    r_style = effective ? defaults : TQExportCharacterStyle{};
    TQTextBlockExportStyle(block, r_style);
    return r_style.present != 0;
}

// The offsets at which the paragraph's reported segments end: style
// changes between non-empty runs, laid-out line ends, and the range end.
struct Cut
{
    int32_t at;
    // Only a cut with this set can raise a line break event; the others merely end a run.
    bool line_end;
};

}  // namespace

// Offsets count each paragraph as its length plus one, for the line feed after it, and an end of
// INT32_MAX means the end of the ring. The result is false for unsupported flags, a null ring or a
// callback that stops the walk.
bool TQField::exportParagraphs(uint32_t flags, TQParagraph *first, int32_t start, int32_t end,
                               TQExportCallback callback, void *context)
{
    if ((flags & ~kTQExportSupportedFlags) != 0 || first == nullptr)
        return false;
    if (start < 0)
        start = 0;
    if (end < start)
        end = start;
    // Noted before the skip below, which can also make start and end equal when a non-empty range
    // lies past the text.
    bool t_empty_range = start == end;

    TQParagraph *t_paragraph = first;
    // Both offsets are made relative to the paragraph reached. With lengths 3 and 5, the range 5
    // to 8 becomes 1 to 4 in the second paragraph, while a start of 3 stays at the end of the
    // first.
    while (start >= t_paragraph->getLength() + 1)
    {
        int32_t t_step = t_paragraph->getLength() + 1;
        start -= t_step;
        // The open end is not reduced, or later tests for INT32_MAX would fail.
        end = end == INT32_MAX ? end : end - t_step;
        if (t_paragraph->nextParagraph() == first)
        {
            // A start beyond the whole text settles at the end of the last paragraph.
            start = end = t_paragraph->getLength();
            break;
        }
        t_paragraph = t_paragraph->nextParagraph();
    }

    bool t_effective = (flags & kTQExportEffectiveStyles) != 0;
    bool t_character_styles = (flags & kTQExportCharacterStyles) != 0;
    const TQField *t_field = first->getField();
    TQExportParagraphStyle t_default_paragraph;
    TQExportCharacterStyle t_default_character;
    if (t_effective && (flags & kTQExportParagraphStyles) != 0)
        DefaultParagraphStyle(t_field, t_default_paragraph);
    if (t_effective && t_character_styles)
        DefaultCharacterStyle(t_field, t_default_character);

    // Every paragraph before the range is counted, and the one entered in
    // its middle too, so that the next item keeps its number.
    Numbering t_numbering;
    if ((flags & kTQExportNumbering) != 0)
        for (TQParagraph *t_each = first; t_each != t_paragraph; t_each = t_each->nextParagraph())
            (void)t_numbering.step(t_each);

    // An empty range is reported only for a paragraph with attributes of its own. Otherwise the
    // walk succeeds without calling back.
    if (t_empty_range && !t_paragraph->hasAttributes())
        return true;

    // One record serves every event, so whatever a paragraph or run may leave behind has to be
    // reset on the next pass.
    TQExportEventData t_data;
    std::vector<Cut> t_cuts;
    for (;;)
    {
        int32_t t_length = t_paragraph->getLength();
        // An end equal to the length stops before the line feed, and one more takes it in. For
        // "abc" and "de", the range 0 to 4 enters the second paragraph with an end of 0, so the
        // first is not the last and the plain text is "abc" with a line feed.
        t_data.is_last_paragraph = end <= t_length || t_paragraph->nextParagraph() == first;
        int32_t t_number = (flags & kTQExportNumbering) != 0 ? t_numbering.step(t_paragraph) : 0;
        // The counter has already stepped, but a paragraph entered past its start reports 0 in
        // place of its number.
        t_data.paragraph_number = start == 0 ? t_number : 0;
        t_data.text = &t_paragraph->getText();
        t_data.paragraph = t_paragraph;
        t_data.start = t_data.length = 0;
        if ((flags & kTQExportParagraphStyles) != 0)
        {
            t_data.paragraph_style = t_effective ? t_default_paragraph : TQExportParagraphStyle{};
            t_data.has_paragraph_style = t_paragraph->hasAttributes();
            if (t_data.has_paragraph_style)
                TQParagraphExportStyle(*t_paragraph, t_data.paragraph_style);
        }
        if (t_character_styles)
        {
            t_data.has_character_style = false;
            t_data.character_style = t_effective ? t_default_character : TQExportCharacterStyle{};
        }
        if ((flags & kTQExportParagraphs) != 0 && !callback(context, kTQExportBeginParagraph, t_data))
            return false;

        // Both ends are held within the text, as the range may begin or end at the line feed, and
        // the second never falls below the first.
        int32_t t_from = std::min(start, t_length);
        int32_t t_to = std::max(std::min(end, t_length), t_from);
        if ((flags & kTQExportRuns) != 0 && t_length != 0)
        {
            // Segment ends inside (from, to]: style changes and line ends.
            t_cuts.clear();
            TQTextBlock *t_blocks = t_paragraph->getBlocks();
            if (t_character_styles && t_blocks != nullptr)
            {
                TQExportCharacterStyle t_previous, t_current;
                bool t_have_previous = false;
                for (TQTextBlock *t_block = t_blocks; t_block != nullptr;)
                {
                    // Empty runs are neither compared nor remembered, so two equal runs on either
                    // side of one are still reported together.
                    if (t_block->getSize() != 0)
                    {
                        (void)RunStyle(*t_block, t_effective, t_default_character, t_current);
                        // The offset must lie strictly inside the range, as a cut at either edge
                        // would make an empty segment.
                        if (t_have_previous && t_block->getIndex() > t_from && t_block->getIndex() < t_to &&
                            !TQExportCharacterStylesEqual(t_previous, t_current, !t_effective))
                            t_cuts.push_back({t_block->getIndex(), false});
                        // Runs before the range are remembered too, which gives the first run
                        // inside it something to be compared with.
                        t_previous = t_current;
                        t_have_previous = true;
                    }
                    t_block = t_block->nextBlock() != t_blocks ? t_block->nextBlock() : nullptr;
                }
            }
            // Without the lines flag this is null and the loop below does nothing.
            TQLine *t_lines = (flags & kTQExportLines) != 0 ? t_paragraph->getLines() : nullptr;
            for (TQLine *t_line = t_lines; t_line != nullptr;)
            {
                int32_t t_line_start = 0, t_line_length = 0;
                t_line->getRange(t_line_start, t_line_length);
                int32_t t_line_end = t_line_start + t_line_length;
                // A line ending exactly at the range's end counts, since it may end in a vertical
                // tab that has to be reported as a break.
                if (t_line_end > t_from && t_line_end <= t_to)
                    t_cuts.push_back({t_line_end, true});
                t_line = t_line->nextLine() != t_lines ? t_line->nextLine() : nullptr;
            }
            // This closing cut makes sure the last segment reaches the end of the range.
            t_cuts.push_back({t_to, false});
            // At equal offsets the line end sorts first, because only the first cut at an offset
            // is used and the break would otherwise be lost.
            std::sort(t_cuts.begin(), t_cuts.end(), [](const Cut &left, const Cut &right) {
                return left.at < right.at || (left.at == right.at && left.line_end && !right.line_end);
            });

            int32_t t_segment_start = t_from;
            // Segments only move forward: the run of each is found from the
            // one before, which keeps a paragraph of many runs linear.
            TQTextBlock *t_run = t_character_styles ? t_paragraph->getBlockAtIndex(t_from, false, false) : nullptr;
            // An empty range still reports its (empty) run.
            if (t_from == t_to)
                t_cuts.assign(1, Cut{t_to, false});
            for (size_t i = 0; i < t_cuts.size(); i++)
            {
                const Cut &t_cut = t_cuts[i];
                // A cut that would make an empty segment is skipped, except when the range itself
                // is empty and its one cut has to get through.
                if (t_cut.at < t_segment_start || (t_cut.at == t_segment_start && !t_cut.line_end && t_from != t_to))
                    continue;
                bool t_last = t_cut.at >= t_to;
                int32_t t_segment_end = t_cut.at;
                bool t_vertical_tab = t_cut.line_end && t_segment_end > t_segment_start &&
                                      (*t_data.text)[size_t(t_segment_end - 1)] == 11;
                if (t_character_styles)
                {
                    // Moves on past runs that end at or before the segment's start, and stops at
                    // the last run rather than going round the ring.
                    TQTextBlock *t_block = t_run;
                    while (t_block != nullptr && t_block->nextBlock() != t_paragraph->getBlocks() &&
                           t_segment_start >= t_block->getEnd())
                        t_block = t_block->nextBlock();
                    t_run = t_block;
                    t_data.has_character_style =
                        t_block != nullptr &&
                        RunStyle(*t_block, t_effective, t_default_character, t_data.character_style);
                    // With no run found the style call above is not made, so the previous
                    // segment's style has to be cleared here.
                    if (t_block == nullptr)
                        t_data.character_style = t_effective ? t_default_character : TQExportCharacterStyle{};
                }
                t_data.start = t_segment_start;
                // A vertical tab is left out of the reported length, but the next segment still
                // starts after it, so it is not reported as text.
                t_data.length = t_segment_end - t_segment_start - (t_vertical_tab ? 1 : 0);
                if (!callback(context, kTQExportUnicodeRun, t_data))
                    return false;
                t_segment_start = t_segment_end;
                // The range's final line end raises no break unless a vertical tab made it,
                // because the paragraph's end follows anyway.
                if (t_cut.line_end && (!t_last || t_vertical_tab) && !callback(context, kTQExportLineBreak, t_data))
                    return false;
                // A line end and the range end at one offset make one cut.
                while (i + 1 < t_cuts.size() && t_cuts[i + 1].at == t_cut.at)
                    i++;
                if (t_last)
                    break;
            }
        }
        if ((flags & kTQExportParagraphs) != 0 && !callback(context, kTQExportEndParagraph, t_data))
            return false;
        if (t_data.is_last_paragraph)
            break;
        t_data.is_first_paragraph = false;
        // The end is made relative to the next paragraph, which is entered from its beginning.
        end = end == INT32_MAX ? end : end - (t_length + 1);
        start = 0;
        t_paragraph = t_paragraph->nextParagraph();
    }
    return true;
}

// A card without paragraphs counts as success with no events, whereas the walker itself refuses a
// null ring.
bool TQFieldExportCardText(TQField *field, uint32_t card_id, uint32_t flags, int32_t start, int32_t end,
                           TQExportCallback callback, void *context)
{
    TQParagraph *t_paragraphs = field->getCardParagraphs(card_id);
    if (t_paragraphs == nullptr)
        return true;
    return TQField::exportParagraphs(flags, t_paragraphs, start, end, callback, context);
}

// The ring's address alone is no proof that the text is current, since edits can leave it
// unchanged, so both counters must match as well. They do not belong to one ring, so a change
// counted elsewhere also causes a rebuild.
bool TQFieldTextCache::get(TQParagraph *ring, TQStringRef &r_text)
{
    uint64_t t_links = TQDLList::linkChanges(), t_texts = TQParagraph::textChanges();
    if (m_text == nullptr || m_ring != ring || m_link_changes != t_links || m_text_changes != t_texts)
    {
        clear();
        if (!TQParagraphsExportText(ring, 0, INT32_MAX, m_text))
            return false;
        m_ring = ring;
        // The walk itself may have made the runs it reports.
        m_link_changes = TQDLList::linkChanges();
        m_text_changes = TQParagraph::textChanges();
    }
    // The caller gets a reference of its own to release, while the cache keeps the one it holds.
    r_text = TQValueRetain(m_text);
    return true;
}

void TQFieldTextCache::clear()
{
    if (m_text != nullptr)
        TQValueRelease(m_text);
    // Nulling the pointer lets this be called again without a second release, and makes the next
    // request rebuild.
    m_text = nullptr;
    m_ring = nullptr;
}

bool TQFieldExportText(TQField *field, uint32_t card_id, int32_t start, int32_t end, TQStringRef &r_text)
{
    TQParagraph *t_ring = field->getCardParagraphs(card_id);
    // Only the whole text of an existing ring goes through the cache. Partial ranges are built
    // anew each time and do not displace the cached string.
    if (t_ring == nullptr || start > 0 || end != INT32_MAX)
        return TQParagraphsExportText(t_ring, start, end, r_text);
    return field->getTextCache().get(t_ring, r_text);
}

// A null ring gives an empty string, as the walker refuses it and nothing is appended.
bool TQParagraphsExportText(TQParagraph *first, int32_t start, int32_t end, TQStringRef &r_text)
{
    std::u16string t_text;
    // The text's size is known: grown run by run it would take up to twice
    // that while it is built.
    if (first != nullptr)
    {
        // Worked out in 64 bits and reserved only when positive, because a start past the end
        // would otherwise become a huge unsigned size.
        int64_t t_size = int64_t(std::min(end, TQFieldCountUnits(first))) - std::max(start, 0);
        try
        {
            if (t_size > 0)
                t_text.reserve(size_t(t_size));
        }
        catch (const std::bad_alloc &)
        {
            return false;
        }
    }
    // The whole text is every paragraph's text, a line feed between each:
    // no runs need be walked for it.
    if (first != nullptr && start <= 0 && end == INT32_MAX)
        TQFieldForEachParagraph(first, [&t_text, first](TQParagraph *p) {
            // Writing the feed before each paragraph but the first leaves none at the end: "ab",
            // an empty paragraph and "c" give "ab\n\nc".
            if (p != first)
                t_text.push_back(u'\n');
            t_text.append(p->getText());
        });
    else
        (void)TQField::exportParagraphs(kTQExportParagraphs | kTQExportRuns, first, start, end, AppendRun, &t_text);
    return TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_text.data()), uindex_t(t_text.size()),
                                   r_text);
}

// The ring has one paragraph more than the text has line feeds. An empty string gives one empty
// paragraph, and "a\n" gives "a" and an empty one.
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
        // When memory runs out, the result is the ring built so far, or null if the first
        // paragraph could not be made.
        if (t_paragraph == nullptr)
            return t_ring;
        t_paragraph->setParent(field);
        t_paragraph->appendToList(t_ring);
        size_t t_end = t_chars.find(u'\n', t_from);
        size_t t_stop = t_end == std::u16string::npos ? t_chars.size() : t_end;
        // A fresh run: no font of its own.
        if (t_stop > t_from)
            (void)t_paragraph->appendText(std::u16string_view(t_chars).substr(t_from, t_stop - t_from));
        t_paragraph->mergeBlocks();
        if (t_end == std::u16string::npos)
            return t_ring;
        // Steps over the line feed itself. After a final feed this equals the text's size, so the
        // next pass finds no more and adds the empty last paragraph.
        t_from = t_end + 1;
    }
}
