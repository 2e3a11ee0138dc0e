// The text-and-leader page of the leader and balloon property sheets: the line and terminator
// numbers, the break line and its length, the line length, the colour and the terminator of
// the selected elements (on the balloon page also the text height, font and font style). It
// shows the first element's values and writes only what the user changed, to every selected
// element. The terminator is the start end's: an end holding an attached object shows and
// takes terminatorType, a free one thirdTerminatorType. Lengths are paper sizes, shown in the
// unit the "PaperUnits" preference names.
#pragma once

#include <map>

#include "afx/combobox.h"
#include "afx/cstring.h"
#include "control/vexcolorcombobox.h"
#include "annselpg.h"
#include "drawcore/document_interfaces.h"

class IVexDimensionFormat;
class IVexLeader;

class TxtLdrPg : public AnnotateSelectionPage {
 public:
  // Whose text and leader the page shows.
  enum class Of { kLeader, kBalloon };
  TxtLdrPg(IVexSelectSet* selectSet, Of of);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 protected:
  void OnBreakLine();
  LRESULT OnPaperUnit(WPARAM id, LPARAM unit);
  DECLARE_MESSAGE_MAP()

 private:
  static constexpr char kSource[] = "dcx\\callout\\TXTLDRPG";
  // A number the page shows: its text as shown stands for the exact value as long as it stays.
  struct Shown {
    double* value;
    bool* changed;
    bool paperLength;
  };

  HRESULT ReadElement(IUnknown* element, bool first) override;
  HRESULT ReadFirst(IUnknown* element, IVexLeader* leader, IVexDimensionFormat* format);
  HRESULT ApplyTo(IUnknown* element) override;
  HRESULT ApplyTerminator(IUnknown* element, IVexDimensionFormat* format);
  void FillCombos();
  void ExchangeNumber(CDataExchange* dx, UINT id, const Shown& shown);
  void ExchangeItemData(CDataExchange* dx, UINT id, int& value, bool& changed);
  bool BalloonPage() const { return m_of == Of::kBalloon; }

  Of m_of;
  double m_lineNumberA = 0.0;
  double m_lineNumberB = 0.0;
  double m_terminatorNumberA = 0.0;
  int m_breakLine = 0;
  double m_breakLength = 0.0;
  double m_textHeight = 0.0;
  double m_lineLengthA = 0.0;
  COLORREF m_colour = 0;
  CString m_fontName;
  int m_textSetting = 1;
  int m_terminator = 1;
  bool m_lineNumberAChanged = false;
  bool m_lineNumberBChanged = false;
  bool m_terminatorNumberAChanged = false;
  bool m_breakLineChanged = false;
  bool m_breakLengthChanged = false;
  bool m_textHeightChanged = false;
  bool m_lineLengthAChanged = false;
  bool m_colourChanged = false;
  bool m_fontNameChanged = false;
  bool m_textSettingChanged = false;
  bool m_terminatorChanged = false;
  int m_paperUnit;
  std::map<UINT, CString> m_shownText;
  VexColorComboBox m_colourCombo;
};
