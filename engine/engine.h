// The one header of engine operations that every routine includes: capture, text search,
// picture and digit search, posted input, click helpers, the run's stop and pause, the activity
// log, the recognition pictures of acted-on misses, and the game window globals.
#pragma once

#include "engine/activity_log.h"
#include "engine/capture.h"
#include "engine/click_helpers.h"
#include "engine/game_globals.h"
#include "engine/input.h"
#include "engine/pictures.h"
#include "engine/recognition_pictures.h"
#include "engine/run_control.h"
#include "engine/run_tally.h"
#include "engine/text_search.h"
