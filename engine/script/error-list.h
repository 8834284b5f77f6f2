// The parse and execution error lists: one line "code,line,column[,hint]" per
// failure, innermost first. The engine holds no texts for the codes; the list
// text is handed on whole (error reports, try's catch variable).
#pragma once

#include "foundation/value.h"

#include <cstdint>

class TQObjectHandle;
class TQScriptLexer;

// Lines beyond this many between two clears are dropped.
constexpr uint16_t kTQErrorListLineLimit = 1025;

class TQErrorList
{
public:
    // Appends a line whatever the locks say; the guarded adds end here. A
    // null or empty hint gives a line of three fields; only the hint's first
    // line is written.
    void add(uint16_t code, uint16_t line, uint16_t column, TQStringRef hint);

    // Guarded: nothing at all is recorded while the list is locked or
    // TQErrorLockCount is above 0.
    void addWithValue(uint16_t code, uint16_t line, uint16_t column, TQValueRef hint);
    void addCode(uint16_t code, uint16_t line, uint16_t column);
    void addWithCString(uint16_t code, uint16_t line, uint16_t column, const char *hint);
    void addWithNumber(uint16_t code, uint16_t line, uint16_t column, uint32_t number);
    // At the start of the token before the last one read, the token as hint.
    void addAtLexer(uint16_t code, TQScriptLexer &lexer);

    // Replaces the text (count and first position stay) and sets the lock.
    bool setText(TQStringRef text, bool lock);
    bool copyText(TQStringRef &r_text) const;
    // Empties the list and lifts the lock; the execution list also lets go
    // of the object the error arose in.
    void clear();
    void getFirstPosition(uint16_t &r_line, uint16_t &r_column) const;

    bool isEmpty() const;
    uint16_t getCount() const { return m_count; }
    bool isLocked() const { return m_locked; }
    void setLocked(bool locked) { m_locked = locked; }

private:
    friend bool TQErrorListCreate(TQErrorList *&r_list);
    friend void TQErrorListDelete(TQErrorList *list);
    bool isGuarded() const;

    TQStringRef m_text;
    uint16_t m_first_line;
    uint16_t m_first_column;
    uint16_t m_count;
    bool m_locked;
};

bool TQErrorListCreate(TQErrorList *&r_list);
void TQErrorListDelete(TQErrorList *list);

// The object whose script the current execution error arose in (retained),
// or null.
extern TQObjectHandle *TQErrorObject;

// The engine's lists of parse and execution errors; they exist from engine
// open to close.
extern TQErrorList *TQParseErrors;
extern TQErrorList *TQExecErrors;
