// The control that holds an Encapsulated PostScript document with the page
// geometry and scale at which it is shown. It keeps the PostScript and its
// page table; on screen it draws its background, border and, while moved or
// resized, a dashed cross.
#pragma once

#include "engine/objects/control/control.h"

#include <cstdint>

constexpr uint32_t kTQEPSFlagPreview = 0x4000;
constexpr uint32_t kTQEPSFlagConstructed = 0x8000;
constexpr uint32_t kTQEPSFlagScaleIndependently = 0x10000;

// Page tables keep a 16-bit count.
constexpr uint32_t kTQEPSPageLimit = 65535;

class TQEPS;
class TQImage;
// The template that "create EPS" copies; made with the other templates.
extern TQEPS *g_template_eps;

class TQEPS : public TQControl
{
public:
    TQEPS();
    TQEPS(const TQEPS &source);
    ~TQEPS() override;

    int32_t getType() const override { return kTQObjectTypeEPS; }
    const char *getTypeName() const override { return "EPS"; }
    bool visitSelf(TQObjectVisitor *visitor) override { return visitor->onControl(this); }
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;

    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    void setRect(const TQRectangle &rect) override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;

    // Reads the whole file, takes its last path component as the name,
    // parses the structuring comments and sizes the object to the page.
    bool importFile(TQStringRef name, TQFileHandle *handle);
    // Takes the PostScript (size bytes, copied) and parses its comments.
    bool setPostScript(const uint8_t *bytes, uint32_t size);
    void preparePostScript();
    void updateScales();

    uint32_t getPostScriptSize() const { return m_size; }
    const uint8_t *getPostScript() const { return m_postscript; }
    double getXScale() const { return m_x_scale; }
    double getYScale() const { return m_y_scale; }
    int16_t getXOffset() const { return m_x_offset; }
    int16_t getYOffset() const { return m_y_offset; }
    uint16_t getXExtent() const { return m_x_extent; }
    uint16_t getYExtent() const { return m_y_extent; }
    uint16_t getCurrentPage() const { return m_current_page; }
    uint16_t getPageCount() const { return m_page_count; }
    const uint32_t *getPageOffsets() const { return m_page_offsets; }
    // The image shown in place of the PostScript, owned; null without one.
    TQImage *getPreview() const { return m_preview; }
    // Takes the image over (null removes the preview).
    void setPreview(TQImage *image);

    void setScales(double x, double y)
    {
        m_x_scale = x;
        m_y_scale = y;
    }

    // Points per screen pixel, recomputed by every construction.
    static double s_x_points_per_pixel;
    static double s_y_points_per_pixel;

private:
    void sizeToPage();
    TQRectangle innerRect() const;

    uint32_t m_size = 0;
    uint8_t *m_postscript = nullptr;
    char *m_prolog = nullptr;
    double m_x_scale = 0.5;
    double m_y_scale = 0.5;
    int16_t m_reserved = 0;
    int16_t m_x_offset = 0;
    int16_t m_y_offset = 0;
    uint16_t m_x_extent = 612;
    uint16_t m_y_extent = 792;
    uint16_t m_current_page = 1;
    uint16_t m_page_count = 0;
    uint32_t *m_page_offsets = nullptr;
    TQImage *m_preview = nullptr;
};
