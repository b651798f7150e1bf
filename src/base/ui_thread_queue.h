#pragma once

#include <functional>

namespace tactivo {

// Runs callbacks later on the user-interface thread, in the order they were posted.
// Post may be called from any thread; the callbacks run on the UI thread only.
class UiThreadQueue {
public:
    virtual ~UiThreadQueue() = default;
    virtual void Post(std::function<void()> callback) = 0;
};

}  // namespace tactivo
