// The Windows playback object: one movie through a DirectShow filter graph.
// Video goes to a mixing renderer whose window lives in a child window of the
// stack's window; graph events and a 100-millisecond tick arrive at a
// message-only window of the player's own. Every time is in the graph's
// media time (100-nanosecond units), which is never changed.
#pragma once
#if defined(_WIN32)

#include "foundation/value.h"
#include "platform/windows/logic/win32-movie-player.h"

#include <windows.h>
#include <dshow.h>

class TQWin32DSPlayer : public TQPlatformMoviePlayer
{
public:
    TQWin32DSPlayer() = default;
    ~TQWin32DSPlayer() override;

    // Makes the event window; false when it cannot be made.
    [[nodiscard]] bool initialize();

    bool getNativeView(void *&r_view) override;
    bool setNativeParentView(void *parent_view) override;
    bool isPlaying() override;
    // Runs the graph only when it takes the rate.
    void start(double rate) override;
    // Pauses, so that the frame stays.
    void stop() override;
    void step(int32_t frames) override;
    // Frames are never handed out as bitmaps.
    bool lockBitmap(TQRectangle wanted_size, TQImageBitmap *&r_bitmap) override;
    void unlockBitmap(TQImageBitmap *bitmap) override;
    void setProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *value) override;
    void getProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *r_value) override;
    // No tracks.
    void countTracks(uint32_t &r_count) override;
    bool findTrackWithId(uint32_t id, uint32_t &r_index) override;
    void setTrackProperty(uint32_t index, TQPlatformMoviePlayerTrackProperty property, TQPlatformPropertyType type,
                          void *value) override;
    void getTrackProperty(uint32_t index, TQPlatformMoviePlayerTrackProperty property, TQPlatformPropertyType type,
                          void *r_value) override;

    // From the event window.
    void handleGraphEvents();
    void tick();
    // From the video window.
    void videoWindowSized(uint16_t width, uint16_t height);

private:
    enum State : int32_t
    {
        kStopped = 0,
        kPaused = 1,
        kRunning = 2,
    };

    [[nodiscard]] bool load(TQStringRef path);
    void close();
    [[nodiscard]] bool buildGraph(TQStringRef path);
    [[nodiscard]] bool installGraph(IGraphBuilder *graph);
    [[nodiscard]] bool attachVideoWindow(IGraphBuilder *graph, HWND window);
    [[nodiscard]] bool run();
    [[nodiscard]] bool pause(bool stopped);
    [[nodiscard]] bool seek(int64_t time);
    [[nodiscard]] bool applySelection();
    void setMirrored(bool mirrored);
    void setMarkers(const TQPlatformMoviePlayerMarkerList &markers);
    bool rendersVideo() const { return (m_media_kinds & kTQPlatformMoviePlayerMediaTypeVideo) != 0; }

    State m_state = kStopped;
    bool m_loaded = false;
    HWND m_video_window = nullptr;
    HWND m_event_window = nullptr;
    uint32_t m_media_kinds = 0;
    int64_t m_frame_duration = 0;
    bool m_only_play_selection = false;
    uint64_t m_start_time = 0;
    uint64_t m_finish_time = 0;
    uint64_t *m_markers = nullptr;
    uint32_t m_marker_count = 0;
    int32_t m_last_marker_index = -1;
    bool m_looping = false;
    bool m_mirrored = false;
    IGraphBuilder *m_graph = nullptr;
    IMediaEventEx *m_media_event = nullptr;
    IMediaControl *m_media_control = nullptr;
    IMediaSeeking *m_media_seeking = nullptr;
};

#endif
