#include "engine/io/WebRequestResult.h"

namespace vessa {

const char* WebRequestResultName(WebRequestResult r) {
    switch (r) {
        case WebRequestResult::InProgress:
            return "InProgress";
        case WebRequestResult::Success:
            return "Success";
        case WebRequestResult::ConnectionError:
            return "ConnectionError";
        case WebRequestResult::ProtocolError:
            return "ProtocolError";
        case WebRequestResult::DataProcessingError:
            return "DataProcessingError";
    }
    return "InProgress";
}

}  // namespace vessa
