// The page process: one WebKitGTK web view in a window of its own (GTK 3,
// which cannot share a process with the engine's GTK 2), made a child of the
// X window it is given, driven over the socket it inherits as fd 3 (the
// runtime library's pipe, browser/cef-layer/channel.h). It also plays the
// script side of the browser's process messages: it runs the scripts it is
// sent and answers each with one "cefbrowser_result", and it exposes the
// latest handler list as page functions that post "cefbrowser_js_handler".
#include "browser/cef-layer/channel.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <gdk/gdkx.h>
#include <glib-unix.h>
#include <gtk/gtk.h>
#include <map>
#include <unistd.h>
#include <webkit2/webkit2.h>
#include <X11/Xlib.h>

// Xlib's name for its truth type would hide the pipe's value maker.
#undef Bool

namespace
{

using cefchannel::Message;
using cefchannel::Value;

// How long the page waits for the browser's answer to a synchronous question
// (its context menu, a drag) before it goes on as if there were no answer.
constexpr int kAnswerLimitMs = 5000;

// The state of the one page. GTK callbacks and pipe messages both reach it on the main loop's
// thread, so no lock guards it. Signal handlers store questions here under an id, and the pipe's
// answers look them up by that id.
struct Page
{
    // Borrowed: the channel is a local of main that outlives gtk_main, and it is set before any
    // callback can use it.
    cefchannel::Channel *channel = nullptr;
    GtkWidget *window = nullptr;
    WebKitWebView *view = nullptr;
    WebKitUserContentManager *content = nullptr;
    WebKitSettings *settings = nullptr;
    // A copy taken at startup, so that a later answer with an empty agent can undo an earlier
    // override.
    std::string default_user_agent;
    // One counter serves navigations, logins, context menus and drags, so two kinds of question do
    // not share an id.
    int32_t next_id = 1;
    // Navigations waiting for the browser. Each entry owns a reference taken in DecidePolicy and
    // dropped in NavigationAnswer.
    std::map<int32_t, WebKitPolicyDecision *> decisions;
    // The same arrangement for logins: Authenticate takes the reference and AuthAnswer drops it.
    std::map<int32_t, WebKitAuthenticationRequest *> authentications;
    // The load now going on: whether it committed, failed, was cancelled.
    bool committed = false;
    // Set by LoadFailed, then read and cleared when WebKit reports the same load as finished.
    bool failed = false;
    // The URL to name in a failed load's end. Empty means that no end is to be reported.
    std::string failed_url;
    // Messages that arrived while waiting for an answer.
    std::vector<Message> held;
    // The main loop's source id for fd 3, zeroed once the channel is found dead.
    guint watch = 0;
};

Page g_page;

Message Make(uint8_t p_kind, std::vector<Value> p_args = {})
{
    Message t_message;
    t_message.kind = p_kind;
    t_message.args = std::move(p_args);
    return t_message;
}

// A failed send asks the main loop to stop, since without the pipe nobody drives this page.
// gtk_main_quit returns at once, so the caller still runs to its end and needs no check of its
// own.
void Send(const Message &p_message)
{
    if (!g_page.channel->send(p_message))
        gtk_main_quit();
}

std::string CurrentURL()
{
    const char *t_uri = webkit_web_view_get_uri(g_page.view);
    return t_uri != nullptr ? t_uri : "";
}

// The answer of the given kind and id, holding whatever else arrives
// meanwhile; false when none came in time.
bool AwaitAnswer(uint8_t p_kind, int32_t p_id, Message &r_answer)
{
    // The monotonic clock counts microseconds, so 5000 ms becomes 5,000,000. Changes of the system
    // time do not move the deadline.
    gint64 t_deadline = g_get_monotonic_time() + kAnswerLimitMs * 1000;
    for (;;)
    {
        Message t_message;
        // The buffer is drained before any waiting, because the answer may already have been read
        // together with other messages.
        while (g_page.channel->next(t_message))
        {
            // Both kind and id must match. A late answer to a question that has timed out has
            // another id, so it is held here and later dropped by Handle's default case.
            if (t_message.kind == p_kind && t_message.intAt(0) == p_id)
            {
                r_answer = std::move(t_message);
                return true;
            }
            // Handling it now would start loads or scripts in the middle of a GTK signal.
            // ChannelReady takes the held messages first, in the order they came.
            g_page.held.push_back(std::move(t_message));
        }
        // The time left is worked out anew in each round, so other traffic cannot stretch the
        // limit: after 1200 ms of unrelated messages, 3800 ms remain.
        gint64 t_left = (t_deadline - g_get_monotonic_time()) / 1000;
        if (t_left <= 0 || !g_page.channel->wait(static_cast<int>(t_left)))
            return false;
    }
}

// ---- values between JavaScript and the pipe ----

Value FromScript(JSCValue *p_value, int p_depth)
{
    // The depth limit also ends the walk of an object that contains itself: whatever sits at
    // kMaxDepth becomes null.
    if (p_value == nullptr || jsc_value_is_undefined(p_value) || jsc_value_is_null(p_value) ||
        p_depth >= cefchannel::kMaxDepth)
        return Value::Null();
    if (jsc_value_is_boolean(p_value))
        return Value::Bool(jsc_value_to_boolean(p_value) != FALSE);
    if (jsc_value_is_number(p_value))
    {
        double t_number = jsc_value_to_double(p_value);
        // JavaScript has one number type, so whole numbers that fit 32 bits are sent as Int and
        // the rest as Double: 3.0 gives Int 3, while 2.5 and 2147483648 stay Double. The range
        // test must precede the cast, which is undefined for values that do not fit.
        if (std::isfinite(t_number) && std::floor(t_number) == t_number && t_number >= -2147483648.0 &&
            t_number <= 2147483647.0)
            return Value::Int(static_cast<int32_t>(t_number));
        return Value::Double(t_number);
    }
    if (jsc_value_is_string(p_value))
    {
        // The string is a new allocation owned by this function, so it is copied into the value
        // and then freed.
        char *t_text = jsc_value_to_string(p_value);
        Value t_result = Value::String(t_text != nullptr ? t_text : "");
        g_free(t_text);
        return t_result;
    }
    if (jsc_value_is_array(p_value))
    {
        Value t_list = Value::List();
        // The length is read as an ordinary property. Every property getter here returns a new
        // reference that has to be dropped.
        JSCValue *t_length = jsc_value_object_get_property(p_value, "length");
        int32_t t_count = jsc_value_to_int32(t_length);
        g_object_unref(t_length);
        for (int32_t i = 0; i < t_count; i++)
        {
            JSCValue *t_item = jsc_value_object_get_property_at_index(p_value, static_cast<guint>(i));
            t_list.items.push_back(FromScript(t_item, p_depth + 1));
            g_object_unref(t_item);
        }
        return t_list;
    }
    // Functions are objects in JavaScript too. They are excluded here and fall through to the null
    // at the end.
    if (jsc_value_is_object(p_value) && !jsc_value_is_function(p_value))
    {
        Value t_dictionary = Value::Dictionary();
        // The result is null for an object without enumerable properties. The loop tests for that
        // and g_strfreev accepts it, so such an object gives an empty dictionary.
        gchar **t_names = jsc_value_object_enumerate_properties(p_value);
        for (gchar **t_name = t_names; t_name != nullptr && *t_name != nullptr; t_name++)
        {
            JSCValue *t_item = jsc_value_object_get_property(p_value, *t_name);
            t_dictionary.entries.emplace_back(*t_name, FromScript(t_item, p_depth + 1));
            g_object_unref(t_item);
        }
        g_strfreev(t_names);
        return t_dictionary;
    }
    return Value::Null();
}

// A JavaScript string literal of the text.
std::string Quoted(const std::string &p_text)
{
    std::string t_result = "\"";
    for (unsigned char c : p_text)
    {
        if (c == '"' || c == '\\')
            t_result += '\\', t_result += static_cast<char>(c);
        else if (c < 0x20 || c == 0x7F)
        {
            // The escape takes six characters and a terminator. The value is at most 0x7F here, so
            // four hex digits are enough.
            char t_escape[8];
            std::snprintf(t_escape, sizeof t_escape, "\\u%04x", c);
            t_result += t_escape;
        }
        else
            t_result += static_cast<char>(c);
    }
    // Line and paragraph separators end a line in older JavaScript.
    for (size_t t_at; (t_at = t_result.find("\xE2\x80\xA8")) != std::string::npos;)
        t_result.replace(t_at, 3, "\\u2028");
    // Each search starts from the beginning again. It comes to an end because the ASCII escape put
    // in cannot match the three-byte sequence.
    for (size_t t_at; (t_at = t_result.find("\xE2\x80\xA9")) != std::string::npos;)
        t_result.replace(t_at, 3, "\\u2029");
    return t_result + "\"";
}

// ---- the script side ----

void ScriptFinished(GObject *p_view, GAsyncResult *p_result, gpointer)
{
    // The finish call yields either a value or an error. Both paths lead to the single Send below,
    // so a script that throws is answered as well, with success false and the error's text.
    GError *t_error = nullptr;
    JSCValue *t_value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(p_view), p_result, &t_error);
    Value t_answer;
    bool t_success = t_value != nullptr;
    if (t_value == nullptr)
        t_answer = Value::String(t_error != nullptr && t_error->message != nullptr ? t_error->message : "");
    else if (jsc_value_is_undefined(t_value) || jsc_value_is_null(t_value))
        t_answer = Value::String("");
    else
    {
        // Starting one level below the limit converts just the top value, as nested items become
        // null at once. That is enough to tell whether the result is a whole number.
        Value t_converted = FromScript(t_value, cefchannel::kMaxDepth - 1);
        if (t_converted.type == Value::kInt)
            t_answer = t_converted;
        else
        {
            // Everything but a 32-bit whole number is sent as JavaScript's own text for it: true
            // gives "true", 2.5 gives "2.5" and the array [1,2] gives "1,2".
            char *t_text = jsc_value_to_string(t_value);
            t_answer = Value::String(t_text != nullptr ? t_text : "");
            g_free(t_text);
        }
    }
    if (t_error != nullptr)
        g_error_free(t_error);
    if (t_value != nullptr)
        g_object_unref(t_value);
    // The message carries no id of the script it answers.
    Send(Make(cefchannel::kFromPage,
              {Value::String("cefbrowser_result"), Value::List({Value::Bool(t_success), std::move(t_answer)})}));
}

// Without p_answer there is no callback, so both the result and any error of the script are
// dropped.
void RunScript(const std::string &p_script, bool p_answer)
{
    webkit_web_view_evaluate_javascript(g_page.view, p_script.c_str(), static_cast<gssize>(p_script.size()), nullptr,
                                        nullptr, nullptr, p_answer ? ScriptFinished : nullptr, nullptr);
}

// Each handler name becomes a page function (of every page from now on, and
// of the page shown) that posts its name and arguments.
void SetHandlers(const Value &p_names)
{
    // The outer function keeps the helper p out of the page's globals. For the name save, a call
    // save(1,"x") posts ["save",[1,"x"]], which is the shape HandlerCalled expects. The arguments
    // object is turned into a real array first, so that it arrives as a list.
    std::string t_script = "(function(){var p=function(n,a){window.webkit.messageHandlers.runvane.postMessage("
                           "[n,Array.prototype.slice.call(a)]);};";
    for (const Value &t_name : p_names.items)
    {
        if (t_name.type != Value::kString)
            continue;
        // The name goes into the script text twice, so it is quoted as a literal; a quote or
        // backslash in it would otherwise end the string early.
        std::string t_quoted = Quoted(t_name.text);
        t_script += "window[" + t_quoted + "]=function(){p(" + t_quoted + ",arguments);};";
    }
    t_script += "})();";
    // The new list replaces the old one for later pages; without this, the scripts of earlier
    // lists would go on being injected. Functions already defined in the page shown stay there
    // until it is left.
    webkit_user_content_manager_remove_all_scripts(g_page.content);
    // Injection at document start defines the functions before the page's own scripts run, and in
    // every frame.
    WebKitUserScript *t_user_script =
        webkit_user_script_new(t_script.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(g_page.content, t_user_script);
    // The content manager holds its own reference, so the one made here is released.
    webkit_user_script_unref(t_user_script);
    // The injected script first acts on the next load, so it is also run once in the current page,
    // with no result reported.
    RunScript(t_script, false);
}

// Any script in the page can post to this handler directly, with any value. Only a pair of a
// string and a list is passed on, and everything else is ignored.
void HandlerCalled(WebKitUserContentManager *, WebKitJavascriptResult *p_result, gpointer)
{
    Value t_call = FromScript(webkit_javascript_result_get_js_value(p_result), 0);
    if (t_call.type != Value::kList || t_call.items.size() != 2 || t_call.items[0].type != Value::kString ||
        t_call.items[1].type != Value::kList)
        return;
    Send(Make(cefchannel::kFromPage,
              {Value::String("cefbrowser_js_handler"), Value::List({t_call.items[0], t_call.items[1]})}));
}

// The first argument is the message's name and the second its argument list. A message without a
// list is dropped without an answer.
void ToPage(const Message &p_message)
{
    std::string t_name = p_message.stringAt(0);
    const Value *t_arguments = p_message.listAt(1);
    if (t_arguments == nullptr)
        return;
    if (t_name == "cefbrowser_request_execute_script")
    {
        // A request without a script text still gets its one result, so the asking side is not
        // left waiting.
        if (!t_arguments->items.empty() && t_arguments->items[0].type == Value::kString)
            RunScript(t_arguments->items[0].text, true);
        else
            Send(Make(cefchannel::kFromPage, {Value::String("cefbrowser_result"),
                                              Value::List({Value::Bool(false), Value::String("no script")})}));
    }
    else if (t_name == "cebrowser_request_set_js_handler_list")
    {
        // The names come as a list inside the argument list: [[a, b]] defines a and b. An empty
        // inner list leaves later pages without handler functions.
        if (!t_arguments->items.empty() && t_arguments->items[0].type == Value::kList)
            SetHandlers(t_arguments->items[0]);
    }
}

// ---- the page's source ----

struct SourceRequest
{
    // The asker's id, sent back with the source. GetSource allocates the request, and whichever of
    // the two callbacks runs deletes it.
    int32_t id;
};

void SourceRead(GObject *p_resource, GAsyncResult *p_result, gpointer p_data)
{
    SourceRequest *t_request = static_cast<SourceRequest *>(p_data);
    gsize t_length = 0;
    // A failed read is not reported as an error: the data is then null and an empty text goes out,
    // so each request is answered. The length is needed because the bytes have no terminator.
    guchar *t_data = webkit_web_resource_get_data_finish(WEBKIT_WEB_RESOURCE(p_resource), p_result, &t_length, nullptr);
    std::string t_text = t_data != nullptr ? std::string(reinterpret_cast<char *>(t_data), t_length) : std::string();
    g_free(t_data);
    Send(Make(cefchannel::kSource, {Value::Int(t_request->id), Value::String(std::move(t_text))}));
    delete t_request;
}

void TextRead(GObject *p_view, GAsyncResult *p_result, gpointer p_data)
{
    SourceRequest *t_request = static_cast<SourceRequest *>(p_data);
    JSCValue *t_value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(p_view), p_result, nullptr);
    // A script error and a result that is not a string both end as an empty text.
    char *t_text = t_value != nullptr && jsc_value_is_string(t_value) ? jsc_value_to_string(t_value) : nullptr;
    Send(Make(cefchannel::kSource, {Value::Int(t_request->id), Value::String(t_text != nullptr ? t_text : "")}));
    g_free(t_text);
    if (t_value != nullptr)
        g_object_unref(t_value);
    delete t_request;
}

void GetSource(int32_t p_id, bool p_text)
{
    SourceRequest *t_request = new SourceRequest{p_id};
    // The page's source is normally the main resource's data as it was loaded. When there is no
    // main resource, the script below serializes the current document instead, which includes
    // changes made by scripts.
    WebKitWebResource *t_resource = webkit_web_view_get_main_resource(g_page.view);
    if (!p_text && t_resource != nullptr)
    {
        webkit_web_resource_get_data(t_resource, nullptr, SourceRead, t_request);
        return;
    }
    // Both scripts test for a missing element first, so a document without a body or root gives an
    // empty string rather than an exception.
    const char *t_script = p_text ? "document.body ? document.body.innerText : ''"
                                  : "document.documentElement ? document.documentElement.outerHTML : ''";
    webkit_web_view_evaluate_javascript(g_page.view, t_script, -1, nullptr, nullptr, nullptr, TextRead, t_request);
}

// ---- loads ----

int TransitionOf(WebKitNavigationType p_type)
{
    // Only DecidePolicy calls this. Back and forward combine the plain value 1 with a flag bit,
    // giving 0x01000001, so a reader has to mask the bit to get the base value.
    switch (p_type)
    {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
        return 0; // link
    case WEBKIT_NAVIGATION_TYPE_FORM_SUBMITTED:
    case WEBKIT_NAVIGATION_TYPE_FORM_RESUBMITTED:
        return 7; // form submit
    case WEBKIT_NAVIGATION_TYPE_BACK_FORWARD:
        return 1 | 0x01000000; // explicit, back or forward
    case WEBKIT_NAVIGATION_TYPE_RELOAD:
        return 8;
    default:
        return 1; // explicit
    }
}

// Set when a navigation is asked about and read later, when its load start is reported. It starts
// at 1 for a load that precedes any such question.
int g_transition = 1;

// The web runtime's error numbers for WebKit's errors.
int ErrorCode(GError *p_error)
{
    if (p_error == nullptr)
        return -2;
    // The domain is tested before the code, because a code number has a meaning only within its
    // own domain.
    if (p_error->domain == WEBKIT_NETWORK_ERROR)
    {
        switch (p_error->code)
        {
        case WEBKIT_NETWORK_ERROR_CANCELLED:
            return -3;
        case WEBKIT_NETWORK_ERROR_FILE_DOES_NOT_EXIST:
            return -6;
        case WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL:
            return -302;
        case WEBKIT_NETWORK_ERROR_TRANSPORT:
            return -100;
        default:
            return -2;
        }
    }
    if (p_error->domain == WEBKIT_POLICY_ERROR)
    {
        switch (p_error->code)
        {
        case WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI:
            return -302;
        // A navigation that policy turned away gets the same -3 as a cancelled one, which
        // LoadFailed treats apart from real errors.
        case WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE:
            return -3;
        default:
            return -2;
        }
    }
    if (g_error_matches(p_error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return -3;
    if (p_error->domain == G_RESOLVER_ERROR)
        return -105;
    if (p_error->domain == G_TLS_ERROR)
        return -207;
    return -2;
}

// The result is 0 when there is no resource or no response yet, and also for loads that have no
// HTTP status.
int StatusOfMainResource()
{
    WebKitWebResource *t_resource = webkit_web_view_get_main_resource(g_page.view);
    WebKitURIResponse *t_response = t_resource != nullptr ? webkit_web_resource_get_response(t_resource) : nullptr;
    return t_response != nullptr ? static_cast<int>(webkit_uri_response_get_status_code(t_response)) : 0;
}

// The history flags are read at the moment of sending, so the message at the end of a load
// reflects the entry that load added.
void SendLoadingState(bool p_loading)
{
    Send(Make(cefchannel::kLoadingState,
              {Value::Bool(p_loading), Value::Bool(webkit_web_view_can_go_back(g_page.view) != FALSE),
               Value::Bool(webkit_web_view_can_go_forward(g_page.view) != FALSE)}));
}

// A successful load sends loading state true, entry, load start, load end and loading state false,
// in that order. LoadFailed fills in for the steps that a failed load skips.
void LoadChanged(WebKitWebView *, WebKitLoadEvent p_event, gpointer)
{
    switch (p_event)
    {
    case WEBKIT_LOAD_STARTED:
        // The flags describe a single load. A leftover value from the previous one would make
        // LoadFailed or the finish step report the wrong messages.
        g_page.committed = false;
        g_page.failed = false;
        SendLoadingState(true);
        break;
    case WEBKIT_LOAD_REDIRECTED:
        break;
    case WEBKIT_LOAD_COMMITTED: {
        g_page.committed = true;
        // The URL is read at the commit because redirects are over by then.
        std::string t_url = CurrentURL();
        GTlsCertificate *t_certificate = nullptr;
        GTlsCertificateFlags t_errors = GTlsCertificateFlags(0);
        // The connection counts as secure only if TLS information exists, it lists no certificate
        // errors and the URL is https. The order matters, since the call fills in the error flags
        // that the next test reads. The certificate stays WebKit's and is not released here.
        bool t_secure = webkit_web_view_get_tls_info(g_page.view, &t_certificate, &t_errors) && t_errors == 0 &&
                        t_url.rfind("https:", 0) == 0;
        const char *t_title = webkit_web_view_get_title(g_page.view);
        Send(Make(cefchannel::kEntry, {Value::String(t_url), Value::String(t_title != nullptr ? t_title : ""),
                                       Value::Bool(t_secure), Value::Int(StatusOfMainResource())}));
        Send(Make(cefchannel::kLoadStart, {Value::String(t_url), Value::Int(g_transition)}));
        break;
    }
    case WEBKIT_LOAD_FINISHED:
        // WebKit reports a load as finished even after it failed, so the flag decides which end is
        // sent. A failed load ends with status 0.
        if (g_page.failed)
        {
            // A cancelled load before its commit reports nothing more.
            if (!g_page.failed_url.empty())
                Send(Make(cefchannel::kLoadEnd, {Value::String(g_page.failed_url), Value::Int(0)}));
        }
        else
            Send(Make(cefchannel::kLoadEnd, {Value::String(CurrentURL()), Value::Int(StatusOfMainResource())}));
        // Cleared after use, so that the next load does not inherit the failure or its URL.
        g_page.failed = false;
        g_page.failed_url.clear();
        SendLoadingState(false);
        break;
    }
}

// Reports the error but not the end of the load, which LoadChanged sends when WebKit then reports
// the load finished. A failed name lookup before the commit thus gives load error -105, load
// start, load end with status 0 and loading state false.
gboolean LoadFailed(WebKitWebView *, WebKitLoadEvent, gchar *p_uri, GError *p_error, gpointer)
{
    int t_code = ErrorCode(p_error);
    std::string t_url = p_uri != nullptr ? p_uri : "";
    g_page.failed = true;
    Send(Make(cefchannel::kLoadError,
              {Value::Int(t_code), Value::String(p_error != nullptr && p_error->message != nullptr ? p_error->message : ""),
               Value::String(t_url)}));
    // A cancelled load gets no start of its own. Its end is reported only if the commit had
    // already sent a start, which keeps starts and ends in pairs.
    if (t_code == -3)
    {
        // Cancelled: after its commit the load still ends; before, nothing.
        g_page.failed_url = g_page.committed ? CurrentURL() : std::string();
    }
    else
    {
        // The error is reported as a load of its own, without an error page.
        if (!g_page.committed)
            Send(Make(cefchannel::kLoadStart, {Value::String(t_url), Value::Int(g_transition)}));
        g_page.failed_url = t_url;
    }
    // TRUE keeps WebKit from showing its own error page.
    return TRUE;
}

// ---- navigation policy, popups ----

gboolean DecidePolicy(WebKitWebView *, WebKitPolicyDecision *p_decision, WebKitPolicyDecisionType p_type, gpointer)
{
    // New-window and response decisions are left to WebKit's default handling.
    if (p_type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION)
        return FALSE;
    WebKitNavigationAction *t_action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(p_decision));
    WebKitURIRequest *t_request = webkit_navigation_action_get_request(t_action);
    const char *t_uri = webkit_uri_request_get_uri(t_request);
    int32_t t_id = g_page.next_id++;
    // The decision must outlive this signal, since the answer comes later over the pipe. The
    // navigation stands still until NavigationAnswer, without a time limit and without blocking
    // the main loop.
    g_object_ref(p_decision);
    g_page.decisions[t_id] = p_decision;
    g_transition = TransitionOf(webkit_navigation_action_get_navigation_type(t_action));
    Send(Make(cefchannel::kBeforeBrowse,
              {Value::Int(t_id), Value::String(t_uri != nullptr ? t_uri : ""),
               Value::Bool(webkit_navigation_action_is_user_gesture(t_action) != FALSE),
               Value::Bool(webkit_navigation_action_is_redirect(t_action) != FALSE), Value::Int(g_transition)}));
    // TRUE tells WebKit that the decision will be made by this code, so it applies no default.
    return TRUE;
}

void NavigationAnswer(const Message &p_message)
{
    auto t_found = g_page.decisions.find(p_message.intAt(0));
    if (t_found == g_page.decisions.end())
        return;
    WebKitPolicyDecision *t_decision = t_found->second;
    // The entry is removed before the decision is carried out, so a second answer with the same id
    // finds nothing and is ignored.
    g_page.decisions.erase(t_found);
    if (p_message.boolAt(1))
    {
        std::string t_agent = p_message.stringAt(2);
        // The agent is set before the navigation is let go, so that its request already carries
        // it. The setting belongs to the whole view and lasts until the next allowed navigation,
        // where an empty agent brings the default back.
        webkit_settings_set_user_agent(g_page.settings,
                                       t_agent.empty() ? g_page.default_user_agent.c_str() : t_agent.c_str());
        webkit_policy_decision_use(t_decision);
    }
    else
        webkit_policy_decision_ignore(t_decision);
    g_object_unref(t_decision);
}

// No page window is ever made: the browser decides what the popup's URL
// becomes.
GtkWidget *CreatePopup(WebKitWebView *, WebKitNavigationAction *p_action, gpointer)
{
    WebKitURIRequest *t_request = webkit_navigation_action_get_request(p_action);
    const char *t_uri = webkit_uri_request_get_uri(t_request);
    const char *t_frame = webkit_navigation_action_get_frame_name(p_action);
    Send(Make(cefchannel::kPopup, {Value::String(t_uri != nullptr ? t_uri : ""),
                                   Value::String(t_frame != nullptr ? t_frame : ""),
                                   Value::Bool(webkit_navigation_action_is_user_gesture(p_action) != FALSE)}));
    // Null tells WebKit that no view was created, so window.open returns null in the page.
    return nullptr;
}

// ---- authentication ----

const char *SchemeName(WebKitAuthenticationScheme p_scheme)
{
    switch (p_scheme)
    {
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_BASIC:
        return "basic";
    case WEBKIT_AUTHENTICATION_SCHEME_HTTP_DIGEST:
        return "digest";
    case WEBKIT_AUTHENTICATION_SCHEME_NTLM:
        return "ntlm";
    case WEBKIT_AUTHENTICATION_SCHEME_NEGOTIATE:
        return "negotiate";
    // Every remaining scheme gets this name, so the request always carries one.
    default:
        return "unknown";
    }
}

gboolean Authenticate(WebKitWebView *, WebKitAuthenticationRequest *p_request, gpointer)
{
    int32_t t_id = g_page.next_id++;
    // As with navigations, the reference keeps the request alive until the browser answers, and
    // returning TRUE stops WebKit from asking the user itself.
    g_object_ref(p_request);
    g_page.authentications[t_id] = p_request;
    const char *t_host = webkit_authentication_request_get_host(p_request);
    const char *t_realm = webkit_authentication_request_get_realm(p_request);
    Send(Make(cefchannel::kAuthRequest,
              {Value::Int(t_id), Value::Bool(webkit_authentication_request_is_for_proxy(p_request) != FALSE),
               Value::String(t_host != nullptr ? t_host : ""),
               Value::Int(static_cast<int32_t>(webkit_authentication_request_get_port(p_request))),
               Value::String(t_realm != nullptr ? t_realm : ""),
               Value::String(SchemeName(webkit_authentication_request_get_scheme(p_request)))}));
    return TRUE;
}

void AuthAnswer(const Message &p_message)
{
    auto t_found = g_page.authentications.find(p_message.intAt(0));
    if (t_found == g_page.authentications.end())
        return;
    WebKitAuthenticationRequest *t_request = t_found->second;
    // Removed first, so that one request cannot be answered twice.
    g_page.authentications.erase(t_found);
    if (p_message.boolAt(1))
    {
        // WebKit is told not to store the credential. Authenticating does not take ownership of
        // it, so it is freed right after.
        WebKitCredential *t_credential = webkit_credential_new(p_message.stringAt(2).c_str(), p_message.stringAt(3).c_str(),
                                                               WEBKIT_CREDENTIAL_PERSISTENCE_NONE);
        webkit_authentication_request_authenticate(t_request, t_credential);
        webkit_credential_free(t_credential);
    }
    else
        webkit_authentication_request_cancel(t_request);
    g_object_unref(t_request);
}

// ---- the context menu ----

// The runtime's command numbers of WebKit's stock actions (0: none).
int CommandOf(WebKitContextMenuAction p_action)
{
    switch (p_action)
    {
    case WEBKIT_CONTEXT_MENU_ACTION_GO_BACK:
        return 100;
    case WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD:
        return 101;
    case WEBKIT_CONTEXT_MENU_ACTION_RELOAD:
        return 102;
    case WEBKIT_CONTEXT_MENU_ACTION_STOP:
        return 104;
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
        return 112;
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
        return 113;
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
        return 114;
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
        return 115;
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
        return 116;
    // The first number for a spelling guess; MenuItems counts up from it when a menu offers
    // several.
    case WEBKIT_CONTEXT_MENU_ACTION_SPELLING_GUESS:
        return 200;
    case WEBKIT_CONTEXT_MENU_ACTION_NO_GUESSES_FOUND:
        return 205;
    case WEBKIT_CONTEXT_MENU_ACTION_LEARN_SPELLING:
        return 206;
    default:
        return 0;
    }
}

// The menu's items on the pipe; every item also gets a number of its own
// (its place in a walk of the whole menu, from 26500), so that the answer can
// name the very items to keep.
Value MenuItems(WebKitContextMenu *p_menu, std::vector<WebKitContextMenuItem *> &r_items)
{
    // The recursion shares r_items, so numbers run depth first through all submenus. For an item
    // A, a submenu S holding S1 and S2, and an item B, they are 26500, 26501, 26502, 26503 and
    // 26504.
    Value t_items = Value::List();
    int t_guess = 0;
    for (GList *t_node = webkit_context_menu_get_items(p_menu); t_node != nullptr; t_node = t_node->next)
    {
        WebKitContextMenuItem *t_item = WEBKIT_CONTEXT_MENU_ITEM(t_node->data);
        r_items.push_back(t_item);
        // Taken before the recursion below, which makes the vector longer.
        int32_t t_own = 26500 + static_cast<int32_t>(r_items.size() - 1);
        WebKitContextMenu *t_submenu = webkit_context_menu_item_get_submenu(t_item);
        int t_command = CommandOf(webkit_context_menu_item_get_stock_action(t_item));
        // The guesses within one menu get 200, 201, 202, 203 and 204, and any further ones repeat
        // 204, so they stay below 205, which means that no guesses were found.
        if (t_command == 200)
            t_command += t_guess < 4 ? t_guess++ : 4;
        // The types are 4 for a separator, 5 for a submenu and 1 for any other item.
        int t_type = webkit_context_menu_item_is_separator(t_item) ? 4 : t_submenu != nullptr ? 5 : 1;
        Value t_entry = Value::List();
        t_entry.items.push_back(Value::Int(t_type));
        // An item without a stock command number is known by its own number instead.
        t_entry.items.push_back(Value::Int(t_command != 0 ? t_command : t_own));
        // The own number travels as the label, because the command id may be a stock number that
        // does not identify the item. KeepItems reads it back from there.
        t_entry.items.push_back(Value::String(std::to_string(t_own)));
        t_entry.items.push_back(t_submenu != nullptr ? MenuItems(t_submenu, r_items) : Value::List());
        t_items.items.push_back(std::move(t_entry));
    }
    return t_items;
}

// Fills the menu with the kept items (found by the number in their label).
void KeepItems(WebKitContextMenu *p_menu, const Value &p_items, const std::vector<WebKitContextMenuItem *> &p_all)
{
    for (const Value &t_entry : p_items.items)
    {
        // The code below reads places 0 to 3, so a shorter entry is skipped.
        if (t_entry.type != Value::kList || t_entry.items.size() < 4)
            continue;
        if (t_entry.items[0].integer == 4)
        {
            // Separators are made new rather than looked up, so the answer may place them anywhere
            // and in any number.
            webkit_context_menu_append(p_menu, webkit_context_menu_item_new_separator());
            continue;
        }
        // The label "26502" gives index 2. Text that is not a number parses as 0, which gives a
        // negative index, so an entry that did not come from this menu is skipped.
        long t_own = std::strtol(t_entry.items[2].text.c_str(), nullptr, 10) - 26500;
        if (t_own < 0 || static_cast<size_t>(t_own) >= p_all.size())
            continue;
        WebKitContextMenuItem *t_item = p_all[static_cast<size_t>(t_own)];
        WebKitContextMenu *t_submenu = webkit_context_menu_item_get_submenu(t_item);
        if (t_submenu != nullptr)
        {
            // Rebuilt in place below the kept item.
            g_object_ref(t_submenu);
            // Emptying the submenu drops its references to its items. These extra ones keep the
            // items alive until the kept ones have been put back.
            std::vector<WebKitContextMenuItem *> t_children;
            for (GList *t_node = webkit_context_menu_get_items(t_submenu); t_node != nullptr; t_node = t_node->next)
                t_children.push_back(WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(t_node->data)));
            webkit_context_menu_remove_all(t_submenu);
            // The recursion passes the same full list, because the numbers count through the whole
            // menu and not one level.
            KeepItems(t_submenu, t_entry.items[3], p_all);
            for (WebKitContextMenuItem *t_child : t_children)
                g_object_unref(t_child);
            g_object_unref(t_submenu);
        }
        // Items are appended in the order of the answer, so the browser can reorder the menu as
        // well as shorten it.
        webkit_context_menu_append(p_menu, t_item);
    }
}

gboolean ContextMenu(WebKitWebView *, WebKitContextMenu *p_menu, GdkEvent *p_event, WebKitHitTestResult *p_hit,
                     gpointer)
{
    std::vector<WebKitContextMenuItem *> t_all;
    Value t_items = MenuItems(p_menu, t_all);
    // The menu is emptied below while t_all still points to its items, so each is held by a
    // reference until the new menu stands.
    for (WebKitContextMenuItem *t_item : t_all)
        g_object_ref(t_item);
    gdouble t_x = 0, t_y = 0;
    // Without an event the position stays 0, 0.
    if (p_event != nullptr)
        gdk_event_get_coords(p_event, &t_x, &t_y);
    const char *t_link = p_hit != nullptr ? webkit_hit_test_result_get_link_uri(p_hit) : nullptr;
    int32_t t_id = g_page.next_id++;
    Send(Make(cefchannel::kContextMenu,
              {Value::Int(t_id), Value::Int(static_cast<int32_t>(t_x)), Value::Int(static_cast<int32_t>(t_y)),
               Value::String(t_link != nullptr ? t_link : ""), Value::String(CurrentURL()), Value::String(""),
               Value::Bool(p_hit != nullptr && webkit_hit_test_result_context_is_editable(p_hit)), t_items}));
    Message t_answer;
    bool t_shown = true;
    // The handler has to block here, because its return value decides whether the menu appears.
    // With no answer in time, or one without a list, WebKit's menu is shown unchanged.
    if (AwaitAnswer(cefchannel::kMenuAnswer, t_id, t_answer) && t_answer.listAt(1) != nullptr)
    {
        // Detach the kept submenus' items before the menu lets go of them.
        webkit_context_menu_remove_all(p_menu);
        KeepItems(p_menu, *t_answer.listAt(1), t_all);
        // An answer that keeps nothing hides the menu altogether.
        t_shown = webkit_context_menu_get_n_items(p_menu) > 0;
    }
    for (WebKitContextMenuItem *t_item : t_all)
        g_object_unref(t_item);
    // The signal's sense is reversed: FALSE lets WebKit show the menu, TRUE suppresses it.
    return t_shown ? FALSE : TRUE;
}

// ---- drags ----

GdkDragContext *g_drag_asked = nullptr;
// Holds only for the drag in g_drag_asked. DragMotion sets the two together, and DragDrop checks
// both before it acts.
bool g_drag_refused = false;

gboolean DragMotion(GtkWidget *, GdkDragContext *p_context, gint, gint, guint p_time, gpointer)
{
    // Motion signals keep coming while the pointer moves, so the browser is asked once per drag
    // and its answer is remembered. The stored pointer is only compared, and no reference is held.
    if (p_context != g_drag_asked)
    {
        g_drag_asked = p_context;
        g_drag_refused = false;
        int32_t t_id = g_page.next_id++;
        Send(Make(cefchannel::kDragEnter, {Value::Int(t_id), Value::Bool(false), Value::String(""), Value::String(""),
                                           Value::Int(static_cast<int32_t>(gdk_drag_context_get_actions(p_context)))}));
        Message t_answer;
        // A missing answer counts as not refused, so WebKit then handles the drag as usual.
        g_drag_refused = AwaitAnswer(cefchannel::kDragAnswer, t_id, t_answer) && t_answer.boolAt(1);
    }
    if (!g_drag_refused)
        return FALSE;
    // An empty action tells the drag's source that a drop is not accepted here. Returning TRUE
    // keeps WebKit from setting a status of its own.
    gdk_drag_status(p_context, GdkDragAction(0), p_time);
    return TRUE;
}

gboolean DragDrop(GtkWidget *, GdkDragContext *p_context, gint, gint, guint p_time, gpointer)
{
    if (p_context != g_drag_asked || !g_drag_refused)
        return FALSE;
    // The drop is ended as unsuccessful and without deleting the source's data, so that the source
    // does not wait for it.
    gtk_drag_finish(p_context, FALSE, FALSE, p_time);
    return TRUE;
}

// ---- the pipe ----

void Handle(const Message &p_message)
{
    // Answers to menus and drags have no case here, because AwaitAnswer picks them out itself. One
    // that arrives too late ends in the default case.
    switch (p_message.kind)
    {
    case cefchannel::kLoadURL:
        webkit_web_view_load_uri(g_page.view, p_message.stringAt(0).c_str());
        break;
    case cefchannel::kLoadString: {
        std::string t_base = p_message.stringAt(1);
        // An empty base is passed as null, which makes WebKit use about:blank.
        webkit_web_view_load_html(g_page.view, p_message.stringAt(0).c_str(), t_base.empty() ? nullptr : t_base.c_str());
        break;
    }
    case cefchannel::kGoBack:
        webkit_web_view_go_back(g_page.view);
        break;
    case cefchannel::kGoForward:
        webkit_web_view_go_forward(g_page.view);
        break;
    case cefchannel::kReload:
        if (p_message.boolAt(0))
            webkit_web_view_reload_bypass_cache(g_page.view);
        else
            webkit_web_view_reload(g_page.view);
        break;
    case cefchannel::kStop:
        webkit_web_view_stop_loading(g_page.view);
        break;
    case cefchannel::kClose:
        // This only asks the loop to stop; ChannelReady still works through the messages already
        // buffered.
        gtk_main_quit();
        break;
    case cefchannel::kToPage:
        ToPage(p_message);
        break;
    case cefchannel::kGetSource:
        GetSource(p_message.intAt(0), p_message.boolAt(1));
        break;
    case cefchannel::kNavigationAnswer:
        NavigationAnswer(p_message);
        break;
    case cefchannel::kAuthAnswer:
        AuthAnswer(p_message);
        break;
    case cefchannel::kEditCommand: {
        // The pipe's names are translated through this table, and a name that is not in it does
        // nothing.
        static const std::pair<const char *, const char *> s_commands[] = {
            {"Undo", WEBKIT_EDITING_COMMAND_UNDO},   {"Redo", WEBKIT_EDITING_COMMAND_REDO},
            {"Cut", WEBKIT_EDITING_COMMAND_CUT},     {"Copy", WEBKIT_EDITING_COMMAND_COPY},
            {"Paste", WEBKIT_EDITING_COMMAND_PASTE}, {"SelectAll", WEBKIT_EDITING_COMMAND_SELECT_ALL},
            {"Delete", "Delete"}};
        std::string t_name = p_message.stringAt(0);
        for (const auto &t_command : s_commands)
            if (t_name == t_command.first)
                webkit_web_view_execute_editing_command(g_page.view, t_command.second);
        break;
    }
    case cefchannel::kRunScript:
        // Unlike a script request sent through kToPage, this one reports no result.
        RunScript(p_message.stringAt(0), false);
        break;
    case cefchannel::kFocus:
        // Only gaining the focus needs action; a false value changes nothing.
        if (p_message.boolAt(0))
            gtk_widget_grab_focus(GTK_WIDGET(g_page.view));
        break;
    default:
        break;
    }
}

gboolean ChannelReady(gint, GIOCondition, gpointer)
{
    // The outcome is kept for later instead of acted on at once, so messages that arrived before
    // the pipe closed are still handled.
    bool t_alive = g_page.channel->pump();
    std::vector<Message> t_held;
    // Handling a message can lead to AwaitAnswer, which adds to g_page.held. Swapping the list out
    // first keeps the loop's iterators valid.
    t_held.swap(g_page.held);
    for (const Message &t_message : t_held)
        Handle(t_message);
    Message t_message;
    while (g_page.channel->next(t_message))
        Handle(t_message);
    // Checks both what the read found and the channel's state after the messages were handled.
    if (!t_alive || !g_page.channel->open())
    {
        g_page.watch = 0;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
    }
    return G_SOURCE_CONTINUE;
}

// The switch's value, or null.
const char *SwitchValue(int argc, char **argv, const char *p_name)
{
    // For "--width=640" the name is 5 long, so the equals sign is at index 7 and the value starts
    // at 8. Testing for the equals sign keeps the name x from matching a longer switch that begins
    // with x. The first match wins, and the result points into argv.
    size_t t_length = std::strlen(p_name);
    for (int i = 1; i < argc; i++)
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strncmp(argv[i] + 2, p_name, t_length) == 0 &&
            argv[i][2 + t_length] == '=')
            return argv[i] + 3 + t_length;
    return nullptr;
}

// The switch counts as present with or without a value, so --name=0 also turns it on.
bool HasSwitch(int argc, char **argv, const char *p_name)
{
    for (int i = 1; i < argc; i++)
        if (std::strncmp(argv[i], "--", 2) == 0 && std::strcmp(argv[i] + 2, p_name) == 0)
            return true;
    return SwitchValue(argc, argv, p_name) != nullptr;
}

// The default applies only when the switch has no value form at all. A value that is not a number
// parses as 0.
long NumberSwitch(int argc, char **argv, const char *p_name, long p_default)
{
    const char *t_value = SwitchValue(argc, argv, p_name);
    return t_value != nullptr ? std::strtol(t_value, nullptr, 10) : p_default;
}

} // namespace

// The order matters: the environment and the GDK backend are set before GTK starts, and the
// signals are connected before the browser learns of the window and can send loads.
int main(int argc, char **argv)
{
    // fd 3 is the pipe; WebKit's own processes must not inherit it.
    if (fcntl(3, F_SETFD, FD_CLOEXEC) != 0)
    {
        std::fprintf(stderr, "libbrowser-cefprocess: no pipe on fd 3; started by the web runtime only\n");
        return 2;
    }
    // Without a GPU the compositing and buffer-sharing paths draw nothing.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 0);
    // The last argument 0 leaves a value already in the environment alone, so it can be overridden
    // from outside.
    setenv("WEBKIT_DISABLE_DMABUF_RENDERER", "1", 0);
    if (HasSwitch(argc, argv, "kx-enable-hi-dpi"))
        setenv("GDK_SCALE", "2", 0);
    // The code below needs real X window ids, which other GDK backends such as Wayland do not
    // have.
    gdk_set_allowed_backends("x11");
    if (!gtk_init_check(nullptr, nullptr))
    {
        std::fprintf(stderr, "libbrowser-cefprocess: cannot open the display\n");
        return 3;
    }
    // A local of main, so it lives until the main loop has ended and no callback runs any more.
    cefchannel::Channel t_channel(3);
    g_page.channel = &t_channel;

    // An ephemeral context keeps cookies, caches and other site data in memory only.
    WebKitWebContext *t_context = webkit_web_context_new_ephemeral();
    g_page.content = webkit_user_content_manager_new();
    // Connected before the handler is registered, so no message can arrive unheard. The name after
    // the double colon must be the one registered below and used in SetHandlers.
    g_signal_connect(g_page.content, "script-message-received::runvane", G_CALLBACK(HandlerCalled), nullptr);
    webkit_user_content_manager_register_script_message_handler(g_page.content, "runvane");
    // Both properties can be set only at construction, so the view is made with g_object_new.
    g_page.view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", t_context, "user-content-manager",
                                               g_page.content, nullptr));
    g_page.settings = webkit_web_view_get_settings(g_page.view);
    const char *t_agent = webkit_settings_get_user_agent(g_page.settings);
    g_page.default_user_agent = t_agent != nullptr ? t_agent : "";
    // Lets window.open without a user gesture reach CreatePopup too, where the browser is told
    // whether there was one.
    webkit_settings_set_javascript_can_open_windows_automatically(g_page.settings, TRUE);
    if (HasSwitch(argc, argv, "enable-media-stream"))
        webkit_settings_set_enable_media_stream(g_page.settings, TRUE);

    g_signal_connect(g_page.view, "load-changed", G_CALLBACK(LoadChanged), nullptr);
    g_signal_connect(g_page.view, "load-failed", G_CALLBACK(LoadFailed), nullptr);
    g_signal_connect(g_page.view, "decide-policy", G_CALLBACK(DecidePolicy), nullptr);
    g_signal_connect(g_page.view, "create", G_CALLBACK(CreatePopup), nullptr);
    g_signal_connect(g_page.view, "authenticate", G_CALLBACK(Authenticate), nullptr);
    g_signal_connect(g_page.view, "context-menu", G_CALLBACK(ContextMenu), nullptr);
    g_signal_connect(g_page.view, "drag-motion", G_CALLBACK(DragMotion), nullptr);
    g_signal_connect(g_page.view, "drag-drop", G_CALLBACK(DragDrop), nullptr);

    // A window without decorations that no window manager handles, so that
    // it can live inside another program's window.
    g_page.window = gtk_window_new(GTK_WINDOW_POPUP);
    // Sizes below 1 are raised to 1, which also covers a value that is not a number.
    long t_width = NumberSwitch(argc, argv, "width", 1), t_height = NumberSwitch(argc, argv, "height", 1);
    gtk_window_set_default_size(GTK_WINDOW(g_page.window), t_width < 1 ? 1 : static_cast<int>(t_width),
                                t_height < 1 ? 1 : static_cast<int>(t_height));
    gtk_container_add(GTK_CONTAINER(g_page.window), GTK_WIDGET(g_page.view));
    // Realizing creates the X window without showing it, so it can be moved under its parent
    // before it appears.
    gtk_widget_realize(g_page.window);
    Window t_window = gdk_x11_window_get_xid(gtk_widget_get_window(g_page.window));
    Display *t_display = gdk_x11_display_get_xdisplay(gtk_widget_get_display(g_page.window));
    unsigned long t_parent = static_cast<unsigned long>(NumberSwitch(argc, argv, "parent-window", 0));
    if (t_parent != 0)
    {
        XReparentWindow(t_display, t_window, static_cast<Window>(t_parent), static_cast<int>(NumberSwitch(argc, argv, "x", 0)),
                        static_cast<int>(NumberSwitch(argc, argv, "y", 0)));
        // Waits until the server has carried out the move before the window is shown.
        XSync(t_display, False);
    }
    // Without a parent it shows where it is (at the screen's corner) until
    // someone makes it a child of theirs.
    gtk_widget_show_all(g_page.window);
    // Makes sure the server has seen the requests before the window's id is announced to another
    // process.
    XSync(t_display, False);

    // The id goes as a double, which holds every 32-bit number exactly, while Int is signed. Send
    // is not used, because there is no main loop yet for it to stop.
    t_channel.send(Make(cefchannel::kCreated, {Value::Double(static_cast<double>(t_window))}));
    // Watching for hang-up and errors lets the process end when the other side goes away.
    g_page.watch = g_unix_fd_add(3, GIOCondition(G_IO_IN | G_IO_HUP | G_IO_ERR), ChannelReady, nullptr);
    // What arrived with the first frame's answer is already buffered.
    ChannelReady(3, G_IO_IN, nullptr);
    // Runs until a close message, a dead pipe or a failed send stops it; all of them lead to exit
    // status 0.
    gtk_main();
    return 0;
}
