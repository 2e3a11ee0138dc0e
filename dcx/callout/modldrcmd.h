// The modify leader command ("Modify_Leader_Command"), which the select tool starts for
// selected leaders. The leader ribbon shows the style and the options all selected leaders
// share (unchecked, or an empty style box, where they differ) and applies each change to
// every one of them as one undo step. Dragging a single leader's start end or connect end
// re-attaches it to the target under the pointer (never a symbol, a rectangle or the leader
// itself) or places it free; Alt+click removes the vertex under a handle or inserts one.
#pragma once

#include <string>

#include "annotmod.h"

class ModifyLeaderCmd : public AnnotateModify {
  DECLARE_VEX_COMMAND(ModifyLeaderCmd)

 public:
  ModifyLeaderCmd();

  HRESULT SetupModify() override;

  // Applies the ribbon control's value to every selected leader: one undo step.
  HRESULT ApplyRibbonChange(UINT controlId);

 protected:
  HRESULT CreateRibbon(afx::TargetRef<AnnotateRibbon>& ribbon) override;
  std::span<const IID* const> GeometryTargets() const override;
  HRESULT PlaceEnd(IUnknown* element, LONG handle, IUnknown* target, const tagGPosition2d& point) override;

  void OnStylePicked();
  void OnOption(UINT id);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\callout\\MODLDRCMD";

  HRESULT ClearRibbon(size_t selected);
  HRESULT ShowRibbon();
  HRESULT ApplyTo(IUnknown* element, UINT controlId);
  int& OptionOf(UINT id);

  std::string m_styleName;  // UTF-8; empty when the selected leaders differ
  // Break line, auto shape connection, direction lock, connect lock, start lock: 1 or 0,
  // BST_UNCHECKED where the selection differs.
  int m_options[5] = {};
};
