// The named picture templates and the digit templates, built once by the template-preparation
// worker (a step of the control window's creation) before any routine runs.
#include "engine/templates.h"

#include <atomic>
#include <cstdio>
#include <mutex>

#include "resources/embedded.h"

// Filled in place by PrepareTemplates through the pointers that NamedTemplates hands out, so
// routines read them only once preparation is Done.
PictureTemplate FlyingBootsTemplate;
PictureTemplate LinkUnderlineTemplate;
std::array<PictureTemplate, 3> ButtonCornerTemplates;
PictureTemplate PetParadiseIconTemplate;
PictureTemplate DungeonEntryTemplate;
PictureTemplate PetOutTemplate;
PictureTemplate SkillUpgradeTemplate;
PictureTemplate SkillUpgradeTemplate2;
PictureTemplate TopBarMarker;
PictureTemplate EntryDialogMarker;
PictureTemplate ChestRewardButton;
PictureTemplate TowerSkillIcon;
PictureTemplate RuinsChestIcon;
PictureTemplate PetDungeonIcon;
PictureTemplate BagItemButton;
PictureTemplate NoticeMarker;
PictureTemplate BossMarkerA;
PictureTemplate BossMarkerB;
PictureTemplate BossAlertRed;
PictureTemplate BossAlertWhite;
PictureTemplate FillIcon;

// Indexed by the digit itself: entry 3 is the template drawn from the text "3".
std::array<TextTemplate, 10> DigitTemplates;

namespace {

// Exactly one caller moves the state from NotStarted to Running, and that caller sets Done after
// every template is built.
enum State : int { NotStarted, Running, Done };
std::atomic<int> preparationState{NotStarted};
std::vector<std::string> errors;  // written before the event is set, read after it

// Set once, at the end of PrepareTemplates, so that every waiter wakes.
platform::Event& ReadyEvent() {
    static auto* ready = new platform::Event;  // never destroyed: waiters may outlive main
    return *ready;
}

}  // namespace

// Each file name is the key handed to EmbeddedResource, so a new template needs its global, an
// entry here and a resource of that name.
std::vector<NamedTemplate> NamedTemplates() {
    return {
        {"FlyingBootsTemplate.bmp", &FlyingBootsTemplate},
        {"LinkUnderlineTemplate.bmp", &LinkUnderlineTemplate},
        {"ButtonCornerTemplate1.bmp", &ButtonCornerTemplates[0]},
        {"ButtonCornerTemplate2.bmp", &ButtonCornerTemplates[1]},
        {"ButtonCornerTemplate3.bmp", &ButtonCornerTemplates[2]},
        {"PetParadiseIconTemplate.bmp", &PetParadiseIconTemplate},
        {"DungeonEntryTemplate.bmp", &DungeonEntryTemplate},
        {"PetOutTemplate.bmp", &PetOutTemplate},
        {"SkillUpgradeTemplate.bmp", &SkillUpgradeTemplate},
        {"SkillUpgradeTemplate2.bmp", &SkillUpgradeTemplate2},
        {"TopBarMarker.bmp", &TopBarMarker},
        {"EntryDialogMarker.bmp", &EntryDialogMarker},
        {"ChestRewardButton.bmp", &ChestRewardButton},
        {"TowerSkillIcon.bmp", &TowerSkillIcon},
        {"RuinsChestIcon.bmp", &RuinsChestIcon},
        {"PetDungeonIcon.bmp", &PetDungeonIcon},
        {"BagItemButton.bmp", &BagItemButton},
        {"NoticeMarker.bmp", &NoticeMarker},
        {"BossMarkerA.bmp", &BossMarkerA},
        {"BossMarkerB.bmp", &BossMarkerB},
        {"BossAlertRed.bmp", &BossAlertRed},
        {"BossAlertWhite.bmp", &BossAlertWhite},
        {"FillIcon.bmp", &FillIcon},
    };
}

// The caller that wins the compare-exchange builds every template. Any other caller, concurrent or
// later, only waits until the building is finished.
void PrepareTemplates() {
    int expected = NotStarted;
    if (!preparationState.compare_exchange_strong(expected, Running)) {
        WaitForTemplates();
        return;
    }
    // A template that fails is recorded and reported but does not stop the others. Its global
    // keeps whatever MakePictureTemplate returned.
    for (const NamedTemplate& named : NamedTemplates()) {
        // Black (0) is the transparent colour of every template; tolerance level 0 gives 8.
        *named.target = MakePictureTemplate(EmbeddedResource(named.file), 0, 0);
        if (!named.target->error.empty() || !named.target->valid()) {
            std::string line = std::string(named.file) + ": " +
                               (named.target->error.empty() ? "unusable template" : named.target->error);
            std::fprintf(stderr, "templates: %s\n", line.c_str());
            errors.push_back(std::move(line));
        }
    }
    // Each digit from 0 to 9 is drawn as one character in the game's font. A digit that draws
    // empty is recorded like a picture failure.
    for (int digit = 0; digit <= 9; ++digit) {
        DigitTemplates[size_t(digit)] = MakeTextTemplate(std::string(1, char('0' + digit)), GameFontFace, GameFontHeight);
        if (DigitTemplates[size_t(digit)].empty()) {
            std::string line = "digit " + std::to_string(digit) + ": the text template could not be drawn";
            std::fprintf(stderr, "templates: %s\n", line.c_str());
            errors.push_back(std::move(line));
        }
    }
    // Done is stored after the last error is pushed, so a reader that sees Done also sees the
    // complete error list.
    preparationState.store(Done);
    ReadyEvent().Set();
}

// The returned thread is the caller's to join.
platform::Thread StartTemplatePreparation() { return platform::StartThread(PrepareTemplates); }

// After Done, this returns without touching the event.
void WaitForTemplates() {
    if (preparationState.load() == Done) return;
    ReadyEvent().Wait();
}

bool TemplatesReady() { return preparationState.load() == Done; }

// The list is empty until preparation is Done, so an empty result means no failures only when
// TemplatesReady is true.
std::vector<std::string> TemplateErrors() {
    if (!TemplatesReady()) return {};
    return errors;
}
