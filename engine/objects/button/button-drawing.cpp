// How a button paints itself: face, default ring, border or shape by style,
// menu frames, icon, label lines and focus rectangle, in the look and feel
// of the moment or through the platform theme.

#include "engine/objects/button/button.h"
#include "engine/objects/field/field.h"
#include "engine/runtime/event-queue.h"

#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/control/control-look.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/render/font.h"
#include "engine/render/text-style.h"
#include "engine/render/theme-widget.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/globals.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <cmath>
#include <cstdlib>
#include <vector>

namespace
{

// Centred and right-aligned labels of option menus and combo boxes leave
// room for the indicator.
constexpr int32_t kOptionLabelAllowance = 12;
// Mnemonic underlines are drawn this many pixels below the baseline, at the same height as the
// underline text style.
constexpr int32_t kMnemonicOffset = 1;
// A bit of the effective text style, masked out together with kTQTextStyleUnderline because label
// lines draw both by hand.
constexpr uint16_t kTextStyleStrikeout = 0x2000;
constexpr uint8_t kInkSrcCopy = 3;
// Used for the focus rectangle only. The context must go back to kInkSrcCopy afterwards, since the
// indicators are painted later with the same context.
constexpr uint8_t kInkReverse = 10;
constexpr uint32_t kModifierAlt = 4;
// The effective "theme" of "legacy" (the property table's names clash with
// the widget states here).
constexpr uint32_t kThemeLegacy = 2;

constexpr auto P = TQControlPoint;
constexpr auto SetSolid = TQControlSetSolid;


// One line of a label: where it starts in the whole text and its length.
struct LabelLine
{
    // Counted from the start of the whole label, so that a mnemonic position in the label can be
    // turned into a position within the line.
    uindex_t start;
    uindex_t length;
};

// Cuts the text at each newline, leaving the newline out of both neighbours: "ab\ncd" gives {0, 2}
// and {3, 2}. The result is never empty. Empty text gives one line {0, 0}, and a trailing newline
// gives an empty last line, so callers may use the first line and divide up the height without a
// check.
std::vector<LabelLine> SplitLines(TQStringRef text)
{
    std::vector<LabelLine> t_lines;
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    for (;;)
    {
        uindex_t t_end;
        if (!TQStringFirstIndexOfChar(text, '\n', t_start, kTQStringCompareExact, t_end))
            t_end = t_length;
        t_lines.push_back(LabelLine{t_start, t_end - t_start});
        // An end at the text's length means that no newline was left. A newline in last place ends
        // one short of it, so the loop runs once more for the empty line.
        if (t_end >= t_length)
            break;
        t_start = t_end + 1;
    }
    return t_lines;
}

}  // namespace

// Picks one slot from the button's state, falls back on the plain icon if that slot is empty, and
// looks the id up afresh. Returns null when there is no icon record, no id, or no image under that
// id.
TQImage *TQButton::findShownIcon()
{
    if (!hasIconRecord())
        return nullptr;
    uint32_t t_state = getState();
    // Hovering, the hover icon stands in for the armed and the plain one.
    bool t_hovering = m_mouse_within && getIconId(kTQButtonIconHover) != 0 &&
                      TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY());
    // The order is the priority: disabled beats armed, armed beats hilited, then come hovering,
    // visited and plain. While a mouse button is down, an armed button shows its hilited icon
    // instead of the hover or armed one.
    TQButtonIconSlot t_slot;
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        t_slot = kTQButtonIconDisabled;
    else if ((t_state & kTQButtonStateArmed) != 0)
        t_slot = g_button_mask != 0 ? kTQButtonIconHilited : t_hovering ? kTQButtonIconHover : kTQButtonIconArmed;
    else if ((t_state & kTQButtonStateHilited) != 0)
        t_slot = kTQButtonIconHilited;
    else if (t_hovering)
        t_slot = kTQButtonIconHover;
    else if ((t_state & kTQButtonStateVisited) != 0)
        t_slot = kTQButtonIconVisited;
    else
        t_slot = kTQButtonIconIcon;
    // An id of 0 means an unset slot. A button with only a plain icon therefore shows it in all
    // states.
    uint32_t t_id = getIconId(t_slot);
    if (t_id == 0)
        t_id = getIconId(kTQButtonIconIcon);
    if (t_id == 0)
        return nullptr;
    TQObject *t_image = findImageById(t_id);
    // The id may belong to an object of another type, so the type has to be checked before the
    // cast below.
    if (t_image == nullptr || t_image->getType() != kTQObjectTypeImage)
        return nullptr;
    TQImage *t_icon = static_cast<TQImage *>(t_image);
    // Registers the button with the image at each lookup, as nothing else in the button remembers
    // which image was found.
    t_icon->addUser(this);
    return t_icon;
}

// Returns true if the change touches a pattern or an icon slot of this button. All slots count,
// not just the one now on show, because a change of state may bring up any of them.
bool TQButton::imageChanged(TQImage *image, bool deleting)
{
    // Runs before any return, so that the patterns are dealt with even when the image is none of
    // the icons.
    bool t_patterned = imagePatternsChanged(image, deleting);
    // Icons are found by id at each drawing, so a deleted image leaves
    // nothing behind to clear.
    uint32_t t_id = image->getId();
    // The test for a zero id keeps an image without an id from matching every empty slot.
    bool t_shown = false;
    for (uint32_t i = 0; i < kTQButtonIconSlotCount && !t_shown; i++)
        t_shown = t_id != 0 && getIconId(TQButtonIconSlot(i)) == t_id;
    // Two images can share an id, and then only the one that the lookup finds matters. For an
    // image being deleted the lookup is left out and the matching id is enough.
    if (!t_shown || (!deleting && findImageById(t_id) != image))
        return t_patterned;
    redrawIfOpenControl();
    return true;
}

// Turns the button's state into the theme's. The caller must set x_info.type first, since type 3
// follows its own rules, and must add further state bits afterwards, since the state is assigned
// here and not merged.
void TQButton::getWidgetInfo(TQThemeWidgetInfo &x_info)
{
    TQControl::getWidgetInfo(x_info);
    // The base value is 4 for normal, 5 for disabled and 6 for pressed, less 4 if the button is
    // not hilited. A pressed button thus gives 6 when hilited and 2 when not. Type 3 counts as
    // pressed only while hilited, and a press over the entry field of a combo box does not count.
    uint32_t t_state = getState();
    bool t_hilited = (t_state & kTQButtonStateHilited) != 0;
    uint32_t t_value;
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        t_value = 5;
    else if (isPressedInside() && (x_info.type != 3 || t_hilited) &&
             !(m_entry_field != nullptr &&
               TQRectangleContainsPoint(m_entry_field->getRect(), getLastMouseX(), getLastMouseY())))
        t_value = 6;
    else
        t_value = 4;
    if (!t_hilited)
        t_value -= 4;
    // The last mouse position is tested as well as m_mouse_within, and a selected button gets no
    // hover state.
    if (m_mouse_within && (t_state & kTQObjectStateSelected) == 0 &&
        TQRectangleContainsPoint(getRect(), getLastMouseX(), getLastMouseY()))
        t_value |= kTQThemeStateHover;
    if ((t_state & kTQObjectStateFocused) != 0)
        t_value |= kTQThemeStateFocused;
    if (x_info.type == 3 && t_hilited)
        t_value |= kTQThemeStateChecked;
    x_info.state = t_value;
}

// Paints from back to front, so the order of the numbered steps matters: later steps cover earlier
// ones, and the label is drawn in whatever colour step 5 or step 8 left in the context. Unless
// isolated, the button opens a layer of its own, and each return after that has to end it.
void TQButton::draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    uint16_t t_look = g_lookandfeel;
    bool t_motif = t_look == kTQLookAndFeelMotif;
    bool t_win95 = t_look == kTQLookAndFeelWindows95;
    bool t_mac_look = TQLookIsMacintosh(t_theme);
    bool t_mac_plain = t_look == kTQLookAndFeelMacintosh && t_theme == nullptr;
    uint16_t t_theme_id = TQThemeIdOf(t_theme);

    // 1. The layer.
    if (!isolated)
    {
        // The layer is larger than the button by the width of the focus border, which lies outside
        // the rectangle. If no layer was begun there is nothing to draw and nothing to end.
        if (!beginDrawLayer(context, sprite, TQRectangleInset(getRect(), -int16_t(focusBorderWidth())), false))
            return;
        // Effects can reach beyond the area asked for, so the layer's own clip takes the place of
        // the dirty rectangle.
        if (getBitmapEffects() != nullptr)
            dirty = context->getClip();
    }

    // 2. What the rest reads.
    uint32_t t_flags = getFlags();
    uint32_t t_state = getState();
    uint32_t t_kind = t_flags & kTQButtonKindMask;
    uint8_t t_mode = getMenuMode();
    bool t_menu = t_kind == kTQButtonKindMenu;
    bool t_show_border = (t_flags & kTQObjectFlagShowBorder) != 0;
    bool t_opaque = (t_flags & kTQObjectFlagOpaque) != 0;
    bool t_shadow = (t_flags & kTQObjectFlagShadow) != 0;
    bool t_three_d = (t_flags & kTQObjectFlagThreeD) != 0;
    bool t_disabled = (t_flags & kTQObjectFlagDisabled) != 0;
    bool t_auto_arm = (t_flags & kTQButtonFlagAutoArm) != 0;
    bool t_show_icon = (t_flags & kTQButtonFlagShowIcon) != 0;
    bool t_focused = (t_state & kTQObjectStateFocused) != 0;
    bool t_hilited = (t_state & kTQButtonStateHilited) != 0;
    bool t_armed = (t_state & kTQButtonStateArmed) != 0;
    bool t_default = (t_state & kTQButtonStateDrawnAsDefault) != 0;
    bool t_hilite_border = (t_flags & kTQButtonFlagHiliteBorder) != 0;
    bool t_arm_border = (t_flags & kTQButtonFlagArmBorder) != 0;
    int32_t t_border = getBorderWidth();
    TQRectangle t_rect = getRect();

    // The face is what remains after the label strip on the left and the shadow. With a width of
    // 100, a label width of 20 and a shadow offset of 4, it starts 20 further right and is 76
    // wide. The sums are done in int32_t and held at 0, as a negative width would wrap round in
    // uint16_t.
    TQRectangle t_face = t_rect;
    t_face.x = int16_t(t_face.x + getLabelWidth());
    t_face.width = uint16_t(std::max(int32_t(t_face.width) - int32_t(getLabelWidth()), int32_t(0)));
    if (t_shadow)
    {
        int32_t t_offset = std::abs(int32_t(getShadowOffset()));
        t_face.width = uint16_t(std::max(int32_t(t_face.width) - t_offset, int32_t(0)));
        t_face.height = uint16_t(std::max(int32_t(t_face.height) - t_offset, int32_t(0)));
        // A negative offset puts the shadow at the top left, so the face moves down and right to
        // make room for it there.
        if (getShadowOffset() < 0)
            t_face = TQRectangleOffset(t_face, int16_t(t_offset), int16_t(t_offset));
    }
    bool t_check = t_kind == kTQButtonKindCheckbox || t_kind == kTQButtonKindRadio;
    int32_t t_lm = getLeftMargin(), t_rm = getRightMargin(), t_tm = getTopMargin(), t_bm = getBottomMargin();
    // The centre lies between the margins, not between the edges: a face at 10, 100 wide, with
    // margins 4 and 8 gives 10 + 4 + 88 / 2 = 58. The lambdas hold the face by reference, so
    // calling them again picks up a changed face.
    auto CentreX = [&] { return t_face.x + t_lm + (int32_t(t_face.width) - t_lm - t_rm) / 2; };
    auto CentreY = [&] { return t_face.y + t_tm + (int32_t(t_face.height) - t_tm - t_bm) / 2; };
    int32_t t_cx = CentreX(), t_cy = CentreY();

    bool t_supports_push = TQThemeSupports(t_theme, 3);
    bool t_supports_rect = TQThemeSupports(t_theme, 4);
    uint16_t t_slot;
    // The slot number itself is not needed. What counts is whether the button has a background
    // colour or pattern of its own, because then the theme must not paint over it.
    bool t_own_back = getColorSlot(1, t_slot) || getPatternSlot(1, t_slot);
    // Holds for three-D, opaque, bordered buttons that do not auto-arm. A standard button
    // qualifies through the theme or through the plain Macintosh look, which draws its bevel by
    // hand; a rectangle button qualifies through the theme alone.
    bool t_themed_face = t_three_d && t_show_border && !t_auto_arm && t_opaque &&
                         ((t_kind == kTQButtonKindStandard && (t_supports_push || t_mac_plain)) ||
                          (t_kind == kTQButtonKindRectangle && t_supports_rect && !t_mac_plain));
    bool t_theme_back = t_themed_face && !t_own_back;
    bool t_option_or_combo = t_menu && (t_mode == kTQMenuModeOption || t_mode == kTQMenuModeCombobox);
    bool t_mac_popup = t_mac_plain && t_option_or_combo;
    // Whether the button takes the colours of a menu item. It decides the fill, the text colour,
    // the embossing, the cascade arrow and the focus rectangle below, and may still be turned on
    // when the theme paints the background.
    bool t_item_look;
    if (t_motif || t_mac_popup)
        t_item_look = false;
    else if (t_option_or_combo)
        t_item_look = t_mode == kTQMenuModeCombobox || t_theme == nullptr || kTQThemeVersion < 0x60000;
    else
        t_item_look = t_auto_arm && t_armed && !t_show_border;
    // Moves label and icon one pixel right and down, so that a hilited Windows 95 button seems to
    // sink.
    int16_t t_pushed = t_three_d && t_win95 && t_hilited &&
                               (t_kind == kTQButtonKindStandard || (t_check && t_show_icon))
                           ? 1
                           : 0;

    // 3. The focus border, Motif only.
    if (t_motif && t_focused && !(t_auto_arm && !t_show_border) && (getOptionBits() & 4) == 0 &&
        !(t_menu && t_mode == kTQMenuModeTabbed))
        drawFocusBorder(context, dirty);

    // 4. A combo box being edited: its frame and arrow, and the entry field
    // drawing itself.
    if (m_entry_field != nullptr)
    {
        // The field comes second because it lies on top of the frame. No label is drawn in this
        // case, as the field shows the text.
        drawComboBox(context, t_face);
        TQRectangle t_field_dirty = TQRectangleIntersect(dirty, m_entry_field->getRect());
        if (t_field_dirty.width != 0 && t_field_dirty.height != 0)
            m_entry_field->draw(context, t_field_dirty, false, false);
        // This return skips the end of the method, so the layer begun in step 1 has to be closed
        // here.
        if (!isolated)
            context->endLayer();
        return;
    }

    // 5. Theme backgrounds, then the face fill.
    bool t_theme_drew_background = false;
    if (t_theme != nullptr)
    {
        // A pulldown menu gets the menu bar background only inside a group whose name is the
        // stack's menubar. Other buttons are offered to the theme as menu items if they have an
        // item kind, and the theme may decline.
        TQStack *t_stack = getStackObject();
        TQObject *t_owner = getOwner();
        if (t_menu && t_mode == kTQMenuModePulldown && t_stack != nullptr && t_owner != nullptr &&
            t_owner->getType() == kTQObjectTypeGroup && !TQNameIsEmpty(t_stack->getMenubar()) &&
            TQNameIsEqualToCaseless(t_stack->getMenubar(), t_owner->getName()))
            t_theme_drew_background = t_theme->drawMenuButtonPart(context, t_face, this);
        else if (getItemKind() != 0 && t_theme->drawMenuItem(context, t_face, this))
        {
            t_theme_drew_background = true;
            // The theme has painted the whole item, so no check indicator is drawn in step 11 and
            // the label leaves no room for one.
            t_check = false;
        }
        if (t_theme_drew_background)
        {
            setDrawColor(context, 13, false, false, false);
            t_item_look = true;
        }
    }
    // When the theme's own widget will cover the whole face, the fill is left out. A shadow brings
    // the fill back.
    bool t_theme_paints_kind = (t_kind == kTQButtonKindStandard && t_supports_push) ||
                               (t_kind == kTQButtonKindRectangle && t_supports_rect);
    if (t_opaque && !(t_theme_back && t_theme_paints_kind && t_show_border && !t_shadow))
    {
        // A visible border keeps its own pixels: with a border of 4 the fill shrinks by 4 on each
        // side, or by 2 for a roundrect, whose outline is stroked along the edge of the face.
        TQRectangle t_fill = t_face;
        if (t_show_border && !(t_themed_face && t_theme_back))
            t_fill = TQRectangleInset(t_face, int16_t(t_kind == kTQButtonKindRoundrect ? t_border / 2 : t_border));
        // Once one of the three fill conditions holds, the second branch is not tried, even if the
        // result is false. A button that shows its state by sinking or by a check mark thus keeps
        // its ordinary fill.
        bool t_substitute = false;
        if (((t_flags & kTQButtonFlagHiliteFill) != 0 && t_hilited) ||
            ((t_flags & kTQButtonFlagArmFill) != 0 && t_armed) || (t_armed && !t_show_border && !t_motif))
            t_substitute = t_pushed == 0 && !(t_check && !t_show_icon);
        else
            t_substitute = (t_item_look && t_focused && !t_armed) || (t_armed && t_mac_popup);
        setDrawColor(context, 1, t_substitute, false, false);
        if (t_kind == kTQButtonKindRoundrect)
            context->fillRoundRect(t_fill, 15, false);
        else if (t_kind == kTQButtonKindOval)
            context->fillArc(t_fill, 0, 360, false);
        else if (t_kind != 2 && !(t_menu && t_mode == kTQMenuModeTabbed && TQThemeSupports(t_theme, 14)))
        {
            if (t_themed_face && t_theme_back)
            {
                // Leaves the outermost pixel to the frame that drawPushButton adds in step 7.
                t_fill = TQRectangleInset(t_fill, 1);
                if (t_hilited)
                {
                    // The button's own hilite colour or pattern comes first; plain gray serves
                    // only when it has neither.
                    if (getColorSlot(2, t_slot) || getPatternSlot(2, t_slot))
                        setDrawColor(context, 2, false, false, false);
                    else
                        SetSolid(context, context->getGray());
                }
            }
            if (t_menu && t_mode == kTQMenuModeTabbed)
            {
                // The fill starts below the strip where the tabs go. An ascent of 12 leaves 12 + 8
                // - 1 = 19 pixels free at the top; without a font it is 7.
                TQFont *t_font = getFont();
                int32_t t_drop = t_font != nullptr ? int32_t(TQFontGetAscent(t_font) + 8 - 1) : 7;
                t_fill.y = int16_t(t_fill.y + t_drop);
                t_fill.height = uint16_t(std::max(int32_t(t_fill.height) - t_drop, int32_t(0)));
            }
            context->fillRect(t_fill, false);
        }
    }

    // Remembers whether step 8 began a layer, so that step 12 ends exactly the layers that were
    // begun.
    bool t_motif_disabled_layer = false;
    if (!t_theme_drew_background)
    {
        // 6. The default-button ring.
        if (t_default && t_theme == nullptr)
        {
            // The negative insets put each ring outside the face: 4 pixels for Motif, 3 for
            // Macintosh, 1 for Windows 95. A face of 80 by 20 gets a Macintosh ring of 86 by 26.
            // With a theme no ring is drawn here; drawPushButton passes the default state on
            // instead.
            if (t_motif)
            {
                TQRectangle t_ring = TQRectangleInset(t_face, -4);
                draw3DBorder(context, t_ring, 2, uint16_t(t_border / 2));
                drawBorder(context, t_ring, uint16_t(t_border / 2));
            }
            else if (t_look == kTQLookAndFeelMacintosh)
                drawMacDefaultRing(context, TQRectangleInset(t_face, -3));
            else if (t_win95)
                drawBorder(context, TQRectangleInset(t_face, -1), 1);
        }

        // 7. Border and shape.
        bool t_bordered_kind = t_kind == kTQButtonKindStandard || t_check || t_kind == kTQButtonKindRectangle ||
                               (t_menu && t_mode == kTQMenuModeCascade && t_auto_arm);
        if (t_kind == kTQButtonKindRoundrect)
        {
            if (t_border > 0)
            {
                // The test for a positive border matters, as 0 - 1 would become a line width of
                // 65535. The width goes back to 0 afterwards so that later lines are not drawn
                // thick.
                context->setLineAttributes(uint16_t(t_border - 1), kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
                setDrawColor(context, 0, false, false, false);
                // The corner value has to equal that of the fill in step 5, or fill and outline
                // part at the corners.
                context->drawRoundRect(t_face, 15, false);
                context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
            }
        }
        else if (t_menu && t_mode == kTQMenuModeTabbed)
        {
            drawTabs(context, t_face);
            // Taken again because the tabs are drawn from t_face, and label and icon must be
            // centred in the face as it stands after that.
            t_cx = CentreX(), t_cy = CentreY();
        }
        else if (t_menu && t_mode == kTQMenuModePulldown)
        {
            // Without a border, the frame appears only while the menu is armed, and then only for
            // Motif or the GTK theme.
            if (t_show_border || (t_armed && (t_motif || t_theme_id == kTQThemeIdGtk)))
                drawMenuItemFrame(context, t_face);
        }
        else if (t_menu && t_mode == kTQMenuModeOption)
            (void)drawOptionIndicator(context, t_face);
        else if (t_menu && t_mode == kTQMenuModeCombobox)
            // Without an entry field to draw it, the frame comes here.
            drawComboBox(context, t_face);
        else if (t_kind == kTQButtonKindOval)
        {
            if ((t_hilited && t_hilite_border) || t_show_border || ((t_armed || t_focused) && t_arm_border))
            {
                setDrawColor(context, 0, false, false, false);
                context->drawArc(t_face, 0, 360, false);
            }
        }
        else if (t_bordered_kind)
        {
            // The strips fill what the face left of the control's rectangle.
            if (t_shadow)
                drawDropShadow(context, t_rect, getShadowOffset());
            if (t_three_d)
            {
                // Hiliting gives the pressed look in any look and feel that asks for a hilite
                // border. Motif adds armed auto-arm buttons, though not check boxes and radio
                // buttons.
                bool t_pressed_look = (t_hilited && t_hilite_border) ||
                                      (t_motif && t_armed && t_auto_arm && t_arm_border && !t_check);
                if (t_pressed_look)
                {
                    if (t_themed_face && t_theme_back)
                        drawPushButton(context, t_face);
                    else if (!t_motif && t_default && t_border == 2)
                    {
                        // Outside Motif, a pressed default button with a border of 2 gets a flat
                        // one-colour outline in place of the bevel.
                        setDrawColor(context, 5, false, false, false);
                        context->drawRect(t_face, false);
                    }
                    else
                        draw3DBorder(context, t_face, t_show_border ? 3 : 0, uint16_t(t_border));
                }
                else if (t_show_border || (t_motif && (t_armed || t_focused) && t_arm_border))
                {
                    if (t_themed_face && t_theme_back)
                        drawPushButton(context, t_face);
                    else
                        draw3DBorder(context, t_face,
                                     t_border >= int32_t(t_face.height) || (t_hilited && t_hilite_border) ? 3 : 0,
                                     uint16_t(t_border));
                }
                else if (t_theme_id == kTQThemeIdGtk && !t_own_back && t_auto_arm)
                {
                    // A borderless auto-arm button in the GTK theme has no frame of its own: it is
                    // wiped with the background colour, and the theme's widget is laid over it
                    // only while armed.
                    setDrawColor(context, 1, false, false, false);
                    context->fillRect(t_face, false);
                    if (t_armed)
                    {
                        TQThemeWidgetInfo t_info{};
                        // Set before getWidgetInfo, which reads the type to work out the state.
                        t_info.type = 55;
                        getWidgetInfo(t_info);
                        (void)t_theme->drawWidget(context, t_info, t_face);
                    }
                }
            }
            else if ((t_hilited && t_hilite_border) || t_show_border || ((t_armed || t_focused) && t_arm_border))
                drawBorder(context, t_face, uint16_t(t_border));
        }

        // 8. The text colour.
        if (t_disabled)
        {
            // Motif fades a disabled button instead of recolouring it. The layer has an opacity of
            // 127 out of 255, about half, and stays open until step 12, so label, icon and
            // indicators all fade with it.
            if (t_motif)
            {
                context->setOpacity(127);
                context->beginLayer(false);
                t_motif_disabled_layer = true;
                setDrawColor(context, 0, false, false, false);
            }
            else if (t_mac_look)
                SetSolid(context, context->getGray());
            else
                setDrawColor(context, 4, false, false, false);
        }
        else if (t_item_look && (t_state & (kTQButtonStateMenuOpen | kTQObjectStateFocused)) == kTQObjectStateFocused)
            setDrawColor(context, 14, false, false, false);
        else if (t_themed_face && t_theme_back && t_hilited &&
                 (t_theme == nullptr || (t_theme_id != kTQThemeIdMacAppearance && t_theme_id != kTQThemeIdGtk)))
            setDrawColor(context, 14, false, false, false);
        else if (t_menu && !t_motif && t_opaque && t_armed && !t_show_border)
            setDrawColor(context, 14, false, false, false);
        else
            setDrawColor(context, 0,
                         (t_hilited && (t_flags & kTQButtonFlagHiliteFill) != 0) ||
                             (t_armed && (t_flags & kTQButtonFlagArmFill) != 0 && t_opaque && !t_win95) ||
                             t_kind != kTQButtonKindStandard,
                         false, false);
    }

    // 9. An icon placed by its gravity.
    TQImage *t_icon = findShownIcon();
    bool t_icon_drawn = false;
    uint8_t t_gravity = getIconGravity();
    // Gravities 1 to 12 place the icon by themselves, even without the show-icon flag. With any
    // other value the flag decides, and the icon waits for step 10 or 11.
    if (t_icon != nullptr && t_gravity >= 1 && t_gravity <= 12)
    {
        // If margins and borders leave no room, the span shrinks to nothing at the midpoint and
        // does not wrap: a start of 30 and an end of 20 give 25 with length 0.
        auto Span = [](int32_t start, int32_t end, int16_t &r_start, uint16_t &r_length) {
            if (start < end)
                r_start = int16_t(start), r_length = uint16_t(end - start);
            else
                r_start = int16_t((start + end) / 2), r_length = 0;
        };
        TQRectangle t_area;
        // Measured from the whole control, not the face, so the label strip and the shadow count
        // as room for the icon.
        Span(t_rect.x + t_lm + t_border, t_rect.x + t_rect.width - t_rm - t_border, t_area.x, t_area.width);
        Span(t_rect.y + t_tm + t_border, t_rect.y + t_rect.height - t_bm - t_border, t_area.y, t_area.height);
        t_icon->drawInRect(context, t_area, t_gravity);
        t_icon_drawn = true;
    }
    else if (!t_show_icon)
        t_icon = nullptr;

    // 10. The label.
    TQStringRef t_label = copyLabel();
    TQFont *t_font = getFont();
    if ((t_flags & kTQButtonFlagShowName) != 0 && !TQStringIsEmpty(t_label) && getItemKind() != 2 &&
        t_font != nullptr)
    {
        std::vector<LabelLine> t_lines = SplitLines(t_label);
        int32_t n = int32_t(t_lines.size());
        float a = TQFontGetAscent(t_font), d = TQFontGetDescent(t_font), l = TQFontGetLeading(t_font);
        float h = a + d + l;
        // y is a baseline. With the centre at 50, ascent 12, descent 4 and leading 2, one line
        // sits at 50 + 4 = 54. Two lines of height 18 start at 50 - 18 + 1 + 12 = 45, and the
        // second sits at 63.
        float y = n == 1 ? float(std::lround(t_cy + (a - d) / 2)) : t_cy - n * h / 2 + l / 2 + a;
        context->save();
        context->clipToRect(dirty);
        // 0 and 0x600 mean left, 0x200 means centred, and the remaining value means right.
        uint32_t t_align = t_flags & kTQButtonFlagAlignMask;
        if (t_icon != nullptr && !t_icon_drawn)
        {
            // Icon and label share the face: the icon goes to the right of a left-aligned label
            // and to the left of a right-aligned one. Over a centred label it moves up, and the
            // text drops to the bottom margin.
            int32_t t_width = t_icon->getRect().width;
            int32_t t_icon_x = t_cx, t_icon_y = t_cy;
            if (t_align == 0 || t_align == 0x600)
                t_icon_x = t_face.x + t_face.width - t_rm - t_width / 2;
            else if (t_align == 0x200)
            {
                // Raised by half the height of the text and one pixel more: one line of height 16
                // moves an icon centred at 50 up to 41.
                t_icon_y = int32_t(t_cy - (n * h / 2 + 1));
                y = t_face.y + t_face.height - t_bm - n * h + a - d - 1;
            }
            else
                t_icon_x = t_face.x + t_lm + t_width / 2;
            t_icon->drawCentered(context, t_icon_x + t_pushed, t_icon_y + t_pushed, t_hilited);
            t_icon_drawn = true;
        }
        TQGAffineTransform t_device = getStackDeviceTransform();
        uint16_t t_style = getEffectiveTextStyle() & (kTQTextStyleUnderline | kTextStyleStrikeout);
        // Disabled Windows 95 labels are drawn twice, a copy one pixel down and right first and
        // the real text over it.
        bool t_embossed = t_disabled && t_win95 && !t_item_look;
        int32_t x = 0;
        // Kept from the first line for the name in the label strip and for the focus rectangle, as
        // x and y move on with each line.
        int32_t t_first_x = 0, t_first_width = 0;
        float t_first_y = y;
        for (int32_t i = 0; i < n; i++)
        {
            TQStringRef t_text = nullptr;
            // If a line cannot be copied the loop stops. The lines already drawn stay, and the
            // clip is still restored below.
            if (!TQStringCopySubstring(t_label, TQRange{t_lines[i].start, t_lines[i].length}, t_text))
                break;
            int32_t w = TQFontMeasureText(t_font, t_text, t_device);
            if (t_align == 0 || t_align == 0x600)
            {
                // Left-aligned lines share one edge, so x is worked out once and kept. The Windows
                // 95 shift must also happen only once, or each line would slip a further pixel
                // down.
                if (i == 0)
                {
                    x = t_face.x + t_lm + t_border - 2;
                    // Makes room for the check mark and for a second left margin between mark and
                    // text.
                    if (t_check && !t_show_icon)
                        x += getCheckMarkSize() + t_lm;
                    if (t_win95)
                        x -= 1, y += 1;
                }
            }
            else if (t_align == 0x200)
            {
                // Rounded down: a centre of 60 and a width of 21 give 49, and the allowance for
                // the indicator then makes it 37 in a combo box.
                x = int32_t(std::floor(t_cx - w / 2.0));
                if (t_menu && t_mode == kTQMenuModeOption &&
                    (t_look == kTQLookAndFeelMacintosh || (t_win95 && !t_item_look)))
                    x = t_face.x + (int32_t(t_face.width) - t_lm) / 2 - w / 2;
                else if (t_option_or_combo)
                    x -= kOptionLabelAllowance;
                // The cascade arrow takes a space as wide as the button is high. A centred label
                // moves by half of that, a right-aligned one by all of it.
                if (t_menu && t_mode == kTQMenuModeCascade)
                    x -= t_rect.height / 2;
            }
            else
            {
                // A border of 2 changes nothing; a thicker one pushes the text inwards, just as on
                // the left. A face at 10, 100 wide, with margin 4 and text 30 wide starts at 76,
                // or at 52 for an option menu.
                x = t_face.x + t_face.width - t_rm - w - (t_border - 2);
                if (t_menu && t_mode == kTQMenuModeOption)
                    x -= 2 * kOptionLabelAllowance;
                if (t_menu && t_mode == kTQMenuModeCascade)
                    x -= t_rect.height;
            }
            // The mnemonic counts from 1 over the whole label, and 0 means none. In "ab\ncd" a
            // mnemonic of 4 is past the end of the first line and becomes 1 in the second. One
            // that falls on the newline itself belongs to neither line.
            uint32_t t_mnemonic = 0;
            if (getMnemonic() > t_lines[i].start && getMnemonic() - t_lines[i].start <= t_lines[i].length)
                t_mnemonic = getMnemonic() - t_lines[i].start;
            // Only the drawn position is rounded. y stays a float, so a fractional line height
            // does not add up to an error over many lines.
            int16_t t_y = int16_t(std::lround(y));
            bool t_cascade = t_menu && t_mode == kTQMenuModeCascade && !t_item_look;
            if (t_embossed)
            {
                // The offset copy has to come first, since the text drawn in colour 5 covers most
                // of it. The cascade arrow is doubled in the same way.
                setDrawColor(context, 4, false, false, false);
                drawLabelLine(context, int16_t(x + 1 + t_pushed), int16_t(t_y + 1 + t_pushed), w, t_face, t_text,
                              t_style, t_mnemonic);
                if (t_cascade)
                    drawCascadeArrow(context, TQRectangleOffset(t_face, 1, 1));
                setDrawColor(context, 5, false, false, false);
            }
            drawLabelLine(context, int16_t(x + t_pushed), int16_t(t_y + t_pushed), w, t_face, t_text, t_style,
                          t_mnemonic);
            if (t_cascade)
                drawCascadeArrow(context, t_face);
            TQValueRelease(t_text);
            if (i == 0)
                t_first_x = x, t_first_width = w, t_first_y = y;
            y += h;
        }
        context->restore();

        // Uses the first line's baseline, so the name stands level with the label beside it.
        if (getLabelWidth() > 0 && !TQNameIsEmpty(getName()))
            drawDirectionalText(context, int16_t(t_rect.x + t_lm), int16_t(std::lround(t_first_y)),
                                TQNameGetString(getName()), t_font);

        if (t_win95 && t_theme_id != kTQThemeIdGtk && t_focused && !t_auto_arm && !t_item_look)
        {
            // A check box or radio button with a one-line label gets the rectangle around its
            // text, one pixel wider on both sides. The others get it 3 pixels inside the face.
            TQRectangle t_ring = t_check && n == 1
                                     ? TQRectangleMake(int16_t(t_first_x - 1), int16_t(std::lround(t_first_y) - a),
                                                       uint16_t(t_first_width + 2), uint16_t(a + d))
                                     : TQRectangleInset(t_face, 3);
            static const uint8_t kDots[] = {1, 1};
            SetSolid(context, context->getBlack());
            context->setLineAttributes(1, kTQLineStyleDashed, kTQCapButt, kTQJoinBevel);
            // One pixel on and one off; drawn in reverse ink, the dots show against light and dark
            // faces alike.
            context->setDashes(0, kDots, 2);
            context->setInk(kInkReverse);
            // The outline's far edge lies at start plus size, so one pixel is taken off. The lower
            // limit of 0 keeps an empty rectangle from wrapping to 65535.
            t_ring.width = uint16_t(std::max(int32_t(t_ring.width) - 1, int32_t(0)));
            t_ring.height = uint16_t(std::max(int32_t(t_ring.height) - 1, int32_t(0)));
            context->drawRect(t_ring, false);
            context->setInk(kInkSrcCopy);
            context->setLineAttributes(0, kTQLineStyleSolid, kTQCapButt, kTQJoinBevel);
        }
    }
    TQValueRelease(t_label);

    // 11. Indicators, and an icon that no label placed.
    if (t_check && !t_show_icon && (t_hilited || (t_flags & kTQButtonFlagShowHilite) == 0))
    {
        if (t_kind == kTQButtonKindCheckbox)
            drawCheckIndicator(context, t_face, t_item_look);
        else
            drawRadioIndicator(context, t_face, t_item_look);
    }
    // Reached when the label was hidden, empty or had no font, so the icon has the centre to
    // itself.
    if (t_icon != nullptr && !t_icon_drawn)
        t_icon->drawCentered(context, t_cx + t_pushed, t_cy + t_pushed, t_hilited);

    // 12.
    if (t_motif_disabled_layer)
        context->endLayer();
    // The button's layer was begun first and so is ended last, after the Motif fading layer inside
    // it.
    if (!isolated)
        context->endLayer();
}

// Draws one line at baseline y in the colour the caller has set, with its accelerator and the
// lines under or through it. The mnemonic counts from 1 within this line; 0 means none.
void TQButton::drawLabelLine(TQDrawContext *context, int16_t x, int16_t y, int32_t width, const TQRectangle &face,
                             TQStringRef text, uint16_t style, uint32_t mnemonic)
{
    TQFont *t_font = getFont();
    if (t_font == nullptr)
        return;
    // x itself is changed, so that the underline, strikeout and mnemonic lines move along with the
    // text.
    if ((getFlags() & kTQButtonKindMask) == kTQButtonKindMenu && getMenuMode() == kTQMenuModeOption &&
        g_lookandfeel != kTQLookAndFeelWindows95)
        x = int16_t(x + 2);
    drawDirectionalText(context, x, y, text, t_font);
    TQGAffineTransform t_device = getStackDeviceTransform();
    TQStringRef t_accelerator = getAcceleratorText();
    if (t_accelerator != nullptr && !TQStringIsEmpty(t_accelerator))
    {
        int32_t t_width = TQFontMeasureText(t_font, t_accelerator, t_device);
        int32_t t_right = face.x + face.width - getRightMargin();
        // With the default right margin, or for item kind 1, the accelerator ends at the margin. A
        // different margin is taken as room set aside for it, so it starts there: in a face 120
        // wide at 0, a margin of 30 puts it at 90.
        int32_t t_x = getRightMargin() == g_default_control_margin || getItemKind() == 1 ? t_right - t_width : t_right;
        drawDirectionalText(context, int16_t(t_x), y, t_accelerator, t_font);
    }
    if ((style & kTQTextStyleUnderline) != 0)
        context->drawLine(x, int16_t(y + 1), int16_t(x + width), int16_t(y + 1));
    if ((style & kTextStyleStrikeout) != 0)
    {
        // Half the ascent above the baseline: 6 pixels up for an ascent of 12.
        int16_t t_y = int16_t(y - int32_t(TQFontGetAscent(t_font)) / 2);
        context->drawLine(x, t_y, int16_t(x + width), t_y);
    }
    if (mnemonic == 0 || TQLookIsMacintosh(TQThemeGetCurrent()) || mnemonic > TQStringGetLength(text))
        return;
    // Only the legacy theme always shows the mnemonic; the others show it while Alt is held.
    // Without a UI driver, Alt counts as not held.
    bool t_alt = g_ui_driver != nullptr && (g_ui_driver->queryModifiers() & kModifierAlt) != 0;
    if (getEffectiveTheme() != kThemeLegacy && !t_alt)
        return;
    // Turns the position counted from 1 into an index from 0. For a mnemonic of 2 in "Save", the
    // width of "S" gives the start and the width of "a" the length.
    int32_t t_start = x + TQFontMeasureSubstring(t_font, text, 0, mnemonic - 1, t_device);
    int32_t t_width = TQFontMeasureSubstring(t_font, text, mnemonic - 1, 1, t_device);
    context->drawLine(int16_t(t_start), int16_t(y + kMnemonicOffset), int16_t(t_start + t_width - 1),
                      int16_t(y + kMnemonicOffset));
}

// Lets the theme paint the button if it supports the widget type, and otherwise draws the
// Macintosh frame and bevel by hand. The bevel covers edges only, so the face must have been
// filled before.
void TQButton::drawPushButton(TQDrawContext *context, const TQRectangle &face)
{
    TQTheme *t_theme = TQThemeGetCurrent();
    uint32_t t_type = (getFlags() & kTQButtonKindMask) == kTQButtonKindStandard ? 3 : 4;
    if (TQThemeSupports(t_theme, t_type))
    {
        TQThemeWidgetInfo t_info{};
        t_info.type = t_type;
        getWidgetInfo(t_info);
        // Added after getWidgetInfo, which assigns the state and would wipe out a bit set earlier.
        if ((getState() & kTQButtonStateDrawnAsDefault) != 0)
            t_info.state |= kTQThemeStateDefault;
        (void)t_theme->drawWidget(context, t_info, face);
        return;
    }
    drawMacFrame(context, face);
    // A disabled button keeps just its gray frame, without a bevel.
    if ((getFlags() & kTQObjectFlagDisabled) != 0)
        return;
    // R and B lie one past the face, so its last column is R - 1. The frame takes the outermost
    // pixels and the three bevel lines run inside it.
    int32_t L = face.x, T = face.y, R = L + face.width, B = T + face.height;
    const TQPoint t_shade[5] = {P(L + 1, B - 3), P(R - 4, B - 3), P(R - 4, B - 4), P(R - 3, B - 4), P(R - 3, T + 1)};
    const TQPoint t_light[5] = {P(L + 2, B - 3), P(L + 2, T + 2), P(L + 3, T + 3), P(L + 2, T + 2), P(R - 3, T + 2)};
    const TQPoint t_dark[5] = {P(L + 2, B - 2), P(R - 3, B - 2), P(R - 3, B - 3), P(R - 2, B - 3), P(R - 2, T + 2)};
    bool t_hilited = (getState() & kTQButtonStateHilited) != 0;
    context->setFillStyle(kTQFillSolid, nullptr, 0, 0);
    // Hiliting swaps the colours of the two lower right lines and leaves out the light one at the
    // top left, which makes the button look pressed in.
    if (t_hilited)
        SetSolid(context, kTQControlColors[0]);
    else
        setDrawColor(context, 5, false, false, false);
    context->drawLines(t_shade, 5, false);
    if (!t_hilited)
    {
        setDrawColor(context, 4, false, false, false);
        context->drawLines(t_light, 5, false);
        SetSolid(context, kTQControlColors[0]);
    }
    else
        setDrawColor(context, 5, false, false, false);
    context->drawLines(t_dark, 5, false);
}

// An outline with its corners cut by two pixels. The first point is repeated at the end because
// drawLines joins points in order and the shape has to close.
void TQButton::drawMacFrame(TQDrawContext *context, const TQRectangle &rect)
{
    int32_t L = rect.x, T = rect.y, R = L + rect.width, B = T + rect.height;
    const TQPoint t_outline[9] = {P(L + 2, T), P(R - 3, T), P(R - 1, T + 2), P(R - 1, B - 3), P(R - 3, B - 1),
                                  P(L + 2, B - 1), P(L, B - 3), P(L, T + 2), P(L + 2, T)};
    SetSolid(context, (getFlags() & kTQObjectFlagDisabled) != 0 ? context->getGray() : context->getBlack());
    context->drawLines(t_outline, 9, false);
}

// Expects the rectangle already grown beyond the face, as draw does by 3 pixels. The corners are
// cut by three pixels, one more than in drawMacFrame, so that the ring follows the frame inside
// it.
void TQButton::drawMacDefaultRing(TQDrawContext *context, const TQRectangle &rect)
{
    int32_t L = rect.x, T = rect.y, R = L + rect.width, B = T + rect.height;
    const TQPoint t_outline[9] = {P(L + 3, T), P(R - 4, T), P(R - 1, T + 3), P(R - 1, B - 4), P(R - 4, B - 1),
                                  P(L + 3, B - 1), P(L, B - 4), P(L, T + 3), P(L + 3, T)};
    bool t_disabled = (getFlags() & kTQObjectFlagDisabled) != 0;
    SetSolid(context, t_disabled ? context->getGray() : context->getBlack());
    context->drawLines(t_outline, 9, false);
    if (t_disabled)
        return;
    // One continuous stroke around the inside of the ring that doubles back at the corners to
    // thicken them. The points depend on their order, so moving one changes both segments that
    // meet there.
    const TQPoint t_inner[20] = {P(L + 4, T + 2), P(R - 5, T + 2), P(R - 5, T + 3), P(R - 4, T + 3), P(R - 4, T + 4),
                                 P(R - 3, T + 3), P(R - 3, B - 4), P(R - 4, B - 5), P(R - 4, B - 4), P(R - 5, B - 4),
                                 P(R - 4, B - 3), P(L + 2, B - 3), P(L + 4, B - 4), P(L + 3, B - 4), P(L + 3, B - 5),
                                 P(L + 2, B - 4), P(L + 2, T + 4), P(L + 3, T + 4), P(L + 3, T + 3), P(L + 4, T + 3)};
    setDrawColor(context, 5, false, false, false);
    context->drawLines(t_inner, 20, false);
    // Drawn last, along the bottom and right only, so that it lies over the inner stroke where the
    // two meet.
    const TQPoint t_dark[4] = {P(L + 3, B - 2), P(R - 4, B - 2), P(R - 2, B - 4), P(R - 2, T + 3)};
    SetSolid(context, kTQControlColors[0]);
    context->drawLines(t_dark, 4, false);
}
