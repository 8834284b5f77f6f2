// The button's property table.
#include "engine/objects/button/button-menu-text.h"
#include "engine/objects/button/button-range-properties.h"
#include "engine/objects/button/button.h"
#include "engine/objects/card/card.h"
#include "engine/objects/group/group.h"
#include "engine/objects/object/property-entries.h"
#include "engine/objects/object/property-table.h"
#include "engine/runtime/number-format.h"
#include "engine/script/exec-context.h"
#include "engine/script/property-ids.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/number-text.h"
#include "foundation/string-encoding.h"
#include "foundation/string.h"

#include <cstring>

namespace
{

TQButton *ButtonOf(const TQPropertyTarget &target)
{
    return static_cast<TQButton *>(target.object);
}

bool BoolOf(const void *native)
{
    return *static_cast<const bool *>(native);
}

// ---- value types ----

constexpr TQEnumPropertyTypeEntry kStyleNames[] = {
    {"standard", kTQButtonStyleStandard, 0},       {"", kTQButtonStyleStandard, 0},
    {"menu", kTQButtonStyleMenu, 0},               {"popup", kTQButtonStylePopup, 0},
    {"checkbox", kTQButtonStyleCheckbox, 0},       {"radiobutton", kTQButtonStyleRadio, 0},
    {"roundrect", kTQButtonStyleRoundrect, 0},     {"rectangle", kTQButtonStyleRectangle, 0},
    {"oval", kTQButtonStyleOval, 0},               {"transparent", kTQButtonStyleTransparent, 0},
    {"shadow", kTQButtonStyleShadow, 0},           {"opaque", kTQButtonStyleOpaque, 0},
};

constexpr TQEnumPropertyTypeEntry kMenuModeNames[] = {
    {"tabbed", kTQMenuModeTabbed, 0},   {"pulldown", kTQMenuModePulldown, 0}, {"popup", kTQMenuModePopup, 0},
    {"option", kTQMenuModeOption, 0},   {"cascade", kTQMenuModeCascade, 0},   {"combobox", kTQMenuModeCombobox, 0},
    {"", kTQMenuModeNone, 0},
};

constexpr TQEnumPropertyTypeEntry kGravityNames[] = {
    {"", 0, 0},          {"left", 1, 0},         {"right", 3, 0},          {"bottom", 4, 0},
    {"top", 2, 0},       {"topLeft", 5, 0},      {"topRight", 6, 0},       {"bottomLeft", 7, 0},
    {"bottomRight", 8, 0}, {"center", 9, 0},     {"resize", 10, 0},        {"resizeAspect", 11, 0},
    {"resizeAspectFill", 12, 0},
};

constexpr TQSetPropertyTypeEntry kModifierNames[] = {
    {"shift", 0}, {"control", 1}, {"command", 4}, {"alt", 2}, {"option", 5},
};

const TQEnumPropertyType kStyleType = {"Interface.ButtonStyle", 12, kStyleNames};
const TQEnumPropertyType kMenuModeType = {"Interface.ButtonMenuMode", 7, kMenuModeNames};
const TQEnumPropertyType kGravityType = {"Interface.ButtonGravity", 13, kGravityNames};
const TQSetPropertyType kModifiersType = {"Interface.AcceleratorModifiers", 5, kModifierNames};

// Interface.ButtonIcon: an image id, or a name still to be resolved.
struct ButtonIcon
{
    uint32_t kind;
    uint32_t id;
    TQStringRef name;
};

bool ParseIcon(TQExecContext &, TQStringRef text, void *r_value)
{
    ButtonIcon *t_icon = static_cast<ButtonIcon *>(r_value);
    int32_t t_id;
    if (TQStringToInteger(text, t_id))
    {
        *t_icon = ButtonIcon{0, uint32_t(t_id), nullptr};
        return true;
    }
    TQErrorReset();
    *t_icon = ButtonIcon{1, 0, TQValueRetain(text)};
    return true;
}

bool FormatIcon(TQExecContext &, const void *value, TQStringRef &r_text)
{
    return TQStringFormat(r_text, "%d", int32_t(static_cast<const ButtonIcon *>(value)->id));
}

void FreeIcon(TQExecContext &, void *value)
{
    ButtonIcon *t_icon = static_cast<ButtonIcon *>(value);
    if (t_icon->kind == 1 && t_icon->name != nullptr)
        TQValueRelease(t_icon->name);
    t_icon->name = nullptr;
}

const TQCustomPropertyType kIconType = {"Interface.ButtonIcon", sizeof(ButtonIcon), ParseIcon, FormatIcon, FreeIcon};

// Interface.TriState: false 0, true 1, mixed 2.
bool ParseTriState(TQExecContext &ctxt, TQStringRef text, void *r_value)
{
    bool t_bool = false;
    if (TQStringIsEqualToCString(text, "mixed", kTQStringCompareCaseless))
        *static_cast<int32_t *>(r_value) = kTQHiliteMixed;
    else if (TQTypeConvertStringToBool(text, t_bool))
        *static_cast<int32_t *>(r_value) = t_bool ? 1 : 0;
    else
    {
        ctxt.throwError(kTQExecErrorNotABoolean);
        return false;
    }
    return true;
}

bool FormatTriState(TQExecContext &, const void *value, TQStringRef &r_text)
{
    int32_t t_value = *static_cast<const int32_t *>(value);
    return TQStringCreateWithCString(t_value == 2 ? "mixed" : t_value != 0 ? "true" : "false", r_text);
}

void FreeNothing(TQExecContext &, void *)
{
}

const TQCustomPropertyType kTriStateType = {"Interface.TriState", sizeof(int32_t), ParseTriState, FormatTriState,
                                            FreeNothing};

// ---- flags and state bits ----

template <uint32_t kFlag>
void GetFlag(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getFlags() & kFlag) != 0;
}

// kLayer: the change alters what the layer redraw computes.
template <uint32_t kFlag, bool kLayer>
void SetFlag(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQButton *t_button = ButtonOf(target);
    if (!t_button->setFlag(BoolOf(native), kFlag))
        return;
    if (kLayer)
        t_button->layerResetAttributes();
    t_button->redrawIfOpenControl();
}

template <uint32_t kBit>
void GetStateBit(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<bool *>(r_native) = (target.object->getState() & kBit) != 0;
}

template <uint32_t kBit>
void SetStateBit(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQButton *t_button = ButtonOf(target);
    bool t_was = (t_button->getState() & kBit) != 0;
    t_button->setState(BoolOf(native), kBit);
    if (t_was != BoolOf(native))
        t_button->redrawIfOpenControl();
}

// ---- style and modes ----

void GetStyle(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ButtonOf(target)->getStyle();
}

void SetStyle(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setStyle(*static_cast<const int32_t *>(native));
}

void GetMenuMode(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ButtonOf(target)->getMenuMode();
}

void SetMenuMode(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setMenuMode(uint8_t(*static_cast<const int32_t *>(native)));
}

void GetIconGravity(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int32_t *>(r_native) = ButtonOf(target)->getIconGravity();
}

void SetIconGravity(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setIconGravity(uint8_t(*static_cast<const int32_t *>(native)));
    ButtonOf(target)->redrawIfOpenControl();
}

// ---- texts ----

bool DecodeUTF16(TQExecContext &ctxt, const void *native, TQStringRef &r_text)
{
    TQDataRef t_data = *static_cast<const TQDataRef *>(native);
    if ((TQDataGetLength(t_data) & 1) != 0 || !TQStringDecode(t_data, kTQStringEncodingUTF16, false, r_text))
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
        return false;
    }
    return true;
}

void EncodeUTF16(TQExecContext &ctxt, TQStringRef text, void *r_native)
{
    TQDataRef t_data = nullptr;
    if (TQStringEncode(text, kTQStringEncodingUTF16, false, t_data))
        *static_cast<TQDataRef *>(r_native) = t_data;
    else
    {
        TQErrorReset();
        ctxt.status = kTQExecStatusError;
    }
}

template <bool kEffective>
void GetLabel(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQButton *t_button = ButtonOf(target);
    t_button->takeLabelFromEntryField();
    *static_cast<TQStringRef *>(r_native) =
        kEffective ? t_button->copyLabel() : TQValueRetain(t_button->getLabelField());
}

void SetLabel(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setLabel(*static_cast<const TQStringRef *>(native));
}

template <bool kEffective>
void GetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    TQButton *t_button = ButtonOf(target);
    t_button->takeLabelFromEntryField();
    TQStringRef t_label = kEffective ? t_button->copyLabel() : TQValueRetain(t_button->getLabelField());
    EncodeUTF16(ctxt, t_label, r_native);
    TQValueRelease(t_label);
}

void SetUnicodeLabel(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_text = nullptr;
    if (!DecodeUTF16(ctxt, native, t_text))
        return;
    ButtonOf(target)->setLabel(t_text);
    TQValueRelease(t_text);
}

void GetText(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(ButtonOf(target)->getMenuText());
}

void SetText(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setMenuText(*static_cast<const TQStringRef *>(native));
}

void GetUnicodeText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    EncodeUTF16(ctxt, ButtonOf(target)->getMenuText(), r_native);
}

void SetUnicodeText(TQExecContext &ctxt, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_text = nullptr;
    if (!DecodeUTF16(ctxt, native, t_text))
        return;
    ButtonOf(target)->setMenuText(t_text);
    TQValueRelease(t_text);
}

void GetAcceleratorText(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQStringRef *>(r_native) = TQValueRetain(ButtonOf(target)->getAcceleratorText());
}

void SetAcceleratorText(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setAcceleratorText(*static_cast<const TQStringRef *>(native));
}

void GetUnicodeAcceleratorText(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    EncodeUTF16(ctxt, ButtonOf(target)->getAcceleratorText(), r_native);
}

void GetMenuName(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<TQNameRef *>(r_native) = TQValueRetain(ButtonOf(target)->getMenuName());
}

void SetMenuName(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setMenuName(*static_cast<const TQNameRef *>(native));
}

// ---- numbers ----

void GetMenuHistory(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = ButtonOf(target)->getMenuHistory();
}

void SetMenuHistory(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->pickMenuItem(*static_cast<const uint16_t *>(native));
}

void GetMenuLines(TQExecContext &, const TQPropertyTarget &target, void *&x_native)
{
    *static_cast<uint16_t *>(x_native) = ButtonOf(target)->getMenuLines();
}

void SetMenuLines(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setMenuLines(static_cast<const uint16_t *>(native));
}

void GetMenuMouseButton(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = ButtonOf(target)->getMenuMouseButton();
}

void SetMenuMouseButton(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setMenuMouseButton(uint8_t(*static_cast<const uint16_t *>(native)));
}

void GetLabelWidth(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = ButtonOf(target)->getLabelWidth();
}

void SetLabelWidth(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setLabelWidth(*static_cast<const uint16_t *>(native));
}

void GetFamily(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = ButtonOf(target)->getFamily();
}

void SetFamily(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->setFamily(*static_cast<const uint16_t *>(native));
}

void GetMnemonic(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint16_t *>(r_native) = ButtonOf(target)->getMnemonic();
}

void SetMnemonic(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    ButtonOf(target)->unregisterMnemonic();
    ButtonOf(target)->setMnemonic(uint8_t(*static_cast<const uint16_t *>(native)));
    ButtonOf(target)->registerMnemonic();
    ButtonOf(target)->redrawIfOpenControl();
}

// ---- accelerators ----

void GetAcceleratorKey(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    uint16_t t_key = ButtonOf(target)->getAcceleratorKey();
    TQStringRef t_text = nullptr;
    bool t_ok = true;
    if (t_key != 0 && t_key < 256)
    {
        char_t t_char = char_t(t_key);
        t_ok = TQStringCreateWithNativeChars(&t_char, 1, t_text);
    }
    else if (t_key != 0)
    {
        // A key symbol without a name reads as empty.
        const char *t_name = TQLookupKeyCode(t_key);
        t_ok = TQStringCreateWithCString(t_name != nullptr ? t_name : "", t_text);
    }
    if (!t_ok)
        ctxt.status = kTQExecStatusError;
    // Null reads as empty.
    *static_cast<TQStringRef *>(r_native) = t_ok ? t_text : nullptr;
}

void SetAcceleratorKey(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQStringRef t_text = native != nullptr ? *static_cast<const TQStringRef *>(native) : nullptr;
    uint16_t t_key = 0;
    if (t_text != nullptr && !TQStringIsEmpty(t_text))
    {
        t_key = uint16_t(TQStringGetCharAtIndex(t_text, 0));
        if (TQStringGetLength(t_text) > 1)
        {
            // Key symbols above 16 bits (help) cannot be stored.
            uint32_t t_symbol = TQLookupKeyName(t_text);
            if (t_symbol != 0 && t_symbol <= 0xFFFF)
                t_key = uint16_t(t_symbol);
        }
    }
    ButtonOf(target)->setAcceleratorKey(t_key);
    ButtonOf(target)->registerAccelerator();
}

void GetAcceleratorModifiers(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<uint32_t *>(r_native) = ButtonOf(target)->getAcceleratorModifiers();
}

void SetAcceleratorModifiers(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    uint32_t t_bits = *static_cast<const uint32_t *>(native);
    // command is control and option is alt.
    if ((t_bits & 0x10) != 0)
        t_bits |= 0x2;
    if ((t_bits & 0x20) != 0)
        t_bits |= 0x4;
    ButtonOf(target)->setAcceleratorModifiers(uint8_t(t_bits & 0x7));
    ButtonOf(target)->registerAccelerator();
}

// ---- formatted size ----

void GetFormattedWidth(TQExecContext &ctxt, const TQPropertyTarget &target, void *r_native)
{
    int32_t t_width = 0;
    if (!ButtonOf(target)->getFormattedWidth(t_width))
        ctxt.status = kTQExecStatusError;
    *static_cast<int32_t *>(r_native) = t_width;
}

void GetFormattedHeight(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<int16_t *>(r_native) = int16_t(ButtonOf(target)->getFormattedHeight());
}

// ---- default button ----

void SetDefault(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQButton *t_button = ButtonOf(target);
    bool t_on = BoolOf(native);
    if (!t_button->setFlag(t_on, kTQButtonFlagDefault) || t_button->getOpenCount() == 0)
        return;
    if (t_on == ((t_button->getState() & kTQButtonStateDrawnAsDefault) != 0))
        return;
    TQCard *t_card = t_button->getDefaultButtonCard();
    if (t_card != nullptr)
    {
        if (t_on)
        {
            t_card->setCurrentDefaultButton(t_button);
            t_card->setDesignatedDefaultButton(t_button);
        }
        else
            t_card->forgetDefaultButton(t_button);
    }
    t_button->setState(t_on, kTQButtonStateDrawnAsDefault);
    t_button->layerRedrawOutset(int16_t(t_button->getFocusBorderWidth()));
}

// ---- icons ----

template <TQButtonIconSlot kSlot>
void GetIcon(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    *static_cast<ButtonIcon *>(r_native) = ButtonIcon{0, ButtonOf(target)->getIconId(kSlot), nullptr};
}

template <TQButtonIconSlot kSlot>
void SetIcon(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQButton *t_button = ButtonOf(target);
    const ButtonIcon *t_icon = static_cast<const ButtonIcon *>(native);
    uint32_t t_id = t_icon->id;
    if (t_icon->kind == 1)
    {
        TQObject *t_image = t_button->findImageByName(t_icon->name);
        t_id = t_image != nullptr ? t_image->getId() : 0;
    }
    if (t_button->hasIconRecord() && t_button->getIconId(kSlot) == t_id)
    {
        t_button->redrawIfOpenControl();
        return;
    }
    t_button->setIconId(kSlot, t_id);
}

// ---- hilite ----

void GetHilite(TQExecContext &, const TQPropertyTarget &target, void *r_native)
{
    TQButton *t_button = ButtonOf(target);
    int32_t t_value;
    // Mixed lives in the state word only, for the current card.
    if (target.part_id == 0 && (t_button->getState() & kTQButtonStateMixed) != 0)
        t_value = kTQHiliteMixed;
    else
        t_value = t_button->getCardHilite(target.part_id);
    *static_cast<int32_t *>(r_native) = t_value;
}

void SetHilite(TQExecContext &, const TQPropertyTarget &target, const void *native)
{
    TQButton *t_button = ButtonOf(target);
    int32_t t_value = *static_cast<const int32_t *>(native);
    if (!t_button->setCardHilite(target.part_id, uint8_t(t_value)))
        return;
    if ((t_button->getState() & kTQButtonStateHilited) != 0)
    {
        TQObject *t_owner = t_button->getOwner();
        TQObject *t_card = t_button->getStackCurrentCard();
        if ((t_button->getFlags() & kTQButtonKindMask) == kTQButtonKindRadio && t_owner != nullptr &&
            t_owner->getType() == kTQObjectTypeGroup && t_card != nullptr && t_card->getType() == kTQObjectTypeCard)
            static_cast<TQGroup *>(t_owner)->applyRadioBehavior(static_cast<TQCard *>(t_card), t_button);
        t_button->unhiliteFamily();
    }
    t_button->redrawIfOpenControl();
}

// ---- rows ----

constexpr TQPropertyInfo Row(uint32_t id, uint32_t code, const void *type_info, TQPropertyGetPlain get,
                             TQPropertySetPlain set, uint8_t has_effective = 0, uint8_t effective = 0)
{
    TQPropertyInfo t_info{};
    t_info.property_id = id;
    t_info.type = code;
    t_info.type_info = type_info;
    if (code == kTQPropertyTypeEnum || code == kTQPropertyTypeCustom)
        t_info.getter.local = get;
    else
        t_info.getter.plain = get;
    t_info.setter.plain = set;
    t_info.has_effective = has_effective;
    t_info.effective = effective;
    return t_info;
}

using tq_property_entries::Optional;

constexpr uint32_t kBool = kTQPropertyTypeBool;
constexpr uint32_t kU16 = kTQPropertyTypeUInt16;
constexpr uint32_t kText = kTQPropertyTypeString;
constexpr uint32_t kData = kTQPropertyTypeBinaryString;
constexpr uint32_t kEnum = kTQPropertyTypeEnum;
constexpr uint32_t kCustom = kTQPropertyTypeCustom;

const TQPropertyInfo kButtonEntries[] = {
    Row(kTQPropertyStyle, kEnum, &kStyleType, GetStyle, SetStyle),
    Row(kTQPropertyAutoArm, kBool, nullptr, GetFlag<kTQButtonFlagAutoArm>, SetFlag<kTQButtonFlagAutoArm, false>),
    Row(kTQPropertyAutoHilite, kBool, nullptr, GetFlag<kTQButtonFlagAutoHilite>,
        SetFlag<kTQButtonFlagAutoHilite, false>),
    Row(kTQPropertyArmBorder, kBool, nullptr, GetFlag<kTQButtonFlagArmBorder>, SetFlag<kTQButtonFlagArmBorder, true>),
    Row(kTQPropertyArmFill, kBool, nullptr, GetFlag<kTQButtonFlagArmFill>, SetFlag<kTQButtonFlagArmFill, false>),
    Row(kTQPropertyHiliteBorder, kBool, nullptr, GetFlag<kTQButtonFlagHiliteBorder>,
        SetFlag<kTQButtonFlagHiliteBorder, true>),
    Row(kTQPropertyHiliteFill, kBool, nullptr, GetFlag<kTQButtonFlagHiliteFill>,
        SetFlag<kTQButtonFlagHiliteFill, false>),
    Row(kTQPropertyShowHilite, kBool, nullptr, GetFlag<kTQButtonFlagShowHilite>,
        SetFlag<kTQButtonFlagShowHilite, false>),
    Row(kTQPropertyArmed, kBool, nullptr, GetStateBit<kTQButtonStateArmed>, SetStateBit<kTQButtonStateArmed>),
    Row(kTQPropertySharedHilite, kBool, nullptr, GetFlag<kTQButtonFlagSharedHilite>,
        SetFlag<kTQButtonFlagSharedHilite, false>),
    Row(kTQPropertyShowIcon, kBool, nullptr, GetFlag<kTQButtonFlagShowIcon>, SetFlag<kTQButtonFlagShowIcon, true>),
    Row(kTQPropertyShowName, kBool, nullptr, GetFlag<kTQButtonFlagShowName>, SetFlag<kTQButtonFlagShowName, true>),
    Row(kTQPropertyLabel, kText, nullptr, GetLabel<false>, SetLabel, 1, 0),
    Row(kTQPropertyLabel, kText, nullptr, GetLabel<true>, nullptr, 1, 1),
    Row(kTQPropertyUnicodeLabel, kData, nullptr, GetUnicodeLabel<false>, SetUnicodeLabel, 1, 0),
    Row(kTQPropertyUnicodeLabel, kData, nullptr, GetUnicodeLabel<true>, nullptr, 1, 1),
    Row(kTQPropertyLabelWidth, kU16, nullptr, GetLabelWidth, SetLabelWidth),
    Row(kTQPropertyFamily, kU16, nullptr, GetFamily, SetFamily),
    Row(kTQPropertyVisited, kBool, nullptr, GetStateBit<kTQButtonStateVisited>, SetStateBit<kTQButtonStateVisited>),
    Row(kTQPropertyMenuHistory, kU16, nullptr, GetMenuHistory, SetMenuHistory),
    Optional(kTQPropertyMenuLines, kTQPropertyTypeOptionalUInt16, GetMenuLines, SetMenuLines),
    Row(kTQPropertyMenuMouseButton, kU16, nullptr, GetMenuMouseButton, SetMenuMouseButton),
    Row(kTQPropertyMenuName, kTQPropertyTypeName, nullptr, GetMenuName, SetMenuName),
    Row(kTQPropertyAcceleratorText, kText, nullptr, GetAcceleratorText, SetAcceleratorText),
    Row(kTQPropertyUnicodeAcceleratorText, kData, nullptr, GetUnicodeAcceleratorText, nullptr),
    Row(kTQPropertyAcceleratorKey, kTQPropertyTypeOptionalString, nullptr, GetAcceleratorKey, SetAcceleratorKey),
    Row(kTQPropertyAcceleratorModifiers, kTQPropertyTypeSet, &kModifiersType, GetAcceleratorModifiers,
        SetAcceleratorModifiers),
    Row(kTQPropertyMnemonic, kU16, nullptr, GetMnemonic, SetMnemonic),
    Row(kTQPropertyFormattedWidth, kTQPropertyTypeInt32, nullptr, GetFormattedWidth, nullptr),
    Row(kTQPropertyFormattedHeight, kTQPropertyTypeInt16, nullptr, GetFormattedHeight, nullptr),
    Row(kTQPropertyDefault, kBool, nullptr, GetFlag<kTQButtonFlagDefault>, SetDefault),
    Row(kTQPropertyText, kText, nullptr, GetText, SetText),
    Row(kTQPropertyUnicodeText, kData, nullptr, GetUnicodeText, SetUnicodeText),
    Row(kTQPropertyIconGravity, kEnum, &kGravityType, GetIconGravity, SetIconGravity),
    Row(kTQPropertyIcon, kCustom, &kIconType, GetIcon<kTQButtonIconIcon>, SetIcon<kTQButtonIconIcon>),
    Row(kTQPropertyArmedIcon, kCustom, &kIconType, GetIcon<kTQButtonIconArmed>, SetIcon<kTQButtonIconArmed>),
    Row(kTQPropertyDisabledIcon, kCustom, &kIconType, GetIcon<kTQButtonIconDisabled>, SetIcon<kTQButtonIconDisabled>),
    Row(kTQPropertyHilitedIcon, kCustom, &kIconType, GetIcon<kTQButtonIconHilited>, SetIcon<kTQButtonIconHilited>),
    Row(kTQPropertyVisitedIcon, kCustom, &kIconType, GetIcon<kTQButtonIconVisited>, SetIcon<kTQButtonIconVisited>),
    Row(kTQPropertyHoverIcon, kCustom, &kIconType, GetIcon<kTQButtonIconHover>, SetIcon<kTQButtonIconHover>),
    Row(kTQPropertyHilite, kCustom, &kTriStateType, GetHilite, SetHilite),
    Row(kTQPropertyMenuMode, kEnum, &kMenuModeType, GetMenuMode, SetMenuMode),
};

}  // namespace

const TQPropertyTable kTQButtonPropertyTable = {&kTQButtonRangePropertyTable,
                                                uint32_t(sizeof(kButtonEntries) / sizeof(kButtonEntries[0])),
                                                kButtonEntries};

const TQPropertyTable *TQButton::getPropertyTable() const
{
    return &kTQButtonPropertyTable;
}
