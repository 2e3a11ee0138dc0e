// A composite element for locate tests: it holds members (added with
// document->AddMember(composite->Members(), member)) and spans their ranges, as a group does.
#pragma once

#include <string>

#include "drawcore/document.h"
#include "drawcore/element.h"
#include "drawcore/member_list.h"

namespace verbframe_testing {

VEX_IID(CLSID_TestComposite, 4F1C2B30-8A6D-4E21-9B7C-5D3A0E6F1A42);

class CompositeElement : public drawcore::Element {
 public:
  // A free composite (one reference for the caller) whose members live in document.
  static CompositeElement* Create(drawcore::Document* document) { return new CompositeElement(document); }
  drawcore::MemberList& Members() { return members_; }

  const char* KindName() const override { return "composite"; }
  const CLSID& ClassId() const override { return CLSID_TestComposite; }
  drawcore::Extent2d ComputeRange() const override {
    drawcore::Extent2d range;
    for (drawcore::Element* member : members_.Members()) range.Add(member->Range());
    return range;
  }
  HRESULT TransformGeometry(const void*) override { return E_NOTIMPL; }
  std::any SaveGeometry() const override { return {}; }
  void RestoreGeometry(const std::any&) override {}
  void WriteGeometry(drawcore::JsonWriter&) const override {}
  std::string SvgShape(const std::string&) const override { return {}; }
  Element* Clone() const override { return nullptr; }
  drawcore::MemberList* OwnMembers() override { return &members_; }

 private:
  explicit CompositeElement(drawcore::Document* document) : members_(Identity(), document) {}

  drawcore::MemberList members_;
};

}  // namespace verbframe_testing
