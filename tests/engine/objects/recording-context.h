// A drawing context that logs the calls objects make, for tests of draw
// sequences without a display.
#pragma once

#include "engine/render/draw-context.h"

#include <string>
#include <vector>

// Names every drawing call, with the arguments that tell the sequence apart.
class RecordingContext : public TQDrawContext
{
public:
    // Entries stand in call order, and tests compare or count them by their exact text, so
    // changing the spelling of an entry changes what those tests find.
    std::vector<std::string> log;
    void add(const std::string &entry) { log.push_back(entry); }
    std::string joined() const
    {
        std::string t_all;
        // The separator depends on the text gathered so far, so the first entry gets no leading
        // space and an empty log gives an empty string. Two entries "beginLayer" and "endLayer"
        // give "beginLayer endLayer".
        for (const std::string &t_entry : log)
            t_all += (t_all.empty() ? "" : " ") + t_entry;
        return t_all;
    }

    void beginLayer(bool force) override { add(force ? "beginLayer(isolated)" : "beginLayer"); }
    // Answers true but logs nothing, so a layer begun this way shows up only through its endLayer
    // entry.
    bool beginLayerWithEffects(const TQBitmapEffects &, const TQRectangle &) override { return true; }
    void endLayer() override { add("endLayer"); }
    TQDrawContextType getType() override { return kTQDrawContextTypeGraphics; }
    bool setOpaqueBackdrop(bool) override { return false; }
    void setPrintMode() override {}
    // State calls such as save, restore, clipping, ink and colours leave no entry, so an expected
    // sequence lists only what is drawn and how lines are set up.
    void save() override {}
    void restore() override {}
    void clipToRect(const TQRectangle &) override {}
    void setClip(const TQRectangle &) override {}
    // The clip is not remembered: this gives a value-initialized rectangle whatever setClip was
    // given.
    TQRectangle getClip() override { return TQRectangle{}; }
    void clearClip() override {}
    void setOrigin(int16_t, int16_t) override {}
    void clearOrigin() override {}
    void setQuality(int32_t) override {}
    void setInk(uint8_t) override {}
    // A fixed answer, not the value last passed to setInk; getOpacity works the same way.
    uint8_t getInk() override { return 3; }
    void setOpacity(uint8_t) override {}
    uint8_t getOpacity() override { return 255; }
    void setForeground(const TQColor &) override {}
    void setBackground(const TQColor &) override {}
    // Only the count is logged, and the dash array is never read. A count of 0 gives "dashes0".
    void setDashes(uint16_t, const uint8_t *, uint16_t count) override { add("dashes" + std::to_string(count)); }
    void setFillStyle(int16_t, TQPattern *, int16_t, int16_t) override {}
    void getFillStyle(int16_t &r_style, TQPattern *&r_pattern, int16_t &r_x, int16_t &r_y) override
    {
        r_style = 0;
        r_pattern = nullptr;
        r_x = r_y = 0;
    }
    // Width 1 with zeros for the rest is logged as "line(1,0,0,0)".
    void setLineAttributes(uint16_t width, int16_t style, int16_t cap, int16_t join) override
    {
        add("line(" + std::to_string(width) + "," + std::to_string(style) + "," + std::to_string(cap) + "," +
            std::to_string(join) + ")");
    }
    // Gives zeros and not the attributes last set, so code that reads the attributes and later
    // puts them back logs "line(0,0,0,0)".
    void getLineAttributes(uint16_t &r_width, int16_t &r_style, int16_t &r_cap, int16_t &r_join) override
    {
        r_width = 0;
        r_style = r_cap = r_join = 0;
    }
    void setMiterLimit(double) override {}
    void getMiterLimit(double &r_limit) override { r_limit = 10; }
    // Null has its own entry, which lets a test tell setting a gradient from clearing it.
    void setGradient(const TQGradientFill *gradient) override { add(gradient != nullptr ? "gradient" : "nogradient"); }
    void drawLine(int16_t, int16_t, int16_t, int16_t) override { add("drawLine"); }
    // Four points in a closed outline give "drawLines4closed".
    void drawLines(const TQPoint *, uint16_t count, bool closed) override
    {
        add("drawLines" + std::to_string(count) + (closed ? "closed" : ""));
    }
    void drawSegments(const TQSegment *, uint16_t) override {}
    void drawText(float, int16_t, TQStringRef, TQFont *, bool, bool, bool) override { add("drawText"); }
    void drawTextSubstring(float, int16_t, TQStringRef, uint32_t, uint32_t, TQFont *, bool, bool, bool) override {}
    void drawRect(const TQRectangle &, bool inside) override { add(inside ? "drawRect(inside)" : "drawRect"); }
    // The flag is part of the entry, so a test that counts whole entries equal to "fillRect" does
    // not count "fillRect(inside)".
    void fillRect(const TQRectangle &, bool inside) override { add(inside ? "fillRect(inside)" : "fillRect"); }
    // Not logged, so rectangles filled in a batch do not add to a count of "fillRect".
    void fillRects(const TQRectangle *, uint16_t) override {}
    // The point count makes shapes countable: the scrollbar tests find arrows as "fillPolygon3".
    void fillPolygon(const TQPoint *, uint16_t count) override { add("fillPolygon" + std::to_string(count)); }
    void drawRoundRect(const TQRectangle &, uint16_t, bool) override { add("drawRoundRect"); }
    void fillRoundRect(const TQRectangle &, uint16_t, bool) override { add("fillRoundRect"); }
    void drawArc(const TQRectangle &, uint16_t, uint16_t, bool) override { add("drawArc"); }
    void drawSegment(const TQRectangle &, uint16_t, uint16_t, bool) override { add("drawSegment"); }
    void fillArc(const TQRectangle &, uint16_t, uint16_t, bool) override { add("fillArc"); }
    void drawPath(const TQFixedPath *) override {}
    void fillPath(const TQFixedPath *, bool even_odd) override { add(even_odd ? "fillPath(evenodd)" : "fillPath"); }
    void drawPicture(const uint8_t *, uint32_t, bool, const TQRectangle *, const TQRectangle *) override {}
    void reserved() override {}
    void drawImage(const TQImageDescriptor &, int16_t, int16_t, uint16_t, uint16_t, int16_t, int16_t) override {}
    void drawLink(TQStringRef, const TQRectangle &) override {}
    void applyWindowShape(TQWindowShape *, int16_t, int16_t) override {}
    void drawTheme(int32_t, TQThemeDrawInfo *) override {}
    // Refuses the lock and leaves the reference untouched, so a caller must check the result
    // before using it.
    bool lockGContext(TQGContext *&) override { return false; }
    void unlockGContext(TQGContext *) override {}
    // The identity transform: device and drawing coordinates are the same.
    TQGAffineTransform getDeviceTransform() override { return TQGAffineTransform{1, 0, 0, 1, 0, 0}; }
    uintptr_t getRasterHandle() override { return 0; }
    void setRasterHandle(uintptr_t) override {}
    int32_t getDepth() override { return 32; }
    // All four colour getters return the same member, so a test cannot tell from the colour which
    // one was asked for.
    const TQColor &getBlack() override { return m_color; }
    const TQColor &getWhite() override { return m_color; }
    const TQColor &getGray() override { return m_color; }
    const TQColor &getBackgroundGray() override { return m_color; }

private:
    // A member, since the getters return references that must stay valid as long as the context.
    TQColor m_color{};
};
