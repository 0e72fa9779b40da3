// Status bars: apply routine, window procedure and painter.
#include "skin/controls/status_bar.h"

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

#include "skin/controls/drawn_kind.h"
#include "skin/controls/host_text.h"
#include "skin/core/control_kit.h"
#include "skin/core/dpi.h"
#include "skin/core/engine_state.h"
#include "skin/core/primitives.h"
#include "skin/core/properties.h"
#include "skin/core/shared_ops.h"
#include "skin/core/subclass.h"
#include "skin/core/system_look.h"

namespace skin {

namespace {

// Both colours are only ever combined with an alpha through argbFromColour, so the strip, lines
// and grip dots below are white or black washes over whatever lies beneath.
constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kBlack = 0x00000000;
constexpr int kTextInset = 4;  // from a part's left and right edges to its text (96 DPI)
constexpr int kGripDot = 2;    // side of a size-grip dot (96 DPI)

// One part as the control holds it.
struct Part {
  RECT rect = {};
  std::wstring text;
  int type = 0;                // SBT_* bits
  LRESULT ownerData = 0;       // an owner-drawn part's data
  HICON icon = nullptr;
};

struct Bar {
  std::vector<Part> parts;
  bool simple = false;
  bool grip = false;
  HFONT font = nullptr;
  COLORREF colour = 0;
};

// SB_GETTEXTLENGTHW packs the text length into the low word and the SBT_* type bits into the high
// word. An owner-drawn part's SB_GETTEXTW answer is its data rather than a copied text, so it is
// sent with no buffer. A text part gets a buffer one longer than the length, for example 6
// characters for length 5.
Part readPart(HWND control, int index, const RECT& rect) {
  Part part;
  part.rect = rect;
  LRESULT lengthAndType = SendMessageW(control, SB_GETTEXTLENGTHW, static_cast<WPARAM>(index), 0);
  part.type = HIWORD(lengthAndType);
  if (part.type & SBT_OWNERDRAW) {
    part.ownerData = SendMessageW(control, SB_GETTEXTW, static_cast<WPARAM>(index), 0);
  } else {
    std::vector<wchar_t> text(static_cast<std::size_t>(LOWORD(lengthAndType)) + 1, L'\0');
    SendMessageW(control, SB_GETTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    // The last character is forced to a terminator, so text.data() ends within the buffer even if
    // the control filled every slot.
    text.back() = L'\0';
    part.text = text.data();
  }
  part.icon = reinterpret_cast<HICON>(SendMessageW(control, SB_GETICON, static_cast<WPARAM>(index), 0));
  return part;
}

Bar readBar(HWND control) {
  Bar bar;
  bar.simple = SendMessageW(control, SB_ISSIMPLE, 0, 0) != 0;
  HWND parent = GetParent(control);
  // The grip is drawn only when the style asks for it and the parent is not maximised.
  bar.grip = (GetWindowLongPtrW(control, GWL_STYLE) & SBARS_SIZEGRIP) && !(parent && IsZoomed(parent));
  bar.font = hostFontOf(control);
  bar.colour = textColourOf(control);
  if (bar.simple) {
    RECT client = {};
    GetClientRect(control, &client);
    // The simple text is asked for by SB_SIMPLEID; a control that answers
    // only for its parts' numbers gives it for part 0 in simple mode.
    Part simple = readPart(control, SB_SIMPLEID, client);
    // This falls back to part 0 only when the SB_SIMPLEID answer has no text, is not owner-drawn
    // and has no icon.
    if (simple.text.empty() && !(simple.type & SBT_OWNERDRAW) && !simple.icon) simple = readPart(control, 0, client);
    bar.parts.push_back(std::move(simple));
    return bar;
  }
  // In part mode each part's rectangle comes from SB_GETRECT in client coordinates, which match
  // the Client-area image.
  int count = static_cast<int>(SendMessageW(control, SB_GETPARTS, 0, 0));
  for (int i = 0; i < count; ++i) {
    RECT r = {};
    SendMessageW(control, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
    bar.parts.push_back(readPart(control, i, r));
  }
  return bar;
}

// The key holds every value draw() uses; when it matches, paint() reuses the image. Owner data
// stays out because the host draws those parts again on every paint.
LookKey lookOf(const Bar& bar) {
  LookKey look;
  look << bar.simple << bar.grip << bar.font << bar.colour << static_cast<int>(bar.parts.size());
  for (const Part& part : bar.parts) look << part.rect << part.text << part.type << part.icon;
  return look;
}

// Texts of a part: the segments between tabs go left, centre and right.
void drawTexts(HDC dc, const Bar& bar, const Part& part, RECT r) {
  // There are at most three segments, each laid over the whole part with its own alignment. Only
  // the first two look for a tab, so "A\tB\tC" draws A left, B centred and C right. The third
  // segment keeps any further tabs. "A\t" still reaches an empty centre segment because start (2)
  // equals the size.
  static const UINT kAlign[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
  std::size_t start = 0;
  for (int segment = 0; segment < 3 && start <= part.text.size(); ++segment) {
    std::size_t tab = segment < 2 ? part.text.find(L'\t', start) : std::wstring::npos;
    std::wstring text = part.text.substr(start, tab == std::wstring::npos ? std::wstring::npos : tab - start);
    RECT place = r;
    drawHostText(dc, bar.font, text, place,
                 kAlign[segment] | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS, bar.colour);
    if (tab == std::wstring::npos) break;
    start = tab + 1;
  }
}

void drawStrip(GraphicsObj& graphics, int w, int h, const Scale& s) {
  const int one = s.px(1);
  SolidBrushObj ground;
  // When see-through, the ground is three fifths of controlAlpha: 200 gives 120.
  ground.create(argbFromColour(kWhite, transparentControls ? controlAlpha * 3 / 5 : 255));
  graphics.fillRectangleI(ground, 0, 0, w, h);
  LinearGradientBrushObj shade;
  shade.create(makePoint(0, 0), makePoint(0, static_cast<float>(h)), argbFromColour(accentColour, 40),
               argbFromColour(kBlack, 15));
  graphics.fillRectangleI(shade, 0, 0, w, h);
  // A dark top edge is drawn with a light line one pixel below it.
  strokeCrispLine(graphics, argbFromColour(kBlack, 60), 0, 0, w - 1, 0, one);
  strokeCrispLine(graphics, argbFromColour(kWhite, 170), 0, one, w - 1, one, one);
}

void drawSeparator(GraphicsObj& graphics, int x, int h, const Scale& s) {
  const int one = s.px(1), inset = s.px(4);
  // Separators are skipped when the bar is too short for a 2-pixel line between the top and bottom
  // insets.
  if (h - 2 * inset < 2) return;
  strokeCrispLine(graphics, argbFromColour(kBlack, 60), x - one, inset, x - one, h - inset, one);
  strokeCrispLine(graphics, argbFromColour(kWhite, 160), x, inset, x, h - inset, one);
}

// Three rows of dots in the bottom right corner, each dot dark with a light
// shadow.
void drawGrip(GraphicsObj& graphics, int w, int h, const Scale& s) {
  // Row 0 has one dot, row 1 two and row 2 three, forming a triangle in the corner. At 96 DPI the
  // dot is 2 and the step 4, so row 2, column 0 sits at (w - 5, h - 5). Its light shadow goes one
  // pixel lower right, and the dark dot is drawn over it.
  const int dot = s.px(kGripDot), step = s.px(kGripDot * 2);
  SolidBrushObj light, dark;
  light.create(argbFromColour(kWhite, 200));
  dark.create(argbFromColour(kBlack, 90));
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column <= row; ++column) {
      int x = w - step * (column + 1) - s.px(1), y = h - step * (3 - row) - s.px(1);
      graphics.fillRectangleI(light, x + s.px(1), y + s.px(1), dot, dot);
      graphics.fillRectangleI(dark, x, y, dot, dot);
    }
}

void draw(SeeThroughImage& image, const Bar& bar, const Scale& s) {
  const int w = image.width(), h = image.height();
  {
    GraphicsObj& graphics = image.canvas().graphics();
    drawStrip(graphics, w, h, s);
    if (!bar.simple)
      for (std::size_t i = 0; i + 1 < bar.parts.size(); ++i)
        if (!(bar.parts[i].type & SBT_NOBORDERS)) drawSeparator(graphics, bar.parts[i].rect.right, h, s);
    if (bar.grip) drawGrip(graphics, w, h, s);
  }
  // The GDI+ strip is laid down before finish(); icons and texts are then drawn with GDI on
  // image.dc().
  image.finish();
  const int inset = s.px(kTextInset);
  for (const Part& part : bar.parts) {
    // Owner-drawn parts are left as bare strip; askHostToDraw fills them after the image is shown.
    if (part.type & SBT_OWNERDRAW) continue;
    RECT r = part.rect;
    r.left += inset;
    r.right -= inset;
    if (part.icon) {
      // The icon takes the small-icon size at the control's DPI and is centred vertically. The
      // text then starts one inset past it.
      const int icon = systemMetricForDpi(SM_CXSMICON, s.dpi);
      DrawIconEx(image.dc(), r.left, (r.top + r.bottom - icon) / 2, part.icon, icon, icon, 0, nullptr, DI_NORMAL);
      r.left += icon + inset;
    }
    drawTexts(image.dc(), bar, part, r);
  }
}

// The host draws its owner-drawn parts over the strip, as the control would
// have asked it to.
void askHostToDraw(HWND control, const Bar& bar) {
  // This runs after every paint, reused image or not, using a DC of the control itself. itemID is
  // SB_SIMPLEID in simple mode, otherwise the part index. itemData is what SB_GETTEXTW returned
  // for the part.
  HWND parent = GetParent(control);
  if (!parent) return;
  WindowDc dc(control, GetDC(control));
  if (!dc.get()) return;
  for (std::size_t i = 0; i < bar.parts.size(); ++i) {
    const Part& part = bar.parts[i];
    if (!(part.type & SBT_OWNERDRAW)) continue;
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_STATIC;
    item.CtlID = static_cast<UINT>(GetWindowLongPtrW(control, GWLP_ID));
    item.itemID = bar.simple ? SB_SIMPLEID : static_cast<UINT>(i);
    item.itemAction = ODA_DRAWENTIRE;
    item.hwndItem = control;
    item.hDC = dc.get();
    item.rcItem = part.rect;
    item.itemData = static_cast<ULONG_PTR>(part.ownerData);
    SendMessageW(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
  }
}

void paint(HWND control) {
  Bar bar = readBar(control);
  SeeThroughImage image(control, SeeThroughImage::Area::Client, lookOf(bar));
  if (!image) return;
  // Drawing happens only when the look key changed; otherwise the kept image is copied back and
  // shown as is.
  if (!image.reused()) draw(image, bar, scaleOfControl(control));
  image.copyBack();
  image.show();
  askHostToDraw(control, bar);
}

LRESULT CALLBACK statusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT answer = 0; passedOnWhenRetired(window, message, wParam, lParam, answer)) return answer;
  if (LRESULT answer = 0; passedOnInSystemLook(window, message, wParam, lParam, answer)) return answer;
  HostLookScope looks(window, isPaintMessage(message));
  LRESULT result = 0;
  // Messages answerDrawnKindMessage handles go to paint; everything else reaches the control's
  // previous procedure.
  if (answerDrawnKindMessage(paint, window, message, wParam, result)) return result;
  return passOnToPrevious(window, message, wParam, lParam);
}

}  // namespace

bool skinStatusBar(int owner, HWND control) {
  // The class name, the record array and statusBarProc are what make skinDrawnControl treat this
  // as a status bar.
  return skinDrawnControl(owner, control, STATUSCLASSNAMEA, &SkinRecord::statusBarRecords, statusBarProc);
}

void applyStatusBars(int owner, HWND parent) {
  forEachChildOfClass(parent, STATUSCLASSNAMEA, [owner](HWND control) { skinStatusBar(owner, control); });
}

void renumberStatusBars(SkinRecord& skin, int owner) { renumberRecords(skin, &SkinRecord::statusBarRecords, owner); }

}  // namespace skin
