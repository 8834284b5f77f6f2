// The control that shows a movie file on a card. The picture comes from the
// platform's back end, which draws into a window of its own over the
// player's rectangle; the player itself draws only its background and
// border underneath. It keeps the movie's settings, saves them in its record
// and reports "playStopped" when playback ends.
#pragma once

#include "engine/objects/control/control.h"

#include <cstdint>

class TQPlatformPlayer;
typedef struct TQGImage *TQGImageRef;

// Flag-word bits.
constexpr uint32_t kTQPlayerFlagAlwaysBuffer = 0x8000;
constexpr uint32_t kTQPlayerFlagDontRefresh = 0x10000;
constexpr uint32_t kTQPlayerFlagShowController = 0x20000;
constexpr uint32_t kTQPlayerFlagShowBadge = 0x40000;
constexpr uint32_t kTQPlayerFlagLooping = 0x80000;
constexpr uint32_t kTQPlayerFlagPlaySelection = 0x100000;
constexpr uint32_t kTQPlayerFlagShowSelection = 0x200000;

// State-word bits.
constexpr uint32_t kTQPlayerStatePrepared = 0x2000;
constexpr uint32_t kTQPlayerStatePaused = 0x8000;

// A start or end time that is not set.
constexpr uint64_t kTQPlayerTimeNone = 0xFFFFFFFFu;

// A script's number as a time, over the whole unsigned range (0 for what is
// not above 0).
uint64_t TQPlayerTimeFromNumber(double value);

// The play rate as the record stores it: rate / 10 × 2147483647, truncated
// toward zero and kept inside 32 bits; and back.
int32_t TQPlayerRateToRecord(double rate);
double TQPlayerRateFromRecord(int32_t value);

// What a player can do, apart from being a control. On this platform many
// operations have no effect and answer constants.
class TQPlayerOperations
{
public:
    virtual ~TQPlayerOperations() = default;

    virtual const char *getVersionText() const = 0;
    virtual void removeTemporaryFile() = 0;
    virtual uint64_t getDuration() = 0;
    virtual uint64_t getTimeScale() = 0;
    virtual uint64_t getCurrentTime() = 0;
    virtual void setCurrentTime(uint64_t time, bool redraw) = 0;
    virtual void updateSelection() = 0;
    virtual void setLooping(bool looping) = 0;
    virtual void setPlayRate() = 0;
    virtual void setShowBadge(bool on) = 0;
    virtual void setShowController(bool on) = 0;
    virtual void setShowSelection(bool on) = 0;
    virtual void setPlaySelection(bool on) = 0;
    virtual bool isPaused() = 0;
    virtual TQRectangle getPreferredRect() = 0;
    virtual uint16_t getLoudness() = 0;
    virtual void setLoudness() = 0;
    virtual double getLeftBalance() = 0;
    virtual void setLeftBalance(double value) = 0;
    virtual double getRightBalance() = 0;
    virtual void setRightBalance(double value) = 0;
    virtual double getAudioPan() = 0;
    virtual void setAudioPan(double value) = 0;
    void setDontUseQT(bool on) { m_dont_use_qt = on; }
    bool getDontUseQT() const { return m_dont_use_qt; }
    [[nodiscard]] virtual bool prepare() = 0;
    [[nodiscard]] virtual bool start() = 0;
    virtual bool setPause(bool pause) = 0;
    virtual void stepForward() = 0;
    virtual void stepBackward() = 0;
    virtual bool stop() = 0;
    virtual void setGlobalLoudness(uint16_t loudness) = 0;
    // Told before a card region is printed (null once it is done): what
    // the player shows goes into the print as it draws.
    virtual void syncWithStack(TQDrawContext *context) = 0;
    virtual bool hasNativeController() const = 0;
    virtual void redrawIfOpen() = 0;

private:
    bool m_dont_use_qt = false;
};

class TQPlayer : public TQControl, public TQPlayerOperations
{
public:
    TQPlayer();
    TQPlayer(const TQPlayer &source);
    ~TQPlayer() override;

    int32_t getType() const override { return kTQObjectTypePlayer; }
    const char *getTypeName() const override { return "player"; }
    const TQPropertyTable *getPropertyTable() const override;
    TQControl *clone(bool place, uint32_t creation_code, bool hidden) override;

    // ---- the record (tag 23) ----
    uint32_t saveRecord(TQFileHandle *handle, TQObject *part, bool force_extended, uint32_t version) override;
    uint32_t loadRecord(TQFileHandle *handle, uint32_t version) override;

    // ---- object operations ----
    void open() override;
    void close() override;
    bool keyDown(TQStringRef text, uint32_t key) override;
    bool keyUp(TQStringRef, uint32_t) override { return false; }
    bool mouseMove(int16_t x, int16_t y) override;
    void mouseLeave() override;
    bool mouseDown(uint16_t button) override;
    bool mouseUp(uint16_t button, bool release) override;
    void timer(TQNameRef message, TQParameter *parameters) override;
    void setRect(const TQRectangle &rect) override;
    void removeReferences() override;
    void setShowBorderProperty(TQExecContext &ctxt, const bool &on) override;
    void setBorderWidthProperty(TQExecContext &ctxt, const uint16_t &width) override;
    void setVisibleProperty(TQExecContext &ctxt, uint32_t part_id, const bool &on) override;
    void draw(TQDrawContext *context, TQRectangle dirty, bool isolated, bool sprite) override;

    // ---- player operations ----
    const char *getVersionText() const override { return "2.0"; }
    void removeTemporaryFile() override;
    uint64_t getDuration() override;
    uint64_t getTimeScale() override;
    uint64_t getCurrentTime() override;
    void setCurrentTime(uint64_t time, bool redraw) override;
    void updateSelection() override {}
    void setLooping(bool looping) override;
    void setPlayRate() override;
    void setShowBadge(bool) override {}
    void setShowController(bool) override {}
    void setShowSelection(bool) override {}
    void setPlaySelection(bool) override {}
    bool isPaused() override;
    TQRectangle getPreferredRect() override { return TQRectangle{0, 0, 0, 0}; }
    uint16_t getLoudness() override;
    void setLoudness() override;
    double getLeftBalance() override { return 1.0; }
    void setLeftBalance(double) override {}
    double getRightBalance() override { return 1.0; }
    void setRightBalance(double) override {}
    double getAudioPan() override { return 0.0; }
    void setAudioPan(double) override {}
    [[nodiscard]] bool prepare() override;
    [[nodiscard]] bool start() override;
    bool setPause(bool pause) override;
    void stepForward() override;
    void stepBackward() override;
    bool stop() override;
    void setGlobalLoudness(uint16_t) override {}
    // A player whose movie plays in a window of its own keeps a picture of
    // that window to draw in its place.
    void syncWithStack(TQDrawContext *context) override;
    bool hasNativeController() const override { return false; }
    void redrawIfOpen() override;

    // Sets the name (empty: none), the file, and marks the player as made by
    // the play command; with delete_file the file goes when it stops.
    void setupForPlayCommand(TQStringRef name, TQStringRef file_name, bool delete_file);
    bool isPlayCommandPlayer() const { return m_play_command; }
    // The name as given, or for a relative one the file beside the stack's
    // file or in the current folder that exists; false when none does.
    [[nodiscard]] bool resolveFilePath(TQStringRef name, TQStringRef &r_path);

    // ---- fields the properties read and set ----
    TQStringRef getFileName() const { return m_file_name; }
    // The fileName property's rule: an unresolvable name equal to the one
    // stored changes nothing; any other stops, clears the times, stores the
    // name and prepares.
    virtual void setFileNameProperty(TQStringRef name);
    double getRate() const { return m_rate; }
    void setRate(double rate) { m_rate = rate; }
    uint64_t getStartTime() const { return m_start_time; }
    uint64_t getEndTime() const { return m_end_time; }
    void setStartTime(uint64_t time) { m_start_time = time; }
    void setEndTime(uint64_t time) { m_end_time = time; }
    TQStringRef getCallbacks() const { return m_callbacks; }
    virtual void setCallbacks(TQStringRef callbacks);
    uint16_t getStoredLoudness() const { return m_loudness; }
    void setStoredLoudness(uint16_t loudness) { m_loudness = loudness > 100 ? 100 : loudness; }

    // ---- the back end's child, for the child-signal work ----
    // 0 without a back end or child.
    int32_t getProcessId() const;
    void releaseProcess();
    TQPlatformPlayer *getBackEnd() const { return m_back_end; }

    // The next player in the list of players with a running child.
    TQObjectHandle *getNextHandle() const { return m_next; }

protected:
    // Around the browse tool's button 1: before "mouseDown" is sent, and
    // after "mouseUp" or "mouseRelease" when the player is still there.
    virtual void pressWithBrowseTool() {}
    virtual void releaseWithBrowseTool() {}
    // Puts the player at the head of the list of players.
    void linkFirst();
    // Stores the name (null: none) and nothing else.
    void setFileNameStored(TQStringRef name);

private:
    void unlink();

    TQStringRef m_file_name = nullptr;
    bool m_play_command = false;
    bool m_delete_file = false;
    double m_rate = 1.0;
    uint64_t m_start_time = kTQPlayerTimeNone;
    uint64_t m_end_time = kTQPlayerTimeNone;
    uint64_t m_current_time = 0;
    TQStringRef m_callbacks = nullptr;
    uint16_t m_loudness = 100;
    TQPlatformPlayer *m_back_end = nullptr;
    TQGImageRef m_print_frame = nullptr;
    TQObjectHandle *m_next = nullptr;
};

// The player that "create player" copies ("the templatePlayer").
extern TQPlayer *g_template_player;

// A platform whose players behave in their own way registers the maker of
// its player class at start-up; without one players are this class.
typedef TQPlayer *(*TQPlayerFactory)();
void TQPlayerSetFactory(TQPlayerFactory factory);
// A new player (null out of memory).
TQPlayer *TQPlayerCreate();

// ---- the list of players whose back end runs a child ----
// The first player, or null.
TQPlayer *TQPlayerListFirst();
// The player after this one, or null (also when it has gone).
TQPlayer *TQPlayerListNext(TQPlayer *player);
// syncWithStack on each player (of the stack, when one is given).
void TQPlayerListUpdateForStack(TQStack *stack, TQDrawContext *context);
TQPlayer *TQPlayerFindByName(TQStringRef name);
TQPlayer *TQPlayerFindById(uint32_t id);
void TQPlayerListSetLoudness(uint16_t loudness);
// Closes every listed player of the stack.
void TQPlayerListCloseForStack(TQStack *stack);
// The child of this player's back end ended: a play-command player stops
// (and deletes itself); any other is posted "playStopped"; the back end
// lets its child go.
void TQPlayerChildEnded(TQPlayer *player);

// ---- the multimedia value types of the properties ----
struct TQPlayerTrack
{
    uint32_t id;
    TQStringRef name;
    uint32_t offset;
    uint32_t duration;
};
// A panorama node or a hot spot: an id and a kind.
struct TQPlayerNode
{
    uint16_t id;
    uint32_t kind;
};
// Minimum and maximum of pan, tilt and zoom.
struct TQPlayerConstraints
{
    float pan_min, pan_max, tilt_min, tilt_max, zoom_min, zoom_max;
};
struct TQSetPropertyType;
struct TQCustomPropertyType;
struct TQPropertyTable;
extern const TQSetPropertyType kTQPlayerMediaTypesType;
extern const TQCustomPropertyType kTQPlayerTrackType;
extern const TQCustomPropertyType kTQPlayerNodeType;
extern const TQCustomPropertyType kTQPlayerHotSpotType;
extern const TQCustomPropertyType kTQPlayerConstraintsType;
extern const TQPropertyTable kTQPlayerPropertyTable;
