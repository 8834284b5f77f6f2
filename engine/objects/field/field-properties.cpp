// The field's property table: the properties of the whole field, their
// value forms, the read-only rows and the effective twins, and the setters
// with the relayout each one needs.
#include "engine/objects/control/control-properties.h"
#include "engine/objects/field/field-html.h"
#include "engine/objects/field/field-range-properties.h"
#include "engine/objects/field/field-rtf.h"
#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <new>
#include <vector>

namespace
{

// Answers the script's gets and sets of a field's properties through a table of rows, each pairing
// a property id with a native value type, a getter and, unless read-only, a setter. Getters write
// the native value into the slot the caller supplies. Setters change the field first and then pass
// through one shared relayout step, which does nothing while the field is closed. Text forms build
// a whole paragraph ring before it is handed to the field, and they report failure through the
// context's status. List and range values are allocated here and handed over to the caller. The
// field's own overrides at the end apply the control's setter first and then lay the text out
// again.
constexpr uint32_t kFlagMultipleHilites = 0x1000000;
constexpr uint32_t kFlagNoncontiguousHilites = 0x2000000;
constexpr uint32_t kFlagAutoHiliteOff = 0x10000000;
constexpr uint32_t kFlagToggleHilites = 0x20000000;
constexpr uint32_t kFlagThreeDHilite = 0x40000000;
constexpr uint32_t kFlagAutoArm = 0x80000000u;

// SetWideMargins writes one of these two to all four margins. GetWideMargins only compares the
// left margin with the wide one, so a left margin of 20 set by other means also reads as wide.
constexpr int16_t kNarrowMargin = 8;
constexpr int16_t kWideMargin = 14;

// The cast is unchecked. It holds because these rows are reached through TQField's own property
// table, so a function here must not be put in the table of another object type.
TQField *FieldOf(const TQPropertyTarget &target)
{
    return static_cast<TQField *>(target.object);
}

// ---- relayouts ----

enum class Relayout
{
    // For settings that change neither the line breaks nor the drawn text, such as autoTab or
    // dontSearch.
    kNone,
    // Every paragraph anew, the scroll kept (clamped).
    kFull,
    // Every paragraph anew, the text scrolled to the top.
    kFullToTop,
    // Paragraphs that need it, the scroll clamped.
    kLight,
};

// The common tail of the setters. The order matters: scroll limits and scrollbar ranges come from
// the laid-out text, so layout runs first, then scrolling, then the scrollbars, and the redraw
// last.
void RelayoutField(TQField *field, Relayout mode)
{
    // A closed field has nothing on show to lay out, so the setters can call this without checking
    // whether it is open.
    if (mode == Relayout::kNone || field->getOpenCount() == 0)
        return;
    // True lays out every paragraph again; kLight passes false, so only paragraphs marked as
    // needing it are done.
    field->layoutAll(mode != Relayout::kLight);
    // Scrolling by the negated offset goes back to zero: at a vertical scroll of 120 it moves by
    // -120. In the other branch a move of 0 looks idle but makes the field clamp an offset that
    // the new layout has left past the end of the text.
    if (mode == Relayout::kFullToTop)
    {
        (void)field->hScrollBy(-field->getHScroll(), false);
        (void)field->vScrollBy(-field->getVScroll(), false);
    }
    else
    {
        (void)field->hScrollBy(0, false);
        (void)field->vScrollBy(0, false);
    }
    field->updateScrollbars();
    field->layerRedrawAll();
}

// Embedded scrollbars along the right and bottom edges, scrollbarWidth
// thick.
void PlaceScrollbars(TQField *field)
{
    field->layoutScrollbars();
}

// ---- flags ----

template <uint32_t kBit>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (FieldOf(target)->getFlags() & kBit) != 0;
}

// Relies on setFlag telling whether the bit changed, so setting a property to the value it already
// has costs no relayout. The relayout a bit needs is chosen in its table row.
template <uint32_t kBit, Relayout kMode>
void SetFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    if (FieldOf(target)->setFlag(*static_cast<const bool *>(native), kBit))
        RelayoutField(FieldOf(target), kMode);
}

// The stored bit means "off", so both directions invert it: a field whose flag word is zero reads
// autoHilite as true.
void GetAutoHilite(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (FieldOf(target)->getFlags() & kFlagAutoHiliteOff) == 0;
}

void SetAutoHilite(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    FieldOf(target)->setFlag(!*static_cast<const bool *>(native), kFlagAutoHiliteOff);
}

// dontWrap stays on under vGrid and listBehavior.
void SetDontWrap(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    // A request to turn wrapping back on is overruled rather than refused. With vGrid set, a
    // native false still gives true here, setFlag sees no change, and the script gets no error.
    bool t_on = *static_cast<const bool *>(native) ||
                (t_field->getFlags() & (kTQFieldFlagVGrid | kTQFieldFlagListBehavior)) != 0;
    if (t_field->setFlag(t_on, kTQFieldFlagDontWrap))
        RelayoutField(t_field, Relayout::kFull);
}

void SetVGrid(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    bool t_on = *static_cast<const bool *>(native);
    bool t_changed = t_field->setFlag(t_on, kTQFieldFlagVGrid);
    // Turning vGrid on forces dontWrap with it, the same rule SetDontWrap keeps. Turning vGrid off
    // leaves dontWrap on, as the value it had before is not remembered.
    if (t_on)
        t_field->setFlag(true, kTQFieldFlagDontWrap);
    if (t_changed)
        RelayoutField(t_field, Relayout::kFull);
}

void SetLockText(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    bool t_on = *static_cast<const bool *>(native);
    bool t_list = (t_field->getFlags() & kTQFieldFlagListBehavior) != 0;
    // An unchanged value ends here for an ordinary field. A list field goes on regardless, so its
    // scrollbars lose traversalOn and its text is laid out even when lockText already has the
    // asked value.
    if (t_on == ((t_field->getFlags() & kTQFieldFlagLockText) != 0) && !t_list)
        return;
    t_field->setFlag(t_on, kTQFieldFlagLockText);
    // Walks the vertical scrollbar, then the horizontal one, skipping one the field does not have.
    // Without traversalOn the embedded scrollbars do not take the focus from the field.
    for (bool t_vertical : {true, false})
        if (TQControl *t_scrollbar = t_field->getScrollbar(t_vertical))
            t_scrollbar->setFlag(false, kTQObjectFlagTraversalOn);
    RelayoutField(t_field, Relayout::kLight);
}

void SetSharedText(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    bool t_was = (t_field->getFlags() & kTQFieldFlagSharedText) != 0;
    t_field->setSharedText(*static_cast<const bool *>(native));
    // The flag is read again instead of trusting the requested value, as setSharedText decides
    // what the field ends up with. Only a real flip changes which text is shown and needs the
    // relayout.
    if (t_was != ((t_field->getFlags() & kTQFieldFlagSharedText) != 0))
        RelayoutField(t_field, Relayout::kFull);
}

// Hilited lines are whole paragraphs selected in a list field.
bool IsHilited(const TQParagraph *paragraph)
{
    return paragraph->getStartIndex() == 0 && paragraph->getEndIndex() == int32_t(paragraph->getText().size());
}

// Walks the ring once from the field's first paragraph, numbering from 1, and stops when the next
// paragraph is the first again. A field without paragraphs gets no visit. The next link is read
// after the visit, so the visitor must not remove or free the paragraph it is given.
template <typename Visit>
void EachShownParagraph(TQField *field, Visit visit)
{
    TQParagraph *t_first = field->getParagraphs();
    uint32_t t_number = 1;
    for (TQParagraph *t_each = t_first; t_each != nullptr; t_number++)
    {
        visit(t_each, t_number);
        t_each = t_each->nextParagraph() != t_first ? t_each->nextParagraph() : nullptr;
    }
}

void UnhiliteAll(TQField *field)
{
    EachShownParagraph(field, [](TQParagraph *paragraph, uint32_t) {
        // Both ends get the "no index" value rather than 0. On an empty line a selection of 0,0
        // would still satisfy IsHilited, since its length is 0 too.
        paragraph->setSelection(kTQParagraphNoIndex, kTQParagraphNoIndex);
    });
}

void SetListBehavior(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    bool t_on = *static_cast<const bool *>(native);
    // Old selections are dropped before the flag test, so on an open field even setting the value
    // it already has clears the hilites. A text selection left from before would otherwise be read
    // as a hilited line if it covered a whole paragraph.
    if (t_field->getOpenCount() != 0)
        UnhiliteAll(t_field);
    if (!t_field->setFlag(t_on, kTQFieldFlagListBehavior))
        return;
    // A list needs one unwrapped line per paragraph and text the user can't type into, so both
    // bits come on with it. They stay on when listBehavior is turned off again.
    if (t_on)
        t_field->setFlag(true, kTQFieldFlagDontWrap | kTQFieldFlagLockText);
    RelayoutField(t_field, Relayout::kFull);
}

void GetStyle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = int32_t(FieldOf(target)->getStyle());
}

// A style is not stored as such but spread over several flags and the scrollbars. The numbers are
// those of kStyleNames: 0 is scrolling, which needs a vertical scrollbar, and the others have
// none.
void SetStyle(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    int32_t t_style = *static_cast<const int32_t *>(native);
    // Taken before the border, opaque and shadow bits are cleared below. Comparing the whole word
    // at the end shows whether the style changed anything, which the single setFlag results can't,
    // as a bit may be cleared and then set again.
    uint32_t t_before = t_field->getFlags();
    t_field->setFlag(false, kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagShadow);
    if (t_style == 0)
    {
        if (!t_field->setScrollbar(true, true))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        t_field->setFlag(true, kTQObjectFlagShowBorder | kTQObjectFlagOpaque);
    }
    else
    {
        (void)t_field->setScrollbar(false, false);
        (void)t_field->setScrollbar(true, false);
        // Indexed by the style number itself, with an unused 0 for scrolling, which is handled
        // above. Style 3, "shadow", for example gives border, opaque and shadow together. The
        // range test below keeps any other number from reading outside the array; such a style
        // just gets no bits.
        static const uint32_t kBits[] = {0, kTQObjectFlagShowBorder | kTQObjectFlagOpaque, kTQObjectFlagThreeD,
                                         kTQObjectFlagShowBorder | kTQObjectFlagOpaque | kTQObjectFlagShadow,
                                         kTQObjectFlagOpaque};
        if (t_style > 0 && t_style < 5)
            t_field->setFlag(true, kBits[t_style]);
    }
    if (t_field->getFlags() == t_before)
        return;
    t_field->layerResetAttributes();
    RelayoutField(t_field, Relayout::kFull);
}

template <bool kVertical>
void SetScrollbarFlag(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    bool t_on = *static_cast<const bool *>(native);
    uint32_t t_bit = kVertical ? kTQFieldFlagVScrollbar : kTQFieldFlagHScrollbar;
    if (t_on == ((t_field->getFlags() & t_bit) != 0))
        return;
    // The scrollbar object and its flag change together inside setScrollbar, so this row can't use
    // the plain SetFlag. Turning a scrollbar on can fail for lack of memory, and then no relayout
    // follows.
    if (!t_field->setScrollbar(kVertical, t_on))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    // A vertical scrollbar takes width from the text and so can move every line break. A
    // horizontal one takes only height, and the paragraphs keep the lines they have.
    RelayoutField(t_field, kVertical ? Relayout::kFull : Relayout::kLight);
}

// ---- numbers and names ----

void GetFirstIndent(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = FieldOf(target)->getFirstIndent();
}

void SetFirstIndent(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    FieldOf(target)->setFirstIndent(*static_cast<const int16_t *>(native));
    RelayoutField(FieldOf(target), Relayout::kLight);
}

void GetWideMargins(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = FieldOf(target)->getLeftMargin() >= kWideMargin;
}

void SetWideMargins(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    int16_t t_margin = *static_cast<const bool *>(native) ? kWideMargin : kNarrowMargin;
    // Only the left margin is compared. If it already has the target value the call ends, whatever
    // the other three are.
    if (t_field->getLeftMargin() == t_margin)
        return;
    // The calls name TQControl on purpose. TQField overrides each of these setters with one that
    // does a full relayout, so plain calls would lay the text out four times before the one
    // relayout this function asks for.
    t_field->TQControl::setLeftMargin(t_margin);
    t_field->TQControl::setRightMargin(t_margin);
    t_field->TQControl::setTopMargin(t_margin);
    t_field->TQControl::setBottomMargin(t_margin);
    RelayoutField(t_field, Relayout::kLight);
}

template <bool kVertical>
void GetScroll(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQField *t_field = FieldOf(target);
    *static_cast<int32_t *>(r_native) = kVertical ? t_field->getVScroll() : t_field->getHScroll();
}

// Scripts give an absolute offset while the field scrolls by a distance, so the current offset is
// subtracted: going from 40 to 100 scrolls by 60. A horizontal offset set on a closed field is
// dropped, unlike the vertical one.
template <bool kVertical>
void SetScroll(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    int32_t t_to = *static_cast<const int32_t *>(native);
    if (kVertical)
    {
        // A closed field keeps the offset for when it opens.
        if (t_field->getOpenCount() == 0)
            t_field->setVScroll(std::max(t_to, 0));
        else
            (void)t_field->vScrollBy(t_to - t_field->getVScroll(), true);
    }
    else if (t_field->getOpenCount() != 0)
        (void)t_field->hScrollBy(t_to - t_field->getHScroll(), true);
    t_field->updateScrollbars();
}

void GetScrollbarWidth(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = uint16_t(FieldOf(target)->getScrollbarWidth());
}

void SetScrollbarWidth(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    // The property is unsigned 16-bit but the field keeps a signed width. Capping turns 40000 into
    // 32767, where a bare cast would make it negative.
    int16_t t_width = int16_t(std::min<uint16_t>(*static_cast<const uint16_t *>(native), 0x7FFF));
    if (t_width == t_field->getScrollbarWidth())
        return;
    t_field->setScrollbarWidth(t_width);
    // The scrollbars move first, then the text is laid out in the room they leave.
    PlaceScrollbars(t_field);
    RelayoutField(t_field, Relayout::kFull);
}

void GetFormattedWidth(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = FieldOf(target)->getFormattedWidth();
}

void GetFormattedHeight(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = FieldOf(target)->getFormattedHeight();
}

void GetCursorMovement(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = FieldOf(target)->getCursorMovement();
}

void SetCursorMovement(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    FieldOf(target)->setCursorMovement(*static_cast<const int32_t *>(native));
}

void GetTextDirection(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = FieldOf(target)->getTextDirection();
}

void SetTextDirection(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    FieldOf(target)->setTextDirection(*static_cast<const int32_t *>(native));
    // Lines may change sides under the new direction, so the old offsets mean little and the text
    // goes back to its start.
    RelayoutField(FieldOf(target), Relayout::kFullToTop);
}

template <bool kReturnKey>
void GetKeyboardType(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQField *t_field = FieldOf(target);
    *static_cast<int32_t *>(r_native) = kReturnKey ? t_field->getReturnKeyType() : t_field->getKeyboardType();
}

template <bool kReturnKey>
void SetKeyboardType(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    // Each type is cut to four bits, 0 to 15, which covers the named values (up to 9 for keyboards
    // and 11 for return keys). The field's setter takes both types at once, so the one not being
    // set is read back and passed through unchanged.
    uint8_t t_value = uint8_t(*static_cast<const int32_t *>(native) & 0xF);
    if (kReturnKey)
        t_field->setKeyboardTypes(t_field->getKeyboardType(), t_value);
    else
        t_field->setKeyboardTypes(t_value, t_field->getReturnKeyType());
}

void GetLabel(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(FieldOf(target)->getLabel());
}

void SetLabel(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    FieldOf(target)->setLabel(*static_cast<const TQStringRef *>(native));
}

// The optional row passes the pointer by reference. This getter leaves it pointing at the value,
// so a field always reports an alignment, and the effective twin below gives the same answer.
void GetTextAlign(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    *static_cast<int32_t *>(x_native) = int32_t(FieldOf(target)->getFlags() & kTQFieldFlagAlignMask);
}

void GetEffectiveTextAlign(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = int32_t(FieldOf(target)->getFlags() & kTQFieldFlagAlignMask);
}

void SetTextAlign(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    // The old alignment bits must go before the new ones are set, as setFlag only adds bits and
    // two alignments would otherwise be mixed. A null value means the property is being unset: it
    // stops after the clearing and leaves the zero alignment.
    t_field->setFlag(false, kTQFieldFlagAlignMask);
    if (native != nullptr)
        t_field->setFlag(true, uint32_t(*static_cast<const int32_t *>(native)) & kTQFieldFlagAlignMask);
    RelayoutField(t_field, Relayout::kFullToTop);
}

// "unicode" when the range's text has a character the native encoding
// lacks; mixed paragraphs answer it too.
void GetEncoding(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    if (!TQFieldExportText(FieldOf(target), target.part_id, target.start, target.end, t_text))
    {
        // The engine's pending error is dropped and the failure is passed on through the context's
        // status alone, the pattern the getters and setters of this table follow.
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<int32_t *>(r_native) = TQStringCanBeNative(t_text) ? 0 : 1;
    TQValueRelease(t_text);
}

// ---- text forms ----

using TextExport = bool (*)(TQField *, uint32_t, int32_t, int32_t, TQStringRef &);

// One body for the plain, formatted and wrapped forms, with the export function as template
// argument. The card and the start and end offsets come from the target, so the same instance can
// answer for the whole field or for a range of it. On success the caller takes over the string's
// reference.
template <TextExport kExport>
void GetTextForm(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // A failed get hands nothing over.
    TQStringRef t_text = nullptr;
    if (!kExport(FieldOf(target), target.part_id, target.start, target.end, t_text))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQStringRef *>(r_native) = t_text;
}

template <TextExport kExport>
void GetUnicodeTextForm(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    TQDataRef t_data = nullptr;
    // The encoder releases the string itself, so no path here may release it again. If the export
    // fails, the encoder is not reached and there is no string to release.
    if (!kExport(FieldOf(target), target.part_id, target.start, target.end, t_text) ||
        !TQStringEncodeAndRelease(t_text, kTQStringEncodingUTF16, false, t_data))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQDataRef *>(r_native) = t_data;
}

// The new text is built completely before the field is touched, so running out of memory while
// building leaves the old text in place. Once passed to setCardParagraphs the ring belongs to the
// field and is not used here again.
bool SetTextFromString(TQExecContext &ctxt, const TQPropertyTarget &target, TQStringRef text, bool wrapped)
{
    TQField *t_field = FieldOf(target);
    TQParagraph *t_ring = wrapped ? TQFieldBuildParagraphsFromWrappedText(t_field, text)
                                  : TQFieldBuildParagraphsFromText(t_field, text);
    if (t_ring == nullptr || !t_field->setCardParagraphs(t_ring, target.part_id))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

bool DecodeUnicode(TQExecContext &ctxt, const void *native, TQStringRef &r_text)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    // A UTF-16 unit is two bytes, so data of odd length, say 5 bytes, can't be whole text and is
    // refused before decoding. Empty data passes the test.
    if ((TQDataGetLength(t_data) & 1) != 0 || !TQStringDecode(t_data, kTQStringEncodingUTF16, false, r_text))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

// Only the wrapped form asks for a relayout here; the plain form leaves it to setCardParagraphs. A
// failed set has already put the error in the status and skips the relayout.
template <bool kWrapped>
void SetTextForm(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    if (SetTextFromString(ctxt, target, *static_cast<const TQStringRef *>(native), kWrapped) && kWrapped)
        RelayoutField(FieldOf(target), Relayout::kFull);
}

template <bool kWrapped>
void SetUnicodeTextForm(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_text = nullptr;
    if (!DecodeUnicode(ctxt, native, t_text))
        return;
    if (SetTextFromString(ctxt, target, t_text, kWrapped) && kWrapped)
        RelayoutField(FieldOf(target), Relayout::kFull);
    // The decoded string belongs to this function and is released whether or not the text could be
    // set.
    TQValueRelease(t_text);
}

// The two switches give four getters: kEffective chooses the effective twin and kFormatted the
// formattedStyledText rows. Only the plain, non-effective one is paired with a setter in the
// table.
template <bool kEffective, bool kFormatted>
void GetStyledText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQArrayRef t_array = nullptr;
    if (!TQFieldExportStyledText(FieldOf(target), target.part_id, target.start, target.end, kFormatted, kEffective,
                                 t_array))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQArrayRef *>(r_native) = t_array;
}

// The field counts as importing while a setter builds its text, so that
// an htmlText set from a script the import runs (an image loading) is
// refused instead of replacing the text under the import.
template <typename F>
bool Importing(TQField *field, F build)
{
    // The previous state is kept and put back afterwards, so an import inside another one does not
    // end the outer one's protection. The bit also makes keyDown refuse keys, so typing can't
    // change the text halfway through.
    bool t_outer = (field->getState() & kTQFieldStateImporting) != 0;
    field->setState(true, kTQFieldStateImporting);
    bool t_done = build();
    field->setState(t_outer, kTQFieldStateImporting);
    return t_done;
}

// The array's text is built and set inside setStyledText, with the field marked as importing for
// the whole call. A false result is all that reaches the script as an error status.
void SetStyledText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    if (!Importing(t_field, [&] {
            return t_field->setStyledText(ctxt, target.part_id, *static_cast<const TQArrayRef *>(native));
        }))
        ctxt.status = kTQExecStatusError;
}

// ---- lists of numbers ----

bool AllocateInts(TQExecContext &ctxt, size_t count, int32_t *&r_array)
{
    r_array = nullptr;
    // A count of zero succeeds with a null array. Callers must go by the count and not take null
    // for a failure.
    if (count == 0)
        return true;
    if (!TQMemoryAllocate(sizeof(int32_t) * count, r_array))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

// Copies the numbers into an array from the engine's allocator, which the caller then owns. Count
// and pointer are zeroed first, so a failed allocation hands over an empty list with the error
// status instead of stale values.
void HandOver(TQExecContext &ctxt, const std::vector<int32_t> &values, uindex_t &r_count, void *&r_array)
{
    int32_t *t_array = nullptr;
    r_count = 0;
    r_array = nullptr;
    if (!AllocateInts(ctxt, values.size(), t_array))
        return;
    std::copy(values.begin(), values.end(), t_array);
    r_count = uindex_t(values.size());
    r_array = t_array;
}

void GetHilitedLines(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    TQField *t_field = FieldOf(target);
    std::vector<int32_t> t_lines;
    // Hilited lines exist only in an open list field; any other field answers with an empty list
    // and no error. A line counts when its whole paragraph is selected, and its number is the
    // paragraph's 1-based place in the ring.
    if (t_field->getOpenCount() != 0 && (t_field->getFlags() & kTQFieldFlagListBehavior) != 0)
        EachShownParagraph(t_field, [&](TQParagraph *paragraph, uint32_t number) {
            if (IsHilited(paragraph))
                t_lines.push_back(int32_t(number));
        });
    HandOver(ctxt, t_lines, r_count, r_array);
}

void SetHilitedLines(TQExecContext &, const TQPropertyTarget &target, uindex_t count, const void *array)
{
    TQField *t_field = FieldOf(target);
    // Mirrors the getter: on a closed field or one without listBehavior the value is silently
    // ignored.
    if (t_field->getOpenCount() == 0 || (t_field->getFlags() & kTQFieldFlagListBehavior) == 0)
        return;
    t_field->setHilitedLines(static_cast<const int32_t *>(array), uint32_t(count), true);
    t_field->layerRedrawAll();
}

template <uint32_t kProperty>
void GetTabs(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    TQField *t_field = FieldOf(target);
    std::vector<int32_t> t_values;
    int32_t t_previous = 0;
    for (uint16_t i = 0; i < t_field->getTabStopCount(); i++)
    {
        int32_t t_stop = t_field->getTabStops()[i];
        // Stops are stored as absolute positions. For tabStops 50, 100 and 130 come out as they
        // are; for tabWidths each is reported as the distance from the one before, giving 50, 50
        // and 30. SetTabs turns those back into the same stops.
        t_values.push_back(kProperty == kTQPropertyTabWidths ? t_stop - t_previous : t_stop);
        t_previous = t_stop;
    }
    HandOver(ctxt, t_values, r_count, r_array);
}

// For tab stops a number below the previous stop is a distance from it;
// for tab widths every number is.
template <uint32_t kProperty>
void SetTabs(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t count, const void *array)
{
    const int32_t *t_values = static_cast<const int32_t *>(array);
    std::vector<uint16_t> t_stops;
    int32_t t_previous = 0;
    for (uindex_t i = 0; i < count; i++)
    {
        int32_t t_value = t_values[i];
        // For tabStops "50,100,30" the 30 lies below 100 and becomes 130. The first number is
        // always absolute for stops, and for widths it counts from 0. The sum is made in 64 bits
        // so that a huge value can't wrap before the range test.
        int64_t t_stop = kProperty == kTQPropertyTabWidths || (i != 0 && t_value < t_previous)
                             ? int64_t(t_previous) + t_value
                             : int64_t(t_value);
        // Stops are stored as 16-bit unsigned numbers, so 65535 is the last position allowed. The
        // error is thrown before the field is touched: one bad number leaves all the old stops.
        if (t_value < 0 || t_stop > 0xFFFF)
        {
            ctxt.throwError(kTQExecErrorNumberOutOfRange);
            return;
        }
        t_stops.push_back(uint16_t(t_stop));
        t_previous = int32_t(t_stop);
    }
    TQField *t_field = FieldOf(target);
    t_field->setTabStops(t_stops.data(), uint16_t(std::min<size_t>(t_stops.size(), 0xFFFF)));
    RelayoutField(t_field, Relayout::kFull);
}

// ---- ranges and alignments ----

using FieldRanges = TQFieldRanges;
using TabAlignments = TQFieldTabAlignments;

// Reads one decimal or 0x-prefixed number with optional spaces around it, so " 12 " gives 12 and
// "0x10" gives 16. Anything else after the digits fails. An overlong number makes strtoll return
// its limit, which the 32-bit range test then refuses.
bool ParseRangeNumber(const std::string &text, int32_t &r_value)
{
    const char *t_chars = text.c_str();
    while (*t_chars == ' ')
        t_chars++;
    char *t_end = nullptr;
    bool t_hex = t_chars[0] == '0' && (t_chars[1] == 'x' || t_chars[1] == 'X');
    long long t_value = std::strtoll(t_hex ? t_chars + 2 : t_chars, &t_end, t_hex ? 16 : 10);
    if (t_end == t_chars || t_value < INT32_MIN || t_value > INT32_MAX)
        return false;
    while (*t_end == ' ')
        t_end++;
    if (*t_end != '\0')
        return false;
    r_value = int32_t(t_value);
    return true;
}

// Turns lines of "first,last" into a flat array: "1,3" and "5,8" on two lines give 1, 3, 5, 8 with
// a count of 2. One bad line fails the whole value. The result is set to empty at the start, so
// the caller holds no stray pointer after a failure.
bool ParseRanges(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    FieldRanges &r_ranges = *static_cast<FieldRanges *>(r_value);
    r_ranges = FieldRanges{nullptr, 0};
    uindex_t t_length = TQStringGetLength(text);
    std::u16string t_chars(t_length, u'\0');
    if (t_length != 0)
        TQStringGetChars(text, TQRangeMake(0, t_length), reinterpret_cast<unichar_t *>(t_chars.data()));
    // Only ASCII can be part of a number; anything else fails the line.
    std::string t_text;
    // Replacing is needed because cutting a 16-bit unit to a char could make a digit out of
    // another letter: U+0131 would become 0x31, the digit 1.
    for (char16_t t_unit : t_chars)
        t_text.push_back(t_unit < 0x80 ? char(t_unit) : '?');
    std::vector<int32_t> t_pairs;
    size_t t_from = 0;
    // The last line sets the position to one past the size, which ends the loop. A position equal
    // to the size is still valid for substr and gives an empty line, as after a final line break.
    // The empty line between the CR and LF of a pair is skipped the same way.
    while (t_from <= t_text.size())
    {
        size_t t_end = t_text.find_first_of("\r\n", t_from);
        std::string t_line = t_text.substr(t_from, t_end == std::string::npos ? std::string::npos : t_end - t_from);
        t_from = t_end == std::string::npos ? t_text.size() + 1 : t_end + 1;
        if (t_line.empty())
            continue;
        size_t t_comma = t_line.find(',');
        int32_t t_first = 0, t_last = 0;
        if (t_comma == std::string::npos || !ParseRangeNumber(t_line.substr(0, t_comma), t_first) ||
            !ParseRangeNumber(t_line.substr(t_comma + 1), t_last))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        t_pairs.push_back(t_first);
        t_pairs.push_back(t_last);
    }
    int32_t *t_array = nullptr;
    if (!AllocateInts(ctxt, t_pairs.size(), t_array))
        return false;
    std::copy(t_pairs.begin(), t_pairs.end(), t_array);
    // The count is of pairs, not of numbers, so the array holds twice as many entries.
    // FormatRanges and FreeRanges depend on this form.
    r_ranges = FieldRanges{t_array, uint32_t(t_pairs.size() / 2)};
    return true;
}

bool FormatRanges(TQExecContext &, const void *value, TQStringRef &r_text)
{
    const FieldRanges &t_ranges = *static_cast<const FieldRanges *>(value);
    std::string t_text;
    for (uint32_t i = 0; i < t_ranges.count; i++)
    {
        // Room for the worst case: a line break, two numbers of up to 11 characters with sign, the
        // comma and the ending zero make 25. The break goes before every pair but the first, so
        // the text does not end in one.
        char t_pair[32];
        std::snprintf(t_pair, sizeof(t_pair), "%s%d,%d", i == 0 ? "" : "\n", t_ranges.pairs[2 * i],
                      t_ranges.pairs[2 * i + 1]);
        t_text += t_pair;
    }
    return TQStringCreateWithCString(t_text.c_str(), r_text);
}

void FreeRanges(TQExecContext &, void *value)
{
    FieldRanges &x_ranges = *static_cast<FieldRanges *>(value);
    // Goes with the arrays of ParseRanges and HandOverRanges, which both come from the engine's
    // allocator. The value is emptied afterwards, so no freed pointer stays behind.
    TQMemoryDeallocate(x_ranges.pairs);
    x_ranges = FieldRanges{nullptr, 0};
}

bool ParseTabAlignments(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    TabAlignments &r_aligns = *static_cast<TabAlignments *>(r_value);
    int32_t *t_codes = nullptr;
    uint16_t t_count = 0;
    if (!TQFieldParseAlignmentList(text, t_codes, t_count))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        // The result is emptied on failure too, so the caller never sees an uninitialised pointer
        // in it.
        r_aligns = TabAlignments{nullptr, 0};
        return false;
    }
    r_aligns = TabAlignments{t_codes, t_count};
    return true;
}

bool FormatTabAlignments(TQExecContext &, const void *value, TQStringRef &r_text)
{
    const TabAlignments &t_aligns = *static_cast<const TabAlignments *>(value);
    return TQFieldFormatAlignmentList(t_aligns.codes, uint16_t(t_aligns.count), r_text);
}

void FreeTabAlignments(TQExecContext &, void *value)
{
    TabAlignments &x_aligns = *static_cast<TabAlignments *>(value);
    // The codes of a tab alignment value have to come from new[], unlike those of the ranges
    // above, which use the engine's allocator. GetTabAlign follows the same rule, so the two kinds
    // must not share a free function.
    delete[] x_aligns.codes;
    x_aligns = TabAlignments{nullptr, 0};
}

// Binds each native form to its parse, format and free functions. Every property that names this
// type shares the memory rules of those three.
const TQCustomPropertyType kFieldRangesType = {"Interface.FieldRanges", sizeof(FieldRanges), ParseRanges,
                                               FormatRanges, FreeRanges};
const TQCustomPropertyType kTabAlignmentsType = {"Interface.FieldTabAlignments", sizeof(TabAlignments),
                                                 ParseTabAlignments, FormatTabAlignments, FreeTabAlignments};

void GetTabAlign(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQField *t_field = FieldOf(target);
    int32_t *t_codes = nullptr;
    uint16_t t_count = t_field->getTabAlignCount();
    if (t_count != 0)
    {
        // The field's own array is copied, since the value handed out is freed separately by
        // FreeTabAlignments. If there is no memory the count drops to 0 along with the null
        // pointer, so the two always agree.
        t_codes = new (std::nothrow) int32_t[t_count];
        if (t_codes == nullptr)
            t_count = 0;
        else
            std::copy(t_field->getTabAligns(), t_field->getTabAligns() + t_count, t_codes);
    }
    *static_cast<TabAlignments *>(r_native) = TabAlignments{t_codes, t_count};
}

void SetTabAlign(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    const TabAlignments &t_aligns = *static_cast<const TabAlignments *>(native);
    // Capped before narrowing: 65536 codes would otherwise become a count of 0.
    FieldOf(target)->setTabAligns(t_aligns.codes, uint16_t(std::min<uint32_t>(t_aligns.count, 0xFFFF)));
    RelayoutField(FieldOf(target), Relayout::kFullToTop);
}

// The getters' counterpart of ParseRanges: it allocates from the same allocator, so FreeRanges can
// release either result. No pairs give a null array with count 0, which is a success. The caller
// sets the status when this returns false.
bool HandOverRanges(const std::vector<int32_t> &pairs, void *r_native)
{
    int32_t *t_array = nullptr;
    if (!pairs.empty() && !TQMemoryAllocate(sizeof(int32_t) * pairs.size(), t_array))
    {
        TQErrorReset();
        *static_cast<FieldRanges *>(r_native) = FieldRanges{nullptr, 0};
        return false;
    }
    std::copy(pairs.begin(), pairs.end(), t_array);
    *static_cast<FieldRanges *>(r_native) = FieldRanges{t_array, uint32_t(pairs.size() / 2)};
    return true;
}

// Stretches of flagged runs inside the range, clipped to it, as 1-based
// character pairs counted from its start; shared text answers for card 0.
void GetFlaggedRanges(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQField *t_field = FieldOf(target);
    uint32_t t_card = (t_field->getFlags() & kTQFieldFlagSharedText) != 0 ? 0 : target.part_id;
    TQParagraph *t_first = t_field->getCardParagraphs(t_card);
    std::vector<TQFlaggedRange> t_ranges;
    // A negative start is taken as the beginning of the text.
    int32_t t_start = std::max(target.start, 0);
    int32_t t_offset = 0;
    TQFieldForEachParagraph(t_first, [&](TQParagraph *p) {
        // The range is turned into offsets within this paragraph and clipped to it. With "abc" and
        // "defg" and a range of 5 to 7, the second paragraph starts at 4 and so answers for 1 to
        // 3, "ef"; the first gets 3 for its end and 5 for its start and is skipped. The 64-bit
        // sums keep an end near the integer limit from wrapping.
        int64_t t_from = std::max<int64_t>(int64_t(t_start) - t_offset, 0);
        int64_t t_to = std::min<int64_t>(int64_t(target.end) - t_offset, p->getLength());
        if (t_from < t_to)
            p->getFlaggedRanges(int32_t(t_from), int32_t(t_to), t_offset, t_card, t_ranges);
        // The extra 1 is the break between paragraphs, which takes one position in the text but
        // belongs to no paragraph's length.
        t_offset += p->getLength() + 1;
    });
    // Offsets are code units but scripts count characters, and the two differ for characters made
    // of several units. The characters before the range are counted and taken off each pair, so
    // the first character of the range is 1.
    int32_t t_chars_before = t_start > 0 ? int32_t(t_field->countCharsInRange(t_card, 0, t_start)) : 0;
    std::vector<int32_t> t_pairs;
    for (const TQFlaggedRange &t_range : t_ranges)
    {
        t_pairs.push_back(t_range.first - t_chars_before);
        t_pairs.push_back(t_range.last - t_chars_before);
    }
    if (!HandOverRanges(t_pairs, r_native))
        ctxt.status = kTQExecStatusError;
}

// ---- pages ----

// Line heights of each shown paragraph, the first carrying the space above
// and the last the space below.
int32_t LineHeight(const TQLine &line, int32_t fixed)
{
    // A fixed height replaces the measured one; otherwise the height is rounded to the nearest
    // whole number, so 13.5 counts as 14.
    return fixed != 0 ? fixed : int32_t(line.getHeight() + 0.5f);
}

// The page walk: calls page(height, first, last) per page, first and last
// 0-based code-unit offsets over the whole text (last exclusive).
template <typename Page>
void WalkPages(TQField *field, Page page)
{
    if (field->getOpenCount() == 0)
        return;
    // The walk reads line heights and line ranges, so paragraphs still waiting for layout are
    // brought up to date first. A closed field has no lines to walk and yields no pages.
    field->layoutAll(false);
    int32_t t_page_height = field->getTextAreaHeight();
    int32_t t_fixed = field->getFixedHeight();
    // Height still free on the current page. While it equals the page height the page is empty,
    // and the tests below use that to tell a fresh page from a started one.
    int32_t t_room = t_page_height;
    int32_t t_page_start = 0;
    int32_t t_offset = 0;
    TQParagraph *t_first = field->getParagraphs();
    bool t_single = t_first != nullptr && t_first->nextParagraph() == t_first;
    for (TQParagraph *t_each = t_first; t_each != nullptr;)
    {
        TQLine *t_lines = t_each->getLines();
        int32_t t_length = t_each->getLength();
        for (TQLine *t_line = t_lines; t_line != nullptr;)
        {
            TQLine *t_next = t_line->nextLine() != t_lines ? t_line->nextLine() : nullptr;
            int32_t t_height = LineHeight(*t_line, t_fixed);
            if (t_line == t_lines)
                t_height += t_each->getTopInset();
            if (t_next == nullptr)
                t_height += t_each->getBottomInset();
            // With a page height of 100 and lines of 40, two lines leave 20. The third does not
            // fit, so a page of height 80 is reported, the room goes back to 100 and the same line
            // is tried again on the new page.
            if (t_height > t_room)
            {
                int32_t t_line_start = 0, t_line_length = 0;
                t_line->getRange(t_line_start, t_line_length);
                if (t_room == t_page_height)
                {
                    // Taller than a page: the whole line is one page.
                    page(t_height, t_page_start, t_offset + t_line_start + t_line_length);
                    t_page_start = t_offset + t_line_start + t_line_length;
                    t_line = t_next;
                    // The room is left as it was, because the oversized line used up its own page
                    // and the next line again starts on an empty one.
                    continue;
                }
                page(t_page_height - t_room, t_page_start, t_offset + t_line_start);
                t_page_start = t_offset + t_line_start;
                t_room = t_page_height;
                // Goes round without moving to the next line. It can't loop for ever: the second
                // try finds an empty page, where the line either fits or is given a page of its
                // own.
                continue;
            }
            t_room -= t_height;
            t_line = t_next;
        }
        t_offset += t_length + 1;
        t_each = t_each->nextParagraph() != t_first ? t_each->nextParagraph() : nullptr;
    }
    // The last page is reported only if something was put on it. The trailing break added after
    // the last paragraph is taken off its end again. A text of a single paragraph reports the full
    // page height here instead of the height its lines use.
    if (t_room != t_page_height)
        page(t_single ? t_page_height : t_page_height - t_room, t_page_start, std::max(t_offset - 1, t_page_start));
}

void GetPageHeights(TQExecContext &ctxt, const TQPropertyTarget &target, uindex_t &r_count, void *&r_array)
{
    std::vector<int32_t> t_heights;
    WalkPages(FieldOf(target), [&](int32_t height, int32_t, int32_t) { t_heights.push_back(height); });
    HandOver(ctxt, t_heights, r_count, r_array);
}

// Pages as 1-based character ranges; a paragraph finished on a page counts
// its break there.
void GetPageRanges(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQField *t_field = FieldOf(target);
    std::vector<int32_t> t_pairs;
    int32_t t_next_first = 1;
    WalkPages(t_field, [&](int32_t, int32_t first, int32_t last) {
        (void)first;
        // The page's end is turned from code units into characters counted from the start of the
        // text. For "abc" and "def" on separate pages the first ends at offset 4, break included,
        // giving 1,4, and the second gives 5,7.
        int32_t t_last = int32_t(t_field->countCharsInRange(0, 0, last));
        t_pairs.push_back(t_next_first);
        // A page without characters becomes a pair whose last is one below its first, such as 1,0
        // for an empty text, and never runs further backwards.
        t_pairs.push_back(std::max(t_last, t_next_first - 1));
        t_next_first = t_last + 1;
    });
    if (!HandOverRanges(t_pairs, r_native))
        ctxt.status = kTQExecStatusError;
}

// ---- HTML and RTF ----

template <bool kEffective>
void GetHtmlText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_html = nullptr;
    if (!TQFieldExportHtmlText(FieldOf(target), target.part_id, target.start, target.end, kEffective, t_html))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQValueRef *>(r_native) = t_html;
}

// A string, a name or data; anything else reads as its text.
void SetHtmlText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    // This test has to come before Importing, which sets the same bit itself. A refused set leaves
    // the status alone and only fills the result, so the calling script goes on running.
    if ((t_field->getState() & kTQFieldStateImporting) != 0)
    {
        TQResultSetCString(ctxt, "can't set HTMLtext while images are loading");
        return;
    }
    if (!Importing(t_field, [&] {
            TQParagraph *t_ring =
                TQFieldBuildParagraphsFromHtmlValue(ctxt, t_field, *static_cast<const TQValueRef *>(native));
            return t_ring != nullptr && t_field->setCardParagraphs(t_ring, target.part_id);
        }))
        ctxt.status = kTQExecStatusError;
}

void GetRtfText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_rtf = nullptr;
    if (!TQFieldExportRtfText(FieldOf(target), target.part_id, target.start, target.end, t_rtf))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return;
    }
    *static_cast<TQStringRef *>(r_native) = t_rtf;
}

// Text that is no valid RTF still sets what was read before the fault, and
// the script hears of it.
void SetRtfText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQField *t_field = FieldOf(target);
    int32_t t_error = 0;
    // The reader gives back two things: a ring, and an error code that may be set even when there
    // is a ring. Only a missing ring or a failed hand-over ends in the plain error below; a code
    // next to a usable ring is reported after the text has been set.
    if (!Importing(t_field, [&] {
            TQParagraph *t_ring =
                TQFieldBuildParagraphsFromRtf(t_field, *static_cast<const TQStringRef *>(native), t_error);
            return t_ring != nullptr && t_field->setCardParagraphs(t_ring, target.part_id);
        }))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (t_error != 0)
        TQFieldReportRtfError(ctxt, t_error);
}

// ---- rows ----

using tq_property_entries::Counted;
using tq_property_entries::Entry;
using tq_property_entries::Optional;

constexpr uint32_t kBool = kTQPropertyTypeBool;
constexpr uint32_t kText = kTQPropertyTypeString;
constexpr uint32_t kData = kTQPropertyTypeBinaryString;
constexpr uint32_t kEnum = kTQPropertyTypeEnum;
constexpr uint32_t kCustom = kTQPropertyTypeCustom;
constexpr uint32_t kArray = kTQPropertyTypeArray;
constexpr Relayout kFull = Relayout::kFull;
constexpr Relayout kLight = Relayout::kLight;
constexpr Relayout kNone = Relayout::kNone;

// SetStyle uses these numbers as indexes into its bit table, so an added style needs an entry
// there and a wider range test too.
constexpr TQEnumPropertyTypeEntry kStyleNames[] = {
    {"scrolling", 0, 0}, {"rectangle", 1, 0}, {"transparent", 2, 0}, {"shadow", 3, 0}, {"opaque", 4, 0}};
constexpr TQEnumPropertyTypeEntry kCursorMovementNames[] = {{"default", 0, 0}, {"visual", 1, 0}, {"logical", 2, 0}};
constexpr TQEnumPropertyTypeEntry kTextDirectionNames[] = {{"auto", -1, 0}, {"ltr", 0, 0}, {"rtl", 1, 0}};
constexpr TQEnumPropertyTypeEntry kKeyboardTypeNames[] = {
    {"", 0, 0},       {"default", 1, 0}, {"alphabet", 2, 0}, {"numeric", 3, 0}, {"decimal", 4, 0},
    {"number", 5, 0}, {"phone", 6, 0},   {"email", 7, 0},    {"url", 8, 0},     {"contact", 9, 0}};
constexpr TQEnumPropertyTypeEntry kReturnKeyTypeNames[] = {
    {"", 0, 0},     {"default", 1, 0}, {"go", 2, 0},     {"google", 3, 0}, {"join", 4, 0},  {"next", 5, 0},
    {"route", 6, 0}, {"search", 7, 0}, {"send", 8, 0}, {"yahoo", 9, 0},  {"done", 10, 0}, {"emergency call", 11, 0}};

// The number of names is written by hand here and in the four types below, and must match the
// length of the array it stands beside.
const TQEnumPropertyType kStyleType = {"Interface.FieldStyle", 5, kStyleNames};
const TQEnumPropertyType kCursorMovementType = {"Interface.CursorMovement", 3, kCursorMovementNames};
const TQEnumPropertyType kTextDirectionType = {"Interface.TextDirection", 3, kTextDirectionNames};
const TQEnumPropertyType kKeyboardTypeType = {"Interface.KeyboardType", 10, kKeyboardTypeNames};
const TQEnumPropertyType kReturnKeyTypeType = {"Interface.ReturnKeyType", 12, kReturnKeyTypeNames};

constexpr TQPropertyInfo kFieldEntries[] = {
    Entry(kTQPropertyAutoTab, kBool, GetFlag<kTQFieldFlagAutoTab>, SetFlag<kTQFieldFlagAutoTab, kNone>),
    Entry(kTQPropertyDontSearch, kBool, GetFlag<kTQFieldFlagDontSearch>, SetFlag<kTQFieldFlagDontSearch, kNone>),
    Entry(kTQPropertyDontWrap, kBool, GetFlag<kTQFieldFlagDontWrap>, SetDontWrap),
    Entry(kTQPropertyFixedLineHeight, kBool, GetFlag<kTQFieldFlagFixedLineHeight>,
          SetFlag<kTQFieldFlagFixedLineHeight, kFull>),
    Entry(kTQPropertyLockText, kBool, GetFlag<kTQFieldFlagLockText>, SetLockText),
    Entry(kTQPropertySharedText, kBool, GetFlag<kTQFieldFlagSharedText>, SetSharedText),
    Entry(kTQPropertyShowLines, kBool, GetFlag<kTQFieldFlagShowLines>, SetFlag<kTQFieldFlagShowLines, kLight>),
    Entry(kTQPropertyHGrid, kBool, GetFlag<kTQFieldFlagHGrid>, SetFlag<kTQFieldFlagHGrid, kFull>),
    Entry(kTQPropertyVGrid, kBool, GetFlag<kTQFieldFlagVGrid>, SetVGrid),
    Entry(kTQPropertyStyle, kEnum, GetStyle, SetStyle, &kStyleType),
    Entry(kTQPropertyAutoHilite, kBool, GetAutoHilite, SetAutoHilite),
    Entry(kTQPropertyAutoArm, kBool, GetFlag<kFlagAutoArm>, SetFlag<kFlagAutoArm, kNone>),
    Entry(kTQPropertyFirstIndent, kTQPropertyTypeInt16, GetFirstIndent, SetFirstIndent),
    Entry(kTQPropertyWideMargins, kBool, GetWideMargins, SetWideMargins),
    Entry(kTQPropertyHScroll, kTQPropertyTypeInt32, GetScroll<false>, SetScroll<false>),
    Entry(kTQPropertyVScroll, kTQPropertyTypeInt32, GetScroll<true>, SetScroll<true>),
    Entry(kTQPropertyHScrollbar, kBool, GetFlag<kTQFieldFlagHScrollbar>, SetScrollbarFlag<false>),
    Entry(kTQPropertyVScrollbar, kBool, GetFlag<kTQFieldFlagVScrollbar>, SetScrollbarFlag<true>),
    Entry(kTQPropertyScrollbarWidth, kTQPropertyTypeUInt16, GetScrollbarWidth, SetScrollbarWidth),
    Entry(kTQPropertyFormattedWidth, kTQPropertyTypeInt32, GetFormattedWidth, nullptr),
    Entry(kTQPropertyFormattedHeight, kTQPropertyTypeInt32, GetFormattedHeight, nullptr),
    Entry(kTQPropertyListBehavior, kBool, GetFlag<kTQFieldFlagListBehavior>, SetListBehavior),
    Entry(kTQPropertyMultipleHilites, kBool, GetFlag<kFlagMultipleHilites>, SetFlag<kFlagMultipleHilites, kNone>),
    Entry(kTQPropertyNoncontiguousHilites, kBool, GetFlag<kFlagNoncontiguousHilites>,
          SetFlag<kFlagNoncontiguousHilites, kNone>),
    Entry(kTQPropertyCursorMovement, kEnum, GetCursorMovement, SetCursorMovement, &kCursorMovementType),
    Entry(kTQPropertyTextDirection, kEnum, GetTextDirection, SetTextDirection, &kTextDirectionType),
    Entry(kTQPropertyText, kText, GetTextForm<TQFieldExportText>, SetTextForm<false>),
    Entry(kTQPropertyUnicodeText, kData, GetUnicodeTextForm<TQFieldExportText>, SetUnicodeTextForm<false>),
    Entry(kTQPropertyHtmlText, kTQPropertyTypeAny, GetHtmlText<false>, SetHtmlText, nullptr, 0, 1),
    Entry(kTQPropertyHtmlText, kTQPropertyTypeAny, GetHtmlText<true>, nullptr, nullptr, 1, 1),
    Entry(kTQPropertyRtfText, kText, GetRtfText, SetRtfText),
    Entry(kTQPropertyStyledText, kArray, GetStyledText<false, false>, SetStyledText, nullptr, 0, 1),
    Entry(kTQPropertyStyledText, kArray, GetStyledText<true, false>, nullptr, nullptr, 1, 1),
    Entry(kTQPropertyFormattedStyledText, kArray, GetStyledText<false, true>, nullptr, nullptr, 0, 1),
    Entry(kTQPropertyFormattedStyledText, kArray, GetStyledText<true, true>, nullptr, nullptr, 1, 1),
    Entry(kTQPropertyPlainText, kText, GetTextForm<TQFieldExportFormattedText>, nullptr),
    Entry(kTQPropertyUnicodePlainText, kData, GetUnicodeTextForm<TQFieldExportFormattedText>, nullptr),
    Entry(kTQPropertyFormattedText, kText, GetTextForm<TQFieldExportWrappedText>, SetTextForm<true>),
    Entry(kTQPropertyUnicodeFormattedText, kData, GetUnicodeTextForm<TQFieldExportWrappedText>,
          SetUnicodeTextForm<true>),
    Entry(kTQPropertyLabel, kText, GetLabel, SetLabel),
    Entry(kTQPropertyToggleHilites, kBool, GetFlag<kFlagToggleHilites>, SetFlag<kFlagToggleHilites, kNone>),
    Entry(kTQPropertyThreeDHilite, kBool, GetFlag<kFlagThreeDHilite>, SetFlag<kFlagThreeDHilite, kLight>),
    Entry(kTQPropertyEncoding, kEnum, GetEncoding, nullptr, &kTQInterfaceEncodingType),
    Counted(kTQPropertyHilitedLines, kTQPropertyTypeItemsOfLong, GetHilitedLines, SetHilitedLines),
    Entry(kTQPropertyFlaggedRanges, kCustom, GetFlaggedRanges, TQFieldSetFlaggedRanges, &kFieldRangesType),
    Counted(kTQPropertyTabStops, kTQPropertyTypeItemsOfLong, GetTabs<kTQPropertyTabStops>,
            SetTabs<kTQPropertyTabStops>),
    Entry(kTQPropertyTabAlign, kCustom, GetTabAlign, SetTabAlign, &kTabAlignmentsType),
    Counted(kTQPropertyTabWidths, kTQPropertyTypeItemsOfLong, GetTabs<kTQPropertyTabWidths>,
            SetTabs<kTQPropertyTabWidths>),
    Counted(kTQPropertyPageHeights, kTQPropertyTypeLinesOfLong, GetPageHeights),
    Entry(kTQPropertyPageRanges, kCustom, GetPageRanges, nullptr, &kFieldRangesType),
    Entry(kTQPropertyKeyboardType, kEnum, GetKeyboardType<false>, SetKeyboardType<false>, &kKeyboardTypeType),
    Entry(kTQPropertyReturnKeyType, kEnum, GetKeyboardType<true>, SetKeyboardType<true>, &kReturnKeyTypeType),
    [] {
        // Optional takes no enum type and no effective mark, so they are filled in afterwards. The
        // row after this one is the effective twin, which is read-only and uses the plain enum
        // form because it always has a value.
        TQPropertyInfo t_info = Optional(kTQPropertyTextAlign, kTQPropertyTypeOptionalEnum, GetTextAlign, SetTextAlign);
        t_info.type_info = &kTQInterfaceTextAlignType;
        t_info.has_effective = 1;
        return t_info;
    }(),
    Entry(kTQPropertyTextAlign, kEnum, GetEffectiveTextAlign, nullptr, &kTQInterfaceTextAlignType, 1, 1),
};

// Stops the build when a row is added or lost by accident; change the number along with the table.
static_assert(sizeof(kFieldEntries) / sizeof(kFieldEntries[0]) == 54);

// Filled by position. Many of these getters have the same signature, so two swapped entries would
// still compile and answer for the wrong property. The order must follow the struct's members.
const TQFieldTextFormRows kTextFormRows = {
    GetTextForm<TQFieldExportText>,
    GetUnicodeTextForm<TQFieldExportText>,
    GetTextForm<TQFieldExportFormattedText>,
    GetUnicodeTextForm<TQFieldExportFormattedText>,
    GetTextForm<TQFieldExportWrappedText>,
    GetUnicodeTextForm<TQFieldExportWrappedText>,
    GetRtfText,
    GetHtmlText<false>,
    GetHtmlText<true>,
    GetStyledText<false, false>,
    GetStyledText<true, false>,
    GetStyledText<false, true>,
    GetStyledText<true, true>,
    GetEncoding,
    GetFlaggedRanges,
    TQFieldSetFlaggedRanges,
    &kFieldRangesType,
    &kTabAlignmentsType,
};

}  // namespace

// Data goes to the reader as raw bytes, not assumed to be UTF-8 unless a meta charset says so.
// Everything else becomes a string first. Null, or a value that can't be converted, reads as empty
// text and still gives a ring with one empty paragraph, so a null result means only lack of
// memory.
TQParagraph *TQFieldBuildParagraphsFromHtmlValue(TQExecContext &ctxt, TQField *field, TQValueRef value)
{
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeData)
    {
        TQDataRef t_data = static_cast<TQDataRef>(value);
        return TQFieldBuildParagraphsFromHtmlBytes(field, TQDataGetBytePtr(t_data), TQDataGetLength(t_data), false);
    }
    TQStringRef t_text = nullptr;
    if (value != nullptr && TQValueGetTypeCode(value) == kTQValueTypeCodeName)
        t_text = static_cast<TQStringRef>(TQValueRetain(TQNameGetString(static_cast<TQNameRef>(value))));
    else if (value != nullptr && !ctxt.convertToString(value, t_text))
        t_text = nullptr;
    // A failed conversion has been replaced by empty text by now, so its error must not stay
    // pending for the caller.
    TQErrorReset();
    TQParagraph *t_ring = TQFieldBuildParagraphsFromHtml(field, t_text != nullptr ? t_text : kTQEmptyString);
    if (t_text != nullptr)
        TQValueRelease(t_text);
    return t_ring;
}

void TQFieldReportRtfError(TQExecContext &ctxt, int32_t error)
{
    TQStringRef t_message = nullptr;
    if (TQStringFormat(t_message, "invalid RTF: %s; the text before it was kept", TQRtfErrorText(error)))
    {
        ctxt.throwUserError(t_message);
        TQValueRelease(t_message);
    }
    TQErrorReset();
    // Set even when the message could not be made, so the script still sees a failure, only
    // without its text.
    ctxt.status = kTQExecStatusError;
}

const TQFieldTextFormRows &TQFieldGetTextFormRows()
{
    return kTextFormRows;
}

// The first member links this table to the range property table. The row count is taken from the
// array itself.
const TQPropertyTable kTQFieldPropertyTable = {&kTQFieldRangePropertyTable,
                                               uint32_t(sizeof(kFieldEntries) / sizeof(kFieldEntries[0])),
                                               kFieldEntries};

const TQPropertyTable *TQField::getPropertyTable() const
{
    return &kTQFieldPropertyTable;
}

void TQField::setLabel(TQStringRef label)
{
    TQStringRef t_old = m_label;
    // The new label is retained before the old one is released. If both are the same string,
    // releasing first could free it while it is still needed.
    m_label = TQValueRetain(label);
    TQValueRelease(t_old);
}

// Keeps the scrollbar object and its flag bit in step, creating or destroying the object as
// needed. It returns false only when a new scrollbar can't be made, and then the flag is
// unchanged. It does no relayout of the text; callers such as SetScrollbarFlag do that.
bool TQField::setScrollbar(bool vertical, bool on)
{
    uint32_t t_bit = vertical ? kTQFieldFlagVScrollbar : kTQFieldFlagHScrollbar;
    TQControl *&x_scrollbar = vertical ? m_v_scrollbar : m_h_scrollbar;
    if (!on)
    {
        if (x_scrollbar != nullptr)
        {
            TQControl *t_scrollbar = x_scrollbar;
            // The member is cleared before the scrollbar is closed and deleted, so nothing that
            // runs during the close can reach it through the field.
            x_scrollbar = nullptr;
            if (t_scrollbar->getOpenCount() != 0)
                t_scrollbar->close();
            delete t_scrollbar;
            PlaceScrollbars(this);
        }
        setFlag(false, t_bit);
        return true;
    }
    if (x_scrollbar == nullptr)
    {
        // A copy of the template scrollbar is preferred, so settings made on the template carry
        // over; a plain one is made only when there is no template.
        TQControl *t_scrollbar = g_template_scrollbar != nullptr
                                     ? g_template_scrollbar->clone(false, kTQCreationPlaceAsIs, false)
                                     : new (std::nothrow) TQScrollbar;
        if (t_scrollbar == nullptr)
            return false;
        t_scrollbar->setFlag(false, kTQObjectFlagTraversalOn);
        // The new scrollbar takes over the field's look and disabled state once, here. Later
        // changes of threeD are passed on by setThreeDProperty.
        t_scrollbar->setFlag((getFlags() & kTQObjectFlagThreeD) != 0, kTQObjectFlagThreeD);
        t_scrollbar->setFlag((getFlags() & kTQObjectFlagDisabled) != 0, kTQObjectFlagDisabled);
        adoptScrollbar(t_scrollbar, vertical);
        setFlag(true, t_bit);
        // Opened first: its own first open takes the standard border, which
        // the placing then sets for the look.
        if (getOpenCount() != 0)
            t_scrollbar->open();
        PlaceScrollbars(this);
    }
    setFlag(true, t_bit);
    return true;
}

// This override and the ones for the other margins always do a full relayout, even for an
// unchanged value. Code that sets several margins should use setMargins or call TQControl's
// setters directly, as SetWideMargins does.
void TQField::setLeftMargin(int16_t value)
{
    TQControl::setLeftMargin(value);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setRightMargin(int16_t value)
{
    TQControl::setRightMargin(value);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setTopMargin(int16_t value)
{
    TQControl::setTopMargin(value);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setBottomMargin(int16_t value)
{
    TQControl::setBottomMargin(value);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setMargins(const TQControlMargins &margins)
{
    TQControl::setMargins(margins);
    RelayoutField(this, Relayout::kFull);
}

// As in the other text property overrides below, TQControl stores the value first; the relayout
// measures with the new settings and would otherwise use the old ones.
void TQField::setTextHeightProperty(TQExecContext &ctxt, const uint16_t *height)
{
    TQControl::setTextHeightProperty(ctxt, height);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font)
{
    TQControl::setTextFontProperty(ctxt, font);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setTextSizeProperty(TQExecContext &ctxt, const uint16_t *size)
{
    TQControl::setTextSizeProperty(ctxt, size);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setTextStyleProperty(TQExecContext &ctxt, const uint16_t &style)
{
    TQControl::setTextStyleProperty(ctxt, style);
    RelayoutField(this, Relayout::kFull);
}

// Borders, and in the overrides that follow the shadow and opaque looks, are drawn by the control,
// but they can change the room left for the text, so the lines are laid out again.
void TQField::setShowBorderProperty(TQExecContext &ctxt, const bool &on)
{
    TQControl::setShowBorderProperty(ctxt, on);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setBorderWidthProperty(TQExecContext &ctxt, const uint16_t &width)
{
    TQControl::setBorderWidthProperty(ctxt, width);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setOpaqueProperty(TQExecContext &ctxt, const bool &on)
{
    TQControl::setOpaqueProperty(ctxt, on);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setShadowProperty(TQExecContext &ctxt, const TQShadowValue &shadow)
{
    TQControl::setShadowProperty(ctxt, shadow);
    RelayoutField(this, Relayout::kFull);
}

void TQField::setThreeDProperty(TQExecContext &ctxt, const bool &on)
{
    TQControl::setThreeDProperty(ctxt, on);
    // The embedded scrollbars must match the field's look. They got this bit when they were
    // created, so a later change has to be copied to whichever of the two exist.
    for (TQControl *t_scrollbar : {m_v_scrollbar, m_h_scrollbar})
        if (t_scrollbar != nullptr)
            t_scrollbar->setFlag(on, kTQObjectFlagThreeD);
    RelayoutField(this, Relayout::kFull);
}
