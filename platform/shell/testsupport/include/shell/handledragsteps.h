// The select tool's calls into a modify command's handles, as tests make them: the handle
// located under a point, the text the command names its step with, and a handle dragged
// from one point to another.
#pragma once

#include <string>
#include <vector>

#include "com/bstr.h"  // before the engine's command interfaces, which name BSTR
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "numerics/numerics.h"
#include "shell/session.h"

namespace shell::testing {

// The handle the command locates at a device point; -2 when it locates none.
inline LONG LocateHandleAtDevice(IVexModifyHandles* handles, POINT device) {
  tagVexHandleHit hit{};
  const HRESULT hr = handles->LocateHandle(device.x, device.y, &hit);
  const auto located = com::Ref<IUnknown>::Adopt(hit.element);
  return hr == S_OK ? hit.handle : -2;
}

// The text the command names its undo step with; empty when it names none.
inline std::wstring HandlesUndoText(IVexModifyHandles* handles) {
  ULONG size = 0;
  if (!handles || handles->GetUndoText(nullptr, &size) != S_OK) return L"";
  std::vector<wchar_t> text(size / sizeof(wchar_t) + 1, L'\0');
  handles->GetUndoText(text.data(), &size);
  return text.data();
}

// A handle drag from a to b in steps, as the select tool runs it: the handle located at the
// press, an undo group named by the command, phase 1, then 2-3-4 per move and 2-5 at the
// end, the moves only when phase 1 took the drag. Answers the answer of phase 1.
inline HRESULT DragHandleAlong(Session& session, IVexModifyHandles* handles, tagGPosition2d a, tagGPosition2d b,
                               int steps, LONG keys) {
  const POINT press = session.ToDevice(a.x, a.y);
  LocateHandleAtDevice(handles, press);
  session.Document()->BeginUndoGroup(0, HandlesUndoText(handles).c_str(), 0);
  const HRESULT started = handles->DragHandle(1, nullptr, keys, 0, press.x, press.y, nullptr);
  if (started == S_OK) {
    for (int i = 1; i <= steps; ++i) {
      const POINT p = session.ToDevice(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps);
      for (LONG phase : {2, 3, 4}) handles->DragHandle(phase, nullptr, keys, 0, p.x, p.y, nullptr);
    }
    const POINT end = session.ToDevice(b.x, b.y);
    for (LONG phase : {2, 5}) handles->DragHandle(phase, nullptr, keys, 0, end.x, end.y, nullptr);
  }
  session.Document()->EndUndoGroup(0);
  return started;
}

}  // namespace shell::testing
