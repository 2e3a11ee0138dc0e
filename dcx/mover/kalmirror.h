// The mirror command: reflects the select set about a line element clicked in the drawing,
// about the vertical or horizontal line through the centre of the select set's range (picked
// up when the pointer comes near it), or about a line through two clicked points or through
// the first at a typed angle; with the copy box (or Ctrl) it places a mirrored copy at each
// click.
#pragma once

#include "basekit/usertext.h"
#include "maniptrg.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexlocate2d.h"

class KalMirrorCmd : public ManipulateTarget {
  DECLARE_VEX_COMMAND(KalMirrorCmd)

 public:
  KalMirrorCmd();
  ~KalMirrorCmd() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  int GetResourceHandle(HINSTANCE* out) override;

  int IsReadyToTransform() override;
  HRESULT GetTransform(Transform3d* out) override;
  IUnknown* MirrorAxisElement() override;
  HRESULT NextState() override;
  HRESULT UpdatePrompt() override;
  int HasFeedback() override;
  HRESULT DrawFeedback() override;
  HRESULT Commit() override;

 protected:
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx/mover/kalmirror";
  // The axis the pointer snapped to.
  enum AxisSnap : int { kNoSnap = 0, kVerticalAxis = 1, kHorizontalAxis = 2 };

  void ResetInput();
  // The centre of the select set's range and the tolerance zone's model length.
  void MeasureSelection();
  // A sixth of the view's model width and height; the length of a located line as drawn.
  double MeasureView();
  // A line element under the device point becomes the mirror line (its end points).
  HRESULT LocateLine(POINT point);
  void ReleaseAxisElement();
  // The axis snap for the pointer at A; the changed flag says whether it differs.
  void SnapToAxis();
  HRESULT DrawCandidates(double length);

  BOOL m_bLineLocated = FALSE;
  BOOL m_bChanged = FALSE;
  BOOL m_bCandidatesDrawn = FALSE;
  BOOL m_bAngleTyped = FALSE;
  GUserText m_prompts[3];
  tagGPosition2d m_first{0.0, 0.0};
  tagGPosition2d m_second{0.0, 0.0};
  tagGPosition2d m_rangeCentre{0.0, 0.0};
  double m_dHalfWidth = 0.0;
  double m_dHalfHeight = 0.0;
  int m_nZone = 0;
  double m_dZoneLength = 0.0;
  double m_dAngle = 0.0;
  int m_nAxisSnap = kNoSnap;
  // The line element located as the mirror line, or null.
  IUnknown* m_pAxisElement = nullptr;
  VexLocate2d m_lineLocator;
  VexDisplayGType2d m_feedback;
};
