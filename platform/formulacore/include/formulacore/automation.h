// The automation classes over the engine's variables (served by the data access module
// formuladata) and the interfaces they answer. The engine makes them by class id: a
// variable's IDispatch is a variable object attached to it, a document's variables collection
// a collection object attached to the document.
#pragma once

#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/guid.h"

VEX_IID(CLSID_VariableObject, 2D66FA03-205B-11D0-A1F4-08003652D602);
VEX_IID(DIID_VariableObject, 2D66FA02-205B-11D0-A1F4-08003652D602);
VEX_IID(CLSID_VariablesCollection, 2D66FA06-205B-11D0-A1F4-08003652D602);
VEX_IID(DIID_VariablesCollection, 2D66FA05-205B-11D0-A1F4-08003652D602);
VEX_IID(CLSID_VariableList, 2D66FA09-205B-11D0-A1F4-08003652D602);
VEX_IID(DIID_VariableList, 2D66FA08-205B-11D0-A1F4-08003652D602);

VEX_IID(IID_IVexVariableAuto, 67B667C1-5BE3-11CF-BD3B-0800368A1102);
class IVexVariableAuto : public IUnknown {
 public:
  virtual HRESULT put_Name(BSTR name) = 0;                              // 3
  virtual HRESULT get_Name(BSTR* name) = 0;                             // 4
  virtual HRESULT get_ShortValue(short* value) = 0;                     // 5
  virtual HRESULT put_ShortValue(LONG value) = 0;                       // 6
  virtual HRESULT put_Value(double value) = 0;                          // 7
  virtual HRESULT get_Value(double* value) = 0;                         // 8
  virtual HRESULT put_Flags(LONG flags) = 0;                            // 9
  virtual HRESULT get_Flags(short* flags) = 0;                          // 10
  virtual HRESULT put_Formula(LPCOLESTR formula) = 0;                   // 11
  virtual HRESULT get_Formula(BSTR* formula) = 0;                       // 12
  virtual HRESULT Delete() = 0;                                         // 13
  virtual HRESULT get_ValueText(BSTR* text) = 0;                        // 14
  virtual HRESULT put_ValueText(BSTR text) = 0;                         // 15
  virtual HRESULT GetTextPair(BSTR* first, LONG* code, BSTR* second) = 0;  // 16
  virtual HRESULT SetTriple(LONG a, LONG b, LONG c) = 0;                // 17
};

VEX_IID(IID_IVexVariablesAuto, 7647EDC5-19D6-11CF-BCFB-0800368A1102);
class IVexVariablesAuto : public IUnknown {
 public:
  virtual HRESULT get_Count(LONG* count) = 0;                                        // 3
  virtual HRESULT Item(VARIANT index, IDispatch** out) = 0;                          // 4
  virtual HRESULT get__NewEnum(IUnknown** out) = 0;                                  // 5
  virtual HRESULT get_Application(IDispatch** out) = 0;                              // 6
  virtual HRESULT get_Parent(IDispatch** out) = 0;                                   // 7
  virtual HRESULT Add(BSTR name, BSTR text, VARIANT units, IDispatch** out) = 0;     // 8
  virtual HRESULT AddLink(BSTR name, VARIANT units, IDispatch** out) = 0;            // 9
  virtual HRESULT SetFormula(BSTR name, BSTR formula) = 0;                           // 10
  virtual HRESULT Link(BSTR name) = 0;                                               // 11
  virtual HRESULT Rename(IUnknown* variable, BSTR name) = 0;                         // 12
  virtual HRESULT NameOf(IUnknown* variable, BSTR* name) = 0;                        // 13
  virtual HRESULT ItemByName(BSTR name, IDispatch** out) = 0;                        // 14
  virtual HRESULT Query(BSTR pattern, IDispatch** out) = 0;                          // 15
  virtual HRESULT FormulaOf(BSTR name, BSTR* formula) = 0;                           // 16
};

VEX_IID(IID_IVexVariableListAuto, 1033E6A1-2F02-11CF-BD0C-0800368A1102);
class IVexVariableListAuto : public IUnknown {
 public:
  virtual HRESULT get_Count(LONG* count) = 0;                // 3
  virtual HRESULT Item(VARIANT index, IDispatch** out) = 0;  // 4
  virtual HRESULT get__NewEnum(IUnknown** out) = 0;          // 5
  virtual HRESULT Remove(VARIANT index) = 0;                 // 6
  virtual HRESULT Add(VARIANT item) = 0;                     // 7
  // 8: the collection's persist manager and variable list (the collection's Query).
  virtual HRESULT SetSource(IVexPersistManager* manager, IUnknown* list) = 0;
};

// The document's variables collection (an IDispatch with one reference): the collection
// object made by class id and attached to the document. REGDB_E_CLASSNOTREG when
// formuladata is not registered.
HRESULT FmlGetVariablesCollection(IVexPersistManager* manager, IDispatch** out);
