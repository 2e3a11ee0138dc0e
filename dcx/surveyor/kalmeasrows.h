// The value rows a measuring command shows in its label block beside the pointer, and the
// values behind them: the first row (caption and the last segment's length), the total row
// (caption and the running total, from the third placed point on) and, for the commands that
// show live differences, the delta rows (an icon and the absolute difference in x, then in
// y, while the pointer rests on a sensed point). One of the shown values is active: Tab
// moves it, Ctrl with the copy letter puts it on the clipboard as a length.
//
// Label slots of the block: 0 first caption, 1 segment, 2 total caption or delta x, 3 total
// or delta y; bitmaps 0 and 1 the delta icons. Captions are right-aligned in one column and
// every value starts at the column's right edge.
#pragma once

#include "basekit/usertext.h"
#include "numerics/numerics.h"
#include "win/types.h"

class KalMeasure;

enum class MeasureValue { kSegment = 0, kTotal = 1, kDeltaX = 2, kDeltaY = 3 };

class KalMeasureRows {
 public:
  // deltaRows: the command shows live differences.
  KalMeasureRows(KalMeasure& measure, bool deltaRows);
  ~KalMeasureRows();
  KalMeasureRows(const KalMeasureRows&) = delete;
  KalMeasureRows& operator=(const KalMeasureRows&) = delete;

  // Init: the captions, the copy letters and (with delta rows) the icons and their sizes.
  HRESULT Load();
  // Wake-up: the colours of the captions and icons; values use the highlight colour, or the
  // dynamics colour with dynamicsValues.
  void TakeColours(bool dynamicsValues);
  void Reset();

  // A placed segment: the segment and saved lengths become length, the total grows by it.
  void AddSegment(double length);
  // The live values of the pointer on a sensed point (the segment to it and the straight
  // differences from the anchor).
  HRESULT MeasureToCursor(double segment, const tagGPosition2d& anchor, const tagGPosition2d& current);
  // At idle, away from a sensed point: the placed segment comes back.
  HRESULT RestoreSavedSegment(bool sensed);
  double SavedSegment() const { return m_saved; }
  double Segment() const { return m_segment; }
  double Total() const { return m_total; }
  MeasureValue Active() const { return m_active; }

  HRESULT SetCaptionLabels();
  HRESULT FormatDistanceLabels();
  HRESULT FormatDeltaLabels();
  HRESULT LayoutLabels(bool sensed);
  void HighlightActiveValue();
  void HideValueRows();
  bool AnyRowShown() const { return m_firstRowShown || m_totalRowShown || m_deltaRowsShown; }
  bool TotalRowShown() const { return m_totalRowShown; }

  // Tab: the next shown value becomes active. Answers whether any row is shown.
  bool NextActiveValue();
  // The copy letters (string 12611 upper and lower case).
  bool IsCopyLetter(UINT key) const;
  // Puts the active value on the clipboard (a zero segment: nothing).
  HRESULT CopyActiveValue();
  // A key going down: the copy letter with Ctrl (its key state) copies.
  void KeyDown(UINT key);
  // A key coming up: Tab moves the active value (true when a row is shown: the caller redraws
  // and lays the rows out again); the copy letter with Ctrl held copies.
  bool KeyUp(UINT key);

 private:
  bool TotalMode(bool sensed) const;
  bool DeltaMode(bool sensed) const;
  void SetValueColours(int slot, bool active);
  HRESULT MeasureLabel(int slot);
  // The length formatted in the length unit into the label slot, and measured.
  HRESULT ShowLength(int slot, double length);
  HRESULT LoadDeltaBitmaps();

  KalMeasure& m_measure;
  const bool m_bDeltaRows;
  GUserText m_captions[2];  // first row, total row
  GUserText m_copyLetters;
  HBITMAP m_deltaBitmaps[2] = {nullptr, nullptr};
  SIZE m_bitmapSizes[2] = {};
  double m_width[4] = {}, m_height[4] = {};
  double m_segment = 0.0, m_saved = 0.0, m_total = 0.0, m_deltaX = 0.0, m_deltaY = 0.0;
  MeasureValue m_active = MeasureValue::kSegment;
  bool m_firstRowShown = false, m_totalRowShown = false, m_deltaRowsShown = false;
  COLORREF m_valueColour = 0;
};
