// A small form runtime over USER32: controls made from a layout table, hidden
// fields that hold decimal text, a hidden colour field, label background
// colours, cloning a control, and waiting while events are processed.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

namespace form {

enum class Kind {
  Button,            // push button
  Label,             // STATIC; may carry a background colour
  TransparentLabel,  // STATIC drawn over its parent's background
  Field,             // hidden EDIT holding a value as text
  ColourField,       // hidden control holding one colour
};

// One row of a form's layout. Names are the form's own names for its
// controls; code finds a control by its ID.
struct ControlLayout {
  const char* name;
  Kind kind;
  int id;
  int left, top, width, height;
  const char* caption;  // ANSI (code page 936)
  bool visible;
  bool enabled;
  DWORD extraStyle;  // style bits beyond those of the kind
  int fontHeight;    // character height in pixels; 0 for the form's font
  COLORREF background;  // a label's colour; CLR_INVALID for none
};

// Creates the controls of `layout` on `parent`, in table order.
void createControls(HWND parent, const ControlLayout* layout, std::size_t count);

// The form name of a control ID of the last created layout ("" if none).
const char* nameOf(int id);

// Hidden fields.
void setFieldText(HWND parent, int id, const std::string& text);
std::string fieldText(HWND parent, int id);
void setFieldReal(HWND parent, int id, double value);  // shortest exact decimal text
long fieldInteger(HWND parent, int id);                 // leading integer digits
double fieldReal(HWND parent, int id);

// The colour field and label backgrounds. A control without a colour of its
// own reads as `fallback`.
void setColour(HWND control, COLORREF colour);
bool hasColour(HWND control);
COLORREF colourOf(HWND control, COLORREF fallback = CLR_INVALID);

// The answer to WM_CTLCOLORSTATIC for one of this form's labels: a cached
// solid brush of the label's colour, a hollow brush for a transparent label,
// or 0 when the form has nothing to say about the control.
LRESULT labelColourBrush(HDC dc, HWND control);

// Draws a shown label that has a colour and no caption the way it paints
// itself (its 1-pixel window-frame border if it has WS_BORDER, then its
// colour) through `parentDc`, a device context of its parent that does not
// clip children. Returns false, drawing nothing, for any other control.
// Many labels drawn this way cost one device context instead of one paint
// cycle each.
bool drawPlainLabel(HDC parentDc, HWND label);

// A new control of the same class, style, extended style, size and font as
// `original`, a child of the same parent with ID `id`, placed at (left, top)
// of the parent's client area. Created hidden unless `visible`.
HWND cloneControl(HWND original, int id, int left, int top, bool visible);

// Keeps dispatching this thread's window events until more than `ms`
// milliseconds of system tick count have passed. Returns false if WM_QUIT
// arrived meanwhile (it is posted again for the message loop).
bool waitProcessingEvents(DWORD ms);

// Forgets what the form knows about controls (colours); for a form that is
// made again on a new window in the same process.
void forgetControls();

}  // namespace form
