// The fields menu buttons show: the list of a combo box's list menu, and the
// entry field a combo box edits its label in.

#include "engine/objects/button/button.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/render/font.h"
#include "engine/runtime/globals.h"

namespace
{

// autoArm, listBehavior, sharedText, lockText, fixedLineHeight, dontWrap,
// traversalOn, visible, threeD, opaque, showBorder.
constexpr uint32_t kListMenuFlags = 0x80372960u;
// sharedText, fixedLineHeight, dontWrap, autoTab, traversalOn, visible,
// threeD, opaque, showBorder.
constexpr uint32_t kEntryFieldFlags = 0x136960u;

void SetFlagWord(TQField *field, uint32_t flags)
{
    field->setFlag(false, 0xFFFFFFFFu);
    field->setFlag(true, flags);
}

}  // namespace

bool TQField::setupComboField(TQStringRef text, uint16_t text_height, bool scrollbar)
{
    SetFlagWord(this, kListMenuFlags & ~kTQFieldFlagVScrollbar);
    if (scrollbar && !setScrollbar(true, true))
        return false;
    setTextHeight(text_height);
    setTopMargin(6);
    setBottomMargin(6);
    setBorderWidth(0);
    if (!setPlainText(0, text))
        return false;
    // The list takes the keys of its menu without being the active field,
    // and keeps that through its opens.
    setState(true, kTQFieldStateTakesKeys);
    return true;
}

bool TQField::setupPopupListField(TQButton *button, TQStringRef text)
{
    setOwner(button);
    setId(button->getId());
    setName(button->getName());
    setBorderWidth(0);
    if (g_lookandfeel == kTQLookAndFeelWindows95)
    {
        setLeftMargin(4);
        TQFont *t_font = button->getFont();
        setTopMargin(t_font != nullptr && TQFontGetAscent(t_font) < 11 ? 9 : 5);
    }
    else
        setTopMargin(6);
    SetFlagWord(this, kEntryFieldFlags);
    return setPlainText(0, text);
}

uint32_t TQField::getHilitedMenuLine()
{
    uint32_t t_number = 0, t_found = 0;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        ++t_number;
        if (t_found == 0 && p->getStartIndex() == 0 && p->getEndIndex() == p->getLength())
            t_found = t_number;
    });
    return t_found;
}

bool TQField::copyMenuLineText(uint32_t line, TQStringRef &r_text)
{
    uint32_t t_number = 0;
    TQParagraph *t_line = nullptr;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        if (++t_number == line)
            t_line = p;
    });
    if (t_line == nullptr)
    {
        r_text = TQValueRetain(kTQEmptyString);
        return true;
    }
    return t_line->copyText(r_text);
}

void TQField::hiliteMenuLine(uint32_t line)
{
    uint32_t t_count = countLines();
    if (t_count == 0)
        return;
    line = line < 1 ? 1 : line > t_count ? t_count : line;
    int32_t t_offset = 0;
    uint32_t t_number = 0;
    TQFieldForEachParagraph(m_paragraphs, [&](TQParagraph *p) {
        if (++t_number < line)
            t_offset += p->getLength() + 1;
    });
    (void)unhiliteAll();
    setLineHilited(line, true);
    m_sel_start = m_sel_end = t_offset;
    if (getOpenCount() != 0)
    {
        // The chosen line comes into sight, whole.
        TQRectangle t_line = getCaretRect(t_offset);
        TQRectangle t_text = getTextRect();
        int32_t t_top = int32_t(t_text.y) + getTopMargin() - 6;
        int32_t t_bottom = int32_t(t_text.y) + int32_t(t_text.height) - (getBottomMargin() - 6);
        if (t_line.y < t_top)
            (void)vScrollBy(t_line.y - t_top, false);
        else if (int32_t(t_line.y) + int32_t(t_line.height) > t_bottom)
            (void)vScrollBy(int32_t(t_line.y) + int32_t(t_line.height) - t_bottom, false);
    }
    redrawTextRect(getTextRect());
}
