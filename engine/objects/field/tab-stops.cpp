// Tab stops of field text: where a column after some content starts.
#include "engine/objects/field/tab-stops.h"

#include "engine/objects/field/field.h"
#include "foundation/string.h"

namespace
{

// One slot for every field without stops; each overwrites it before use.
uint16_t s_default_tab_stop = kTQDefaultTabStop;

}  // namespace

TQField *TQParagraph::getField() const
{
    if (m_parent == nullptr || m_parent->getType() != kTQObjectTypeField)
        return nullptr;
    return static_cast<TQField *>(m_parent);
}

int32_t TQNextTabStop(const uint16_t *stops, uint16_t count, bool grid, uint32_t column, int32_t x)
{
    int32_t t_stop = 0;
    if (stops != nullptr && count != 0)
    {
        int64_t t_last = stops[count - 1];
        int64_t t_step = count > 1 ? t_last - int64_t(stops[count - 2]) : t_last;
        if (grid)
        {
            if (column >= 1 && column <= count)
                t_stop = stops[column - 1];
            else if (column > count)
                t_stop = int32_t(t_last + t_step * (int64_t(column) - count));
        }
        else if (x >= 0)
        {
            uint16_t i = 0;
            while (i < count && int32_t(stops[i]) <= x)
                i++;
            if (i < count)
                t_stop = stops[i];
            // Descending stops never step forward: the content's own end.
            else if (t_step <= 0)
                t_stop = x;
            else
                t_stop = int32_t(t_last + t_step * ((int64_t(x) - t_last) / t_step + 1));
        }
    }
    if (t_stop == x)
        t_stop++;
    return t_stop;
}

void TQField::getEffectiveTabStops(const uint16_t *&r_stops, uint16_t &r_count, bool &r_vgrid)
{
    r_vgrid = (getFlags() & kTQFieldFlagVGrid) != 0;
    if (getTabStopCount() != 0 && getTabStops() != nullptr)
    {
        r_stops = getTabStops();
        r_count = getTabStopCount();
        return;
    }
    int32_t t_space = getSpaceWidth();
    s_default_tab_stop = t_space > 0 && t_space <= 8191 ? uint16_t(8 * t_space) : kTQDefaultTabStop;
    r_stops = &s_default_tab_stop;
    r_count = 1;
}

int32_t TQField::getSpaceWidth()
{
    if (getOpenCount() == 0 || getFont() == nullptr)
        return 0;
    TQGAffineTransform t_device = getStackDeviceTransform();
    return TQFontMeasureText(getFont(), TQSTR(" "), t_device);
}

bool TQParagraph::getVGrid() const
{
    if (getListStyle() != kTQListStyleNone)
        return false;
    if (hasAttribute(kTQParagraphAttrVGrid))
        return (m_attributes->flags & 0x40000000u) != 0;
    TQField *t_field = getField();
    return t_field != nullptr && (t_field->getFlags() & kTQFieldFlagVGrid) != 0;
}

void TQParagraph::getTabStops(const uint16_t *&r_stops, uint16_t &r_count, bool &r_grid) const
{
    r_grid = getVGrid();
    r_stops = nullptr;
    r_count = 0;
    // An empty own list falls back to the field's, so grid columns past it
    // still have a width.
    if (hasAttribute(kTQParagraphAttrTabStops) && m_attributes->tabStopCount != 0)
    {
        r_stops = m_attributes->tabStops;
        r_count = m_attributes->tabStopCount;
        return;
    }
    TQField *t_field = getField();
    if (t_field != nullptr)
    {
        bool t_field_grid = false;
        t_field->getEffectiveTabStops(r_stops, r_count, t_field_grid);
        return;
    }
    static const uint16_t s_unowned_stop = kTQDefaultTabStop;
    r_stops = &s_unowned_stop;
    r_count = 1;
}

int32_t TQParagraph::nextTabStop(uint32_t column, int32_t x) const
{
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_grid = false;
    getTabStops(t_stops, t_count, t_grid);
    return TQNextTabStop(t_stops, t_count, t_grid, column, x);
}

int32_t TQParagraph::getGridWidth() const
{
    const uint16_t *t_stops = nullptr;
    uint16_t t_count = 0;
    bool t_grid = false;
    getTabStops(t_stops, t_count, t_grid);
    if (!t_grid || t_count < 2 || t_stops[t_count - 1] != t_stops[t_count - 2])
        return 0;
    return int32_t(t_stops[t_count - 1]) - 1;
}
