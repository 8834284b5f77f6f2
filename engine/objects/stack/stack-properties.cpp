// The stack's property table and its accessors.
#include "engine/objects/stack/stack-properties.h"

#include "engine/objects/card/card-data.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/externals-seam.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/objects/stack/stack-platform.h"
#include "engine/objects/stack/stack.h"
#include "engine/render/redraw.h"
#include "engine/render/tile-cache.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/data.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/number.h"
#include "foundation/string.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

// The accessors reach the stack's fields the window will be made from.
struct TQStackProperties
{
    // These answer references into the stack itself. Writing through one changes the bare field,
    // with no redraw and no word to the platform, so a setter that uses them has to do that part
    // itself.
    static uint16_t &decorations(TQStack *s) { return s->m_decorations; }
    static uint32_t &windowShape(TQStack *s) { return s->m_window_shape; }
    static bool &deferScreenUpdates(TQStack *s) { return s->m_defer_screen_updates; }
    static TQRectangle &storedRect(TQStack *s) { return s->m_stored_rect; }
    static uint8_t &menuByte(TQStack *s) { return s->m_menu_byte; }
    static TQStringRef &documentFilename(TQStack *s) { return s->m_document_filename; }
    static uint16_t &minWidth(TQStack *s) { return s->m_min_width; }
    static uint16_t &minHeight(TQStack *s) { return s->m_min_height; }
    static uint16_t &maxWidth(TQStack *s) { return s->m_max_width; }
    static uint16_t &maxHeight(TQStack *s) { return s->m_max_height; }
    static int32_t &fullscreenMode(TQStack *s) { return s->m_fullscreen_mode; }
    static double &scaleFactor(TQStack *s) { return s->m_scale_factor; }
};

namespace
{

using P = TQStackProperties;

// Decorations word bits.
constexpr uint16_t kDecoTitle = 0x1;
constexpr uint16_t kDecoMenu = 0x2;
constexpr uint16_t kDecoMinimize = 0x4;
constexpr uint16_t kDecoMaximize = 0x8;
constexpr uint16_t kDecoClose = 0x10;
// Set and cleared by SetWindowShape. It has no row in kDecorationNames, so the text form of the
// decorations does not show it.
constexpr uint16_t kDecoWindowShape = 0x20;
constexpr uint16_t kDecoMetal = 0x40;
constexpr uint16_t kDecoNoShadow = 0x80;
constexpr uint16_t kDecoSystem = 0x100;
// Like the shape bit this has no name in kDecorationNames; it is reached through its own property
// or through a numeric decorations value.
constexpr uint16_t kDecoLiveResizing = 0x200;
constexpr uint16_t kDecoForceTaskbar = 0x400;
// Marks a word that was given as a number, so that FormatDecorations writes a number back. "21" is
// kept as 0x8015 and, with this bit masked off, reads 21 again.
constexpr uint16_t kDecoNumeric = 0x8000;
// Title, menu, minimize, maximize and close together: 1 + 2 + 4 + 8 + 16. MakeDecorationsExplicit
// starts from this word.
constexpr uint16_t kDecoDefaultExplicit = 31;

// Flag and state bits only the properties read.
constexpr uint32_t kFlagAlwaysBuffer = 0x8000;
constexpr uint32_t kFlagWindowManagerPlace = 0x100000;
constexpr uint32_t kFlagHcStack = 0x800000;
constexpr uint32_t kFlagStartupIconic = 0x4000000;
constexpr uint32_t kFlagFormatForPrinting = 0x8000000;
// Same value as kFlagFormatForPrinting without a clash: that one is tested against getFlags, this
// one against getState. A bit used with the wrong accessor template would silently read another
// setting.
constexpr uint32_t kStateEditMenus = 0x8000000;
constexpr uint32_t kStateMacCharset = 0x10000000;

// An unchecked cast. It holds because these accessors are reached through the stack's own property
// table, so the target has to be a stack.
TQStack *StackOf(const TQPropertyTarget &target)
{
    return static_cast<TQStack *>(target.object);
}

// False without a dispatch, so code that runs after a true answer may use g_dispatch without
// testing it again.
bool IsTopLevel(TQStack *stack)
{
    return g_dispatch != nullptr && g_dispatch->isTopLevelStack(stack);
}

// The reference moves into the result without a retain, so the text must be one the getter owns.
// That is why getters copy a stored text before passing it here.
void SetString(void *r_native, TQStringRef value)
{
    *static_cast<TQStringRef *>(r_native) = value;
}

// Getters use this for a null field, so that a script reads an empty text and the result slot
// never holds a null reference.
bool EmptyString(TQStringRef &r_text)
{
    return TQStringCreateWithCString("", r_text);
}

// Sets the status and records no error code. Being void, it lets an accessor leave with a single
// return statement.
void FailMemory(TQExecContext &ctxt)
{
    ctxt.status = kTQExecStatusError;
}

// ---- plain fields ----

template <uint32_t kFlag>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kFlag) != 0;
}

// Changes the one bit and nothing else: no redraw and no window update. Properties that need more
// wrap it, as SetWindowFlag and SetResizable do.
template <uint32_t kFlag>
void SetFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    target.object->setFlag(*static_cast<const bool *>(native), kFlag);
}

// A flag the window manager sees: the window takes it at once.
template <uint32_t kFlag>
void SetWindowFlag(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // The flag has to be stored before the platform is called, because the style handed to the
    // platform is read from the stack.
    SetFlag<kFlag>(ctxt, target, native);
    TQPlatformApplyWindowAttributes(StackOf(target));
}

// The window follows at once: iconified or restored by the window manager.
void SetIconic(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    bool t_iconic = *static_cast<const bool *>(native);
    // Setting the value it already has ends here, so the window manager gets no repeated request.
    if (((t_stack->getState() & kTQStackStateIconic) != 0) == t_iconic)
        return;
    // Only an open stack counts among the iconified ones, which keep the
    // program running.
    if (t_stack->getOpenCount() == 0 || !t_stack->hasWindow() || g_ui_driver == nullptr)
    {
        // Without an open stack, a window and a driver only the state bit is kept, and
        // setIconified with its count is left out.
        t_stack->setState(t_iconic, kTQStackStateIconic);
        return;
    }
    // The state changes before the attributes are applied and the driver is asked, so both work
    // from the new value.
    t_stack->setIconified(t_iconic);
    TQPlatformApplyWindowAttributes(t_stack);
    if (t_iconic)
        g_ui_driver->iconifyWindow(t_stack->getWindow());
    else
        g_ui_driver->uniconifyWindow(t_stack->getWindow());
}

// Reads the second flags word, getStackFlags, which is separate from the getFlags word of GetFlag.
// Constants named kTQStackFlag2 belong here, and those named kTQStackFlag belong to GetFlag.
template <uint32_t kBit>
void GetStackFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (StackOf(target)->getStackFlags() & kBit) != 0;
}

// The platform layer is told of changes on an open stack; headless there is
// no window to tell.
template <uint32_t kBit>
void SetStackFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    (void)StackOf(target)->setStackFlag(*static_cast<const bool *>(native), kBit);
}

// For bits of the object's state word, which is neither of the two flags words.
template <uint32_t kBit>
void GetState(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getState() & kBit) != 0;
}

// Writes the raw bit with no side effect. A state the window must follow needs a setter of its
// own, such as SetIconic.
template <uint32_t kBit>
void SetState(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    target.object->setState(*static_cast<const bool *>(native), kBit);
}

// Answers true whatever was set before; the table pairs it with SetIgnored for properties that
// have no effect here.
void GetTrue(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<bool *>(r_native) = true;
}

// Having a setter that does nothing lets a script assign the property without an error, which an
// entry with no setter would not do.
void SetIgnored(TQExecContext &, const TQPropertyTarget &, const void *) {}

// For a property with a fixed answer, such as the layer, which is 0 for a stack.
template <int16_t kValue>
void GetInt16Constant(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<int16_t *>(r_native) = kValue;
}

// The unsigned form of the same idea: the size reads 10000 and the free size 0, whatever the stack
// holds. The width must match the type the table names for the property.
template <uint16_t kValue>
void GetUInt16Constant(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = kValue;
}

// ---- full screen ----

void SetFullscreen(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    bool t_on = *static_cast<const bool *>(native);
    // More than a shortcut: a second switch to on would otherwise overwrite the stored rectangle
    // with the full-screen one, and there would be nothing to return to.
    if (t_on == ((t_stack->getStackFlags() & kTQStackFlag2Fullscreen) != 0))
        return;
    // The rectangle is stored before setFullscreen runs. On the way back it is likewise restored
    // first, and the mode changes last.
    if (t_on)
        P::storedRect(t_stack) = t_stack->getRect();
    else
        t_stack->setRect(P::storedRect(t_stack));
    t_stack->setFullscreen(t_on);
}

// ---- position and names ----

void GetNumber(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQStack *t_stack = StackOf(target);
    uint16_t t_number = 0;
    TQObject *t_owner = t_stack->getOwner();
    // A main stack has an owner as well, as SetMainStack shows, so the owner alone does not make a
    // substack; a main stack keeps the number 0.
    if (!t_stack->isMainStack() && t_owner != nullptr && t_owner->getType() == kTQObjectTypeStack)
    {
        TQStack *t_first = static_cast<TQStack *>(t_owner)->getSubstacks();
        TQStack *t_each = t_first;
        uint16_t t_index = 1;
        if (t_each != nullptr)
        {
            // The substacks form a ring, so the walk ends on meeting the first again and not on
            // null. The position counts from 1: the third substack answers 3, and one not found in
            // the ring answers 0.
            do
            {
                if (t_each == t_stack)
                {
                    t_number = t_index;
                    break;
                }
                t_index++;
                t_each = static_cast<TQStack *>(t_each->next());
            } while (t_each != t_first);
        }
    }
    *static_cast<uint16_t *>(r_native) = t_number;
}

void GetFileName(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_name = StackOf(target)->getFileName();
    TQStringRef t_text = nullptr;
    // A stored name is copied and a null one becomes an empty text; either call may fail, and then
    // the result is left unwritten.
    if (t_name != nullptr ? !TQStringCopy(t_name, t_text) : !EmptyString(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void GetEffectiveFileName(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStack *t_stack = StackOf(target);
    // The file is the top-level stack's, reached through the owners.
    TQObject *t_each = t_stack;
    // Climbs until a top-level stack is met. An owner that is null or not a stack ends the walk
    // too.
    while (t_each != nullptr && t_each->getType() == kTQObjectTypeStack &&
           !IsTopLevel(static_cast<TQStack *>(t_each)))
        t_each = t_each->getOwner();
    // When the climb met no top-level stack the answer falls back to the stack's own file name.
    TQStack *t_top = t_each != nullptr && t_each->getType() == kTQObjectTypeStack ? static_cast<TQStack *>(t_each)
                                                                                  : t_stack;
    // Only the object is swapped in a copy of the target, so GetFileName does the copying and the
    // failure handling for both forms.
    TQPropertyTarget t_target = target;
    t_target.object = t_top;
    GetFileName(ctxt, t_target, r_native);
}

void SetFileName(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    // A substack is saved in the file of its top-level stack, as GetEffectiveFileName reads it, so
    // setting a name on a substack is refused and changes nothing.
    if (!IsTopLevel(t_stack))
        return ctxt.throwError(kTQExecErrorNotAMainStack);
    // The property is optional, so a null value may arrive; it is passed on as a null name.
    const TQStringRef t_text = native != nullptr ? *static_cast<const TQStringRef *>(native) : nullptr;
    t_stack->setFileName(t_text);
}

// ---- style ----

void GetStyle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // Indexed by the style bits of the flags word: 0 is 1, 1 is 3, 2 is 4, 3 is 5 and 4 is 6. The
    // numbers are those of kStackStyleEntries. Bits above 4 answer 1, the value of toplevel, and
    // never index past the array.
    static const int32_t kValues[] = {1, 3, 4, 5, 6};
    uint32_t t_bits = target.object->getFlags() & kTQStackFlagStyleMask;
    *static_cast<int32_t *>(r_native) = t_bits < 5 ? kValues[t_bits] : 1;
}

void SetStyle(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    int32_t t_value = *static_cast<const int32_t *>(native);
    // The reverse of GetStyle for the styles a script sets: palette is 4, is stored as 2, and
    // index 2 of that array reads 4 again. A value not listed here is stored as 0, the top-level
    // style.
    uint32_t t_bits = t_value == 3 ? 1 : t_value == 4 ? 2 : (t_value == 5 || t_value == 6) ? 3 : 0;
    TQObject *t_object = target.object;
    // The old bits must go first, because setFlag only adds: bits 1 put over an earlier 2 would
    // make 3, turning a palette set to modeless into a modal stack.
    t_object->setFlag(false, kTQStackFlagStyleMask);
    if (t_bits != 0)
        t_object->setFlag(true, t_bits);
    // Comes last, since the window has to be styled from the new bits.
    StackOf(target)->restyleWindow();
}

// A setting the window manager reads only from a new window.
void SetResizable(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    // Read before the change, so that the window is made again only when the setting really
    // differs; a script that repeats the same value causes no flicker of a new window.
    bool t_was = (t_stack->getFlags() & kTQStackFlagResizable) != 0;
    SetFlag<kTQStackFlagResizable>(ctxt, target, native);
    if (t_was != ((t_stack->getFlags() & kTQStackFlagResizable) != 0))
        t_stack->recreateWindow();
}

// ---- label ----

void GetLabel(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_label = StackOf(target)->getLabel();
    TQStringRef t_text = nullptr;
    // A stack without a label reads as empty. The name of the stack is not put in its place.
    if (t_label != nullptr ? !TQStringCopy(t_label, t_text) : !EmptyString(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void SetLabel(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    TQStringRef t_text = *static_cast<const TQStringRef *>(native);
    TQStringRef t_old = t_stack->getLabel();
    // The comparison is exact, so a change of case alone counts as a new label, while setting the
    // same text again does not reach setLabel. A stack without a label takes any text, an empty
    // one included.
    if (t_old == nullptr || !TQStringIsEqualTo(t_old, t_text, kTQStringCompareExact))
        t_stack->setLabel(t_text);
}

// The label as UTF-16 code units in host byte order.
void GetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_label = StackOf(target)->getLabel();
    // No label gives length 0, which skips the character copy below and yields empty data, not an
    // error.
    uindex_t t_length = t_label != nullptr ? TQStringGetLength(t_label) : 0;
    std::vector<unichar_t> t_chars(t_length);
    if (t_length != 0)
        TQStringGetChars(t_label, TQRange{0, t_length}, t_chars.data());
    TQDataRef t_data = nullptr;
    // The length is counted in bytes, two for each UTF-16 code unit, so a label of 3 units gives 6
    // bytes. The data created here passes to the caller.
    if (!TQDataCreateWithBytes(reinterpret_cast<const uint8_t *>(t_chars.data()),
                               uindex_t(t_length * sizeof(unichar_t)), t_data))
        return FailMemory(ctxt);
    *static_cast<TQDataRef *>(r_native) = t_data;
}

void SetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    uindex_t t_bytes = TQDataGetLength(t_data);
    // Half a code unit cannot be part of a label: 5 bytes fail here, before anything is changed.
    if (t_bytes % sizeof(unichar_t) != 0)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    std::vector<unichar_t> t_chars(t_bytes / sizeof(unichar_t));
    // Copied into a vector of units and not read through a cast pointer, so the data's bytes need
    // no particular alignment. Empty data skips the copy.
    if (t_bytes != 0)
        std::memcpy(t_chars.data(), TQDataGetBytePtr(t_data), t_bytes);
    TQStringRef t_text = nullptr;
    if (!TQStringCreateWithChars(t_chars.data(), uindex_t(t_chars.size()), t_text))
        return FailMemory(ctxt);
    // Goes through SetLabel, so an unchanged label is left alone here too. The text made above
    // stays this function's own and is released afterwards.
    SetLabel(ctxt, target, &t_text);
    TQValueRelease(t_text);
}

// ---- decorations ----

bool DecorationsExplicit(TQStack *stack)
{
    // The decorations word counts only while this flag is set; a word left in the field without it
    // has no say.
    return (stack->getFlags() & kTQStackFlagDecorationsExplicit) != 0;
}

void MakeDecorationsExplicit(TQStack *stack)
{
    // Done once, when a stack leaves the default. An already explicit word is kept, or changing
    // one bit would bring the other decorations back.
    if (!DecorationsExplicit(stack))
    {
        // Changing one bit of a default stack therefore keeps the rest: turning the close box off
        // gives 31 less 16, which is 15.
        P::decorations(stack) = kDecoDefaultExplicit;
        stack->setFlag(true, kTQStackFlagDecorationsExplicit);
    }
}

template <uint16_t kBit>
void GetDecoration(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // With default decorations this answers false for any bit, even though the first change starts
    // from a word with five of them set.
    TQStack *t_stack = StackOf(target);
    *static_cast<bool *>(r_native) = DecorationsExplicit(t_stack) && (P::decorations(t_stack) & kBit) != 0;
}

template <uint16_t kBit>
void SetDecoration(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    // Must come before the word is read, since on a default stack it is this call that fills it
    // in.
    MakeDecorationsExplicit(t_stack);
    uint16_t &t_word = P::decorations(t_stack);
    // The casts bring the result back to 16 bits after integer promotion. Other bits keep their
    // value, the numeric mark among them, so a word set as a number still reads as a number.
    t_word = *static_cast<const bool *>(native) ? uint16_t(t_word | kBit) : uint16_t(t_word & ~kBit);
    // Decorations are given to a window when it is made, so the change is carried out by making a
    // new one.
    t_stack->recreateWindow();
}

void SetDraggable(TQExecContext &, const TQPropertyTarget &target, const void *)
{
    MakeDecorationsExplicit(StackOf(target));
}

// The bit is stored the other way round: it says there is no shadow. A stack with default
// decorations therefore answers true.
void GetShadow(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQStack *t_stack = StackOf(target);
    *static_cast<bool *>(r_native) = !(DecorationsExplicit(t_stack) && (P::decorations(t_stack) & kDecoNoShadow) != 0);
}

void SetShadow(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // Inverted into a local of the type SetDecoration reads, then passed on, so a shadow change
    // also makes the decorations explicit and renews the window.
    bool t_no_shadow = !*static_cast<const bool *>(native);
    SetDecoration<kDecoNoShadow>(ctxt, target, &t_no_shadow);
}

struct DecorationName
{
    const char *name;
    // The single bit that makes FormatDecorations write this name.
    uint16_t shown;
    // What ParseDecorations sets for this name. The controls of a title bar bring the title along,
    // so "close" sets 0x11 and reads back as "title,close".
    uint16_t adds;
};

// The order of the rows is the order of the names when the word is written as text, whatever order
// the script used.
const DecorationName kDecorationNames[] = {
    {"title", kDecoTitle, kDecoTitle},
    {"menu", kDecoMenu, kDecoMenu | kDecoTitle},
    {"minimize", kDecoMinimize, kDecoMinimize | kDecoTitle},
    {"maximize", kDecoMaximize, kDecoMaximize | kDecoTitle},
    {"close", kDecoClose, kDecoClose | kDecoTitle},
    {"metal", kDecoMetal, kDecoMetal},
    {"system", kDecoSystem, kDecoSystem},
    {"noshadow", kDecoNoShadow, kDecoNoShadow},
    {"forcetaskbar", kDecoForceTaskbar, kDecoForceTaskbar},
};

// Takes three forms in turn: the word "default", an integer, and a list of names between commas.
// The result is written only when the whole text was accepted.
bool ParseDecorations(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    TQStackDecorations &r_decorations = *static_cast<TQStackDecorations *>(r_value);
    // Gives a record with the flag off and an empty word, which SetDecorations turns into a stack
    // without explicit decorations.
    if (TQStringIsEqualToCString(text, "default", kTQStringCompareCaseless))
    {
        r_decorations = {0, 0};
        return true;
    }
    TQNumberRef t_number = nullptr;
    // Tried before the names; an integer that cannot be parsed goes on to the list, matches no
    // name and ends as a bad decoration.
    if (TQStringIsInteger(text) && TQNumberParseInteger(text, t_number))
    {
        int32_t t_value = TQNumberFetchAsInteger(t_number);
        TQValueRelease(t_number);
        // Cut to 16 bits and marked as numeric, so no check against the known names takes place:
        // bits without a name can be set in this form.
        r_decorations = {1, uint16_t(uint16_t(t_value) | kDecoNumeric)};
        return true;
    }
    uint16_t t_word = 0;
    uindex_t t_length = TQStringGetLength(text);
    uindex_t t_start = 0;
    // The test includes the end of the text, so an empty text still yields one empty item. That
    // matches no name and is an error, as is the empty item after the comma in "title,".
    while (t_start <= t_length)
    {
        uindex_t t_end;
        // Without a further comma the last item runs to the end of the text.
        if (!TQStringFirstIndexOfChar(text, ',', t_start, kTQStringCompareExact, t_end))
            t_end = t_length;
        // Skips blanks before a name only. "title, close" is accepted, while a blank before a
        // comma stays part of the name and makes it unknown.
        while (t_start < t_end)
        {
            unichar_t t_char = TQStringGetCharAtIndex(text, t_start);
            if (t_char != ' ' && t_char != '\t' && t_char != '\n' && t_char != '\r')
                break;
            t_start++;
        }
        TQStringRef t_item = nullptr;
        if (!TQStringCopySubstring(text, TQRange{t_start, t_end - t_start}, t_item))
        {
            ctxt.status = kTQExecStatusError;
            return false;
        }
        bool t_found = false;
        for (const DecorationName &t_name : kDecorationNames)
            if (TQStringIsEqualToCString(t_item, t_name.name, kTQStringCompareCaseless))
            {
                // Bits are joined, so repeated names do no harm: "minimize,close" gives 5 and 17,
                // together 21.
                t_word = uint16_t(t_word | t_name.adds);
                t_found = true;
                break;
            }
        // Released before the result is looked at, so that the error path below has nothing left
        // to free.
        TQValueRelease(t_item);
        if (!t_found)
        {
            // One unknown name rejects the whole list; the names before it have no effect, as the
            // result has not been written yet.
            ctxt.throwError(kTQExecErrorBadDecoration);
            return false;
        }
        // Steps over the comma. After the last item this passes the length, which ends the loop.
        t_start = t_end + 1;
    }
    r_decorations = {1, t_word};
    return true;
}

bool FormatDecorations(TQExecContext &, const void *value, TQStringRef &r_text)
{
    const TQStackDecorations &t_decorations = *static_cast<const TQStackDecorations *>(value);
    // Tested first, since the word may hold bits left over from earlier and means nothing while
    // the flag is off.
    if (t_decorations.explicit_flag == 0)
        return TQStringCreateWithCString("default", r_text);
    // The mark itself is masked off: 0x8015 is written as 21.
    if ((t_decorations.word & kDecoNumeric) != 0)
        return TQStringFormat(r_text, "%d", int(t_decorations.word & 0x7FFF));
    std::string t_text;
    // Bits without a row, such as the shape and live resizing, leave no trace in the text. A word
    // with none of the named bits gives an empty text.
    for (const DecorationName &t_name : kDecorationNames)
        if ((t_decorations.word & t_name.shown) != 0)
        {
            if (!t_text.empty())
                t_text += ',';
            t_text += t_name.name;
        }
    return TQStringCreateWithCString(t_text.c_str(), r_text);
}

// The record holds plain numbers and no references, so there is nothing to let go; the type still
// needs the callback.
void FreeDecorations(TQExecContext &, void *) {}

// Hands out the flag with the raw word and leaves the wording to FormatDecorations, so reading a
// value and setting it again compares equal in SetDecorations.
void GetDecorations(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQStack *t_stack = StackOf(target);
    *static_cast<TQStackDecorations *>(r_native) = {uint8_t(DecorationsExplicit(t_stack) ? 1 : 0),
                                                    P::decorations(t_stack)};
}

// A closed stack has no window to re-create or lose: the value is stored.
void SetDecorations(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    const TQStackDecorations &t_new = *static_cast<const TQStackDecorations *>(native);
    bool t_explicit = (t_stack->getFlags() & kTQStackFlagDecorationsExplicit) != 0;
    // Flag and word must both match; only then is the window spared.
    if (t_explicit == (t_new.explicit_flag != 0) && P::decorations(t_stack) == t_new.word)
        return;
    // Flag and word are both stored before the window is touched, because the new window is made
    // from them.
    t_stack->setFlag(t_new.explicit_flag != 0, kTQStackFlagDecorationsExplicit);
    P::decorations(t_stack) = t_new.word;
    // An open stack needs its new window now. A closed one lets go of what it has and gets its
    // window from the stored word when it next opens.
    if (t_stack->getOpenCount() != 0)
        t_stack->recreateWindow();
    else
        t_stack->destroyWindow();
}

// ---- size limits ----

enum class Limit
{
    kMinWidth,
    kMaxWidth,
    kMinHeight,
    kMaxHeight
};

// Chooses the field by a template argument and answers a reference, so reading and writing share
// one mapping.
template <Limit kLimit>
uint16_t &LimitOf(TQStack *stack)
{
    return kLimit == Limit::kMinWidth    ? P::minWidth(stack)
           : kLimit == Limit::kMaxWidth  ? P::maxWidth(stack)
           : kLimit == Limit::kMinHeight ? P::minHeight(stack)
                                         : P::maxHeight(stack);
}

template <Limit kLimit>
void GetLimit(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = LimitOf<kLimit>(StackOf(target));
}

template <Limit kLimit>
void SetLimit(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    uint16_t t_value = *static_cast<const uint16_t *>(native);
    // Stored first, then the opposite limit is pushed along if the two now cross. With a minimum
    // of 100 and a maximum of 300, setting the minimum to 400 makes the maximum 400 too; setting
    // it to 200 leaves 300 alone.
    LimitOf<kLimit>(t_stack) = t_value;
    // The other end of the range follows so that min never exceeds max.
    if (kLimit == Limit::kMinWidth && P::maxWidth(t_stack) < t_value)
        P::maxWidth(t_stack) = t_value;
    if (kLimit == Limit::kMaxWidth && P::minWidth(t_stack) > t_value)
        P::minWidth(t_stack) = t_value;
    if (kLimit == Limit::kMinHeight && P::maxHeight(t_stack) < t_value)
        P::maxHeight(t_stack) = t_value;
    if (kLimit == Limit::kMaxHeight && P::minHeight(t_stack) > t_value)
        P::minHeight(t_stack) = t_value;
    // Called once, after both ends are settled, so the platform never sees a minimum above the
    // maximum.
    TQPlatformUpdateWindowSizeLimits(t_stack);
}

// ---- icon ----

void GetIcon(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = uint16_t(StackOf(target)->getIcon());
}

// Only an open stack takes a new icon.
void SetIcon(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    uint16_t t_id = *static_cast<const uint16_t *>(native);
    // An id equal to the present one is passed over as well, so setIcon runs only for a real
    // change.
    if (t_stack->getOpenCount() != 0 && t_id != t_stack->getIcon())
        t_stack->setIcon(t_id);
}

// ---- main stack and substacks ----

void GetOwnerLongId(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStack *t_stack = StackOf(target);
    TQObject *t_owner = t_stack->getOwner();
    TQStringRef t_text = nullptr;
    // A main stack answers an empty text although its owner field may be set: SetMainStack gives a
    // main stack the first stack of the dispatch as owner.
    if (!t_stack->isMainStack() && t_owner != nullptr)
    {
        if (!t_owner->getNameProperty(kTQPropertyLongId, false, t_text))
            return FailMemory(ctxt);
    }
    else if (!EmptyString(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void GetMainStack(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStack *t_stack = StackOf(target);
    TQObject *t_owner = t_stack->getOwner();
    // A main stack, or a stack with no owner, is named as its own main stack, so the answer always
    // has a name in it.
    TQObject *t_named = !t_stack->isMainStack() && t_owner != nullptr ? t_owner : t_stack;
    TQStringRef t_text = nullptr;
    if (!TQStringCopy(TQNameGetString(t_named->getName()), t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void SetMainStack(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    TQStringRef t_name = *static_cast<const TQStringRef *>(native);
    // A null dispatch counts as a name not found. Past the next test g_dispatch is known to exist,
    // and the code below uses it unchecked.
    TQStack *t_target = g_dispatch != nullptr ? g_dispatch->findStackByName(t_name) : nullptr;
    if (t_target == nullptr)
        return ctxt.throwError(kTQExecErrorNoSuchMainStack);
    // A substack cannot hold substacks, so the new place must be top-level. The stack itself is
    // exempt: naming it is how a substack is made a main stack.
    if (t_target != t_stack && !IsTopLevel(t_target))
        return ctxt.throwError(kTQExecErrorNotAMainStack);
    bool t_own = t_target == t_stack;
    // Refused are a stack without an owner, the first stack of the dispatch, which becomes the
    // owner of other main stacks below, and a stack with substacks of its own that would move
    // under another. With its own name as the target a stack may keep its substacks.
    if (t_stack->getOwner() == nullptr || t_stack == g_dispatch->getStacks() ||
        (!t_own && t_stack->getSubstacks() != nullptr))
        return ctxt.throwError(kTQExecErrorCantChangeMainStack);

    // The name of the place it leaves goes with the message.
    TQStringRef t_former = nullptr;
    // Where the stack stands has to be read before it is moved; the removal below and the message
    // both depend on it.
    bool t_was_top = IsTopLevel(t_stack);
    TQObject *t_old_main = t_was_top ? nullptr : t_stack->getOwner();
    // The name of the old main stack, or of the stack itself when it was top-level. It is copied
    // while nothing has moved yet, so running out of memory here leaves the lists as they were.
    if (!TQStringCopy(TQNameGetString((t_old_main != nullptr ? t_old_main : t_stack)->getName()), t_former))
        return FailMemory(ctxt);
    // The stack must leave its old list before it joins the new one, since it is linked into a
    // ring through its own links.
    if (t_was_top)
        g_dispatch->removeStack(t_stack);
    else if (t_old_main != nullptr && t_old_main->getType() == kTQObjectTypeStack)
    {
        TQStack *t_main = static_cast<TQStack *>(t_old_main);
        t_main->removeSubstack(t_stack);
        // The counterpart of holdForSubstacks below: released when the last substack has left, as
        // the hold is taken when the first arrives. That keeps it at one for a main stack, however
        // many substacks it has.
        if (t_main->getSubstacks() == nullptr)
            t_main->releaseForSubstacks(false);
    }
    if (t_own)
    {
        // Becoming a main stack takes both steps: a place in the dispatch's list, and the
        // dispatch's first stack as owner.
        g_dispatch->appendStack(t_stack);
        t_stack->setOwner(g_dispatch->getStacks());
    }
    else
    {
        // Tested before the append, because afterwards the list is never empty and the hold would
        // not be taken.
        if (t_target->getSubstacks() == nullptr)
            t_target->holdForSubstacks(false);
        t_target->appendSubstack(t_stack);
    }
    (void)TQObjectSendMessageWithTwoStrings(t_stack, kTQMainStackChangedName, t_former,
                                            TQNameGetString(t_target->getName()));
    // Kept until now because the message above carries it.
    TQValueRelease(t_former);
}

template <uint32_t kForm>
bool AppendName(std::string &x_text, TQObject *object)
{
    TQStringRef t_text = nullptr;
    // Besides the short name there is one other form, the bare id: lists asked for with the long
    // id constant hold plain numbers, such as 1002, one to a line.
    if (kForm == kTQPropertyShortName)
    {
        if (!TQStringCopy(TQNameGetString(object->getName()), t_text))
            return false;
    }
    else if (!TQStringFormat(t_text, "%u", unsigned(object->getId())))
        return false;
    // Written before an item and only when something precedes it, so the list has no line break at
    // its end.
    if (!x_text.empty())
        x_text += '\n';
    uindex_t t_length = TQStringGetLength(t_text);
    size_t t_at = x_text.size();
    // The string is grown first, and the native characters are then written straight into the new
    // part. The old size, taken before the growth, is where they start.
    x_text.resize(t_at + t_length);
    TQStringGetNativeChars(t_text, TQRange{0, t_length}, reinterpret_cast<char_t *>(x_text.data() + t_at));
    // The characters are copied by now, so the temporary text can go; callers have nothing to
    // release.
    TQValueRelease(t_text);
    return true;
}

void Deliver(TQExecContext &ctxt, const std::string &text, void *r_native)
{
    TQStringRef t_text = nullptr;
    // An empty list becomes an empty text and not a null one. On failure the result is not
    // written.
    if (!TQStringCreateWithCString(text.c_str(), t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void GetSubstacks(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    std::string t_text;
    TQStack *t_first = StackOf(target)->getSubstacks();
    TQStack *t_each = t_first;
    // The ring is tested for null once and then walked with the test at the end: a single substack
    // is its own successor, and a test at the top would stop before listing it.
    if (t_each != nullptr)
        do
        {
            // A failure gives up the whole list, so a script never reads one cut short.
            if (!AppendName<kTQPropertyShortName>(t_text, t_each))
                return FailMemory(ctxt);
            t_each = static_cast<TQStack *>(t_each->next());
        } while (t_each != t_first);
    Deliver(ctxt, t_text, r_native);
}

void SetSubstacks(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    if (!IsTopLevel(t_stack))
        return ctxt.throwError(kTQExecErrorNotAMainStack);
    // A missing value is treated as an empty list of names.
    TQStringRef t_text = native != nullptr ? *static_cast<const TQStringRef *>(native) : kTQEmptyString;
    // The stack records 559 itself for a name that found no stack.
    if (!t_stack->setSubstacksFromText(t_text))
        ctxt.status = kTQExecStatusError;
}

// ---- lists ----

template <uint32_t kForm>
void GetCardList(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // Cards are listed in the order of their ring, beginning with the first; the form decides
    // between names and ids in AppendName.
    std::string t_text;
    TQObject *t_first = StackOf(target)->getCards();
    TQObject *t_each = t_first;
    if (t_each != nullptr)
        do
        {
            if (!AppendName<kForm>(t_text, t_each))
                return FailMemory(ctxt);
            t_each = static_cast<TQObject *>(t_each->next());
        } while (t_each != t_first);
    Deliver(ctxt, t_text, r_native);
}

// Backgrounds are the groups without the not-background bit; shared groups
// those with the shared bit.
template <bool kShared, uint32_t kForm>
void GetGroupList(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    std::string t_text;
    TQObject *t_first = StackOf(target)->getControls();
    TQObject *t_each = t_first;
    if (t_each != nullptr)
        do
        {
            // The ring holds controls of other kinds too; they are stepped over and the walk goes
            // on.
            if (t_each->getType() == kTQObjectTypeGroup)
            {
                uint32_t t_flags = t_each->getFlags();
                bool t_in = kShared ? (t_flags & kTQGroupFlagSharedBehavior) != 0
                                    : (t_flags & kTQGroupFlagNotBackground) == 0;
                // The group test comes first, so AppendName runs, and can fail, only for a group
                // that belongs in this list.
                if (t_in && !AppendName<kForm>(t_text, t_each))
                    return FailMemory(ctxt);
            }
            t_each = static_cast<TQObject *>(t_each->next());
        } while (t_each != t_first);
    Deliver(ctxt, t_text, r_native);
}

// ---- window-bound answers of a stack without a window ----

void GetEditBackground(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = StackOf(target)->isEditingBackground();
}

// Chunk kinds of a background reference.
constexpr uint32_t kChunkThis = 10;
constexpr uint32_t kChunkFirst = 11;

// True edits the current card's first background, else the stack's first.
void SetEditBackground(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    // Editing a background needs an open stack. On a closed one the status reports failure and
    // nothing changes.
    if (t_stack->getOpenCount() == 0)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    if (*static_cast<const bool *>(native))
    {
        // The second search runs only if the current card has no background. If neither finds one,
        // editing does not start and no error is raised.
        TQObject *t_group = t_stack->findRelativeBackground(kChunkThis);
        if (t_group == nullptr)
            t_group = t_stack->findBackground(kChunkFirst, nullptr, kTQObjectTypeGroup);
        if (t_group != nullptr)
            t_stack->startEditingBackground(static_cast<TQGroup *>(t_group));
    }
    else
        t_stack->endBackgroundEditing();
    // Set on all paths that get this far, for starting and for ending, so that the title is made
    // again in both cases.
    t_stack->setState(true, kTQStackStateTitleStale);
}

// Reports the effective mode, narrowed to the 16 bits the table declares for this property.
void GetMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = int16_t(StackOf(target)->getEffectiveMode());
}

// The desktop's id of the window (an X window id), 0 without one.
void GetWindowId(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // Both a window and a driver are needed, as the id is asked from the driver.
    TQStack *t_stack = StackOf(target);
    *static_cast<uint32_t *>(r_native) =
        t_stack->hasWindow() && g_ui_driver != nullptr ? uint32_t(g_ui_driver->getStackWindowId(t_stack)) : 0;
}

// A fixed 0; the target is named only to keep the accessor's signature.
void GetScroll(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    (void)target;
    *static_cast<int32_t *>(r_native) = 0;
}

// The numbers are those of kCharsetEntries: 1 for MacOS and 0 for ISO. The table gives this
// property no setter.
void GetCharset(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = (target.object->getState() & kStateMacCharset) != 0 ? 1 : 0;
}

// ---- texts kept for the window ----

void GetExternals(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_value = StackOf(target)->getExternals();
    TQStringRef t_text = nullptr;
    // Reads the list of externals as it was set; which of them are loaded is answered by
    // GetExternalListing.
    if (t_value != nullptr ? !TQStringCopy(t_value, t_text) : !EmptyString(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void SetExternals(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    StackOf(target)->setExternals(*static_cast<const TQStringRef *>(native));
}

// Empty while the stack has no external list (before its window is made).
void GetExternalListing(TQExecContext &ctxt, const TQPropertyTarget &target, uint32_t kind, void *r_native)
{
    TQExternalList *t_list = StackOf(target)->getExternalList();
    const TQExternalsSeam *t_externals = TQObjectsGetExternalsSeam();
    TQStringRef t_text = nullptr;
    // Kind 0 comes from GetExternalPackages and lists the externals themselves; another value asks
    // for the handlers of that kind. Having no list, or no externals support registered, is not an
    // error but an empty answer.
    bool t_ok = t_list == nullptr || t_externals == nullptr
                    ? EmptyString(t_text)
                    : (kind == 0 ? t_externals->listExternals(t_list, t_text)
                                 : t_externals->listHandlers(t_list, kind, t_text));
    if (!t_ok)
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void GetExternalCommands(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    GetExternalListing(ctxt, target, kTQHandlerKindCommand, r_native);
}

void GetExternalFunctions(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    GetExternalListing(ctxt, target, kTQHandlerKindFunction, r_native);
}

void GetExternalPackages(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    GetExternalListing(ctxt, target, 0, r_native);
}

void GetMenubar(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // Kept as a name and not as a string, so the text is taken from the name before it is copied.
    TQNameRef t_name = StackOf(target)->getMenubar();
    TQStringRef t_text = nullptr;
    if (t_name != nullptr ? !TQStringCopy(TQNameGetString(t_name), t_text) : !EmptyString(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void SetMenubar(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    TQNameRef t_name = nullptr;
    if (!TQNameCreate(*static_cast<const TQStringRef *>(native), t_name))
        return FailMemory(ctxt);
    TQNameRef t_old = t_stack->getMenubar();
    // Compared without case, so a new spelling that differs in case alone leaves the old one
    // stored. With no menu bar yet, the name is taken as it is.
    if (t_old == nullptr || !TQNameIsEqualToCaseless(t_old, t_name))
    {
        t_stack->setMenubar(t_name);
        // The flag follows the name: an empty name clears it.
        t_stack->setFlag(!TQNameIsEmpty(t_name), kTQStackFlagMenubar);
    }
    // The name created above is this function's own, and it is released whether or not the stack
    // took it on.
    TQValueRelease(t_name);
}

void GetStackFiles(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    // The stack builds this text itself, so it is handed on without another copy.
    if (!StackOf(target)->getStackFilesText(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void SetStackFiles(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // A failure to take the text over is reported through the status, with no error code of its
    // own.
    if (!StackOf(target)->setStackFilesFromText(*static_cast<const TQStringRef *>(native)))
        FailMemory(ctxt);
}

void GetDocumentFilename(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_value = P::documentFilename(StackOf(target));
    TQStringRef t_text = nullptr;
    if (t_value != nullptr ? !TQStringCopy(t_value, t_text) : !EmptyString(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

// Resolved against the stack's folder when it has one; the platform window
// layer of this build does nothing with the name.
void SetDocumentFilename(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    TQStringRef t_text = *static_cast<const TQStringRef *>(native);
    TQStringRef t_resolved = nullptr;
    // An empty text is not resolved, as that would turn clearing the name into naming the folder.
    if (TQStringGetLength(t_text) != 0 && !t_stack->resolveFilePathFromCurrentFolder(t_text, t_resolved))
        return ctxt.throwError(kTQExecErrorBadDocumentFileName);
    // Reached with nothing resolved when the text is empty; it is then copied as it stands, so
    // from here on t_resolved is a reference this function owns.
    if (t_resolved == nullptr && !TQStringCopy(t_text, t_resolved))
        return FailMemory(ctxt);
    TQStringRef &t_field = P::documentFilename(t_stack);
    // Compared after resolving, so a relative and a full path to the same file count as equal.
    if (t_field != nullptr && TQStringIsEqualTo(t_field, t_resolved, kTQStringCompareExact))
    {
        // The field keeps its old text, so the new copy is this function's to release.
        TQValueRelease(t_resolved);
        return;
    }
    TQValueRelease(t_field);
    // The field takes over the reference without a retain, which is why there is no release after
    // it.
    t_field = t_resolved;
}

// ---- script-only, invisibles, deferred updates ----

void GetScriptOnly(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = StackOf(target)->isScriptOnly();
}

void SetScriptOnly(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // The setting is one bit of a byte shared with others, so the rest of the byte is kept in both
    // branches.
    uint8_t &t_byte = P::menuByte(StackOf(target));
    t_byte = *static_cast<const bool *>(native) ? uint8_t(t_byte | kTQStackMenuScriptOnly)
                                                : uint8_t(t_byte & ~kTQStackMenuScriptOnly);
}

void GetShowInvisibles(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    // The setting has three states: 0 is not set, 1 is shown, and another value reads as hidden.
    // The pointer is passed by reference so that 0 can answer null, meaning no value, as opposed
    // to false.
    uint32_t t_setting = StackOf(target)->getShowInvisiblesSetting();
    if (t_setting == 0)
        x_native = nullptr;
    else
        *static_cast<bool *>(x_native) = t_setting == 1;
}

void SetShowInvisibles(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // The reverse mapping: null gives 0, true 1 and false 2. False must not become 0, or a stack
    // set to hide could not be told from one that follows the general setting.
    uint32_t t_setting = native == nullptr ? 0 : *static_cast<const bool *>(native) ? 1 : 2;
    StackOf(target)->setShowInvisibles(t_setting);
}

void GetEffectiveShowInvisibles(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = StackOf(target)->getEffectiveShowInvisibles();
}

void GetDeferScreenUpdates(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = P::deferScreenUpdates(StackOf(target));
}

void SetDeferScreenUpdates(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // Stored as asked, with or without a tile cache; whether it takes effect is what
    // GetEffectiveDeferScreenUpdates answers.
    P::deferScreenUpdates(StackOf(target)) = *static_cast<const bool *>(native);
}

// ---- window shape ----

void GetWindowShape(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint32_t *>(r_native) = P::windowShape(StackOf(target));
}

void SetWindowShape(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    uint32_t t_id = *static_cast<const uint32_t *>(native);
    // Stored before anything else, since the shape is loaded for the id the stack holds.
    P::windowShape(t_stack) = t_id;
    uint16_t &t_word = P::decorations(t_stack);
    if (t_id != 0)
    {
        t_stack->setFlag(true, kTQStackFlagDecorationsExplicit);
        // Of the old word only the shadow bit survives, so title and buttons go when a shape
        // comes: 0x9F becomes 0x80 with 0x20, which is 0xA0.
        t_word = uint16_t((t_word & kDecoNoShadow) | kDecoWindowShape);
        // A shaped window takes its new mask in place.
        if (t_stack->hasWindowShape() && t_stack->findImageById(t_id) != nullptr)
        {
            (void)t_stack->loadWindowShape();
            // Leaving here keeps the window. An unshaped window, or an id for which no image is
            // found, goes on to get a new one.
            return;
        }
    }
    else
    {
        t_word = uint16_t(t_word & ~kDecoWindowShape);
        // Taking the shape away returns the stack to default decorations, not to those it had
        // before the shape, as these were dropped when it was set.
        t_stack->setFlag(false, kTQStackFlagDecorationsExplicit);
    }
    // The new window loads the shape, or has none.
    bool t_had_shape = t_stack->hasWindowShape();
    // Whether there was a shape has been noted above, since this call would make the later test
    // answer no.
    if (t_id == 0)
        t_stack->destroyWindowShape();
    t_stack->recreateWindow();
    // Content drawn under the old shape has to be drawn again over the whole stack.
    if (t_had_shape)
        t_stack->dirtyAll();
}

// ---- current card ----

void GetCurrentCard(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQObject *t_card = StackOf(target)->getCurrentCard();
    TQStringRef t_text = nullptr;
    // A stack without a current card gives an empty text. Otherwise the card makes the text, so
    // there is nothing to copy.
    if (t_card != nullptr ? !t_card->getNameProperty(kTQPropertyShortName, false, t_text) : !EmptyString(t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void SetCurrentCard(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStack *t_stack = StackOf(target);
    TQStringRef t_text = native != nullptr ? *static_cast<const TQStringRef *>(native) : kTQEmptyString;
    // The name has priority: with a card named "3" that card is found, even if it is not the
    // third.
    TQObject *t_card = t_stack->findCardByName(t_text);
    if (t_card == nullptr)
    {
        TQNumberRef t_number = nullptr;
        if (TQStringIsInteger(t_text) && TQNumberParseInteger(t_text, t_number))
        {
            int32_t t_index = TQNumberFetchAsInteger(t_number);
            TQValueRelease(t_number);
            TQObject *t_first = t_stack->getCards();
            TQObject *t_each = t_first;
            // Counts from 1 and turns a return to the first card into null, so a number past the
            // end finds nothing and does not wrap round. With 3 cards, 5 reaches the first again
            // at the third step and stops.
            for (int32_t i = 1; t_each != nullptr && i < t_index; i++)
            {
                t_each = static_cast<TQObject *>(t_each->next());
                if (t_each == t_first)
                    t_each = nullptr;
            }
            // Needed because for 0 or a negative number the loop does not run and t_each still
            // points at the first card.
            t_card = t_index >= 1 ? t_each : nullptr;
        }
    }
    // Text that matches no card is dropped without an error and the current card stays.
    if (t_card != nullptr)
        (void)t_stack->gotoCardIfAllowed(t_card, true, false);
}

// ---- link attributes ----

// A link colour or, set on the stack, none (empty text).
struct LinkColor
{
    // Not 0 means no colour was given; the other field is then merely initialised.
    uint8_t empty;
    TQNamedColor color;
};

bool ParseLinkColor(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    LinkColor &r_color = *static_cast<LinkColor *>(r_value);
    // Initialised before any exit, so that FreeLinkColor can run on the record even when the text
    // is empty or the colour does not parse.
    TQNamedColorInit(r_color.color);
    r_color.empty = TQStringGetLength(text) == 0 ? 1 : 0;
    // Empty text succeeds without being parsed; it is the way a script removes the stack's link
    // attributes.
    return r_color.empty != 0 || TQExecParseColor(ctxt, text, r_color.color);
}

bool FormatLinkColor(TQExecContext &ctxt, const void *value, TQStringRef &r_text)
{
    const LinkColor &t_color = *static_cast<const LinkColor *>(value);
    // Keeps the round trip: a value parsed from empty text is written as empty text.
    if (t_color.empty != 0)
        return TQStringCreateWithCString("", r_text);
    return TQNamedColorFormat(ctxt, t_color.color, r_text);
}

void FreeLinkColor(TQExecContext &, void *value)
{
    // Valid for an empty record as well, since parsing and GetLinkColor both initialise the colour
    // first.
    TQNamedColorFree(static_cast<LinkColor *>(value)->color);
}

// The callbacks cast raw storage to LinkColor, so the size given here has to remain that of
// LinkColor.
const TQCustomPropertyType kLinkColorType = {"Interface.NamedColor", sizeof(LinkColor), ParseLinkColor,
                                             FormatLinkColor, FreeLinkColor};

// The engine's defaults, the names retained.
TQStackLinkAttributes DefaultLinkAttributes()
{
    // Copies the references of the global names as they are, with no retain. A caller that means
    // to change or release them has to retain them first, as ChangeLinkAttributes does.
    TQStackLinkAttributes t_attributes{};
    t_attributes.color = g_linkcolor;
    t_attributes.color_name = g_linkcolorname;
    t_attributes.hilite_color = g_linkhilitecolor;
    t_attributes.hilite_color_name = g_linkhilitecolorname;
    t_attributes.visited_color = g_linkvisitedcolor;
    t_attributes.visited_color_name = g_linkvisitedcolorname;
    t_attributes.underline = g_underlinelinks;
    return t_attributes;
}

enum class Link
{
    kColor,
    kHilite,
    kVisited
};

// Points into the record passed in, so the pointers last only as long as that record. Getter and
// setter both come here, which keeps each colour matched with its name.
template <Link kLink>
void LinkSlot(TQStackLinkAttributes &x_attributes, TQColor *&r_color, TQStringRef *&r_name)
{
    r_color = kLink == Link::kColor ? &x_attributes.color : kLink == Link::kHilite ? &x_attributes.hilite_color
                                                                                 : &x_attributes.visited_color;
    r_name = kLink == Link::kColor    ? &x_attributes.color_name
             : kLink == Link::kHilite ? &x_attributes.hilite_color_name
                                      : &x_attributes.visited_color_name;
}

template <Link kLink, bool kEffective>
void GetLinkColor(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    LinkColor &r_color = *static_cast<LinkColor *>(r_native);
    TQNamedColorInit(r_color.color);
    const TQStackLinkAttributes *t_own = StackOf(target)->getLinkAttributes();
    // Only the plain form can be empty. The effective form goes on without a record and answers
    // from the defaults.
    r_color.empty = !kEffective && t_own == nullptr ? 1 : 0;
    if (r_color.empty != 0)
        return;
    // A local copy in either case, so LinkSlot has a record it may point into and the stack's own
    // stays untouched.
    TQStackLinkAttributes t_attributes = t_own != nullptr ? *t_own : DefaultLinkAttributes();
    TQColor *t_color;
    TQStringRef *t_name;
    LinkSlot<kLink>(t_attributes, t_color, t_name);
    TQNamedColorMake(*t_color, *t_name, r_color.color);
}

// Changes the stack's record, made from the defaults when it has none; a
// null change removes the record.
bool ChangeLinkAttributes(TQStack *stack, void (*change)(TQStackLinkAttributes &, const void *), const void *value)
{
    // The record goes as a whole: removing one link colour also drops the other two and the
    // underline setting.
    if (change == nullptr)
        return stack->setLinkAttributes(nullptr);
    const TQStackLinkAttributes *t_own = stack->getLinkAttributes();
    // A first change thus fixes the other values too: setting just the underline stores the three
    // colours as they are globally at that moment, and later changes of the globals no longer
    // reach this stack.
    TQStackLinkAttributes t_attributes = t_own != nullptr ? *t_own : DefaultLinkAttributes();
    // The record keeps its own references; these are released below.
    for (TQStringRef t_name : {t_attributes.color_name, t_attributes.hilite_color_name,
                               t_attributes.visited_color_name})
        if (t_name != nullptr)
            TQValueRetain(t_name);
    // Works on the local copy. Its names are retained by now, so replacing one affects neither the
    // stack's record nor the globals.
    change(t_attributes, value);
    bool t_ok = stack->setLinkAttributes(&t_attributes);
    // Releases the names the copy holds after the change, so a name put in by the change is
    // covered as well as those retained above.
    TQValueRelease(t_attributes.color_name);
    TQValueRelease(t_attributes.hilite_color_name);
    TQValueRelease(t_attributes.visited_color_name);
    return t_ok;
}

template <Link kLink>
void ChangeColor(TQStackLinkAttributes &x_attributes, const void *value)
{
    // The value travels as an untyped pointer, so what SetLinkColor passes must be the
    // TQNamedColor inside the record, not the LinkColor around it.
    const TQNamedColor &t_color = *static_cast<const TQNamedColor *>(value);
    TQColor *t_slot;
    TQStringRef *t_name;
    LinkSlot<kLink>(x_attributes, t_slot, t_name);
    TQNamedColorSplit(*t_slot, *t_name, t_color);
}

template <Link kLink>
void SetLinkColor(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    const LinkColor &t_value = *static_cast<const LinkColor *>(native);
    // An empty colour takes the null change, which removes the record; a given one is applied by
    // the function for this link kind.
    bool t_ok = t_value.empty != 0 ? ChangeLinkAttributes(StackOf(target), nullptr, nullptr)
                                   : ChangeLinkAttributes(StackOf(target), ChangeColor<kLink>, &t_value.color);
    if (!t_ok)
        FailMemory(ctxt);
}

void GetUnderlineLinks(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    const TQStackLinkAttributes *t_own = StackOf(target)->getLinkAttributes();
    // Null stands for no setting of its own, so a script can tell this from an underline turned
    // off.
    if (t_own == nullptr)
        x_native = nullptr;
    else
        *static_cast<bool *>(x_native) = t_own->underline;
}

void GetEffectiveUnderlineLinks(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    // Falls back on the global setting and not on a fixed value, so a stack without a record
    // follows later changes of it.
    const TQStackLinkAttributes *t_own = StackOf(target)->getLinkAttributes();
    *static_cast<bool *>(r_native) = t_own != nullptr ? t_own->underline : g_underlinelinks;
}

void ChangeUnderline(TQStackLinkAttributes &x_attributes, const void *value)
{
    // Reads a bool, the type of the value SetUnderlineLinks receives and passes on unchanged.
    x_attributes.underline = *static_cast<const bool *>(value);
}

void SetUnderlineLinks(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // A null value removes the record with the link colours in it, in the same way as an empty
    // colour does.
    if (!ChangeLinkAttributes(StackOf(target), native != nullptr ? ChangeUnderline : nullptr, native))
        FailMemory(ctxt);
}

// ---- view and compositor ----

void GetFullscreenMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = P::fullscreenMode(StackOf(target));
}

void SetFullscreenMode(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    int32_t t_mode = *static_cast<const int32_t *>(native);
    // An unchanged mode does not reach the stack, so the view is not set up again for nothing.
    if (t_mode != P::fullscreenMode(StackOf(target)))
        StackOf(target)->setFullscreenMode(t_mode);
}

void GetScaleFactor(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<double *>(r_native) = P::scaleFactor(StackOf(target));
}

void SetScaleFactor(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    double t_factor = *static_cast<const double *>(native);
    // Written as a negated test so that a value that is not a number is refused too; a plain test
    // for zero or less would let it through.
    if (!(t_factor > 0))
        return ctxt.throwError(kTQExecErrorBadScaleFactor);
    StackOf(target)->setScaleFactor(t_factor);
}

// Accelerated rendering counts as on exactly when the stack has a tile cache; there is no separate
// setting to compare it with.
void GetAcceleratedRendering(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = StackOf(target)->hasTileCache();
}

void SetAcceleratedRendering(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    // Switches the tile cache that the getter looks for, and with it the compositor settings below
    // gain or lose their values.
    StackOf(target)->setAcceleratedRendering(*static_cast<const bool *>(native));
}

void GetCompositorType(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = StackOf(target)->getCompositorType();
}

// Deferring takes the tile cache.
void GetEffectiveDeferScreenUpdates(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = P::deferScreenUpdates(StackOf(target)) && StackOf(target)->hasTileCache();
}

// Only the software compositor exists.
void SetCompositorType(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    int32_t t_type = *static_cast<const int32_t *>(native);
    // The other names of kCompositorTypeEntries are still understood: "opengl" parses to 3 and is
    // refused here, with a more exact error than an unknown word would give. 0 is none.
    if (t_type != 0 && t_type != kTQTileCacheCompositorSoftware)
        return ctxt.throwError(kTQExecErrorCompositorUnsupported);
    StackOf(target)->setCompositorType(t_type);
}

// Empty unless accelerated rendering is on.
template <uint32_t (TQStack::*kGetter)() const>
void GetCompositorSetting(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    TQStack *t_stack = StackOf(target);
    // Having no tile cache gives null and not 0, so an absent setting is not mistaken for a limit
    // of zero.
    if (!t_stack->hasTileCache())
        x_native = nullptr;
    else
        *static_cast<uint32_t *>(x_native) = (t_stack->*kGetter)();
}

void SetCompositorCacheLimit(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    // The type is optional, so an empty text arrives as null. There is no default to go back to,
    // hence the error.
    if (native == nullptr)
        return ctxt.throwError(kTQExecErrorNotANumber);
    StackOf(target)->setCompositorCacheLimit(*static_cast<const uint32_t *>(native));
}

void SetCompositorTileSize(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    if (native == nullptr)
        return ctxt.throwError(kTQExecErrorNotANumber);
    uint32_t t_size = *static_cast<const uint32_t *>(native);
    // Checked before the stack is touched, so a bad size leaves the old one in use.
    if (!TQStackIsValidTileSize(t_size))
        return ctxt.throwError(kTQExecErrorCompositorTileSize);
    StackOf(target)->setCompositorTileSize(t_size);
}

// ---- engine-wide answers ----

template <uint32_t kForm>
void GetRecentCards(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQStringRef t_text = nullptr;
    // One list serves two properties: the form asks for short names in one and for long ids in the
    // other.
    if (!g_recent_cards.list(ctxt, StackOf(target), kForm, t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

void GetLockScreen(TQExecContext &, const TQPropertyTarget &, void *r_native)
{
    *static_cast<bool *>(r_native) = TQRedrawIsScreenLocked();
}

// The same lock for every stack.
void SetLockScreen(TQExecContext &, const TQPropertyTarget &, const void *native)
{
    // The stack in the target is not looked at; setting this on one stack locks or unlocks the
    // drawing of all.
    if (*static_cast<const bool *>(native))
        TQRedrawLockScreen();
    else
    {
        // The unlock comes first and the effects still waiting are played after it; their result
        // is not used.
        TQRedrawUnlockScreenWithEffect();
        (void)TQStackPlayPendingEffects();
    }
}

// 1 + the index of the display the stack overlaps most; 0 without one.
void GetScreen(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    int16_t t_screen = 0;
    if (g_ui_driver != nullptr)
    {
        const TQDisplay *t_displays = nullptr;
        uindex_t t_count = g_ui_driver->getDisplays(false, t_displays);
        // The display is recognised by its address, so the answer relies on this call returning an
        // element of the array fetched just above. The index counts from 0 and the answer from 1:
        // the first display is 1.
        const TQDisplay *t_found = g_ui_driver->findDisplayForRect(target.object->getRect());
        for (uindex_t i = 0; t_found != nullptr && i < t_count; i++)
            if (&t_displays[i] == t_found)
                t_screen = int16_t(i + 1);
    }
    *static_cast<int16_t *>(r_native) = t_screen;
}

// ---- minimum version ----

void GetMinStackFileVersion(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    // The version is worked out from what the stack holds at this moment, not read from a stored
    // number.
    uint32_t t_version = StackOf(target)->getMinimumSaveVersion();
    TQStringRef t_text = nullptr;
    if (!TQStackFormatMinimumVersion(t_version, t_text))
        return FailMemory(ctxt);
    SetString(r_native, t_text);
}

// ---- entry makers ----

using tq_property_entries::Entry;
using tq_property_entries::Optional;

// For a property listed twice under one id: once as the value set on the stack and once as the one
// in effect. Both rows must go through here, as each carries the mark that the other exists.
constexpr TQPropertyInfo Pair(TQPropertyInfo info, bool effective)
{
    info.effective = effective ? 1 : 0;
    info.has_effective = 1;
    return info;
}

// No accessor: reading records 348, setting 361.
constexpr TQPropertyInfo Hidden(uint32_t id)
{
    // The rest stays zero, the accessors included. The row has to exist all the same: the object's
    // table stands behind this one, and the id is to be met here first.
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = kTQPropertyTypeAny;
    return t_info;
}

// Several names share a number, so the exact word is not kept: shadow and roundrect are stored
// like palette, all as 4. The numbers are those GetStyle and SetStyle convert to flag bits.
const TQEnumPropertyTypeEntry kStackStyleEntries[] = {
    {"modeless", 3, 0}, {"palette", 4, 0}, {"shadow", 4, 0},  {"roundrect", 4, 0}, {"modal", 5, 0},
    {"dialog", 5, 0},   {"movable", 5, 0}, {"sheet", 6, 0},   {"drawer", 13, 1},   {"toplevel", 1, 0},
};

const TQEnumPropertyTypeEntry kFullscreenModeEntries[] = {
    {"", kTQFullscreenModeAsIs, 0},
    {"exactfit", kTQFullscreenModeExactFit, 0},
    {"letterbox", kTQFullscreenModeLetterbox, 0},
    {"noborder", kTQFullscreenModeNoBorder, 0},
    {"noscale", kTQFullscreenModeNoScale, 0},
    {"showAll", kTQFullscreenModeShowAll, 0},
    {"", 0, 1},
};

// The count is written by hand and has to follow the rows of the array; a row added without it
// would not be seen.
const TQEnumPropertyType kFullscreenModeType = {"Interface.StackFullscreenMode", 7, kFullscreenModeEntries};

// More names than SetCompositorType accepts. They stay here so that their words still parse to a
// number.
const TQEnumPropertyTypeEntry kCompositorTypeEntries[] = {
    {"", 0, 0},        {"none", 0, 1},           {"Software", 1, 0},       {"CoreGraphics", 2, 0},
    {"opengl", 3, 0},  {"Static OpenGL", 4, 0},  {"Dynamic OpenGL", 5, 0},
};

const TQEnumPropertyType kCompositorType = {"Interface.CompositorType", 7, kCompositorTypeEntries};

const TQEnumPropertyTypeEntry kCharsetEntries[] = {
    {"ISO", 0, 1},
    {"MacOS", 1, 1},
};

const TQEnumPropertyType kCharsetType = {"Interface.Charset", 2, kCharsetEntries};

}  // namespace

// The 10 must match the rows of kStackStyleEntries.
const TQEnumPropertyType kTQInterfaceStackStyleType = {"Interface.StackStyle", 10, kStackStyleEntries};

const TQCustomPropertyType kTQInterfaceDecorationType = {"Interface.Decoration", sizeof(TQStackDecorations),
                                                         ParseDecorations, FormatDecorations, FreeDecorations};

bool TQStackFormatMinimumVersion(uint32_t version, TQStringRef &r_text)
{
    // Anything lower is reported as "7.0", the lowest version this function names.
    if (version < 7000)
        return TQStringCreateWithCString("7.0", r_text);
    // Thousands are the major part, hundreds the minor and tens the third. 8150 is written
    // "8.1.5", while 8100 has nothing below the hundreds and is written "8.1".
    unsigned t_major = version / 1000;
    unsigned t_minor = (version % 1000) / 100;
    if (version % 100 != 0)
        return TQStringFormat(r_text, "%u.%u.%u", t_major, t_minor, unsigned((version % 100) / 10));
    return TQStringFormat(r_text, "%u.%u", t_major, t_minor);
}

namespace
{

// Accessors pass values through untyped pointers, so the type named in a row must be the one its
// functions read and write: a row of type UInt16 needs accessors that use uint16_t. A row without
// a setter can only be read. Of the paired rows the first is the stack's own value and can be set;
// the effective one cannot.
const TQPropertyInfo kStackEntries[] = {
    Entry(kTQPropertyFullScreen, kTQPropertyTypeBool, GetStackFlag<kTQStackFlag2Fullscreen>, SetFullscreen),
    Entry(kTQPropertyNumber, kTQPropertyTypeUInt16, GetNumber),
    Entry(kTQPropertyLayer, kTQPropertyTypeInt16, GetInt16Constant<0>),
    Pair(Entry(kTQPropertyFileName, kTQPropertyTypeOptionalString, GetFileName, SetFileName), false),
    Pair(Entry(kTQPropertyFileName, kTQPropertyTypeOptionalString, GetEffectiveFileName), true),
    Entry(kTQPropertySaveCompressed, kTQPropertyTypeBool, GetTrue, SetIgnored),
    Entry(kTQPropertyCantAbort, kTQPropertyTypeBool, GetFlag<kTQStackFlagCantAbort>, SetFlag<kTQStackFlagCantAbort>),
    Entry(kTQPropertyCantDelete, kTQPropertyTypeBool, GetFlag<kTQStackFlagCantDelete>, SetFlag<kTQStackFlagCantDelete>),
    Entry(kTQPropertyStyle, kTQPropertyTypeEnum, GetStyle, SetStyle, &kTQInterfaceStackStyleType),
    Entry(kTQPropertyCantModify, kTQPropertyTypeBool, GetFlag<kTQStackFlagCantModify>, SetFlag<kTQStackFlagCantModify>),
    Entry(kTQPropertyStackWithoutWord, kTQPropertyTypeBool, GetTrue, SetIgnored),
    Entry(kTQPropertyDestroyStack, kTQPropertyTypeBool, GetFlag<kTQStackFlagDestroyStack>,
          SetFlag<kTQStackFlagDestroyStack>),
    Entry(kTQPropertyDestroyWindow, kTQPropertyTypeBool, GetFlag<kTQStackFlagDestroyWindow>,
          SetFlag<kTQStackFlagDestroyWindow>),
    Entry(kTQPropertyDynamicPaths, kTQPropertyTypeBool, GetFlag<kTQStackFlagDynamicPaths>,
          SetFlag<kTQStackFlagDynamicPaths>),
    Entry(kTQPropertyAlwaysBuffer, kTQPropertyTypeBool, GetFlag<kFlagAlwaysBuffer>, SetFlag<kFlagAlwaysBuffer>),
    Entry(kTQPropertyLabel, kTQPropertyTypeString, GetLabel, SetLabel),
    Entry(kTQPropertyUnicodeLabel, kTQPropertyTypeBinaryString, GetUnicodeLabel, SetUnicodeLabel),
    Entry(kTQPropertyCloseBox, kTQPropertyTypeBool, GetDecoration<kDecoClose>, SetDecoration<kDecoClose>),
    Entry(kTQPropertyZoomBox, kTQPropertyTypeBool, GetDecoration<kDecoMaximize>, SetDecoration<kDecoMaximize>),
    Entry(kTQPropertyDraggable, kTQPropertyTypeBool, GetDecoration<kDecoTitle>, SetDraggable),
    Entry(kTQPropertyCollapseBox, kTQPropertyTypeBool, GetDecoration<kDecoMinimize>, SetDecoration<kDecoMinimize>),
    Entry(kTQPropertyLiveResizing, kTQPropertyTypeBool, GetDecoration<kDecoLiveResizing>,
          SetDecoration<kDecoLiveResizing>),
    Entry(kTQPropertySystemWindow, kTQPropertyTypeBool, GetDecoration<kDecoSystem>, SetDecoration<kDecoSystem>),
    Entry(kTQPropertyMetal, kTQPropertyTypeBool, GetDecoration<kDecoMetal>, SetDecoration<kDecoMetal>),
    Entry(kTQPropertyShadow, kTQPropertyTypeBool, GetShadow, SetShadow),
    Entry(kTQPropertyResizable, kTQPropertyTypeBool, GetFlag<kTQStackFlagResizable>, SetResizable),
    Entry(kTQPropertyMaximizeBox, kTQPropertyTypeBool, GetDecoration<kDecoMaximize>, SetDecoration<kDecoMaximize>),
    Entry(kTQPropertyMinimizeBox, kTQPropertyTypeBool, GetDecoration<kDecoMinimize>, SetDecoration<kDecoMinimize>),
    Entry(kTQPropertyMinWidth, kTQPropertyTypeUInt16, GetLimit<Limit::kMinWidth>, SetLimit<Limit::kMinWidth>),
    Entry(kTQPropertyMaxWidth, kTQPropertyTypeUInt16, GetLimit<Limit::kMaxWidth>, SetLimit<Limit::kMaxWidth>),
    Entry(kTQPropertyMinHeight, kTQPropertyTypeUInt16, GetLimit<Limit::kMinHeight>, SetLimit<Limit::kMinHeight>),
    Entry(kTQPropertyMaxHeight, kTQPropertyTypeUInt16, GetLimit<Limit::kMaxHeight>, SetLimit<Limit::kMaxHeight>),
    Entry(kTQPropertyRecentNames, kTQPropertyTypeString, GetRecentCards<kTQPropertyShortName>),
    Entry(kTQPropertyRecentCards, kTQPropertyTypeString, GetRecentCards<kTQPropertyLongId>),
    Entry(kTQPropertyIconic, kTQPropertyTypeBool, GetState<kTQStackStateIconic>, SetIconic),
    Entry(kTQPropertyStartUpIconic, kTQPropertyTypeBool, GetFlag<kFlagStartupIconic>,
          SetWindowFlag<kFlagStartupIconic>),
    Entry(kTQPropertyIcon, kTQPropertyTypeUInt16, GetIcon, SetIcon),
    Entry(kTQPropertyOwner, kTQPropertyTypeOptionalString, GetOwnerLongId),
    Entry(kTQPropertyMainStack, kTQPropertyTypeString, GetMainStack, SetMainStack),
    Entry(kTQPropertySubstacks, kTQPropertyTypeOptionalString, GetSubstacks, SetSubstacks),
    Entry(kTQPropertyBackgroundNames, kTQPropertyTypeString, GetGroupList<false, kTQPropertyShortName>),
    Entry(kTQPropertyBackgroundIds, kTQPropertyTypeString, GetGroupList<false, kTQPropertyLongId>),
    Entry(kTQPropertySharedGroupNames, kTQPropertyTypeString, GetGroupList<true, kTQPropertyShortName>),
    Entry(kTQPropertySharedGroupIds, kTQPropertyTypeString, GetGroupList<true, kTQPropertyLongId>),
    Entry(kTQPropertyCardIds, kTQPropertyTypeString, GetCardList<kTQPropertyLongId>),
    Entry(kTQPropertyCardNames, kTQPropertyTypeString, GetCardList<kTQPropertyShortName>),
    Entry(kTQPropertyEditBackground, kTQPropertyTypeBool, GetEditBackground, SetEditBackground),
    Entry(kTQPropertyExternals, kTQPropertyTypeString, GetExternals, SetExternals),
    Entry(kTQPropertyExternalCommands, kTQPropertyTypeOptionalString, GetExternalCommands),
    Entry(kTQPropertyExternalFunctions, kTQPropertyTypeOptionalString, GetExternalFunctions),
    Entry(kTQPropertyExternalPackages, kTQPropertyTypeOptionalString, GetExternalPackages),
    Entry(kTQPropertyMode, kTQPropertyTypeInt16, GetMode),
    Entry(kTQPropertyWindowManagerPlace, kTQPropertyTypeBool, GetFlag<kFlagWindowManagerPlace>,
          SetFlag<kFlagWindowManagerPlace>),
    Entry(kTQPropertyWindowId, kTQPropertyTypeUInt32, GetWindowId),
    Entry(kTQPropertyPixmapId, kTQPropertyTypeUInt16, GetUInt16Constant<0>),
    Entry(kTQPropertyHCAddressing, kTQPropertyTypeBool, GetFlag<kTQStackFlagHcAddressing>,
          SetFlag<kTQStackFlagHcAddressing>),
    Entry(kTQPropertyHCStack, kTQPropertyTypeBool, GetFlag<kFlagHcStack>),
    Entry(kTQPropertySize, kTQPropertyTypeUInt16, GetUInt16Constant<10000>),
    Entry(kTQPropertyFreeSize, kTQPropertyTypeUInt16, GetUInt16Constant<0>),
    Entry(kTQPropertyLockScreen, kTQPropertyTypeBool, GetLockScreen, SetLockScreen),
    Entry(kTQPropertyStackFiles, kTQPropertyTypeString, GetStackFiles, SetStackFiles),
    Entry(kTQPropertyMenuBar, kTQPropertyTypeString, GetMenubar, SetMenubar),
    Entry(kTQPropertyEditMenus, kTQPropertyTypeBool, GetState<kStateEditMenus>, SetState<kStateEditMenus>),
    Entry(kTQPropertyVScroll, kTQPropertyTypeInt32, GetScroll),
    Entry(kTQPropertyCharSet, kTQPropertyTypeEnum, GetCharset, nullptr, &kCharsetType),
    Entry(kTQPropertyFormatForPrinting, kTQPropertyTypeBool, GetFlag<kFlagFormatForPrinting>,
          SetFlag<kFlagFormatForPrinting>),
    Pair(Entry(kTQPropertyLinkColor, kTQPropertyTypeCustom, GetLinkColor<Link::kColor, false>,
               SetLinkColor<Link::kColor>, &kLinkColorType),
         false),
    Pair(Entry(kTQPropertyLinkColor, kTQPropertyTypeCustom, GetLinkColor<Link::kColor, true>, nullptr,
               &kLinkColorType), true),
    Pair(Entry(kTQPropertyLinkHiliteColor, kTQPropertyTypeCustom, GetLinkColor<Link::kHilite, false>,
               SetLinkColor<Link::kHilite>, &kLinkColorType),
         false),
    Pair(Entry(kTQPropertyLinkHiliteColor, kTQPropertyTypeCustom, GetLinkColor<Link::kHilite, true>, nullptr,
               &kLinkColorType), true),
    Pair(Entry(kTQPropertyLinkVisitedColor, kTQPropertyTypeCustom, GetLinkColor<Link::kVisited, false>,
               SetLinkColor<Link::kVisited>, &kLinkColorType),
         false),
    Pair(Entry(kTQPropertyLinkVisitedColor, kTQPropertyTypeCustom, GetLinkColor<Link::kVisited, true>, nullptr,
               &kLinkColorType), true),
    Pair(Optional(kTQPropertyUnderlineLinks, kTQPropertyTypeOptionalBool, GetUnderlineLinks, SetUnderlineLinks), false),
    Pair(Entry(kTQPropertyUnderlineLinks, kTQPropertyTypeBool, GetEffectiveUnderlineLinks), true),
    Entry(kTQPropertyWindowShape, kTQPropertyTypeUInt32, GetWindowShape, SetWindowShape),
    Entry(kTQPropertyScreen, kTQPropertyTypeInt16, GetScreen),
    Entry(kTQPropertyCurrentCard, kTQPropertyTypeOptionalString, GetCurrentCard, SetCurrentCard),
    Entry(kTQPropertyAcceleratedRendering, kTQPropertyTypeBool, GetAcceleratedRendering, SetAcceleratedRendering),
    Entry(kTQPropertyCompositorType, kTQPropertyTypeEnum, GetCompositorType, SetCompositorType, &kCompositorType),
    Optional(kTQPropertyCompositorCacheLimit, kTQPropertyTypeOptionalUInt32,
             GetCompositorSetting<&TQStack::getCompositorCacheLimit>, SetCompositorCacheLimit),
    Optional(kTQPropertyCompositorTileSize, kTQPropertyTypeOptionalUInt32,
             GetCompositorSetting<&TQStack::getCompositorTileSize>, SetCompositorTileSize),
    Entry(kTQPropertyModifiedMark, kTQPropertyTypeBool, GetStackFlag<kTQStackFlag2ModifiedMark>,
          SetStackFlag<kTQStackFlag2ModifiedMark>),
    Pair(Entry(kTQPropertyDeferScreenUpdates, kTQPropertyTypeBool, GetDeferScreenUpdates, SetDeferScreenUpdates),
         false),
    Pair(Entry(kTQPropertyDeferScreenUpdates, kTQPropertyTypeBool, GetEffectiveDeferScreenUpdates), true),
    Entry(kTQPropertyIgnoreMouseEvents, kTQPropertyTypeBool, GetStackFlag<kTQStackFlag2IgnoreMouseEvents>,
          SetStackFlag<kTQStackFlag2IgnoreMouseEvents>),
    Entry(kTQPropertyDecorations, kTQPropertyTypeCustom, GetDecorations, SetDecorations, &kTQInterfaceDecorationType),
    Hidden(kTQPropertyShowBorder),
    Hidden(kTQPropertyBorderWidth),
    Hidden(kTQPropertyEnabled),
    Hidden(kTQPropertyDisabled),
    Hidden(kTQPropertyThreeD),
    Hidden(kTQPropertyLockLoc),
    Hidden(kTQPropertyTooltip),
    Hidden(kTQPropertyUnicodeTooltip),
    Entry(kTQPropertyFullScreenMode, kTQPropertyTypeEnum, GetFullscreenMode, SetFullscreenMode, &kFullscreenModeType),
    Entry(kTQPropertyScaleFactor, kTQPropertyTypeDouble, GetScaleFactor, SetScaleFactor),
    Entry(kTQPropertyScriptOnly, kTQPropertyTypeBool, GetScriptOnly, SetScriptOnly),
    Entry(kTQPropertyDocumentFileName, kTQPropertyTypeString, GetDocumentFilename, SetDocumentFilename),
    Pair(Optional(kTQPropertyShowInvisibles, kTQPropertyTypeOptionalBool, GetShowInvisibles, SetShowInvisibles), false),
    Pair(Entry(kTQPropertyShowInvisibles, kTQPropertyTypeBool, GetEffectiveShowInvisibles), true),
    Entry(kTQPropertyMinStackFileVersion, kTQPropertyTypeString, GetMinStackFileVersion),
};

}  // namespace

// Chains to the object's table, which holds the properties common to all objects, so only what a
// stack adds or answers differently is listed here. The count is taken from the array and follows
// it by itself.
const TQPropertyTable kTQStackPropertyTable = {&kTQObjectPropertyTable,
                                               uint32_t(sizeof(kStackEntries) / sizeof(kStackEntries[0])),
                                               kStackEntries};

const TQPropertyTable *TQStack::getPropertyTable() const
{
    return &kTQStackPropertyTable;
}

// ---- setter overrides ----

void TQStack::setIdProperty(TQExecContext &ctxt, const uint32_t &id)
{
    uint32_t t_old = getId();
    // Ids may only grow. The stack's id is the mark for the ids of its objects, so a lower one
    // could be given out twice.
    if (id < t_old)
    {
        ctxt.throwError(kTQExecErrorStackIdTooLow);
        return;
    }
    // Neither an error nor a change, so no message is sent.
    if (id == t_old)
        return;
    setId(id);
    // Sent after the id has changed, with the old one first, so a handler that asks the stack
    // already reads the new id.
    TQObjectSendMessageWithTwoIntegers(this, kTQIdChangedName, int32_t(t_old), int32_t(id));
}

void TQStack::setNameProperty(TQExecContext &ctxt, const TQStringRef &name)
{
    TQStringRef t_name = nullptr;
    // An empty name becomes "Untitled". In both branches t_name ends as an owned reference, which
    // the single release further down relies on. Commas are replaced, so "a,b" is stored as "a_b".
    if (name == nullptr || TQStringIsEmpty(name))
        t_name = TQValueRetain(TQSTR("Untitled"));
    else if (!TQStringMutableCopy(name, t_name) || !TQStringFindAndReplaceChar(t_name, ',', '_', kTQStringCompareExact))
    {
        // The copy may exist when it was the replacement that failed, so it has to be released on
        // this path as well.
        if (t_name != nullptr)
            TQValueRelease(t_name);
        ctxt.status = kTQExecStatusError;
        return;
    }
    // Retained because the base setter replaces the name, and the old one is still compared
    // afterwards. A stack with no name uses the empty name, which gives the comparison something
    // valid.
    TQNameRef t_old = TQValueRetain(getName() != nullptr ? getName() : kTQEmptyName);
    TQObject::setNameProperty(ctxt, t_name);
    TQValueRelease(t_name);
    // The title is made from the name. It is marked whether or not the change succeeded, which
    // costs at most one needless update.
    invalidateTitle();
    // Behaviours that name this stack hold on to it by its old name: they
    // are let go, and resolve again by that name.
    if (!ctxt.isFailed() && (getStackFlags() & kTQStackFlag2BehaviorSource) != 0 &&
        !TQNameIsEqualTo(t_old, getName(), kTQStringCompareCaseless))
        releaseBehaviorRecords();
    // Balances the retain above and comes after the comparison, the last use of the old name.
    TQValueRelease(t_old);
}

void TQStack::setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font)
{
    TQObject::setTextFontProperty(ctxt, font);
    // A refused font leaves the look as it was, so the layers are reset only on success, and then
    // for all stacks.
    if (!ctxt.isFailed())
        TQRedrawResetAllStackLayers();
}

// The window fades from the level it had.
void TQStack::setBlendLevelProperty(TQExecContext &ctxt, const uint16_t &level)
{
    // Has to be read before the base setter runs, as afterwards getOpacity already gives the new
    // level.
    m_previous_blend = getOpacity();
    TQObject::setBlendLevelProperty(ctxt, level);
    // Without a window the level is only stored. The platform takes the opacity as one byte,
    // converted here from the level.
    if (m_window != 0)
        TQPlatformSetWindowOpacity(this, TQStackGetWindowOpacityByte(getOpacity()));
}

// Defines one override for each line of the included list: the object's own setter, then a reset
// of the layers of all stacks. Unlike setTextFontProperty it resets without asking whether the
// setter failed. A new property of this kind needs a line in the list, not a function here.
#define TQ_STACK_INHERITED_SETTER(Name, Type)                                                                       \
    void TQStack::Name(TQExecContext &ctxt, Type value)                                                             \
    {                                                                                                              \
        TQObject::Name(ctxt, value);                                                                               \
        TQRedrawResetAllStackLayers();                                                                             \
    }
#include "engine/objects/stack/stack-inherited-setters.def"
#undef TQ_STACK_INHERITED_SETTER
