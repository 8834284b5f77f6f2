// A card of the fixture's stack worked by the edit tools: the pointer moved,
// pressed and released over the card as its window would, with the grid off
// unless a test turns it on; the tool, selection and undo list are reset
// after each test.
#pragma once

#include "tests/engine/objects/card-fixture.h"

#include "engine/objects/button/button.h"
#include "engine/objects/control/selection-list.h"
#include "engine/objects/messages/undo-list.h"
#include "engine/objects/object/interface-values.h"
#include "engine/runtime/event-queue.h"

class EditToolFixture : public CardFixture
{
protected:
    void SetUp() override
    {
        CardFixture::SetUp();
        saved_grid = g_grid;
        saved_gridsize = g_gridsize;
        g_grid = false;
        card = NewCard(stack, "card");
    }
    void TearDown() override
    {
        g_tool = kTQToolBrowse;
        g_grid = saved_grid;
        g_gridsize = saved_gridsize;
        g_button_mask = 0;
        g_modifier_state = 0;
        g_undo_list.clear();
        g_selection_list.clear(false);
        CardFixture::TearDown();
    }
    TQButton *NewButton(const char *tag, TQRectangle rect)
    {
        TQButton *t_button = Place(new TQButton, card, tag);
        t_button->setName(TQNAME(tag));
        t_button->setRect(rect);
        t_button->setFlag(true, kTQObjectFlagVisible);
        return t_button;
    }
    void MoveTo(int16_t x, int16_t y)
    {
        g_mouse_x = x;
        g_mouse_y = y;
        (void)card->mouseMove(x, y);
    }
    void Press()
    {
        g_button_mask = 1;
        (void)card->mouseDown(1);
    }
    void Release()
    {
        g_button_mask = 0;
        (void)card->mouseUp(1, false);
    }
    static bool Selected(TQControl *control) { return (control->getState() & kTQObjectStateSelected) != 0; }

    bool saved_grid = false;
    uint16_t saved_gridsize = 4;
    TQCard *card = nullptr;
};
