// A player's question bank, loaded whole: any bytes as "题库.txt". The load fills slots 1..n
// without gaps (n at most 700), each with both texts and both templates, and says in the log
// whether it loaded; a bank without a usable line leaves the quiz unloaded.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/activity_log.h"
#include "fuzz_support.h"
#include "platform/sim/sim_desktop.h"
#include "quiz/question_bank.h"

namespace {

std::filesystem::path settingsFolder;

bool Logged(const std::string& line) {
    for (const std::string& logged : ActivityLogLines())
        if (logged.find(line) != std::string::npos) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static sim::SimDesktop desktop;
    static sim::DesktopScope scope(desktop);
    const std::filesystem::path root = std::filesystem::temp_directory_path() / ("quillet-fuzz-bank-" + std::to_string(getpid()));
    settingsFolder = root / "settings";
    std::filesystem::create_directories(settingsFolder);
    std::filesystem::create_directories(root / "temp");
    static const std::filesystem::path removed = root;
    std::atexit([] { std::filesystem::remove_all(removed); });
    setenv("TMPDIR", (root / "temp").c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    std::ofstream(settingsFolder / PlayerBankFileName, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes), std::streamsize(size));
    ResetActivityLog();
    ResetQuestionBank();
    LoadQuestionBank(settingsFolder.string());

    int filled = 0;
    while (filled < BankSlots && !AnswerTexts[size_t(filled) + 1].empty()) ++filled;
    for (int k = 1; k <= BankSlots; ++k) {
        const bool used = k <= filled;
        FUZZ_CHECK(AnswerTexts[size_t(k)].empty() != used);
        FUZZ_CHECK(QuestionTexts[size_t(k)].empty() != used);
        FUZZ_CHECK(AnswerTemplates[size_t(k)].empty() != used);
        FUZZ_CHECK(QuestionTemplates[size_t(k)].empty() != used);
    }
    if (BankLoadedFlag.load() == 1) {
        FUZZ_CHECK(filled >= 1);
        FUZZ_CHECK(Logged("加载题库 已经完成 答题会非常快"));
    } else {
        FUZZ_CHECK(filled == 0);
        FUZZ_CHECK(Logged("读取题库失败 结束执行"));
    }
    FUZZ_CHECK(!std::filesystem::exists(std::filesystem::path(getenv("TMPDIR")) / BankTempFileName));
    return 0;
}
