/* A stand-in for Windows' uiautomationcore.dll, for tests under Wine only. Wine's own cannot
 * take events from a program, so Qt's UI Automation bridge stops before raising any; this one
 * says a client is listening and writes each call a program makes, with the sender's Name and
 * ControlType, as a UTF-8 line to C:\uia-calls.log (fields separated by tabs, the text last).
 * It exports what Qt's bridge looks up. Installed into a test prefix's system32, it serves
 * every program of that prefix. */
#define COBJMACROS
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>
#include <uiautomationcore.h>

#include <stdarg.h>
#include <stdio.h>

#define NAME_PROPERTY 30005          /* UIA_NamePropertyId */
#define CONTROL_TYPE_PROPERTY 30003  /* UIA_ControlTypePropertyId */

/* Appends one line; opened and closed each time, so that a test reads what is there now. */
static void write_line(const char *line) {
  HANDLE log = CreateFileW(L"C:\\uia-calls.log", FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (log == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(log, line, (DWORD)strlen(line), &written, NULL);
  WriteFile(log, "\n", 1, &written, NULL);
  CloseHandle(log);
}

/* text as UTF-8 into out (size bytes), cut short where it does not fit. */
static void utf8(const WCHAR *text, char *out, int size) {
  out[0] = '\0';
  if (text == NULL) return;
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, size, NULL, NULL);
  if (n == 0) out[size - 1] = '\0';
}

/* "name=...\ttype=..." of the element that provider stands for. */
static void describe(IRawElementProviderSimple *provider, char *out, int size) {
  char name[512] = "";
  long type = 0;
  if (provider != NULL) {
    VARIANT value;
    VariantInit(&value);
    if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(provider, NAME_PROPERTY, &value)) &&
        value.vt == VT_BSTR) {
      utf8(value.bstrVal, name, (int)sizeof name);
    }
    VariantClear(&value);
    if (SUCCEEDED(IRawElementProviderSimple_GetPropertyValue(provider, CONTROL_TYPE_PROPERTY, &value)) &&
        value.vt == VT_I4) {
      type = value.lVal;
    }
    VariantClear(&value);
  }
  snprintf(out, (size_t)size, "name=%s\ttype=%ld", name, type);
}

__declspec(dllexport) BOOL WINAPI UiaClientsAreListening(void) { return TRUE; }

__declspec(dllexport) LRESULT WINAPI UiaReturnRawElementProvider(HWND hwnd, WPARAM wParam, LPARAM lParam,
                                                                 IRawElementProviderSimple *element) {
  char line[1024], sender[700];
  describe(element, sender, (int)sizeof sender);
  snprintf(line, sizeof line, "UiaReturnRawElementProvider\t%s\tlparam=%lld", sender, (long long)lParam);
  write_line(line);
  (void)hwnd;
  (void)wParam;
  return 0;
}

__declspec(dllexport) HRESULT WINAPI UiaHostProviderFromHwnd(HWND hwnd, IRawElementProviderSimple **provider) {
  (void)hwnd;
  if (provider == NULL) return E_INVALIDARG;
  *provider = NULL;
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationEvent(IRawElementProviderSimple *provider, int event) {
  char line[1024], sender[700];
  describe(provider, sender, (int)sizeof sender);
  snprintf(line, sizeof line, "UiaRaiseAutomationEvent\t%s\tevent=%d", sender, event);
  write_line(line);
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseAutomationPropertyChangedEvent(IRawElementProviderSimple *provider,
                                                                            int property, VARIANT oldValue,
                                                                            VARIANT newValue) {
  char line[1024], sender[700];
  describe(provider, sender, (int)sizeof sender);
  snprintf(line, sizeof line, "UiaRaiseAutomationPropertyChangedEvent\t%s\tproperty=%d", sender, property);
  write_line(line);
  (void)oldValue;
  (void)newValue;
  return S_OK;
}

__declspec(dllexport) HRESULT WINAPI UiaRaiseNotificationEvent(IRawElementProviderSimple *provider, int kind,
                                                               int processing, BSTR displayString, BSTR activityId) {
  char line[2048], sender[700], text[1024];
  describe(provider, sender, (int)sizeof sender);
  utf8(displayString, text, (int)sizeof text);
  snprintf(line, sizeof line, "UiaRaiseNotificationEvent\t%s\tkind=%d\tprocessing=%d\ttext=%s", sender, kind,
           processing, text);
  write_line(line);
  (void)activityId;
  return S_OK;
}
