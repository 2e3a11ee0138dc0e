// A document's sheet: the root graphic container whose members are the drawing, backmost
// first. Answers IVexSheet, IVexGraphicContainer and IVexSheetSetup; member changes made through it are
// recorded for undo by its document.
#pragma once

#include "drawcore/document_interfaces.h"
#include "drawcore/member_list.h"
#include "drawcore/sheet_setup.h"

namespace drawcore {

class Document;

class Sheet final : public IVexSheet, public IVexGraphicContainer, public IVexSheetSetup {
 public:
  Sheet(Document* document, std::wstring name);  // one reference for the creator
  MemberList& Members() { return members_; }
  IUnknown* Identity() { return static_cast<IVexSheet*>(this); }
  static Sheet* From(IUnknown* object);  // no reference

  HRESULT QueryInterface(REFIID iid, void** out) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // IVexSheet
  HRESULT GetName(BSTR* name) override;
  HRESULT GetSheetName(BSTR* name) override { return GetName(name); }
  HRESULT GetContainer(REFIID iid, void** out) override;
  HRESULT GetDocument(REFIID iid, void** out) override;
  // IVexGraphicContainer
  HRESULT GetNamedMember(const tagVexSTRING* name, REFIID iid, void** out) override;
  HRESULT GetCount(LONG* count) override;
  HRESULT HasMembers() override;
  HRESULT RemoveMember(IUnknown* member, LONG flags) override;
  HRESULT Contains(IUnknown* member) override;
  HRESULT EnumMembers(IEnumUnknown** out) override;
  HRESULT SetMemberName(IUnknown* member, const tagVexSTRING* name) override;
  HRESULT AddMember(IUnknown* member) override;
  HRESULT ClearMemberName(IUnknown* member) override;
  HRESULT GetMember(LONG index, IUnknown** member) override;
  HRESULT IndexOf(IUnknown* member, LONG* index) override;
  HRESULT MoveInDrawingOrder(LONG front, IUnknown* member, IUnknown* reference) override;
  HRESULT AddMembers(LONG count, IUnknown** members) override;
  HRESULT RemoveMembers(LONG count, IUnknown** members) override;
  HRESULT RemoveAllMembers() override;
  HRESULT IsMemberContainer() override { return S_OK; }
  // IVexSheetSetup
  HRESULT GetScale(double* scale) override;
  HRESULT SetScale(double scale) override;

  void DetachDocument() {
    document_ = nullptr;
    members_.DetachDocument();
  }

 private:
  friend class DocumentArchive;
  ~Sheet() = default;
  ULONG refs_ = 1;
  Document* document_;  // not counted: the document owns the sheet
  std::wstring name_;
  double scale_ = 1.0;
  MemberList members_;
};

}  // namespace drawcore
