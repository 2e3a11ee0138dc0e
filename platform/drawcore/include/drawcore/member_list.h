// The ordered members of a container (the document's sheet, a group), backmost first,
// with optional member names. A member list holds one reference on each member. Adding,
// removing and finding the position of a member cost O(log N) wherever it is. Its edits
// are raw: Document records them for undo (Document::AddMember, RemoveMember,
// MoveMember) and is the only caller outside undo itself.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "com/unknown.h"
#include "drawcore/member_order.h"

namespace drawcore {

class Document;
class Element;

class MemberList {
 public:
  // self: the COM object that owns the list (not counted); document: where it lives.
  MemberList(IUnknown* self, Document* document) : self_(self), document_(document) {}
  MemberList(const MemberList&) = delete;
  MemberList& operator=(const MemberList&) = delete;
  ~MemberList();  // members become free and are released

  IUnknown* Self() const { return self_; }
  Document* OwnerDocument() const { return document_; }
  size_t Size() const { return order_.Size(); }
  Element* At(size_t index) const { return order_.At(index); }
  // The members in order, made again after an edit: read it before the next edit.
  const std::vector<Element*>& Members() const { return order_.InOrder(); }
  // Position of member, -1 when it is not one.
  long IndexOf(const Element* member) const;

  void Insert(Element* member, size_t index);  // member becomes owned (AddRef) and not free
  void Erase(size_t index);                    // the member becomes free (Release)
  void Move(size_t from, size_t to);           // to: the position after the move
  // Room for count more members added at the end (a drawing about to be read).
  void Reserve(size_t count) { order_.Reserve(count); }

  const std::wstring* NameOf(const Element* member) const;
  Element* Named(const std::wstring& name) const;
  void SetName(Element* member, const std::wstring& name);  // empty name removes it
  // Every member and its name, for the dump and undo.
  const std::map<const Element*, std::wstring>& Names() const { return names_; }

  // Detaches every member without undo (document closing).
  void Clear();
  // The document is gone: the list no longer belongs to it.
  void DetachDocument() { document_ = nullptr; }
  // A list made outside any document (a co-created group's) comes to belong to one.
  void AttachDocument(Document* document) { document_ = document; }

 private:
  void Leave(Element* member);  // out of the order already: it becomes free (Release)

  IUnknown* self_;
  Document* document_;
  MemberOrder order_;
  std::map<const Element*, std::wstring> names_;
};

}  // namespace drawcore
