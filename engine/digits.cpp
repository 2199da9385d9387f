// Digits: one Snapshot of the whole client area, read digit by digit with the text
// templates of "0" to "9".
#include <algorithm>
#include <climits>
#include <limits>
#include <memory>

#include "engine/capture.h"
#include "engine/game_globals.h"
#include "engine/pictures.h"
#include "engine/recognition_trace.h"
#include "engine/shared.h"

namespace {

Shared<std::shared_ptr<const PixelImage>>& TheSnapshot() {
    static auto* snapshot = new Shared<std::shared_ptr<const PixelImage>>(std::make_shared<const PixelImage>());
    return *snapshot;
}

}  // namespace

std::shared_ptr<const PixelImage> SnapshotPicture() { return TheSnapshot().get(); }

void SetSnapshot(PixelImage picture) { TheSnapshot().set(std::make_shared<const PixelImage>(std::move(picture))); }

bool SnapshotGameWindow() {
    Rect whole{};
    Capture capture = CaptureArea(GameWindow.load(), whole, true, true);
    PixelImage picture;
    bool read = false;
    if (capture) {
        for (int attempt = 0; attempt < 3 && !read; ++attempt) {  // up to 3 reads in all
            if (attempt > 0) platform::SleepMs(100);
            read = ReadPixels(capture, picture);
        }
    }
    ReleaseCapture(capture);
    if (!read) picture = {};  // a failed snapshot shows no digits rather than old ones
    SetSnapshot(std::move(picture));
    return read;
}

int RecognizeDigit(Rect area, Point& at, int maxHits) {
    SearchTrace trace(SearchKind::Digit, area, &at);
    at = {};
    const std::shared_ptr<const PixelImage> snapshot = SnapshotPicture();
    const PixelImage& picture = *snapshot;
    struct Hit {
        int digit;
        Point centre;
    };
    Hit hits[10];
    int count = 0;
    for (int digit = 0; digit <= 9; ++digit) {
        Point found;
        if (!FindTemplateInPicture(picture, DigitTemplates[size_t(digit)], -1, area, TopDown, found)) continue;
        if (count < maxHits) hits[count++] = {digit, found};
    }
    if (count == 0) return trace.Digit(-1);
    int best = 0;
    for (int i = 1; i < count; ++i)
        if (hits[i].centre.x < hits[best].centre.x) best = i;  // on equal x the earlier, smaller digit
    at = hits[best].centre;
    return trace.Digit(hits[best].digit);
}

int ReadNumber(Rect area, int maxDigits) {
    SearchTrace trace(SearchKind::Number, area, nullptr);
    if (maxDigits == 0) maxDigits = 3;
    SnapshotGameWindow();
    if (area.w == 0 || area.h == 0) {
        const std::shared_ptr<const PixelImage> snapshot = SnapshotPicture();
        area = {0, 0, snapshot->width, snapshot->height};
    }
    int result = 0;
    for (int i = 0; i < maxDigits; ++i) {
        if (area.w <= 0 || area.h <= 0) break;
        Point at;
        const int digit = RecognizeDigit(area, at, maxDigits);
        if (digit < 0) break;
        if (result > (std::numeric_limits<int>::max() - digit) / 10) break;
        result = result * 10 + digit;
        // The right edge stays; in 64 bits, as an area may reach the end of the 32-bit range.
        const int64_t right = int64_t(area.x) + area.w;
        area.x = at.x + 2;
        area.w = int32_t(std::clamp<int64_t>(right - area.x, 0, INT32_MAX));
    }
    return trace.Number(result);
}
