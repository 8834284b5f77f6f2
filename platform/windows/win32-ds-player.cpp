/*
 * Plays a movie through a DirectShow filter graph and reports its progress to the engine. load
 * closes the old graph, buildGraph assembles and connects a new one in a local holder, and
 * installGraph takes over its interfaces only when every one of them was found. Two windows carry
 * messages back: a hidden event window receives the graph's events and the timer's ticks, and a
 * child window shows the video. The state (stopped, paused, running) decides where run begins:
 * only a stopped player goes back to its start time. pause and handleGraphEvents hold a reference
 * while scripts may run.
 */
#include "platform/windows/win32-ds-player.h"

#include "engine/runtime/globals.h"
#include "engine/runtime/ui-driver.h"
#include "foundation/memory.h"
#include "foundation/string-encoding.h"
#include "platform/windows/com-held.h"
#include "platform/windows/logic/win32-ds-player-logic.h"
#include "platform/windows/win32-player-notifications.h"

#include <oleauto.h>
#include <uuids.h>
#include <d3d9.h>
#include <vmr9.h>

#include <cstring>
#include <new>

namespace
{

// The graph's notification message to the event window.
constexpr UINT kGraphEventMessage = 0x8001;
constexpr UINT_PTR kTickTimer = 1;
// In milliseconds, so a running movie is looked at about ten times a second: markers and time
// changes are reported no more finely than that.
constexpr UINT kTickPeriod = 100;

const wchar_t kASFReaderName[] = L"TQWin32DSASFReaderFilter";
const wchar_t kSourceName[] = L"TQWin32DSSourceFilter";
// setMirrored finds the video renderer in the graph by this name, so both uses must agree.
const wchar_t kRendererName[] = L"TQWin32DSVMR9Filter";

template <typename T> void ReleaseAndClear(T *&x_object)
{
    if (x_object != nullptr)
        x_object->Release();
    x_object = nullptr;
}

// A media type's format block and its object, which the caller frees.
void FreeMediaTypeContents(AM_MEDIA_TYPE &x_type)
{
    if (x_type.cbFormat != 0 && x_type.pbFormat != nullptr)
        CoTaskMemFree(x_type.pbFormat);
    x_type.cbFormat = 0;
    x_type.pbFormat = nullptr;
    if (x_type.pUnk != nullptr)
        x_type.pUnk->Release();
    x_type.pUnk = nullptr;
}

// For a type handed out by an enumerator, where the structure itself is also COM task memory; a
// type filled into a local needs only its contents freed.
void DeleteMediaType(AM_MEDIA_TYPE *type)
{
    if (type == nullptr)
        return;
    FreeMediaTypeContents(*type);
    CoTaskMemFree(type);
}

// Narrower than SUCCEEDED: other success codes count as failure. S_FALSE is accepted because Run
// gives it when the graph is still on its way to running.
bool Succeeded(HRESULT result)
{
    return result == S_OK || result == S_FALSE;
}

bool IsConnected(IPin *pin)
{
    TQComHeld<IPin> t_peer;
    return pin->ConnectedTo(t_peer.out()) == S_OK && t_peer;
}

// ---- window classes ----

constexpr UINT kClassStyles = CS_SAVEBITS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
const char kEventWindowClass[] = "DSEVENTWINDOWCLASS";
const char kVideoWindowClass[] = "DSVIDEOWINDOWCLASS";

// Null until WM_NCCREATE has stored the player, so a message sent earlier finds none; each caller
// checks.
TQWin32DSPlayer *PlayerOf(HWND window)
{
    return reinterpret_cast<TQWin32DSPlayer *>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void KeepCreationPlayer(HWND window, LPARAM create_parameters)
{
    const CREATESTRUCTA *t_create = reinterpret_cast<const CREATESTRUCTA *>(create_parameters);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(t_create->lpCreateParams));
}

LRESULT CALLBACK EventWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE)
        KeepCreationPlayer(window, lparam);
    else if (message == WM_TIMER && wparam == kTickTimer)
    {
        if (TQWin32DSPlayer *t_player = PlayerOf(window))
            t_player->tick();
    }
    else if (message == kGraphEventMessage)
    {
        // The parameter is the player the graph was told of; the window's own
        // player is the same one and cannot outlive the window.
        if (TQWin32DSPlayer *t_player = PlayerOf(window))
            t_player->handleGraphEvents();
    }
    // The handled messages go on to the default procedure as well; WM_NCCREATE must, or the window
    // would not be created.
    return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK VideoWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE)
        KeepCreationPlayer(window, lparam);
    else if (message == WM_SIZE)
    {
        // The parameter packs the new client width in its low word and the height in its high
        // word: 0x00F00140 is 320 by 240.
        if (TQWin32DSPlayer *t_player = PlayerOf(window))
            t_player->videoWindowSized(LOWORD(lparam), HIWORD(lparam));
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

// Registered once a process; a failure is tried again next time.
bool RegisterEventWindowClass()
{
    static bool s_registered = false;
    if (s_registered)
        return true;
    WNDCLASSA t_class{};
    t_class.style = kClassStyles;
    t_class.lpfnWndProc = EventWindowProc;
    t_class.hInstance = GetModuleHandleA(nullptr);
    t_class.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    t_class.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    t_class.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
    t_class.lpszClassName = kEventWindowClass;
    s_registered = RegisterClassA(&t_class) != 0;
    return s_registered;
}

bool RegisterVideoWindowClass()
{
    static bool s_registered = false;
    if (s_registered)
        return true;
    WNDCLASSEXA t_class{};
    t_class.cbSize = sizeof t_class;
    t_class.style = kClassStyles;
    t_class.lpfnWndProc = VideoWindowProc;
    t_class.hInstance = GetModuleHandleA(nullptr);
    t_class.lpszClassName = kVideoWindowClass;
    s_registered = RegisterClassExA(&t_class) != 0;
    return s_registered;
}

// ---- the graph's renderers ----

// The media kinds the graph's renderers (filters without a connected output
// pin) take, and the frame duration of the video they take.
bool ExamineGraph(IGraphBuilder *graph, uint32_t &r_kinds, int64_t &r_frame_duration)
{
    // Holders release each filter and pin on every way out, including the early failures. The
    // results are written only at the end, so a failure leaves the caller's values alone.
    TQComHeld<IEnumFilters> t_filters;
    if (FAILED(graph->EnumFilters(t_filters.out())))
        return false;
    uint32_t t_kinds = 0;
    int64_t t_frame_duration = 0;
    for (;;)
    {
        TQComHeld<IBaseFilter> t_filter;
        HRESULT t_result = t_filters->Next(1, t_filter.out(), nullptr);
        if (t_result != S_OK)
        {
            if (FAILED(t_result))
                return false;
            break;
        }
        TQComHeld<IEnumPins> t_pins;
        if (FAILED(t_filter->EnumPins(t_pins.out())))
            return false;
        // Assumed until a connected output turns up. With a source feeding a decoder feeding a
        // video renderer, the first two have connected outputs and drop out, and the last one adds
        // the video kind.
        bool t_renderer = true;
        uint32_t t_filter_kinds = 0;
        for (;;)
        {
            TQComHeld<IPin> t_pin;
            HRESULT t_pin_result = t_pins->Next(1, t_pin.out(), nullptr);
            if (t_pin_result != S_OK)
            {
                if (FAILED(t_pin_result))
                    return false;
                break;
            }
            // A loose pin carries no data: an unused output does not stop a filter from being a
            // renderer.
            if (!IsConnected(t_pin.get()))
                continue;
            PIN_DIRECTION t_direction;
            if (FAILED(t_pin->QueryDirection(&t_direction)))
                return false;
            if (t_direction == PINDIR_OUTPUT)
            {
                t_renderer = false;
                continue;
            }
            AM_MEDIA_TYPE t_type{};
            if (FAILED(t_pin->ConnectionMediaType(&t_type)))
                return false;
            if (IsEqualGUID(t_type.majortype, MEDIATYPE_Audio))
                t_filter_kinds |= kTQPlatformMoviePlayerMediaTypeAudio;
            else if (IsEqualGUID(t_type.majortype, MEDIATYPE_Video))
            {
                t_filter_kinds |= kTQPlatformMoviePlayerMediaTypeVideo;
                TQWin32DSFormatKind t_kind = TQWin32DSFormatKind::kOther;
                if (IsEqualGUID(t_type.formattype, FORMAT_VideoInfo))
                    t_kind = TQWin32DSFormatKind::kVideoInfo;
                else if (IsEqualGUID(t_type.formattype, FORMAT_VideoInfo2))
                    t_kind = TQWin32DSFormatKind::kVideoInfo2;
                int64_t t_duration;
                if (TQWin32DSFrameDuration(t_kind, t_type.pbFormat, t_type.cbFormat, t_duration))
                    t_frame_duration = t_duration;
            }
            FreeMediaTypeContents(t_type);
        }
        // Added only after all pins were seen, since an output may come after the inputs.
        if (t_renderer)
            t_kinds |= t_filter_kinds;
    }
    r_kinds = t_kinds;
    r_frame_duration = t_frame_duration;
    return true;
}

// Asks for the renderer's input in 32-bit ARGB when the upstream pin offers it.
void ReconnectAsARGB(IGraphBuilder *graph, IPin *renderer_pin)
{
    AM_MEDIA_TYPE t_current{};
    if (FAILED(renderer_pin->ConnectionMediaType(&t_current)))
        return;
    bool t_is_argb = IsEqualGUID(t_current.subtype, MEDIASUBTYPE_ARGB32);
    FreeMediaTypeContents(t_current);
    if (t_is_argb)
        return;
    TQComHeld<IPin> t_upstream;
    TQComHeld<IEnumMediaTypes> t_types;
    if (renderer_pin->ConnectedTo(t_upstream.out()) != S_OK || FAILED(t_upstream->EnumMediaTypes(t_types.out())))
        return;
    for (;;)
    {
        AM_MEDIA_TYPE *t_type = nullptr;
        // The enumerator gives one type at a time and the end of the list ends the search; each
        // type fetched is deleted, whether it matches or not.
        if (t_types->Next(1, &t_type, nullptr) != S_OK || t_type == nullptr)
            return;
        if (IsEqualGUID(t_type->subtype, MEDIASUBTYPE_ARGB32))
        {
            TQComHeld<IFilterGraph2> t_graph2;
            if (SUCCEEDED(graph->QueryInterface(IID_IFilterGraph2, t_graph2.outVoid())))
                (void)t_graph2->ReconnectEx(renderer_pin, t_type);
            DeleteMediaType(t_type);
            return;
        }
        DeleteMediaType(t_type);
    }
}

// The renderer's first pin, which is its input.
bool FirstPin(IBaseFilter *filter, TQComHeld<IPin> &r_pin)
{
    TQComHeld<IEnumPins> t_pins;
    return SUCCEEDED(filter->EnumPins(t_pins.out())) && t_pins->Next(1, r_pin.out(), nullptr) == S_OK && r_pin;
}

// Guards the casts in setProperty and getProperty: the value is read or written through a pointer
// of the type named here, so a property added to those switches needs its line here too. Anything
// unlisted is refused both ways.
bool ExpectsType(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type)
{
    switch (property)
    {
    case kTQPlatformMoviePlayerPropertyURL:
    case kTQPlatformMoviePlayerPropertyFilename:
        return type == kTQPlatformPropertyTypeString;
    case kTQPlatformMoviePlayerPropertyInvalidFilename:
    case kTQPlatformMoviePlayerPropertyOffscreen:
    case kTQPlatformMoviePlayerPropertyShowSelection:
    case kTQPlatformMoviePlayerPropertyOnlyPlaySelection:
    case kTQPlatformMoviePlayerPropertyLoop:
    case kTQPlatformMoviePlayerPropertyMirrored:
        return type == kTQPlatformPropertyTypeBool;
    case kTQPlatformMoviePlayerPropertyMovieRect:
        return type == kTQPlatformPropertyTypeRectangle;
    case kTQPlatformMoviePlayerPropertyMediaTypes:
        return type == kTQPlatformPropertyTypeMediaTypes;
    case kTQPlatformMoviePlayerPropertyDuration:
    case kTQPlatformMoviePlayerPropertyTimeScale:
    case kTQPlatformMoviePlayerPropertyCurrentTime:
    case kTQPlatformMoviePlayerPropertyStartTime:
    case kTQPlatformMoviePlayerPropertyFinishTime:
    case kTQPlatformMoviePlayerPropertyLoadedTime:
        return type == kTQPlatformPropertyTypeUInt64;
    case kTQPlatformMoviePlayerPropertyPlayRate:
        return type == kTQPlatformPropertyTypeDouble;
    case kTQPlatformMoviePlayerPropertyVolume:
        return type == kTQPlatformPropertyTypeUInt16;
    case kTQPlatformMoviePlayerPropertyMarkers:
        return type == kTQPlatformPropertyTypeMarkerList;
    default:
        return false;
    }
}

} // namespace

// ---- creation and destruction ----

bool TQPlatformMoviePlayerCreate(bool, TQPlatformMoviePlayer *&r_player)
{
    r_player = nullptr;
    auto *t_player = new (std::nothrow) TQWin32DSPlayer();
    if (t_player == nullptr)
        return false;
    // Giving up the new player's reference ends it; the destructor copes with a missing event
    // window.
    if (!t_player->initialize())
    {
        t_player->release();
        return false;
    }
    r_player = t_player;
    return true;
}

bool TQWin32DSPlayer::initialize()
{
    if (!RegisterEventWindowClass())
        return false;
    // A message-only window: it is never shown and exists so that posted graph events and timer
    // ticks reach this player on the thread that created it.
    m_event_window = CreateWindowExA(0, kEventWindowClass, "EventWindow", 0, 0, 0, 2, 3, HWND_MESSAGE, nullptr,
                                     GetModuleHandleA(nullptr), this);
    return m_event_window != nullptr;
}

TQWin32DSPlayer::~TQWin32DSPlayer()
{
    // The graph goes first, while the windows it posts to and draws in still exist; the windows go
    // before the object does, as their procedures hold a plain pointer to it.
    close();
    if (m_event_window != nullptr)
        DestroyWindow(m_event_window);
    if (m_video_window != nullptr)
        DestroyWindow(m_video_window);
    TQMemoryDeallocate(m_markers);
    ReleaseAndClear(m_media_event);
    ReleaseAndClear(m_media_control);
    ReleaseAndClear(m_media_seeking);
    ReleaseAndClear(m_graph);
}

// ---- the operations ----

bool TQWin32DSPlayer::getNativeView(void *&r_view)
{
    if (m_video_window == nullptr)
        return false;
    r_view = m_video_window;
    return true;
}

bool TQWin32DSPlayer::setNativeParentView(void *parent_view)
{
    // The window is made once: a later call succeeds and leaves it under its first parent.
    if (m_video_window != nullptr)
        return true;
    if (!RegisterVideoWindowClass())
        return false;
    m_video_window = CreateWindowExA(0, kVideoWindowClass, "VideoWindow", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                     0, 0, 1, 1, static_cast<HWND>(parent_view), nullptr, GetModuleHandleA(nullptr),
                                     this);
    if (m_video_window == nullptr)
        return false;
    // A movie loaded before the window existed is moved into it now. If that fails the window goes
    // again, so that a later call starts over.
    if (m_graph != nullptr && rendersVideo() && !attachVideoWindow(m_graph, m_video_window))
    {
        DestroyWindow(m_video_window);
        m_video_window = nullptr;
        return false;
    }
    return true;
}

bool TQWin32DSPlayer::isPlaying()
{
    return m_state == kRunning;
}

void TQWin32DSPlayer::start(double rate)
{
    // The movie runs only when the graph took the rate with a plain S_OK.
    if (m_media_seeking == nullptr || m_media_seeking->SetRate(rate) != S_OK)
        return;
    (void)run();
}

// Pauses rather than stops, so the frame stays on show and the next start goes on from here.
void TQWin32DSPlayer::stop()
{
    (void)pause(false);
}

void TQWin32DSPlayer::step(int32_t frames)
{
    if (m_media_seeking == nullptr)
        return;
    // Frames are counted in media time (units of 100 nanoseconds) while positions are in whatever
    // format the graph uses, so the position is converted, moved and converted back. A null format
    // means the current one. At 25 frames a second a frame lasts 400000 units, so two frames span
    // 800000.
    LONGLONG t_position, t_media_time, t_target;
    if (FAILED(m_media_seeking->GetCurrentPosition(&t_position)) ||
        FAILED(m_media_seeking->ConvertTimeFormat(&t_media_time, &TIME_FORMAT_MEDIA_TIME, t_position, nullptr)))
        return;
    t_media_time = TQWin32DSStepPosition(t_media_time, frames, m_frame_duration);
    if (FAILED(m_media_seeking->ConvertTimeFormat(&t_target, nullptr, t_media_time, &TIME_FORMAT_MEDIA_TIME)))
        return;
    (void)seek(t_target);
}

bool TQWin32DSPlayer::lockBitmap(TQRectangle, TQImageBitmap *&)
{
    return false;
}

void TQWin32DSPlayer::unlockBitmap(TQImageBitmap *) {}

void TQWin32DSPlayer::countTracks(uint32_t &r_count)
{
    r_count = 0;
}

bool TQWin32DSPlayer::findTrackWithId(uint32_t, uint32_t &)
{
    return false;
}

void TQWin32DSPlayer::setTrackProperty(uint32_t, TQPlatformMoviePlayerTrackProperty, TQPlatformPropertyType, void *)
{
}

void TQWin32DSPlayer::getTrackProperty(uint32_t, TQPlatformMoviePlayerTrackProperty, TQPlatformPropertyType, void *)
{
}

// ---- properties ----

void TQWin32DSPlayer::setProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *value)
{
    // A value of another form than the property's is not read.
    if (value == nullptr || !ExpectsType(property, type))
        return;
    switch (property)
    {
    case kTQPlatformMoviePlayerPropertyURL:
    case kTQPlatformMoviePlayerPropertyFilename:
        (void)load(*static_cast<TQStringRef *>(value));
        break;
    case kTQPlatformMoviePlayerPropertyCurrentTime:
        (void)seek(int64_t(*static_cast<uint64_t *>(value)));
        break;
    // The times are kept even when no movie is loaded, where applySelection does nothing; run
    // reads them again when it starts from stopped.
    case kTQPlatformMoviePlayerPropertyStartTime:
        m_start_time = *static_cast<uint64_t *>(value);
        (void)applySelection();
        break;
    case kTQPlatformMoviePlayerPropertyFinishTime:
        m_finish_time = *static_cast<uint64_t *>(value);
        (void)applySelection();
        break;
    case kTQPlatformMoviePlayerPropertyOnlyPlaySelection:
        m_only_play_selection = *static_cast<bool *>(value);
        (void)applySelection();
        break;
    case kTQPlatformMoviePlayerPropertyPlayRate:
        if (m_media_seeking != nullptr)
            (void)m_media_seeking->SetRate(*static_cast<double *>(value));
        break;
    case kTQPlatformMoviePlayerPropertyVolume:
        if (m_graph != nullptr)
        {
            TQComHeld<IBasicAudio> t_audio;
            if (SUCCEEDED(m_graph->QueryInterface(IID_IBasicAudio, t_audio.outVoid())))
                (void)t_audio->put_Volume(TQWin32DSVolumeToGraph(*static_cast<uint16_t *>(value)));
        }
        break;
    case kTQPlatformMoviePlayerPropertyMarkers:
        setMarkers(*static_cast<TQPlatformMoviePlayerMarkerList *>(value));
        break;
    case kTQPlatformMoviePlayerPropertyLoop:
        m_looping = *static_cast<bool *>(value);
        break;
    case kTQPlatformMoviePlayerPropertyMirrored:
        setMirrored(*static_cast<bool *>(value));
        break;
    default:
        break;
    }
}

void TQWin32DSPlayer::getProperty(TQPlatformMoviePlayerProperty property, TQPlatformPropertyType type, void *r_value)
{
    // Where a graph call is needed and fails, or there is no graph, the caller's value stays as it
    // was, so it should hold a default beforehand.
    if (r_value == nullptr || !ExpectsType(property, type))
        return;
    LONGLONG t_time;
    switch (property)
    {
    case kTQPlatformMoviePlayerPropertyInvalidFilename:
        *static_cast<bool *>(r_value) = !m_loaded;
        break;
    case kTQPlatformMoviePlayerPropertyOffscreen:
        *static_cast<bool *>(r_value) = false;
        break;
    case kTQPlatformMoviePlayerPropertyMovieRect:
        if ((m_media_kinds & kTQPlatformMoviePlayerMediaTypeAudio) != 0 && !rendersVideo())
            *static_cast<TQRectangle *>(r_value) = TQRectangle{0, 0, 0, 0};
        else if (m_graph != nullptr)
        {
            TQComHeld<IBasicVideo> t_video;
            long t_width, t_height;
            if (SUCCEEDED(m_graph->QueryInterface(IID_IBasicVideo, t_video.outVoid())) &&
                SUCCEEDED(t_video->get_VideoWidth(&t_width)) && SUCCEEDED(t_video->get_VideoHeight(&t_height)))
                *static_cast<TQRectangle *>(r_value) = TQRectangle{0, 0, uint16_t(t_width), uint16_t(t_height)};
        }
        break;
    case kTQPlatformMoviePlayerPropertyMediaTypes:
        *static_cast<uint32_t *>(r_value) = m_media_kinds;
        break;
    case kTQPlatformMoviePlayerPropertyDuration:
        if (m_media_seeking != nullptr && SUCCEEDED(m_media_seeking->GetDuration(&t_time)))
            *static_cast<uint64_t *>(r_value) = uint64_t(t_time);
        break;
    case kTQPlatformMoviePlayerPropertyTimeScale:
    {
        // The scale comes from asking how much media time one unit of the graph's format lasts.
        // One unit lasting 10000 media time units is one millisecond, a scale of 1000 to the
        // second.
        uint64_t t_scale;
        if (m_media_seeking != nullptr &&
            SUCCEEDED(m_media_seeking->ConvertTimeFormat(&t_time, &TIME_FORMAT_MEDIA_TIME, 1, nullptr)) &&
            TQWin32DSTimeScale(t_time, t_scale))
            *static_cast<uint64_t *>(r_value) = t_scale;
        break;
    }
    case kTQPlatformMoviePlayerPropertyCurrentTime:
        if (m_media_seeking != nullptr && SUCCEEDED(m_media_seeking->GetCurrentPosition(&t_time)))
            *static_cast<uint64_t *>(r_value) = uint64_t(t_time);
        break;
    case kTQPlatformMoviePlayerPropertyStartTime:
        *static_cast<uint64_t *>(r_value) = m_start_time;
        break;
    case kTQPlatformMoviePlayerPropertyFinishTime:
        *static_cast<uint64_t *>(r_value) = m_finish_time;
        break;
    case kTQPlatformMoviePlayerPropertyPlayRate:
    {
        double t_rate;
        if (m_media_seeking != nullptr && SUCCEEDED(m_media_seeking->GetRate(&t_rate)))
            *static_cast<double *>(r_value) = t_rate;
        break;
    }
    case kTQPlatformMoviePlayerPropertyVolume:
        if (m_graph != nullptr)
        {
            TQComHeld<IBasicAudio> t_audio;
            long t_volume;
            if (SUCCEEDED(m_graph->QueryInterface(IID_IBasicAudio, t_audio.outVoid())) &&
                SUCCEEDED(t_audio->get_Volume(&t_volume)))
                *static_cast<uint16_t *>(r_value) = TQWin32DSVolumeFromGraph(int32_t(t_volume));
        }
        break;
    case kTQPlatformMoviePlayerPropertyLoadedTime:
    {
        // GetAvailable gives the earliest and latest times that can be sought to; the latest is
        // what is loaded.
        LONGLONG t_earliest;
        if (m_media_seeking != nullptr && SUCCEEDED(m_media_seeking->GetAvailable(&t_earliest, &t_time)))
            *static_cast<uint64_t *>(r_value) = uint64_t(t_time);
        break;
    }
    case kTQPlatformMoviePlayerPropertyOnlyPlaySelection:
        *static_cast<bool *>(r_value) = m_only_play_selection;
        break;
    case kTQPlatformMoviePlayerPropertyLoop:
        *static_cast<bool *>(r_value) = m_looping;
        break;
    case kTQPlatformMoviePlayerPropertyMirrored:
        *static_cast<bool *>(r_value) = m_mirrored;
        break;
    default:
        break;
    }
}

void TQWin32DSPlayer::setMarkers(const TQPlatformMoviePlayerMarkerList &markers)
{
    // The new list is copied before the old one is freed, so a list without times or a failed
    // allocation leaves the old markers in force. A count of 0 skips the copy and clears the list.
    uint64_t *t_copy = nullptr;
    if (markers.count != 0)
    {
        if (markers.times == nullptr || !TQMemoryAllocate(size_t(markers.count) * sizeof(uint64_t), t_copy))
            return;
        memcpy(t_copy, markers.times, size_t(markers.count) * sizeof(uint64_t));
    }
    TQMemoryDeallocate(m_markers);
    m_markers = t_copy;
    m_marker_count = markers.count;
    m_last_marker_index = -1;
}

// ---- loading ----

bool TQWin32DSPlayer::load(TQStringRef path)
{
    // The old movie goes first, whatever becomes of the new one: a failed load leaves the player
    // without a graph.
    close();
    bool t_loaded = path != nullptr && buildGraph(path);
    if (t_loaded && rendersVideo())
        t_loaded = attachVideoWindow(m_graph, m_video_window);
    if (t_loaded && rendersVideo())
    {
        // Mouse and keyboard messages meant for the graph's own video window are passed to the
        // event window, which gives them default handling.
        TQComHeld<IVideoWindow> t_video;
        t_loaded = SUCCEEDED(m_graph->QueryInterface(IID_IVideoWindow, t_video.outVoid())) &&
                   SUCCEEDED(t_video->put_MessageDrain(reinterpret_cast<OAHWND>(m_event_window)));
    }
    // From here the graph posts kGraphEventMessage to the event window whenever events are
    // waiting; close takes this back before the graph goes.
    if (t_loaded)
        t_loaded = SUCCEEDED(m_media_event->SetNotifyWindow(reinterpret_cast<OAHWND>(m_event_window),
                                                           kGraphEventMessage, reinterpret_cast<LONG_PTR>(this)));
    if (t_loaded && rendersVideo())
    {
        TQComHeld<IVideoWindow> t_video;
        t_loaded = SUCCEEDED(m_graph->QueryInterface(IID_IVideoWindow, t_video.outVoid())) &&
                   SUCCEEDED(t_video->put_Visible(OATRUE));
    }
    // The first frame shows.
    if (t_loaded)
        t_loaded = pause(false);
    if (!t_loaded)
    {
        close();
        (void)pause(false);
        m_loaded = false;
    }
    return t_loaded;
}

bool TQWin32DSPlayer::buildGraph(TQStringRef path)
{
    // The graph is built in a local holder and reaches the members only through installGraph, so
    // each failure on the way simply lets it go.
    TQComHeld<IGraphBuilder> t_graph;
    wchar_t *t_path = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_ALL, IID_IGraphBuilder, t_graph.outVoid())) ||
        !TQStringConvertToBSTR(path, t_path))
    {
        m_loaded = false;
        return false;
    }

    bool t_built = true;
    TQComHeld<IBaseFilter> t_source;
    {
        // The ASF reader is tried first, for any path: it counts only if it loads the file and
        // joins the graph. Otherwise the system picks a source by itself below.
        TQComHeld<IFileSourceFilter> t_reader;
        TQComHeld<IBaseFilter> t_reader_filter;
        if (SUCCEEDED(CoCreateInstance(CLSID_WMAsfReader, nullptr, CLSCTX_INPROC_SERVER, IID_IFileSourceFilter,
                                       t_reader.outVoid())) &&
            SUCCEEDED(t_reader->Load(t_path, nullptr)) &&
            SUCCEEDED(t_reader->QueryInterface(IID_IBaseFilter, t_reader_filter.outVoid())) &&
            SUCCEEDED(t_graph->AddFilter(t_reader_filter.get(), kASFReaderName)))
        {
            // Two holders now share the filter and each releases it, so the second needs a
            // reference of its own.
            t_reader_filter->AddRef();
            *t_source.out() = t_reader_filter.get();
        }
    }
    if (!t_source)
        t_built = SUCCEEDED(t_graph->AddSourceFilter(t_path, kSourceName, t_source.out()));

    TQComHeld<IBaseFilter> t_renderer;
    // No renderer of this kind on the system is no failure: Render then chooses one. Once created,
    // though, it must take its settings and join the graph. Setting the stream count puts it into
    // mixing mode, which gives setMirrored its mixer, and has to happen before its pins are
    // connected.
    if (t_built && SUCCEEDED(CoCreateInstance(CLSID_VideoMixingRenderer9, nullptr, CLSCTX_INPROC_SERVER,
                                              IID_IBaseFilter, t_renderer.outVoid())))
    {
        TQComHeld<IVMRFilterConfig9> t_config;
        t_built = SUCCEEDED(t_renderer->QueryInterface(IID_IVMRFilterConfig9, t_config.outVoid())) &&
                  SUCCEEDED(t_config->SetNumberOfStreams(1)) &&
                  SUCCEEDED(t_graph->AddFilter(t_renderer.get(), kRendererName));
    }

    if (t_built)
    {
        // Every output of the source has to find a renderer: one stream that cannot be rendered
        // fails the whole load. Render tries filters already in the graph before others, which is
        // why the video renderer was added beforehand.
        TQComHeld<IEnumPins> t_pins;
        t_built = SUCCEEDED(t_source->EnumPins(t_pins.out()));
        while (t_built)
        {
            TQComHeld<IPin> t_pin;
            if (t_pins->Next(1, t_pin.out(), nullptr) != S_OK)
                break;
            PIN_DIRECTION t_direction;
            if (FAILED(t_pin->QueryDirection(&t_direction)))
                t_built = false;
            else if (t_direction == PINDIR_OUTPUT)
                t_built = SUCCEEDED(t_graph->Render(t_pin.get()));
        }
    }

    if (t_built && t_renderer)
    {
        // A movie without video, or one whose video went to another renderer, leaves this renderer
        // unconnected, and it is taken out again; setMirrored then finds no filter of that name.
        TQComHeld<IPin> t_input;
        if (FirstPin(t_renderer.get(), t_input) && IsConnected(t_input.get()))
            ReconnectAsARGB(t_graph.get(), t_input.get());
        else
            t_built = SUCCEEDED(t_graph->RemoveFilter(t_renderer.get()));
    }

    if (t_built)
        t_built = installGraph(t_graph.get());
    SysFreeString(t_path);
    m_loaded = t_built;
    return t_built;
}

bool TQWin32DSPlayer::installGraph(IGraphBuilder *graph)
{
    // A null graph means: only let go of the old one. Otherwise all interfaces are fetched and the
    // graph examined before a member changes, so a failure leaves the old movie in place.
    IMediaEventEx *t_event = nullptr;
    IMediaControl *t_control = nullptr;
    IMediaSeeking *t_seeking = nullptr;
    uint32_t t_kinds = 0;
    int64_t t_frame_duration = 0;
    if (graph != nullptr)
    {
        if (FAILED(graph->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void **>(&t_event))) ||
            FAILED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void **>(&t_control))) ||
            FAILED(graph->QueryInterface(IID_IMediaSeeking, reinterpret_cast<void **>(&t_seeking))) ||
            !ExamineGraph(graph, t_kinds, t_frame_duration))
        {
            ReleaseAndClear(t_event);
            ReleaseAndClear(t_control);
            ReleaseAndClear(t_seeking);
            return false;
        }
        // The member's own reference; the caller's holder releases the other when it ends.
        graph->AddRef();
    }

    if (m_graph != nullptr)
    {
        // The old graph is stopped, its video hidden and detached from our window while its
        // interfaces are still held.
        if (m_media_control != nullptr)
            (void)m_media_control->Stop();
        if (rendersVideo())
        {
            TQComHeld<IVideoWindow> t_video;
            if (SUCCEEDED(m_graph->QueryInterface(IID_IVideoWindow, t_video.outVoid())))
                (void)t_video->put_Visible(OAFALSE);
            (void)attachVideoWindow(m_graph, nullptr);
        }
    }

    ReleaseAndClear(m_media_event);
    ReleaseAndClear(m_media_control);
    ReleaseAndClear(m_media_seeking);
    ReleaseAndClear(m_graph);
    m_graph = graph;
    m_media_event = t_event;
    m_media_control = t_control;
    m_media_seeking = t_seeking;
    m_media_kinds = t_kinds;
    m_frame_duration = t_frame_duration;
    return true;
}

bool TQWin32DSPlayer::attachVideoWindow(IGraphBuilder *graph, HWND window)
{
    TQComHeld<IVideoWindow> t_video;
    // A null window detaches the video and needs no place. Owner comes before style and position,
    // because the position counts from the owner's client area.
    if (FAILED(graph->QueryInterface(IID_IVideoWindow, t_video.outVoid())) ||
        FAILED(t_video->put_Owner(reinterpret_cast<OAHWND>(window))) ||
        FAILED(t_video->put_WindowStyle(WS_CHILD | WS_CLIPSIBLINGS)))
        return false;
    if (window == nullptr)
        return true;
    RECT t_client;
    return GetClientRect(window, &t_client) &&
           SUCCEEDED(t_video->SetWindowPosition(0, 0, t_client.right - t_client.left, t_client.bottom - t_client.top));
}

void TQWin32DSPlayer::close()
{
    // Events are cut off first, so the graph posts nothing more to the event window while it is
    // taken apart.
    if (m_media_event != nullptr)
        (void)m_media_event->SetNotifyWindow(0, 0, 0);
    if (m_graph != nullptr && rendersVideo())
    {
        TQComHeld<IVideoWindow> t_video;
        if (SUCCEEDED(m_graph->QueryInterface(IID_IVideoWindow, t_video.outVoid())))
            (void)t_video->put_MessageDrain(0);
        (void)attachVideoWindow(m_graph, nullptr);
    }
    (void)installGraph(nullptr);
    // Without a graph nothing plays: the tick and the running state go too.
    if (m_event_window != nullptr)
        KillTimer(m_event_window, kTickTimer);
    m_state = kStopped;
}

void TQWin32DSPlayer::videoWindowSized(uint16_t width, uint16_t height)
{
    if (m_graph == nullptr || !rendersVideo())
        return;
    TQComHeld<IVideoWindow> t_video;
    if (SUCCEEDED(m_graph->QueryInterface(IID_IVideoWindow, t_video.outVoid())))
        (void)t_video->SetWindowPosition(0, 0, width, height);
}

// ---- running, pausing and seeking ----

bool TQWin32DSPlayer::run()
{
    if (m_media_control == nullptr)
        return false;
    // A paused player goes on from where it stands; one that was stopped first moves to the start
    // time the selection gives. A movie that ran to its end counts as stopped, so running it again
    // starts over.
    if (m_state == kStopped)
    {
        LONGLONG t_start = LONGLONG(TQWin32DSRunStartTime(m_only_play_selection, m_start_time, m_finish_time));
        if (!Succeeded(m_media_seeking->SetPositions(&t_start, AM_SEEKING_AbsolutePositioning, nullptr,
                                                    AM_SEEKING_NoPositioning)))
            return false;
    }
    if (!Succeeded(m_media_control->Run()))
        return false;
    SetTimer(m_event_window, kTickTimer, kTickPeriod, nullptr);
    m_state = kRunning;
    return true;
}

bool TQWin32DSPlayer::pause(bool stopped)
{
    if (m_media_control == nullptr)
        return false;
    // S_FALSE means the pause has begun but the graph has not settled yet; S_OK needs no wait.
    HRESULT t_result = m_media_control->Pause();
    if (t_result == S_FALSE)
    {
        // Messages handled while the graph settles may run scripts that let
        // go of this player: it lives until the wait is over.
        retain();
        OAFilterState t_filter_state;
        // Each GetState waits up to 10 milliseconds and the driver another hundredth of a second,
        // so the engine keeps handling messages while the graph cues its first data. The control
        // is checked each time round because a script may close the movie meanwhile.
        while (m_media_control != nullptr &&
               m_media_control->GetState(10, &t_filter_state) == VFW_S_STATE_INTERMEDIATE)
        {
            if (g_ui_driver != nullptr)
                (void)g_ui_driver->wait(0.01, true, false);
            else
                Sleep(10);
        }
        // Asked before the release: if ours was the last reference, the release ends the player,
        // and the members below must not be touched.
        bool t_alone = !isShared();
        release();
        if (t_alone)
            return false;
    }
    else if (FAILED(t_result))
        return false;
    // The tick ends in both cases; the argument only decides whether the next run goes on from
    // here or from the start time.
    KillTimer(m_event_window, kTickTimer);
    m_state = stopped ? kStopped : kPaused;
    return true;
}

bool TQWin32DSPlayer::seek(int64_t time)
{
    if (m_media_seeking == nullptr)
        return false;
    LONGLONG t_position = time;
    if (!Succeeded(m_media_seeking->SetPositions(&t_position, AM_SEEKING_AbsolutePositioning, nullptr,
                                                AM_SEEKING_NoPositioning)))
        return false;
    // A seek leaves a stopped player paused, so the next run starts from the sought time and not
    // from the start time.
    if (m_state != kRunning)
        (void)pause(false);
    return true;
}

bool TQWin32DSPlayer::applySelection()
{
    if (m_media_seeking == nullptr)
        return false;
    LONGLONG t_current, t_duration;
    if (FAILED(m_media_seeking->GetCurrentPosition(&t_current)) ||
        FAILED(m_media_seeking->GetDuration(&t_duration)))
        return false;
    TQWin32DSSelectionPositions t_positions = TQWin32DSSelectionFor(
        m_only_play_selection, m_start_time, m_finish_time, uint64_t(t_duration), uint64_t(t_current));
    // The stop time is set in both cases; the current position moves only when set_start says so,
    // as AM_SEEKING_NoPositioning makes the graph ignore t_start.
    LONGLONG t_start = LONGLONG(t_positions.start);
    LONGLONG t_stop = LONGLONG(t_positions.stop);
    if (!Succeeded(m_media_seeking->SetPositions(
            &t_start, t_positions.set_start ? AM_SEEKING_AbsolutePositioning : AM_SEEKING_NoPositioning, &t_stop,
            AM_SEEKING_AbsolutePositioning)))
        return false;
    if (m_state == kRunning)
        return true;
    // Pausing with the present state passed on keeps a stopped player stopped and a paused one
    // paused.
    return pause(m_state == kStopped);
}

void TQWin32DSPlayer::setMirrored(bool mirrored)
{
    if (mirrored == m_mirrored || m_graph == nullptr)
        return;
    TQComHeld<IBaseFilter> t_renderer;
    TQComHeld<IVMRMixerControl9> t_mixer;
    if (FAILED(m_graph->FindFilterByName(kRendererName, t_renderer.out())) ||
        FAILED(t_renderer->QueryInterface(IID_IVMRMixerControl9, t_mixer.outVoid())))
        return;
    // The sides are left, top, right and bottom, as fractions of the window. Exchanging left and
    // right flips the picture: what was drawn a quarter of the way across appears at three
    // quarters.
    VMR9NormalizedRect t_rect = mirrored ? VMR9NormalizedRect{1, 0, 0, 1} : VMR9NormalizedRect{0, 0, 1, 1};
    if (FAILED(t_mixer->SetOutputRect(0, &t_rect)))
        return;
    if (m_state != kRunning)
    {
        // The paused frame is drawn again the other way round.
        LONGLONG t_position;
        if (SUCCEEDED(m_media_seeking->GetCurrentPosition(&t_position)))
            (void)m_media_seeking->SetPositions(&t_position, AM_SEEKING_AbsolutePositioning, nullptr,
                                                AM_SEEKING_NoPositioning);
        (void)pause(m_state == kStopped);
    }
    m_mirrored = mirrored;
}

// ---- events and the tick ----

void TQWin32DSPlayer::handleGraphEvents()
{
    if (m_media_event == nullptr)
        return;
    // Held across the events: a notification may let the player go.
    retain();
    long t_code;
    LONG_PTR t_first, t_second;
    // Events are taken until none is left, as one message may stand for several; the timeout of 0
    // makes GetEvent return at once. A script run by a notification may close the movie, hence the
    // check of the member each time.
    while (m_media_event != nullptr && m_media_event->GetEvent(&t_code, &t_first, &t_second, 0) == S_OK)
    {
        (void)m_media_event->FreeEventParams(t_code, t_first, t_second);
        // The parameters are freed for every event, before the codes are sorted; only the end of
        // the movie and the two aborts matter here.
        if (t_code != EC_COMPLETE && t_code != EC_USERABORT && t_code != EC_ERRORABORT)
            continue;
        // Set before run, which goes back to the start time only for a stopped player; without
        // this a loop would stay at the end.
        m_state = kStopped;
        if (m_looping)
        {
            // What the new run raises comes with messages of its own: a
            // movie shorter than this loop takes would keep it here for ever.
            (void)run();
            break;
        }
        (void)pause(true);
        // The movie is paused and its tick ended before the engine hears that it finished, so a
        // script may start it again at once.
        TQPlayerNotifyFinished(this);
    }
    // May end the player: no member is touched afterwards.
    release();
}

void TQWin32DSPlayer::tick()
{
    // A tick already in the queue can still arrive after a pause; the state check drops it.
    if (m_state != kRunning || m_media_seeking == nullptr)
        return;
    LONGLONG t_position;
    if (FAILED(m_media_seeking->GetCurrentPosition(&t_position)))
        return;
    uint64_t t_marker;
    if (TQWin32DSMarkerPassed(m_markers, m_marker_count, m_last_marker_index, uint64_t(t_position), t_marker))
        TQPlayerNotifyMarkerChanged(this, t_marker);
    TQPlayerNotifyCurrentTimeChanged(this);
}
