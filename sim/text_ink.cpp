#include "sim/text_ink.h"

#include <map>
#include <mutex>
#include <tuple>

#include "platform/platform.h"

namespace sim {
namespace {

constexpr uint32_t RasteriserRed = 0xF80000;  // red as it reads back after masking
constexpr size_t MaxKeptTexts = 4096;

std::shared_ptr<const TextInk> Draw(const std::string& text, const TextStyle& style) {
    auto result = std::make_shared<TextInk>();
    platform::FontSpec font;
    font.face = GameFace;
    font.height = style.height;
    font.bold = style.bold;
    font.underline = style.underline;
    platform::Surface* surface = platform::DrawTextPicture(font, text);
    if (!surface) return result;
    platform::BitmapBits bits;
    PixelImage picture;
    const bool read = platform::ReadSurfaceBits(surface, bits) && platform::ConvertBitmapBits(bits, picture);
    platform::ReleaseSurface(surface);
    if (!read) return result;
    result->width = picture.width;
    result->height = picture.height;
    result->ink.assign(size_t(picture.width) * size_t(picture.height), 0);
    int left = picture.width, top = picture.height, right = -1, bottom = -1;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.at(x, y) == RasteriserRed) {
                result->ink[size_t(y) * size_t(picture.width) + size_t(x)] = 1;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right >= 0) result->box = {left, top, right - left + 1, bottom - top + 1};
    return result;
}

}  // namespace

std::shared_ptr<const TextInk> TextInkFor(const std::string& text, const TextStyle& style) {
    using Key = std::tuple<std::string, int, bool, bool>;
    static std::mutex lock;
    static auto* drawn = new std::map<Key, std::shared_ptr<const TextInk>>;
    const Key key{text, style.height, style.bold, style.underline};
    {
        std::lock_guard<std::mutex> hold(lock);
        auto found = drawn->find(key);
        if (found != drawn->end()) return found->second;
    }
    auto ink = Draw(text, style);  // outside the lock: the rasteriser has its own
    std::lock_guard<std::mutex> hold(lock);
    // Changing texts (positions, amounts, chat) would grow the store for ever in a long run.
    if (drawn->size() >= MaxKeptTexts) drawn->clear();
    return drawn->emplace(key, std::move(ink)).first->second;
}

}  // namespace sim
