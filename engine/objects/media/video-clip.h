// A movie held inside a stack: the file's bytes, with the scale and frame
// rate it is shown at. The engine does not decode it; playing it writes the
// bytes to a temporary file that a player shows.
#pragma once

#include "engine/objects/object/object-properties.h"
#include "engine/objects/object/object.h"

#include <cstdint>

class TQFileHandle;

// Set while a frame rate was given; the rate is then saved.
constexpr uint32_t kTQVideoClipFlagFrameRate = 0x4000;
// Set once a scale was set; the scale is then saved.
constexpr uint32_t kTQVideoClipFlagScale = 0x8000;
constexpr uint32_t kTQVideoClipFlagDontRefresh = 0x10000;

// The scale as the record stores it: × 65535, truncated toward zero and
// kept inside 32 bits.
int32_t TQVideoClipScaleToRecord(double scale);

class TQVideoClip : public TQObject
{
public:
    TQVideoClip() = default;
    TQVideoClip(const TQVideoClip &source);
    ~TQVideoClip() override;

    int32_t getType() const override { return kTQObjectTypeVideoClip; }
    const char *getTypeName() const override { return "videoclip"; }
    const TQPropertyTable *getPropertyTable() const override;
    uint32_t saveRecord(TQFileHandle *handle, TQObject *card, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;
    // Leaves its stack (which sends "deleteVideoclip"); the caller schedules
    // the deletion.
    bool deleteObject(bool ask = true) override;

    // Takes the whole file as the clip's data and names the clip after the
    // path's last component; false (the clip unchanged) when the file cannot
    // be read in full.
    [[nodiscard]] bool importFile(TQStringRef path, TQFileHandle *handle);
    // Writes the data to a new temporary file; false without data or when
    // the file cannot be written (nothing is left behind then), with
    // r_not_opened set when it could not even be made.
    [[nodiscard]] bool writeTempFile(TQStringRef &r_path, bool *r_not_opened = nullptr) const;

    const uint8_t *getData() const { return m_data; }
    uint32_t getSize() const { return m_size; }
    // Takes a copy of the bytes; false (the data unchanged) out of memory.
    [[nodiscard]] bool setData(const uint8_t *bytes, uint32_t size);

    double getScale() const { return m_scale; }
    void setScale(double scale);
    // False while no frame rate was given.
    bool getFrameRate(uint16_t &r_rate) const;
    // Null clears the frame rate.
    void setFrameRate(const uint16_t *rate);

private:
    double m_scale = 1.0;
    uint16_t m_frame_rate = 0;
    uint8_t *m_data = nullptr;
    uint32_t m_size = 0;
};

extern const TQPropertyTable kTQVideoClipPropertyTable;

// The defaults new clips take; reset makes it new.
extern TQVideoClip *g_template_video_clip;
