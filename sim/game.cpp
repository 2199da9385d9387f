/*
 * Holds the simulated game behind one mutex. Each public entry takes the lock and first brings the
 * world up to the monotonic clock. Window messages become key presses, typed chat characters, and
 * mouse presses that hit-test a freshly built scene; a click is carried out by DoAction only when
 * the button comes up on the element it went down on. Scenes are cached in the Game, which lets
 * the redraw-lag and freeze faults serve an older picture. ReadGame and ChangeGame give tests a
 * copy of the state or a locked change to it.
 */
#include "sim/game.h"

#include "platform/messages.h"
#include "platform/platform.h"
#include "sim/courses.h"
#include "sim/interface.h"
#include "sim/timed_events.h"
#include "sim/trade.h"

namespace sim {
namespace {

// Keys the game knows, by virtual-key code.
enum class Key { Esc, Enter, Map, N, AutoFight, X, Left, Up, Right, Down, Space };
struct KeyBinding {
    uint32_t code;
    Key key;
    const char* name;
};
// Matched against only the low byte of the key code.
const KeyBinding Keys[] = {
    {0x1B, Key::Esc, "Esc"},     {0x0D, Key::Enter, "Enter"}, {0x4D, Key::Map, "M"},     {0x4E, Key::N, "N"},
    {0x5A, Key::AutoFight, "Z"}, {0x58, Key::X, "X"},         {0x25, Key::Left, "Left"}, {0x26, Key::Up, "Up"},
    {0x27, Key::Right, "Right"}, {0x28, Key::Down, "Down"},   {0x20, Key::Space, "Space"},
};

// Esc closes the topmost window.
void CloseTopmost(GameState& s, int64_t now) {
    // The checks follow the stacking order from the top down, and each Esc closes only the first
    // window it finds open. A running cut scene is ended first and stops the chain there.
    if (CloseStoryWindow(s, now)) return;
    if (s.cutSceneEnd >= 0) s.cutSceneEnd = -1;
    else if (CloseTradeWindow(s, now)) return;  // drawn over the quest dialogs, the quiz and the panel
    else if (s.dialog.goldPrompt) s.dialog.goldPrompt = false;
    else if (s.dialog.open) s.dialog = NpcDialog{};
    else if (s.quiz.open) s.quiz.open = false;
    else if (s.offers.open) s.offers.open = false;
    else if (CloseMapWindow(s)) return;
    else if (s.panelOpen) s.panelOpen = false;
    else if (ClosePetParadise(s)) return;
    else if (s.chatOpen) s.chatOpen = false;
}

void PressKey(GameState& s, uint32_t code, int64_t now) {
    const KeyBinding* binding = nullptr;
    for (const KeyBinding& k : Keys)
        if (k.code == (code & 0xFF)) binding = &k;
    // Keys without a binding are still recorded, and timed events may take them unless the
    // character is dead.
    if (!binding) {
        Record(s, now, "key " + std::to_string(code & 0xFF));
        if (!s.dead) TimedEventKeyPress(s, code & 0xFF, now);
        return;
    }
    Record(s, now, std::string("key ") + binding->name);
    // While dead, Esc is the only key that acts.
    if (s.dead && binding->key != Key::Esc) return;
    // Courses and timed events get first claim on a key. A key either of them takes skips its
    // usual action below.
    if (CourseKeyPress(s, code & 0xFF, now)) return;
    if (TimedEventKeyPress(s, code & 0xFF, now)) return;
    const int step = 10;
    switch (binding->key) {
        case Key::Esc: CloseTopmost(s, now); break;
        case Key::Enter:
            // Enter sends a non-empty line, then toggles the chat. The same key opens the chat, or
            // sends the line and closes it.
            if (s.chatOpen && !s.chatLine.empty()) {
                s.chat.push_back(s.chatLine);
                Record(s, now, "said " + s.chatLine);
                s.chatLine.clear();
            }
            s.chatOpen = !s.chatOpen;
            break;
        case Key::Map: PressMapKey(s, now); break;
        case Key::AutoFight: s.autoFight = !s.autoFight; break;
        case Key::N: TogglePetWindow(s, now); break;
        case Key::X: case Key::Space: break;  // recorded only: pick up, jump
        // Moves by 10 px. Left and Up stop at 0; Right and Down have no upper bound.
        case Key::Left: s.position.x = std::max(0, s.position.x - step); break;
        case Key::Right: s.position.x += step; break;
        case Key::Up: s.position.y = std::max(0, s.position.y - step); break;
        case Key::Down: s.position.y += step; break;
    }
}

// Writes one to three UTF-8 bytes. TypeCharacter never passes a value above 0xFFFF or a surrogate,
// so the four-byte form is not needed. For example, 0x4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, uint32_t unit) {
    if (unit < 0x80) out += char(unit);
    else if (unit < 0x800) {
        out += char(0xC0 | (unit >> 6));
        out += char(0x80 | (unit & 0x3F));
    } else {
        out += char(0xE0 | (unit >> 12));
        out += char(0x80 | ((unit >> 6) & 0x3F));
        out += char(0x80 | (unit & 0x3F));
    }
}

void TypeCharacter(GameState& s, uint32_t unit) {
    // The chat line takes printable characters of the basic plane; surrogate halves are dropped.
    if (!s.chatOpen || unit < 0x20 || unit == 0x7F || (unit >= 0xD800 && unit <= 0xDFFF) || unit > 0xFFFF) return;
    // The limit counts bytes, not characters. A three-byte character added at 199 bytes leaves the
    // line at 202.
    if (s.chatLine.size() < 200) AppendUtf8(s.chatLine, unit);
}

// The same sequence of draws every run, so a test with lost clicks is repeatable.
bool LostByChance(Faults& f) {
    if (f.lostClickPercent <= 0) return false;
    // A linear congruential step stored in Faults, so the sequence carries on across presses. A
    // percent of 0 or less returns early and does not advance it.
    f.lostClickDraw = f.lostClickDraw * 1103515245u + 12345u;
    return int((f.lostClickDraw >> 16) % 100) < f.lostClickPercent;
}

void MouseDown(GameState& s, Point at, int64_t now) {
    // While counted lost clicks remain, the chance draw is not taken.
    if (s.faults.lostClicks > 0 || LostByChance(s.faults)) {
        if (s.faults.lostClicks > 0) --s.faults.lostClicks;
        s.pressLost = true;
        Record(s, now, "lost click " + std::to_string(at.x) + "," + std::to_string(at.y));
        return;
    }
    s.pressLost = false;
    s.pressedAt = now;
    const Scene scene = BuildScene(s);
    const Element* hit = HitTest(scene, at);
    // A press on empty space stores action 0, which MouseUp never carries out.
    s.pressedAction = hit ? hit->action : 0;
    s.pressedIndex = hit ? hit->index : 0;
    s.pressedPoint = at;
}

// A click counts when the button comes up on the element it went down on.
void MouseUp(GameState& s, Point at, int64_t now) {
    if (s.pressLost) {
        // A lost press also swallows its button-up, so the release cannot complete some other
        // click.
        s.pressLost = false;
        return;
    }
    const Scene scene = BuildScene(s);
    const Element* hit = HitTest(scene, at);
    const int action = s.pressedAction;
    s.pressedAction = 0;
    Record(s, now, "click " + std::to_string(at.x) + "," + std::to_string(at.y));
    if (hit && action != 0 && hit->action == action && hit->index == s.pressedIndex)
        DoAction(s, Action(action), hit->index, now);
}

}  // namespace

std::shared_ptr<Game> NewGame() { return std::make_shared<Game>(); }

namespace {

// The world brought up to the clock and the scene it shows now; with the redraw-lag fault, the
// scene of the last picture while it is recent enough.
std::shared_ptr<const Scene> SceneNow(Game& game, int width, int height) {
    // The time is taken before the lock, so a call that waits for the lock advances the world to
    // the moment it was made.
    const int64_t now = platform::MonotonicMs();
    std::lock_guard<std::mutex> hold(game.lock);
    GameState& s = game.state;
    s.width = width;
    s.height = height;
    AdvanceWorld(s, now);
    // The last scene is reused only at the same size, and only while the frame is within
    // redrawLagMs of the last build or the game is frozen. With a lag of 500 and a build at 1000,
    // a call at 1300 reuses it and a call at 1500 rebuilds. lastFrameMs moves only on a rebuild.
    const bool kept = game.lastScene && game.lastWidth == width && game.lastHeight == height;
    const bool lagging = s.faults.redrawLagMs > 0 && game.lastFrameMs >= 0 && now - game.lastFrameMs < s.faults.redrawLagMs;
    if (kept && (lagging || now < s.faults.frozenUntilMs)) return game.lastScene;
    game.lastScene = std::make_shared<const Scene>(BuildScene(s));
    game.lastWidth = width;
    game.lastHeight = height;
    game.lastFrameMs = now;
    return game.lastScene;
}

void DrawGameArea(Game& game, const std::shared_ptr<const Scene>& scene, int width, int height, const Rect& area,
                  PixelImage& out, Point at) {
    // Drawing takes the lock because the canvas belongs to the Game and is shared by every drawing
    // call.
    std::lock_guard<std::mutex> hold(game.lock);
    DrawSceneArea(game.canvas, scene, width, height, area, out, at);
}

}  // namespace

void PaintGame(Game& game, PixelImage& client) {
    const std::shared_ptr<const Scene> scene = SceneNow(game, client.width, client.height);
    DrawGameArea(game, scene, client.width, client.height, {0, 0, client.width, client.height}, client, {0, 0});
}

std::function<void(const Rect& area, PixelImage& out, Point at)> TakeGamePicture(const std::shared_ptr<Game>& game,
                                                                                  int width, int height) {
    std::shared_ptr<const Scene> scene = SceneNow(*game, width, height);
    // The lambda holds both the game and the scene of this moment, so later draws show that scene
    // even after the state has moved on.
    return [game, scene = std::move(scene), width, height](const Rect& area, PixelImage& out, Point at) {
        DrawGameArea(*game, scene, width, height, area, out, at);
    };
}

void HandleGameMessage(Game& game, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    const int64_t now = platform::MonotonicMs();
    std::lock_guard<std::mutex> hold(game.lock);
    GameState& s = game.state;
    AdvanceWorld(s, now);
    const Point at{msg::MouseX(lParam), msg::MouseY(lParam)};
    // While frozen, every message is dropped. Only button-ups are recorded, as lost clicks.
    if (now < s.faults.frozenUntilMs) {
        if (message == msg::LeftUp) Record(s, now, "frozen: click lost " + std::to_string(at.x) + "," + std::to_string(at.y));
        return;
    }
    switch (message) {
        case msg::LeftDown:
        // A double click is handled as one more press.
        case msg::LeftDoubleClick: MouseDown(s, at, now); break;
        case msg::LeftUp: MouseUp(s, at, now); break;
        case msg::KeyDown:
        case msg::SysKeyDown:
            if (KeyGoesDown(s.keyboard, uint32_t(wParam))) PressKey(s, uint32_t(wParam), now);  // not on a repeat
            break;
        case msg::KeyUp:
        case msg::SysKeyUp: KeyGoesUp(s.keyboard, uint32_t(wParam)); break;
        case msg::Char:
        case msg::ImeChar: TypeCharacter(s, uint32_t(wParam)); break;
        default: break;
    }
}

GameState ReadGame(Game& game) {
    const int64_t now = platform::MonotonicMs();
    std::lock_guard<std::mutex> hold(game.lock);
    // Returns the state by value, so the caller holds a snapshot that later messages do not
    // change.
    AdvanceWorld(game.state, now);
    return game.state;
}

void ChangeGame(Game& game, const std::function<void(GameState&)>& change) {
    const int64_t now = platform::MonotonicMs();
    std::lock_guard<std::mutex> hold(game.lock);
    // The world is advanced before the change, so the change applies to the state as of now. It is
    // not advanced again afterwards.
    AdvanceWorld(game.state, now);
    change(game.state);
}

std::vector<GameEvent> GameEvents(Game& game) { return ReadGame(game).events; }

bool HasEvent(Game& game, const std::string& what) {
    // Needs an exact match of the whole event text. Each call copies the full state through
    // ReadGame.
    for (const GameEvent& e : GameEvents(game))
        if (e.what == what) return true;
    return false;
}

}  // namespace sim
