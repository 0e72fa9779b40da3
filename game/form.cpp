/*
 * Builds a form's child controls from a layout table and keeps process-wide lookups about them:
 * the name given to each ID, a background colour per window, and which labels are see-through.
 * Fonts and brushes are cached per height and per colour and live until the process ends, while
 * forgetControls empties the per-control tables. Field helpers read and write edit text by ID
 * through the game's text conversions, and the paint helpers serve a label's colour message or
 * fill a blank coloured label on the parent's DC.
 */
#include "game/form.h"

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "game/rules.h"

namespace form {
namespace {

// Owns one GDI object and deletes it once.
class GdiObject {
 public:
  // Move-only: the move constructor takes the handle and nulls the source, so a temporary can be
  // emplaced into a cache without the handle being deleted twice.
  explicit GdiObject(HGDIOBJ handle = nullptr) : handle_(handle) {}
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&&) = delete;
  GdiObject(const GdiObject&) = delete;
  ~GdiObject() {
    // Null handles are skipped, so a moved-from object deletes nothing.
    if (handle_) DeleteObject(handle_);
  }
  HGDIOBJ get() const { return handle_; }

 private:
  HGDIOBJ handle_;
};

// Used when a layout entry gives font height 0.
constexpr int kFormFontHeight = 14;

// "宋体"
constexpr const char kFontFace[] = "\xcb\xce\xcc\xe5";

// Process-wide form state. Fonts and brushes live until the process ends, one
// per height or colour, so nothing is created per control or per paint.
std::map<int, GdiObject> fonts;
std::map<COLORREF, GdiObject> brushes;
std::unordered_map<HWND, COLORREF> colours;
std::unordered_set<HWND> transparentLabels;
std::map<int, const char*> names;

// Creates the font the first time a height is asked for and returns the same handle afterwards;
// the negative height asks for a character height rather than a cell height.
HFONT fontOfHeight(int height) {
  auto found = fonts.find(height);
  if (found == fonts.end()) {
    HFONT font = CreateFontA(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, kFontFace);
    found = fonts.emplace(height, GdiObject(font)).first;
  }
  return static_cast<HFONT>(found->second.get());
}

HBRUSH solidBrush(COLORREF colour) {
  auto found = brushes.find(colour);
  if (found == brushes.end()) found = brushes.emplace(colour, GdiObject(CreateSolidBrush(colour))).first;
  return static_cast<HBRUSH>(found->second.get());
}

// Every kind other than Button and Field, transparent labels included, becomes a static control.
const char* className(Kind kind) {
  switch (kind) {
    case Kind::Button: return "BUTTON";
    case Kind::Field: return "EDIT";
    default: return "STATIC";
  }
}

DWORD kindStyle(Kind kind) {
  switch (kind) {
    case Kind::Button: return WS_TABSTOP | BS_PUSHBUTTON;
    // Over-long text in an edit without auto-scroll upsets some edit
    // implementations; the fields are never seen anyway.
    case Kind::Field: return ES_AUTOHSCROLL;
    default: return SS_LEFT;
  }
}

// Dark backgrounds get light text, so a caption reads on every colour.
COLORREF textColourOver(COLORREF background) {
  // The weights add to 1000, so 128000 is a level of 128 on the 0..255 scale: pure red gives 76245
  // and gets white text, yellow gives 225930 and gets black.
  int luma = 299 * GetRValue(background) + 587 * GetGValue(background) + 114 * GetBValue(background);
  return luma < 128000 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}

}  // namespace

void createControls(HWND parent, const ControlLayout* layout, std::size_t count) {
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
  // Only names are reset here; colours and transparent labels stay until forgetControls.
  names.clear();
  for (std::size_t i = 0; i < count; ++i) {
    const ControlLayout& item = layout[i];
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | kindStyle(item.kind) | item.extraStyle;
    if (item.visible) style |= WS_VISIBLE;
    if (!item.enabled) style |= WS_DISABLED;
    HWND control = CreateWindowExA(0, className(item.kind), item.caption ? item.caption : "", style,
                                   item.left, item.top, item.width, item.height, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(item.id)), instance,
                                   nullptr);
    // A control that fails to be created gets no name, font or colour.
    if (!control) continue;
    // A later entry with the same ID overwrites the earlier name.
    names[item.id] = item.name;
    int height = item.fontHeight ? item.fontHeight : kFormFontHeight;
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(fontOfHeight(height)), FALSE);
    if (item.kind == Kind::TransparentLabel) transparentLabels.insert(control);
    // CLR_INVALID marks an entry with no background of its own.
    if (item.background != CLR_INVALID) setColour(control, item.background);
  }
}

const char* nameOf(int id) {
  auto found = names.find(id);
  return found == names.end() ? "" : found->second;
}

void setFieldText(HWND parent, int id, const std::string& text) {
  SetWindowTextA(GetDlgItem(parent, id), text.c_str());
}

std::string fieldText(HWND parent, int id) {
  HWND field = GetDlgItem(parent, id);
  if (!field) return std::string();
  // Text past 63 characters is cut off.
  char text[64] = "";
  GetWindowTextA(field, text, sizeof text);
  return text;
}

void setFieldReal(HWND parent, int id, double value) { setFieldText(parent, id, game::realText(value)); }

long fieldInteger(HWND parent, int id) { return game::leadingInteger(fieldText(parent, id)); }

double fieldReal(HWND parent, int id) { return game::realValue(fieldText(parent, id)); }

void setColour(HWND control, COLORREF colour) {
  if (control) colours[control] = colour;
}

bool hasColour(HWND control) { return colours.count(control) != 0; }

COLORREF colourOf(HWND control, COLORREF fallback) {
  auto found = colours.find(control);
  return found == colours.end() ? fallback : found->second;
}

// A colour wins over transparency when a label has both; a control with neither gets 0.
LRESULT labelColourBrush(HDC dc, HWND control) {
  auto found = colours.find(control);
  if (found != colours.end()) {
    SetBkColor(dc, found->second);
    SetTextColor(dc, textColourOver(found->second));
    return reinterpret_cast<LRESULT>(solidBrush(found->second));
  }
  if (transparentLabels.count(control)) {
    // The parent's own background brush: the label looks see-through over
    // the plain window face and still repaints cleanly on its own.
    SetBkMode(dc, TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return 0;
}

bool drawPlainLabel(HDC parentDc, HWND label) {
  auto found = colours.find(label);
  // Only visible coloured labels without text are painted here; the rest return false and keep
  // their own painting.
  if (found == colours.end() || !IsWindowVisible(label) || GetWindowTextLengthA(label) > 0) return false;
  RECT place;
  GetWindowRect(label, &place);
  MapWindowPoints(nullptr, GetParent(label), reinterpret_cast<POINT*>(&place), 2);
  // A bordered label gets a one-pixel frame, and the fill is inset by one pixel so it does not
  // cover it.
  if (GetWindowLongPtrA(label, GWL_STYLE) & WS_BORDER) {
    FrameRect(parentDc, &place, GetSysColorBrush(COLOR_WINDOWFRAME));
    InflateRect(&place, -1, -1);
  }
  FillRect(parentDc, &place, solidBrush(found->second));
  return true;
}

// The clone copies class, size, styles, parent, instance and font but starts with empty text; left
// and top are in the parent's client coordinates, and visibility comes from the argument.
HWND cloneControl(HWND original, int id, int left, int top, bool visible) {
  char kind[64] = "";
  if (!GetClassNameA(original, kind, sizeof kind)) return nullptr;
  RECT place;
  GetWindowRect(original, &place);
  DWORD style = static_cast<DWORD>(GetWindowLongPtrA(original, GWL_STYLE)) & ~WS_VISIBLE;
  if (visible) style |= WS_VISIBLE;
  DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrA(original, GWL_EXSTYLE));
  HWND parent = GetParent(original);
  HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(original, GWLP_HINSTANCE));
  HWND clone = CreateWindowExA(exStyle, kind, "", style, left, top, place.right - place.left,
                               place.bottom - place.top, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
  if (clone) SendMessageA(clone, WM_SETFONT, SendMessageA(original, WM_GETFONT, 0, 0), FALSE);
  return clone;
}

bool waitProcessingEvents(DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) {
        // Posting the quit again lets the outer message loop still see it and end.
        PostQuitMessage(static_cast<int>(message.wParam));
        return false;
      }
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    DWORD elapsed = GetTickCount() - start;
    // Unsigned subtraction survives GetTickCount wrap-around, and since elapsed is at most ms here
    // the wait is at least 1 ms: with ms 100 and 30 elapsed it waits up to 71.
    if (elapsed > ms) return true;
    // Sleep until the next event or the end of the wait, not in a hot spin.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms + 1 - elapsed, QS_ALLINPUT);
  }
}

// The cached fonts and brushes are kept for the next form.
void forgetControls() {
  colours.clear();
  transparentLabels.clear();
  names.clear();
}

}  // namespace form
