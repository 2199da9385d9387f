/*
 * Keeps a simulated desktop of windows in one map keyed by handle, with the top-level stacking
 * order in topLevel_ (front is topmost, as BringToTop and Above show) and each window's children
 * in creation order. Every public method takes the recursive lock_, while Find and
 * ScreenRectLocked expect it already held. Pictures are made in two stages: TakePicture copies a
 * window's shape and its painter or taker under the lock and runs them after releasing it, and the
 * resulting WindowPicture's Draw fills frame colour and asks drawClient for the client pixels.
 * Deliver likewise records a message under the lock and calls the handler outside it.
 * CurrentDesktop returns whichever desktop the innermost DesktopScope installed, or else a shared
 * empty one.
 */
#include "platform/sim/sim_desktop.h"

#include <algorithm>
#include <atomic>

#include "platform/sim/virtual_clock.h"

namespace sim {

// Callbacks are held by shared_ptr so TakePicture and Deliver can keep a copy after the lock is
// released, even if the window is destroyed or its callback replaced in the meantime.
struct SimDesktop::Window {
    WindowSpec shape;
    std::vector<WindowHandle> children;
    bool minimised = false;
    // renderFails and contextFails are only stored and reported by their getters; pictureBlank
    // makes TakePicture ignore painter and taker, so the client area draws as 0.
    bool renderFails = false;
    bool contextFails = false;
    bool pictureBlank = false;
    std::shared_ptr<Painter> painter;
    std::shared_ptr<PictureTaker> taker;
    std::shared_ptr<MessageHandler> handler;
    // Every delivered message in arrival order, stamped with the virtual clock; only ClearMessages
    // or destroying the window empties it.
    std::vector<PostedMessage> messages;
};

SimDesktop::SimDesktop(int width, int height, int bitsPerPixel)
    : width_(width), height_(height), bitsPerPixel_(bitsPerPixel) {}

SimDesktop::~SimDesktop() = default;

// Takes no lock, so callers must hold lock_; the pointer stays valid only until the window is
// erased from windows_.
SimDesktop::Window* SimDesktop::Find(WindowHandle window) const {
    auto it = windows_.find(window);
    return it == windows_.end() ? nullptr : it->second.get();
}

// Returns 0 when the parent is unknown. Handles only grow, so a destroyed window's handle is not
// reused while nextHandle_ does not wrap. A new top-level window goes to the back of topLevel_,
// which is the bottom of the stack.
WindowHandle SimDesktop::AddWindow(const WindowSpec& shape) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (shape.parent != 0 && !Find(shape.parent)) return 0;
    WindowHandle handle = nextHandle_;
    nextHandle_ += 2;
    auto window = std::make_unique<Window>();
    window->shape = shape;
    windows_[handle] = std::move(window);
    if (shape.parent == 0)
        topLevel_.push_back(handle);
    else
        Find(shape.parent)->children.push_back(handle);
    return handle;
}

void SimDesktop::DestroyWindow(WindowHandle window) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    if (!w) return;
    // Iterates over a copy, because each recursive call erases the child from w->children; the
    // recursive mutex lets the nested calls lock again.
    for (WindowHandle child : std::vector<WindowHandle>(w->children)) DestroyWindow(child);
    // Children are destroyed before their parent, so a live window's parent is always found here.
    auto& siblings = w->shape.parent == 0 ? topLevel_ : Find(w->shape.parent)->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    windows_.erase(window);
}

// This and the setters below ignore unknown handles without reporting it.
void SimDesktop::SetPainter(WindowHandle window, Painter painter) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->painter = std::make_shared<Painter>(std::move(painter));
}

void SimDesktop::SetPictureTaker(WindowHandle window, PictureTaker taker) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->taker = std::make_shared<PictureTaker>(std::move(taker));
}

void SimDesktop::SetMessageHandler(WindowHandle window, MessageHandler handler) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->handler = std::make_shared<MessageHandler>(std::move(handler));
}

void SimDesktop::MoveWindow(WindowHandle window, const Rect& rect) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->shape.rect = rect;
}

void SimDesktop::SetMinimised(WindowHandle window, bool minimised) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->minimised = minimised;
}

void SimDesktop::SetVisible(WindowHandle window, bool visible) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->shape.visible = visible;
}

void SimDesktop::SetTitle(WindowHandle window, const std::string& title) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->shape.title = title;
}

void SimDesktop::SetRenderFails(WindowHandle window, bool fails) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->renderFails = fails;
}

void SimDesktop::SetContextFails(WindowHandle window, bool fails) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->contextFails = fails;
}

void SimDesktop::SetPictureBlank(WindowHandle window, bool blank) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->pictureBlank = blank;
}

// Only top-level windows can be raised; child handles are not found in topLevel_ and are ignored.
void SimDesktop::BringToTop(WindowHandle topLevel) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = std::find(topLevel_.begin(), topLevel_.end(), topLevel);
    if (it == topLevel_.end()) return;
    topLevel_.erase(it);
    topLevel_.insert(topLevel_.begin(), topLevel);
}

// Returns 0 for the topmost window and for any handle that is not top-level.
WindowHandle SimDesktop::Above(WindowHandle topLevel) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    auto it = std::find(topLevel_.begin(), topLevel_.end(), topLevel);
    return it == topLevel_.end() || it == topLevel_.begin() ? 0 : *(it - 1);
}

// Result is nearest first. Example: topLevel_ is {A, B, C} and the window is a child of C; the
// climb reaches C, then B and A are listed in that order if they are visible and not minimised.
std::vector<SimDesktop::CoveringWindow> SimDesktop::WindowsOver(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    std::vector<CoveringWindow> over;
    WindowHandle top = window;
    // Climbs parent links to the top-level ancestor, since only top-level windows take part in
    // stacking.
    for (const Window* w = Find(top); w && w->shape.parent != 0; w = Find(top)) top = w->shape.parent;
    auto it = std::find(topLevel_.begin(), topLevel_.end(), top);
    while (it != topLevel_.end() && it != topLevel_.begin()) {
        --it;
        const Window* w = Find(*it);
        Rect r;
        if (w && w->shape.visible && !w->minimised && ScreenRectLocked(w, r)) over.push_back({*it, r});
    }
    return over;
}

void SimDesktop::SetDisplay(int width, int height, int bitsPerPixel) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bitsPerPixel;
}

int SimDesktop::displayWidth() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return width_;
}

int SimDesktop::displayHeight() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return height_;
}

int SimDesktop::bitsPerPixel() const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return bitsPerPixel_;
}

std::vector<PostedMessage> SimDesktop::Messages(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return w ? w->messages : std::vector<PostedMessage>{};
}

void SimDesktop::ClearMessages(WindowHandle window) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (Window* w = Find(window)) w->messages.clear();
}

// Parent 0 stands for the desktop itself, whose first child is the topmost top-level window.
WindowHandle SimDesktop::FirstChild(WindowHandle parent) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    if (parent == 0) return topLevel_.empty() ? 0 : topLevel_.front();
    Window* w = Find(parent);
    return w && !w->children.empty() ? w->children.front() : 0;
}

// For a top-level window the next sibling is the one just below it in the stack.
WindowHandle SimDesktop::NextSibling(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    if (!w) return 0;
    const auto& siblings = w->shape.parent == 0 ? topLevel_ : Find(w->shape.parent)->children;
    auto it = std::find(siblings.begin(), siblings.end(), window);
    return it == siblings.end() || it + 1 == siblings.end() ? 0 : *(it + 1);
}

WindowHandle SimDesktop::Parent(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return w ? w->shape.parent : 0;
}

bool SimDesktop::Alive(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    return Find(window) != nullptr;
}

std::string SimDesktop::ClassName(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return w ? w->shape.className : std::string();
}

std::string SimDesktop::Title(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return w ? w->shape.title : std::string();
}

bool SimDesktop::Visible(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return w && w->shape.visible;
}

bool SimDesktop::Minimised(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return w && w->minimised;
}

// An unknown handle counts as failing, here and in ContextFails, so a vanished window cannot be
// rendered.
bool SimDesktop::RenderFails(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return !w || w->renderFails;
}

bool SimDesktop::ContextFails(WindowHandle window) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    return !w || w->contextFails;
}

// A window's rect is relative to its parent's client area, so each ancestor adds its position plus
// its left and top frame. Example: a child at x=5 inside a top-level window at x=100 with
// frame.left 8 lands at 113. Always returns true.
bool SimDesktop::ScreenRectLocked(const Window* w, Rect& out) const {
    Rect r = w->shape.rect;
    for (const Window* p = w->shape.parent ? Find(w->shape.parent) : nullptr; p;
         p = p->shape.parent ? Find(p->shape.parent) : nullptr) {
        r.x += p->shape.rect.x + p->shape.frame.left;
        r.y += p->shape.rect.y + p->shape.frame.top;
    }
    out = r;
    return true;
}

bool SimDesktop::ScreenRect(WindowHandle window, Rect& out) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    if (!w) return false;
    return ScreenRectLocked(w, out);
}

// Outer size minus the frame, clamped at 0; example: width 100 with left and right frames of 8
// gives 84.
bool SimDesktop::ClientSize(WindowHandle window, Rect& out) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    if (!w) return false;
    if (w->minimised) {  // a minimised window has no client area
        out = {};
        return true;
    }
    const FrameInsets& f = w->shape.frame;
    out = {0, 0, std::max(0, w->shape.rect.w - f.left - f.right), std::max(0, w->shape.rect.h - f.top - f.bottom)};
    return true;
}

bool SimDesktop::ClientOrigin(WindowHandle window, Point& out) const {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    Window* w = Find(window);
    Rect r;
    if (!w || !ScreenRectLocked(w, r)) return false;
    out = {r.x + w->shape.frame.left, r.y + w->shape.frame.top};
    return true;
}

// Returns false without recording for an unknown window. The handler runs after the lock is
// released, so it may call back into the desktop, and it is given no indication of whether the
// message was sent or posted.
bool SimDesktop::Deliver(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam, bool sent) {
    std::shared_ptr<MessageHandler> handler;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        Window* w = Find(window);
        if (!w) return false;
        w->messages.push_back({ClockNowMs(), message, wParam, lParam, sent});
        handler = w->handler;
    }
    if (handler) (*handler)(message, wParam, lParam);
    return true;
}

// `area` is in picture coordinates and `at` is where its top-left lands in `out`; `out` must
// already be large enough to hold the clipped area there.
void WindowPicture::Draw(Rect area, PixelImage& out, Point at) const {
    // Clip to the picture, keeping `at` on the same picture point.
    const int x0 = std::max(area.x, 0), y0 = std::max(area.y, 0);
    // Example: area {-3, 0, 10, 5} on a picture 5 wide gives x0 = 0 and x1 = 5, and at.x moves
    // right by 3 so each drawn pixel keeps its place.
    const int x1 = std::min(area.x + area.w, width), y1 = std::min(area.y + area.h, height);
    if (x1 <= x0 || y1 <= y0) return;
    at.x += x0 - area.x;
    at.y += y0 - area.y;
    const Rect clipped{x0, y0, x1 - x0, y1 - y0};
    // The frame's colour where the area leaves the client area; the client's own pixels inside.
    const int cx0 = std::max(x0, client.x), cy0 = std::max(y0, client.y);
    const int cx1 = std::min(x1, client.x + client.w), cy1 = std::min(y1, client.y + client.h);
    // False when the clipped area touches only the frame, in which case drawClient is never
    // called.
    const bool anyClient = cx1 > cx0 && cy1 > cy0;
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = out.row(at.y + y - y0) + at.x;
        // Rows above or below the client area are all frame.
        if (!anyClient || y < cy0 || y >= cy1) {
            std::fill(row, row + clipped.w, frameColour);
            continue;
        }
        std::fill(row, row + (cx0 - x0), frameColour);
        std::fill(row + (cx1 - x0), row + clipped.w, frameColour);
        // Without a client drawing the client area is left as 0.
        if (!drawClient) std::fill(row + (cx0 - x0), row + (cx1 - x0), 0u);
    }
    // drawClient gets its area relative to the client's own top-left, not the picture's.
    if (anyClient && drawClient)
        drawClient({cx0 - client.x, cy0 - client.y, cx1 - cx0, cy1 - cy0}, out, {at.x + cx0 - x0, at.y + cy0 - y0});
}

// Returns null for an unknown or minimised window. Without the frame the picture is the client
// area alone, placed at 0,0.
std::shared_ptr<const WindowPicture> SimDesktop::TakePicture(WindowHandle window, bool withFrame) {
    std::shared_ptr<Painter> painter;
    std::shared_ptr<PictureTaker> taker;
    Rect outer;
    FrameInsets frame;
    uint32_t frameColour;
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        Window* w = Find(window);
        if (!w || w->minimised) return nullptr;
        outer = w->shape.rect;
        frame = w->shape.frame;
        frameColour = w->shape.frameColour;
        if (!w->pictureBlank) {
            painter = w->painter;
            taker = w->taker;
        }
    }
    auto picture = std::make_shared<WindowPicture>();
    const int clientWidth = std::max(0, outer.w - frame.left - frame.right);
    const int clientHeight = std::max(0, outer.h - frame.top - frame.bottom);
    picture->client = {withFrame ? frame.left : 0, withFrame ? frame.top : 0, clientWidth, clientHeight};
    picture->width = withFrame ? outer.w : clientWidth;
    picture->height = withFrame ? outer.h : clientHeight;
    picture->frameColour = frameColour;
    if (clientWidth > 0 && clientHeight > 0) {
        // A taker is preferred over a painter; it is called once with the client size and returns
        // the drawing function itself.
        if (taker) {
            picture->drawClient = (*taker)(clientWidth, clientHeight);
        } else if (painter) {
            // A plain painter draws the whole client area now; its parts are copied from that.
            auto client = std::make_shared<PixelImage>();
            // The image is captured by shared_ptr in the lambda below, so the picture keeps
            // working after the window changes or goes away.
            client->resize(clientWidth, clientHeight);
            (*painter)(*client);
            picture->drawClient = [client](const Rect& area, PixelImage& out, Point at) {
                for (int y = 0; y < area.h; ++y)
                    std::copy(client->row(area.y + y) + area.x, client->row(area.y + y) + area.x + area.w,
                              out.row(at.y + y) + at.x);
            };
        }
    }
    return picture;
}

namespace {
// False when no picture could be taken; otherwise `out` is resized to the whole picture, frame
// included when it was taken.
bool DrawWhole(const std::shared_ptr<const WindowPicture>& picture, PixelImage& out) {
    if (!picture) return false;
    out.resize(picture->width, picture->height);
    picture->Draw({0, 0, picture->width, picture->height}, out, {0, 0});
    return true;
}
}  // namespace

bool SimDesktop::RenderWindow(WindowHandle window, PixelImage& out) { return DrawWhole(TakePicture(window, true), out); }
bool SimDesktop::RenderClient(WindowHandle window, PixelImage& out) { return DrawWhole(TakePicture(window, false), out); }

namespace {
// Allocated once and never freed, so it remains usable during program exit; it is returned
// whenever no DesktopScope is active.
SimDesktop& EmptyDesktop() {
    static auto* desktop = new SimDesktop;
    return *desktop;
}
std::atomic<SimDesktop*> installed{nullptr};
}  // namespace

SimDesktop& CurrentDesktop() {
    SimDesktop* d = installed.load();
    return d ? *d : EmptyDesktop();
}

// Saves the desktop it replaces and restores it on destruction, so nested scopes must end in
// reverse order of creation.
DesktopScope::DesktopScope(SimDesktop& desktop) : previous_(installed.exchange(&desktop)) {}
DesktopScope::~DesktopScope() { installed.store(previous_); }

}  // namespace sim
