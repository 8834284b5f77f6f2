// "find" and "mark cards by finding": the stack walks its cards, each card
// its searchable fields, each field its text (field-find.cpp).
#include "engine/objects/card/card.h"
#include "engine/objects/field/field.h"
#include "engine/objects/group/group.h"
#include "engine/objects/stack/stack.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"
#include "foundation/unicode.h"

#include <algorithm>
#include <vector>

namespace
{

// The card's fields in order, those under a group with dontSearch left out.
class SearchableFields : public TQObjectVisitor
{
public:
    explicit SearchableFields(TQObject *card) : m_card(card) {}
    bool onField(TQObject *object) override
    {
        // Owners are followed from the field up to the card, so a flagged group at any depth
        // leaves the field out, not only the nearest one. Skipped and kept fields both return
        // true.
        for (TQObject *t_owner = object->getOwner(); t_owner != nullptr && t_owner != m_card;
             t_owner = t_owner->getOwner())
            if (t_owner->getType() == kTQObjectTypeGroup && (t_owner->getFlags() & kTQGroupFlagDontSearch) != 0)
                return true;
        fields.push_back(static_cast<TQField *>(object));
        return true;
    }

    std::vector<TQField *> fields;

private:
    TQObject *m_card;
};

// Normal, words and characters look for each word apart; the others for the
// whole text.
std::vector<TQStringRef> WordsOf(uint32_t mode, TQStringRef text)
{
    // Each entry carries its own reference, whether copied out as a word or retained as the whole
    // text, so ReleaseWords can treat them alike.
    std::vector<TQStringRef> t_words;
    uindex_t t_length = TQStringGetLength(text);
    if (mode != kTQFindModeNormal && mode != kTQFindModeWords && mode != kTQFindModeCharacters)
    {
        t_words.push_back(static_cast<TQStringRef>(TQValueRetain(text)));
        return t_words;
    }
    uindex_t t_from = 0;
    while (t_from < t_length)
    {
        // For " red  car " this yields "red" and "car". Trailing whitespace leaves t_to equal to
        // t_from, and such an empty range is not added.
        while (t_from < t_length && TQUnicodeIsWhitespace(TQStringGetCharAtIndex(text, t_from)))
            t_from++;
        uindex_t t_to = t_from;
        while (t_to < t_length && !TQUnicodeIsWhitespace(TQStringGetCharAtIndex(text, t_to)))
            t_to++;
        TQStringRef t_word = nullptr;
        if (t_to > t_from && TQStringCopySubstring(text, TQRangeMake(t_from, t_to - t_from), t_word))
            t_words.push_back(t_word);
        t_from = t_to;
    }
    // Empty or all-whitespace text still gives one entry, the text itself, so the list holds at
    // least one element and words[0] can be read.
    if (t_words.empty())
        t_words.push_back(static_cast<TQStringRef>(TQValueRetain(text)));
    return t_words;
}

void ReleaseWords(std::vector<TQStringRef> &x_words)
{
    for (TQStringRef t_word : x_words)
        TQValueRelease(t_word);
    x_words.clear();
}

// A find of the same text in the same mode goes on after the last hit;
// any other starts afresh.
TQStringRef s_last_text = nullptr;
uint32_t s_last_mode = kTQFindModeNone;

// Besides answering, this records the text and mode as the ones to compare with next time. The
// comparison is exact, so a change of case alone counts as a new search.
bool IsNewSearch(uint32_t mode, TQStringRef text)
{
    bool t_same = s_last_text != nullptr && s_last_mode == mode &&
                  TQStringIsEqualTo(s_last_text, text, kTQStringCompareExact);
    if (!t_same)
    {
        if (s_last_text != nullptr)
            TQValueRelease(s_last_text);
        // The text is kept beyond this call, hence the extra reference; it is released when a
        // different search replaces it.
        s_last_text = static_cast<TQStringRef>(TQValueRetain(text));
        s_last_mode = mode;
    }
    return !t_same;
}

void ClearFound()
{
    TQField *t_found = TQFieldGetFound();
    if (t_found != nullptr)
        t_found->clearFoundText();
}

}  // namespace

// The first word decides which field is the hit, and every further word only has to occur
// somewhere among the same fields.
bool TQCard::findText(TQExecContext &ctxt, bool continue_search, uint32_t mode, TQStringRef *words, uint32_t count,
                      TQObject *field)
{
    if (getDontSearch() || count == 0)
        return false;
    SearchableFields t_visitor(this);
    (void)visit(0, getId(), &t_visitor);
    std::vector<TQField *> &t_fields = t_visitor.fields;
    if (field != nullptr)
    {
        // A given field narrows the list to itself. If it is not among this card's searchable
        // fields, the list becomes empty and the card fails.
        bool t_here = std::find(t_fields.begin(), t_fields.end(), field) != t_fields.end();
        t_fields.assign(t_here ? 1 : 0, static_cast<TQField *>(field));
    }
    size_t t_first = 0;
    TQField *t_found = TQFieldGetFound();
    // The search resumes in the field of the last hit, not in the one after it. With five fields
    // and the hit at index 2, indexes 2, 3 and 4 are tried for the first word.
    if (continue_search && t_found != nullptr)
    {
        auto t_at = std::find(t_fields.begin(), t_fields.end(), t_found);
        if (t_at != t_fields.end())
            t_first = size_t(t_at - t_fields.begin());
    }
    for (size_t i = t_first; i < t_fields.size(); i++)
    {
        if (!t_fields[i]->findString(ctxt, mode, getId(), words[0], true))
            continue;
        // The further words anywhere on the card.
        for (uint32_t w = 1; w < count; w++)
        {
            bool t_any = false;
            for (TQField *t_field : t_fields)
                if ((t_any = t_field->findString(ctxt, mode, getId(), words[w], false)))
                    break;
            // One missing word fails the whole card. Trying later fields for the first word could
            // not help, since this check covers the same fields whichever one matched.
            if (!t_any)
                return false;
        }
        return true;
    }
    return false;
}

void TQStack::findText(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field)
{
    if (m_cards == nullptr || m_current_card == nullptr)
    {
        TQResultSetCString(ctxt, "not found");
        return;
    }
    // A hit left from another search would otherwise set the field where this one begins.
    if (IsNewSearch(mode, text))
        ClearFound();
    std::vector<TQStringRef> t_words = WordsOf(mode, text);
    TQObject *t_start = m_current_card;
    TQObject *t_card = t_start;
    bool t_found = false;
    // The card list is circular. The current card is searched first and the walk ends on coming
    // back to it, so a stack of one card is searched once.
    do
    {
        if (static_cast<TQCard *>(t_card)->findText(ctxt, true, mode, t_words.data(), uint32_t(t_words.size()),
                                                    field))
        {
            t_found = true;
            break;
        }
        // The old hit only matters on the card where it was made; it is dropped before moving on
        // so the next card begins at its first field.
        ClearFound();
        t_card = static_cast<TQObject *>(t_card->next());
    } while (t_card != t_start);
    ReleaseWords(t_words);
    if (!t_found)
    {
        TQResultSetCString(ctxt, "not found");
        return;
    }
    // A hit on the current card needs no card change. The result of going to the card is ignored,
    // and the find still reports success.
    if (t_card != m_current_card)
        (void)gotoCardIfAllowed(t_card, true, false);
    TQField *t_field = TQFieldGetFound();
    if (t_field != nullptr && getOpenCount() != 0)
        t_field->showFoundText();
    TQResultSetEmpty(ctxt);
}

void TQStack::markCardsByFinding(TQExecContext &ctxt, uint32_t mode, TQStringRef text, TQObject *field, bool mark)
{
    if (m_cards == nullptr)
        return;
    std::vector<TQStringRef> t_words = WordsOf(mode, text);
    TQObject *t_card = m_cards;
    // One lap over all cards from the first, without changing the current card. Cards that don't
    // match keep whatever mark they had.
    do
    {
        ClearFound();
        if (static_cast<TQCard *>(t_card)->findText(ctxt, false, mode, t_words.data(), uint32_t(t_words.size()),
                                                    field))
            static_cast<TQCard *>(t_card)->setMark(mark);
        t_card = static_cast<TQObject *>(t_card->next());
    } while (t_card != m_cards);
    // The last card's hit is removed too, so marking leaves no text shown as found.
    ClearFound();
    ReleaseWords(t_words);
}
