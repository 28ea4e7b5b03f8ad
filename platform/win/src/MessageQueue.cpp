// The calling thread's message queue. No message loop runs in this program,
// and the only message ever posted is a quit request, so the queue holds at
// most that one (a second PostQuitMessage replaces the exit code, as quit
// requests on Windows coalesce).

#include <windows.h>

namespace {

struct QuitRequest {
    bool posted = false;
    int exitCode = 0;
};

thread_local QuitRequest quitRequest;

} // namespace

extern "C" {

void WINAPI PostQuitMessage(int exitCode) {
    quitRequest.posted = true;
    quitRequest.exitCode = exitCode;
}

BOOL WINAPI PeekMessageA(LPMSG message, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!message || !quitRequest.posted) return FALSE;
    // WM_QUIT belongs to no window; it passes a window filter only when the
    // filter is "all messages of the thread" or asks for no window at all.
    bool windowMatches = hwnd == nullptr || hwnd == reinterpret_cast<HWND>(-1);
    bool rangeMatches = (filterMin == 0 && filterMax == 0) || (filterMin <= WM_QUIT && WM_QUIT <= filterMax);
    if (!windowMatches || !rangeMatches) return FALSE;
    *message = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitRequest.exitCode), 0, 0, {0, 0}};
    if (removeFlags & PM_REMOVE) quitRequest = QuitRequest{};
    return TRUE;
}

} // extern "C"
