// What the rest of the field asks of a paragraph's runs and text: visits,
// link extents, flags over ranges, images, words and sentences, and the
// caret and deletion commands of the keys.
#include "engine/objects/field/field.h"
#include "engine/objects/field/line.h"
#include "engine/objects/field/paragraph.h"
#include "engine/objects/object/object.h"
#include "foundation/bidi.h"
#include "foundation/locale.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <algorithm>

namespace
{

constexpr uint16_t kStyleLinkBit = 0x4000;

// Sentences end at these; the rest of the text is the sentence's.
bool IsSentenceEnd(char16_t unit)
{
    return unit == u'.' || unit == u'!' || unit == u'?' || unit == 0x3002;
}

bool IsLinkRun(const TQTextBlock &block)
{
    uint16_t t_style = 0;
    return block.getTextStyle(t_style) && (t_style & kStyleLinkBit) != 0;
}

}  // namespace

// ---- text helpers ----

bool TQParagraph::isWhiteSpace(uint32_t codepoint)
{
    return TQUnicodeIsWhitespace(codepoint_t(codepoint));
}

bool TQParagraph::isSoftLineBreak(uint32_t codepoint)
{
    return codepoint == 0x000B || codepoint == 0x2028;
}

bool TQParagraph::isParagraphBreak(uint32_t codepoint)
{
    return codepoint == 0x000A || codepoint == 0x2029;
}

bool TQParagraph::isPunctuation(uint32_t codepoint)
{
    return TQUnicodeIsPunctuation(codepoint_t(codepoint));
}

int32_t TQParagraph::findParagraphBreak(const std::u16string &text, int32_t from)
{
    for (size_t i = size_t(std::max(from, 0)); i < text.size(); i++)
    {
        char16_t t_unit = text[i];
        // A surrogate pair is one code point and never a break.
        if (t_unit >= 0xD800 && t_unit < 0xDC00 && i + 1 < text.size())
        {
            i++;
            continue;
        }
        if (isParagraphBreak(t_unit))
            return int32_t(i + 1);
    }
    return kTQParagraphNoIndex;
}

namespace
{

// The boundary of the foundation's word iterator after (before) the index;
// none gives the length (0).
int32_t WordBoundary(const TQParagraph &paragraph, int32_t index, bool forward)
{
    int32_t t_length = int32_t(paragraph.getText().size());
    int32_t t_none = forward ? t_length : 0;
    TQStringRef t_string = nullptr;
    if (!paragraph.copyText(t_string))
        return t_none;
    TQLocaleBreakIteratorRef t_iterator = nullptr;
    index_t t_boundary = -1;
    if (TQLocaleBreakIteratorCreate(kTQDefaultLocale, kTQBreakIteratorTypeWord, t_iterator))
    {
        if (TQLocaleBreakIteratorSetText(t_iterator, t_string))
            t_boundary = forward ? TQLocaleBreakIteratorFollowing(t_iterator, uindex_t(std::clamp(index, 0, t_length)))
                                 : TQLocaleBreakIteratorPreceding(t_iterator, uindex_t(std::clamp(index, 0, t_length)));
        TQLocaleBreakIteratorRelease(t_iterator);
    }
    TQValueRelease(t_string);
    return t_boundary < 0 || t_boundary > t_length ? t_none : int32_t(t_boundary);
}

}  // namespace

int32_t TQParagraph::nextWord(int32_t index) const
{
    return WordBoundary(*this, index, true);
}

int32_t TQParagraph::previousWord(int32_t index) const
{
    return WordBoundary(*this, index, false);
}

uint8_t TQParagraph::getFirstStrongDirection(int32_t from) const
{
    TQStringRef t_string = nullptr;
    if (!copyText(t_string))
        return 0;
    uint8_t t_direction = TQBidiGetFirstStrongDirection(t_string, uindex_t(std::max(from, 0)));
    TQValueRelease(t_string);
    return t_direction;
}

// ---- visits ----

bool TQParagraph::visit(uint32_t options, uint32_t, TQObjectVisitor *visitor)
{
    auto t_runs = [&]() {
        if (m_blocks == nullptr)
            return true;
        TQTextBlock *t_block = m_blocks;
        do
        {
            TQTextBlock *t_next = t_block->nextBlock();
            if (!t_block->visit(visitor))
                return false;
            t_block = t_next;
        } while (t_block != m_blocks);
        return true;
    };
    if ((options & kTQVisitPostOrder) != 0)
    {
        (void)t_runs();
        return visitor->onParagraph(this);
    }
    if (!visitor->onParagraph(this))
        return false;
    return t_runs();
}

bool TQParagraphVisitRing(TQParagraph *ring, uint32_t options, uint32_t part, TQObjectVisitor *visitor)
{
    if (ring == nullptr)
        return true;
    TQParagraph *t_paragraph = ring;
    do
    {
        TQParagraph *t_next = t_paragraph->nextParagraph();
        if (!t_paragraph->visit(options, part, visitor))
            return false;
        t_paragraph = t_next;
    } while (t_paragraph != ring);
    return true;
}

// ---- run queries ----

bool TQParagraph::getLinkVisitedAt(int32_t index)
{
    TQTextBlock *t_block = getBlockAtIndex(index, false, false);
    return t_block != nullptr && t_block->getFlag(kTQTextBlockFlagLinkVisited);
}

TQNameRef TQParagraph::getLinkTextAt(int32_t index)
{
    TQTextBlock *t_block = getBlockAtIndex(index, false, false);
    return t_block != nullptr ? t_block->getLinkText() : nullptr;
}

TQNameRef TQParagraph::getImageSourceAt(int32_t index)
{
    TQTextBlock *t_block = getBlockAtIndex(index, false, false);
    return t_block != nullptr ? t_block->getImageSource() : nullptr;
}

TQStringRef TQParagraph::getMetadataAt(int32_t index)
{
    TQTextBlock *t_block = getBlockAtIndex(index, false, false);
    return t_block != nullptr ? t_block->getMetadata() : kTQEmptyString;
}

void TQParagraph::setVisited(int32_t from, int32_t to, bool on)
{
    TQTextBlock *t_block = getBlockAtIndex(from, false, false);
    if (t_block == nullptr)
        return;
    do
    {
        t_block->setFlag(kTQTextBlockFlagLinkVisited, on);
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks && t_block->getIndex() < to);
}

bool TQParagraph::getUniformFlag(uint32_t mask, int32_t from, int32_t to, bool &r_value)
{
    if (m_blocks == nullptr)
        resetBlocks();
    if (m_blocks == nullptr)
        return false;
    TQTextBlock *t_block = m_blocks;
    if (from == to)
    {
        // An empty range at a run's start belongs to the run before it.
        TQTextBlock *t_at = getBlockAtIndex(from, false, true);
        if (t_at->getIndex() == from && t_at != m_blocks)
            t_at = t_at->prevBlock();
        r_value = (t_at->getFlags() & mask) != 0;
        return true;
    }
    bool t_seen = false;
    do
    {
        if (t_block->getSize() != 0 && t_block->getIndex() < to && t_block->getEnd() > from)
        {
            bool t_value = (t_block->getFlags() & mask) != 0;
            if (t_seen && t_value != r_value)
                return false;
            r_value = t_value;
            t_seen = true;
        }
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    if (!t_seen)
        r_value = false;
    return true;
}

void TQParagraph::getFlaggedRanges(int32_t from, int32_t to, int32_t offset, uint32_t card_id,
                                   std::vector<TQFlaggedRange> &x_ranges)
{
    if (m_blocks == nullptr || m_text.empty())
        return;
    TQField *t_field = getField();
    bool t_open = false;
    int32_t t_start = 0, t_end = 0;
    auto t_flush = [&]() {
        if (!t_open)
            return;
        t_open = false;
        int32_t t_first = t_start + offset, t_last = t_end + offset;
        if (t_field != nullptr)
            t_field->indicesToCharRange(card_id, t_first, t_last);
        x_ranges.push_back({t_first + 1, t_last});
    };
    TQTextBlock *t_block = m_blocks;
    do
    {
        int32_t t_from = std::max(t_block->getIndex(), from), t_to = std::min(t_block->getEnd(), to);
        if (t_block->getFlag(kTQTextBlockFlagFlagged) && t_from < t_to)
        {
            if (t_open && t_from == t_end)
                t_end = t_to;
            else
            {
                t_flush();
                t_open = true;
                t_start = t_from;
                t_end = t_to;
            }
        }
        else if (t_block->getSize() != 0)
            t_flush();
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    t_flush();
}

TQTextBlock *TQParagraph::getLinkStart(TQTextBlock *block, int32_t &r_index)
{
    TQNameRef t_link = block->getLinkText();
    while (block != m_blocks)
    {
        TQTextBlock *t_previous = block->prevBlock();
        if (!IsLinkRun(*t_previous) || t_previous->getLinkText() != t_link)
            break;
        block = t_previous;
    }
    r_index = block->getIndex();
    return block;
}

TQTextBlock *TQParagraph::getLinkEnd(TQTextBlock *block, int32_t &r_index)
{
    TQNameRef t_link = block->getLinkText();
    while (block->nextBlock() != m_blocks)
    {
        TQTextBlock *t_next = block->nextBlock();
        if (!IsLinkRun(*t_next) || t_next->getLinkText() != t_link)
            break;
        block = t_next;
    }
    r_index = block->getEnd();
    return block;
}

bool TQParagraph::detachImage(TQObject *image, bool clear)
{
    if (m_blocks == nullptr)
        return false;
    bool t_found = false;
    TQTextBlock *t_block = m_blocks;
    do
    {
        if (t_block->forgetImage(image, clear))
            t_found = true;
        t_block = t_block->nextBlock();
    } while (t_block != m_blocks);
    if (t_found && clear)
        markChanged();
    return t_found;
}

// ---- ranges of other paragraphs ----

bool TQParagraph::replaceRange(int32_t from, int32_t to, TQParagraph *ring)
{
    deleteRange(from, to, kTQParagraphDeleteClean);
    TQParagraph *t_tail = nullptr;
    if (from < getLength())
    {
        t_tail = split(from);
        if (t_tail != nullptr)
        {
            TQParagraph *t_list = this;
            t_tail->removeFromList(t_list);
        }
    }
    if (ring == nullptr)
    {
        if (t_tail != nullptr)
            t_tail->spliceBefore(nextParagraph());
        return false;
    }
    if (t_tail != nullptr)
        ring->concatenate(t_tail);
    if (m_text.empty() && nextParagraph() == this)
    {
        delete this;
        return true;
    }
    ring->prevParagraph()->spliceBefore(nextParagraph());
    return false;
}

// ---- the keys' commands ----

int32_t TQParagraph::deleteByKey(uint32_t code, TQParagraph *&r_copy)
{
    r_copy = nullptr;
    int32_t t_caret = std::min<int32_t>(int32_t(m_focused_index), getLength());
    int32_t t_length = int32_t(m_text.size());
    bool t_backward = code == 1 || code == 2 || code == 3 || code == 6;
    if (t_backward && t_caret == 0)
        return -1;
    if ((code == 4 || code == 5 || code == 9) && t_caret == t_length)
        return 1;
    int32_t t_from = t_caret, t_to = t_caret;
    switch (code)
    {
    case 1:
        t_from = previousCharacter(t_caret);
        break;
    case 2:
    {
        // The previous character decomposed; only its last code point goes.
        int32_t t_start = previousCharacter(t_caret);
        std::u16string t_piece = m_text.substr(size_t(t_start), size_t(t_caret - t_start));
        TQStringRef t_string = nullptr, t_decomposed = nullptr;
        if (TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(t_piece.data()), uindex_t(t_piece.size()),
                                    t_string))
        {
            if (TQStringNormalizedCopyNFD(t_string, t_decomposed))
            {
                uindex_t t_count = TQStringGetLength(t_decomposed);
                std::u16string t_nfd(t_count, u'\0');
                if (t_count != 0)
                    TQStringGetChars(t_decomposed, TQRangeMake(0, t_count), reinterpret_cast<unichar_t *>(t_nfd.data()));
                TQValueRelease(t_decomposed);
                int32_t t_growth = int32_t(t_nfd.size()) - int32_t(t_piece.size());
                if (t_growth > 0)
                {
                    m_focused_index = uint32_t(t_start);
                    deleteRange(t_start, t_caret, kTQParagraphDeleteKeepStyle);
                    m_focused_index = uint32_t(t_start);
                    insertPlain(t_nfd.data(), int32_t(t_nfd.size()));
                    t_caret += t_growth;
                }
            }
            TQValueRelease(t_string);
        }
        t_to = t_caret;
        t_from = t_caret - 1;
        if (t_from > 0 && m_text[size_t(t_from)] >= 0xDC00 && m_text[size_t(t_from)] < 0xE000 &&
            m_text[size_t(t_from - 1)] >= 0xD800 && m_text[size_t(t_from - 1)] < 0xDC00)
            t_from--;
        break;
    }
    case 3:
        t_from = t_caret;
        while (t_from > 0 && isWhiteSpace(m_text[size_t(t_from - 1)]))
            t_from--;
        t_from = previousWord(t_from);
        break;
    case 4:
        t_to = nextCharacter(t_caret);
        break;
    case 5:
        t_to = nextCharacter(t_caret);
        while (t_to < t_length && isWhiteSpace(m_text[size_t(t_to)]))
            t_to++;
        t_to = nextWord(t_to);
        break;
    case 6:
    {
        t_from = 0;
        if (m_lines != nullptr && !m_needs_layout)
            for (const TQLine *t_line = m_lines;; t_line = t_line->nextLine())
            {
                int32_t t_start = 0, t_count = 0;
                t_line->getRange(t_start, t_count);
                if (t_start < t_caret)
                    t_from = t_start;
                if (t_line->nextLine() == m_lines)
                    break;
            }
        break;
    }
    case 9:
        t_to = t_length;
        break;
    default:
        return 0;
    }
    t_from = std::clamp(t_from, 0, t_length);
    t_to = std::clamp(t_to, t_from, t_length);
    if (t_from == t_to)
        return 0;
    r_copy = copyRange(t_from, t_to);
    m_focused_index = uint32_t(t_from);
    deleteRange(t_from, t_to, kTQParagraphDeleteClean);
    m_focused_index = uint32_t(t_from);
    return 0;
}

namespace
{

// The logical command a visual one becomes in a run of the level.
uint32_t Logical(uint32_t code, bool rtl)
{
    bool t_left = code == 23 || code == 25;
    bool t_word = code == 25 || code == 30;
    bool t_backward = t_left != rtl;
    return t_backward ? (t_word ? 26 : 24) : (t_word ? 31 : 29);
}

}  // namespace

uint32_t TQParagraph::moveFocusVisually(uint32_t code)
{
    int32_t t_caret = int32_t(m_focused_index);
    TQTextBlock *t_block = getBlockAtIndex(t_caret, false, true);
    if (t_block == nullptr)
        return moveFocus(Logical(code, false), true);
    bool t_rtl = (t_block->getLevel() & 1) != 0;
    bool t_left = code == 23 || code == 25;
    // Inside the run the direction decides alone.
    int32_t t_edge = t_left != t_rtl ? t_block->getIndex() : t_block->getEnd();
    if (t_edge != t_caret)
        return moveFocus(Logical(code, t_rtl), true);
    if ((code == 23 || code == 28) && !m_needs_layout && t_block->getSegment() != nullptr)
    {
        TQTextBlock *t_neighbour = t_left ? t_block->previousVisualRun() : t_block->nextVisualRun();
        if (t_neighbour != nullptr && t_neighbour->getParagraph() == this)
        {
            bool t_neighbour_rtl = (t_neighbour->getLevel() & 1) != 0;
            int32_t t_start = t_neighbour->getIndex(), t_end = t_neighbour->getEnd();
            bool t_after_start = t_left ? t_neighbour_rtl : !t_neighbour_rtl;
            int32_t t_index = t_after_start ? std::min(nextCharacter(t_start), t_end)
                                            : std::max(previousCharacter(t_end), t_start);
            m_focused_index = uint32_t(t_index);
            m_caret_affinity = t_left ? !t_neighbour_rtl : t_neighbour_rtl;
            return 0;
        }
    }
    return moveFocus(Logical(code, t_rtl), true);
}

uint32_t TQParagraph::moveFocus(uint32_t code, bool no_visual)
{
    bool t_visual_code = code == 23 || code == 25 || code == 28 || code == 30;
    TQField *t_field = getField();
    if (t_visual_code && !no_visual && (t_field == nullptr || t_field->isVisualCursorMovement()))
        return moveFocusVisually(code);
    int32_t t_length = getLength();
    int32_t t_caret = std::min<int32_t>(int32_t(m_focused_index), t_length);
    auto t_skip_back = [&](int32_t i) {
        while (i > 0 && isWhiteSpace(m_text[size_t(i - 1)]))
            i--;
        return i;
    };
    switch (code)
    {
    case 23:
    case 24:
        if (t_caret == 0)
            return 24;
        m_focused_index = uint32_t(previousCharacter(t_caret));
        m_caret_affinity = false;
        return 0;
    case 25:
    case 26:
        if (t_caret == 0)
            return 24;
        m_focused_index = uint32_t(previousWord(t_skip_back(t_caret)));
        return 0;
    case 27:
        if (t_caret == 0)
            return 27;
        m_focused_index = 0;
        return 0;
    case 28:
    case 29:
        if (t_caret == t_length)
            return 29;
        m_focused_index = uint32_t(nextCharacter(t_caret));
        m_caret_affinity = true;
        return 0;
    case 30:
    case 31:
    {
        if (t_caret == t_length)
            return 29;
        int32_t i = nextCharacter(t_caret);
        while (i < t_length && isWhiteSpace(m_text[size_t(i)]))
            i++;
        m_focused_index = uint32_t(i < t_length ? nextWord(i) : t_length);
        return 0;
    }
    case 32:
        if (t_caret == t_length)
            return 32;
        m_focused_index = uint32_t(t_length);
        return 0;
    case 40:
    {
        // Back over the space and end of the sentence before, then to the
        // sentence's first character.
        int32_t i = t_skip_back(t_caret);
        while (i > 0 && IsSentenceEnd(m_text[size_t(i - 1)]))
            i = t_skip_back(i - 1);
        while (i > 0 && !IsSentenceEnd(m_text[size_t(i - 1)]))
            i--;
        while (i < t_caret && isWhiteSpace(m_text[size_t(i)]))
            i++;
        if (i == t_caret)
            return 40;
        m_focused_index = uint32_t(i);
        return 0;
    }
    case 41:
        m_focused_index = 0;
        return 0;
    case 44:
    {
        int32_t i = t_caret;
        while (i < t_length && !IsSentenceEnd(m_text[size_t(i)]))
            i++;
        while (i < t_length && IsSentenceEnd(m_text[size_t(i)]))
            i++;
        while (i < t_length && isWhiteSpace(m_text[size_t(i)]))
            i++;
        if (i == t_caret)
            return 44;
        m_focused_index = uint32_t(i);
        return 0;
    }
    case 45:
        m_focused_index = uint32_t(t_length);
        return 0;
    default:
        return 0;
    }
}
