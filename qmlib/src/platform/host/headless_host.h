#pragma once

#include <deque>

#include "platform/host/host.h"

namespace LS50 {
namespace host {

// A host without a window system or OpenGL, for tests. It keeps what it is
// told (title, cursor, window mode) so that tests can read it back, takes
// its input from PushEvent, and offers the screen described by its public
// fields. Main thread only, like the real one.
class THeadlessHost : public THost {
 public:
  // The screen: desktop size, window decoration, listed modes, and whether
  // the view can have multisampling up to maxSamples.
  int desktopWidth = 1280;
  int desktopHeight = 1024;
  int borderTop = 0;
  std::vector<THostDisplayMode> modes = {{1024, 768, 32}, {1280, 1024, 32}};
  int maxSamples = 4;

  // What the engine did with it.
  bool hasView = false;
  int viewWidth = 0, viewHeight = 0, viewSamples = 0;
  bool fullScreen = false, shown = false, raised = false, centred = false, minimized = false;
  std::string title;
  bool cursorVisible = true;
  bool colorCursor = false;
  int cursorHotX = 0, cursorHotY = 0;
  int swapInterval = 0;
  int swaps = 0, clears = 0;
  bool current = false;
  bool multisample = false;
  bool relativeMouse = false;
  float mouseX = 0, mouseY = 0;
  bool mouseInWindow = true;
  bool loaderContext = false;
  std::string rendererName = "headless";  // what the chip tests read
  std::string messageTitle, messageText;  // the last message box

  void PushEvent(const THostEvent& event) { mEvents.push_back(event); }

  bool CreateView(int width, int height, int samples) override;
  bool HasView() const override { return hasView; }
  int GetViewSamples() const override { return viewSamples; }
  bool SetWindowed(int width, int height) override;
  bool SetFullScreen(int width, int height) override;
  void ShowWindow() override { shown = true; }
  void RaiseWindow() override { raised = true; }
  void MinimizeWindow() override { minimized = true; }
  void CentreWindow() override { centred = true; }
  void SetWindowTitle(const std::string& utf8) override { title = utf8; }
  void GetDesktopSize(int* width, int* height) const override;
  void GetWindowBorders(int* left, int* top, int* right, int* bottom) const override;
  int GetDisplayIndex() const override { return 0; }
  std::vector<THostDisplayMode> GetDisplayModes() const override { return modes; }
  bool MakeViewCurrent() override { return current = true; }
  void ClearCurrent() override { current = false; }
  void SwapView() override { ++swaps; }
  void SetSwapInterval(int interval) override { swapInterval = interval; }
  void ClearView(float, float, float, float) override { ++clears; }
  void SetMultisample(bool on) override { multisample = on; }
  std::string GetRendererName() override { return rendererName; }
  bool ReadViewPixels(int*, int*, std::vector<uint8_t>*) override { return false; }
  bool CreateLoaderContext() override { return loaderContext = hasView; }
  bool HasLoaderContext() const override { return loaderContext; }
  bool MakeLoaderContextCurrent() override { return loaderContext; }
  void ClearLoaderContext() override {}
  void DestroyLoaderContext() override { loaderContext = false; }
  bool PollEvent(THostEvent* event) override;
  void WaitEvent(int) override {}
  void GetMousePosition(float* x, float* y) const override;
  bool IsMouseInWindow() const override { return mouseInWindow; }
  void SetRelativeMouse(bool on) override { relativeMouse = on; }
  void ShowSystemCursor(bool visible) override { cursorVisible = visible; }
  void SetColorCursor(const uint8_t* bgra, int width, int height, int hotX, int hotY) override;
  void SetArrowCursor() override { colorCursor = false; }
  void WarpCursor(int x, int y) override;
  bool ShowMessageBox(const std::string& title, const std::string& text) override {
    messageTitle = title;
    messageText = text;
    return true;
  }

 private:
  std::deque<THostEvent> mEvents;
};

}  // namespace host
}  // namespace LS50
