// The shape pieces of the balloon ribbon, shared by the balloon placement and modify
// commands: the shape picker on the balloon ribbon (value set 33333 under button 1645) and
// the sides ribbon (dialog 6107, field 20285), awake only while the shape is a polygon.
#pragma once

#include "afx/targetref.h"
#include "kalbtnvs.h"

class AnnotateRibbon;
class CCmdTarget;

constexpr int kBalloonShapeCount = 13;
constexpr int kBalloonPolygonShape = 2;

class VexMsgTarget;

class BalloonShapes {
 public:
  BalloonShapes() = default;
  ~BalloonShapes();
  BalloonShapes(const BalloonShapes&) = delete;
  BalloonShapes& operator=(const BalloonShapes&) = delete;

  // Makes the balloon ribbon for command from its resources (*ribbon, null when it cannot be
  // made) with its height field, the picker on it (showing shape) and the sides ribbon.
  HRESULT Create(IUnknown* document, VexMsgTarget* command, int shape, afx::TargetRef<AnnotateRibbon>& ribbon);
  // The sides ribbon awake for a polygon (showing sides), asleep for any other shape.
  void ShowShape(int shape, int sides);
  void Select(int shape);
  int Selected() const;
  void OpenPicker();
  // Puts the sides ribbon to sleep, lets go of it and destroys the picker.
  void Destroy();
  AnnotateRibbon* SidesRibbon() const { return m_sides.get(); }

 private:
  KalButtonValueSet m_picker;
  afx::TargetRef<AnnotateRibbon> m_sides;
};

// Sets up a balloon shape picker (value set 33333) under the owner's button, showing shape.
// Answers 1, or 0 when a window cannot be made.
int SetupBalloonShapePicker(KalButtonValueSet& picker, CWnd* owner, HINSTANCE resources, UINT buttonId, int shape);

// The rules of typed balloon values: a height of 0 is refused and a negative one taken as
// its size; a number of sides is cut to a whole number and must lie in 3..18. False (the
// value unchanged) for a refused one.
bool TakeBalloonHeight(double typed, double* height);
bool TakeBalloonSides(double typed, int* sides);
