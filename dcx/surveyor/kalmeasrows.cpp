/*
 * Shows measured lengths as a block of labels beside the pointer and tracks which one is active
 * for Tab and copying. Clicked segments come in through AddSegment and live distances through
 * MeasureToCursor; LayoutLabels then picks the rows from the measuring state and sets the shown
 * flags. Formatting, highlighting and Tab depend on those flags, and HideValueRows clears them.
 * Load has to run before the first layout, since it supplies the captions, their sizes and the
 * icons.
 */
#include "kalmeasrows.h"

#include <algorithm>
#include <cmath>

#include "basekit/units.h"
#include "cmdframe/cmdreport.h"
#include "drawcore/eng.h"
#include "kalmeasure.h"
#include "surveyorids.h"
#include "verbframe/vexkeys.h"
#include "win/api.h"

#define VEX_SOURCE_PATH "dcx\\surveyor\\kalmeasrows"

namespace {

// Slots 2 and 3 serve two layouts: the total's caption and value, or the delta X and delta Y
// values. Their text and colours must therefore be set again when the layout changes.
constexpr int kFirstCaption = 0, kSegmentValue = 1, kSecondCaption = 2, kLastValue = 3;
constexpr int kDeltaXIcon = 0, kDeltaYIcon = 1;

}  // namespace

// The command passes itself in from its own constructor, so the reference is only stored here;
// labels are first touched in Load.
KalMeasureRows::KalMeasureRows(KalMeasure& measure, bool deltaRows) : m_measure(measure), m_bDeltaRows(deltaRows) {}

KalMeasureRows::~KalMeasureRows() {
  // The handles are loaded by this class and freed here, although the measure also receives them
  // through SetBitmap.
  for (HBITMAP& bitmap : m_deltaBitmaps)
    if (bitmap) DeleteObject(bitmap);
}

HRESULT KalMeasureRows::Load() {
  const UINT captions[2] = {IDS_CAPTION_DISTANCE, IDS_CAPTION_TOTAL};
  HRESULT hr = m_measure.LoadLabelStrings(2, captions, m_captions);
  if (FAILED(hr)) return REPORT(hr);
  GUserText letter;
  if (FAILED(hr = m_measure.LoadLabelStrings(1, &IDS_COPY_LETTER, &letter))) return REPORT(hr);
  GUserText upper = letter, lower = letter;
  upper.ToUpper();
  lower.ToLower();
  // Holds the letter in both cases: a loaded "c" becomes "Cc", and IsCopyLetter matches either.
  m_copyLetters = upper + lower;
  if (FAILED(hr = SetCaptionLabels())) return hr;
  return m_bDeltaRows ? LoadDeltaBitmaps() : S_OK;
}

HRESULT KalMeasureRows::LoadDeltaBitmaps() {
  HINSTANCE resources = nullptr;
  if (!m_measure.GetResourceHandle(&resources)) return REPORT(E_FAIL);
  const bool large = m_measure.LargeButtons();
  const wchar_t* names[2] = {large ? kDeltaXLargeBitmap : kDeltaXBitmap, large ? kDeltaYLargeBitmap : kDeltaYBitmap};
  for (int i = 0; i < 2; ++i) {
    m_deltaBitmaps[i] = EngLoadBitmap(resources, names[i]);
    BITMAP info{};
    // GetObject returns zero on failure. LayoutLabels needs the sizes to make room for the delta
    // rows.
    if (!m_deltaBitmaps[i] || !GetObject(m_deltaBitmaps[i], sizeof info, &info)) return REPORT(E_FAIL);
    m_bitmapSizes[i] = SIZE{info.bmWidth, info.bmHeight};
    m_measure.SetBitmap(i, m_deltaBitmaps[i]);
  }
  return S_OK;
}

void KalMeasureRows::TakeColours(bool dynamicsValues) {
  // Kept for SetValueColours, which gives this colour back to a value that stops being active.
  m_valueColour = dynamicsValues ? m_measure.DynamicsColour() : m_measure.HighlightColour();
  for (int caption : {kFirstCaption, kSecondCaption}) {
    m_measure.SetLabelColor(caption, m_measure.DynamicsColour());
    m_measure.SetLabelBackColor(caption, m_measure.BackgroundColour());
  }
  for (int value : {kSegmentValue, kLastValue}) SetValueColours(value, false);
  m_measure.SetBitmapColor(kDeltaXIcon, m_measure.HighlightColour());
  m_measure.SetBitmapColor(kDeltaYIcon, m_measure.HighlightColour());
}

void KalMeasureRows::Reset() {
  m_segment = m_saved = m_total = m_deltaX = m_deltaY = 0.0;
  m_active = MeasureValue::kSegment;
  m_firstRowShown = m_totalRowShown = m_deltaRowsShown = false;
}

// After segments of 3 and 4 the total is 7 and both m_segment and m_saved are 4; the saved copy
// survives while live distances overwrite m_segment.
void KalMeasureRows::AddSegment(double length) {
  m_segment = length;
  m_total += length;
  m_saved = m_segment;
}

HRESULT KalMeasureRows::MeasureToCursor(double segment, const tagGPosition2d& anchor, const tagGPosition2d& current) {
  // Zero in m_saved means nothing is kept. After RestoreSavedSegment has emptied it, a clicked
  // length of 4 followed by live distances 2.5 and 1.5 is stored once, at the 2.5, and the 1.5
  // leaves it alone.
  if (m_measure.State() == MeasureState::kMeasuring && m_segment != 0.0 && m_segment != m_saved && m_saved == 0.0)
    m_saved = m_segment;
  m_segment = segment;
  HRESULT hr = FormatDistanceLabels();
  if (FAILED(hr)) return hr;
  m_deltaX = std::fabs(anchor.x - current.x);
  m_deltaY = std::fabs(anchor.y - current.y);
  return FormatDeltaLabels();
}

HRESULT KalMeasureRows::RestoreSavedSegment(bool sensed) {
  if (m_saved == 0.0) return S_OK;
  if (!sensed) {
    // The delta rows wrote delta X over the second caption, so the captions are written again as
    // the clicked length returns.
    SetCaptionLabels();
    m_segment = m_saved;
    m_saved = 0.0;
  }
  return FormatDistanceLabels();
}

HRESULT KalMeasureRows::MeasureLabel(int slot) {
  HRESULT hr = m_measure.GetLabelSize(slot, &m_height[slot], &m_width[slot]);
  return FAILED(hr) ? REPORT(hr) : hr;
}

HRESULT KalMeasureRows::SetCaptionLabels() {
  m_measure.SetLabelText(kFirstCaption, m_captions[0]);
  m_measure.SetLabelText(kSecondCaption, m_captions[1]);
  HRESULT hr = MeasureLabel(kFirstCaption);
  if (SUCCEEDED(hr)) hr = MeasureLabel(kSecondCaption);
  m_measure.SetLabelBackColor(kSecondCaption, m_measure.BackgroundColour());
  return hr;
}

HRESULT KalMeasureRows::ShowLength(int slot, double length) {
  GUserText text;
  FormatUnit(UOM_TYPE_LENGTH, length, text);
  m_measure.SetLabelText(slot, text);
  return MeasureLabel(slot);
}

HRESULT KalMeasureRows::FormatDistanceLabels() {
  HRESULT hr = ShowLength(kSegmentValue, m_segment);
  // Slot 3 holds delta Y while the delta rows are up, so the total is written only when its own
  // row is shown.
  if (SUCCEEDED(hr) && m_totalRowShown) hr = ShowLength(kLastValue, m_total);
  if (FAILED(hr)) return hr;
  if (TotalMode(m_measure.Sensed())) m_measure.SetLabelBackColor(kSecondCaption, m_measure.BackgroundColour());
  return S_OK;
}

HRESULT KalMeasureRows::FormatDeltaLabels() {
  HRESULT hr = ShowLength(kSecondCaption, m_deltaX);
  return FAILED(hr) ? hr : ShowLength(kLastValue, m_deltaY);
}

bool KalMeasureRows::TotalMode(bool sensed) const {
  const int points = m_measure.GetPointCount();
  // Two points are enough when none is pending, but three are needed when one is: a count of 2
  // gives the total row only without a pending point.
  return m_measure.State() == MeasureState::kMeasuring && !sensed &&
         ((points > 2 && m_measure.Pending()) || (points >= 2 && !m_measure.Pending()));
}

bool KalMeasureRows::DeltaMode(bool sensed) const {
  // TotalMode demands an unsensed pointer and this a sensed one, so the two modes exclude each
  // other.
  return m_bDeltaRows && !TotalMode(sensed) && m_measure.Pending() && sensed;
}

// The block: the first row, then the total row or the two delta rows, in the place the
// sensing helper gives it beside the pointer.
HRESULT KalMeasureRows::LayoutLabels(bool sensed) {
  m_measure.SetBitmapCount(0);
  IUnknown* view = m_measure.View();
  const MeasureState state = m_measure.State();
  if (state == MeasureState::kNoPoint || (state == MeasureState::kFirstPoint && !sensed)) {
    return m_measure.Sensing().SetupFeedBack(view);
  }
  const bool total = TotalMode(sensed), delta = DeltaMode(sensed);
  const double bw0 = m_bitmapSizes[0].cx, bh0 = m_bitmapSizes[0].cy;
  const double bw1 = m_bitmapSizes[1].cx, bh1 = m_bitmapSizes[1].cy;
  double height = std::max(m_height[0], m_height[1]);
  double width = m_width[0] + m_width[1];
  // The caption column is as wide as its widest entry and captions are right-aligned in it: with
  // captions 40 and 60 wide, the first starts at left + 20 and both values at left + 60.
  double column = m_width[0];
  if (total) {
    height += std::max(m_height[2], m_height[3]);
    width = std::max(width, m_width[2] + m_width[3]);
    column = std::max(column, m_width[2]);
  } else if (delta) {
    height += bh0 + bh1;
    width = std::max({width, bw0, bw1});
    column = std::max({column, bw0, bw1});
  }
  if (delta) {
    m_measure.SetLabelColor(kFirstCaption, m_measure.HighlightColour());
    // After HideValueRows the flag is false, so a total chosen by Tab falls back to the segment
    // when the delta rows take its place.
    if (m_active == MeasureValue::kTotal && !m_totalRowShown) m_active = MeasureValue::kSegment;
  } else {
    m_measure.SetLabelBackColor(kSecondCaption, m_measure.BackgroundColour());
    m_measure.SetLabelColor(kFirstCaption, m_measure.DynamicsColour());
    if ((m_active == MeasureValue::kDeltaX || m_active == MeasureValue::kDeltaY) && !m_deltaRowsShown)
      m_active = MeasureValue::kSegment;
  }
  // Rounded up so that fractional label sizes are not cut. The block goes in as a size at the
  // origin, and its corner is read back as the position.
  RECT block{0, 0, static_cast<LONG>(std::ceil(width)), static_cast<LONG>(std::ceil(height))};
  HRESULT hr = m_measure.Sensing().ShowConstraintBitmaps(view, &block);
  if (FAILED(hr)) return REPORT(hr);
  const double left = block.left, top = block.top;
  m_measure.SetLabelPosition(kFirstCaption, {left + column - m_width[0], top});
  m_measure.SetLabelPosition(kSegmentValue, {left + column, top});
  m_measure.SetLabelCount(2);
  m_firstRowShown = true;
  const double second = top + m_height[0];
  if (total) {
    m_measure.SetLabelPosition(kSecondCaption, {left + column - m_width[2], second});
    m_measure.SetLabelPosition(kLastValue, {left + column, second});
    m_measure.SetLabelCount(4);
    m_totalRowShown = true;
    SetCaptionLabels();
  } else if (delta) {
    m_measure.SetBitmapPosition(kDeltaXIcon, POINT{static_cast<LONG>(left + column - bw0), static_cast<LONG>(second)});
    m_measure.SetLabelPosition(kSecondCaption, {left + column, second});
    const double third = top + 2 * m_height[0];
    m_measure.SetBitmapPosition(kDeltaYIcon, POINT{static_cast<LONG>(left + column - bw1), static_cast<LONG>(third)});
    m_measure.SetLabelPosition(kLastValue, {left + column, third});
    m_measure.SetLabelCount(4);
    m_measure.SetBitmapCount(2);
    m_deltaRowsShown = true;
  }
  // Must follow the flags set above, because it also writes the total's text when that row has
  // just appeared.
  HighlightActiveValue();
  return S_OK;
}

void KalMeasureRows::SetValueColours(int slot, bool active) {
  m_measure.SetLabelColor(slot, active ? KalMeasure::kActiveValueColour : m_valueColour);
  m_measure.SetLabelBackColor(slot, active ? KalMeasure::kActiveValueColour : m_measure.BackgroundColour());
}

void KalMeasureRows::HighlightActiveValue() {
  switch (m_active) {
    case MeasureValue::kSegment:
      SetValueColours(kSegmentValue, true);
      if (m_totalRowShown) {
        FormatDistanceLabels();
        SetValueColours(kLastValue, false);
      } else if (m_deltaRowsShown) {
        SetValueColours(kSecondCaption, false);
        SetValueColours(kLastValue, false);
      }
      break;
    case MeasureValue::kTotal:
      FormatDistanceLabels();
      SetValueColours(kLastValue, true);
      if (m_firstRowShown) SetValueColours(kSegmentValue, false);
      break;
    case MeasureValue::kDeltaX:
      SetValueColours(kSecondCaption, true);
      if (m_firstRowShown) {
        SetValueColours(kLastValue, false);
        SetValueColours(kSegmentValue, false);
      }
      break;
    case MeasureValue::kDeltaY:
      SetValueColours(kLastValue, true);
      if (m_firstRowShown) {
        SetValueColours(kSecondCaption, false);
        SetValueColours(kSegmentValue, false);
      }
      break;
  }
}

void KalMeasureRows::HideValueRows() {
  m_measure.Sensing().RestoreBitmap();
  // Remembered before the flags are cleared: the delta rows colour slot 2 as a value, which has to
  // be undone before it serves as a caption again.
  const bool deltaShown = m_deltaRowsShown;
  m_firstRowShown = m_totalRowShown = m_deltaRowsShown = false;
  if (!deltaShown) return;
  m_measure.SetLabelColor(kSecondCaption, m_measure.DynamicsColour());
  m_measure.SetLabelBackColor(kSecondCaption, m_measure.BackgroundColour());
}

// Steps through what is shown: segment and total alternate, or segment, delta X, delta Y and back.
// The result tells whether a row is up, not whether the active value changed.
bool KalMeasureRows::NextActiveValue() {
  switch (m_active) {
    case MeasureValue::kSegment:
      if (m_totalRowShown) m_active = MeasureValue::kTotal;
      else if (m_deltaRowsShown) m_active = MeasureValue::kDeltaX;
      break;
    case MeasureValue::kTotal:
      if (m_firstRowShown) m_active = MeasureValue::kSegment;
      break;
    case MeasureValue::kDeltaX:
      if (m_deltaRowsShown) m_active = MeasureValue::kDeltaY;
      break;
    case MeasureValue::kDeltaY:
      if (m_firstRowShown) m_active = MeasureValue::kSegment;
      break;
  }
  HighlightActiveValue();
  return AnyRowShown();
}

bool KalMeasureRows::IsCopyLetter(UINT key) const {
  for (int i = 0; i < std::min(2, m_copyLetters.Length()); ++i)
    if (key == static_cast<UINT>(m_copyLetters.c_str()[i])) return true;
  return false;
}

HRESULT KalMeasureRows::CopyActiveValue() {
  switch (m_active) {
    case MeasureValue::kSegment:
      // A zero segment is not copied and gives S_FALSE, while the other values are passed on even
      // when zero.
      return m_segment != 0.0 ? m_measure.CopyMeasuredValueToClipboard(m_segment, UOM_TYPE_LENGTH) : S_FALSE;
    case MeasureValue::kTotal: return m_measure.CopyMeasuredValueToClipboard(m_total, UOM_TYPE_LENGTH);
    case MeasureValue::kDeltaX: return m_measure.CopyMeasuredValueToClipboard(m_deltaX, UOM_TYPE_LENGTH);
    case MeasureValue::kDeltaY: return m_measure.CopyMeasuredValueToClipboard(m_deltaY, UOM_TYPE_LENGTH);
  }
  return S_FALSE;
}

void KalMeasureRows::KeyDown(UINT key) {
  if (IsCopyLetter(key) && VexKeyHeldAtMessage(VK_CONTROL)) CopyActiveValue();
}

// Returns true only for Tab with a row shown, which tells the caller to lay out again; copying
// leaves the layout alone.
bool KalMeasureRows::KeyUp(UINT key) {
  if (key == VK_TAB) return NextActiveValue();
  if (VexKeyHeld(VK_CONTROL) && IsCopyLetter(key)) CopyActiveValue();
  return false;
}
