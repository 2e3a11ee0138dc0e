// The test module's text edit callback server: an automation object, found by its program
// id, whose "PostEditNotify" records each call in the session's event log as
// Event{"editNotify"}: answer 1 when the argument is the application object, flags 1 when
// an undo group of the active document is open at the call, textId the text id of the
// document's most recent undo step (0 when none).
#pragma once

#include "afx/cmdtarget.h"
#include "afx/dispmap.h"
#include "drawcore/guid.h"

VEX_IID(CLSID_ScribeEditNotify, 6B1D0E52-3C4A-4F0B-9E21-5A7C3D9E8F10);
inline constexpr wchar_t kScribeEditNotifyProgId[] = L"ScribeTest.EditNotify";

class ScribeEditNotify : public CCmdTarget {
  DECLARE_DYNAMIC(ScribeEditNotify)

 public:
  ScribeEditNotify();
  static CObject* CreateObject();
  ~ScribeEditNotify() override;

 protected:
  void PostEditNotify(IDispatch* application);
  DECLARE_DISPATCH_MAP()
};
