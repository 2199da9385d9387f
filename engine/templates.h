// The named picture templates, the digit templates and their preparation worker: declared in
// engine/pictures.h, defined in engine/templates.cpp.
#pragma once

#include "engine/pictures.h"
