// Runs a test's searches on one vector path (cpu_features.h) and goes back to the widest path
// at the end of the scope, also when an assertion leaves it early.
#pragma once

#include "engine/cpu_features.h"

class SearchOn {
public:
    explicit SearchOn(VectorPath path) { ChooseVectorPath(path); }
    ~SearchOn() { ResetVectorPath(); }
    SearchOn(const SearchOn&) = delete;
    SearchOn& operator=(const SearchOn&) = delete;
};
