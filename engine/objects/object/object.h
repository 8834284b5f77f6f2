// The base of every object a script can name: what all of them share (id,
// name, owner, flags, rectangle, colours, patterns, script, font) and the one
// interface through which the engine drives any object.
#pragma once

#include "engine/runtime/dllist.h"
#include "engine/runtime/geometry.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/pending-messages.h"
#include "engine/script/handler.h"
#include "engine/script/property-ids.h"
#include "foundation/value.h"

#include <cstdint>

class TQBehavior;
class TQBehaviorUse;
class TQFileHandle;
class TQExecContext;
class TQHandlerList;
class TQObjectInputStream;
struct TQPattern;
class TQObjectOutputStream;
class TQScriptHandler;
struct TQCustomPropertySet;
class TQObjectVisitor;
class TQImage;
class TQParagraph;
class TQStack;
class TQTextBlock;
class TQExecContext;
struct TQDeletionPoolFrame;
struct TQImageBitmap;
struct TQUndoRecord;
struct TQObjectShape;
struct TQExecValue;
struct TQParameter;
struct TQPropertyTable;
struct TQNamedColor;
struct TQShadowValue;
struct TQFont;
class TQDrawContext;
class TQNativeLayer;
struct TQGAffineTransform;

// Type numbers; from 48 up the objects are controls. Background and any
// control are kinds the lookups ask for, menu one the delete messages name.
constexpr int32_t kTQObjectTypeNone = 0;
constexpr int32_t kTQObjectTypeStack = 41;
constexpr int32_t kTQObjectTypeAudioClip = 43;
constexpr int32_t kTQObjectTypeVideoClip = 44;
constexpr int32_t kTQObjectTypeBackground = 45;
constexpr int32_t kTQObjectTypeCard = 46;
constexpr int32_t kTQObjectTypeGroup = 48;
constexpr int32_t kTQObjectTypeAnyControl = 49;
constexpr int32_t kTQObjectTypeButton = 50;
constexpr int32_t kTQObjectTypeMenu = 51;
constexpr int32_t kTQObjectTypeScrollbar = 52;
constexpr int32_t kTQObjectTypePlayer = 53;
constexpr int32_t kTQObjectTypeImage = 54;
constexpr int32_t kTQObjectTypeGraphic = 55;
constexpr int32_t kTQObjectTypeEPS = 56;
constexpr int32_t kTQObjectTypeMagnifier = 57;
constexpr int32_t kTQObjectTypeColorPalette = 58;
constexpr int32_t kTQObjectTypeWidget = 59;
constexpr int32_t kTQObjectTypeField = 60;

// Record tags of stored objects: each record begins with the tag of its
// class, read by whoever chooses the class.
constexpr uint8_t kTQRecordTagStack = 3;
constexpr uint8_t kTQRecordTagCard = 4;
constexpr uint8_t kTQRecordTagGroup = 5;
constexpr uint8_t kTQRecordTagGroupEnd = 6;
constexpr uint8_t kTQRecordTagObjectRef = 7;
constexpr uint8_t kTQRecordTagButton = 8;
constexpr uint8_t kTQRecordTagButtonCardData = 9;
constexpr uint8_t kTQRecordTagField = 10;
constexpr uint8_t kTQRecordTagFieldCardData = 11;
constexpr uint8_t kTQRecordTagParagraph = 12;
constexpr uint8_t kTQRecordTagImage = 14;
constexpr uint8_t kTQRecordTagScrollbar = 15;
constexpr uint8_t kTQRecordTagMagnifier = 16;
constexpr uint8_t kTQRecordTagColorPalette = 17;
constexpr uint8_t kTQRecordTagGraphic = 18;
constexpr uint8_t kTQRecordTagEPS = 19;
constexpr uint8_t kTQRecordTagAudioClip = 20;
constexpr uint8_t kTQRecordTagVideoClip = 21;
constexpr uint8_t kTQRecordTagPlayer = 23;
constexpr uint8_t kTQRecordTagParagraphNew = 26;
constexpr uint8_t kTQRecordTagWidget = 28;

// Key codes (X keysyms) objects act on.
constexpr uint32_t kTQKeyReturn = 0xFF0D;
constexpr uint32_t kTQKeyEnter = 0xFF8D;
constexpr uint32_t kTQKeyBackSpace = 0xFF08;
constexpr uint32_t kTQKeyLeft = 0xFF51;
constexpr uint32_t kTQKeyUp = 0xFF52;
constexpr uint32_t kTQKeyRight = 0xFF53;
constexpr uint32_t kTQKeyDown = 0xFF54;
constexpr uint32_t kTQKeyInsert = 0xFF63;
constexpr uint32_t kTQKeyDelete = 0xFFFF;
constexpr uint32_t kTQKeyCopy = 0x1004FF02;
constexpr uint32_t kTQKeyCut = 0x1004FF03;
constexpr uint32_t kTQKeyPaste = 0x1004FF04;
constexpr uint32_t kTQKeyUndo = 0x1004FF65;

// Modifier word bits: shift 1 and option 4 as the script's modifier keys
// (statement.h); the command key's bit is control here.
constexpr uint32_t kTQModifierControl = 0x2;

// Where put places a value in an object's text: the put command's
// prepositions.
enum TQPutMode : uint32_t
{
    kTQPutModeAfter = 1,
    kTQPutModeBefore = 4,
    kTQPutModeInto = 7,
};

// Flag word bits of the base.
constexpr uint32_t kTQObjectFlagHasScript = 0x10;
constexpr uint32_t kTQObjectFlagShowBorder = 0x20;
constexpr uint32_t kTQObjectFlagOpaque = 0x40;
constexpr uint32_t kTQObjectFlagShadow = 0x80;
constexpr uint32_t kTQObjectFlagThreeD = 0x100;
constexpr uint32_t kTQObjectFlagVisible = 0x800;
constexpr uint32_t kTQObjectFlagDisabled = 0x1000;
constexpr uint32_t kTQObjectFlagTraversalOn = 0x2000;
constexpr uint32_t kTQObjectInitialFlags = 0x960;

// State word bits of the base.
constexpr uint32_t kTQObjectStateRefuseMessages = 0x1;
constexpr uint32_t kTQObjectStateSelected = 0x8;
constexpr uint32_t kTQObjectStateFocused = 0x10;
constexpr uint32_t kTQObjectStateMenuPressed = 0x20;
constexpr uint32_t kTQObjectStateHighlighted = 0x40;
constexpr uint32_t kTQObjectStateMenuOpen = 0x80000000u;

// Handler flags: which frequent messages the script handles, and whether it
// failed to parse.
constexpr uint8_t kTQObjectHandlerIdle = 0x01;
constexpr uint8_t kTQObjectHandlerMouseWithin = 0x02;
constexpr uint8_t kTQObjectHandlerMouseStillDown = 0x04;
constexpr uint8_t kTQObjectHandlerOpenControl = 0x10;
constexpr uint8_t kTQObjectHandlerPreOpenControl = 0x20;
constexpr uint8_t kTQObjectHandlerResizeControl = 0x40;
constexpr uint8_t kTQObjectHandlerCloseControl = 0x80;
constexpr uint8_t kTQObjectHandlerParseFailed = 0x08;

// Lifecycle bits.
constexpr uint8_t kTQObjectLifeClassOwned = 0x1;
constexpr uint8_t kTQObjectLifeIsBehavior = 0x2;
constexpr uint8_t kTQObjectLifePoolMovedOut = 0x4;
// The object is in its stack's id cache.
constexpr uint8_t kTQObjectLifeInIdCache = 0x8;

struct TQObjectColor
{
    uint16_t red, green, blue;
};

// The defaults at the end of an owner chain for the hilite roles (index 2,
// and 2 of a button) and the focus role (index 7).
extern TQObjectColor g_default_hilite;
extern TQObjectColor g_default_button_hilite;
extern TQObjectColor g_default_accent;

struct TQObjectPattern
{
    uint32_t id;
    void *reference;  // held only while open
};

struct TQObjectColorSet
{
    TQObjectColor *colors;
    // One per colour; entries may be null.
    TQStringRef *names;
    TQObjectPattern *patterns;
    uint16_t mask;
    uint16_t color_count;
    uint16_t pattern_count;
};

struct TQObjectFontAttributes
{
    TQNameRef name;
    uint16_t style;
    uint16_t size;
};

class TQObject : public TQDLList
{
public:
    TQObject();
    TQObject(const TQObject &source);
    TQObject &operator=(const TQObject &) = delete;
    ~TQObject() override;

    // ---- types and visiting ----
    virtual int32_t getType() const { return kTQObjectTypeNone; }
    virtual const char *getTypeName() const { return "control"; }
    bool isControl() const { return getType() >= kTQObjectTypeGroup; }
    // Post-order visits children first. False stops the walk.
    virtual bool visit(uint32_t options, uint32_t part, TQObjectVisitor *visitor);
    virtual bool visitSelf(TQObjectVisitor *visitor);
    virtual bool visitChildren(uint32_t options, uint32_t part, TQObjectVisitor *visitor);

    // ---- shape, images, snapshots and save versions ----
    // Whether the two overlap on the screen at the alpha threshold: 0 their
    // rectangles, 1 any pixel that shows, 255 opaque pixels only; above 255
    // nothing. r_intersects is set only when the answer could be made.
    [[nodiscard]] bool intersects(TQObject *other, uint32_t threshold, bool &r_intersects);
    // The object's shape in card coordinates; the base's is whatever it
    // draws over its rectangle. False when none can be given.
    virtual bool lockShape(TQObjectShape &r_shape);
    virtual void unlockShape(TQObjectShape &shape);
    // The image (type 54) by name when one is given, else by id: first in the
    // stacks of the behaviours of the object and of its owners up to its
    // stack, then from the object's own stack outward. Null when none.
    TQObject *findImage(TQStringRef name, uint32_t id);
    TQObject *findImageByName(TQStringRef name) { return findImage(name, 0); }
    TQObject *findImageById(uint32_t id) { return findImage(nullptr, id); }
    // The engine-wide pattern of the image the id names for the object,
    // shared by every object that uses it; null when there is none.
    static TQPattern *acquirePattern(uint32_t id, TQObject *object);
    // Gives back an acquired pattern and clears the pointer; a pattern no
    // cache entry holds is left alone.
    static void releasePattern(TQPattern *&x_pattern);
    // The pattern of the id acquired for this object, which then uses the
    // image: a change of the image redraws it.
    TQPattern *holdPattern(uint32_t id);
    // An image object keeps the objects that show it; others keep none.
    virtual void addUser(TQObject *user) { (void)user; }
    // An image object makes its pattern; other objects have none.
    [[nodiscard]] virtual bool createPattern(TQPattern *&r_pattern)
    {
        (void)r_pattern;
        return false;
    }
    // The object drawn into a new bitmap of the region (the object's, cut by
    // the rectangle when given) at the size (else the region's) and scale.
    // Null for stacks, empty regions, and while nothing can draw.
    TQImageBitmap *snapshot(const TQRectangle *rect, const TQPoint *size, float scale, bool with_effects);
    // The oldest stack-file format that can hold this object's record.
    virtual uint32_t minimumSaveVersion() const { return 2400; }
    // The largest minimum over the object and everything in it.
    uint32_t getRequiredSaveVersion();

    // ---- life ----
    virtual void open();
    virtual void close();
    // ask: the script asked (cantDelete flags count).
    virtual bool deleteObject(bool ask = true)
    {
        (void)ask;
        return true;
    }
    virtual void removeReferences();
    // Queues the object on its deletion-pool frame; a child of a deleted
    // parent goes with the parent.
    virtual void scheduleDeletion(bool part_of_deleted_parent);
    // Whether a script may delete the object now; records
    // kTQExecErrorObjectNotDeletable if not.
    virtual bool checkDeletable(bool ask = true);
    // The selected state bit; controls redraw their handles.
    virtual void select() { setState(true, kTQObjectStateSelected); }
    virtual void deselect() { setState(false, kTQObjectStateSelected); }
    // An image this object showed changed or goes away: true when the
    // object still shows it (and redrew). The object's own part: the
    // patterns it holds of the image are made again from the new picture,
    // or let go when the image goes.
    virtual bool imageChanged(TQImage *image, bool deleting) { return imagePatternsChanged(image, deleting); }
    bool imagePatternsChanged(TQImage *image, bool deleting);
    // Undoes what the record of the undo list describes and turns it into
    // the record that redoes it; the base knows no record.
    virtual void undo(TQUndoRecord *record) { (void)record; }
    // Lets go of what the record refers to before the list frees it.
    virtual void freeUndo(TQUndoRecord *record) { (void)record; }

    // ---- message path ----
    // The object's step on the message path and then, with a pass-from
    // object, its owner's.
    virtual TQMessageStatus handle(uint32_t kind, TQNameRef message, TQParameter *parameters, TQObject *pass_from);
    // The object's own step only.
    TQMessageStatus handleSelf(uint32_t kind, TQNameRef message, TQParameter *parameters);
    // Sends the message as a script's send reaches it, restoring the default
    // stack, the target and the dynamic-path flag afterwards.
    TQMessageStatus deliverMessage(uint32_t kind, TQNameRef message, TQParameter *parameters);
    // The object's own handler for the message, as far as it has one.
    TQMessageStatus runOwnStep(uint32_t kind, TQNameRef message, TQParameter *parameters);
    // What the step observer (a test's watch on the path) answers while the
    // object is "me"; not handled without one.
    TQMessageStatus runProviders(TQNameRef message, TQParameter *parameters);
    // Runs one of the object's handlers in a fresh context with the object
    // as "me"; a failure adds kTQExecErrorFailedInObject naming the object.
    TQMessageStatus execHandler(TQScriptHandler *handler, TQParameter *parameters);
    // Offers the message to the behaviour chain: the first answer other than
    // passed or not handled, else the last.
    TQMessageStatus handleInBehaviors(uint32_t kind, TQNameRef message, TQParameter *parameters);
    // Runs a behaviour's handler with this object as "me" and the use's
    // copies of the script locals; a failure adds 353 naming the behaviour.
    TQMessageStatus execBehaviorHandler(TQScriptHandler *handler, TQParameter *parameters, TQBehaviorUse *use);
    // The messageMessages notification ("messageHandled" or
    // "messageNotHandled" with the kind word and the handler name).
    void notifyMessageHandled(uint32_t kind, TQNameRef name, bool handled);
    // Builds the handler list from the script; a failure is remembered in
    // the handler flags and, when reporting, sent as "scriptParsingError".
    // Without a report, the position of the first parse error goes to r_line
    // and r_column when given (the error list is cleared either way); with
    // one, r_report (when given) receives the text that was sent.
    bool parseScript(bool report_errors, uint16_t *r_line = nullptr, uint16_t *r_column = nullptr,
                     TQStringRef *r_report = nullptr);
    bool ensureScriptParsed(bool report_errors, bool force);
    // Private handlers are found too; parses silently when needed.
    TQScriptHandler *findHandler(TQHandlerKind kind, TQNameRef name);
    bool hasHandler(TQHandlerKind kind, TQNameRef name) { return findHandler(kind, name) != nullptr; }
    bool handlesMessage(TQNameRef name);
    TQHandlerList *getHandlerList() const { return m_handlers; }
    // A due pending message.
    virtual void timer(TQNameRef message, TQParameter *parameters);

    // ---- focus and keys ----
    // The base holds no focus; controls take it and let it go.
    virtual void focusOut() {}
    // Whether the object may take the focus in tab order: traversal on, not
    // focused yet, shown (or its stack shows invisible objects), enabled.
    virtual bool focusNext(bool from_start);
    virtual bool focusPrevious(bool from_start);
    // The key as the language's messages ("rawKeyDown", the named keys,
    // "keyDown" ...), the edit shortcuts and the keys of an open menu; true
    // when taken.
    virtual bool keyDown(TQStringRef text, uint32_t key);
    // Keyboard activation, as a click without the pointer; false when the
    // key is left to others (all but buttons leave it).
    virtual bool activate(uint32_t key)
    {
        (void)key;
        return false;
    }
    // "rawKeyUp", then "keyUp" for a printable key; true when handled.
    virtual bool keyUp(TQStringRef text, uint32_t key);
    // "dragStart"; the object then becomes the drag source.
    virtual void dragStart();
    // "help" (a click under the help tool): the tool goes back to the one
    // chosen before help's and the stack chooses its cursor again.
    void handleHelpKey();
    // "editScript" to the current card of the object's stack with the
    // object's long id and, when given, the extra value.
    void sendEditScript(TQValueRef extra);
    // 0; controls give their focus border while focused.
    virtual int16_t getFocusBorderWidth() const { return 0; }

    // ---- menus ----
    virtual bool mouseMove(int16_t x, int16_t y);
    virtual bool mouseDown(uint16_t button);
    virtual bool mouseUp(uint16_t button, bool release);
    virtual void closeMenu(bool lose_focus, bool second);
    // Opens the menu stack over the driver's pointer grab.
    bool openMenu(TQObject *menu_stack);
    // While a stack popped up by a script is this object's menu: objects
    // with menus of their own hand the pointer and keys to the base then.
    bool holdsPoppedUpMenu() const;
    // The second press and release of a double click; false when not taken.
    virtual bool mouseDoubleDown(uint16_t button);
    virtual bool mouseDoubleUp(uint16_t button);

    // ---- behaviour ----
    TQBehaviorUse *getBehaviorUse() const { return m_behavior; }
    // The record of the object's use, or null.
    TQBehavior *getBehavior() const;
    // Takes a use of (id, stack name) as the object's behaviour, raising the
    // flag that behaviours wait to be resolved; false when none can be had.
    bool setBehavior(uint32_t id, TQNameRef stack_name);
    // Releases the object's use (and its chain).
    void clearBehavior();
    // Hands the object a use (the old one is released).
    void replaceBehaviorUse(TQBehaviorUse *use);
    // Binds the use's record to the object its key names and builds the
    // chain; passes over an object without use, with a bound record or an
    // unresolvable one. False when a chain cannot be built.
    virtual bool resolveBehavior();
    // After the object was hidden, shown, moved or resized: whether the
    // pointer now rests on it (open, in the stack under the pointer; hidden,
    // only as the control the card's pointer is on). Focus lost takes the
    // keyboard focus away and ends a grab; refit group lets an owning group
    // fit its bounds again. When under the pointer the card hears a move
    // there and its answer is the answer.
    bool isUnderMouse(bool focus_lost, bool refit_group);
    bool isBehavior() const { return (m_lifecycle & kTQObjectLifeIsBehavior) != 0; }
    void setIsBehavior(bool on)
    {
        m_lifecycle = on ? uint8_t(m_lifecycle | kTQObjectLifeIsBehavior)
                         : uint8_t(m_lifecycle & ~kTQObjectLifeIsBehavior);
    }

    // ---- stack ----
    // The object's stack (retained), or the default stack without owner.
    virtual TQObjectHandle *getStack();
    TQStack *getStackObject();
    // The window of the object's stack while it is open; 0 otherwise.
    uintptr_t getStackWindow();
    // Marks the card rectangle in the window of the object's stack.
    void invalidateStackRect(const TQRectangle &rect);
    // The tool in force for the object: its stack's; without a stack, the
    // one given, or browse.
    uint32_t getStackTool(uint32_t without_stack);
    uint32_t getStackTool();
    // The current card of the object's stack; null without a stack.
    TQObject *getStackCurrentCard();
    // The card-to-device transform of the object's stack; the identity
    // without a stack.
    TQGAffineTransform getStackDeviceTransform();

    // ---- properties (property-table.cpp) ----
    // The class's table and the secondary table searched after its chain.
    virtual const TQPropertyTable *getPropertyTable() const;
    virtual const TQPropertyTable *getSecondaryPropertyTable() const;
    // By id; a non-empty index asks for the keyed form. No entry or no
    // accessor: 348 (read) or 361 (write) at 0,0 and false; otherwise false
    // when the accessor or the conversion failed. Set consumes the value.
    virtual bool getProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index,
                             bool effective, TQExecValue &r_value);
    virtual bool setProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index,
                             bool effective, TQExecValue &x_value);
    // getProp / setProp handlers first, then the sets. A key path is not
    // supported here (false). Set consumes the value.
    virtual bool getCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                   TQNameRef *path, TQExecValue &r_value);
    virtual bool setCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                   TQNameRef *path, TQExecValue &x_value);
    // Answers a message status; for getProp with 1, r_value holds what the
    // handler returned (a new reference).
    TQMessageStatus sendGetProp(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                TQValueRef &r_value);
    TQMessageStatus sendSetProp(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name,
                                TQValueRef value);
    // Typed shortcuts; a failed set leaves status 0.
    bool getBoolProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective, bool &r_value);
    bool getIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                        int32_t &r_value);
    bool getUIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                         uint32_t &r_value);
    bool getDoubleProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                           double &r_value);
    bool getNumberProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                           TQNumberRef &r_value);
    bool getStringProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                           TQStringRef &r_value);
    bool getArrayProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                          TQArrayRef &r_value);
    bool getValueProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                          TQValueRef &r_value);
    bool getPointProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                          TQPoint &r_value);
    bool setBoolProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective, bool value);
    bool setIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                        int32_t value);
    bool setUIntProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                         uint32_t value);
    bool setStringPropertyTyped(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                                TQStringRef value);
    bool setValueProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                          TQValueRef value);
    bool setDataProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                         TQDataRef value);
    bool setPointProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, bool effective,
                          TQPoint value);
    // Theme queries.
    virtual uint32_t getThemePart() const { return 0; }
    virtual uint32_t getThemeState();
    uint32_t getEffectiveTheme() const;
    bool getThemePropertyInfo(uint32_t property_id, uint32_t &r_class, uint32_t &r_part, uint32_t &r_state,
                              uint32_t &r_kind, uint32_t &r_type);

    // ---- property setters a class may refine (object-properties.cpp);
    // the table's setters forward here. Optional values: null is "no value".
    virtual void setIdProperty(TQExecContext &ctxt, const uint32_t &id);
    virtual void setNameProperty(TQExecContext &ctxt, const TQStringRef &name);
    virtual void setForePixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 0, pixel); }
    virtual void setBackPixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 1, pixel); }
    virtual void setHilitePixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 2, pixel); }
    virtual void setBorderPixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 3, pixel); }
    virtual void setTopPixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 4, pixel); }
    virtual void setBottomPixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 5, pixel); }
    virtual void setShadowPixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 6, pixel); }
    virtual void setFocusPixelProperty(TQExecContext &ctxt, const uint32_t *pixel) { setPixelSlot(ctxt, 7, pixel); }
    virtual void setForeColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 0, color); }
    virtual void setBackColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 1, color); }
    virtual void setHiliteColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 2, color); }
    virtual void setBorderColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 3, color); }
    virtual void setTopColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 4, color); }
    virtual void setBottomColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 5, color); }
    virtual void setShadowColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 6, color); }
    virtual void setFocusColorProperty(TQExecContext &ctxt, const TQNamedColor &color) { setColorSlot(ctxt, 7, color); }
    virtual void setForePatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 0, id); }
    virtual void setBackPatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 1, id); }
    virtual void setHilitePatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 2, id); }
    virtual void setBorderPatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 3, id); }
    virtual void setTopPatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 4, id); }
    virtual void setBottomPatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 5, id); }
    virtual void setShadowPatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 6, id); }
    virtual void setFocusPatternProperty(TQExecContext &ctxt, const uint32_t *id) { setPatternSlot(ctxt, 7, id); }
    virtual void setTextHeightProperty(TQExecContext &ctxt, const uint16_t *height);
    virtual void setTextFontProperty(TQExecContext &ctxt, const TQStringRef &font);
    virtual void setTextSizeProperty(TQExecContext &ctxt, const uint16_t *size);
    virtual void setTextStyleProperty(TQExecContext &ctxt, const uint16_t &style);
    virtual void setShowBorderProperty(TQExecContext &ctxt, const bool &on);
    virtual void setShowFocusBorderProperty(TQExecContext &ctxt, const bool &on);
    virtual void setBorderWidthProperty(TQExecContext &ctxt, const uint16_t &width);
    virtual void setOpaqueProperty(TQExecContext &ctxt, const bool &on);
    virtual void setShadowProperty(TQExecContext &ctxt, const TQShadowValue &shadow);
    virtual void setThreeDProperty(TQExecContext &ctxt, const bool &on);
    virtual void setVisibleProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on);
    virtual void setInvisibleProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on);
    virtual void setEnabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on);
    virtual void setDisabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on);
    virtual void setInkProperty(TQExecContext &ctxt, const int32_t &ink);
    virtual void setCantSelectProperty(TQExecContext &ctxt, const bool &on);
    virtual void setBlendLevelProperty(TQExecContext &ctxt, const uint16_t &level);
    virtual void setWidthProperty(TQExecContext &ctxt, const uint16_t &width);
    virtual void setEffectiveWidthProperty(TQExecContext &ctxt, const uint16_t &width);
    virtual void setHeightProperty(TQExecContext &ctxt, const uint16_t &height);
    virtual void setEffectiveHeightProperty(TQExecContext &ctxt, const uint16_t &height);
    virtual void setRectProperty(TQExecContext &ctxt, const TQRectangle &rect);
    virtual void setEffectiveRectProperty(TQExecContext &ctxt, const TQRectangle &rect);
    virtual void setThemeProperty(TQExecContext &ctxt, const int32_t &theme);
    // The rectangle the object covers: plain, or with its decorations.
    virtual TQRectangle getPropertyRect(bool effective);
    // The common parts of the slot setters.
    void setPixelSlot(TQExecContext &ctxt, uint16_t slot, const uint32_t *pixel);
    void setColorSlot(TQExecContext &ctxt, uint16_t slot, const TQNamedColor &color);
    void setPatternSlot(TQExecContext &ctxt, uint16_t slot, const uint32_t *id);
    // The colour name slot i was given, or null.
    TQStringRef getColorName(uint16_t index) const;
    // Asks an open control to redraw; cards and stacks are not.
    void redrawIfOpenControl();
    // Property watchers: an observed object marks itself changed after a
    // property change (any but the custom property set) and raises the
    // engine's pending flag; the watchers take the mark.
    void setObserved(bool on) { m_change_bits = uint8_t(on ? m_change_bits | 1 : m_change_bits & ~1); }
    bool hasPendingChange() const { return (m_change_bits & 2) != 0; }
    void clearPendingChange() { m_change_bits &= uint8_t(~2); }
    void signalPropertyChanged(uint32_t property_id);
    // Change kinds (2 resize in progress, 4 resize ended, 8 and 16 gradient
    // drags) for the update machinery, when the object is observed.
    void notifyChange(uint8_t kinds);
    // An owning group that fits its contents recomputes its bounds (and
    // scrolls toward the pointer while this object is dragged or resized);
    // true when they changed.
    bool updateParentGroupBounds();
    uint8_t getChangeBits() const { return m_change_bits; }
    // After the own font name, size or style changed: an open object takes
    // its new font (its children and a field's text follow) and redraws.
    void takeNewFontAttributes();
    // The named sets in the given order (caseless; missing ones made empty)
    // behind the default set, which becomes current; all others go.
    bool setCustomPropertySetNames(const TQStringRef *names, uindex_t count);

    // ---- names, colours, fonts, script ----
    bool getNameProperty(uint32_t property, bool effective, TQStringRef &r_text);
    // ---- colours and patterns: index i's entry sits at the count of set
    // mask bits below i (patterns on bits 8-15) ----
    bool getColorSlot(uint16_t index, uint16_t &r_slot) const;
    bool getPatternSlot(uint16_t index, uint16_t &r_slot) const;
    // The new entry's colour is the caller's to fill; false out of memory.
    bool addColorSlot(uint16_t index, uint16_t &r_slot);
    void removeColorSlot(uint16_t index, uint16_t slot);
    bool addPatternSlot(uint16_t index, uint16_t &r_slot);
    void removePatternSlot(uint16_t index, uint16_t slot);
    // Sets colour i (its name retained, or null), replacing pattern i.
    bool setColor(uint16_t index, const TQObjectColor &color, TQStringRef name);
    bool getColor(uint16_t index, TQObjectColor &r_color) const;
    // Empty text removes pattern i; a number up to 135 names a built-in
    // pattern (stored + 136), larger numbers an image id. Replaces colour i.
    // A text that is no number records kTQExecErrorPatternNotANumber.
    bool setPatternFromString(uint16_t index, TQStringRef text);
    bool getPatternId(uint16_t index, uint32_t &r_id) const;
    // Colour i as 0xFF000000 + blue << 16 + green << 8 + red, from the
    // nearest object of the owner chain that sets it, else the default.
    uint32_t getEffectivePixel(uint16_t index) const;
    // Takes the engine's default hilite and accent colours from the UI
    // driver's system colours, when it has them.
    static void refreshSystemColors();
    uint16_t getColorPatternMask() const { return m_mask; }
    // The colour or pattern a role (0-7 the colour indexes; 8-14 the draw
    // routines' variants) is drawn with: the object's own, gray for the fore
    // roles of a disabled object, an owner's, else the role's default. True
    // with a colour; false with a pattern (its reference and origin). The
    // drawing object is the one on whose behalf it is drawn.
    bool getColorOrPattern(uint16_t role, bool theme, TQObjectColor &r_color, void *&r_pattern, int16_t &r_origin_x,
                           int16_t &r_origin_y, const TQObject *drawing_object, bool theme_hilited) const;

    // mask 0 clears all three; otherwise each of bit 0 (name), bit 2 (size)
    // and bit 1 (style) in the mask is stored, an empty or 0 value clearing it.
    void setFontAttributes(uint8_t mask, TQNameRef name, uint16_t size, uint16_t style);
    // The effective font name, size and style: each from the nearest object
    // of the owner chain that sets it, else the default. Answers the
    // attribute bits found on the chain.
    uint32_t getTextFontAttributes(TQNameRef &r_name, uint16_t &r_size, uint16_t &r_style) const;
    void clearFontAttributes();
    bool hasFontAttributes() const { return (m_font_bits & 7) != 0; }
    // The source's set attributes, or none.
    void copyFontAttributes(const TQObject &source);
    TQNameRef getEffectiveTextFont() const;
    uint16_t getEffectiveTextSize() const;
    uint16_t getEffectiveTextStyle() const;
    // Whether the object's record carries font fields: own font, style,
    // size or unicode attributes, or a text height; else the owner's unicode
    // attributes.
    bool hasFontFields() const;
    // Sets some font attribute (or the owner's unicode attributes count) but
    // not all three of font, style and size.
    bool inheritsFontAttributes() const;
    // ---- the computed font, held while the object is open ----
    // Independent objects compute their own font; the others share their
    // owner's.
    bool isFontIndependent() const;
    bool sharesOwnerFont() const;
    // Makes sure this object (or, for a dependent one, the owner it shares
    // with) has a computed font. With inherited set no theme font is taken:
    // false when no font could be inherited.
    bool ensureFont(bool inherited);
    bool computeFont(bool inherited);
    // The owner's font changed to font (or, null, the object's own
    // attributes did): answers whether the object's font changed.
    virtual bool updateFont(TQFont *font, bool changed);
    // An owner's font change reaching one of its open children: a dependent
    // child shares the owner's new font, an independent one keeps its own.
    bool passOwnerFont(TQFont *font, bool changed) { return m_open_count != 0 ? updateFont(font, changed) : false; }
    // A new reference; a closed object computes a temporary one for it.
    void copyFont(TQFont *&r_font);
    void releaseFont();
    TQFont *getFont() const { return m_font; }
    // {0, -ascent, width, ascent + descent} of the text in the computed font.
    TQRectangle measureText(TQStringRef text);

    // ---- drawing helpers ----
    // The context's fill becomes the role's colour (swapped for the selected
    // look), pattern or stipple.
    void setDrawColor(TQDrawContext *context, uint16_t role, bool selected, bool theme, bool theme_hilited);
    void drawDropShadow(TQDrawContext *context, const TQRectangle &rect, int16_t offset);
    // Kinds 2 and 3 are lowered.
    void draw3DBorder(TQDrawContext *context, const TQRectangle &rect, uint16_t kind, uint16_t width);
    // In the border colour unless another role is given.
    void drawBorder(TQDrawContext *context, const TQRectangle &rect, uint16_t width, uint16_t role = 3);
    void drawDashedRect(TQDrawContext *context, const TQRectangle &rect);
    // Right to left when the text does not resolve left to right.
    void drawDirectionalText(TQDrawContext *context, int16_t x, int16_t y, TQStringRef text, TQFont *font);

    // The two strips a drop shadow of the offset fills beside the rectangle:
    // bottom and right for a positive offset, top and left for a negative.
    static void getDropShadowStrips(TQRectangle rect, int16_t offset, TQRectangle r_strips[2]);
    // The fixed line height, else four thirds of the effective text size.
    uint16_t getEffectiveTextHeight() const;
    void setTextHeight(uint16_t height) { m_text_height = height; }
    uint16_t getTextHeight() const { return m_text_height; }
    uint8_t getFontBits() const { return m_font_bits; }
    const TQObjectFontAttributes *getOwnFontAttributes() const { return m_font_attributes; }
    // Bits 6 (the object's own text is Unicode) and 7 (inherited); the
    // attribute bits 0-2 go through setFontAttributes.
    void setFontUnicodeBits(uint8_t bits) { m_font_bits = uint8_t((m_font_bits & 0x3F) | (bits & 0xC0)); }
    // Places the object's rectangle against the other, inside or outside it
    // (horizontal 1-5: outside left, left, centre, right, outside right;
    // vertical 6-10 likewise top to bottom; other values keep the axis).
    void alignRectTo(TQRectangle to, uint16_t horizontal, uint16_t vertical);
    // Records the execution-error line and queues "errorDialog" for it, or
    // headless prints the uncaught line on standard error.
    void reportExecutionError();
    // Runs the statements as the handler "message" of this object (the
    // target meanwhile) with the parameters; false when they do not compile
    // (nothing recorded) or do not end normally, the execution errors then
    // cleared when asked.
    bool executeStatements(TQStringRef statements, TQParameter *parameters, bool clear_errors_on_failure);
    // The value of the expression in this object's context, run in the
    // caller's context; any failure gives "Error parsing expression\n" with
    // the context failed.
    void evaluate(TQExecContext &ctxt, TQStringRef expression, TQValueRef &r_value);
    // Patterns 0-7 from the lines of the text (missing lines remove theirs);
    // stops at the first failure.
    bool setPatternsFromLines(TQStringRef lines);
    void setScript(TQStringRef script);
    TQStringRef getScript() const { return m_script; }

    // ---- fields ----
    uint32_t getId() const { return m_id; }
    void setId(uint32_t id) { m_id = id; }
    uint16_t getAltId() const { return m_alt_id; }
    void setAltId(uint16_t id) { m_alt_id = id; }
    // Bit 0 cantSelect, bit 2 the focus border hidden.
    uint8_t getOptionBits() const { return m_option_bits; }
    void setOptionBits(bool on, uint8_t bits) { m_option_bits = uint8_t(on ? m_option_bits | bits : m_option_bits & ~bits); }
    TQStringRef getTooltip() const { return m_tooltip; }
    void setTooltip(TQStringRef text)
    {
        TQStringRef t_old = m_tooltip;
        m_tooltip = TQValueRetain(text);
        TQValueRelease(t_old);
    }
    void setInk(uint8_t ink) { m_ink = ink; }
    TQNameRef getName() const { return m_name; }
    void setName(TQNameRef name);
    TQObject *getOwner() const { return m_owner != nullptr ? m_owner->get() : nullptr; }
    void setOwner(TQObject *owner);
    uint32_t getFlags() const { return m_flags; }
    // False when nothing changed.
    bool setFlag(bool on, uint32_t flag);
    uint32_t getState() const { return m_state; }
    void setState(bool on, uint32_t bits) { m_state = on ? m_state | bits : m_state & ~bits; }
    TQObjectHandle *getHandle() const { return m_handle; }
    // A deleted object brought back (by undo) takes a new handle: the old
    // one told its holders it was gone. False out of memory.
    bool renewHandle();
    uint32_t getOpenCount() const { return m_open_count; }
    int32_t getScriptDepth() const { return m_script_depth; }
    void lockScript() { m_script_depth++; }
    void unlockScript() { m_script_depth--; }
    uint8_t getBorderWidth() const { return m_border_width; }
    int8_t getShadowOffset() const { return m_shadow_offset; }
    uint8_t getInk() const { return m_ink; }
    uint8_t getOpacity() const { return m_opacity; }
    uint8_t getLifecycle() const { return m_lifecycle; }
    bool isInIdCache() const { return (m_lifecycle & kTQObjectLifeInIdCache) != 0; }
    void setInIdCache(bool on)
    {
        m_lifecycle = on ? uint8_t(m_lifecycle | kTQObjectLifeInIdCache) : uint8_t(m_lifecycle & ~kTQObjectLifeInIdCache);
    }
    uint8_t getHandlerFlags() const { return m_handler_flags; }
    // Set by the script's parse.
    void setHandlerFlags(uint8_t flags) { m_handler_flags = flags; }
    void clearHandlerFlags() { m_handler_flags = 0; }
    TQDeletionPoolFrame *getDeletionPool() const { return m_deletion_pool; }
    const TQRectangle &getRect() const { return m_rect; }
    virtual void setRect(const TQRectangle &rect) { m_rect = rect; }
    void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    void setBorderWidth(uint8_t width) { m_border_width = width; }
    void setShadowOffset(int8_t offset) { m_shadow_offset = offset; }
    void setOptionBits(uint8_t bits) { m_option_bits = bits; }
    uint32_t getTheme() const { return m_theme; }
    // Classes with a theme class of their own answer it.
    virtual uint32_t getThemeClass() const { return m_theme_class; }
    void setTheme(uint32_t theme, uint32_t theme_class)
    {
        m_theme = theme;
        m_theme_class = theme_class;
    }

    // ---- custom property sets (the first is the current one) ----
    TQCustomPropertySet *getCustomPropertySets() const { return m_custom_properties; }
    // With empty_is_current and the empty name: the current set. Otherwise
    // the first set of that name, compared caselessly.
    bool findCustomPropertySet(TQNameRef name, bool empty_is_current, TQCustomPropertySet *&r_set) const;
    // The unnamed set is made first when there is none; a new named set goes
    // second, so the current set stays. False only out of memory.
    bool findOrCreateCustomPropertySet(TQNameRef name, bool empty_is_current, TQCustomPropertySet *&r_set);
    TQNameRef getCurrentCustomPropertySetName() const;
    // Moves the set of that name, or a new one, to the front.
    bool makeCustomPropertySetCurrent(TQNameRef name);
    // Null for no sets; out of memory, the sets copied so far.
    TQCustomPropertySet *copyCustomPropertySets() const;
    void freeCustomPropertySets();
    // Stored forms; statuses 0 success, 2 error, 3 end.
    uint32_t saveCustomPropertySets(TQFileHandle *handle, uint32_t version);
    uint32_t loadCustomPropertySets(TQFileHandle *handle, uint32_t version);
    uint32_t saveUnnamedCustomPropertySet(TQFileHandle *handle);
    uint32_t loadUnnamedCustomPropertySet(TQFileHandle *handle);
    uint32_t saveCustomPropertySetsExtended(TQObjectOutputStream &stream);
    uint32_t loadCustomPropertySetsExtended(TQObjectInputStream &stream);

    // ---- the stored record of the fields every object has ----
    // Statuses 0 success, 2 error, 3 end of the data. A card makes the id 0
    // (pickles); force_extended writes the extended block from 2700 on.
    virtual uint32_t saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version);
    virtual uint32_t loadRecord(TQFileHandle *handle, uint32_t version);
    // The base block of the extended data; classes with their own block
    // write it first.
    virtual uint32_t saveExtendedData(TQObjectOutputStream &stream, TQObject *card, uint32_t version);
    virtual uint32_t loadExtendedDataIfPresent(TQObjectInputStream &stream, uint32_t version, uint32_t remaining);
    uint32_t loadExtendedData(TQObjectInputStream &stream, uint32_t version);
    uint32_t saveEmptyClassExtendedData(TQObjectOutputStream &stream, TQObject *card, uint32_t version);
    uint32_t loadEmptyClassExtendedData(TQObjectInputStream &stream, uint32_t version, uint32_t remaining);
    // The font-table index a stack's record read, for the stack loader.
    uint16_t getLoadedFontIndex() const { return m_font_index; }

    // Parts of the extended block that only controls have: the base has no
    // bitmap effects and no layer mode.
    virtual bool hasBitmapEffects() const { return false; }
    virtual uint32_t measureBitmapEffects() const { return 0; }
    virtual uint32_t saveBitmapEffects(TQObjectOutputStream &) { return 2; }
    virtual uint32_t loadBitmapEffects(TQObjectInputStream &) { return 2; }
    // The three layer-mode bits.
    virtual uint8_t getLayerModeBits() const { return 0; }
    // A mode read from a record: a control keeps it in bits 1-3 of its
    // layer-mode byte, with bit 0 marking it as set.
    virtual void setLayerModeBits(uint8_t) {}
    // Whether the record's colours may be a picture's colour table, whose
    // count the which-colours mask does not give (an image's).
    virtual bool recordCarriesColorTable() const { return false; }
    // Exchanges the object's colours, colour names, which-colours mask and
    // patterns with the set's, as they stand.
    void swapColorSet(TQObjectColorSet &x_set);
    uint16_t getColorCount() const { return m_color_count; }
    const TQObjectColor *getColors() const { return m_colors; }

    // ---- the native layer: a platform view kept at the object's rectangle ----
    TQNativeLayer *getNativeLayer() const { return m_native_layer; }
    // False without a native layer.
    bool getNativeView(void *&r_view);
    // Null removes the layer; false when the platform makes none for the view.
    bool setNativeLayer(void *view);
    // Tell the layer, when there is one.
    virtual void toolChanged(uint32_t tool);
    virtual void layerOrderChanged();
    virtual void visibilityChanged(bool visible);
    // The rectangle reaches the layer through mapRectToView.
    virtual void geometryChanged(const TQRectangle &rect);
    virtual void viewportChanged(const TQRectangle &rect);
    // The view was scrolled or scaled: the layer applies its geometry again.
    virtual void transformChanged();
    // Where the object's rectangle lies in its view's coordinates.
    virtual TQRectangle mapRectToView(const TQRectangle &rect) const { return rect; }
    virtual void attachNativeLayer();
    virtual void detachNativeLayer();
    // The clip rectangle of the object's children's views (groups clip).
    virtual TQRectangle getNativeViewport() const;
    // Keeps count of the scripts waiting for their parse; called wherever
    // the script, its handler list or its parse flags change (gone: the
    // object is going away).
    void noteScriptState(bool gone = false);

protected:
    // Takes the handler list out of use: freed now when none of its handlers
    // runs, else once none does.
    void retireHandlers();
    // Frees the retired lists when no handler of the object runs.
    void dropRetiredHandlers()
    {
        if (m_retired_handlers != nullptr && m_script_depth == 0)
            freeRetiredHandlers();
    }
    void freeRetiredHandlers();
    // Last-close work; native says the native layer is told to detach
    // directly (destruction).
    void lastClose(bool native);

private:
    friend void TQDeletionPoolRegister(TQObject *);
    friend TQDeletionPoolFrame *TQDeletionPoolRelease(TQObject *);
    friend void TQDeletionPoolMoveOutward(TQObject *, TQDeletionPoolFrame *&);
    friend void TQDeletionPoolRestore(TQObject *, TQDeletionPoolFrame *);

    uint32_t m_id = 0;
    TQObjectHandle *m_owner = nullptr;
    TQNameRef m_name;
    uint32_t m_flags = kTQObjectInitialFlags;
    TQRectangle m_rect{};
    TQObjectColor *m_colors = nullptr;
    TQStringRef *m_color_names = nullptr;
    TQStringRef m_script;
    TQObjectPattern *m_patterns = nullptr;
    TQHandlerList *m_handlers = nullptr;
    TQCustomPropertySet *m_custom_properties = nullptr;
    // The list of the script before the last change, kept while
    // "preservevariables" carries its script locals into the next parse.
    TQHandlerList *m_replaced_handlers = nullptr;
    // Lists replaced while one of their handlers ran; freed once none runs.
    struct RetiredHandlers
    {
        TQHandlerList *list;
        RetiredHandlers *next;
    };
    RetiredHandlers *m_retired_handlers = nullptr;
    uint32_t m_state = 0;
    int32_t m_script_depth = 0;
    uint16_t m_text_height = 0;
    uint16_t m_mask = 0;
    uint16_t m_color_count = 0;
    uint16_t m_pattern_count = 0;
    uint16_t m_alt_id = 0;
    uint16_t m_font_index = 0;
    uint8_t m_border_width = 2;
    int8_t m_shadow_offset = 4;
    uint8_t m_ink = 3;
    uint8_t m_option_bits = 0;
    uint8_t m_opacity = 100;
    uint8_t m_font_bits = 0;
    uint8_t m_change_bits = 0;
    uint8_t m_lifecycle = 0;
    uint8_t m_handler_flags = 0;
    uint32_t m_theme = 0;
    uint32_t m_theme_class = 0;
    TQStringRef m_tooltip;
    TQBehaviorUse *m_behavior = nullptr;
    TQObjectHandle *m_handle = nullptr;
    uint32_t m_open_count = 0;
    TQFont *m_font = nullptr;
    TQObjectFontAttributes *m_font_attributes = nullptr;
    TQDeletionPoolFrame *m_deletion_pool = nullptr;
    TQNativeLayer *m_native_layer = nullptr;
    bool m_script_awaits_parse = false;
};

// One operation per object class; false stops a walk.
class TQObjectVisitor
{
public:
    virtual ~TQObjectVisitor() = default;
    virtual bool onObject(TQObject *) { return true; }
    virtual bool onControl(TQObject *object) { return onObject(object); }
    virtual bool onStack(TQObject *object) { return onObject(object); }
    virtual bool onCard(TQObject *object) { return onObject(object); }
    virtual bool onGroup(TQObject *object) { return onControl(object); }
    virtual bool onImage(TQObject *object) { return onControl(object); }
    virtual bool onButton(TQObject *object) { return onControl(object); }
    virtual bool onField(TQObject *object) { return onControl(object); }
    // The text of fields and field contents: each paragraph, then its runs.
    virtual bool onParagraph(TQParagraph *) { return true; }
    virtual bool onTextBlock(TQTextBlock *) { return true; }
};

// Visit options.
constexpr uint32_t kTQVisitPostOrder = 1;
// Into every level: a stack's cards' controls and its substacks.
constexpr uint32_t kTQVisitDeep = 4;

// ---- engine state of the message path ----

// TQDynamicPathFlag is the language core's (handler-call.h): calls save and
// restore it.
extern bool TQDynamicPathFlag;
// The current target.
extern TQObjectPartHandle TQTarget;
// Makes the object the target (part 0) while it lives, and puts the old
// target back when it goes.
class TQTargetScope
{
public:
    explicit TQTargetScope(TQObjectHandle *object)
    {
        m_old.set(TQTarget.object, TQTarget.part_id);
        TQTarget.set(object, 0);
    }
    ~TQTargetScope()
    {
        TQTarget.set(m_old.object, m_old.part_id);
        m_old.clear();
    }
    TQTargetScope(const TQTargetScope &) = delete;
    TQTargetScope &operator=(const TQTargetScope &) = delete;

private:
    TQObjectPartHandle m_old;
};
// The object whose own step is offering a message ("me" of the providers).
extern TQObject *TQCurrentStepObject;

// A test's watch on the path: offered the own step of every object that has
// no handler for the message, and may answer for it. Null (the engine's
// case) leaves such steps not handled; handler providers never answer here.
struct TQHandlerProvider;
void TQObjectSetStepObserver(const TQHandlerProvider *observer);

// Points the handle variable at the object (retained), or empties it.
void TQObjectHandleAssign(TQObjectHandle *&x_handle, TQObject *object);

// The entry point of every message: the engine's, send's, timers' and the
// debugger's. Answers a message status.
TQMessageStatus TQObjectSendMessage(TQObject *object, TQNameRef message, TQParameter *parameters,
                                    bool change_default, bool send, bool force);
// True when a message of the kind and name sent now would be taken by
// nothing at all: every script is parsed and none holds a handler of the
// name, and nothing but scripts would be asked on the way. False when
// unsure.
[[nodiscard]] bool TQObjectNobodyHandles(uint32_t kind, TQNameRef message);
TQMessageStatus TQObjectSendMessageWithString(TQObject *object, TQNameRef message, TQValueRef value);
// Raised when an observed object signals a property change.
extern bool g_property_changes_pending;
TQMessageStatus TQObjectSendMessageWithTwoStrings(TQObject *object, TQNameRef message, TQValueRef first,
                                                  TQValueRef second);
TQMessageStatus TQObjectSendMessageWithThreeStrings(TQObject *object, TQNameRef message, TQValueRef first,
                                                    TQValueRef second, TQValueRef third);
TQMessageStatus TQObjectSendMessageWithFourStrings(TQObject *object, TQNameRef message, TQValueRef first,
                                                   TQValueRef second, TQValueRef third, TQValueRef fourth);
// Integers travel as real numbers.
TQMessageStatus TQObjectSendMessageWithInteger(TQObject *object, TQNameRef message, int32_t value);
// The object whose "dragStart" made it the source of the drag under way.
extern TQObjectHandle *g_drag_source;
TQMessageStatus TQObjectSendMessageWithTwoIntegers(TQObject *object, TQNameRef message, int32_t first, int32_t second);
TQMessageStatus TQObjectSendMessageWithThreeIntegers(TQObject *object, TQNameRef message, int32_t first,
                                                     int32_t second, int32_t third);
TQMessageStatus TQObjectSendMessageWithFourIntegers(TQObject *object, TQNameRef message, int32_t first,
                                                    int32_t second, int32_t third, int32_t fourth);
// Sends the message without parameters only when the object remembers a
// handler for it among the flags of the mask; otherwise answers 1.
TQMessageStatus TQObjectSendMessageIfHandled(TQObject *object, uint8_t mask, TQNameRef message);
// Whether the pointer lies in the rectangle (card coordinates) of the
// object's stack, that stack being the one under the pointer.
bool TQObjectPointerOn(TQObject *object, const TQRectangle &rect);
// The line a run without a window writes when a script does not parse.
void TQObjectPrintParseError(uint16_t line, uint16_t column);

// The menu stack an object's open menu shows, or null.
TQObject *TQObjectGetOpenMenuStack();

// Installs the object layer into the runtime's seams (and takes it out at
// engine close, freeing the behaviour registry's table).
void TQObjectLayerInstallSeams();
void TQObjectLayerRemoveSeams();
// The rectangles that object moves read and set, the card, pointer and
// focus that theme states read, and the dispatch's platform fonts and the
// open stacks that the font code asks for (part of the above).
void TQObjectInstallGeometrySeams();
void TQObjectRemoveGeometrySeams();
// The pattern cache and what patterns ask of image representations.
void TQObjectInstallPatternSeams();
void TQObjectRemovePatternSeams();
// Shared patterns in the cache, and the acquisitions of one.
uint32_t TQPatternCacheGetCount();
uint32_t TQPatternCacheGetUseCount(const TQPattern *pattern);
// A changed or deleted image: the patterns made of it stay with those that
// hold them, and the next acquisition makes a new one. Until the matching
// end, those patterns can still be told by the image they came from.
void TQPatternCacheDetachImage(const TQObject *image);
void TQPatternCacheEndDetach(const TQObject *image);
bool TQPatternCacheIsOfImage(const TQPattern *pattern, const TQObject *image);
