// The field's rows for ranges of its text: character ranges (runs) and line
// ranges (paragraphs). They sit between the field's whole-field rows and
// the control's, so the plain lookup, which skips chunk rows, never sees
// them.
#pragma once

#include "engine/objects/object/property-table.h"

class TQField;
class TQParagraph;

// Native values of the field's custom types: character ranges as (first,
// last) pairs and tab alignment codes.
struct TQFieldRanges
{
    int32_t *pairs;
    uint32_t count;
};

struct TQFieldTabAlignments
{
    int32_t *codes;
    uint32_t count;
};

// Clears the flagged mark of the target's range, then flags the characters
// of each pair, counted from 1 at the range's start.
void TQFieldSetFlaggedRanges(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native);

// The accessors the whole-field rows share with the range rows: they read
// the target's range, which is the whole text for a whole-field row.
struct TQFieldTextFormRows
{
    TQPropertyGetPlain text;
    TQPropertyGetPlain unicode_text;
    TQPropertyGetPlain plain_text;
    TQPropertyGetPlain unicode_plain_text;
    TQPropertyGetPlain formatted_text;
    TQPropertyGetPlain unicode_formatted_text;
    TQPropertyGetPlain rtf_text;
    TQPropertyGetPlain html_text;
    TQPropertyGetPlain effective_html_text;
    TQPropertyGetPlain styled_text;
    TQPropertyGetPlain effective_styled_text;
    TQPropertyGetPlain formatted_styled_text;
    TQPropertyGetPlain effective_formatted_styled_text;
    TQPropertyGetPlain encoding;
    TQPropertyGetPlain flagged_ranges;
    TQPropertySetPlain set_flagged_ranges;
    const TQCustomPropertyType *field_ranges_type;
    const TQCustomPropertyType *tab_alignments_type;
};

const TQFieldTextFormRows &TQFieldGetTextFormRows();

// HTML from a string, a name or data (bytes); anything else reads as its
// text. Null only when out of memory.
TQParagraph *TQFieldBuildParagraphsFromHtmlValue(TQExecContext &ctxt, TQField *field, TQValueRef value);

// RTF read up to an error (1-8): the text before it stays, the script
// hears of it and the handler fails.
void TQFieldReportRtfError(TQExecContext &ctxt, int32_t error);

// Parent of the field's own table; its parent is the control's.
extern const TQPropertyTable kTQFieldRangePropertyTable;
