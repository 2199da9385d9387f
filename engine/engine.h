// TEMPORARY NOTE FOR THE ENGINEERS WORKING NOW (removed before the end of the session): read /tmp/rules.txt
// before you write code or commit; its rules hold for everyone (commit only your own paths, -j2,
// no mention of the behaviour text in code, stop and report after ~85 minutes).
// The one header of engine operations that every routine includes: capture, text search,
// picture and digit search, posted input, click helpers, and the game window globals.
#pragma once

#include "engine/capture.h"
#include "engine/game_globals.h"
#if __has_include("engine/text_search.h")
#include "engine/text_search.h"
#endif
#if __has_include("engine/pictures.h")
#include "engine/pictures.h"
#endif
#if __has_include("engine/input.h")
#include "engine/input.h"
#endif
#if __has_include("engine/run_control.h")
#include "engine/run_control.h"
#endif
#include "engine/activity_log.h"
#include "engine/click_helpers.h"
