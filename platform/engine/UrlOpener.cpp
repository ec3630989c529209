/*
 * Decides whether an address may leave the game and, when there is a window, hands it to xdg-open.
 * Configure fills one process-wide state, and IsAllowed and Open both judge an address through
 * Allowed, which works on the parts that Split cuts out of it. Open records an accepted address
 * and copies what it needs under the mutex, then starts the program after releasing it. Until
 * Configure has run, the store address and host list are empty, so every address is refused.
 */
#include "platform/engine/UrlOpener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/engine/Log.hpp"

extern char** environ;

namespace engine {

namespace {

// The mutex guards all the other fields. Host names are stored trimmed and in lower case, so they
// compare directly with the host that Split returns.
struct OpenerState {
    std::mutex mutex;
    std::string storeUrl;
    std::vector<std::string> allowedHosts;
    bool windowed = false;
    UrlOpener::Spawn spawn;
    std::vector<std::string> opened;
};

OpenerState& State() {
    static OpenerState state;
    return state;
}

// The cast to unsigned char matters: std::tolower is undefined for negative char values, which
// bytes above 0x7f can be.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// The parts of an address the check looks at. The authority ends at the first '/', '?' or '#'.
struct AddressParts {
    std::string scheme;
    std::string host;
    bool hasUserInfo = false;
    // Speaks for host and port only, and stays false when Split returns early for want of a colon
    // or "//".
    bool wellFormed = false;
};

// For the authority "me@Shop:443" this flags the user info, gives the host "shop" and accepts the
// port "443".
AddressParts Split(std::string_view url) {
    AddressParts parts;
    const size_t colon = url.find(':');
    if (colon == std::string_view::npos) return parts;
    parts.scheme = Lower(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") return parts;
    rest.remove_prefix(2);
    std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // The last '@' ends the user info, so "a@b@c" yields the host "c" and not "b@c".
    const size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
        parts.hasUserInfo = true;
        authority.remove_prefix(at + 1);
    }
    const size_t portColon = authority.find(':');
    std::string_view host = authority.substr(0, portColon);
    parts.host = Lower(host);
    bool portOk = true;
    if (portColon != std::string_view::npos) {
        const std::string_view port = authority.substr(portColon + 1);
        portOk = !port.empty() && std::all_of(port.begin(), port.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
    }
    // A bracketed IPv6 authority such as "[::1]" is cut at its first colon, which leaves the host
    // "[", and that fails here.
    const bool hostOk = !host.empty() && std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '-';
    });
    parts.wellFormed = portOk && hostOk;
    return parts;
}

// Blanks, control characters and backslashes have no place in an address the game opens; a
// browser may read a backslash as a path separator and see another host than the check did.
bool HasForbiddenCharacter(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= 0x20 || c == 0x7f || c == '\\'; });
}

// Fills parts before any refusal, because Open logs the scheme and host of a refused address. The
// store address skips the scheme and host rules but not the character check. An allowed host must
// match whole: "shop" does not admit "my.shop".
bool Allowed(const OpenerState& state, std::string_view url, AddressParts& parts) {
    parts = Split(url);
    if (url.empty() || HasForbiddenCharacter(url)) return false;
    if (!state.storeUrl.empty() && url == state.storeUrl) return true;
    if (parts.scheme != "https" || parts.hasUserInfo || !parts.wellFormed) return false;
    return std::find(state.allowedHosts.begin(), state.allowedHosts.end(), parts.host) != state.allowedHosts.end();
}

// The pointers borrow the strings of argv, which outlive the call, and the list must end in a null
// pointer. posix_spawnp returns its error number directly and does not report it through errno.
int PosixSpawn(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int error = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (error != 0) return error;
    // The browser helper returns at once; reaping it off the main thread leaves no zombie.
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return 0;
}

}  // namespace

// Replaces the earlier settings as a whole. The store address is kept untouched because it is
// compared byte for byte.
void UrlOpener::Configure(std::string storeUrl, std::vector<std::string> allowedHosts) {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    state.storeUrl = std::move(storeUrl);
    state.allowedHosts.clear();
    for (const std::string& host : allowedHosts) state.allowedHosts.push_back(Lower(Trim(host)));
}

std::vector<std::string> UrlOpener::ParseHostList(std::string_view hosts) {
    std::vector<std::string> names;
    while (!hosts.empty()) {
        const size_t comma = hosts.find(',');
        // Without a comma the substr takes the whole rest. " a, ,b" gives "a" and "b"; case is
        // kept here and lowered by Configure.
        const std::string_view name = Trim(hosts.substr(0, comma));
        if (!name.empty()) names.emplace_back(name);
        if (comma == std::string_view::npos) break;
        hosts.remove_prefix(comma + 1);
    }
    return names;
}

bool UrlOpener::IsAllowed(std::string_view url) {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    AddressParts parts;
    return Allowed(state, url, parts);
}

bool UrlOpener::Open(std::string_view url) {
    OpenerState& state = State();
    // Copies taken under the lock, so the spawn function runs without it; one that called back
    // into this class would otherwise block on the mutex.
    Spawn spawn;
    bool windowed = false;
    {
        std::lock_guard lock(state.mutex);
        AddressParts parts;
        if (!Allowed(state, url, parts)) {
            // Only the scheme and host: the rest of a refused address may carry anything.
            Log::Warning("URL not allowed: scheme \"" + parts.scheme + "\", host \"" + parts.host + "\"");
            return false;
        }
        // Recorded before the start is tried, so an address stays in the list even when xdg-open
        // cannot be started.
        state.opened.emplace_back(url);
        windowed = state.windowed;
        spawn = state.spawn;
    }
    if (!windowed) {
        Log::Info("Opening URL (no window): " + std::string(url));
        return true;
    }
    Log::Info("Opening URL: " + std::string(url));
    const std::vector<std::string> argv = {"xdg-open", std::string(url)};
    const int error = spawn ? spawn(argv) : PosixSpawn(argv);
    if (error != 0) {
        Log::Error("Could not start xdg-open: " + std::string(std::strerror(error)));
        return false;
    }
    return true;
}

void UrlOpener::SetWindowed(bool windowed) {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    state.windowed = windowed;
}

void UrlOpener::SetSpawn(Spawn spawn) {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    state.spawn = std::move(spawn);
}

std::vector<std::string> UrlOpener::Opened() {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    return state.opened;
}

void UrlOpener::ClearOpened() {
    OpenerState& state = State();
    std::lock_guard lock(state.mutex);
    state.opened.clear();
}

}  // namespace engine
