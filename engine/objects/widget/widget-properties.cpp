// Widget properties: the object's own ones, then the module's properties and
// keyed element handlers, then custom properties of the unnamed set.
#include "engine/objects/widget/widget.h"

#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/script/exec-context.h"
#include "engine/script/keyword-tables.h"
#include "engine/script/property-ids.h"
#include "foundation/name.h"
#include "foundation/string.h"

#include <algorithm>
#include <iterator>

namespace
{

using tq_property_entries::Entry;

// Stores a new reference that the receiver must release. A widget without a kind gives the empty
// name, so the result is never null.
void GetKind(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQNameRef t_kind = static_cast<TQWidget *>(target.object)->getKind();
    *static_cast<TQNameRef *>(r_native) = TQValueRetain(t_kind != nullptr ? t_kind : kTQEmptyName);
}

const TQPropertyInfo kWidgetEntries[] = {
    Entry(kTQPropertyKind, kTQPropertyTypeName, GetKind),
};

// The count is computed from the array, so a new entry needs no second edit here.
const TQPropertyTable kWidgetPropertyTable = {&kTQControlPropertyTable,
                                              uint32_t(std::size(kWidgetEntries)), kWidgetEntries};

// The properties every object answers itself, whatever the module exports.
constexpr uint32_t kObjectOwnProperties[] = {
    kTQPropertyName, kTQPropertyShortName, kTQPropertyAbbrevName, kTQPropertyLongName, kTQPropertyId,
    kTQPropertyShortId, kTQPropertyAbbrevId, kTQPropertyLongId, kTQPropertyAltId, kTQPropertyNumber,
    kTQPropertyBottom, kTQPropertyBottomLeft, kTQPropertyBottomRight, kTQPropertyHeight, kTQPropertyLeft,
    kTQPropertyLocation, kTQPropertyLockLoc, kTQPropertyRect, kTQPropertyRight, kTQPropertyTop, kTQPropertyTopLeft,
    kTQPropertyTopRight, kTQPropertyWidth, kTQPropertyForegroundPixel, kTQPropertyBackgroundPixel,
    kTQPropertyHilitePixel, kTQPropertyFourthPixel, kTQPropertyTopPixel, kTQPropertyBottomPixel,
    kTQPropertyShadowPixel, kTQPropertyFocusPixel, kTQPropertyForeColor, kTQPropertyBackColor,
    kTQPropertyHiliteColor, kTQPropertyBorderColor, kTQPropertyTopColor, kTQPropertyBottomColor,
    kTQPropertyShadowColor, kTQPropertyFocusColor, kTQPropertyColors, kTQPropertyForegroundPattern,
    kTQPropertyBackgroundPattern, kTQPropertyHilitePattern, kTQPropertyBorderPattern, kTQPropertyTopPattern,
    kTQPropertyBottomPattern, kTQPropertyShadowPattern, kTQPropertyFocusPattern, kTQPropertyPatterns,
    kTQPropertyDisabled, kTQPropertyEnabled, kTQPropertyVisible, kTQPropertyInvisible, kTQPropertySelected,
    kTQPropertyBrushColor, kTQPropertyPenColor, kTQPropertyInk, kTQPropertyTextFont, kTQPropertyTextSize,
    kTQPropertyTextStyle, kTQPropertyCantSelect, kTQPropertyScript, kTQPropertyOwner, kTQPropertyShortOwner,
    kTQPropertyAbbrevOwner, kTQPropertyLongOwner, kTQPropertyCustomPropertySet, kTQPropertyCustomPropertySets,
    kTQPropertyProperties, kTQPropertyTooltip, kTQPropertyUnicodeTooltip, kTQPropertyLayer,
    kTQPropertyTraversalOn, kTQPropertyBlendLevel, kTQPropertyKwxAvailableHandlers, kTQPropertyParentScript,
    kTQPropertyLayerMode, kTQPropertyCustomKeys, kTQPropertyCustomProperties, kTQPropertyKwxAvailableVariables,
    kTQPropertyKind, kTQPropertyThemeClass, kTQPropertyLayerClipRect,
};

// True keeps a property away from the module: getProperty and setProperty then go straight to
// TQControl. For example, kTQPropertyKwxAvailableHandlers gives true when read but false when set.
bool IsObjectOwnProperty(uint32_t property_id, bool setting)
{
    // Setting these two can reach a module that exports them.
    if (setting && (property_id == kTQPropertyKwxAvailableHandlers || property_id == kTQPropertyKwxAvailableVariables))
        return false;
    // A plain linear search, so the order of the list has no meaning.
    return std::find(std::begin(kObjectOwnProperties), std::end(kObjectOwnProperties), property_id) !=
           std::end(kObjectOwnProperties);
}

// Size of the name arrays in getProperty and setProperty. Spellings beyond the eighth are not
// collected, so a module exporting only such a spelling would not be found through them.
constexpr uint32_t kMaxSpellings = 8;

// The property's spellings, the factor table's first one first, or "url";
// none when it has no spelling. A module may export any of them ("hilite"
// where the table lists "highlight" first).
uint32_t PropertyNames(uint32_t property_id, TQNameRef (&r_names)[kMaxSpellings])
{
    uint32_t t_count = 0;
    const TQKeywordEntry *t_table = kTQKeywordTables[kTQTableFactor];
    // The test on t_count keeps the write inside r_names. Table order matters: it is the order in
    // which the module is asked, and the first name also becomes the custom property key.
    for (uint32_t i = 0; i < kTQKeywordTableCounts[kTQTableFactor] && t_count < kMaxSpellings; i++)
        if (t_table[i].token_type == kTQTokenProperty && t_table[i].id == property_id)
            r_names[t_count++] = TQNAME(t_table[i].name);
    TQNameRef t_name = nullptr;
    // The range test comes before the cast because the cast drops the high bits: 0x10005 would
    // become 5 and be given the name of another property.
    if (t_count == 0 && property_id <= 0xFFFF && TQTheFormPropertyName(uint16_t(property_id), t_name))
        r_names[t_count++] = t_name;
    return t_count;
}

}  // namespace

const TQPropertyTable *TQWidget::getPropertyTable() const
{
    return &kWidgetPropertyTable;
}

bool TQWidget::getProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index,
                           bool effective, TQExecValue &r_value)
{
    TQNameRef t_names[kMaxSpellings];
    // Zero stands for two cases, a property the object answers itself and one without a spelling;
    // both belong to TQControl. In the first case t_names is never filled, so it must not be read
    // before the return below.
    uint32_t t_count = IsObjectOwnProperty(property_id, false) ? 0 : PropertyNames(property_id, t_names);
    if (t_count == 0)
        return TQControl::getProperty(ctxt, part_id, property_id, index, effective, r_value);
    const TQWidgetScriptOperations *t_ops = TQWidgetGetScriptOperations();
    // Each spelling is offered until the module knows one. If "highlight" is not found but
    // "hilite" is, the second call decides the result. Without an instance or the script
    // operations the loop does not run at all.
    for (uint32_t i = 0; m_widget != nullptr && t_ops != nullptr && i < t_count; i++)
    {
        bool t_found = false;
        bool t_ok = t_ops->get_property(ctxt, this, t_names[i], nullptr, t_found, r_value);
        // t_found decides, not t_ok: a property that exists but fails to read returns its failure
        // instead of falling through to a custom property that would hide it.
        if (t_found)
            return t_ok;
    }
    // Whichever synonym the script used, the fallback key is the first spelling, in the unnamed
    // set. Naming TQControl skips the override below, which would ask the module again.
    return TQControl::getCustomProperty(ctxt, kTQEmptyName, t_names[0], nullptr, r_value);
}

bool TQWidget::setProperty(TQExecContext &ctxt, uint32_t part_id, uint32_t property_id, TQNameRef index,
                           bool effective, TQExecValue &x_value)
{
    TQNameRef t_names[kMaxSpellings];
    // Passing true lets the two exceptions in IsObjectOwnProperty through to the module. When it
    // does not export them, they are stored as custom properties like any other unknown name.
    uint32_t t_count = IsObjectOwnProperty(property_id, true) ? 0 : PropertyNames(property_id, t_names);
    if (t_count == 0)
        return TQControl::setProperty(ctxt, part_id, property_id, index, effective, x_value);
    const TQWidgetScriptOperations *t_ops = TQWidgetGetScriptOperations();
    for (uint32_t i = 0; m_widget != nullptr && t_ops != nullptr && i < t_count; i++)
    {
        bool t_found = false;
        bool t_ok = t_ops->set_property(ctxt, this, t_names[i], nullptr, t_found, x_value);
        // As when reading, a found property that rejects the value ends here, so the rejected
        // value is not stored as a custom property.
        if (t_found)
            return t_ok;
    }
    // Must use the same set and the same spelling as the fallback in getProperty, or a value
    // stored here could not be read back.
    return TQControl::setCustomProperty(ctxt, kTQEmptyName, t_names[0], nullptr, x_value);
}

// "the hilite of widget 1" reads the module's property; "the item["x"] of
// widget 1" (set name "item", key "x") calls its handler GetItemOfElement.
bool TQWidget::getCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name, TQNameRef *path,
                                 TQExecValue &r_value)
{
    const TQWidgetScriptOperations *t_ops = TQWidgetGetScriptOperations();
    // A path reaches deeper into an array value, which the module is not asked about; such reads
    // go directly to the custom property sets.
    if (m_widget != nullptr && path == nullptr && t_ops != nullptr)
    {
        // With a set name, the set becomes the property asked for and the property name becomes
        // its key. With a null or empty set name, the property name is asked for and the key is
        // null.
        bool t_keyed = set_name != nullptr && !TQNameIsEmpty(set_name);
        bool t_found = false;
        bool t_ok = t_ops->get_property(ctxt, this, t_keyed ? set_name : property_name,
                                        t_keyed ? property_name : nullptr, t_found, r_value);
        if (t_found)
            return t_ok;
    }
    // The arguments are passed on as they came, so sets the module does not know behave as on any
    // control.
    return TQControl::getCustomProperty(ctxt, set_name, property_name, path, r_value);
}

bool TQWidget::setCustomProperty(TQExecContext &ctxt, TQNameRef set_name, TQNameRef property_name, TQNameRef *path,
                                 TQExecValue &x_value)
{
    const TQWidgetScriptOperations *t_ops = TQWidgetGetScriptOperations();
    // The same conditions and the same swap of names as in getCustomProperty; the two must agree,
    // or a value would be written in one place and read from another.
    if (m_widget != nullptr && path == nullptr && t_ops != nullptr)
    {
        bool t_keyed = set_name != nullptr && !TQNameIsEmpty(set_name);
        bool t_found = false;
        bool t_ok = t_ops->set_property(ctxt, this, t_keyed ? set_name : property_name,
                                        t_keyed ? property_name : nullptr, t_found, x_value);
        if (t_found)
            return t_ok;
    }
    return TQControl::setCustomProperty(ctxt, set_name, property_name, path, x_value);
}

void TQWidget::setNameProperty(TQExecContext &ctxt, const TQStringRef &name)
{
    // Retained because the base call may replace the name, and the old one is still needed for the
    // comparison.
    TQNameRef t_old = getName() != nullptr ? TQValueRetain(getName()) : nullptr;
    TQControl::setNameProperty(ctxt, name);
    TQNameRef t_new = getName();
    // Covers null on either side: both null is no change, and one null is a change. The second
    // half is reached only when both are null or both are set, so t_new is valid there. The
    // comparison is exact, so a change of case alone counts.
    bool t_changed = (t_old == nullptr) != (t_new == nullptr) ||
                     (t_old != nullptr && !TQNameIsEqualTo(t_old, t_new, kTQStringCompareExact));
    if (t_old != nullptr)
        TQValueRelease(t_old);
    if (t_changed)
        parentPropertyChanged();
}

void TQWidget::setDisabledProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on)
{
    // Compares the flag before and after rather than looking at the argument, so disabling an
    // already disabled widget notifies nobody.
    uint32_t t_before = getFlags() & kTQObjectFlagDisabled;
    TQControl::setDisabledProperty(ctxt, part_id, on);
    if ((getFlags() & kTQObjectFlagDisabled) != t_before)
        parentPropertyChanged();
}
