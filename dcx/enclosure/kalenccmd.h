// The frame modify command ("Enclosure_Command"): a single selected frame shows eight
// handles (0-3 the corners from the lower left counter-clockwise, 4-7 the middles of the
// bottom, right, top and left edges). A corner of a frame that can stretch resizes it with
// the opposite corner fixed and the proportions kept; an edge, a corner of a frame that can
// only crop, and any handle dragged with the constrain flag (Shift) crop: the edge of the
// visible window moves over the object, and stops at the object's border with the handle.
// Each drag is one undo step named 12661. While it drags, the frame's drag property is on.
#pragma once

#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/frame_interfaces.h"
#include "enclosureids.h"
#include "numerics/numerics.h"
#include "planar/records.h"

class KalEnclosureCmd : public KalModifyCommand<KalEnclosureCmd> {
  DECLARE_KAL_MODIFY_COMMAND(KalEnclosureCmd, "dcx\\enclosure\\KALENCCMD", CLSID_OleFrame, IDD_STANDARD_OPEN)

  HRESULT Locate(POINT device, tagElementHandle* hit) override;
  int Cursor(const tagElementHandle& handle) override;

 private:
  enum class DragMode { kNone, kCrop, kProportional };
  enum Side { kLeft, kRight, kBottom, kTop };

  HRESULT ServiceElement(IUnknown* element);
  HRESULT TakeInterfaces(IUnknown* element);
  void ReadSideSigns();
  void ShowLinkStatus(IUnknown* element);
  void LetGoOfInterfaces();
  bool IsFixed() const;
  static bool IsCorner(LONG handle) { return handle >= 0 && handle < 4; }

  HRESULT StartDrag(const tagElementHandle& handle, LONG keys, POINT device);
  HRESULT PrepareGeometry();
  HRESULT ApplyPointer(POINT device);
  HRESULT ApplyCrop(tagGPosition2d point);
  HRESULT SolveSide(Side side, tagGPosition2d& point);
  HRESULT EndDrag(POINT device);
  HRESULT GetEdge(Side side, double* value) const;
  HRESULT SetEdge(Side side, double value);
  double NearLimit(Side side) const;

  com::Ref<IUnknown> m_element;
  com::Ref<IVexFrame> m_frame;
  com::Ref<IVexRelatedTransform> m_transform;
  com::Ref<IVexKeypoints> m_keypoints;
  bool m_canStretch = true;
  bool m_canCrop = true;
  DragMode m_dragMode = DragMode::kNone;
  LONG m_handle = -1;
  tagGPosition2d m_dragged{};
  tagGPosition2d m_fixed{};
  tagGPosition2d m_previous{};
  G2dLine m_diagonal{};
  double m_localRange[4] = {};
  double m_width = 0.0;
  double m_height = 0.0;
  tagGMatrix2d m_toLocal{};
  tagGMatrix2d m_toModel{};
  double m_edgeAllowance = 0.0;
  double m_references[4] = {};  // right, left, bottom, top
  double m_sideSigns[4] = {1, 1, 1, 1};
  bool m_shiftAtLocate = false;
  bool m_restoreDrag = false;
  POINT m_previousDevice{-1, -1};
};
