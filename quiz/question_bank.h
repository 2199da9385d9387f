// The question bank in memory: four tables of 700 slots that the quiz scans, filled once by the
// loader from the bank stored in the program (or from the player's own "题库.txt").
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <string>

#include "engine/text_search.h"
#include "engine/text_search_index.h"
#include "platform/platform.h"

inline constexpr int BankSlots = 700;
// Answers are shown among the choices in 12 px, questions in 14 px.
inline constexpr int AnswerTextHeight = -12;
inline constexpr int QuestionTextHeight = -14;
inline constexpr const char* BankTempFileName = "9x.txt";
inline constexpr const char* PlayerBankFileName = "题库.txt";
inline constexpr const char* StoredBankResource = "quiz/bank.txt";

// Slot k (1..700) belongs to the k-th loaded bank line in all four tables; slot 0 is unused.
// UTF-8 texts. Written only by the loader before BankLoadedFlag becomes 1, read-only after.
extern std::array<std::string, BankSlots + 1> AnswerTexts;
extern std::array<TextTemplate, BankSlots + 1> AnswerTemplates;
extern std::array<std::string, BankSlots + 1> QuestionTexts;
extern std::array<TextTemplate, BankSlots + 1> QuestionTemplates;
// The question and answer templates of slots 1..700 indexed for searching them all at once
// (template number i is slot i + 1), built by the loader with the tables.
extern TextTemplateIndex QuestionIndex;
extern TextTemplateIndex AnswerIndex;
// 0 until a load completes, then 1.
extern std::atomic<int> BankLoadedFlag;

// What the loader changes on the control window once the bank is in: the load button
// `无延时加载` disabled, the quiz button `答题` enabled, the hint label `加载题库` hidden. Set by
// the control window; unset members are skipped.
struct BankLoadControls {
    std::function<void(bool enabled)> setLoadButtonEnabled;
    std::function<void(bool enabled)> setQuizButtonEnabled;
    std::function<void(bool visible)> setLoadHintVisible;
};
void SetBankLoadControls(BankLoadControls controls);

// Loads the bank: the player's "题库.txt" in settingsFolder when there is one (an empty folder
// means none), otherwise the stored bank; written to "9x.txt" in the temporary folder, read back
// line by line into the tables, deleted afterwards. Does nothing while another load runs or once
// the bank is loaded, since the quiz may be reading the tables by then.
void LoadQuestionBank(const std::string& settingsFolder);
// The load button's handler: LoadQuestionBank on a worker thread of its own.
platform::Thread StartQuestionBankLoad(std::string settingsFolder);

// Back to the state at program start: empty tables, flag 0 (tests).
void ResetQuestionBank();

// The progress value written after "已经加载%" for slot i: i / 60 x 10, one decimal at most.
std::string BankProgressValue(int slot);
