// X drag and drop through GDK: the engine's own drag, which offers the drag
// board's contents from its window until the drop is finished or abandoned,
// and the drag events that reach the engine's windows from any drag, turned
// into the root object's drag entry points.

#include "platform/linux/gdk-driver.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/runtime/clipboard.h"
#include "engine/runtime/event-queue.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/run-loop.h"
#include "engine/runtime/script-state.h"
#include "foundation/data.h"
#include "platform/linux/gdk-pixels.h"
#include "platform/linux/glib-loader.h"
#include "platform/linux/library-binder.h"
#include "platform/linux/stack-window-library.h"
#include "platform/linux/stack-window.h"
#include "platform/linux/x-selection.h"
#include "platform/linux/xdnd-source.h"

#include <cstring>

// Included last: Xlib's macros.
#include "platform/linux/desktop-libraries.h"

namespace
{

// Each name listed here becomes both a field of XdndFunctions and an entry in a binder table, so a
// new function needs adding in this one place.
#define TQ_XDND_FUNCTIONS(F)                                                                                  \
    F(gdk_drag_begin) F(gdk_drag_motion) F(gdk_drag_drop) F(gdk_drag_abort) F(gdk_drag_find_window_for_screen) \
    F(gdk_drag_status) F(gdk_drop_finish) F(gdk_drag_drop_succeeded) F(gdk_cursor_new_from_name)             \
    F(gdk_selection_owner_set_for_display) F(gdk_window_get_screen)
#define TQ_XDND_GLIB_FUNCTIONS(F) F(g_list_append) F(g_list_free)

struct XdndFunctions
{
    TQ_XDND_FUNCTIONS(TQ_BINDER_FIELD)
    TQ_XDND_GLIB_FUNCTIONS(TQ_BINDER_FIELD)
};

// Filled by the loads in Bound(); nothing may be called through it until Bound() has returned
// true.
XdndFunctions s_fn;
bool s_gdk_bound = false;
bool s_glib_bound = false;

#define BIND_XDND(function) TQ_BINDER_ENTRY(s_fn, function)
const TQBinderFunction kXdndGdk[] = {TQ_XDND_FUNCTIONS(BIND_XDND)};
const TQBinderFunction kXdndGLib[] = {TQ_XDND_GLIB_FUNCTIONS(BIND_XDND)};
const TQBinderLibrary kXdndGdkLibrary = {
    "gdk drag and drop", "libgdk-x11-2.0.so.0", false, kXdndGdk, sizeof(kXdndGdk) / sizeof(kXdndGdk[0]),
    &s_gdk_bound};
const TQBinderLibrary kXdndGLibLibrary = {
    "glib lists", kTQGLibFileName, false, kXdndGLib, sizeof(kXdndGLib) / sizeof(kXdndGLib[0]), &s_glib_bound};

// Loads both libraries on the first call only. The outcome is kept for the run: if either one
// failed, later calls return false without another attempt.
bool Bound()
{
    static bool s_tried = false;
    if (!s_tried)
    {
        s_tried = true;
        (void)TQBinderLoad(kXdndGdkLibrary);
        (void)TQBinderLoad(kXdndGLibLibrary);
    }
    return s_gdk_bound && s_glib_bound;
}

// A window id is the GdkWindow pointer itself, which dragDrop casts back.
TQWindowId AsId(GdkWindow *window)
{
    return reinterpret_cast<TQWindowId>(window);
}

// The drag board's raw clipboard when it is the X one.
TQGdkRawClipboard *DragBoard()
{
    TQClipboard *t_board = TQClipboardGetDragBoard();
    // The cast gives null for a raw clipboard of another kind, so callers treat that like having
    // no drag board.
    return t_board != nullptr ? dynamic_cast<TQGdkRawClipboard *>(t_board->getRawClipboard()) : nullptr;
}

// The cursors of a drag, made on the first one and kept for the run.
struct DragCursor
{
    const char *name;
    GdkCursor *cursor;
};
DragCursor s_cursors[] = {{"grabbing", nullptr}, {"copy", nullptr}, {"move", nullptr}, {"link", nullptr},
                          {"no-drop", nullptr}};

// Fills only the empty entries, so later drags reuse the cursors, and one that could not be made
// is tried again at the next drag.
void MakeCursors(GdkDisplay *display)
{
    for (DragCursor &t_cursor : s_cursors)
        if (t_cursor.cursor == nullptr)
            t_cursor.cursor = s_fn.gdk_cursor_new_from_name(display, t_cursor.name);
}

// Null for an unlisted name or a cursor that was not made; GDK then shows the cursor of the parent
// window.
GdkCursor *CursorNamed(const char *name)
{
    for (const DragCursor &t_cursor : s_cursors)
        if (strcmp(t_cursor.name, name) == 0)
            return t_cursor.cursor;
    return nullptr;
}

// The picture a script chose for the drag, in a window of its own that
// follows the pointer: the pointer over the offset's point of the picture,
// and transparent pixels left out of its shape.
class DragImageWindow
{
public:
    // Without a usable picture, or when a step fails, m_window stays or becomes null. The drag
    // goes on all the same: follow() does nothing and window() gives null.
    DragImageWindow(TQGdkUIDriver &driver, const TQImageBitmap *bitmap, const TQPoint *offset)
    {
        if (bitmap == nullptr || bitmap->width == 0 || bitmap->height == 0 || !TQStackWindowLibraryBind())
            return;
        m_offset = offset != nullptr ? *offset : TQPoint{0, 0};
        GdkWindowAttr t_attributes;
        memset(&t_attributes, 0, sizeof t_attributes);
        t_attributes.width = gint(bitmap->width);
        t_attributes.height = gint(bitmap->height);
        t_attributes.wclass = GDK_INPUT_OUTPUT;
        // A temporary window is not managed by the window manager, so it gets no frame and may be
        // placed freely.
        t_attributes.window_type = GDK_WINDOW_TEMP;
        t_attributes.visual = driver.getVisual();
        t_attributes.colormap = driver.getColormap();
        GdkWindow *t_root = g_gdk.gdk_screen_get_root_window(g_gdk.gdk_display_get_default_screen(driver.getDisplay()));
        // GDK reads the visual and colormap only when their bits are set, so each is passed just
        // when the driver has one.
        const gint t_mask = (t_attributes.visual != nullptr ? GDK_WA_VISUAL : 0) |
                            (t_attributes.colormap != nullptr ? GDK_WA_COLORMAP : 0);
        m_window = g_gdk.gdk_window_new(t_root, &t_attributes, t_mask);
        TQGRaster t_raster = {kTQGRasterFormatPremultiplied, bitmap->width, bitmap->height, bitmap->stride,
                              bitmap->pixels};
        TQGImageRef t_image = nullptr;
        // Each step runs only if the one before it succeeded. Any failure also destroys the
        // window, so no empty rectangle follows the pointer.
        if (m_window == nullptr || !TQGImageCreateWithRasterCopy(t_raster, t_image) ||
            !TQGImageToGdkPixmap(TQGdkPixmapTarget{driver.getDisplay(), int(driver.getDepth())}, t_image, m_pixmap))
        {
            TQGImageRelease(t_image);
            destroy();
            return;
        }
        TQGImageRelease(t_image);
        // As the window's background the pixmap is painted by the X server itself, so no expose
        // event has to be handled for it.
        g_gdk.gdk_window_set_back_pixmap(m_window, m_pixmap, FALSE);
        // Without a mask the window keeps its full rectangle.
        if (TQWindowShapeMask *t_shape = TQWindowShapeMaskCreate(bitmap))
        {
            m_shape = TQStackWindowShapeBitmap(*t_shape);
            TQWindowShapeMaskDestroy(t_shape);
            if (m_shape != nullptr)
                g_stack_window.gdk_window_shape_combine_mask(m_window, m_shape, 0, 0);
        }
    }
    ~DragImageWindow() { destroy(); }
    DragImageWindow(const DragImageWindow &) = delete;
    DragImageWindow &operator=(const DragImageWindow &) = delete;

    GdkWindow *window() const { return m_window; }
    // Shown at the first move, then moved with the pointer.
    void follow(int32_t x_root, int32_t y_root)
    {
        if (m_window == nullptr)
            return;
        // With the pointer at (500, 300) and an offset of (10, 20) the window goes to (490, 280).
        // It is moved before it is first shown, so it does not flash up elsewhere.
        g_stack_window.gdk_window_move(m_window, x_root - m_offset.x, y_root - m_offset.y);
        if (!m_shown)
        {
            g_gdk.gdk_window_show(m_window);
            m_shown = true;
        }
    }

private:
    // Used by the failing constructor and again by the destructor; the fields are set to null so
    // that the second run frees nothing twice.
    void destroy()
    {
        if (m_window != nullptr)
            g_gdk.gdk_window_destroy(m_window);
        if (m_pixmap != nullptr)
            g_gobject.g_object_unref(m_pixmap);
        if (m_shape != nullptr)
            g_gobject.g_object_unref(m_shape);
        m_window = nullptr;
        m_pixmap = nullptr;
        m_shape = nullptr;
    }

    GdkWindow *m_window = nullptr;
    GdkPixmap *m_pixmap = nullptr;
    GdkBitmap *m_shape = nullptr;
    TQPoint m_offset = {0, 0};
    bool m_shown = false;
};

// The engine's drag as GDK carries it out.
class GdkSourcePeer : public TQXdndSourcePeer
{
public:
    // Borrows everything it is given and frees none of it, so all of it must outlive the peer.
    // image_window may be null when the drag has no picture.
    GdkSourcePeer(TQGdkUIDriver &driver, GdkWindow *window, GdkDragContext *context, GdkWindow *image_window)
        : m_driver(driver), m_window(window), m_context(context), m_image_window(image_window)
    {
    }
    void *findDestination(int32_t x_root, int32_t y_root, uint32_t &r_protocol) override
    {
        GdkWindow *t_destination = nullptr;
        GdkDragProtocol t_protocol = GDK_DRAG_PROTO_NONE;
        // The picture under the pointer is no destination.
        s_fn.gdk_drag_find_window_for_screen(m_context, m_image_window, s_fn.gdk_window_get_screen(m_window),
                                             x_root, y_root, &t_destination, &t_protocol);
        r_protocol = uint32_t(t_protocol);
        return t_destination;
    }
    void sendMotion(void *destination, uint32_t protocol, int32_t x_root, int32_t y_root, uint32_t suggested,
                    uint32_t possible, uint32_t time) override
    {
        (void)s_fn.gdk_drag_motion(m_context, static_cast<GdkWindow *>(destination), GdkDragProtocol(protocol),
                                   x_root, y_root, GdkDragAction(suggested), GdkDragAction(possible), time);
    }
    void sendDrop(uint32_t time) override { s_fn.gdk_drag_drop(m_context, time); }
    // The pointer grab names no cursor of its own, so X shows the grab window's cursor even
    // outside that window. Setting it on the source window is therefore enough for the whole
    // screen.
    void setCursor(const char *name) override { g_gdk.gdk_window_set_cursor(m_window, CursorNamed(name)); }
    // Overwrites the global state while the drag runs; dragDrop puts the earlier value back at the
    // end.
    void updateModifiers() override { g_modifier_state = m_driver.queryModifiers(); }
    void answerRequest(void *native) override
    {
        // Whatever selection it names, a request now is for what is dragged.
        if (TQGdkRawClipboard *t_board = DragBoard())
            t_board->answerRequest(static_cast<GdkEvent *>(native)->selection);
    }
    void handleDropTargetEvent(void *native) override
    {
        m_driver.handleDropTargetEvent(static_cast<GdkEvent *>(native));
    }
    void ungrabPointer(uint32_t time) override { g_gdk.gdk_display_pointer_ungrab(m_driver.getDisplay(), time); }
    bool dropSucceeded() override { return s_fn.gdk_drag_drop_succeeded(m_context) != FALSE; }

private:
    TQGdkUIDriver &m_driver;
    GdkWindow *m_window;
    GdkDragContext *m_context;
    GdkWindow *m_image_window;
};

// What AbortDrag needs, passed through the hook as a plain pointer. It lives on dragDrop's stack,
// so the hook must be popped before dragDrop returns.
struct AbortContext
{
    GdkDragContext *context;
    GdkDisplay *display;
};

// Ends the drag from outside its loop: tells the destination and frees the pointer. It does not
// touch the TQXdndSource; dragDrop's loop stops on the hook's fired flag. Time 0 is GDK's current
// time.
void AbortDrag(TQUIDriver *, void *context)
{
    AbortContext *t_abort = static_cast<AbortContext *>(context);
    s_fn.gdk_drag_abort(t_abort->context, 0);
    g_gdk.gdk_display_pointer_ungrab(t_abort->display, 0);
}

// Copies only the fields that the state machine reads for each kind; the others stay 0. The event
// is borrowed through native, so it may be freed only after handle() has returned.
TQXdndEvent Classify(GdkEvent *event)
{
    TQXdndEvent t_event = {TQXdndEventKind::kOther};
    t_event.native = event;
    switch (event->type)
    {
    case GDK_MOTION_NOTIFY:
        t_event.kind = TQXdndEventKind::kMotion;
        // GDK gives root coordinates as doubles; the cast cuts the fraction, so 100.7 becomes 100.
        t_event.x_root = int32_t(event->motion.x_root);
        t_event.y_root = int32_t(event->motion.y_root);
        t_event.time = event->motion.time;
        break;
    case GDK_BUTTON_RELEASE:
        t_event.kind = TQXdndEventKind::kRelease;
        t_event.time = event->button.time;
        break;
    case GDK_KEY_PRESS:
    case GDK_KEY_RELEASE:
        t_event.kind = TQXdndEventKind::kKey;
        break;
    case GDK_SELECTION_REQUEST:
        t_event.kind = TQXdndEventKind::kSelectionRequest;
        break;
    case GDK_DRAG_ENTER:
    case GDK_DRAG_LEAVE:
    case GDK_DRAG_MOTION:
        t_event.kind = TQXdndEventKind::kOwnWindowDrag;
        break;
    case GDK_DRAG_STATUS:
        t_event.kind = TQXdndEventKind::kStatus;
        // GDK stores the destination's answer in the drag context, not in the event; 0 there means
        // a refusal.
        t_event.action = uint32_t(event->dnd.context->action);
        break;
    case GDK_DROP_START:
        t_event.kind = TQXdndEventKind::kDropStart;
        t_event.time = event->dnd.time;
        break;
    case GDK_DROP_FINISHED:
        t_event.kind = TQXdndEventKind::kDropFinished;
        break;
    case GDK_GRAB_BROKEN:
        t_event.kind = TQXdndEventKind::kGrabBroken;
        break;
    default:
        break;
    }
    return t_event;
}

}  // namespace

// Runs the whole drag in a nested event loop and returns the engine action performed. The result
// is 0 when the drag could not start, was refused or was aborted. From the publishing on, each way
// out clears the board's requestor window.
uint32_t TQGdkUIDriver::dragDrop(TQWindowId window, uint32_t allowed_actions, TQImageBitmap *image,
                                 const TQPoint *offset)
{
    GdkWindow *t_window = reinterpret_cast<GdkWindow *>(window);
    TQGdkRawClipboard *t_board = DragBoard();
    if (m_display == nullptr || t_window == nullptr || t_board == nullptr || !Bound())
        return 0;
    // Must come before TQXdndSource is built, as its constructor already asks for the "grabbing"
    // cursor.
    MakeCursors(m_display);
    const uint32_t t_saved_modifiers = g_modifier_state;

    // The window offers the drag board: it owns XdndSelection meanwhile.
    t_board->setRequestorWindow(t_window);
    TQValueHolder<TQDataObj> t_atoms;
    if (!t_board->publishForDrag(t_window) || !t_board->buildTargetsData(t_atoms.Ref()))
    {
        t_board->setRequestorWindow(nullptr);
        return 0;
    }
    GList *t_targets = nullptr;
    const uint8_t *t_bytes = TQDataGetBytePtr(t_atoms.Get());
    // The data is a packed array of atoms. An item with two types gives five with TARGETS,
    // MULTIPLE and TIMESTAMP, which is 40 bytes where GdkAtom takes 8.
    for (uindex_t i = 0; i < TQDataGetLength(t_atoms.Get()) / sizeof(GdkAtom); i++)
    {
        GdkAtom t_atom;
        // Copied out because a byte buffer promises no alignment for GdkAtom.
        memcpy(&t_atom, t_bytes + i * sizeof(GdkAtom), sizeof t_atom);
        // The atom is itself pointer-sized and is stored as the list's data, so freeing the list
        // frees no atoms. The returned head must be kept, since the first append creates the list.
        t_targets = s_fn.g_list_append(t_targets, t_atom);
    }
    GdkDragContext *t_context = s_fn.gdk_drag_begin(t_window, t_targets);
    // GDK made its own copy of the list in gdk_drag_begin.
    s_fn.g_list_free(t_targets);
    if (t_context == nullptr)
    {
        t_board->setRequestorWindow(nullptr);
        return 0;
    }
    (void)g_gdk.gdk_pointer_grab(
        t_window, FALSE, GdkEventMask(GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK),
        nullptr, nullptr, m_last_event_time);
    AbortContext t_abort = {t_context, m_display};
    TQModalLoopHook t_hook = {AbortDrag, &t_abort, nullptr, false};
    // Pushed once there is a context to abort, and popped right after the loop, as the hook and
    // its context are locals.
    pushModalLoopHook(t_hook);

    // The order matters: the peer takes the picture's window and the source takes the peer, and
    // locals are destroyed in reverse.
    DragImageWindow t_image(*this, image, offset);
    GdkSourcePeer t_peer(*this, t_window, t_context, t_image.window());
    TQXdndSource t_source(t_peer, allowed_actions);
    while (!t_source.isOver() && !t_hook.fired)
    {
        fetchPendingEvents(false);
        GdkEvent *t_event = nullptr;
        // Events the driver has already queued go first, then GDK's own queue. Either way this
        // loop owns the event and frees it below.
        if (m_pending != nullptr)
        {
            TQGdkEventNode *t_head = m_pending;
            t_head->removeFromList(m_pending);
            t_event = t_head->take();
            delete t_head;
        }
        else
            t_event = g_gdk.gdk_event_get();
        // Nothing to do: blocks for one turn of the main context, then tests the loop's conditions
        // again, so a fired hook is noticed.
        if (t_event == nullptr)
        {
            (void)g_glib.g_main_context_iteration(nullptr, TRUE);
            continue;
        }
        // This loop takes the release for itself, so the global button mask has to be brought up
        // to date here.
        if (t_event->type == GDK_BUTTON_RELEASE)
            g_button_mask = TQGdkButtonsFromState(t_event->button.state, t_event->button.button, true);
        else if (t_event->type == GDK_MOTION_NOTIFY)
            t_image.follow(int32_t(t_event->motion.x_root), int32_t(t_event->motion.y_root));
        (void)t_source.handle(Classify(t_event));
        // Only now, since the peer may have read the native event during handle().
        g_gdk.gdk_event_free(t_event);
        TQEngineResetScriptState(true);
        if ((g_pending_actions & kTQPendingActionWindowUpdates) != 0)
            TQEngineDoPendingActions(kTQPendingActionWindowUpdates);
        dispatchUserSignals();
    }

    popModalLoopHook();
    g_gobject.g_object_unref(t_context);
    // Covers the ends that have not freed the pointer yet, such as a release over no destination.
    // After a drop start or an abort it is a repeat, which X ignores.
    g_gdk.gdk_display_pointer_ungrab(m_display, 0);
    t_board->setRequestorWindow(nullptr);
    // Null removes the drag's cursor, and the window shows its parent's again.
    g_gdk.gdk_window_set_cursor(t_window, nullptr);
    g_modifier_state = t_saved_modifiers;
    // An aborted drag returns 0 even if the last status had left an accepted action in the source.
    return t_hook.fired ? 0 : t_source.result();
}

// Serves drags from other programs and, through GdkSourcePeer, the engine's own drag over its own
// windows. In the second case dragDrop has set the requestor window and clears it itself, so
// t_own_drag keeps this method from touching it.
void TQGdkUIDriver::handleDropTargetEvent(GdkEvent *event)
{
    if (g_dispatch == nullptr || !Bound())
        return;
    const GdkEventDND &t_dnd = event->dnd;
    TQGdkRawClipboard *t_board = DragBoard();
    const bool t_own_drag = g_dispatch->isDragSource();
    switch (event->type)
    {
    case GDK_DRAG_ENTER:
        g_modifier_state = queryModifiers();
        if (t_board != nullptr)
        {
            // Another program's drag: its data is read from it, not what the
            // engine offered last.
            if (!t_own_drag)
            {
                t_board->lostOwnership();
                t_board->setRequestorWindow(t_dnd.window);
            }
            // Kept on the board from enter until the leave or the drop.
            t_board->setDragContext(t_dnd.context);
        }
        g_dispatch->windowDragEnter(AsId(t_dnd.window));
        [[fallthrough]];
    case GDK_DRAG_MOTION:
    {
        gint t_x = 0, t_y = 0;
        // Turns root coordinates into window ones: a pointer at x 640 over a window whose origin
        // is 600 is at 40.
        g_gdk.gdk_window_get_origin(t_dnd.window, &t_x, &t_y);
        // The current modifiers are in place only while the move is dispatched. After an enter,
        // the value saved here is the one that enter has just queried, so that one stays.
        const uint32_t t_saved = g_modifier_state;
        g_modifier_state = queryModifiers();
        uint32_t t_action =
            g_dispatch->windowDragMove(AsId(t_dnd.window), int16_t(t_dnd.x_root - t_x), int16_t(t_dnd.y_root - t_y));
        g_modifier_state = t_saved;
        // Each enter or motion is answered, with 0 as the refusal. For the engine's own drag this
        // answer comes back to the source as a kStatus event.
        s_fn.gdk_drag_status(t_dnd.context, GdkDragAction(TQXdndStatusFor(t_action)), 0);
        break;
    }
    case GDK_DRAG_LEAVE:
        // Dispatched before the context and the requestor window are cleared, so that the board
        // still has both during the call.
        g_dispatch->windowDragLeave(AsId(t_dnd.window));
        if (t_board != nullptr)
        {
            t_board->setDragContext(nullptr);
            if (!t_own_drag)
                t_board->setRequestorWindow(nullptr);
        }
        // Asks for the board again as a TQClipboard, because t_board is null when its raw
        // clipboard is not the X one and the flush is due then too.
        if (TQClipboard *t_clipboard = TQClipboardGetDragBoard())
            (void)t_clipboard->flushData();
        break;
    case GDK_DROP_START:
    {
        const uint32_t t_saved = g_modifier_state;
        g_modifier_state = queryModifiers();
        (void)g_dispatch->windowDrop(AsId(t_dnd.window));
        g_modifier_state = t_saved;
        // Sent after windowDrop, because a source may discard its data once it hears that the drop
        // is finished. In the engine's own drag this leads to the kDropFinished event that ends
        // the loop.
        s_fn.gdk_drop_finish(t_dnd.context, TRUE, t_dnd.time);
        if (t_board != nullptr)
        {
            t_board->setDragContext(nullptr);
            if (!t_own_drag)
                t_board->setRequestorWindow(nullptr);
        }
        break;
    }
    default:
        break;
    }
}
