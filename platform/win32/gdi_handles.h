// Owners for the GDI objects the backend creates, so that every object is given back on every
// path, early returns included.
#pragma once

#include <windows.h>

#include <cstdint>

namespace platform::win32 {

inline HWND ToHwnd(std::uintptr_t window) { return reinterpret_cast<HWND>(window); }
inline std::uintptr_t FromHwnd(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

// The screen's device context, for making compatible contexts and bitmaps.
class ScreenContext {
public:
    ScreenContext() : dc_(GetDC(nullptr)) {}
    ~ScreenContext() {
        if (dc_) ReleaseDC(nullptr, dc_);
    }
    ScreenContext(const ScreenContext&) = delete;
    ScreenContext& operator=(const ScreenContext&) = delete;
    HDC get() const { return dc_; }

private:
    HDC dc_;
};

// A memory device context, deleted unless released to a new owner.
class OwnedMemoryContext {
public:
    explicit OwnedMemoryContext(HDC dc) : dc_(dc) {}
    ~OwnedMemoryContext() {
        if (dc_) DeleteDC(dc_);
    }
    OwnedMemoryContext(const OwnedMemoryContext&) = delete;
    OwnedMemoryContext& operator=(const OwnedMemoryContext&) = delete;
    HDC get() const { return dc_; }
    HDC release() {
        HDC dc = dc_;
        dc_ = nullptr;
        return dc;
    }

private:
    HDC dc_;
};

// A pen, brush, font or bitmap, deleted unless released to a new owner. It must not be selected
// into a context when this owner ends.
template <typename Handle>
class OwnedGdiObject {
public:
    explicit OwnedGdiObject(Handle handle) : handle_(handle) {}
    ~OwnedGdiObject() {
        if (handle_) DeleteObject(handle_);
    }
    OwnedGdiObject(const OwnedGdiObject&) = delete;
    OwnedGdiObject& operator=(const OwnedGdiObject&) = delete;
    Handle get() const { return handle_; }
    Handle release() {
        Handle handle = handle_;
        handle_ = nullptr;
        return handle;
    }

private:
    Handle handle_;
};

// Selects an object into a context for the lifetime of this value, then puts the previous one
// back.
class Selection {
public:
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selection() {
        if (ok()) SelectObject(dc_, previous_);
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    bool ok() const { return previous_ != nullptr && previous_ != HGDI_ERROR; }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace platform::win32
