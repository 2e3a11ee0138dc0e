// The one class behind the five dimension placement commands (smart, angle, distance,
// coordinate and symmetric diameter): the five factory classes only choose its mode. It
// builds the three dimension ribbons, keeps the values the ribbons show (driving, axis,
// display type, tolerance texts, the prefix texts) and shows the locate cursor of the
// sensing tolerance zone. Each placed dimension is one undo step.
#pragma once

#include <functional>

#include "afx/targetref.h"
#include "basekit/usertext.h"
#include "com/ref.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalcommand.h"
#include "control/vexlumovalueset.h"
#include "control/vexvaluesetdropdown.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "gaugingids.h"
#include "picturex/picturex.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalmsgtarget.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexhiliteelement.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexpauselocate.h"

class KalDimRibbon;
class CDimPrefixDlg;

// Whether a placed angle, distance, coordinate or symmetric diameter starts the next one:
// the application's "DisableGroupCreation" setting, read once per process (on when unread).
BOOL IsGroupCreationEnabled();
// Reads "DisableGroupCreation" under keyPath of the current user into *enabled (1 unless
// the value is a non-zero four-byte number); S_OK whether or not the key exists.
HRESULT ReadDimensionBehavior(const char* keyPath, int* enabled);
int DimensionLocateFilter(void* command, IUnknown* element);
// The element's identity interface, one reference (null for null).
inline IUnknown* IdentityOf(IUnknown* element) {
  IUnknown* identity = nullptr;
  if (element) element->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
  return identity;
}

// The pictures of the axis and display-type pickers, by base name (axis modes and display
// types from 1).
inline constexpr const wchar_t* kAxisBitmaps[] = {L"IDB_DEFLT", L"IDB_IMPLC", L"IDB_EXPLC"};
inline constexpr const wchar_t* kDisplayTypeBitmaps[] = {L"IDB_NOMIN", L"IDB_BTOLER", L"IDB_CLSFT", L"IDB_LIMIT",
                                                         L"IDB_BASIC", L"IDB_AREFER", L"IDB_INSPC"};
// The display types that show the upper and lower tolerance ribbon, and the class ribbon.
bool ShowsTolerances(int displayType);
bool ShowsToleranceClass(int displayType);
class KalPrefsDimension;
// A text preference into text; a text never stored leaves it as it was.
void ReadTextPreference(HRESULT (KalPrefsDimension::*getter)(char**) const, GUserText& text);

// The step a placement is at: its inputs taken one by one (points 0 to 2; the coordinate
// command places its origin dimension at the second), then the dimension placed (point 3),
// then its jog (point 4).
enum class GaugingStep { kFirstInput, kSecondInput, kThirdInput, kPlacement, kJog };

class KalGauging : public KalCommand<KalGauging, KalMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(KalGauging, "dcx\\gauging\\kalgauging")

 public:
  // Prompts, in the order of their ids.
  static constexpr int kPromptCount = 11;
  static constexpr UINT kPromptIds[kPromptCount] = {
      IDS_PROMPT_PICK_ELEMENT, IDS_PROMPT_PLACE,        IDS_PROMPT_PICK_SMART, IDS_PROMPT_PLACE_JOG,
      IDS_PROMPT_FIRST_INPUT,  IDS_PROMPT_SECOND_INPUT, IDS_PROMPT_ORIGIN,     IDS_PROMPT_PLACE_ORIGIN,
      IDS_PROMPT_JOG_POINT,    IDS_DIM_CANNOT_PLACE,    IDS_PROMPT_THIRD_INPUT};

  KalGauging();
  ~KalGauging() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;

  // The locate cursor of a tolerance zone (3 to 12) on a background colour.
  static UINT LocateCursor(int toleranceZone, COLORREF background);
  // The cursor shown after a pause over several elements, by tolerance zone (clamped to 3
  // to 12: the table has ten entries).
  static UINT PickListCursor(int toleranceZone);

  // The acceptance test the hover locate is given, with the command as context.
  friend int DimensionLocateFilter(void* command, IUnknown* element);

 protected:
  // The mode of the command class (Part of the five factory classes' construction).
  void SetMode(int mode) { m_mode = mode; }

  void OnStyleNameTyped();
  void OnAxisButton();
  void OnDisplayTypeButton();
  void OnDisplayTypePicked();
  void OnAxisPicked();
  void OnUpperToleranceChange();
  void OnLowerToleranceChange();
  void OnToleranceClassChange();
  void OnPrefixButton();
  LRESULT OnPrefixOK(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrefixApply(WPARAM wParam, LPARAM lParam);
  LRESULT OnPrefixClose(WPARAM wParam, LPARAM lParam);

  // Placement input (pointer, keys, pause timer, pick list, sub-kind buttons).
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  void OnTimer(UINT_PTR id);
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);
  void OnSubKindButton(UINT id);
  void OnDrivingCheck();
  void OnLineFlagCheck();
  void OnDimensionFlagCheck();
  void OnJogCheck();
  void OnHalfFullCheck();
  void OnPrecisionPicked();
  void OnStylePicked();

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_DIMENSION;

  HRESULT CreateRibbons();
  HRESULT CreateValueSets();
  HRESULT CreateValueSet(VexValueSetDropdown& dropdown, VexLumoValueSet& set, UINT id, const wchar_t* const* names,
                         int count, int columns);
  BOOL RibbonExists() const;
  HRESULT ChooseCursor();
  // Wakes the tolerance ribbon the display type shows, or puts both to sleep.
  void ShowToleranceRibbons(BOOL awake);
  void ShowToleranceTexts();
  void ShowPickerEntries();
  void ShowPickerEntry(UINT buttonId, VexLumoValueSet& set, const wchar_t* const* bases, int entry);
  void ReleaseToleranceRibbons();
  // The ribbon's controls in step with the mode, the sub-kind and the style mirror.
  HRESULT RefreshRibbon();
  void DeriveShownStyleValues();
  void EnableCheck(UINT id, bool enabled, bool checked);
  void DisableSubKindButtons();
  bool IsAngular() const { return IsAngularDimKind(m_dimensionKind); }
  void TakeEditText(UINT id, GUserText& text);
  HRESULT TakePrefixTexts();
  void ReleasePrefixButton();
  CWnd* MainControl(UINT id) const;
  // A flag of the dimension's own checked on the main ribbon (-1 checked, else 0): the
  // dimension being placed takes it through set and is calculated again.
  void ApplyDimensionFlag(UINT id, short& flag, HRESULT (IVexDimension::*set)(short));
  HWND ViewWindow() const;

  // ---- The active style's mirror -----------------------------------------------------------
  HRESULT ActiveStyle(IVexStyleLibrarian** librarian, LONG* key, IVexDimensionStyleData** data);
  HRESULT ExchangeActiveStyle(BOOL write);
  void StoreMirror(DimensionStyleData& record) const;
  void TakeMirror(const DimensionStyleData& record);
  void AskToRedefine(IVexStyleLibrarian* librarian, IVexDimensionStyleData* active, LONG pickedKey,
                     const wchar_t* name);
  HRESULT CreateNamedStyle(const GUserText& name);
  HRESULT ChangeStyles(const std::function<HRESULT()>& change);

  // ---- Placement states and locate ------------------------------------------------------
  HRESULT ResetPlacement();
  HRESULT UpdateState();
  HRESULT ClearFeedback();
  HRESULT ProcessClick();
  HRESULT TakeFirstInput();
  HRESULT TakeSecondInput();
  HRESULT TakeThirdInput();
  HRESULT TakeOriginPlacement();
  HRESULT HighlightCandidate();
  HRESULT UpdateDynamics();
  BOOL IsInputComplete();
  HRESULT MoveTempDimension();
  HRESULT RenewDimensionHighlight();
  HRESULT ShowStatePrompt();
  HRESULT SetLocateFilter();
  HRESULT SetRelationshipClasses();
  // The element (no reference: the relationship holder keeps it) and key point at index 0, or
  // 1 for the second element where two elements meet, of the relationship sensed last.
  bool SensedElement(int index, IUnknown** element, LONG* keyPoint) const;
  bool RepeatsInput(IUnknown* element, LONG keyPoint, bool secondToo) const;
  bool TakenBySensing() const;
  void ShowSelected(IUnknown* element);
  void SetSubKindButtonsForElement();
  HRESULT RemakeTempDimension();
  // The highlights attached to the view and the hover locate set up.
  HRESULT StartLocating();
  // The dimension preferences of the controls the main ribbon has.
  void LoadPreferences();
  HRESULT SavePreferences();
  // The axis element of the preferences, highlighted where the axis uses it.
  HRESULT ShowAxisElement();
  // Takes back, for good, the step that closing the group made (when the undo count grew
  // past stepsBefore).
  HRESULT RollBackLastStep(LONG stepsBefore);
  void ReleaseInputs();
  static bool IsDimension(IUnknown* element);
  // The index of the point the step takes.
  int InputIndex() const { return static_cast<int>(m_state); }
  bool TakesInput() const { return m_state <= GaugingStep::kThirdInput; }

  // ---- Creation ---------------------------------------------------------------------------
  HRESULT CreateDimension();
  HRESULT PlaceDimension(LONG axis, IUnknown* axisElement, IUnknown** dimension);
  HRESULT PlaceOneElementDimension(IUnknown** dimension);
  HRESULT PlaceAnchoredDistance(LONG axis, IUnknown* axisElement, IUnknown** dimension);
  HRESULT GiveBackLastInput();
  HRESULT ShowCannotDimension();
  HRESULT ApplyRibbonSettings();
  HRESULT SetDimensionText(HRESULT (IVexDimension::*setter)(BSTR), const GUserText& text);
  HRESULT CommitDimension();
  BOOL ClassifyElement(IUnknown* element, GUID* type);
  BOOL ResolveSubKind(const GUID& type, short* kind) const;
  HRESULT IsRectangleSideDimension(int* onSide);
  // Whether the element has a direction of its own: a line, or an ellipse that is no circle.
  static bool HasDirection(IUnknown* element);
  tagGPosition InputPoint(int index) const;
  LONG InputFlag(int index) const;


  com::Ref<IUnknown> m_element1;
  LONG m_keyPoint1 = -1;
  bool m_hasDirection = false;
  GUID m_elementType{};
  com::Ref<IUnknown> m_element2;
  LONG m_keyPoint2 = -1;
  com::Ref<IUnknown> m_element3;
  com::Ref<IUnknown> m_pickedGraphic;
  GaugingStep m_state = GaugingStep::kFirstInput;
  KalConstraintHelper m_constraintHelper;
  DimensionAnchor m_anchor1{};
  DimensionAnchor m_anchor2{};
  com::Ref<IUnknown> m_previousElement;
  UINT m_keyFlags = 0;
  tagGPosition2d m_points[5]{};
  bool m_pointTaken[5]{};
  com::Ref<IVexDimension> m_tempDimension;
  KalSMHelper m_smHelper;
  LONG m_constraintTypes[3] = {17, 17, 17};
  POINT m_idlePoint{-1, -1};
  bool m_jogPending = false;
  VexHiliteElement m_locateHilite;
  VexHiliteElement m_dimensionHilite;
  VexHiliteElement m_extraHilite;
  VexSelectedElement m_selectedDisplay;
  bool m_justClicked = false;
  VexHoverLocate2d m_hoverLocate;
  // The pause locate, with the pointer where the last move left it ({-1, -1} before one).
  VexPauseLocate m_pause{*this};
  UINT m_selectionIndex = 0;
  bool m_rollbackOnRestart = false;
  int m_mode = 4;
  short m_dimensionKind = kDimKindLength;
  bool m_senseRelationships = false;
  UINT m_ribbonId = 0;
  KalDimRibbon* m_ribbon = nullptr;  // the value ribbon, held by the base
  afx::TargetRef<KalDimRibbon> m_toleranceRibbon;
  afx::TargetRef<KalDimRibbon> m_classRibbon;
  // The value sets outlive the drop-downs that hold them.
  VexLumoValueSet m_axisValueSet;
  VexLumoValueSet m_displayTypeValueSet;
  VexValueSetDropdown m_axisDropdown;
  VexValueSetDropdown m_displayTypeDropdown;
  CDimPrefixDlg* m_prefixDialog = nullptr;
  KalPrefsTessel m_prefsTessel;
  int m_toleranceZone = 3;
  bool m_noRememberRelationships = false;
  GUserText m_prompts[kPromptCount];
  // The mirror of the active dimension style's fields the ribbon shows, and the two values
  // derived from them.
  struct StyleMirror {
    int selector = 0;
    int primaryPrecisionMode = 0;
    int secondaryPrecisionMode = 0;
    int anglePrecisionMode = 0;
    int primaryUnits = 0;
    int angleFormat = 0;
    int angleFormatPrecision = 0;
    int angleDecimals = 0;
    int angleAltPrecision = 0;
    int primaryDecimals = 0;
    int primaryAltPrecision = 0;
    int shownUnits = 0;
    int shownPrecision = 0;
  } m_style;
  short m_styleLineFlag = 0;
  short m_driving = -1;
  bool m_prefixOn = false;
  int m_displayType = kDisplayNominal;
  int m_axis = kAxisDefault;
  short m_dimensionFlag = 0;
  short m_jog = 0;
  short m_halfFull = 0;
  GUserText m_upperTolerance;
  GUserText m_lowerTolerance;
  GUserText m_toleranceClass;
  GUserText m_prefix;
  GUserText m_suffix;
  GUserText m_superfix;
  GUserText m_subfix;
};

// A placement command class: KalGauging in one mode.
#define DECLARE_KAL_GAUGING_COMMAND(Cmd) \
  class Cmd : public KalGauging {        \
    DECLARE_VEX_COMMAND(Cmd)             \
                                         \
   public:                               \
    Cmd();                               \
  };

#define IMPLEMENT_KAL_GAUGING_COMMAND(Cmd, clsid, progId, mode) \
  IMPLEMENT_VEX_COMMAND(Cmd, KalGauging, clsid, progId)         \
  Cmd::Cmd() { SetMode(mode); }
