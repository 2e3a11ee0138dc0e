// The variable table's related objects and the changes its change clients hear.
#include <vector>

#include "com/simple_object.h"
#include "drawcore/change_interfaces.h"
#include "drawcore/related_interfaces.h"
#include "formulafixture.h"

namespace formulacore::testing {
namespace {

// A change client that keeps what each notification carried.
class RecordingClient final : public com::SimpleObject<IVexChangeClient> {
 public:
  // Written for the order in which the table's changes arrive: Changed fills one Heard per call,
  // so the size of notifications is the number of calls and the indexes within a Heard follow the
  // order of the records.
  RecordingClient() : SimpleObject(IID_IVexChangeClient) {}
  struct Heard {
    std::vector<LONG> flags;
    std::vector<IUnknown*> objects;  // identities, not held
    // Stays 0 when the service cannot be had or no record came, so a test that expects 0 sees the
    // same value as one where no variable came or went.
    LONG membership = 0;
  };
  HRESULT GetDependencies(IEnumVexChangeRecords** out) override { return E_NOTIMPL; }
  HRESULT Reserved4() override { return E_NOTIMPL; }
  // Drains the enumerator one record at a time, which keeps flags[i] and objects[i] describing the
  // same record, then asks the enumerator's service about the membership.
  HRESULT Changed(IEnumVexChangeRecords* records, LONG, LONG) override {
    Heard heard;
    VexChangeRecord record{};
    IUnknown* table = nullptr;
    while (records->Next(1, &record, nullptr) == S_OK) {
      heard.flags.push_back(record.flags);
      IUnknown* identity = nullptr;
      // A record may carry some other interface of the object. COM compares objects by their
      // IUnknown pointer, so that pointer is what the tests can match against Identity().
      record.object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
      heard.objects.push_back(identity);
      // The first record is taken to be the table's, which holds while the dependency records come
      // first.
      if (!table) table = identity;
      identity->Release();
      // Next hands over a reference with the record, so it is given back here once the identity
      // has been read.
      record.object->Release();
    }
    // The change service is another interface of the enumerator itself, so it is queried from the
    // records and not from the table.
    com::Ref<IVexChangeService> service = COM_QUERY_AS(IVexChangeService, records);
    if (service && table) service->GetChangeFlags(table, IID_VexChangeKindMembers, &heard.membership);
    notifications.push_back(heard);
    return S_OK;
  }
  HRESULT Reserved6() override { return E_NOTIMPL; }
  HRESULT Reserved7() override { return S_OK; }
  HRESULT GetFlags(LONG* a, LONG* b) override { return S_OK; }

  std::vector<Heard> notifications;

 private:
  ~RecordingClient() override = default;
};

class formulacore_Clients : public FormulaFixture {
 protected:
  // Fetches the table anew on each call. The tests relate through one returned pointer and count
  // or unrelate through another, so the list of clients must belong to the table and not to the
  // pointer.
  com::Ref<IVexRelatedObjects> Related() {
    com::Ref<IUnknown> table, list;
    EXPECT_EQ(FmlGetVariableList(Manager(), table.put(), list.put()), S_OK);
    return COM_QUERY_AS(IVexRelatedObjects, table.get());
  }
  // The reference is dropped on return, so the result serves for comparing addresses while
  // something else keeps the object alive.
  IUnknown* Identity(IUnknown* object) {
    com::Ref<IUnknown> identity;
    object->QueryInterface(IID_IUnknown, identity.put_void());
    return identity.get();
  }
};

TEST_F(formulacore_Clients, ARelatedClientHearsTheChangedVariablesAfterTheDependencyRecords) {
  Make(L"Width", L"30");
  Make(L"Height", L"Width*2");
  auto client = com::Ref<RecordingClient>::Adopt(new RecordingClient);
  ASSERT_EQ(Related()->Relate(client.get()), S_OK);
  ASSERT_EQ(Related()->Relate(client.get()), S_OK) << "related twice counts once";
  LONG count = 0;
  Related()->GetCount(&count);
  EXPECT_EQ(count, 1);
  // Making Width and Height is itself a change. This recompute delivers it, and the clear below
  // leaves an empty record, so the size of 1 checked later counts just the change to 40.
  ASSERT_EQ(EngRecompute(), S_OK);  // what was made before the client came
  client->notifications.clear();

  // Height uses Width, so one edit yields two variable records: first Width, whose formula was
  // set, then Height, which was recomputed from it.
  ASSERT_EQ(FmlSetFormula(Find(L"Width"), L"40"), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  ASSERT_EQ(client->notifications.size(), 1u);
  const RecordingClient::Heard& heard = client->notifications[0];
  ASSERT_EQ(heard.flags.size(), 5u) << "table, list, the client's own node, then Width and Height";
  EXPECT_EQ(heard.flags[0], kVexChangeDependsOn);
  EXPECT_EQ(heard.flags[1], kVexChangeDependsOn);
  EXPECT_EQ(heard.flags[2], kVexChangeOwnNode) << "not announced: no whole refresh";
  EXPECT_EQ(heard.objects[2], Identity(client.get()));
  EXPECT_EQ(heard.objects[3], Identity(Find(L"Width")));
  EXPECT_EQ(heard.objects[4], Identity(Find(L"Height")));
  EXPECT_EQ(heard.membership, 0) << "no variable came or went";

  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_EQ(client->notifications.size(), 1u) << "nothing changed since";
}

TEST_F(formulacore_Clients, AnAnnouncedClientAndANewVariableAreFlagged) {
  auto client = com::Ref<RecordingClient>::Adopt(new RecordingClient);
  Related()->Relate(client.get());
  // Announcing the client itself is what adds kVexChangeWhole to its own record. In the test above
  // the same record carries kVexChangeOwnNode alone.
  ASSERT_EQ(EngNotifyModify(client.get(), GUID_NULL), S_OK);
  Make(L"Depth", L"5");
  ASSERT_EQ(EngRecompute(), S_OK);
  ASSERT_EQ(client->notifications.size(), 1u);
  // Index 2 is the client's own node, after the records of the table and the list.
  EXPECT_EQ(client->notifications[0].flags[2], kVexChangeOwnNode | kVexChangeWhole);
  EXPECT_EQ(client->notifications[0].membership, kVexChangeMembership);
}

TEST_F(formulacore_Clients, AnUnrelatedClientHearsNothingAndUndoIsHeard) {
  Make(L"Width", L"30");
  auto client = com::Ref<RecordingClient>::Adopt(new RecordingClient);
  Related()->Relate(client.get());
  // Delivers the making of Width before the clear, so the two notifications counted below are the
  // change to 50 and its undoing.
  EngRecompute();
  client->notifications.clear();
  // The group makes the edit one undo step, which UndoSteps(1) then takes back whole.
  Manager()->BeginUndoGroup(0, L"Change", 0);
  FmlSetFormula(Find(L"Width"), L"50");
  Manager()->EndUndoGroup(0);
  EngRecompute();
  ASSERT_EQ(Manager()->UndoSteps(1), S_OK);
  EngRecompute();
  ASSERT_EQ(client->notifications.size(), 2u);
  EXPECT_EQ(client->notifications[1].objects.back(), Identity(Find(L"Width"))) << "the undone value is a change too";
  EXPECT_EQ(Value(L"Width"), 30);
  // The first call removes the client. The second finds nothing to remove and says so with
  // S_FALSE, which is still a success code.
  EXPECT_EQ(Related()->Unrelate(client.get()), S_OK);
  EXPECT_EQ(Related()->Unrelate(client.get()), S_FALSE);
  FmlSetFormula(Find(L"Width"), L"60");
  EngRecompute();
  EXPECT_EQ(client->notifications.size(), 2u);
}

TEST_F(formulacore_Clients, TheRelationOfAVariableNamesItAndItsTable) {
  IUnknown* width = Make(L"Width", L"30");
  com::Ref<IUnknown> variable, table, list;
  EXPECT_EQ(GetRelationUnknown(width, variable.put(), table.put(), static_cast<LONG>(0x80000000)), S_OK);
  EXPECT_EQ(Identity(variable.get()), Identity(width));
  // The table comes out through the first parameter, so that is what this variable receives. The
  // list goes to a temporary that releases it at the end of the statement.
  FmlGetVariableList(Manager(), list.put(), com::Ref<IUnknown>().put());
  EXPECT_EQ(Identity(table.get()), Identity(list.get()));
  com::Ref<IUnknown> none1, none2;
  // The manager is not a variable: the answer is S_FALSE, with both results left null.
  EXPECT_EQ(GetRelationUnknown(Manager(), none1.put(), none2.put(), 0), S_FALSE);
  EXPECT_EQ(none1.get(), nullptr);
  EXPECT_EQ(none2.get(), nullptr);
}

TEST_F(formulacore_Clients, TheTableKeepsOneInstanceOfAClientClassAndAnUnknownClassIsRefused) {
  com::Ref<IUnknown> first, second;
  EXPECT_EQ(GetListenerInterface(Manager(), nullptr, CLSID_VariableTablePermanentCommand, IID_IUnknown,
                                 first.put_void(), 1),
            S_OK);
  EXPECT_EQ(GetListenerInterface(Manager(), nullptr, CLSID_VariableTablePermanentCommand, IID_IUnknown,
                                 second.put_void(), 1),
            S_OK);
  // The first reference is still held during the second request, so equal addresses mean one
  // shared instance and not memory used again.
  EXPECT_EQ(first.get(), second.get());
  const CLSID unknown = {0x1234, 0x5678, 0x9ABC, {1, 2, 3, 4, 5, 6, 7, 8}};
  com::Ref<IUnknown> none;
  EXPECT_TRUE(FAILED(GetListenerInterface(Manager(), nullptr, unknown, IID_IUnknown, none.put_void(), 1)));
  // The class is unknown here too, yet the answer is E_POINTER: the missing result pointer takes
  // precedence over the class.
  EXPECT_EQ(GetListenerInterface(Manager(), nullptr, unknown, IID_IUnknown, nullptr, 1), E_POINTER);
}

}  // namespace
}  // namespace formulacore::testing
