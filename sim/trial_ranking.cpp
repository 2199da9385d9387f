/*
 * Draws the trial ranking's coin icon and its window, and applies clicks on them. AddTrialRanking
 * turns the TrialRanking state into elements tagged with Action::TrialRanking and a
 * TrialRankingButton index, and TrialRankingAction changes that state. The icon depends only on
 * iconShown, and the window only on open.
 */
#include "sim/trial_ranking.h"

#include "sim/game.h"
#include "sim/scene.h"

namespace sim {
namespace {

constexpr TextStyle Normal{};
constexpr TextStyle Underlined{-12, false, true};
constexpr const char* FillIconPicture = "FillIcon.bmp";

// Every element here carries Action::TrialRanking; B turns a button into its index.
int A() { return int(Action::TrialRanking); }
int B(TrialRankingButton button) { return int(button); }

}  // namespace

void AddTrialRanking(Scene& scene, const GameState& s) {
    const TrialRanking& r = s.trialRanking;
    const int W = s.width, H = s.height;
    // The icon sits 380 px left of the right edge, so it follows the window's width.
    if (r.iconShown) scene.elements.push_back(PictureElement(W - 380, 22, FillIconPicture, A(), B(TrialRankingButton::Icon)));
    if (!r.open) return;
    // The ranking fills the lower middle of the window; its header is in the bottom half.
    const int left = W / 2 - 300, top = H / 2 + 20;
    // The 600 x 200 box is centred horizontally, with left 300 px left of the centre.
    scene.elements.push_back(BoxElement({left, top, 600, 200}, 0x302418, 0x40301E));
    scene.elements.push_back(TextElement(left + 20, top + 10, "排名", 0xF0D890));
    scene.elements.push_back(TextElement(left + 80, top + 10, "历练值", 0xF0D890, Underlined));
    // "历练值" is about 36 px wide: its centre is 18 px in, so the button is 180 px right of it.
    scene.elements.push_back(BoxElement({left + 80 + 18 + 180 - 25, top + 6, 50, 22}, 0x40A040, 0x308030, A(),
                                        B(TrialRankingButton::TakePlace)));
    scene.elements.push_back(TextElement(left + 80 + 18 + 180 - 12, top + 10, "占位", 0xF8F8F8, Normal, A(),
                                         B(TrialRankingButton::TakePlace)));
    scene.elements.push_back(TextElement(left + 20, top + 40,
                                         "空位 " + std::to_string(r.freePlaces) + "  已占 " + std::to_string(r.placesTaken),
                                         0xE8E8E8));
    // The close box is the top-right 24 px square, ending 6 px inside the box's right edge (570 +
    // 24 = 594 of 600).
    scene.elements.push_back(BoxElement({left + 570, top + 4, 24, 24}, 0xA03020, 0x802010, A(), B(TrialRankingButton::Close)));
}

void TrialRankingAction(GameState& s, int index, int64_t nowMs) {
    TrialRanking& r = s.trialRanking;
    switch (TrialRankingButton(index)) {
        case TrialRankingButton::Icon:
            // The icon opens the window even when it is already open, and each click is logged.
            r.open = true;
            Record(s, nowMs, "trial ranking opened");
            break;
        case TrialRankingButton::TakePlace:
            // Each click takes one place while any remain; with the window closed or no places
            // left the click is ignored.
            if (!r.open || r.freePlaces <= 0) break;
            r.freePlaces -= 1;
            r.placesTaken += 1;
            Record(s, nowMs, "trial place taken");
            break;
        case TrialRankingButton::Close:
            r.open = false;
            Record(s, nowMs, "trial ranking closed");
            break;
    }
}

}  // namespace sim
