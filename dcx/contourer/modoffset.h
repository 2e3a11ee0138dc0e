// The modify associative offset command ("ModifyAssociativeOffset_Command"): edits the
// distance of an offset relationship (the tie an associative offset keeps to its source).
// The ribbon shows the relationship's distance; a typed distance is written to the
// relationship and the solver moves the copy; a distance changed by other means shows at the
// next idle time after a pointer move. The select tool starts it for offset relationships.
#pragma once

#include "cmdframe/kalmodifycmd.h"
#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "solvekit/relationship_kinds.h"

class ModifyAssociativeOffset : public KalModifyCommand<ModifyAssociativeOffset> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(ModifyAssociativeOffset, "dcx\\contourer\\modoffset",
                                   solvekit::CLSID_OffsetRelationship, 0)
  // The sensing glyphs of a drag go with the view drawn anew.
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT Display() override;
  HRESULT Locate(POINT device, tagElementHandle* hit) override;

  DECLARE_KAL_MODIFY_VALUE_MESSAGES()

 private:
  // The sensing set-up and the value ribbon with the distance field.
  HRESULT BuildRibbons();
  HRESULT SetUpRelationship(IUnknown* element, LONG count);

  double m_dDistance = 0.0;
  com::Ref<IVexModifyTarget> m_pTarget;  // while a selection is set up
  com::Ref<IUnknown> m_pRelationship;
  bool m_bActive = false;
  bool m_bIdleRefresh = false;
};
