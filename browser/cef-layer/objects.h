// The runtime's small objects handed to a client: a navigation's request,
// the callback of a request that needs none, and the visible navigation
// entry with its security.
#pragma once

#include "browser/cef-layer/cef-api.h"

namespace ceflayer
{

// Hands the client plain objects filled from values the runtime already holds; none of them refers
// back to a browser or its pipe. A Request is the one the client can change: beforeBrowse passes a
// single instance through its callbacks and then takes the User-Agent out of it with userAgent().
// A NavigationEntry is a snapshot, so one the client keeps does not follow later navigations, and
// it builds its SSLStatus on request from the stored flag.
class Request : public CefRequest
{
public:
    Request(const std::string &p_url, int p_transition) : m_url(p_url), m_transition(p_transition) {}
    bool IsReadOnly() override { return false; }
    CefString GetURL() override { return m_url; }
    void SetURL(const CefString &p_url) override { m_url = p_url; }
    CefString GetMethod() override { return CefString("GET"); }
    void GetHeaderMap(HeaderMap &r_headers) override { r_headers = m_headers; }
    void SetHeaderMap(const HeaderMap &p_headers) override { m_headers = p_headers; }
    int GetTransitionType() override { return m_transition; }
    uint64_t GetIdentifier() override { return 0; }

    // The value of the first header named exactly User-Agent, or empty.
    std::string userAgent() const
    {
        auto t_found = m_headers.find(CefString("User-Agent"));
        return t_found != m_headers.end() ? t_found->second.ToString() : std::string();
    }

private:
    CefString m_url;
    int m_transition;
    HeaderMap m_headers;
    IMPLEMENT_REFCOUNTING(Request);
};

// Both calls do nothing, because beforeBrowse decides from the handler's return value as soon as
// OnBeforeResourceLoad returns.
class RequestCallback : public CefRequestCallback
{
public:
    void Continue(bool) override {}
    void Cancel() override {}
    IMPLEMENT_REFCOUNTING(RequestCallback);
};

class SSLStatus : public CefSSLStatus
{
public:
    explicit SSLStatus(bool p_secure) : m_secure(p_secure) {}
    bool IsSecureConnection() override { return m_secure; }

private:
    bool m_secure;
    IMPLEMENT_REFCOUNTING(SSLStatus);
};

class NavigationEntry : public CefNavigationEntry
{
public:
    NavigationEntry(const std::string &p_url, const std::string &p_title, bool p_secure, int p_status)
        : m_url(p_url), m_title(p_title), m_secure(p_secure), m_status(p_status)
    {
    }
    bool IsValid() override { return true; }
    CefString GetURL() override { return m_url; }
    CefString GetDisplayURL() override { return m_url; }
    CefString GetOriginalURL() override { return m_url; }
    CefString GetTitle() override { return m_title; }
    int GetHttpStatusCode() override { return m_status; }
    // Makes a new object per call, so two calls give different pointers with the same answer.
    CefRefPtr<CefSSLStatus> GetSSLStatus() override { return new SSLStatus(m_secure); }

private:
    CefString m_url;
    CefString m_title;
    bool m_secure;
    int m_status;
    IMPLEMENT_REFCOUNTING(NavigationEntry);
};

} // namespace ceflayer
