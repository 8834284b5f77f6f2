// The button: push buttons, check boxes, radio buttons, tab sets and menu
// buttons, one class told apart by its style kind and menu mode.
#pragma once

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/control/control.h"

#include <cstdint>

class TQCardData;
class TQExecContext;
class TQField;
class TQImage;
class TQStack;

// Style kinds (flag bits 0-2).
constexpr uint32_t kTQButtonKindMask = 0x7;
constexpr uint32_t kTQButtonKindStandard = 0;
constexpr uint32_t kTQButtonKindRoundrect = 1;
constexpr uint32_t kTQButtonKindCheckbox = 3;
constexpr uint32_t kTQButtonKindRadio = 4;
constexpr uint32_t kTQButtonKindMenu = 5;
constexpr uint32_t kTQButtonKindOval = 6;
constexpr uint32_t kTQButtonKindRectangle = 7;

// Flag-word bits of buttons.
constexpr uint32_t kTQButtonFlagAlignMask = 0x600;
constexpr uint32_t kTQButtonFlagAutoArm = 0x4000;
constexpr uint32_t kTQButtonFlagAutoHilite = 0x8000;
constexpr uint32_t kTQButtonFlagSharedHilite = 0x10000;
constexpr uint32_t kTQButtonFlagShowIcon = 0x20000;
constexpr uint32_t kTQButtonFlagShowName = 0x40000;
constexpr uint32_t kTQButtonFlagDefault = 0x80000;
constexpr uint32_t kTQButtonFlagShowHilite = 0x100000;
constexpr uint32_t kTQButtonFlagHasLabel = 0x200000;
constexpr uint32_t kTQButtonFlagDefaultMargins = 0x400000;
constexpr uint32_t kTQButtonFlagHasMenuText = 0x800000;
constexpr uint32_t kTQButtonFlagHasLabelWidth = 0x1000000;
constexpr uint32_t kTQButtonFlagHasIcons = 0x2000000;
constexpr uint32_t kTQButtonFlagHasMenuLines = 0x4000000;
constexpr uint32_t kTQButtonFlagArmFill = 0x10000000;
constexpr uint32_t kTQButtonFlagArmBorder = 0x20000000;
constexpr uint32_t kTQButtonFlagHiliteFill = 0x40000000;
constexpr uint32_t kTQButtonFlagHiliteBorder = 0x80000000;
// What a new button adds to the control defaults.
constexpr uint32_t kTQButtonInitialFlags = 0xE005A200;
// What a style change clears before setting the style's bits.
constexpr uint32_t kTQButtonStyleMask = 0x6E7;
// The flag word the create command gives a button made as a menu.
constexpr uint32_t kTQButtonMenuItemFlags = 0x20142947;

// State-word bits of buttons.
constexpr uint32_t kTQButtonStateHilited = 0x40;
constexpr uint32_t kTQButtonStateArmed = 0x2000;
constexpr uint32_t kTQButtonStateMenuOpen = 0x4000;
constexpr uint32_t kTQButtonStateDrawnAsDefault = 0x10000;
// The press went to the entry field or the open menu: the release goes there.
constexpr uint32_t kTQButtonStatePressWentElsewhere = 0x20000;
// The list menu shows fewer lines than the menu has.
constexpr uint32_t kTQButtonStateListScrolls = 0x40000;
constexpr uint32_t kTQButtonStateMixed = 0x100000;
constexpr uint32_t kTQButtonStateVisited = 0x400000;

// Style numbers of the "style" property.
enum : int32_t
{
    kTQButtonStyleStandard = 0,
    kTQButtonStyleRoundrect = 1,
    kTQButtonStyleCheckbox = 3,
    kTQButtonStyleRadio = 4,
    kTQButtonStyleMenu = 5,
    kTQButtonStyleOval = 6,
    kTQButtonStyleRectangle = 7,
    kTQButtonStylePopup = 8,
    kTQButtonStyleTransparent = 9,
    kTQButtonStyleShadow = 10,
    kTQButtonStyleOpaque = 11,
};

// Icon slots, in the order of the icon record.
enum TQButtonIconSlot : uint32_t
{
    kTQButtonIconArmed = 0,
    kTQButtonIconDisabled,
    kTQButtonIconHilited,
    kTQButtonIconIcon,
    kTQButtonIconVisited,
    kTQButtonIconHover,
    kTQButtonIconSlotCount,
};

// The square of a check box's mark and a radio button's circle.
constexpr int32_t kTQButtonIndicatorSize = 13;

// Hilite values of a card: false, true, mixed.
constexpr uint8_t kTQHiliteMixed = 2;

// The bit of the menu bits set while the button shows a lent menu.
constexpr uint8_t kTQButtonMenuBitLent = 0x4;

// The acceleratorKey as stored in records below 256: the legacy character
// set's code of a native character, and back.
uint16_t TQButtonAcceleratorKeyToStored(uint16_t key);
uint16_t TQButtonAcceleratorKeyFromStored(uint16_t stored);

// Takes the picks of a button's menu in place of its script.
class TQMenuPickReceiver
{
public:
    virtual ~TQMenuPickReceiver() = default;
    virtual void takePick(TQStringRef pick) = 0;
};

class TQButton : public TQControl
{
public:
    TQButton();
    TQButton(const TQButton &source);
    ~TQButton() override;

    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onButton(this); }
    const TQPropertyTable *getPropertyTable() const override;
    void open() override;
    void close() override;
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;
    TQControl *findByOrdinal(int32_t type, uint32_t &x_remaining) override;
    TQControl *findByName(int32_t type, TQStringRef name) override;
    bool countObjects(int32_t type, TQObject *stop_at, uint32_t &x_count) override;
    uint32_t getThemeClass() const override;

    // ---- the stored record ----
    // Tag 8, the base record, the button's fields, custom property sets and
    // the per-card hilites (tag 9 each). Statuses 0 success, 2 error, 3 end.
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    // The tag has been read.
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    // hoverIcon and iconGravity before the base block.
    uint32_t saveExtendedData(TQObjectOutputStream &stream, TQObject *part, uint32_t version) override;
    uint32_t loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining) override;

    // ---- per-card hilites ----
    TQCardData *getCardData(uint32_t card_id, bool keep) override;
    void setCardData(TQCardData *&x_records, uint32_t card_id) override;
    void tidyCardData() override;
    // 0 false, 1 true, 2 mixed (never stored: a record holds true or false).
    uint8_t getCardHilite(uint32_t card_id);
    // True when the state word changed.
    bool setCardHilite(uint32_t card_id, uint8_t value);
    // Every other button of the same owner and family on the card goes off.
    void unhiliteFamily();
    TQCardData *getCardHilites() const { return m_card_hilites; }

    // ---- fields ----
    // The label when set, else the name; retained.
    TQStringRef copyLabel() const;
    TQStringRef getLabelField() const { return m_label; }
    void setLabel(TQStringRef label);
    TQStringRef getMenuText() const { return m_menu_text; }
    void setMenuText(TQStringRef text);
    TQNameRef getMenuName() const { return m_menu_name; }
    void setMenuName(TQNameRef name);
    TQStringRef getAcceleratorText() const { return m_accelerator_text; }
    void setAcceleratorText(TQStringRef text);
    int32_t getStyle();
    void setStyle(int32_t style);
    // The button's own mode, also while it shows a lent menu.
    uint8_t getMenuMode() const { return (m_menu_bits & kTQButtonMenuBitLent) != 0 ? m_lent_saved_mode : m_menu_mode; }
    void setMenuMode(uint8_t mode);
    uint16_t getMenuHistory() const { return m_menu_history; }
    void setMenuHistory(uint16_t item);
    uint16_t getMenuLines() const { return m_menu_lines; }
    // Null restores the default of 5.
    void setMenuLines(const uint16_t *lines);
    uint8_t getMenuMouseButton() const { return m_menu_mouse_button; }
    void setMenuMouseButton(uint8_t button) { m_menu_mouse_button = button; }
    uint16_t getAcceleratorKey() const { return m_accelerator_key; }
    void setAcceleratorKey(uint16_t key) { m_accelerator_key = key; }
    uint8_t getAcceleratorModifiers() const { return m_accelerator_modifiers; }
    void setAcceleratorModifiers(uint8_t modifiers) { m_accelerator_modifiers = modifiers; }
    uint8_t getMnemonic() const { return m_mnemonic; }
    void setMnemonic(uint8_t mnemonic) { m_mnemonic = mnemonic; }
    uint16_t getLabelWidth() const { return m_label_width; }
    void setLabelWidth(uint16_t width);
    uint16_t getFamily() const { return m_family; }
    void setFamily(uint16_t family) { m_family = family; }
    uint8_t getIconGravity() const { return uint8_t(m_icon_bits & 0x1F); }
    void setIconGravity(uint8_t gravity) { m_icon_bits = uint8_t((m_icon_bits & ~0x1F) | (gravity & 0x1F)); }
    uint8_t getItemKind() const { return m_item_kind; }
    void setItemKind(uint8_t kind) { m_item_kind = kind; }
    // 0 without an icon record.
    uint32_t getIconId(TQButtonIconSlot slot) const { return m_icons != nullptr ? m_icons[slot] : 0; }
    // The record is made on the first id and freed when all six are 0.
    void setIconId(TQButtonIconSlot slot, uint32_t id);
    bool hasIconRecord() const { return m_icons != nullptr; }
    // Picks from this menu report item names instead of labels.
    bool getPicksUseNames() const { return (m_icon_bits & 0x20) != 0; }
    void setPicksUseNames(bool on) { m_icon_bits = uint8_t(on ? m_icon_bits | 0x20 : m_icon_bits & ~0x20); }
    // The flag word of a button made as a menu.
    void setMenuItemLook();

    // ---- menus ----
    // The setter of menuHistory: chooses item n and reports the pick.
    void pickMenuItem(uint16_t item);
    // "menuPick" with the pick, and the previous pick when there is one.
    void sendMenuPick(TQStringRef text, TQStringRef previous);
    // Option menus and combo boxes show the chosen line as their label;
    // true when the label changed.
    bool updateOptionLabel();
    // The lines of menuText; a last line end opens no further line.
    uint32_t countMenuLines() const;
    // Line n (1-based) of menuText, empty beyond the last; retained.
    TQStringRef copyMenuLine(uint32_t n) const;

    // ---- the menu stack (button-menu.cpp) ----
    // Makes sure the button has its menu: the stack menuName names, or one
    // built from menuText. True when a menu stack is attached.
    bool prepareMenu(bool reuse);
    // Gives the menu up unless it is open; a built menu is deleted.
    void freeMenu(bool force);
    // Shows the menu; with grab the pointer is held for the host window.
    bool openMenu(bool grab);
    // Only while the menu is open.
    void closeMenu(bool remove_focus, bool disarm) override;
    bool isMenuOpen() const { return (getState() & kTQObjectStateMenuOpen) != 0; }
    TQStack *getMenuStack() const;
    void setMenuStack(TQStack *stack);
    // The named menu stack is being deleted: the button forgets its name.
    void menuStackGoingAway(TQStack *stack);
    // Whether the open button can show another stack as its menu: not its
    // own stack, not while a menu of its is open.
    bool acceptsLentMenu(const TQStack *stack);
    // Shows the stack as the button's menu in the menu mode (pulldown,
    // popup or option) for one opening, as its own menu would show; the
    // button's own menu and mode come back when it closes.
    bool openLentMenu(TQStack *stack, uint8_t mode);
    // The accelerator answers in that stack's windows too, or no longer.
    void attachToStack(TQStack *stack) override;
    void detachFromStack(TQStack *stack) override;
    // The pick goes to the script (or the pick receiver); a cascade item's
    // travels up as a path.
    void deliverPick(TQStringRef pick);
    // Null: picks go to the script. Not owned.
    void setPickReceiver(TQMenuPickReceiver *receiver) { m_pick_receiver = receiver; }
    // The tab under the point, counted from 0 and starting at x; -1 outside
    // the button; the number of tabs when the point lies past the last.
    int32_t hitTestTab(int16_t start_x, int16_t x, int16_t y);

    // ---- the entry field of a combo box (button-combo.cpp) ----
    // Null unless the button is an open combo box.
    TQField *getEntryField() const { return m_entry_field; }
    // From the field template, showing the label, opened with the button
    // and placed over its face.
    bool createEntryField();
    // Its text becomes the label first.
    void destroyEntryField();
    // The entry field's text becomes the label.
    void takeLabelFromEntryField();
    void setRect(const TQRectangle &rect) override;
    // Text attributes and enabling reach the entry field too, and the menu
    // is made again for the new look.
    void setTextHeightProperty(TQExecContext &ctxt, const uint16_t *height) override;
    void setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font) override;
    void setTextSizeProperty(TQExecContext &ctxt, const uint16_t *size) override;
    void setTextStyleProperty(TQExecContext &ctxt, const uint16_t &style) override;
    void setEnabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on) override;
    void setDisabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on) override;
    void setCantSelectProperty(TQExecContext &ctxt, const bool &on) override;
    // A mnemonic read from the name moves with it.
    void setNameProperty(TQExecContext &ctxt, const TQStringRef &name) override;
    // The menu given up and, while open, made again.
    void rebuildMenu();
    // The look or the theme changed: an open button's prepared menu is made
    // again in it, and a combo box's entry field takes its place anew.
    void appearanceChanged();
    // The select command on an open combo box selects all its entry field's
    // text; false without an entry field.
    bool selectEntryFieldText();
    // Double clicks and released keys inside an entry field are its own.
    bool mouseDoubleDown(uint16_t button) override;
    bool mouseDoubleUp(uint16_t button) override;
    bool keyUp(TQStringRef text, uint32_t key) override;
    // The button, or its entry field, takes the card's keyboard focus.
    bool acceptsFirstFocus(TQControl *candidate) override;

    // ---- formatted size (0 while closed) ----
    bool getFormattedWidth(int32_t &r_width);
    uint16_t getFormattedHeight();
    // The side of a check box's or radio button's mark: the GTK theme's
    // indicator size under it, else 13.
    int32_t getCheckMarkSize() const;
    // What each tab adds to its text's width.
    int32_t getTabPadding() const;
    // The whole tab row: each name in full with its padding.
    int32_t getTabsWidth();
    // Hilited and mixed from the current card's record.
    void refreshHiliteState();
    // The card whose default button this button can be: its own, or for a
    // grouped button the card its stack shows.
    TQCard *getDefaultButtonCard();

    // ---- keyboard accelerators and mnemonics (stack-accelerators.cpp) ----
    // An open button's accelerator entry follows its key and modifiers
    // (key 0 takes it out).
    void registerAccelerator();
    void registerMnemonic();
    void unregisterMnemonic();
    // Out of every table: the stack's mnemonics, the engine's mnemonics and,
    // when asked, the accelerators.
    void forgetKeys(bool accelerators);
    // ---- drawing (button-drawing.cpp, button-indicators.cpp) ----
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;
    void getWidgetInfo(TQThemeWidgetInfo &x_info) override;
    // One line of the label with its accelerator text, underline, strikeout
    // and mnemonic underline (1-based index; 0 for none).
    void drawLabelLine(TQDrawContext *context, int16_t x, int16_t y, int32_t width, const TQRectangle &face,
                       TQStringRef text, uint16_t style, uint32_t mnemonic);
    // Push-button shapes of the Macintosh look, or the theme's push button.
    void drawPushButton(TQDrawContext *context, const TQRectangle &face);
    void drawMacFrame(TQDrawContext *context, const TQRectangle &rect);
    void drawMacDefaultRing(TQDrawContext *context, const TQRectangle &rect);
    void drawCheckIndicator(TQDrawContext *context, const TQRectangle &face, bool menu_item_look);
    void drawRadioIndicator(TQDrawContext *context, const TQRectangle &face, bool menu_item_look);
    // Answers the area left for the label.
    TQRectangle drawOptionIndicator(TQDrawContext *context, const TQRectangle &face);
    void drawComboBox(TQDrawContext *context, const TQRectangle &rect);
    void drawComboArrows(TQDrawContext *context, const TQRectangle &rect);
    void drawCascadeArrow(TQDrawContext *context, const TQRectangle &face);
    void drawMenuItemFrame(TQDrawContext *context, const TQRectangle &face);
    // The tab row; without a theme the face loses the row's height.
    void drawTabs(TQDrawContext *context, TQRectangle &x_face);
    // The image the icon record shows for the current state, or null; the
    // button registers as one of its users.
    TQImage *findShownIcon();
    bool imageChanged(TQImage *image, bool deleting) override;
    // ---- pointer, keys and focus (button-behaviour.cpp) ----
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool focusIn() override;
    void focusOut() override;
    // Keyboard activation: a click without the pointer, the pressed look
    // shown for 0.2 s. A disabled button does nothing (true: the key was
    // taken). A menu button's key picks the item with that accelerator, or
    // with Alt opens the menu; else the key is left (false).
    bool activate(uint32_t key) override;
    // The hilite a check box or radio button shows while pressed; one button
    // is pressed at a time.
    static bool getPressedHilite() { return s_pressed_hilite; }
    // A release over an open menu is being made into its pick: the items
    // under it hear it as a release of theirs.
    static bool isPickingFromMouse();
    // ---- the chosen item as the selection functions give it
    // (button-selection.cpp) ----
    // "char a to b of button n" over line menuHistory of the menu text;
    // "line h of button n"; the text of that line.
    [[nodiscard]] bool getSelectedChunk(TQExecContext &ctxt, TQStringRef &r_result);
    [[nodiscard]] bool getSelectedLine(TQExecContext &ctxt, TQStringRef &r_result);
    [[nodiscard]] bool getSelectedText(TQStringRef &r_result);
    // ---- hover (button-hover.cpp) ----
    // The pointer rests on the button and the look shows it (a hover icon,
    // or a theme that tracks hover).
    bool isMouseWithin() const { return m_mouse_within; }
    bool showsHover() const;
    // The tab the pointer rests on (from 0), -1 when none; one button at a
    // time shows it.
    static int32_t getHoveredTab() { return s_hovered_tab; }
    // The pressed tab as drawn (from 1), 0 when none: the tab under the
    // pointer while it is the one the press went to.
    int32_t getPressedTabAt(int16_t start_x);

private:
    bool menuMouseDown(uint16_t button);
    bool menuMouseMove(int16_t x, int16_t y);
    bool menuMouseUp(uint16_t button);
    bool menuKeyDown(TQStringRef text, uint32_t key);
    // A key released while the menu is open, for its deepest open level.
    bool menuKeyUp(TQStringRef text, uint32_t key);
    // A double click inside a level of the open menu goes to that level,
    // and its release after it; false when the press lay outside the menu,
    // or (for the release) when the menu had no double press.
    bool menuDoubleDown(uint16_t button);
    bool menuDoubleUp(uint16_t button, bool &r_handled);
    // A list menu (combo boxes; option menus under the Windows 95 look):
    // one list field of the menu's lines in a stack of its own.
    bool usesListMenu() const;
    bool buildListMenu();
    // A move off the open list menu while pressed (button-combo.cpp).
    void scrollListMenu(TQStack *list, int16_t y);
    // The release at a point of the open list menu's card; false when it
    // lay outside the menu or on no line.
    bool listMenuRelease(TQStack *list, TQPoint point, uint16_t button);
    bool listMenuKeyDown(TQStack *list, uint32_t key);
    // The wheel over an open menu level.
    bool wheelInMenu(TQStack *level, uint32_t key);
    // Left and right along the card's pulldowns with the menu open.
    void walkPulldowns(bool forward);
    // Closes the menu and reports a pick at a level of it (its number
    // there): a cascade's pick goes up as a path.
    void takePick(TQStack *level, TQStringRef text, uint16_t number, bool remove_focus);
    // The release over a level of the open menu, as the level turns it into
    // a pick; false when it picked nothing.
    bool pickFromMouse(TQStack *level, uint16_t button);
    bool pressTab();
    // The release on a tabbed button whose tabs switch on the release.
    bool releaseTab();
    // Tab n (0-based) becomes menuHistory unless it is chosen already,
    // missing or disabled; the pick is sent.
    bool chooseTab(int32_t n);
    // The press on a closed menu button; false when it is no menu press.
    bool pressMenuButton(uint16_t button, bool &r_handled);
    // An accelerator of an item of the menu, or the menu opened with Alt.
    bool activateMenu(uint32_t key);

    static bool s_pressed_hilite;
    static int32_t s_hovered_tab;
    // A move over the button, no press tracked: it starts showing hover.
    void trackHover(int16_t x, int16_t y, bool inside);
    // The pointer left: the hover look goes.
    void endHover();
    bool isMenuKind() const { return (getFlags() & kTQButtonKindMask) == kTQButtonKindMenu; }
    bool makeIconRecord();
    void freeIconRecord();
    uint32_t currentCardId();
    TQCardData *findCardRecord(uint32_t id, bool create);
    uint32_t loadIcons(TQFileHandle *handle, uint32_t version);
    uint32_t loadFields(TQFileHandle *handle, uint32_t version);
    uint32_t loadCardHilites(TQFileHandle *handle, uint32_t version);
    void applyLegacyFixes();

    TQCardData *m_card_hilites = nullptr;
    // armed, disabled, hilited, icon, visited, hover.
    uint32_t *m_icons = nullptr;
    TQStringRef m_label;
    TQNameRef m_menu_name;
    TQStringRef m_menu_text;
    TQStringRef m_accelerator_text;
    uint16_t m_menu_history = 1;
    TQMenuPickReceiver *m_pick_receiver = nullptr;
    uint16_t m_menu_lines = 5;
    uint16_t m_accelerator_key = 0;
    uint16_t m_label_width = 0;
    uint16_t m_family = 0;
    uint8_t m_menu_mouse_button = 1;
    uint8_t m_menu_mode = kTQMenuModeNone;
    uint8_t m_accelerator_modifiers = 0;
    uint8_t m_mnemonic = 0;
    uint8_t m_item_kind = 0;
    // Low five bits iconGravity, bit 5 picks report item names.
    uint8_t m_icon_bits = 0;
    // The combo box's entry field, owned; never copied.
    TQField *m_entry_field = nullptr;
    // The stack the menu shows; never copied.
    TQObjectHandle *m_menu_stack = nullptr;
    // The open-menu count when this menu opened.
    uint16_t m_menu_depth = 0;
    // Left open by a click, a cascade level already reported the pick, a
    // lent menu is open.
    uint8_t m_menu_bits = 0;
    // While a lent menu is open: the button's own mode and menu stack.
    uint8_t m_lent_saved_mode = 0;
    TQObjectHandle *m_lent_saved_stack = nullptr;
    void endLentMenu();
    bool m_mouse_within = false;
};

// The list field of a list menu's stack, else null.
TQField *TQButtonListMenuField(TQStack *menu);

// Every button of the open stacks hears that the look or theme changed.
void TQButtonsAppearanceChanged();

// The engine's button template, which the create command copies.
extern TQButton *g_template_button;
