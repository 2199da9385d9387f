// Picture files: any bytes given to the BMP decoder and the picture-template builder. Decoded
// pictures are masked and within the size limit, refusals say why, and a template that could be
// built is found in its own picture.
#include "engine/pictures.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::span<const uint8_t> bmp(bytes, size);
    PixelImage picture;
    std::string error;
    if (DecodeBmp(bmp, picture, error)) {
        FUZZ_CHECK(error.empty());
        FUZZ_CHECK(picture.width >= 1 && picture.width <= MaxBmpSide && picture.height >= 1 && picture.height <= MaxBmpSide);
        FUZZ_CHECK(picture.pixels.size() == size_t(picture.width) * size_t(picture.height));
        for (uint32_t p : picture.pixels) FUZZ_CHECK((p & ~ColourMask) == 0);
    } else {
        FUZZ_CHECK(error.rfind("BMP: ", 0) == 0);
        FUZZ_CHECK(picture.pixels.empty());
    }

    // The transparent colour and tolerance level come from the file's last bytes.
    const uint32_t transparent = size >= 4 ? uint32_t(bytes[size - 1]) << 16 | uint32_t(bytes[size - 2]) << 8 | bytes[size - 3] : 0;
    const int level = size >= 4 ? int(int8_t(bytes[size - 4])) : 0;
    const PictureTemplate tmpl = MakePictureTemplate(bmp, transparent, level);
    if (!tmpl.error.empty()) return 0;
    FUZZ_CHECK(tmpl.picture.pixels == picture.pixels);
    FUZZ_CHECK(tmpl.tolerance >= 8 && tmpl.tolerance <= 80);
    if (!tmpl.valid()) return 0;
    FUZZ_CHECK(tmpl.segments.size() <= 14);
    Point at;
    FUZZ_CHECK(FindPictureInImage(tmpl.picture, tmpl, {}, at));
    // One pixel left of and above the centre: -1 for a picture one pixel wide or high.
    FUZZ_CHECK(at.x >= -1 && at.x < tmpl.picture.width && at.y >= -1 && at.y < tmpl.picture.height);
    return 0;
}
