// What the X clipboard takes from other programs' answers, without a
// display: which selection notify answers a request, and the targets a
// TARGETS reply lists.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

// Included last: Xlib's macros.
#include "platform/linux/x-selection.h"

namespace
{

GdkAtom Atom(uintptr_t value)
{
    return reinterpret_cast<GdkAtom>(value);
}

GdkWindow *Window(uintptr_t value)
{
    return reinterpret_cast<GdkWindow *>(value);
}

TEST(XSelection, OnlyTheNotifyForThisSelectionTargetAndWindowAnswers)
{
    const struct
    {
        GdkEventType type;
        uintptr_t window, selection, target;
        bool answers;
    } kCases[] = {
        {GDK_SELECTION_NOTIFY, 10, 69, 300, true},
        // A late answer to another target of the same pull.
        {GDK_SELECTION_NOTIFY, 10, 69, 301, false},
        {GDK_SELECTION_NOTIFY, 10, 1, 300, false},
        {GDK_SELECTION_NOTIFY, 11, 69, 300, false},
        {GDK_SELECTION_REQUEST, 10, 69, 300, false},
    };
    for (const auto &t_case : kCases)
    {
        GdkEvent t_event;
        memset(&t_event, 0, sizeof t_event);
        t_event.selection.type = t_case.type;
        t_event.selection.window = Window(t_case.window);
        t_event.selection.selection = Atom(t_case.selection);
        t_event.selection.target = Atom(t_case.target);
        EXPECT_EQ(TQGdkIsAnswerTo(&t_event, Window(10), Atom(69), Atom(300)), t_case.answers)
            << t_case.window << " " << t_case.selection << " " << t_case.target;
    }
}

std::vector<uintptr_t> Targets(const std::vector<uint8_t> &bytes, bool atom_type, int32_t format)
{
    std::vector<uintptr_t> t_targets;
    uindex_t t_count = TQGdkParseTargets(
        bytes.data(), uindex_t(bytes.size()), atom_type, format,
        [](void *context, uintptr_t target) { static_cast<std::vector<uintptr_t> *>(context)->push_back(target); },
        &t_targets);
    EXPECT_EQ(t_count, t_targets.size());
    return t_targets;
}

TEST(XSelection, EveryListedTargetIsReadFromTheReply)
{
    // GDK's form: the atoms, then one byte it counts in the length.
    std::vector<GdkAtom> t_atoms = {Atom(69), Atom(0), Atom(31), Atom(400)};
    std::vector<uint8_t> t_reply(t_atoms.size() * sizeof(GdkAtom) + 1, 0);
    memcpy(t_reply.data(), t_atoms.data(), t_atoms.size() * sizeof(GdkAtom));
    EXPECT_EQ(Targets(t_reply, true, 32), (std::vector<uintptr_t>{69, 31, 400}));
    // The last atom cut short is not read.
    t_reply.resize(t_atoms.size() * sizeof(GdkAtom) - 1);
    EXPECT_EQ(Targets(t_reply, true, 32), (std::vector<uintptr_t>{69, 31}));
    EXPECT_TRUE(Targets(t_reply, false, 32).empty());
    EXPECT_TRUE(Targets(t_reply, true, 24).empty());
    EXPECT_EQ(Targets({7, 0, 9}, true, 8), (std::vector<uintptr_t>{7, 9}));
}

}  // namespace
