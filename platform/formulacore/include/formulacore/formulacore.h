// formulacore: the variable engine. Each document has one variable table (a named object of
// the document, made on first use) that holds the document's variables and stands for its
// dimensions, which are variables too. Calls answer HRESULTs; texts handed out come from the
// COM task allocator (CoTaskMemFree, or the name service's slot 8 for names).
//
// Variables
//   A variable has a name, a value (a double in database units: metres, radians, square
//   metres, and the SI unit of every other unit type), a unit type (kFmlUnitScalar, or one of
//   basekit's unit types 1 to kUomTypeCount: UOM_TYPE_LENGTH, UOM_TYPE_ANGLE, UOM_TYPE_AREA,
//   mass, time, ...; any other is refused with E_INVALIDARG), an
//   optional formula, 16-bit flags (bit 1 deletable, 2 listable, 3 value editable; 14 is what
//   FmlCreateVariable gives), a 16-bit property kept for its clients, and an error state (the
//   status of its last evaluation). Each has a persistent id of the document (the persist
//   manager's GetObjectId and FindObject know it). A dimension of the document is a variable
//   whose value is what it measures (the value it keeps when driving) and whose unit is its
//   kind's (length or angle); its default name is "D" followed by its element id.
//
// Names
//   1 to 255 characters: a letter, then letters, digits and "_"; unique ignoring case across
//   the variables and dimensions of a document. An empty name given to FmlCreateVariable or
//   to a rename takes the first free "V<n>" (n from 1). A name chosen by a client sets the
//   object's named flag; a default name leaves it clear.
//
// Texts and formulas
//   FmlSetFormula(text) and FmlCreateVariable's text: a text that reads whole as a value of
//   the variable's unit type in the document's display units (basekit ParseUnit: "25",
//   "25 mm", "30 deg") is a fixed value and removes the formula; an empty text removes the
//   formula and keeps the value; anything else is a formula:
//     expression := term { ("+" | "-") term }
//     term       := factor { ("*" | "/") factor }
//     factor     := unary [ "^" factor ]              (right associative)
//     unary      := "-" unary | "+" unary | primary
//     primary    := number [unit] | name | name "(" [expression {"," expression}] ")"
//                 | "(" expression ")" | "@" name
//   A number without a unit is a plain number (database units); with a unit ("5 mm",
//   "90 deg", "2 in") it is converted to database units. Names ignore case; a dotted name
//   (Module.Function) is a function of a BASIC module: calling one answers
//   FML_E_CANNOTEVALUATE (no BASIC runs here) and the variable keeps its value. Built-in
//   functions, one argument each: ABS ATN COS EXP FIX (truncates) INT (floors) LOG (natural)
//   RND SGN SIN SQR TAN; RND(x) follows BASIC: x < 0 reseeds from x, 0 repeats the last
//   number, > 0 gives the next of the document's sequence (the same sequence in every run).
//   "@name" links to the variable or dimension of that name (FmlFollowLink shows it).
//   Refused with a status, changing nothing: an empty or blank formula of an expression, NUL
//   characters or invalid UTF-16, unbalanced parentheses, a number beyond the doubles, a name
//   longer than 255, nesting deeper than kFmlMaxDepth, unknown names and functions, a wrong
//   argument count, a formula that makes a cycle (FML_E_CYCLE), a formula on a driven
//   dimension (FML_E_DRIVENDIMENSION).
//
// Recompute
//   Setting a value or formula recomputes exactly the variables that depend on it, each once,
//   in dependency order, iteratively (no depth limit), recorded in the undo group the caller
//   has open (an implicit step otherwise). A driving dimension given a value moves its
//   geometry at the next EngRecompute. A failed evaluation (division by zero, a result that
//   is not finite, an unknown name, a module function) keeps the variable's value, sets its
//   error state and is the status FmlGetLastStatus answers.
#pragma once

#include "basekit/units.h"
#include "com/dispatch.h"
#include "com/unknown.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/guid.h"

struct IStorage;
struct IStream;
class IDataObject;

inline constexpr LONG kFmlUnitScalar = 0;
inline constexpr int kFmlMaxDepth = 100;
inline constexpr int kFmlMaxNameLength = 255;
inline constexpr int kFmlMaxFormulaLength = 4096;

// Statuses.
inline constexpr HRESULT FML_E_NAMEINUSE = static_cast<HRESULT>(0x80010005);
inline constexpr HRESULT FML_E_UNKNOWNNAME = static_cast<HRESULT>(0x80010006);
inline constexpr HRESULT FML_E_SYNTAX = static_cast<HRESULT>(0x80040A01);
inline constexpr HRESULT FML_E_CYCLE = static_cast<HRESULT>(0x80040A02);
inline constexpr HRESULT FML_E_DIVIDEBYZERO = static_cast<HRESULT>(0x80040A03);
inline constexpr HRESULT FML_E_NOTFINITE = static_cast<HRESULT>(0x80040A04);
inline constexpr HRESULT FML_E_CANNOTEVALUATE = static_cast<HRESULT>(0x80040A05);
inline constexpr HRESULT FML_E_TOODEEP = static_cast<HRESULT>(0x80040A06);
inline constexpr HRESULT FML_E_BADNAME = static_cast<HRESULT>(0x80040A07);
inline constexpr HRESULT FML_E_DRIVENDIMENSION = static_cast<HRESULT>(0x80040A08);
inline constexpr HRESULT FML_E_BADTEXT = static_cast<HRESULT>(0x80040A09);
inline constexpr HRESULT FML_E_ARGUMENTS = static_cast<HRESULT>(0x80040A0A);
inline constexpr HRESULT FML_E_DELETED = static_cast<HRESULT>(0x80040A0B);

// Class id of the engine's variable objects (their IVexClassInfo answer).
VEX_IID(CLSID_VexVariable, D97A3FB0-1601-11CE-B7EE-08003601E53B);

// A variable (or a dimension seen as one).
VEX_IID(IID_IVexVariable, 5A3C0C40-0F3B-11CE-B7EE-08003601E53B);
class IVexVariable : public IUnknown {
 public:
  virtual HRESULT GetValue(double* value) = 0;          // 3
  // 4: a fixed value (the formula stays until FmlSetFormula(L"")); dependents recompute.
  virtual HRESULT SetValue(double value) = 0;
  virtual HRESULT SetUnitType(LONG unitType) = 0;      // 5: E_INVALIDARG for an unknown type
  virtual HRESULT GetUnitType(LONG* unitType) = 0;     // 6
  virtual HRESULT UpdateFlags(LONG mask, LONG value) = 0;  // 7: the bits of mask take value's
  virtual HRESULT GetFlags(short* flags) = 0;          // 8
  virtual HRESULT GetShortValue(short* value) = 0;     // 9: the 16-bit property
  virtual HRESULT SetShortValue(short value) = 0;      // 10
  // 11: the name and the formula (task allocator; "" for none) and the code: 0 when the last
  // evaluation succeeded, 1 when it failed.
  virtual HRESULT GetTextPair(LPOLESTR* name, LPOLESTR* formula, BYTE* code) = 0;
  // 12: flags mask, flags value and unit type at once (a unit type of -1 keeps it).
  virtual HRESULT SetTriple(LONG mask, LONG value, LONG unitType) = 0;
  virtual HRESULT GetStatus(HRESULT* status) = 0;      // 13: the last evaluation's status
};

// The name service of a document's variable table.
VEX_IID(IID_IVexNameService, 5A3C0C41-0F3B-11CE-B7EE-08003601E53B);
class IVexNameService : public IUnknown {
 public:
  // 3: FML_E_NAMEINUSE when another object has the name, FML_E_BADNAME when it breaks the
  // rules; an empty name gives the object a default name. Renaming rewrites the formulas
  // that use the object.
  virtual HRESULT Rename(IUnknown* object, LPCOLESTR name) = 0;
  VEX_RESERVED(4)
  // 5: the name (free it with slot 8) and the named flag (may be null).
  virtual HRESULT NameOf(IUnknown* object, LPOLESTR* name, LONG* named) = 0;
  // 6: S_OK and the object, or S_FALSE and null.
  virtual HRESULT FindByName(LPCOLESTR name, IUnknown** object) = 0;
  // 7: every variable and dimension, variables in order of creation, then dimensions.
  virtual HRESULT EnumAll(IEnumUnknown** objects) = 0;
  virtual HRESULT FreeName(LPOLESTR name) = 0;  // 8: a name slot 5 gave (null: S_OK)
};

// ---- The table ----------------------------------------------------------------------------------
// *manager filled when null (the active document); create 0 gives S_FALSE and null when the
// document has no table yet.
HRESULT FmlGetVariableTable(IVexPersistManager** manager, IUnknown** table, LONG create);
HRESULT FmlGetVariableList(IVexPersistManager* manager, IUnknown** table, IUnknown** list);
HRESULT FmlGetNameService(IVexPersistManager* manager, IUnknown** service);
HRESULT FmlGetTableObject(IVexPersistManager* manager, IUnknown** object);
HRESULT FmlGetVariableInfo(IUnknown* variable, LPOLESTR* name, double* value, LONG* unitType, LPOLESTR* formula,
                           WORD* flags);
HRESULT FmlGetValueText(IUnknown* variable, LPOLESTR* text);
HRESULT FmlGetFormula(IUnknown* variable, LPOLESTR* text);  // S_FALSE and "" without one
HRESULT FmlCreateVariable(IUnknown** variable, LPCOLESTR name, LONG reserved, LPCOLESTR text, LONG unitType,
                          LONG flags, IVexPersistManager* manager, LONG follows);
HRESULT FmlSetFormula(IUnknown* variable, LPCOLESTR text);
HRESULT FmlSetValueText(IUnknown* variable, LPCOLESTR text);
// The cycle that FmlSetFormula(variable, text) refuses with FML_E_CYCLE, in the names of its
// variables and dimensions joined by " -> ": variable, each one the one before uses, and
// variable again ("Width -> Area -> Width"); S_FALSE and "" when the formula makes none.
// Free the names with CoTaskMemFree.
HRESULT FmlDescribeCycle(IUnknown* variable, LPCOLESTR text, LPOLESTR* names);
HRESULT FmlDeleteVariable(IUnknown* variable);

// ---- Clients of the table ---------------------------------------------------------------------
// The table's instance of the client class clsid (created in process by class id on the
// first ask, then kept by the table for the document's life) asked for iid: the variable
// table's change listener and the like. flags 1. The table object may be null (the table of
// manager).
HRESULT GetListenerInterface(IVexPersistManager* manager, IUnknown* table, CLSID clsid, REFIID iid, void** out,
                             LONG flags);
// Whether object takes part in a variable relation: *a the object's variable and *b the
// document's variable table (both referenced) for a dimension or variable of a document,
// else both null and S_FALSE. flags 0x80000000.
HRESULT GetRelationUnknown(IUnknown* object, IUnknown** a, IUnknown** b, LONG flags);

// The permanent command the variable table installs while its bar exists; the engine serves
// it: it records "variableTableCommand" events (caption "init", "sleep", "wake", "end").
VEX_IID(CLSID_VariableTablePermanentCommand, ECBFB980-AAF4-11CE-93D7-0800363E0D02);

// ---- Links -------------------------------------------------------------------------------------
// The name of the variable last copied as a link (the clipboard's link source): "" when none.
HRESULT FmlGetLinkSourceName(IVexPersistManager* manager, LONG reserved, BSTR* name);
HRESULT FmlSetLinkSourceName(LPCOLESTR name);
// Records an event "followLink" with the name; FML_E_UNKNOWNNAME when nothing bears it.
HRESULT FmlFollowLink(IVexPersistManager* manager, LPCOLESTR name);
int FmlCanPasteLink(IDataObject* data);  // 0 when a link can be pasted
// Records an event "nameInUse" (the message id and the name).
HRESULT FmlReportNameInUse(LONG messageId, LPCOLESTR name);

// ---- The change bracket of automation calls ------------------------------------------------------
// FmlBeginChange(1) opens an undo group of the active document; FmlBeginChange(0) closes it
// (discarding what it recorded when a change failed in it). FmlEndChange(0) marks the change
// done. FmlGetLastStatus: the status of the last change or evaluation.
HRESULT FmlBeginChange(LONG open);
HRESULT FmlEndChange(LONG flags);
HRESULT FmlGetLastStatus();
HRESULT FmlReleaseClient();

// ---- Application and documents ------------------------------------------------------------------
HRESULT Application_Get_hKey(HKEY* key);  // HKCU\Software\Norvel\Applications\<program id>
HRESULT Application_Get_hWnd(HWND* window);
HRESULT Application_Get_Interface(IID iid, void** out);
HRESULT Application_Get_ActiveEnvironment(LPOLESTR text, LONG* size);
HRESULT Document_Get_FullName(IUnknown* document, LPOLESTR text, LONG* size);
HRESULT Document_Get_GraphicSupportName(IUnknown* document, LPOLESTR text, LONG* size);
HRESULT Document_Get_LastActiveWindow(IVexPersistManager* manager, IID iid, void** out);
HRESULT View_Set_Environment(IUnknown* view, LPCOLESTR environment);

// ---- Embedded BASIC modules ----------------------------------------------------------------------
// The embedded-functions storage of the active document (document null) or of document; one
// stream per module. create 1 makes it when missing.
HRESULT VexVarGetEmbeddedFnsStorage(IUnknown* document, LONG create, IStorage** storage);
// mode: 1 opens for writing (create 1 makes the stream), else reading.
HRESULT VexVarGetEmbeddedFnsStream(IStorage* storage, LPCOLESTR name, LONG create, LONG mode, IStream** stream);
// Writes the module to a private temporary file and gives its path (260 characters).
HRESULT VexVarPutEmbeddedDataInFile(IUnknown* document, LPCOLESTR module, LPOLESTR path);
struct FmlTextFile;
HRESULT FmlOpenTextFile(LPCOLESTR path, LPCOLESTR mode, FmlTextFile** file);
HRESULT FmlCloseTextFile(FmlTextFile* file);
// Lists the functions of a BASIC text: "[Public|Private] Function Name(a [As T], b)" lines
// (keywords ignoring case), at most capacity. names[i] and prototypes[i] (task allocator,
// narrow) get the name and "Name(a,b)".
struct FmlReaderContext;
HRESULT FmlReadBasicFunctions(FmlReaderContext* context, FmlTextFile* file, LPCOLESTR path, LONG* count,
                              char** names, char** prototypes, LONG capacity);

namespace drawcore {
class JsonWriter;
}

namespace formulacore {
// The dump's "variables": per variable and dimension of the document {"name", "value"
// (database units), "unit" ("scalar", "length", "angle", "area"), "formula" ("" for none),
// "flags", "error" (null, or the status of the failed evaluation as "0x…"), and for a
// dimension its element id "dimension"}, variables in order of creation, then dimensions.
void WriteVariables(IUnknown* document, drawcore::JsonWriter& json);
// Makes sure the engine's document part is registered (the shell calls it before it opens a
// document file; linking the library alone does it too).
void Register();
}  // namespace formulacore
