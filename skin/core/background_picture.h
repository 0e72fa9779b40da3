// The background picture a skin is applied with: decoded at most the size the
// window can show it at, its edge colour found and its open edges faded into
// it. A large picture is decoded on a worker thread: the window shows its
// colour at once and the picture when it is ready.
#pragma once

#include <windows.h>

#include <string>

#include "skin/core/engine_state.h"

namespace skin {

// Pictures whose header declares more pixels than this (4 million, e.g.
// 2000 x 2000) are decoded on a worker thread. Below it a decode takes at
// most a few tens of milliseconds, well within a window's first paint, and
// the picture shows in that paint.
constexpr long long kLaterPicturePixels = 4000000LL;

// Takes `bytes` as the background picture of `record` (whose hwnd is set):
// decoded now, or, for a large picture, started on a worker thread, the
// record showing no picture until it arrives. A picture refused (no picture,
// cut short, too large, or memory ran out) is dropped: the window shows its
// fill.
void takeBackgroundPicture(SkinRecord& record, const std::string& bytes);

// The registered message a worker posts to the window when its picture's
// pixels are ready (wParam: the decode's serial number).
UINT laterPictureMessage();
// On the window's thread, for that message: the picture becomes the window's
// background, exactly as if it had been decoded when the skin was applied,
// and the window is drawn again. A message for no pending decode is ignored.
void takeLaterPicture(HWND window, SkinRecord& record, WPARAM serial);
// The window is destroyed or its skin removed: its pending decode, if any, is
// dropped (the worker stops and frees its memory; nothing is posted).
void dropLaterPicture(HWND window);

// For tests: decodes pending on the calling thread, and decodes in the
// process whose memory is still held (a dropped one until its worker ends).
int laterPicturesPending();
int laterPictureDecodesAlive();

}  // namespace skin
