// Recognition pictures: while on (the status tab's "保存识别截图", the demo's option), each failed
// search that a routine acts on (a miss that ends a step or a routine, a retry limit reached) is
// saved as a PNG: the game window with the searched picture in it, the area drawn where the search
// looked, the nearest candidate if any came close, and the searched template beside it. They go
// into a folder next to the log file, bounded in count and size (oldest removed first), written by
// a thread of their own so that the bot never waits for the encoder or the disk.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/recognition_trace.h"
#include "platform/types.h"

constexpr const char* RecognitionPictureFolderName = "识别截图";
constexpr int MaxRecognitionPictures = 100;
constexpr int64_t MaxRecognitionPictureBytes = 20 * 1024 * 1024;
// Misses waiting for the writer; more are not saved.
constexpr int MaxQueuedRecognitionPictures = 8;

void SetRecognitionPictures(bool on);
bool RecognitionPicturesOn();
// The folder the pictures go to (made when the first one is written); empty: none are saved.
void SetRecognitionPictureFolder(const std::string& folder);
std::string RecognitionPictureFolder();

// A routine acts on the miss of its last search. While pictures are on and this thread's last
// search failed, its picture is queued for saving and the returned text names it, for the end of
// the step's log line: " [识别截图 miss-20250101-093005-001.png]". Otherwise it returns "".
std::string MissPicture();
// For a miss that ends a step without a log line of its own: logs the text with the picture's
// name, and nothing when no picture is saved.
void LogMissPicture(const std::string& text);

// Blocks (on platform events) until every picture asked for so far has been written or dropped.
void WaitForRecognitionPictures();

// Closing the program: the writer writes what is queued and ends; no new picture is queued
// meanwhile. Waits up to waitMs, handling the calling thread's messages; false when the writer is
// still running then (what it has left is lost with the program).
bool EndRecognitionPictureWriter(int waitMs);

// The pictures written since the program started (the last MaxRecognitionPictures), oldest first.
struct SavedMissPicture {
    std::string path;
    std::string name;
    int64_t ms = 0;           // platform clock at the miss
    std::string description;  // DescribeSearch of the miss
};
std::vector<SavedMissPicture> SavedMissPictures();

// The picture of a miss as it is saved. `window`: a picture of the whole client area taken after
// the miss, for the surroundings of the searched area (may be empty).
PixelImage ComposeMissPicture(const SearchedPicture& miss, const PixelImage& window);

// The candidate that came nearest to a failed search: where it lies (client coordinates, the
// template's box) and the share of its template points that matched.
struct NearResult {
    bool any = false;
    Rect box;
    int percent = 0;
};
NearResult NearestCandidate(const SearchedPicture& miss);
