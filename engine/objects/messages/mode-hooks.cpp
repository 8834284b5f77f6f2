// The answers of this deployment to the questions the engine asks of it.
#include "engine/objects/messages/mode-hooks.h"

#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/object-stream.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/exec-errors.h"
#include "engine/runtime/file-handle.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/variable.h"
#include "foundation/error.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <new>

bool g_command_line_script = false;

namespace
{

constexpr uint32_t kStatusSuccess = 0;
constexpr uint32_t kStatusError = 2;

TQStack *StackOfHandle(TQObjectHandle *handle)
{
    TQObject *t_object = handle != nullptr ? handle->get() : nullptr;
    return t_object != nullptr && t_object->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_object)
                                                                            : nullptr;
}

// Well-formed UTF-8 only: the string maker replaces what does not decode,
// but a file whose text does not decode is a failed read.
bool IsWellFormedUtf8(const uint8_t *bytes, uint32_t count)
{
    uint32_t i = 0;
    while (i < count)
    {
        uint8_t t_lead = bytes[i];
        uint32_t t_extra;
        uint8_t t_low = 0x80, t_high = 0xBF;
        if (t_lead < 0x80)
            t_extra = 0;
        else if (t_lead >= 0xC2 && t_lead <= 0xDF)
            t_extra = 1;
        else if (t_lead >= 0xE0 && t_lead <= 0xEF)
        {
            t_extra = 2;
            t_low = t_lead == 0xE0 ? 0xA0 : 0x80;
            t_high = t_lead == 0xED ? 0x9F : 0xBF;
        }
        else if (t_lead >= 0xF0 && t_lead <= 0xF4)
        {
            t_extra = 3;
            t_low = t_lead == 0xF0 ? 0x90 : 0x80;
            t_high = t_lead == 0xF4 ? 0x8F : 0xBF;
        }
        else
            return false;
        if (count - i - 1 < t_extra)
            return false;
        for (uint32_t j = 1; j <= t_extra; j++)
        {
            uint8_t t_byte = bytes[i + j];
            if (t_byte < (j == 1 ? t_low : 0x80) || t_byte > (j == 1 ? t_high : 0xBF))
                return false;
        }
        i += t_extra + 1;
    }
    return true;
}

}  // namespace

bool TQModeCreateStack(TQStack *&r_stack)
{
    r_stack = new (std::nothrow) TQStack;
    return r_stack != nullptr;
}

bool TQModeCopyStack(TQStack *stack, TQStack *&r_copy)
{
    return TQStack::createCopy(*stack, r_copy);
}

bool TQModeCreateObjectInputStream(TQFileHandle *handle, uint32_t budget, bool unicode,
                                   TQObjectInputStream *&r_stream)
{
    r_stream = new (std::nothrow) TQObjectInputStream(handle, budget, unicode);
    return r_stream != nullptr;
}

bool TQModeCreateObjectOutputStream(TQFileHandle *handle, TQObjectOutputStream *&r_stream)
{
    r_stream = new (std::nothrow) TQObjectOutputStream(handle);
    return r_stream != nullptr;
}

uint32_t TQModeReadBytes(void *buffer, uint32_t count, TQFileHandle *handle)
{
    uindex_t t_read = 0;
    if (!handle->read(buffer, count, t_read) || t_read != count)
        return kStatusError;
    return kStatusSuccess;
}

uint32_t TQModeWriteBytes(const void *bytes, uint32_t count, TQFileHandle *handle)
{
    return handle->write(bytes, count) ? kStatusSuccess : kStatusError;
}

uint32_t TQModeReadUtf8Text(TQStringRef &r_string, uint32_t count, TQFileHandle *handle)
{
    uint8_t *t_bytes = new (std::nothrow) uint8_t[count == 0 ? 1 : count];
    if (t_bytes == nullptr)
        return kStatusError;
    TQStringRef t_string = nullptr;
    bool t_ok = TQModeReadBytes(t_bytes, count, handle) == kStatusSuccess && IsWellFormedUtf8(t_bytes, count);
    if (t_ok && !TQStringCreateWithBytes(t_bytes, count, kTQStringEncodingUTF8, false, t_string))
    {
        // Undecodable bytes are the file's fault: a status, not a pending error.
        TQErrorReset();
        t_ok = false;
    }
    delete[] t_bytes;
    if (!t_ok)
        return kStatusError;
    r_string = t_string;
    return kStatusSuccess;
}

bool TQModeLegacyArrayWriteMark()
{
    return false;
}

bool TQModeLegacyArrayReadMark(bool)
{
    return false;
}

bool TQModeAcceptsTwoStringPreamble()
{
    return false;
}

uint32_t TQModeCheckSaveAllowed(TQStack *stack, TQStringRef)
{
    if (g_dispatch == nullptr || stack == nullptr || g_dispatch->getStacks() != stack)
        return kStatusSuccess;
    if (TQresult != nullptr)
        (void)TQresult->setCString("can't save into standalone");  // best effort: only a message
    return kStatusError;
}

TQStringRef TQModeGetEnvironment()
{
    if (g_command_line_script)
        return TQSTR("command line");
    if (g_secure_mode)
        return TQSTR("helper application");
    return TQSTR("standalone application");
}

int32_t TQModeGetModeNumber()
{
    return g_secure_mode ? 3 : 2;
}

bool TQModeGetResourcesFolder(TQStringRef &r_folder)
{
    // The resources travel beside the program on Linux.
    if (g_application_folder == nullptr)
        return false;
    r_folder = TQValueRetain(g_application_folder);
    return true;
}

bool TQModeProgramNameIsFirstItem()
{
    return true;
}

bool TQModeOpenCommandLineStacks()
{
    return false;
}

bool TQModeKeepArgumentArray()
{
    return true;
}

bool TQModeKeepEnvironmentArray()
{
    return true;
}

bool TQModeParseScriptOnSet(uint32_t object_id)
{
    return object_id != 0;
}

TQStatement *TQModeExtraCommand(uint32_t)
{
    return nullptr;
}

TQExpression *TQModeExtraFunction(uint32_t)
{
    return nullptr;
}

bool TQModeDoInBrowser()
{
    if (TQExecErrors != nullptr)
        TQExecErrors->addCode(kTQExecErrorDoInBrowserUnavailable, 0, 0);
    return false;
}

bool TQModeEncryptAllowed()
{
    return false;
}

bool TQModeCanAccessHost(TQStringRef)
{
    return false;
}

bool TQModeUsesLocalWindows()
{
    return true;
}

bool TQModeRunsModalLoop(TQStack *)
{
    return true;
}

bool TQModeMainStackIsHome()
{
    return false;
}

void TQModeSetImeActive(TQStack *stack, bool on)
{
    if (g_ui_driver != nullptr && stack != nullptr && stack->hasWindow())
        g_ui_driver->activateInputMethod(on);
}

void TQModeSetImePosition(TQObject *object, bool set, int16_t x, int16_t y)
{
    if (g_ui_driver == nullptr || object == nullptr)
        return;
    TQStack *t_stack = object->getStackObject();
    if (t_stack == nullptr || !t_stack->hasWindow())
        return;
    if (set)
        g_ui_driver->setInputMethodPosition(x, y);
    else
        g_ui_driver->resetInputMethod(t_stack->getWindow());
}

void TQModeFocusStackWindow(TQStack *stack)
{
    if (g_ui_driver != nullptr && stack != nullptr && stack->hasWindow())
        g_ui_driver->setInputFocus(stack->getWindow());
}

void TQModeApplyStackCursor(TQStack *stack)
{
    // A stack's chosen cursor comes with its cursor state; the standard
    // arrow stands for it.
    if (g_ui_driver != nullptr && stack != nullptr && stack->hasWindow())
        g_ui_driver->setCursor(stack->getWindow(), g_ui_driver->getStandardCursor(0));
}

void TQModeResetCursors()
{
    if (g_ui_driver == nullptr)
        return;
    g_ui_driver->resetCursors();
    // The windows still show the records just freed.
    (void)g_open_stacks.forEach([](TQStack *stack) {
        stack->resetCursor(true);
        return true;
    });
}

TQRectangle TQModeGetStackDisplayRect(TQStack *stack)
{
    TQRectangle t_rect = stack != nullptr ? stack->getRect() : TQRectangle{};
    const TQDisplay *t_display = g_ui_driver != nullptr ? g_ui_driver->findDisplayForRect(t_rect) : nullptr;
    return t_display != nullptr ? t_display->viewport : TQRectangle{};
}

TQWindowId TQModeGetDialogOwnerWindow()
{
    TQStack *t_default = StackOfHandle(g_default_stack);
    if (t_default != nullptr && t_default->hasWindow())
        return t_default->getWindow();
    if (g_top_stack != nullptr && g_top_stack->hasWindow())
        return g_top_stack->getWindow();
    return 0;
}

bool TQModeGetStartupErrorText(TQStringRef &r_title, TQStringRef &r_message)
{
    TQStringRef t_message = nullptr;
    TQValueRef t_result = TQresult != nullptr ? TQresult->getValue() : nullptr;
    if (t_result != nullptr && TQValueGetTypeCode(t_result) == kTQValueTypeCodeString &&
        !TQStringIsEmpty(static_cast<TQStringRef>(t_result)))
        t_message = TQValueRetain(static_cast<TQStringRef>(t_result));
    else
        t_message = TQValueRetain(TQSTR("unknown reason"));
    r_title = TQValueRetain(TQSTR("Initialization Error"));
    r_message = t_message;
    return true;
}

void TQModeWaitPass() {}
void TQModeEngineClosing() {}
void TQModeSelectPrepare() {}
void TQModeSelectCheck() {}
void TQModeTooltipShown() {}
void TQModeTooltipHidden() {}
void TQModeRemoteFileDialog() {}
void TQModeRemoteFolderDialog() {}
void TQModeAfterStackPropertiesLoaded(TQStack *) {}
void TQModeAfterStackReplaced(TQStack *) {}
void TQModeAfterWindowRectSynced(TQStack *) {}
void TQModeAfterModalLoop(TQStack *) {}
void TQModeAfterMenuOpened(TQStack *) {}
void TQModeAfterMenuClosed(TQStack *) {}
void TQModeBeforeWindowReshape(TQStack *) {}
