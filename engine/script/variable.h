// Script variables, the paths into their arrays (containers), the expression
// node that names a variable, and the global variable list.
//
// A variable keeps its value as an execution value, so numbers and other
// unboxed results are stored as they are and boxed at most once, when a
// caller asks for a value reference.
#pragma once

#include "engine/runtime/debugger.h"
#include "engine/script/error-list.h"
#include "engine/script/exec-value.h"
#include "engine/script/expression.h"
#include "foundation/editable-text.h"
#include "foundation/memory.h"
#include "foundation/name.h"
#include "foundation/value.h"

#include <cstdint>

class TQExecContext;
class TQScriptHandler;
class TQScriptLexer;
class TQVariableReference;

// How a store meets the value already there: replace it, join after it, or
// join before it.
enum TQVariableMode : uint32_t
{
    kTQVariableModeInto = 0,
    kTQVariableModeAfter = 1,
    kTQVariableModeBefore = 2,
};

typedef TQSpan<TQNameRef> TQVariablePath;

// Where a put into a variable's text last found its chunk: count delimiters
// (one unit each, of the chunk type's delimiter) lie before offset. The next
// put into a later chunk walks on from there, so putting into every line in
// turn is linear. It holds only while the text it was taken on is the
// variable's, unchanged but for puts after the offset.
struct TQTextCursor
{
    // Not retained: compared with the variable's string, never read.
    const void *text = nullptr;
    uint32_t chunk_type = 0;
    unichar_t delimiter = 0;
    uindex_t count = 0;
    uindex_t offset = 0;
};

// Array keys that a reference cannot hold more of.
constexpr uint32_t kTQVariableMaxKeys = 255;

class TQVariable
{
public:
    TQVariable *next;
    bool is_message_box;
    // A "$" global: changes reach the process environment.
    bool is_environment;
    bool is_global;
    // Made holding its own name (an implicit local); see dropOwnName.
    bool never_set;

    TQNameRef getName() const { return m_name; }
    const TQExecValue &getExecValue() const
    {
        settle();
        return m_value;
    }

    [[nodiscard]] bool isUndefined() const { return m_value.type == kTQExecTypeNone; }
    // The number held as a double, read without the value's other forms.
    [[nodiscard]] bool peekReal(double &r_real) const
    {
        if (m_value.type != kTQExecTypeDouble)
            return false;
        r_real = m_value.payload.real;
        return true;
    }
    [[nodiscard]] bool isArray() const { return m_value.type == kTQExecTypeArray; }
    [[nodiscard]] bool isEmpty() const;
    [[nodiscard]] bool holdsOwnName() const { return never_set; }

    // ---- setting without notification ----
    void clear();
    // Stores an immutable copy; false (out of memory pending) when it cannot.
    [[nodiscard]] bool setValue(TQValueRef value);
    [[nodiscard]] bool setCString(const char *cstring);
    [[nodiscard]] bool setNativeString(const char_t *chars, uindex_t count);
    [[nodiscard]] bool setNativeStringChecked(const char_t *chars, uindex_t count)
    {
        return setNativeString(chars, count);
    }
    // The buffer (from the C allocator) is freed in every case.
    [[nodiscard]] bool takeNativeChars(char_t *chars, uindex_t count);
    void setReal(double real)
    {
        // Over a number (or nothing) there is nothing to release.
        if (m_value.type > kTQExecTypeNumber || m_value.type == kTQExecTypeNone)
        {
            m_value.payload.bits = 0;
            m_value.payload.real = real;
            m_value.type = kTQExecTypeDouble;
            never_set = false;
            return;
        }
        setRealOverValue(real);
    }
    // The empty string, as a fresh "it" holds it.
    void setEmptyString();
    [[nodiscard]] bool holdsEmptyString() const
    {
        return m_value.type == kTQExecTypeString && m_value.payload.stringref == kTQEmptyString && !never_set;
    }
    // Takes the execution value over as it is (unboxed stays unboxed).
    void takeExecValue(TQExecValue &x_value)
    {
        replaceExecValue(x_value);
        x_value = TQExecValueMakeNone();
    }
    // Its own name, flagged as never set (an implicit local).
    void setToOwnName();

    // ---- reading ----
    // Lent. A never-set variable gives its name; an unboxed value is boxed
    // once and kept; no value gives the null value.
    TQValueRef getValue();
    [[nodiscard]] bool copyValue(TQValueRef &r_value);
    [[nodiscard]] bool copyValueFor(TQExecContext &ctxt, TQValueRef &r_value);
    // The element at the path, or the empty string.
    [[nodiscard]] bool copyValueOnPath(TQExecContext &ctxt, TQVariablePath path, TQValueRef &r_value);
    // Lent; keys compared as the case flag says.
    TQValueRef fetchOnPath(bool case_sensitive, TQVariablePath path);
    [[nodiscard]] bool copyExecValue(TQExecValue &r_value)
    {
        settle();
        return TQExecValueCopy(m_value, r_value);
    }

    // ---- changing, then notifying ----
    [[nodiscard]] bool setOnPath(TQExecContext &ctxt, TQValueRef value, TQVariablePath path, uint32_t mode);
    [[nodiscard]] bool modify(TQExecContext &ctxt, TQValueRef value, uint32_t mode);
    // Takes the execution value whatever the outcome.
    [[nodiscard]] bool giveExecValue(TQExecContext &ctxt, TQExecValue &x_value, TQVariablePath path, uint32_t mode);
    // Puts the value into the element under the index's digits, as through a
    // path of that one key; an array kept by position needs no name for it.
    [[nodiscard]] bool giveExecValueAtIndex(TQExecContext &ctxt, TQExecValue &x_value, index_t index);
    // The same under the name of the text, made only for a key not there yet.
    [[nodiscard]] bool giveExecValueWithText(TQExecContext &ctxt, TQExecValue &x_value, TQStringRef key);
    [[nodiscard]] bool replaceDataRangeOnPath(TQExecContext &ctxt, TQDataRef data, TQRange range, TQVariablePath path);
    [[nodiscard]] bool replaceTextRangeOnPath(TQExecContext &ctxt, TQStringRef text, TQRange range,
                                              TQVariablePath path);
    // The variable's own text, lent: null unless it holds a string.
    TQStringRef peekString() const
    {
        settle();
        return m_value.type == kTQExecTypeString && !never_set ? m_value.payload.stringref : nullptr;
    }
    // The cursor of the chunk type and delimiter on the text the variable
    // holds now; null when it has none that still holds.
    const TQTextCursor *textCursor(uint32_t chunk_type, unichar_t delimiter) const
    {
        return m_cursor.text != nullptr && m_cursor.text == peekString() && m_cursor.chunk_type == chunk_type &&
                       m_cursor.delimiter == delimiter
                   ? &m_cursor
                   : nullptr;
    }
    [[nodiscard]] bool hasTextCursor() const { return m_cursor.text != nullptr; }
    // Set once any variable has kept a cursor: until then no read asks.
    static inline bool s_cursors_kept = false;
    // Keeps a cursor found on the text the variable holds now.
    void keepTextCursor(const TQTextCursor &cursor)
    {
        if (cursor.text != nullptr && cursor.text == peekString())
        {
            m_cursor = cursor;
            s_cursors_kept = true;
        }
    }
    void forgetTextCursor() { m_cursor.text = nullptr; }
    // Replaces the range of the variable's own text in place (notifying);
    // a cursor found (its text set) at or before the range holds afterwards.
    [[nodiscard]] bool replaceTextRangeKeepingCursor(TQExecContext &ctxt, TQStringRef text, TQRange range,
                                                     const TQTextCursor &cursor);
    // The text that puts into its chunks change in place: made from the
    // variable's string when that is long enough to be worth it; null when
    // it holds none, or while another holder (a put under way) holds it.
    TQEditableTextRef editableText();
    // Lent; null when the variable holds its value as anything else.
    TQEditableTextRef peekEditableText() const { return m_editable; }
    // Set once any variable has made an editable text: until then no read asks.
    static inline bool s_editable_texts_made = false;
    // Replaces the range of the variable's editable text in place (notifying).
    [[nodiscard]] bool replaceEditableTextRange(TQExecContext &ctxt, TQRange range, TQStringRef text);
    // "delete variable": does not notify.
    [[nodiscard]] bool removeOnPath(TQExecContext &ctxt, TQVariablePath path);
    // Stores a copy at the path; an empty path replaces the whole value.
    [[nodiscard]] bool storeOnPath(TQVariablePath path, bool case_sensitive, TQValueRef value);
    // Most variables have nobody to tell: the check stays in the caller.
    void notifyChanged(TQExecContext &ctxt)
    {
        if (is_environment || is_message_box || g_watched_variable_count != 0)
            notifyChangedOutward(ctxt);
    }

    [[nodiscard]] bool isByteCompatibleOnPath(TQExecContext &ctxt, TQVariablePath path);

    // The variable's text as a string of its own that may change in place:
    // its string when nothing else holds it, else a copy, which it keeps.
    [[nodiscard]] bool ensureMutableString(TQExecContext &ctxt, TQStringRef &r_string);

    // A new reference of the global form; null when out of memory.
    TQVariableReference *createReference();

    // Releases the value and name and frees the variable.
    void destroy();

private:
    void notifyChangedOutward(TQExecContext &ctxt);
    void setRealOverValue(double real);
    // An editable text becomes the string value again before anything else
    // reads or changes the value; the text is dropped.
    // A string type without a string is the editable text's mark: callers
    // read the type next, so the test costs them almost nothing.
    void settle() const
    {
        if (m_value.type == kTQExecTypeString && m_value.payload.stringref == nullptr)
            settleEditableText();
    }
    void settleEditableText() const;
    void dropEditableText()
    {
        if (m_editable != nullptr)
            releaseEditableText();
    }
    void releaseEditableText();
    friend bool TQVariableCreate(TQNameRef name, TQVariable *&r_variable);
    bool joinValue(TQExecContext &ctxt, TQValueRef value, TQVariablePath path, uint32_t mode);
    bool joinData(TQExecContext &ctxt, TQDataRef data, TQVariablePath path, uint32_t mode, const TQRange *range);
    bool joinText(TQExecContext &ctxt, TQStringRef text, TQVariablePath path, uint32_t mode, const TQRange *range);
    bool ensureMutableData(TQExecContext &ctxt, TQDataRef &r_data);
    bool ensureMutableArray(TQArrayRef &r_array);
    template <typename Store>
    bool giveExecValueToElement(TQExecContext &ctxt, TQExecValue &x_value, Store store);
    void replaceExecValue(const TQExecValue &value);
    // The text after "$" when it names a real environment variable (not an
    // argument "$0"... or "$#"); null otherwise. New reference.
    bool environmentName(TQStringRef &r_name) const;

    TQNameRef m_name;
    // While the editable text holds the value: a string type without a
    // string, which no fast path takes for a number or for nothing.
    mutable TQExecValue m_value;
    mutable TQEditableTextRef m_editable = nullptr;
    TQTextCursor m_cursor;
};

// Moves on whenever what a parse of script text resolves its names to could
// change: declarations, handler lists, variables made or destroyed, a
// variable taking its own name again (implicit script locals are passed
// over while they hold it). A parse made at one value stays right while the
// value stays.
extern uint64_t TQParseGeneration;
inline void TQParseContextChanged()
{
    TQParseGeneration += 1;
}

// A variable with the name and no value; false when it cannot be allocated.
[[nodiscard]] bool TQVariableCreate(TQNameRef name, TQVariable *&r_variable);
[[nodiscard]] bool TQVariableCreateUnnamed(TQVariable *&r_variable);

// Finds a global variable caselessly or makes it at the head of the global
// list (a "$" global from the environment); false only when out of memory.
[[nodiscard]] bool TQVariableLookupGlobal(TQNameRef name, TQVariable *&r_variable);
// Null when there is none of that name.
TQVariable *TQVariableFindGlobal(TQNameRef name);
TQVariable *TQVariableFindGlobalByCString(const char *name);
// The newest global; walk on through next.
TQVariable *TQVariableFirstGlobal();
// Removes the variable from the global list (if there) and destroys it.
void TQVariableDestroyGlobal(TQVariable *variable);
// Empties the global list, destroying every variable.
void TQVariableDestroyAllGlobals();

// An evaluated place: a variable and the keys into its array.
// One object's copies of a behaviour script's script locals: a behaviour's
// handler running for that object reads them in place of the script's own
// (TQExecContext::behavior_use). The objects' behaviour use derives from it
// and makes the copies.
class TQBehaviorLocals
{
public:
    // The copy of the script local at the index, made with the others on
    // first access; null out of range or memory.
    TQVariable *getVariable(uint32_t index)
    {
        if (m_variable_count == 0 && !makeVariables())
            return nullptr;
        return index < m_variable_count ? m_variables[index] : nullptr;
    }

protected:
    TQBehaviorLocals() = default;
    ~TQBehaviorLocals() = default;
    TQBehaviorLocals(const TQBehaviorLocals &) = delete;
    TQBehaviorLocals &operator=(const TQBehaviorLocals &) = delete;

    // Fills the copies, one per script local of the behaviour's script;
    // false when it has none or out of memory.
    virtual bool makeVariables() = 0;

    uint32_t m_variable_count = 0;
    TQVariable **m_variables = nullptr;
};

struct TQContainer
{
    static constexpr uint32_t kInlineKeys = 6;
    static constexpr uint32_t kKeyGrowth = 8;

    uint32_t count = 0;
    union
    {
        TQNameRef inline_keys[kInlineKeys];
        struct
        {
            uint32_t capacity;
            TQNameRef *keys;
        } heap;
    };
    TQVariable *variable = nullptr;

    TQContainer() {}
    TQContainer(const TQContainer &) = delete;
    TQContainer &operator=(const TQContainer &) = delete;
    ~TQContainer() { clear(); }

    TQVariablePath getPath() const
    {
        return {count > kInlineKeys ? heap.keys : inline_keys, count};
    }
    // Retains the name.
    [[nodiscard]] bool appendName(TQNameRef name);
    // A sequence array adds its elements in order, deeply;
    // kTQExecErrorBadArrayKey otherwise.
    [[nodiscard]] bool appendKey(TQExecContext &ctxt, TQValueRef value);
    // The same for an evaluated key, which it consumes.
    [[nodiscard]] bool appendExecKey(TQExecContext &ctxt, TQExecValue &x_key);
    // Copies (retains) the other's keys and variable.
    [[nodiscard]] bool copyFrom(const TQContainer &other);

    [[nodiscard]] bool eval(TQExecContext &ctxt, TQValueRef &r_value);
    [[nodiscard]] bool evalExecValue(TQExecContext &ctxt, TQExecValue &r_value);
    // Lent; caseless keys.
    TQValueRef fetch();
    [[nodiscard]] bool set(TQExecContext &ctxt, TQValueRef value, uint32_t mode);
    [[nodiscard]] bool giveExecValue(TQExecContext &ctxt, TQExecValue &x_value, uint32_t mode);
    [[nodiscard]] bool remove(TQExecContext &ctxt);
    // Drops a never-set name, then stores with caseless keys; no notification.
    [[nodiscard]] bool store(TQValueRef value);
    void clear();
};

// A variable named in a script, with its array keys.
class TQVariableReference : public TQExpression
{
public:
    // The global and script-local forms.
    explicit TQVariableReference(TQVariable *variable, uint16_t index = 0, bool is_script_local = false);
    // The handler-local and parameter forms.
    TQVariableReference(TQScriptHandler *handler, uint16_t index, bool is_parameter);
    ~TQVariableReference() override;

    void eval(TQExecContext &ctxt, TQExecValue &r_value) override;
    // Fills the empty container r_container points to (the caller's).
    bool evalContainer(TQExecContext &ctxt, TQContainer *&r_container) override;
    TQVariableReference *getRootVariable() override { return this; }
    bool peekNumber(TQExecContext &ctxt, double &r_real) override;

    // The bracketed keys after the variable word: 1 or 0
    // (kTQParseErrorBadArrayKey, kTQParseErrorArrayKeyEnd).
    uint32_t parseKeys(TQScriptLexer &lexer);
    // Fills the empty container; false with the key's error recorded.
    [[nodiscard]] bool resolve(TQExecContext &ctxt, TQContainer &r_container);
    // The variable itself when the reference has no keys and, for a
    // parameter, its slot holds a whole variable; null otherwise.
    TQVariable *getPlainVariable(TQExecContext &ctxt);
    [[nodiscard]] bool setWithMode(TQExecContext &ctxt, TQValueRef value, uint32_t mode);
    // Takes the execution value whatever the outcome.
    [[nodiscard]] bool giveValue(TQExecContext &ctxt, TQExecValue &x_value, uint32_t mode);
    [[nodiscard]] bool replaceRange(TQExecContext &ctxt, TQValueRef value, TQRange range);
    [[nodiscard]] bool deleteRange(TQExecContext &ctxt, TQRange range);
    [[nodiscard]] bool remove(TQExecContext &ctxt);
    // Before a put: a never-set variable still holding its name becomes empty.
    void dropOwnName(TQExecContext &ctxt);

    // The variable designated now (a handler local of the current run, a
    // parameter slot's variable, a behaviour's own script local); null
    // when the handler does not run.
    TQVariable *getVariable(TQExecContext &ctxt);
    uint32_t getKeyCount() const { return key_count; }

    TQVariable *variable;
    TQScriptHandler *handler;

private:
    // The variable and the evaluated key of a one-key reference that is no
    // parameter.
    [[nodiscard]] bool resolveSingleKey(TQExecContext &ctxt, TQVariable *&r_variable, TQExecValue &r_key);
    TQExpression *keyAt(uint32_t index) const
    {
        return key_count == 1 ? m_single_key : m_keys[index];
    }
    bool addKey(TQExpression *key);

    union
    {
        TQExpression *m_single_key;
        TQExpression **m_keys;
    };

public:
    uint16_t index;
    uint8_t key_count;
    bool is_parameter;
    bool is_script_local;
};

// The script's result and its siblings; they exist from engine open to close.
extern TQVariable *TQresult;  // "TQresult"
extern TQVariable *g_urlresult_variable;  // "TQurlresult"
extern TQVariable *g_dialogdata_variable;  // "TQdialogdata"
