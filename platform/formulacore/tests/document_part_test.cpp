// The variables of a document in its file: saved and opened again exactly, and the
// embedded BASIC modules with them.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <utility>

#include "com/unknown_enum.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/line.h"
#include "formulafixture.h"
#include "planar/lines.h"
#include "resfile/utf8.h"
#include "storage/storage.h"

namespace formulacore::testing {
namespace {

using formulacore_DocumentPart = FormulaFixture;

// Each step runs only if the one before succeeded, so the result is the first failure or that of
// the write. The module test passes a null document and expects this to work.
HRESULT WriteModule(IUnknown* document, const wchar_t* name, const std::string& code) {
  com::Ref<IStorage> storage;
  com::Ref<IStream> stream;
  HRESULT hr = VexVarGetEmbeddedFnsStorage(document, 1, storage.put());
  if (SUCCEEDED(hr)) hr = VexVarGetEmbeddedFnsStream(storage.get(), name, 1, 1, stream.put());
  ULONG written = 0;
  if (SUCCEEDED(hr)) hr = stream->Write(code.data(), static_cast<ULONG>(code.size()), &written);
  return hr;
}

// Has the engine put the module in a file, reads the text back and deletes the file. A failure
// returns a text that no module here contains, so the caller's comparison fails visibly.
std::string ReadModuleFile(IUnknown* document, const wchar_t* name) {
  wchar_t path[260] = L"";
  if (FAILED(VexVarPutEmbeddedDataInFile(document, name, path))) return "(failed)";
  // The stream and std::remove take narrow paths, so the wide path is converted once and used for
  // both.
  std::string file = resfile::WideToUtf8Lossy(path);
  std::ifstream in(file);
  std::stringstream code;
  code << in.rdbuf();
  std::remove(file.c_str());
  return code.str();
}

// A line from (0, 0) to (3, 4) and the dimension of its length, both in the document's root
// (which holds them).
std::pair<drawcore::Line*, drawcore::Dimension*> AddDimensionedLine(drawcore::Document* document) {
  // The points make a 3-4-5 triangle, so the dimension measures exactly 5.
  G2dLine record{};
  tagGPosition2d a{0, 0}, b{3, 4};
  int status = 0;
  G2dLineFromPoints(&record, &a, &b, &status);
  drawcore::Line* line = drawcore::Line::Create(record);
  document->AddMember(document->Root(), line);
  // The document holds the line once it is a member, so the reference from Create can go while the
  // returned raw pointer stays usable.
  line->Release();
  drawcore::Dimension* dimension = drawcore::Dimension::Create(drawcore::Dimension::Type::LineLength, line->Identity());
  document->AddMember(document->Root(), dimension);
  dimension->Release();
  return {line, dimension};
}

TEST_F(formulacore_DocumentPart, VariablesFormulasDimensionsAndModulesComeBackExactly) {
  auto [line, dimension] = AddDimensionedLine(document);
  Make(L"Width", L"2.5", UOM_TYPE_LENGTH);
  Make(L"Angle1", L"30 deg", UOM_TYPE_ANGLE);
  Make(L"Twice", L"Width*2", UOM_TYPE_LENGTH);
  Make(L"Broken", L"7");
  Make(L"Load", L"2.5 kg", 3);  // a unit type held in its SI unit
  // Width is 2.5 and Twice is 5, so the divisor Twice-5 is 0. Set still returns S_OK because the
  // formula itself is accepted; the failure shows in the variable's status.
  ASSERT_EQ(Set(L"Broken", L"Width/(Twice-5)"), S_OK);  // fails: keeps 7 and its status
  ASSERT_EQ(FmlSetFormula(dimension->Identity(), L"Twice+1"), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  auto face = COM_QUERY_AS(IVexVariable, Find(L"Twice"));
  face->SetShortValue(3);
  // Make passes 14 and this sets bit 1 as well, which gives the 15 read after loading. A value
  // different from what Make gives shows that the flags were stored.
  face->UpdateFlags(1, 1);
  const std::string code = "Public Function Area(w As Double, h)\n  Area = w * h\nEnd Function\n";
  ASSERT_EQ(WriteModule(document->Identity(), L"Shapes", code), S_OK);
  // Taken before saving and compared with == afterwards, so the doubles must come back bit for bit
  // in value, without a tolerance.
  auto saved = Snapshot();

  com::Ref<IStorage> storage;
  // With a null name the system makes a temporary compound file of its own.
  ASSERT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()), S_OK);
  ASSERT_EQ(document->Save(storage.get(), FALSE), S_OK);
  drawcore::Document* opened = drawcore::Application::Get().NewDocument(L"Draft2");
  ASSERT_EQ(opened->Load(storage.get()), S_OK);
  // The fixture's helpers work through this pointer, so from here on Snapshot, Find, Set and Value
  // read the opened document and not the one that was saved.
  document = opened;
  drawcore::Application::Get().SetActiveDocument(opened->Identity());

  EXPECT_EQ(Snapshot(), saved);
  // Snapshot holds values and formulas but no status, so the failed state of Broken needs its own
  // check.
  EXPECT_EQ(Status(L"Broken"), FML_E_DIVIDEBYZERO);
  LONG unit = 0;
  double load = 0;
  ASSERT_EQ(FmlGetVariableInfo(Find(L"Load"), nullptr, &load, &unit, nullptr, nullptr), S_OK);
  EXPECT_EQ(unit, 3);
  EXPECT_DOUBLE_EQ(load, 2.5);
  short property = 0, flags = 0;
  face = COM_QUERY_AS(IVexVariable, Find(L"Twice"));
  face->GetShortValue(&property);
  face->GetFlags(&flags);
  EXPECT_EQ(property, 3);
  EXPECT_EQ(flags, 15);
  EXPECT_EQ(ReadModuleFile(opened->Identity(), L"Shapes"), code);
  LONG undoSteps = -1;
  opened->GetUndoCount(&undoSteps);
  // Loading must leave no step behind, or a user could undo the opening of the file. The count
  // starts at -1 so that an untouched result would fail.
  EXPECT_EQ(undoSteps, 0);

  // A recompute from the root gives the values that were saved.
  ASSERT_EQ(Set(L"Width", L"2.5"), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  EXPECT_EQ(Snapshot(), saved);
  // Width 3 gives Twice 6 and the dimension's Twice+1 gives 7, so the chain from variable to
  // dimension works after loading.
  ASSERT_EQ(Set(L"Width", L"3"), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  std::wstring dimensionName;
  // The dimension was never renamed, so its name is D followed by its id, and the id is read from
  // the opened document's own element.
  for (drawcore::Element* element : opened->Elements())
    if (dynamic_cast<drawcore::Dimension*>(element)) dimensionName = L"D" + std::to_wstring(element->Id());
  EXPECT_NEAR(Value(dimensionName.c_str()), 7, 1e-9) << "the dimension's formula came back";
}

// A rendering of some elements (a symbol file, a transfer) leaves out the variable of a
// dimension it does not hold: the rendered storage opens again as a document.
TEST_F(formulacore_DocumentPart, ARenderingWithoutTheDimensionOpensAgain) {
  auto [line, dimension] = AddDimensionedLine(document);
  Make(L"Width", L"2.5", UOM_TYPE_LENGTH);
  // Gives the dimension a formula that uses Width, so its variable has something to store that the
  // rendering must leave out.
  ASSERT_EQ(FmlSetFormula(dimension->Identity(), L"Width*2"), S_OK);
  ASSERT_EQ(EngRecompute(), S_OK);
  IUnknown* only[] = {line->Identity()};
  auto graphics = com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create({only[0]}));
  void* rendered = nullptr;
  ASSERT_EQ(document->RenderData(graphics.get(), &rendered, nullptr), S_OK);
  // The rendered data is a storage handed over with its reference, which Adopt takes without
  // adding another.
  auto storage = com::Ref<IStorage>::Adopt(static_cast<IStorage*>(rendered));
  drawcore::Document* opened = drawcore::Application::Get().NewDocument(L"Rendered");
  ASSERT_EQ(opened->Load(storage.get()), S_OK);
  // The line alone came through; being measured by the dimension does not bring the dimension
  // along.
  EXPECT_EQ(opened->Elements().size(), 1u);
}

TEST_F(formulacore_DocumentPart, ModulesListTheirFunctionsAndPrototypes) {
  // Of these six lines three count: Area, Half and NoArgs, whatever the case, spacing or a leading
  // private or public. The comment, the Sub and the Function without a name are passed over.
  const std::string code =
      "' a comment\nFunction Area(w As Double, h As Double)\nprivate function  Half( x )\n"
      "PUBLIC FUNCTION NoArgs()\nSub NotAFunction(a)\nFunction (broken)\n";
  ASSERT_EQ(WriteModule(nullptr, L"Shapes", code), S_OK);
  wchar_t path[260] = L"";
  ASSERT_EQ(VexVarPutEmbeddedDataInFile(nullptr, L"Shapes", path), S_OK);
  EXPECT_NE(std::wstring(path).find(L"fmlmodule"), std::wstring::npos);
  FmlTextFile* file = nullptr;
  ASSERT_EQ(FmlOpenTextFile(path, L"r", &file), S_OK);
  char* names[100] = {};
  char* prototypes[100] = {};
  LONG count = 0;
  // The last argument is the capacity of the two arrays. With 2, reading stops after Area and Half
  // although a third function follows.
  ASSERT_EQ(FmlReadBasicFunctions(nullptr, file, path, &count, names, prototypes, 2), S_OK);
  EXPECT_EQ(count, 2) << "no more than the capacity";
  FmlCloseTextFile(file);
  // Opened again so that the second reading starts from the first line.
  ASSERT_EQ(FmlOpenTextFile(path, L"r", &file), S_OK);
  // The strings belong to the caller. They must be freed before the next call writes new pointers
  // into the same arrays.
  for (int i = 0; i < count; ++i) CoTaskMemFree(names[i]), CoTaskMemFree(prototypes[i]);
  ASSERT_EQ(FmlReadBasicFunctions(nullptr, file, path, &count, names, prototypes, 100), S_OK);
  FmlCloseTextFile(file);
  std::remove(resfile::WideToUtf8Lossy(path).c_str());
  ASSERT_EQ(count, 3);
  EXPECT_STREQ(names[0], "Area");
  // A prototype keeps the parameter names alone: the types and the spaces of the source line are
  // gone.
  EXPECT_STREQ(prototypes[0], "Area(w,h)");
  EXPECT_STREQ(prototypes[1], "Half(x)");
  EXPECT_STREQ(prototypes[2], "NoArgs()");
  for (int i = 0; i < count; ++i) CoTaskMemFree(names[i]), CoTaskMemFree(prototypes[i]);
  EXPECT_EQ(FmlOpenTextFile(L"/nonexistent/x.bas", L"r", &file), STG_E_FILENOTFOUND);
}

}  // namespace
}  // namespace formulacore::testing
