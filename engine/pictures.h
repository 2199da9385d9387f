// Bitmap and colour search: small pictures of the game searched with a per-channel
// colour tolerance, digits read from one whole-window Snapshot, and the named picture templates
// built once at start-up.
//
// Every search is silent: a failure is `false` (or -1 for a digit) with the point (0, 0).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/text_search.h"
#include "platform/platform.h"
#include "platform/types.h"

// One scored line of a picture template: the stretch from its first to its last non-transparent
// pixel. `line` and `first` count from 1 inside the template's box (rows when the template runs
// along rows, columns otherwise).
struct PictureSegment {
    int32_t line = 0;
    int32_t first = 0;
    int32_t length = 0;
    int32_t score = 0;
};

struct PictureTemplate {
    PixelImage picture;           // masked as every capture is
    uint32_t transparent = 0;     // masked 0x00RRGGBB; pixels of this colour match anything
    int32_t tolerance = 8;        // largest difference per channel
    Rect box;                     // bounding box of the non-transparent pixels inside `picture`
    Point centre;                 // {box.w / 2, box.h / 2}
    bool alongRows = true;        // segments are rows (width >= height) or columns
    std::vector<PictureSegment> segments;  // at most 14, best score first; segments[0].first is the anchor
    std::string error;            // why MakePictureTemplate failed; empty on success

    // Usable for FindPicture: at least 2 pixels and at least one segment.
    bool valid() const { return error.empty() && picture.width * picture.height >= 2 && !segments.empty(); }
    // The anchor's position inside the box, counted from 1.
    Point anchor() const;
};

// Decodes the bytes of a BMP file: 24 or 32 bits per pixel, uncompressed, rows bottom-up
// (positive height) or top-down (negative height), at most MaxBmpSide pixels a side. The result
// is masked with ColourMask. On bad bytes: false, `error` says why; nothing outside `bmp` is read.
inline constexpr int32_t MaxBmpSide = 4096;
bool DecodeBmp(std::span<const uint8_t> bmp, PixelImage& out, std::string& error);

// Builds a template from the bytes of a BMP file (24- or 32-bit, uncompressed, bottom-up or
// top-down). transparentColour is a colour reference 0x00BBGGRR (0: black); toleranceLevel < 1
// gives 8, 1..10 give 8 x level, above 10 gives 80. Bad bytes give a template whose `error` says
// why; nothing outside `bmp` is ever read.
PictureTemplate MakePictureTemplate(std::span<const uint8_t> bmp, uint32_t transparentColour = 0,
                                    int toleranceLevel = 0);
// The same from an already masked picture (used by tests and the benchmarks).
PictureTemplate MakePictureTemplate(const PixelImage& picture, uint32_t transparentColour = 0, int toleranceLevel = 0);

// Searches `area` of GameWindow (empty: the whole client area); `at` is the centre of the found
// picture in client coordinates.
bool FindPicture(const PictureTemplate& tmpl, Rect area, Point& at);
// The search alone on a picture; `area` is where the picture lies in client coordinates (only
// its x and y are used for the result).
bool FindPictureInImage(const PixelImage& image, const PictureTemplate& tmpl, Rect area, Point& at);

// The picture of the whole client area that digits and the quiz are read from. It is replaced as a
// whole by SnapshotGameWindow, so a reader keeps the picture it took even while another thread
// (the quiz beside the bot) takes a new one. Never null; empty when the last snapshot failed.
std::shared_ptr<const PixelImage> SnapshotPicture();
void SetSnapshot(PixelImage picture);
bool SnapshotGameWindow();

// The ten digit templates "0".."9" ("宋体", -12, normal weight), built by PrepareTemplates.
extern std::array<TextTemplate, 10> DigitTemplates;

// The leftmost digit found in `area` of Snapshot (on equal x the smaller digit), or -1.
int RecognizeDigit(Rect area, Point& at, int maxHits);
// Reads up to maxDigits (0: 3) digits left to right from a fresh Snapshot; 0 when none.
int ReadNumber(Rect area, int maxDigits = 0);

// --- The named picture templates, built by PrepareTemplates from resources/*.bmp
// (file name = template name + ".bmp").
extern PictureTemplate FlyingBootsTemplate;                 // 3 x 5
extern PictureTemplate LinkUnderlineTemplate;               // 21 x 1, 0xFFE100
extern std::array<PictureTemplate, 3> ButtonCornerTemplates;  // 9 x 12, 9 x 10, 3 x 9
extern PictureTemplate PetParadiseIconTemplate;             // 3 x 6
extern PictureTemplate DungeonEntryTemplate;                // 17 x 4
extern PictureTemplate PetOutTemplate;                      // 6 x 4
extern PictureTemplate SkillUpgradeTemplate;                // 7 x 5
extern PictureTemplate SkillUpgradeTemplate2;               // 7 x 5, the second picture
extern PictureTemplate TopBarMarker;                        // 8 x 6
extern PictureTemplate EntryDialogMarker;                   // 8 x 9
extern PictureTemplate ChestRewardButton;                   // 6 x 3
extern PictureTemplate TowerSkillIcon;                      // 4 x 5
extern PictureTemplate RuinsChestIcon;                      // 5 x 9
extern PictureTemplate PetDungeonIcon;                      // 5 x 5
extern PictureTemplate BagItemButton;                       // 14 x 6
extern PictureTemplate NoticeMarker;                        // 3 x 6
extern PictureTemplate BossMarkerA;                         // 6 x 7
extern PictureTemplate BossMarkerB;                         // 5 x 5
extern PictureTemplate BossAlertRed;                        // 2 x 3
extern PictureTemplate BossAlertWhite;                      // 5 x 5
extern PictureTemplate FillIcon;                            // 8 x 10, the picture of OneClickFill

// The template-preparation worker's body (a step of the control window's creation): builds every
// picture template and the digit templates, then lets WaitForTemplates return. Runs its work
// once; later calls only wait.
void PrepareTemplates();
// Starts PrepareTemplates on a thread of its own; not joinable when the thread cannot be created.
platform::Thread StartTemplatePreparation();
// Blocks (on a platform::Event, so the virtual clock keeps running) until PrepareTemplates is done.
void WaitForTemplates();
bool TemplatesReady();
// One line per template that could not be built (empty when all were); read after WaitForTemplates.
std::vector<std::string> TemplateErrors();
// Resource file names and the templates they fill, in the order PrepareTemplates builds them.
struct NamedTemplate {
    const char* file;
    PictureTemplate* target;
};
std::vector<NamedTemplate> NamedTemplates();
