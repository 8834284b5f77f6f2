// The button: its construction, copies, lookups as a menu, theme class and
// record.
#include "engine/objects/button/button.h"

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/field/field.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/object/object-record.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/font.h"
#include "engine/runtime/file-handle.h"
#include "engine/runtime/file-handles.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/stackfile-stream.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <iterator>
#include <new>

TQButton *g_template_button = nullptr;

namespace
{

// Extended block: the tag flag that says iconGravity follows.
constexpr uint32_t kBlockIconGravity = 0x1;
// The icons the record holds, in its order; hoverIcon goes in the extended block.
const TQButtonIconSlot kStoredIconSlots[5] = {kTQButtonIconArmed, kTQButtonIconDisabled, kTQButtonIconHilited,
                                              kTQButtonIconIcon, kTQButtonIconVisited};
// Font bit: the object's own text is Unicode.
constexpr uint8_t kFontUnicodeText = 0x40;

// What an option menu adds for its arrow: the arrow and half of it.
constexpr int32_t kOptionArrowWidth = 12;

// Whether the card of that id (in the stack) still holds the object.
bool CardHolds(TQStack *stack, uint32_t card_id, TQObject *holder)
{
    TQObject *t_card = stack != nullptr ? stack->findCardById(card_id) : nullptr;
    return t_card != nullptr && t_card->getType() == kTQObjectTypeCard &&
           static_cast<TQCard *>(t_card)->hasControlId(holder->getId());
}

void Replace(TQStringRef &x_field, TQStringRef value)
{
    TQStringRef t_old = x_field;
    x_field = TQValueRetain(value != nullptr ? value : kTQEmptyString);
    TQValueRelease(t_old);
}

// Records store the menu modes above this one a step lower.
constexpr uint8_t kLastMenuModeStoredAsIs = 5;

uint8_t StoredMenuMode(uint8_t mode)
{
    return mode > kLastMenuModeStoredAsIs ? uint8_t(mode - 1) : mode;
}

uint8_t MenuModeFromStored(uint8_t code)
{
    return code > kLastMenuModeStoredAsIs ? uint8_t(code + 1) : code;
}

}  // namespace

// ---- accelerator keys in records ----

uint16_t TQButtonAcceleratorKeyFromStored(uint16_t stored)
{
    if (stored >= 256)
        return stored;
    return uint8_t(kTQLegacyCharsetTable[stored]);
}

// Reading translates codes below 256, so writing must give the code that
// reads back as the key; a key no code reads as is written unchanged.
uint16_t TQButtonAcceleratorKeyToStored(uint16_t key)
{
    if (key >= 256)
        return key;
    for (uint16_t t_code = 0; t_code < 256; t_code++)
        if (uint8_t(kTQLegacyCharsetTable[t_code]) == key)
            return t_code;
    return key;
}

// ---- life ----

TQButton::TQButton()
    : m_label(TQValueRetain(kTQEmptyString)),
      m_menu_name(TQValueRetain(kTQEmptyName)),
      m_menu_text(TQValueRetain(kTQEmptyString)),
      m_accelerator_text(TQValueRetain(kTQEmptyString))
{
    // The margins are the default ones until one is changed.
    setFlag(true, kTQButtonInitialFlags | kTQButtonFlagDefaultMargins);
}

TQButton::TQButton(const TQButton &source)
    : TQControl(source),
      m_label(TQValueRetain(source.m_label)),
      m_menu_name(TQValueRetain(source.m_menu_name)),
      m_menu_text(TQValueRetain(source.m_menu_text)),
      m_accelerator_text(TQValueRetain(source.m_accelerator_text)),
      m_menu_history(source.m_menu_history),
      m_menu_lines(source.m_menu_lines),
      m_accelerator_key(source.m_accelerator_key),
      m_label_width(source.m_label_width),
      m_family(source.m_family),
      m_menu_mouse_button(source.m_menu_mouse_button),
      m_menu_mode(source.m_menu_mode),
      m_accelerator_modifiers(source.m_accelerator_modifiers),
      m_mnemonic(source.m_mnemonic),
      m_item_kind(source.m_item_kind),
      m_icon_bits(source.m_icon_bits)
{
    if (source.m_icons != nullptr && makeIconRecord())
        for (uint32_t i = 0; i < kTQButtonIconSlotCount; i++)
            m_icons[i] = source.m_icons[i];
    m_card_hilites = TQCardDataCopyRing(source.m_card_hilites);
}

TQButton::~TQButton()
{
    while (getOpenCount() != 0)
        close();
    forgetKeys(true);
    freeMenu(true);
    if (m_menu_stack != nullptr)
        m_menu_stack->release();
    if (m_lent_saved_stack != nullptr)
        m_lent_saved_stack->release();
    freeIconRecord();
    TQCardDataFreeRing(m_card_hilites);
    TQValueRelease(m_label);
    TQValueRelease(m_menu_name);
    TQValueRelease(m_menu_text);
    TQValueRelease(m_accelerator_text);
}

TQControl *TQButton::clone(bool place, uint32_t creation_code, bool hidden)
{
    TQButton *t_copy = new (std::nothrow) TQButton(*this);
    if (t_copy == nullptr)
        return nullptr;
    if (place)
        t_copy->placeNew(creation_code, hidden);
    return t_copy;
}

void TQButton::open()
{
    TQControl::open();
    if (getOpenCount() == 1)
        refreshHiliteState();
    if (getOpenCount() == 1)
    {
        // The card makes its designated default the current one once all
        // its controls are open.
        TQCard *t_card = (getFlags() & kTQButtonFlagDefault) != 0 ? getDefaultButtonCard() : nullptr;
        if (t_card != nullptr)
        {
            t_card->setDesignatedDefaultButton(this);
            t_card->setCurrentDefaultButton(this);
            setState(true, kTQButtonStateDrawnAsDefault);
        }
        registerAccelerator();
        registerMnemonic();
        // A pulldown's items answer their accelerators while it is closed.
        if (m_menu_mode == kTQMenuModePulldown && isMenuKind())
            (void)prepareMenu(true);
        if (m_menu_mode == kTQMenuModeCombobox && isMenuKind())
            (void)createEntryField();
    }
}

void TQButton::close()
{
    if (getOpenCount() == 1)
    {
        setState(false, kTQButtonStateDrawnAsDefault);
        if (TQCard *t_card = getDefaultButtonCard())
            t_card->forgetDefaultButton(this);
    }
    bool t_last = getOpenCount() == 1;
    if (t_last)
        forgetKeys(true);
    TQControl::close();
    // A cascade item's submenu is its menu button's, made once for all
    // levels: it goes when the menu button's goes.
    bool t_cascade_item = m_menu_mode == kTQMenuModeCascade && TQStringIsEmpty(m_menu_text) &&
                          TQNameIsEmpty(m_menu_name);
    if (t_last && !t_cascade_item)
        freeMenu(true);
    if (t_last)
        destroyEntryField();
}

TQCard *TQButton::getDefaultButtonCard()
{
    if (TQCard *t_card = getOwnerCard())
        return t_card;
    TQObject *t_current = getStackCurrentCard();
    return t_current != nullptr && t_current->getType() == kTQObjectTypeCard ? static_cast<TQCard *>(t_current)
                                                                             : nullptr;
}

// ---- finding and counting: a pulldown also answers as a menu ----

TQControl *TQButton::findByOrdinal(int32_t type, uint32_t &x_remaining)
{
    if (type == kTQObjectTypeMenu && isMenuKind() && m_menu_mode == kTQMenuModePulldown)
    {
        if (x_remaining == 0)
            return this;
        x_remaining--;
        return nullptr;
    }
    return TQControl::findByOrdinal(type, x_remaining);
}

TQControl *TQButton::findByName(int32_t type, TQStringRef name)
{
    if (type == kTQObjectTypeMenu && isMenuKind() && m_menu_mode == kTQMenuModePulldown)
        return TQObjectNameMatches(name, uint32_t(kTQObjectTypeButton), getName()) ? this : nullptr;
    return TQControl::findByName(type, name);
}

bool TQButton::countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count)
{
    if (type == kTQObjectTypeMenu && isMenuKind() && m_menu_mode == kTQMenuModePulldown)
    {
        x_count++;
        return stop_at == this;
    }
    return TQControl::countObjects(type, stop_at, x_count);
}

uint32_t TQButton::getThemeClass() const
{
    uint32_t t_own = TQObject::getThemeClass();
    if (t_own != 0)
        return t_own;
    uint32_t t_kind = getFlags() & kTQButtonKindMask;
    if (t_kind != kTQButtonKindMenu && m_item_kind == 0)
        return t_kind == kTQButtonKindCheckbox ? 2 : t_kind == kTQButtonKindRadio ? 3 : 1;
    static const uint8_t s_by_mode[12] = {9, 5, 9, 9, 9, 9, 12, 14, 11, 9, 13, 9};
    return m_menu_mode < std::size(s_by_mode) ? s_by_mode[m_menu_mode] : 9;
}

// ---- fields ----

TQStringRef TQButton::copyLabel() const
{
    TQStringRef t_typed = nullptr;
    if (m_entry_field != nullptr && m_entry_field->copyText(0, t_typed))
        return t_typed;
    if ((getFlags() & kTQButtonFlagHasLabel) != 0)
        return TQValueRetain(m_label);
    return TQValueRetain(TQNameGetString(getName()));
}

void TQButton::setLabel(TQStringRef label)
{
    takeLabelFromEntryField();
    if (TQStringIsEqualTo(label, m_label, kTQStringCompareExact))
        return;
    unregisterMnemonic();
    Replace(m_label, label);
    setFlag(!TQStringIsEmpty(m_label), kTQButtonFlagHasLabel);
    if (m_entry_field != nullptr)
        (void)m_entry_field->setPlainText(0, m_label);
    registerMnemonic();
    redrawIfOpenControl();
}

void TQButton::setNameProperty(TQExecContext &ctxt, const TQStringRef &name)
{
    TQControl::setNameProperty(ctxt, name);
    if (ctxt.status != kTQExecStatusNormal)
        return;
    unregisterMnemonic();
    registerMnemonic();
}

void TQButton::setMenuText(TQStringRef text)
{
    if (TQStringIsEqualTo(text, m_menu_text, kTQStringCompareExact))
    {
        if (updateOptionLabel())
            redrawIfOpenControl();
        return;
    }
    freeMenu(false);
    Replace(m_menu_text, text);
    setFlag(!TQStringIsEmpty(m_menu_text), kTQButtonFlagHasMenuText);
    m_menu_history = 1;
    (void)updateOptionLabel();
    if (getOpenCount() != 0 && m_menu_mode == kTQMenuModePulldown && isMenuKind())
        (void)prepareMenu(true);
    redrawIfOpenControl();
}

void TQButton::setMenuName(TQNameRef name)
{
    freeMenu(false);
    TQNameRef t_old = m_menu_name;
    m_menu_name = TQValueRetain(name != nullptr ? name : kTQEmptyName);
    TQValueRelease(t_old);
    // The named stack becomes the menu at once, so that its items'
    // accelerators answer before the first press.
    if (getOpenCount() != 0 && !TQNameIsEmpty(m_menu_name))
        (void)prepareMenu(true);
}

void TQButton::setAcceleratorText(TQStringRef text)
{
    if (TQStringIsEqualTo(text, m_accelerator_text, kTQStringCompareExact))
        return;
    Replace(m_accelerator_text, text);
    redrawIfOpenControl();
}

int32_t TQButton::getStyle()
{
    uint32_t t_flags = getFlags();
    switch (t_flags & kTQButtonKindMask)
    {
    case kTQButtonKindStandard:
        if ((t_flags & kTQObjectFlagOpaque) == 0)
            return kTQButtonStyleTransparent;
        if ((t_flags & kTQObjectFlagShadow) != 0)
            return kTQButtonStyleShadow;
        if ((t_flags & kTQObjectFlagShowBorder) != 0)
            return kTQButtonStyleStandard;
        return kTQButtonStyleOpaque;
    case kTQButtonKindMenu:
    {
        TQStack *t_stack = getStackObject();
        return t_stack != nullptr && t_stack->getLegacyAddressing() ? kTQButtonStylePopup : kTQButtonStyleMenu;
    }
    default:
        return int32_t(t_flags & kTQButtonKindMask);
    }
}

void TQButton::setStyle(int32_t style)
{
    uint32_t t_bits;
    switch (style)
    {
    case kTQButtonStyleRoundrect:
        t_bits = 0x40000261;
        break;
    case kTQButtonStyleCheckbox:
        t_bits = 0x3;
        break;
    case kTQButtonStyleRadio:
        t_bits = 0x4;
        break;
    case kTQButtonStyleMenu:
    case kTQButtonStylePopup:
        t_bits = 0x20000265;
        break;
    case kTQButtonStyleOval:
        t_bits = 0x40000006;
        break;
    case kTQButtonStyleRectangle:
        t_bits = 0xE0000267;
        break;
    case kTQButtonStyleTransparent:
        t_bits = 0x200;
        break;
    case kTQButtonStyleShadow:
        t_bits = 0xE00002E0;
        break;
    case kTQButtonStyleOpaque:
        t_bits = 0x60000240;
        break;
    default:
        t_bits = 0xE0000260;
        break;
    }
    destroyEntryField();
    setFlag(false, kTQButtonStyleMask);
    setFlag(true, t_bits);
    if (isMenuKind() && m_menu_mode == kTQMenuModeCombobox && getOpenCount() != 0)
        (void)createEntryField();
    if (style == kTQButtonStyleRadio)
        setFlag(false, kTQButtonFlagSharedHilite);
    layerResetAttributes();
    redrawIfOpenControl();
}

void TQButton::setMenuMode(uint8_t mode)
{
    if (m_entry_field != nullptr)
        destroyEntryField();
    if (mode != m_menu_mode)
        freeMenu(false);
    m_menu_mode = mode;
    if (mode == kTQMenuModeCombobox && isMenuKind() && getOpenCount() != 0)
        (void)createEntryField();
    redrawIfOpenControl();
}

void TQButton::setMenuHistory(uint16_t item)
{
    m_menu_history = item;
    redrawIfOpenControl();
}

// ---- menus ----

namespace
{

// Walks the menu lines up to the chosen one, keeping for each depth the text
// of the latest line: the chosen line's cascade path.
class PathFinder : public TQMenuItemCallback
{
public:
    explicit PathFinder(uint32_t target) : m_target(target) {}
    ~PathFinder() override
    {
        for (TQStringRef t_text : m_texts)
            if (t_text != nullptr)
                TQValueRelease(t_text);
    }

    uint32_t addItem(TQMenuItemDescriptor &item) override
    {
        if (m_count >= m_target)
            return 0;
        m_count++;
        uint32_t t_depth = item.depth < 0 ? 0 : uint32_t(item.depth);
        // Deeper than the deepest menu a menu text can build: kept at its end.
        if (t_depth >= kDepthLimit)
            t_depth = kDepthLimit - 1;
        for (uint32_t i = t_depth; i < kDepthLimit && m_texts[i] != nullptr; i++)
        {
            TQValueRelease(m_texts[i]);
            m_texts[i] = nullptr;
        }
        m_depth = t_depth;
        m_texts[t_depth] = TQValueRetain(item.tag);
        return 0;
    }

    uint32_t getCount() const { return m_count; }
    // The kept texts down to the chosen line's depth, joined with "|".
    bool copyPath(TQStringRef &r_path) const
    {
        TQStringRef t_path;
        if (!TQStringCreateMutable(0, t_path))
            return false;
        bool t_ok = true;
        bool t_first = true;
        for (uint32_t i = 0; t_ok && m_count != 0 && i <= m_depth; i++)
        {
            if (m_texts[i] == nullptr)
                continue;
            if (!t_first)
                t_ok = TQStringAppendChar(t_path, '|');
            t_ok = t_ok && TQStringAppend(t_path, m_texts[i]);
            t_first = false;
        }
        if (t_ok && TQStringCopyAndRelease(t_path, r_path))
            return true;
        if (!t_ok)
            TQValueRelease(t_path);
        return false;
    }

private:
    static constexpr uint32_t kDepthLimit = 30;
    uint32_t m_target;
    uint32_t m_count = 0;
    uint32_t m_depth = 0;
    TQStringRef m_texts[kDepthLimit] = {};
};

}  // namespace

uint32_t TQButton::countMenuLines() const
{
    uindex_t t_length = TQStringGetLength(m_menu_text);
    if (t_length == 0)
        return 0;
    uint32_t t_lines = TQStringCountChar(m_menu_text, TQRange{0, t_length}, '\n', kTQStringCompareExact);
    if (TQStringGetCharAtIndex(m_menu_text, t_length - 1) != '\n')
        t_lines++;
    return t_lines;
}

TQStringRef TQButton::copyMenuLine(uint32_t n) const
{
    uindex_t t_length = TQStringGetLength(m_menu_text);
    uindex_t t_start = 0;
    for (uint32_t t_line = 1; t_line < n && t_start < t_length; t_line++)
    {
        uindex_t t_end;
        if (!TQStringFirstIndexOfChar(m_menu_text, '\n', t_start, kTQStringCompareExact, t_end))
            t_start = t_length;
        else
            t_start = t_end + 1;
    }
    uindex_t t_end;
    if (n == 0 || t_start >= t_length)
        return TQValueRetain(kTQEmptyString);
    if (!TQStringFirstIndexOfChar(m_menu_text, '\n', t_start, kTQStringCompareExact, t_end))
        t_end = t_length;
    TQStringRef t_line = nullptr;
    if (!TQStringCopySubstring(m_menu_text, TQRange{t_start, t_end - t_start}, t_line))
        return TQValueRetain(kTQEmptyString);
    return t_line;
}

void TQButton::sendMenuPick(TQStringRef text, TQStringRef previous)
{
    if (previous == nullptr || TQStringIsEmpty(previous))
        (void)TQObjectSendMessageWithString(this, kTQMenuPickName, text);
    else
        (void)TQObjectSendMessageWithTwoStrings(this, kTQMenuPickName, text, previous);
}

bool TQButton::updateOptionLabel()
{
    if (m_menu_mode != kTQMenuModeOption && m_menu_mode != kTQMenuModeCombobox)
        return false;
    if (TQStringIsEmpty(m_menu_text))
    {
        if (TQStringIsEmpty(m_label))
            return false;
        Replace(m_label, kTQEmptyString);
        setFlag(false, kTQButtonFlagHasLabel);
        if (m_entry_field != nullptr)
            (void)m_entry_field->setPlainText(0, kTQEmptyString);
        return true;
    }
    TQStringRef t_line = copyMenuLine(m_menu_history);
    if (TQStringIsEmpty(t_line))
        m_menu_history = 1;
    setFlag(true, kTQButtonFlagHasLabel);
    if (m_entry_field != nullptr)
        (void)m_entry_field->setPlainText(0, t_line);
    bool t_changed = !TQStringIsEqualTo(t_line, m_label, kTQStringCompareExact);
    if (t_changed)
        Replace(m_label, t_line);
    TQValueRelease(t_line);
    return t_changed;
}

void TQButton::pickMenuItem(uint16_t item)
{
    if (TQStringIsEmpty(m_menu_text))
        return;
    if (m_menu_mode == kTQMenuModePulldown || m_menu_mode == kTQMenuModePopup || m_menu_mode == kTQMenuModeCascade)
    {
        PathFinder t_finder(item);
        TQStringRef t_path = nullptr;
        if (!TQParseMenuText(m_menu_text, t_finder, m_menu_mode) || !t_finder.copyPath(t_path))
            return;
        m_menu_history = uint16_t(t_finder.getCount());
        // Reported also when the item was already the chosen one.
        sendMenuPick(t_path, nullptr);
        TQValueRelease(t_path);
        redrawIfOpenControl();
        return;
    }
    uint32_t t_lines = countMenuLines();
    uint16_t t_item = item < 1 ? 1 : item > t_lines ? uint16_t(t_lines) : item;
    uint16_t t_previous = m_menu_history;
    m_menu_history = t_item;
    bool t_changed = t_item != t_previous;
    if (TQNameIsEmpty(m_menu_name) && t_changed && t_lines != 0 && (getState() & kTQControlStatePressed) == 0)
    {
        TQStringRef t_new = copyMenuLine(t_item);
        TQStringRef t_old = copyMenuLine(t_previous);
        sendMenuPick(t_new, t_old);
        TQValueRelease(t_new);
        TQValueRelease(t_old);
    }
    (void)updateOptionLabel();
    if (t_changed)
        redrawIfOpenControl();
}

void TQButton::setMenuLines(const uint16_t *lines)
{
    // A list menu is as tall as its lines.
    freeMenu(false);
    m_menu_lines = lines != nullptr ? *lines : 5;
    setFlag(lines != nullptr, kTQButtonFlagHasMenuLines);
}

void TQButton::setLabelWidth(uint16_t width)
{
    m_label_width = width;
    setFlag(width != 0, kTQButtonFlagHasLabelWidth);
    redrawIfOpenControl();
}

bool TQButton::makeIconRecord()
{
    if (m_icons != nullptr)
        return true;
    m_icons = new (std::nothrow) uint32_t[kTQButtonIconSlotCount]();
    return m_icons != nullptr;
}

void TQButton::freeIconRecord()
{
    delete[] m_icons;
    m_icons = nullptr;
}

void TQButton::setIconId(TQButtonIconSlot slot, uint32_t id)
{
    if (!makeIconRecord())
        return;
    m_icons[slot] = id;
    bool t_any = false;
    for (uint32_t i = 0; i < kTQButtonIconSlotCount; i++)
        t_any = t_any || m_icons[i] != 0;
    if (!t_any)
        freeIconRecord();
    setFlag(t_any, kTQButtonFlagShowIcon | kTQButtonFlagHasIcons);
    layerResetAttributes();
    redrawIfOpenControl();
}

void TQButton::setMenuItemLook()
{
    setFlag(false, 0xFFFFFFFF);
    setFlag(true, kTQButtonMenuItemFlags);
}

// ---- per-card hilites ----

uint32_t TQButton::currentCardId()
{
    TQObject *t_card = getStackCurrentCard();
    return t_card != nullptr ? t_card->getId() : 0;
}

TQCardData *TQButton::findCardRecord(uint32_t id, bool create)
{
    TQ_FOR_EACH_CARD_DATA(m_card_hilites, t_record)
        if (t_record->getId() == id)
            return t_record;
    if (!create)
        return nullptr;
    TQCardData *t_record = new (std::nothrow) TQCardData(id);
    if (t_record != nullptr)
        t_record->appendToList(m_card_hilites);
    return t_record;
}

uint8_t TQButton::getCardHilite(uint32_t card_id)
{
    uint32_t t_id = (getFlags() & kTQButtonFlagSharedHilite) != 0 ? 0 : card_id != 0 ? card_id : currentCardId();
    TQCardData *t_record = findCardRecord(t_id, true);
    if (t_record == nullptr)
        return 0;
    t_record->moveToHead(m_card_hilites);
    return t_record->getHilite() ? 1 : 0;
}

bool TQButton::setCardHilite(uint32_t card_id, uint8_t value)
{
    bool t_shared = (getFlags() & kTQButtonFlagSharedHilite) != 0;
    uint32_t t_current = currentCardId();
    uint32_t t_id = t_shared ? 0 : card_id != 0 ? card_id : t_current;
    bool t_applies = t_shared || t_id == t_current;
    TQCardData *t_record = findCardRecord(t_id, true);
    if (t_record != nullptr)
        t_record->setHilite(value != 0);
    if (!t_applies || getOpenCount() == 0)
        return false;
    uint32_t t_before = getState();
    setState(value == 1, kTQButtonStateHilited);
    setState(value == kTQHiliteMixed, kTQButtonStateMixed);
    return getState() != t_before;
}

void TQButton::refreshHiliteState()
{
    uint8_t t_hilite = getCardHilite(0);
    setState(t_hilite != 0, kTQButtonStateHilited);
    setState(false, kTQButtonStateMixed);
}

void TQButton::unhiliteFamily()
{
    if (m_family == 0)
        return;
    TQCard *t_card = static_cast<TQCard *>(getStackCurrentCard());
    if (t_card == nullptr)
        return;
    bool t_in_group = getOwner() != nullptr && getOwner()->getType() == kTQObjectTypeGroup;
    int32_t t_filter = t_in_group ? kTQCardFilterBackground : kTQCardFilterCard;
    uint32_t t_count = 0;
    (void)t_card->countChildren(kTQObjectTypeButton, t_filter, nullptr, t_count, false);
    for (uint32_t n = t_count; n > 0; n--)
    {
        TQControl *t_control = t_card->getChildByOrdinal(n, kTQObjectTypeButton, t_filter);
        if (t_control == nullptr || t_control == this || t_control->getType() != kTQObjectTypeButton ||
            t_control->getOwner() != getOwner())
            continue;
        TQButton *t_other = static_cast<TQButton *>(t_control);
        if (t_other->m_family == m_family && t_other->setCardHilite(0, 0))
            t_other->redrawIfOpenControl();
    }
}

TQCardData *TQButton::getCardData(uint32_t card_id, bool keep)
{
    uint32_t t_id = (getFlags() & kTQButtonFlagSharedHilite) != 0 ? 0 : card_id;
    TQCardData *t_record = findCardRecord(t_id, false);
    if (t_record == nullptr)
        return new (std::nothrow) TQCardData(t_id);
    if (t_id != 0 && !keep)
    {
        t_record->removeFromList(m_card_hilites);
        return t_record;
    }
    return new (std::nothrow) TQCardData(*t_record);
}

void TQButton::setCardData(TQCardData *&x_records, uint32_t card_id)
{
    if (x_records == nullptr)
        return;
    uint32_t t_id = (getFlags() & kTQButtonFlagSharedHilite) != 0 ? 0 : card_id;
    if (TQCardData *t_old = findCardRecord(t_id, false))
    {
        t_old->removeFromList(m_card_hilites);
        delete t_old;
    }
    TQCardData *t_record = x_records;
    t_record->removeFromList(x_records);
    t_record->setId(t_id);
    t_record->appendToList(m_card_hilites);
    if (getOpenCount() != 0)
    {
        uint8_t t_hilite = getCardHilite(t_id);
        setState(t_hilite == 1, kTQButtonStateHilited);
        setState(t_hilite == kTQHiliteMixed, kTQButtonStateMixed);
        redrawIfOpenControl();
    }
}

void TQButton::tidyCardData()
{
    bool t_shared = (getFlags() & kTQButtonFlagSharedHilite) != 0;
    TQStack *t_stack = getStackObject();
    TQObject *t_holder = getOwner() != nullptr && getOwner()->getType() == kTQObjectTypeGroup ? getOwner() : this;
    TQCardData *t_record = m_card_hilites;
    while (t_record != nullptr)
    {
        TQCardData *t_next = t_record->nextData();
        bool t_last = t_next == m_card_hilites;
        if (t_record->getId() != 0 &&
            (t_shared || !CardHolds(t_stack, t_record->getId(), t_holder)))
        {
            t_record->removeFromList(m_card_hilites);
            delete t_record;
        }
        t_record = t_last || m_card_hilites == nullptr ? nullptr : t_next;
    }
}

// ---- the stored record ----

uint32_t TQButton::saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version)
{
    // What was typed into a combo box is its label.
    takeLabelFromEntryField();
    const int16_t t_default = g_default_control_margin;
    if (getLeftMargin() != t_default || getRightMargin() != t_default || getTopMargin() != t_default ||
        getBottomMargin() != t_default)
        setFlag(false, kTQButtonFlagDefaultMargins);
    setFlag(m_icons != nullptr, kTQButtonFlagHasIcons);

    bool t_extended = force_extended || getIconGravity() != 0 || getIconId(kTQButtonIconHover) != 0;
    uint32_t t_status = TQFileHandleWriteUInt8(kTQRecordTagButton, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQObject::saveRecord(handle, part, t_extended, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    const uint32_t t_flags = getFlags();
    const bool t_unicode = version >= kTQStackFileVersion7000;
    const bool t_wide = (getFontBits() & kFontUnicodeText) != 0;
    auto WriteText = [&](TQStringRef text) {
        return t_unicode ? TQFileHandleWriteString(text, true, 2, handle)
                         : TQFileHandleWriteStringLegacy(text, t_wide, 2, handle);
    };

    if ((t_flags & kTQButtonFlagHasIcons) != 0)
    {
        for (TQButtonIconSlot t_slot : kStoredIconSlots)
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleWriteUInt32(getIconId(t_slot), handle);
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagHasLabel) != 0)
        t_status = WriteText(m_label);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagHasLabelWidth) != 0)
        t_status = TQFileHandleWriteUInt16(m_label_width, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagDefaultMargins) == 0)
        t_status = saveMarginsRecord(handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteName(m_menu_name, t_unicode, 2, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagHasMenuText) != 0)
        t_status = WriteText(m_menu_text);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt8(uint8_t((m_family << 4) | (m_menu_mouse_button & 0x0F)), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt8(StoredMenuMode(m_menu_mode), handle);
    if (t_status == kTQStreamStatusSuccess && (m_menu_mode == kTQMenuModeTabbed || m_menu_mode == kTQMenuModeOption) &&
        (!TQNameIsEmpty(m_menu_name) || (t_flags & kTQButtonFlagHasMenuText) != 0))
        t_status = TQFileHandleWriteUInt16(m_menu_history, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagHasMenuLines) != 0)
        t_status = TQFileHandleWriteUInt16(m_menu_lines, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = WriteText(m_accelerator_text);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt16(TQButtonAcceleratorKeyToStored(m_accelerator_key), handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt8(m_accelerator_modifiers, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleWriteUInt8(m_mnemonic, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = saveCustomPropertySets(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;

    if (m_card_hilites == nullptr)
        return kTQStreamStatusSuccess;
    uint32_t t_card_id = part != nullptr ? part->getId() : 0;
    if (part != nullptr && (t_flags & kTQButtonFlagSharedHilite) != 0)
        return kTQStreamStatusSuccess;
    return TQCardDataSaveRing(m_card_hilites, kTQRecordTagButtonCardData, t_card_id, handle, version);
}

uint32_t TQButton::saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version)
{
    uint32_t t_status = stream.writeU32(getIconId(kTQButtonIconHover));
    bool t_gravity = getIconGravity() != 0;
    if (t_status == kTQStreamStatusSuccess)
        t_status = stream.writeTag(t_gravity ? kBlockIconGravity : 0, t_gravity ? 4 : 0);
    if (t_status == kTQStreamStatusSuccess && t_gravity)
        t_status = stream.writeU32(getIconGravity());
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQControl::saveExtendedData(stream, part, version);
    return t_status;
}

uint32_t TQButton::loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining)
{
    if (remaining > 3)
    {
        uint32_t t_hover;
        uint32_t t_status = stream.readU32(t_hover);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (!makeIconRecord())
            return kTQStreamStatusError;
        m_icons[kTQButtonIconHover] = t_hover;
        remaining -= 4;
    }
    else
        // Too short for the button's part: all of it is the base's.
        return TQControl::loadExtendedDataIfPresent(stream, version, remaining);
    if (remaining != 0)
    {
        uint32_t t_flags, t_length, t_tag_size;
        uint32_t t_status = stream.readTag(t_flags, t_length, t_tag_size);
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.mark();
        if (t_status == kTQStreamStatusSuccess && uint64_t(t_length) + t_tag_size > remaining)
            t_status = kTQStreamStatusError;
        if (t_status == kTQStreamStatusSuccess && (t_flags & kBlockIconGravity) != 0)
        {
            uint32_t t_gravity;
            if (t_length < 4)
                t_status = kTQStreamStatusError;
            else
                t_status = stream.readU32(t_gravity);
            if (t_status == kTQStreamStatusSuccess)
                setIconGravity(uint8_t(t_gravity & 0x1F));
        }
        if (t_status == kTQStreamStatusSuccess)
            t_status = stream.skipFromMark(t_length);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        remaining -= t_length + t_tag_size;
    }
    return TQControl::loadExtendedDataIfPresent(stream, version, remaining);
}

uint32_t TQButton::loadIcons(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = kTQStreamStatusSuccess;
    if (version > 2300)
    {
        if ((getFlags() & kTQButtonFlagHasIcons) == 0)
            return t_status;
        if (!makeIconRecord())
            return kTQStreamStatusError;
        for (TQButtonIconSlot t_slot : kStoredIconSlots)
            if (t_status == kTQStreamStatusSuccess)
                t_status = TQFileHandleReadUInt32(m_icons[t_slot], handle);
        return t_status;
    }
    uint32_t t_icon = 0, t_hilited = 0;
    t_status = TQFileHandleReadUInt32(t_icon, handle);
    if (t_status == kTQStreamStatusSuccess && (getFlags() & kTQButtonFlagHasIcons) != 0)
        t_status = TQFileHandleReadUInt32(t_hilited, handle);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    freeIconRecord();
    bool t_any = t_icon != 0 || t_hilited != 0;
    if (t_any && makeIconRecord())
    {
        m_icons[kTQButtonIconIcon] = t_icon;
        m_icons[kTQButtonIconHilited] = t_hilited;
    }
    setFlag(m_icons != nullptr, kTQButtonFlagHasIcons);
    return t_status;
}

uint32_t TQButton::loadFields(TQFileHandle *handle, uint32_t version)
{
    const bool t_unicode = version >= kTQStackFileVersion7000;
    const bool t_wide = (getFontBits() & kFontUnicodeText) != 0;
    auto ReadText = [&](TQStringRef &x_field) {
        TQStringRef t_text = nullptr;
        uint32_t t_status = t_unicode ? TQFileHandleReadString(true, 2, t_text, handle)
                                      : TQFileHandleReadStringLegacy(t_wide, 2, t_text, handle);
        if (t_status == kTQStreamStatusSuccess)
        {
            TQValueRelease(x_field);
            x_field = t_text;
        }
        return t_status;
    };

    uint32_t t_status = kTQStreamStatusSuccess;
    const uint32_t t_flags = getFlags();
    if ((t_flags & kTQButtonFlagHasLabel) != 0)
        t_status = ReadText(m_label);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagHasLabelWidth) != 0)
        t_status = TQFileHandleReadUInt16(m_label_width, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagDefaultMargins) == 0)
    {
        bool t_default = false;
        t_status = loadMarginsRecord(handle, t_default);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (t_default)
            setFlag(true, kTQButtonFlagDefaultMargins);
    }
    if (t_status == kTQStreamStatusSuccess)
    {
        TQNameRef t_name = nullptr;
        t_status = TQFileHandleReadName(t_unicode, 2, t_name, handle);
        if (t_status == kTQStreamStatusSuccess)
        {
            TQValueRelease(m_menu_name);
            m_menu_name = t_name;
        }
    }
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagHasMenuText) != 0)
        t_status = ReadText(m_menu_text);
    uint8_t t_byte = 0;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt8(t_byte, handle);
    if (t_status == kTQStreamStatusSuccess)
    {
        m_family = uint16_t(t_byte >> 4);
        m_menu_mouse_button = uint8_t(t_byte & 0x0F);
        t_status = TQFileHandleReadUInt8(t_byte, handle);
    }
    if (t_status == kTQStreamStatusSuccess)
        m_menu_mode = MenuModeFromStored(t_byte);
    if (t_status == kTQStreamStatusSuccess && (m_menu_mode == kTQMenuModeTabbed || m_menu_mode == kTQMenuModeOption) &&
        (!TQNameIsEmpty(m_menu_name) || (t_flags & kTQButtonFlagHasMenuText) != 0))
        t_status = TQFileHandleReadUInt16(m_menu_history, handle);
    if (t_status == kTQStreamStatusSuccess && (t_flags & kTQButtonFlagHasMenuLines) != 0)
        t_status = TQFileHandleReadUInt16(m_menu_lines, handle);
    if (t_status == kTQStreamStatusSuccess)
        t_status = ReadText(m_accelerator_text);
    uint16_t t_key = 0;
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt16(t_key, handle);
    if (t_status == kTQStreamStatusSuccess)
    {
        m_accelerator_key = TQButtonAcceleratorKeyFromStored(t_key);
        t_status = TQFileHandleReadUInt8(m_accelerator_modifiers, handle);
    }
    if (t_status == kTQStreamStatusSuccess)
        t_status = TQFileHandleReadUInt8(m_mnemonic, handle);
    return t_status;
}

void TQButton::applyLegacyFixes()
{
    const uint32_t t_flags = getFlags();
    TQRectangle t_rect = getRect();
    int16_t t_inset = (t_flags & kTQButtonFlagDefault) != 0 ? 4
                      : (t_flags & (kTQObjectFlagTraversalOn | kTQButtonFlagAutoArm)) == kTQObjectFlagTraversalOn ? 2
                                                                                                                   : 0;
    if (t_inset != 0)
    {
        t_rect.x = int16_t(t_rect.x + t_inset);
        t_rect.y = int16_t(t_rect.y + t_inset);
        t_rect.width = uint16_t(t_rect.width > 2 * t_inset ? t_rect.width - 2 * t_inset : 0);
        t_rect.height = uint16_t(t_rect.height > 2 * t_inset ? t_rect.height - 2 * t_inset : 0);
        TQObject::setRect(t_rect);
    }
    if (!TQNameIsEmpty(m_menu_name))
    {
        if (m_menu_mode != kTQMenuModeCascade)
            setFlag(false, kTQButtonFlagAutoArm);
        setFlag(false, kTQButtonKindMask);
        setFlag(true, kTQButtonKindMenu | kTQObjectFlagOpaque);
    }
    if ((getFlags() & kTQButtonFlagAutoArm) != 0)
        setFlag(true, kTQObjectFlagTraversalOn | kTQObjectFlagOpaque);
}

uint32_t TQButton::loadCardHilites(TQFileHandle *handle, uint32_t version)
{
    for (;;)
    {
        uint8_t t_tag;
        uint32_t t_status = TQFileHandleReadUInt8(t_tag, handle);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
        if (t_tag != kTQRecordTagButtonCardData)
            return TQFileHandleSeekCurrent(handle, -1);
        t_status = TQCardDataLoadIntoRing(handle, t_tag, version, m_card_hilites);
        if (t_status != kTQStreamStatusSuccess)
            return t_status;
    }
}

uint32_t TQButton::loadRecord(TQFileHandle *handle, uint32_t version)
{
    uint32_t t_status = TQObject::loadRecord(handle, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = loadIcons(handle, version);
    if (t_status == kTQStreamStatusSuccess)
        t_status = loadFields(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    if (version <= 2000)
        applyLegacyFixes();
    t_status = loadCustomPropertySets(handle, version);
    if (t_status != kTQStreamStatusSuccess)
        return t_status;
    return loadCardHilites(handle, version);
}

// ---- formatted size ----

bool TQButton::getFormattedWidth(int32_t &r_width)
{
    r_width = 0;
    if (getOpenCount() == 0)
        return true;
    if (isMenuKind() && m_menu_mode == kTQMenuModeTabbed)
    {
        r_width = getTabsWidth();
        return true;
    }
    int32_t t_width = 0;
    TQStringRef t_label = copyLabel();
    TQFont *t_font = getFont();
    uindex_t t_length = TQStringGetLength(t_label);
    if (t_length != 0)
    {
        TQGAffineTransform t_transform = getStackDeviceTransform();
        uindex_t t_start = 0;
        while (t_start <= t_length)
        {
            uindex_t t_end;
            if (!TQStringFirstIndexOfChar(t_label, '\n', t_start, kTQStringCompareExact, t_end))
                t_end = t_length;
            int32_t t_line = t_font != nullptr
                                 ? TQFontMeasureSubstring(t_font, t_label, t_start, t_end - t_start, t_transform)
                                 : 0;
            if (t_line > t_width)
                t_width = t_line;
            t_start = t_end + 1;
        }
        t_width += getLeftMargin() + getRightMargin();
    }
    TQValueRelease(t_label);
    uint32_t t_kind = getFlags() & kTQButtonKindMask;
    if ((getFlags() & kTQButtonFlagShowIcon) != 0 && m_icons != nullptr)
    {
        if (TQImage *t_icon = findShownIcon())
            t_width = std::max(t_width, int32_t(t_icon->getRect().width));
    }
    else if (t_kind == kTQButtonKindCheckbox || t_kind == kTQButtonKindRadio)
        t_width += getLeftMargin() + getCheckMarkSize();
    if (m_menu_mode == kTQMenuModeOption)
        t_width += kOptionArrowWidth + kOptionArrowWidth / 2;
    else if (m_menu_mode == kTQMenuModeCascade)
        t_width += getRect().height;
    r_width = t_width;
    return true;
}

uint16_t TQButton::getFormattedHeight()
{
    if (getOpenCount() == 0)
        return 0;
    TQFont *t_font = getFont();
    float t_sum = (t_font != nullptr ? TQFontGetAscent(t_font) + TQFontGetDescent(t_font) : 0.0f) +
                  float(getTopMargin()) + float(getBottomMargin());
    int32_t t_height = int32_t(t_sum);
    uint32_t t_kind = getFlags() & kTQButtonKindMask;
    if ((getFlags() & kTQButtonFlagShowIcon) != 0 && m_icons != nullptr)
    {
        if (TQImage *t_icon = findShownIcon())
            t_height = std::max(t_height, int32_t(t_icon->getRect().height));
    }
    else
    {
        if (t_kind == kTQButtonKindCheckbox || t_kind == kTQButtonKindRadio)
            t_height = std::max(t_height, getCheckMarkSize());
        if (isMenuKind() && m_menu_mode == kTQMenuModeTabbed)
            t_height += 8;
    }
    return uint16_t(t_height);
}

int32_t TQButton::getCheckMarkSize() const
{
    TQTheme *t_theme = TQThemeGetCurrent();
    return TQThemeIdOf(t_theme) == kTQThemeIdGtk ? int32_t(int16_t(t_theme->getMetric(15))) : kTQButtonIndicatorSize;
}

int32_t TQButton::getTabPadding() const
{
    TQTheme *t_theme = TQThemeGetCurrent();
    if (TQThemeSupports(t_theme, 15))
        return int16_t(t_theme->getMetric(2)) + int16_t(t_theme->getMetric(1)) - int16_t(t_theme->getMetric(0));
    TQFont *t_font = getFont();
    if (TQLookIsMacintosh(t_theme) && t_font != nullptr)
    {
        int32_t g = int32_t(TQFontGetAscent(t_font) + 10);
        return 2 * g / 3 + 7;
    }
    return 12;
}

int32_t TQButton::getTabsWidth()
{
    TQFont *t_font = getFont();
    TQTheme *t_theme = TQThemeGetCurrent();
    TQGAffineTransform t_device = getStackDeviceTransform();
    int32_t t_padding = getTabPadding();
    int32_t t_width = 0;
    for (uint32_t i = 1, t_count = countMenuLines(); i <= t_count; i++)
    {
        TQStringRef t_name = copyMenuLine(i);
        t_width += (t_font != nullptr ? TQFontMeasureText(t_font, t_name, t_device) : 0) + t_padding;
        TQValueRelease(t_name);
    }
    if (TQThemeSupports(t_theme, 15))
        t_width += int16_t(t_theme->getMetric(0)) + int16_t(t_theme->getMetric(1));
    return t_width;
}
