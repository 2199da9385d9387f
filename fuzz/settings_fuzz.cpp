// The settings file: any bytes as "Tarnu_kqpdn.ini" in the program's folder, read at the panel's
// creation, then saved and read again. The second save must equal the first: whatever the program
// takes from a file it writes back in a form it reads the same way.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/core/control_panel.h"
#include "app/core/settings_file.h"
#include "engine/activity_log.h"
#include "fuzz_support.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/sim_desktop.h"
#include "run/controls.h"

namespace {

std::filesystem::path programFolder;

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static sim::SimDesktop desktop;
    static sim::DesktopScope scope(desktop);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("quillet-fuzz-settings-" + std::to_string(getpid()));
    programFolder = root / "program";
    std::filesystem::create_directories(programFolder);
    std::filesystem::create_directories(root / "appdata");
    static const std::filesystem::path removed = root;
    std::atexit([] { std::filesystem::remove_all(removed); });
    sim::SetProgramFolder(programFolder.string());
    sim::SetAppDataFolder((root / "appdata").string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::filesystem::path file = programFolder / SettingsFileName;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    ResetActivityLog();
    CreateControlPanel();
    const std::string first = SettingsText();
    SaveSettings();
    FUZZ_CHECK(ReadText(file) == first);

    ResetActivityLog();
    CreateControlPanel();
    const std::string second = SettingsText();
    if (second != first) {
        std::fprintf(stderr, "first save:\n%s\nsecond save:\n%s\n", first.c_str(), second.c_str());
        FUZZ_CHECK(second == first);
    }
    ClearControls();
    return 0;
}
