// The engine state and objects both systems' native-layer tests embed a view
// into: a stack open in a window of the test's own, 300 by 200, its card, a
// group at (50, 50) 100 by 80 and in it a control at (120, 60) 60 by 40,
// which reaches 30 pixels beyond the group's right.
#pragma once

#include "engine/boot/engine-life.h"
#include "engine/objects/card/card.h"
#include "engine/objects/control/control.h"
#include "engine/objects/group/group.h"
#include "engine/objects/messages/deletion-pool.h"
#include "engine/objects/messages/dispatch.h"
#include "engine/objects/object/interface-values.h"
#include "engine/objects/stack/stack.h"
#include "engine/runtime/globals.h"
#include "engine/runtime/predefined-names.h"
#include "engine/script/error-list.h"

#include <gtest/gtest.h>

namespace native_layer_scene
{

class Plain : public TQControl
{
public:
    int32_t getType() const override { return kTQObjectTypeButton; }
    const char *getTypeName() const override { return "button"; }
};

struct Scene
{
    // The engine's names, globals and error lists, the deletion pool and a
    // root dispatch, with the browse tool.
    void startEngine()
    {
        ASSERT_TRUE(TQPredefinedNamesCreate());
        TQEngineInitializeGlobals();
        ASSERT_TRUE(TQErrorListCreate(TQExecErrors));
        ASSERT_TRUE(TQErrorListCreate(TQParseErrors));
        ASSERT_TRUE(TQDeletionPoolInitialize());
        root = TQDispatch::create();
        ASSERT_NE(root, nullptr);
        saved_dispatch = g_dispatch;
        g_dispatch = root;
        saved_tool = g_tool;
        g_tool = kTQToolBrowse;
    }

    // The objects, open in the window.
    void openObjects(TQWindowId window)
    {
        stack = new TQStack;
        stack->setOwner(root);
        root->appendStack(stack);
        card = new TQCard;
        card->setId(stack->allocateObjectId());
        card->setRect(TQRectangleMake(0, 0, 300, 200));
        stack->addCard(card);
        ASSERT_TRUE(stack->setCurrentCard(card, false, false));
        group = new TQGroup;
        group->setOwner(card);
        group->setId(stack->allocateObjectId());
        stack->appendControl(group);
        card->addObject(group);
        group->setRect(TQRectangleMake(50, 50, 100, 80));
        group->setFlag(false, kTQObjectFlagShowBorder);
        group->setFlag(true, kTQControlFlagLockLocation);
        control = new Plain;
        control->setId(stack->allocateObjectId());
        group->appendChild(control);
        control->setRect(TQRectangleMake(120, 60, 60, 40));
        stack->setWindow(window);
        stack->TQObject::open();
        card->TQObject::open();
        group->TQObject::open();
        control->TQObject::open();
    }

    // The control's layer gone, the objects closed and the stack deleted.
    void closeObjects()
    {
        if (control != nullptr)
            (void)control->setNativeLayer(nullptr);
        if (stack == nullptr)
            return;
        control->TQObject::close();
        group->TQObject::close();
        card->TQObject::close();
        stack->TQObject::close();
        stack->setWindow(0);
        root->removeStack(stack);
        delete stack;
        stack = nullptr;
        control = nullptr;
    }

    void stopEngine()
    {
        if (root != nullptr)
        {
            TQDeletionPoolDrain();
            root->destroy();
            TQDeletionPoolFinalize();
            root = nullptr;
        }
        g_dispatch = saved_dispatch;
        g_tool = saved_tool;
        TQErrorListDelete(TQParseErrors);
        TQParseErrors = nullptr;
        TQErrorListDelete(TQExecErrors);
        TQExecErrors = nullptr;
        TQEngineInitializeGlobals();
        TQPredefinedNamesRelease();
    }

    TQDispatch *root = nullptr;
    TQDispatch *saved_dispatch = nullptr;
    uint32_t saved_tool = 0;
    TQStack *stack = nullptr;
    TQCard *card = nullptr;
    TQGroup *group = nullptr;
    Plain *control = nullptr;
};

}  // namespace native_layer_scene
