// A player's question bank, line by line: any bytes split into lines and each line checked.
// A good line is exactly question, apostrophe, answer, each part within its limit; the GBK
// conversions take any bytes.
#include "fuzz_support.h"
#include "platform/platform.h"
#include "quiz/bank_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    const std::vector<std::string_view> lines = SplitBankLines(text);
    size_t covered = 0;
    for (const std::string_view line : lines) {
        FUZZ_CHECK(line.data() >= text.data() && line.data() + line.size() <= text.data() + text.size());
        FUZZ_CHECK(line.find('\n') == std::string_view::npos);
        covered += line.size();
        BankLine parts;
        if (CheckBankLine(line, parts) != BankLineProblem::None) {
            FUZZ_CHECK(parts.question.empty() && parts.answer.empty());
            continue;
        }
        FUZZ_CHECK(!parts.question.empty() && parts.question.size() <= MaxQuestionBytes);
        FUZZ_CHECK(!parts.answer.empty() && parts.answer.size() <= MaxAnswerBytes);
        FUZZ_CHECK(parts.question.size() + 1 + parts.answer.size() == line.size());
        FUZZ_CHECK(line.substr(0, parts.question.size()) == parts.question && line[parts.question.size()] == '\'');
        FUZZ_CHECK(line.substr(parts.question.size() + 1) == parts.answer);
        // A pair of bytes the GBK table leaves unassigned gives no text: the loader skips that line.
        platform::GbkToUtf8(parts.question);
        platform::GbkToUtf8(parts.answer);
    }
    FUZZ_CHECK(covered <= size);
    LooksLikeUtf8(text);
    const std::string gbk = platform::Utf8ToGbk(text);
    if (!gbk.empty()) FUZZ_CHECK(!platform::GbkToUtf8(gbk).empty());
    platform::GbkToUtf8(text);
    return 0;
}
