/* The PDF printer library: a device over Cairo's PDF surface. It draws solid
   paths, raw images, text, plain groups, anchors, links and bookmarks; it
   refuses patterns, gradients, compressed images and blended groups, which
   the engine then sends as rasters. Job options are accepted and not used.
   Text arrives shaped: glyph runs are drawn in Cairo FreeType faces made
   from the font files the engine names, one face per file, face index and
   synthesis, kept for the device's life; the run's text and clusters go
   with the glyphs so that the document's text can be extracted. */

#include "engine/render/custom-printer-device.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
/* Only the factory at the end carries this mark. The rest of the library is static and is reached
   through the operations table that the factory puts in the device. */
#define EXPORT __declspec(dllexport)
#else
#define EXPORT __attribute__((visibility("default")))
#endif
/* Bounds two stacks: open groups may nest 32 deep, while bookmark levels stop at 30 because each
   entry also writes the slot one level below its own. */
#define MAX_LEVELS 32

/* A face made for a font file, kept while the device lives. */
typedef struct Face
{
    struct Face *next;
    /* The device's own copy, so the engine's string need not outlive the call that named it. */
    char *file;
    int32_t index;
    int32_t embolden;
    int32_t oblique;
    /* The list owns this reference; Destroy gives it back. */
    cairo_font_face_t *face;
} Face;

/* State of one device. The base must stay the first member, since the engine holds a pointer to it
   and Self casts that pointer back to the whole struct. A non-null surface means that a job is
   open. */
typedef struct
{
    TQCustomPrinterDevice base;
    Face *faces;
    cairo_surface_t *surface;
    /* Made by the first page of a job and kept for its later pages, so a non-null context does not
       mean that a page is open. */
    cairo_t *cr;
    /* Sticky: once set, no operation clears it, and pages and drawing are refused from then on. */
    int failed;
    int page_open;
    int page_number;
    /* Outline parents by level; 0 is the root. */
    int outline[MAX_LEVELS];
    /* The opacity of each open group. */
    double group_opacity[MAX_LEVELS];
    /* Number of open groups, and so the index of the next free slot in group_opacity. */
    int group_depth;
} PdfDevice;

static PdfDevice *Self(TQCustomPrinterDevice *device)
{
    return (PdfDevice *)device;
}

/* Folds the errors of the context and the surface into the failed flag and returns 1 while there
   is none. Cairo keeps an error once it has happened, so one call after a series of drawing steps
   catches a failure in an earlier one. */
static int Check(PdfDevice *self)
{
    if (self->cr != NULL && cairo_status(self->cr) != CAIRO_STATUS_SUCCESS)
        self->failed = 1;
    if (self->surface != NULL && cairo_surface_status(self->surface) != CAIRO_STATUS_SUCCESS)
        self->failed = 1;
    return !self->failed;
}

/* The gate of each operation that needs an open page. page_open is tested besides the context
   because the context survives between pages. */
static int Drawing(PdfDevice *self)
{
    return !self->failed && self->cr != NULL && self->page_open;
}

/* Attribute text in single quotes, with ' and \ escaped; NULL when out of
   memory. */
static char *Quoted(const char *text)
{
    size_t length = strlen(text), i, j = 0;
    /* Room for the worst case, where each character needs a backslash, plus two quotes and the
       terminator. For example, it's has 4 characters and becomes 'it\'s', which is 7 and fits in
       the 11 bytes allocated. */
    char *quoted = malloc(length * 2 + 3);
    if (quoted == NULL)
        return NULL;
    quoted[j++] = '\'';
    for (i = 0; i < length; i++)
    {
        if (text[i] == '\'' || text[i] == '\\')
            quoted[j++] = '\\';
        quoted[j++] = text[i];
    }
    quoted[j++] = '\'';
    quoted[j] = '\0';
    return quoted;
}

/* Narrows the clip to the rectangle, in the coordinates current at the call. Cairo can only shrink
   a clip, so callers save the state first and restore it to get the wider clip back. A null clip
   leaves the area as it is. */
static void ClipTo(cairo_t *cr, const TQCustomPrinterClip *clip)
{
    if (clip == NULL)
        return;
    cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
    cairo_clip(cr);
}

static void Transform(cairo_t *cr, const TQCustomPrinterTransform *transform)
{
    cairo_matrix_t matrix;
    if (transform == NULL)
        return;
    cairo_matrix_init(&matrix, transform->xx, transform->yx, transform->xy, transform->yy, transform->x0,
                      transform->y0);
    /* Multiplies onto the current matrix instead of replacing it, so the scale set by BeginPage
       still applies. A point maps to x' = xx*x + xy*y + x0 and y' = yx*x + yy*y + y0. */
    cairo_transform(cr, &matrix);
}

/* Replays the commands into a new current path. Points have no count of their own: each command
   takes its share from the array, 2 doubles for a move or line, 4 for a quadratic, 6 for a cubic
   and none for a close. The array must therefore match the commands exactly. A null command list
   gives an empty path and succeeds; an unknown command returns 0. */
static int AddPath(cairo_t *cr, const TQCustomPrinterPath *path)
{
    const int32_t *command = path->commands;
    const double *p = path->points;
    cairo_new_path(cr);
    for (; command != NULL && *command != kTQCustomPrinterPathEnd; command++)
    {
        switch (*command)
        {
        case kTQCustomPrinterPathClose:
            cairo_close_path(cr);
            break;
        case kTQCustomPrinterPathMoveTo:
            cairo_move_to(cr, p[0], p[1]);
            p += 2;
            break;
        case kTQCustomPrinterPathLineTo:
            cairo_line_to(cr, p[0], p[1]);
            p += 2;
            break;
        case kTQCustomPrinterPathCubicTo:
            cairo_curve_to(cr, p[0], p[1], p[2], p[3], p[4], p[5]);
            p += 6;
            break;
        case kTQCustomPrinterPathQuadraticTo:
        {
            double x0, y0;
            /* A curve needs a starting point. If the path has none yet, the control point serves
               as the start. */
            if (!cairo_has_current_point(cr))
                cairo_move_to(cr, p[0], p[1]);
            cairo_get_current_point(cr, &x0, &y0);
            /* Cairo has only cubic curves, so the quadratic is raised to the equal cubic, whose
               controls lie two thirds of the way from each end to the single control. From (0,0)
               with control (3,3) and end (6,0), they come out as (2,2) and (4,2). */
            cairo_curve_to(cr, x0 + 2.0 / 3.0 * (p[0] - x0), y0 + 2.0 / 3.0 * (p[1] - y0),
                           p[2] + 2.0 / 3.0 * (p[0] - p[2]), p[3] + 2.0 / 3.0 * (p[1] - p[3]), p[2], p[3]);
            p += 4;
            break;
        }
        default:
            return 0;
        }
    }
    return 1;
}

/* Sets the source colour, or returns 0 for a kind that CanRenderPaint also refuses. No paint
   becomes a fully transparent source, so the caller can draw as usual, leave no mark and still
   report success. */
static int SetPaint(cairo_t *cr, const TQCustomPrinterPaint *paint)
{
    if (paint == NULL || paint->kind == kTQCustomPrinterPaintNone)
    {
        cairo_set_source_rgba(cr, 0, 0, 0, 0);
        return 1;
    }
    if (paint->kind != kTQCustomPrinterPaintSolid)
        return 0;
    cairo_set_source_rgb(cr, paint->red, paint->green, paint->blue);
    return 1;
}

/* Saves the state, clips, transforms and sets the path and paint; the caller
   draws and restores. */
static int Prepare(cairo_t *cr, const TQCustomPrinterPath *path, const TQCustomPrinterPaint *paint,
                   const TQCustomPrinterTransform *transform, const TQCustomPrinterClip *clip)
{
    /* The save comes before anything that can fail, so callers must restore even when this returns
       0. */
    cairo_save(cr);
    /* The clip is applied before the transform, so its rectangle is in page coordinates and not in
       those of the path. */
    ClipTo(cr, clip);
    Transform(cr, transform);
    return AddPath(cr, path) && SetPaint(cr, paint);
}

/* Works at any stage of a job, since each resource is tested first. The context is released before
   the surface it draws on, and the cached faces last. */
static void Destroy(TQCustomPrinterDevice *device)
{
    PdfDevice *self = Self(device);
    if (self->cr != NULL)
        cairo_destroy(self->cr);
    if (self->surface != NULL)
        cairo_surface_destroy(self->surface);
    while (self->faces != NULL)
    {
        Face *face = self->faces;
        self->faces = face->next;
        cairo_font_face_destroy(face->face);
        free(face->file);
        free(face);
    }
    free(self);
}

static int CanRenderPaint(TQCustomPrinterDevice *device, int32_t kind, int32_t subtype)
{
    (void)device;
    (void)subtype;
    return kind == kTQCustomPrinterPaintSolid || kind == kTQCustomPrinterPaintNone;
}

/* Relies on the raw image kinds being consecutive in the engine's enum. DrawImage repeats the same
   range test. */
static int CanRenderImage(TQCustomPrinterDevice *device, int32_t kind)
{
    (void)device;
    return kind >= kTQCustomPrinterImageOpaque && kind <= kTQCustomPrinterImageAlpha;
}

/* The one blend of groups PDF's transparency groups draw: source over. */
enum
{
    kBlendSourceOver = 2
};

/* Opacity puts no limit on the answer, because EndGroup applies it when the group is painted. */
static int CanRenderGroup(TQCustomPrinterDevice *device, int32_t blend_mode, double opacity)
{
    (void)device;
    (void)opacity;
    return blend_mode == kBlendSourceOver;
}

static int HasError(TQCustomPrinterDevice *device)
{
    return !Check(Self(device));
}

/* Opens the output file as a PDF surface. One job at a time: a second is refused until the first
   is ended or cancelled, and a missing or empty output path is refused as well. */
static int BeginJob(TQCustomPrinterDevice *device, const TQCustomPrinterJob *job)
{
    PdfDevice *self = Self(device);
    if (self->surface != NULL || job == NULL || job->output == NULL || job->output[0] == '\0')
        return 0;
    /* The size here is only a start; BeginPage sets the real one for each page. */
    self->surface = cairo_pdf_surface_create(job->output, 612, 792);
    if (cairo_surface_status(self->surface) != CAIRO_STATUS_SUCCESS)
    {
        /* The surface that failed stays in the field, so Destroy or CancelJob still releases it. */
        self->failed = 1;
        return 0;
    }
    if (job->title != NULL && job->title[0] != '\0')
        cairo_pdf_surface_set_metadata(self->surface, CAIRO_PDF_METADATA_TITLE, job->title);
    cairo_pdf_surface_set_metadata(self->surface, CAIRO_PDF_METADATA_CREATOR, "runvane");
    return Check(self);
}

static int CancelJob(TQCustomPrinterDevice *device)
{
    PdfDevice *self = Self(device);
    /* Nothing of a cancelled job is kept. */
    if (self->cr != NULL)
        cairo_destroy(self->cr);
    self->cr = NULL;
    if (self->surface != NULL)
    {
        cairo_surface_finish(self->surface);
        cairo_surface_destroy(self->surface);
    }
    self->surface = NULL;
    self->page_open = 0;
    return 1;
}

/* Finishes the document and tells whether it was written without error. An open page is refused,
   so each BeginPage needs its EndPage first. */
static int EndJob(TQCustomPrinterDevice *device)
{
    PdfDevice *self = Self(device);
    int ok;
    if (self->surface == NULL || self->page_open)
        return 0;
    if (self->cr != NULL)
        cairo_destroy(self->cr);
    /* Cleared so that the next BeginPage makes a context for the new surface instead of drawing
       through one bound to the old. */
    self->cr = NULL;
    /* Finishing writes out what is left of the document, so the status is read after it, and
       before the surface is destroyed. */
    cairo_surface_finish(self->surface);
    ok = Check(self);
    cairo_surface_destroy(self->surface);
    self->surface = NULL;
    return ok;
}

static int BeginPage(TQCustomPrinterDevice *device, const TQCustomPrinterPage *page)
{
    PdfDevice *self = Self(device);
    if (self->failed || self->surface == NULL || self->page_open || page == NULL || page->width <= 0 ||
        page->height <= 0)
        return 0;
    /* Cairo wants the page size before anything is drawn on the page. */
    cairo_pdf_surface_set_size(self->surface, page->width, page->height);
    if (self->cr == NULL)
        self->cr = cairo_create(self->surface);
    /* Holds the state without this page's scale. EndPage restores it, so scales do not pile up
       from page to page. */
    cairo_save(self->cr);
    if (page->scale > 0)
        cairo_scale(self->cr, page->scale, page->scale);
    self->page_open = 1;
    /* Counts from 1, as the page attribute of Cairo's outline entries does; Bookmark uses it. */
    self->page_number += 1;
    return Check(self);
}

/* Restores the state BeginPage saved, then emits the page. The context stays for the next one. */
static int EndPage(TQCustomPrinterDevice *device)
{
    PdfDevice *self = Self(device);
    if (!Drawing(self))
        return 0;
    cairo_restore(self->cr);
    cairo_show_page(self->cr);
    self->page_open = 0;
    return Check(self);
}

/* Redirects drawing to an offscreen group until EndGroup. A group refused by these tests has
   pushed nothing and must not be ended. */
static int BeginGroup(TQCustomPrinterDevice *device, const TQCustomPrinterGroup *group)
{
    PdfDevice *self = Self(device);
    if (!Drawing(self) || group == NULL || group->blend_mode != kBlendSourceOver || self->group_depth >= MAX_LEVELS)
        return 0;
    self->group_opacity[self->group_depth++] = group->opacity;
    cairo_save(self->cr);
    ClipTo(self->cr, &group->region);
    cairo_push_group(self->cr);
    return Check(self);
}

static int EndGroup(TQCustomPrinterDevice *device)
{
    PdfDevice *self = Self(device);
    cairo_pattern_t *content;
    if (!Drawing(self) || self->group_depth == 0)
        return 0;
    /* Popping comes first because it also brings back the state from before the push, which would
       undo a source set earlier. */
    content = cairo_pop_group(self->cr);
    cairo_set_source(self->cr, content);
    /* The group is blended as a whole: at opacity 0.5, two overlapping shapes inside it do not
       show through each other, as they would if each were drawn at 0.5. */
    cairo_paint_with_alpha(self->cr, self->group_opacity[--self->group_depth]);
    cairo_pattern_destroy(content);
    cairo_restore(self->cr);
    return Check(self);
}

static int FillPath(TQCustomPrinterDevice *device, const TQCustomPrinterPath *path, int32_t fill_rule,
                    const TQCustomPrinterPaint *paint, const TQCustomPrinterTransform *transform,
                    const TQCustomPrinterClip *clip)
{
    PdfDevice *self = Self(device);
    int ok;
    if (!Drawing(self) || path == NULL)
        return 0;
    ok = Prepare(self->cr, path, paint, transform, clip);
    if (ok)
    {
        /* Rule 1 is even-odd; any other value means winding. */
        cairo_set_fill_rule(self->cr, fill_rule == 1 ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        cairo_fill(self->cr);
    }
    cairo_restore(self->cr);
    return ok && Check(self);
}

static int StrokePath(TQCustomPrinterDevice *device, const TQCustomPrinterPath *path,
                      const TQCustomPrinterStroke *stroke, const TQCustomPrinterPaint *paint,
                      const TQCustomPrinterTransform *transform, const TQCustomPrinterClip *clip)
{
    /* Both tables are indexed by the engine's numbers, so their order matters. A value outside 0
       to 2 falls back to a butt cap or a miter join. */
    static const cairo_line_cap_t caps[] = {CAIRO_LINE_CAP_BUTT, CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE};
    static const cairo_line_join_t joins[] = {CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_MITER};
    PdfDevice *self = Self(device);
    int ok;
    if (!Drawing(self) || path == NULL || stroke == NULL)
        return 0;
    ok = Prepare(self->cr, path, paint, transform, clip);
    if (ok)
    {
        /* The width is measured under the transform still in force when stroking, so a width of 2
           under a scale of 3 draws 6 units wide. */
        cairo_set_line_width(self->cr, stroke->width);
        cairo_set_line_cap(self->cr, caps[stroke->cap >= 0 && stroke->cap <= 2 ? stroke->cap : 0]);
        cairo_set_line_join(self->cr, joins[stroke->join >= 0 && stroke->join <= 2 ? stroke->join : 2]);
        cairo_set_miter_limit(self->cr, stroke->miter_limit);
        /* Without dashes the line stays solid: a pattern set by an earlier stroke went away with
           that stroke's restore. */
        if (stroke->dash_count > 0 && stroke->dashes != NULL)
            cairo_set_dash(self->cr, stroke->dashes, (int)stroke->dash_count, stroke->dash_offset);
        cairo_stroke(self->cr);
    }
    cairo_restore(self->cr);
    return ok && Check(self);
}

/* Copies the pixels into a Cairo image and paints it at one unit per pixel from the origin; the
   transform gives it its size and place on the page. */
static int DrawImage(TQCustomPrinterDevice *device, const TQCustomPrinterImage *image,
                     const TQCustomPrinterTransform *transform, const TQCustomPrinterClip *clip)
{
    PdfDevice *self = Self(device);
    cairo_surface_t *pixels;
    unsigned char *data;
    int stride;
    uint32_t x, y;
    if (!Drawing(self) || image == NULL || image->kind < kTQCustomPrinterImageOpaque ||
        image->kind > kTQCustomPrinterImageAlpha || image->data == NULL || image->width == 0 || image->height == 0)
        return 0;
    pixels = cairo_image_surface_create(image->kind == kTQCustomPrinterImageOpaque ? CAIRO_FORMAT_RGB24
                                                                                 : CAIRO_FORMAT_ARGB32,
                                        (int)image->width, (int)image->height);
    if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS)
    {
        cairo_surface_destroy(pixels);
        return 0;
    }
    /* Cairo requires a flush before its pixels are touched directly and a dirty mark afterwards. */
    cairo_surface_flush(pixels);
    data = cairo_image_surface_get_data(pixels);
    stride = cairo_image_surface_get_stride(pixels);
    for (y = 0; y < image->height; y++)
    {
        /* Source rows are packed at 4 bytes per pixel, while Cairo's rows follow its own stride. */
        const unsigned char *in = (const unsigned char *)image->data + (size_t)y * image->width * 4;
        uint32_t *out = (uint32_t *)(data + (size_t)y * stride);
        for (x = 0; x < image->width; x++, in += 4)
            out[x] = ((uint32_t)in[3] << 24) | ((uint32_t)in[0] << 16) | ((uint32_t)in[1] << 8) | in[2];
    }
    cairo_surface_mark_dirty(pixels);
    cairo_save(self->cr);
    ClipTo(self->cr, clip);
    Transform(self->cr, transform);
    cairo_set_source_surface(self->cr, pixels, 0, 0);
    cairo_rectangle(self->cr, 0, 0, image->width, image->height);
    cairo_fill(self->cr);
    cairo_restore(self->cr);
    cairo_surface_destroy(pixels);
    return Check(self);
}

/* The face for the record, made on first use; NULL when it cannot be made. */
static cairo_font_face_t *FaceFor(PdfDevice *self, const TQCustomPrinterFace *record)
{
    Face *face;
    FcPattern *pattern;
    cairo_font_face_t *made;
    if (record == NULL || record->file == NULL || record->file[0] == '\0')
        return NULL;
    for (face = self->faces; face != NULL; face = face->next)
        if (face->index == record->index && face->embolden == record->embolden && face->oblique == record->oblique &&
            strcmp(face->file, record->file) == 0)
            return face->face;
    pattern = FcPatternCreate();
    if (pattern == NULL)
        return NULL;
    /* Naming the file and face index makes Cairo open exactly that font instead of matching one by
       family. */
    if (!FcPatternAddString(pattern, FC_FILE, (const FcChar8 *)record->file) ||
        !FcPatternAddInteger(pattern, FC_INDEX, record->index))
    {
        FcPatternDestroy(pattern);
        return NULL;
    }
    made = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    if (cairo_font_face_status(made) != CAIRO_STATUS_SUCCESS)
    {
        cairo_font_face_destroy(made);
        return NULL;
    }
    cairo_ft_font_face_set_synthesize(made, (record->embolden ? CAIRO_FT_SYNTHESIZE_BOLD : 0U) |
                                                (record->oblique ? CAIRO_FT_SYNTHESIZE_OBLIQUE : 0U));
    face = calloc(1, sizeof(Face));
    if (face != NULL)
        face->file = strdup(record->file);
    /* Covers both failed allocations, since freeing a null pointer does nothing. */
    if (face == NULL || face->file == NULL)
    {
        free(face);
        cairo_font_face_destroy(made);
        return NULL;
    }
    face->index = record->index;
    face->embolden = record->embolden;
    face->oblique = record->oblique;
    face->face = made;
    face->next = self->faces;
    self->faces = face;
    return made;
}

/* Cairo's clusters from the first glyph of each byte's cluster: runs of bytes
   with one value, each taking the glyphs up to the next value. Only forward
   runs that cover every glyph and valid UTF-8 qualify; the count, or -1. */
static int MakeClusters(const char *text, uint32_t length, const uint32_t *firsts, uint32_t glyph_count,
                        cairo_text_cluster_t *clusters)
{
    uint32_t i = 0;
    int count = 0;
    /* A run whose first byte does not start at glyph 0, such as a right-to-left one with firsts 2,
       1, 0, is turned away at once. */
    if (firsts == NULL || length == 0 || firsts[0] != 0)
        return -1;
    while (i < length)
    {
        uint32_t first = firsts[i], end = i, next;
        unsigned char lead = (unsigned char)text[i];
        /* Encoded surrogates are not UTF-8. */
        if (lead == 0xED && i + 1 < length && ((unsigned char)text[i + 1] & 0xE0) == 0xA0)
            return -1;
        while (end < length && firsts[end] == first)
            end++;
        /* The last cluster has no following value and takes the glyphs up to the end. With 3
           bytes, firsts 0, 0, 1 and 2 glyphs, the clusters are 2 bytes with 1 glyph, then 1 byte
           with 1 glyph. */
        next = end < length ? firsts[end] : glyph_count;
        /* Rejects values that go backwards, clusters that would have no glyph, and indexes beyond
           the glyphs. */
        if (next <= first || next > glyph_count)
            return -1;
        clusters[count].num_bytes = (int)(end - i);
        clusters[count].num_glyphs = (int)(next - first);
        count++;
        i = end;
    }
    return count;
}

static int DrawGlyphs(TQCustomPrinterDevice *device, const TQCustomPrinterGlyph *glyphs, uint32_t glyph_count,
                      const char *text, uint32_t text_length, const uint32_t *clusters, const TQCustomPrinterFont *font,
                      const TQCustomPrinterPaint *paint, const TQCustomPrinterTransform *transform,
                      const TQCustomPrinterClip *clip)
{
    PdfDevice *self = Self(device);
    cairo_font_face_t *face;
    cairo_glyph_t *drawn;
    cairo_text_cluster_t *runs;
    int run_count, ok;
    uint32_t i;
    if (!Drawing(self) || font == NULL || (glyph_count != 0 && glyphs == NULL))
        return 0;
    /* Nothing to draw counts as success, even if the font could not be made. */
    if (glyph_count == 0)
        return 1;
    face = FaceFor(self, font->face);
    if (face == NULL)
        return 0;
    drawn = malloc(sizeof(cairo_glyph_t) * glyph_count);
    /* There can be at most one cluster per byte. The extra one keeps the size above zero for empty
       text, where malloc could otherwise return null and look like a lack of memory. */
    runs = malloc(sizeof(cairo_text_cluster_t) * ((size_t)text_length + 1));
    if (drawn == NULL || runs == NULL)
    {
        free(drawn);
        free(runs);
        return 0;
    }
    for (i = 0; i < glyph_count; i++)
    {
        drawn[i].index = glyphs[i].id;
        drawn[i].x = glyphs[i].x;
        drawn[i].y = glyphs[i].y;
    }
    run_count = text != NULL ? MakeClusters(text, text_length, clusters, glyph_count, runs) : -1;
    cairo_save(self->cr);
    ClipTo(self->cr, clip);
    Transform(self->cr, transform);
    ok = SetPaint(self->cr, paint);
    if (ok)
    {
        cairo_set_font_face(self->cr, face);
        cairo_set_font_size(self->cr, font->size > 0 ? font->size : 12);
        /* Without usable clusters the glyphs are drawn the same, but the text does not go with
           them. */
        if (run_count > 0)
            cairo_show_text_glyphs(self->cr, text, (int)text_length, drawn, (int)glyph_count, runs, run_count, 0);
        else
            cairo_show_glyphs(self->cr, drawn, (int)glyph_count);
    }
    cairo_restore(self->cr);
    free(drawn);
    free(runs);
    return ok && Check(self);
}

/* Marks a named destination at a point. The tag is opened and closed with nothing drawn inside,
   since its position comes from the attributes. Link reaches it by the same name. */
static int Anchor(TQCustomPrinterDevice *device, double x, double y, const char *name)
{
    PdfDevice *self = Self(device);
    char *quoted, *attributes;
    int length;
    if (!Drawing(self) || name == NULL)
        return 0;
    quoted = Quoted(name);
    if (quoted == NULL)
        return 0;
    /* The first pass only measures, so names of different lengths get a buffer that fits. */
    length = snprintf(NULL, 0, "name=%s x=%g y=%g", quoted, x, y);
    attributes = malloc((size_t)length + 1);
    if (attributes != NULL)
    {
        snprintf(attributes, (size_t)length + 1, "name=%s x=%g y=%g", quoted, x, y);
        cairo_tag_begin(self->cr, CAIRO_TAG_DEST, attributes);
        cairo_tag_end(self->cr, CAIRO_TAG_DEST);
    }
    free(attributes);
    free(quoted);
    return attributes != NULL && Check(self);
}

static int Link(TQCustomPrinterDevice *device, const TQCustomPrinterClip *area, const char *target, int32_t type)
{
    PdfDevice *self = Self(device);
    char *quoted, *attributes;
    /* Type 1 points to an Anchor of this document; any other type is taken as a URI. */
    const char *key = type == 1 ? "dest" : "uri";
    int length;
    if (!Drawing(self) || area == NULL || target == NULL)
        return 0;
    quoted = Quoted(target);
    if (quoted == NULL)
        return 0;
    /* Cairo's rect takes a width and height, not the far corner: left 10, top 20, right 110,
       bottom 50 gives [10 20 100 30]. */
    length = snprintf(NULL, 0, "rect=[%g %g %g %g] %s=%s", area->left, area->top, area->right - area->left,
                      area->bottom - area->top, key, quoted);
    attributes = malloc((size_t)length + 1);
    if (attributes != NULL)
    {
        snprintf(attributes, (size_t)length + 1, "rect=[%g %g %g %g] %s=%s", area->left, area->top,
                 area->right - area->left, area->bottom - area->top, key, quoted);
        cairo_tag_begin(self->cr, CAIRO_TAG_LINK, attributes);
        cairo_tag_end(self->cr, CAIRO_TAG_LINK);
    }
    free(attributes);
    free(quoted);
    return attributes != NULL && Check(self);
}

/* Adds an outline entry for a point on the open page. The title goes to Cairo as its own argument,
   so it needs no quoting. */
static int Bookmark(TQCustomPrinterDevice *device, double x, double y, const char *title, int32_t level,
                    uint8_t closed)
{
    PdfDevice *self = Self(device);
    char attributes[96];
    int parent, id;
    if (!Drawing(self) || title == NULL)
        return 0;
    if (level < 0)
        level = 0;
    /* Keeps level + 1 inside the array: a level of 40 becomes 30, and its children use slot 31. */
    if (level >= MAX_LEVELS - 1)
        level = MAX_LEVELS - 2;
    /* The slot holds the latest entry above this level. After A at level 0 and B at level 1, a C
       at level 1 still finds A, because B wrote only slots 2 and up. Slot 0 is not written here,
       so level 0 hangs from the root. */
    parent = self->outline[level];
    snprintf(attributes, sizeof attributes, "page=%d pos=[%g %g]", self->page_number, x, y);
    id = cairo_pdf_surface_add_outline(self->surface, parent, title, attributes,
                                       closed ? 0 : CAIRO_PDF_OUTLINE_FLAG_OPEN);
    /* Deeper levels hang under this entry until another takes its level. */
    for (int i = level + 1; i < MAX_LEVELS; i++)
        self->outline[i] = id;
    return Check(self);
}

/* Filled by position, so the order must follow the members of the engine's operations struct
   exactly. */
static const TQCustomPrinterDeviceOperations kOperations = {
    Destroy,   CanRenderPaint, CanRenderImage, CanRenderGroup, HasError,   BeginJob,  CancelJob,
    EndJob,    BeginPage,      EndPage,        BeginGroup,     EndGroup,   FillPath,  StrokePath,
    DrawImage, DrawGlyphs,     Anchor,         Link,           Bookmark,
};

/* Returns a device with no job, or null without memory. The caller owns it and releases it through
   the Destroy operation. The zeroed allocation is what makes the other fields start as no surface,
   no page and no failure. */
EXPORT TQCustomPrinterDevice *TQCustomPrinterCreate(void)
{
    PdfDevice *self = calloc(1, sizeof(PdfDevice));
    if (self == NULL)
        return NULL;
    self->base.operations = &kOperations;
    /* Each level starts at the root, so a first bookmark at level 3 still has a valid parent. */
    for (int i = 0; i < MAX_LEVELS; i++)
        self->outline[i] = CAIRO_PDF_OUTLINE_ROOT;
    return &self->base;
}
