// Where a thread is, for a test that has to stop: a watchdog's hung thread or
// a crash. Prints the instruction pointer and the code addresses found on the
// stack (return addresses, now and then a stale one), each as module and
// offset; `tools/where.sh` names the test program's offsets.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>

namespace testsupport {

inline void printCodeAddress(std::uintptr_t address) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                          reinterpret_cast<LPCWSTR>(address), &module) ||
      !module)
    return;
  char name[MAX_PATH] = {};
  GetModuleFileNameA(module, name, MAX_PATH);
  const char* base = name;
  for (const char* c = name; *c; ++c)
    if (*c == '\\' || *c == '/') base = c + 1;
  std::fprintf(stderr, "    %p %s+0x%llx\n", reinterpret_cast<void*>(address), base,
               static_cast<unsigned long long>(address - reinterpret_cast<std::uintptr_t>(module)));
}

inline void printStack(std::uintptr_t ip, std::uintptr_t sp) {
  printCodeAddress(ip);
  MEMORY_BASIC_INFORMATION stack = {};
  if (!VirtualQuery(reinterpret_cast<void*>(sp), &stack, sizeof stack)) return;
  const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(stack.BaseAddress) + stack.RegionSize;
  int shown = 0;
  for (std::uintptr_t at = sp; at + sizeof(void*) <= end && shown < 60; at += sizeof(void*)) {
    const std::uintptr_t word = *reinterpret_cast<const std::uintptr_t*>(at);
    MEMORY_BASIC_INFORMATION code = {};
    if (word < 0x10000 || !VirtualQuery(reinterpret_cast<void*>(word), &code, sizeof code)) continue;
    if (code.Type != MEM_IMAGE ||
        !(code.Protect & (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY)))
      continue;
    printCodeAddress(word);
    ++shown;
  }
}

inline void printContext(const CONTEXT& context) {
#ifdef _WIN64
  printStack(context.Rip, context.Rsp);
#else
  printStack(context.Eip, context.Esp);
#endif
}

// Suspends `thread`, prints where it is and lets it go on.
inline void printWhereThreadIs(HANDLE thread, const char* label) {
  std::fprintf(stderr, "%s:\n", label);
  if (SuspendThread(thread) == static_cast<DWORD>(-1)) {
    std::fprintf(stderr, "    (cannot suspend: %lu)\n", GetLastError());
    return;
  }
  CONTEXT context = {};
  context.ContextFlags = CONTEXT_CONTROL | CONTEXT_INTEGER;
  if (GetThreadContext(thread, &context))
    printContext(context);
  else
    std::fprintf(stderr, "    (no context: %lu)\n", GetLastError());
  ResumeThread(thread);
  std::fflush(stderr);
}

// An exception nothing handled: where it happened, before the process ends.
inline LONG WINAPI printUnhandledException(EXCEPTION_POINTERS* exception) {
  std::fprintf(stderr, "unhandled exception 0x%08lx on thread %lu at:\n",
               exception->ExceptionRecord->ExceptionCode, GetCurrentThreadId());
  printContext(*exception->ContextRecord);
  std::fflush(stderr);
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace testsupport
