// The setup of a sheet, answered by the sheet itself, through two interfaces that agree:
// - IVexSheetScale: the one scale at which the drawing is printed on the sheet, paper length
//   per model length (a scale of s shows a model length L as a paper length L * s);
// - IVexSheetSetup: the whole setup: paper units and precision, paper size, size and scale
//   options, the scale as a paper and a model length, the four margins and the origin.
// Lengths are in database units. A new sheet is 8.5 by 11 inches at full scale, in the paper
// units of the "PaperUnits" preference (inches without it).
// The document's sheets are reached through IVexSheetCollection, by name.
#pragma once

#include "basekit/vexarray.h"
#include "drawcore/document_interfaces.h"

VEX_IID(IID_IVexSheetScale, 5C6C1E20-7A44-11D0-9E31-080036D82702);
class IVexSheetScale : public IUnknown {
 public:
  virtual HRESULT GetScale(double* scale) = 0;  // 3: paper length / model length
  // 4: E_INVALIDARG for a scale that is not a positive finite number; the scale becomes the
  // paper length s over a model length of 1.
  virtual HRESULT SetScale(double scale) = 0;
};

// Paper units: 0 inches, 1 millimetres, 2 centimetres. Size option: -1 the default printer's
// paper, -2 custom, 0 or more a standard size's line. Scale option: -1 full scale, 0 custom,
// 1 or more a standard scale's line plus 1; full and standard scale options bring their scale
// lengths (drawcore/standard_scales.h). Every Put refuses (E_INVALIDARG) a value that is
// not finite, a negative length, a scale length of 0 or paper units outside 0 to 2.
VEX_IID(IID_IVexSheetSetup, 0B154580-41D0-11CE-BB8E-08003601BB4E);
class IVexSheetSetup : public IUnknown {
 public:
  virtual HRESULT PutBottomMargin(double value) = 0;      // 3
  virtual HRESULT GetBottomMargin(double* value) = 0;     // 4
  virtual HRESULT GetLeftMargin(double* value) = 0;       // 5
  virtual HRESULT PutLeftMargin(double value) = 0;        // 6
  virtual HRESULT GetPaperUnits(LONG* value) = 0;         // 7
  virtual HRESULT PutPaperUnits(LONG value) = 0;          // 8
  virtual HRESULT PutUnitsPrecision(LONG value) = 0;      // 9
  virtual HRESULT GetUnitsPrecision(LONG* value) = 0;     // 10
  virtual HRESULT GetRightMargin(double* value) = 0;      // 11
  virtual HRESULT PutRightMargin(double value) = 0;       // 12
  virtual HRESULT GetScaleOption(LONG* value) = 0;        // 13
  virtual HRESULT PutScaleOption(LONG value) = 0;         // 14
  virtual HRESULT PutHeight(double value) = 0;            // 15
  virtual HRESULT GetHeight(double* value) = 0;           // 16
  virtual HRESULT PutSizeOption(LONG value) = 0;          // 17
  virtual HRESULT GetSizeOption(LONG* value) = 0;         // 18
  virtual HRESULT GetWidth(double* value) = 0;            // 19
  virtual HRESULT PutWidth(double value) = 0;             // 20
  virtual HRESULT PutTopMargin(double value) = 0;         // 21
  virtual HRESULT GetTopMargin(double* value) = 0;        // 22
  virtual HRESULT PutScale(double paper, double model) = 0;     // 23
  virtual HRESULT GetScale(double* paper, double* model) = 0;   // 24
  VEX_RESERVED(25) VEX_RESERVED(26) VEX_RESERVED(27)
  virtual HRESULT GetScaleHasAlternateMeaning(SHORT* value) = 0;  // 28: 0, the scale means what it says
  virtual HRESULT GetOrigin(double* x, double* y) = 0;            // 29: the sheet's corner in the model
  virtual HRESULT PutOrigin(double x, double y) = 0;              // 30
};

// A list of names that a sheet collection fills (each a system string) and frees.
using VexNameList = VexArray<wchar_t*, wchar_t*>;

// The sheets of a document, in named groups: the working sheets ("Working") and the sheets
// that can be shown behind them ("Background"). Names are unique among all sheets.
VEX_IID(IID_IVexSheetCollection, 0A36D0C8-52A7-11D0-9E05-080036D82702);
class IVexSheetCollection : public IUnknown {
 public:
  // 3: the sheet whose name the VARIANT holds (a system string), asked as iid;
  // E_INVALIDARG when no sheet has that name.
  virtual HRESULT Item(VARIANT name, REFIID iid, void** out) = 0;
  // 4: TYPE_E_NAMECONFLICT when another sheet has the new name, E_INVALIDARG for an unknown
  // old name or an empty new one. Recorded for undo.
  virtual HRESULT Rename(BSTR oldName, BSTR newName) = 0;
  virtual HRESULT GetGroupNames(VexNameList* names) = 0;                         // 5: appended
  virtual HRESULT GetGroupSheetNames(BSTR group, VexNameList* names) = 0;        // 6: appended
  virtual HRESULT FreeGroupNames(VexNameList* names) = 0;                        // 7: emptied
  virtual HRESULT FreeSheetNames(VexNameList* names) = 0;                        // 8: emptied
  virtual HRESULT GetGroupOfShownSheet(LONG sheetId, BSTR* group) = 0;           // 9: E_INVALIDARG unknown id
  virtual HRESULT IsBackgroundGroup(BSTR group, VARIANT_BOOL* background) = 0;   // 10
};
