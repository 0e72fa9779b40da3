/* skin.dll from C: the DLL beside this program is loaded at run time and every
 * function looked up by name. Windows with a few controls are skinned through
 * SkinApplyW (a Unicode window titled in Hangul, outside the ANSI code page)
 * and SkinApplyA; the engine's window properties, the subclassed controls and
 * the drawn caption show what happened, also for the text colours and for a
 * block of the first version. Calls the engine must refuse leave
 * their windows as they were. Runs inside a Wine virtual desktop: the output
 * goes to CW_LOG_FILE, the exit code to CW_RESULT_FILE (tools/wine-test.sh). */
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "skin/skin_c.h"

/* Pointer types with the exports' WINAPI signatures, so calls through GetProcAddress use the
   matching calling convention. */
typedef BOOL(WINAPI* SkinStartFn)(void);
typedef BOOL(WINAPI* SkinApplyWFn)(HWND, const SKIN_OPTIONSW*);
typedef BOOL(WINAPI* SkinApplyAFn)(HWND, const SKIN_OPTIONSA*);
typedef void(WINAPI* SkinSetControlOptionsFn)(BOOL, int, int);
typedef void(WINAPI* SkinSetHoverTrackingFn)(BOOL);
typedef BOOL(WINAPI* SkinRemoveFn)(HWND);

/* Filled by run from the DLL; run stops if any of them is missing. */
static SkinStartFn skinStart;
static SkinApplyWFn skinApplyW;
static SkinApplyAFn skinApplyA;
static SkinSetControlOptionsFn skinSetControlOptions;
static SkinSetHoverTrackingFn skinSetHoverTracking;
static SkinRemoveFn skinRemove;

/* Number of failed CHECKs; main turns it into the exit code and the result file. */
static int failures;

/* Counts a failure and prints file, line, message and the condition's text, then goes on; the
   do/while(0) makes it act as one statement, even after an if without braces. */
#define CHECK(condition, what)                                                \
  do {                                                                        \
    if (!(condition)) {                                                       \
      ++failures;                                                             \
      printf("%s:%d: FAILED: %s (%s)\n", __FILE__, __LINE__, what, #condition); \
    }                                                                         \
  } while (0)

/* Title and control text of the wide windows; the ANSI window is titled with kQuestions instead. */
static const WCHAR kHangul[] = L"\xd55c\xae00 \xd55c\xae00";
static const char kQuestions[] = "?? ??"; /* what code page 936 makes of kHangul */
/* Body colour handed to the engine; screenPixel checks that the client shows it exactly. */
static const COLORREF kBody = RGB(210, 225, 240);
/* Size of every host window. */
static const int kWidth = 420, kHeight = 260;

/* Control ids 1 to 4, in creation order; CHILD_COUNT equals the last id, so the checks loop from 1
   to CHILD_COUNT. */
enum { PUSH_BUTTON = 1, CHECK_BOX, EDIT, LIST_BOX, CHILD_COUNT = 4 };

/* How the next window's WM_CREATE applies the skin, and what the call said. */
static struct {
  int how; /* 0 none, 'W' SkinApplyW, 'A' SkinApplyA */
  /* The options block handed on, or NULL. */
  const void* options;
  /* Set to -1 before each window, so a window made with how 0 keeps -1. */
  BOOL result;
} next;

/* Messages are handled until none has arrived for 100 ms (at most 3 s). */
static void settle(void) {
  DWORD end = GetTickCount() + 3000;
  int quiet = 0;
  /* quiet counts 50 ms waits in a row in which nothing arrived, and two end the loop. The deadline
     is compared as a signed difference, so it holds across GetTickCount's wraparound. */
  while (quiet < 2 && (LONG)(end - GetTickCount()) > 0) {
    MSG message;
    int handled = 0;
    /* Every queued message is dispatched, and any arrival restarts the quiet count. */
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
      handled = 1;
    }
    if (handled) {
      quiet = 0;
    } else if (MsgWaitForMultipleObjects(0, NULL, FALSE, 50, QS_ALLINPUT) == WAIT_TIMEOUT) {
      ++quiet;
    }
  }
}

static LRESULT CALLBACK wideProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  /* The controls are made inside WM_CREATE before the skin is applied, so the engine finds all
     four children when it is called. */
  if (message == WM_CREATE) {
    HINSTANCE instance = GetModuleHandleW(NULL);
    CreateWindowExW(0, L"Button", L"OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 40, 100, 28, window,
                    (HMENU)(INT_PTR)PUSH_BUTTON, instance, NULL);
    /* The check box and the edit carry the Hangul text, which only a Unicode window holds whole. */
    CreateWindowExW(0, L"Button", kHangul, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 80, 160, 22, window,
                    (HMENU)(INT_PTR)CHECK_BOX, instance, NULL);
    CreateWindowExW(WS_EX_CLIENTEDGE, L"Edit", kHangul, WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 110, 160, 24,
                    window, (HMENU)(INT_PTR)EDIT, instance, NULL);
    CreateWindowExW(0, L"ListBox", NULL, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 200, 40, 120, 90, window,
                    (HMENU)(INT_PTR)LIST_BOX, instance, NULL);
    /* The result is stored for the caller, which reads it after CreateWindowExW returns; returning
       0 lets creation go on whatever the call said. */
    if (next.how == 'W') next.result = skinApplyW(window, (const SKIN_OPTIONSW*)next.options);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

/* The same controls made through the A functions, so the window and its children are ANSI; the
   skin is applied only with how 'A'. */
static LRESULT CALLBACK ansiProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) {
    HINSTANCE instance = GetModuleHandleA(NULL);
    CreateWindowExA(0, "Button", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 20, 40, 100, 28, window,
                    (HMENU)(INT_PTR)PUSH_BUTTON, instance, NULL);
    CreateWindowExA(0, "Button", "check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 80, 160, 22, window,
                    (HMENU)(INT_PTR)CHECK_BOX, instance, NULL);
    CreateWindowExA(WS_EX_CLIENTEDGE, "Edit", "text", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 20, 110, 160, 24,
                    window, (HMENU)(INT_PTR)EDIT, instance, NULL);
    CreateWindowExA(0, "ListBox", NULL, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY, 200, 40, 120, 90, window,
                    (HMENU)(INT_PTR)LIST_BOX, instance, NULL);
    if (next.how == 'A') next.result = skinApplyA(window, (const SKIN_OPTIONSA*)next.options);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

/* A borderless host window made with the wide or the ANSI functions; its
 * WM_CREATE applies the skin as `how` says. */
static HWND makeWideHost(const WCHAR* title, int how, const void* options) {
  HWND window;
  /* The next window's WM_CREATE reads next, so it must be set before CreateWindowExW; windows are
     made one at a time on this thread. */
  next.how = how;
  next.options = options;
  next.result = -1;
  /* WS_POPUP gives no system caption or border, so WS_SYSMENU is present only if the engine added
     it. */
  window = CreateWindowExW(0, L"DllTestWide", title, WS_POPUP, 60, 60, kWidth, kHeight, NULL, NULL,
                           GetModuleHandleW(NULL), NULL);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  /* Messages are handled after showing, so the engine's drawing is done before any check. */
  settle();
  return window;
}

static HWND makeAnsiHost(const char* title, int how, const void* options) {
  HWND window;
  next.how = how;
  next.options = options;
  next.result = -1;
  window = CreateWindowExA(0, "DllTestAnsi", title, WS_POPUP, 60, 60, kWidth, kHeight, NULL, NULL,
                           GetModuleHandleA(NULL), NULL);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  settle();
  return window;
}

/* Reads a named window property as an integer; an absent property gives 0. */
static INT_PTR prop(HWND window, const char* name) { return (INT_PTR)GetPropA(window, name); }

/* The window is in the engine's registry and subclassed, and so is each of
 * its controls, in the window's own character set. */
static void checkSkinned(HWND window, BOOL unicode, const char* what) {
  int i;
  /* The check messages treat Hw_lbID as the window's registry index, the value each control's
     Hw_FuID must repeat. */
  INT_PTR index = prop(window, "Hw_lbID");
  printf("checking %s\n", what);
  CHECK(index > 0, "the window is in the engine's registry");
  CHECK(prop(window, "Hw_hProc") != 0, "the window is subclassed");
  CHECK((GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU) != 0, "WS_SYSMENU is added");
  CHECK(IsWindowUnicode(window) == unicode, "the window keeps its character set");
  /* A skinned push button must have been changed to BS_OWNERDRAW; BS_TYPEMASK isolates the button
     kind. */
  CHECK((GetWindowLongPtrW(GetDlgItem(window, PUSH_BUTTON), GWL_STYLE) & BS_TYPEMASK) == BS_OWNERDRAW,
        "the push button is owner-drawn");
  for (i = 1; i <= CHILD_COUNT; ++i) {
    HWND child = GetDlgItem(window, i);
    CHECK(prop(child, "Hw_hProc") != 0, "the control is subclassed");
    CHECK(prop(child, "Hw_FuID") == index, "the control belongs to the window's record");
    CHECK(IsWindowUnicode(child) == unicode, "the control keeps its character set");
  }
}

/* Nothing of the engine on the window or its controls. */
static void checkPlain(HWND window, const char* what) {
  int i;
  printf("checking %s\n", what);
  CHECK(prop(window, "Hw_lbID") == 0, "the window is not in the engine's registry");
  CHECK(prop(window, "Hw_hProc") == 0, "the window is not subclassed");
  CHECK((GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU) == 0, "the style is unchanged");
  CHECK((GetWindowLongPtrW(GetDlgItem(window, PUSH_BUTTON), GWL_STYLE) & BS_TYPEMASK) == BS_PUSHBUTTON,
        "the push button keeps its style");
  /* Every one of the four controls must lack Hw_hProc. */
  for (i = 1; i <= CHILD_COUNT; ++i) CHECK(prop(GetDlgItem(window, i), "Hw_hProc") == 0, "the control is plain");
}

/* The screen's pixels in a rectangle of the window (window coordinates). */
static DWORD* grab(HWND window, int left, int top, int right, int bottom) {
  /* The rectangle is in window coordinates; the title band (4,4) to (300,22) is 296 by 18 pixels. */
  int width = right - left, height = bottom - top;
  RECT r;
  BITMAPINFO info;
  void* bits = NULL;
  DWORD* pixels = NULL;
  HDC screen, memory;
  HBITMAP bitmap, previous;
  GetWindowRect(window, &r);
  memset(&info, 0, sizeof(info));
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  /* A negative height makes the DIB top-down, so pixels run left to right from the band's top row. */
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  screen = GetDC(NULL);
  memory = CreateCompatibleDC(screen);
  bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
  if (bitmap) {
    previous = (HBITMAP)SelectObject(memory, bitmap);
    /* Copies whatever the screen shows at the window's top-left plus the offsets, including any
       window above it. */
    BitBlt(memory, 0, 0, width, height, screen, r.left + left, r.top + top, SRCCOPY);
    SelectObject(memory, previous);
    /* The pixels are copied out because the DIB's memory goes with the bitmap; the caller frees
       the copy. */
    pixels = (DWORD*)malloc((size_t)width * height * sizeof(DWORD));
    if (pixels) {
      int i;
      memcpy(pixels, bits, (size_t)width * height * sizeof(DWORD));
      /* The top byte of each pixel is cleared, so comparisons depend only on the three colour
         bytes. */
      for (i = 0; i < width * height; ++i) pixels[i] &= 0x00FFFFFF;
    }
    DeleteObject(bitmap);
  }
  DeleteDC(memory);
  ReleaseDC(NULL, screen);
  /* NULL when the bitmap or the copy could not be made. */
  return pixels;
}

/* The caption band where the title goes: left of the close button. */
#define TITLE_LEFT 4
#define TITLE_TOP 4
#define TITLE_RIGHT 300
#define TITLE_BOTTOM 22
/* 296 by 18, that is 5328 pixels. */
#define TITLE_PIXELS ((TITLE_RIGHT - TITLE_LEFT) * (TITLE_BOTTOM - TITLE_TOP))

/* The title band once it is drawn and holds still: two grabs in a row agree
 * and the band is not one colour. NULL when that does not happen in 5 s. */
static DWORD* titleBand(HWND window) {
  DWORD end = GetTickCount() + 5000;
  DWORD* last = NULL;
  for (;;) {
    DWORD* now;
    settle();
    now = grab(window, TITLE_LEFT, TITLE_TOP, TITLE_RIGHT, TITLE_BOTTOM);
    /* A band counts only when two grabs in a row are byte for byte the same, so a band still being
       drawn is not taken. */
    if (now && last && memcmp(now, last, TITLE_PIXELS * sizeof(DWORD)) == 0) {
      int i, drawn = 0;
      for (i = 0; i < TITLE_PIXELS; ++i)
        if (now[i] != now[0]) ++drawn;
      /* More than 30 pixels must differ from the first pixel, so a band of a single fill with a
         few stray pixels does not pass as a title. */
      if (drawn > 30) {
        free(last);
        /* The matching grab goes to the caller, who frees it; the earlier one is freed here. */
        return now;
      }
    }
    /* After a failed pass the newest grab is kept for the next comparison. */
    free(last);
    last = now;
    if ((LONG)(end - GetTickCount()) <= 0) {
      free(last);
      return NULL;
    }
  }
}

/* One screen pixel at window coordinates, as GetPixel returns it. */
static COLORREF screenPixel(HWND window, int x, int y) {
  RECT r;
  HDC screen = GetDC(NULL);
  COLORREF colour;
  GetWindowRect(window, &r);
  colour = GetPixel(screen, r.left + x, r.top + y);
  ReleaseDC(NULL, screen);
  return colour;
}

/* Registered through the W and A functions, so windows of the first class are Unicode and of the
   second ANSI, which checkSkinned compares with IsWindowUnicode. */
static void registerClasses(void) {
  WNDCLASSEXW wide;
  WNDCLASSEXA ansi;
  memset(&wide, 0, sizeof(wide));
  wide.cbSize = sizeof(wide);
  wide.lpfnWndProc = wideProc;
  wide.hInstance = GetModuleHandleW(NULL);
  wide.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
  wide.lpszClassName = L"DllTestWide";
  RegisterClassExW(&wide);
  memset(&ansi, 0, sizeof(ansi));
  ansi.cbSize = sizeof(ansi);
  ansi.lpfnWndProc = ansiProc;
  ansi.hInstance = GetModuleHandleA(NULL);
  ansi.hCursor = LoadCursorA(NULL, (LPCSTR)IDC_ARROW);
  ansi.lpszClassName = "DllTestAnsi";
  RegisterClassExA(&ansi);
}

/* The version resource names the package's version, 1.0. */
static void checkVersion(const WCHAR* path) {
  DWORD ignored = 0;
  /* A size of 0 means no version resource: the check fails and nothing is read. */
  DWORD size = GetFileVersionInfoSizeW(path, &ignored);
  void* data = size ? malloc(size) : NULL;
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT fixedSize = 0;
  CHECK(size > 0, "skin.dll has a version resource");
  if (!data) return;
  if (GetFileVersionInfoW(path, 0, size, data) && VerQueryValueW(data, L"\\", (void**)&fixed, &fixedSize) && fixed)
    CHECK(fixed->dwFileVersionMS == MAKELONG(0, 1) && fixed->dwFileVersionLS == 0, "skin.dll is version 1.0");
  else
    CHECK(0, "the version resource reads");
  free(data);
}

/* skin.dll from this program's folder. */
static HMODULE loadSkinDll(void) {
  WCHAR path[MAX_PATH];
  /* Length 0 means failure, and MAX_PATH means the path was cut short; both stop the load. */
  DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
  WCHAR* slash;
  if (length == 0 || length >= MAX_PATH) return NULL;
  slash = wcsrchr(path, L'\\');
  /* The folder part plus the 9 characters of skin.dll and its null must fit in MAX_PATH. */
  if (!slash || (size_t)(slash + 1 - path) + 9 >= MAX_PATH) return NULL;
  wcscpy(slash + 1, L"skin.dll");
  checkVersion(path);
  /* A full path loads the file beside the program, not one found by the search order. */
  return LoadLibraryW(path);
}

/* Pixels of the title band within 24 levels of `colour`. */
static int titlePixelsNear(HWND window, COLORREF colour) {
  /* Returns -1 when no drawn band appears, which fails both the >20 and the ==0 checks. */
  DWORD* band = titleBand(window);
  int i, count = 0;
  if (!band) return -1;
  for (i = 0; i < TITLE_PIXELS; ++i) {
    /* Grabbed pixels are 0x00RRGGBB with blue in the low byte, so they are rebuilt into a COLORREF
       for the channel macros. */
    COLORREF c = RGB((band[i] >> 16) & 0xFF, (band[i] >> 8) & 0xFF, band[i] & 0xFF);
    /* Every channel must be within 24; (250, 205, 60) counts as near kText (255, 210, 40). */
    if (abs(GetRValue(c) - GetRValue(colour)) <= 24 && abs(GetGValue(c) - GetGValue(colour)) <= 24 &&
        abs(GetBValue(c) - GetBValue(colour)) <= 24)
      ++count;
  }
  free(band);
  return count;
}

/* The text colours (a block of this version), and a version-1 block, which
 * ends before them, in both forms. */
static void runTextColours(void) {
  const COLORREF kDark = RGB(30, 34, 42), kText = RGB(255, 210, 40), kDisabledText = RGB(60, 200, 235);
  SKIN_OPTIONSW wide;
  SKIN_OPTIONSA ansi;
  HWND window;

  /* If the version-1 sizes were not shorter, the truncated blocks below would test nothing. */
  CHECK(SKIN_OPTIONSW_V1_SIZE < sizeof(SKIN_OPTIONSW) && SKIN_OPTIONSA_V1_SIZE < sizeof(SKIN_OPTIONSA),
        "a version-1 block is shorter");
  memset(&wide, 0, sizeof(wide));
  wide.cbSize = sizeof(wide);
  wide.fields = SKIN_OPT_BACKGROUNDCOLOUR | SKIN_OPT_TEXTCOLOUR | SKIN_OPT_DISABLEDTEXTCOLOUR;
  wide.backgroundColour = kDark;
  wide.textColour = kText;
  wide.disabledTextColour = kDisabledText;
  window = makeWideHost(L"text colour", 'W', &wide);
  CHECK(next.result == TRUE, "SkinApplyW with the text colours");
  checkSkinned(window, TRUE, "a window skinned with the text colours");
  CHECK(titlePixelsNear(window, kText) > 20, "the title is drawn in the text colour");
  /* The edit's Kj_Ztys must hold the given text colour and, below, the push button's Kj_Jzzts the
     disabled text colour. */
  CHECK(prop(GetDlgItem(window, EDIT), "Kj_Ztys") == (INT_PTR)kText, "the edit's text takes the window's colour");
  CHECK(prop(GetDlgItem(window, PUSH_BUTTON), "Kj_Jzzts") == (INT_PTR)kDisabledText,
        "the push button's disabled text takes the window's disabled colour");
  DestroyWindow(window);

  /* Without the bit the members are not read: the title stays white. */
  wide.fields = SKIN_OPT_BACKGROUNDCOLOUR;
  /* The colour members still hold kText and kDisabledText; only the missing bits keep them from
     being used. */
  window = makeWideHost(L"no text colour", 'W', &wide);
  CHECK(next.result == TRUE, "SkinApplyW without the text colours");
  CHECK(titlePixelsNear(window, kText) == 0, "without the bit the title keeps its colour");
  CHECK(titlePixelsNear(window, RGB(255, 255, 255)) > 20, "the title is white as before");
  /* Without the bit the edit has no Kj_Ztys, which reads 0. */
  CHECK(prop(GetDlgItem(window, EDIT), "Kj_Ztys") == 0, "the edit's text stays black");
  DestroyWindow(window);

  /* A version-1 block: read up to buttonInset; the later bits are refused. */
  wide.cbSize = (DWORD)SKIN_OPTIONSW_V1_SIZE;
  /* With only the background bit, a block cut at the version-1 size is accepted. */
  window = makeWideHost(L"version 1", 'W', &wide);
  CHECK(next.result == TRUE, "a version-1 block is read");
  checkSkinned(window, TRUE, "a window skinned from a version-1 block");
  DestroyWindow(window);
  /* The text colour bit asks for a member past the end of a version-1 block, so the call is
     refused and the window must stay plain. */
  wide.fields |= SKIN_OPT_TEXTCOLOUR;
  window = makeWideHost(L"version 1 with a later bit", 'W', &wide);
  CHECK(next.result == FALSE, "a version-1 block cannot give the text colour");
  checkPlain(window, "a window offered a version-1 block with a later bit");
  DestroyWindow(window);

  memset(&ansi, 0, sizeof(ansi));
  ansi.cbSize = sizeof(ansi);
  /* The ANSI window gets only the text colour, with no background bit. */
  ansi.fields = SKIN_OPT_TEXTCOLOUR;
  ansi.textColour = kText;
  window = makeAnsiHost("text colour", 'A', &ansi);
  CHECK(next.result == TRUE, "SkinApplyA with the text colour");
  CHECK(titlePixelsNear(window, kText) > 20, "the ANSI window's title is drawn in the text colour");
  /* Without the disabled colour bit, the push button's Kj_Jzzts must hold the value the check
     names as the one disabled texts keep. */
  CHECK(prop(GetDlgItem(window, PUSH_BUTTON), "Kj_Jzzts") == (INT_PTR)RGB(0x60, 0x60, 0x60),
        "without the disabled colour, disabled texts keep theirs");
  DestroyWindow(window);
  ansi.cbSize = (DWORD)SKIN_OPTIONSA_V1_SIZE;
  /* The ANSI version-1 block with only the background bit must be read too. */
  ansi.fields = SKIN_OPT_BACKGROUNDCOLOUR;
  window = makeAnsiHost("version 1", 'A', &ansi);
  CHECK(next.result == TRUE, "a version-1 block is read by SkinApplyA");
  DestroyWindow(window);
  settle();
}

/* A dialog box with a caption and one button, from a template in memory. */
static INT_PTR CALLBACK dialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  (void)dialog;
  (void)wParam;
  (void)lParam;
  /* TRUE only for WM_INITDIALOG, which lets the dialog manager set the focus; every other message
     gets the default handling. */
  return message == WM_INITDIALOG;
}

static HWND makeDialog(void) {
  /* With an 18-byte header, 4 bytes of menu and class and 14 of title, the item begins at byte 36,
     a DWORD boundary. */
  static struct {
    DLGTEMPLATE head;
    WORD menu, windowClass;
    WCHAR title[7]; /* the item after it starts on a DWORD boundary */
    DLGITEMTEMPLATE item;
    WCHAR itemClass[7];
    WCHAR itemTitle[3];
    WORD creationData;
  } t;
  /* The static template is filled anew on every call; DS_SETFONT is not set, so no font fields
     follow the title. */
  memset(&t, 0, sizeof(t));
  /* WS_VISIBLE shows the modeless dialog as soon as it is made. */
  t.head.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  /* One item, the OK button. */
  t.head.cdit = 1;
  t.head.cx = 160;
  t.head.cy = 80;
  wcscpy(t.title, L"Dialog");
  t.item.style = WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON;
  t.item.x = 50;
  t.item.y = 50;
  t.item.cx = 50;
  t.item.cy = 14;
  t.item.id = IDOK;
  wcscpy(t.itemClass, L"Button");
  wcscpy(t.itemTitle, L"OK");
  /* Modeless and Unicode: the dialog returns at once, and the caller destroys it. */
  return CreateDialogIndirectParamW(GetModuleHandleW(NULL), &t.head, NULL, dialogProc, 0);
}

/* Every dialog of the thread, through SkinThreadWindowsW/A and SkinStopThreadWindows. */
static void runThreadDialogs(HMODULE dll) {
  typedef BOOL(WINAPI * ThreadWFn)(const SKIN_OPTIONSW*);
  typedef BOOL(WINAPI * ThreadAFn)(const SKIN_OPTIONSA*);
  typedef void(WINAPI * StopFn)(void);
  ThreadWFn threadW = (ThreadWFn)(void (*)(void))GetProcAddress(dll, "SkinThreadWindowsW");
  ThreadAFn threadA = (ThreadAFn)(void (*)(void))GetProcAddress(dll, "SkinThreadWindowsA");
  StopFn stop = (StopFn)(void (*)(void))GetProcAddress(dll, "SkinStopThreadWindows");
  SKIN_OPTIONSA ansi;
  HWND dialog;
  CHECK(threadW && threadA && stop, "the thread-dialog functions are exported by their plain names");
  if (!(threadW && threadA && stop)) return;
  memset(&ansi, 0, sizeof(ansi));
  /* With cbSize 0, SkinThreadWindowsA must refuse. */
  CHECK(threadA(&ansi) == FALSE, "SkinThreadWindowsA refuses a cbSize of 0");
  dialog = makeDialog();
  CHECK(dialog != NULL, "the dialog is made");
  /* A dialog made while thread skinning is off is not skinned. */
  CHECK(prop(dialog, "Hw_lbID") == 0, "a dialog made before SkinThreadWindows is plain");
  DestroyWindow(dialog);

  ansi.cbSize = sizeof(ansi);
  ansi.fields = SKIN_OPT_BACKGROUNDCOLOUR;
  ansi.backgroundColour = kBody;
  CHECK(threadA(&ansi) == TRUE, "SkinThreadWindowsA with options");
  /* After SkinThreadWindowsA, a NULL block replaces the options already set and still succeeds. */
  CHECK(threadW(NULL) == TRUE, "SkinThreadWindowsW with no options replaces them");
  dialog = makeDialog();
  settle();
  /* The dialog is skinned on creation once thread skinning is on. */
  CHECK(prop(dialog, "Hw_lbID") > 0, "a dialog made afterwards is skinned");
  /* The engine takes WS_CAPTION off and draws the caption itself. */
  CHECK((GetWindowLongPtrW(dialog, GWL_STYLE) & WS_CAPTION) == 0, "its system caption is replaced");
  CHECK(prop(GetDlgItem(dialog, IDOK), "Hw_hProc") != 0, "its button is skinned");
  DestroyWindow(dialog);
  /* After stopping, new dialogs are not skinned and keep their WS_CAPTION. */
  stop();
  dialog = makeDialog();
  settle();
  CHECK(prop(dialog, "Hw_lbID") == 0, "after SkinStopThreadWindows a dialog is plain");
  CHECK((GetWindowLongPtrW(dialog, GWL_STYLE) & WS_CAPTION) == WS_CAPTION, "and keeps its caption");
  DestroyWindow(dialog);
  settle();
}

static void run(HMODULE dll) {
  SKIN_OPTIONSW wide;
  SKIN_OPTIONSA ansi;
  SKIN_BOTTOM_ITEMW wideItem = {-1, kHangul, NULL, 0, RGB(255, 255, 255)};
  SKIN_BOTTOM_ITEMA ansiItem = {-1, "ready", NULL, 0, RGB(255, 255, 255)};
  WCHAR title[64];
  HWND window, gone;
  DWORD* hangulTitle;
  DWORD* questionTitle;

  /* Each export is cast from GetProcAddress's FARPROC through a plain function pointer type. */
  skinStart = (SkinStartFn)(void (*)(void))GetProcAddress(dll, "SkinStart");
  skinApplyW = (SkinApplyWFn)(void (*)(void))GetProcAddress(dll, "SkinApplyW");
  skinApplyA = (SkinApplyAFn)(void (*)(void))GetProcAddress(dll, "SkinApplyA");
  skinSetControlOptions = (SkinSetControlOptionsFn)(void (*)(void))GetProcAddress(dll, "SkinSetControlOptions");
  skinSetHoverTracking = (SkinSetHoverTrackingFn)(void (*)(void))GetProcAddress(dll, "SkinSetHoverTracking");
  skinRemove = (SkinRemoveFn)(void (*)(void))GetProcAddress(dll, "SkinRemove");
  CHECK(skinStart && skinApplyW && skinApplyA && skinSetControlOptions && skinSetHoverTracking && skinRemove,
        "every function is exported by its plain name");
  if (!(skinStart && skinApplyW && skinApplyA && skinSetControlOptions && skinSetHoverTracking && skinRemove))
    return;
  /* SkinSetLabelRule is only looked up, never called. */
  CHECK(GetProcAddress(dll, "SkinSetLabelRule") != NULL, "SkinSetLabelRule is exported by its plain name");
  /* Neither form of the stdcall-decorated name may be found, only the plain one. */
  CHECK(GetProcAddress(dll, "SkinStart@0") == NULL && GetProcAddress(dll, "_SkinStart@0") == NULL,
        "no decorated name is exported");

  registerClasses();
  SetCursorPos(790, 590); /* away from the windows: no hover, no tooltips */

  /* Before the engine is started nothing is skinned. */
  window = makeWideHost(L"early", 'W', NULL);
  /* Before SkinStart, applying fails and leaves the window as it was. */
  CHECK(next.result == FALSE, "SkinApplyW before SkinStart fails");
  checkPlain(window, "a window offered to the engine before it started");
  DestroyWindow(window);

  CHECK(skinStart() == TRUE, "SkinStart starts the engine");
  /* SkinStart on a started engine succeeds again. */
  CHECK(skinStart() == TRUE, "a second SkinStart does nothing and succeeds");
  skinSetHoverTracking(FALSE);
  /* TRUE switches the skinning of child controls on; -1 leaves the other two values as they are. */
  skinSetControlOptions(TRUE, -1, -1);

  /* A Unicode window with a title outside the code page, through SkinApplyW. */
  memset(&wide, 0, sizeof(wide));
  wide.cbSize = sizeof(wide);
  wide.fields = SKIN_OPT_BACKGROUNDCOLOUR | SKIN_OPT_BOTTOMBARHEIGHT | SKIN_OPT_BOTTOMBARITEMS;
  wide.backgroundColour = kBody;
  /* A 22-pixel bottom bar with one item, whose text is the Hangul. */
  wide.bottomBarHeight = 22;
  wide.bottomBarItems = &wideItem;
  wide.bottomBarItemCount = 1;
  window = makeWideHost(kHangul, 'W', &wide);
  CHECK(next.result == TRUE, "SkinApplyW skins a Unicode window");
  checkSkinned(window, TRUE, "the Unicode window skinned through SkinApplyW");
  GetWindowTextW(window, title, 64);
  CHECK(wcscmp(title, kHangul) == 0, "the Hangul title is kept whole");
  hangulTitle = titleBand(window);
  CHECK(hangulTitle != NULL, "the caption is drawn with a title");
  /* At a point away from the controls, the body must show kBody exactly. */
  CHECK(screenPixel(window, 350, 160) == kBody, "the body has the colour it was given");
  /* A second SkinApplyW on a skinned window fails and leaves it as the checks found it. */
  CHECK(skinApplyW(window, NULL) == FALSE, "a window is skinned once");
  checkSkinned(window, TRUE, "the Unicode window after a second SkinApplyW");
  /* Off, and on again. */
  CHECK(skinRemove(window) == TRUE, "SkinRemove takes the skin off");
  checkPlain(window, "the Unicode window after SkinRemove");
  /* A second SkinRemove fails because the window is no longer skinned. */
  CHECK(skinRemove(window) == FALSE, "SkinRemove on a window not skinned fails");
  /* The same window can be skinned again after removal. */
  CHECK(skinApplyW(window, &wide) == TRUE, "a window whose skin was taken off is skinned again");
  checkSkinned(window, TRUE, "the Unicode window skinned again");
  DestroyWindow(window);
  settle();

  /* An ANSI window through SkinApplyA, titled with what the code page makes of
   * the Hangul: the Hangul title above drew differently. */
  memset(&ansi, 0, sizeof(ansi));
  ansi.cbSize = sizeof(ansi);
  ansi.fields = SKIN_OPT_BACKGROUNDCOLOUR | SKIN_OPT_BOTTOMBARHEIGHT | SKIN_OPT_BOTTOMBARITEMS;
  ansi.backgroundColour = kBody;
  ansi.bottomBarHeight = 22;
  ansi.bottomBarItems = &ansiItem;
  ansi.bottomBarItemCount = 1;
  window = makeAnsiHost(kQuestions, 'A', &ansi);
  CHECK(next.result == TRUE, "SkinApplyA skins an ANSI window");
  checkSkinned(window, FALSE, "the ANSI window skinned through SkinApplyA");
  questionTitle = titleBand(window);
  CHECK(questionTitle != NULL, "the ANSI window's caption is drawn with a title");
  /* Compared only when both bands were grabbed; had the wide title gone through the code page, it
     would be drawn as kQuestions and the bands would match. */
  if (hangulTitle && questionTitle)
    CHECK(memcmp(hangulTitle, questionTitle, TITLE_PIXELS * sizeof(DWORD)) != 0,
          "the Hangul title is not drawn as question marks");
  /* Both grabs belong to this function and are freed here; free does nothing with NULL. */
  free(hangulTitle);
  free(questionTitle);
  DestroyWindow(window);

  /* No options: every default. */
  window = makeWideHost(L"defaults", 'W', NULL);
  /* NULL options take every default, in both forms. */
  CHECK(next.result == TRUE, "SkinApplyW with NULL options");
  checkSkinned(window, TRUE, "a window skinned with NULL options");
  DestroyWindow(window);
  window = makeAnsiHost("defaults", 'A', NULL);
  CHECK(next.result == TRUE, "SkinApplyA with NULL options");
  checkSkinned(window, FALSE, "an ANSI window skinned with NULL options");
  DestroyWindow(window);

  /* Blocks this version does not read are refused and change nothing. */
  wide.cbSize = 0;
  window = makeWideHost(L"cbSize 0", 'W', &wide);
  CHECK(next.result == FALSE, "a cbSize of 0 is refused");
  checkPlain(window, "a window offered with cbSize 0");
  DestroyWindow(window);
  /* A block 4 bytes longer than this version's is taken as a later version and refused. */
  wide.cbSize = sizeof(wide) + 4;
  window = makeWideHost(L"cbSize too big", 'W', &wide);
  CHECK(next.result == FALSE, "a cbSize of a later version is refused");
  checkPlain(window, "a window offered with a later cbSize");
  DestroyWindow(window);
  wide.cbSize = sizeof(wide);
  /* A fields bit this version does not know. */
  wide.fields |= 0x80000000u;
  window = makeWideHost(L"unknown field", 'W', &wide);
  CHECK(next.result == FALSE, "an unknown fields bit is refused");
  checkPlain(window, "a window offered with an unknown fields bit");
  DestroyWindow(window);
  ansi.cbSize = 0;
  window = makeAnsiHost("cbSize 0", 'A', &ansi);
  CHECK(next.result == FALSE, "a cbSize of 0 is refused by SkinApplyA");
  checkPlain(window, "an ANSI window offered with cbSize 0");
  DestroyWindow(window);
  ansi.cbSize = sizeof(ansi);
  ansi.bottomBarItems = NULL;
  /* A count of 2 with no array must be refused. */
  ansi.bottomBarItemCount = 2;
  window = makeAnsiHost("no items", 'A', &ansi);
  CHECK(next.result == FALSE, "a NULL item array with a count is refused");
  checkPlain(window, "an ANSI window offered a NULL item array");
  DestroyWindow(window);

  /* Windows that are not windows. */
  ansi.bottomBarItems = &ansiItem;
  /* The items and fields are put back, so in the calls below only the handle is wrong. */
  ansi.bottomBarItemCount = 1;
  wide.fields &= ~0x80000000u;
  CHECK(skinApplyW(NULL, &wide) == FALSE, "no window");
  CHECK(skinApplyA(NULL, NULL) == FALSE, "no window, no options");
  CHECK(skinApplyW((HWND)(INT_PTR)0x7654321, NULL) == FALSE, "a made-up handle");
  /* Made without skinning (how 0) and destroyed at once, leaving the handle of a window that no
     longer exists. */
  gone = makeWideHost(L"gone", 0, NULL);
  DestroyWindow(gone);
  CHECK(skinApplyA(gone, &ansi) == FALSE, "a destroyed window");

  /* Control options: -1 keeps a value, so controls stay plain until asked. */
  skinSetControlOptions(FALSE, -1, -1);
  /* -1 as the first argument keeps controls switched off while another value changes. */
  skinSetControlOptions(-1, 200, -1);
  window = makeWideHost(L"plain controls", 'W', NULL);
  CHECK(next.result == TRUE, "skinned with child controls switched off");
  CHECK(prop(window, "Hw_lbID") > 0, "the window is skinned");
  /* The window is registered, but its check box has no Hw_hProc. */
  CHECK(prop(GetDlgItem(window, CHECK_BOX), "Hw_hProc") == 0, "its controls are not");
  DestroyWindow(window);
  /* Switched back on, the next window's controls are all subclassed again. */
  skinSetControlOptions(TRUE, -1, -1);
  window = makeWideHost(L"skinned controls", 'W', NULL);
  checkSkinned(window, TRUE, "a window skinned after child controls are switched on again");
  DestroyWindow(window);
  settle();

  /* These run last, with the engine still started and child controls switched on. */
  runTextColours();
  runThreadDialogs(dll);
}

int main(void) {
  /* Both variables are optional; without them output goes to the console and only the exit code
     tells the result. */
  const char* log = getenv("CW_LOG_FILE");
  const char* result = getenv("CW_RESULT_FILE");
  HMODULE dll;
  /* Unbuffered, so every line reaches the log even if the program stops part way. */
  if (log && *log && freopen(log, "w", stdout)) setvbuf(stdout, NULL, _IONBF, 0);

  dll = loadSkinDll();
  CHECK(dll != NULL, "skin.dll loads from the program's folder");
  if (dll) {
    run(dll);
    /* FreeLibrary must succeed once every window is gone. */
    CHECK(FreeLibrary(dll), "skin.dll unloads");
  }
  printf(failures ? "%d check(s) FAILED\n" : "all checks passed\n", failures);
  if (result && *result) {
    FILE* f = fopen(result, "w");
    if (f) {
      /* 1 when any check failed, 0 otherwise, the same as the exit code. */
      fprintf(f, "%d\n", failures ? 1 : 0);
      fclose(f);
    }
  }
  fflush(stdout);
  return failures ? 1 : 0;
}
