// Saving the pictures of acted-on misses: the bot thread queues the miss it took from the trace and
// goes on; the writer thread draws it, writes the PNG and keeps the folder within its bounds.
#include "engine/recognition_pictures.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "engine/game_globals.h"
#include "platform/platform.h"
#include "platform/thread_set.h"

namespace {

// A queued miss carries everything the writer needs, fixed under the lock when it is queued: the
// folder and full path, the file name already returned for the log, the window to capture (0:
// none), and the miss moved out of the thread's trace.
struct Job {
    std::string folder;
    std::string path;
    std::string name;
    platform::WindowHandle window = 0;
    SearchedPicture miss;
};

// State shared by the bot threads and the one writer thread, guarded by `lock`. `work` wakes the
// writer when a job is queued. `idle` is set while the queue is empty and the writer waits or has
// ended, and it is reset by each queuing. `started` says a writer thread exists.
struct Writer {
    std::mutex lock;
    std::string folder;
    std::deque<Job> queue;
    bool busy = false;
    bool started = false;
    std::deque<SavedMissPicture> saved;
    platform::Event work;
    platform::Event idle;
    platform::ThreadSet writers;  // the writer thread, so that closing the program can end it
    // Idle from the start, so a wait before any miss returns at once.
    Writer() { idle.Set(); }
};

std::atomic<bool> picturesOn{false};
std::atomic<unsigned> pictureCount{0};

Writer& TheWriter() {
    static auto* writer = new Writer;  // never destroyed: the writer thread outlives main
    return *writer;
}

std::string NextName() {
    const platform::LocalTime t = platform::LocalNow();
    char name[64];
    // The counter modulo 1000 tells apart pictures of the same second; for example, the 1002nd
    // picture gets the suffix 001.
    std::snprintf(name, sizeof name, "miss-%04d%02d%02d-%02d%02d%02d-%03u.png", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, pictureCount.fetch_add(1) % 1000);
    return name;
}

bool IsMissPicture(const std::string& name) {
    // Only files named like NextName's (more than 9 characters, "miss-" first, ".png" last) are
    // counted or deleted, so other files in the folder stay.
    return name.size() > 9 && name.rfind("miss-", 0) == 0 && name.compare(name.size() - 4, 4, ".png") == 0;
}

// Oldest first: the names start with the date and time.
void KeepFolderWithinBounds(const std::string& folder) {
    std::vector<platform::FolderFile> files = platform::FilesInFolder(folder);
    std::erase_if(files, [](const platform::FolderFile& f) { return !IsMissPicture(f.name); });
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    int64_t bytes = 0;
    for (const platform::FolderFile& f : files) bytes += f.size;
    size_t count = files.size();
    for (const platform::FolderFile& f : files) {
        // Deletes oldest first until both the count and the byte total fit; for example, 101
        // pictures within the byte bound lose only the oldest. A file that cannot be deleted is
        // passed over but still counted, so a newer one goes in its place.
        if (count <= size_t(MaxRecognitionPictures) && bytes <= MaxRecognitionPictureBytes) break;
        if (platform::DeleteFile(platform::PathInFolder(folder, f.name))) {
            --count;
            bytes -= f.size;
        }
    }
}

// Runs on the writer thread without the lock, so bots can queue while a PNG is encoded. A failed
// write leaves the folder untrimmed and adds nothing to `saved`, which keeps at most
// MaxRecognitionPictures entries.
void Write(Job& job) {
    PixelImage window;
    Rect whole{};
    if (job.window) CaptureImage(job.window, whole, window);
    const PixelImage picture = ComposeMissPicture(job.miss, window);
    platform::CreateFolder(job.folder);
    if (!platform::WritePngFile(job.path, picture)) return;
    KeepFolderWithinBounds(job.folder);
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> hold(w.lock);
    w.saved.push_back({job.path, job.name, job.miss.record.ms, DescribeSearch(job.miss.record)});
    while (w.saved.size() > size_t(MaxRecognitionPictures)) w.saved.pop_front();
}

// Takes one job at a time under the lock and writes it outside the lock. `busy` stays true from
// taking a job until the queue is found empty again.
void WriterLoop() {
    Writer& w = TheWriter();
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(w.lock);
            if (w.queue.empty()) {
                w.busy = false;
                // The program is closing: what was queued is written, the writer ends.
                if (w.writers.ending.IsSet()) {
                    w.started = false;
                    w.idle.Set();
                    return;
                }
                // `work` is reset while the lock is still held; MissPicture sets it under the same
                // lock, so a job queued after this check still wakes the writer.
                w.work.Reset();
                w.idle.Set();
                hold.unlock();
                w.work.Wait();
                continue;
            }
            job = std::move(w.queue.front());
            w.queue.pop_front();
            w.busy = true;
        }
        Write(job);
    }
}

}  // namespace

void SetRecognitionPictures(bool on) {
    picturesOn = on;
    SetKeepMissPictures(on);
}

bool RecognitionPicturesOn() { return picturesOn.load(); }

void SetRecognitionPictureFolder(const std::string& folder) {
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> hold(w.lock);
    w.folder = folder;
}

std::string RecognitionPictureFolder() {
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> hold(w.lock);
    return w.folder;
}

// The miss is taken before the checks, so a miss dropped here (no folder, 8 jobs already waiting,
// closing) is gone for later calls too.
std::string MissPicture() {
    if (!picturesOn.load()) return {};
    SearchedPicture miss;
    if (!TakeLastMiss(miss)) return {};
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> hold(w.lock);
    if (w.folder.empty() || int(w.queue.size()) >= MaxQueuedRecognitionPictures) return {};
    if (w.writers.ending.IsSet()) return {};  // closing: no picture starts a writer again
    // The writer starts with the first queued miss; when its thread cannot be created, this miss
    // is dropped and the next one tries again.
    if (!w.started) {
        platform::Thread thread = platform::AddToThreadSet(w.writers, platform::StartThread(WriterLoop));
        if (!thread.joinable()) return {};
        w.started = true;
    }
    Job job;
    job.name = NextName();
    job.folder = w.folder;
    job.path = platform::PathInFolder(w.folder, job.name);
    job.window = GameWindow.load();
    job.miss = std::move(miss);
    w.queue.push_back(std::move(job));
    // `idle` is reset before `work` is set and under the lock, so a waiter cannot pass on an
    // `idle` that predates this job.
    w.idle.Reset();
    w.work.Set();
    // Read from the queue's back because `job` has been moved into it.
    return " [识别截图 " + w.queue.back().name + "]";
}

void LogMissPicture(const std::string& text) {
    const std::string picture = MissPicture();
    if (!picture.empty()) AppendLog(text + picture);
}

void WaitForRecognitionPictures() {
    Writer& w = TheWriter();
    {
        std::lock_guard<std::mutex> hold(w.lock);
        // Without a writer thread nothing is pending, and `idle` is not waited on.
        if (!w.started) return;
    }
    w.idle.Wait();
}

bool EndRecognitionPictureWriter(int waitMs) {
    Writer& w = TheWriter();
    {
        // Under the lock: an idle writer either sees the end before it waits or is woken after.
        std::lock_guard<std::mutex> hold(w.lock);
        w.writers.ending.Set();
        w.work.Set();
    }
    return platform::EndThreadSet(w.writers, waitMs);
}

std::vector<SavedMissPicture> SavedMissPictures() {
    Writer& w = TheWriter();
    std::lock_guard<std::mutex> hold(w.lock);
    return {w.saved.begin(), w.saved.end()};
}
