/*
 * Holds the process-wide popup runner; the last one set replaces the previous one.
 */
#include "engine/objects/widget/widget-popup.h"

namespace
{
TQWidgetPopupRunner s_runner = nullptr;
}

void TQWidgetSetPopupRunner(TQWidgetPopupRunner runner)
{
    s_runner = runner;
}

TQWidgetPopupRunner TQWidgetGetPopupRunner()
{
    return s_runner;
}
