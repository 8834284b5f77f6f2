// Reference counting, the handler dispatch of every browser, the callback
// wrappers and the exported browser and navigation-request functions.

#include "browser/browser.h"

#include "browser/browser-library.h"

#include <new>

// Holds the shared reference counting, the base classes for browsers and navigation requests, and
// the exported functions over them. An exported handler setter packs a callback and its context
// into a wrapper object and installs it in the browser. When an event arrives, the browser's own
// method of that name passes it, with the browser added, to the installed handler, and the wrapper
// turns it into a call of the callback. The other exported functions mostly check for a null
// object and forward to it. An object is destroyed by the release that takes its count from 1 to
// 0.
void TQBrowserRefCounted::destroy()
{
    delete this;
}

// Takes a reference only while the count is above 0, where a plain increment could raise 0 to 1 on
// an object already being destroyed. The object's memory must still be valid at the time of the
// call.
bool TQBrowserRefCounted::retainIfAlive()
{
    uint32_t t_count = references.load(std::memory_order_acquire);
    // A failed exchange, which the weak form may also report spuriously, reloads t_count, so each
    // round tests the current count against 0 again.
    while (t_count != 0)
        if (references.compare_exchange_weak(t_count, t_count + 1, std::memory_order_acq_rel))
            return true;
    return false;
}

// Does nothing if the count is already 0. When two holders release at once from 2, one exchange
// gives 1, the other retries and gives 0, and only that one destroys the object.
void TQBrowserRefCounted::release()
{
    uint32_t t_count = references.load(std::memory_order_acquire);
    while (t_count != 0)
        if (references.compare_exchange_weak(t_count, t_count - 1, std::memory_order_acq_rel))
        {
            // t_count still holds the value from before the exchange, so 1 marks the last
            // reference. The object may be gone after destroy(), hence the return without touching
            // a member.
            if (t_count == 1)
                destroy();
            return;
        }
}

// Copies the URL, so p_url needs to live only for this call. A constructor has no result to report
// a failed copy with, so the failure is kept as a null m_url.
TQBrowserNavigationRequestBase::TQBrowserNavigationRequestBase(const char *p_url, bool p_is_frame,
                                                               TQBrowserNavigationType p_type)
    : m_url(nullptr), m_is_frame(p_is_frame), m_navigation_type(p_type)
{
    if (!TQBrowserCStringClone(p_url, m_url))
        m_url = nullptr;
}

TQBrowserNavigationRequestBase::~TQBrowserNavigationRequestBase()
{
    TQBrowserCStringFree(m_url);
}

// The pointer belongs to the request and must not be used after its destruction. A URL that could
// not be copied reads as an empty string, so callers need no null check.
const char *TQBrowserNavigationRequestBase::getURL()
{
    return m_url != nullptr ? m_url : "";
}

bool TQBrowserNavigationRequestBase::isFrame()
{
    return m_is_frame;
}

TQBrowserNavigationType TQBrowserNavigationRequestBase::getNavigationType()
{
    return m_navigation_type;
}

namespace
{

// Swaps the handler held in a field. Retaining the new one first matters when both are the same
// object with a single reference: the count goes 1, 2, 1 instead of reaching 0. A null p_handler
// just empties the field.
template <typename T>
void Replace(T *&x_field, T *p_handler)
{
    if (p_handler != nullptr)
        p_handler->retain();
    if (x_field != nullptr)
        x_field->release();
    x_field = p_handler;
}

// Adapts a function pointer to the handler interface. The context is handed back untouched and
// never freed here, so what it points to has to stay valid while the handler is installed.
class NavigationRequestHandlerWrapper : public TQBrowserNavigationRequestHandler
{
public:
    NavigationRequestHandlerWrapper(TQBrowserNavigationRequestCallback p_callback, void *p_context)
        : m_callback(p_callback), m_context(p_context)
    {
    }
    // Without a callback the answer is false, the same as TQBrowserBase gives with no handler
    // installed. The request is passed on without a retain, so a callback that keeps it for a
    // later decision must take its own reference.
    bool onNavigationRequest(TQBrowser *p_browser, TQBrowserNavigationRequest *p_request) override
    {
        return m_callback != nullptr && m_callback(m_context, p_browser, p_request);
    }

private:
    TQBrowserNavigationRequestCallback m_callback;
    void *m_context;
};

// Folds seven events into one callback by giving each its own pair of type and state. Only the two
// failure events carry an error text; the others pass null.
class EventHandlerWrapper : public TQBrowserEventHandler
{
public:
    EventHandlerWrapper(TQBrowserNavigationCallback p_callback, void *p_context)
        : m_callback(p_callback), m_context(p_context)
    {
    }
    void onNavigationBegin(TQBrowser *p_browser, bool p_is_frame, const char *p_url) override
    {
        Call(p_browser, kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateBegin, p_is_frame, p_url,
             nullptr);
    }
    void onNavigationComplete(TQBrowser *p_browser, bool p_is_frame, const char *p_url) override
    {
        Call(p_browser, kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateComplete, p_is_frame, p_url,
             nullptr);
    }
    void onNavigationFailed(TQBrowser *p_browser, bool p_is_frame, const char *p_url, const char *p_error) override
    {
        Call(p_browser, kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateFailed, p_is_frame, p_url,
             p_error);
    }
    void onDocumentLoadBegin(TQBrowser *p_browser, bool p_is_frame, const char *p_url) override
    {
        Call(p_browser, kTQBrowserNavigationEventTypeDocumentLoad, kTQBrowserNavigationStateBegin, p_is_frame, p_url,
             nullptr);
    }
    void onDocumentLoadComplete(TQBrowser *p_browser, bool p_is_frame, const char *p_url) override
    {
        Call(p_browser, kTQBrowserNavigationEventTypeDocumentLoad, kTQBrowserNavigationStateComplete, p_is_frame,
             p_url, nullptr);
    }
    void onDocumentLoadFailed(TQBrowser *p_browser, bool p_is_frame, const char *p_url, const char *p_error) override
    {
        Call(p_browser, kTQBrowserNavigationEventTypeDocumentLoad, kTQBrowserNavigationStateFailed, p_is_frame,
             p_url, p_error);
    }
    // Shares the navigate type with begin, complete and failed, so a callback has to look at the
    // state to tell it apart.
    void onNavigationRequestUnhandled(TQBrowser *p_browser, bool p_is_frame, const char *p_url) override
    {
        Call(p_browser, kTQBrowserNavigationEventTypeNavigate, kTQBrowserNavigationStateUnhandled, p_is_frame, p_url,
             nullptr);
    }

private:
    // The common exit of the event methods, which keeps the null test and the argument order in
    // one place.
    void Call(TQBrowser *p_browser, TQBrowserNavigationEventType p_type, TQBrowserNavigationState p_state,
              bool p_is_frame, const char *p_url, const char *p_error)
    {
        if (m_callback != nullptr)
            m_callback(m_context, p_browser, p_type, p_state, p_is_frame, p_url, p_error);
    }

    TQBrowserNavigationCallback m_callback;
    void *m_context;
};

class JavaScriptHandlerWrapper : public TQBrowserJavaScriptHandler
{
public:
    JavaScriptHandlerWrapper(TQBrowserJavaScriptCallback p_callback, void *p_context)
        : m_callback(p_callback), m_context(p_context)
    {
    }
    // The parameter list is lent for the call: nothing is retained here, so a callback that wants
    // it later must use TQBrowserListRetain.
    void onJavaScriptCall(TQBrowser *p_browser, const char *p_handler, TQBrowserListRef p_parameters) override
    {
        if (m_callback != nullptr)
            m_callback(m_context, p_browser, p_handler, p_parameters);
    }

private:
    TQBrowserJavaScriptCallback m_callback;
    void *m_context;
};

class ProgressHandlerWrapper : public TQBrowserProgressHandler
{
public:
    ProgressHandlerWrapper(TQBrowserProgressCallback p_callback, void *p_context)
        : m_callback(p_callback), m_context(p_context)
    {
    }
    // The progress number is handed over as received, with no scaling or range check.
    void onProgressChanged(TQBrowser *p_browser, const char *p_url, int32_t p_progress) override
    {
        if (m_callback != nullptr)
            m_callback(m_context, p_browser, p_url, p_progress);
    }

private:
    TQBrowserProgressCallback m_callback;
    void *m_context;
};

// The browser ends up holding the only reference to the new wrapper; a
// failed allocation leaves the old handler in place.
template <typename Wrapper, typename Handler, typename Callback>
bool InstallWrapper(TQBrowserRef p_browser, Callback p_callback, void *p_context,
                    void (TQBrowser::*p_setter)(Handler *))
{
    // A null browser is a failure, whereas a null callback below is a valid request to remove the
    // current handler.
    if (p_browser == nullptr)
        return false;
    if (p_callback == nullptr)
    {
        (p_browser->*p_setter)(nullptr);
        return true;
    }
    // The nothrow form yields null when memory runs out, so the failure can be returned as false
    // instead of escaping as an exception.
    Wrapper *t_wrapper = new (std::nothrow) Wrapper(p_callback, p_context);
    if (t_wrapper == nullptr)
        return false;
    (p_browser->*p_setter)(t_wrapper);
    // The setter has taken its own reference, so the count is 2 before this line and 1 after it.
    // The wrapper then goes away when the browser replaces the handler or is destroyed.
    t_wrapper->release();
    return true;
}

}  // namespace

// Gives up the browser's reference to each handler. The casts supply a typed null, because T
// cannot be deduced from a bare nullptr.
TQBrowserBase::~TQBrowserBase()
{
    Replace(m_navigation_request_handler, static_cast<TQBrowserNavigationRequestHandler *>(nullptr));
    Replace(m_event_handler, static_cast<TQBrowserEventHandler *>(nullptr));
    Replace(m_javascript_handler, static_cast<TQBrowserJavaScriptHandler *>(nullptr));
    Replace(m_progress_handler, static_cast<TQBrowserProgressHandler *>(nullptr));
}

// The browser adds its own reference, so the caller still has to release the one it holds. Null
// removes the handler.
void TQBrowserBase::setNavigationRequestHandler(TQBrowserNavigationRequestHandler *p_handler)
{
    Replace(m_navigation_request_handler, p_handler);
}

void TQBrowserBase::setEventHandler(TQBrowserEventHandler *p_handler)
{
    Replace(m_event_handler, p_handler);
}

void TQBrowserBase::setJavaScriptHandler(TQBrowserJavaScriptHandler *p_handler)
{
    Replace(m_javascript_handler, p_handler);
}

void TQBrowserBase::setProgressHandler(TQBrowserProgressHandler *p_handler)
{
    Replace(m_progress_handler, p_handler);
}

// With no handler installed the result is false, so the code raising the request cannot tell that
// case from a handler that answered false.
bool TQBrowserBase::onNavigationRequest(TQBrowserNavigationRequest *p_request)
{
    return m_navigation_request_handler != nullptr &&
           m_navigation_request_handler->onNavigationRequest(this, p_request);
}

// This and the event methods that follow drop the event silently when no handler is installed.
void TQBrowserBase::onNavigationBegin(bool p_is_frame, const char *p_url)
{
    if (m_event_handler != nullptr)
        m_event_handler->onNavigationBegin(this, p_is_frame, p_url);
}

void TQBrowserBase::onNavigationComplete(bool p_is_frame, const char *p_url)
{
    if (m_event_handler != nullptr)
        m_event_handler->onNavigationComplete(this, p_is_frame, p_url);
}

void TQBrowserBase::onNavigationFailed(bool p_is_frame, const char *p_url, const char *p_error)
{
    if (m_event_handler != nullptr)
        m_event_handler->onNavigationFailed(this, p_is_frame, p_url, p_error);
}

void TQBrowserBase::onDocumentLoadBegin(bool p_is_frame, const char *p_url)
{
    if (m_event_handler != nullptr)
        m_event_handler->onDocumentLoadBegin(this, p_is_frame, p_url);
}

void TQBrowserBase::onDocumentLoadComplete(bool p_is_frame, const char *p_url)
{
    if (m_event_handler != nullptr)
        m_event_handler->onDocumentLoadComplete(this, p_is_frame, p_url);
}

void TQBrowserBase::onDocumentLoadFailed(bool p_is_frame, const char *p_url, const char *p_error)
{
    if (m_event_handler != nullptr)
        m_event_handler->onDocumentLoadFailed(this, p_is_frame, p_url, p_error);
}

void TQBrowserBase::onNavigationRequestUnhandled(bool p_is_frame, const char *p_url)
{
    if (m_event_handler != nullptr)
        m_event_handler->onNavigationRequestUnhandled(this, p_is_frame, p_url);
}

// JavaScript calls have a handler field of their own, so they arrive whether or not an event
// handler is set.
void TQBrowserBase::onJavaScriptCall(const char *p_handler, TQBrowserListRef p_parameters)
{
    if (m_javascript_handler != nullptr)
        m_javascript_handler->onJavaScriptCall(this, p_handler, p_parameters);
}

void TQBrowserBase::onProgressChanged(const char *p_url, int32_t p_progress)
{
    if (m_progress_handler != nullptr)
        m_progress_handler->onProgressChanged(this, p_url, p_progress);
}

// Success needs both a true result and a non-null browser from the factory. No retain is added, so
// the caller receives just the reference that createBrowser supplies.
bool TQBrowserFactoryCreateBrowser(TQBrowserFactoryRef p_factory, void *p_display, void *p_parent_view,
                                   TQBrowserRef &r_browser)
{
    if (p_factory == nullptr)
        return false;
    // The local keeps r_browser unchanged on failure, even if the factory wrote to its out
    // parameter first.
    TQBrowser *t_browser = nullptr;
    if (!p_factory->createBrowser(p_display, p_parent_view, t_browser) || t_browser == nullptr)
        return false;
    r_browser = t_browser;
    return true;
}

TQBrowserRef TQBrowserRetain(TQBrowserRef p_browser)
{
    if (p_browser != nullptr)
        p_browser->retain();
    return p_browser;
}

void TQBrowserRelease(TQBrowserRef p_browser)
{
    if (p_browser != nullptr)
        p_browser->release();
}

// A null result can come from a null browser or from the browser itself; the two look the same to
// the caller.
void *TQBrowserGetNativeLayer(TQBrowserRef p_browser)
{
    return p_browser != nullptr ? p_browser->getNativeLayer() : nullptr;
}

// The && stops before the member call when the browser is null, a pattern the functions below
// share. False therefore means either a null browser or a refusal by the browser.
bool TQBrowserGetRect(TQBrowserRef p_browser, TQBrowserRect &r_rect)
{
    return p_browser != nullptr && p_browser->getRect(r_rect);
}

bool TQBrowserSetRect(TQBrowserRef p_browser, const TQBrowserRect &p_rect)
{
    return p_browser != nullptr && p_browser->setRect(p_rect);
}

// Whether the property really has this value type is not checked here; that is left to the
// browser's own method, as in the other property functions.
bool TQBrowserGetBoolProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, bool &r_value)
{
    return p_browser != nullptr && p_browser->getBoolProperty(p_property, r_value);
}

bool TQBrowserSetBoolProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, bool p_value)
{
    return p_browser != nullptr && p_browser->setBoolProperty(p_property, p_value);
}

bool TQBrowserGetStringProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, char *&r_value)
{
    return p_browser != nullptr && p_browser->getStringProperty(p_property, r_value);
}

bool TQBrowserSetStringProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, const char *p_value)
{
    return p_browser != nullptr && p_browser->setStringProperty(p_property, p_value);
}

bool TQBrowserGetIntegerProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, int32_t &r_value)
{
    return p_browser != nullptr && p_browser->getIntegerProperty(p_property, r_value);
}

bool TQBrowserSetIntegerProperty(TQBrowserRef p_browser, TQBrowserProperty p_property, int32_t p_value)
{
    return p_browser != nullptr && p_browser->setIntegerProperty(p_property, p_value);
}

bool TQBrowserGoBack(TQBrowserRef p_browser)
{
    return p_browser != nullptr && p_browser->goBack();
}

bool TQBrowserGoForward(TQBrowserRef p_browser)
{
    return p_browser != nullptr && p_browser->goForward();
}

bool TQBrowserGoToURL(TQBrowserRef p_browser, const char *p_url)
{
    return p_browser != nullptr && p_browser->goToURL(p_url);
}

// Both strings are passed on as they are, null included, so the browser's method has to cope with
// them.
bool TQBrowserLoadHTMLText(TQBrowserRef p_browser, const char *p_html, const char *p_base_url)
{
    return p_browser != nullptr && p_browser->loadHTMLText(p_html, p_base_url);
}

bool TQBrowserStopLoading(TQBrowserRef p_browser)
{
    return p_browser != nullptr && p_browser->stopLoading();
}

bool TQBrowserReload(TQBrowserRef p_browser)
{
    return p_browser != nullptr && p_browser->reload();
}

bool TQBrowserEvaluateJavaScript(TQBrowserRef p_browser, const char *p_script, char *&r_result)
{
    return p_browser != nullptr && p_browser->evaluateJavaScript(p_script, r_result);
}

// Only the wrapper type is spelt out; the handler and callback types are deduced from the setter
// and the callback.
bool TQBrowserSetNavigationRequestHandler(TQBrowserRef p_browser, TQBrowserNavigationRequestCallback p_callback,
                                          void *p_context)
{
    return InstallWrapper<NavigationRequestHandlerWrapper>(p_browser, p_callback, p_context,
                                                           &TQBrowser::setNavigationRequestHandler);
}

// One callback serves navigation and document load events alike, and a new one replaces the old
// for both.
bool TQBrowserSetNavigationHandler(TQBrowserRef p_browser, TQBrowserNavigationCallback p_callback, void *p_context)
{
    return InstallWrapper<EventHandlerWrapper>(p_browser, p_callback, p_context, &TQBrowser::setEventHandler);
}

bool TQBrowserSetJavaScriptHandler(TQBrowserRef p_browser, TQBrowserJavaScriptCallback p_callback, void *p_context)
{
    return InstallWrapper<JavaScriptHandlerWrapper>(p_browser, p_callback, p_context,
                                                    &TQBrowser::setJavaScriptHandler);
}

bool TQBrowserSetProgressHandler(TQBrowserRef p_browser, TQBrowserProgressCallback p_callback, void *p_context)
{
    return InstallWrapper<ProgressHandlerWrapper>(p_browser, p_callback, p_context, &TQBrowser::setProgressHandler);
}

// Lets a callback keep a request beyond the call that delivered it; each retain needs one matching
// release.
TQBrowserNavigationRequestRef TQBrowserNavigationRequestRetain(TQBrowserNavigationRequestRef p_request)
{
    if (p_request != nullptr)
        p_request->retain();
    return p_request;
}

void TQBrowserNavigationRequestRelease(TQBrowserNavigationRequestRef p_request)
{
    if (p_request != nullptr)
        p_request->release();
}

// Gives the caller a separate copy, so the text outlives the request. r_url is written only after
// the copy succeeded.
bool TQBrowserNavigationRequestGetURL(TQBrowserNavigationRequestRef p_request, char *&r_url)
{
    if (p_request == nullptr)
        return false;
    char *t_copy = nullptr;
    if (!TQBrowserCStringClone(p_request->getURL(), t_copy))
        return false;
    r_url = t_copy;
    return true;
}

bool TQBrowserNavigationRequestGetNavigationType(TQBrowserNavigationRequestRef p_request,
                                                 TQBrowserNavigationType &r_type)
{
    if (p_request == nullptr)
        return false;
    r_type = p_request->getNavigationType();
    return true;
}

bool TQBrowserNavigationRequestIsFrame(TQBrowserNavigationRequestRef p_request, bool &r_is_frame)
{
    if (p_request == nullptr)
        return false;
    r_is_frame = p_request->isFrame();
    return true;
}

// True says only that the request was not null and proceed() was called; no outcome of the
// navigation is reported.
bool TQBrowserNavigationRequestContinue(TQBrowserNavigationRequestRef p_request)
{
    if (p_request == nullptr)
        return false;
    p_request->proceed();
    return true;
}

// As with continuing, the result covers the null check alone and not what cancel() achieved.
bool TQBrowserNavigationRequestCancel(TQBrowserNavigationRequestRef p_request)
{
    if (p_request == nullptr)
        return false;
    p_request->cancel();
    return true;
}
