#include "engine/objects/stack.h"

#include "engine/runtime/globals.h"

TQStack::TQStack() : m_file_name(TQValueRetain(kTQEmptyString))
{
}

TQStack::~TQStack()
{
    TQValueRelease(m_file_name);
}

uint32_t TQStack::getEffectiveTool(TQObject *object) const
{
    (void)object;
    return g_tool;
}

TQStringRef TQStack::copyScriptForParsing(TQObject *object) const
{
    return TQValueRetain(object->getScript());
}

void TQStack::setFileName(TQStringRef name)
{
    TQStringRef t_old = m_file_name;
    m_file_name = TQValueRetain(name);
    TQValueRelease(t_old);
}
