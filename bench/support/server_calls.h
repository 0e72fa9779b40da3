// Round trips to the window server, counted in-process. Under Wine every
// request to the Wine server is a write of the request and a read of its reply
// by the calling thread, and every flush to the X server a write: the Linux
// counters of the thread's read and write system calls (syscr, syscw in
// /proc/<pid>/task/<tid>/io, read through the Z: drive) count them. On Windows
// there is no /proc and the counts print as "n/a".
//
// The Wine server opens files in its own process, so /proc/self and
// /proc/thread-self name the server, not this thread: the thread's file is
// found once by its process name and by which candidate's counters move with
// a known number of requests.
#pragma once

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// Read (syscr) and write (syscw) system calls of a thread.
struct CallCount {
  long long reads = 0;
  long long writes = 0;
};

class ServerCalls {
 public:
  // The calling thread's counters (each thread that counts makes its own).
  ServerCalls() {
    findOwnFile();
    if (!available()) return;
    // What a reading costs itself: an empty interval.
    CallCount first = read(), second = read();
    readCost_.reads = second.reads - first.reads;
    readCost_.writes = second.writes - first.writes;
  }
  ServerCalls(const ServerCalls&) = delete;
  ServerCalls& operator=(const ServerCalls&) = delete;
  ~ServerCalls() {
    if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  }

  bool available() const { return file_ != INVALID_HANDLE_VALUE; }

  // The counters now.
  CallCount read() const {
    CallCount count;
    if (!available()) return count;
    char text[1024];
    DWORD got = 0;
    OVERLAPPED at = {};  // from the start: the kernel writes the figures anew
    if (!ReadFile(file_, text, sizeof(text) - 1, &got, &at)) return count;
    text[got] = 0;
    count.reads = field(text, "syscr:");
    count.writes = field(text, "syscw:");
    return count;
  }

  // The system calls made between two readings, the reading's own taken off.
  CallCount between(const CallCount& before, const CallCount& after) const {
    return {after.reads - before.reads - readCost_.reads, after.writes - before.writes - readCost_.writes};
  }

  // Reads and writes per call of `calls` calls of `work`, each once before
  // the count (a first call may make what later ones reuse). Negative when
  // nothing can be counted.
  template <class Work>
  void perCall(int calls, Work work, double& reads, double& writes) {
    reads = writes = -1;
    if (!available() || calls < 1) return;
    work();
    CallCount before = read();
    for (int i = 0; i < calls; ++i) work();
    CallCount made = between(before, read());
    reads = static_cast<double>(made.reads) / calls;
    writes = static_cast<double>(made.writes) / calls;
  }

  // Requests per call: the reads (under Wine one per server request; the X
  // server's replies are received another way), and the writes beyond them
  // (the X server's flushes).
  template <class Work>
  double requestsPerCall(int calls, Work work) {
    double reads = 0, writes = 0;
    perCall(calls, work, reads, writes);
    return reads;
  }

 private:
  static long long field(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    return at ? std::strtoll(at + std::strlen(name), nullptr, 10) : -1;
  }

  static std::vector<std::string> entries(const std::string& directory) {
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((directory + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
      if (found.cFileName[0] >= '0' && found.cFileName[0] <= '9') names.push_back(found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
  }

  static std::string fileText(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    char text[512];
    DWORD got = 0;
    if (!ReadFile(file, text, sizeof(text) - 1, &got, nullptr)) got = 0;
    CloseHandle(file);
    return std::string(text, got);
  }

  // Linux names a process by its first 15 characters.
  static std::string ownProcessName() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* name = std::strrchr(path, '\\');
    return std::string(name ? name + 1 : path).substr(0, 15);
  }

  // Opens the io file of every thread of every process of this one's name
  // and keeps the one whose read counter moves with `kProbe` server requests
  // made here (waits on an event, each a request of its own).
  void findOwnFile() {
    struct Candidate {
      HANDLE file;
      long long before;
    };
    std::vector<Candidate> candidates;
    const std::string name = ownProcessName();
    for (const std::string& pid : entries("Z:\\proc")) {
      std::string comm = fileText("Z:\\proc\\" + pid + "\\comm");
      while (!comm.empty() && (comm.back() == '\n' || comm.back() == '\r')) comm.pop_back();
      if (comm.empty() || _stricmp(comm.c_str(), name.c_str()) != 0) continue;
      const std::string tasks = "Z:\\proc\\" + pid + "\\task";
      for (const std::string& tid : entries(tasks)) {
        HANDLE file = CreateFileA((tasks + "\\" + tid + "\\io").c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) candidates.push_back({file, 0});
      }
    }
    if (candidates.empty()) return;
    for (Candidate& c : candidates) {
      file_ = c.file;
      c.before = read().reads;
    }
    const int kProbe = 200;
    HANDLE event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    for (int i = 0; i < kProbe; ++i) WaitForSingleObject(event, 0);
    CloseHandle(event);
    HANDLE chosen = INVALID_HANDLE_VALUE;
    for (Candidate& c : candidates) {
      file_ = c.file;
      const long long moved = read().reads - c.before;
      // This thread: the probe's requests and the other candidates' readings.
      if (chosen == INVALID_HANDLE_VALUE && moved >= kProbe && moved < kProbe + 3 * static_cast<long long>(candidates.size()) + 10)
        chosen = c.file;
      else
        CloseHandle(c.file);
    }
    file_ = chosen;
  }

  HANDLE file_ = INVALID_HANDLE_VALUE;
  CallCount readCost_;
};

// A count for a table: "n/a" where nothing was counted.
inline std::string countText(double count) {
  if (count < 0) return "n/a";
  char text[32];
  std::snprintf(text, sizeof(text), "%.1f", count);
  return text;
}

}  // namespace bench
