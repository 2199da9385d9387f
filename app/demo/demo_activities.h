// The activities the demo can run against the game, by name. Each routine issue adds its own
// routine here; until then the demo shows the engine at work on the game window.
#pragma once

#include <string>
#include <vector>

struct DemoActivity {
    const char* name;
    const char* what;
    void (*run)();
};

const std::vector<DemoActivity>& DemoActivities();
const DemoActivity* FindDemoActivity(const std::string& name);
