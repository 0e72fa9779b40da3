// State kept per user-interface thread, released when the thread ends.
//
// A thread-local object with a destructor is not used: with this tool chain
// the run time may free a thread's thread-local storage before it runs their
// destructors, which corrupts the heap when a thread ends. Instead each
// thread's object lives on the heap, found through a plain thread-local
// pointer, and is released by a fiber-local-storage callback that the system
// calls as the thread ends (before any library is told of it). Objects go in
// the reverse order of their making, so the memory-image registry, made
// first, outlives everything holding memory images.
#pragma once

namespace skin {

namespace detail {
// Calls release(object) when the calling thread ends (last registered first)
// and then clears *slot, so that a later use on the thread makes a new one.
// False when it cannot (the object is then not released).
bool releaseAtThreadEnd(void** slot, void* object, void (*release)(void*));
// The process is ending, or skin.dll is unloaded: from now on no thread's
// objects are released (the system takes everything back).
void stopReleasingAtThreadEnd();
// True on a thread whose objects were released (it is ending). The system may
// still send its windows their last messages then (Wine destroys a thread's
// windows after its fiber-local callbacks): the engine's procedures and hooks
// only pass them on.
bool threadReleased();
// Threads whose objects are still held (they have not ended): for tests.
int threadsHoldingObjects();
// Objects asked for on a thread after its release (they are kept for the
// process): for tests, which expect none.
int objectsMadeAfterRelease();
}  // namespace detail

// The calling thread's T, found through `slot` (a thread_local T* that starts
// null), made on first use.
template <class T>
T& perThread(T*& slot) {
  if (!slot) {
    T* made = new T();
    // When it cannot be registered the object stays for the process.
    detail::releaseAtThreadEnd(reinterpret_cast<void**>(&slot), made,
                               [](void* object) { delete static_cast<T*>(object); });
    slot = made;
  }
  return *slot;
}

}  // namespace skin
