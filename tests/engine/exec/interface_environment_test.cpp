#include "engine/exec/global-property-accessors.h"
#include "engine/exec/global-settings.h"
#include "engine/exec/interface-environment.h"
#include "engine/runtime/object-handle.h"
#include "engine/runtime/globals.h"
#include "engine/script/exec-context.h"
#include "foundation/string.h"

#include "tests/engine/objects/card-fixture.h"

#include <string>

namespace
{

std::string Native(TQStringRef text)
{
    std::string t_native;
    for (uindex_t i = 0; i < TQStringGetLength(text); i++)
        t_native += char(TQStringGetCharAtIndex(text, i));
    return t_native;
}

// The menu button and the menu bar name an object while it lives, and give
// empty once it is gone or before there was one.
class MenuReferences : public CardFixture
{
protected:
    std::string MenuButton()
    {
        TQExecContext t_ctxt;
        TQStringRef t_name = nullptr;
        TQEvalMenuButton(t_ctxt, t_name);
        EXPECT_FALSE(t_ctxt.isFailed());
        std::string t_native = t_name != nullptr ? Native(t_name) : "<none>";
        if (t_name != nullptr)
            TQValueRelease(t_name);
        return t_native;
    }
    std::string MenuBar()
    {
        TQExecContext t_ctxt;
        TQStringRef t_name = nullptr;
        TQInterfaceGetMenuBar(t_ctxt, t_name);
        EXPECT_FALSE(t_ctxt.isFailed());
        std::string t_native = t_name != nullptr ? Native(t_name) : "<none>";
        if (t_name != nullptr)
            TQValueRelease(t_name);
        return t_native;
    }
};

TEST_F(MenuReferences, NameTheObjectWhileItLives)
{
    EXPECT_EQ(MenuButton(), "");
    EXPECT_EQ(MenuBar(), "");

    TQStack *t_menus = NewStack("Menus");
    g_menubutton = t_menus->getHandle()->retain();
    g_menubar = t_menus->getHandle()->retain();
    // The name property as an object gives it: kind and name.
    EXPECT_EQ(MenuButton(), "stack \"Menus\"");
    EXPECT_EQ(MenuBar(), "stack \"Menus\"");

    root->removeStack(t_menus);
    delete t_menus;
    EXPECT_EQ(MenuButton(), "");
    EXPECT_EQ(MenuBar(), "");
    g_menubutton->release();
    g_menubutton = nullptr;
    g_menubar->release();
    g_menubar = nullptr;
}

}  // namespace
