// The modify dimension command ("ModDim_Command"), which the select tool starts for selected
// dimensions: the dimension ribbon and its two tolerance ribbons show what the selected
// dimensions share, and every change made there is written to all of them (one undo step
// per button, list or text change; a typed value inside the step the base opens). A press
// near a single dimension takes it whole and a drag moves the part under the pointer; the
// elements a single dimension measures, and its explicit axis, are highlighted.
#pragma once

#include <string>

#include "afx/targetref.h"
#include "basekit/usertext.h"
#include "cmdframe/cmdframe.h"
#include "cmdframe/kalmodifycmd.h"
#include "gaugingids.h"
#include "control/vexlumovalueset.h"
#include "control/vexvaluesetdropdown.h"
#include "drawcore/dimension_interfaces.h"
#include "drawcore/elements/class_ids.h"
#include "drawcore/dimension_style_interfaces.h"
#include "drawcore/style_interfaces.h"
#include "prefkeeper/prefstessel.h"
#include "verbframe/kalmodify.h"
#include "verbframe/vexhiliteelement.h"

class KalDimRibbon;
class CDimPrefixDlg;

class KalModGauging : public KalModifyCommand<KalModGauging> {
  DECLARE_KAL_MODIFY_VALUE_COMMAND(KalModGauging, "dcx\\gauging\\kalmodgaug", CLSID_Dimension, 0)
  // Without its ribbon the command neither wakes nor sleeps beyond the base.
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT Locate(POINT device, tagElementHandle* hit) override;

  // The drafting marker is never hidden.
  static constexpr bool kHidesKeyspotUntilDrag = false;

  // The axis mode (1 default, 2 implicit, 3 explicit) a description record gives.
  static int AxisModeOf(const BYTE* record);

 protected:
  void OnStyleSelChange();
  void CommitStyleName();
  void OnDrivingClicked();
  void OnPrecisionSelChange();
  void OnLineFlagClicked();
  void OnPrefixClicked();
  void OnDisplayTypeClicked();
  void OnJogClicked();
  void OnHalfFullClicked();
  void OnUpperToleranceKillFocus();
  void OnLowerToleranceKillFocus();
  void OnToleranceClassKillFocus();
  LRESULT OnPrefixOK(WPARAM, LPARAM);
  LRESULT OnPrefixApply(WPARAM, LPARAM);
  LRESULT OnPrefixClose(WPARAM, LPARAM);
  LRESULT OnRibbonCommand(WPARAM, LPARAM command);
  void OnDisplayTypeChosen();
  LRESULT OnModifyKeyDown(WPARAM key, LPARAM data);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr UINT kUndoText = IDS_UNDO_MODIFY_DIMENSION;

  // ---- Reading (kalmodgaug.cpp) --------------------------------------------------------------
  HRESULT ReadFirstDimension(IUnknown* element, IVexDimension* dimension, IVexDimensionFormat* format,
                             const BYTE* record, LONG count);
  HRESULT MergeDimension(IVexDimension* dimension, IVexDimensionFormat* format);
  void ReadUnits(IVexDimensionFormat* format);
  void MergeUnits(IVexDimensionFormat* format);
  void ClearSelectionValues();
  HRESULT ExchangePrefixPreferences(BOOL save);
  HRESULT CreateDisplayTypeSet();
  // The dimension ribbon with its tolerance and class ribbons, the display type set.
  HRESULT BuildRibbons();
  HRESULT HighlightReferences();
  void ShowDisplayTypeButton(int index);
  void ShowAxisModeButton(int index);
  HRESULT IsDrivingUnsupported(IUnknown* dimension);
  void ShowCompanionRibbons(int displayType);
  void SleepCompanionRibbons();
  void EnableCheck(UINT id, bool enabled, bool checked);
  CWnd* MainControl(UINT id) const;
  BOOL RibbonExists() const;
  HWND ViewWindow() const;
  // The flags of what the ribbon shows, each a bit of m_flags: the dimension drives, its
  // line flag, its value overridden by a text, the prefix dialog open, the jog, the half or
  // full symmetric diameter.
  enum class ModFlag : unsigned { kDriving, kLineFlag, kOverride, kPrefixDialog, kJog, kHalfFull };
  bool Flag(ModFlag flag) const { return (m_flags >> Bit(flag)) & 1u; }
  void SetFlag(ModFlag flag, bool on) { m_flags = on ? (m_flags | (1u << Bit(flag))) : (m_flags & ~(1u << Bit(flag))); }
  static unsigned Bit(ModFlag flag) { return static_cast<unsigned>(flag); }
  bool IsAngularKind() const { return IsAngularDimKind(m_kind); }

  // ---- Writing (kalmodgval.cpp) --------------------------------------------------------------
  HRESULT ApplyRibbonValue(UINT fieldId, BOOL withUndo);
  HRESULT ApplyToDimension(UINT fieldId, IUnknown* element, IVexDimension* dimension, LONG count);
  HRESULT ReapplyCheck(IUnknown* element);
  HRESULT CreateStyleNamed(const GUserText& name);
  void CommitToleranceTexts();
  void TakeToleranceText(KalDimRibbon* ribbon, UINT id, GUserText& member);
  HRESULT TakePrefixTexts();
  void OpenPrefixDialog();
  void ClosePrefixDialog();

  // ---- Locate and drag -----------------------------------------------------------------------
  HRESULT DragPart(IUnknown* element, LONG handle, LONG keys, const tagGPosition2d& position);

  bool m_active = false;
  KalDimRibbon* m_ribbon = nullptr;  // the value ribbon, held by the base
  // Whether the selected dimensions measure angles or lengths; mixed when they differ.
  enum class ValueKind { kMixed, kAngle, kLength };
  ValueKind m_valueKind = ValueKind::kMixed;
  UINT m_ribbonId = 0;
  KalPrefsTessel m_tesselPrefs;
  bool m_drivingBlocked = false;
  afx::TargetRef<KalDimRibbon> m_toleranceRibbon;
  afx::TargetRef<KalDimRibbon> m_classRibbon;
  CDimPrefixDlg* m_prefixDialog = nullptr;
  bool m_allTolerance = false;
  bool m_allClassFit = false;
  VexHiliteElement m_references;
  unsigned m_flags = 0;  // the ModFlag bits
  double m_value = 0.0;
  int m_unitFormat = -1;
  int m_unitMode = -1;
  int m_precision = -1;
  GUserText m_overrideText;
  double m_overrideValue = -1.0;
  GUserText m_styleName;
  int m_kind = 0;
  int m_displayType = 0;
  GUserText m_upperTolerance;
  GUserText m_lowerTolerance;
  GUserText m_toleranceClass;
  int m_axisMode = kAxisDefault;
  GUserText m_prefix;
  GUserText m_suffix;
  GUserText m_superfix;
  GUserText m_subfix;
  VexLumoValueSet m_displayTypeSet;
  VexValueSetDropdown m_displayTypeDropdown;
  LONG m_dragPart = 0;
};
