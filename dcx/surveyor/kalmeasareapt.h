// Measure area by point: a click inside a region closed by drawn curves (found by the
// boundary search) or on a closed element measures the region's area, less its islands, and
// the length of its outer boundary; the block beside the pointer shows both. With Shift or
// Ctrl held the regions measured so far are kept and totals shown; clicking again into a kept
// region (or on its element) takes it out. Tab moves the focus among the shown values, Ctrl
// with the copy letter copies the focused one. The command changes nothing in the document.
//
// Labels: 0 area caption, 1 area, 2 perimeter caption, 3 perimeter, 4 total area caption,
// 5 total area, 6 total perimeter caption, 7 total perimeter.
#pragma once

#include <memory>
#include <vector>

#include "cmdframe/kalcommandhead.h"
#include "com/ref.h"
#include "kalmeasure.h"
#include "planar/records.h"
#include "verbframe/vexdisplaygtype2d.h"
#include "verbframe/vexhoverlocate2d.h"
#include "verbframe/vexpauselocate.h"

// One measured region: its chains (outer first, then islands; planar memory, owned), the
// element it was picked as (or none) and its values.
struct MeasuredRegion {
  MeasuredRegion() = default;
  ~MeasuredRegion();
  MeasuredRegion(const MeasuredRegion&) = delete;
  MeasuredRegion& operator=(const MeasuredRegion&) = delete;
  com::Ref<IUnknown> element;
  std::vector<G2dCurveList> chains;
  double area = 0.0;
  double perimeter = 0.0;
};

class KalMeasAreaPtCmd : public KalMeasure {
  DECLARE_KAL_FAMILY_COMMAND(KalMeasAreaPtCmd, "dcx\\surveyor\\kalmeasareapt")

  HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT OnIdle(LONG count) override;

 protected:
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  void OnKeyDown(UINT key, UINT repeat, UINT flags);
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  // The closed element under the pointer is highlighted; once the pointer rests, a pick-list
  // cursor tells that several closed elements lie there.
  void OnMouseMove(UINT flags, CPoint point);
  void OnTimer(UINT_PTR id);
  // The pick list a click over several closed elements opens: pointing at an entry
  // highlights its element, clicking one keeps it for the next click.
  LRESULT OnSelectionControlMove(WPARAM entry, LPARAM);
  LRESULT OnSelectionControlClick(WPARAM entry, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  enum Label { kAreaCaption, kArea, kPerimeterCaption, kPerimeter, kTotalAreaCaption, kTotalArea,
               kTotalPerimeterCaption, kTotalPerimeter, kLabels };

  HRESULT Measure(POINT device);
  // The closed element under the pointer as one chain (S_FALSE: none there); with several
  // there and none chosen from the pick list before, the pick list opens (*listShown).
  HRESULT PickClosedElement(POINT device, com::Ref<IUnknown>* element, std::vector<G2dCurveList>* chains,
                            bool* listShown);
  // The locator offers a closed element whose curve passes within the zone of the probe.
  static int ClosedElementUnderProbe(void* command, IUnknown* element);
  HRESULT SetProbe(POINT device);
  // 1018 + zone, or 1007 + zone on a grey background; and the cursor telling that several
  // closed elements lie under the resting pointer.
  UINT CommandCursor() const;
  UINT PickCursor() const;
  HRESULT SearchRegion(POINT device, std::vector<G2dCurveList>* chains);
  // The current values of the chains; S_FALSE when the area cannot be measured (the user was told).
  HRESULT MeasureChains(const std::vector<G2dCurveList>& chains);
  HRESULT TellCannotMeasure();
  int KeptRegionAt(const tagGPosition2d& point) const;
  int KeptRegionOf(IUnknown* element) const;
  void RemoveRegion(int index);
  void ClearRegions();
  HRESULT FormatLabels();
  HRESULT LayoutLabels();
  void ShowRegions();
  void Refresh();
  bool Shown(Label value) const;
  void SetValueColours(int label, bool active);
  HRESULT CopyFocusedValue();

  GUserText m_prompt;
  GUserText m_captions[4];
  GUserText m_copyLetters;
  std::vector<std::unique_ptr<MeasuredRegion>> m_regions;
  double m_area = 0.0, m_perimeter = 0.0, m_totalArea = 0.0, m_totalPerimeter = 0.0;
  int m_focus = kArea;
  bool m_bShift = false, m_bCtrl = false;
  double m_widths[kLabels] = {}, m_heights[kLabels] = {};
  VexDisplayGType2d m_regionDisplay;
  VexHoverLocate2d m_locator;
  VexPauseLocate m_pause{*this, VexPauseLocate::kLongDelay};
  UINT m_lastMoveFlags = 0;
  // Where the locator looks (model point) and how far (model units).
  tagGPosition2d m_probe{};
  double m_probeReach = 0.0;
  // The element chosen from the pick list, taken by the next click over it.
  com::Ref<IUnknown> m_chosen;
};
