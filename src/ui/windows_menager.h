// ui/windows_menager: the menu, question and result windows.
// Not built yet: every operation below does nothing, and no window is ever active.
#pragma once

#include <string>

class WindowsMenager {
public:
    static void OpenStartWindow() {}
    static void OpenGameOverWindow() {}
    static void OpenWinGameWindow() {}
    static void CloseActiveWindow() {}
    static bool IsThisActiveWindow(const std::string&) { return false; }
    static void ResetState() {}
};
