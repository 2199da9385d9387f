// PNG pictures through the Windows Imaging Component, the system's own encoder and decoder.
#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include <cstring>

#include "platform/platform.h"

namespace platform {

namespace {

// COM for the calling thread, for as long as the call lasts. A thread that already has COM in
// another mode keeps it (the factory works in either).
struct ComForThisCall {
    // Only a successful CoInitializeEx, S_FALSE included when the thread already has this mode,
    // needs a matching CoUninitialize. A thread in the other mode gets a failure here and is left
    // alone.
    bool initialised = false;
    ComForThisCall() { initialised = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)); }
    ~ComForThisCall() {
        if (initialised) CoUninitialize();
    }
};

// Holds one COM reference and releases it when it goes out of scope; out() gives a creating call
// the slot to fill.
template <class T>
struct ComPointer {
    T* p = nullptr;
    ~ComPointer() {
        if (p) p->Release();
    }
    T** out() { return &p; }
    T* operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

bool MakeFactory(ComPointer<IWICImagingFactory>& factory) {
    // The first factory's class: the one every Windows with WIC has.
    return SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory1, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.out())));
}

}  // namespace

// Writes the picture as a 24-bit PNG into a stream over memory, then copies the stream's bytes
// into png. png is cleared first, and every failure returns before it is filled, so it is empty
// whenever false is returned.
bool EncodePng(const PixelImage& picture, std::vector<uint8_t>& png) {
    png.clear();
    if (picture.empty() || picture.width > MaxPngSide || picture.height > MaxPngSide) return false;
    ComForThisCall com;
    ComPointer<IWICImagingFactory> factory;
    if (!MakeFactory(factory)) return false;
    ComPointer<IStream> stream;
    // TRUE lets the stream free its memory on release, so the bytes must be copied out before this
    // call returns.
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()))) return false;
    ComPointer<IWICBitmapEncoder> encoder;
    if (FAILED(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out())) ||
        FAILED(encoder->Initialize(stream.p, WICBitmapEncoderNoCache)))
        return false;
    ComPointer<IWICBitmapFrameEncode> frame;
    ComPointer<IPropertyBag2> options;
    if (FAILED(encoder->CreateNewFrame(frame.out(), options.out())) || FAILED(frame->Initialize(options.p)) ||
        FAILED(frame->SetSize(UINT(picture.width), UINT(picture.height))))
        return false;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    // SetPixelFormat may change the format to the nearest one the encoder takes; any other format
    // would not match the rows built below.
    if (FAILED(frame->SetPixelFormat(&format)) || !IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) return false;

    // Rows are padded to a multiple of 4 bytes. Example: width 5 is 15 bytes, rounded to 16.
    const UINT stride = UINT((picture.width * 3 + 3) & ~3);
    std::vector<uint8_t> rows(size_t(stride) * size_t(picture.height));
    for (int32_t y = 0; y < picture.height; ++y) {
        uint8_t* out = rows.data() + size_t(y) * stride;
        // The low byte becomes blue, the next green and the third red, the order 24bppBGR expects;
        // the top byte is dropped.
        for (const uint32_t* p = picture.row(y), *end = p + picture.width; p < end; ++p) {
            *out++ = uint8_t(*p);
            *out++ = uint8_t(*p >> 8);
            *out++ = uint8_t(*p >> 16);
        }
    }
    // The frame is committed before the encoder, as the encoder's commit finishes the file.
    if (FAILED(frame->WritePixels(UINT(picture.height), stride, UINT(rows.size()), rows.data())) ||
        FAILED(frame->Commit()) || FAILED(encoder->Commit()))
        return false;

    STATSTG about{};
    HGLOBAL memory = nullptr;
    if (FAILED(stream->Stat(&about, STATFLAG_NONAME)) || FAILED(GetHGlobalFromStream(stream.p, &memory))) return false;
    // The size comes from Stat because the memory block can be larger than the bytes written; the
    // check below makes sure the size fits inside the block.
    const size_t size = size_t(about.cbSize.QuadPart);
    const void* bytes = GlobalLock(memory);
    if (!bytes || size == 0 || size > GlobalSize(memory)) {
        if (bytes) GlobalUnlock(memory);
        return false;
    }
    png.assign(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + size);
    GlobalUnlock(memory);
    return true;
}

// picture is reset first and assigned only at the end, so a failed decode leaves it empty.
bool DecodePng(std::span<const uint8_t> png, PixelImage& picture) {
    picture = PixelImage{};
    // The upper bound keeps the DWORD size passed to the stream exact.
    if (png.size() < 8 || png.size() > 0x7FFFFFFF) return false;
    static const uint8_t Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (std::memcmp(png.data(), Signature, 8) != 0) return false;  // WIC would take any format it knows
    ComForThisCall com;
    ComPointer<IWICImagingFactory> factory;
    if (!MakeFactory(factory)) return false;
    ComPointer<IWICStream> stream;
    if (FAILED(factory->CreateStream(stream.out())) ||
        FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()), DWORD(png.size()))))
        return false;
    ComPointer<IWICBitmapDecoder> decoder;
    if (FAILED(factory->CreateDecoderFromStream(stream.p, nullptr, WICDecodeMetadataCacheOnDemand, decoder.out())))
        return false;
    ComPointer<IWICBitmapFrameDecode> frame;
    // Only the first frame is used.
    if (FAILED(decoder->GetFrame(0, frame.out()))) return false;
    UINT width = 0, height = 0;
    // Sides are checked before width x height pixels are allocated.
    if (FAILED(frame->GetSize(&width, &height)) || width == 0 || height == 0 || width > UINT(MaxPngSide) ||
        height > UINT(MaxPngSide))
        return false;
    ComPointer<IWICFormatConverter> converter;
    // Any source format is turned into 32bppBGR, one uint32 per pixel with blue in the low byte,
    // the layout EncodePng reads.
    if (FAILED(factory->CreateFormatConverter(converter.out())) ||
        FAILED(converter->Initialize(frame.p, GUID_WICPixelFormat32bppBGR, WICBitmapDitherTypeNone, nullptr, 0.0,
                                     WICBitmapPaletteTypeCustom)))
        return false;
    PixelImage decoded;
    decoded.resize(int32_t(width), int32_t(height));
    if (FAILED(converter->CopyPixels(nullptr, width * 4, UINT(decoded.pixels.size() * 4),
                                     reinterpret_cast<BYTE*>(decoded.pixels.data()))))
        return false;
    // The fourth byte of 32bppBGR has no set value; clearing it lets decoded pixels compare equal
    // to pixels that are only colour.
    for (uint32_t& p : decoded.pixels) p &= 0xFFFFFF;
    picture = std::move(decoded);
    return true;
}

}  // namespace platform
