// Notes of what the engine changed on host windows, and giving it back.
#include "skin/core/host_changes.h"

#include "skin/core/properties.h"

#include <unordered_map>
#include <utility>
#include <vector>

#include "skin/core/per_thread.h"

namespace skin {

namespace {

struct Notes {
  LONG_PTR styleMask = 0;    // style bits the engine touched
  LONG_PTR style = 0;        // their values before
  LONG_PTR exStyleMask = 0;
  LONG_PTR exStyle = 0;
  std::vector<std::pair<UINT, LRESULT>> colours;  // a set-colour message and the colour before
  std::vector<const char*> properties;  // host look properties the engine set
};

std::unordered_map<HWND, Notes>& notes() {
  thread_local std::unordered_map<HWND, Notes>* all = nullptr;  // the calling thread's windows
  return perThread(all);
}

}  // namespace

void changeStyleBits(HWND window, int which, LONG_PTR clear, LONG_PTR set) {
  if (!window) return;
  const LONG_PTR now = GetWindowLongPtrA(window, which);
  Notes& note = notes()[window];
  LONG_PTR& mask = which == GWL_STYLE ? note.styleMask : note.exStyleMask;
  LONG_PTR& before = which == GWL_STYLE ? note.style : note.exStyle;
  const LONG_PTR fresh = (clear | set) & ~mask;  // bits not noted yet keep their first value
  before = (before & ~fresh) | (now & fresh);
  mask |= fresh;
  const LONG_PTR next = (now & ~clear) | set;
  if (next != now) SetWindowLongPtrA(window, which, next);
}

void noteListColour(HWND window, UINT setMessage, LRESULT previous) {
  if (!window) return;
  Notes& note = notes()[window];
  for (const auto& noted : note.colours)
    if (noted.first == setMessage) return;  // the first colour is the host's
  note.colours.emplace_back(setMessage, previous);
}

void noteEngineProperty(HWND window, const char* name) {
  if (!window) return;
  std::vector<const char*>& names = notes()[window].properties;
  for (const char* noted : names)
    if (noted == name) return;
  names.push_back(name);
}

void giveBackHostChanges(HWND window) {
  auto it = notes().find(window);
  if (it == notes().end()) return;
  const Notes note = it->second;
  notes().erase(it);
  if (!IsWindow(window)) return;
  if (note.styleMask) {
    const LONG_PTR now = GetWindowLongPtrA(window, GWL_STYLE);
    const LONG_PTR back = (now & ~note.styleMask) | (note.style & note.styleMask);
    if (back != now) SetWindowLongPtrA(window, GWL_STYLE, back);
  }
  if (note.exStyleMask) {
    const LONG_PTR now = GetWindowLongPtrA(window, GWL_EXSTYLE);
    const LONG_PTR back = (now & ~note.exStyleMask) | (note.exStyle & note.exStyleMask);
    if (back != now) SetWindowLongPtrA(window, GWL_EXSTYLE, back);
  }
  for (const auto& colour : note.colours) SendMessageA(window, colour.first, 0, colour.second);
  for (const char* name : note.properties) takeProp(window, name);
}

void forgetDeadHostChanges() {
  for (auto it = notes().begin(); it != notes().end();) it = IsWindow(it->first) ? std::next(it) : notes().erase(it);
}

int notedHostWindowCount() { return static_cast<int>(notes().size()); }

}  // namespace skin
