// What the modify leader and modify balloon commands share: the targets a dragged end may
// take (located under the pointer and highlighted), the handle drags of a leader's vertices
// (the start end and the last vertex re-attach to the target under the pointer, the other
// vertices move; a free end snaps to what sensing finds), and Alt+click on the leader,
// which removes the vertex under a handle or inserts one elsewhere, each its own undo step.
//
// Locate modes: 1 objects (the connect end), 2 geometry (the start end), 3 both.
#pragma once

#include <span>

#include "afx/targetref.h"
#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "drawcore/leader_interfaces.h"
#include "cmdframe/kalcommand.h"
#include "verbframe/kalmodify.h"
#include "verbframe/vexhiliteelement.h"

class AnnotateRibbon;

class AnnotateModify : public KalCommand<AnnotateModify, KalModify> {
  DECLARE_KAL_COMMAND_FAMILY(AnnotateModify, "dcx\\callout\\ANNOTMOD")

 public:

  // KalModify's, then the command's value ribbon; a dragged end seeks either kind of target.
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
               const tagGPosition2d& position) override;
  // With Alt held: a point on a handle removes that vertex, elsewhere one is inserted.
  HRESULT SetLocatePoint(POINT device) override;
  HRESULT InitState() override;
  HRESULT ReleaseDragObjects() override;
  // The element class the command modifies.
  HRESULT GetObjectClsid(CLSID* clsid) override;
  // The command's undo text names the change of geometry.
  UINT GetUndoResourceID(LONG changeType) override;

  // Whether element may take a dragged end among the targets sought; with keep set the
  // targets sought narrow to what accepted it and the element is highlighted.
  int AcceptTarget(IUnknown* element, bool keep);
  // The first accepted element under the pointer (counted, into *out when keep is set).
  HRESULT LocateTarget(POINT device, IUnknown** out, bool keep);

 protected:
  // refuseNeverClasses: symbols, rectangles and the engine classes that never take a
  // leader's end are refused as well. undoText names the undo step of a ribbon change and of
  // a change of geometry.
  AnnotateModify(const CLSID& elementClass, bool refuseNeverClasses, UINT undoText);

  // The command's value ribbon, made at Init (*ribbon set even when it failed to build).
  virtual HRESULT CreateRibbon(afx::TargetRef<AnnotateRibbon>& ribbon) = 0;
  // The ids a target answers in locate mode 2.
  virtual std::span<const IID* const> GeometryTargets() const = 0;
  // The dragged end onto its target (null: free at point): the start end (handle 0) or the
  // last vertex. Answers S_FALSE when the command leaves the vertex to be moved as any other.
  virtual HRESULT PlaceEnd(IUnknown* element, LONG handle, IUnknown* target, const tagGPosition2d& point) = 0;
  // The element the dragged element's start end is attached to, read at a drag's start
  // (counted; null when free).
  virtual HRESULT ReadStartAnchor(IUnknown* element, IUnknown** anchor);
  // The undo step of a ribbon change begun, and closed (taking back what it recorded when
  // the change failed).
  HRESULT BeginRibbonChange();
  HRESULT EndRibbonChange(HRESULT result);
  HRESULT MakeRibbon(UINT dialogId, afx::TargetRef<AnnotateRibbon>& ribbon);
  void SetCheck(UINT id, int state);
  CWnd* RibbonControl(UINT id) const;

  // The targets a dragged end seeks: objects (the last vertex), geometry (the start end), or
  // either until one is accepted.
  enum class Targets { kObjects, kGeometry, kEither };
  Targets m_targets = Targets::kEither;
  bool m_startAttached = false;
  LONG m_vertexCount = 0;
  com::Ref<IUnknown> m_dragged;  // from a drag's start until the edit is done
  VexHiliteElement m_highlight;

 private:
  HRESULT DragStep(LONG phase, IUnknown* element, POINT device, const tagGPosition2d& position);
  HRESULT MoveVertex(IUnknown* element, LONG index, const tagGPosition2d& point);

  UINT UndoText() const { return m_undoText; }

  const CLSID& m_elementClass;
  bool m_refuseNeverClasses;
  UINT m_undoText;
};
