// A recording context that keeps the texts, lines and inks a field draws,
// with where they went.
#pragma once

#include "tests/engine/objects/recording-context.h"

#include <algorithm>
#include <string>
#include <vector>

// Turns what a field draws into numbers and strings a test can compare. Recorder keeps text
// origins, lines and inks in vectors of its own, and passes lines and rectangles as strings to add
// as well, so that indexOf can look them up in the log. Nothing here empties the vectors, so
// drawings to be compared need a recorder each.
inline std::string Rect(const TQRectangle &rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
           std::to_string(rect.height);
}

// Every text and line drawn, with where it went.
class Recorder : public RecordingContext
{
public:
    struct Text
    {
        float x;
        int16_t y;
    };
    std::vector<Text> texts;
    std::vector<std::string> lines;
    std::vector<uint8_t> inks;

    // Spans -1000 to 3000 on both axes, so a field near the origin lies wholly inside the clip.
    TQRectangle getClip() override { return TQRectangleMake(-1000, -1000, 4000, 4000); }
    void drawTextSubstring(float x, int16_t y, TQStringRef, uint32_t, uint32_t, TQFont *, bool, bool, bool) override
    {
        texts.push_back(Text{x, y});
    }
    void drawLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2) override
    {
        lines.push_back(std::to_string(x1) + "," + std::to_string(y1) + " " + std::to_string(x2) + "," +
                        std::to_string(y2));
        add("drawLine " + lines.back());
    }
    void setInk(uint8_t ink) override { inks.push_back(ink); }
    void fillRect(const TQRectangle &rect, bool) override { add("fillRect " + Rect(rect)); }
    void drawRect(const TQRectangle &rect, bool) override { add("drawRect " + Rect(rect)); }
    // The first match counts; an absent entry gives log.size(), so rule that out before comparing
    // two positions for order.
    size_t indexOf(const std::string &entry) const
    {
        return size_t(std::find(log.begin(), log.end(), entry) - log.begin());
    }
    std::vector<int16_t> baselines() const
    {
        std::vector<int16_t> t_ys;
        for (const Text &t_text : texts)
            t_ys.push_back(t_text.y);
        return t_ys;
    }
};
