// The three engine clipboards as X selections: CLIPBOARD, PRIMARY and
// XdndSelection. A clipboard publishes by taking ownership of its selection
// and answers other clients' requests from the item it published; it fetches
// another owner's contents target by target, waiting up to a second for each
// answer. All traffic goes through GDK on the UI driver's display; without
// one a clipboard keeps to the process.
#pragma once

#include "engine/runtime/clipboard.h"
#include "platform/linux/x-selection-targets.h"
#include "platform/linux/desktop-libraries.h"

#include <vector>

class TQGdkRawClipboard : public TQLocalRawClipboard
{
public:
    explicit TQGdkRawClipboard(GdkAtom selection);

    [[nodiscard]] bool pushUpdates() override;
    [[nodiscard]] bool pullUpdates() override;

    GdkAtom getSelectionAtom() const { return m_selection; }
    void setRequestorWindow(GdkWindow *window) { m_requestor = window; }
    void setDragContext(GdkDragContext *context) { m_drag_context = context; }
    // The TARGETS answer: the pushed item's types, then TARGETS, MULTIPLE and
    // TIMESTAMP, as GdkAtom values. False without a display or a pushed item.
    [[nodiscard]] bool buildTargetsData(TQDataRef &r_atoms) const;
    // Answers one selection request from the pushed item: exactly one notify.
    void answerRequest(const GdkEventSelection &request);
    // The engine's drag offers the current item from the window, which owns
    // the selection meanwhile; false when the server refuses.
    [[nodiscard]] bool publishForDrag(GdkWindow *window);

protected:
    ~TQGdkRawClipboard() override;

private:
    GdkWindow *window() const;
    // One target of the selection owner's, with the wait; false when nothing
    // usable came (time-out, refusal, or data sent in pieces).
    [[nodiscard]] bool fetch(GdkAtom target, TQDataRef &r_data, GdkAtom &r_type, gint &r_format);
    // Each target fetched into the item in order, empty when refused.
    void fetchTargets(TQRawClipboardItem &item, const std::vector<GdkAtom> &targets);

    GdkAtom m_selection;
    GdkWindow *m_requestor;
    GdkDragContext *m_drag_context;
};

TQRawClipboard *TQGdkRawClipboardCreateForClipboard();
TQRawClipboard *TQGdkRawClipboardCreateForPrimary();
TQRawClipboard *TQGdkRawClipboardCreateForDragAndDrop();

// The event dispatcher's part: selection requests of the three selections are
// answered, a selection clear ends that clipboard's ownership; other events
// and selections are left alone (false).
bool TQGdkClipboardHandleSelectionEvent(GdkEvent *event);

// Whether the event is the answer to this clipboard's request for the
// target: a selection notify for that selection, target and window. A notify
// that came after its own wait ended names another target or window, or is
// dropped before the next request of the same target.
bool TQGdkIsAnswerTo(const GdkEvent *event, GdkWindow *window, GdkAtom selection, GdkAtom target);

// The engine's clipboard seam for Linux.
const TQClipboardPlatformSeam &TQLinuxClipboardSeam();
