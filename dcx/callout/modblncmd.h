// The modify balloon command ("Modify_Balloon_Command"), which the select tool starts for
// selected balloons. The balloon ribbon shows what all selected balloons share (height 2.0,
// shape 1, empty texts and unchecked buttons where they differ) and writes each change to
// every one of them as one undo step; shape 0 is refused while the leader line is off. A
// single balloon's leader is dragged by its handles: the anchor end re-attaches to the
// element under the pointer through the balloon's leader face, or is placed free; Alt+click
// removes or inserts a leader vertex.
#pragma once

#include <string>

#include "annotmod.h"
#include "blnshape.h"

class ModifyBalloonCmd : public AnnotateModify {
  DECLARE_VEX_COMMAND(ModifyBalloonCmd)

 public:
  ModifyBalloonCmd();

  HRESULT Sleep(LONG flags) override;
  HRESULT WakeUp(LONG flags) override;
  HRESULT SetupModify() override;
  HRESULT SetLock(UINT fieldId, LONG reserved) override;

  // Writes the changed values to every selected balloon: one undo step.
  HRESULT ApplyChanges();

 protected:
  // The balloon ribbon with its shape set.
  HRESULT CreateRibbon(afx::TargetRef<AnnotateRibbon>& ribbon) override;
  std::span<const IID* const> GeometryTargets() const override;
  HRESULT PlaceEnd(IUnknown* element, LONG handle, IUnknown* target, const tagGPosition2d& point) override;
  HRESULT ReadStartAnchor(IUnknown* element, IUnknown** anchor) override;

  LRESULT OnTypedValue(WPARAM fieldId, LPARAM);
  void OnStylePicked();
  void OnTextChange();
  void OnShapeButton();
  void OnShapePicked();
  void OnBreakLine();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\callout\\MODBLNCMD";
  static constexpr int kChangedShape = 0x1, kChangedSides = 0x2, kChangedHeight = 0x4, kChangedText = 0x8,
                       kChangedLines = 0x10, kChangedStyle = 0x20;

  bool Listening() const { return m_awake && !m_filling; }
  HRESULT ReadSelection();
  HRESULT ShowRibbon();
  HRESULT ApplyTo(IUnknown* element, const std::wstring& text);

  std::string m_styleName;  // UTF-8; empty when the selection differs
  std::string m_text;       // UTF-8; empty when the selection differs
  double m_height = 1.0;
  int m_shape = 1;
  int m_leaderLine = BST_CHECKED;
  int m_breakLine = BST_UNCHECKED;
  int m_sides = 3;
  bool m_awake = false;
  bool m_filling = false;
  int m_changed = 0;
  BalloonShapes m_shapes;
};
