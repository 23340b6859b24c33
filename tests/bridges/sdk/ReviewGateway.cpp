#include "tests/bridges/sdk/ReviewGateway.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "bridges/SdkBuildSettings.h"
#include "launcher/crypto/Aes.h"
#include "launcher/crypto/Base64.h"
#include "launcher/crypto/Md5.h"

namespace Game::SDK::Testing {

namespace {

constexpr int kIoTimeoutMs = 5000;

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

std::string Trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r\n"), e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// Reads until `pred` holds on what was read, the peer closes, or the time-out passes.
template <class Pred>
bool ReadUntil(int fd, std::string& buf, Pred pred) {
    char chunk[4096];
    while (!pred(buf)) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kIoTimeoutMs) <= 0) return false;
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buf.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

const char* Reason(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
    }
}

}  // namespace

ReviewGateway::ReviewGateway(int status, int maxConnections, std::chrono::milliseconds lifetime)
    : status_(status), maxConnections_(maxConnections), lifetime_(lifetime) {}

ReviewGateway::~ReviewGateway() {
    Stop();
}

bool ReviewGateway::Start() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 8) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(listen_);
        listen_ = -1;
        return false;
    }
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Loop(); });
    return true;
}

void ReviewGateway::Stop() {
    stop_.store(true);
    if (thread_.joinable()) thread_.join();
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
}

std::string ReviewGateway::Base() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<ReviewGateway::Request> ReviewGateway::requests() const {
    std::lock_guard lock(mu_);
    return requests_;
}

bool ReviewGateway::WaitForRequests(size_t n, std::chrono::milliseconds deadline) const {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, deadline, [&] { return requests_.size() >= n; });
}

void ReviewGateway::Loop() {
    auto end = std::chrono::steady_clock::now() + lifetime_;
    int served = 0;
    while (!stop_.load() && served < maxConnections_ && std::chrono::steady_clock::now() < end) {
        pollfd p{listen_, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0) continue;
        int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++served;
        Serve(fd);  // one at a time: the reports are small
        ::close(fd);
    }
}

void ReviewGateway::Serve(int fd) {
    std::string buf;
    if (!ReadUntil(fd, buf, [](const std::string& b) { return b.find("\r\n\r\n") != std::string::npos; }))
        return;
    size_t headEnd = buf.find("\r\n\r\n");
    Request rq;
    size_t lineEnd = buf.find("\r\n");
    std::string requestLine = buf.substr(0, lineEnd);
    size_t s1 = requestLine.find(' '), s2 = requestLine.rfind(' ');
    rq.method = requestLine.substr(0, s1);
    rq.path = requestLine.substr(s1 + 1, s2 - s1 - 1);
    for (size_t at = lineEnd + 2; at < headEnd;) {
        size_t next = buf.find("\r\n", at);
        std::string line = buf.substr(at, next - at);
        if (size_t colon = line.find(':'); colon != std::string::npos)
            rq.headers[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        at = next + 2;
    }
    size_t length = 0;
    if (auto it = rq.headers.find("content-length"); it != rq.headers.end()) length = std::stoul(it->second);
    size_t bodyStart = headEnd + 4;
    if (!ReadUntil(fd, buf, [&](const std::string& b) { return b.size() >= bodyStart + length; })) return;
    rq.body = buf.substr(bodyStart, length);
    std::string reply = "HTTP/1.1 " + std::to_string(status_) + " " + Reason(status_) +
                        "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
    ::send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
    {
        std::lock_guard lock(mu_);
        requests_.push_back(std::move(rq));
    }
    cv_.notify_all();
}

std::string ReviewGateway::Unescape(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

ReviewGateway::Report ReviewGateway::Open(const std::string& body, const std::string& fusionAppKey) {
    using namespace Game::Crypto;
    Report r;
    auto cipher = Base64::Decode(body);
    if (!cipher) {
        r.error = "body is not Base64";
        return r;
    }
    std::string key = BuildSettings::Text(BuildSettings::kReportAesKey);
    std::string iv = BuildSettings::Text(BuildSettings::kReportAesIv);
    auto plain = Aes::DecryptCbc(AsBytes(key), AsBytes(iv), *cipher);
    if (!plain) {
        r.error = "body does not decrypt";
        return r;
    }
    auto outer = nlohmann::ordered_json::parse(ToText(*plain), nullptr, false);
    if (!outer.is_object()) {
        r.error = "outer record is not a JSON object";
        return r;
    }
    for (auto& [k, v] : outer.items())
        r.outer.emplace_back(k, v.is_string() ? v.get<std::string>() : v.dump());
    // The gateway's own signature: sorted members but "sig", "key=value&" each, then the key.
    auto sorted = r.outer;
    std::erase_if(sorted, [](auto& kv) { return kv.first == "sig"; });
    std::sort(sorted.begin(), sorted.end());
    for (auto& [k, v] : sorted) r.signatureText += k + "=" + v + "&";
    r.signatureText += fusionAppKey;
    r.signatureValid = outer.contains("sig") && outer["sig"] == Md5::HexOf(r.signatureText);
    r.innerText = Unescape(outer.value("d", ""));
    std::string json = r.innerText;
    for (size_t at = json.find("[AND]"); at != std::string::npos; at = json.find("[AND]", at + 1))
        json.replace(at, 5, "&");
    auto inner = nlohmann::ordered_json::parse(json, nullptr, false);
    if (!inner.is_object()) {
        r.error = "inner record is not a JSON object";
        return r;
    }
    for (auto& [k, v] : inner.items()) {
        std::string key;
        for (size_t i = k.size(); i >= 2; i -= 2) key += k[i - 1];  // every second character, backwards
        r.scrambledKeys.push_back(k);
        r.inner.emplace_back(key, v.get<std::string>());
    }
    r.ok = true;
    return r;
}

}  // namespace Game::SDK::Testing
