// The asynchronous operation of a sent WebRequest: done when the request is, progress as its
// download progress. Holds the request weakly (the request owns the operation).
#pragma once

#include <memory>

#include "engine/routine/AsyncOperation.h"

namespace vessa {

class WebRequest;

class WebRequestAsyncOperation : public AsyncOperation {
public:
    explicit WebRequestAsyncOperation(std::weak_ptr<WebRequest> request) : request_(std::move(request)) {}

    // The request, or null once nothing else holds it.
    std::shared_ptr<WebRequest> webRequest() const { return request_.lock(); }

private:
    std::weak_ptr<WebRequest> request_;
};

}  // namespace vessa
