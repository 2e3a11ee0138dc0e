// The base of the placement commands (line, arc, circle, ...). Each input (a pointer
// move, a click, a typed value) runs Transition, which calls the command's state
// operations in a fixed order:
//   Evaluate -> ReadyForDynamics ? (CreateElement, DoFeedBack) -> ReadyForCommit ?
//   CommitToDataBase -> SetState
// The command overrides them (calling the base first) and keeps its own input state.
//
// The base holds what every placement command shares: the sensing object (relationship
// sensing and temporary relationships), the free-form recogniser, the temporary element
// shown as dynamics, the locate tolerance of the view, the show flags a driving client
// sets through IVexPlacementCommand, the client, and the dynamics colours. It answers
// IVexPlacementCommand and IVexKeypointEdit (the command's moving point for the solver).
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>

#include "afx/point.h"
#include "com/ref.h"
#include "drawcore/element_interfaces.h"
#include "numerics/numerics.h"
#include "planar/records.h"
#include "verbframe/kalkeypointpart.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/placement.h"

class KalSMHelper;
class KalFFHelper;

// Recogniser kinds of ProcessLButtonUp's first word.
constexpr LONG kVexStrokeLine = 1;
constexpr LONG kVexStrokeArc = 2;
constexpr LONG kVexStrokeRect = 4;
constexpr LONG kVexStrokeCircle = 8;
constexpr LONG kVexStrokeEllipse = 16;
constexpr LONG kVexStrokeBspline = 32;

// Tolerance zone (pixels) when the preference cannot be read.
constexpr int kVexDefaultToleranceZone = 4;

class KalPlace : public KalMsgTarget {
  DECLARE_DYNAMIC(KalPlace)

 public:
  KalPlace();
  explicit KalPlace(IUnknown* outer);
  ~KalPlace() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT SetView(IUnknown* view) override;

  // ---- Virtual operations in slot order -------------------------------------------------
  // Run by the command's constructor: automation, the command's own fields, module lock.
  virtual void CmdInit();
  virtual HRESULT InitState();
  virtual HRESULT Transition();
  virtual int ReadyForCommit();
  virtual int ReadyForDynamics();
  virtual HRESULT CommitToDataBase();
  virtual HRESULT SetState();
  virtual HRESULT DoFeedBack();
  virtual HRESULT CreateElement();
  virtual HRESULT BuildGeometry();
  virtual HRESULT ElementCleanup();
  virtual HRESULT ConstraintCleanup();
  // A button-up ends a free-hand stroke: kinds = the recogniser kinds wanted (kVexStroke*).
  // *handled = 1 when a stroke was recognised (its record and kind are then stored and,
  // with commit set, the command's element is created from it and committed); otherwise
  // the stroke ends here and the button-up is the command's own click.
  virtual HRESULT ProcessLButtonUp(UINT flags, POINT device, LONG kinds, LONG reserved, LONG commit, int* handled);
  virtual HRESULT Evaluate();
  // The command's moving point for the solver (key point type kVexKeyPointCommand).
  virtual HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type);
  virtual HRESULT SetKeyPoint(LONG index, const tagGPosition* position);
  // IVexPlacementCommand, for a driving client.
  virtual HRESULT SetShowRibbonBar(LONG standard, LONG value);
  virtual HRESULT SetShowPrompts(LONG show);
  virtual HRESULT SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                   const LONG* kinds, const UINT* ids);
  virtual HRESULT SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                     const LONG* kinds, const UINT* ids);
  virtual HRESULT SetAllowFreeForm(LONG allow);
  virtual HRESULT SetInputPrompts(LONG count, const UINT* ids);
  virtual HRESULT SetPoint(LONG index, const tagGPosition2d& point);
  virtual HRESULT SetTangentElement(IUnknown* element, const tagGPosition2d& point, LONG keyPoint);
  virtual HRESULT ResetCommand();
  virtual HRESULT SetClient(IVexPlacementCommandClient* client);
  virtual HRESULT SetMakePermanent(LONG permanent);

  // ---- Services -----------------------------------------------------------------------------
  // Makes a temporary element a member of the document (it joins the view's container
  // and takes the document's active symbology).
  HRESULT MakePermanent(IUnknown* element);
  // A right click restarts the input: the dynamics and temporary relationships go, the
  // state is reset and the client hears of the restart.
  void OnRButtonUp(UINT flags, CPoint point);
  // Clears the sensed-relationship bitmaps shown at the pointer.
  void RestoreBitmap();
  // Completes the dynamics the command just drew: the relationships sensed at the pointer
  // are shown and the dynamics lists drawn (their result is answered).
  HRESULT ShowSensedFeedBack();

  KalSMHelper* SensingHelper() const { return m_pSMHelper.get(); }
  KalFFHelper* FreeFormHelper() const { return m_pFFHelper.get(); }
  double LocateTolerance() const { return m_dLocateTolerance; }
  IUnknown* TemporaryElement() const { return m_pTempElement; }
  IVexPlacementCommand* GetPlacementInterface() { return &m_xPlacement; }
  IVexKeypointEdit* GetKeyPointInterface() { return &m_xKeyPoints; }

 protected:
  // Reads the locate tolerance of the current view: the tolerance zone preference in
  // pixels (kVexDefaultToleranceZone when it cannot be read) in model units.
  HRESULT UpdateLocateTolerance();
  // CommitToDataBase, then the client hears of the element it placed.
  HRESULT CommitAndTellClient();
  // Completes the placing of an element made permanent: its linear symbology hears that it
  // was placed (when announce is set), the relationships are solved and the relationship
  // notifier hears of the commit. Fails before any of it when the element has no linear
  // symbology.
  HRESULT CompletePlacement(IUnknown* element, BOOL announce);

  // An edit field of the command's value ribbon: where the command keeps its id and
  // whether the ribbon has it, the id it has in the command's own ribbon, its unit type.
  // A command lists its fields in the order of the kinds a client names them by.
  struct ValueField {
    UINT* id;
    int* present;
    UINT ownId;
    int unitType;
  };
  // Builds the ribbons as the show flags say. The standard ribbon is standardDialog of
  // the module's resources. The value ribbon is the one a client asked for or else
  // valueDialog of the module's resources with every field present under its own id; the
  // fields present become edit fields in the order given and the client hears of the
  // ribbon as command's. Failures are answered unreported.
  HRESULT BuildPlacementRibbons(UINT standardDialog, UINT valueDialog, REFCLSID command,
                                std::span<const ValueField> fields);
  // The fields of the value ribbon a client gave (SetJRibbonBarIds): kinds[i] names the
  // field (its place in fields) whose id is ids[i], which is then present; other kinds are
  // the command's own. The ribbon's document is kept as its IVexDocument interface (no
  // reference) when it offers one.
  void TakeClientFields(IUnknown* document, LONG count, const LONG* kinds, const UINT* ids,
                        std::span<const ValueField> fields);

  // A value typed and locked while placing, kept on the placed element as a driving
  // dimension: place puts the dimension into the container it is given.
  struct LockedDimension {
    int locked;
    ULONG* relationshipId;  // the value's temporary relationship
    std::function<HRESULT(IUnknown* container, IUnknown** dimension)> place;
  };
  // Places the dimensions of the locked values, in order, in the current view's container;
  // each value's temporary relationship gives way to its dimension first. Stops at the
  // first failure, which is answered unreported (as is a missing container).
  HRESULT DimensionLockedValues(std::initializer_list<LockedDimension> dimensions);

  // Locate tolerance in model units, also the radius of the tangent zone.
  double m_dLocateTolerance = 0.0;
  // Locked values become driving dimensions on commit (preference).
  int m_bDrivingDimensions = 0;
  // Relationship sensing and temporary relationships of the command's input.
  std::unique_ptr<KalSMHelper> m_pSMHelper;
  // Told of commits and of the end of dynamics; null when none.
  com::Ref<IVexRelationshipNotifier> m_pRelNotifier;
  // Free-hand strokes: the recogniser, whether a stroke is being drawn, and what it was
  // recognised as (the planar record and its kind).
  std::unique_ptr<KalFFHelper> m_pFFHelper;
  BOOL m_bStrokeActive = FALSE;
  tagGCurve2d m_ffRecord{};
  LONG m_nFFKind = 0;
  // The element shown as dynamics before it is committed (counted; null when none).
  IUnknown* m_pTempElement = nullptr;
  // Show flags (a driving client changes them before Init).
  BOOL m_bShowStdRibbon = TRUE;
  BOOL m_bShowValueRibbon = TRUE;
  BOOL m_bShowPrompts = TRUE;
  BOOL m_bClientPrompts = FALSE;
  BOOL m_bAllowFreeForm = TRUE;
  BOOL m_bMakePermanent = TRUE;
  // The driving client and the value ribbon it asks for.
  IVexPlacementCommandClient* m_pClient = nullptr;  // not counted: the client owns the command
  BOOL m_bClientRibbon = FALSE;
  IUnknown* m_pRibbonDocument = nullptr;  // not counted
  HINSTANCE m_hRibbonResources = nullptr;
  UINT m_nRibbonDialog = 0;
  // Dynamics colours of the element and of construction curves.
  COLORREF m_crElement = 0x00FF0000;       // blue (RGB in COLORREF order)
  COLORREF m_crConstruction = 0x00808080;  // grey
  BOOL m_bDynamicsDrawn = FALSE;
  // The element MakePermanent made last, for the client's "placed" call (counted).
  IUnknown* m_pLastPlaced = nullptr;

  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(Placement, IVexPlacementCommand)
    HRESULT STDMETHODCALLTYPE SetShowRibbonBar(LONG standard, LONG value) override;
    HRESULT STDMETHODCALLTYPE SetShowPrompts(LONG show) override;
    HRESULT STDMETHODCALLTYPE SetJRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                               const LONG* kinds, const UINT* ids) override;
    HRESULT STDMETHODCALLTYPE SetVexRibbonBarIds(IUnknown* document, HINSTANCE resources, UINT dialogId, LONG count,
                                                 const LONG* kinds, const UINT* ids) override;
    HRESULT STDMETHODCALLTYPE SetAllowFreeForm(LONG allow) override;
    HRESULT STDMETHODCALLTYPE SetInputPrompts(LONG count, const UINT* ids) override;
    HRESULT STDMETHODCALLTYPE SetPoint(LONG index, const tagGPosition2d* point) override;
    HRESULT STDMETHODCALLTYPE SetTangentElement(IUnknown* element, const tagGPosition2d* point, LONG keyPoint) override;
    HRESULT STDMETHODCALLTYPE ResetCommand() override;
    HRESULT STDMETHODCALLTYPE SetClient(IVexPlacementCommandClient* client) override;
    HRESULT STDMETHODCALLTYPE SetMakePermanent(LONG permanent) override;
  END_INTERFACE_PART(Placement)

  DECLARE_KEYPOINT_PART()

 private:
  void Construct();
};
