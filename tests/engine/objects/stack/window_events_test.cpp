// The root object's window entry points: an open popup menu takes mouse and
// key events before any stack, whichever window they come from; a window no
// stack owns reaches nothing else.

#include "tests/engine/objects/stack_fixture.h"

#include "engine/runtime/event-queue.h"

#include <string>

namespace
{

using namespace stacktest;

// A popup menu that writes down what it is handed.
class RecordingPopup : public TQObject
{
public:
    std::string seen;
    bool take_keys = true;

    const char *getTypeName() const override { return "popup"; }
    bool mouseMove(int16_t x, int16_t y) override
    {
        seen += "move " + std::to_string(x) + "," + std::to_string(y) + "|";
        return true;
    }
    bool mouseDown(uint16_t button) override
    {
        seen += "down " + std::to_string(button) + "|";
        return true;
    }
    bool mouseUp(uint16_t button, bool release) override
    {
        seen += "up " + std::to_string(button) + (release ? " release" : "") + "|";
        return true;
    }
    bool mouseDoubleDown(uint16_t button) override
    {
        seen += "double down " + std::to_string(button) + "|";
        return true;
    }
    bool mouseDoubleUp(uint16_t button) override
    {
        seen += "double up " + std::to_string(button) + "|";
        return true;
    }
    bool keyDown(TQStringRef, uint32_t key) override
    {
        seen += "key down " + std::to_string(key) + "|";
        return take_keys;
    }
    bool keyUp(TQStringRef, uint32_t key) override
    {
        seen += "key up " + std::to_string(key) + "|";
        return true;
    }
};

TEST_F(StackFixture, AnOpenPopupTakesMouseAndKeyEventsFromAnyWindow)
{
    MainStack("Main");
    RecordingPopup *t_popup = new RecordingPopup;
    root->setActivePopupMenu(t_popup);

    struct Case
    {
        void (*deliver)(TQDispatch *dispatch, TQWindowId window);
        const char *seen;
    } const t_cases[] = {
        {[](TQDispatch *d, TQWindowId w) { d->windowMouseMove(w, -3, 7); }, "move -3,7|"},
        {[](TQDispatch *d, TQWindowId w) { d->windowMouseDown(w, 1); }, "down 1|"},
        {[](TQDispatch *d, TQWindowId w) { d->windowMouseUp(w, 3); }, "up 3|"},
        {[](TQDispatch *d, TQWindowId w) { d->windowMouseDoubleDown(w, 1); }, "double down 1|"},
        {[](TQDispatch *d, TQWindowId w) { d->windowMouseDoubleUp(w, 2); }, "double up 2|"},
        {[](TQDispatch *d, TQWindowId w) { (void)d->windowKeyDown(w, kTQEmptyString, 0xFF1B); }, "key down 65307|"},
        {[](TQDispatch *d, TQWindowId w) { d->windowKeyUp(w, kTQEmptyString, 97); }, "key up 97|"},
    };
    // No window at all, and one no stack owns.
    for (TQWindowId t_window : {TQWindowId(0), TQWindowId(0x1234)})
        for (const Case &t_case : t_cases)
        {
            SCOPED_TRACE(t_case.seen);
            t_popup->seen.clear();
            t_case.deliver(root, t_window);
            EXPECT_EQ(t_popup->seen, t_case.seen);
        }

    // The popup's answer to a key is the dispatch's.
    t_popup->take_keys = false;
    EXPECT_FALSE(root->windowKeyDown(0x1234, kTQEmptyString, 97));
    t_popup->take_keys = true;
    EXPECT_TRUE(root->windowKeyDown(0x1234, kTQEmptyString, 97));

    // Closed, it hears nothing more.
    root->clearActivePopupMenu();
    t_popup->seen.clear();
    root->windowMouseMove(0x1234, 1, 1);
    root->windowMouseDown(0x1234, 1);
    EXPECT_FALSE(root->windowKeyDown(0x1234, kTQEmptyString, 97));
    EXPECT_EQ(t_popup->seen, "");
    delete t_popup;
}

TEST_F(StackFixture, ObjectFormsReachTheGivenObjectWithoutAPopup)
{
    RecordingPopup t_object;
    root->mouseDownOnObject(&t_object, 2);
    root->mouseUpOnObject(&t_object, 2);
    root->mouseMoveInStack(nullptr, 4, 5);
    EXPECT_EQ(t_object.seen, "down 2|up 2|");
    // Nothing to give them to is no fault.
    root->mouseDownOnObject(nullptr, 1);
    root->mouseUpOnObject(nullptr, 1);
}

}  // namespace
