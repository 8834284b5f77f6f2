/*
 * Switches the current tool and puts fresh objects in place of the template objects. A tool
 * arrives as a number or a name, becomes an index into kTQToolNames and is stored in g_tool. The
 * image code, the open stacks, the cursor of the running object's stack and that object's script
 * are then told in turn. g_tool has to change first, because the stacks are handed its value.
 * Template resets go through one switch that has the new object ready before the old one is
 * deleted.
 */
#include "engine/exec/tool-choice.h"

#include "engine/exec/global-property-accessors.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/eps-palette-magnifier/eps.h"
#include "engine/objects/field/field.h"
#include "engine/objects/graphic/graphic.h"
#include "engine/objects/group/group.h"
#include "engine/objects/image/image-object.h"
#include "engine/objects/media/audio-clip.h"
#include "engine/objects/media/player.h"
#include "engine/objects/media/video-clip.h"
#include "engine/objects/messages/mode-hooks.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/scrollbar/scrollbar.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "foundation/string.h"

#include <new>

namespace
{

constexpr uint32_t kToolPrefixLength = 3;

// The first tool, in table order, whose name starts with the name's first
// three characters (case included); 0 with none.
bool ToolCodeOfName(TQStringRef name, uint32_t &r_code)
{
    // Shorter names are refused here, so the loop below can read three characters without checking
    // the name's length again.
    if (name == nullptr || TQStringGetLength(name) < kToolPrefixLength)
        return false;
    for (uint32_t t_code = 0; t_code < kTQToolCount; t_code++)
    {
        const char *t_tool = kTQToolNames[t_code];
        uint32_t i = 0;
        // The zero test stops at the end of a table name, so one shorter than three characters
        // never matches.
        while (i < kToolPrefixLength && t_tool[i] != '\0' &&
               TQStringGetCharAtIndex(name, i) == static_cast<unsigned char>(t_tool[i]))
            i++;
        if (i == kToolPrefixLength)
        {
            r_code = t_code;
            return true;
        }
    }
    return false;
}

// Replaces the template with a new object of its class.
template <typename T> bool Renew(T *&x_template)
{
    // The new object is allocated first, so a failed allocation leaves the old template in place.
    T *t_fresh = new (std::nothrow) T;
    if (t_fresh == nullptr)
        return false;
    delete x_template;
    x_template = t_fresh;
    return true;
}

}  // namespace

void TQInterfaceExecChooseTool(TQExecContext &ctxt, TQStringRef name, uint32_t code)
{
    // Code 0 means that the name decides, so the tool at index 0 can be chosen only by its name.
    // The lookup writes the index into code, and the rest works on the number alone.
    if (code == 0 && !ToolCodeOfName(name, code))
    {
        ctxt.throwError(kTQExecErrorNoSuchTool);
        return;
    }
    if (code >= kTQToolCount)
    {
        ctxt.throwError(kTQExecErrorNoSuchTool);
        return;
    }
    g_previous_tool = g_tool;
    // Choosing the current tool again ends here: no stack is notified and no message is sent.
    if (code == g_tool)
        return;
    g_tool = code;
    TQImageToolChanged(code);
    // Platform views show only under the browse and help tools.
    (void)g_open_stacks.forEach([](TQStack *stack) {
        stack->toolChanged(g_tool);
        stack->notifyWindowCallbacks(kTQStackWindowToolChanged);
        return true;
    });
    // Both the handle and the object behind it may be absent. The tool has changed by now in
    // either case; only the cursor reset and the message are left out.
    TQObject *t_object = ctxt.object != nullptr ? ctxt.object->get() : nullptr;
    TQStack *t_stack = t_object != nullptr ? t_object->getStackObject() : nullptr;
    if (t_stack != nullptr)
        t_stack->resetCursor(true);
    if (t_object == nullptr)
        return;
    TQStringRef t_name;
    if (!TQStringCreateWithCString(kTQToolNames[code], t_name))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    (void)TQObjectSendMessageWithString(t_object, kTQNewToolName, t_name);
    TQValueRelease(t_name);
}

void TQInterfaceSetTool(TQExecContext &ctxt, TQStringRef p_value)
{
    TQInterfaceExecChooseTool(ctxt, p_value, 0);
}

void TQInterfaceExecResetCursors(TQExecContext &)
{
    TQModeResetCursors();
}

void TQInterfaceExecResetTemplate(TQExecContext &ctxt, uint32_t kind)
{
    bool t_done;
    switch (kind)
    {
    case 4:
        t_done = Renew(g_template_audio_clip);
        if (t_done)
            TQAudioClipInitialize(g_template_audio_clip);
        break;
    case 5:
        t_done = Renew(g_template_button);
        break;
    case 6:
        t_done = Renew(g_template_card);
        break;
    case 7:
        t_done = Renew(g_template_eps);
        break;
    case 8:
        t_done = Renew(g_template_field);
        break;
    case 9:
        t_done = Renew(g_template_graphic);
        break;
    case 10:
        t_done = Renew(g_template_group);
        break;
    case 11:
        t_done = Renew(g_template_image);
        break;
    case 12:
        // Players come from TQPlayerCreate instead of Renew; on null the old template stays.
        if (TQPlayer *t_fresh = TQPlayerCreate())
        {
            delete g_template_player;
            g_template_player = t_fresh;
            t_done = true;
        }
        else
            t_done = false;
        break;
    case 13:
        t_done = Renew(g_template_scrollbar);
        break;
    case 14:
    {
        TQStack *t_fresh = nullptr;
        t_done = TQModeCreateStack(t_fresh);
        if (t_done)
        {
            delete g_template_stack;
            g_template_stack = t_fresh;
        }
        break;
    }
    case 15:
        t_done = Renew(g_template_video_clip);
        break;
    // Any other kind must return here, since t_done has not been set, and it leaves the status
    // alone.
    default:
        // Cursors, paint and printing are not templates.
        return;
    }
    if (!t_done)
        ctxt.status = kTQExecStatusError;
}
