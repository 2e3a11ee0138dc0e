// The relationships of a document in its file: the stream "Relationships", one block per
// relationship in the order of the document's list: id, kind, members (element id, the side
// of a rectangle or -1, key point), value, position, side, satisfied flag. Driving
// dimensions are elements and travel with the elements.
#include "relationship_part.h"

#include "drawcore/document.h"
#include "drawcore/document_format.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"
#include "element_entities.h"
#include "relationship.h"
#include "relationship_equations.h"
#include "relationship_store.h"

namespace solvekit {

namespace {

constexpr HRESULT kDamaged = static_cast<HRESULT>(0x80030109);  // STG_E_DOCFILECORRUPT
// Files hold the kind as its number, so renumbering RelKind would change what saved documents
// mean, and a kind numbered above Offset is refused on load until this bound moves.
constexpr LONG kHighestKind = static_cast<LONG>(RelKind::Offset);

// One member left out of the file is enough to leave the relationship out, since its id could not
// be found again on load.
bool Joins(const Relationship& relationship, const std::function<bool(const drawcore::Element*)>& saved) {
  for (const RelationshipMember& member : relationship.Members())
    if (!saved(MemberElement(member.element))) return false;
  return true;
}

// The order and width of the fields must match ReadOne exactly. Write calls this only for
// relationships that passed Joins, so the ids written belong to elements that are saved too.
void WriteOne(drawcore::ContentWriter& out, const Relationship& relationship) {
  size_t block = out.BeginBlock();
  RelationshipSpec spec = relationship.Spec();
  out.I32(relationship.Id());
  out.I32(static_cast<LONG>(spec.kind));
  out.U32(static_cast<std::uint32_t>(spec.members.size()));
  for (const RelationshipMember& member : spec.members) {
    out.I32(MemberElement(member.element)->Id());
    out.I32(MemberSide(member.element));
    out.I32(member.keyPoint);
  }
  out.F64(relationship.Value());
  out.Point(spec.at);
  out.I32(spec.side);
  out.Bool(relationship.Satisfied());
  out.EndBlock(block);
}

// False means there is nothing to store, and out is untouched then. The store is looked up without
// creating it, so saving does not add one to a document that has no relationships.
bool Write(drawcore::Document& document, const std::function<bool(const drawcore::Element*)>& saved,
           drawcore::ContentWriter& out) {
  RelationshipStore* store = RelationshipStore::Of(document.Identity(), false);
  std::vector<const Relationship*> written;
  for (drawcore::Element* element : store ? store->List().Members() : std::vector<drawcore::Element*>{})
    if (Relationship* relationship = Relationship::From(element->Identity()); relationship && Joins(*relationship, saved))
      written.push_back(relationship);
  // The count goes ahead of the blocks, which is why the relationships are gathered first and
  // written afterwards.
  if (written.empty()) return false;
  out.U32(static_cast<std::uint32_t>(written.size()));
  for (const Relationship* relationship : written) WriteOne(out, *relationship);
  return true;
}

// The member an id and side name: the element, or the side of a rectangle.
IUnknown* MemberOf(drawcore::Document& document, LONG id, LONG side) {
  drawcore::Element* element = document.FindElement(id);
  // Side -1 names the element itself and 0 to 3 a side of a rectangle. So side 2 on an element
  // that is no rectangle gives null, and so does side 4 on anything.
  if (!element || side < -1 || side > 3) return nullptr;
  if (side < 0) return element->Identity();
  auto* rectangle = dynamic_cast<drawcore::Rectangle*>(element);
  return rectangle ? rectangle->Side(side)->Identity() : nullptr;
}

// Members are looked up by id, so the elements must be in the document before this runs. Nothing
// is inserted until the whole block has been read and checked.
HRESULT ReadOne(drawcore::Document& document, drawcore::ContentReader& in, RelationshipStore& store) {
  drawcore::ContentReader block = in.Block();
  LONG id = block.I32();
  LONG kind = block.I32();
  RelationshipSpec spec;
  spec.kind = static_cast<RelKind>(kind);
  // A member takes 12 bytes: three 32-bit numbers of 4 bytes each.
  std::uint32_t count = block.Count(12);
  for (std::uint32_t i = 0; i < count && !block.Failed(); ++i) {
    LONG element = block.I32();
    LONG side = block.I32();
    LONG keyPoint = block.I32();
    IUnknown* member = MemberOf(document, element, side);
    // Failing the block ends the loop. The null member is still pushed, but the check after the
    // loop returns before the spec is used.
    if (!member) block.Fail();
    spec.members.push_back({member, keyPoint});
  }
  spec.value = block.F64();
  spec.at = block.Point();
  spec.side = block.I32();
  bool satisfied = block.Bool();
  // The range test uses the raw number, because spec.kind was cast from it unchecked.
  if (block.Failed() || kind < 0 || kind > kHighestKind || spec.kind == RelKind::Set || spec.members.empty())
    return kDamaged;
  // The members must fit the kind, as when the relationship was made.
  Sketch scratch;
  ElementEntities entities(scratch);
  std::vector<int> equations;
  // Only the answer matters here; the scratch sketch and the indices are dropped on return.
  if (!AddRelationshipEquations(spec, entities, scratch, &equations)) return kDamaged;
  Relationship* relationship = Relationship::Create(spec);
  // The flag is restored as saved, without solving anything during the load.
  relationship->SetSatisfied(satisfied);
  HRESULT hr = document.InsertLoaded(store.List(), relationship, id);
  // Gives up the reference from Create whether or not the insertion worked, which is why hr is
  // tested only afterwards.
  relationship->Release();
  return FAILED(hr) ? kDamaged : S_OK;
}

// The first bad relationship ends the reading, and bytes left over after the last one count as
// damage too.
HRESULT Read(drawcore::Document& document, drawcore::ContentReader& in) {
  std::uint32_t count = in.Count(4);
  if (in.Failed()) return kDamaged;
  RelationshipStore* store = RelationshipStore::Of(document.Identity(), true);
  for (std::uint32_t i = 0; i < count; ++i)
    if (HRESULT hr = ReadOne(document, in, *store); FAILED(hr)) return hr;
  return in.AtEnd() ? S_OK : kDamaged;
}

}  // namespace

void RegisterRelationshipPart() { drawcore::RegisterContentPart({L"Relationships", Write, Read}); }

}  // namespace solvekit
