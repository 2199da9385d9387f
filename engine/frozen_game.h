// The frozen-game warning. While the bot clicks, the game window's picture is fingerprinted every
// half minute or so; when it has not changed for FrozenGameMinutes although the clicks went on
// (the game hung or lost its connection), one log line says so. The watch adds no clicks and no
// waits: a hung window is clicked no faster than the routines click it anyway.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/types.h"

constexpr int64_t FrozenGameCheckMs = 30'000;
constexpr int FrozenGameMinutes = 5;
// The clicking must go on: so many of the checks since the picture last changed (each made at a
// click, at most one a FrozenGameCheckMs) before the warning is given.
constexpr int FrozenGameMinChecks = 5;
constexpr const char* FrozenGameLine = "游戏画面已5分钟没有变化(点击无反应), 游戏可能卡住或掉线";

// At each click posted to the game window (the mouse methods call it).
void WatchForFrozenGame(platform::WindowHandle window);
// A run starts afresh: nothing seen yet.
void ResetFrozenGameWatch();

// A cheap fingerprint of the whole picture (size included).
uint64_t PictureFingerprint(const PixelImage& picture);
