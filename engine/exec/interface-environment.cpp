#include "engine/exec/interface-environment.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/object/object.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/predefined-names.h"
#include "engine/runtime/ui-driver.h"
#include "engine/script/exec-context.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/string.h"

#include <cstdlib>

namespace
{


// What older scripts were told of memory and stack: always plenty.
constexpr int32_t kPlentyOfSpace = 1000000;

}  // namespace

void TQEvalHasMemory(TQExecContext &, uint32_t bytes, bool &r_result)
{
    void *t_block = std::malloc(bytes);
    r_result = t_block != nullptr;
    std::free(t_block);
}

void TQEvalHeapSpace(TQExecContext &, int32_t &r_result)
{
    r_result = kPlentyOfSpace;
}

void TQEvalStackSpace(TQExecContext &, int32_t &r_result)
{
    r_result = kPlentyOfSpace;
}

void TQEvalIsNumber(TQExecContext &, TQStringRef text, bool &r_result)
{
    double t_real;
    r_result = TQTypeConvertStringToReal(text, t_real, false);
}

void TQEvalMenus(TQExecContext &, TQStringRef &r_result)
{
    r_result = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
}

void TQEvalScreenType(TQExecContext &ctxt, TQNameRef &r_result)
{
    const TQNameRef t_names[] = {kTQStaticGrayName, kTQGrayScaleName, kTQStaticColorName,
                                 kTQPseudoColorName, kTQTrueColorName,  kTQDirectColorName};
    uint16_t t_class = g_ui_driver != nullptr ? g_ui_driver->getVisualClass() : 4;
    TQNameRef t_name = t_class < 6 ? t_names[t_class] : nullptr;
    if (t_name == nullptr)
    {
        ctxt.status = kTQExecStatusError;
        return;
    }
    r_result = static_cast<TQNameRef>(TQValueRetain(t_name));
}

void TQEvalScreenVendor(TQExecContext &, TQNameRef &r_result)
{
    TQNameRef t_vendor = g_ui_driver != nullptr ? g_ui_driver->getVendorName() : nullptr;
    if (t_vendor == nullptr)
        t_vendor = kTQEmptyName;
    r_result = static_cast<TQNameRef>(TQValueRetain(t_vendor));
}

void TQEvalTextHeightSum(TQExecContext &ctxt, TQObject *object, uint32_t part, int32_t &r_result)
{
    if (!object->getIntProperty(ctxt, part, kTQPropertyFormattedHeight, false, r_result))
        ctxt.status = kTQExecStatusError;
}

void TQEvalMenuButton(TQExecContext &ctxt, TQStringRef &r_result)
{
    TQObject *t_button = g_menubutton != nullptr ? g_menubutton->get() : nullptr;
    if (t_button == nullptr)
    {
        r_result = static_cast<TQStringRef>(TQValueRetain(kTQEmptyString));
        return;
    }
    if (!t_button->getStringProperty(ctxt, 0, kTQPropertyName, false, r_result))
        ctxt.status = kTQExecStatusError;
}
