// A plain-socket client for the demo server tests: sends client frames under the default wire
// layout, reads server frames with the server's own codec (inflating compressed bodies), reads raw
// bytes to the end of the stream, and fetches a URL path over HTTP/1.1. Every read has a deadline.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vessa::demo::test {

struct ServerFrameIn {
    uint32_t cmd = 0;
    uint8_t flag = 0;
    std::vector<uint8_t> raw;   // the body as sent
    std::vector<uint8_t> body;  // inflated when flagged
    bool inflated = true;       // false when a flagged body did not inflate
};

struct HttpReply {
    int status = 0;
    std::map<std::string, std::string> headers;  // names in lower case
    std::vector<uint8_t> body;
};

class DemoTestClient {
public:
    static constexpr auto kWait = std::chrono::seconds(5);

    ~DemoTestClient() { Close(); }
    bool Connect(int port);
    bool Send(uint32_t cmd, const std::vector<uint8_t>& body);
    std::optional<ServerFrameIn> Read();
    // Everything until the server closes; false if it did not close in time.
    bool ReadToEnd(std::vector<uint8_t>* out);
    void Close();

    static std::optional<HttpReply> HttpGet(int port, const std::string& path,
                                            const std::string& method = "GET");

private:
    int fd_ = -1;
};

}  // namespace vessa::demo::test
