// The records of a change as a change client gets them, and their change service: the
// change flags of a container and the members of a container that the change names.
#include <gtest/gtest.h>

#include <vector>

#include "com/ref.h"
#include "com/unknown_enum.h"
#include "core_fixture.h"
#include "drawcore/change_interfaces.h"

namespace drawcore::testing {
namespace {

using DrawcoreChangeRecords = CoreFixture;

// The members of the sheet that changed with all the flags asked for, each once; an object
// outside the sheet, or one whose flags lack one asked for, is left out.
TEST_F(DrawcoreChangeRecords, TheServiceNamesAContainersChangedMembers) {
  Segment* whole = Place(0, 0, 1, 1);
  Segment* moved = Place(1, 1, 2, 2);
  Segment* outside = Segment::Make(3, 3, 4, 4);  // free: no member of the sheet
  IUnknown* sheet = document->RootSheet()->Identity();
  const VexChangeRecord records[1] = {{sheet, IID_IVexGraphicContainer, kVexChangeDependsOn}};
  const ChangeFlagsEntry flags[5] = {{sheet, kVexChangeMembership},
                                     {whole->Identity(), kVexChangeWhole | 1},
                                     {moved->Identity(), 1},
                                     {outside->Identity(), kVexChangeWhole},
                                     {whole->Identity(), kVexChangeWhole}};
  auto changes = com::Ref<IEnumVexChangeRecords>::Adopt(CreateChangeRecords(records, 1, flags, 5));
  com::Ref<IVexChangeService> service = COM_QUERY_AS(IVexChangeService, changes.get());
  ASSERT_TRUE(service);
  LONG membership = 0;
  ASSERT_EQ(service->GetChangeFlags(sheet, IID_VexChangeKindMembers, &membership), S_OK);
  EXPECT_EQ(membership, kVexChangeMembership);

  com::Ref<IEnumUnknown> members;
  ASSERT_EQ(service->EnumChangedMembers(sheet, kVexChangeWhole, members.put()), S_OK);
  std::vector<IUnknown*> named = com::Drain(members.get());
  ASSERT_EQ(named.size(), 1u);
  EXPECT_EQ(named[0], whole->Identity());
  com::ReleaseAll(named);

  ASSERT_EQ(service->EnumChangedMembers(sheet, 1, members.put()), S_OK);
  named = com::Drain(members.get());
  EXPECT_EQ(named.size(), 2u) << "both members changed with flag 1";
  com::ReleaseAll(named);

  ASSERT_EQ(service->EnumChangedMembers(sheet, 2, members.put()), S_FALSE);
  EXPECT_TRUE(com::Drain(members.get()).empty());
  EXPECT_EQ(service->EnumChangedMembers(whole->Identity(), kVexChangeWhole, members.put()), E_INVALIDARG)
      << "a line holds no members";
  outside->Release();
}

}  // namespace
}  // namespace drawcore::testing
