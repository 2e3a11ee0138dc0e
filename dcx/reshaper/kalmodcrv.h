// The modify curve command: the select tool starts it for a selected B-spline curve. The
// curve's poles are its handles; a node drags its tangent poles along, a tangent pole moves
// the opposite one by the node's type, an end node takes its tangent pole (and, on a closed
// curve, the seam). A click on the curve makes the node there current. The right and left
// arrow keys step to the next and the previous node. The close button is disabled on an open
// curve whose end pole is related to another element.
#pragma once

#include <vector>

#include "com/ref.h"
#include "reshapeids.h"
#include "kalmcrvsp.h"

class KalModCurveCmd : public KalMCurveSupport {
  DECLARE_VEX_COMMAND(KalModCurveCmd)

 public:
  KalModCurveCmd();
  explicit KalModCurveCmd(IUnknown* outer);
  ~KalModCurveCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT InitState() override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT ReleaseDragObjects() override;
  HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
               const tagGPosition2d& position) override;
  HRESULT SetLocatePoint(POINT device) override;
  // The curve's handles styled by what each pole is to the current node.
  HRESULT Display() override;

 protected:
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  // The node steps and the close button, with the command's dynamics drawn again after them.
  void OnPreviousNode();
  void OnNextNode();
  void OnCloseCurve();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\reshaper\\KALMODCRV";
  KalConstraintHelper m_pointHolder;  // what an interior node senses, never committed
  com::Ref<IUnknown> m_pTempPoint;  // the point an interior node is sensed as

  HRESULT StartDrag(const tagElementHandle& handle, LONG keys, POINT device, const tagGPosition2d& position);
  HRESULT MoveDrag(POINT device, const tagGPosition2d& position);
  HRESULT EndDrag(POINT device, const tagGPosition2d& position);
  // The first or last pole of an open curve: the ends that sense what they are dragged onto.
  bool IsOpenEnd(int pole);
  bool IsInteriorNode(int pole);
  // An interior node snaps to what it is dragged onto but keeps no relationship to it.
  HRESULT SnapInteriorNode(POINT device, LONG move, tagGPosition2d* position);
  // The sensing target of an interior node's drag, made at the drag's start point.
  HRESULT MakeTempPoint(const tagGPosition2d& at);
  void DeleteTempPoint();
  // A corner node dragged back into line takes the type its tangents now show.
  HRESULT ReclassifyCorner();
  // The close button, and the ribbon of a selection of several curves.
  HRESULT ShowAvailability();
  // Whether an end pole of the open curve element takes part in a relationship.
  static bool EndPoleRelated(IUnknown* element, int poles);
  void DisableForSeveralCurves();
  // The drag's pole count changed (a curve opened at a node): the handles anew.
  void AfterOpening(int node, LONG* handle);
  // The last pole of a closed curve is the seam: pole 0 for the handles.
  int SeamAsFirst(int pole);
  bool KeyPointRelated(int keyPoint);
  // A node shows style 2 (1 when current), a tangent pole 0 (1 when its node is current); a
  // related key point or an end of an open curve 2 as a node, 0 as a tangent pole. The free
  // tangent poles of the current node are owned by it.
  void StyleHandle(tagVexHANDLEDESC* handle, int current);
  std::vector<tagVexHANDLEDESC> StyledHandles();
};
