// The behaviour page of the symbol property sheet: the symbol's link kind and update choice,
// its scale and scale lock, an option of symbols placed from a symbol document, the display
// option (a radio pair) and the read-only flag (shown only). The page reads the symbol when
// it is first shown, keeps a bit per changed control and writes only what changed when the
// sheet applies.
#pragma once

#include "symbchgpage.h"

class EditSymbolProperties_Behavior : public EditSymbolProperties_ChangesPage {
 public:
  EditSymbolProperties_Behavior();
  ~EditSymbolProperties_Behavior() override;

  BOOL OnInitDialog() override;

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbbehav";
  enum Changed : BYTE {
    kLinkKindChanged = 0x02,
    kUpdateChoiceChanged = 0x04,
    kScaleChanged = 0x08,
    kScaleLockChanged = 0x10,
    kDisplayChanged = 0x20,
    kOptionChanged = 0x80,
  };
  HRESULT ReadSymbol();
  void FillLists();
  void ShowValues();
  bool IsChangeNotice(int id, UINT code) const override;
  void MarkControl(int id) override;
  void OnScaleTyped();
  void ShowScale(double scale);
  HRESULT Apply() override;
  HRESULT WriteChanges(BYTE changes);

  int m_nLinkKindIndex = 0;
  int m_nUpdateChoice = 0;
  double m_dScale = 0.0;
  bool m_bScaleLocked = false;
  bool m_bOption = false;
  bool m_bDisplayOption = false;
  bool m_bReadOnly = false;
};
