/* The C interface between the engine and a printer library: the library's
   entry TQCustomPrinterCreate answers a device whose first member is its
   table of operations. Every operation answers true for success or yes.
   Shared by the engine and the libraries it loads, so plain C. */
#ifndef RUNVANE_CUSTOM_PRINTER_DEVICE_H
#define RUNVANE_CUSTOM_PRINTER_DEVICE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum
{
    kTQCustomPrinterPathEnd = 0,
    kTQCustomPrinterPathClose = 1,
    kTQCustomPrinterPathMoveTo = 2,
    kTQCustomPrinterPathLineTo = 3,
    kTQCustomPrinterPathCubicTo = 4,
    kTQCustomPrinterPathQuadraticTo = 5
};

enum
{
    kTQCustomPrinterPaintNone = 0,
    kTQCustomPrinterPaintSolid = 1,
    kTQCustomPrinterPaintPattern = 2,
    kTQCustomPrinterPaintGradient = 3
};

enum
{
    kTQCustomPrinterImageOpaque = 1,
    kTQCustomPrinterImageMasked = 2,
    kTQCustomPrinterImageAlpha = 3
};

typedef struct
{
    const char *title;
    const char *output;
    uint32_t option_count;
    const char *const *keys;
    const char *const *values;
} TQCustomPrinterJob;

typedef struct
{
    double width;
    double height;
    double scale;
} TQCustomPrinterPage;

typedef struct
{
    double xx, xy, yx, yy, x0, y0;
} TQCustomPrinterTransform;

typedef struct
{
    double left, top, right, bottom;
} TQCustomPrinterClip;

typedef struct
{
    int32_t blend_mode;
    double opacity;
    TQCustomPrinterClip region;
} TQCustomPrinterGroup;

/* Commands end with kTQCustomPrinterPathEnd; points are x, y pairs. */
typedef struct
{
    const int32_t *commands;
    const double *points;
} TQCustomPrinterPath;

/* Kinds 1 to 3: data is width x height 32-bit pixels, bytes red, green, blue,
   alpha, premultiplied. Kinds 4 to 6: compressed bytes. */
typedef struct
{
    int32_t kind;
    const void *source;
    uint32_t width;
    uint32_t height;
    const void *data;
    uint32_t data_size;
} TQCustomPrinterImage;

typedef struct
{
    double offset;
    double red, green, blue, alpha;
} TQCustomPrinterGradientStop;

typedef struct
{
    int32_t kind;
    /* Solid. */
    double red, green, blue;
    /* Pattern. */
    TQCustomPrinterImage pattern_image;
    TQCustomPrinterTransform pattern_transform;
    /* Gradient. */
    int32_t gradient_type;
    uint8_t mirror;
    uint8_t wrap;
    int32_t repeat;
    uint32_t stop_count;
    const TQCustomPrinterGradientStop *stops;
    TQCustomPrinterTransform gradient_transform;
} TQCustomPrinterPaint;

typedef struct
{
    double width;
    int32_t cap;
    int32_t join;
    uint32_t dash_count;
    double dash_offset;
    const double *dashes;
    double miter_limit;
} TQCustomPrinterStroke;

/* The face a glyph run's ids index: the font file and the face within it,
   with the emboldening and slant the platform synthesises for it. */
typedef struct
{
    const char *file;
    int32_t index;
    int32_t embolden;
    int32_t oblique;
} TQCustomPrinterFace;

/* One glyph of a run: its id in the face and its pen position, in the
   units of the run's transform, from the text origin on the baseline. */
typedef struct
{
    uint32_t id;
    double x;
    double y;
} TQCustomPrinterGlyph;

typedef struct
{
    double size;
    const TQCustomPrinterFace *face;
} TQCustomPrinterFont;

typedef struct TQCustomPrinterDevice TQCustomPrinterDevice;

typedef struct
{
    void (*destroy)(TQCustomPrinterDevice *self);
    int (*can_render_paint)(TQCustomPrinterDevice *self, int32_t kind, int32_t subtype);
    int (*can_render_image)(TQCustomPrinterDevice *self, int32_t kind);
    int (*can_render_group)(TQCustomPrinterDevice *self, int32_t blend_mode, double opacity);
    int (*has_error)(TQCustomPrinterDevice *self);
    int (*begin_job)(TQCustomPrinterDevice *self, const TQCustomPrinterJob *job);
    int (*cancel_job)(TQCustomPrinterDevice *self);
    int (*end_job)(TQCustomPrinterDevice *self);
    int (*begin_page)(TQCustomPrinterDevice *self, const TQCustomPrinterPage *page);
    int (*end_page)(TQCustomPrinterDevice *self);
    int (*begin_group)(TQCustomPrinterDevice *self, const TQCustomPrinterGroup *group);
    int (*end_group)(TQCustomPrinterDevice *self);
    int (*fill_path)(TQCustomPrinterDevice *self, const TQCustomPrinterPath *path, int32_t fill_rule,
                     const TQCustomPrinterPaint *paint, const TQCustomPrinterTransform *transform,
                     const TQCustomPrinterClip *clip);
    int (*stroke_path)(TQCustomPrinterDevice *self, const TQCustomPrinterPath *path,
                       const TQCustomPrinterStroke *stroke, const TQCustomPrinterPaint *paint,
                       const TQCustomPrinterTransform *transform, const TQCustomPrinterClip *clip);
    int (*draw_image)(TQCustomPrinterDevice *self, const TQCustomPrinterImage *image,
                      const TQCustomPrinterTransform *transform, const TQCustomPrinterClip *clip);
    /* The run's UTF-8 text comes with, per byte, the index of the first
       glyph of the byte's cluster. */
    int (*draw_glyphs)(TQCustomPrinterDevice *self, const TQCustomPrinterGlyph *glyphs, uint32_t glyph_count,
                       const char *text, uint32_t text_length, const uint32_t *clusters,
                       const TQCustomPrinterFont *font, const TQCustomPrinterPaint *paint,
                       const TQCustomPrinterTransform *transform, const TQCustomPrinterClip *clip);
    int (*anchor)(TQCustomPrinterDevice *self, double x, double y, const char *name);
    int (*link)(TQCustomPrinterDevice *self, const TQCustomPrinterClip *area, const char *target, int32_t type);
    int (*bookmark)(TQCustomPrinterDevice *self, double x, double y, const char *title, int32_t level,
                    uint8_t closed);
} TQCustomPrinterDeviceOperations;

struct TQCustomPrinterDevice
{
    const TQCustomPrinterDeviceOperations *operations;
};

typedef TQCustomPrinterDevice *(*TQCustomPrinterCreateFunction)(void);

#ifdef __cplusplus
}
#endif

#endif
