/*
 * Turns a GameState into a Scene, the list of boxes, texts and pictures that the painter draws; an
 * element given an Action and an index marks what a click on it does. BuildScene calls one Add
 * function per part of the interface in a fixed order. Elements added later draw over earlier
 * ones, so that order decides which window covers which. Many parts place their pieces relative to
 * the measured centre of one text element, the anchor, so the layout follows the text's measured
 * size. The rectangles in the comments lie at fixed offsets from such anchors.
 */
#include "sim/interface.h"

#include <algorithm>
#include <map>

#include "sim/chains.h"
#include "sim/courses.h"
#include "sim/dungeons.h"
#include "sim/escort.h"
#include "sim/pet_paradise.h"
#include "sim/story.h"
#include "sim/timed_events.h"
#include "sim/trade.h"
#include "sim/trial_ranking.h"
#include "sim/world_map.h"

namespace sim {
namespace {

// Bold and Underlined differ only in which of the two flags is set; Quiz14 uses -14 in place of
// -12 and sets neither flag.
constexpr TextStyle Normal{};
constexpr TextStyle Bold{-12, true, false};
constexpr TextStyle Underlined{-12, false, true};
constexpr TextStyle Quiz14{-14, false, false};

// Turns an Action into the int that the element constructors take as the action.
int A(Action action) { return int(action); }

// Tag boxes of the tracker, one colour per quest kind.
const std::map<std::string, uint32_t>& TagColours() {
    // The map is built once, on the first call; a tag not in it is drawn with grey 0x404040 by the
    // tracker.
    static const std::map<std::string, uint32_t> colours = {
        {"主", 0xC03030}, {"日", 0x2060C0}, {"周", 0x7030A0}, {"屠", 0xA02020}, {"珍", 0xB08010},
        {"公", 0x207040}, {"修", 0x206070}, {"悬", 0x804010},
    };
    return colours;
}

// The world is added first, so every other part covers it. The character's box is centred on W/2
// and ends at H/2, and it turns grey while dead.
void AddWorld(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    scene.elements.push_back(BoxElement({0, 0, W, H}, 0x3A6B35, 0x5C8A3F));                 // grass
    scene.elements.push_back(BoxElement({W / 3, H / 3 + 60, 160, 50}, 0x8A7450, 0x6E5A3A));  // a road
    const uint32_t body = s.dead ? 0x606060 : 0x2850A0;
    scene.elements.push_back(BoxElement({W / 2 - 8, H / 2 - 40, 16, 40}, body, 0x183870));
    // Status at the top left.
    scene.elements.push_back(BoxElement({4, 4, 220, 40}, 0x201810, 0x382A1C));
    scene.elements.push_back(TextElement(10, 8, "等级 " + std::to_string(s.level), 0xF0E0C0));
    scene.elements.push_back(TextElement(10, 26, "银币 " + std::to_string(s.silver), 0xE0E0E0));
    scene.elements.push_back(TextElement(110, 26, "金币 " + std::to_string(s.gold), 0xF8D048));
}

void AddTopBar(Scene& scene, const GameState& s) {
    const int W = s.width;
    scene.elements.push_back(BoxElement({W - 420, 0, 420, 54}, 0x2A1E14, 0x4A3422));
    // Icons; the activity icon is centred at (W - 228, 27).
    scene.elements.push_back(BoxElement({W - 283, 12, 30, 30}, 0x4080C0, 0x306090));
    // Of the three icons, only this middle one carries an action.
    scene.elements.push_back(BoxElement({W - 243, 12, 30, 30}, 0xD8A030, 0xB07018, A(Action::OpenActivityPanel)));
    scene.elements.push_back(BoxElement({W - 203, 12, 30, 30}, 0x60A040, 0x408020));
    // The marker left of the icons shows only while auto-fight is on.
    if (s.autoFight) scene.elements.push_back(PictureElement(W - 330, 24, TopBarMarkerPicture));
    // Map position read-out, x in {W - 150, 130, 40, 25} and y in {W - 103, 130, 40, 25}.
    scene.elements.push_back(BoxElement({W - 160, 124, 112, 36}, 0x101418, 0x202830));
    scene.elements.push_back(TextElement(W - 146, 136, std::to_string(s.position.x), 0xE8E8E8));
    scene.elements.push_back(TextElement(W - 112, 136, ",", 0xE8E8E8));
    scene.elements.push_back(TextElement(W - 99, 136, std::to_string(s.position.y), 0xE8E8E8));
}

// The tracker shows up to TrackerVisibleRows quests starting at trackerScroll; the two arrows
// carry the scroll actions.
void AddTracker(Scene& scene, const GameState& s) {
    const int W = s.width;
    scene.elements.push_back(BoxElement({W - 232, 222, 212, 22}, 0x3A2A18, 0x4C3820));
    scene.elements.push_back(TextElement(W - 226, 227, "任务追踪", 0xF0D890));
    scene.elements.push_back(BoxElement({W - 232, 244, 212, 214}, 0x181410, 0x30281C));
    scene.elements.push_back(BoxElement({W - 24, 270, 12, 12}, 0x8090A0, 0x607080, A(Action::ScrollUp)));
    scene.elements.push_back(BoxElement({W - 24, 425, 12, 12}, 0x8090A0, 0x607080, A(Action::ScrollDown)));
    for (int row = 0; row < TrackerVisibleRows; ++row) {
        // A negative scroll or the end of the list stops the loop, so a scroll past the end shows
        // empty rows. The list index i, not the row, goes with the link and the boots, so a click
        // names the quest itself.
        const int i = s.trackerScroll + row;
        if (i < 0 || i >= int(s.tracker.size())) break;
        const TrackedQuest& q = s.tracker[size_t(i)];
        const int y = TrackerTop + TrackerRowHeight * row;
        auto colour = TagColours().find(q.tag);
        scene.elements.push_back(BoxElement({W - 227, y - 2, 16, 16}, colour == TagColours().end() ? 0x404040 : colour->second));
        scene.elements.push_back(TextElement(W - 225, y, q.tag, 0xFFFFFF));
        const std::string title = q.name + "(" + std::to_string(q.ring) + "/" + std::to_string(q.limit) + ")";
        scene.elements.push_back(TextElement(W - 206, y, title, 0xF0C060));
        scene.elements.push_back(TextElement(W - 206, y + 17, q.stepKind, 0xE0E0E0));
        if (q.target.empty()) continue;  // nothing to follow (a quest waiting for its level)
        Element link = TextElement(W - 178, y + 17, q.target, LinkYellow, Underlined, A(Action::TrackerLink), i);
        // The boots sit 5 pixels right of the measured end of the link text, so they follow the
        // link's length.
        const int bootsX = TextRight(link) + 5;
        scene.elements.push_back(link);
        scene.elements.push_back(PictureElement(bootsX, y + 20, FlyingBootsPicture, A(Action::TrackerBoots), i));
    }
}

void AddActivityPanel(Scene& scene, const GameState& s) {
    // The panel is centred on a 800-wide span, though its box is 740 wide. Every row and button
    // hangs off the centre of its title, the anchor.
    const int px = s.width / 2 - 400, py = 60;
    scene.elements.push_back(BoxElement({px, py, 740, 400}, 0x1C1A2A, 0x2E2A40));
    Element title = TextElement(px + 20, py + 30, "活跃度", 0xF0E0A0);
    const Point anchor = TextCentre(title);
    scene.elements.push_back(title);
    // The close button sits at the anchor + (687, -26).
    scene.elements.push_back(BoxElement({anchor.x + 677, anchor.y - 36, 20, 20}, 0xA03020, 0x802010, A(Action::ClosePanel)));
    scene.elements.push_back(TextElement(anchor.x + 684, anchor.y - 32, "X", 0xF8F8F8, Normal, A(Action::ClosePanel)));
    const char* tabs[] = {"日常任务", "日常副本"};
    for (int t = 0; t < 2; ++t) {
        const int tx = px + 110 + 80 * t;
        scene.elements.push_back(BoxElement({tx - 6, py + 24, 60, 22}, s.panelTab == t ? 0x705020 : 0x3A3040, 0,
                                            A(Action::PanelTab), t));
        scene.elements.push_back(TextElement(tx, py + 30, tabs[t], 0xF8F8F8, Normal, A(Action::PanelTab), t));
    }
    // On the dungeon tab, the dungeon list replaces the daily rows and nothing more is added.
    if (s.panelTab == 1) {
        AddDungeonList(scene, s, anchor);
        return;
    }
    const auto& list = s.dailies;
    // At most 12 dailies are drawn, 28 pixels apart. The go button's box {e.x + 229, e.y - 10, 50,
    // 20} is centred on e + (254, 0), and both the box and its text carry the entry's index.
    for (size_t i = 0; i < list.size() && i < 12; ++i) {
        const PanelEntry& entry = list[i];
        const int ey = anchor.y + 28 + 28 * int(i);
        scene.elements.push_back(BoxElement({anchor.x - 4, ey - 5, 640, 24}, i % 2 ? 0x262234 : 0x1E1A2C, 0x34304A));
        Element name = TextElement(anchor.x + 6, ey, entry.name, 0xF8F8F8);
        const Point e = TextCentre(name);
        scene.elements.push_back(name);
        // The progress cell ("done/limit") in {e.x + 125, e.y - 15, 70, 30}.
        scene.elements.push_back(TextElement(e.x + 130, ey, std::to_string(entry.done) + "/" + std::to_string(entry.limit), 0x80F080));
        // The go button at e + (254, 0).
        scene.elements.push_back(BoxElement({e.x + 229, e.y - 10, 50, 20}, 0xE08020, 0xC06010, A(Action::PanelGo), int(i)));
        scene.elements.push_back(TextElement(e.x + 242, e.y - 6, "前往", 0x201008, Normal, A(Action::PanelGo), int(i)));
    }
}

// Pieces of this dialog are placed from the centre t of the bold "任务" text.
void AddNpcDialog(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    scene.elements.push_back(BoxElement({W / 2 - 130, H / 2 - 90, 440, 290}, 0x2A2018, 0x3E3024));
    scene.elements.push_back(TextElement(W / 2 - 115, H / 2 - 36, s.dialog.npc, 0xF0C878));
    const TrackedQuest* quest = nullptr;
    // The loop has no break, so with two quests of the same id the last one wins. With no match
    // (quest -1), the dialog greets generically and shows no task, chain pieces or upgrade.
    for (const TrackedQuest& q : s.tracker)
        if (q.id == s.dialog.quest) quest = &q;
    scene.elements.push_back(TextElement(W / 2 - 115, H / 2 - 8, quest ? "少侠，" + quest->name + "之事如何了？" : "少侠，有何贵干？", 0xE8E0D0));
    // The quest option, bold "任务"; everything else of the dialog hangs off its centre t.
    Element task = TextElement(W / 2 + 60, H / 2 + 150, "任务", 0x60D0F8, Bold, A(Action::DialogTask));
    const Point t = TextCentre(task);
    if (quest && DialogShowsTask(*quest)) scene.elements.push_back(task);
    if (quest) AddChainDialogPieces(scene, s, *quest, t);
    // Only the "日", "周" and "公" quests offer the reward upgrade.
    const bool upgradable = quest && (quest->tag == "日" || quest->tag == "周" || quest->tag == "公");
    if (upgradable) {
        // "提升奖励" in {t.x + 150, t.y - 80, 100, 80}; from its "提" at s: the ring in
        // {s.x - 300, s.y - 200, 100, 50}, the richness in {s.x - 82, s.y - 62, 20, 20}.
        scene.elements.push_back(BoxElement({t.x + 152, t.y - 46, 60, 24}, 0x3060C0, 0x2048A0, A(Action::UpgradeReward)));
        Element upgrade = TextElement(t.x + 158, t.y - 40, "提升奖励", 0xF8F8F8, Bold, A(Action::UpgradeReward));
        const Rect ub = ElementBounds(upgrade);
        const Point sp{ub.x + 6, ub.y + ub.h / 2};  // the centre of its first character
        scene.elements.push_back(upgrade);
        scene.elements.push_back(TextElement(sp.x - 330, sp.y - 190, "环数", 0xE0D0A0));
        scene.elements.push_back(TextElement(sp.x - 290, sp.y - 190, std::to_string(quest->ring) + "/" + std::to_string(quest->limit), 0xF8D040));
        scene.elements.push_back(TextElement(sp.x - 128, sp.y - 58, "丰厚度:", 0xE0D0A0));
        // The clamp keeps the richness shown to at most two digits, within its 20-pixel cell.
        scene.elements.push_back(TextElement(sp.x - 81, sp.y - 58, std::to_string(std::clamp(s.dialog.richness, 0, 99)), 0xF8F080));
    }
    // The orange button, its top-left corner drawn from the game's own crop.
    scene.elements.push_back(BoxElement({t.x + 130, t.y + 10, 60, 24}, 0xF08828, 0xE07818, A(Action::DialogButton)));
    // The corner picture covers the box's top-left corner; both carry the same action, so a click
    // on either does the same thing.
    scene.elements.push_back(PictureElement(t.x + 130, t.y + 10, ButtonCornerPicture, A(Action::DialogButton)));
    scene.elements.push_back(TextElement(t.x + 148, t.y + 16, "确定", 0x301000, Normal, A(Action::DialogButton)));
    // The gold prompt is added after the orange button, so it draws over it. Confirm's box is
    // centred on g + (-16, 87) and cancel's on g + (44, 87).
    if (s.dialog.goldPrompt) {
        // "提升奖励" again, normal weight, in {t.x, t.y - 200, 200, 200}; cancel at its g + (44, 87).
        scene.elements.push_back(BoxElement({t.x + 10, t.y - 175, 190, 125}, 0x402818, 0x553520));
        Element title = TextElement(t.x + 30, t.y - 165, "提升奖励", 0xF8E0A0);
        const Point g = TextCentre(title);
        scene.elements.push_back(title);
        scene.elements.push_back(TextElement(t.x + 20, t.y - 140, "道具不足，花费金币？", 0xE8E8E8));
        scene.elements.push_back(BoxElement({g.x + 24, g.y + 77, 40, 20}, 0x806040, 0, A(Action::GoldCancel)));
        scene.elements.push_back(TextElement(g.x + 32, g.y + 81, "取消", 0xF8F8F8, Normal, A(Action::GoldCancel)));
        scene.elements.push_back(BoxElement({g.x - 36, g.y + 77, 40, 20}, 0x806040, 0, A(Action::GoldConfirm)));
        scene.elements.push_back(TextElement(g.x - 28, g.y + 81, "确定", 0xF8F8F8, Normal, A(Action::GoldConfirm)));
    }
}

void AddOfferDialog(Scene& scene, const GameState& s) {
    const int cx = s.width / 2;
    scene.elements.push_back(BoxElement({cx - 250, 80, 500, 420}, 0x242030, 0x363048));
    Element title = TextElement(cx - 24, 95, "领取任务", 0xF8E070, Underlined);
    const Point head = TextCentre(title);
    scene.elements.push_back(title);
    // At most five offers are drawn. Each row's whole box carries ChooseOffer with the offer's
    // index, so a click anywhere on the row picks it.
    for (size_t j = 0; j < s.offers.offers.size() && j < 5; ++j) {
        const Offer& offer = s.offers.offers[j];
        const int y = 130 + 26 * int(j);
        scene.elements.push_back(BoxElement({cx - 240, y - 5, 480, 22}, j % 2 ? 0x2C283C : 0x302A44, 0x3A3450,
                                            A(Action::ChooseOffer), int(j)));
        scene.elements.push_back(TextElement(cx - 230, y, offer.name, 0xF0F0F0));
        Element label = TextElement(cx + 40, y, "银币+", 0xE0E0E0);
        // The amount starts 2 pixels after the measured label.
        const int amountX = TextRight(label) + 2;
        scene.elements.push_back(label);
        scene.elements.push_back(TextElement(amountX, y, std::to_string(offer.silver), 0xF0F0A0));
    }
    // Reward slots in {s.x - 100, s.y + 150, 200, 200}.
    for (size_t k = 0; k < s.offers.slots.size() && k < 5; ++k) {
        const OfferSlot& slot = s.offers.slots[k];
        // Slots sit from 160 pixels below the title's centre, 30 apart, at most five.
        const int y = head.y + 160 + 30 * int(k);
        // finished is tested first, so a slot that is both finished and claimed shows "立即完成". A
        // claimed slot's grey text has no action.
        if (slot.finished)
            scene.elements.push_back(TextElement(head.x - 24, y, "立即完成", 0xE0A040, Underlined, A(Action::CompleteNow), int(k)));
        else if (slot.claimed)
            scene.elements.push_back(TextElement(head.x - 18, y, "已领取", 0x909090));
        else
            scene.elements.push_back(TextElement(head.x - 24, y, "领取奖励", 0x60E060, Underlined, A(Action::ClaimReward), int(k)));
    }
}

// The question, the choices and the confirm button hang off T, the centre of the "当前题目" label.
void AddQuiz(Scene& scene, const GameState& s) {
    const int left = s.width / 2 - 300;
    scene.elements.push_back(BoxElement({left, 90, 420, 390}, 0x1A2430, 0x263446));
    Element label = TextElement(left + 30, 105, "当前题目", 0xF8E080, Quiz14);
    const Point T = TextCentre(label);
    scene.elements.push_back(label);
    const Quiz& quiz = s.quiz;
    // Once current is past the last question, only the end text is shown, with no choices or
    // confirm button.
    if (quiz.current >= int(quiz.questions.size())) {
        scene.elements.push_back(TextElement(T.x - 26, T.y + 14, "答题结束", 0xF8F8F8, Quiz14));
        return;
    }
    const QuizQuestion& q = quiz.questions[size_t(quiz.current)];
    // Question in {T.x - 30, T.y, 320, 45}, choices in {T.x - 12, T.y + 60, 190, 100}.
    scene.elements.push_back(TextElement(T.x - 26, T.y + 14, q.question, 0xF8F8F8, Quiz14));
    const char* letters[] = {"A", "B", "C", "D"};
    // At most four choices are drawn, one per letter. The highlight box for the selected choice is
    // added before its text, so the text shows on top.
    for (size_t i = 0; i < q.choices.size() && i < 4; ++i) {
        const int y = T.y + 66 + 24 * int(i);
        if (int(i) == quiz.selected) scene.elements.push_back(BoxElement({T.x - 10, y - 4, 186, 20}, 0x2A5070));
        scene.elements.push_back(TextElement(T.x - 30, y, letters[i], 0xC0C0C0));
        scene.elements.push_back(TextElement(T.x - 6, y, q.choices[i], 0xE8F0F8, Normal, A(Action::QuizChoice), int(i)));
    }
    // The confirm button at T + (30, 250).
    scene.elements.push_back(BoxElement({T.x, T.y + 240, 60, 22}, 0x3070A0, 0x205880, A(Action::QuizConfirm)));
    scene.elements.push_back(TextElement(T.x + 18, T.y + 245, "确定", 0xF8F8F8, Normal, A(Action::QuizConfirm)));
}

void AddOverlays(Scene& scene, const GameState& s) {
    const int W = s.width, H = s.height;
    // The newest chat line is at the top. Example: with 5 lines, chat[4], chat[3] and chat[2] are
    // drawn at H - 92, H - 74 and H - 56.
    for (size_t k = 0; k < s.chat.size() && k < 3; ++k)
        scene.elements.push_back(TextElement(14, H - 92 + 18 * int(k), s.chat[s.chat.size() - 1 - k], 0xF8F8C0));
    if (s.chatOpen) {
        scene.elements.push_back(BoxElement({10, H - 34, 320, 24}, 0x101010, 0x202020));
        // An empty chat line is drawn as a single space.
        scene.elements.push_back(TextElement(16, H - 28, s.chatLine.empty() ? " " : s.chatLine, 0xF8F8F8));
    }
    // Any cutSceneEnd of 0 or more counts as a cut-scene playing; -1 means none.
    if (s.cutSceneEnd >= 0) {  // letterbox bars over everything, and the skip button
        scene.elements.push_back(BoxElement({0, 0, W, 70}, 0x080808, 0x101010));
        scene.elements.push_back(BoxElement({0, H - 70, W, 70}, 0x080808, 0x101010));
        scene.elements.push_back(TextElement(W / 2 - 24, H - 45, "剧情动画", 0xD0D0D0));
        scene.elements.push_back(BoxElement({W - 90, H - 50, 60, 24}, 0x505050, 0x404040, A(Action::SkipCutScene)));
        scene.elements.push_back(TextElement(W - 72, H - 44, "跳过", 0xF8F8F8, Normal, A(Action::SkipCutScene)));
    }
    // The death box and its revive button are added last of all, so they cover every other part.
    if (s.dead) {
        scene.elements.push_back(BoxElement({W / 2 - 120, H / 2 - 60, 240, 120}, 0x301010, 0x401818));
        scene.elements.push_back(TextElement(W / 2 - 24, H / 2 - 40, "你已阵亡", 0xF86060));
        scene.elements.push_back(BoxElement({W / 2 - 40, H / 2 + 10, 80, 24}, 0x806040, 0, A(Action::Revive)));
        scene.elements.push_back(TextElement(W / 2 - 24, H / 2 + 16, "原地复活", 0xF8F8F8, Normal, A(Action::Revive)));
    }
}

}  // namespace

// The order below decides what covers what: the world, the bars and the tracker first, then panels
// and windows, and the overlays last.
Scene BuildScene(const GameState& s) {
    Scene scene;
    AddWorld(scene, s);
    AddCourse(scene, s);
    AddTopBar(scene, s);
    AddTracker(scene, s);
    AddTradeStatus(scene, s);
    // The panel opened over an NPC dialog that was already there shows over it.
    const bool panelOverDialog = s.panelOpen && s.dialog.open && s.panelOpenedMs >= s.dialog.openedMs;
    if (s.panelOpen && !panelOverDialog) AddActivityPanel(scene, s);
    AddEscort(scene, s);
    AddWorldMap(scene, s);
    AddTradeTicket(scene, s);
    // Opened by talking to someone or by the game's hour: over the maps and a trade run's ticket.
    if (s.offers.open) AddOfferDialog(scene, s);
    if (s.dialog.open) AddNpcDialog(scene, s);
    if (panelOverDialog) AddActivityPanel(scene, s);
    if (s.quiz.open) AddQuiz(scene, s);
    AddTrade(scene, s);
    AddDungeon(scene, s);
    AddPetParadise(scene, s);
    AddStory(scene, s);
    AddTimedEvents(scene, s);
    AddTrialRanking(scene, s);
    AddOverlays(scene, s);
    return scene;
}

}  // namespace sim
