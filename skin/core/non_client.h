// Windows that come with the system's caption and frame: the engine's drawn
// caption and frame become the window's non-client area, so that the host's
// client area keeps its size, its coordinates and its children where they were.
#pragma once

#include <windows.h>

namespace skin {

struct SkinRecord;

// The window has a system caption or frame that the engine replaces.
bool hasSystemFrame(HWND window);

// The icon the window shows in its caption (not owned), or null.
HICON captionIconOf(HWND window);

// Takes the system's caption and frame off the skinned window `registryIndex`
// and grows it by what the drawn caption and frame need around the same client
// area, about the same centre. Its procedure must be the engine's already.
void takeOverFrame(int registryIndex);

// Puts the system's frame back on a window whose skin came off (its style bits
// given back already): the window shrinks to its client area plus the frame it
// had, about the same centre.
void giveBackFrame(HWND window, SIZE hostFrameSize);

// The drawn frame's widths around the client area, at the record's scale.
void measureFrame(SkinRecord& record);

// WM_NCCALCSIZE: the client area inside the drawn caption and frame.
LRESULT nonClientSize(SkinRecord& record, WPARAM wParam, LPARAM lParam);

// WM_NCHITTEST: whether the point lies in the host's client area (the host
// answers there). The drawn caption and frame answer HTCLIENT, so that the
// engine's caption buttons, moving and resizing see their usual mouse messages.
bool inHostClientArea(HWND window, const SkinRecord& record, LPARAM screenPoint);

// WM_NCPAINT: the drawn caption and frame from the frame canvas.
void paintNonClient(HWND window, SkinRecord& record);

// A client mouse message's point in window coordinates (what the engine's
// caption and resize code work in); `inClient` whether it lies in the host's
// client area.
LPARAM mouseInWindow(const SkinRecord& record, HWND window, LPARAM clientPoint, bool& inClient);

}  // namespace skin
