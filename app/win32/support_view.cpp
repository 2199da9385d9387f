#include "app/win32/support_view.h"

#include <commctrl.h>
#include <exdisp.h>
#include <exdispid.h>
#include <ocidl.h>
#include <ole2.h>

#include "app/core/support_link.h"
#include "platform/win32/utf16.h"

namespace {

// Each on lines of its own: a line without a break wider than the tab is cut off, not wrapped.
constexpr wchar_t NoAddressText[] = L"技术支持页面未设置\n(发行者可在程序目录的 QuilletUpdate.ini 中 [Support] Page 设置)";
constexpr wchar_t LinkTextBefore[] = L"技术支持页面无法在此显示, 请点击在游戏浏览器中打开:\n";

// The HTML document class of the system's HTML engine: without it the web-browser control shows
// nothing, so the link text stands in for it.
constexpr CLSID HtmlDocumentClass = {0x25336920, 0x03f9, 0x11cf, {0x8f, 0xd0, 0x00, 0xaa, 0x00, 0x68, 0x6f, 0x13}};

using platform::win32::Narrow;
using platform::win32::Widen;

// The view's new windows are refused; the page it is on opens in the game browser instead.
class NewWindowEvents final : public IDispatch {
public:
    explicit NewWindowEvents(IWebBrowser2* browser) : browser_(browser) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (iid == IID_IUnknown || iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = --references_;
        if (left == 0) delete this;
        return left;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
                                     UINT*) override {
        if ((id != DISPID_NEWWINDOW2 && id != DISPID_NEWWINDOW3) || !parameters || parameters->cArgs < 2) return S_OK;
        // Arguments come last first: the second one is the Cancel flag in both events.
        VARIANT& cancel = parameters->rgvarg[parameters->cArgs - 2];
        if (cancel.vt == (VT_BYREF | VT_BOOL) && cancel.pboolVal) *cancel.pboolVal = VARIANT_TRUE;
        // Both events come for one new window (the second only on newer systems): open it once.
        if (id == DISPID_NEWWINDOW2) OpenCurrentPage();
        return S_OK;
    }

private:
    void OpenCurrentPage() {
        BSTR address = nullptr;
        if (SUCCEEDED(browser_->get_LocationURL(&address)) && address) {
            OpenSupportLink(Narrow(address, int(SysStringLen(address))));
            SysFreeString(address);
        }
    }

    IWebBrowser2* browser_;
    ULONG references_ = 1;
};

struct BrowserView {
    HWND window = nullptr;
    HWND linkText = nullptr;
    IWebBrowser2* browser = nullptr;
    IConnectionPoint* events = nullptr;
    DWORD eventsCookie = 0;
};

BrowserView& View() {
    static auto* view = new BrowserView;
    return *view;
}

bool HtmlEngineInstalled() {
    IUnknown* document = nullptr;
    const HRESULT made =
        CoCreateInstance(HtmlDocumentClass, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&document));
    if (FAILED(made) || !document) return false;
    document->Release();
    return true;
}

void ConnectNewWindowEvents(BrowserView& view) {
    IConnectionPointContainer* container = nullptr;
    if (FAILED(view.browser->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))))
        return;
    if (SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, &view.events))) {
        NewWindowEvents* events = new NewWindowEvents(view.browser);
        if (FAILED(view.events->Advise(events, &view.eventsCookie))) {
            view.events->Release();
            view.events = nullptr;
        }
        events->Release();  // the connection holds it now
    }
    container->Release();
}

// The web-browser control, hosted by the system's ActiveX host window; null when it cannot be made.
HWND CreateBrowser(HWND parent, int id, const RECT& place, const std::string& address) {
    if (!IsOpenableAddress(address)) return nullptr;
    OleInitialize(nullptr);  // the host needs OLE on this thread; a second call only counts up
    if (!HtmlEngineInstalled()) return nullptr;
    HMODULE host = LoadLibraryW(L"atl.dll");
    if (!host) return nullptr;
    using InitFunction = BOOL(WINAPI*)();
    using GetControlFunction = HRESULT(WINAPI*)(HWND, IUnknown**);
    const auto init = reinterpret_cast<InitFunction>(reinterpret_cast<void (*)()>(GetProcAddress(host, "AtlAxWinInit")));
    const auto getControl =
        reinterpret_cast<GetControlFunction>(reinterpret_cast<void (*)()>(GetProcAddress(host, "AtlAxGetControl")));
    if (!init || !getControl || !init()) return nullptr;
    // The host window's text names what it holds: an address makes it a web browser showing it.
    HWND window = CreateWindowExW(0, L"AtlAxWin", Widen(address).c_str(), WS_CHILD | WS_CLIPSIBLINGS, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top, parent,
                                  HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    if (!window) return nullptr;
    IUnknown* control = nullptr;
    BrowserView& view = View();
    if (FAILED(getControl(window, &control)) || !control ||
        FAILED(control->QueryInterface(IID_IWebBrowser2, reinterpret_cast<void**>(&view.browser)))) {
        if (control) control->Release();
        view.browser = nullptr;
        DestroyWindow(window);
        return nullptr;
    }
    control->Release();
    view.browser->put_Silent(VARIANT_TRUE);  // script errors of the page are not the player's business
    ConnectNewWindowEvents(view);
    return window;
}

HWND CreateLinkText(HWND parent, int id, const RECT& place, const std::string& address) {
    std::wstring text;
    if (IsOpenableAddress(address)) {
        const std::wstring wide = Widen(address);
        text = std::wstring(LinkTextBefore) + L"<a href=\"" + wide + L"\">" + wide + L"</a>";
    } else {
        text = NoAddressText;
    }
    HWND window = CreateWindowExW(0, WC_LINK, text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP, place.left + 8,
                                  place.top + 8, place.right - place.left - 16, place.bottom - place.top - 16, parent,
                                  HMENU(INT_PTR(id)), GetModuleHandleW(nullptr), nullptr);
    if (!window) {
        // Without the link control the address is shown as text that opens it when clicked.
        if (IsOpenableAddress(address)) text = std::wstring(LinkTextBefore) + Widen(address);
        window = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_CLIPSIBLINGS | SS_LEFT | SS_NOTIFY,
                                 place.left + 8, place.top + 8, place.right - place.left - 16,
                                 place.bottom - place.top - 16, parent, HMENU(INT_PTR(id)), GetModuleHandleW(nullptr),
                                 nullptr);
    }
    return window;
}

}  // namespace

HWND CreateSupportView(HWND parent, int id, const RECT& place, const std::string& address) {
    BrowserView& view = View();
    view.window = CreateBrowser(parent, id, place, address);
    view.linkText = view.window ? nullptr : CreateLinkText(parent, id, place, address);
    return view.window ? view.window : view.linkText;
}

bool IsSupportLinkText(HWND window) { return window && window == View().linkText; }

void DestroySupportView() {
    BrowserView& view = View();
    if (view.events) {
        view.events->Unadvise(view.eventsCookie);
        view.events->Release();
        view.events = nullptr;
    }
    if (view.browser) {
        view.browser->Release();
        view.browser = nullptr;
    }
    view.window = nullptr;
    view.linkText = nullptr;
}
