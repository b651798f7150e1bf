#pragma once

#include <QLineEdit>
#include <QUrl>
#include <string>
#include <vector>

#include "ui/framework/frame_window.h"
#include "ui/framework/url_opener.h"

namespace tactivo::test {

// Logs the operations the framework calls, in order.
template <typename Base>
class Recording : public Base {
public:
    std::vector<std::string> log;
    bool okAnswer = true;
    bool closeAnswer = true;

    void OnInitDialog() override { log.push_back("init"); }
    void OnDestroy() override { log.push_back("destroy"); }
    void OnDeferredStart() override { log.push_back("deferred"); }
    bool OnOK() override {
        log.push_back("ok");
        return okAnswer;
    }
    bool CanClose() override {
        log.push_back("canclose");
        return closeAnswer;
    }
    void OnHelp() override { log.push_back("help"); }
    void UpdateControls() override { log.push_back("update"); }
    void OnCommand(int id, int code) override {
        log.push_back("command " + std::to_string(id) + " " + std::to_string(code));
        Base::OnCommand(id, code);
    }
    bool Logged(const std::string& entry) const {
        return std::find(log.begin(), log.end(), entry) != log.end();
    }
};

// Collects the pages the program would open, for the life of the object; with
// browserStarts false it stands for a machine where no browser starts.
class UrlRecorder {
public:
    explicit UrlRecorder(bool browserStarts = true) {
        previous_ = SetUrlOpener([this, browserStarts](const QUrl& url) {
            urls.push_back(url);
            return browserStarts;
        });
    }
    ~UrlRecorder() { SetUrlOpener(std::move(previous_)); }
    std::vector<QUrl> urls;

private:
    UrlOpener previous_;
};

}  // namespace tactivo::test
