#pragma once

#include <atomic>
#include <vector>

#include "base/thread.h"

namespace tactivo::test {

// A task context that is never started: it can be told to ask for a stop at its n-th poll,
// and it keeps every progress report.
class TestTask : public LThread {
public:
    TestTask() : LThread("TestTask") {}
    ~TestTask() override { Stop(); }

    // 0 = never; n = the n-th IsStopRequested call and every later one answer true.
    void StopAtPoll(int n) { stopAtPoll_ = n; }
    int Polls() const { return polls_; }

    bool IsStopRequested() const override {
        const int poll = ++polls_;
        return stopAtPoll_ > 0 && poll >= stopAtPoll_;
    }
    void SetProgress(double fraction) override { progress.push_back(fraction); }

    std::vector<double> progress;

protected:
    void Run() override {}

private:
    int stopAtPoll_ = 0;
    mutable std::atomic<int> polls_{0};
};

}  // namespace tactivo::test
