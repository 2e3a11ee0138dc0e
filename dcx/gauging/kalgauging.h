// The one class behind the five dimension placement commands (smart, angle, distance,
// coordinate and symmetric diameter): the five factory classes only choose its mode. It
// builds the three dimension ribbons, keeps the values the ribbons show (driving, axis,
// display type, tolerance texts, the prefix texts) and shows the locate cursor of the
// sensing tolerance zone. Each placed dimension is one undo step.
#pragma once

#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "control/vexlumovalueset.h"
#include "control/vexvaluesetdropdown.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalmsgtarget.h"

class KalDimRibbon;
class CDimPrefixDlg;

class KalGauging : public KalMsgTarget {
  DECLARE_DYNCREATE(KalGauging)

 public:
  // Prompts, in the order of their ids.
  static constexpr int kPromptCount = 11;
  static constexpr UINT kPromptIds[kPromptCount] = {12378, 12380, 12379, 12381, 12382, 12383,
                                                    12384, 12385, 12377, 12616, 61579};

  KalGauging();
  ~KalGauging() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT Draw(IUnknown* view, HDC dc, LONG flags) override;
  int GetResourceHandle(HINSTANCE* out) override;

  // The locate cursor of a tolerance zone (3 to 12) on a background colour.
  static UINT LocateCursor(int toleranceZone, COLORREF background);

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

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\gauging\\kalgauging";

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
  bool IsAngular() const { return m_dimensionKind == 3 || m_dimensionKind == 7; }
  void TakeEditText(UINT id, GUserText& text);
  HRESULT TakePrefixTexts();
  void ReleasePrefixButton();
  CWnd* MainControl(UINT id) const;
  HWND ViewWindow() const;

  int m_mode = 4;
  short m_dimensionKind = 1;
  int m_senseRelationships = 0;
  UINT m_ribbonId = 0;
  KalDimRibbon* m_ribbon = nullptr;
  KalDimRibbon* m_toleranceRibbon = nullptr;
  KalDimRibbon* m_classRibbon = nullptr;
  // The value sets outlive the drop-downs that hold them.
  VexLumoValueSet m_axisValueSet;
  VexLumoValueSet m_displayTypeValueSet;
  VexValueSetDropdown m_axisDropdown;
  VexValueSetDropdown m_displayTypeDropdown;
  CDimPrefixDlg* m_prefixDialog = nullptr;
  KalPrefsTessel m_prefsTessel;
  int m_toleranceZone = 3;
  int m_locateOnPause = 0;
  int m_noRememberRelationships = 0;
  UINT m_cursorId = 0;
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
  int m_prefixOn = 0;
  int m_displayType = 1;
  int m_axis = 1;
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

// A placement command class: KalGauging in one mode, holding the module while it lives.
#define DECLARE_KAL_GAUGING_COMMAND(Cmd) \
  class Cmd : public KalGauging {        \
    DECLARE_VEX_COMMAND(Cmd)             \
                                         \
   public:                               \
    Cmd();                               \
    ~Cmd() override;                     \
  };

#define IMPLEMENT_KAL_GAUGING_COMMAND(Cmd, clsid, progId, mode) \
  IMPLEMENT_VEX_COMMAND(Cmd, KalGauging, clsid, progId)         \
  Cmd::Cmd() {                                                  \
    CmdFrameLockModule();                                       \
    SetMode(mode);                                              \
  }                                                             \
  Cmd::~Cmd() { CmdFrameUnlockModule(); }
