// The base of the measuring commands: point input snapped by relationship sensing, a dynamics
// display (the rubber band from the last placed point, the kept lines between placed points
// and the small circles marking them), up to 25 text and 25 bitmap labels, the locate cursor,
// the rule for following the user into another view, and the undo bracket of a measurement.
// A measurement changes nothing in the document; everything it shows is temporary display.
//
// States: no point placed, the first point placed, measuring (two or more). Each command
// loads its own prompts and captions, lays out its labels (positions in view pixels) and
// formats its values; the base handles the pointer and ends the command on a right click.
// While the command's view shows another document than the active one nothing is stored or
// drawn; the command resumes in a view of the active document.
#pragma once

#include <array>

#include "basekit/usertext.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kallastpointer.h"
#include "prefkeeper/prefstessel.h"
#include "surveyorids.h"
#include "verbframe/kalconstrainthelper.h"
#include "verbframe/kalsmhelper.h"
#include "verbframe/vexdisplaybitmap.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexdisplaygtype2dplus.h"
#include "verbframe/vexdisplaytext.h"
#include "verbframe/vexmsgtarget.h"

enum class MeasureState { kNoPoint = 0, kFirstPoint = 1, kMeasuring = 2 };

class KalMeasure : public KalCommand<KalMeasure, VexMsgTarget> {
  DECLARE_KAL_COMMAND_FAMILY(KalMeasure, "dcx\\surveyor\\kalmeasure")

 public:
  static constexpr int kLabelSlots = 25;
  static constexpr double kLabelHeight = 9.0;
  // The colour value of the active value's label (text and background).
  static constexpr COLORREF kActiveValueColour = 0x80000000;

  KalMeasure();
  ~KalMeasure() override;

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;
  HRESULT GetProperties(LONG* first, LONG* second) override;
  HRESULT SetView(IUnknown* view) override;
  // Messages of a view that shows another document leave the command's document as it is.
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

  // The locate cursor of a tolerance zone (3 to 12) on a background colour.
  static UINT LocateCursor(int toleranceZone, COLORREF background);

  // ---- What the commands use ------------------------------------------------------------------
  MeasureState State() const { return m_state; }
  bool Pending() const { return m_bPending; }
  bool Sensed() const { return m_bSensed; }
  bool ViewAccepted() const { return m_bViewAccepted; }
  const tagGPosition2d& CurrentPoint() const { return m_current; }
  const tagGPosition2d& AnchorPoint() const { return m_anchor; }
  void SetAnchorPoint(const tagGPosition2d& point) { m_anchor = point; }
  int GetPointCount() const;
  COLORREF BackgroundColour() const { return m_background; }
  COLORREF DynamicsColour() const { return m_dynamics; }
  COLORREF HighlightColour() const { return m_highlight; }
  int ToleranceZone() const { return m_zone; }
  BOOL LargeButtons() const { return m_bLargeButtons; }
  KalSMHelper& Sensing() { return m_sensing; }
  IUnknown* View() const { return m_pView; }

  HRESULT LoadLabelStrings(int count, const UINT* ids, GUserText* texts);
  HRESULT UpdateDynamics(BOOL show);
  HRESULT UpdateLabels(BOOL show);
  HRESULT ShowRelationshipGlyphs();
  HRESULT CopyMeasuredValueToClipboard(double value, int unitType);
  void SetLabelText(int slot, const GUserText& text) { m_labels[Slot(slot)].text = text; }
  void SetLabelColor(int slot, COLORREF colour) { m_labels[Slot(slot)].textColour = colour; }
  void SetLabelBackColor(int slot, COLORREF colour) { m_labels[Slot(slot)].backColour = colour; }
  void SetLabelPosition(int slot, const tagGPosition2d& position);
  int SetLabelCount(int count);
  int SetBitmapCount(int count);
  int LabelCount() const { return m_labelCount; }
  HRESULT GetLabelSize(int slot, double* height, double* width) const;
  void SetBitmap(int slot, HBITMAP bitmap) { m_bitmaps[Slot(slot)].bitmap = bitmap; }
  void SetBitmapPosition(int slot, POINT device);
  void SetBitmapColor(int slot, COLORREF colour) { m_bitmaps[Slot(slot)].colours[1] = colour; }
  void SetFirstLabel(int index) { m_firstLabel = Slot(index); }

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);

  void InitMeasureState();
  bool IsViewOfActiveDocument(IUnknown* view) const;
  HRESULT AddPointMarker(double zones = 1.0);
  HRESULT AddSegmentLine();
  void SetMeasurePoint(const tagGPosition2d& point);
  // The model point of a device point, moved onto what sensing finds there; holder (may be
  // null) keeps what was sensed.
  HRESULT SnapPoint(POINT device, tagGPosition2d* model, VexConstraintHelper2d* holder);
  // A first sensed relationship type of a point (2, 6, 21, 22: a point sensing found).
  static bool IsSensedPointType(LONG type);
  // Erases the rubber band, labels and bitmaps from the view.
  void ClearDisplays();
  HRESULT DrawLabelsAndBitmaps();
  VexDisplayGType2d& RubberBand() { return m_rubberBand; }
  VexDisplayGType2dPlus& KeptCurves() { return m_kept; }
  // Ends the running command through the command manager (right click).
  void EndCommand();

  MeasureState m_state = MeasureState::kNoPoint;
  int m_nSegments = 0;
  bool m_bPending = true;
  bool m_bSensed = false;
  bool m_bViewAccepted = true;
  tagGPosition2d m_current{}, m_anchor{}, m_first{};
  KalLastPointer m_lastPointer;

  DECLARE_MESSAGE_MAP()

 private:
  static constexpr const wchar_t* kUndoText = kMeasureUndoText;

  struct Label {
    GUserText text;
    GUserText font;
    tagGPosition2d position{};
    double height = kLabelHeight;
    int codes[2] = {0, 1};
    COLORREF textColour = 0;
    COLORREF backColour = 0;
  };
  struct BitmapLabel {
    HBITMAP bitmap = nullptr;  // the command's that loaded it
    POINT position{};
    int justification = 1;
    COLORREF colours[2] = {6, 0};
  };
  static int Slot(int slot) { return slot < 0 ? 0 : slot >= kLabelSlots ? kLabelSlots - 1 : slot; }
  HRESULT ArmSensing();
  HRESULT ReadColoursAndZone();
  HRESULT AddKeptCurve(const tagGCurve2d& curve, unsigned char kind, int style, int weight);

  BOOL m_bLargeButtons = FALSE;
  COLORREF m_background = RGB(255, 255, 255);
  COLORREF m_dynamics = RGB(0, 0, 255);
  COLORREF m_highlight = RGB(255, 0, 0);
  int m_zone = 4;
  HWND m_hViewWindow = nullptr;
  std::array<Label, kLabelSlots> m_labels;
  std::array<BitmapLabel, kLabelSlots> m_bitmaps;
  int m_labelCount = 0;
  int m_bitmapCount = 0;
  int m_firstLabel = 0;
  VexDisplayGType2d m_rubberBand;
  VexDisplayGType2dPlus m_kept;
  VexDisplayText m_text;
  VexDisplayBitmap m_bitmapDisplay;
  KalSMHelper m_sensing;
  KalConstraintHelper m_holder;
  KalPrefsTessel m_tessel;
};
