// An element's layer read and set by name: the undo history takes the change, unknown names
// and foreign objects change nothing.
#include "drawcore/undo_recorder.h"
#include "picturex_fixture.h"

namespace picturex::testing {
namespace {

class PicturexElementLayer : public PicturexFixture {
 protected:
  std::wstring LayerOf(IUnknown* element, HRESULT expected = S_OK) {
    BSTR name = reinterpret_cast<BSTR>(1);
    EXPECT_EQ(PixGetElementLayer(element, &name), expected);
    std::wstring text = name ? name : L"<none>";
    SysFreeString(name);
    return text;
  }
};

TEST_F(PicturexElementLayer, ANamedLayerIsSetAsOneUndoableChangeAndUnknownNamesChangeNothing) {
  ASSERT_EQ(document->AddLayer(L"Notes"), S_OK);
  IUnknown* line = Line(0, 0, 1, 0);
  EXPECT_EQ(LayerOf(line), L"Default");

  drawcore::UndoRecorder& undo = document->Undo();
  // Building the line and the layer may have been recorded, so the history is emptied first and
  // Undo(1) below meets just the "Layer" group.
  undo.Clear();
  ASSERT_EQ(undo.BeginGroup(0, L"Layer"), S_OK);
  ASSERT_EQ(PixSetElementLayer(line, com::Bstr(L"notes").get()), S_OK) << "names compare without case";
  ASSERT_EQ(undo.EndGroup(false), S_OK);
  EXPECT_EQ(LayerOf(line), L"Notes");
  EXPECT_EQ(Elements()[0]["layer"], "Notes");

  // On a placed element a name the document lacks is refused, and the empty name likewise. The
  // check after the loop shows the earlier layer survived both.
  for (const wchar_t* refused : {L"Missing", L""})
    EXPECT_EQ(PixSetElementLayer(line, com::Bstr(refused).get()), E_INVALIDARG) << "'" << refused << "'";
  EXPECT_EQ(LayerOf(line), L"Notes");

  ASSERT_EQ(undo.Undo(1), S_OK);
  EXPECT_EQ(LayerOf(line), L"Default") << "undo takes the element back to its layer";
}

TEST_F(PicturexElementLayer, AFreeElementWithoutALayerAndForeignObjectsAreTold) {
  G2dLine record = LineRecord();
  IUnknown* free = nullptr;
  ASSERT_EQ(PixCreateLine(nullptr, &record, 0, &free, 1), S_OK);
  EXPECT_EQ(LayerOf(free, S_FALSE), L"<none>") << "a free element asks for no layer";
  // "Later" is no layer of this document, yet a free element accepts it, while a placed one
  // refused "Missing" with E_INVALIDARG.
  ASSERT_EQ(PixSetElementLayer(free, com::Bstr(L"Later").get()), S_OK);
  EXPECT_EQ(LayerOf(free), L"Later") << "it keeps the name it will ask for";
  free->Release();

  EXPECT_EQ(LayerOf(document->Identity(), E_NOTIMPL), L"<none>") << "a document is no element";
  EXPECT_EQ(PixSetElementLayer(document->Identity(), com::Bstr(L"Default").get()), E_NOTIMPL);
  BSTR name = nullptr;
  // Null arguments give E_POINTER, unlike the E_NOTIMPL of a foreign object.
  EXPECT_EQ(PixGetElementLayer(nullptr, &name), E_POINTER);
  EXPECT_EQ(PixSetElementLayer(Line(0, 0, 1, 1), nullptr), E_POINTER);
}

}  // namespace
}  // namespace picturex::testing
