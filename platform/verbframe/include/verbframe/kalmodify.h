// The base of the modify commands: a command that reshapes the selected elements of one
// class. The select tool creates it by class id for the selection and drives it:
//   - IVexModifyHandles: the handles of a single selected element are shown, located and
//     dragged in phases (1 start, 2 before a move, 3 move, 4 after a move, 5 end; keys bit 0
//     Shift, bit 1 Alt, bit 2 Ctrl); the undo text of a handle drag is the command's.
//   - IVexMacroUndo: whether the command keeps the undo step itself (not by default: the
//     select tool groups a handle drag).
//   - Window messages: a value typed into the value ribbon becomes SetLock (field id) inside
//     one undo step; message 1126 (the select set changed) sets the selection up anew and
//     shows its values (SetupModify, InitState), as every wake-up does.
// A command overrides SetupModify (read the selection, show its values), InitState (reset
// the locks), Drag (per phase), ReleaseDragObjects, GetObjectClsid and GetUndoResourceID.
// The base Drag moves the dragged handle's key point under relationship sensing.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexdisplayhandles.h"
#include "verbframe/vexhandlesparts.h"
#include "verbframe/vexselectsetwalk.h"

// The handle being dragged: the element and its handle number (-1: none).
struct tagElementHandle {
  IUnknown* element;
  LONG handle;
};

// The element's interface iid as T (a reference for the caller), or null.
template <class T>
T* ElementAs(IUnknown* element, REFIID iid) {
  T* typed = nullptr;
  if (element && FAILED(element->QueryInterface(iid, reinterpret_cast<void**>(&typed)))) typed = nullptr;
  return typed;
}

// Sent by the select tool after every change of the select set.
constexpr UINT kVexSelectSetShown = 1126;
// The undo change types a modify command names texts for; 8 = its own change of geometry.
constexpr LONG kVexModifyChangeGeometry = 8;

class KalModify : public KalMsgTarget {
  DECLARE_DYNAMIC(KalModify)

 public:
  KalModify();
  explicit KalModify(IUnknown* outer);  // aggregation
  ~KalModify() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  // A final sleep hides the handles and lets go of the located element and the ribbons.
  HRESULT Sleep(LONG flags) override;
  // Sets the selection up (SetupModify); the command then calls its InitState.
  HRESULT WakeUp(LONG flags) override;

  // ---- Virtual operations of the modify commands, in slot order --------------------------
  // Shows the located element's handles (handles-active flag as given to the display).
  virtual HRESULT Display();
  virtual HRESULT Erase();
  // The located element and handle at a device point: a handle within the tolerance zone,
  // else the element itself (handle -1) when the point is on it, else no element (S_FALSE).
  virtual HRESULT Locate(POINT device, tagElementHandle* hit);
  // The pointer is over a handle of the located element (handle -1: the element itself):
  // 1 leaves the select tool's cursor; any other answer tells that the command set its own.
  virtual int Cursor(const tagElementHandle& handle);
  // One handle-drag phase; device point and model position of the pointer.
  virtual HRESULT Drag(LONG phase, const tagElementHandle& handle, LONG keys, LONG reserved, POINT device,
                       const tagGPosition2d& position);
  virtual HRESULT SetLocatePoint(POINT device);
  // Reads the selection anew: handles, values, style ribbon.
  virtual HRESULT SetupModify() = 0;
  virtual HRESULT InitState();
  // Alt-drags: the element's relationships go before the drag (the base solves only).
  virtual HRESULT RemoveConstraints();
  // The element class the command modifies; 0 always, nothing written for null.
  virtual HRESULT GetObjectClsid(CLSID* clsid) = 0;
  // Releases what was held for a drag; answers 0.
  virtual HRESULT ReleaseDragObjects() = 0;
  virtual HRESULT ConstraintCleanup();
  // A value was typed into field id of the value ribbon; answers 1 (failure: its result).
  virtual HRESULT SetLock(UINT fieldId, LONG reserved);
  // The text id of an undo step of change type 1, 2, 4 or 8; 0 for any other type.
  virtual UINT GetUndoResourceID(LONG changeType);

  // ---- What the select tool and the tests see -------------------------------------------
  IUnknown* LocatedElement() const { return m_pLocated; }
  const std::vector<tagVexHANDLEDESC>& Handles() const { return m_handles; }
  BOOL HandlesActive() const { return m_bHandlesActive; }
  const VexDisplayHandles& HandleDisplay() const { return m_handleDisplay; }
  POINT LastDragPoint() const { return m_lastDragPoint; }
  // Every modify command alive in the process, oldest first: the host reports the handles
  // they show.
  static const std::vector<const KalModify*>& Alive();

 protected:
  // Resets the drag state (every InitState starts with it).
  void Initialize();
  // Re-reads the handles of the located element at its key points.
  HRESULT Update();
  // Forgets the located element and its handles.
  void CleanupServiceObject();
  // Makes element the located element and reads its handles.
  HRESULT GetServiceObjectInformation(IUnknown* element, const POINT* locatePoint);
  void CleanAndHideHandles();

  // Builds the style ribbon (6083 open elements, 6084 closed) of the module's resources.
  HRESULT CreateStyleRibbon(UINT dialogId);
  // Hands the style ribbon the select set while it is shown.
  void ShowSelectSetInStyleRibbon();
  // Key point index of a handle number; -1 for a number that is no handle.
  LONG HandleKeyPoint(LONG handle) const;
  BOOL IsHandle(LONG handle) const { return static_cast<ULONG>(handle) < static_cast<ULONG>(m_handles.size()); }
  // The selected elements in their order, each held.
  VexSelection SelectedElements() const { return VexSelectedElements(m_pSelectSet); }
  // Whether two interfaces are of one object.
  static BOOL SameObject(IUnknown* a, IUnknown* b);
  // The device point's equal of the last drag point (a move there changes nothing).
  BOOL AtLastDragPoint(POINT device) const {
    return device.x == m_lastDragPoint.x && device.y == m_lastDragPoint.y;
  }

  // ---- Shared by the commands with a value ribbon -----------------------------------------
  // One edit field of a value ribbon and its unit type (UOM_TYPE_LENGTH, UOM_TYPE_ANGLE).
  struct ValueField {
    UINT id;
    int unitType;
  };
  // How a typed value reaches the selected elements of the command's class.
  struct TypedValueWalk {
    const IID* geometry = nullptr;  // the command's element interface; other elements are skipped
    const IID* modified = nullptr;  // the interface the solver is told an element changed through
    std::function<HRESULT(IUnknown* element)> relate = nullptr;  // the element's temporary relationships
    BOOL stopAtFailure = FALSE;  // a failed relate ends the walk
    // After the solve (all selected elements given): what the command checks or puts back.
    std::function<void(const VexSelection& elements)> solved = nullptr;
    UINT failedMessage = 0;  // failed relationships are resolved in passes; 0: not at all
    const char* source = nullptr;  // where failures are reported
  };

  // A value stays the selection's only while it equals the first element's within the zero
  // tolerance: the first difference makes it 0 and, when given, sets *differs, after which
  // the value is no longer compared.
  static void KeepIfEqual(double value, double* kept, bool* differs = nullptr);
  // Builds the value ribbon of the module's dialog with its fields; the ribbon stays set
  // even when it is not built (E_FAIL), so that the caller chooses what follows.
  HRESULT CreateValueRibbon(UINT dialogId, std::initializer_list<ValueField> fields);
  // Commands whose value ribbon depends on the selection: shows the ribbon of mode (1, 2, ...)
  // built from the dialog and its fields, replacing a ribbon of another mode. A ribbon made
  // here is woken by the next WakeNewValueRibbon.
  HRESULT SwitchValueRibbon(int mode, UINT dialogId, std::initializer_list<ValueField> fields);
  // Puts the value ribbon to sleep and lets go of it: no ribbon mode.
  void DropValueRibbon();
  // Wakes a value ribbon made since the last call (a command's InitState).
  void WakeNewValueRibbon();
  // Commands that tell two kinds of their elements apart (a chamfer among lines, a fillet
  // among arcs): walks the selection, skips elements without the geometry interface and asks
  // special (element, its geometry interface, out flag) of the others. Answers 1 for plain
  // elements only, 2 for special ones only, 3 for both (the walk stops there), 0 for none; a
  // failing question ends the walk with the kinds seen so far.
  int ClassifySelectionBy(REFIID geometry, const std::function<HRESULT(IUnknown*, IUnknown*, LONG*)>& special) const;
  // The first selected element of the command's class: it becomes the located element, its
  // handles active, when it is the only selected element (count); else no handles. Answers
  // the result of locating it.
  HRESULT LocateFirstSelected(IUnknown* element, LONG count);
  // Writes a live value into its field only when the field shows another one.
  void ShowLiveValue(UINT fieldId, double value);
  // Writes a live value into its field only when it differs from the kept value, which
  // then takes it.
  void ShowLiveValue(UINT fieldId, double value, double* kept);
  // The one selected element (a reference for the caller): S_OK; S_FALSE and null when the
  // selection holds another number of elements; E_POINTER without a select set.
  HRESULT SingleSelectedElement(IUnknown** element) const;

  // A handle drag's step: senses at the device point and moves key point keyPoint of the
  // sensing target to the sensed position under the relationships; a move (not the drag's
  // end) also shows what was sensed. Failures are reported from source.
  HRESULT SenseKeyPoint(POINT device, const tagGPosition2d& position, LONG keyPoint, LONG move, const char* source);
  // Marks every selected element modified and solves again: one failed-relationship pass.
  HRESULT MarkSelectionModified();
  // A typed value for every selected element of the command's class: a temporary set
  // relationship over the selection, the command's temporary relationships per element
  // (the first element is the sensing target), a solve, the failed-relationship passes,
  // then clean-up and the live values. Answers the first failure on the way (each is reported
  // where it happens), else the sensing helper's final Clear.
  HRESULT ApplyTypedValueToSelection(const TypedValueWalk& walk);

  IUnknown* m_pLocated = nullptr;  // counted
  std::vector<tagVexHANDLEDESC> m_handles;
  std::vector<LONG> m_handleKeyPoints;  // empty: the handle number is the key point
  COLORREF m_handleColour = 0;
  BOOL m_bHandlesActive = FALSE;
  bool m_bHandlesShown = false;
  KalSMHelper m_sensing;
  KalConstraintHelper m_holder;
  VexDisplayHandles m_handleDisplay;
  bool m_bStyleRibbonShown = false;
  int m_nRibbonMode = 0;  // 0 no value ribbon; else the command's ribbon for its selection
  bool m_bNewRibbon = false;  // a value ribbon made since the last WakeNewValueRibbon
  com::Ref<IUnknown> m_pHeld;  // from a drag's start to ReleaseDragObjects
  LONG m_nDragHandle = -1;
  POINT m_lastDragPoint{-500, -500};
  BOOL m_bDirty = FALSE;
  int m_nZone = 4;  // handle locate zone, pixels
  tagGPosition2d m_dragPoint{};
  LONG m_nLastHitHandle = -1;  // the handle the select tool located last

  LRESULT OnValueEntered(WPARAM fieldId, LPARAM);
  LRESULT OnSelectSetShown(WPARAM, LPARAM);
  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

  DECLARE_MODIFY_HANDLES_PART(ModifyHandles)
  DECLARE_MACRO_UNDO_PART(UndoOwner)

 private:
  HRESULT LocateAt(LONG x, LONG y, BOOL handlesOnly, tagVexHandleHit* hit);
  HRESULT DragPhase(LONG phase, IVexGraphic** dragObject, LONG keys, LONG reserved, POINT device);
  HRESULT UndoText(std::wstring* text);
};
