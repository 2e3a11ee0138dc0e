// A document's sheet: a graphic container whose members are its drawing, backmost first,
// in the working group or the background group of its document. Answers IVexSheet,
// IVexGraphicContainer, IVexSheetScale, IVexSheetSetup and IDispatch ("Name"); member
// changes made through it and changes of its setup, name and background sheet are
// recorded for undo by its document.
#pragma once

#include <functional>

#include "com/counted.h"
#include "drawcore/attributes.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/member_list.h"
#include "drawcore/member_list_container.h"
#include "drawcore/sheet_setup.h"
#include "drawcore/undo_recorder.h"

namespace drawcore {

class Document;

// What a sheet's setup holds (drawcore/sheet_setup.h); lengths in database units.
struct SheetSetupValues {
  LONG paperUnits = 0;
  LONG unitsPrecision = 1;
  double width = 0.2159;   // 8.5 inches
  double height = 0.2794;  // 11 inches
  LONG sizeOption = 12;    // the standard size of 8.5 by 11 inches
  LONG scaleOption = -1;   // full scale
  double paperScale = 1.0;
  double modelScale = 1.0;
  double topMargin = 0.0;
  double leftMargin = 0.0;
  double rightMargin = 0.0;
  double bottomMargin = 0.0;
  double originX = 0.0;
  double originY = 0.0;
  bool operator==(const SheetSetupValues&) const = default;
};

// The paper units a new sheet takes: the "PaperUnits" preference when it holds 0 to 2, else
// 0 (inches).
LONG PaperUnitsPreference();

class Sheet final : public com::Counted<IVexSheet, MemberListContainer<Sheet>, IVexSheetScale, IVexSheetSetup, IDispatch>,
                    public UndoableState {
 public:
  // One reference for the creator; id: the document's number for it, from 1.
  Sheet(Document* document, std::wstring name, LONG id = 1, bool background = false);
  MemberList& Members() { return members_; }
  IUnknown* Identity() { return static_cast<IVexSheet*>(this); }
  static Sheet* From(IUnknown* object);  // no reference

  HRESULT QueryInterface(REFIID iid, void** out) override;
  // IVexSheet
  HRESULT GetName(BSTR* name) override;
  HRESULT GetSheetName(BSTR* name) override { return GetName(name); }
  HRESULT GetContainer(REFIID iid, void** out) override;
  HRESULT GetDocument(REFIID iid, void** out) override;
  HRESULT GetBackgroundSheet(IUnknown** sheet) override;
  HRESULT SetBackgroundSheet(IDispatch* sheet) override;
  HRESULT SetBackgroundVisible(VARIANT_BOOL visible) override;
  HRESULT GetBackgroundVisible(VARIANT_BOOL* visible) override;
  // IDispatch: the property "Name" (read only)
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID locale, ITypeInfo** out) override;
  HRESULT GetIDsOfNames(REFIID reserved, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) override;
  HRESULT Invoke(DISPID member, REFIID reserved, LCID locale, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argumentError) override;
  // IVexGraphicContainer
  HRESULT GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) override;
  HRESULT RemoveMember(IUnknown* member, LONG flags) override;
  HRESULT Contains(IUnknown* member) override;
  HRESULT SetMemberName(IUnknown* member, const tagVexSTRING* name) override;
  HRESULT AddMember(IUnknown* member) override;
  HRESULT ClearMemberName(IUnknown* member) override;
  // IVexSheetScale
  HRESULT GetScale(double* scale) override;
  HRESULT SetScale(double scale) override;
  // IVexSheetSetup
  HRESULT PutBottomMargin(double value) override { return PutLength(&SheetSetupValues::bottomMargin, value); }
  HRESULT GetBottomMargin(double* value) override { return Get(setup_.bottomMargin, value); }
  HRESULT GetLeftMargin(double* value) override { return Get(setup_.leftMargin, value); }
  HRESULT PutLeftMargin(double value) override { return PutLength(&SheetSetupValues::leftMargin, value); }
  HRESULT GetPaperUnits(LONG* value) override { return Get(setup_.paperUnits, value); }
  HRESULT PutPaperUnits(LONG value) override;
  HRESULT PutUnitsPrecision(LONG value) override { return PutOption(&SheetSetupValues::unitsPrecision, value); }
  HRESULT GetUnitsPrecision(LONG* value) override { return Get(setup_.unitsPrecision, value); }
  HRESULT GetRightMargin(double* value) override { return Get(setup_.rightMargin, value); }
  HRESULT PutRightMargin(double value) override { return PutLength(&SheetSetupValues::rightMargin, value); }
  HRESULT GetScaleOption(LONG* value) override { return Get(setup_.scaleOption, value); }
  // Full scale (-1) makes both scale lengths one paper unit and a standard scale (1 or more)
  // takes its line's lengths (drawcore/standard_scales.h); custom (0) keeps them for PutScale.
  HRESULT PutScaleOption(LONG value) override;
  HRESULT PutHeight(double value) override { return PutLength(&SheetSetupValues::height, value); }
  HRESULT GetHeight(double* value) override { return Get(setup_.height, value); }
  HRESULT PutSizeOption(LONG value) override { return PutOption(&SheetSetupValues::sizeOption, value); }
  HRESULT GetSizeOption(LONG* value) override { return Get(setup_.sizeOption, value); }
  HRESULT GetWidth(double* value) override { return Get(setup_.width, value); }
  HRESULT PutWidth(double value) override { return PutLength(&SheetSetupValues::width, value); }
  HRESULT PutTopMargin(double value) override { return PutLength(&SheetSetupValues::topMargin, value); }
  HRESULT GetTopMargin(double* value) override { return Get(setup_.topMargin, value); }
  HRESULT PutScale(double paper, double model) override;
  HRESULT GetScale(double* paper, double* model) override;
  HRESULT GetScaleHasAlternateMeaning(SHORT* value) override { return Get(SHORT{0}, value); }
  HRESULT GetOrigin(double* x, double* y) override;
  HRESULT PutOrigin(double x, double y) override;
  const SheetSetupValues& Setup() const { return setup_; }
  const std::wstring& Name() const { return name_; }
  LONG Id() const { return id_; }
  bool IsBackground() const { return background_; }
  Sheet* Background() const { return backgroundSheet_; }
  bool BackgroundVisible() const { return backgroundVisible_; }
  // Renames without asking the document (which keeps names unique); recorded for undo.
  void SetName(const std::wstring& name);
  // The sheet's attribute sets, as an element carries them (EngAttrEnumSets(sheet, 1)):
  // settings of the drawing such as its working units ("MSTN_GLOBALS"). Edits are recorded
  // for undo with the setup; an edit that fails changes nothing.
  const AttributeSets& Attributes() const { return attributes_; }
  HRESULT EditAttributes(const std::function<HRESULT(AttributeSets&)>& edit);
  // ---- UndoableState: the setup, the name, the background sheet and the attribute sets
  std::any SaveState() const override {
    return State{setup_, name_, backgroundSheet_, backgroundVisible_, attributes_};
  }
  void RestoreState(const std::any& state) override;

  void DetachDocument() {
    document_ = nullptr;
    members_.DetachDocument();
  }

 private:
  friend class DocumentArchive;
  friend class Document;
  struct State {
    SheetSetupValues setup;
    std::wstring name;
    Sheet* background;
    bool backgroundVisible;
    AttributeSets attributes;
  };
  ~Sheet() = default;
  template <typename T>
  static HRESULT Get(T value, T* out) {
    if (!out) return E_POINTER;
    *out = value;
    return S_OK;
  }
  HRESULT PutLength(double SheetSetupValues::*field, double value);
  HRESULT PutOption(LONG SheetSetupValues::*field, LONG value);
  // Records the setup for undo before it changes.
  void RecordSetup();

  Document* document_;  // not counted: the document owns the sheet
  std::wstring name_;
  LONG id_;
  bool background_;
  Sheet* backgroundSheet_ = nullptr;  // not counted: a sheet of the same document
  bool backgroundVisible_ = false;
  AttributeSets attributes_;
  SheetSetupValues setup_;
  MemberList members_;
};

}  // namespace drawcore
