// Every text the activity log is given during a test, time stamp removed, also those the log's
// 100-line clearing drops from view.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/activity_log.h"

namespace testing_support {

struct CollectedLog {
    std::mutex lock;
    std::vector<std::string> texts;

    CollectedLog() {
        ResetActivityLog();
        Listen();
    }
    // Takes the log's listener back, e.g. from a control panel created afterwards.
    void Listen() {
        SetActivityLogListener([this](LogChange change, const std::string& line) {
            if (change != LogChange::LineAdded) return;
            std::lock_guard<std::mutex> hold(lock);
            const size_t stamp = line.find(']');
            texts.push_back(stamp == std::string::npos ? line : line.substr(stamp + 1));
        });
    }
    ~CollectedLog() { ResetActivityLog(); }

    std::vector<std::string> all() {
        std::lock_guard<std::mutex> hold(lock);
        return texts;
    }
    int count(const std::string& text) {
        int n = 0;
        for (const std::string& t : all()) n += t == text;
        return n;
    }
    int countStartingWith(const std::string& prefix) {
        int n = 0;
        for (const std::string& t : all()) n += t.rfind(prefix, 0) == 0;
        return n;
    }
    // The texts without the quest tracker's "【x】矩形画出完毕" lines.
    std::vector<std::string> withoutTrackerLines() {
        std::vector<std::string> out;
        for (const std::string& t : all())
            if (t.find("矩形画出完毕") == std::string::npos) out.push_back(t);
        return out;
    }
};

}  // namespace testing_support
