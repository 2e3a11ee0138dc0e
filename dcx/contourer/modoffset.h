// The modify associative offset command ("ModifyAssociativeOffset_Command"): edits the
// distance of an offset relationship (the tie an associative offset keeps to its source).
// The ribbon shows the relationship's distance; a typed distance is written to the
// relationship and the solver moves the copy; a distance changed by other means shows at the
// next idle time after a pointer move. The select tool starts it for offset relationships.
#pragma once

#include "com/ref.h"

#include "cmdframe/kalcommand.h"
#include "drawcore/geometry_interfaces.h"
#include "verbframe/kalmodify.h"

class ModifyAssociativeOffset : public KalCommand<ModifyAssociativeOffset, KalModify> {
  DECLARE_KAL_COMMAND_CLASS(ModifyAssociativeOffset, KalModify, "dcx\\contourer\\modoffset")
  ModifyAssociativeOffset();
  ~ModifyAssociativeOffset() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT Display() override;
  HRESULT Locate(POINT device, tagElementHandle* hit) override;
  HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
               const tagGPosition2d& position) override;
  HRESULT SetupModify() override;
  HRESULT InitState() override;
  HRESULT GetObjectClsid(CLSID* clsid) override;
  HRESULT ReleaseDragObjects() override;
  HRESULT SetLock(UINT fieldId, LONG reserved) override;
  UINT GetUndoResourceID(LONG changeType) override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  LRESULT OnValueUnlocked(WPARAM fieldId, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT SetUpRelationship(IUnknown* element, LONG count);

  double m_dDistance = 0.0;
  com::Ref<IVexModifyTarget> m_pTarget;  // while a selection is set up
  com::Ref<IUnknown> m_pRelationship;
  bool m_bActive = false;
  bool m_bIdleRefresh = false;
};
