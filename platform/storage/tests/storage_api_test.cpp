/*
 * Drives the structured storage calls from outside, on storages in memory and on files in the
 * test's folder, and checks both the answer codes and the content left behind. Single calls run as
 * tables of cases, each on a freshly made or freshly opened root, so no case sees what another
 * changed. Longer tests follow changes from a stream through nested transacted storages to the
 * file and back through a new open. Elements open exclusively, so the order in which references
 * are released matters throughout: a stream or storage still held makes the next open of it fail.
 */
#include <unistd.h>

#include <functional>
#include <string>

#include "storagefixture.h"

namespace storage::testing {
namespace {

VEX_DEFINE_GUID(kClassA, 0x0A1CF23D, 0x6DCA, 0x11D2, 0xBD, 0xA6, 0x08, 0x00, 0x36, 0x9B, 0xD0, 0x02);
// The bytes of the first field all differ, so the stream test can tell the byte order from the
// first byte written, 0x78.
VEX_DEFINE_GUID(kClassB, 0x12345678, 0x9ABC, 0xDEF0, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08);

class StorageApi : public StorageFixture {
 protected:
  // A memory storage holding stream "A" (bytes "alpha") and storage "Sub" with stream "B".
  com::Ref<IStorage> Sample(DWORD mode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE) {
    com::Ref<IStorage> root;
    EXPECT_EQ(StgCreateDocfile(nullptr, mode | STGM_CREATE, 0, root.put()), S_OK);
    EXPECT_EQ(Put(root.get(), L"A", "alpha"), S_OK);
    // This reference ends with the function, so Sub is closed again when a test gets the root and
    // can be opened exclusively.
    com::Ref<IStorage> sub;
    EXPECT_EQ(root->CreateStorage(L"Sub", kRW, 0, 0, sub.put()), S_OK);
    EXPECT_EQ(Put(sub.get(), L"B", "beta"), S_OK);
    return root;
  }
};

// One call and the answer it must give. The root is borrowed from the loop that runs the case;
// whatever the call opens goes to a pointer the lambda captured, and the loop releases it.
struct Case {
  const char* what;
  std::function<HRESULT(IStorage* root)> call;
  HRESULT expected;
};

// Each case runs on a fresh sample storage (read-write, direct, in memory).
TEST_F(StorageApi, OperationsAnswerAsDocumented) {
  // 31 characters is the limit because a compound file entry has room for 32 UTF-16 units, the
  // ending zero included.
  const std::wstring longest(31, L'n'), tooLong(32, L'n');
  // Shared by all cases through capture by reference. The loop releases and clears both after each
  // case, so a new case may write to them without any cleanup of its own.
  IStream* none = nullptr;
  IStorage* noStorage = nullptr;
  const std::vector<Case> cases = {
      {"create a stream", [&](IStorage* s) { return s->CreateStream(L"New", kRW, 0, 0, &none); }, S_OK},
      {"create over an existing stream without STGM_CREATE",
       [&](IStorage* s) { return s->CreateStream(L"A", kRW, 0, 0, &none); }, STG_E_FILEALREADYEXISTS},
      {"create over an existing stream with STGM_CREATE",
       [&](IStorage* s) { return s->CreateStream(L"A", kRW | STGM_CREATE, 0, 0, &none); }, S_OK},
      {"a name of 31 characters", [&](IStorage* s) { return s->CreateStream(longest.c_str(), kRW, 0, 0, &none); }, S_OK},
      {"a name of 32 characters",
       [&](IStorage* s) { return s->CreateStream(tooLong.c_str(), kRW, 0, 0, &none); }, STG_E_INVALIDNAME},
      {"an empty name", [&](IStorage* s) { return s->CreateStream(L"", kRW, 0, 0, &none); }, STG_E_INVALIDNAME},
      {"a name with /", [&](IStorage* s) { return s->CreateStream(L"a/b", kRW, 0, 0, &none); }, STG_E_INVALIDNAME},
      {"a name with \\", [&](IStorage* s) { return s->CreateStream(L"a\\b", kRW, 0, 0, &none); }, STG_E_INVALIDNAME},
      {"a name with :", [&](IStorage* s) { return s->CreateStream(L"a:b", kRW, 0, 0, &none); }, STG_E_INVALIDNAME},
      {"a name with !", [&](IStorage* s) { return s->CreateStream(L"a!b", kRW, 0, 0, &none); }, STG_E_INVALIDNAME},
      {"names compare ignoring case",
       [&](IStorage* s) { return s->CreateStream(L"a", kRW, 0, 0, &none); }, STG_E_FILEALREADYEXISTS},
      {"open a stream by another case", [&](IStorage* s) { return s->OpenStream(L"a", nullptr, kRead, 0, &none); }, S_OK},
      {"open a missing stream",
       [&](IStorage* s) { return s->OpenStream(L"Z", nullptr, kRead, 0, &none); }, STG_E_FILENOTFOUND},
      {"open a storage as a stream",
       [&](IStorage* s) { return s->OpenStream(L"Sub", nullptr, kRead, 0, &none); }, STG_E_FILENOTFOUND},
      {"open a stream without exclusive sharing",
       [&](IStorage* s) { return s->OpenStream(L"A", nullptr, STGM_READ | STGM_SHARE_DENY_NONE, 0, &none); },
       STG_E_INVALIDFLAG},
      {"open a stream transacted",
       [&](IStorage* s) { return s->OpenStream(L"A", nullptr, kRead | STGM_TRANSACTED, 0, &none); },
       STG_E_INVALIDFUNCTION},
      {"open a stream already open",
       [&](IStorage* s) {
         // The first reference lives until the lambda has made its return value, so the second
         // open meets a stream that is still open. Without the named reference the case would test
         // nothing.
         com::Ref<IStream> first;
         s->OpenStream(L"A", nullptr, kRead, 0, first.put());
         return s->OpenStream(L"A", nullptr, kRead, 0, &none);
       },
       STG_E_ACCESSDENIED},
      {"open a storage already open",
       [&](IStorage* s) {
         // The same rule for storages: even two readers of one child are refused, because each
         // opens it exclusively.
         com::Ref<IStorage> first;
         s->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, first.put());
         return s->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, &noStorage);
       },
       STG_E_ACCESSDENIED},
      {"open a storage with both access bits",
       [&](IStorage* s) { return s->OpenStorage(L"Sub", nullptr, 3 | STGM_SHARE_EXCLUSIVE, nullptr, 0, &noStorage); },
       STG_E_INVALIDFLAG},
      {"create a storage over a stream with STGM_CREATE",
       [&](IStorage* s) { return s->CreateStorage(L"A", kRW | STGM_CREATE, 0, 0, &noStorage); }, S_OK},
      {"create a storage over an existing one without STGM_CREATE",
       [&](IStorage* s) { return s->CreateStorage(L"Sub", kRW, 0, 0, &noStorage); }, STG_E_FILEALREADYEXISTS},
      {"replace an open element",
       [&](IStorage* s) {
         // STGM_CREATE alone would replace A, as an earlier case shows; here the open stream is
         // what stands in the way.
         com::Ref<IStream> open;
         s->OpenStream(L"A", nullptr, kRead, 0, open.put());
         return s->CreateStream(L"A", kRW | STGM_CREATE, 0, 0, &none);
       },
       STG_E_ACCESSDENIED},
      {"rename", [&](IStorage* s) { return s->RenameElement(L"A", L"C"); }, S_OK},
      {"rename to another case of the same name", [&](IStorage* s) { return s->RenameElement(L"A", L"a"); }, S_OK},
      {"rename onto an existing name", [&](IStorage* s) { return s->RenameElement(L"A", L"SUB"); }, STG_E_FILEALREADYEXISTS},
      {"rename a missing element", [&](IStorage* s) { return s->RenameElement(L"Z", L"Y"); }, STG_E_FILENOTFOUND},
      {"rename to a bad name", [&](IStorage* s) { return s->RenameElement(L"A", L"x!"); }, STG_E_INVALIDNAME},
      {"rename an open element",
       [&](IStorage* s) {
         // Renaming counts as a change to the element itself, so an open stream on it is enough to
         // refuse it.
         com::Ref<IStream> open;
         s->OpenStream(L"A", nullptr, kRead, 0, open.put());
         return s->RenameElement(L"A", L"C");
       },
       STG_E_ACCESSDENIED},
      {"destroy", [&](IStorage* s) { return s->DestroyElement(L"Sub"); }, S_OK},
      {"destroy a missing element", [&](IStorage* s) { return s->DestroyElement(L"Z"); }, STG_E_FILENOTFOUND},
      {"move an element into itself",
       [&](IStorage* s) {
         // The target is the very element being moved, which would make Sub its own child and cut
         // it off from the root.
         com::Ref<IStorage> sub;
         s->OpenStorage(L"Sub", nullptr, kRW, nullptr, 0, sub.put());
         return s->MoveElementTo(L"Sub", sub.get(), L"Again", STGMOVE_MOVE);
       },
       STG_E_ACCESSDENIED},
      {"move onto an existing name", [&](IStorage* s) { return s->MoveElementTo(L"A", s, L"Sub", STGMOVE_COPY); },
       STG_E_FILEALREADYEXISTS},
      {"move with an unknown flag", [&](IStorage* s) { return s->MoveElementTo(L"A", s, L"C", 7); }, STG_E_INVALIDFLAG},
      {"copy a storage into its own child",
       [&](IStorage* s) {
         // The root contains the target, so a copy of everything in it would have to include the
         // copy being made.
         com::Ref<IStorage> sub;
         s->OpenStorage(L"Sub", nullptr, kRW, nullptr, 0, sub.put());
         return s->CopyTo(0, nullptr, nullptr, sub.get());
       },
       STG_E_ACCESSDENIED},
      {"open a child with a priority storage or an exclusion list",
       [&](IStorage* s) { return s->OpenStorage(L"Sub", s, kRead, nullptr, 0, &noStorage); }, STG_E_INVALIDPARAMETER},
      {"lock a region",
       [&](IStorage* s) {
         // The stream opens normally, so the refusal comes from LockRegion: streams here offer no
         // region locks.
         com::Ref<IStream> open;
         s->OpenStream(L"A", nullptr, kRead, 0, open.put());
         return open->LockRegion({}, {}, LOCK_WRITE);
       },
       STG_E_INVALIDFUNCTION},
  };
  // The root is made inside the loop and lives until the round ends, so what a case handed out is
  // released while its root still exists. Clearing the pointers keeps a case that hands out
  // nothing from releasing the previous one's object a second time.
  for (const Case& c : cases) {
    com::Ref<IStorage> root = Sample();
    EXPECT_EQ(c.call(root.get()), c.expected) << c.what;
    if (none) none->Release();
    if (noStorage) noStorage->Release();
    none = nullptr;
    noStorage = nullptr;
  }
}

// Each case runs on the sample opened read-only: every change is refused and nothing changes.
// storage::SameElementName answers as a storage takes names: a second element of a name it
// calls the same is refused as existing, one of a name it calls different is made.
TEST_F(StorageApi, SameElementNameAnswersAsTheStorageTakesNames) {
  // Two names and whether a storage must take them for one element.
  struct NamePair {
    const wchar_t* first;
    const wchar_t* second;
    bool same;
  };
  for (const NamePair& pair : {NamePair{L"Ab", L"aB", true},
                               NamePair{L"\u00C4nderung", L"\u00E4nderung", true},  // Änderung, änderung
                               NamePair{L"\u03A3igma", L"\u03C2igma", true},        // Σigma, ςigma
                               NamePair{L"\u01C4", L"\u01C6", true},                // Ǆ, ǆ
                               NamePair{L"\u0131", L"I", true},                      // dotless ı
                               NamePair{L"i", L"\u0130", false},                     // dotted İ
                               NamePair{L"Stra\u00DFe", L"STRASSE", false},          // Straße
                               NamePair{L"A", L"B", false}}) {
    SCOPED_TRACE(::testing::PrintToString(std::wstring(pair.first) + L" / " + pair.second));
    com::Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(nullptr, kRW | STGM_CREATE, 0, root.put()), S_OK);
    ASSERT_EQ(Put(root.get(), pair.first, "first"), S_OK);
    com::Ref<IStream> second;
    // The storage itself is asked as well as the function, so the two cannot drift apart
    // unnoticed: a caller that trusts the function to predict a clash would otherwise get a
    // refusal it did not expect.
    EXPECT_EQ(root->CreateStream(pair.second, kRW, 0, 0, second.put()), pair.same ? STG_E_FILEALREADYEXISTS : S_OK);
    EXPECT_EQ(::storage::SameElementName(pair.first, pair.second), pair.same);
    // Asked in both orders, since the answer must not depend on which name came first.
    EXPECT_EQ(::storage::SameElementName(pair.second, pair.first), pair.same);
  }
}

// The sample is first committed to a file, then each case opens that file for reading, tries one
// change and checks that the content reads as before. The file's bytes are compared once at the
// end, after every case has had its chance to alter them.
TEST_F(StorageApi, AReadOnlyStorageRefusesEveryChangeAndKeepsItsContent) {
  const std::wstring file = File("read.stg");
  {
    // Both roots close at the end of this block. The disk root is exclusive, so if it were still
    // held, the opens for reading below would fail with a sharing violation.
    com::Ref<IStorage> root = Sample(STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED);
    com::Ref<IStorage> disk;
    ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE | STGM_TRANSACTED, 0,
                               disk.put()), S_OK);
    // The copy lands in the transacted disk root only; the Commit after it is what puts it in the
    // file.
    ASSERT_EQ(root->CopyTo(0, nullptr, nullptr, disk.get()), S_OK);
    ASSERT_EQ(disk->Commit(STGC_DEFAULT), S_OK);
  }
  const std::string before = ReadBytes(file);
  IStream* none = nullptr;
  IStorage* noStorage = nullptr;
  // Commit is the one call here that succeeds: with no changes possible there is nothing to write,
  // and a caller may commit without asking first how the root was opened.
  const std::vector<Case> cases = {
      {"create a stream", [&](IStorage* s) { return s->CreateStream(L"New", kRW, 0, 0, &none); }, STG_E_ACCESSDENIED},
      {"create a storage", [&](IStorage* s) { return s->CreateStorage(L"New", kRW, 0, 0, &noStorage); },
       STG_E_ACCESSDENIED},
      {"open a stream for writing", [&](IStorage* s) { return s->OpenStream(L"A", nullptr, kRW, 0, &none); },
       STG_E_ACCESSDENIED},
      {"open a child storage for writing",
       [&](IStorage* s) { return s->OpenStorage(L"Sub", nullptr, kRW, nullptr, 0, &noStorage); }, STG_E_ACCESSDENIED},
      {"write through a stream opened for reading",
       [&](IStorage* s) {
         // Opening for reading is allowed, so it is the write through the stream that is refused,
         // not the open.
         com::Ref<IStream> stream;
         s->OpenStream(L"A", nullptr, kRead, 0, stream.put());
         return stream->Write("x", 1, nullptr);
       },
       STG_E_ACCESSDENIED},
      {"size a stream opened for reading",
       [&](IStorage* s) {
         com::Ref<IStream> stream;
         s->OpenStream(L"A", nullptr, kRead, 0, stream.put());
         // Size 0 would empty "alpha", so a change that slipped through would show in the content
         // check after the call.
         ULARGE_INTEGER size{};
         return stream->SetSize(size);
       },
       STG_E_ACCESSDENIED},
      {"destroy", [&](IStorage* s) { return s->DestroyElement(L"A"); }, STG_E_ACCESSDENIED},
      {"rename", [&](IStorage* s) { return s->RenameElement(L"A", L"C"); }, STG_E_ACCESSDENIED},
      {"move out", [&](IStorage* s) { return s->MoveElementTo(L"A", s, L"C", STGMOVE_MOVE); }, STG_E_ACCESSDENIED},
      {"set the class", [&](IStorage* s) { return s->SetClass(kClassA); }, STG_E_ACCESSDENIED},
      {"set state bits", [&](IStorage* s) { return s->SetStateBits(1, 1); }, STG_E_ACCESSDENIED},
      {"commit", [&](IStorage* s) { return s->Commit(STGC_DEFAULT); }, S_OK},
  };
  for (const Case& c : cases) {
    com::Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.put()), S_OK);
    EXPECT_EQ(c.call(root.get()), c.expected) << c.what;
    // The case's own streams are gone by now, so A can be opened again to read it back.
    EXPECT_EQ(Get(root.get(), L"A"), "alpha") << c.what;
    EXPECT_EQ(Names(root.get()), (std::vector<std::wstring>{L"A", L"Sub/"})) << c.what;
    if (none) none->Release();
    if (noStorage) noStorage->Release();
    none = nullptr;
    noStorage = nullptr;
  }
  EXPECT_EQ(ReadBytes(file), before);
}

// Roots on files: creation and opening, sharing within the process, bad files.
TEST_F(StorageApi, RootsOnFilesAnswerAsDocumented) {
  const std::wstring file = File("doc.stg");
  // Sharing that denies nothing is accepted for a writer only together with STGM_TRANSACTED; the
  // same sharing in direct mode is refused below.
  const DWORD txn = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE;
  IStorage* out = nullptr;
  // Tries an open and lets go at once, so the answer depends only on the mode and on the roots the
  // test holds at that moment. It also puts out back to null, which the last check of the test
  // relies on.
  auto open = [&](DWORD mode) {
    HRESULT hr = StgOpenStorage(file.c_str(), nullptr, mode, nullptr, 0, &out);
    if (out) out->Release();
    out = nullptr;
    return hr;
  };
  EXPECT_EQ(open(STGM_READ | STGM_SHARE_DENY_WRITE), STG_E_FILENOTFOUND);
  EXPECT_EQ(StgIsStorageFile(file.c_str()), STG_E_FILENOTFOUND);
  // A missing folder is told apart from a missing file in a folder that exists.
  EXPECT_EQ(StgOpenStorage(File("nofolder/x.stg").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &out),
            STG_E_PATHNOTFOUND);
  EXPECT_EQ(StgCreateDocfile(file.c_str(), STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, &out), STG_E_INVALIDFLAG)
      << "a new file needs write access";
  EXPECT_EQ(StgCreateDocfile(file.c_str(), STGM_READWRITE | STGM_SHARE_DENY_NONE | STGM_CREATE, 0, &out),
            STG_E_INVALIDFLAG)
      << "direct mode writes need exclusive sharing";

  com::Ref<IStorage> first;
  // From here on the order of resets is the test: each root is held only while the opens it should
  // allow or block are tried.
  ASSERT_EQ(StgCreateDocfile(file.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, first.put()), S_OK);
  EXPECT_EQ(StgIsStorageFile(file.c_str()), S_OK) << "direct mode writes the file at once";
  EXPECT_EQ(open(STGM_READ | STGM_SHARE_DENY_WRITE), STG_E_SHAREVIOLATION) << "the first open is exclusive";
  first.reset();
  // STGM_FAILIFTHERE is the absence of STGM_CREATE, so leaving that flag out is what protects the
  // existing file.
  EXPECT_EQ(StgCreateDocfile(file.c_str(), STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &out), STG_E_FILEALREADYEXISTS)
      << "STGM_FAILIFTHERE";

  com::Ref<IStorage> reader;
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, reader.put()), S_OK);
  EXPECT_EQ(open(STGM_READ | STGM_SHARE_DENY_WRITE), S_OK) << "readers that deny writing share";
  // The writer denies nothing itself; it is refused for what the reader denied. The check further
  // down has the roles turned round, so a conflict is found whichever of the two came first.
  EXPECT_EQ(open(txn), STG_E_SHAREVIOLATION) << "a writer while a reader denies writing";
  reader.reset();
  com::Ref<IStorage> writer;
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, txn, nullptr, 0, writer.put()), S_OK);
  EXPECT_EQ(open(txn), S_OK) << "transacted writers that deny nothing share";
  EXPECT_EQ(open(STGM_READ | STGM_SHARE_DENY_WRITE), STG_E_SHAREVIOLATION) << "denying writing to a writer";
  // The writer is still open, so sharing would refuse this exclusive open too. The answer shows
  // that bad flags are reported before sharing is looked at.
  EXPECT_EQ(open(STGM_READ | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED | STGM_CREATE), STG_E_INVALIDFLAG);
  writer.reset();

  WriteBytes(dir_ / "plain.txt", "just some text, no compound file at all");
  const std::wstring plain = File("plain.txt");
  // S_FALSE is a success code, so a caller must compare with S_OK; SUCCEEDED would take this text
  // file for a storage.
  EXPECT_EQ(StgIsStorageFile(plain.c_str()), S_FALSE);
  // Odd as the name reads, this is the answer for a file that exists but is no compound file.
  EXPECT_EQ(StgOpenStorage(plain.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &out),
            STG_E_FILEALREADYEXISTS);
  EXPECT_EQ(StgIsStorageFile(dir_.wstring().c_str()), S_FALSE) << "a folder";
  // Reading /dev/zero would never reach an end, so the refusal has to come before any attempt to
  // load the content.
  EXPECT_EQ(StgOpenStorage(L"/dev/zero", nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &out),
            STG_E_ACCESSDENIED)
      << "a device is never read";
  // Every failed call above was given this pointer, and none may leave anything in it.
  EXPECT_EQ(out, nullptr);
}

TEST_F(StorageApi, ATransactedStorageKeepsChangesToItselfUntilCommitAndRevertDropsThem) {
  com::Ref<IStorage> root = Sample();
  com::Ref<IStorage> sub;
  // Only the child is transacted; the root is direct. The child's commits therefore go straight
  // into the root.
  ASSERT_EQ(root->OpenStorage(L"Sub", nullptr, kRW | STGM_TRANSACTED, nullptr, 0, sub.put()), S_OK);
  ASSERT_EQ(Put(sub.get(), L"B", "changed"), S_OK);
  ASSERT_EQ(Put(sub.get(), L"C", "new"), S_OK);
  ASSERT_EQ(sub->SetClass(kClassB), S_OK);
  EXPECT_EQ(Get(sub.get(), L"B"), "changed");
  // Takes back all three changes at once: the rewritten stream, the new one and the class. The
  // storage itself stays usable after its own Revert, unlike the children of a reverted parent.
  EXPECT_EQ(sub->Revert(), S_OK);
  EXPECT_EQ(Names(sub.get()), (std::vector<std::wstring>{L"B"}));
  EXPECT_EQ(Get(sub.get(), L"B"), "beta");
  CLSID clsid{};
  // A storage whose class was never set still answers S_OK, with the null class.
  EXPECT_EQ(ReadClassStg(sub.get(), &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_NULL);

  ASSERT_EQ(Put(sub.get(), L"B", "committed"), S_OK);
  ASSERT_EQ(sub->Commit(STGC_DEFAULT), S_OK);
  ASSERT_EQ(Put(sub.get(), L"B", "after the commit"), S_OK);
  sub.reset();  // released without Commit
  // Opened anew from the root, so it shows what reached the parent: the committed write, but not
  // the one made after the commit.
  ASSERT_EQ(root->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, sub.put()), S_OK);
  EXPECT_EQ(Get(sub.get(), L"B"), "committed");
}

TEST_F(StorageApi, ACommitTakesAChildsCommittedChangesAndNotItsUncommittedOnes) {
  const std::wstring file = File("nested.stg");
  const DWORD txn = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
  {
    com::Ref<IStorage> root;
    ASSERT_EQ(StgCreateDocfile(file.c_str(), txn | STGM_CREATE, 0, root.put()), S_OK);
    com::Ref<IStorage> child, grandchild;
    ASSERT_EQ(root->CreateStorage(L"Child", txn, 0, 0, child.put()), S_OK);
    ASSERT_EQ(child->CreateStorage(L"Grand", txn, 0, 0, grandchild.put()), S_OK);
    ASSERT_EQ(Put(grandchild.get(), L"Kept", "1"), S_OK);
    // Each commit publishes to the parent only, so they run from the inside out: grandchild,
    // child, then root. Had the root gone first, the file would hold neither storage's changes.
    ASSERT_EQ(grandchild->Commit(STGC_DEFAULT), S_OK);
    // Written before the two outer commits on purpose, so the test shows that a parent's commit
    // does not pull in what an open child has not committed.
    ASSERT_EQ(Put(grandchild.get(), L"Lost", "2"), S_OK);  // never committed
    ASSERT_EQ(child->Commit(STGC_DEFAULT), S_OK);
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);  // while both children are still open
    // Nothing is left to undo after the commit, yet the revert still cuts off both children. A
    // child held across its root's Revert has to be opened again.
    EXPECT_EQ(root->Revert(), S_OK);
    EXPECT_EQ(grandchild->Commit(STGC_DEFAULT), STG_E_REVERTED) << "the root's revert reaches every open child";
    EXPECT_EQ(child->Stat(nullptr, 0), STG_E_REVERTED);
  }
  com::Ref<IStorage> root, child, grandchild;
  // A new root on the file sees only what was saved. The first root is exclusive and had to leave
  // its scope before this open could succeed.
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.put()), S_OK);
  ASSERT_EQ(root->OpenStorage(L"Child", nullptr, kRead, nullptr, 0, child.put()), S_OK);
  ASSERT_EQ(child->OpenStorage(L"Grand", nullptr, kRead, nullptr, 0, grandchild.put()), S_OK);
  EXPECT_EQ(Names(grandchild.get()), (std::vector<std::wstring>{L"Kept"}));
}

TEST_F(StorageApi, ATransactedRootWritesNothingUntilCommitAndNothingWhenReleasedWithoutIt) {
  const std::wstring file = File("txn.stg");
  const DWORD txn = STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_NONE;
  com::Ref<IStorage> root;
  ASSERT_EQ(StgCreateDocfile(file.c_str(), txn | STGM_CREATE, 0, root.put()), S_OK);
  ASSERT_EQ(Put(root.get(), L"A", "first"), S_OK);
  EXPECT_FALSE(std::filesystem::exists(file)) << "nothing reaches the disk before Commit";
  ASSERT_EQ(root->Commit(STGC_OVERWRITE), S_OK);
  // Taken right after the commit, as the state the file must still have when the root is released
  // with an uncommitted change.
  const std::string committed = ReadBytes(file);
  ASSERT_EQ(Put(root.get(), L"A", "second"), S_OK);
  com::Ref<IStorage> other;
  // Possible while the first root is open because both deny nothing. This root loads the file, so
  // it gets "first" although the other already holds "second".
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, txn, nullptr, 0, other.put()), S_OK);
  EXPECT_EQ(Get(other.get(), L"A"), "first") << "another open sees only what was committed";
  // Released without Commit: "second" is dropped and the file is not touched.
  root.reset();
  EXPECT_EQ(ReadBytes(file), committed);
}

TEST_F(StorageApi, CopyToCopiesEverythingOrAllButTheExcludedAndMergesSameNamedStorages) {
  com::Ref<IStorage> source = Sample();
  ASSERT_EQ(source->SetClass(kClassA), S_OK);
  ASSERT_EQ(Put(source.get(), L"Other", "o"), S_OK);
  // What one copy leaves out, by kind of element or by name, and the names the target must hold
  // afterwards in storage order.
  struct CopyCase {
    const char* what;
    std::vector<IID> iids;
    std::vector<std::wstring> names;
    std::vector<std::wstring> expected;
  };
  // The target already has A, Keep and Sub before the copy, so their names appear whether they
  // were copied or not. Only Other shows by its name that it came over; for A the bytes tell, and
  // for Sub its own content.
  const std::vector<CopyCase> cases = {
      {"everything", {}, {}, {L"A", L"Sub/", L"Keep", L"Other"}},
      {"without streams", {IID_IStream}, {}, {L"A", L"Sub/", L"Keep"}},
      {"without storages", {IID_IStorage}, {}, {L"A", L"Sub/", L"Keep", L"Other"}},
      {"without names, in any case", {}, {L"other", L"SUB"}, {L"A", L"Sub/", L"Keep"}},
  };
  for (const CopyCase& c : cases) {
    com::Ref<IStorage> target;
    ASSERT_EQ(StgCreateDocfile(nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, target.put()), S_OK);
    ASSERT_EQ(Put(target.get(), L"A", "replaced"), S_OK);
    ASSERT_EQ(Put(target.get(), L"Keep", "kept"), S_OK);
    com::Ref<IStorage> targetSub;
    ASSERT_EQ(target->CreateStorage(L"Sub", kRW, 0, 0, targetSub.put()), S_OK);
    ASSERT_EQ(Put(targetSub.get(), L"Mine", "m"), S_OK);
    // Sub is opened again exclusively after the copy, so this reference must go first.
    targetSub.reset();
    std::vector<LPOLESTR> names;
    // These pointers lead into the strings of the case, which outlive the call. The cast is needed
    // because the parameter type is not const.
    for (const std::wstring& n : c.names) names.push_back(const_cast<LPOLESTR>(n.c_str()));
    // The list of names ends with a null pointer instead of a count, so with no names it holds the
    // terminator alone and excludes nothing.
    names.push_back(nullptr);
    ASSERT_EQ(source->CopyTo(static_cast<DWORD>(c.iids.size()), c.iids.data(), names.data(), target.get()), S_OK)
        << c.what;
    EXPECT_EQ(Names(target.get()), c.expected) << c.what;
    const bool streamsCopied = std::find(c.iids.begin(), c.iids.end(), IID_IStream) == c.iids.end();
    EXPECT_EQ(Get(target.get(), L"A"), streamsCopied ? "alpha" : "replaced") << c.what;
    CLSID clsid{};
    // The class goes along even when streams, storages or names are left out.
    ReadClassStg(target.get(), &clsid);
    EXPECT_EQ(clsid, kClassA) << c.what;
    ASSERT_EQ(target->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, targetSub.put()), S_OK);
    // An empty name list stands for Sub not being excluded, which holds because the one case with
    // names lists SUB. A new case that excludes only other names needs a finer test here.
    const bool subCopied = c.names.empty() && std::find(c.iids.begin(), c.iids.end(), IID_IStorage) == c.iids.end();
    // Without streams, Sub still gains the stream B: the exclusion by kind applies to the elements
    // directly in the source, not to those inside its storages. Mine stays in every case, since a
    // storage of the same name is merged into and not replaced.
    const std::vector<std::wstring> expectedSub =
        subCopied ? std::vector<std::wstring>{L"B", L"Mine"} : std::vector<std::wstring>{L"Mine"};
    EXPECT_EQ(Names(targetSub.get()), expectedSub)
        << c.what << ": storages merge";
  }
}

TEST_F(StorageApi, MoveRenameDestroyAndEnumerationKeepTheCompoundFileOrder) {
  com::Ref<IStorage> root = Sample();
  // Put in before Ab, so the order checked next cannot be the order of creation.
  ASSERT_EQ(Put(root.get(), L"bb", "2"), S_OK);
  ASSERT_EQ(Put(root.get(), L"Ab", "1"), S_OK);
  EXPECT_EQ(Names(root.get()), (std::vector<std::wstring>{L"A", L"Ab", L"bb", L"Sub/"})) << "by length, then ignoring case";
  com::Ref<IStorage> sub;
  ASSERT_EQ(root->OpenStorage(L"Sub", nullptr, kRW, nullptr, 0, sub.put()), S_OK);
  ASSERT_EQ(root->MoveElementTo(L"A", sub.get(), L"Moved", STGMOVE_MOVE), S_OK);
  ASSERT_EQ(root->MoveElementTo(L"bb", sub.get(), L"Copied", STGMOVE_COPY), S_OK);
  EXPECT_EQ(Names(root.get()), (std::vector<std::wstring>{L"Ab", L"bb", L"Sub/"}));
  // B, Moved and Copied have 1, 5 and 6 characters: length decides before any letter does.
  EXPECT_EQ(Names(sub.get()), (std::vector<std::wstring>{L"B", L"Moved", L"Copied"}));
  EXPECT_EQ(Get(sub.get(), L"Moved"), "alpha");
  // The element is called Ab; it is found by AB here and by a lowercase spelling of its new name
  // in the next check.
  ASSERT_EQ(root->RenameElement(L"AB", L"Renamed"), S_OK);
  EXPECT_EQ(Get(root.get(), L"renamed"), "1");
  com::Ref<IStream> open;
  ASSERT_EQ(sub->OpenStream(L"B", nullptr, kRead, 0, open.put()), S_OK);
  // Only the stream inside keeps a reference now. That does not block destroying Sub from the
  // root, but it leaves the stream cut off, as the read below shows.
  sub.reset();
  ASSERT_EQ(root->DestroyElement(L"Sub"), S_OK);
  char byte = 0;
  EXPECT_EQ(open->Read(&byte, 1, nullptr), STG_E_REVERTED) << "a destroyed element's open stream";
  EXPECT_EQ(Names(root.get()), (std::vector<std::wstring>{L"bb", L"Renamed"}));

  com::Ref<IEnumSTATSTG> items, clone;
  ASSERT_EQ(root->EnumElements(0, nullptr, 0, items.put()), S_OK);
  STATSTG stats[3] = {};
  ULONG fetched = 0;
  // The root now lists bb and Renamed. Skipping bb leaves one, so asking for three gives one item
  // and S_FALSE, with the count telling how many entries of the array are valid.
  EXPECT_EQ(items->Skip(1), S_OK);
  // Cloned after the skip and before the fetch, so it must still deliver Renamed after the
  // original has run to its end.
  ASSERT_EQ(items->Clone(clone.put()), S_OK);
  EXPECT_EQ(items->Next(3, stats, &fetched), S_FALSE);
  ASSERT_EQ(fetched, 1u);
  EXPECT_STREQ(stats[0].pwcsName, L"Renamed");
  EXPECT_EQ(stats[0].cbSize.QuadPart, 1u);
  // Each name is allocated for the caller, who frees it; the array is used again below, so the
  // pointer would be lost otherwise.
  CoTaskMemFree(stats[0].pwcsName);
  EXPECT_EQ(clone->Next(1, stats, nullptr), S_OK) << "a clone starts where the original stood";
  EXPECT_STREQ(stats[0].pwcsName, L"Renamed");
  CoTaskMemFree(stats[0].pwcsName);
  // The missing count is refused as such, although the enumeration has nothing left to give.
  EXPECT_EQ(items->Next(2, stats, nullptr), STG_E_INVALIDPARAMETER) << "more than one needs a count";
}

TEST_F(StorageApi, ClassIdsAndStateBitsHoldInStoragesAndStreams) {
  com::Ref<IStorage> root = Sample();
  ASSERT_EQ(WriteClassStg(root.get(), kClassA), S_OK);
  // The first number is the bits, the second the mask. 0xF0F0 under 0xFF00 sets only 0xF000;
  // 0x000F under its own mask then adds the low four and leaves the rest, which makes 0xF00F.
  ASSERT_EQ(root->SetStateBits(0xF0F0, 0xFF00), S_OK);
  ASSERT_EQ(root->SetStateBits(0x000F, 0x000F), S_OK);
  STATSTG stat{};
  // With STATFLAG_NONAME no name is allocated, so there is nothing to free afterwards.
  ASSERT_EQ(root->Stat(&stat, STATFLAG_NONAME), S_OK);
  EXPECT_EQ(stat.clsid, kClassA);
  EXPECT_EQ(stat.grfStateBits, 0xF00Fu) << "only the masked bits change";
  EXPECT_EQ(stat.type, static_cast<DWORD>(STGTY_STORAGE));
  EXPECT_EQ(stat.pwcsName, nullptr);

  com::Ref<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
  ASSERT_EQ(WriteClassStm(stream.get(), kClassB), S_OK);
  LARGE_INTEGER start{};
  // Writing left the pointer behind the 16 bytes, so it goes back to the start before the read.
  ASSERT_EQ(stream->Seek(start, STREAM_SEEK_SET, nullptr), S_OK);
  CLSID read{};
  ASSERT_EQ(ReadClassStm(stream.get(), &read), S_OK);
  EXPECT_EQ(read, kClassB);
  // The first read used up all 16 bytes. Too few bytes left for a class is an error, not a null
  // class.
  EXPECT_EQ(ReadClassStm(stream.get(), &read), STG_E_READFAULT) << "at the end";
  HGLOBAL block = nullptr;
  ASSERT_EQ(GetHGlobalFromStream(stream.get(), &block), S_OK);
  ASSERT_EQ(GlobalSize(block), 16u);
  EXPECT_EQ(static_cast<const BYTE*>(GlobalLock(block))[0], 0x78) << "little-endian, as in files";
  GlobalUnlock(block);
  com::Ref<IStream> other;
  // A stream of a storage has no global memory block behind it to hand out.
  ASSERT_EQ(root->OpenStream(L"A", nullptr, kRead, 0, other.put()), S_OK);
  EXPECT_EQ(GetHGlobalFromStream(other.get(), &block), E_INVALIDARG);
}

TEST_F(StorageApi, StreamsSeekReadWriteSizeCopyAndCloneWithinTheirLimits) {
  com::Ref<IStorage> root = Sample();
  com::Ref<IStream> stream, clone;
  ASSERT_EQ(root->OpenStream(L"A", nullptr, kRW, 0, stream.put()), S_OK);
  LARGE_INTEGER move{};
  ULARGE_INTEGER at{};
  // A refused Seek must leave the pointer usable; the next one starts again from a fixed position.
  move.QuadPart = -1;
  EXPECT_EQ(stream->Seek(move, STREAM_SEEK_SET, &at), STG_E_INVALIDFUNCTION) << "before the start";
  // The last position allowed, far past the 5 bytes there are: seeking beyond the end is fine. Two
  // bytes from here would end at 0x100000001, which no longer fits 32 bits.
  move.QuadPart = 0xFFFFFFFFll;
  ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, &at), S_OK);
  EXPECT_EQ(stream->Write("xy", 2, nullptr), STG_E_MEDIUMFULL) << "past 4 GB, never wrapped";
  ULARGE_INTEGER size{};
  size.QuadPart = 0x100000000ull;
  EXPECT_EQ(stream->SetSize(size), STG_E_MEDIUMFULL);
  // One step on would be 0x100000000. That it is refused shows the pointer still stands at
  // 0xFFFFFFFF after the failed write.
  move.QuadPart = 1;
  EXPECT_EQ(stream->Seek(move, STREAM_SEEK_CUR, &at), STG_E_INVALIDFUNCTION);
  move.QuadPart = -2;
  ASSERT_EQ(stream->Seek(move, STREAM_SEEK_END, &at), S_OK);
  // 5 - 2 = 3, so the refused write and the refused size left the length at 5.
  EXPECT_EQ(at.QuadPart, 3u);
  // The clone starts at 3 like the original. The write then moves only the original's pointer, to
  // 6, and turns the bytes into "alpHA!".
  ASSERT_EQ(stream->Clone(clone.put()), S_OK);
  ASSERT_EQ(stream->Write("HA!", 3, nullptr), S_OK);
  // B lies in Sub, not in the root, so the helper gives the error code as text where content was
  // expected.
  EXPECT_EQ(Get(root.get(), L"B"), "error " + std::to_string(STG_E_FILENOTFOUND));
  char text[8] = {};
  ULONG read = 0;
  // Asks for 8 bytes and gets the 3 that remain, still with S_OK: the count, not the answer, tells
  // a short read.
  ASSERT_EQ(clone->Read(text, sizeof text, &read), S_OK);
  EXPECT_EQ(std::string(text, read), "HA!") << "a clone reads the same bytes from its own pointer";
  size.QuadPart = 2;
  ASSERT_EQ(stream->SetSize(size), S_OK);
  com::Ref<IStream> target;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, target.put()), S_OK);
  move.QuadPart = 0;
  // The pointer stood at 6, past the new end at 2. CopyTo reads from the pointer on, so without
  // this step it would copy nothing.
  stream->Seek(move, STREAM_SEEK_SET, nullptr);
  ULARGE_INTEGER all{}, copiedIn{}, copiedOut{};
  all.QuadPart = 100;
  ASSERT_EQ(stream->CopyTo(target.get(), all, &copiedIn, &copiedOut), S_OK);
  // 100 bytes were asked for; the counts give the 2 that were there.
  EXPECT_EQ(copiedIn.QuadPart, 2u);
  EXPECT_EQ(copiedOut.QuadPart, 2u);
  STATSTG stat{};
  ASSERT_EQ(stream->Stat(&stat, STATFLAG_DEFAULT), S_OK);
  EXPECT_STREQ(stat.pwcsName, L"A");
  EXPECT_EQ(stat.cbSize.QuadPart, 2u);
  EXPECT_EQ(stat.grfMode, kRW);
  CoTaskMemFree(stat.pwcsName);
  EXPECT_EQ(stream->Commit(STGC_DEFAULT), S_OK);
  // The stream is not transacted, so Revert takes nothing back: the content read at the end is
  // still the cut "al".
  EXPECT_EQ(stream->Revert(), S_OK);
  stream.reset();
  clone.reset();
  EXPECT_EQ(Get(root.get(), L"A"), "al");
}

// Sizes below and past a megabyte (where a stream's bytes get a mapping of their own),
// each written, cut short and grown again in place; then through a file written and opened.
TEST_F(StorageApi, AStreamGrownPastWhatWasWrittenReadsZerosThereAndLargeStreamsKeepTheirBytes) {
  for (const size_t size : {size_t{4096}, size_t{3} << 20}) {
    SCOPED_TRACE(size);
    com::Ref<IStorage> root = Sample();
    std::string written(size, '\xAB');
    // The marks come every 4093 bytes, out of step with blocks of a power of two, so a run of
    // bytes put in the wrong place shows against the even filling.
    for (size_t i = 0; i < size; i += 4093) written[i] = static_cast<char>(i / 4093);
    ASSERT_EQ(Put(root.get(), L"A", written), S_OK);
    EXPECT_EQ(Get(root.get(), L"A"), written);
    com::Ref<IStream> stream;
    ASSERT_EQ(root->OpenStream(L"A", nullptr, kRW, 0, stream.put()), S_OK);
    // Cutting to 16 and growing back must not bring the old 0xAB bytes up again, even where the
    // memory behind the stream was kept.
    ULARGE_INTEGER cut{};
    cut.QuadPart = 16;
    ASSERT_EQ(stream->SetSize(cut), S_OK);
    ULARGE_INTEGER grown{};
    grown.QuadPart = size;
    ASSERT_EQ(stream->SetSize(grown), S_OK);
    LARGE_INTEGER end{};
    // 8 bytes past the size just set, so the write also has to fill a gap that no SetSize covered.
    end.QuadPart = static_cast<LONGLONG>(size + 8);
    ASSERT_EQ(stream->Seek(end, STREAM_SEEK_SET, nullptr), S_OK);
    ASSERT_EQ(stream->Write("tail", 4, nullptr), S_OK);
    stream.reset();
    // For 4096 that is 16 bytes kept, 4088 zeros up to position 4104 and then 4 for "tail", 4108
    // in all.
    const std::string expected = written.substr(0, 16) + std::string(size + 8 - 16, '\0') + "tail";
    EXPECT_EQ(Get(root.get(), L"A"), expected) << "the bytes the stream gained read as zeros";

    const std::wstring file = File("large.vxd");
    com::Ref<IStorage> saved;
    ASSERT_EQ(StgCreateDocfile(file.c_str(), kRW | STGM_CREATE, 0, saved.put()), S_OK);
    ASSERT_EQ(Put(saved.get(), L"Big", written), S_OK);
    // A compound file keeps streams under 4096 bytes apart, in its mini stream. Small goes there
    // while Big, with 4096 bytes or more, gets sectors of its own, so both ways of storing are
    // read back from one file.
    ASSERT_EQ(Put(saved.get(), L"Small", "small"), S_OK);
    ASSERT_EQ(saved->Commit(STGC_DEFAULT), S_OK);
    saved.reset();
    com::Ref<IStorage> opened;
    ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, opened.put()), S_OK);
    EXPECT_EQ(Get(opened.get(), L"Big"), written);
    EXPECT_EQ(Get(opened.get(), L"Small"), "small");
  }
}

TEST_F(StorageApi, ReleaseStgMediumFreesOrReleasesWhatTheMediumHolds) {
  com::Ref<IStorage> storage;
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_CREATE, 0, storage.put()), S_OK);
  STGMEDIUM medium{};
  medium.tymed = TYMED_ISTORAGE;
  medium.pstg = storage.get();
  // AddRef answers the new count, which makes it the probe here: one reference for storage, one
  // for the medium, and the third taken by the check itself and given back at once.
  storage->AddRef();
  EXPECT_EQ(storage->AddRef(), 3u);
  storage->Release();
  ReleaseStgMedium(&medium);
  EXPECT_EQ(storage->AddRef(), 2u) << "the medium's reference went";
  storage->Release();
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
  EXPECT_EQ(medium.pstg, nullptr);

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
  medium.tymed = TYMED_HGLOBAL;
  medium.hGlobal = block;
  ReleaseStgMedium(&medium);
  // GlobalSize answers 0 for the freed handle, which is how the test sees that the medium owned
  // the block.
  EXPECT_EQ(GlobalSize(block), 0u) << "freed";

  com::Ref<IStream> stream;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.put()), S_OK);
  medium.tymed = TYMED_ISTREAM;
  medium.pstm = stream.get();
  // With pUnkForRelease set, both go: the stream's reference and this one. Each object gets an
  // extra reference first, so the test's own survive and the counts can still be read.
  medium.pUnkForRelease = storage.get();
  stream->AddRef();
  storage->AddRef();
  ReleaseStgMedium(&medium);
  EXPECT_EQ(stream->AddRef(), 2u);
  stream->Release();
  EXPECT_EQ(storage->AddRef(), 2u) << "pUnkForRelease released";
  storage->Release();
}

// Copies the bytes into a string of its own, so the result stays good after the owner is let go,
// even when the argument was a temporary.
std::string SharedText(const SharedStreamBytes& shared) { return std::string(shared.bytes); }

// A file of large streams (a drawing's elements) opened: each reads as written, shares bytes
// that stay as they were while held, and is written, copied and committed as any other.
TEST_F(StorageApi, LargeStreamsOfAFileOpenedReadWriteAndShareAsWritten) {
  // Marks every 511 bytes, one short of a 512-byte sector, so each sector has its mark at another
  // place and sectors read in the wrong order do not compare equal.
  auto pattern = [](size_t size, char seed) {
    std::string bytes(size, seed);
    for (size_t i = 0; i < size; i += 511) bytes[i] = static_cast<char>(seed + i / 511);
    return bytes;
  };
  // Both are past a megabyte, one in the root and one in a child storage, so large streams are
  // found at either depth.
  const std::string big = pattern(size_t{3} << 20, 'b'), inner = pattern(size_t{2} << 20, 'i');
  const std::wstring file = File("streams.vxd");
  com::Ref<IStorage> root;
  ASSERT_EQ(StgCreateDocfile(file.c_str(), kRW | STGM_CREATE, 0, root.put()), S_OK);
  ASSERT_EQ(Put(root.get(), L"Big", big), S_OK);
  ASSERT_EQ(Put(root.get(), L"Small", "small"), S_OK);
  com::Ref<IStorage> sub;
  ASSERT_EQ(root->CreateStorage(L"Sub", kRW, 0, 0, sub.put()), S_OK);
  ASSERT_EQ(Put(sub.get(), L"Inner", inner), S_OK);
  sub.reset();
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  root.reset();

  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.put()), S_OK);
  EXPECT_EQ(Get(root.get(), L"Small"), "small");
  ASSERT_EQ(root->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, sub.put()), S_OK);
  EXPECT_EQ(Get(sub.get(), L"Inner"), inner);
  com::Ref<IStream> stream;
  ASSERT_EQ(root->OpenStream(L"Big", nullptr, kRead, 0, stream.put()), S_OK);
  // The owner is what keeps the bytes alive. The stream, Sub and the root are all released below
  // while it is held, and the bytes must still read the same.
  const SharedStreamBytes shared = ShareStreamBytes(stream.get());
  ASSERT_NE(shared.owner, nullptr);
  EXPECT_TRUE(shared.bytes == big);
  com::Ref<IStorage> copy;
  ASSERT_EQ(StgCreateDocfile(nullptr, kRW | STGM_CREATE, 0, copy.put()), S_OK);
  // Taken while the source is open but read after it has closed, so the copy must not depend on
  // the source's lifetime.
  ASSERT_EQ(root->CopyTo(0, nullptr, nullptr, copy.get()), S_OK);
  stream.reset();
  sub.reset();
  root.reset();
  EXPECT_TRUE(shared.bytes == big) << "held past the storage";
  EXPECT_EQ(Get(copy.get(), L"Big"), big);

  // Opened for writing: a write changes the stream alone, as the file has it after the commit.
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, kRW | STGM_TRANSACTED, nullptr, 0, root.put()), S_OK);
  ASSERT_EQ(root->OpenStream(L"Big", nullptr, kRW, 0, stream.put()), S_OK);
  // Seven bytes over the start of the stream; the rest and the length stay, as the comparison
  // after the next open shows. The bytes shared from the earlier open are still held while the
  // file is replaced.
  ASSERT_EQ(stream->Write("written", 7, nullptr), S_OK);
  stream.reset();
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  root.reset();
  ASSERT_EQ(StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, root.put()), S_OK);
  EXPECT_EQ(Get(root.get(), L"Big"), "written" + big.substr(7));
  ASSERT_EQ(root->OpenStorage(L"Sub", nullptr, kRead, nullptr, 0, sub.put()), S_OK);
  EXPECT_EQ(Get(sub.get(), L"Inner"), inner);
  EXPECT_TRUE(shared.bytes == big) << "the bytes shared before stay";
}

// A stream's bytes shared from a storage are those of the stream from its start, and stay so
// while held, whatever is written to the stream after and when the storage is gone; a stream
// that cannot give them so gives none.
TEST_F(StorageApi, SharedStreamBytesStayAsTheyWereWhileHeld) {
  com::Ref<IStorage> root = Sample();
  com::Ref<IStream> stream;
  ASSERT_EQ(root->OpenStream(L"A", nullptr, kRW, 0, stream.put()), S_OK);
  LARGE_INTEGER move{};
  // Off the start, so that sharing from the pointer would give "pha" and be noticed.
  move.QuadPart = 2;
  ASSERT_EQ(stream->Seek(move, STREAM_SEEK_SET, nullptr), S_OK);
  const SharedStreamBytes shared = ShareStreamBytes(stream.get());
  ASSERT_NE(shared.owner, nullptr);
  EXPECT_EQ(SharedText(shared), "alpha") << "from the start, whatever the seek pointer";
  // Written at 2, where the pointer still stands because sharing did not move it: "al" stays and 6
  // bytes follow, 8 in all, three more than before.
  ASSERT_EQ(stream->Write("PHABET", 6, nullptr), S_OK);
  EXPECT_EQ(SharedText(shared), "alpha") << "a write goes to a copy";
  stream.reset();
  EXPECT_EQ(Get(root.get(), L"A"), "alPHABET");
  root.reset();
  EXPECT_EQ(SharedText(shared), "alpha") << "the storage gone";

  // From a file opened for reading, as a document is opened.
  ASSERT_EQ(StgCreateDocfile(File("shared.vxd").c_str(), kRW | STGM_CREATE, 0, root.put()), S_OK);
  ASSERT_EQ(Put(root.get(), L"A", "alpha"), S_OK);
  ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  root.reset();
  // The writing root is exclusive and was released just before, otherwise this open would be a
  // sharing violation.
  ASSERT_EQ(StgOpenStorage(File("shared.vxd").c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                           root.put()), S_OK);
  ASSERT_EQ(root->OpenStream(L"A", nullptr, kRead, 0, stream.put()), S_OK);
  EXPECT_EQ(SharedText(ShareStreamBytes(stream.get())), "alpha");

  // A way to get a stream that shares nothing. The function returns a reference of its own, so the
  // stream lives on after the storage made inside the lambda has gone.
  struct NoneCase {
    const char* what;
    std::function<com::Ref<IStream>()> stream;
  };
  const NoneCase none[] = {
      {"no stream", [] { return com::Ref<IStream>(); }},
      {"opened for writing alone",
       [] {
         com::Ref<IStorage> storage;
         com::Ref<IStream> written;
         EXPECT_EQ(StgCreateDocfile(nullptr, kRW | STGM_CREATE, 0, storage.put()), S_OK);
         EXPECT_EQ(Put(storage.get(), L"W", "write"), S_OK);
         // STGM_WRITE gives no right to read, so sharing the bytes would hand out what the
         // stream's own Read must refuse.
         EXPECT_EQ(storage->OpenStream(L"W", nullptr, STGM_WRITE | STGM_SHARE_EXCLUSIVE, 0, written.put()), S_OK);
         return written;
       }},
      {"in global memory",
       [] {
         com::Ref<IStream> global;
         EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, global.put()), S_OK);
         EXPECT_EQ(global->Write("global", 6, nullptr), S_OK);
         return global;
       }},
  };
  for (const NoneCase& c : none) {
    com::Ref<IStream> other = c.stream();
    // The first case passes null, which is answered like the others with an empty result. A caller
    // need only look at owner, and then read the bytes through the stream itself.
    const SharedStreamBytes answer = ShareStreamBytes(other.get());
    EXPECT_EQ(answer.owner, nullptr) << c.what;
    EXPECT_TRUE(answer.bytes.empty()) << c.what;
  }
}

}  // namespace
}  // namespace storage::testing
