// The capture test of the control panel's button "测试": times a capture of the game
// window, writes it as a 32-bit BMP file, and writes a binarised second capture.
//
// The files go into `folder` (the caller passes the settings file's folder) rather than the root
// of drive C or the current directory, which ordinary users often cannot write; when `folder` is
// empty or cannot be written, the temporary folder is used. The caller logs the two paths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct CaptureTestResult {
    std::string caption;         // "耗时：<ms>毫秒", the button's new caption
    std::string picturePath;     // "<folder>/位图<ticks>.bmp"; empty when nothing was written
    std::string binarisedPath;   // "<folder>/670.BMP"; empty when nothing was written
};

CaptureTestResult RunCaptureTest(const std::string& folder);

// The file form of the test: "BM", pixel data at 0x36, a 40-byte info header, positive height
// (rows bottom-up), 1 plane, 32 bits per pixel, no compression, 0xEC4 pixels per metre.
std::vector<uint8_t> EncodeBmp32(const PixelImage& picture);
