#pragma once

// libcurl, opened at run time rather than linked: linking it costs every start its ~30
// libraries (TLS, Kerberos, LDAP, ssh...) and their constructors before main, whether or not a
// request is ever made. The header still gives the types and constants.
#include <curl/curl.h>

#include <atomic>
#include <future>
#include <mutex>
#include <string>

namespace engine {

// The libcurl functions the desktop HttpClient calls, resolved from the opened library.
struct CurlApi {
    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_easy_header) easyHeader = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_setopt) multiSetopt = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_share_init) shareInit = nullptr;
    decltype(&curl_share_cleanup) shareCleanup = nullptr;
    decltype(&curl_share_setopt) shareSetopt = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

struct CurlLibrary {
    const CurlApi* api = nullptr;  // nullptr when the library or one of its functions is missing
    std::string error;             // why, then: "cannot load NAME: ..."
};

// Opens one shared library once, on the first Get or on the thread Prefetch starts; the
// library stays open for the rest of the process. A failure is logged once and kept.
class CurlLoader {
  public:
    explicit CurlLoader(std::string libraryName);
    ~CurlLoader();  // waits for a prefetch that is still loading
    CurlLoader(const CurlLoader&) = delete;
    CurlLoader& operator=(const CurlLoader&) = delete;

    // Starts the load on a thread of its own and returns at once; only the first call does.
    // Where no thread can be made, loads here.
    void Prefetch();
    // True once the load has ended (well or not): Get then returns at once.
    bool Done() const { return done.load(std::memory_order_acquire); }
    // Waits up to `seconds` for a prefetch under way to end.
    void WaitFor(double seconds);
    // The loaded library; waits for a prefetch under way, or loads here if none started.
    const CurlLibrary& Get();
    // Get for a user of the library: the first to find it missing logs why (on its own
    // thread: the log is the main thread's).
    const CurlLibrary& Use();
    // True once a load was asked for (Prefetch or Get), ended or not.
    bool Asked() const { return asked.load(); }
    // How many times the library was opened (at most once).
    int Loads() const { return loads.load(); }

  private:
    void Load();

    std::string name;
    CurlApi api;
    CurlLibrary library;
    std::once_flag once;
    std::atomic<bool> asked{false};
    std::atomic<bool> done{false};
    std::atomic<int> loads{0};
    std::atomic<bool> failureLogged{false};
    std::mutex prefetchLock;
    std::shared_future<void> prefetch;
};

// The process's libcurl.so.4, which the desktop HttpClient uses.
CurlLoader& ProcessCurl();

}  // namespace engine
