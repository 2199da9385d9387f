// The recognition trace: what each text, picture and digit search looked for (the text and its
// style, or the picture template's name), in which area, what it found and when, kept in a
// bounded ring in memory. Off by default.
//
// Each public search opens a SearchTrace. The outermost one of a thread makes the record; those of
// the searches it calls in turn (FindText calling SearchTemplate) hand it the picture they searched.
// While recognition pictures are on (recognition_pictures.h), each thread keeps the picture and
// template of its last failed search, so that a routine acting on the miss can have it saved.
// With both off, a search pays one atomic load.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

struct TextTemplate;
struct PictureTemplate;

enum class SearchKind : uint8_t {
    Text,            // FindText
    BoldText,        // FindBoldText
    BoldTextSized,   // FindBoldTextSized
    Template,        // SearchTemplate of a template built earlier
    BrightText,      // FindTextOnBrightPixels
    BrightTemplate,  // FindTemplateOnBrightPixels
    Picture,         // FindPicture
    Digit,           // RecognizeDigit
    Number,          // ReadNumber
    SnapshotText,    // FindTextInSnapshot (the quiz's one capture)
};
const char* SearchKindName(SearchKind kind);

struct SearchRecord {
    int64_t ms = 0;          // platform clock when the search began
    int64_t micros = 0;      // how long it took, wall clock
    uint64_t thread = 0;
    SearchKind kind = SearchKind::Text;
    std::string what;        // the text, or the picture template's name; empty for a built template
    int height = 0;          // text: the character height (negative); 0 otherwise
    bool bold = false;
    bool underlined = false;
    int order = 1;           // 1 top down, 2 bottom up
    Rect area;               // as asked (empty: the whole client area)
    bool found = false;
    Point at;                // the found centre; (0, 0) when not found
    int value = -1;          // the digit or number read
};

// "FindText “任务” 12px 粗体 下划线 {2,300,998,300} → 没找到" and the like.
std::string DescribeSearch(const SearchRecord& record);

constexpr size_t RecognitionTraceCapacity = 4096;
void SetRecognitionTrace(bool on);
bool RecognitionTraceOn();
// The records in the ring, oldest first.
std::vector<SearchRecord> RecognitionTrace();
void ClearRecognitionTrace();

// What a thread's last search saw, for the recognition picture of a miss: the picture it searched
// (`searched`, lying at `origin` in client coordinates, or the Snapshot it read), the area it was
// limited to (client coordinates, empty areas resolved) and the template.
struct SearchedPicture {
    SearchRecord record;
    PixelImage searched;
    Point origin;
    std::shared_ptr<const PixelImage> snapshot;  // digits: the Snapshot instead of `searched`
    Rect area;
    std::shared_ptr<const TextTemplate> text;
    std::shared_ptr<const PictureTemplate> picture;
};
// Takes the calling thread's last search if it failed and kept its picture (only while recognition
// pictures are on); empty (record.found true, no picture) otherwise. The kept picture is given up.
bool TakeLastMiss(SearchedPicture& out);
// Set by recognition_pictures.cpp; read by every search.
void SetKeepMissPictures(bool on);

// One search at a public entry point; see the top of this file.
class SearchTrace {
public:
    struct Style {
        int height = 0;
        bool bold = false;
        bool underlined = false;
        int order = 1;
    };
    // A text searched by what it says.
    SearchTrace(SearchKind kind, const std::string& text, Style style, const Rect& area, const Point& at);
    // A template built earlier, searched in `picture`. wholeClient: the picture is the whole client
    // area (the area only limits the search); otherwise it is the area itself, as captured. The
    // picture of a miss may be taken (moved from) when the scope ends.
    SearchTrace(SearchKind kind, const TextTemplate& tmpl, int order, const Rect& area, const Point& at,
                PixelImage& picture, bool wholeClient);
    // A picture template searched in `picture`, the area as captured.
    SearchTrace(const PictureTemplate& tmpl, const Rect& area, const Point& at, PixelImage& picture);
    // Digits read from the Snapshot.
    SearchTrace(SearchKind kind, const Rect& area, const Point* at);
    // A text searched in the Snapshot by a template built for it.
    SearchTrace(const std::string& text, const TextTemplate& tmpl, Style style, const Rect& area, const Point& at);
    ~SearchTrace();
    SearchTrace(const SearchTrace&) = delete;
    SearchTrace& operator=(const SearchTrace&) = delete;

    // The search's answer, passed through. A search that returns without it has failed.
    bool Result(bool found) {
        found_ = found;
        return found;
    }
    int Digit(int digit);    // -1: none
    int Number(int number);  // found when at least one digit was read

private:
    void Begin(SearchKind kind, const Rect& area);
    void LendSpare(PixelImage& picture);
    void Finish();

    bool active_ = false;
    bool outermost_ = false;
    bool found_ = false;
    int value_ = -1;
    bool wholeClient_ = false;
    const Rect* area_ = nullptr;
    const Point* at_ = nullptr;
    PixelImage* picture_ = nullptr;
    const TextTemplate* text_ = nullptr;
    const PictureTemplate* pictureTemplate_ = nullptr;
    std::shared_ptr<const PixelImage> snapshot_;
    int64_t startNs_ = 0;
};
