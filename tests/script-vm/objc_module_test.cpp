/*
 * Calls the initializer and finalizer of the module descriptor, then registers that descriptor
 * twice and walks the linked list of built-in modules, expecting to meet it once.
 */
#include "script-vm/objc-module.h"

#include <gtest/gtest.h>

namespace
{

TEST(ObjcModuleTest, HooksRunAndTheModuleRegistersOnce)
{
    TQScriptBuiltinModuleDescriptor *t_module = TQObjcGetBuiltinModuleDescriptor();
    ASSERT_NE(t_module->initializer, nullptr);
    EXPECT_TRUE(t_module->initializer());
    ASSERT_NE(t_module->finalizer, nullptr);
    t_module->finalizer();

    TQScriptRegisterBuiltinModule(t_module);
    // Linking the same node again could make the list point back to itself.
    TQScriptRegisterBuiltinModule(t_module);
    int t_entries = 0;
    for (TQScriptBuiltinModuleDescriptor *t_entry = TQScriptGetBuiltinModules(); t_entry != nullptr;
         t_entry = t_entry->link)
        t_entries += t_entry == t_module ? 1 : 0;
    EXPECT_EQ(t_entries, 1);
}

}  // namespace
