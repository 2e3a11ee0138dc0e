// The colour options page: the six application colours (0 background, 1 highlight, ...) in
// six colour boxes, each offering the colour's default as a named entry, and a sample
// drawing in the chosen colours.
#pragma once

#include <array>

#include "control/vexcolorcombobox.h"
#include "propspt/kalprpg.h"

class COptionsColor : public CKalPropertyPage {
 public:
  COptionsColor();

  BOOL OnInitDialog() override;
  void OnOK() override;

 protected:
  void OnColorChosen(UINT id);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\appverbs\\OPTCOLOR";
  static constexpr int kColors = 6;
  // Whether box i shows its default entry.
  bool DefaultChosen(int index) const;
  HRESULT WriteColor(class KalPrefsColor& prefs, int index, bool useSystem);
  void OpenAndCloseLists();
  void DrawPreview();

  std::array<VexColorComboBox, kColors> m_boxes;
  std::array<COLORREF, kColors> m_colors{};
  int m_nDefaultEntry = -1;
};
