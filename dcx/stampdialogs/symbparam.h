// The parametric page of the symbol property sheet: the parameters of a parametric symbol in
// a grid of number, name and value (values with units shown in the document's units, driven
// parameters and hidden ones not editable), and its representations in a list. An apply hands
// the symbol new contents and the chosen representation, and the symbol rebuilds from them;
// a value that does not read fails the apply before anything is written.
#pragma once

#include <vector>

#include "afx/eventsink.h"
#include "afx/oledispdriver.h"
#include "basekit/usertext.h"
#include "symbgridpage.h"

class EditSymbolProperties_Parametric : public EditSymbolProperties_GridPage {
 public:
  EditSymbolProperties_Parametric();

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Applies the changed values and representation (called by the sheet while the page exists).
  void OnOK() override;

 protected:
  void OnCellEdited(long row, long column);
  void OnBeforeEdit(short key, long row, long column, long kind, long* result);
  void OnBeforeColumnEdit(long* cancel);
  void OnGridKeyDown(short* key, short shift);
  DECLARE_EVENTSINK_MAP()

 private:
  static constexpr char kSource[] = "dcx\\stampdialogs\\symbparam";
  static constexpr int kValuesChanged = 0x01;
  static constexpr int kRepresentationChanged = 0x02;
  // Reading.
  void PrepareGrid();
  HRESULT ReadRepresentations(IUnknown* description);
  HRESULT ReadParameters(IUnknown* symbol);
  HRESULT ReadNames(IUnknown* description);
  HRESULT ReadDrivers(IUnknown* symbol);
  // Editing.
  bool RowDiffers(LONG row, double* value, bool* read);
  void CheckCell(LONG row, LONG column);
  bool IsDriven(LONG parameter) const;
  void StartEdit(LONG row, LONG column);
  // The edit's text: the current cell's value while an edit is decided.
  static GUserText EditText(COleDispatchDriver& edit);
  void SetModifiedFromFlags() { SetModified(m_nFlags != 0); }
  // Apply.
  HRESULT Apply();
  HRESULT NewContents(IUnknown** contents);

  LONG m_nParameters = 0;
  std::vector<GUserText> m_values;      // of each parameter, as last read or applied
  std::vector<LONG> m_rowParameter;     // of each grid row
  std::vector<LONG> m_unitTypes;        // of each parameter, -1 for a text
  std::vector<LONG> m_parameterRow;     // of each parameter, -1 when not shown
  std::vector<USHORT> m_representations;  // in list order
  std::vector<LONG> m_driven;           // the driven parameters
  int m_nCurrentRepresentation = -1;
  USHORT m_nRepresentation = 0;
  int m_nFlags = 0;
};
