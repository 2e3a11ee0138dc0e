// Line styles of a document's librarian as the line style editor reaches them: names, based-on
// styles, dash styles never chosen or chosen as none, the restricted part, override styles
// built from a record, the line style table, what draws in a style, attached style resource
// files and frame styles.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "com/bstr.h"
#include "com/runtime.h"
#include "drawcore/persist_interfaces.h"
#include "storage/storage.h"
#include "drawcore/document.h"
#include "drawcore/drawn_symbology.h"
#include "drawcore/elements/line.h"
#include "drawcore/eng.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/text_style_interfaces.h"
#include "librarianfixture.h"
#include "style/style.h"

namespace {

// Exercises line, frame and fill styles through the calls an editor would make, then saves the
// document and reads the same values back from a second one. Line styles come from Make, which
// puts them straight into the library under a name; other code finds them by name, by id or as the
// active style. Step turns a change into one undo step, and SavedAndOpened does the round trip
// through a storage held by the fixture. A dash style has three states, never chosen, chosen as
// none and chosen by name, and several tests depend on telling them apart.
class StyleLinear : public style_testing::LibrarianTest {
 protected:
  IUnknown* Document() { return document->Identity(); }
  // The dash is left untouched, so a style from here reports that none was ever chosen. The name
  // must be new to the library in any letter case. The library holds the style as well, so
  // dropping the returned reference does not remove it.
  com::Ref<IVexLinearStyle> Make(const wchar_t* name, COLORREF colour = 0, double width = 0) {
    com::Ref<IUnknown> style;
    EXPECT_EQ(HCreateStyleInLib(Document(), CLSID_VexLinearStyle, name, LinearStyleTypeId, 0, nullptr, style.put()), S_OK);
    com::Ref<IVexLinearStyle> linear = COM_QUERY_AS(IVexLinearStyle, style.get());
    linear->SetColor(colour);
    linear->SetWidth(width);
    return linear;
  }
  com::Ref<IUnknown> Active() {
    com::Ref<IUnknown> active;
    EXPECT_EQ(HGetActiveLinearStyle(Document(), active.put()), S_OK);
    return active;
  }
  // Whatever the callback does becomes one step, which a single Undo(1) takes back. A failed
  // ASSERT inside a callback returns from the callback alone, so the group is still closed.
  void Step(const wchar_t* name, const std::function<void()>& change) {
    document->Undo().BeginGroup(1, name);
    change();
    document->Undo().EndGroup(false);
  }
  // The document saved to a new file and opened from it as a document of its own, which the
  // caller closes and releases.
  drawcore::Document* SavedAndOpened() {
    // A null name asks for a temporary file with a name of the system's choosing. The storage is
    // kept in a member so that it outlives the opened document, which was loaded from it.
    EXPECT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, saved.put()), S_OK);
    // FALSE says that this storage is not the one the document was loaded from, so the whole
    // document has to be written.
    EXPECT_EQ(static_cast<IPersistStorage*>(document)->Save(saved.get(), FALSE), S_OK);
    drawcore::Document* opened = drawcore::Document::Create(L"Opened");
    EXPECT_EQ(static_cast<IPersistStorage*>(opened)->Load(saved.get()), S_OK);
    return opened;
  }
  // The reference belongs to the caller; the tests let go of it before closing the document it
  // came from.
  com::Ref<IVexStyleLibrarian> LibrarianOf(drawcore::Document* opened) {
    com::Ref<IVexStyleLibrarian> held;
    EXPECT_EQ(static_cast<IVexDocument*>(opened)->GetService(IID_IVexStyleLibrarian, held.put_void()), S_OK);
    return held;
  }

  com::Ref<IStorage> saved;
};

TEST_F(StyleLinear, NamesBasedOnStylesAndDashesAnswerAsTheEditorReadsThem) {
  com::Ref<IVexLinearStyle> thin = Make(L"Thin"), thick = Make(L"Thick");
  EXPECT_EQ(thick->SetLinearName(L"THIN"), E_INVALIDARG) << "unique regardless of case";
  com::Bstr name, basedOn, dash;
  ASSERT_EQ(thick->GetLinearName(name.put()), S_OK);
  EXPECT_EQ(name.Text(), L"Thick");
  // Having no base style is reported as an error code, unlike a missing dash below, which is a
  // success code.
  EXPECT_EQ(thick->GetBasedOnName(basedOn.put()), VEX_E_NOBASEDON);
  ASSERT_EQ(thick->SetBasedOnName(L"Thin"), S_OK);
  ASSERT_EQ(thick->GetBasedOnName(basedOn.put()), S_OK);
  EXPECT_EQ(basedOn.Text(), L"Thin");
  EXPECT_EQ(thick->SetBasedOnName(L"Thick"), E_INVALIDARG) << "not on itself";
  // The pointer is null both for a dash never chosen and for one chosen as none, so the return
  // code is the one way to tell them apart. Setting null counts as a choice and moves the style
  // from the first state to the second.
  EXPECT_EQ(thick->GetDashName(dash.put()), VEX_S_NODASHSTYLE);
  EXPECT_EQ(dash.get(), nullptr);
  ASSERT_EQ(thick->SetDashName(nullptr), S_OK);
  EXPECT_EQ(thick->GetDashName(dash.put()), S_OK) << "none, chosen";
  EXPECT_EQ(dash.get(), nullptr);
  ASSERT_EQ(thick->SetDashName(L"Dash"), S_OK);
  ASSERT_EQ(thick->GetDashName(dash.put()), S_OK);
  EXPECT_EQ(dash.Text(), L"Dash");
  // Whether the restricted interface is answered depends on the part value: the same object
  // refuses it before the value is set and gives it afterwards. Code must therefore not keep an
  // earlier refusal as final.
  EXPECT_FALSE(COM_QUERY_AS(IVexRestrictedStyle, thick.get()));
  ASSERT_EQ(COM_QUERY_AS(IVexLineStylePart, thick.get())->SetPartValue(kVexLinearRestricted), S_OK);
  EXPECT_TRUE(COM_QUERY_AS(IVexRestrictedStyle, thick.get()));
}

TEST_F(StyleLinear, AnOverrideTakesTheRecordsMaskedValuesFromTheActiveStyle) {
  // The base differs from the record in colour, width and dash, so it is plain from each result
  // which of the two a value came from.
  com::Ref<IVexLinearStyle> base = Make(L"Base", RGB(0, 0, 255), 0.25);
  base->SetDashName(L"Dot");
  struct Case {
    LONG mask;
    COLORREF colour;
    double width;
    const wchar_t* dash;
  };
  // Each row sets the mask and the values expected. With the width bit alone the result keeps blue
  // and Dot from the base and takes 2.0 from the record; with all three bits it takes red, 2.0 and
  // Hidden.
  const Case cases[] = {{kStyleOverrideColor, RGB(255, 0, 0), 0.25, L"Dot"},
                        {kStyleOverrideWidth, RGB(0, 0, 255), 2.0, L"Dot"},
                        {kStyleOverrideDash, RGB(0, 0, 255), 0.25, L"Hidden"},
                        {kStyleOverrideColor | kStyleOverrideWidth | kStyleOverrideDash, RGB(255, 0, 0), 2.0, L"Hidden"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mask);
    tagStyleOverride record;
    // The record is cleared first, so fields not filled in below are zero.
    std::memset(&record, 0, sizeof record);
    record.kind = kStyleOverrideKindLinear;
    record.mask = c.mask;
    // Colour, width and dash are filled in for every case, whatever the mask, which shows that
    // values outside the mask are ignored.
    record.color = RGB(255, 0, 0);
    record.width = 2.0;
    com::Ref<IUnknown> hidden;
    ASSERT_EQ(HGetDashStyle(Document(), L"Hidden", hidden.put()), S_OK);
    SetStyleOverrideDash(record, hidden.get());
    com::Ref<IUnknown> made;
    ASSERT_EQ(HGetOverrideStyle(Document(), &record, base.get(), made.put()), S_OK);
    com::Ref<IVexLinearStyle> linear = COM_QUERY_AS(IVexLinearStyle, made.get());
    COLORREF colour = 0;
    double width = 0;
    com::Bstr dash, name, basedOn;
    linear->GetColor(&colour);
    linear->GetWidth(&width);
    linear->GetDashName(dash.put());
    linear->GetLinearName(name.put());
    linear->GetBasedOnName(basedOn.put());
    EXPECT_EQ(colour, c.colour);
    EXPECT_DOUBLE_EQ(width, c.width);
    EXPECT_EQ(dash.Text(), c.dash);
    // The override answers with the base's own name and also gives it as the style it is based on,
    // so a name alone does not tell the two apart.
    EXPECT_EQ(name.Text(), L"Base");
    EXPECT_EQ(basedOn.Text(), L"Base");
  }
  // A record of another kind is refused before any style is handed out, even though a base is
  // given.
  tagStyleOverride wrong{};
  wrong.kind = 3;
  com::Ref<IUnknown> none;
  EXPECT_EQ(HGetOverrideStyle(Document(), &wrong, base.get(), none.put()), E_INVALIDARG);
  com::Ref<IUnknown> unknownDash;
  // An unknown dash name is a success code with a null pointer, so callers have to test the
  // pointer or compare with S_OK.
  EXPECT_EQ(HGetDashStyle(Document(), L"Wavy", unknownDash.put()), S_FALSE);
  EXPECT_FALSE(unknownDash);
}

// The dash styles are the engine's own: without a document the list is the document's.
TEST_F(StyleLinear, TheDashStylesNeedNoDocument) {
  std::vector<std::wstring> documents, engines;
  ASSERT_EQ(HGetDashStyleNames(Document(), &documents), S_OK);
  ASSERT_EQ(HGetDashStyleNames(nullptr, &engines), S_OK);
  EXPECT_EQ(engines, documents);
  EXPECT_EQ(documents.front(), L"Solid");
  // The missing list is the error here, not the missing document, which the call above accepted.
  EXPECT_EQ(HGetDashStyleNames(nullptr, nullptr), E_POINTER);
}

TEST_F(StyleLinear, TheTableMakesFindsAndDeletesByNameUndoably) {
  com::Ref<IVexLinearStyleTable> table;
  // The table is created against the document, and that is how it knows whose library to work on.
  ASSERT_EQ(EngCreateAggregate(LinearStyleTableClassId, Document(), IID_IVexLinearStyleTable, table.put_void()), S_OK);
  com::Ref<IUnknown> working, again;
  // GetStyle makes the style when the name is new and finds it afterwards, with S_OK both times.
  // Comparing the pointers is what proves that the second call made nothing.
  Step(L"make", [&] { ASSERT_EQ(table->GetStyle(L"{WORKINGSTYLE}", 0, working.put()), S_OK); });
  ASSERT_EQ(table->GetStyle(L"{WORKINGSTYLE}", 0, again.put()), S_OK);
  EXPECT_EQ(again.get(), working.get());
  com::Ref<IUnknown> found;
  ASSERT_EQ(HGetLinearStyle(Document(), L"{WORKINGSTYLE}", found.put()), S_OK);
  Step(L"delete", [&] { EXPECT_EQ(table->DeleteStyle(L"{WORKINGSTYLE}"), S_OK); });
  // HGetLinearStyle looks without creating, so it can show that the style is gone, where asking
  // the table would make it again.
  ASSERT_EQ(HGetLinearStyle(Document(), L"{WORKINGSTYLE}", found.put()), S_FALSE);
  // This takes back the delete step alone; the step that made the style stays, so the name is
  // found again.
  document->Undo().Undo(1);
  ASSERT_EQ(HGetLinearStyle(Document(), L"{WORKINGSTYLE}", found.put()), S_OK);
}

TEST_F(StyleLinear, AnElementDrawnInAStyleIsInUseAndDrawsItsValues) {
  com::Ref<IVexLinearStyle> red = Make(L"Red", RGB(255, 0, 0), 0.5);
  red->SetDashName(L"Dash");
  drawcore::Line* line = drawcore::Line::Create(G2dLine{{0, 0}, {1, 0}, 0, 1});
  ASSERT_EQ(document->AddMember(document->Root(), line), S_OK);
  LONG id = 0;
  ASSERT_EQ(librarian->GetStyleId(red.get(), &id), S_OK);
  BOOL inUse = TRUE;
  // The element is in the document but has no style yet, so the style counts as unused. Naming the
  // style on the element is enough to change that.
  ASSERT_EQ(librarian->IsStyleInUse(id, &inUse), S_OK);
  EXPECT_FALSE(inUse);
  ASSERT_EQ(COM_QUERY_AS(IVexLinearSymbology, line->Identity())->SetStyleName(L"Red"), S_OK);
  ASSERT_EQ(librarian->IsStyleInUse(id, &inUse), S_OK);
  EXPECT_TRUE(inUse);
  drawcore::DrawnSymbology drawn(*document);
  // The values are read as the element will be drawn, so they come from the style: the line itself
  // was given no colour, width or dash.
  const drawcore::Symbology symbology = drawn.Of(*line);
  EXPECT_EQ(symbology.color, RGB(255, 0, 0));
  EXPECT_DOUBLE_EQ(symbology.width, 0.5);
  EXPECT_EQ(symbology.dashName, L"Dash");
  // The dash also has to reach the drawing output, where a dashed stroke is written as this SVG
  // attribute.
  EXPECT_NE(document->SvgDrawing().find("stroke-dasharray"), std::string::npos);
  line->Release();
}

TEST_F(StyleLinear, AttachedResourceFilesAreListedInOrderAndUndoneAsTheLibrarysState) {
  com::Ref<IVexStyleResourceFiles> files = COM_QUERY_AS(IVexStyleResourceFiles, librarian.get());
  ASSERT_TRUE(files);
  auto listed = [&] {
    std::vector<std::wstring> paths;
    com::Ref<IEnumVexPaths> all;
    EXPECT_EQ(files->EnumFiles(0, all.put()), S_OK);
    LPOLESTR path = nullptr;
    // One path is asked for at a time, which is the case where COM enumerators allow a null count.
    // Each string is allocated for the caller and freed after it has been copied; S_FALSE at the
    // end stops the loop.
    while (all->Next(1, &path, nullptr) == S_OK) {
      paths.emplace_back(path);
      CoTaskMemFree(path);
    }
    return paths;
  };
  Step(L"attach", [&] {
    EXPECT_EQ(files->AttachFile(L"b.rsc"), S_OK);
    EXPECT_EQ(files->AttachFile(L"/x/a.rsc"), S_OK);
  });
  // An empty path is refused, and the list read next shows that it left nothing behind.
  EXPECT_EQ(files->AttachFile(L""), E_INVALIDARG);
  // The order is that of attaching, not of the alphabet: b.rsc stays ahead of /x/a.rsc.
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"b.rsc", L"/x/a.rsc"}));
  Step(L"detach", [&] { EXPECT_EQ(files->DetachAll(), S_OK); });
  EXPECT_TRUE(listed().empty());
  // Undoing the detach step brings both files back together and in the same order, while the
  // attach step remains in force.
  document->Undo().Undo(1);
  EXPECT_EQ(listed(), (std::vector<std::wstring>{L"b.rsc", L"/x/a.rsc"}));
}

TEST_F(StyleLinear, FrameStylesKeepTheirSettingsValuesAndLineStyle) {
  com::Ref<IUnknown> frames;
  ASSERT_EQ(HGetFrameStyles(Document(), frames.put()), S_OK);
  com::Ref<IUnknown> made;
  LONG id = 0;
  // The frame styles object, not the document, is passed as the place to create in.
  ASSERT_EQ(HCreateStyleInLib(frames.get(), CLSID_FrameStyle, L"Frame", FrameStyleTypeId, 0, &id, made.put()), S_OK);
  com::Ref<IVexFrameStyle> frame = COM_QUERY_AS(IVexFrameStyle, made.get());
  ASSERT_TRUE(frame);
  // Bits are checked on setting: this one is refused, while 0x00010000 further down is a known
  // setting that reads as off until it is set.
  EXPECT_EQ(frame->SetSetting(0x00020000, TRUE), E_INVALIDARG) << "no setting on that bit";
  ASSERT_EQ(frame->SetSetting(0x20000000, TRUE), S_OK);
  int on = 0;
  ASSERT_EQ(frame->GetSetting(0x20000000, &on), S_OK);
  EXPECT_TRUE(on);
  ASSERT_EQ(frame->GetSetting(0x00010000, &on), S_OK);
  EXPECT_FALSE(on);
  com::Ref<IUnknown> active = Active(), line;
  ASSERT_EQ(frame->GetFirstSubObject(line.put()), S_OK);
  EXPECT_EQ(line.get(), active.get()) << "a new frame style takes the active line style";
  com::Ref<IVexLinearStyle> other = Make(L"Other");
  ASSERT_EQ(COM_QUERY_AS(IVexLinearStyleRef, made.get())->TakeLinearStyle(other.get()), S_OK);
  ASSERT_EQ(frame->GetFirstSubObject(line.put()), S_OK);
  // COM promises equal pointers for one object only through IUnknown, so the line style is asked
  // for that interface before comparing.
  EXPECT_EQ(line.get(), COM_QUERY_AS(IUnknown, other.get()).get());
  com::Ref<IVexPersistManager> owner;
  // The frame styles object leads back to its document, so code given one can find the other.
  ASSERT_EQ(EngGetObjectDocument(frames.get(), owner.put()), S_OK);
  EXPECT_EQ(owner.get(), static_cast<IVexPersistManager*>(document));
  LONG count = 0;
  ASSERT_EQ(librarian->CountStyles(FrameStyleTypeId, &count), S_OK);
  // The style counted is the one made above, so a new document holds no frame styles, and this
  // librarian counts those created through the frame styles object.
  EXPECT_EQ(count, 1);
}

}  // namespace

namespace {

// A document saved and opened again keeps its line styles' every value, whether a dash style
// was chosen, and its attached style resource files in order.
TEST_F(StyleLinear, LineStylesAndAttachedFilesComeBackFromTheDocumentFile) {
  // The two styles cover both states without a dash: Plain never had one chosen, None has the
  // choice of none. The file has to record that difference, as the pointer is null for both.
  com::Ref<IVexLinearStyle> plain = Make(L"Plain", RGB(1, 2, 3), 0.5), none = Make(L"None");
  none->SetDashName(nullptr);
  COM_QUERY_AS(IVexLineStylePart, plain.get())->SetPartValue(kVexLinearRestricted);
  com::Ref<IVexStyleResourceFiles> files = COM_QUERY_AS(IVexStyleResourceFiles, librarian.get());
  files->AttachFile(L"b.rsc");
  files->AttachFile(L"/x/a.rsc");
  drawcore::Document* opened = SavedAndOpened();
  // SavedAndOpened reports failures without stopping the test, so this check ends it before a
  // badly loaded document is used.
  ASSERT_FALSE(HasFailure());
  com::Ref<IUnknown> plainAgain, noneAgain;
  ASSERT_EQ(HGetLinearStyle(opened->Identity(), L"Plain", plainAgain.put()), S_OK);
  ASSERT_EQ(HGetLinearStyle(opened->Identity(), L"None", noneAgain.put()), S_OK);
  com::Ref<IVexLinearStyle> plainLinear = COM_QUERY_AS(IVexLinearStyle, plainAgain.get());
  COLORREF colour = 0;
  double width = 0;
  com::Bstr dash;
  plainLinear->GetColor(&colour);
  plainLinear->GetWidth(&width);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  EXPECT_DOUBLE_EQ(width, 0.5);
  // The return codes carry the result here: no choice for Plain, and a choice of none for the
  // other style below.
  EXPECT_EQ(plainLinear->GetDashName(dash.put()), VEX_S_NODASHSTYLE);
  EXPECT_TRUE(COM_QUERY_AS(IVexRestrictedStyle, plainAgain.get()));
  EXPECT_EQ(COM_QUERY_AS(IVexLinearStyle, noneAgain.get())->GetDashName(dash.put()), S_OK);
  com::Ref<IVexStyleLibrarian> openedLibrarian = LibrarianOf(opened);
  ASSERT_TRUE(openedLibrarian);
  com::Ref<IEnumVexPaths> paths;
  ASSERT_EQ(COM_QUERY_AS(IVexStyleResourceFiles, openedLibrarian.get())->EnumFiles(0, paths.put()), S_OK);
  std::vector<std::wstring> listed;
  LPOLESTR path = nullptr;
  while (paths->Next(1, &path, nullptr) == S_OK) {
    listed.emplace_back(path);
    CoTaskMemFree(path);
  }
  EXPECT_EQ(listed, (std::vector<std::wstring>{L"b.rsc", L"/x/a.rsc"}));
  // References into the opened document are dropped before it is closed.
  openedLibrarian.reset();
  paths.reset();
  opened->Close();
  opened->Release();
}

// Frame and fill styles come back from the document file with each value they store.
TEST_F(StyleLinear, FrameAndFillStylesComeBackFromTheDocumentFile) {
  com::Ref<IUnknown> frames, made, fill;
  ASSERT_EQ(HGetFrameStyles(Document(), frames.put()), S_OK);
  LONG id = 0;
  ASSERT_EQ(HCreateStyleInLib(frames.get(), CLSID_FrameStyle, L"Frame", FrameStyleTypeId, 0, &id, made.put()), S_OK);
  com::Ref<IVexFrameStyle> frame = COM_QUERY_AS(IVexFrameStyle, made.get());
  // The two values differ, as do the colours and numbers below, so values stored or read in
  // swapped places would show up.
  ASSERT_EQ(frame->SetFirstValue(3), S_OK);
  ASSERT_EQ(frame->SetSecondValue(7), S_OK);
  ASSERT_EQ(frame->SetSetting(0x20000000, TRUE), S_OK);
  // The active fill style is changed in place instead of a new one being made, so after loading it
  // is found again as the active one and needs no name.
  ASSERT_EQ(HGetActiveFillStyle(Document(), fill.put()), S_OK);
  com::Ref<IVexAreaSymbology> area = COM_QUERY_AS(IVexAreaSymbology, fill.get());
  ASSERT_EQ(area->SetFillColor(RGB(1, 2, 3)), S_OK);
  ASSERT_EQ(area->SetPatternColor(RGB(4, 5, 6)), S_OK);
  ASSERT_EQ(area->SetValueA(0.25), S_OK);
  ASSERT_EQ(area->SetValueB(3.5), S_OK);

  drawcore::Document* opened = SavedAndOpened();
  ASSERT_FALSE(HasFailure());
  com::Ref<IVexStyleLibrarian> openedLibrarian = LibrarianOf(opened);
  ASSERT_TRUE(openedLibrarian);
  com::Bstr name(L"Frame");
  LONG openedId = 0;
  // The id is looked up by name in the opened library, so the test does not rely on ids being the
  // same in both documents.
  ASSERT_EQ(openedLibrarian->FindStyleId(name.get(), FrameStyleTypeId, &openedId), S_OK);
  com::Ref<IUnknown> frameAgain, fillAgain;
  ASSERT_EQ(openedLibrarian->GetStyleByKey(openedId, frameAgain.put()), S_OK);
  com::Ref<IVexFrameStyle> openedFrame = COM_QUERY_AS(IVexFrameStyle, frameAgain.get());
  ASSERT_TRUE(openedFrame);
  LONG first = 0, second = 0;
  int on = 0;
  openedFrame->GetFirstValue(&first);
  openedFrame->GetSecondValue(&second);
  openedFrame->GetSetting(0x20000000, &on);
  EXPECT_EQ(first, 3);
  EXPECT_EQ(second, 7);
  EXPECT_TRUE(on);
  ASSERT_EQ(HGetActiveFillStyle(opened->Identity(), fillAgain.put()), S_OK);
  com::Ref<IVexAreaSymbology> openedArea = COM_QUERY_AS(IVexAreaSymbology, fillAgain.get());
  ASSERT_TRUE(openedArea);
  COLORREF fillColour = 0, patternColour = 0;
  double valueA = 0, valueB = 0;
  openedArea->GetFillColor(&fillColour);
  openedArea->GetPatternColor(&patternColour);
  openedArea->GetValueA(&valueA);
  openedArea->GetValueB(&valueB);
  EXPECT_EQ(fillColour, RGB(1, 2, 3));
  EXPECT_EQ(patternColour, RGB(4, 5, 6));
  // Exact comparison works because 0.25 and 3.5 have exact binary forms and should come back from
  // the file unchanged.
  EXPECT_EQ(valueA, 0.25);
  EXPECT_EQ(valueB, 3.5);
  openedLibrarian.reset();
  opened->Close();
  opened->Release();
}

}  // namespace
