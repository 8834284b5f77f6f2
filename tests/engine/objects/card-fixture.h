// A dispatch with one stack as the default stack, controls that keep
// per-card hilites, and a handler provider that logs every object's step
// ("tag:message") and answers what the test asks.
#pragma once

#include "engine/boot/engine-life.h"
#include "engine/objects/card/card-data.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/draw-context.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-context.h"
#include "engine/script/parameter.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "tests/support/pixel_surface.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>

// A null reference gives "<null>", so a test that compares or prints it gets readable text and no
// null reaches the string calls.
inline std::string NativeText(TQStringRef string)
{
    if (string == nullptr)
        return "<null>";
    uindex_t t_length = TQStringGetLength(string);
    std::string t_text(t_length, '\0');
    // The buffer already has its full length, so the copy fills it exactly; a three-character
    // string is read with range {0, 3}.
    TQStringGetNativeChars(string, TQRange{0, t_length}, reinterpret_cast<char_t *>(t_text.data()));
    return t_text;
}

inline TQStringRef MakeString(const char *text)
{
    TQStringRef t_string = nullptr;
    if (!TQStringCreateWithCString(text, t_string))
        return nullptr;
    return t_string;
}

// A control that keeps one hilite record per card id, as buttons do.
class HiliteControl : public TQControl
{
public:
    explicit HiliteControl(int32_t type = kTQObjectTypeButton) : m_type(type) {}
    // The ring is copied, not shared, because each control's destructor frees its own m_records.
    HiliteControl(const HiliteControl &source) : TQControl(source), m_type(source.m_type)
    {
        m_records = TQCardDataCopyRing(source.m_records);
    }
    ~HiliteControl() override { TQCardDataFreeRing(m_records); }

    int32_t getType() const override { return m_type; }
    const char *getTypeName() const override { return m_type == kTQObjectTypeField ? "field" : "button"; }
    bool visitSelf(TQObjectVisitor *visitor) override
    {
        return m_type == kTQObjectTypeField ? visitor->onField(this) : visitor->onButton(this);
    }
    // The hilite records come along through the copy constructor. Placing is skipped when
    // allocation fails, and the caller then gets null.
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override
    {
        HiliteControl *t_copy = new (std::nothrow) HiliteControl(*this);
        if (t_copy != nullptr && place)
            t_copy->placeNew(creation_code, hidden);
        return t_copy;
    }
    // The caller owns the result in all three cases: a fresh record when none is kept for the
    // card, a copy when keep is set, or the control's own record, unlinked from its ring. After
    // that last case getHilite gives -1 for the card.
    TQCardData *getCardData(uint32_t card_id, bool keep) override
    {
        TQCardData *t_record = find(card_id);
        if (t_record == nullptr)
            return new (std::nothrow) TQCardData(card_id);
        if (keep)
            return new (std::nothrow) TQCardData(*t_record);
        t_record->removeFromList(m_records);
        return t_record;
    }
    // Takes the first record off the caller's list, so repeated calls use the list up one record
    // at a time. The record is renumbered: one that arrives with id 5 for card_id 9 is stored as 9
    // and replaces any record already kept for 9.
    void setCardData(TQCardData *&x_records, uint32_t card_id) override
    {
        if (x_records == nullptr)
            return;
        TQCardData *t_record = x_records;
        t_record->removeFromList(x_records);
        // The old record is looked up before the new one joins the ring; afterwards the search
        // could find the new record and delete it.
        TQCardData *t_old = find(card_id);
        if (t_old != nullptr)
        {
            t_old->removeFromList(m_records);
            delete t_old;
        }
        t_record->setId(card_id);
        t_record->appendToList(m_records);
    }

    // Draws nothing of its own.
    void draw(TQDrawContext *, TQRectangle, bool, bool) override {}

    // A record is made even when on is false, so getHilite then changes from -1 to 0 for that
    // card.
    void setHilite(uint32_t card_id, bool on)
    {
        TQCardData *t_record = find(card_id);
        if (t_record == nullptr)
        {
            t_record = new TQCardData(card_id);
            t_record->appendToList(m_records);
        }
        t_record->setHilite(on);
    }
    // -1 when the control keeps no record for the card.
    int getHilite(uint32_t card_id)
    {
        TQCardData *t_record = find(card_id);
        return t_record == nullptr ? -1 : t_record->getHilite() ? 1 : 0;
    }

private:
    // The first match is enough, since setHilite and setCardData keep at most one record per card
    // id.
    TQCardData *find(uint32_t card_id)
    {
        TQ_FOR_EACH_CARD_DATA(m_records, t_record)
        if (t_record->getId() == card_id)
            return t_record;
        return nullptr;
    }

    int32_t m_type;
    // Owned by this control; null until the first record is added.
    TQCardData *m_records = nullptr;
};

// Fills its rectangle with red, and notes whether it was open then.
class RedFillControl : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
    void draw(TQDrawContext *context, TQRectangle, bool, bool) override
    {
        context->setForeground(TQColor{0xffff, 0, 0});
        context->fillRect(getRect(), false);
        // Each draw overwrites the note, so it tells of the latest draw only. False can also mean
        // that no draw has happened yet.
        open_when_drawn = getOpenCount() != 0;
    }
    bool open_when_drawn = false;
};

class CardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        // Set before the step observer goes in, because CallHandler uses this pointer without a
        // check.
        s_fixture = this;
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        g_dispatch = root;
        stack = NewStack("Main");
        // The global holds its own reference to the handle, which TearDown releases.
        g_default_stack = stack->getHandle()->retain();
        // Installed after the main stack is made, so steps taken while building it cannot enter
        // the log.
        TQObjectSetStepObserver(&s_provider);
        // Moves and theme states reach the fixture's objects as after engine open.
        TQObjectInstallGeometrySeams();
    }
    void TearDown() override
    {
        TQObjectRemoveGeometrySeams();
        // The observer goes before the stacks are deleted, so messages sent during deletion reach
        // neither the log nor the test's answer function.
        TQObjectSetStepObserver(nullptr);
        // The recent and pushed card lists are emptied while the cards they refer to still exist.
        g_recent_cards.clear();
        TQPushedCardsClear(g_pushed_cards);
        if (g_default_stack != nullptr)
            g_default_stack->release();
        g_default_stack = nullptr;
        // The head is read again on each pass because removal changes the list. This also deletes
        // extra stacks a test made with NewStack, so tests must not delete a stack that is still
        // listed.
        while (root->getStacks() != nullptr)
        {
            TQStack *t_stack = root->getStacks();
            root->removeStack(t_stack);
            delete t_stack;
        }
        g_dispatch = nullptr;
        root->destroy();
        TQDeletionPoolFinalize();
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        if (TQErrorObject != nullptr)
        {
            TQErrorObject->release();
            TQErrorObject = nullptr;
        }
        s_fixture = nullptr;
        // Globals go back to their initial values, so nothing a test changed there carries into
        // the next one.
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

    // The stack belongs to the dispatch's list once appended. Stacks made without a tag all log as
    // "stack".
    TQStack *NewStack(const char *name, const char *tag = "stack")
    {
        TQStack *t_stack = new TQStack;
        t_stack->setName(TQNAME(name));
        t_stack->setOwner(root);
        root->appendStack(t_stack);
        tags[t_stack] = tag;
        return t_stack;
    }
    // The stack opened in a window of pixels: redraw requests become the
    // window's update area.
    void OpenInWindow(TQRectangle rect = TQRectangleMake(0, 0, 400, 300))
    {
        stack->setRect(rect);
        stack->setFlag(true, kTQObjectFlagVisible);
        ASSERT_TRUE(stack->openHeadless());
        // The surface stays 400 by 300 even when another rect is passed.
        window = std::make_unique<PixelSurface>(400, 300);
        stack->setWindowSurface(window.get());
        // Takes the update area left by opening, so the first Redrawn reports only later requests.
        stack->update();
    }
    // Whether the window was asked for since the last look; the update
    // takes the request.
    bool Redrawn()
    {
        // The area must be read before the update, which clears it.
        TQGIntegerRectangle t_area = stack->getUpdateArea();
        stack->update();
        return t_area.width > 0 && t_area.height > 0;
    }
    TQCard *NewCard(TQStack *on, const char *tag)
    {
        TQCard *t_card = new TQCard;
        t_card->setId(on->allocateObjectId());
        t_card->setRect(TQRectangleMake(0, 0, 400, 300));
        on->addCard(t_card);
        tags[t_card] = tag;
        return t_card;
    }
    // A control of the stack placed on the card.
    template <typename T>
    T *Place(T *control, TQCard *card, const char *tag)
    {
        // The card must already belong to a stack, as NewCard leaves it, because the control's id
        // and its place in the control list come from that stack.
        control->setOwner(card);
        TQStack *t_stack = card->getStackObject();
        control->setId(t_stack->allocateObjectId());
        t_stack->appendControl(control);
        card->addObject(control);
        tags[control] = tag;
        return control;
    }
    TQGroup *Background(TQCard *card, const char *tag)
    {
        // Placed like any other control first; clearing the "not background" flag is what then
        // makes it a background.
        TQGroup *t_group = Place(new TQGroup, card, tag);
        t_group->setFlag(false, kTQGroupFlagNotBackground);
        t_group->setFlag(true, kTQGroupFlagSharedBehavior);
        return t_group;
    }
    std::string ErrorText()
    {
        TQStringRef t_text = nullptr;
        if (!TQExecErrors->copyText(t_text))
            return "<fail>";
        std::string t_native = NativeText(t_text);
        TQValueRelease(t_text);
        return t_native;
    }
    std::string Tag(TQObject *object)
    {
        // Looked up with find, since indexing would add an empty tag for an unknown object.
        auto t_found = tags.find(object);
        return t_found != tags.end() ? t_found->second : "?";
    }

    TQDispatch *root = nullptr;
    TQStack *stack = nullptr;
    std::map<TQObject *, std::string> tags;
    // Entries follow call order, as in "card:message|stack:message|". It grows until the test
    // clears it.
    std::string log;
    // The stack gets only a raw pointer to this surface. Members are destroyed after TearDown, so
    // the surface outlives the stack.
    std::unique_ptr<PixelSurface> window;
    // What an object's step answers; not handled when unset.
    std::function<TQMessageStatus(const std::string &tag, const std::string &message)> answer;

    static CardFixture *s_fixture;
    // Claims a handler for every message, leaving CallHandler to decide.
    static bool HasHandler(const TQHandlerProvider *, TQNameRef) { return true; }
    static bool CallHandler(const TQHandlerProvider *, TQNameRef name, TQParameter *, TQMessageStatus &r_status)
    {
        // The root dispatch ends every path; its step is not logged.
        if (TQCurrentStepObject == s_fixture->root)
            return false;
        std::string t_tag = s_fixture->Tag(TQCurrentStepObject);
        std::string t_message = NativeText(TQNameGetString(name));
        s_fixture->log += t_tag + ":" + t_message + "|";
        // Without an answer function the message counts as not handled. The return value only says
        // that the handler ran; the outcome travels in r_status.
        r_status = s_fixture->answer ? s_fixture->answer(t_tag, t_message) : kTQMessageStatusNotHandled;
        return true;
    }
    static const TQHandlerProvider s_provider;
};

inline CardFixture *CardFixture::s_fixture = nullptr;
inline const TQHandlerProvider CardFixture::s_provider = {CardFixture::HasHandler, CardFixture::CallHandler};
