/*
 * Carries the engine's clipboards over X selections through GDK, both as owner and as reader.
 * Publishing claims ownership of a selection without sending data; the bytes leave later, when a
 * selection request event is routed through the slot table to the clipboard that holds that
 * selection. Reading asks the owner for its TARGETS, then for each listed target in turn, waiting
 * for each answer with a timer. These paths first ask for the driver, which is null until the
 * display exists and the GDK, GLib and Xlib calls are bound, and the clipboard then works within
 * the process alone.
 */
#include "platform/linux/x-selection.h"

#include "engine/runtime/globals.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"
#include "platform/linux/clipboard-types.h"
#include "platform/linux/gdk-driver.h"
#include "platform/linux/glib-loader.h"

#include <cstring>
#include <new>
#include <vector>

// Included last: Xlib's macros.
#include "platform/linux/desktop-libraries.h"

namespace
{

// Each list is expanded twice, once into the struct's fields and once into the binder's table, so
// a call added here gets both its pointer and its lookup entry.
#define TQ_SELECTION_FUNCTIONS(F)                                                                             \
    F(gdk_selection_owner_set_for_display) F(gdk_selection_convert) F(gdk_selection_property_get)             \
    F(gdk_selection_send_notify_for_display) F(gdk_property_change) F(gdk_window_foreign_new_for_display)     \
    F(gdk_atom_name)
#define TQ_SELECTION_GLIB_FUNCTIONS(F) F(g_timeout_add) F(g_source_remove)
#define TQ_SELECTION_X11_FUNCTIONS(F) F(XExtendedMaxRequestSize)

struct SelectionFunctions
{
    TQ_SELECTION_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_SELECTION_GLIB_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_SELECTION_X11_FUNCTIONS(TQ_BINDER_FIELD)
};

// The pointers may be called only after the three flags below are set; Driver() tests them, so
// code that uses s_fn runs behind a non-null Driver().
SelectionFunctions s_fn;
bool s_gdk_bound = false;
bool s_glib_bound = false;
bool s_x11_bound = false;

#define BIND_SELECTION(function) TQ_BINDER_ENTRY(s_fn, function)
const TQBinderFunction kSelectionGdk[] = {TQ_SELECTION_FUNCTIONS(BIND_SELECTION)};
const TQBinderFunction kSelectionGLib[] = {TQ_SELECTION_GLIB_FUNCTIONS(BIND_SELECTION)};
const TQBinderFunction kSelectionX11[] = {TQ_SELECTION_X11_FUNCTIONS(BIND_SELECTION)};
const TQBinderLibrary kSelectionGdkLibrary = {
    "gdk selections", "libgdk-x11-2.0.so.0", false, kSelectionGdk, sizeof(kSelectionGdk) / sizeof(kSelectionGdk[0]),
    &s_gdk_bound};
const TQBinderLibrary kSelectionGLibLibrary = {
    "glib timers", kTQGLibFileName, false, kSelectionGLib, sizeof(kSelectionGLib) / sizeof(kSelectionGLib[0]),
    &s_glib_bound};
const TQBinderLibrary kSelectionX11Library = {
    "x11 requests", "libX11.so.6", false, kSelectionX11, sizeof(kSelectionX11) / sizeof(kSelectionX11[0]),
    &s_x11_bound};

// The wait for one answer: a second at most.
constexpr guint kAnswerWaitMs = 1000;
// Set by the timer and polled by fetch(), which clears it before starting each new timer.
bool s_timed_out = false;

// Slot 0 is the clipboard, 1 the primary selection, 2 drag and drop. A slot is null until its
// clipboard is registered and again after that clipboard is destroyed.
TQGdkRawClipboard *s_clipboards[3];

// The UI driver when it has a display and the selection calls bound; else
// the clipboards keep to the process.
TQGdkUIDriver *Driver()
{
    // A command-line script runs on the base driver even with a display.
    TQGdkUIDriver *t_driver = g_no_ui ? nullptr : dynamic_cast<TQGdkUIDriver *>(g_ui_driver);
    // The cast also gives null for a driver that is not the GDK one, so both cases end here. This
    // test comes before the binding, so a call made before the display opens does not use up the
    // single attempt.
    if (t_driver == nullptr || t_driver->getDisplay() == nullptr)
        return nullptr;
    static bool s_tried = false;
    if (!s_tried)
    {
        // Set before the loads, so a library that fails to bind is not tried again on each call;
        // the flags then keep the answer null for the rest of the process.
        s_tried = true;
        (void)TQBinderLoad(kSelectionGdkLibrary);
        (void)TQBinderLoad(kSelectionGLibLibrary);
        (void)TQBinderLoad(kSelectionX11Library);
    }
    return s_gdk_bound && s_glib_bound && s_x11_bound ? t_driver : nullptr;
}

GdkAtom Intern(const char *name)
{
    // FALSE has GDK create an atom that does not exist yet, so a name no other program has used
    // still gets one.
    return g_gdk.gdk_atom_intern(name, FALSE);
}

// Null for atom 0.
bool AtomToString(GdkAtom atom, TQStringRef &r_name)
{
    if (atom == GDK_NONE)
        return false;
    gchar *t_name = s_fn.gdk_atom_name(atom);
    if (t_name == nullptr)
        return false;
    bool t_done = TQStringCreateWithBytes(reinterpret_cast<const uint8_t *>(t_name), uindex_t(strlen(t_name)),
                                          kTQStringEncodingUTF8, false, r_name);
    // gdk_atom_name hands over an allocated string, which is freed whether or not the conversion
    // worked.
    g_glib.g_free(t_name);
    return t_done;
}

// An empty name or a failed conversion gives GDK_NONE, without interning anything.
GdkAtom AtomFromString(TQStringRef name)
{
    char *t_utf8 = nullptr;
    if (TQStringGetLength(name) == 0 || !TQStringConvertToUTF8String(name, t_utf8))
        return GDK_NONE;
    GdkAtom t_atom = Intern(t_utf8);
    TQMemoryDeallocate(t_utf8);
    return t_atom;
}

// The window that owns selections and receives answers when no requestor window is set. It is made
// on first use and kept; a failed creation leaves the pointer null, so the next call tries again.
GdkWindow *HelperWindow(GdkDisplay *display)
{
    static GdkWindow *s_window = nullptr;
    if (s_window != nullptr)
        return s_window;
    GdkWindowAttr t_attributes = {};
    t_attributes.title = const_cast<gchar *>("Kestrix Clipboard Helper");
    t_attributes.event_mask = 0x3FFFFE;
    t_attributes.wclass = GDK_INPUT_ONLY;
    t_attributes.window_type = GDK_WINDOW_TOPLEVEL;
    t_attributes.width = 0;
    t_attributes.height = 0;
    GdkWindow *t_root = g_gdk.gdk_screen_get_root_window(g_gdk.gdk_display_get_default_screen(display));
    // GDK_WA_TITLE marks the title as the one optional attribute to read; position and the others
    // left out of the mask take GDK's defaults.
    s_window = g_gdk.gdk_window_new(t_root, &t_attributes, GDK_WA_TITLE);
    return s_window;
}

// The most bytes one property change can carry: the server's request limit
// (with big requests when it has them) less the request's own header.
uindex_t MaximumPropertyBytes(GdkDisplay *display)
{
    Display *t_display = g_gdk.gdk_x11_display_get_xdisplay(display);
    long t_words = s_fn.XExtendedMaxRequestSize(t_display);
    // Zero means the server lacks the big-requests extension, so the ordinary limit applies.
    if (t_words == 0)
        t_words = g_x11.XMaxRequestSize(t_display);
    // Xlib gives the limit in four-byte units. A limit of 65535 units gives (65535 - 8) * 4 =
    // 262108 bytes; 8 units or fewer give 0, which also keeps the subtraction from going negative.
    return t_words > 8 ? uindex_t(t_words - 8) * 4 : 0;
}

gboolean TimeoutFired(gpointer)
{
    s_timed_out = true;
    // FALSE makes GLib drop the timer after this one shot, which is why fetch() removes it only
    // when it has not fired.
    return FALSE;
}

// What identifies the awaited answer, passed through the driver's untyped context pointer to
// IsAnswerTo. It lives on fetch()'s stack for as long as the search runs.
struct NotifyMatch
{
    GdkWindow *window;
    GdkAtom selection;
    GdkAtom target;
};

bool IsAnswerTo(GdkEvent *event, void *context)
{
    const NotifyMatch *t_match = static_cast<const NotifyMatch *>(context);
    return TQGdkIsAnswerTo(event, t_match->window, t_match->selection, t_match->target);
}

// Tells the requestor that its request is finished. A property of GDK_NONE means refusal; the
// selection, target and time are echoed from the request so that the requestor can match the reply
// to it.
void SendNotify(GdkDisplay *display, const GdkEventSelection &request, GdkAtom property)
{
    s_fn.gdk_selection_send_notify_for_display(display, request.requestor, request.selection, request.target,
                                               property, request.time);
}

}  // namespace

bool TQGdkIsAnswerTo(const GdkEvent *event, GdkWindow *window, GdkAtom selection, GdkAtom target)
{
    // The type is tested first because the event is a union: the selection fields mean something
    // only for selection events. Matching the target as well keeps the answer for one format from
    // being taken for another's.
    return event->type == GDK_SELECTION_NOTIFY && event->selection.window == window &&
           event->selection.selection == selection && event->selection.target == target;
}

// Walks the reply in whole elements and passes on the nonzero ones. With 8-byte atoms, three
// targets counted as 25 bytes give 25 / 8 = 3 elements, and the odd byte is not read. A null reply
// gives 0 without calling back.
uindex_t TQGdkParseTargets(const uint8_t *bytes, uindex_t length, bool atom_type, int32_t format,
                           TQGdkTargetCallback callback, void *context)
{
    if (bytes == nullptr || !atom_type)
        return 0;
    static_assert(sizeof(GdkAtom) == sizeof(uintptr_t));
    uindex_t t_size = format == 8 ? 1 : format == 16 ? 2 : format == 32 ? uindex_t(sizeof(GdkAtom)) : 0;
    if (t_size == 0)
        return 0;
    uindex_t t_given = 0;
    for (uindex_t i = 0; i < length / t_size; i++)
    {
        const uint8_t *t_element = bytes + i * t_size;
        uintptr_t t_value = 0;
        if (t_size == 1)
            t_value = t_element[0];
        else if (t_size == 2)
        {
            // Copied rather than read through a cast pointer, since the bytes carry no promise of
            // alignment; the atoms below are handled alike.
            uint16_t t_short;
            memcpy(&t_short, t_element, 2);
            t_value = t_short;
        }
        else
        {
            GdkAtom t_atom;
            memcpy(&t_atom, t_element, sizeof t_atom);
            t_value = reinterpret_cast<uintptr_t>(t_atom);
        }
        // Zero is GDK_NONE, which names no target; it is neither passed on nor counted.
        if (t_value == 0)
            continue;
        callback(context, t_value);
        t_given++;
    }
    return t_given;
}

TQGdkRawClipboard::TQGdkRawClipboard(GdkAtom selection)
    : m_selection(selection), m_requestor(nullptr), m_drag_context(nullptr)
{
    // Without a display the engine is the clipboard's only writer.
    setOwned(Driver() == nullptr);
}

// Gives the selection up if it is still held, so that X stops naming a window that no longer has
// data behind it, then clears the slot so that later selection events cannot reach the destroyed
// object. The driver test matters on its own: without a display the constructor marks the
// clipboard owned although X knows nothing of it.
TQGdkRawClipboard::~TQGdkRawClipboard()
{
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver != nullptr && isOwned())
        (void)s_fn.gdk_selection_owner_set_for_display(t_driver->getDisplay(), nullptr, m_selection, 0, FALSE);
    for (TQGdkRawClipboard *&t_slot : s_clipboards)
        if (t_slot == this)
            t_slot = nullptr;
}

GdkWindow *TQGdkRawClipboard::window() const
{
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver == nullptr)
        return nullptr;
    return m_requestor != nullptr ? m_requestor : HelperWindow(t_driver->getDisplay());
}

// Claims the selection for the current contents. No data travels here: answerRequest() serves it
// from the pushed item when another program asks. Contents that are not dirty succeed at once,
// without a call to X.
bool TQGdkRawClipboard::pushUpdates()
{
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver == nullptr)
        return TQLocalRawClipboard::pushUpdates();
    if (!isDirty())
        return true;
    GdkWindow *t_owner = window();
    if (t_owner == nullptr ||
        !s_fn.gdk_selection_owner_set_for_display(t_driver->getDisplay(), t_owner, m_selection, GDK_CURRENT_TIME,
                                                  TRUE))
        return false;
    // Noted only after X has granted ownership, so a failed claim is not recorded as a push.
    notePushed();
    return true;
}

// Asks the owner to convert the selection to one target and waits for the notify event, then reads
// the property the owner wrote on the window. Returns false when no answer comes in time, when the
// data comes as INCR, or when the bytes cannot be stored; an answer without bytes succeeds with
// empty data.
bool TQGdkRawClipboard::fetch(GdkAtom target, TQDataRef &r_data, GdkAtom &r_type, gint &r_format)
{
    TQGdkUIDriver *t_driver = Driver();
    GdkWindow *t_window = window();
    if (t_driver == nullptr || t_window == nullptr)
        return false;
    NotifyMatch t_match = {t_window, m_selection, target};
    GdkEvent *t_event = nullptr;
    // An answer to an earlier request for the same target that came too late
    // would be taken for this one's.
    while (t_driver->takeMatchingEvent(IsAnswerTo, t_event, &t_match, false))
        g_gdk.gdk_event_free(t_event);
    s_fn.gdk_selection_convert(t_window, m_selection, target, GDK_CURRENT_TIME);
    s_timed_out = false;
    guint t_timer = s_fn.g_timeout_add(kAnswerWaitMs, TimeoutFired, nullptr);
    t_event = nullptr;
    // The loop body is empty because the waiting happens inside takeMatchingEvent. It ends with an
    // event taken or with the flag set, and the null test on t_event below tells the two apart,
    // even if the timer fires as the answer arrives.
    while (!s_timed_out && !t_driver->takeMatchingEvent(IsAnswerTo, t_event, &t_match, true))
    {
    }
    if (!s_timed_out)
        (void)s_fn.g_source_remove(t_timer);
    if (t_event == nullptr)
        return false;
    g_gdk.gdk_event_free(t_event);
    guchar *t_bytes = nullptr;
    // Preset so that a read that finds no property leaves defined values for the INCR test and for
    // the caller.
    r_type = GDK_NONE;
    r_format = 0;
    gint t_length = s_fn.gdk_selection_property_get(t_window, &t_bytes, &r_type, &r_format);
    // Data sent in pieces would arrive as its size alone: take none of it
    // rather than a cut one.
    bool t_done = r_type != Intern("INCR") && t_length >= 0 &&
                  TQDataCreateWithBytes(t_bytes, uindex_t(t_bytes != nullptr ? t_length : 0), r_data);
    if (t_bytes != nullptr)
        g_glib.g_free(t_bytes);
    return t_done;
}

// Fills a fresh external item with what the selection's present owner offers. True does not
// promise contents: an owner that does not answer TARGETS leaves the item with nothing appended.
bool TQGdkRawClipboard::pullUpdates()
{
    if (Driver() == nullptr)
        return false;
    // While this process is the owner there is nothing newer outside to fetch.
    if (isOwned())
        return true;
    TQRawClipboardItem *t_item = beginExternalItem();
    if (t_item == nullptr)
        return false;
    GdkAtom t_type;
    gint t_format;
    std::vector<GdkAtom> t_targets;
    // A drag from another program names its targets itself.
    if (m_drag_context != nullptr)
    {
        for (GList *t_node = m_drag_context->targets; t_node != nullptr; t_node = t_node->next)
            if (t_node->data != nullptr)
                t_targets.push_back(static_cast<GdkAtom>(t_node->data));
        fetchTargets(*t_item, t_targets);
        return true;
    }
    TQValueHolder<TQDataObj> t_reply;
    if (!fetch(Intern("TARGETS"), t_reply.Ref(), t_type, t_format))
        return true;
    (void)TQGdkParseTargets(
        TQDataGetBytePtr(t_reply.Get()), TQDataGetLength(t_reply.Get()), t_type == Intern("ATOM"), t_format,
        [](void *context, uintptr_t target) {
            // The lambda captures nothing, so it can become the plain function pointer the parser
            // takes; the vector travels as the context instead.
            static_cast<std::vector<GdkAtom> *>(context)->push_back(reinterpret_cast<GdkAtom>(target));
        },
        &t_targets);
    // Every target listed is fetched, the owner's own TARGETS among them.
    fetchTargets(*t_item, t_targets);
    return true;
}

void TQGdkRawClipboard::fetchTargets(TQRawClipboardItem &item, const std::vector<GdkAtom> &targets)
{
    GdkAtom t_type;
    gint t_format;
    for (GdkAtom t_target : targets)
    {
        TQValueHolder<TQStringObj> t_name;
        if (!AtomToString(t_target, t_name.Ref()))
            continue;
        TQValueHolder<TQDataObj> t_data;
        // A target whose data could not be fetched is still listed, with empty data, so the item
        // keeps the names the owner offered. A target without a readable name is skipped above, as
        // there is nothing to list it under.
        if (!fetch(t_target, t_data.Ref(), t_type, t_format))
            t_data.Set(TQValueRetain(kTQEmptyData));
        if (!appendFetched(item, t_name.Get(), t_data.Get()))
            break;
    }
}

// Like pushUpdates(), but claims the selection for the given window and does so even when nothing
// is dirty.
bool TQGdkRawClipboard::publishForDrag(GdkWindow *window)
{
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver == nullptr || window == nullptr ||
        !s_fn.gdk_selection_owner_set_for_display(t_driver->getDisplay(), window, m_selection, GDK_CURRENT_TIME, TRUE))
        return false;
    notePushed();
    return true;
}

// Builds the TARGETS reply as an array of pointer-sized GdkAtom values, the form GDK expects for
// format 32, with one entry for each representation followed by the protocol's own targets.
bool TQGdkRawClipboard::buildTargetsData(TQDataRef &r_atoms) const
{
    TQRawClipboardItem *t_item = getPushedItem();
    if (Driver() == nullptr || t_item == nullptr)
    {
        // getPushedItem() hands back an item that must be released on each way out, this early one
        // included.
        if (t_item != nullptr)
            t_item->release();
        return false;
    }
    TQValueHolder<TQDataObj> t_atoms;
    bool t_done = TQDataCreateMutable(0, t_atoms.Ref());
    auto t_append = [&](GdkAtom atom) {
        // Once one step fails t_done stays false and the later appends do nothing, so a single
        // test at the end covers them all.
        t_done = t_done && TQDataAppendBytes(t_atoms.Get(), reinterpret_cast<const uint8_t *>(&atom), sizeof(atom));
    };
    for (uindex_t i = 0; i < t_item->getRepresentationCount(); i++)
    {
        const TQRawClipboardRepresentation *t_rep = t_item->getRepresentationAtIndex(i);
        if (t_rep != nullptr)
            t_append(AtomFromString(t_rep->getTypeString()));
    }
    t_item->release();
    t_append(Intern("TARGETS"));
    t_append(Intern("MULTIPLE"));
    t_append(Intern("TIMESTAMP"));
    return t_done && TQDataCopy(t_atoms.Get(), r_atoms);
}

// Serves one request from another program: writes the data as a property on the requestor's
// window, then sends the notify. The order matters, because the requestor reads the property as
// soon as it is notified. t_answer stays GDK_NONE unless a property was written, so a request that
// cannot be met is refused at once instead of leaving the requestor to wait.
void TQGdkRawClipboard::answerRequest(const GdkEventSelection &request)
{
    TQGdkUIDriver *t_driver = Driver();
    if (t_driver == nullptr)
        return;
    GdkDisplay *t_display = t_driver->getDisplay();
    GdkWindow *t_requestor = s_fn.gdk_window_foreign_new_for_display(t_display, request.requestor);
    // Older clients may send no property; the selection convention then is to use the target atom
    // as the property's name.
    GdkAtom t_property = request.property != GDK_NONE ? request.property : request.target;
    GdkAtom t_answer = GDK_NONE;
    uindex_t t_limit = MaximumPropertyBytes(t_display);
    // A requestor that cannot be wrapped gets no property, but the refusal below is still sent.
    if (t_requestor == nullptr)
        ;
    else if (request.target == Intern("TARGETS"))
    {
        TQValueHolder<TQDataObj> t_atoms;
        // Atoms travel as four bytes each whatever their size in memory: five 8-byte atoms are 40
        // bytes here, and 40 / 8 * 4 = 20 on the wire, which is the figure to hold against the
        // limit.
        if (buildTargetsData(t_atoms.Ref()) && TQDataGetLength(t_atoms.Get()) / sizeof(GdkAtom) * 4 <= t_limit)
        {
            s_fn.gdk_property_change(t_requestor, t_property, Intern("ATOM"), 32, GDK_PROP_MODE_REPLACE,
                                     TQDataGetBytePtr(t_atoms.Get()),
                                     gint(TQDataGetLength(t_atoms.Get()) / sizeof(GdkAtom)));
            t_answer = t_property;
        }
    }
    else if (request.target != Intern("MULTIPLE") && request.target != Intern("TIMESTAMP"))
    {
        TQRawClipboardItem *t_item = getPushedItem();
        TQValueHolder<TQStringObj> t_type;
        const TQRawClipboardRepresentation *t_rep =
            t_item != nullptr && AtomToString(request.target, t_type.Ref()) ? t_item->findRepresentation(t_type.Get())
                                                                            : nullptr;
        // Data beyond one request's reach goes whole or not at all.
        if (t_rep != nullptr && t_rep->getData() != nullptr && TQDataGetLength(t_rep->getData()) <= t_limit)
        {
            // The property's type is the target itself and its format 8, so the length is a plain
            // byte count and no byte swapping takes place.
            s_fn.gdk_property_change(t_requestor, t_property, request.target, 8, GDK_PROP_MODE_REPLACE,
                                     TQDataGetBytePtr(t_rep->getData()), gint(TQDataGetLength(t_rep->getData())));
            t_answer = t_property;
        }
        if (t_item != nullptr)
            t_item->release();
    }
    SendNotify(t_display, request, t_answer);
    // Drops the reference that gdk_window_foreign_new_for_display gave; the requestor's own window
    // is not affected.
    if (t_requestor != nullptr)
        g_gobject.g_object_unref(t_requestor);
}

// Routes a request or loss event to the clipboard registered for its selection. False means the
// event was not used, either for its type or because no slot holds that selection.
bool TQGdkClipboardHandleSelectionEvent(GdkEvent *event)
{
    if (event->type != GDK_SELECTION_REQUEST && event->type != GDK_SELECTION_CLEAR)
        return false;
    for (TQGdkRawClipboard *t_clipboard : s_clipboards)
    {
        if (t_clipboard == nullptr || t_clipboard->getSelectionAtom() != event->selection.selection)
            continue;
        // Another program has taken the selection, so from here pullUpdates() has to ask that
        // owner.
        if (event->type == GDK_SELECTION_CLEAR)
            t_clipboard->lostOwnership();
        else
            t_clipboard->answerRequest(event->selection);
        return true;
    }
    return false;
}

namespace
{

// Creates the clipboard and enters it in the slot where selection events look for it. If
// allocation fails the slot is left as it was and null is returned.
TQRawClipboard *Register(uint32_t slot, GdkAtom selection)
{
    TQGdkRawClipboard *t_clipboard = new (std::nothrow) TQGdkRawClipboard(selection);
    if (t_clipboard != nullptr)
        s_clipboards[slot] = t_clipboard;
    return t_clipboard;
}

}  // namespace

TQRawClipboard *TQGdkRawClipboardCreateForClipboard()
{
    return Register(0, GDK_SELECTION_CLIPBOARD);
}

TQRawClipboard *TQGdkRawClipboardCreateForPrimary()
{
    return Register(1, GDK_SELECTION_PRIMARY);
}

TQRawClipboard *TQGdkRawClipboardCreateForDragAndDrop()
{
    // The first two selections are constants of GDK, but this one must be interned, which needs
    // GDK loaded and a display; hence the test of Driver() first.
    return Register(2, Driver() != nullptr ? Intern("XdndSelection") : GDK_NONE);
}

const TQClipboardPlatformSeam &TQLinuxClipboardSeam()
{
    static const TQClipboardPlatformSeam s_seam = {TQGdkRawClipboardCreateForClipboard,
                                                   TQGdkRawClipboardCreateForPrimary,
                                                   TQGdkRawClipboardCreateForDragAndDrop, &TQLinuxClipboardTypeNames()};
    return s_seam;
}
