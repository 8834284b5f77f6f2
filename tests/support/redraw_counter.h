// Stands in for the open stacks while it lives: counts the layer resets
// asked of every stack, then puts back the stacks' seam it replaced.
#pragma once

#include "engine/render/redraw.h"

#include <cstdint>

class RedrawCounter
{
public:
    RedrawCounter() : m_previous(TQRedrawSetObjectSeam(&kSeam)) { s_resets = 0; }
    ~RedrawCounter() { TQRedrawSetObjectSeam(m_previous); }
    RedrawCounter(const RedrawCounter &) = delete;
    RedrawCounter &operator=(const RedrawCounter &) = delete;

    uint32_t resets() const { return s_resets; }

private:
    static bool Update() { return true; }
    static void Reset() { s_resets++; }

    static inline uint32_t s_resets = 0;
    static inline const TQRedrawObjectSeam kSeam = {Update, Reset};
    const TQRedrawObjectSeam *m_previous;
};
