#include "engine/io/HttpTransfer.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <mutex>

namespace vessa {

namespace {

struct Context {
    explicit Context(TransferSink& s) : sink(s) {}
    TransferSink& sink;
    std::string statusLine;
    std::map<std::string, std::string> headers;
    bool emitted = false;
    CURL* curl = nullptr;
};

std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Tells the sink about the final response once, before its first body byte (or at the end).
void Emit(Context& c) {
    if (c.emitted) return;
    c.emitted = true;
    long code = 0;
    curl_easy_getinfo(c.curl, CURLINFO_RESPONSE_CODE, &code);
    c.sink.OnResponse(code, c.headers);
    curl_off_t length = -1;
    if (curl_easy_getinfo(c.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0)
        c.sink.OnContentLength(static_cast<uint64_t>(length));
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& c = *static_cast<Context*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        // A new response (after a redirect or an interim 100): forget the previous one's headers.
        c.statusLine = Trim(line);
        c.headers.clear();
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
        std::string name = Trim(line.substr(0, colon));
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char ch) { return std::tolower(ch); });
        c.headers[name] = Trim(line.substr(colon + 1));
    }
    return size * count;
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto& c = *static_cast<Context*>(user);
    Emit(c);
    size_t n = size * count;
    return c.sink.OnData(reinterpret_cast<const uint8_t*>(data), n) ? n : 0;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Context*>(user)->sink.Cancelled() ? 1 : 0;
}

curl_socket_t OnOpenSocket(void* user, curlsocktype, struct curl_sockaddr* addr) {
    int fd = ::socket(addr->family, addr->socktype | SOCK_CLOEXEC, addr->protocol);
    if (fd < 0) return CURL_SOCKET_BAD;
    static_cast<Context*>(user)->sink.OnSocket(fd, true);
    return fd;
}

int OnCloseSocket(void* user, curl_socket_t fd) {
    static_cast<Context*>(user)->sink.OnSocket(fd, false);
    return ::close(fd);
}

const char* ErrorText(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return web_error::kCannotResolve;
        case CURLE_COULDNT_CONNECT:
            return web_error::kCannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return web_error::kTimeout;
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
        case CURLE_SSL_INVALIDCERTSTATUS:
        case CURLE_SSL_CRL_BADFILE:
        case CURLE_SSL_SHUTDOWN_FAILED:
            return web_error::kSsl;
        case CURLE_PARTIAL_FILE:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_SEND_ERROR:
            return web_error::kReceive;
        case CURLE_UNSUPPORTED_PROTOCOL:
            return web_error::kUnsupported;
        case CURLE_URL_MALFORMAT:
            return web_error::kMalformed;
        case CURLE_ABORTED_BY_CALLBACK:
            return web_error::kAborted;
        case CURLE_TOO_MANY_REDIRECTS:
            return "Redirect limit exceeded";
        default:
            return nullptr;
    }
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasHeader(const HttpTransfer::Options& o, std::string_view name) {
    for (auto& [k, v] : o.headers) {
        if (k.size() != name.size()) continue;
        bool same = true;
        for (size_t i = 0; i < k.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(k[i])) ==
                   std::tolower(static_cast<unsigned char>(name[i]));
        if (same) return true;
    }
    return false;
}

}  // namespace

const char* HttpTransfer::ReasonPhrase(long code) {
    switch (code) {
        case 200:
            return "OK";
        case 201:
            return "Created";
        case 204:
            return "No Content";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 304:
            return "Not Modified";
        case 400:
            return "Bad Request";
        case 401:
            return "Unauthorized";
        case 403:
            return "Forbidden";
        case 404:
            return "Not Found";
        case 405:
            return "Method Not Allowed";
        case 408:
            return "Request Timeout";
        case 416:
            return "Range Not Satisfiable";
        case 429:
            return "Too Many Requests";
        case 500:
            return "Internal Server Error";
        case 501:
            return "Not Implemented";
        case 502:
            return "Bad Gateway";
        case 503:
            return "Service Unavailable";
        case 504:
            return "Gateway Timeout";
        default:
            return "";
    }
}

TransferOutcome HttpTransfer::Run(const Options& o, TransferSink& sink) {
    GlobalInit();
    TransferOutcome out;
    CURL* curl = curl_easy_init();
    if (!curl) {
        out.error = web_error::kCannotConnect;
        return out;
    }
    Context c(sink);
    c.curl = curl;
    curl_slist* headers = nullptr;
    for (auto& [k, v] : o.headers) headers = curl_slist_append(headers, (k + ": " + v).c_str());
    if (!HasHeader(o, "User-Agent")) headers = curl_slist_append(headers, "User-Agent: VessaPlayer/1.0");
    // No "Expect: 100-continue" round trip before a body (servers that ignore it cost a second).
    if (o.post && !HasHeader(o, "Expect")) headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, o.url.c_str());
    if (o.post) {
        // The body stays with the request until the transfer ends; a redirect keeps the method.
        static const std::vector<uint8_t> kNone;
        const std::vector<uint8_t>& body = o.body ? *o.body : kNone;
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.empty() ? "" : reinterpret_cast<const char*>(body.data()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTREDIR, static_cast<long>(CURL_REDIR_POST_ALL));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // worker threads: no SIGALRM for time-outs
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, o.redirectLimit > 0 ? 1L : 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(std::max(o.redirectLimit, 0)));
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!o.caCertificatePath.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, o.caCertificatePath.c_str());
    if (o.timeoutSeconds > 0)
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(o.timeoutSeconds) * 1000L);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &c);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &c);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &c);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &c);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
    curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, &c);

    CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    if (rc == CURLE_OK) Emit(c);  // an empty body never reached the write callback
    out.responseCode = code;
    if (rc == CURLE_OK) {
        if (code >= 400) {
            out.result = WebRequestResult::ProtocolError;
            std::string line = c.statusLine.empty() ? "HTTP/1.1 " + std::to_string(code) : c.statusLine;
            // "HTTP/2 404" carries no reason phrase; give the usual one.
            if (std::count(line.begin(), line.end(), ' ') < 2 && *ReasonPhrase(code))
                line += std::string(" ") + ReasonPhrase(code);
            out.error = line;
        } else {
            out.result = WebRequestResult::Success;
        }
    } else if (rc == CURLE_WRITE_ERROR) {
        out.result = WebRequestResult::DataProcessingError;
        out.error = web_error::kDataProcessing;
    } else {
        out.result = WebRequestResult::ConnectionError;
        const char* text = ErrorText(rc);
        out.error = text ? text : curl_easy_strerror(rc);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return out;
}

}  // namespace vessa
