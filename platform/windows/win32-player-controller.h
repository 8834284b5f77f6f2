// The player's two pop-ups: a small stack of one card made on first use and
// kept, opened as a pop-up window over the controller bar. "Player Volume"
// sets the loudness with a vertical bar, "Player Rate" the play rate with a
// horizontal one.
#pragma once

#include "engine/objects/stack/stack.h"

class TQWin32Player;

class TQPlayerPopup : public TQStack
{
public:
    TQPlayerPopup(const char *name, bool volume);

    void close() override;
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool mouseMove(int16_t x, int16_t y) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    bool composesCardLayers() const override { return false; }
    void render(TQDrawContext *context, const TQRectangle &dirty) override;

    // Opens at the rectangle (screen coordinates) for the player.
    bool openFor(TQWin32Player *player, const TQRectangle &screen_rect);
    TQWin32Player *getPlayer();
    int32_t getDragCode() const { return m_drag; }

private:
    void pressAt(int32_t x, int32_t y);

    bool m_volume;
    TQObjectHandle *m_player = nullptr;
    // -1 just opened, 0 idle, 4 or 7 while the thumb is dragged.
    int32_t m_drag = 0;
};

class TQPlayerVolumePopup : public TQPlayerPopup
{
public:
    TQPlayerVolumePopup() : TQPlayerPopup("Player Volume", true) {}
};

class TQPlayerRatePopup : public TQPlayerPopup
{
public:
    TQPlayerRatePopup() : TQPlayerPopup("Player Rate", false) {}
};

// Closes the pop-ups open for the player.
void TQWin32PlayerClosePopups(TQWin32Player *player);
