#include "engine/exec/object-creation.h"
#include "engine/exec/global-settings.h"
#include "engine/objects/field/field.h"
#include "engine/objects/object/interface-values.h"

#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/player.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/object.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/widget/widget.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/exec-context.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"

namespace
{

constexpr int32_t kTypeMenu = 51;

// The current menu bar group, else the default one.
TQObject *MenuBarGroup()
{
    TQObject *t_group = g_menubar != nullptr ? g_menubar->get() : nullptr;
    if (t_group == nullptr && g_defaultmenubar != nullptr)
        t_group = g_defaultmenubar->get();
    return t_group;
}

// New cards join the stack's own card list, never a background's.
void EndBackgroundEditing(TQStack *stack)
{
    if (stack != nullptr)
        stack->endBackgroundEditing();
}

// Keeps the default stack of the operation's start and puts it back,
// unless it has gone meanwhile.
class DefaultStackKeeper
{
public:
    DefaultStackKeeper() : m_handle(g_default_stack != nullptr ? g_default_stack->retain() : nullptr) {}
    ~DefaultStackKeeper()
    {
        if (m_handle == nullptr)
            return;
        TQObject *t_stack = m_handle->get();
        if (t_stack != nullptr && t_stack != TQStackGetDefault())
            TQObjectHandleAssign(g_default_stack, t_stack);
        m_handle->release();
    }
    DefaultStackKeeper(const DefaultStackKeeper &) = delete;
    DefaultStackKeeper &operator=(const DefaultStackKeeper &) = delete;

private:
    TQObjectHandle *m_handle;
};

void NameObject(TQExecContext &ctxt, TQObject *object, TQStringRef name)
{
    if (name == nullptr)
        return;
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(name, t_name))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    object->setName(t_name);
    TQValueRelease(t_name);
}

void PutLongIdIntoIt(TQExecContext &ctxt, TQObject *object)
{
    TQStringRef t_id = nullptr;
    if (!object->getNameProperty(kTQPropertyLongId, false, t_id))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    ctxt.setIt(t_id);
    TQValueRelease(t_id);
}

void DiscardStack(TQStack *stack)
{
    if (stack->deleteObject(false))
        stack->scheduleDeletion(false);
}

bool StackCanChange(TQStack *stack)
{
    return stack == nullptr || !stack->getCantModify();
}

}  // namespace

namespace
{

// The group, copied onto the new stack's card, keeps only the data of the
// card it shows on.
void PlaceGroupCopy(TQStack *stack, TQGroup *group)
{
    TQStack *t_source = group->getStackObject();
    if (t_source != nullptr)
        stack->setRect(t_source->getRect());
    if (!stack->ensureCard())
        return;
    TQObject *t_owner = group->getOwner();
    group->setOwner(stack->getCurrentCard());
    TQControl *t_copy = group->clone(true, kTQCreationPlaceAsIs, false);
    group->setOwner(t_owner);
    if (t_copy != nullptr)
        t_copy->tidyCardData();
}

void CreateStackCore(TQExecContext &ctxt, TQStack *main_stack, TQGroup *group, TQStringRef name, bool invisible)
{
    if (g_template_stack == nullptr)
        return;
    DefaultStackKeeper t_keeper;
    bool t_template_visible = (g_template_stack->getFlags() & kTQObjectFlagVisible) != 0;
    TQStringRef t_main_name = nullptr;
    if (main_stack != nullptr && !TQStringCopy(TQNameGetString(main_stack->getName()), t_main_name))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (invisible)
        g_template_stack->setFlag(false, kTQObjectFlagVisible);

    TQStack *t_copy = nullptr;
    if (!TQStack::createCopy(*g_template_stack, t_copy))
        t_copy = nullptr;
    g_template_stack->setFlag(t_template_visible, kTQObjectFlagVisible);
    if (t_copy == nullptr)
    {
        TQValueRelease(t_main_name);
        ctxt.status = kTQExecStatusError;
        return;
    }
    t_copy->adoptAsTopLevel();
    TQObjectHandleAssign(g_default_stack, t_copy);
    (void)t_copy->openInMode(kTQWindowModeDefault);
    if (group != nullptr)
        PlaceGroupCopy(t_copy, group);

    if (t_main_name != nullptr)
    {
        TQExecValue t_value = TQExecValueMakeNone();
        t_value.payload.stringref = TQValueRetain(t_main_name);
        t_value.type = kTQExecTypeString;
        if (!t_copy->setProperty(ctxt, 0, kTQPropertyMainStack, nullptr, false, t_value))
        {
            TQValueRelease(t_main_name);
            DiscardStack(t_copy);
            ctxt.throwError(kTQExecErrorCreateBadContainer);
            return;
        }
    }
    TQValueRelease(t_main_name);
    NameObject(ctxt, t_copy, name);
    PutLongIdIntoIt(ctxt, t_copy);
}

}  // namespace

void TQInterfaceExecCreateStack(TQExecContext &ctxt, TQStack *main_stack, TQStringRef name, bool invisible)
{
    CreateStackCore(ctxt, main_stack, nullptr, name, invisible);
}

void TQInterfaceExecCreateStackWithGroup(TQExecContext &ctxt, TQGroup *group, TQStringRef name, bool invisible)
{
    CreateStackCore(ctxt, nullptr, group, name, invisible);
}

void TQInterfaceExecCreateScriptOnlyStack(TQExecContext &ctxt, TQStringRef name)
{
    TQStack *t_stack = nullptr;
    if (!TQModeCreateStack(t_stack))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    t_stack->adoptAsTopLevel();
    (void)TQObjectSendMessage(t_stack, kTQNewStackName, nullptr, true, false, false);
    t_stack->setFlag(false, kTQObjectFlagVisible);
    // Saved as text from now on, with the card every stack needs.
    if (!t_stack->setScriptOnlyScript(kTQEmptyString))
    {
        DiscardStack(t_stack);
        ctxt.status = kTQExecStatusError;
        return;
    }
    NameObject(ctxt, t_stack, name);
    (void)t_stack->openInMode(kTQWindowModeDefault);
    PutLongIdIntoIt(ctxt, t_stack);
}

// The invisible flag of "create card" changes nothing: a card is made
// exactly like any other.
void TQInterfaceExecCreateCard(TQExecContext &ctxt, TQStringRef name, TQStack *stack, bool)
{
    TQStack *t_stack = stack != nullptr ? stack : TQStackGetDefault();
    if (t_stack == nullptr || g_template_card == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (t_stack->getCantModify())
    {
        ctxt.throwError(kTQExecErrorCreateCannotModify);
        return;
    }
    EndBackgroundEditing(t_stack);
    TQCard *t_card = g_template_card->clone(true, false, t_stack);
    if (t_card == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    NameObject(ctxt, t_card, name);
    PutLongIdIntoIt(ctxt, t_card);
}

void TQInterfaceExecCreateControl(TQExecContext &ctxt, TQStringRef name, int32_t type, TQObject *container,
                                  bool invisible)
{
    if (container == nullptr && type == kTypeMenu)
        container = MenuBarGroup();
    TQStack *t_stack = container != nullptr ? container->getStackObject() : TQStackGetDefault();
    if (t_stack != nullptr && t_stack->getCantModify())
    {
        ctxt.throwError(kTQExecErrorCreateCannotModify);
        return;
    }
    // Widgets have no template yet.
    TQControl *t_template = nullptr;
    if (type == kTQObjectTypeBackground || type == kTQObjectTypeGroup)
        t_template = g_template_group;
    if (type == kTQObjectTypeButton || type == kTypeMenu)
        t_template = g_template_button;
    if (type == kTQObjectTypeGraphic)
        t_template = g_template_graphic;
    if (type == kTQObjectTypeScrollbar)
        t_template = g_template_scrollbar;
    if (type == kTQObjectTypeField)
        t_template = g_template_field;
    if (type == kTQObjectTypeImage)
        t_template = g_template_image;
    if (type == kTQObjectTypeEPS)
        t_template = g_template_eps;
    if (type == kTQObjectTypePlayer)
        t_template = g_template_player;
    if (t_template == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQObject *t_owner = container != nullptr ? container : t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (t_owner == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    bool t_visible = (t_template->getFlags() & kTQObjectFlagVisible) != 0;
    if (invisible)
        t_template->setFlag(false, kTQObjectFlagVisible);
    t_template->setOwner(t_owner);
    TQControl *t_control = t_template->clone(true, kTQCreationCreate, false);
    t_template->setOwner(nullptr);
    t_template->setFlag(t_visible, kTQObjectFlagVisible);
    if (t_control == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (type == kTypeMenu)
    {
        t_control->setFlag(false, ~kTQButtonMenuItemFlags);
        t_control->setFlag(true, kTQButtonMenuItemFlags);
    }
    NameObject(ctxt, t_control, name);
    PutLongIdIntoIt(ctxt, t_control);
}

void TQInterfaceExecClone(TQExecContext &ctxt, TQObject *object, TQStringRef name, bool invisible)
{
    DefaultStackKeeper t_keeper;
    TQObject *t_copy = nullptr;
    switch (object->getType())
    {
    case kTQObjectTypeStack:
    {
        TQStack *t_source = static_cast<TQStack *>(object);
        TQStack *t_stack = nullptr;
        if (!TQStack::createCopy(*t_source, t_stack) || t_stack == nullptr)
        {
            ctxt.throwError(kTQExecErrorCloneFailed);
            return;
        }
        if (name == nullptr)
        {
            TQStringRef t_text = nullptr;
            TQNameRef t_name = nullptr;
            if (!TQStringFormat(t_text, "Copy of %@", TQNameGetString(t_source->getName())) ||
                !TQNameCreateAndRelease(t_text, t_name))
            {
                ctxt.status = kTQExecStatusError;
                delete t_stack;
                return;
            }
            t_stack->setName(t_name);
            TQValueRelease(t_name);
        }
        t_stack->adoptAsTopLevel();
        TQObjectHandleAssign(g_default_stack, t_stack);
        if (invisible)
            t_stack->setFlag(false, kTQObjectFlagVisible);
        (void)t_stack->openInMode(kTQWindowModeDefault);
        NameObject(ctxt, t_stack, name);
        PutLongIdIntoIt(ctxt, t_stack);
        return;
    }
    case kTQObjectTypeCard:
    {
        TQStack *t_default = TQStackGetDefault();
        TQStack *t_own = object->getStackObject();
        if (t_own != t_default ? !StackCanChange(t_default) : !StackCanChange(t_own))
        {
            ctxt.throwError(kTQExecErrorCloneCannotModify);
            return;
        }
        if (t_own != t_default && (!StackCanChange(t_own) || !StackCanChange(t_default)))
        {
            ctxt.throwError(kTQExecErrorCloneFailed);
            return;
        }
        EndBackgroundEditing(t_own);
        t_copy = static_cast<TQCard *>(object)->clone(true, true, nullptr);
        break;
    }
    case kTQObjectTypeGroup:
    {
        TQStack *t_stack = object->getStackObject();
        if (t_stack != nullptr && t_stack->getBackgroundBeingEdited() == object)
        {
            ctxt.throwError(kTQExecErrorCloneFailed);
            return;
        }
        if (!StackCanChange(t_stack))
        {
            ctxt.throwError(kTQExecErrorCloneCannotModify);
            return;
        }
        t_copy = static_cast<TQGroup *>(object)->clone(true, kTQCreationClone, invisible);
        break;
    }
    case kTQObjectTypeButton:
    case kTQObjectTypeScrollbar:
    case kTQObjectTypeImage:
    case kTQObjectTypeGraphic:
    case kTQObjectTypeField:
    case kTQObjectTypeEPS:
    case kTQObjectTypePlayer:
    case kTQObjectTypeWidget:
    {
        if (!StackCanChange(object->getStackObject()))
        {
            ctxt.throwError(kTQExecErrorCloneCannotModify);
            return;
        }
        t_copy = static_cast<TQControl *>(object)->clone(true, kTQCreationClone, invisible);
        break;
    }
    default:
        break;
    }
    if (t_copy == nullptr)
    {
        ctxt.throwError(kTQExecErrorCloneFailed);
        return;
    }
    NameObject(ctxt, t_copy, name);
    PutLongIdIntoIt(ctxt, t_copy);
}

namespace
{

void CreateWidget(TQExecContext &ctxt, TQStringRef name, TQNameRef kind, TQValueRef state, TQObject *container,
                  bool invisible)
{
    TQStack *t_stack = container != nullptr ? container->getStackObject() : TQStackGetDefault();
    if (!StackCanChange(t_stack))
    {
        ctxt.throwError(kTQExecErrorCreateCannotModify);
        return;
    }
    TQObject *t_owner = container != nullptr ? container : t_stack != nullptr ? t_stack->getCurrentCard() : nullptr;
    if (t_owner == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQWidget *t_widget = new (std::nothrow) TQWidget;
    if (t_widget == nullptr)
        return;
    if (invisible)
        t_widget->setFlag(false, kTQObjectFlagVisible);
    t_widget->setOwner(t_owner);
    (void)t_widget->createInstance(kind, state);
    t_widget->placeNew(kTQCreationCreate, false);
    NameObject(ctxt, t_widget, name);
    PutLongIdIntoIt(ctxt, t_widget);
}

}  // namespace

void TQInterfaceExecCreateWidget(TQExecContext &ctxt, TQStringRef name, TQNameRef kind, TQObject *container,
                                 bool invisible)
{
    CreateWidget(ctxt, name, kind, nullptr, container, invisible);
}

void TQInterfaceExecImportWidget(TQExecContext &ctxt, TQArrayRef array, TQObject *container)
{
    TQValueRef t_kind_value = nullptr, t_state_value = nullptr;
    TQNameRef t_kind = nullptr;
    TQArrayRef t_state = nullptr;
    if (!TQArrayFetchValue(array, false, TQNAME("$kind"), t_kind_value) ||
        !TQArrayFetchValue(array, false, TQNAME("$state"), t_state_value) || !ctxt.convertToName(t_kind_value, t_kind) ||
        !ctxt.convertToArray(t_state_value, true, t_state))
    {
        if (t_kind != nullptr)
            TQValueRelease(t_kind);
        ctxt.throwError(kTQExecErrorImportWidgetBadArray);
        return;
    }
    TQValueRef t_extension_state = nullptr;
    const TQWidgetScriptOperations *t_ops = TQWidgetGetScriptOperations();
    if (t_ops != nullptr && t_ops->from_script != nullptr)
    {
        if (!t_ops->from_script(ctxt, t_state, t_extension_state))
        {
            TQValueRelease(t_kind);
            TQValueRelease(t_state);
            ctxt.throwError(kTQExecErrorImportWidgetBadArray);
            return;
        }
    }
    else
        t_extension_state = TQValueRetain(t_state);
    CreateWidget(ctxt, nullptr, t_kind, t_extension_state, container, false);
    TQValueRelease(t_extension_state);
    TQValueRelease(t_state);
    TQValueRelease(t_kind);
}

void TQInterfaceExecExportWidgetToArray(TQExecContext &ctxt, TQObject *object, TQArrayRef &r_array)
{
    r_array = nullptr;
    TQArrayRef t_array = nullptr;
    if (!TQArrayCreateMutable(t_array))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (object->getType() != kTQObjectTypeWidget)
    {
        r_array = t_array;
        return;
    }
    TQWidget *t_widget = static_cast<TQWidget *>(object);
    TQValueRef t_state = nullptr;
    TQNameRef t_kind = t_widget->getKind() != nullptr ? t_widget->getKind() : kTQEmptyName;
    bool t_ok = TQArrayStoreValue(t_array, false, TQNAME("$kind"), t_kind) &&
                t_widget->getExportedState(ctxt, t_state) &&
                TQArrayStoreValue(t_array, false, TQNAME("$state"), t_state);
    if (t_state != nullptr)
        TQValueRelease(t_state);
    if (!t_ok)
    {
        TQValueRelease(t_array);
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_array = t_array;
}
