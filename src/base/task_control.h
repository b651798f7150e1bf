#pragma once

#include <cstdint>
#include <string>

namespace tactivo {

// What a long operation needs from whoever runs it: whether to stop, and where to report how
// far it got. The defaults never stop and show nothing, for a step run at once on the caller's
// own thread; worker threads and progress windows override them.
class TaskControl {
public:
    virtual ~TaskControl() = default;

    virtual bool IsStopRequested() const { return false; }
    virtual void SetStatusText(const std::u16string& text, std::int32_t line) {
        (void)text;
        (void)line;
    }
    virtual void SetProgress(double fraction) { (void)fraction; }
};

}  // namespace tactivo
