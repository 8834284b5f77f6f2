/*
 * Passes the graphic edit tools a constant table of getters. Each getter reads its global when
 * called, so a setting changed after installation is seen without installing again; removal passes
 * null in the table's place.
 */
#include "engine/exec/graphic-edit-settings.h"

#include "engine/exec/global-settings.h"
#include "engine/objects/graphic/graphic-edit.h"
#include "engine/runtime/ui-driver.h"

namespace
{

uint16_t Slices()
{
    return g_slices;
}

void SelectionHandleColor(TQColor &r_color)
{
    r_color = g_selectionhandlecolor;
}

uint32_t SelectionMode()
{
    return g_selectionmode;
}

const TQGraphicEditSettings kSettings = {Slices, SelectionHandleColor, SelectionMode};

}  // namespace

void TQExecInstallGraphicEditSettings()
{
    TQGraphicEditInstallSettings(&kSettings);
}

void TQExecRemoveGraphicEditSettings()
{
    TQGraphicEditInstallSettings(nullptr);
}
