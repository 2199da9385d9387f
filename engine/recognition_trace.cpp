/*
 * Records each public search on the calling thread. The outermost SearchTrace fills a per-thread
 * record, while nested ones only count depth and, when they fail, hand up the picture they
 * searched. When the outermost scope ends, the record goes into a shared, mutex-guarded ring if
 * tracing is on. A failed search with a handed-up picture becomes the thread's last miss, which
 * TakeLastMiss gives up once. Both switches live in one atomic, so a search with both off and the
 * long-miss watch off does nothing else.
 */
#include "engine/recognition_trace.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>

#include "engine/long_miss_watch.h"
#include "engine/pictures.h"
#include "engine/text_search.h"
#include "platform/per_thread.h"
#include "platform/platform.h"

namespace {

enum Flag : unsigned { TraceFlag = 1, KeepFlag = 2 };
std::atomic<unsigned> flags{0};

// Until full, records are appended and `next` stays 0; once full, `next` is the oldest slot.
struct Ring {
    std::mutex lock;
    std::vector<SearchRecord> records;  // grows to the capacity, then wraps
    size_t next = 0;
};

Ring& TheRing() {
    static auto* ring = new Ring;  // never destroyed: threads may search at exit
    return *ring;
}

void Push(SearchRecord record) {
    Ring& ring = TheRing();
    std::lock_guard<std::mutex> hold(ring.lock);
    if (ring.records.size() < RecognitionTraceCapacity) {
        ring.records.push_back(std::move(record));
    } else {
        ring.records[ring.next] = std::move(record);
        // With capacity 4096, the 4097th record overwrites slot 0 and `next` becomes 1.
        ring.next = (ring.next + 1) % RecognitionTraceCapacity;
    }
}

// The search under way on this thread (its outermost entry point), the picture handed up by the
// searches inside it, and the last finished search if it was a miss with a picture.
struct ThreadTrace {
    // Number of open active scopes on this thread; the one opened at depth 0 is the outermost.
    int depth = 0;
    // Set when any scope succeeded during the current outermost search; Number reads it.
    bool innerFound = false;
    SearchRecord record;
    SearchedPicture pending;
    bool pendingPicture = false;
    SearchedPicture lastMiss;
    bool hasLastMiss = false;
    // The pixels of a kept miss that a later miss replaced, lent to the next search's picture: a
    // kept picture must not cost the search a fresh frame's allocation and clearing.
    std::vector<uint32_t> spare;
};

ThreadTrace& ThisThread() { return platform::PerThread<ThreadTrace>(); }

int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Looks the template up by address among the named templates and drops ".bmp". A copy or an
// unnamed template gets a label with its box size, for example one ending in "6x7".
std::string PictureName(const PictureTemplate& tmpl) {
    for (const NamedTemplate& named : NamedTemplates())
        if (named.target == &tmpl) {
            std::string name = named.file;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".bmp") == 0) name.resize(name.size() - 4);
            return name;
        }
    return "图片" + std::to_string(tmpl.box.w) + "x" + std::to_string(tmpl.box.h);
}

std::string RectText(const Rect& r) {
    return "{" + std::to_string(r.x) + "," + std::to_string(r.y) + "," + std::to_string(r.w) + "," + std::to_string(r.h) +
           "}";
}

}  // namespace

const char* SearchKindName(SearchKind kind) {
    switch (kind) {
        case SearchKind::Text: return "FindText";
        case SearchKind::BoldText: return "FindBoldText";
        case SearchKind::BoldTextSized: return "FindBoldTextSized";
        case SearchKind::Template: return "SearchTemplate";
        case SearchKind::BrightText: return "FindTextOnBrightPixels";
        case SearchKind::BrightTemplate: return "FindTemplateOnBrightPixels";
        case SearchKind::Picture: return "FindPicture";
        case SearchKind::Digit: return "RecognizeDigit";
        case SearchKind::Number: return "ReadNumber";
        case SearchKind::SnapshotText: return "FindTextInSnapshot";
    }
    return "";
}

std::string DescribeSearch(const SearchRecord& r) {
    std::string text = SearchKindName(r.kind);
    // Picture names go bare, while texts are quoted.
    if (!r.what.empty()) text += r.kind == SearchKind::Picture ? " " + r.what : " “" + r.what + "”";
    // Text heights are negative, so the magnitude is shown: -12 gives "12px".
    if (r.height != 0) text += " " + std::to_string(r.height < 0 ? -r.height : r.height) + "px";
    if (r.bold) text += " 粗体";
    if (r.underlined) text += " 下划线";
    if (r.order == BottomUp) text += " 自下而上";
    text += " 区域" + (r.area.w == 0 || r.area.h == 0 ? std::string("全窗口") : RectText(r.area));
    // Digit and number searches report the value read; the others report the point found.
    if (r.kind == SearchKind::Digit || r.kind == SearchKind::Number)
        return text + (r.found ? ": 读出 " + std::to_string(r.value) : ": 没有数字");
    return text + (r.found ? ": 找到 (" + std::to_string(r.at.x) + "," + std::to_string(r.at.y) + ")" : ": 没找到");
}

void SetRecognitionTrace(bool on) {
    // fetch_or and fetch_and leave the other flag as it is.
    if (on) flags.fetch_or(TraceFlag);
    else flags.fetch_and(~unsigned(TraceFlag));
}

bool RecognitionTraceOn() { return flags.load(std::memory_order_relaxed) & TraceFlag; }

void SetKeepMissPictures(bool on) {
    if (on) flags.fetch_or(KeepFlag);
    else flags.fetch_and(~unsigned(KeepFlag));
}

std::vector<SearchRecord> RecognitionTrace() {
    Ring& ring = TheRing();
    std::lock_guard<std::mutex> hold(ring.lock);
    std::vector<SearchRecord> out;
    out.reserve(ring.records.size());
    // Starting at `next` gives oldest first. For example, a full ring with `next` 5 yields slots
    // 5..4095, then 0..4; before wrapping, `next` is 0.
    for (size_t i = 0; i < ring.records.size(); ++i) out.push_back(ring.records[(ring.next + i) % ring.records.size()]);
    return out;
}

void ClearRecognitionTrace() {
    Ring& ring = TheRing();
    std::lock_guard<std::mutex> hold(ring.lock);
    ring.records.clear();
    ring.next = 0;
}

bool TakeLastMiss(SearchedPicture& out) {
    ThreadTrace& t = ThisThread();
    if (!t.hasLastMiss) {
        // An empty result carries found true, so a caller reading its record does not take it for
        // a miss.
        out = SearchedPicture{};
        out.record.found = true;
        return false;
    }
    out = std::move(t.lastMiss);
    t.lastMiss = SearchedPicture{};
    t.hasLastMiss = false;
    return true;
}

void SearchTrace::Begin(SearchKind kind, const Rect& area) {
    // Inactive scopes do not even count depth. The long-miss watch alone needs the outcome that
    // Finish passes to NoteSearchOutcome.
    if (flags.load(std::memory_order_relaxed) == 0 && !LongMissWatchOn()) return;
    active_ = true;
    area_ = &area;
    ThreadTrace& t = ThisThread();
    // Only the outermost scope resets the record and the pending picture; nested scopes leave them
    // alone.
    outermost_ = t.depth++ == 0;
    if (!outermost_) return;
    t.record = SearchRecord{};
    t.record.kind = kind;
    t.record.area = area;
    t.record.ms = platform::MonotonicMs();
    t.record.thread = platform::CurrentThreadId();
    t.innerFound = false;
    t.pending = SearchedPicture{};
    t.pendingPicture = false;
    startNs_ = NowNs();
}

SearchTrace::SearchTrace(SearchKind kind, const std::string& text, Style style, const Rect& area, const Point& at) {
    Begin(kind, area);
    if (!active_) return;
    at_ = &at;
    if (!outermost_) return;
    // Text and style describe only the outermost search; for nested scopes the outer record
    // already says what was asked.
    SearchRecord& r = ThisThread().record;
    r.what = text;
    r.height = style.height;
    r.bold = style.bold;
    r.underlined = style.underlined;
    r.order = style.order;
}

SearchTrace::SearchTrace(SearchKind kind, const TextTemplate& tmpl, int order, const Rect& area, const Point& at,
                         PixelImage& picture, bool wholeClient) {
    Begin(kind, area);
    if (!active_) return;
    at_ = &at;
    picture_ = &picture;
    text_ = &tmpl;
    wholeClient_ = wholeClient;
    LendSpare(picture);
    if (outermost_) ThisThread().record.order = order;
}

SearchTrace::SearchTrace(const PictureTemplate& tmpl, const Rect& area, const Point& at, PixelImage& picture) {
    Begin(SearchKind::Picture, area);
    if (!active_) return;
    at_ = &at;
    picture_ = &picture;
    pictureTemplate_ = &tmpl;
    LendSpare(picture);
    if (outermost_) ThisThread().record.what = PictureName(tmpl);
}

SearchTrace::SearchTrace(SearchKind kind, const Rect& area, const Point* at) {
    Begin(kind, area);
    if (!active_) return;
    at_ = at;
    // Holding the Snapshot pointer keeps the picture this search read, even if another thread
    // replaces the Snapshot meanwhile.
    if (kind == SearchKind::Digit) snapshot_ = SnapshotPicture();
}

SearchTrace::SearchTrace(const std::string& text, const TextTemplate& tmpl, Style style, const Rect& area,
                         const Point& at)
    : SearchTrace(SearchKind::SnapshotText, text, style, area, at) {
    if (!active_) return;
    text_ = &tmpl;
    snapshot_ = SnapshotPicture();
}

void SearchTrace::LendSpare(PixelImage& picture) {
    ThreadTrace& t = ThisThread();
    // Only an empty picture, and only while keeping, gets the spare buffer, which is swapped in
    // and so left empty.
    if (picture.pixels.empty() && !t.spare.empty() && (flags.load(std::memory_order_relaxed) & KeepFlag))
        picture.pixels.swap(t.spare);
}

int SearchTrace::Digit(int digit) {
    found_ = digit >= 0;
    value_ = digit;
    return digit;
}

int SearchTrace::Number(int number) {
    // Found means some digit scope inside succeeded, not that the number is nonzero; a read of 0
    // from one digit counts as found.
    found_ = active_ && ThisThread().innerFound;
    value_ = number;
    return number;
}

SearchTrace::~SearchTrace() { Finish(); }

void SearchTrace::Finish() {
    if (!active_) return;
    ThreadTrace& t = ThisThread();
    const bool keep = flags.load(std::memory_order_relaxed) & KeepFlag;
    if (found_) t.innerFound = true;
    // The innermost search that failed hands up what it looked at.
    if (keep && !found_ && !t.pendingPicture && (picture_ || snapshot_)) {
        SearchedPicture& p = t.pending;
        const Rect area = *area_;
        if (snapshot_) {
            p.snapshot = snapshot_;
            // An empty area is resolved to the whole Snapshot, for example {0, 0, width, height}.
            p.area = area.w == 0 || area.h == 0 ? Rect{0, 0, snapshot_->width, snapshot_->height} : area;
        } else {
            p.searched = std::move(*picture_);
            // The picture is the area itself, so the area starts at its corner and takes the
            // picture's real size.
            if (!wholeClient_) {  // the picture is the area as captured
                p.origin = {area.x, area.y};
                p.area = {area.x, area.y, p.searched.width, p.searched.height};
            } else {
                p.area = area.w == 0 || area.h == 0 ? Rect{0, 0, p.searched.width, p.searched.height} : area;
            }
        }
        // The templates are copied, so the kept miss does not refer to the caller's template
        // object.
        if (text_) p.text = std::make_shared<const TextTemplate>(*text_);
        if (pictureTemplate_) p.picture = std::make_shared<const PictureTemplate>(*pictureTemplate_);
        t.pendingPicture = true;
    }
    --t.depth;
    if (!outermost_) return;

    SearchRecord& r = t.record;
    r.found = found_;
    r.at = at_ ? *at_ : Point{};
    r.value = value_;
    r.micros = (NowNs() - startNs_) / 1000;
    if (flags.load(std::memory_order_relaxed) & TraceFlag) Push(r);
    // Each outermost end drops the previous last miss, so TakeLastMiss only ever sees the thread's
    // latest search. Its pixels become the spare when they have more capacity.
    t.hasLastMiss = false;
    if (t.lastMiss.searched.pixels.capacity() > t.spare.capacity()) t.spare = std::move(t.lastMiss.searched.pixels);
    t.lastMiss = SearchedPicture{};
    if (keep && !r.found && t.pendingPicture) {
        t.lastMiss = std::move(t.pending);
        t.lastMiss.record = r;
        t.hasLastMiss = true;
    }
    t.pending = SearchedPicture{};
    t.pendingPicture = false;
    // Every active outermost search reports its outcome, whether or not tracing or keeping is on.
    NoteSearchOutcome(r.found);
}
