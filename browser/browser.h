// The browser layer's object model: reference-counted browsers made by named
// factories, the handlers through which a browser reports what its page
// does, and the flat exported functions the browser widget module binds.
// Everything here runs on the engine's main thread, except that a browser's
// client may hold it for a call from the web runtime's own thread: the counts
// are atomic.
#pragma once

#include <atomic>
#include <cstdint>

class TQBrowserRefCounted
{
public:
    TQBrowserRefCounted() = default;
    TQBrowserRefCounted(const TQBrowserRefCounted &) = delete;
    TQBrowserRefCounted &operator=(const TQBrowserRefCounted &) = delete;
    virtual ~TQBrowserRefCounted() = default;
    // Runs when the last reference goes; a subclass that must tear down
    // outside resources first ends by calling this one.
    virtual void destroy();

    void retain() { references.fetch_add(1, std::memory_order_relaxed); }
    // A reference unless the last one has already gone (the object is being
    // destroyed): another thread must not bring it back.
    [[nodiscard]] bool retainIfAlive();
    // An object already at zero is being destroyed (or was): a stray
    // release must not destroy it a second time.
    void release();
    uint32_t referenceCount() const { return references.load(std::memory_order_acquire); }

private:
    std::atomic<uint32_t> references{1};
};

enum TQBrowserProperty : int32_t
{
    kTQBrowserPropertyVerticalScrollbarEnabled = 0,
    kTQBrowserPropertyHorizontalScrollbarEnabled = 1,
    kTQBrowserPropertyAllowNewWindows = 2,
    kTQBrowserPropertyEnableContextMenu = 3,
    kTQBrowserPropertyAllowUserInteraction = 4,
    kTQBrowserPropertyIsSecure = 5,
    kTQBrowserPropertyUrl = 6,
    kTQBrowserPropertyHtmlText = 7,
    kTQBrowserPropertyUserAgent = 8,
    kTQBrowserPropertyJavaScriptHandlers = 9,
    kTQBrowserPropertyiOSDelayRequests = 10,
    kTQBrowserPropertyiOSAllowsInlineMediaPlayback = 11,
    kTQBrowserPropertyiOSMediaPlaybackRequiresUserAction = 12,
    kTQBrowserPropertyiOSAutoFit = 13,
    kTQBrowserPropertyCanGoForward = 14,
    kTQBrowserPropertyCanGoBack = 15,
    kTQBrowserPropertyDataDetectorTypes = 16,
    kTQBrowserPropertyScrollEnabled = 17,
    kTQBrowserPropertyScrollCanBounce = 18,
};

enum TQBrowserValueType : int32_t
{
    kTQBrowserValueTypeNone = 0,
    kTQBrowserValueTypeBoolean = 1,
    kTQBrowserValueTypeInteger = 2,
    kTQBrowserValueTypeDouble = 3,
    kTQBrowserValueTypeUTF8String = 4,
    kTQBrowserValueTypeList = 5,
    kTQBrowserValueTypeDictionary = 6,
};

enum TQBrowserNavigationType : int32_t
{
    kTQBrowserNavigationTypeFollowLink = 0,
    kTQBrowserNavigationTypeSubmitForm = 1,
    kTQBrowserNavigationTypeBackForward = 2,
    kTQBrowserNavigationTypeReload = 3,
    kTQBrowserNavigationTypeResubmitForm = 4,
    kTQBrowserNavigationTypeOther = 5,
};

enum TQBrowserNavigationEventType : int32_t
{
    kTQBrowserNavigationEventTypeNavigate = 0,
    kTQBrowserNavigationEventTypeDocumentLoad = 1,
};

enum TQBrowserNavigationState : int32_t
{
    kTQBrowserNavigationStateBegin = 0,
    kTQBrowserNavigationStateComplete = 1,
    kTQBrowserNavigationStateFailed = 2,
    kTQBrowserNavigationStateUnhandled = 3,
};

// Right and bottom are exclusive.
struct TQBrowserRect
{
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

class TQBrowser;
class TQBrowserList;
class TQBrowserDictionary;
typedef TQBrowser *TQBrowserRef;
typedef TQBrowserList *TQBrowserListRef;
typedef TQBrowserDictionary *TQBrowserDictionaryRef;

class TQBrowserNavigationRequest : public TQBrowserRefCounted
{
public:
    virtual const char *getURL() = 0;
    virtual bool isFrame() = 0;
    virtual TQBrowserNavigationType getNavigationType() = 0;
    virtual void proceed() = 0;
    virtual void cancel() = 0;
};
typedef TQBrowserNavigationRequest *TQBrowserNavigationRequestRef;

class TQBrowserNavigationRequestBase : public TQBrowserNavigationRequest
{
public:
    // A URL that cannot be copied leaves the request with the empty one.
    TQBrowserNavigationRequestBase(const char *p_url, bool p_is_frame, TQBrowserNavigationType p_type);
    ~TQBrowserNavigationRequestBase() override;
    const char *getURL() override;
    bool isFrame() override;
    TQBrowserNavigationType getNavigationType() override;

private:
    char *m_url;
    bool m_is_frame;
    TQBrowserNavigationType m_navigation_type;
};

class TQBrowserNavigationRequestHandler : public TQBrowserRefCounted
{
public:
    virtual bool onNavigationRequest(TQBrowser *p_browser, TQBrowserNavigationRequest *p_request) = 0;
};

class TQBrowserEventHandler : public TQBrowserRefCounted
{
public:
    virtual void onNavigationBegin(TQBrowser *p_browser, bool p_is_frame, const char *p_url) = 0;
    virtual void onNavigationComplete(TQBrowser *p_browser, bool p_is_frame, const char *p_url) = 0;
    virtual void onNavigationFailed(TQBrowser *p_browser, bool p_is_frame, const char *p_url, const char *p_error) = 0;
    virtual void onDocumentLoadBegin(TQBrowser *p_browser, bool p_is_frame, const char *p_url) = 0;
    virtual void onDocumentLoadComplete(TQBrowser *p_browser, bool p_is_frame, const char *p_url) = 0;
    virtual void onDocumentLoadFailed(TQBrowser *p_browser, bool p_is_frame, const char *p_url,
                                      const char *p_error) = 0;
    virtual void onNavigationRequestUnhandled(TQBrowser *p_browser, bool p_is_frame, const char *p_url) = 0;
};

class TQBrowserJavaScriptHandler : public TQBrowserRefCounted
{
public:
    virtual void onJavaScriptCall(TQBrowser *p_browser, const char *p_handler, TQBrowserListRef p_parameters) = 0;
};

class TQBrowserProgressHandler : public TQBrowserRefCounted
{
public:
    virtual void onProgressChanged(TQBrowser *p_browser, const char *p_url, int32_t p_progress) = 0;
};

typedef bool (*TQBrowserNavigationRequestCallback)(void *p_context, TQBrowserRef p_browser,
                                                   TQBrowserNavigationRequestRef p_request);
typedef void (*TQBrowserNavigationCallback)(void *p_context, TQBrowserRef p_browser, int32_t p_type,
                                            int32_t p_state, bool p_is_frame, const char *p_url,
                                            const char *p_error);
typedef void (*TQBrowserJavaScriptCallback)(void *p_context, TQBrowserRef p_browser, const char *p_handler,
                                            TQBrowserListRef p_parameters);
typedef void (*TQBrowserProgressCallback)(void *p_context, TQBrowserRef p_browser, const char *p_url,
                                          int32_t p_progress);

class TQBrowser : public TQBrowserRefCounted
{
public:
    virtual void setNavigationRequestHandler(TQBrowserNavigationRequestHandler *p_handler) = 0;
    virtual void setEventHandler(TQBrowserEventHandler *p_handler) = 0;
    virtual void setJavaScriptHandler(TQBrowserJavaScriptHandler *p_handler) = 0;
    virtual void setProgressHandler(TQBrowserProgressHandler *p_handler) = 0;

    // The platform view that hosts the page, or null.
    virtual void *getNativeLayer() = 0;
    virtual bool getRect(TQBrowserRect &r_rect) = 0;
    virtual bool setRect(const TQBrowserRect &p_rect) = 0;
    virtual bool getBoolProperty(TQBrowserProperty p_property, bool &r_value) = 0;
    virtual bool setBoolProperty(TQBrowserProperty p_property, bool p_value) = 0;
    // r_value is a new string the caller frees.
    virtual bool getStringProperty(TQBrowserProperty p_property, char *&r_value) = 0;
    virtual bool setStringProperty(TQBrowserProperty p_property, const char *p_value) = 0;
    virtual bool getIntegerProperty(TQBrowserProperty p_property, int32_t &r_value) = 0;
    virtual bool setIntegerProperty(TQBrowserProperty p_property, int32_t p_value) = 0;
    virtual bool goBack() = 0;
    virtual bool goForward() = 0;
    virtual bool goToURL(const char *p_url) = 0;
    virtual bool loadHTMLText(const char *p_html, const char *p_base_url) = 0;
    virtual bool stopLoading() = 0;
    virtual bool reload() = 0;
    virtual bool evaluateJavaScript(const char *p_script, char *&r_result) = 0;

    // Called by the implementation when the page does something.
    virtual bool onNavigationRequest(TQBrowserNavigationRequest *p_request) = 0;
    virtual void onNavigationBegin(bool p_is_frame, const char *p_url) = 0;
    virtual void onNavigationComplete(bool p_is_frame, const char *p_url) = 0;
    virtual void onNavigationFailed(bool p_is_frame, const char *p_url, const char *p_error) = 0;
    virtual void onDocumentLoadBegin(bool p_is_frame, const char *p_url) = 0;
    virtual void onDocumentLoadComplete(bool p_is_frame, const char *p_url) = 0;
    virtual void onDocumentLoadFailed(bool p_is_frame, const char *p_url, const char *p_error) = 0;
    virtual void onNavigationRequestUnhandled(bool p_is_frame, const char *p_url) = 0;
    virtual void onJavaScriptCall(const char *p_handler, TQBrowserListRef p_parameters) = 0;
    virtual void onProgressChanged(const char *p_url, int32_t p_progress) = 0;
};

// The handler setters and the dispatchers over four handler references.
class TQBrowserBase : public TQBrowser
{
public:
    ~TQBrowserBase() override;
    void setNavigationRequestHandler(TQBrowserNavigationRequestHandler *p_handler) override;
    void setEventHandler(TQBrowserEventHandler *p_handler) override;
    void setJavaScriptHandler(TQBrowserJavaScriptHandler *p_handler) override;
    void setProgressHandler(TQBrowserProgressHandler *p_handler) override;

    bool onNavigationRequest(TQBrowserNavigationRequest *p_request) override;
    void onNavigationBegin(bool p_is_frame, const char *p_url) override;
    void onNavigationComplete(bool p_is_frame, const char *p_url) override;
    void onNavigationFailed(bool p_is_frame, const char *p_url, const char *p_error) override;
    void onDocumentLoadBegin(bool p_is_frame, const char *p_url) override;
    void onDocumentLoadComplete(bool p_is_frame, const char *p_url) override;
    void onDocumentLoadFailed(bool p_is_frame, const char *p_url, const char *p_error) override;
    void onNavigationRequestUnhandled(bool p_is_frame, const char *p_url) override;
    void onJavaScriptCall(const char *p_handler, TQBrowserListRef p_parameters) override;
    void onProgressChanged(const char *p_url, int32_t p_progress) override;

private:
    TQBrowserNavigationRequestHandler *m_navigation_request_handler = nullptr;
    TQBrowserEventHandler *m_event_handler = nullptr;
    TQBrowserJavaScriptHandler *m_javascript_handler = nullptr;
    TQBrowserProgressHandler *m_progress_handler = nullptr;
};

class TQBrowserFactory : public TQBrowserRefCounted
{
public:
    // p_display and p_parent_view are the platform's display handle and the
    // view to embed in (an X display and a window id on X11).
    virtual bool createBrowser(void *p_display, void *p_parent_view, TQBrowser *&r_browser) = 0;
};
typedef TQBrowserFactory *TQBrowserFactoryRef;

typedef bool (*TQBrowserFactoryConstructor)(TQBrowserFactory *&r_factory);

struct TQBrowserFactoryEntry
{
    const char *name;
    TQBrowserFactory *instance;
    TQBrowserFactoryConstructor constructor;
};

// The factory table, ended by an entry with a null name; the web engine's
// part of the layer defines it.
extern TQBrowserFactoryEntry g_browser_factories[];

// ---- exported functions ----
// Strings handed out are new UTF-8 strings the caller frees with
// TQMemoryDeallocate; a null object gives false (or null) and does nothing.

[[nodiscard]] bool TQBrowserFactoryGet(const char *p_factory_id, TQBrowserFactoryRef &r_factory);
[[nodiscard]] bool TQBrowserFactoryCreateBrowser(TQBrowserFactoryRef p_factory, void *p_display, void *p_parent_view,
                                                 TQBrowserRef &r_browser);
TQBrowserRef TQBrowserRetain(TQBrowserRef p_browser);
void TQBrowserRelease(TQBrowserRef p_browser);
void *TQBrowserGetNativeLayer(TQBrowserRef p_browser);
[[nodiscard]] bool TQBrowserGetRect(TQBrowserRef p_browser, TQBrowserRect &r_rect);
[[nodiscard]] bool TQBrowserSetRect(TQBrowserRef p_browser, const TQBrowserRect &p_rect);
[[nodiscard]] bool TQBrowserGetBoolProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, bool &r_value);
[[nodiscard]] bool TQBrowserSetBoolProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, bool p_value);
[[nodiscard]] bool TQBrowserGetStringProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, char *&r_value);
[[nodiscard]] bool TQBrowserSetStringProperty(TQBrowserRef p_browser, TQBrowserProperty p_property,
                                              const char *p_value);
[[nodiscard]] bool TQBrowserGetIntegerProperty(TQBrowserRef p_browser, TQBrowserProperty p_property,
                                               int32_t &r_value);
[[nodiscard]] bool TQBrowserSetIntegerProperty(TQBrowserRef p_browser, TQBrowserProperty p_property,
                                               int32_t p_value);
[[nodiscard]] bool TQBrowserGoBack(TQBrowserRef p_browser);
[[nodiscard]] bool TQBrowserGoForward(TQBrowserRef p_browser);
[[nodiscard]] bool TQBrowserGoToURL(TQBrowserRef p_browser, const char *p_url);
[[nodiscard]] bool TQBrowserLoadHTMLText(TQBrowserRef p_browser, const char *p_html, const char *p_base_url);
[[nodiscard]] bool TQBrowserStopLoading(TQBrowserRef p_browser);
[[nodiscard]] bool TQBrowserReload(TQBrowserRef p_browser);
[[nodiscard]] bool TQBrowserEvaluateJavaScript(TQBrowserRef p_browser, const char *p_script, char *&r_result);
[[nodiscard]] bool TQBrowserSetNavigationRequestHandler(TQBrowserRef p_browser,
                                                        TQBrowserNavigationRequestCallback p_callback,
                                                        void *p_context);
[[nodiscard]] bool TQBrowserSetNavigationHandler(TQBrowserRef p_browser, TQBrowserNavigationCallback p_callback,
                                                 void *p_context);
[[nodiscard]] bool TQBrowserSetJavaScriptHandler(TQBrowserRef p_browser, TQBrowserJavaScriptCallback p_callback,
                                                 void *p_context);
[[nodiscard]] bool TQBrowserSetProgressHandler(TQBrowserRef p_browser, TQBrowserProgressCallback p_callback,
                                               void *p_context);

TQBrowserNavigationRequestRef TQBrowserNavigationRequestRetain(TQBrowserNavigationRequestRef p_request);
void TQBrowserNavigationRequestRelease(TQBrowserNavigationRequestRef p_request);
[[nodiscard]] bool TQBrowserNavigationRequestGetURL(TQBrowserNavigationRequestRef p_request, char *&r_url);
[[nodiscard]] bool TQBrowserNavigationRequestGetNavigationType(TQBrowserNavigationRequestRef p_request,
                                                               TQBrowserNavigationType &r_type);
[[nodiscard]] bool TQBrowserNavigationRequestIsFrame(TQBrowserNavigationRequestRef p_request, bool &r_is_frame);
[[nodiscard]] bool TQBrowserNavigationRequestContinue(TQBrowserNavigationRequestRef p_request);
[[nodiscard]] bool TQBrowserNavigationRequestCancel(TQBrowserNavigationRequestRef p_request);
