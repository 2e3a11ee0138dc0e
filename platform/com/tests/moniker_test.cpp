// File and item monikers and their composition, as links name their sources.
#include "com/moniker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "com/ref.h"
#include "com/runtime.h"

namespace {

com::Ref<IMoniker> File(const wchar_t* path) {
  com::Ref<IMoniker> moniker;
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value.
  EXPECT_EQ(CreateFileMoniker(path, moniker.put()), S_OK);
  return moniker;
}

// The delimiter becomes part of the display name: Item(L"Sheet 1") is named !Sheet 1.
com::Ref<IMoniker> Item(const wchar_t* item) {
  com::Ref<IMoniker> moniker;
  EXPECT_EQ(CreateItemMoniker(L"!", item, moniker.put()), S_OK);
  return moniker;
}

// FALSE lets the call fall back to a generic composite, which is what a file followed by an item
// gives.
com::Ref<IMoniker> Composed(IMoniker* left, IMoniker* right) {
  com::Ref<IMoniker> moniker;
  EXPECT_EQ(left->ComposeWith(right, FALSE, moniker.put()), S_OK);
  return moniker;
}

std::wstring NameOf(IMoniker* moniker) {
  LPOLESTR name = nullptr;
  EXPECT_EQ(moniker->GetDisplayName(nullptr, nullptr, &name), S_OK);
  std::wstring text = name ? name : L"(none)";
  // The caller owns the name. CoTaskMemFree accepts null, so the case without a name needs no
  // check.
  CoTaskMemFree(name);
  return text;
}

DWORD KindOf(IMoniker* moniker) {
  // Starts as MKSYS_NONE, so a call that writes nothing is not mistaken for one of the expected
  // kinds.
  DWORD kind = MKSYS_NONE;
  EXPECT_EQ(moniker->IsSystemMoniker(&kind), S_OK);
  return kind;
}

// Asks for one part at a time, so Next can do without a fetched count. Each part arrives with a
// reference, released once its name is taken. A moniker that gives no enumerator yields an empty
// list.
std::vector<std::wstring> PartNames(IMoniker* moniker, BOOL forward) {
  com::Ref<IEnumMoniker> parts;
  EXPECT_EQ(moniker->Enum(forward, parts.put()), S_OK);
  std::vector<std::wstring> names;
  IMoniker* part = nullptr;
  while (parts && parts->Next(1, &part, nullptr) == S_OK) {
    names.push_back(NameOf(part));
    part->Release();
  }
  return names;
}

TEST(com_Moniker, DisplayNamesAreThePathTheDelimitedItemAndTheirJoin) {
  const com::Ref<IMoniker> file = File(L"/plans/site.vxd");
  const com::Ref<IMoniker> item = Item(L"Sheet 1");
  const com::Ref<IMoniker> link = Composed(file.get(), item.get());
  // The rows hold plain pointers; the three Refs above keep the monikers alive.
  struct Case {
    IMoniker* moniker;
    const wchar_t* name;
    DWORD kind;
    const CLSID* clsid;
  } cases[] = {
      {file.get(), L"/plans/site.vxd", MKSYS_FILEMONIKER, &CLSID_FileMoniker},
      {item.get(), L"!Sheet 1", MKSYS_ITEMMONIKER, &CLSID_ItemMoniker},
      {link.get(), L"/plans/site.vxd!Sheet 1", MKSYS_GENERICCOMPOSITE, &CLSID_CompositeMoniker},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameOf(c.moniker), c.name);
    EXPECT_EQ(KindOf(c.moniker), c.kind) << c.name;
    CLSID clsid{};
    EXPECT_EQ(c.moniker->GetClassID(&clsid), S_OK);
    EXPECT_TRUE(clsid == *c.clsid) << c.name;
  }
  com::Ref<IMoniker> bare;
  ASSERT_EQ(CreateItemMoniker(nullptr, L"Cell A1", bare.put()), S_OK);
  EXPECT_EQ(NameOf(bare.get()), L"Cell A1") << "no delimiter, the item alone";
}

TEST(com_Moniker, CompositesAreFlatAndEnumerateTheirPartsEitherWay) {
  const com::Ref<IMoniker> file = File(L"a.vxd");
  // The temporary Item lets go of its reference at the end of the statement, so the composite has
  // to keep its parts alive itself.
  const com::Ref<IMoniker> left = Composed(file.get(), Item(L"Sheet").get());
  const com::Ref<IMoniker> right = Composed(Item(L"View").get(), Item(L"Frame").get());
  com::Ref<IMoniker> whole;
  // Joins two composites of two parts each. The result enumerates four single parts in a row, not
  // two nested composites.
  ASSERT_EQ(CreateGenericComposite(left.get(), right.get(), whole.put()), S_OK);
  EXPECT_EQ(NameOf(whole.get()), L"a.vxd!Sheet!View!Frame");
  EXPECT_EQ(PartNames(whole.get(), TRUE), (std::vector<std::wstring>{L"a.vxd", L"!Sheet", L"!View", L"!Frame"}));
  EXPECT_EQ(PartNames(whole.get(), FALSE), (std::vector<std::wstring>{L"!Frame", L"!View", L"!Sheet", L"a.vxd"}));

  com::Ref<IEnumMoniker> none;
  // Success comes with a null pointer here, so a caller must test the pointer as well as the
  // result, as PartNames does.
  EXPECT_EQ(file->Enum(TRUE, none.put()), S_OK);
  EXPECT_EQ(none.get(), nullptr) << "a simple moniker has no parts to enumerate";

  com::Ref<IEnumMoniker> parts;
  ASSERT_EQ(whole->Enum(TRUE, parts.put()), S_OK);
  IMoniker* two[2] = {};
  // A request for more than one part needs a fetched count. The refusal leaves the cursor at the
  // start, so Skip(3) stops just before !Frame.
  EXPECT_EQ(parts->Next(2, two, nullptr), E_INVALIDARG);
  EXPECT_EQ(parts->Skip(3), S_OK);
  com::Ref<IEnumMoniker> clone;
  ASSERT_EQ(parts->Clone(clone.put()), S_OK);
  ULONG fetched = 0;
  // One part of the four is left, so a request for two gives one and S_FALSE.
  EXPECT_EQ(clone->Next(2, two, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_EQ(NameOf(two[0]), L"!Frame") << "the clone starts where the original stood";
  two[0]->Release();
}

TEST(com_Moniker, ComposingWithNothingOrOnlyIfNotGeneric) {
  const com::Ref<IMoniker> file = File(L"a.vxd");
  com::Ref<IMoniker> same;
  ASSERT_EQ(file->ComposeWith(nullptr, FALSE, same.put()), S_OK);
  // Composing with null gives back the very same object, not a copy.
  EXPECT_EQ(same.get(), file.get());
  com::Ref<IMoniker> refused;
  // TRUE allows the composition only if no generic composite is needed. A file and an item need
  // one, so the call is refused and the output stays null.
  EXPECT_EQ(file->ComposeWith(Item(L"x").get(), TRUE, refused.put()), MK_E_NEEDGENERIC);
  EXPECT_EQ(refused.get(), nullptr);
  com::Ref<IMoniker> nothing;
  EXPECT_EQ(CreateGenericComposite(nullptr, nullptr, nothing.put()), S_OK);
  EXPECT_EQ(nothing.get(), nullptr);
  com::Ref<IMoniker> bad;
  EXPECT_EQ(CreateFileMoniker(nullptr, bad.put()), E_INVALIDARG);
  EXPECT_EQ(CreateItemMoniker(L"!", nullptr, bad.put()), E_INVALIDARG);
}

TEST(com_Moniker, EqualWhenOfOneKindAndOneNameAndHashedAlike) {
  // Both links are built from separate monikers, so equality and the hash must come from the
  // content and not from the pointers.
  const com::Ref<IMoniker> link = Composed(File(L"a.vxd").get(), Item(L"Sheet").get());
  const com::Ref<IMoniker> again = Composed(File(L"a.vxd").get(), Item(L"Sheet").get());
  EXPECT_EQ(link->IsEqual(again.get()), S_OK);
  DWORD first = 0, second = 0;
  ASSERT_EQ(link->Hash(&first), S_OK);
  ASSERT_EQ(again->Hash(&second), S_OK);
  EXPECT_EQ(first, second);
  EXPECT_EQ(link->IsEqual(Composed(File(L"a.vxd").get(), Item(L"Sheet2").get()).get()), S_FALSE);
  // The delimiter makes the item's display name !x, the same as the file's path, so only the kind
  // tells them apart.
  EXPECT_EQ(File(L"!x")->IsEqual(Item(L"x").get()), S_FALSE) << "same name, another kind";
  EXPECT_EQ(link->IsEqual(nullptr), S_FALSE);
  com::Ref<IMoniker> reduced;
  // There is no simpler form, so the link returns itself with a success code other than S_OK that
  // says so.
  EXPECT_EQ(link->Reduce(nullptr, MKRREDUCE_ALL, nullptr, reduced.put()), MK_S_REDUCED_TO_SELF);
  EXPECT_EQ(reduced.get(), link.get());
  // Points at something, to show that a refused bind clears the output.
  void* bound = &first;
  EXPECT_EQ(link->BindToObject(nullptr, nullptr, IID_IUnknown, &bound), E_NOTIMPL);
  EXPECT_EQ(bound, nullptr);
}

}  // namespace
