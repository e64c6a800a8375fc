/*
 * Opens a shared library with dlopen and fills a table of function pointers from it. Whichever
 * thread reaches Get first runs Load inside call_once; others wait there and then read the same
 * result, which does not change afterwards. A failure is as lasting as a success: api stays null,
 * the error text says why, and nothing tries again.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <chrono>
#include <system_error>
#include <type_traits>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

const char* DlError() {
    const char* text = dlerror();
    return text ? text : "unknown error";
}

template <typename Function>
bool Resolve(void* handle, const char* symbol, Function& slot) {
    // Clears any older error, so that a later DlError tells of this lookup.
    dlerror();
    void* address = dlsym(handle, symbol);
    if (!address) {
        return false;
    }
    slot = reinterpret_cast<Function>(address);
    return true;
}

}  // namespace

CurlLoader::CurlLoader(std::string libraryName) : name(std::move(libraryName)) {}

CurlLoader::~CurlLoader() {
    // The prefetch thread works on this object's members, so they must outlive it.
    if (prefetch.valid()) {
        prefetch.wait();
    }
}

void CurlLoader::Prefetch() {
    asked = true;
    {
        // Held over both the test and the assignment, so two callers cannot each start a thread.
        std::lock_guard lock(prefetchLock);
        if (prefetch.valid() || Done()) {
            return;
        }
        try {
            prefetch = std::async(std::launch::async, [this] { Get(); }).share();
            return;
        } catch (const std::system_error&) {
            // No thread to spare: loaded here instead.
        }
    }
    // Reached only when no thread could be started, with the lock already released.
    Get();
}

void CurlLoader::WaitFor(double seconds) {
    std::shared_future<void> loading;
    {
        std::lock_guard lock(prefetchLock);
        // Waits on a copy, outside the lock, so Prefetch is not blocked meanwhile. Without a
        // prefetch it returns at once.
        loading = prefetch;
    }
    if (loading.valid()) {
        loading.wait_for(std::chrono::duration<double>(seconds));
    }
}

const CurlLibrary& CurlLoader::Get() {
    asked = true;
    std::call_once(once, [this] {
        Load();
        // Set after Load, so whoever sees Done as true also sees the finished library.
        done.store(true, std::memory_order_release);
    });
    return library;
}

const CurlLibrary& CurlLoader::Use() {
    const CurlLibrary& loaded = Get();
    // The exchange lets just one caller log, even when several arrive together.
    if (!loaded.api && !failureLogged.exchange(true)) {
        Log::Error("HttpClient: " + loaded.error + "; every request fails");
    }
    return loaded;
}

void CurlLoader::Load() {
    ++loads;
    // Local: curl's own libraries stay out of the game's symbol lookups.
    void* handle = dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    bool resolved = handle != nullptr;
    // Each field's type is the declared function's, so a wrong name cannot bind the wrong type.
#define PW_CURL_FUNCTION(field, function)                                    \
    static_assert(std::is_same_v<decltype(api.field), decltype(&function)>); \
    resolved = resolved && Resolve(handle, #function, api.field)
    // After the first missing function the remaining lookups are skipped, which keeps its dlerror
    // text for the message below.
    PW_CURL_FUNCTION(globalInit, curl_global_init);
    PW_CURL_FUNCTION(easyInit, curl_easy_init);
    PW_CURL_FUNCTION(easyCleanup, curl_easy_cleanup);
    PW_CURL_FUNCTION(easySetopt, curl_easy_setopt);
    PW_CURL_FUNCTION(easyGetinfo, curl_easy_getinfo);
    PW_CURL_FUNCTION(easyStrerror, curl_easy_strerror);
    PW_CURL_FUNCTION(easyHeader, curl_easy_header);
    PW_CURL_FUNCTION(multiInit, curl_multi_init);
    PW_CURL_FUNCTION(multiCleanup, curl_multi_cleanup);
    PW_CURL_FUNCTION(multiSetopt, curl_multi_setopt);
    PW_CURL_FUNCTION(multiAddHandle, curl_multi_add_handle);
    PW_CURL_FUNCTION(multiRemoveHandle, curl_multi_remove_handle);
    PW_CURL_FUNCTION(multiPerform, curl_multi_perform);
    PW_CURL_FUNCTION(multiPoll, curl_multi_poll);
    PW_CURL_FUNCTION(multiInfoRead, curl_multi_info_read);
    PW_CURL_FUNCTION(shareInit, curl_share_init);
    PW_CURL_FUNCTION(shareCleanup, curl_share_cleanup);
    PW_CURL_FUNCTION(shareSetopt, curl_share_setopt);
    PW_CURL_FUNCTION(slistAppend, curl_slist_append);
    PW_CURL_FUNCTION(slistFreeAll, curl_slist_free_all);
#undef PW_CURL_FUNCTION
    if (!resolved) {
        // A library without one of the functions stays open: it is never closed once opened.
        library.error = "cannot load " + name + ": " + DlError();
        return;
    }
    // Published only once every pointer is set, so a non-null api is complete.
    library.api = &api;
}

CurlLoader& ProcessCurl() {
    static CurlLoader loader("libcurl.so.4");
    return loader;
}

}  // namespace engine
