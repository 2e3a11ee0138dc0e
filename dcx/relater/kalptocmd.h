// The point-on command: a key point picked first and then another key point connects them;
// then a bare element puts the key point on it (a free key point moved first to where the
// element was clicked); a point where two elements meet picked first, then a key point,
// puts the key point on both elements.
#pragma once

#include <tuple>

#include "com/ref.h"
#include "drawcore/geometry_interfaces.h"
#include "keyptcmd.h"
#include "relaterids.h"

class KalPtoCmd : public KeyPointCommand<KalPtoCmd> {
  DECLARE_KEY_POINT_COMMAND(KalPtoCmd, "dcx\\relater\\KALPTOCMD")

 protected:
  // The click senses first, so what it takes is what lies under the click itself.
  void OnLButtonDown(UINT flags, CPoint point);

 private:
  static constexpr UINT kUndoText = IDS_UNDO_POINT_ON;
  static constexpr const IID& kLocateInterface = IID_IVexLine2d;
  // The target index of two elements that meet, picked first.
  static constexpr LONG kTwoElements = -2;
  // What the current slot sensed: its type and up to two elements with their key points.
  struct Sensed {
    LONG type = kVexSensedNothing;
    IUnknown* elements[2] = {nullptr, nullptr};  // no references: the holder keeps them
    LONG keyPoints[2] = {-1, -1};
  };
  static int Filter(void* command, IUnknown* candidate);
  Sensed SensedOfSlot() const;
  HRESULT ResetSensing();
  void ResetPicks();
  auto PickedElements() { return std::tie(m_pElementA, m_pTargetB1, m_pTargetB2); }
  void ShowPromptOfState();
  void TakeFirstPick(const Sensed& sensed);
  void TakeSecondPick(const Sensed& sensed);
  // The elements the second pick would take from what was sensed (none: both null).
  void SecondPickCandidates(const Sensed& sensed, IUnknown* candidates[2]) const;
  void ShowSensedOfState();
  HRESULT Build(IUnknown* container, IUnknown** relationship);
  // The key point put on B1, moved first to the second click when it is free; put back when
  // the relationship is refused.
  HRESULT PutKeyPointOnElement(IUnknown* container, IUnknown** relationship);

  com::Ref<IUnknown> m_pElementA;
  LONG m_nKeyPointA = -1;
  com::Ref<IUnknown> m_pTargetB1;
  LONG m_nTargetIndex = 0;
  com::Ref<IUnknown> m_pTargetB2;
};
