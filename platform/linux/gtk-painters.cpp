/*
 * Paints GTK-themed controls into off-screen pixmaps, turns them into images with alpha and draws
 * those on a graphics context. TQGtkDrawThemeRecord looks for a finished image in the cache and
 * otherwise calls Render, which paints the control once on black and once on white through
 * TQGtkPaintWidget and derives the alpha from the pair. The painting borrows styles from hidden
 * prototype widgets that are created on first use and then shared by later calls, so flags and
 * fields set on them carry over from one paint to the next. The metrics functions read the same
 * prototypes, so that layout and painting agree. The theme functions have to be bound before a
 * prototype is made; TQGtkDrawThemeRecord does this with TQGtkThemeBind.
 */
#include "platform/linux/gtk-painters.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "platform/linux/gtk-alpha.h"
#include "platform/linux/gtk-image-cache.h"
// Last: Xlib's macros.
#include "platform/linux/gtk-theme-library.h"

#include <algorithm>
#include <cmath>

namespace
{

// Indexes s_prototypes. Each value names one hidden widget whose style and properties stand in for
// a real control.
enum Prototype
{
    kLabel,
    kButton,
    kArrowButton,
    kCheckButton,
    kRadioButton,
    kVScrollbar,
    kHScrollbar,
    kHScale,
    kVScale,
    kSpinButton,
    kEntry,
    kHandleBox,
    kFrame,
    kProgressBar,
    kNotebook,
    kOptionMenu,
    kMenuItem,
    // Sizes s_prototypes, so it has to stay last and is not a widget itself.
    kPrototypeCount,
};

// Null until Get first needs the entry. Once filled, an entry is kept and handed out again, so a
// caller must not destroy the widget.
GtkWidget *s_prototypes[kPrototypeCount];
// Child of the kArrowButton prototype, made together with it. Use Arrow to reach it, since that
// makes sure the button exists.
GtkWidget *s_arrow = nullptr;
GtkTooltips *s_tooltips = nullptr;
GtkWidget *s_tip_window = nullptr;
// Hidden popup that holds s_fixed, which in turn holds the registered prototypes. Both are made by
// the first call to Register.
GtkWidget *s_window = nullptr;
GtkWidget *s_fixed = nullptr;

// An unchecked cast, unlike GTK's own cast macros, which can test the type at run time. The caller
// has to know the real widget class.
template <typename T> T *As(void *widget)
{
    return reinterpret_cast<T *>(widget);
}

// Realizing a widget attaches its style, and that is what creates the graphics contexts that
// SetOrigin and the gtk_paint calls use. GTK realizes the parents first where needed, so s_fixed
// needs no call of its own.
void Realize(GtkWidget *widget)
{
    g_gtk.gtk_widget_realize(widget);
}

// Puts a new prototype into the hidden window and makes it ready to paint with. The container
// takes over the floating reference, so the pointer in s_prototypes is a borrowed one.
void Register(GtkWidget *widget)
{
    const TQGtkThemeFunctions &f = g_gtk_theme;
    if (s_window == nullptr)
    {
        s_window = f.gtk_window_new(GTK_WINDOW_POPUP);
        // Render asks for the same depth for its pixmaps. An X graphics context only works on
        // drawables of the depth it was made for, so the two choices have to stay in step.
        int t_depth = g_ui_driver != nullptr ? g_ui_driver->getImageDepth() : 24;
        GdkVisual *t_visual = f.gdk_visual_get_best_with_depth(t_depth);
        if (t_visual != nullptr)
        {
            GdkColormap *t_window_map = g_gdk.gdk_colormap_new(t_visual, FALSE);
            GdkColormap *t_widget_map = g_gdk.gdk_colormap_new(t_visual, FALSE);
            f.gtk_widget_set_colormap(s_window, t_window_map);
            f.gtk_widget_set_colormap(widget, t_widget_map);
            // The widgets took references of their own, so the ones from gdk_colormap_new are
            // dropped here.
            g_gobject.g_object_unref(t_window_map);
            g_gobject.g_object_unref(t_widget_map);
        }
        Realize(s_window);
        f.gtk_widget_set_name(widget, "MozillaGtkWidget");
        s_fixed = f.gtk_fixed_new();
        f.gtk_container_add(As<GtkContainer>(s_window), s_fixed);
    }
    f.gtk_container_add(As<GtkContainer>(s_fixed), widget);
    // A null style removes any style set on the widget itself and goes back to the one from the
    // user's theme. This comes after the widget has its parent, because theme rules can match on
    // the widget's place in the hierarchy.
    f.gtk_widget_set_style(widget, nullptr);
    Realize(widget);
    // A marker for theme engines that look for this key. It fits here because the background is
    // not known while painting and the alpha is worked out afterwards.
    f.g_object_set_data(As<GObject>(widget), "transparent-bg-hint", GINT_TO_POINTER(1));
}

// Returns a new adjustment with a floating reference, which the range or spin button it is given
// to takes over.
GtkObject *AllOnes()
{
    return g_gtk_theme.gtk_adjustment_new(1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
}

// Returns the prototype, creating and registering it on first use. Register must run exactly once
// for each new widget, which is why the paired cases below register both widgets themselves and
// return early instead of reaching the common call at the end.
GtkWidget *Get(Prototype prototype)
{
    if (s_prototypes[prototype] != nullptr)
        return s_prototypes[prototype];
    const TQGtkThemeFunctions &f = g_gtk_theme;
    switch (prototype)
    {
    case kLabel:
        s_prototypes[kLabel] = f.gtk_label_new("M");
        break;
    case kButton:
        s_prototypes[kButton] = f.gtk_button_new_with_label("M");
        break;
    case kArrowButton:
        s_prototypes[kArrowButton] = f.gtk_button_new();
        break;
    case kCheckButton:
        s_prototypes[kCheckButton] = f.gtk_check_button_new_with_label("M");
        break;
    case kRadioButton:
        s_prototypes[kRadioButton] = f.gtk_radio_button_new_with_label(nullptr, "M");
        break;
    // Both scrollbars are made together whichever is asked for. The null adjustment makes GTK give
    // each its own, so PaintThumb can change one without touching the other.
    case kVScrollbar:
    case kHScrollbar:
        s_prototypes[kVScrollbar] = f.gtk_vscrollbar_new(nullptr);
        s_prototypes[kHScrollbar] = f.gtk_hscrollbar_new(nullptr);
        Register(s_prototypes[kVScrollbar]);
        Register(s_prototypes[kHScrollbar]);
        return s_prototypes[prototype];
    case kHScale:
    case kVScale:
    {
        // One adjustment serves both scales, each holding its own reference. A change made through
        // one scale would show in the other.
        GtkAdjustment *t_shared = As<GtkAdjustment>(AllOnes());
        s_prototypes[kHScale] = f.gtk_hscale_new(t_shared);
        s_prototypes[kVScale] = f.gtk_vscale_new(t_shared);
        Register(s_prototypes[kHScale]);
        Register(s_prototypes[kVScale]);
        return s_prototypes[prototype];
    }
    case kSpinButton:
        s_prototypes[kSpinButton] = f.gtk_spin_button_new(As<GtkAdjustment>(AllOnes()), 1.0, 1);
        break;
    case kEntry:
        s_prototypes[kEntry] = f.gtk_entry_new();
        break;
    case kHandleBox:
        s_prototypes[kHandleBox] = f.gtk_handle_box_new();
        break;
    case kFrame:
        s_prototypes[kFrame] = f.gtk_frame_new(nullptr);
        break;
    case kProgressBar:
        s_prototypes[kProgressBar] = f.gtk_progress_bar_new();
        break;
    case kNotebook:
        s_prototypes[kNotebook] = f.gtk_notebook_new();
        break;
    case kOptionMenu:
        s_prototypes[kOptionMenu] = f.gtk_option_menu_new();
        break;
    case kMenuItem:
        s_prototypes[kMenuItem] = f.gtk_menu_item_new_with_label("M");
        break;
    default:
        return nullptr;
    }
    Register(s_prototypes[prototype]);
    // The arrow is added only after the button has been registered. It is not passed to Register,
    // since its parent is the button and not s_fixed, so its style reset and realizing are done
    // here.
    if (prototype == kArrowButton)
    {
        s_arrow = f.gtk_arrow_new(GTK_ARROW_DOWN, GTK_SHADOW_OUT);
        f.gtk_container_add(As<GtkContainer>(s_prototypes[kArrowButton]), s_arrow);
        f.gtk_widget_set_style(s_arrow, nullptr);
        Realize(s_arrow);
    }
    return s_prototypes[prototype];
}

// Asks for the arrow button only for its side effect, which is to set s_arrow.
GtkWidget *Arrow()
{
    Get(kArrowButton);
    return s_arrow;
}

// The tip window is a top-level window owned by the tooltips object, so it is not put into s_fixed
// like the prototypes. Its style reset and realizing are therefore repeated here.
GtkWidget *TipWindow()
{
    if (s_tip_window == nullptr)
    {
        // The new object has a floating reference, and sinking it keeps the object, and with it
        // the tip window, alive. The parentheses around g_object_ref_sink stop a function-like
        // macro of that name from expanding, so the member is called.
        s_tooltips = g_gtk_theme.gtk_tooltips_new();
        (g_gtk_theme.g_object_ref_sink)(s_tooltips);
        // GTK creates the tip window lazily. Without this call tip_window would still be null when
        // it is read on the next line.
        g_gtk_theme.gtk_tooltips_force_window(s_tooltips);
        s_tip_window = s_tooltips->tip_window;
        g_gtk_theme.gtk_widget_set_style(s_tip_window, nullptr);
        Realize(s_tip_window);
    }
    return s_tip_window;
}

// Fetches a prototype only because registering the first one creates s_window. Any prototype would
// do.
GtkWidget *HiddenWindow()
{
    Get(kLabel);
    return s_window;
}

// Borrowed from the widget. Read it afresh for each paint rather than storing it, since GTK
// replaces a widget's style when the theme changes.
GtkStyle *StyleOf(GtkWidget *widget)
{
    return widget->style;
}

// Reads one integer style property. The result stays 0 if the widget class has no property of that
// name. The property must be integer-valued, because GTK writes through the pointer without
// knowing its type.
int StyleInt(GtkWidget *widget, const char *property)
{
    gint t_value = 0;
    g_gtk_theme.gtk_widget_style_get(widget, property, &t_value, nullptr);
    return t_value;
}

// Changes the flag bits directly instead of going through GTK's focus and default calls, so no
// signal is sent and no real focus moves. Callers have to clear what they set, because the widget
// is shared.
void SetFlags(GtkWidget *widget, uint32_t flags, bool on)
{
    if (on)
        As<GtkObject>(widget)->flags |= flags;
    else
        As<GtkObject>(widget)->flags &= ~flags;
}

// ---- states ----

GtkStateType UsualState(const TQGtkWidgetState &s)
{
    // Disabled wins over everything, then active, then hover. A control that is both pressed and
    // hovered therefore comes out as ACTIVE, not PRELIGHT.
    if (s.disabled)
        return GTK_STATE_INSENSITIVE;
    if (s.inHover)
        return s.active ? GTK_STATE_ACTIVE : GTK_STATE_PRELIGHT;
    return s.active ? GTK_STATE_ACTIVE : GTK_STATE_NORMAL;
}

// Ranks the states as UsualState does but also picks the shadow. The difference shows when a
// control is disabled and active at once: it is drawn insensitive yet keeps the sunken shadow.
void StepperState(const TQGtkWidgetState &s, GtkStateType &r_state, GtkShadowType &r_shadow)
{
    if (s.disabled)
    {
        r_state = GTK_STATE_INSENSITIVE;
        r_shadow = s.active ? GTK_SHADOW_IN : GTK_SHADOW_OUT;
    }
    else if (s.active)
    {
        r_state = GTK_STATE_ACTIVE;
        r_shadow = GTK_SHADOW_IN;
    }
    else if (s.inHover)
    {
        r_state = GTK_STATE_PRELIGHT;
        r_shadow = GTK_SHADOW_OUT;
    }
    else
    {
        r_state = GTK_STATE_NORMAL;
        r_shadow = GTK_SHADOW_OUT;
    }
}

// Background pixmaps tile from the painted rectangle's origin.
void SetOrigin(GtkStyle *style, int x, int y)
{
    // Entries may be null, and those are skipped.
    auto t_set = [x, y](GdkGC *gc) {
        if (gc != nullptr)
            g_gtk_theme.gdk_gc_set_ts_origin(gc, x, y);
    };
    // GtkStyle keeps one graphics context per widget state in each of these arrays, and there are
    // five states, from GTK_STATE_NORMAL to GTK_STATE_INSENSITIVE.
    for (int i = 0; i < 5; i++)
    {
        t_set(style->fg_gc[i]);
        t_set(style->bg_gc[i]);
        t_set(style->light_gc[i]);
        t_set(style->dark_gc[i]);
        t_set(style->mid_gc[i]);
        t_set(style->text_gc[i]);
        t_set(style->base_gc[i]);
    }
    t_set(style->black_gc);
    t_set(style->white_gc);
}

// ---- painting ----

struct Painting
{
    GdkDrawable *drawable;
    GdkRectangle rect;
    // In the same drawable coordinates as rect. Helpers pass it to GTK as the area to draw in,
    // except where a caller turns that off.
    GdkRectangle clip;
    const TQGtkWidgetState &state;
    // The meaning depends on the kind: the relief for a button, the arrow direction for a stepper,
    // a set of bits for a tab, the half in use for spin buttons.
    uint32_t flags;
};

// Theme engines choose what to draw from the widget and the detail string, so the strings passed
// by the callers have to match GTK's own spelling. With area false a null area is passed and the
// box is not clipped. The const_cast is there because GTK's signature takes a non-const pointer.
void Box(const Painting &p, GtkWidget *widget, GtkStateType state, GtkShadowType shadow, const char *detail,
         const GdkRectangle &r, bool area = true)
{
    g_gtk_theme.gtk_paint_box(StyleOf(widget), p.drawable, state, shadow,
                              area ? const_cast<GdkRectangle *>(&p.clip) : nullptr, widget, detail, r.x, r.y, r.width,
                              r.height);
}

void FlatBox(const Painting &p, GtkWidget *widget, GtkStateType state, GtkShadowType shadow, const char *detail,
             const GdkRectangle &r, bool area = true)
{
    g_gtk_theme.gtk_paint_flat_box(StyleOf(widget), p.drawable, state, shadow,
                                   area ? const_cast<GdkRectangle *>(&p.clip) : nullptr, widget, detail, r.x, r.y,
                                   r.width, r.height);
}

void Focus(const Painting &p, GtkWidget *widget, GtkStateType state, const char *detail, const GdkRectangle &r)
{
    g_gtk_theme.gtk_paint_focus(StyleOf(widget), p.drawable, state, const_cast<GdkRectangle *>(&p.clip), widget,
                                detail, r.x, r.y, r.width, r.height);
}

// Shrinks by dx and dy on each side, so {10, 10, 40, 20} with 3 and 2 gives {13, 12, 34, 16}.
// Negative amounts grow the rectangle, which the focus code uses. The size is not clamped and can
// drop below zero for a small input.
GdkRectangle Inset(const GdkRectangle &r, int dx, int dy)
{
    return GdkRectangle{r.x + dx, r.y + dy, r.width - 2 * dx, r.height - 2 * dy};
}

// Paints the default ring, the button box and the focus ring, in that order, on the button given.
// PaintDropdown passes the arrow button here, so the button is not necessarily the kButton
// prototype.
void PaintButton(const Painting &p, GdkRectangle rect, uint32_t relief, GtkWidget *button)
{
    const TQGtkThemeFunctions &f = g_gtk_theme;
    GtkStateType t_state = UsualState(p.state);
    gboolean t_interior = FALSE;
    gint t_line = 0, t_padding = 0;
    f.gtk_widget_style_get(button, "interior-focus", &t_interior, "focus-line-width", &t_line, "focus-padding",
                           &t_padding, nullptr);
    // Theme engines receive the widget as well as the state argument, so the widget is brought
    // into line with the state before anything is drawn.
    f.gtk_widget_set_state(button, t_state);
    SetFlags(button, GTK_HAS_DEFAULT, p.state.isDefault != 0);
    f.gtk_button_set_relief(As<GtkButton>(button), GtkReliefStyle(relief & 3));
    if (p.state.focused)
    {
        if (!p.state.disabled)
            SetFlags(button, GTK_HAS_FOCUS, true);
        // With the focus ring outside the button, the button gives up room for it. With a line of
        // 1 and a padding of 1, a 40 by 20 rectangle at 0, 0 becomes 36 by 16 at 2, 2, and the
        // ring drawn further down grows back to the full 40 by 20.
        if (!t_interior)
            rect = Inset(rect, t_line + t_padding, t_line + t_padding);
    }
    GtkShadowType t_shadow = t_state == GTK_STATE_ACTIVE ? GTK_SHADOW_IN : GTK_SHADOW_OUT;
    GdkRectangle t_button = rect;
    // Only a button with normal relief shows the default ring. The ring is grown by the outside
    // border, and the button itself is then cut down by the inside border.
    if (relief == 0 && p.state.isDefault)
    {
        GtkBorder *t_outside = nullptr;
        f.gtk_widget_style_get(Get(kButton), "default-outside-border", &t_outside, nullptr);
        // GTK returns a copy of the border, or null when the theme sets none. The values are
        // copied out so that the allocation can be freed straight away.
        GtkBorder o = t_outside != nullptr ? *t_outside : GtkBorder{0, 0, 0, 0};
        if (t_outside != nullptr)
            f.gtk_border_free(t_outside);
        GdkRectangle t_wide = {rect.x - o.left, rect.y - o.top, rect.width + o.left + o.right,
                               rect.height + o.top + o.bottom};
        Box(p, button, GTK_STATE_NORMAL, GTK_SHADOW_IN, "buttondefault", t_wide);
        GtkBorder *t_inside = nullptr;
        f.gtk_widget_style_get(Get(kButton), "default-border", &t_inside, nullptr);
        // Without a theme value the border is 1 on each side. If the outside border is also
        // missing, an 80 by 24 button at 0, 0 keeps its ring at that size and is itself drawn as
        // 78 by 22 at 1, 1.
        GtkBorder e = t_inside != nullptr ? *t_inside : GtkBorder{1, 1, 1, 1};
        if (t_inside != nullptr)
            f.gtk_border_free(t_inside);
        t_button = GdkRectangle{t_wide.x + e.left, t_wide.y + e.top, t_wide.width - e.left - e.right,
                                t_wide.height - e.top - e.bottom};
    }
    // Relief 2 is GTK_RELIEF_NONE: such a button shows no box while idle or disabled, and gets one
    // only when hovered or pressed.
    if (!(relief == 2 && (t_state == GTK_STATE_NORMAL || t_state == GTK_STATE_INSENSITIVE)))
        Box(p, button, t_state, t_shadow, "button", t_button);
    if (p.state.focused)
    {
        GtkStyle *t_style = StyleOf(button);
        // An interior ring lies inside the button's edge, at the style thickness plus the padding.
        // An exterior one reverses the inset made at the start.
        GdkRectangle t_focus =
            t_interior ? Inset(t_button, t_style->xthickness + t_padding, t_style->ythickness + t_padding)
                       : Inset(t_button, -(t_line + t_padding), -(t_line + t_padding));
        Focus(p, button, t_state, "button", t_focus);
    }
    // The prototype is shared, so leaving these bits set would make a later button paint look
    // focused or default.
    SetFlags(button, GTK_HAS_DEFAULT | GTK_HAS_FOCUS, false);
}

void PaintIndicator(const Painting &p, bool radio)
{
    GtkWidget *t_widget = Get(radio ? kRadioButton : kCheckButton);
    int n = 0, s = 0;
    TQGtkGetCheckIndicatorMetrics(n, s);
    // Set on each call, in both directions, because the previous paint may have left the prototype
    // disabled.
    g_gtk_theme.gtk_widget_set_sensitive(t_widget, !p.state.disabled);
    // Written straight into the field, so the toggled signal that GTK's setter would send is not
    // sent.
    As<GtkToggleButton>(t_widget)->active = (p.flags & 1) != 0;
    const GdkRectangle &r = p.rect;
    // The indicator sits one spacing in from the left and is centred vertically. With a size of 13
    // and a spacing of 2, a rectangle 20 high at 0, 0 puts it at 2, 3, and the focus ring becomes
    // 17 by 17 at 0, 1.
    GdkRectangle t_indicator = {r.x + s, r.y + (r.height - n) / 2, n, n};
    GtkStateType t_state = UsualState(p.state);
    GtkShadowType t_shadow = p.flags != 0 ? GTK_SHADOW_IN : GTK_SHADOW_OUT;
    const char *t_detail = radio ? "radiobutton" : "checkbutton";
    auto t_paint = radio ? g_gtk_theme.gtk_paint_option : g_gtk_theme.gtk_paint_check;
    t_paint(StyleOf(t_widget), p.drawable, t_state, t_shadow, const_cast<GdkRectangle *>(&p.clip), t_widget,
            t_detail, t_indicator.x, t_indicator.y, n, n);
    if (p.state.focused)
        Focus(p, t_widget, GTK_STATE_ACTIVE, t_detail, GdkRectangle{r.x, t_indicator.y - s, n + 2 * s, n + 2 * s});
}

// Here the flags hold a GtkArrowType. Up and down belong to the vertical scrollbar, left and right
// to the horizontal one, and OriginWidget has to split them the same way.
void PaintStepper(const Painting &p)
{
    bool t_vertical = p.flags == GTK_ARROW_UP || p.flags == GTK_ARROW_DOWN;
    GtkWidget *t_widget = Get(t_vertical ? kVScrollbar : kHScrollbar);
    const char *t_detail = t_vertical ? "vscrollbar" : "hscrollbar";
    GtkStateType t_state;
    GtkShadowType t_shadow;
    StepperState(p.state, t_state, t_shadow);
    const GdkRectangle &r = p.rect;
    // The trough fills the whole rectangle first, because the stepper box is square and may leave
    // part of it uncovered.
    Box(p, t_widget, GTK_STATE_ACTIVE, GTK_SHADOW_IN, "trough", r);
    GtkMisc *t_misc = As<GtkMisc>(Arrow());
    // The largest square that fits inside the arrow's padding. The alignment then places it: with
    // no padding and an alignment of 0.5, a 14 by 20 rectangle gives a square of 14, moved down by
    // 3.
    int q = std::min(r.width - 2 * t_misc->xpad, r.height - 2 * t_misc->ypad);
    int x = int(std::trunc((r.x + t_misc->xpad) * (1 - t_misc->xalign) +
                           t_misc->xalign * (r.x + r.width - q - t_misc->xpad)));
    int y = int(std::trunc((r.y + t_misc->ypad) * (1 - t_misc->yalign) +
                           t_misc->yalign * (r.y + r.height - q - t_misc->ypad)));
    Box(p, t_widget, t_state, t_shadow, t_detail, GdkRectangle{x, y, q, q});
    // The arrow takes half the square and is centred in it. For a square of 14 that is an arrow of
    // 7 at an offset of 3.
    int t_half = q / 2;
    int t_offset = (q - t_half) / 2;
    g_gtk_theme.gtk_paint_arrow(StyleOf(t_widget), p.drawable, t_state, t_shadow,
                                const_cast<GdkRectangle *>(&p.clip), t_widget, t_detail, GtkArrowType(p.flags), TRUE,
                                x + t_offset, y + t_offset, t_half, t_half);
}

void PaintThumb(const Painting &p, bool vertical)
{
    GtkWidget *t_widget = Get(vertical ? kVScrollbar : kHScrollbar);
    // A pressed thumb looks the same as a hovered one, and the disabled state is not consulted.
    GtkStateType t_state = p.state.active || p.state.inHover ? GTK_STATE_PRELIGHT : GTK_STATE_NORMAL;
    GtkAdjustment *t_adjustment = g_gtk_theme.gtk_range_get_adjustment(As<GtkRange>(t_widget));
    GdkRectangle r = p.rect;
    // The scrollbar's adjustment is filled in from the record, so that a theme engine that looks
    // at the widget finds the position being painted. The changed call comes last, once all four
    // fields agree.
    t_adjustment->page_size = vertical ? r.height - 4 : r.width - 4;
    t_adjustment->lower = 0;
    t_adjustment->value = p.state.curPos;
    t_adjustment->upper = p.state.maxPos;
    g_gtk_theme.gtk_adjustment_changed(t_adjustment);
    // The slider is drawn one pixel short at each end of its long axis, so a vertical thumb 40
    // high is painted 38 high.
    if (vertical)
        r = GdkRectangle{r.x, r.y + 1, r.width, r.height - 2};
    else
        r = GdkRectangle{r.x + 1, r.y, r.width - 2, r.height};
    g_gtk_theme.gtk_paint_slider(StyleOf(t_widget), p.drawable, t_state, GTK_SHADOW_OUT,
                                 const_cast<GdkRectangle *>(&p.clip), t_widget, "slider", r.x, r.y, r.width, r.height,
                                 vertical ? GTK_ORIENTATION_VERTICAL : GTK_ORIENTATION_HORIZONTAL);
}

// Paints only the border of the field; the inside comes from kTQGtkFieldBackground. A disabled
// entry is treated as unfocused even when the state says it is focused.
void PaintEntryFrame(const Painting &p)
{
    GtkWidget *t_entry = Get(kEntry);
    gboolean t_interior = FALSE;
    gint f = 0;
    g_gtk_theme.gtk_widget_style_get(t_entry, "interior-focus", &t_interior, "focus-line-width", &f, nullptr);
    g_gtk_theme.gtk_widget_set_sensitive(t_entry, !p.state.disabled);
    bool t_focused = p.state.focused && !p.state.disabled;
    GdkRectangle r = p.rect;
    if (t_focused)
    {
        SetFlags(t_entry, GTK_HAS_FOCUS, true);
        // Makes room for an outside focus ring, which is later drawn on the full p.rect. With a
        // line width of 1, a 100 by 20 field gets its shadow at 1, 1 with 98 by 18.
        if (!t_interior)
            r = Inset(r, f, f);
    }
    g_gtk_theme.gtk_paint_shadow(StyleOf(t_entry), p.drawable, GTK_STATE_NORMAL, GTK_SHADOW_IN,
                                 const_cast<GdkRectangle *>(&p.clip), t_entry, "entry", r.x, r.y, r.width, r.height);
    if (t_focused && !t_interior)
        Focus(p, t_entry, GTK_STATE_NORMAL, "entry", p.rect);
    // Cleared even if it was not set, so the shared entry does not stay focused for the next
    // paint.
    SetFlags(t_entry, GTK_HAS_FOCUS, false);
}

// A button with normal relief and a down arrow on top. PaintButton goes first because its box
// would cover the arrow.
void PaintDropdown(const Painting &p)
{
    GtkWidget *t_button = Get(kArrowButton);
    PaintButton(p, p.rect, 0, t_button);
    GtkStyle *t_style = StyleOf(t_button);
    const GdkRectangle &r = p.rect;
    int t = t_style->xthickness, u = t_style->ythickness;
    // The area inside the button's edge, less one more pixel on each side and never smaller than
    // 1. For a 20 by 24 button at 0, 0 with a thickness of 2 it is 14 by 18 at 3, 3.
    int cx = r.x + t + 1, cy = r.y + u + 1;
    int cw = std::max(1, r.width - 2 * t - 2), ch = std::max(1, r.height - 2 * u - 2);
    GtkMisc *t_misc = As<GtkMisc>(Arrow());
    int H = std::min(cw - 2 * t_misc->xpad, ch - 2 * t_misc->ypad);
    // The arrow takes nine tenths of the free square, rounded down. In the example above, with no
    // padding, 14 becomes 12, and centring puts the arrow at 4, 6.
    int z = int(std::trunc(0.9 * H));
    GtkStateType t_state;
    GtkShadowType t_shadow;
    StepperState(p.state, t_state, t_shadow);
    g_gtk_theme.gtk_paint_arrow(StyleOf(Arrow()), p.drawable, t_state, t_shadow, const_cast<GdkRectangle *>(&p.clip),
                                Arrow(), "arrow", GTK_ARROW_DOWN, TRUE, cx + (cw - z) / 2, cy + (ch - z) / 2, z, z);
}

void PaintFrame(const Painting &p)
{
    GtkWidget *t_window = HiddenWindow();
    // Fills the inside with the plain window background, which gtk_paint_shadow leaves alone. It
    // has to come before the shadow, and it covers the rectangle without clipping.
    FlatBox(p, t_window, GTK_STATE_NORMAL, GTK_SHADOW_NONE, "base", p.rect, false);
    GtkWidget *t_frame = Get(kFrame);
    g_gtk_theme.gtk_paint_shadow(StyleOf(t_frame), p.drawable, GTK_STATE_NORMAL, GTK_SHADOW_IN,
                                 const_cast<GdkRectangle *>(&p.clip), t_frame, "frame", p.rect.x, p.rect.y,
                                 p.rect.width, p.rect.height);
}

void PaintProgressChunk(const Painting &p)
{
    GtkWidget *t_bar = Get(kProgressBar);
    // Set directly on the shared bar for each paint, since engines can draw the chunk differently
    // for each direction. Either of the two low flag bits means vertical.
    As<GtkProgressBar>(t_bar)->orientation =
        (p.flags & 3) != 0 ? GTK_PROGRESS_TOP_TO_BOTTOM : GTK_PROGRESS_LEFT_TO_RIGHT;
    int t = StyleOf(t_bar)->xthickness;
    const GdkRectangle &r = p.rect;
    Box(p, t_bar, GTK_STATE_NORMAL, GTK_SHADOW_IN, "trough", GdkRectangle{r.x - t, r.y - t, r.width + t, r.height + t});
    Box(p, t_bar, GTK_STATE_PRELIGHT, GTK_SHADOW_OUT, "bar", r, false);
}

void PaintTab(const Painting &p)
{
    GtkWidget *t_notebook = Get(kNotebook);
    Box(p, t_notebook, GTK_STATE_NORMAL, GTK_SHADOW_NONE, "notebook", p.rect);
    GdkRectangle r = p.rect;
    // With bit 1 clear the tab reaches two pixels further left, so a tab at x 50 and 60 wide is
    // drawn from 48 at a width of 62.
    if ((p.flags & 1) == 0)
        r = GdkRectangle{r.x - 2, r.y, r.width + 2, r.height};
    // The side left open, where the tab meets its pane. The bits are tested in order, so 16 wins
    // over 32 and 32 over 64, and with none set the gap is at the bottom.
    GtkPositionType t_gap = (p.flags & 16) != 0   ? GTK_POS_TOP
                            : (p.flags & 32) != 0 ? GTK_POS_RIGHT
                            : (p.flags & 64) != 0 ? GTK_POS_LEFT
                                                  : GTK_POS_BOTTOM;
    // GTK draws the current tab in the NORMAL state and the others in ACTIVE, so bit 4 gives the
    // look of the current tab.
    g_gtk_theme.gtk_paint_extension(StyleOf(t_notebook), p.drawable,
                                    (p.flags & 4) != 0 ? GTK_STATE_NORMAL : GTK_STATE_ACTIVE, GTK_SHADOW_OUT,
                                    const_cast<GdkRectangle *>(&p.clip), t_notebook, "tab", r.x, r.y, r.width,
                                    r.height, t_gap);
}

void PaintOptionMenu(const Painting &p)
{
    const TQGtkThemeFunctions &f = g_gtk_theme;
    GtkWidget *t_menu = Get(kOptionMenu);
    GtkStateType t_state = UsualState(p.state);
    GtkRequisition *t_size = nullptr;
    GtkBorder *t_spacing = nullptr;
    gboolean t_interior = FALSE;
    gint t_line = 0, t_padding = 0;
    f.gtk_widget_style_get(t_menu, "indicator_size", &t_size, "indicator_spacing", &t_spacing, "interior_focus",
                           &t_interior, "focus_line_width", &t_line, "focus_padding", &t_padding, nullptr);
    // Used when the theme gives no values: an indicator 7 wide and 13 high, with spacing in
    // GtkBorder's order of left, right, top and bottom. As in PaintButton, the returned copies are
    // freed here once their values have been taken.
    GtkRequisition n = t_size != nullptr ? *t_size : GtkRequisition{7, 13};
    GtkBorder s = t_spacing != nullptr ? *t_spacing : GtkBorder{7, 5, 2, 2};
    if (t_size != nullptr)
        f.gtk_requisition_free(t_size);
    if (t_spacing != nullptr)
        f.gtk_border_free(t_spacing);
    // The prototype has no layout that matches this paint, so its allocation is set by hand for
    // engines that read it.
    t_menu->allocation = p.rect;
    int b = int(As<GtkContainer>(t_menu)->border_width);
    GdkRectangle t_box = Inset(p.rect, b, b);
    if (!t_interior && (As<GtkObject>(t_menu)->flags & GTK_HAS_FOCUS) != 0)
        t_box = Inset(t_box, t_line + t_padding, t_line + t_padding);
    Box(p, t_menu, t_state, GTK_SHADOW_OUT, "optionmenu", t_box);
    GtkStyle *t_style = StyleOf(t_menu);
    // Places the indicator at the right end, centred vertically. In a box 100 by 25 at 0, 0 with a
    // thickness of 2 and the fallback sizes, x is 100 - 7 - 5 - 2 = 86 and y is 6.
    f.gtk_paint_tab(t_style, p.drawable, t_state, GTK_SHADOW_OUT, const_cast<GdkRectangle *>(&p.clip), t_menu,
                    "optionmenutab", t_box.x + t_box.width - n.width - s.right - t_style->xthickness,
                    t_box.y + (t_box.height - n.height) / 2, n.width, n.height);
    if (p.state.focused)
    {
        // An interior ring encloses the text part only, so the indicator and its spacing are taken
        // off the width. In the same example, with a padding of 1, it starts at x 3 and is 75
        // wide, which ends it before the indicator at 86.
        GdkRectangle t_focus =
            t_interior
                ? GdkRectangle{t_box.x + t_padding + t_style->xthickness, t_box.y + t_padding + t_style->ythickness,
                               t_box.width - 2 * t_padding - 2 * t_style->xthickness - s.left - s.right - n.width,
                               t_box.height - 2 * t_padding - 2 * t_style->ythickness}
                : Inset(t_box, -(t_line + t_padding), -(t_line + t_padding));
        Focus(p, t_menu, t_state, "button", t_focus);
    }
}

// Half 0 is the upper button and any other value the lower one. The box is painted unclipped, the
// arrow within the clip.
void PaintSpinHalf(const Painting &p, GtkWidget *spin, int32_t half, GtkStateType state, GtkShadowType shadow)
{
    TQGtkRect t_rect = {p.rect.x, p.rect.y, p.rect.width, p.rect.height};
    TQGtkRect t_box, t_arrow;
    TQGtkGetSpinArrowRects(half, t_rect, t_box, t_arrow);
    Box(p, spin, state, shadow, half == 0 ? "spinbutton_up" : "spinbutton_down",
        GdkRectangle{t_box.x, t_box.y, t_box.width, t_box.height}, false);
    g_gtk_theme.gtk_paint_arrow(StyleOf(spin), p.drawable, state, shadow, const_cast<GdkRectangle *>(&p.clip), spin,
                                "spinbutton", half == 0 ? GTK_ARROW_UP : GTK_ARROW_DOWN, TRUE, t_arrow.x, t_arrow.y,
                                t_arrow.width, t_arrow.height);
}

// Draws the optional frame first, then both halves over it.
void PaintSpin(const Painting &p)
{
    GtkWidget *t_spin = Get(kSpinButton);
    GtkShadowType t_frame = GTK_SHADOW_NONE;
    g_gtk_theme.gtk_widget_style_get(t_spin, "shadow_type", &t_frame, nullptr);
    if (t_frame != GTK_SHADOW_NONE)
        Box(p, t_spin, GTK_STATE_NORMAL, t_frame, "spinbutton", p.rect, false);
    GtkStateType s = UsualState(p.state);
    GtkShadowType t_pressed = p.state.active ? GTK_SHADOW_IN : GTK_SHADOW_OUT;
    // Only the half named by the flags takes the real state: 2 means the upper one, 3 the lower
    // one. With flags of 2 and the control pressed, the upper half is ACTIVE and sunken while the
    // lower stays NORMAL and raised. Any other value leaves both at rest.
    PaintSpinHalf(p, t_spin, 0, p.flags == 2 ? s : GTK_STATE_NORMAL, p.flags == 2 ? t_pressed : GTK_SHADOW_OUT);
    PaintSpinHalf(p, t_spin, 1, p.flags == 3 ? s : GTK_STATE_NORMAL, p.flags == 3 ? t_pressed : GTK_SHADOW_OUT);
}

// Chooses the painter for the kind. A new kind needs a case here and an entry in OriginWidget, and
// in TQGtkGetWidgetThickness if its borders matter to layout. An unknown kind paints nothing.
void Paint(uint32_t kind, const Painting &p)
{
    const GdkRectangle &r = p.rect;
    switch (kind)
    {
    case kTQGtkButton:
        PaintButton(p, r, p.flags, Get(kButton));
        return;
    case kTQGtkCheckIndicator:
    case kTQGtkRadioIndicator:
        PaintIndicator(p, kind == kTQGtkRadioIndicator);
        return;
    case kTQGtkScrollbarStepper:
        PaintStepper(p);
        return;
    case kTQGtkHorizontalTrough:
    case kTQGtkVerticalTrough:
    {
        GtkWidget *t_bar = Get(kind == kTQGtkHorizontalTrough ? kHScrollbar : kVScrollbar);
        Box(p, t_bar, GTK_STATE_ACTIVE, GTK_SHADOW_IN, "trough", r);
        if (p.state.focused)
            Focus(p, t_bar, GTK_STATE_ACTIVE, "trough", r);
        return;
    }
    case kTQGtkHorizontalThumb:
    case kTQGtkVerticalThumb:
        PaintThumb(p, kind == kTQGtkVerticalThumb);
        return;
    case kTQGtkHandleBox:
    {
        GtkWidget *t_box = Get(kHandleBox);
        Box(p, t_box, UsualState(p.state), As<GtkHandleBox>(t_box)->shadow_type, "handlebox_bin", r);
        return;
    }
    case kTQGtkFieldBackground:
    {
        GtkWidget *t_entry = Get(kEntry);
        bool t_lit = p.state.inHover && !p.state.active && !p.state.disabled;
        // Two layers: the first covers the whole rectangle and lights up on hover, the second
        // paints the entry's own background inside the style thickness, leaving a border of the
        // first visible.
        FlatBox(p, t_entry, t_lit ? GTK_STATE_PRELIGHT : GTK_STATE_NORMAL, GTK_SHADOW_ETCHED_OUT, "viewportbin", r);
        FlatBox(p, t_entry, GTK_STATE_NORMAL, GTK_SHADOW_NONE, "entry_bg",
                Inset(r, StyleOf(t_entry)->xthickness, StyleOf(t_entry)->ythickness));
        return;
    }
    case kTQGtkEntryFrame:
        PaintEntryFrame(p);
        return;
    case kTQGtkDropdownButton:
        PaintDropdown(p);
        return;
    case kTQGtkCheckLabel:
    case kTQGtkRadioLabel:
    {
        GtkWidget *t_button = Get(kind == kTQGtkCheckLabel ? kCheckButton : kRadioButton);
        const char *t_detail = kind == kTQGtkCheckLabel ? "checkbutton" : "radiobutton";
        bool t_lit = p.state.inHover && !p.state.active && !p.state.disabled;
        GtkStateType t_state = t_lit ? GTK_STATE_PRELIGHT : GTK_STATE_NORMAL;
        FlatBox(p, t_button, t_state, GTK_SHADOW_ETCHED_OUT, t_detail, r);
        if (p.state.focused)
            Focus(p, t_button, t_state, t_detail, r);
        return;
    }
    case kTQGtkDockItem:
    {
        GtkWidget *t_box = Get(kHandleBox);
        GtkStyle *t_style = StyleOf(t_box);
        // A theme with a background pixmap has it tiled directly over the area. Otherwise the
        // engine draws a box.
        if (t_style->bg_pixmap[GTK_STATE_NORMAL] != nullptr)
            g_gtk_theme.gtk_style_apply_default_background(t_style, p.drawable, TRUE, GTK_STATE_NORMAL,
                                                           const_cast<GdkRectangle *>(&p.clip), r.x, r.y, r.width,
                                                           r.height);
        else
            Box(p, t_box, GTK_STATE_NORMAL, GTK_SHADOW_OUT, "dockitem_bin", r);
        return;
    }
    case kTQGtkTooltip:
        FlatBox(p, TipWindow(), GTK_STATE_NORMAL, GTK_SHADOW_OUT, "tooltip", r);
        return;
    case kTQGtkFrame:
        PaintFrame(p);
        return;
    case kTQGtkProgressTrough:
        Box(p, Get(kProgressBar), GTK_STATE_NORMAL, GTK_SHADOW_IN, "trough", r);
        return;
    case kTQGtkProgressChunk:
        PaintProgressChunk(p);
        return;
    case kTQGtkTab:
        PaintTab(p);
        return;
    case kTQGtkPlainBackground:
        FlatBox(p, Get(kLabel), GTK_STATE_NORMAL, GTK_SHADOW_OUT, "button", r);
        return;
    case kTQGtkTabPane:
    {
        GtkWidget *t_notebook = Get(kNotebook);
        // For this kind curPos and maxPos are not scroll values: they carry the start and the
        // width of the gap in the pane's top edge where the current tab joins it.
        g_gtk_theme.gtk_paint_box_gap(StyleOf(t_notebook), p.drawable, GTK_STATE_NORMAL, GTK_SHADOW_OUT,
                                      const_cast<GdkRectangle *>(&p.clip), t_notebook, "notebook", r.x, r.y, r.width,
                                      r.height, GTK_POS_TOP, p.state.curPos, p.state.maxPos);
        return;
    }
    case kTQGtkOptionMenu:
        PaintOptionMenu(p);
        return;
    case kTQGtkListBox:
    {
        PaintFrame(p);
        GtkStyle *t_frame = StyleOf(Get(kFrame));
        GdkRectangle t_inside = Inset(r, t_frame->xthickness, t_frame->ythickness);
        // Paints the list's inside white over the frame's own fill, so it has to follow
        // PaintFrame. The inset keeps the frame's border visible, and the entry's style is used
        // only for its white graphics context.
        g_gtk_theme.gdk_draw_rectangle(p.drawable, StyleOf(Get(kEntry))->white_gc, TRUE, t_inside.x, t_inside.y,
                                       t_inside.width, t_inside.height);
        return;
    }
    case kTQGtkSpinButtons:
        PaintSpin(p);
        return;
    case kTQGtkMenuItem:
    {
        GtkWidget *t_item = Get(kMenuItem);
        GtkShadowType t_shadow = GTK_SHADOW_OUT;
        g_gtk_theme.gtk_widget_style_get(t_item, "selected_shadow_type", &t_shadow, nullptr);
        // The state is fixed at PRELIGHT whatever the record says, so this gives the highlighted
        // look of an item.
        Box(p, t_item, GTK_STATE_PRELIGHT, t_shadow, "menuitem", r);
        return;
    }
    case kTQGtkVerticalScaleTrough:
    case kTQGtkHorizontalScaleTrough:
        Box(p, Get(kind == kTQGtkVerticalScaleTrough ? kVScale : kHScale), GTK_STATE_ACTIVE, GTK_SHADOW_IN, "trough",
            r);
        return;
    default:
        return;
    }
}

// The prototype whose style gives the kind's tile origin; null for the kinds
// that set none.
GtkWidget *OriginWidget(uint32_t kind, uint32_t flags)
{
    switch (kind)
    {
    case kTQGtkOptionMenu:
    case kTQGtkSpinButtons:
    case kTQGtkMenuItem:
        return nullptr;
    case kTQGtkButton:
        return Get(kButton);
    case kTQGtkCheckIndicator:
    case kTQGtkCheckLabel:
        return Get(kCheckButton);
    case kTQGtkRadioIndicator:
    case kTQGtkRadioLabel:
        return Get(kRadioButton);
    case kTQGtkScrollbarStepper:
        // Relies on the order of GtkArrowType, where up is 0, down 1, left 2 and right 3, and so
        // agrees with the choice in PaintStepper.
        return Get(flags <= GTK_ARROW_DOWN ? kVScrollbar : kHScrollbar);
    case kTQGtkHorizontalTrough:
    case kTQGtkHorizontalThumb:
        return Get(kHScrollbar);
    case kTQGtkVerticalTrough:
    case kTQGtkVerticalThumb:
        return Get(kVScrollbar);
    case kTQGtkHandleBox:
    case kTQGtkDockItem:
        return Get(kHandleBox);
    case kTQGtkFieldBackground:
    case kTQGtkEntryFrame:
        return Get(kEntry);
    case kTQGtkDropdownButton:
        return Get(kArrowButton);
    case kTQGtkTooltip:
        return TipWindow();
    case kTQGtkFrame:
    case kTQGtkListBox:
        return Get(kFrame);
    case kTQGtkProgressTrough:
    case kTQGtkProgressChunk:
        return Get(kProgressBar);
    case kTQGtkTab:
    case kTQGtkTabPane:
        return Get(kNotebook);
    case kTQGtkPlainBackground:
        return Get(kLabel);
    case kTQGtkVerticalScaleTrough:
        return Get(kVScale);
    default:
        // Of the kinds that Paint handles, only kTQGtkHorizontalScaleTrough gets this far.
        return Get(kHScale);
    }
}

// Returns a pixmap filled with one grey level, 0 for black up to 65535 for white, or null on
// failure. The caller owns it.
GdkPixmap *FilledPixmap(int width, int height, int depth, GdkColormap *colormap, uint16_t level)
{
    GdkPixmap *t_pixmap = g_gdk.gdk_pixmap_new(nullptr, width, height, depth);
    if (t_pixmap == nullptr)
        return nullptr;
    // A pixmap made from a depth alone has no colormap, and GDK needs one to turn the RGB colour
    // below into a pixel value.
    g_gtk_theme.gdk_drawable_set_colormap(t_pixmap, colormap);
    GdkGC *t_gc = g_gdk.gdk_gc_new(t_pixmap);
    GdkColor t_color = {0, level, level, level};
    g_gtk_theme.gdk_gc_set_rgb_fg_color(t_gc, &t_color);
    g_gtk_theme.gdk_draw_rectangle(t_pixmap, t_gc, TRUE, 0, 0, width, height);
    g_gobject.g_object_unref(t_gc);
    return t_pixmap;
}

// Copies the pixmap from the X server into a new 8-bit RGBA pixbuf, which the caller has to unref.
// On failure nothing is left allocated.
GdkPixbuf *ReadBack(GdkPixmap *pixmap, GdkColormap *colormap, int width, int height)
{
    GdkPixbuf *t_pixbuf = g_gdk_pixbuf.gdk_pixbuf_new(GDK_COLORSPACE_RGB, TRUE, 8, width, height);
    if (t_pixbuf == nullptr)
        return nullptr;
    if (g_gdk.gdk_pixbuf_get_from_drawable(t_pixbuf, pixmap, colormap, 0, 0, 0, 0, width, height) == nullptr)
    {
        g_gobject.g_object_unref(t_pixbuf);
        return nullptr;
    }
    return t_pixbuf;
}

// Only points into the pixbuf, so the result is valid no longer than the pixbuf itself. The row
// stride is passed along because rows may be padded.
TQGtkRendering Rendering(GdkPixbuf *pixbuf)
{
    return TQGtkRendering{g_gdk_pixbuf.gdk_pixbuf_get_pixels(pixbuf),
                          uint32_t(g_gdk_pixbuf.gdk_pixbuf_get_rowstride(pixbuf)),
                          uint32_t(g_gdk_pixbuf.gdk_pixbuf_get_n_channels(pixbuf))};
}

// Both passes, the alpha derived; null when a pixmap, pixbuf or the visual
// could not be had.
TQGtkThemeImage *Render(const TQThemeDrawRecord &record)
{
    int w = record.paint.width, h = record.paint.height;
    int t_depth = g_ui_driver != nullptr ? g_ui_driver->getImageDepth() : 24;
    GdkVisual *t_visual = g_gtk_theme.gdk_visual_get_best_with_depth(t_depth);
    if (t_visual == nullptr || w <= 0 || h <= 0)
        return nullptr;
    GdkColormap *t_colormap = g_gdk.gdk_colormap_new(t_visual, FALSE);
    GdkPixmap *t_black = FilledPixmap(w, h, t_depth, t_colormap, 0);
    GdkPixmap *t_white = FilledPixmap(w, h, t_depth, t_colormap, 65535);
    TQGtkThemeImage *t_image = nullptr;
    if (t_black != nullptr && t_white != nullptr)
    {
        // Both passes need identical arguments, because the alpha comes from the difference
        // between them. A pixel the theme leaves alone reads 0 on black and 255 on white, while an
        // opaque one reads the same on both.
        TQGtkPaintWidget(record.kind, t_white, record.paint, record.clip, record.state, record.flags);
        TQGtkPaintWidget(record.kind, t_black, record.paint, record.clip, record.state, record.flags);
        // Waits for the X server to finish the queued drawing before the pixels are read back.
        g_gtk_theme.gdk_flush();
        GdkPixbuf *t_on_black = ReadBack(t_black, t_colormap, w, h);
        GdkPixbuf *t_on_white = ReadBack(t_white, t_colormap, w, h);
        if (t_on_black != nullptr && t_on_white != nullptr)
        {
            t_image = TQGtkThemeImageCreate(uint32_t(w), uint32_t(h));
            if (t_image != nullptr)
                TQGtkDeriveAlpha(Rendering(t_on_black), Rendering(t_on_white), uint32_t(w), uint32_t(h),
                                 t_image->pixels);
        }
        // Each object is released on its own check, so the cleanup holds whichever of the steps
        // above failed.
        if (t_on_black != nullptr)
            g_gobject.g_object_unref(t_on_black);
        if (t_on_white != nullptr)
            g_gobject.g_object_unref(t_on_white);
    }
    if (t_black != nullptr)
        g_gobject.g_object_unref(t_black);
    if (t_white != nullptr)
        g_gobject.g_object_unref(t_white);
    g_gobject.g_object_unref(t_colormap);
    return t_image;
}

}  // namespace

// Paints one control straight onto a drawable, without cache or alpha. Returns -1 for a kind out
// of range and 0 otherwise. Render calls it twice per image.
int32_t TQGtkPaintWidget(uint32_t kind, void *drawable, const TQGtkRect &rect, const TQGtkRect &clip,
                         const TQGtkWidgetState &state, uint32_t flags)
{
    if (kind >= kTQGtkWidgetKindCount)
        return -1;
    Painting t_painting = {static_cast<GdkDrawable *>(drawable),
                           GdkRectangle{rect.x, rect.y, rect.width, rect.height},
                           GdkRectangle{clip.x, clip.y, clip.width, clip.height}, state, flags};
    GtkWidget *t_origin = OriginWidget(kind, flags);
    // The graphics contexts belong to the shared style and still hold the origin of the last
    // paint, so it is set again before each one.
    if (t_origin != nullptr)
        SetOrigin(StyleOf(t_origin), rect.x, rect.y);
    Paint(kind, t_painting);
    return 0;
}

// Returns true once the image has been drawn, and false without drawing if the record is null, the
// kind is out of range, the theme library cannot be bound or the rendering fails.
bool TQGtkDrawThemeRecord(TQGContext *context, int32_t, TQThemeDrawRecord *record)
{
    if (record == nullptr || record->kind >= kTQGtkWidgetKindCount || !TQGtkThemeBind())
        return false;
    TQGtkImageCache *t_cache = TQGtkImageCacheGet();
    TQGtkThemeImage *t_image = nullptr;
    bool t_cached = false;
    // Check and radio indicators skip the lookup and are rendered on each call.
    bool t_lookup = record->kind != kTQGtkCheckIndicator && record->kind != kTQGtkRadioIndicator;
    if (t_cache != nullptr && t_lookup)
    {
        TQGtkImageCacheNode *t_node = t_cache->find(uint32_t(record->paint.width), uint32_t(record->paint.height),
                                                    record->kind, record->state, record->flags);
        if (t_node != nullptr)
        {
            t_image = t_cache->touch(t_node);
            t_cached = true;
        }
    }
    if (t_image == nullptr)
    {
        t_image = Render(*record);
        if (t_image == nullptr)
            return false;
        // Decides who frees the image. If insert accepts it, the cache owns it; if there is no
        // cache or insert refuses, it belongs to this call and is released at the end.
        t_cached = t_cache != nullptr && t_cache->insert(t_image, *record);
    }
    // The raster borrows the image's pixels, four bytes each with no padding between rows, so the
    // image may be released only after the draw call.
    TQGRaster t_raster = {kTQGRasterFormatPremultiplied, t_image->width, t_image->height, t_image->width * 4,
                          t_image->pixels};
    // The target comes from the record's own position and size, which are separate from the paint
    // rectangle the image was rendered at.
    TQGRectangle t_destination = {float(record->x), float(record->y), float(record->width), float(record->height)};
    TQGContextDrawPixels(context, t_raster, t_destination, 2);
    if (!t_cached)
        TQGtkThemeImageRelease(t_image);
    return true;
}

void TQGtkGetScrollbarMetrics(TQGtkRangeMetrics &r_metrics, int32_t *r_min_slider)
{
    Get(kVScrollbar);
    GtkWidget *t_bar = Get(kHScrollbar);
    // All four values are read from the horizontal bar and serve for both directions.
    r_metrics = TQGtkRangeMetrics{StyleInt(t_bar, "slider-width"), StyleInt(t_bar, "trough-border"),
                                  StyleInt(t_bar, "stepper-size"), StyleInt(t_bar, "stepper-spacing")};
    // This is a field of GtkRange, not a style property, so it is read directly. Callers that do
    // not need it pass null.
    if (r_min_slider != nullptr)
        *r_min_slider = As<GtkRange>(t_bar)->min_slider_size;
}

void TQGtkGetScaleMetrics(TQGtkRangeMetrics &r_metrics, int32_t *r_min_slider)
{
    GtkWidget *t_scale = Get(kHScale);
    r_metrics = TQGtkRangeMetrics{StyleInt(t_scale, "slider-width"), StyleInt(t_scale, "trough-border"),
                                  StyleInt(t_scale, "stepper-size"), StyleInt(t_scale, "stepper-spacing")};
    if (r_min_slider != nullptr)
        *r_min_slider = As<GtkRange>(t_scale)->min_slider_size;
}

void TQGtkGetCheckIndicatorMetrics(int32_t &r_size, int32_t &r_spacing)
{
    GtkWidget *t_check = Get(kCheckButton);
    r_size = StyleInt(t_check, "indicator-size");
    r_spacing = StyleInt(t_check, "indicator-spacing");
}

void TQGtkGetRadioIndicatorMetrics(int32_t &r_size, int32_t &r_spacing)
{
    GtkWidget *t_radio = Get(kRadioButton);
    r_size = StyleInt(t_radio, "indicator-size");
    r_spacing = StyleInt(t_radio, "indicator-spacing");
}

// Gives the border thickness for a kind and returns 0, or returns -1 and leaves both outputs
// untouched for kinds that have no answer here.
int32_t TQGtkGetWidgetThickness(uint32_t kind, int32_t &r_x, int32_t &r_y)
{
    Prototype t_prototype;
    switch (kind)
    {
    case kTQGtkButton:
        t_prototype = kButton;
        break;
    case kTQGtkFieldBackground:
        t_prototype = kEntry;
        break;
    case kTQGtkDropdownButton:
        t_prototype = kArrowButton;
        break;
    case kTQGtkDockItem:
        t_prototype = kHandleBox;
        break;
    case kTQGtkFrame:
        t_prototype = kFrame;
        break;
    case kTQGtkProgressTrough:
        t_prototype = kProgressBar;
        break;
    case kTQGtkTabPane:
        t_prototype = kNotebook;
        break;
    case kTQGtkCheckLabel:
    case kTQGtkRadioLabel:
        // Labels get a fixed border of 1, without asking the theme.
        r_x = r_y = 1;
        return 0;
    case kTQGtkEntryFrame:
    case kTQGtkOptionMenu:
    case kTQGtkListBox:
    case kTQGtkSpinButtons:
        return -1;
    default:
        // This comparison depends on the order of the kinds: those numbered after kTQGtkMenuItem
        // are refused, and the remaining ones up to it report a thickness of 0.
        if (kind > kTQGtkMenuItem)
            return -1;
        r_x = r_y = 0;
        return 0;
    }
    GtkStyle *t_style = StyleOf(Get(t_prototype));
    r_x = t_style->xthickness;
    r_y = t_style->ythickness;
    return 0;
}

// Works PaintDropdown's sums backwards: the edges, one spare pixel on each side, the arrow's
// padding and 11 pixels for the arrow area. With a thickness of 2 and no padding the width is 17,
// and PaintDropdown then finds 11 free pixels and draws an arrow of 9.
void TQGtkGetDropdownButtonSize(int32_t &r_width, int32_t &r_height)
{
    GtkStyle *t_style = StyleOf(Get(kArrowButton));
    GtkMisc *t_misc = As<GtkMisc>(Arrow());
    r_width = 2 * t_style->xthickness + 2 + 2 * t_misc->xpad + 11;
    r_height = 2 * t_style->ythickness + 2 + 2 * t_misc->ypad + 11;
}

// Splits the control into an upper and a lower button and centres an arrow in each. PaintSpinHalf
// uses the same rectangles. For an odd height the lower button gets the extra pixel, so 23 splits
// into 11 and 12.
void TQGtkGetSpinArrowRects(int32_t half, const TQGtkRect &rect, TQGtkRect &r_box, TQGtkRect &r_arrow)
{
    int32_t t_upper = rect.height / 2;
    int32_t m = (rect.width - 3) / 2;
    // The arrow's width is always made odd, so that it can come to a single-pixel tip, and its
    // height is half of that, rounded up. A width of 15 gives m = 6, then a = 7 and a height of 4.
    int32_t a = (m % 2) != 0 ? m : m + 1;
    int32_t t_arrow_height = (a + 1) / 2;
    int32_t t_area_top, t_area_height;
    if (half == 0)
    {
        r_box = TQGtkRect{rect.x, rect.y, rect.width, t_upper};
        // The two-pixel margin lies on the outer edge, at the top for the upper half and at the
        // bottom for the lower. In a 15 by 22 control at 0, 0 the arrows land at 3, 4 and 3, 13.
        t_area_top = rect.y + 2;
        t_area_height = t_upper - 2;
    }
    else
    {
        r_box = TQGtkRect{rect.x, rect.y + t_upper, rect.width, rect.height - t_upper};
        t_area_top = rect.y + t_upper;
        t_area_height = rect.height - t_upper - 2;
    }
    r_arrow = TQGtkRect{rect.x + (rect.width - 3 - a) / 2 + 1, t_area_top + (t_area_height - t_arrow_height) / 2, a,
                        t_arrow_height};
}

// The state is used directly as an index into the style's five background colours, so it has to be
// a GtkStateType value from 0 to 4. The channels are 16 bits wide, with 65535 as full intensity.
void TQGtkGetLabelBackgroundColor(int32_t state, uint16_t &r_red, uint16_t &r_green, uint16_t &r_blue)
{
    const GdkColor &t_color = StyleOf(Get(kLabel))->bg[state];
    r_red = t_color.red;
    r_green = t_color.green;
    r_blue = t_color.blue;
}

void TQGtkShutdownDrawing()
{
}
