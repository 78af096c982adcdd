/* Asks the top-level window captioned "Tavrilo" what a test under Wine needs, from outside its
 * process:
 *   window_probe styles   prints "style=0x... exstyle=0x... window=WxH client=WxH" (its styles
 *                         from GetWindowLongPtr, the sizes of its window and client rectangles)
 *   window_probe wake     sends one WM_GETOBJECT for the UI Automation root, which wakes Qt's
 *                         bridge; it walks no element, since that deadlocks Qt under Wine 8
 * Exit code 0, or 1 when there is no such window or the message timed out; 2 for bad usage. */
#include <windows.h>

#include <stdio.h>
#include <string.h>

#define UIA_ROOT_OBJECT_ID (-25) /* UiaRootObjectId */

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  HWND window = FindWindowW(NULL, L"Tavrilo");
  if (window == NULL) {
    fprintf(stderr, "window_probe: no window captioned Tavrilo\n");
    return 1;
  }
  if (strcmp(argv[1], "styles") == 0) {
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    printf("style=0x%08llx exstyle=0x%08llx window=%ldx%ld client=%ldx%ld\n",
           (unsigned long long)GetWindowLongPtrW(window, GWL_STYLE),
           (unsigned long long)GetWindowLongPtrW(window, GWL_EXSTYLE), outer.right - outer.left,
           outer.bottom - outer.top, client.right - client.left, client.bottom - client.top);
    return 0;
  }
  if (strcmp(argv[1], "wake") == 0) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_GETOBJECT, 0, (LPARAM)UIA_ROOT_OBJECT_ID, SMTO_ABORTIFHUNG, 10000, &answer)) {
      fprintf(stderr, "window_probe: WM_GETOBJECT went unanswered\n");
      return 1;
    }
    return 0;
  }
  return 2;
}
