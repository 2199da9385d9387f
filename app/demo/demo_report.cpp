/*
 * Collects a run's log lines and pictures in a RunRecord and renders them, with a RunReport's
 * summary and recognition trace, as one HTML page. The Add methods take the record's lock, so
 * threads may add entries while the run goes on. Sorted copies the entries under the lock and
 * orders them by time, because miss pictures bring their own earlier timestamps. RunReportHtml
 * shows monotonic milliseconds as clock times by counting from the wall-clock second taken when
 * the record was built. It embeds each picture as base64 data, so the page needs no other file.
 */
#include "app/demo/demo_report.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/platform.h"

namespace {

int SecondOfDay(const platform::LocalTime& t) { return t.hour * 3600 + t.minute * 60 + t.second; }

// Wraps into 0 to 86399, so times past midnight still print: 90061 becomes 01:01:01.
std::string ClockText(int secondOfDay) {
    char text[16];
    const int s = ((secondOfDay % 86400) + 86400) % 86400;
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", s / 3600, s / 60 % 60, s % 60);
    return text;
}

// Escapes &, <, > and double quotes for text and attribute values; line feeds become <br> and
// carriage returns are dropped.
std::string Escaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\r': break;
            case '\n': out += "<br>"; break;
            default: out += c;
        }
    }
    return out;
}

// Every 3 bytes give 4 digits. One leftover byte gives two digits and "==", and two leftover bytes
// give three digits and "=". For example, the bytes of "Ma" give "TWE=".
std::string Base64(const std::vector<uint8_t>& bytes) {
    static const char* const Digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = uint32_t(bytes[i]) << 16 | uint32_t(bytes[i + 1]) << 8 | bytes[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6) out += Digits[(v >> shift) & 63];
    }
    if (i < bytes.size()) {
        const bool two = i + 1 < bytes.size();
        const uint32_t v = uint32_t(bytes[i]) << 16 | (two ? uint32_t(bytes[i + 1]) << 8 : 0);
        out += Digits[(v >> 18) & 63];
        out += Digits[(v >> 12) & 63];
        out += two ? Digits[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// The picture as an image element, or a note when its file is gone (the folder keeps its bounds).
std::string Image(const std::string& path, const std::string& kind) {
    std::vector<uint8_t> png;
    // A file that is unreadable or empty gets the note instead of a broken image. tabindex lets
    // the :focus style enlarge the picture on click without any script.
    if (!platform::ReadFileBytes(path, png) || png.empty()) return "<span class=gone>(picture no longer there)</span>";
    return "<img class=\"" + kind + "\" tabindex=0 alt=\"\" src=\"data:image/png;base64," + Base64(png) + "\">";
}

// Under an hour it shows minutes and seconds, and from an hour on it shows hours and minutes:
// 75000 ms gives "1 min 15 s" and 3725000 ms gives "1 h 2 min".
std::string Duration(int64_t ms) {
    const int64_t minutes = ms / 60000;
    return minutes >= 60 ? std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min"
                         : std::to_string(minutes) + " min " + std::to_string(ms / 1000 % 60) + " s";
}

// Inline only, since the page's Content-Security-Policy allows inline style and data: images and
// nothing else.
const char* const Style = R"(
body { font: 14px/1.45 sans-serif; margin: 24px; color: #222; background: #fafafa; }
h1 { font-size: 22px; } h2 { font-size: 17px; margin-top: 28px; border-bottom: 1px solid #ccc; }
table { border-collapse: collapse; } td, th { padding: 2px 8px; vertical-align: top; text-align: left; }
.timeline td.t { color: #666; white-space: nowrap; font-family: monospace; border-right: 3px solid #9ab; }
.timeline td.t small { color: #999; }
.timeline tr.picture td, .timeline tr.miss td { padding: 6px 8px; }
.timeline tr.miss td.t { color: #b00; }
img.thumb { width: 240px; border: 1px solid #999; cursor: zoom-in; display: block; }
img.miss { width: 320px; border: 2px solid #c0c; cursor: zoom-in; display: block; }
img.thumb:focus, img.miss:focus { width: auto; max-width: 100%; cursor: zoom-out; outline: 2px solid #36c; }
.caption { color: #555; font-size: 12px; } .gone { color: #999; }
.summary li { margin: 2px 0; } .found { color: #070; } .missed { color: #b00; }
details table td { font-size: 12px; }
)";

}  // namespace

// The monotonic start and the wall-clock second of the day are taken together, so any later
// monotonic time can be shown as a clock time.
RunRecord::RunRecord() : startMs(platform::MonotonicMs()), startSecond(SecondOfDay(platform::LocalNow())) {}

void RunRecord::AddLine(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock);
    entries.push_back({platform::MonotonicMs(), line, "", false});
}

void RunRecord::AddPicture(const std::string& path, const std::string& caption) {
    std::lock_guard<std::mutex> hold(lock);
    entries.push_back({platform::MonotonicMs(), caption, path, false});
}

// A miss keeps the time it was saved rather than the time it is added, which is why Sorted has to
// reorder.
void RunRecord::AddMissPicture(const SavedMissPicture& miss) {
    std::lock_guard<std::mutex> hold(lock);
    entries.push_back({miss.ms, miss.description, miss.path, true});
}

// Returns a copy so the page is built without holding the lock; stable_sort keeps entries with
// equal times in the order they were added.
std::vector<RunRecord::Entry> RunRecord::Sorted() {
    std::lock_guard<std::mutex> hold(lock);
    std::vector<Entry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.ms < b.ms; });
    return sorted;
}

std::string RunReportHtml(RunRecord& record, const RunReport& report) {
    const std::vector<RunRecord::Entry> entries = record.Sorted();
    // Local time of each entry reckoned from the record's start, as the offsets are.
    const int64_t nowMs = platform::MonotonicMs();
    // With startSecond 36000 (10:00:00), an entry 95000 ms after startMs shows 10:01:35.
    auto clock = [&](int64_t ms) { return ClockText(record.startSecond + int((ms - record.startMs) / 1000)); };
    int lines = 0, pictures = 0, misses = 0;
    // An entry without a picture is a log line; entries with a picture count as misses or as plain
    // pictures.
    for (const RunRecord::Entry& e : entries) (e.picture.empty() ? lines : e.miss ? misses : pictures) += 1;

    std::string html;
    html += "<!DOCTYPE html>\n<html lang=\"zh\">\n<head>\n<meta charset=\"utf-8\">\n";
    // Scripts and outside loads are blocked; the images show only because they are data: URLs.
    html += "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
            "style-src 'unsafe-inline'\">\n";
    html += "<title>Quillet demo run</title>\n<style>" + std::string(Style) + "</style>\n</head>\n<body>\n";
    html += "<h1>Quillet demo run</h1>\n<p>";
    std::string activities;
    for (const std::string& a : report.activities) activities += (activities.empty() ? "" : ", ") + a;
    html += "Activities: " + Escaped(activities) + ". Game time " + clock(record.startMs) + " to " + clock(nowMs) + " (" +
            Duration(nowMs - record.startMs) + "). Log lines: " + std::to_string(lines) + "; pictures of the game window: " +
            std::to_string(pictures) + "; recognition pictures of misses: " + std::to_string(misses) +
            ". Click a picture to see it full size.</p>\n";

    html += "<h2 id=\"summary\">The game at the end</h2>\n<ul class=\"summary\">\n";
    for (const std::string& line : report.summary) html += "<li>" + Escaped(line) + "</li>\n";
    html += "</ul>\n";

    html += "<h2 id=\"timeline\">Time line</h2>\n<table class=\"timeline\">\n";
    for (const RunRecord::Entry& e : entries) {
        const int64_t offset = (e.ms - record.startMs) / 1000;
        char since[32];
        // Minutes and seconds since the start, with minutes not wrapped at the hour: 3725 s gives
        // +62:05.
        std::snprintf(since, sizeof since, "+%lld:%02lld", (long long)(offset / 60), (long long)(offset % 60));
        const std::string time = "<td class=\"t\">" + clock(e.ms) + " <small>" + since + "</small></td>";
        if (e.picture.empty()) {
            html += "<tr>" + time + "<td>" + Escaped(e.text) + "</td></tr>\n";
        } else {
            html += std::string("<tr class=\"") + (e.miss ? "miss" : "picture") + "\">" + time + "<td>" +
                    Image(e.picture, e.miss ? "miss" : "thumb") + "<div class=\"caption\">" +
                    (e.miss ? "识别截图: " : "") + Escaped(e.text) + "</div></td></tr>\n";
        }
    }
    html += "</table>\n";

    html += "<h2 id=\"misses\">Recognition pictures of the misses</h2>\n";
    if (misses == 0) html += "<p>No search that a routine acted on failed.</p>\n";
    for (const RunRecord::Entry& e : entries) {
        if (!e.miss) continue;
        html += "<p>" + clock(e.ms) + " " + Escaped(e.text) + "<br>" + Image(e.picture, "miss") + "</p>\n";
    }

    // This section appears only when there are search records. Totals per kind sit in a std::map,
    // so kinds are listed in name order.
    if (!report.trace.empty()) {
        html += "<h2 id=\"trace\">Recognition trace</h2>\n<table>\n<tr><th>search</th><th>found</th><th>missed</th>"
                "<th>mean time</th></tr>\n";
        struct Figures {
            int found = 0, missed = 0;
            int64_t micros = 0;
        };
        std::map<std::string, Figures> byKind;
        for (const SearchRecord& r : report.trace) {
            Figures& f = byKind[SearchKindName(r.kind)];
            (r.found ? f.found : f.missed) += 1;
            f.micros += r.micros;
        }
        for (const auto& [kind, f] : byKind)
            html += "<tr><td>" + kind + "</td><td>" + std::to_string(f.found) + "</td><td>" + std::to_string(f.missed) +
                    "</td><td>" + std::to_string(f.micros / std::max(1, f.found + f.missed)) + " µs</td></tr>\n";
        html += "</table>\n<details><summary>The last " + std::to_string(report.trace.size()) +
                " searches</summary>\n<table>\n";
        for (const SearchRecord& r : report.trace)
            html += "<tr><td class=\"t\">" + clock(r.ms) + "</td><td class=\"" + (r.found ? "found" : "missed") + "\">" +
                    Escaped(DescribeSearch(r)) + "</td></tr>\n";
        html += "</table>\n</details>\n";
    }
    html += "</body>\n</html>\n";
    return html;
}

bool WriteRunReport(const std::string& path, RunRecord& record, const RunReport& report) {
    const std::string html = RunReportHtml(record, report);
    // Writes the page's bytes unchanged and returns WriteFileBytes's result.
    return platform::WriteFileBytes(path, {reinterpret_cast<const uint8_t*>(html.data()), html.size()});
}
