// How a web request ended, in the engine's values, and the error texts it reports. Connection
// failures (no host, refused, time-out, TLS, dropped mid-body, abort, missing local or packaged
// file) are ConnectionError; an HTTP status of 400 or more is ProtocolError with the text
// "HTTP/<version> <code> <reason>"; a download handler that refused data is DataProcessingError.
#pragma once

namespace vessa {

enum class WebRequestResult {
    InProgress = 0,
    Success = 1,
    ConnectionError = 2,
    ProtocolError = 3,
    DataProcessingError = 4
};

const char* WebRequestResultName(WebRequestResult r);

namespace web_error {
inline constexpr const char* kCannotConnect = "Cannot connect to destination host";
inline constexpr const char* kCannotResolve = "Cannot resolve destination host";
inline constexpr const char* kTimeout = "Request timeout";
inline constexpr const char* kAborted = "Request aborted";
inline constexpr const char* kSsl = "Unable to complete SSL connection";
inline constexpr const char* kReceive = "Failed to receive data";
inline constexpr const char* kUnsupported = "Unsupported protocol";
inline constexpr const char* kMalformed = "Malformed URL";
inline constexpr const char* kDataProcessing =
    "Data Processing Error: the download handler stopped the transfer";
}  // namespace web_error

}  // namespace vessa
