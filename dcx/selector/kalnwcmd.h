// The select (arrow) tool of 2D views ("KALNWArrow_Command"), the engine's idle command:
// it turns clicks, Shift/Ctrl clicks, fences and choices in the pick list among
// overlapping elements into changes of the document's select set, announces each change,
// keeps its ribbon (select method, fence type) and routes every window message of the view
// either to its own handlers or to the modify command it hands the selection to.
//
// The tool is a state machine over one press: a button down adds bit 8 (and 4 on empty
// space, 0x400 on an element, 0x80 for a right press on empty space); a move past the drag
// threshold turns a press on empty space into the fence (exactly 4); every press ends in
// DoButtonUp, which leaves the tool idle (0x40). Dragging elements and handles, the modify
// command hand-off and keyboard commands build on the same state and members.
//
// The class is exported so that other modules can derive select tools of their own.
#pragma once

#include <string>

#include "afx/targetref.h"
#include "basekit/usertext.h"
#include "basekit/vexarray.h"
#include "cmdframe/cmdframe.h"
#include "com/ref.h"
#include "kalnwsmhp.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalkeypointpart.h"
#include "locator.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexmsgtarget.h"
#include "verbframe/vexnwselectedelement.h"
#include "verbframe/vexpauselocate.h"
#include "verbframe/vexrubberband.h"

class NWRibbon;
class VexBranchLocate2d;

class VEX_DLLEXPORT KalNWArrowCmd2d : public VexMsgTarget {
  DECLARE_VEX_COMMAND(KalNWArrowCmd2d)

 public:
  // The state member: idle values and the bits of a press.
  enum : int {
    kStateNew = 1,
    kStateElementDrag = 2,
    kStateFence = 4,
    kStateButtonDown = 8,
    kStateHandleDrag = 0x10,
    kStateFailed = 0x20,
    kStateIdle = 0x40,
    kStateRightOnEmpty = 0x80,
    kStateClosedEmbedded = 0x100,
    kStateOnHandle = 0x200,
    kStateOnElement = 0x400,
    kStatePaused = 0x800,
    kStateHandleRefused = 0x1000,
  };

  KalNWArrowCmd2d();
  explicit KalNWArrowCmd2d(IUnknown* outer);
  ~KalNWArrowCmd2d() override;

  // ---- VexMsgTarget -------------------------------------------------------------------------
  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  HRESULT SetCursor(IUnknown* view, LONG hitTest) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;
  int GetResourceHandle(HINSTANCE* out) override;
  BOOL ValidViewType(IUnknown* view) override;
  HRESULT SetView(IUnknown* view) override;
  HRESULT SetDocument(IUnknown* document) override;
  HRESULT DrawDynamicLists() override;
  // What the engine learns of the tool: kind 2 and flags 32, or 40 once a double click has
  // asked for an embedded object's activation in place. E_INVALIDARG for a null pointer.
  using VexMsgTarget::GetProperties;
  virtual HRESULT GetProperties(LONG* kind, LONG* flags);

  // ---- Handles and the modify command ------------------------------------------------------
  virtual HRESULT DrawHandles(IUnknown* view, int show);
  virtual HRESULT AbortModifyCommand();
  virtual HRESULT CreateModifyCommand();
  // Ends the running modify command and starts the one named (kind 0 a command class,
  // optionally from library; kind 1 a macro run with its arguments).
  virtual HRESULT CreateModifyCommandInstance(const GUID& clsid, const GUserText& library, int kind,
                                              const GUserText& macro, const GUserText& arguments);
  // TRUE for a bare relationship: neither a dimension nor a transformable element.
  virtual BOOL IsConstraint(IUnknown* object);
  // A bare relationship selected alone shows the elements it relates highlighted.
  virtual HRESULT HighlightConstraintParents();
  // The handle drag in its three steps, driven by the pointer.
  virtual HRESULT BroadcastStartHandle(IUnknown* element, LONG handle, POINT point, tagGPosition* position);
  virtual HRESULT BroadcastMoveHandle(POINT point, tagGPosition* position);
  virtual HRESULT BroadcastEndHandle(POINT point, tagGPosition* position);
  // For a press on a selected element: a press on one of its handles or on the element.
  virtual HRESULT SetupInitialState(IUnknown* element);

  // ---- Utilities ----------------------------------------------------------------------------
  virtual ULONG GetSelectSetCount();
  virtual BOOL IsModifying();
  virtual BOOL IsUsingDynList();
  virtual BOOL IsTopDownLocate();
  virtual HRESULT IsInSelectSet(IUnknown* element);
  virtual HRESULT GetClsid(IUnknown* element, GUID* clsid);
  virtual HRESULT SpCalculate();
  virtual HRESULT GetModifyElement(IUnknown** element);
  virtual HRESULT SetModifyElement(IUnknown* element);
  virtual HRESULT CleanupTheDisplay(IVexView* view);
  virtual HRESULT DisplayFence(int show, const POINT& corner);
  virtual BOOL IsCommandActiveInEnvironment(UINT commandId);
  virtual HRESULT DeterminePreferences();
  virtual BOOL GetCommandClsid(UINT commandType, GUID* clsid);
  virtual HRESULT AddAccelerators(HINSTANCE resources, ULONG stringId, int replace);
  // Sets relationship sensing up for hovering (idle 1) or for a drag (0).
  virtual HRESULT SetupSenseMouse(int idle);
  virtual void InitAllMembers();

  // ---- Messages to the modify command and the select set -----------------------------------
  virtual HRESULT BroadcastWindowProc(IUnknown* document, IVexView* view, UINT message, WPARAM wParam,
                                      LPARAM lParam, LRESULT* result);
  virtual HRESULT BroadcastWindowProc(UINT message, WPARAM wParam, POINT point);
  virtual HRESULT BroadcastSelectSetChanged(int updateList);
  virtual HRESULT ClearSelectSet();
  virtual HRESULT AddToSelectSet(UINT keys, VexArray<IUnknown*, IUnknown*>& elements);
  virtual HRESULT AddToSelectSet(IUnknown* element, POINT* point);
  virtual HRESULT RemoveFromSelectSet(IUnknown* element);
  virtual HRESULT DoButtonUp(int restoreCursor, UINT buttonUp, UINT keys, POINT point, int cancel);
  virtual HRESULT Activate(int wParam);
  virtual HRESULT Deactivate(int wParam);
  virtual HRESULT ProcessBorelineLocate(IVexGraphic* element);
  virtual void SetSelMethodButtons();
  virtual void SetFenceTypeButtons();

  // ---- Window message handlers -------------------------------------------------------------
  virtual void OnLButtonDown(UINT keys, POINT point);
  virtual void OnMouseMove(UINT keys, POINT point);
  virtual void OnLButtonUp(UINT keys, POINT point);
  virtual void OnLButtonDblClk(UINT keys, POINT point);
  virtual void OnRButtonDown(UINT keys, POINT point);
  virtual void OnRButtonUp(UINT keys, POINT point);
  virtual void OnTimer(UINT id);
  virtual BOOL OnSetCursor(HWND window, UINT hitTest, UINT message);
  virtual int OnMouseActivate(HWND window, UINT hitTest, UINT message);
  virtual void OnSelectChanged(int entry);
  virtual void OnSelectMade(int entry);
  virtual void OnExpandSelectSet();
  virtual void OnStartCommand(UINT type);
  virtual void OnSize(UINT type, int cx, int cy);

  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnSelectTopDown();
  void OnSelectBottomUp();
  void OnSelectInside();
  void OnSelectOverlap();

  // What tests and derived tools read.
  int State() const { return m_state; }
  double DragThreshold() const { return m_dragThreshold; }
  const GUserText& AcceleratorLetters() const { return m_acceleratorLetters; }
  int PixelTolerance() const { return m_pixelTolerance; }
  UINT IdleCursorId() const { return m_idleCursorId; }
  UINT PauseCursorId() const { return m_pauseCursorId; }
  UINT CopyCursorId() const { return m_copyCursorId; }
  NWRibbon* Ribbon() const { return m_pRibbon.get(); }
  const VexNWLocator2d& Locator() const { return m_locator; }
  KalNWSMHelper& SenseHelper() { return m_senseHelper; }
  bool InplaceRequested() const { return m_inplaceRequested; }
  IVexCommand* ModifyCommand() const { return m_pModifyCmd.get(); }
  IVexModifyHandles* ModifyHandles() const { return m_pModifyHandles.get(); }
  const GUID& ModifyClsid() const { return m_modifyClsid; }

  // What the drag of the selection broadcasts: its start, each move and its end.
  enum TransformType { kTransformStart = 1, kTransformMove = 2, kTransformEnd = 4 };

  // ---- Dragging the selection --------------------------------------------------------------
  virtual HRESULT BroadcastTransformation(int type, POINT point, tagGPosition* position);
  // Copies the select set moved by (dx, dy); the copies become the selection.
  virtual HRESULT DuplicateObjects(double dx, double dy);
  // Deletes the enumerated elements, clearing the select set first when asked.
  virtual HRESULT DeleteObjectsFromEnumerator(IEnumUnknown* elements, int clearSet);
  // A drag out of the view: 0 = the drag goes on in the view, nonzero = this move is handled.
  virtual HRESULT CheckforDragDrop(POINT point);
  virtual HRESULT UpdateGraphics(int end);
  virtual HRESULT SetUpForModification(LONG* keys, int start);
  // The drag-redraw timer: answers 0 (redraw) for the drag's own display while the pointer is
  // farther than the drag threshold from the last broadcast point and nothing is sensed.
  static int DragRedrawTimerCallback(int* answer, int displayId, unsigned elapsed, void* context);
  bool CopyDrag() const { return m_copyDrag; }

  // ---- The grabbed point: the select tool's own key point while it drags ------------------
  // The grabbed point as a key point of the dragged element (where the picture shows it);
  // E_FAIL for another index or without a key-point interface.
  virtual HRESULT GetKeyPoint(LONG index, tagGPosition* position, LONG* type);
  virtual HRESULT SetKeyPoint(LONG index, const tagGPosition* position);
  // Snaps a device point by relationship sensing, onto target (a free point when null).
  virtual HRESULT EvaluatePoint(POINT* point, IUnknown* target);
  // Makes the temporary point a press on an element without key points drags.
  virtual HRESULT CreatePointObject(tagGPosition2d position);
  virtual HRESULT ConstraintCleanup();
  // After a copy: the part of the copy that carries the sensed key point becomes the
  // sensed element; S_FALSE when none does.
  virtual HRESULT GetCorrectOKObject();
  LONG SensedKeyPoint() const { return m_sensedKeyPoint; }
  LONG GrabbedKeyPoint() const { return m_grabbedKeyPoint; }
  IUnknown* SensedElement() const { return m_pSensedElement.get(); }
  IUnknown* DragPointElement() const { return m_pDragPointElement.get(); }
  VexNWSelectedElement* SelectedList() const { return m_pSelectedList; }

  // The drag threshold in pixels for a screen of that many pixels.
  static double DragThresholdFor(long screenPixels);

 protected:
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()
  DECLARE_KEYPOINT_PART()

 private:
  // Locator callbacks: the hover filter and the top-down preference.
  static int HoverFilter(void* context, IUnknown* element);
  static int PreferSelected(void* context, IUnknown* element);

  HRESULT Announce();
  // The locate method and the fence type chosen on the ribbon: kept as the preference,
  // shown by the ribbon's button and given to the locator.
  void ChooseLocateMethod(bool topDown);
  void ChooseFenceType(bool inside);
  // Checks the one of two ribbon buttons that is chosen, unchecks the other.
  void CheckOneOf(UINT first, UINT second, UINT chosen);
  HRESULT RouteRegistered(UINT message, WPARAM wParam, LPARAM lParam, bool* handled);
  HRESULT RouteAwake(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  HRESULT RouteCommand(WPARAM wParam, LPARAM lParam);
  void WakeRibbonIfIdle();
  void KeepPressView();
  void ReleasePressViews();
  void EndButtonUp(HRESULT failure, int cancel);
  HRESULT EndFence(UINT keys);
  HRESULT EndClick(UINT buttonUp);
  void Hover(POINT point);
  void HighlightCurrentElement(IUnknown* view);
  bool HandleCursorAt(POINT point);
  bool PressHandle(POINT point);
  void CloseActiveEmbeddedObject();
  void SnapPressToGrid(POINT point);
  // Moves a device point to the nearest grid point; false while the grid is off.
  bool SnapToGrid(POINT* point, tagGPosition2d* model);
  void LocateAtPress(POINT point);
  void MoveHandle(POINT point);
  HWND ViewWindow() const;
  bool ViewActive() const;
  void RestoreCursor();
  // Keys, double click and command start.
  bool KeyTakenByModifyCommand(UINT notice, UINT key, UINT repeat, UINT flags);
  bool PointerInView() const;
  bool CtrlDown() const;
  void SenseHandleUnderPointer(UINT repeat);
  void PostCommandStart(UINT message);
  void OnEscape(UINT repeat, UINT flags);
  void OnAcceleratorKeyUp(UINT key);
  bool FindDoubleClickCommand(IUnknown* element);
  void RequestInplaceActivation(IUnknown* element);
  HRESULT StartCommandClass(const CLSID& clsid, const std::wstring& library);
  HRESULT StartMacro(const std::wstring& macro, const std::wstring& arguments);
  // A macro name holding a double quote would pass arguments of its own to the macro runner.
  static bool MacroNameSafe(const wchar_t* macro);
  // The element and handle under a view point, when the modify command shows handles.
  virtual HRESULT PtInHandleRange(POINT point, IUnknown** element, LONG* handle, int* flag = nullptr);
  virtual HRESULT BroadcastOverHandle(IUnknown* element, LONG handle);
  bool ShiftOrCtrl(UINT keys) const { return (keys & (MK_SHIFT | MK_CONTROL)) != 0; }
  // The modify command hand-off.
  struct ModifyChoice;
  HRESULT ChooseModifyCommand(ULONG count);
  HRESULT FindElementCommand(IUnknown* element, ModifyChoice* command);
  bool ElementsAgree(IEnumUnknown* items, ULONG skip, const ModifyChoice& first);
  bool IsRunning(const ModifyChoice& command) const;
  void DropModifyHandles();
  void AskModifyHandles();
  void ShowExpander(int show);
  bool ModifyKeepsUndoStep();
  // The handle drag.
  void StartHandleDrag();
  HRESULT DragPhase(LONG phase, LONG keys, POINT point, tagGPosition* position);
  std::wstring HandleUndoText();

  // The drag of the selection.
  bool CanStartElementDrag(POINT point) const;
  void StartElementDrag(POINT point);
  void FallBackFromElementDrag(bool keeps);
  void ChooseRigidOrSolved();
  void StartCopyDrag();
  void MoveElementDrag(POINT point);
  bool LaterMoveQueued(POINT point) const;
  HRESULT EndElementDrag(POINT point, int cancel);
  void SetDragRecord(POINT clientPoint, int dragging, int sensed = 0);
  HRESULT StartDragDisplay();
  HRESULT MoveDragDisplay(const tagGPosition2d& model);
  void TakeSelectedList();
  int AttachSelectedList();
  void DetachSelectedList(LONG flags);
  void FreeSelectedList();
  // The range callbacks of the shared list: the normal form and the rigid drag's.
  using RecordRange = VexNWSelectedElement::RecordRangeCallback;
  static int ListRangeCallback(void* owner, const tagVexLISTRECORD* records, ULONG count, tagGBox* range,
                               tagVexFUZZDEFN* fuzz, int* changed);
  static int DragRangeCallback(void* owner, const tagVexLISTRECORD* records, ULONG count, tagGBox* range,
                               tagVexFUZZDEFN* fuzz, int* changed);
  static int ListRange(const tagVexLISTRECORD* records, ULONG count, tagGBox* range, tagVexFUZZDEFN* fuzz,
                       int* changed);
  // Sleep's steps: what goes at every sleep, and at the last one.
  void ClearForSleep();
  void LetGoOfDraggedElements();
  void EndModifyForGood();
  void TellCopyDrag();
  bool PointerOutsideView() const;
  HRESULT RunDragDrop();
  void CloseDragStep();
  HRESULT EndDragDropElsewhere(LONG effect);
  HRESULT ResumeDragInView(IUnknown* target);
  // Sensing while hovering and dragging.
  void SenseKeyPointAt(POINT point);
  void ForgetSensedKeyPoint();
  HRESULT GrabPoint(POINT point);
  void SenseWhileDragging(POINT point);
  POINT SenseDrop(POINT point, tagGPosition2d* model);
  HRESULT RelateAtDrop(const tagGPosition2d& drop);
  bool GrabbedPointAway(const tagGPosition2d& from);
  void DeleteTemporaryPoints();
  HRESULT SenseOnCopyPart(const VexBranchLocate2d& locate, const tagVexLOCATERESULT& copy);

  // ---- Members, in the order the select tool keeps them -------------------------------------
  bool m_announced = false;
  com::Ref<IVexCommand> m_pModifyCmd;
  com::Ref<IVexModifyHandles> m_pModifyHandles;  // while one element is selected
  GUID m_modifyClsid{};
  GUserText m_modifyMacro;
  com::Ref<IVexGraphic> m_pDragObject;  // during a handle drag
  LONG m_dragHandle = -1;
  bool m_handleDragAccepted = false;
  bool m_dynamicsRunning = false;
  bool m_expanded = false;
  bool m_expanderShown = false;
  LONG m_dragAllowed = 1;
  LONG m_limitHandOff = 1;
  bool m_usingDisplayList = false;
  com::Ref<IUnknown> m_pViewContainer;
  com::Ref<IVexView> m_pPressView;
  com::Ref<IVexView> m_pPressView2;
  IUnknown* m_pPressDocument = nullptr;  // not counted
  VexNWLocator2d m_locator;
  KalNWSMHelper m_senseHelper;
  VexDisplayGType2d m_fenceDisplay;
  VexHiliteElement m_partnerHighlight;
  VexRubberBand m_rubberBand;
  UINT m_idleCursorId = 0;
  UINT m_pauseCursorId = 0;
  UINT m_copyCursorId = 0;
  afx::TargetRef<NWRibbon> m_pRibbon;
  int m_fenceType = 2;
  int m_locateMethod = 2;
  UINT m_fenceButton = 0;
  UINT m_methodButton = 0;
  VexPauseLocate m_pause{*this, VexPauseLocate::kLongDelay};  // the hover pause and the pick list
  bool m_pickChoicePending = false;
  int m_pickListEntry = 1;
  int m_state = kStateNew;
  bool m_acceleratorPressed = false;
  bool m_asleep = false;
  bool m_finalSleep = false;
  bool m_captured = false;
  bool m_viewActive = true;
  bool m_eatActivatingClick = false;
  UINT m_expectedButtonUp = 0;
  HCURSOR m_savedCursor = nullptr;
  HCURSOR m_currentCursor = nullptr;
  HCURSOR m_pauseCursor = nullptr;
  HCURSOR m_copyCursor = nullptr;
  HCURSOR m_waitCursor = nullptr;
  int m_pixelTolerance = 4;
  double m_dragThreshold = 3.0;
  bool m_cursorFromHandle = false;
  bool m_sensingWhileDragging = true;
  bool m_hoverPauseOn = true;  // off between messages 2139 and 2140
  bool m_snappedPressPending = false;
  IUnknown* m_pClickedElement = nullptr;  // not counted
  com::Ref<IUnknown> m_pPressedElement;
  int m_pressedHandle = -1;
  int m_stateAtPress = 0;
  UINT m_keysAtPress = 0;
  POINT m_anchorPoint{};
  POINT m_fenceEnd{};
  POINT m_lastPoint{};
  POINT m_lastCtrlPoint{};
  POINT m_locatePoint{};
  POINT m_pressPoint{};
  tagGPosition2d m_dragOrigin{};
  COLORREF m_highlightColor = 0;
  COLORREF m_fenceColor = 0;
  GUserText m_acceleratorLetters;
  int m_sensedKeyPoint = -1;
  com::Ref<IUnknown> m_pModifyElement;
  bool m_copyEnabled = false;
  bool m_cutEnabled = false;
  bool m_pasteEnabled = false;
  bool m_inplaceRequested = false;
  // The double-click command kept until its start message comes back: kind 0 a command
  // class (text 1 its library), kind 1 a macro (text 1 its name, text 2 its arguments).
  int m_dblClickKind = -1;
  GUID m_dblClickClsid{};
  std::wstring m_dblClickText1;
  std::wstring m_dblClickText2;
  // The fence locate fills, and the virtual AddToSelectSet takes, an array of raw references.
  VexArray<IUnknown*, IUnknown*> m_fenced;  // counted, while a fence ends
  bool m_copyDrag = false;
  int m_dragDisplayId = 0;
  VexNWSelectedElement* m_pSelectedList = nullptr;  // the shared list, while awake
  com::Ref<IEnumUnknown> m_pDragDropCopies;         // while a copy is dragged out
  bool m_dragStepOpen = false;  // the drag's undo step stays open while its pointer is out of the view
  POINT m_dragDropPoint{};
  // Sensing while the selection is dragged: what the grabbed point senses, and the point.
  KalConstraintHelper m_dragRelationships;
  KalConstraintHelper m_evalRelationships;
  com::Ref<IUnknown> m_pSensedElement;  // owner of the sensed key point
  com::Ref<IVexKeypoints> m_pGrabbedKeyPoints;
  LONG m_grabbedKeyPoint = -1;
  POINT m_sensedPoint{};
  tagGPosition m_sensedPosition{};
  bool m_tempPointUsed = false;
  com::Ref<IUnknown> m_pDragPointElement;
  com::Ref<IUnknown> m_pEvalPointElement;
  tagGPosition2d m_pointGeometry{};
  tagGMatrix4 m_dragTransform = NumMatrix4Scaling(1.0);
};

// The text of a string the command preferences gave in task memory, the memory freed.
std::wstring TakeTaskText(LPOLESTR text);
