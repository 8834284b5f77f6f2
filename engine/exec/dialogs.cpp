/*
 * Shows the answer and ask dialogs, either through a platform table of native choosers or by
 * opening a dialog stack modally. For a stack, the request is packed into the dialogData variable,
 * the stack runs until it closes, and the same variable is read back as the reply. The callers
 * then turn the reply into "it" and "the result", with "Cancel" in the latter when nothing was
 * chosen. File and colour dialogs choose between the two routes at each call; the other kinds go
 * to a stack. Failures set the context's error status and leave "it" alone.
 */
#include "engine/exec/dialogs.h"

#include "engine/exec/card-navigation.h"
#include "engine/exec/global-property-accessors.h"
#include "engine/exec/global-settings.h"
#include "engine/objects/image/paint-settings.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/stack/stack-list.h"
#include "engine/objects/stack/stack.h"
#include "engine/objects/stack/window-mode.h"
#include "engine/render/redraw.h"
#include "engine/runtime/debugger.h"
#include "engine/runtime/file-services.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/script-state.h"
#include "engine/runtime/secure-mode.h"
#include "engine/script/variable.h"
#include "foundation/memory.h"
#include "foundation/string-chars.h"
#include "foundation/string.h"

namespace
{

// Alignment handed to openInMode for sheets; modal windows pass 0.
constexpr int32_t kAlignCentre = 3;
constexpr uindex_t kCustomColorCount = 16;

// Indexed by the kind number that callers pass, so the order must stay in step with those numbers:
// 4 is "error", 14 is "warning".
const char *const kKindWords[] = {"plain",    "clear",   "color",   "effect",   "error",
                                  "file",     "folder",  "information", "password", "printer",
                                  "program",  "question", "record", "titled",   "warning"};

// Borrowed, not copied: the table must stay alive while it is set. Null sends the dialogs to their
// stacks.
const TQDialogNativeChoosers *s_native = nullptr;

// Where no platform keeps the colour chooser's custom colours, the engine
// does.
TQColor s_custom_colors[kCustomColorCount] = {};

// A kind past the table reads as "plain", as 15 does.
const char *KindWord(uint32_t kind)
{
    return kind < sizeof kKindWords / sizeof kKindWords[0] ? kKindWords[kind] : kKindWords[0];
}

// Owns the references it is given.
class Strings
{
public:
    Strings() = default;
    ~Strings()
    {
        for (uindex_t i = 0; i < m_count; i++)
            if (m_values[i] != nullptr)
                TQValueRelease(m_values[i]);
    }
    // A copy would release the same references a second time.
    Strings(const Strings &) = delete;
    Strings &operator=(const Strings &) = delete;

    // Retains; null stays an absent value.
    void add(TQStringRef value) { m_values[m_count++] = value != nullptr ? TQValueRetain(value) : nullptr; }
    // Takes the reference over.
    void take(TQStringRef value) { m_values[m_count++] = value; }
    // Valid only while this object lives; the strings are not retained for the caller.
    const TQStringRef *values() const { return m_values; }
    uindex_t count() const { return m_count; }

private:
    // Callers keep to six values at most, as add and take do not check. The longest request, for a
    // file dialog, has five.
    TQStringRef m_values[6] = {};
    uindex_t m_count = 0;
};

// The values joined with line feeds; null when there are none.
bool JoinLines(const TQStringRef *values, uindex_t count, TQStringRef &r_joined)
{
    // No values gives null, which is distinct from one empty value, and the request then carries
    // an empty field.
    r_joined = nullptr;
    if (count == 0)
        return true;
    TQStringRef t_joined;
    if (!TQStringCreateMutable(0, t_joined))
        return false;
    // The separator goes before each value but the first, so "Yes" and "No" become two lines with
    // no line feed at the end.
    for (uindex_t i = 0; i < count; i++)
        if ((i != 0 && !TQStringAppendChar(t_joined, '\n')) || !TQStringAppend(t_joined, values[i]))
        {
            TQValueRelease(t_joined);
            return false;
        }
    return TQStringCopyAndRelease(t_joined, r_joined);
}

// Channels are 16 bits wide and scripts see 8: 65535 becomes 255 and 32768 becomes 128.
bool FormatColor(const TQColor &colour, TQStringRef &r_text)
{
    return TQStringFormat(r_text, "%d,%d,%d", colour.red >> 8, colour.green >> 8, colour.blue >> 8);
}

// Packs "answer" or "ask", the kind word, and then each value behind a U+0000. An answer with
// title T and prompt P of kind "error" is "answer error", U+0000, T, U+0000, P. The dialog stack
// finds its values by position.
bool BuildDialogData(bool is_answer, const char *kind_word, const TQStringRef *values, uindex_t count,
                     TQStringRef &r_data)
{
    TQStringRef t_data;
    if (!TQStringFormat(t_data, "%s %s", is_answer ? "answer" : "ask", kind_word))
        return false;
    TQStringRef t_mutable;
    if (!TQStringMutableCopyAndRelease(t_data, t_mutable))
        return false;
    for (uindex_t i = 0; i < count; i++)
    {
        // Written even for a null value, so that the values after it keep their positions.
        bool t_ok = TQStringAppendChar(t_mutable, 0);
        if (t_ok && values[i] != nullptr)
        {
            uindex_t t_length = TQStringGetLength(values[i]);
            uindex_t t_nul;
            // An ask stack reads each value up to its own first U+0000.
            if (!is_answer && TQStringFirstIndexOfChar(values[i], 0, 0, kTQStringCompareExact, t_nul))
                t_length = t_nul;
            TQStringRef t_part;
            t_ok = TQStringCopySubstring(values[i], TQRangeMake(0, t_length), t_part);
            if (t_ok)
            {
                t_ok = TQStringAppend(t_mutable, t_part);
                TQValueRelease(t_part);
            }
        }
        if (!t_ok)
        {
            TQValueRelease(t_mutable);
            return false;
        }
    }
    // The copy takes over t_mutable, so it is released by hand only on the failure path above.
    return TQStringCopyAndRelease(t_mutable, r_data);
}

bool SetDialogData(TQStringRef data)
{
    // False also when the variable does not exist yet, which RunStack reports as an error.
    return g_dialogdata_variable != nullptr && g_dialogdata_variable->setValue(data);
}

// Searches from the running stack when there is one and otherwise asks the dispatcher; null when
// the name is not found or neither is there.
TQStack *FindDialogStack(TQExecContext &ctxt, const char *name)
{
    TQStringRef t_name;
    if (!TQStringCreateWithCString(name, t_name))
        return nullptr;
    TQStack *t_running = TQExecRunningStack(ctxt);
    TQStack *t_stack = t_running != nullptr    ? t_running->findStackByName(t_name)
                       : g_dispatch != nullptr ? g_dispatch->findStackByName(t_name)
                                               : nullptr;
    TQValueRelease(t_name);
    return t_stack;
}

bool HasOpenWindow(TQStack *stack)
{
    return stack != nullptr && stack->getOpenCount() != 0 && stack->hasWindow();
}

// Opens the dialog stack and waits until it closes. False when the open
// failed.
bool OpenModally(TQExecContext &ctxt, TQStack *stack, bool sheet)
{
    // The default stack is the parent if it has an open window; otherwise the first open stack
    // takes its place when there is one.
    TQStack *t_parent = TQStackGetDefault();
    if (!HasOpenWindow(t_parent) && g_open_stacks.getNth(1) != nullptr)
        t_parent = g_open_stacks.getNth(1);
    // A dialog can't be its own parent; it is then placed by its own rectangle.
    if (t_parent == stack)
        t_parent = nullptr;
    TQRectangle t_rect = t_parent != nullptr ? t_parent->getRect() : stack->getRect();

    // Scripts that run while the dialog is up may change the default stack or delete it. The
    // retained handle survives both and lets it be put back afterwards.
    TQObjectHandle *t_default = g_default_stack != nullptr ? g_default_stack->retain() : nullptr;
    bool t_tracing = g_tracing;
    // Tracing is off while the dialog runs, so its own handlers are not traced; the old setting
    // returns below.
    g_tracing = false;
    // Keeps the waiting script on the debug stack while the dialog's handlers run.
    bool t_pushed = TQDebugContextPush(&ctxt);
    // The dialog has to be drawn even if the script has locked the screen. The lock is not put
    // back here.
    TQRedrawResetScreenLock();
    // A sheet is attached to its parent and centred on it. A modal window gets the parent's
    // rectangle for its position but no parent.
    bool t_opened = sheet ? stack->openInMode(t_rect, kTQWindowModeSheet, t_parent, 0, kAlignCentre)
                          : stack->openInMode(t_rect, kTQWindowModeModal, nullptr, 0, 0);
    if (t_pushed)
        TQDebugContextPop();
    g_tracing = t_tracing;
    // Put back only if the stack still exists and the default has really changed.
    if (t_default != nullptr && t_default->get() != nullptr && t_default != g_default_stack)
        TQObjectHandleAssign(g_default_stack, t_default->get());
    if (t_default != nullptr)
        t_default->release();
    return t_opened;
}

// Runs one request to its end. False means the request failed; true with r_found false means no
// such stack exists, and r_text is then empty. On success the caller must release r_text.
bool RunStack(TQExecContext &ctxt, const char *stack_name, bool is_answer, const char *kind_word, bool sheet,
              const TQStringRef *values, uindex_t count, bool &r_found, TQStringRef &r_text)
{
    r_text = nullptr;
    r_found = false;
    TQStringRef t_data;
    if (!BuildDialogData(is_answer, kind_word, values, count, t_data))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    // Must come before the stack opens, since that is where it reads its request.
    bool t_set = SetDialogData(t_data);
    TQValueRelease(t_data);
    if (!t_set)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    TQStack *t_stack = FindDialogStack(ctxt, stack_name);
    // Nothing was shown, so nothing was chosen: the request is no answer.
    if (t_stack == nullptr)
        return TQStringCopy(kTQEmptyString, r_text);
    r_found = true;
    if (!OpenModally(ctxt, t_stack, sheet))
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    // The stack replies in the variable that carried the request. It is converted to a string,
    // because a script may leave any kind of value there.
    TQValueRef t_answer = nullptr;
    bool t_ok = g_dialogdata_variable->copyValue(t_answer) && ctxt.convertToString(t_answer, r_text);
    if (t_answer != nullptr)
        TQValueRelease(t_answer);
    if (!t_ok)
    {
        ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

// "It" is cleared and not set to an empty string; "the result" tells the script why.
void SetCancelled(TQExecContext &ctxt)
{
    ctxt.clearIt();
    TQResultSetCString(ctxt, "Cancel");
}

// A non-empty text is the choice.
void AnswerOrCancel(TQExecContext &ctxt, TQStringRef text)
{
    // An empty reply, a missing stack and a cancelled dialog all end up as "Cancel" here.
    if (TQStringIsEmpty(text))
        return SetCancelled(ctxt);
    ctxt.setIt(text);
    TQResultSetEmpty(ctxt);
}

// The script's setting, a chooser in the table and the driver's support must all be there;
// otherwise the File Selector stack is used.
bool FileDialogsAreNative()
{
    return g_systemfileselector && s_native != nullptr && s_native->choose_file != nullptr && g_ui_driver != nullptr &&
           g_ui_driver->hasFeature(1);
}

// The same three conditions for the colour chooser, with the Color Chooser stack as the other
// route.
bool ColorDialogIsNative()
{
    return g_systemcolorselector && s_native != nullptr && s_native->choose_color != nullptr &&
           g_ui_driver != nullptr && g_ui_driver->hasFeature(2);
}

// Every line of every type, in order.
bool CollectTypeLines(const TQStringRef *types, uindex_t count, TQStringRef &r_lines)
{
    return JoinLines(types, count, r_lines);
}

// The file and folder dialogs share everything but their request.
void RunFileDialog(TQExecContext &ctxt, TQDialogNativeChoosers::FileKind kind, bool several, TQStringRef prompt,
                   TQStringRef initial, TQStringRef filter, const TQStringRef *types, uindex_t type_count,
                   TQStringRef title, bool sheet)
{
    // Tested before the route is chosen, so the native chooser and the stack are both refused
    // without disk access.
    if (!TQSecurityCanAccessDisk())
    {
        ctxt.throwError(kTQExecErrorSecurityDisk);
        return;
    }
    TQStringRef t_chosen = nullptr;
    TQStringRef t_type = nullptr;
    if (FileDialogsAreNative())
    {
        // Asking for a file passes only the sheet choice. The other kinds add 2 for several and 1
        // for a sheet, so both together give 3.
        uint32_t t_options = kind == TQDialogNativeChoosers::kAskFile ? uint32_t(sheet)
                                                                     : (several ? 2u : 0u) | (sheet ? 1u : 0u);
        if (!s_native->choose_file(kind, title, prompt, filter, types, type_count, initial, t_options, t_chosen,
                                   t_type))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
    }
    else
    {
        // The plural word tells the stack to allow several choices. Asking for a file always comes
        // with several false, so its word is "file".
        const char *t_word = kind == TQDialogNativeChoosers::kAnswerFolder ? (several ? "folders" : "folder")
                                                                           : (several ? "files" : "file");
        Strings t_values;
        t_values.add(title);
        t_values.add(prompt);
        if (kind == TQDialogNativeChoosers::kAnswerFolder)
        {
            // An empty filter holds the third place, so the initial path is fourth for folders as
            // it is for files.
            t_values.add(kTQEmptyString);
            t_values.add(initial);
        }
        else
        {
            TQStringRef t_lines;
            if (!CollectTypeLines(types, type_count, t_lines))
            {
                ctxt.status = kTQExecStatusError;
                return;
            }
            t_values.add(filter);
            t_values.add(initial);
            // Handed over without another retain. With no types it is null and leaves an empty
            // fifth field.
            t_values.take(t_lines);
        }
        bool t_found;
        // On failure RunStack has already set the status and there is no reply to release.
        if (!RunStack(ctxt, "File Selector", kind != TQDialogNativeChoosers::kAskFile, t_word, sheet, t_values.values(), t_values.count(),
                      t_found, t_chosen))
            return;
    }
    // A chooser that leaves the choice null and a stack that replies with empty text both count as
    // cancelled.
    if (t_chosen == nullptr || TQStringIsEmpty(t_chosen))
        SetCancelled(ctxt);
    else
    {
        ctxt.setIt(t_chosen);
        // The file type comes only from the native chooser; after a stack dialog "the result" is
        // empty.
        if (t_type != nullptr)
            TQResultSetValue(ctxt, t_type);
        else
            TQResultSetEmpty(ctxt);
    }
    if (t_chosen != nullptr)
        TQValueRelease(t_chosen);
    if (t_type != nullptr)
        TQValueRelease(t_type);
}

// Shared by questions and passwords. The secret flag asks for dialogData to be emptied once the
// reply has been delivered.
void RunAsk(TQExecContext &ctxt, const char *kind_word, bool with_direction, TQStringRef prompt, TQStringRef answer,
            TQStringRef title, bool sheet, bool secret)
{
    Strings t_values;
    t_values.add(title);
    t_values.add(prompt);
    t_values.add(answer);
    // "true" when the prompt reads right to left, so that the stack can lay itself out to match;
    // no prompt counts as left to right.
    if (with_direction)
        t_values.add(prompt == nullptr || TQStringResolvesLeftToRight(prompt) ? kTQFalseString : kTQTrueString);
    bool t_cancelled = false;
    TQStringRef t_text = nullptr;
    if (!TQDialogRunAskStack(ctxt, "Ask Dialog", kind_word, sheet, t_values.values(), t_values.count(), t_cancelled,
                             t_text))
        return;
    // An empty reply is valid here, unlike in the answer dialogs: pressing OK on an empty field
    // puts empty text into "it" and leaves "the result" empty.
    if (t_cancelled)
        SetCancelled(ctxt);
    else
    {
        ctxt.setIt(t_text);
        TQResultSetEmpty(ctxt);
    }
    TQValueRelease(t_text);
    // A password read back stays nowhere a script could find it later.
    if (secret)
        (void)SetDialogData(kTQEmptyString);
}

}  // namespace

// Keeps the pointer itself; null returns to the dialog stacks and the engine's own custom colours.
void TQDialogSetNativeChoosers(const TQDialogNativeChoosers *choosers)
{
    s_native = choosers;
}

namespace
{

// Zero stands for no window, whether the stack is null or closed.
TQWindowId OpenWindowOf(const TQStack *stack)
{
    return stack != nullptr && stack->getWindowMode() != kTQWindowModeClosed ? stack->getWindow() : 0;
}

}  // namespace

TQWindowId TQDialogOwnerWindow()
{
    // The default stack's window comes first and the top stack's second; zero when neither is
    // open. A handle whose stack is gone gives null and falls through.
    TQWindowId t_window =
        OpenWindowOf(g_default_stack != nullptr ? static_cast<TQStack *>(g_default_stack->get()) : nullptr);
    return t_window != 0 ? t_window : OpenWindowOf(g_top_stack);
}

// For callers that need not tell a missing dialog stack from an empty reply; the overload below
// reports the difference.
bool TQDialogRunAnswerStack(TQExecContext &ctxt, const char *stack_name, const char *kind_word, bool sheet,
                            const TQStringRef *values, uindex_t count, TQStringRef &r_text)
{
    bool t_found;
    return RunStack(ctxt, stack_name, true, kind_word, sheet, values, count, t_found, r_text);
}

bool TQDialogRunAnswerStack(TQExecContext &ctxt, const char *stack_name, const char *kind_word, bool sheet,
                            const TQStringRef *values, uindex_t count, bool &r_found, TQStringRef &r_text)
{
    return RunStack(ctxt, stack_name, true, kind_word, sheet, values, count, r_found, r_text);
}

bool TQDialogRunAskStack(TQExecContext &ctxt, const char *stack_name, const char *kind_word, bool sheet,
                         const TQStringRef *values, uindex_t count, bool &r_cancelled, TQStringRef &r_text)
{
    bool t_found;
    if (!RunStack(ctxt, stack_name, false, kind_word, sheet, values, count, t_found, r_text))
        return false;
    // Cancel is a reply of exactly one U+0000, so that empty text can count as a real answer. A
    // missing stack is a cancel too.
    r_cancelled = !t_found || (TQStringGetLength(r_text) == 1 && TQStringGetCharAtIndex(r_text, 0) == 0);
    return true;
}

// Sends title, prompt, buttons one to a line, and the prompt's direction, in that order. The text
// the stack returns goes into "it".
void TQDialogExecAnswerNotify(TQExecContext &ctxt, uint32_t kind, TQStringRef prompt, const TQStringRef *buttons,
                              uindex_t count, TQStringRef title, bool sheet)
{
    TQStringRef t_buttons;
    if (!JoinLines(buttons, count, t_buttons))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    Strings t_values;
    t_values.add(title);
    t_values.add(prompt);
    // Take and not add: JoinLines already gave a reference, and another retain would leak it.
    t_values.take(t_buttons);
    t_values.add(prompt == nullptr || TQStringResolvesLeftToRight(prompt) ? kTQFalseString : kTQTrueString);
    TQStringRef t_text = nullptr;
    if (!TQDialogRunAnswerStack(ctxt, "Answer Dialog", KindWord(kind), sheet, t_values.values(), t_values.count(),
                                t_text))
        return;
    AnswerOrCancel(ctxt, t_text);
    TQValueRelease(t_text);
}

void TQDialogExecAnswerColor(TQExecContext &ctxt, const TQColor *initial, TQStringRef title, bool sheet)
{
    if (ColorDialogIsNative())
    {
        bool t_chosen = false;
        // Without an initial colour the native chooser starts from the pen colour; the stack is
        // sent an empty field instead.
        TQColor t_colour = initial != nullptr ? *initial : g_paint.pen_color;
        // The same variable gives the starting colour and receives the chosen one, so t_chosen
        // must be checked before it is read as a choice.
        if (!s_native->choose_color(title, t_colour, sheet, t_chosen, t_colour))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        if (!t_chosen)
            return SetCancelled(ctxt);
        TQStringRef t_text;
        if (!FormatColor(t_colour, t_text))
        {
            ctxt.status = kTQExecStatusError;
            return;
        }
        ctxt.setIt(t_text);
        TQValueRelease(t_text);
        TQResultSetEmpty(ctxt);
        return;
    }
    Strings t_values;
    t_values.add(title);
    // The initial colour travels as text such as "255,0,0", the form in which the native route
    // puts its choice into "it".
    TQStringRef t_initial = nullptr;
    if (initial != nullptr && !FormatColor(*initial, t_initial))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    t_values.take(t_initial != nullptr ? t_initial : TQValueRetain(kTQEmptyString));
    TQStringRef t_text = nullptr;
    if (!TQDialogRunAnswerStack(ctxt, "Color Chooser", "color", sheet, t_values.values(), t_values.count(), t_text))
        return;
    AnswerOrCancel(ctxt, t_text);
    TQValueRelease(t_text);
}

// A dialog has either a filter or a list of types; this one passes no types, and its partner below
// passes a null filter.
void TQDialogExecAnswerFileWithFilter(TQExecContext &ctxt, bool several, TQStringRef prompt, TQStringRef initial,
                                      TQStringRef filter, TQStringRef title, bool sheet)
{
    RunFileDialog(ctxt, TQDialogNativeChoosers::kAnswerFile, several, prompt, initial, filter, nullptr, 0, title,
                  sheet);
}

void TQDialogExecAnswerFileWithTypes(TQExecContext &ctxt, bool several, TQStringRef prompt, TQStringRef initial,
                                     const TQStringRef *types, uindex_t count, TQStringRef title, bool sheet)
{
    RunFileDialog(ctxt, TQDialogNativeChoosers::kAnswerFile, several, prompt, initial, nullptr, types, count, title,
                  sheet);
}

// Folders have neither filter nor types, so both are passed as absent.
void TQDialogExecAnswerFolder(TQExecContext &ctxt, bool several, TQStringRef prompt, TQStringRef initial,
                              TQStringRef title, bool sheet)
{
    RunFileDialog(ctxt, TQDialogNativeChoosers::kAnswerFolder, several, prompt, initial, nullptr, nullptr, 0, title,
                  sheet);
}

void TQDialogExecAskQuestion(TQExecContext &ctxt, uint32_t kind, TQStringRef prompt, TQStringRef answer, bool,
                             TQStringRef title, bool sheet)
{
    RunAsk(ctxt, KindWord(kind), true, prompt, answer, title, sheet, false);
}

void TQDialogExecAskPassword(TQExecContext &ctxt, bool clear, TQStringRef prompt, TQStringRef answer, bool,
                             TQStringRef title, bool sheet)
{
    // Here clear picks the kind word the stack receives, while the final true has dialogData
    // emptied in both cases.
    RunAsk(ctxt, clear ? "clear" : "password", false, prompt, answer, title, sheet, true);
}

// Asks for one name to save under: several is always false, and the request reaches a stack as
// "ask file".
void TQDialogExecAskFile(TQExecContext &ctxt, TQStringRef prompt, TQStringRef initial, TQStringRef title, bool sheet)
{
    RunFileDialog(ctxt, TQDialogNativeChoosers::kAskFile, false, prompt, initial, nullptr, nullptr, 0, title, sheet);
}

void TQDialogExecAskFileWithFilter(TQExecContext &ctxt, TQStringRef prompt, TQStringRef initial, TQStringRef filter,
                                   TQStringRef title, bool sheet)
{
    RunFileDialog(ctxt, TQDialogNativeChoosers::kAskFile, false, prompt, initial, filter, nullptr, 0, title, sheet);
}

void TQDialogExecAskFileWithTypes(TQExecContext &ctxt, TQStringRef prompt, TQStringRef initial,
                                  const TQStringRef *types, uindex_t count, TQStringRef title, bool sheet)
{
    RunFileDialog(ctxt, TQDialogNativeChoosers::kAskFile, false, prompt, initial, nullptr, types, count, title, sheet);
}

// Gives the caller an array and one string reference for each slot, all of them the caller's to
// release. On failure the count is 0 and the array null.
void TQInterfaceGetColorDialogColors(TQExecContext &ctxt, uindex_t &r_count, TQStringRef *&r_values)
{
    TQColor t_colours[kCustomColorCount] = {};
    // Goes in as the room in t_colours and comes back as the number of colours the chooser filled
    // in.
    uindex_t t_count = kCustomColorCount;
    if (s_native != nullptr && s_native->get_custom_colors != nullptr)
        s_native->get_custom_colors(t_colours, t_count);
    else
        // The engine's own store reports the 8-bit channels it was given.
        for (uindex_t i = 0; i < kCustomColorCount; i++)
            t_colours[i] = {uint16_t(s_custom_colors[i].red >> 8), uint16_t(s_custom_colors[i].green >> 8),
                            uint16_t(s_custom_colors[i].blue >> 8)};
    r_count = 0;
    r_values = nullptr;
    if (t_count == 0)
        return;
    void *t_block;
    if (!TQMemoryAllocate(sizeof(TQStringRef) * t_count, t_block))
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    TQStringRef *t_values = static_cast<TQStringRef *>(t_block);
    for (uindex_t i = 0; i < t_count; i++)
    {
        const TQColor &t_colour = t_colours[i];
        // A slot of 0,0,0 reads as empty, which is also how an unset slot looks. There is no shift
        // here, unlike in FormatColor: the engine's channels were reduced above, and native ones
        // are printed as delivered.
        bool t_ok = t_colour.red == 0 && t_colour.green == 0 && t_colour.blue == 0
                        ? TQStringCopy(kTQEmptyString, t_values[i])
                        : TQStringFormat(t_values[i], "%d,%d,%d", t_colour.red, t_colour.green, t_colour.blue);
        if (!t_ok)
        {
            // Only the slots before i hold strings; the one that failed and those after it were
            // never filled.
            for (uindex_t j = 0; j < i; j++)
                TQValueRelease(t_values[j]);
            TQMemoryDeallocate(t_values);
            ctxt.status = kTQExecStatusError;
            return;
        }
    }
    // Handed out only once the whole array is built, so a caller never sees a partly filled one.
    r_values = t_values;
    r_count = t_count;
}

// Replaces all 16 slots at once: those not given become 0,0,0, and values past the sixteenth are
// ignored.
void TQInterfaceSetColorDialogColors(TQExecContext &, uindex_t p_count, const TQStringRef *p_values)
{
    TQColor t_colours[kCustomColorCount] = {};
    for (uindex_t i = 0; i < p_count && i < kCustomColorCount; i++)
    {
        // An empty value skips its slot but keeps its place, so the colours after it do not move
        // up.
        if (TQStringIsEmpty(p_values[i]))
            continue;
        TQColor t_colour = {0, 0, 0};
        // The first text that is not a colour ends the list without an error. From "255,0,0", "x",
        // "0,0,255" only slot 0 is set, and the rest are 0,0,0.
        if (g_ui_driver == nullptr || !g_ui_driver->parseColorNoName(p_values[i], t_colour))
            break;
        t_colours[i] = t_colour;
    }
    // The colours go to one store only, the platform's when it offers a setter and the engine's
    // otherwise.
    if (s_native != nullptr && s_native->set_custom_colors != nullptr)
        s_native->set_custom_colors(t_colours, kCustomColorCount);
    else
        for (uindex_t i = 0; i < kCustomColorCount; i++)
            s_custom_colors[i] = t_colours[i];
}
