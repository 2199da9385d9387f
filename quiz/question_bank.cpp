#include "quiz/question_bank.h"

#include <cstdio>
#include <mutex>
#include <span>
#include <string_view>
#include <vector>

#include "engine/activity_log.h"
#include "engine/run_control.h"
#include "quiz/bank_format.h"
#include "resources/embedded.h"

std::array<std::string, BankSlots + 1> AnswerTexts;
std::array<TextTemplate, BankSlots + 1> AnswerTemplates;
std::array<std::string, BankSlots + 1> QuestionTexts;
std::array<TextTemplate, BankSlots + 1> QuestionTemplates;
TextTemplateIndex QuestionIndex;
TextTemplateIndex AnswerIndex;
std::atomic<int> BankLoadedFlag{0};

namespace {

std::mutex controlsLock;
BankLoadControls controls;
std::atomic<bool> loading{false};

// Appends a file name to a folder, keeping the separator the folder already uses.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '\\' || folder.back() == '/') return folder + name;
    return folder + (folder.find('\\') != std::string::npos ? "\\" : "/") + name;
}

void ClearTables() {
    for (int k = 0; k <= BankSlots; ++k) {
        AnswerTexts[k].clear();
        AnswerTemplates[k] = {};
        QuestionTexts[k].clear();
        QuestionTemplates[k] = {};
    }
    QuestionIndex = {};
    AnswerIndex = {};
}

// Slots 1..700 of a table in slot order.
TextTemplateIndex IndexSlots(const std::array<TextTemplate, BankSlots + 1>& table) {
    std::vector<const TextTemplate*> slots;
    for (int k = 1; k <= BankSlots; ++k) slots.push_back(&table[size_t(k)]);
    return IndexTextTemplates(slots);
}

// The bank to load and where it came from, for the log.
struct BankSource {
    std::vector<uint8_t> playerBank;
    std::span<const uint8_t> bytes;
    bool fromPlayer = false;
};

// A player's bank saved in UTF-8 (with or without its byte-order mark) would load as nonsense that
// never matches; it is turned into GBK first.
void ConvertUtf8Bank(std::vector<uint8_t>& bank) {
    std::string_view text(reinterpret_cast<const char*>(bank.data()), bank.size());
    const bool marked = text.starts_with("\xEF\xBB\xBF");
    if (marked) text.remove_prefix(3);
    if (!marked && !LooksLikeUtf8(text)) return;
    const std::string gbk = platform::Utf8ToGbk(text);
    if (gbk.empty() && !text.empty()) return;  // a character without a GBK form: the line check names it
    bank.assign(gbk.begin(), gbk.end());
    AppendLog(std::string(PlayerBankFileName) + "是UTF-8编码 已转为GBK");
}

BankSource ChooseBank(const std::string& settingsFolder) {
    BankSource source;
    const std::string playerPath = settingsFolder.empty() ? "" : JoinPath(settingsFolder, PlayerBankFileName);
    if (!playerPath.empty() && platform::FileExists(playerPath)) {
        if (platform::ReadFileBytes(playerPath, source.playerBank)) {
            ConvertUtf8Bank(source.playerBank);
            source.bytes = source.playerBank;
            source.fromPlayer = true;
            return source;
        }
        AppendLog(std::string(PlayerBankFileName) + "读取失败 改用自带题库");
    }
    source.bytes = EmbeddedResource(StoredBankResource);
    return source;
}

// One bank line into slot k; false when the line breaks the format.
bool FillSlot(int k, std::string_view line) {
    BankLine parts;
    if (CheckBankLine(line, parts) != BankLineProblem::None) return false;
    std::string answer = platform::GbkToUtf8(parts.answer);
    std::string question = platform::GbkToUtf8(parts.question);
    if (answer.empty() || question.empty()) return false;
    TextTemplate answerTemplate = MakeTextTemplate(answer, GameFontFace, AnswerTextHeight);
    TextTemplate questionTemplate = MakeTextTemplate(question, GameFontFace, QuestionTextHeight);
    // A part that draws nothing (blanks only) could never be found on screen.
    if (answerTemplate.empty() || questionTemplate.empty()) return false;
    AnswerTemplates[k] = std::move(answerTemplate);
    QuestionTemplates[k] = std::move(questionTemplate);
    AnswerTexts[k] = std::move(answer);
    QuestionTexts[k] = std::move(question);
    return true;
}

void ApplyLoadedControls() {
    BankLoadControls now;
    {
        std::lock_guard<std::mutex> hold(controlsLock);
        now = controls;
    }
    if (now.setLoadButtonEnabled) now.setLoadButtonEnabled(false);
    if (now.setQuizButtonEnabled) now.setQuizButtonEnabled(true);
    if (now.setLoadHintVisible) now.setLoadHintVisible(false);
}

void LoadBank(const std::string& settingsFolder) {
    AppendLog("加载过程中 请勿进行对辅助进行其他挂机操作  ");

    // The bank goes through the temporary folder and is read back from there line by line.
    const BankSource source = ChooseBank(settingsFolder);
    const std::string tempPath = JoinPath(platform::TempFolder(), BankTempFileName);
    std::vector<uint8_t> bytes;
    // A failed write must not let an older file of that name be loaded instead.
    if (!platform::WriteFileBytes(tempPath, source.bytes) || !platform::ReadFileBytes(tempPath, bytes)) {
        AppendLog("读取题库失败 结束执行");
        return;
    }
    AppendLog("加载题库 请耐心等待 预计1分钟之内");

    ClearTables();
    const std::vector<std::string_view> lines =
        SplitBankLines(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    int filled = 0;
    size_t number = 0;
    for (; number < lines.size() && filled < BankSlots; ++number) {
        CheckRunState();  // a stop ends the load here, the bank left unloaded
        if (!FillSlot(filled + 1, lines[number])) {
            AppendLog("题库第" + std::to_string(number + 1) + "行格式不对 已跳过");
            continue;
        }
        ++filled;
        if (filled % 59 == 1) AppendLog("已经加载%" + BankProgressValue(filled));
    }
    if (number < lines.size())
        AppendLog("题库超过" + std::to_string(BankSlots) + "行 从第" + std::to_string(number + 1) + "行起未加载");
    platform::DeleteFile(tempPath);

    // A bank without a single usable line would leave the quiz answering nothing.
    if (filled == 0) {
        AppendLog("读取题库失败 结束执行");
        return;
    }
    AppendLog(std::string(source.fromPlayer ? "使用玩家题库" : "使用自带题库") + " 共加载" + std::to_string(filled) +
              "行");
    QuestionIndex = IndexSlots(QuestionTemplates);
    AnswerIndex = IndexSlots(AnswerTemplates);
    AppendLog("加载题库 已经完成 答题会非常快");
    BankLoadedFlag.store(1);
    ApplyLoadedControls();
}

}  // namespace

void SetBankLoadControls(BankLoadControls newControls) {
    std::lock_guard<std::mutex> hold(controlsLock);
    controls = std::move(newControls);
}

void LoadQuestionBank(const std::string& settingsFolder) {
    if (BankLoadedFlag.load() != 0 || loading.exchange(true)) return;
    struct Done {
        ~Done() { loading.store(false); }
    } done;
    LoadBank(settingsFolder);
}

platform::Thread StartQuestionBankLoad(std::string settingsFolder) {
    return platform::StartThread([folder = std::move(settingsFolder)] { LoadQuestionBank(folder); });
}

void ResetQuestionBank() {
    BankLoadedFlag.store(0);
    ClearTables();
}

std::string BankProgressValue(int slot) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", slot / 60.0 * 10.0);
    std::string value = text;
    if (value.size() > 2 && value.compare(value.size() - 2, 2, ".0") == 0) value.resize(value.size() - 2);
    return value;
}
