// Which layer a control draws into: the layer-mode table of its requested
// mode, ink and class.

#include "tests/engine/objects/stack_fixture.h"

#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"

namespace
{

using stacktest::StackFixture;

// Stands in for a control that is not a group: it reports the button type, and the rows with group
// false run on it.
class Plain : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

TEST_F(StackFixture, LayerModeTable)
{
    const struct
    {
        const char *name;
        bool group;
        uint8_t mode;
        uint8_t ink;
        // Set on the control before its layer is computed; 0 sets none. With 0x20 a scrolling
        // group falls back from scrolling to dynamic.
        uint32_t flags;
        uint8_t effective;
        // True in the rows that end dynamic or scrolling, false in those that end static or
        // container.
        bool sprite;
    } t_cases[] = {
        {"static srcCopy", false, kTQLayerModeStatic, 3, 0, kTQLayerModeStatic, false},
        {"static blendSrcOver", false, kTQLayerModeStatic, 29, 0, kTQLayerModeStatic, false},
        {"static with another ink", false, kTQLayerModeStatic, 20, 0, kTQLayerModeDynamic, true},
        {"dynamic", false, kTQLayerModeDynamic, 3, 0, kTQLayerModeDynamic, true},
        {"scrolling button", false, kTQLayerModeScrolling, 3, 0, kTQLayerModeDynamic, true},
        {"scrolling plain group", true, kTQLayerModeScrolling, 3, 0, kTQLayerModeScrolling, true},
        {"scrolling group with a border", true, kTQLayerModeScrolling, 3, 0x20, kTQLayerModeDynamic, true},
        {"container group", true, kTQLayerModeContainer, 3, 0, kTQLayerModeContainer, false},
        {"container opaque group", true, kTQLayerModeContainer, 3, kTQObjectFlagOpaque, kTQLayerModeStatic, false},
        {"container button", false, kTQLayerModeContainer, 3, 0, kTQLayerModeStatic, false},
    };
    for (const auto &t_case : t_cases)
    {
        // The cast gives both arms of the conditional one type, since TQGroup and Plain pointers
        // do not convert to each other.
        TQControl *t_control = t_case.group ? static_cast<TQControl *>(new TQGroup) : new Plain;
        t_control->setFlag(true, t_case.flags);
        t_control->setLayerMode(t_case.mode);
        t_control->setInk(t_case.ink);
        // Clears stored attributes so the next call works from the flags, mode and ink just set.
        t_control->layerResetAttributes();
        EXPECT_EQ(t_control->layerComputeAttributes(false), t_case.effective) << t_case.name;
        // Asked without storing, nothing is kept.
        EXPECT_EQ(t_control->getEffectiveLayerMode(), kTQLayerModeStatic) << t_case.name;
        EXPECT_EQ(t_control->layerComputeAttributes(true), t_case.effective) << t_case.name;
        EXPECT_EQ(t_control->getEffectiveLayerMode(), t_case.effective) << t_case.name;
        EXPECT_EQ((t_control->getLayerFlags() & kTQControlLayerSprite) != 0, t_case.sprite) << t_case.name;
        // The requested mode is kept apart from the effective one: the scrolling button still
        // answers scrolling though it draws as dynamic.
        EXPECT_EQ(t_control->getLayerMode(), t_case.mode) << t_case.name;
        // Stored attributes stand until they are reset.
        t_control->setInk(t_case.ink == 3 ? 20 : 3);
        // The first row goes from ink 3 to 20, which gives dynamic in the third row, yet static
        // must still come back.
        EXPECT_EQ(t_control->layerComputeAttributes(true), t_case.effective) << t_case.name;
        // EXPECT checks carry on after a failure, so this delete is reached for every row.
        delete t_control;
    }
}

TEST_F(StackFixture, OpaqueGroupsWithoutBordersAreOpaqueLayers)
{
    TQGroup t_group;
    t_group.setFlag(true, kTQObjectFlagOpaque);
    (void)t_group.layerComputeAttributes(true, true);
    EXPECT_NE(t_group.getLayerFlags() & kTQControlLayerOpaque, 0);
    // Opaque without a back colour of its own: something may show through.
    EXPECT_EQ(t_group.getLayerFlags() & kTQControlLayerUnobstructed, 0);
    // The opaque flag stays on, so the label flag alone must cost the group its opaque layer. The
    // second true makes the call compute afresh without a reset.
    t_group.setFlag(true, 0x40000);  // a label
    (void)t_group.layerComputeAttributes(true, true);
    EXPECT_EQ(t_group.getLayerFlags() & kTQControlLayerOpaque, 0);
}

}  // namespace
