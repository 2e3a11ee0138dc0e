// The base of the commands that cut and join existing elements (trim, extend, corner trim,
// fillet, chamfer): a KalMsgTarget with the pick tolerance, the stroke the user draws with
// the button held, the locates these commands use and the records of located elements.
//
// Policy:
// - The pick tolerance is the tolerance-zone preference in pixels (4 when it cannot be
//   read); the dimension-on-lock flag is the driving-dimensions preference.
// - A stroke starts on a button press (the command calls m_ffHelper.OnStart and sets
//   m_bStrokeInProgress) and ends in ProcessLButtonUp. It is a stroke when the pointer left
//   the press point by more than the drag threshold (SM_CXDRAG) while the button was down;
//   m_stroke is then the order-2 B-spline (a polyline, planar kind 127) through the model
//   points of the path. Otherwise it was a click.
// - Locates take their candidates from the view's spatial index, keep the elements that
//   answer the interface asked for, and hand each out with a reference; arrays come from
//   the general heap (std::malloc): the caller releases each element and frees the array.
//   Nothing found is S_OK with null or a count of 0. A box locate takes the elements whose
//   range meets the box; a polygon locate those whose curve crosses or lies in the polygon.
// - Transition, for commands that collect picks into located-object records (fillet,
//   chamfer): when ReadyForDynamics answers nonzero, CreateElement while no dynamics element
//   is held (m_pDynElement, set and cleared by the command) else UpdateGraphics; then
//   DoFeedBack; then CommitToDataBase when ReadyForCommit(1) answers nonzero.
// - The right button drops the picks (ElementCleanup, InitializeLocatedObject) and restarts
//   (InitState).
// - The left button and the pointer, for commands that show a change under the pointer and
//   make it with a click or a stroke: a press starts a stroke when StrokeAllowed answers
//   nonzero; the release ends it and calls StrokeDone for a stroke, ClickDone for a click (a
//   failure is reported; the stroke ends either way). A move keeps m_position, follows a
//   running stroke and, while ShownChange answers nonzero, drops the change with
//   ElementCleanup once the pointer left it (HitShown answers 0 at its model point within the
//   pick tolerance). OnIdle calls Hover once per new position while nothing is shown and no
//   stroke runs.
#pragma once

#include "planar/records.h"
#include "verbframe/kalffhelper.h"
#include "verbframe/kalmsgtarget.h"

// One located element of a pick: the element (counted), where it was picked in the view and
// in the model. InitializeObjects empties a record; ReleaseLocatedObject releases it.
struct tagLocatedObject {
  IUnknown* element = nullptr;
  POINT device{};
  tagGPosition2d model{};
};

class KalTrimMsgTarget : public KalMsgTarget {
  DECLARE_DYNAMIC(KalTrimMsgTarget)

 public:
  KalTrimMsgTarget();
  explicit KalTrimMsgTarget(IUnknown* outer);
  ~KalTrimMsgTarget() override;

  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT OnIdle(LONG count) override;

  // ---- Virtual operations in slot order ---------------------------------------------------
  virtual HRESULT CmdInit();
  virtual HRESULT InitState();
  virtual HRESULT Transition();
  virtual int ReadyForCommit(int stage);
  virtual int ReadyForDynamics();
  virtual HRESULT CommitToDataBase();
  virtual HRESULT DoFeedBack();
  virtual HRESULT CreateElement();
  virtual HRESULT ElementCleanup();
  virtual HRESULT ConstraintCleanup();
  virtual HRESULT InitializeLocatedObject();
  // Ends the running stroke at point; *stroked 1 for a stroke (m_stroke valid), 0 for a
  // click. kinds, order and mode are the recogniser's (32, 2, 1 for the trim family).
  virtual HRESULT ProcessLButtonUp(UINT flags, POINT point, LONG kinds, LONG order, LONG mode, int* stroked);
  virtual HRESULT UpdateGraphics();
  virtual HRESULT UpdatePrompt();

  // ---- The pointer's protocol (see above); the defaults show and make nothing -------------
  virtual int StrokeAllowed();
  virtual HRESULT StrokeDone();
  virtual HRESULT ClickDone();
  virtual int ShownChange();
  virtual HRESULT HitShown(const tagGPosition2d* point, double tolerance, int* hit);
  virtual HRESULT Hover();

  // ---- Locates ---------------------------------------------------------------------------
  // Typed IVexGraphic: TrimLocateElements and TrimLocateElement hand out the IVexGraphic of
  // each element that answers iid; the others hand out iid itself.
  HRESULT TrimTopLocateElement(POINT point, int pixels, REFIID iid, LONG status, IUnknown** out);
  HRESULT TrimTopLocateElements(const tagGBox* box, REFIID iid, LONG status, ULONG maximum, int flag,
                                IUnknown*** out, ULONG* count);
  HRESULT TrimLocateElements(const tagGPosition* polygon, int points, REFIID iid, LONG status, ULONG maximum,
                             int flag, IVexGraphic*** out, ULONG* count);
  HRESULT TrimLocateElements(const tagGBox* box, REFIID iid, LONG status, ULONG maximum, int flag,
                             IVexGraphic*** out, ULONG* count);
  HRESULT TrimLocateElements(POINT point, int pixels, REFIID iid, LONG status, ULONG maximum, IVexGraphic*** out,
                             ULONG* count);
  HRESULT TrimLocateElement(POINT point, int pixels, REFIID iid, LONG status, IVexGraphic** out);

  // ---- Located objects -------------------------------------------------------------------
  // Fills record with element (counted) picked at device point; a record holding an
  // element releases it first.
  HRESULT AddLocatedObject(tagLocatedObject* record, IUnknown* element, POINT device);
  HRESULT InitializeObjects(tagLocatedObject* record);
  HRESULT ReleaseLocatedObject(tagLocatedObject* record);

  void OnRButtonUp(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);

  int PickTolerance() const { return m_nPickTolerance; }
  BOOL StrokeInProgress() const { return m_bStrokeInProgress; }
  const G2dBspline& RecordedStroke() const { return m_stroke; }

 protected:
  int m_nPickTolerance = 4;        // pixels
  int m_bDimOnLock = 0;            // a locked value becomes a driving dimension
  KalFFHelper m_ffHelper;
  BOOL m_bStrokeInProgress = FALSE;
  G2dBspline m_stroke{};           // planar arrays, owned
  IUnknown* m_pDynElement = nullptr;  // the command's dynamics element, set and cleared by it
  POINT m_position{-1, -1};           // the pointer, in view pixels
  POINT m_lastPosition{-1, -1};       // where OnIdle last hovered

  // Follows a running stroke and keeps the position (the first part of OnMouseMove).
  void TrackPointer(UINT flags, POINT point);
  // 1 when a change is shown (ShownChange) and the pointer at point left it (HitShown 0).
  int LeftShownChange(POINT point);

  DECLARE_MESSAGE_MAP()

 private:
  void ReadPreferences();
  void ForgetStroke();
  HRESULT RecordStroke(const std::vector<POINT>& path);
};
