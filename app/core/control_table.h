// Every control of the control window: name, kind, caption, default, tab and place. The Windows
// control window and the headless panel are both built from this one table.
#pragma once

#include <array>
#include <span>

#include "platform/types.h"
#include "run/controls.h"

constexpr const char* ControlWindowTitle = "[Velmora]QuilletV2.2 bate版";
constexpr int ControlWindowWidth = 555;
constexpr int ControlWindowHeight = 389;
constexpr const char* TabControlName = "高级选项架1";
constexpr Rect TabControlPlace = {0, 25, 550, 287};
constexpr std::array<const char*, 7> TabCaptions = {"主线,日常", "副本挑战", "日常活动", "喊话",
                                                    "挂机状态显示", "技术支持", "定时与通知"};

// Where a control sits: on one of the tabs, or in a strip outside them.
constexpr int TopStrip = -1;
constexpr int BottomStrip = -2;
constexpr int NoTab = -3;  // not on screen (the timer)

struct ControlSpec {
    const char* name;
    ControlKind kind;
    const char* caption;  // an edit box's default content
    int tab;              // 0..6, TopStrip, BottomStrip or NoTab
    Rect place;           // client pixels; on a tab, relative to the tab's page
    bool ticked = false;  // default of check boxes and radio buttons
    const char* radioGroup = "";
};

std::span<const ControlSpec> ControlTable();
// The entry of that name, or null.
const ControlSpec* FindControlSpec(const char* name);

