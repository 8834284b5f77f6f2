// The list of built-in module descriptors.

#include "script-vm/builtin-module.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Puts static descriptors on the built-in module list through TQScriptRegisterBuiltinModule and
// reads the list back from TQScriptGetBuiltinModules along the link fields. Head takes a bounded
// prefix to check the order, and Occurrences counts one address over the whole list. The list is
// shared by the tests of the process and nothing here takes a descriptor out again. The tests
// therefore judge only the entries they add themselves, not the total length.
bool InitializeNothing()
{
    return true;
}

void FinalizeNothing()
{
}

TQScriptBuiltinModuleDescriptor MakeDescriptor()
{
    return {nullptr, nullptr, nullptr, 0, InitializeNothing, FinalizeNothing, nullptr, 0};
}

// The first count entries from the head.
std::vector<TQScriptBuiltinModuleDescriptor *> Head(size_t count)
{
    std::vector<TQScriptBuiltinModuleDescriptor *> t_entries;
    for (TQScriptBuiltinModuleDescriptor *t_entry = TQScriptGetBuiltinModules();
         t_entry != nullptr && t_entries.size() < count; t_entry = t_entry->link)
        t_entries.push_back(t_entry);
    return t_entries;
}

// Matches by address, because descriptors from MakeDescriptor all have the same contents.
size_t Occurrences(const TQScriptBuiltinModuleDescriptor *descriptor)
{
    size_t t_count = 0;
    // A cycle would never end: give up long after any real list.
    size_t t_steps = 0;
    for (TQScriptBuiltinModuleDescriptor *t_entry = TQScriptGetBuiltinModules(); t_entry != nullptr && t_steps < 1000;
         t_entry = t_entry->link, t_steps++)
        t_count += t_entry == descriptor ? 1 : 0;
    EXPECT_LT(t_steps, 1000u) << "the list has a cycle";
    return t_count;
}

TEST(BuiltinModuleTest, ListHoldsTheNewestFirst)
{
    // The list links the descriptors themselves and still holds them after the test returns, so
    // they must be static; a local one would leave a dangling link.
    static TQScriptBuiltinModuleDescriptor s_first = MakeDescriptor();
    static TQScriptBuiltinModuleDescriptor s_second = MakeDescriptor();
    static TQScriptBuiltinModuleDescriptor s_third = MakeDescriptor();
    TQScriptRegisterBuiltinModule(&s_first);
    TQScriptRegisterBuiltinModule(&s_second);
    TQScriptRegisterBuiltinModule(&s_third);
    std::vector<TQScriptBuiltinModuleDescriptor *> t_expected = {&s_third, &s_second, &s_first};
    EXPECT_EQ(Head(3), t_expected);
}

TEST(BuiltinModuleTest, RegisteringTwiceKeepsOneEntry)
{
    static TQScriptBuiltinModuleDescriptor s_oldest = MakeDescriptor();
    static TQScriptBuiltinModuleDescriptor s_middle = MakeDescriptor();
    static TQScriptBuiltinModuleDescriptor s_newest = MakeDescriptor();
    TQScriptRegisterBuiltinModule(&s_oldest);
    TQScriptRegisterBuiltinModule(&s_middle);
    TQScriptRegisterBuiltinModule(&s_newest);
    // Each position: the head, one inside, and the oldest, whose link is null
    // when nothing was registered before it.
    TQScriptRegisterBuiltinModule(&s_newest);
    TQScriptRegisterBuiltinModule(&s_middle);
    TQScriptRegisterBuiltinModule(&s_oldest);
    std::vector<TQScriptBuiltinModuleDescriptor *> t_expected = {&s_newest, &s_middle, &s_oldest};
    EXPECT_EQ(Head(3), t_expected);
    // Three right entries at the head do not rule out a second copy further down, so the whole
    // list is counted for each descriptor.
    for (const TQScriptBuiltinModuleDescriptor *t_descriptor : t_expected)
        EXPECT_EQ(Occurrences(t_descriptor), 1u);
}

}  // namespace
