#include "engine/exec/containers.h"

#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/script-state.h"
#include "engine/script/error-list.h"
#include "engine/script/variable.h"

bool TQMessageBoxModify(TQExecContext &ctxt, uint32_t kind, TQValueRef value)
{
    uint32_t t_mode;
    switch (kind)
    {
    case kTQMessageBoxReplace:
    case kTQMessageBoxSet:
        t_mode = kTQVariableModeInto;
        break;
    case kTQMessageBoxAppend:
        t_mode = kTQVariableModeAfter;
        break;
    case kTQMessageBoxPrepend:
        t_mode = kTQVariableModeBefore;
        break;
    default:
        return false;
    }
    TQVariable *t_msg;
    if (!TQVariableLookupGlobal(kTQMsgName != nullptr ? kTQMsgName : TQNAME("msg"), t_msg))
        return false;
    uint32_t t_status = ctxt.status;
    bool t_ok = t_msg->modify(ctxt, value, t_mode);
    // What a "msgchanged" handler does is its own affair.
    if (t_ok)
        ctxt.status = TQExecStatus(t_status);
    return t_ok;
}

void TQEngineExecGet(TQExecContext &ctxt, TQExecValue &x_value)
{
    ctxt.setItToExecValue(x_value);
}

void TQEngineExecPutOutput(TQExecContext &ctxt, TQStringRef text)
{
    if (!TQMessageBoxModify(ctxt, kTQMessageBoxSet, text))
        ctxt.throwError(kTQExecErrorPutNoServer);
}

void TQEngineExecPutOutputUnicode(TQExecContext &ctxt, TQDataRef data)
{
    uindex_t t_units = TQDataGetLength(data) / 2;
    TQStringRef t_text;
    if (!TQStringCreateWithChars(reinterpret_cast<const unichar_t *>(TQDataGetBytePtr(data)), t_units, t_text))
    {
        ctxt.throwError(kTQExecErrorPutNoServer);
        return;
    }
    TQEngineExecPutOutput(ctxt, t_text);
    TQValueRelease(t_text);
}

void TQEngineExecPutIntoMessage(TQExecContext &ctxt, TQStringRef text, uint32_t preposition)
{
    uint32_t t_kind = preposition == 7 ? kTQMessageBoxReplace : preposition == 4 ? kTQMessageBoxPrepend
                                                                                  : kTQMessageBoxAppend;
    if (!TQMessageBoxModify(ctxt, t_kind, text))
        ctxt.throwError(kTQExecErrorPutNoServer);
}

void TQEngineEvalValue(TQExecContext &ctxt, TQStringRef text, TQValueRef &r_value)
{
    if (text == nullptr || TQStringIsEmpty(text))
    {
        r_value = TQValueRetain(kTQEmptyString);
        return;
    }
    if (!ctxt.evalTextAsExpression(text, r_value))
    {
        r_value = nullptr;
        ctxt.throwError(kTQExecErrorValueBadExpression, text);
    }
}

void TQEngineEvalValueInObject(TQExecContext &ctxt, TQStringRef text, TQObject *object, uint32_t,
                               TQValueRef &r_value)
{
    if (text == nullptr || TQStringIsEmpty(text))
    {
        r_value = TQValueRetain(kTQEmptyString);
        return;
    }
    // A copy keeps the running handler's locals out of sight and its status
    // apart; its calls start from the object.
    TQExecContext t_copy(ctxt);
    t_copy.status = kTQExecStatusNormal;
    t_copy.object = object->getHandle();
    t_copy.parent_script_object = nullptr;
    t_copy.behavior_use = nullptr;
    t_copy.handler_list = nullptr;
    t_copy.handler = nullptr;
    object->evaluate(t_copy, text, r_value);
    if (t_copy.isFailed())
    {
        if (r_value != nullptr)
            TQValueRelease(r_value);
        r_value = nullptr;
        ctxt.throwError(kTQExecErrorValueBadExpression, text);
    }
}
