// The demo's run report (--report): one self-contained HTML page, without outside files or
// scripts, holding the activity log on a time line, the pictures taken along the run as thumbnails
// at their moments, the recognition pictures of the misses, the recognition trace's figures and
// the game's state at the end.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "engine/recognition_pictures.h"
#include "engine/recognition_trace.h"

// What happened along the run, with the game clock's time of each entry. Safe from any thread.
struct RunRecord {
    struct Entry {
        int64_t ms = 0;       // platform clock
        std::string text;     // the log line, or the picture's caption
        std::string picture;  // path of a picture; empty for a log line
        bool miss = false;    // a recognition picture
    };
    int64_t startMs = 0;
    int startSecond = 0;  // of the local day, when the record began
    std::mutex lock;
    std::vector<Entry> entries;

    RunRecord();
    void AddLine(const std::string& line);
    void AddPicture(const std::string& path, const std::string& caption);
    void AddMissPicture(const SavedMissPicture& miss);
    std::vector<Entry> Sorted();
};

struct RunReport {
    std::vector<std::string> activities;
    std::vector<std::string> summary;  // GameSummary
    std::vector<SearchRecord> trace;
};

// The page as text; the pictures are read from their files and embedded.
std::string RunReportHtml(RunRecord& record, const RunReport& report);
bool WriteRunReport(const std::string& path, RunRecord& record, const RunReport& report);
