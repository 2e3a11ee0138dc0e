// Documents saved into structured storage and opened again: the dump of the opened document
// is byte-identical to the original's for every element kind, attribute value type and
// setting, a second save gives the same streams, an opened document has no history and is
// not dirty, what the format does not know is kept, and damaged streams answer an error.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "com/bstr.h"
#include "com/ref.h"
#include "com/runtime.h"
#include "com/safearray.h"
#include "com/unknown_enum.h"
#include "drawcore/sheet_setup.h"
#include "core_fixture.h"
#include "drawcore/content_stream.h"
#include "drawcore/document_format.h"
#include "drawcore/elements/arc.h"
#include "drawcore/elements/balloon.h"
#include "drawcore/elements/bspline_curve.h"
#include "drawcore/elements/circle.h"
#include "drawcore/elements/complex_string.h"
#include "drawcore/elements/dimension.h"
#include "drawcore/elements/ellipse.h"
#include "drawcore/elements/elliptical_arc.h"
#include "drawcore/elements/group.h"
#include "drawcore/elements/leader.h"
#include "drawcore/elements/line.h"
#include "drawcore/elements/line_string.h"
#include "drawcore/elements/point.h"
#include "drawcore/elements/rectangle.h"
#include "drawcore/elements/rectangle_side.h"
#include "drawcore/elements/symbol.h"
#include "drawcore/elements/text_box.h"
#include "drawcore/json_writer.h"
#include "drawcore/persist_interfaces.h"

namespace drawcore::testing {
namespace {

using Streams = std::map<std::wstring, std::string>;

// Each call makes a new compound file without a name, so storages of different documents never
// meet.
com::Ref<IStorage> MemoryStorage() {
  com::Ref<IStorage> storage;
  EXPECT_EQ(StgCreateDocfile(nullptr, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, storage.put()), S_OK);
  return storage;
}

// Takes the length from Stat and reads that many bytes from the present position, so the stream
// has to be newly opened. Leaving the name out of Stat spares freeing it.
std::string ReadAll(IStream* stream) {
  STATSTG stat{};
  stream->Stat(&stat, STATFLAG_NONAME);
  std::string bytes(static_cast<size_t>(stat.cbSize.QuadPart), '\0');
  ULONG read = 0;
  stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
  return bytes;
}

// Every stream at the top of the storage with its bytes.
Streams StreamsOf(IStorage* storage) {
  Streams streams;
  com::Ref<IEnumSTATSTG> elements;
  EXPECT_EQ(storage->EnumElements(0, nullptr, 0, elements.put()), S_OK);
  STATSTG stat{};
  while (elements->Next(1, &stat, nullptr) == S_OK) {
    // Storages inside the storage are passed over, so a comparison of two such maps says nothing
    // about them.
    if (stat.type == STGTY_STREAM) {
      com::Ref<IStream> stream;
      EXPECT_EQ(storage->OpenStream(stat.pwcsName, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, stream.put()), S_OK);
      streams[stat.pwcsName] = ReadAll(stream.get());
    }
    // The enumerator allocates the name for its caller, for streams and storages alike.
    CoTaskMemFree(stat.pwcsName);
  }
  return streams;
}

// STGM_CREATE replaces a stream that already has the name, which is how the tests below put
// damaged bytes in place of good ones.
void PutStream(IStorage* storage, const std::wstring& name, const std::string& bytes) {
  com::Ref<IStream> stream;
  ASSERT_EQ(storage->CreateStream(name.c_str(), STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0,
                                  stream.put()),
            S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
}

// Builds a storage from the streams alone: the class id and inner storages of the one they came
// from are not carried over, and Load has to do without them.
com::Ref<IStorage> StorageWith(const Streams& streams) {
  com::Ref<IStorage> storage = MemoryStorage();
  for (const auto& [name, bytes] : streams) PutStream(storage.get(), name, bytes);
  return storage;
}

// The document's content as the dump writes it: elements (with every kind's geometry and
// engine state) and layers, as text.
std::string ContentDump(Document* document) {
  std::vector<JsonField> fields = document->DumpFields();
  // Other fields of the dump are dropped and so never compared; a new field that should survive a
  // save has to be let through here.
  std::erase_if(fields, [](const JsonField& f) { return f.key != "elements" && f.key != "layers"; });
  std::string text;
  JsonWriter(text, 1).Object(std::move(fields));
  return text;
}

// Saves documents into storages and opens them again as further documents. The fixture owns those
// it opens and closes them before its own document, so a test keeps only bare pointers to them.
class DrawcoreDocumentFile : public CoreFixture {
 public:
  using CoreFixture::document;  // the table's builders reach it

  void TearDown() override {
    // Documents whose Load failed are in the list too and get the same Close and Release.
    for (Document* opened : opened_) {
      opened->Close();
      opened->Release();
    }
    opened_.clear();
    CoreFixture::TearDown();
  }
  // The document saved into a new storage in memory.
  com::Ref<IStorage> Saved(Document* from) {
    // FALSE says that the storage is not the one the document was loaded from, so everything has
    // to be written, including what was only kept along.
    com::Ref<IStorage> storage = MemoryStorage();
    EXPECT_EQ(static_cast<IPersistStorage*>(from)->Save(storage.get(), FALSE), S_OK);
    return storage;
  }
  // A new document opened from the storage (null when Load fails; *result gets its answer).
  Document* Opened(IStorage* storage, HRESULT* result = nullptr) {
    Document* opened = Document::Create(L"Opened");
    // Listed before the load, so that a document that fails to open is still released, and a test
    // can look at it through opened_.back().
    opened_.push_back(opened);
    HRESULT hr = static_cast<IPersistStorage*>(opened)->Load(storage);
    if (result) *result = hr;
    return SUCCEEDED(hr) ? opened : nullptr;
  }
  // Adds a new element to the list, or to the root when none is given, and gives up the creator's
  // reference; the pointer returned is good for as long as the document keeps the element.
  template <class Kind>
  Kind* Add(Kind* element, MemberList* list = nullptr) {
    EXPECT_NE(element, nullptr);
    EXPECT_EQ(document->AddMember(list ? *list : document->Root(), element), S_OK);
    element->Release();
    return element;
  }
  // A line is stored as a start, a vector and a parameter range: from (10, 0) to (10, 5) gives the
  // start (10, 0), the vector (0, 5) and the range 0 to 1.
  Line* AddLine(double x0, double y0, double x1, double y1, MemberList* list = nullptr) {
    return Add(Line::Create({{x0, y0}, {x1 - x0, y1 - y0}, 0.0, 1.0}), list);
  }

  // Every document made to be opened, in order, with one reference each; the last is the one from
  // the latest attempt.
  std::vector<Document*> opened_;
};

// Takes the value over (it is cleared).
void SetValue(Element* element, const wchar_t* set, const wchar_t* name, VARIANT value) {
  // Edits a copy of the sets and hands the whole copy back through SetAttributes; a set with an
  // unknown name is appended first, so several calls with one set name fill the same set.
  AttributeSets sets = element->Attributes();
  auto it = std::find_if(sets.begin(), sets.end(), [&](const AttributeSet& s) { return s.name == set; });
  if (it == sets.end()) it = sets.insert(sets.end(), AttributeSet(set));
  EXPECT_EQ(it->Set(name, value), S_OK);
  EXPECT_EQ(element->SetAttributes(sets), S_OK);
  VariantClear(&value);
}

// The text box takes its text without taking over the string, which is freed here.
void SetBoxText(TextBox* box, const wchar_t* text) {
  BSTR value = SysAllocString(text);
  EXPECT_EQ(box->SetText(value), S_OK);
  SysFreeString(value);
}

// Sets the type before fill runs, so fill has only the matching member of the union to write, and
// nothing at all for VT_EMPTY.
VARIANT Make(VARTYPE type, std::function<void(VARIANT&)> fill) {
  VARIANT value;
  VariantInit(&value);
  value.vt = type;
  fill(value);
  return value;
}

// The lower bound is 1, not the usual 0, so a save that kept only the element count would show up
// as a difference.
SAFEARRAY* DoubleArray() {
  SAFEARRAY* array = SafeArrayCreateVector(VT_R8, 1, 3);
  auto* data = static_cast<double*>(array->pvData);
  data[0] = 1.5, data[1] = -2.25, data[2] = 1e300;
  return array;
}

// Elements of different types in one array, one of them owning a string; destroying the array, as
// clearing its variant does, frees that string too.
SAFEARRAY* VariantArray() {
  SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, 2);
  auto* data = static_cast<VARIANT*>(array->pvData);
  data[0].vt = VT_I4, data[0].lVal = -7;
  data[1].vt = VT_BSTR, data[1].bstrVal = SysAllocString(L"inner");
  return array;
}

// A named document content: build fills the fixture's document, and the name goes into the trace
// of a failure.
struct DocumentCase {
  const char* name;
  std::function<void(DrawcoreDocumentFile&)> build;
};

TEST_F(DrawcoreDocumentFile, EveryKindAndSettingOpensWithTheIdenticalDumpAndSavesToTheSameStreams) {
  using F = DrawcoreDocumentFile;
  // The checks after the table hold for whatever a case builds, so a new element kind, value type
  // or setting is covered by adding a case that uses it.
  const std::vector<DocumentCase> cases = {
      {"lines with layers, symbology, names and flags",
       [](F& f) {
         Line* a = f.AddLine(0, 0, 10, 0);
         f.document->AddLayer(L"Walls");
         // Switched between the two lines, so that one is added before the layer exists and the
         // other while it is the active one.
         f.document->SetActiveLayer(L"Walls");
         Line* b = f.AddLine(10, 0, 10, 5);
         b->SetSymbology({RGB(200, 10, 30), 0.35, L"Dashed", L"Dash 3"});
         a->SetDisplayFlags(kVexDisplayHidden, kVexDisplayHidden);
         f.document->NameMember(b, L"Ridge");
         f.document->SetActiveSymbology({RGB(1, 2, 3), 0.5, L"Solid", L""});
         f.document->SetDecimals(1, 4);
         f.document->SetDragAllowed(0);
       }},
      {"each curve kind",
       [](F& f) {
         f.Add(Arc::Create(Arc::Make({1, 2}, 3, 0.25, 2.0)));
         f.Add(Circle::Create({{5, 5}, {2, 0}, {0, 2}}));
         f.Add(Ellipse::Create(Ellipse::Make({0, 0}, {4, 1}, 0.5, true)));
         f.Add(EllipticalArc::Create({Ellipse::Make({0, 0}, {3, 0}, 0.4, false), 0.1, 0.7}));
         f.Add(Rectangle::Create({{1, 1}, 4, -2, 0.3}));
         f.Add(Point::Create({7.125, -3.5}));
         f.Add(LineString::Create({{0, 0}, {1, 1}, {2, 0}}, true));
         // Four poles with the knots 0 and 1 four times each: eight knots, as a cubic needs (4
         // poles + order 4). The unequal weights make the curve rational. The arrays end with the
         // builder, so the curve has to hold copies.
         tagGPosition2d poles[] = {{0, 0}, {1, 2}, {3, 2}, {4, 0}};
         double knots[] = {0, 0, 0, 0, 1, 1, 1, 1};
         double weights[] = {1, 0.5, 2, 1};
         f.Add(BsplineCurve::Create({4, 4, 1, 4, poles, knots, weights, 0, 0}));
       }},
      {"groups, nested, and a complex string",
       [](F& f) {
         Group* group = f.Add(Group::Create(f.document));
         f.AddLine(0, 0, 1, 1, &group->Members());
         Group* inner = f.Add(Group::Create(f.document), &group->Members());
         f.AddLine(2, 2, 3, 3, &inner->Members());
         ComplexString* chain = f.Add(ComplexString::Create(f.document));
         f.AddLine(0, 0, 4, 0, &chain->Members());
         f.Add(Arc::Create(Arc::Make({4, 1}, 1, 0.75, 1.0)), &chain->Members());
       }},
      {"a symbol with its command",
       [](F& f) {
         Symbol* symbol = f.Add(Symbol::Create({3, 4}, {{4, 4}, {3, 6}}, 1.5));
         symbol->SetRightClickCommand({1, {}, L"lib", L"Macro", L"a b"});
       }},
      {"text boxes",
       [](F& f) {
         TextBox* box = f.Add(TextBox::Create({1, 2}));
         // The carriage return inside the text has to come back as it is, neither dropped nor
         // turned into another line end.
         SetBoxText(box, L"Ti\rtle");
         f.Add(TextBox::CreateSized({5, 5}, 10, 3, 0.5));
       }},
      {"dimensions: driven, driving, between two, on a side, measuring a deleted line",
       [](F& f) {
         Line* a = f.AddLine(0, 0, 10, 0);
         Line* b = f.AddLine(0, 5, 10, 5);
         Dimension* length = f.Add(Dimension::Create(Dimension::Type::LineLength, a->Identity()));
         length->SetDriving(VARIANT_FALSE);
         f.Add(Dimension::Create(Dimension::Type::Distance,
                                 {Dimension::AnchorAt(a->Identity(), {5, 0}), Dimension::AnchorAt(b->Identity(), {5, 5})},
                                 2, nullptr));
         Rectangle* rectangle = f.Add(Rectangle::Create({{20, 0}, 4, 2, 0}));
         // Only the rectangle is added to the document, never its side, so the reference to the
         // side has to be saved by way of the rectangle.
         f.Add(Dimension::Create(Dimension::Type::LineLength, rectangle->Side(1)->Identity()));
         Line* gone = f.AddLine(0, -5, 3, -5);
         f.Add(Dimension::Create(Dimension::Type::LineLength, gone->Identity()));
         // Removed after the dimension was made: the dimension still measures the line, and must
         // open with the same dump although the line is no longer among the elements.
         f.document->RemoveMember(gone);
       }},
      {"dimensions measuring a member of a deleted group, twice, and a deleted group",
       [](F& f) {
         Group* group = f.Add(Group::Create(f.document));
         Line* member = f.AddLine(0, 0, 6, 0, &group->Members());
         Group* inner = f.Add(Group::Create(f.document), &group->Members());
         Line* deep = f.AddLine(0, 2, 4, 2, &inner->Members());
         f.Add(Dimension::Create(Dimension::Type::LineLength, member->Identity()));
         // A second dimension on the same line, so that one deleted object is referred to twice.
         f.Add(Dimension::Create(Dimension::Type::LineLength, member->Identity()));
         f.Add(Dimension::Create(Dimension::Type::LineLength, deep->Identity()));
         Group* measured = f.Add(Group::Create(f.document));
         f.AddLine(10, 0, 10, 8, &measured->Members());
         Line* kept = f.AddLine(20, 0, 20, 8);
         f.Add(Dimension::Create(Dimension::Type::Distance,
                                 {Dimension::AnchorAt(measured->Identity(), {10, 4}),
                                  Dimension::AnchorAt(kept->Identity(), {20, 4})},
                                 2, nullptr));
         // Takes the line and the nested group with it, so the three dimensions above measure
         // objects at two depths of a deleted group.
         f.document->RemoveMember(group);
         f.document->RemoveMember(measured);
       }},
      {"leaders and balloons, attached and free",
       [](F& f) {
         Line* a = f.AddLine(0, 0, 10, 0);
         Leader* leader = f.Add(Leader::Create({5, 0}, {8, 4}));
         com::Ref<IDispatch> target;
         // The query adds a reference that target gives back when the builder ends; the leader has
         // to stay attached without it.
         a->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(target.put()));
         leader->AttachStart(target.get());
         f.Add(Balloon::Create({2, 3}));
       }},
      {"attribute sets of every value type",
       [](F& f) {
         Line* line = f.AddLine(0, 0, 1, 0);
         // The first call creates the set Part and the following ones extend it; the last value
         // goes into a second set, _System.
         SetValue(line, L"Part", L"short", Make(VT_I2, [](VARIANT& v) { v.iVal = -3; }));
         SetValue(line, L"Part", L"long", Make(VT_I4, [](VARIANT& v) { v.lVal = 123456; }));
         SetValue(line, L"Part", L"double", Make(VT_R8, [](VARIANT& v) { v.dblVal = 0.1; }));
         SetValue(line, L"Part", L"bool", Make(VT_BOOL, [](VARIANT& v) { v.boolVal = VARIANT_TRUE; }));
         SetValue(line, L"Part", L"date", Make(VT_DATE, [](VARIANT& v) { v.date = 45000.5; }));
         SetValue(line, L"Part", L"text", Make(VT_BSTR, [](VARIANT& v) { v.bstrVal = SysAllocString(L"Ab \u00e9"); }));
         SetValue(line, L"Part", L"empty", Make(VT_EMPTY, [](VARIANT&) {}));
         SetValue(line, L"Part", L"doubles", Make(VT_ARRAY | VT_R8, [](VARIANT& v) { v.parray = DoubleArray(); }));
         SetValue(line, L"_System", L"values", Make(VT_ARRAY | VT_VARIANT, [](VARIANT& v) { v.parray = VariantArray(); }));
       }},
  };
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    c.build(*this);
    com::Ref<IStorage> first = Saved(document);
    HRESULT loaded = S_OK;
    Document* opened = Opened(first.get(), &loaded);
    ASSERT_NE(opened, nullptr) << std::hex << loaded;
    // Compares the opened document with the original, which catches what is lost on the way; the
    // stream comparison below only shows that a second pass changes nothing more.
    EXPECT_EQ(ContentDump(opened), ContentDump(document));
    EXPECT_EQ(static_cast<IPersistStorage*>(opened)->IsDirty(), S_FALSE);
    EXPECT_TRUE(opened->Undo().UndoSteps().empty());
    // Byte for byte, so nothing that varies from save to save, such as a time or the order of a
    // hash table, may enter a stream.
    EXPECT_EQ(StreamsOf(Saved(opened).get()), StreamsOf(first.get()));
    CLSID clsid{};
    // The class id on the root of the storage tells a COM client which object opens it.
    EXPECT_EQ(ReadClassStg(first.get(), &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_DrawingDocument);
    TearDown();
  }
}

// Elements opened with one look share it: a change of one element's colour, width or style is
// that element's alone and undoes, and a width of -0 stays one (it is saved as written).
TEST_F(DrawcoreDocumentFile, ElementsOpenedWithOneLookChangeItEachAlone) {
  const Symbology dashed{RGB(200, 10, 30), 0.25, L"Dashed", L"Dash 3"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(AddLine(i, 0, i, 5)->SetSymbology(dashed), S_OK);
  AddLine(5, 0, 6, 0);
  // Gives the last line a width that equals 0 in a comparison but has other bytes.
  EXPECT_EQ(AddLine(7, 0, 8, 0)->SetWidth(-0.0), S_OK);
  com::Ref<IStorage> first = Saved(document);
  Document* opened = Opened(first.get());
  ASSERT_NE(opened, nullptr);
  const std::vector<Element*> lines = opened->Elements();
  ASSERT_EQ(lines.size(), 5u);
  // -0.0 == 0.0 is true, so comparing symbologies cannot tell the two; the sign bit can.
  EXPECT_TRUE(std::signbit(lines[4]->GetSymbology().width));
  EXPECT_EQ(lines[3]->GetSymbology(), Symbology{});

  opened->Undo().BeginGroup(1, L"Look");
  EXPECT_EQ(lines[0]->SetColor(RGB(0, 0, 255)), S_OK);
  EXPECT_EQ(lines[1]->SetWidth(0.5), S_OK);
  EXPECT_EQ(lines[2]->SetStyleName(L"Dotted"), S_OK);
  EXPECT_EQ(lines[3]->SetDashName(L"Dash 1"), S_OK);
  EXPECT_EQ(opened->Undo().EndGroup(false), S_OK);
  // Each row differs from the look its line was opened with in the one field changed above: the
  // first in colour, then width, style and dash, the fourth starting from the default look.
  const std::vector<Symbology> changed = {{RGB(0, 0, 255), 0.25, L"Dashed", L"Dash 3"},
                                          {RGB(200, 10, 30), 0.5, L"Dashed", L"Dash 3"},
                                          {RGB(200, 10, 30), 0.25, L"Dotted", L"Dash 3"},
                                          {0, 0.0, L"Solid", L"Dash 1"}};
  for (size_t i = 0; i < changed.size(); ++i) EXPECT_EQ(lines[i]->GetSymbology(), changed[i]) << i;

  ASSERT_EQ(opened->Undo().Undo(1), S_OK);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lines[i]->GetSymbology(), dashed) << i;
  EXPECT_EQ(lines[3]->GetSymbology(), Symbology{});
  // After the undo the document saves to the first file's bytes again, so neither the changes nor
  // the splitting of the shared look leaves a trace.
  EXPECT_EQ(StreamsOf(Saved(opened).get()), StreamsOf(first.get()));
}

TEST_F(DrawcoreDocumentFile, VersionStreamHoldsTheFormatAndAFileOfKindOneOpensAsASymbolFile) {
  AddLine(0, 0, 1, 1);
  Streams streams = StreamsOf(Saved(document).get());
  // Twelve bytes are three 32-bit words: the major version, the minor version and the kind of
  // file, 0 for a drawing.
  ASSERT_EQ(streams[kVersionStream].size(), 12u);
  std::uint32_t words[3];
  std::memcpy(words, streams[kVersionStream].data(), 12);
  EXPECT_EQ(words[0], kFormatMajor);
  EXPECT_EQ(words[1], kFormatMinor);
  EXPECT_EQ(words[2], 0u);
  EXPECT_FALSE(Opened(StorageWith(streams).get())->IsSymbolFile());

  // The checksum stream stays as it was saved while the version stream changes, and the file has
  // to open all the same, so the checksums must not cover the version stream.
  words[2] = kSymbolFile;
  streams[kVersionStream].assign(reinterpret_cast<const char*>(words), 12);
  Document* symbol = Opened(StorageWith(streams).get());
  ASSERT_NE(symbol, nullptr);
  EXPECT_TRUE(symbol->IsSymbolFile());
  EXPECT_EQ(StreamsOf(Saved(symbol).get())[kVersionStream], streams[kVersionStream]);

  // The next major version is refused with an answer other than STG_E_DOCFILECORRUPT, so a caller
  // can tell a file it is too old for from a damaged one.
  words[0] = kFormatMajor + 1;
  streams[kVersionStream].assign(reinterpret_cast<const char*>(words), 12);
  HRESULT hr = S_OK;
  EXPECT_EQ(Opened(StorageWith(streams).get(), &hr), nullptr);
  EXPECT_EQ(hr, static_cast<HRESULT>(0x80030104));
}

TEST_F(DrawcoreDocumentFile, StreamsAndStoragesTheFormatDoesNotKnowAreKeptThroughOpenAndSave) {
  AddLine(0, 0, 1, 1);
  com::Ref<IStorage> storage = Saved(document);
  PutStream(storage.get(), L"Variables", "later content");
  com::Ref<IStorage> modules;
  ASSERT_EQ(storage->CreateStorage(L"Modules", STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, modules.put()),
            S_OK);
  PutStream(modules.get(), L"Module1", "Function F() End Function");
  // Closes the inner storage, which was opened for exclusive use, before the document loads the
  // outer one.
  modules = nullptr;

  Document* opened = Opened(storage.get());
  ASSERT_NE(opened, nullptr);
  com::Ref<IStorage> again = Saved(opened);
  // The second save goes into a new storage, so the unknown stream is there only if the document
  // carried it over; the same goes for the storage and the stream inside it.
  EXPECT_EQ(StreamsOf(again.get())[L"Variables"], "later content");
  com::Ref<IStorage> keptModules;
  ASSERT_EQ(again->OpenStorage(L"Modules", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, keptModules.put()),
            S_OK);
  EXPECT_EQ(StreamsOf(keptModules.get())[L"Module1"], "Function F() End Function");
}

TEST_F(DrawcoreDocumentFile, StorageStatesFollowTheObjectModel) {
  AddLine(0, 0, 1, 1);
  com::Ref<IStorage> storage = MemoryStorage();
  Document* fresh = Document::Create(L"New");
  opened_.push_back(fresh);
  auto* persist = static_cast<IPersistStorage*>(fresh);
  // A document takes its storage once: after InitNew, a second InitNew and a Load are both
  // refused, even with the same storage.
  EXPECT_EQ(persist->InitNew(storage.get()), S_OK);
  EXPECT_EQ(persist->InitNew(storage.get()), CO_E_ALREADYINITIALIZED);
  EXPECT_EQ(persist->Load(storage.get()), CO_E_ALREADYINITIALIZED);
  EXPECT_EQ(persist->Save(storage.get(), TRUE), S_OK);
  EXPECT_EQ(persist->Save(storage.get(), TRUE), E_UNEXPECTED);  // no scribbling until completed
  EXPECT_EQ(persist->SaveCompleted(nullptr), S_OK);
  // Gives the storage up. Until SaveCompleted brings one the document has nowhere to save to,
  // which is why null is accepted above and refused below.
  EXPECT_EQ(persist->HandsOffStorage(), S_OK);
  EXPECT_EQ(persist->SaveCompleted(nullptr), E_UNEXPECTED);
  EXPECT_EQ(persist->SaveCompleted(storage.get()), S_OK);
  EXPECT_EQ(fresh->IsDirty(), S_FALSE);

  // A loaded document saved as it was loaded is clean again.
  Document* opened = Opened(Saved(document).get());
  ASSERT_NE(opened, nullptr);
  Line* added = Line::Create({{0, 0}, {1, 0}, 0, 1});
  opened->AddMember(opened->Root(), added);
  added->Release();
  EXPECT_EQ(opened->IsDirty(), S_OK);
  com::Ref<IStorage> target = MemoryStorage();
  EXPECT_EQ(static_cast<IPersistStorage*>(opened)->Save(target.get(), TRUE), S_OK);
  EXPECT_EQ(opened->IsDirty(), S_FALSE);
}

TEST_F(DrawcoreDocumentFile, RenderedElementsCarryWhatJoinsThemAloneAndOpenAsADocument) {
  Line* a = AddLine(0, 0, 10, 0);
  Line* b = AddLine(0, 5, 10, 5);
  Add(Dimension::Create(Dimension::Type::LineLength, a->Identity()));
  Add(Dimension::Create(Dimension::Type::LineLength, b->Identity()));
  // The line a, its dimension, and the dimension of b, without b itself: elements 0 and 1 are the
  // lines, 2 and 3 their dimensions.
  std::vector<IUnknown*> chosen{a->Identity(), document->Elements()[2]->Identity(), document->Elements()[3]->Identity()};
  auto graphics = com::Ref<IEnumUnknown>::Adopt(com::UnknownEnum::Create(chosen));
  void* rendered = nullptr;
  STGMEDIUM medium{};
  ASSERT_EQ(document->RenderData(graphics.get(), &rendered, &medium), S_OK);
  // The storage comes out twice, as the pointer adopted here and in the medium. Each has its own
  // reference, so the storage stays open after ReleaseStgMedium.
  com::Ref<IStorage> storage = com::Ref<IStorage>::Adopt(static_cast<IStorage*>(rendered));
  EXPECT_EQ(medium.tymed, TYMED_ISTORAGE);
  EXPECT_EQ(medium.pstg, storage.get());
  ReleaseStgMedium(&medium);

  Document* opened = Opened(storage.get());
  ASSERT_NE(opened, nullptr);
  // The line and its dimension; the dimension of b, which is not rendered, is left out.
  ASSERT_EQ(opened->Elements().size(), 2u);
  EXPECT_EQ(opened->Elements()[0]->Id(), a->Id());
  EXPECT_STREQ(opened->Elements()[1]->KindName(), "dimension");
  EXPECT_EQ(opened->Elements()[1]->Id(), document->Elements()[2]->Id());
}

// The document holds a nested list, a reference between elements, a text and an array value, so
// that random damage reaches the readers of each.
TEST_F(DrawcoreDocumentFile, DamagedStreamsAnswerAnErrorAndLeaveTheDocumentEmpty) {
  Line* a = AddLine(0, 0, 10, 0);
  Group* group = Add(Group::Create(document));
  AddLine(1, 1, 2, 2, &group->Members());
  Add(Dimension::Create(Dimension::Type::LineLength, a->Identity()));
  TextBox* box = Add(TextBox::Create({1, 2}));
  SetBoxText(box, L"Text");
  SetValue(a, L"Set", L"v", Make(VT_ARRAY | VT_VARIANT, [](VARIANT& v) { v.parray = VariantArray(); }));
  const Streams good = StreamsOf(Saved(document).get());
  // A fixed seed makes every run damage the same bytes, so a failing round can be repeated.
  std::mt19937 random(46);
  for (int round = 0; round < 300; ++round) {
    Streams damaged = good;
    damaged.erase(kChecksumsStream);  // as a file without them: the readers themselves meet the damage
    for (std::wstring name : {std::wstring(kDocumentStream), std::wstring(kElementsStream)}) {
      std::string& bytes = damaged[name];
      // One round in three cuts both streams short, the others flip one to four bits in each.
      if (round % 3 == 0) {
        // The new length runs from 0 up to the full size, so a stream may also stay whole;
        // together with flips that do no harm, this is why S_OK is accepted below.
        bytes.resize(random() % (bytes.size() + 1));
      } else {
        for (int flips = 1 + random() % 4; flips > 0; --flips) bytes[random() % bytes.size()] ^= 1 << (random() % 8);
      }
    }
    HRESULT hr = S_OK;
    Document* opened = Opened(StorageWith(damaged).get(), &hr);
    // The damage may go unnoticed, but if the load fails it has to be with this answer and no
    // other.
    EXPECT_TRUE(hr == S_OK || hr == STG_E_DOCFILECORRUPT) << std::hex << hr;
    if (!opened) {
      EXPECT_TRUE(opened_.back()->Elements().empty());
    }
  }
}

// Where each element record of an elements stream keeps its id, in reading order (a holder's
// members after it); base: where in the stream the bytes of in start.
void IdPlaces(ContentReader& in, size_t base, size_t size, std::vector<size_t>* places) {
  // A list is a count followed by its records; a record is a text, the size of a block and the
  // block. The block begins with the id, followed by a text and three inner blocks, and whatever
  // is left is the list of the members.
  const std::uint32_t count = in.U32();
  for (std::uint32_t i = 0; i < count && !in.Failed(); ++i) {
    in.Text();
    // What has been read so far is size less what is left. With 500 bytes of which 480 are left
    // after the text, the size field is at 20 and the block, with the id first, at 24.
    const size_t block = base + (size - in.Left()) + 4;  // past the record's size
    ContentReader record = in.Block();
    // Taken before anything is read from the block, because the call for the members needs the
    // full length to work out how far it has read.
    const size_t length = record.Left();
    places->push_back(block);
    record.I32();
    record.Text();
    record.Block();
    record.Block();
    record.Block();
    // The reader is past the record's own fields here, but block and length still describe the
    // whole block, so the places found for members are right as well.
    if (!record.AtEnd()) IdPlaces(record, block, length, places);
  }
}

// An id two element records of a file share, whichever they are (at the top, a member, one
// that refers to another and joins last), refuses the file.
TEST_F(DrawcoreDocumentFile, AnIdTwoElementsShareRefusesTheFile) {
  Line* a = AddLine(0, 0, 10, 0);                                  // record 0
  Group* group = Add(Group::Create(document));                     // record 1
  AddLine(1, 1, 2, 2, &group->Members());                          // record 2, a member
  Add(Dimension::Create(Dimension::Type::LineLength, a->Identity()));  // record 3, joins last
  AddLine(3, 3, 4, 4);                                             // record 4
  const Streams good = StreamsOf(Saved(document).get());
  const std::string& elements = good.at(kElementsStream);
  ContentReader in(elements);
  std::vector<size_t> places;
  IdPlaces(in, 0, elements.size(), &places);
  // Four records at the top and one inside the group; the places follow reading order, so a record
  // number indexes them directly.
  ASSERT_EQ(places.size(), 5u);
  ASSERT_NE(Opened(StorageWith(good).get()), nullptr) << "as saved, it opens";
  struct Shared {
    size_t record, takes;  // record takes the id of takes
  };
  // The pairs cross the roles: two records at the top, a member and a top record in either
  // direction, a dimension in either role, and a member with the id of its own group.
  for (Shared c : {Shared{4, 0}, Shared{2, 0}, Shared{4, 2}, Shared{4, 3}, Shared{3, 1}, Shared{2, 1}}) {
    SCOPED_TRACE(::testing::Message() << "record " << c.record << " with the id of " << c.takes);
    Streams damaged = good;
    damaged.erase(kChecksumsStream);  // the reader itself meets it
    std::string& bytes = damaged[kElementsStream];
    // Only the four bytes of the id change; sizes and contents stay sound, so the refusal can come
    // from nothing but the repeated id.
    std::memcpy(bytes.data() + places[c.record], bytes.data() + places[c.takes], 4);
    HRESULT hr = S_OK;
    EXPECT_EQ(Opened(StorageWith(damaged).get(), &hr), nullptr);
    EXPECT_EQ(hr, STG_E_DOCFILECORRUPT);
    EXPECT_TRUE(opened_.back()->Elements().empty());
  }
}

// The count of elements a file gives comes before them and makes room for them: a file of
// enough lines that the room is faulted in while they are read opens as it was saved; a count
// that is not the file's refuses it, however large, and leaves the next file to open as well.
TEST_F(DrawcoreDocumentFile, AnElementCountThatIsNotTheFilesRefusesIt) {
  constexpr std::uint32_t kLines = 25000;
  // A grid of 100 columns and 250 rows of short lines: number 12345 starts at (45, 123) and ends
  // at (45.5, 123).
  for (std::uint32_t i = 0; i < kLines; ++i) AddLine(i % 100, i / 100, i % 100 + 0.5, i / 100);
  Streams good = StreamsOf(Saved(document).get());
  good.erase(kChecksumsStream);  // the reader itself meets the count
  const std::string expected = ContentDump(document);
  const std::string& elements = good.at(kElementsStream);
  // The highest count a reader would still believe if it allowed eight bytes for a record after
  // the four of the count: in a stream of 804 bytes that is (804 - 4) / 8 = 100.
  const auto mostThatFit = static_cast<std::uint32_t>((elements.size() - 4) / 8);
  // None although records follow, one too few, one too many, as many as could fit, and the highest
  // a 32-bit count can hold.
  for (std::uint32_t count : {0u, kLines - 1, kLines + 1, mostThatFit, 0xFFFFFFFFu}) {
    SCOPED_TRACE(::testing::Message() << "count " << count);
    Streams damaged = good;
    // The count is the first four bytes of the stream; the records behind it stay as they were
    // saved.
    std::memcpy(damaged[kElementsStream].data(), &count, sizeof count);
    HRESULT hr = S_OK;
    EXPECT_EQ(Opened(StorageWith(damaged).get(), &hr), nullptr);
    EXPECT_EQ(hr, STG_E_DOCFILECORRUPT);
    EXPECT_TRUE(opened_.back()->Elements().empty());
  }
  // Opened after all the refusals, so anything a refused count left reserved or half done would
  // show here.
  Document* opened = Opened(StorageWith(good).get());
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->Elements().size(), kLines);
  EXPECT_EQ(ContentDump(opened), expected);

  Streams none = good;
  // Four zero bytes are a count of 0 with nothing behind it. That is a sound empty drawing, unlike
  // the count of 0 above, which left records unread.
  none[kElementsStream] = std::string(4, '\0');
  Document* empty = Opened(StorageWith(none).get());
  ASSERT_NE(empty, nullptr) << "a count of none with no elements after it";
  EXPECT_TRUE(empty->Elements().empty());
}

TEST_F(DrawcoreDocumentFile, TheSheetsSetupOpensAsItWasSaved) {
  com::Ref<IVexSheetSetup> setup;
  ASSERT_EQ(document->GetActiveSheet(IID_IVexSheetSetup, setup.put_void()), S_OK);
  setup->PutPaperUnits(1);
  setup->PutUnitsPrecision(3);
  setup->PutWidth(0.42);
  setup->PutHeight(0.297);
  setup->PutSizeOption(31);
  setup->PutScaleOption(9);
  setup->PutScale(1.0, 20.0);
  setup->PutBottomMargin(0.005);
  setup->PutOrigin(1.5, -2.0);
  Document* opened = Opened(Saved(document).get());
  ASSERT_NE(opened, nullptr);
  // Compares the whole setup, so a setting not put above takes part too, though only with the
  // value it had from the start.
  EXPECT_EQ(opened->RootSheet()->Setup(), document->RootSheet()->Setup());
}

TEST_F(DrawcoreDocumentFile, AddedSheetsOpenWithTheirElementsAndTheBackgroundSheet) {
  Sheet* border = nullptr;
  ASSERT_EQ(document->AddSheet(L"Border", true, &border), S_OK);
  ASSERT_EQ(document->AddSheet(L"Sheet2", false), S_OK);
  border->PutWidth(0.42);
  Line* frame = AddLine(0, 0, 0.4, 0, &border->Members());
  AddLine(1, 1, 2, 2);
  // Takes a reference of its own for the call; the sheet itself stays the document's.
  com::Ref<IDispatch> background(static_cast<IDispatch*>(border));
  ASSERT_EQ(document->RootSheet()->SetBackgroundSheet(background.get()), S_OK);
  ASSERT_EQ(document->RootSheet()->SetBackgroundVisible(VARIANT_TRUE), S_OK);

  Document* opened = Opened(Saved(document).get());
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->Sheets().size(), 3u);
  Sheet* read = opened->FindSheet(L"Border");
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->IsBackground());
  EXPECT_FALSE(opened->FindSheet(L"Sheet2")->IsBackground());
  EXPECT_EQ(read->Setup(), border->Setup());
  // The frame has to be on the sheet it was drawn on, and in the document's index of ids, which
  // covers more than the root sheet.
  ASSERT_EQ(read->Members().Size(), 1u);
  EXPECT_EQ(read->Members().Members()[0]->Id(), frame->Id());
  EXPECT_EQ(opened->FindElement(frame->Id()), read->Members().Members()[0]) << "found by its id";
  // Has to be the opened document's own Border object, found above by name, so the saved reference
  // was joined to a sheet that had been read.
  EXPECT_EQ(opened->RootSheet()->Background(), read);
  EXPECT_TRUE(opened->RootSheet()->BackgroundVisible());
  EXPECT_EQ(opened->Elements().size(), 1u) << "the root sheet keeps only its own elements";
}

// A file whose elements were mostly deleted keeps ids far apart: each opens under its own id,
// ids never held are found nowhere, and new elements go on from the highest, however many.
TEST_F(DrawcoreDocumentFile, IdsFarApartOpenAsSavedAndNewElementsFollowTheHighest) {
  std::vector<Line*> lines;
  for (int i = 0; i < 3000; ++i) lines.push_back(AddLine(i, 0, i, 1));
  // The first, the middle and the last line stay, so the ids in the file have two gaps of more
  // than a thousand.
  const std::vector<LONG> kept = {lines[0]->Id(), lines[1499]->Id(), lines[2999]->Id()};
  for (int i = 1; i < 2999; ++i) {
    if (i == 1499) continue;
    ASSERT_EQ(document->RemoveMember(lines[i]), S_OK);
  }

  Document* opened = Opened(Saved(document).get());
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->Elements().size(), kept.size());
  for (size_t i = 0; i < kept.size(); ++i)
    EXPECT_EQ(opened->FindElement(kept[i]), opened->Elements()[i]) << "id " << kept[i];
  // Looks on both sides of the ids that are held, where a lookup that stops at the nearest id
  // would give a wrong element.
  for (LONG never : {0, -1, 2, kept[1] - 1, kept[1] + 1, kept[2] + 1})
    EXPECT_EQ(opened->FindElement(never), nullptr) << "id " << never;

  std::vector<Element*> added;
  for (int i = 0; i < 3000; ++i) {
    Line* line = Line::Create({{0, 0}, {1, 1}, 0.0, 1.0});
    ASSERT_EQ(opened->AddMember(opened->Root(), line), S_OK);
    line->Release();
    // Ids go on from the highest in the file and never fill the gaps: the first new line gets
    // kept[2] + 1 and the last kept[2] + 3000.
    EXPECT_EQ(line->Id(), kept[2] + 1 + i);
    added.push_back(line);
  }
  for (LONG id : kept) EXPECT_NE(opened->FindElement(id), nullptr) << "id " << id;
  for (Element* line : added) ASSERT_EQ(opened->FindElement(line->Id()), line);
  LONG count = 0;
  ASSERT_EQ(opened->GetObjectCount(&count), S_OK);
  // The three lines from the file and the 3000 added.
  EXPECT_EQ(count, 3003);

  // A group of its own makes the removal one step, so that Undo(1) brings back this line and
  // leaves the others alone.
  opened->Undo().BeginGroup(12528, L"Delete");
  ASSERT_EQ(opened->RemoveMember(added.back()), S_OK);
  opened->Undo().EndGroup(false);
  EXPECT_EQ(opened->FindElement(kept[2] + 3000), nullptr);
  opened->Undo().Undo(1);
  EXPECT_EQ(opened->FindElement(kept[2] + 3000), added.back()) << "undo brings the id back";
}

// The sheets' attribute sets (the drawing's working units among them) open as they were saved.
TEST_F(DrawcoreDocumentFile, SheetAttributeSetsOpenAsSaved) {
  // The second sheet gets no sets; it is there to show at the end that those of the root sheet are
  // not given to every sheet.
  ASSERT_EQ(document->AddSheet(L"Sheet2", false), S_OK);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_I4;
  value.lVal = 1000;
  // The function edits the sheet's sets in place and answers whether it succeeded.
  ASSERT_EQ(document->RootSheet()->EditAttributes([&](AttributeSets& sets) {
    sets.push_back({L"MSTN_GLOBALS", {}});
    return sets.back().Set(L"MuVal", value, {VT_I4, 0, {}});
  }), S_OK);
  Document* opened = Opened(Saved(document).get());
  ASSERT_NE(opened, nullptr);
  ASSERT_EQ(opened->RootSheet()->Attributes().size(), 1u);
  const AttributeSet& set = opened->RootSheet()->Attributes().front();
  EXPECT_EQ(set.name, L"MSTN_GLOBALS");
  ASSERT_NE(set.Find(L"MuVal"), nullptr);
  EXPECT_EQ(set.Find(L"MuVal")->Value().lVal, 1000);
  EXPECT_TRUE(opened->FindSheet(L"Sheet2")->Attributes().empty());
}

// A saved document file changed on the disk after its save, as a test changes it: through
// the storage functions, so that the compound file itself stays sound.
class DrawcoreDocumentFileOnDisk : public DrawcoreDocumentFile {
 protected:
  // The second sheet gives the file a sheet that can be lost while the first stays whole; the
  // lines are on the first.
  void SetUp() override {
    DrawcoreDocumentFile::SetUp();
    ASSERT_EQ(document->AddSheet(L"Sheet2", false), S_OK);
    AddLine(0, 0, 10, 0);
    AddLine(1, 1, 2, 2);
    ASSERT_EQ(static_cast<IPersistFile*>(document)->Save(file_.wstring().c_str(), TRUE), S_OK);
  }
  void TearDown() override {
    std::filesystem::remove(file_);
    DrawcoreDocumentFile::TearDown();
  }
  void Change(const std::function<void(IStorage*)>& change) {
    com::Ref<IStorage> root;
    // Opened transacted: nothing reaches the file before the Commit below. An ASSERT that fails
    // inside change leaves only that function, so the Commit still runs.
    ASSERT_EQ(StgOpenStorage(file_.wstring().c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE | STGM_TRANSACTED,
                             nullptr, 0, root.put()), S_OK);
    change(root.get());
    ASSERT_EQ(root->Commit(STGC_DEFAULT), S_OK);
  }
  // A new document opened from the file (null when Load fails; *result gets its answer).
  Document* OpenedFile(HRESULT* result) {
    // Works as Opened does, but through IPersistFile; a document that fails to load stays last in
    // opened_, where its list of unread elements can be asked for.
    Document* opened = Document::Create(L"Opened");
    opened_.push_back(opened);
    *result = static_cast<IPersistFile*>(opened)->Load(file_.wstring().c_str(), STGM_READ);
    return SUCCEEDED(*result) ? opened : nullptr;
  }

  // The process id keeps test runs that go on at the same time from sharing the file.
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("checked-" + std::to_string(::getpid()) + ".vxd");
};

// One line for each unread element, its path and the reason, so that a whole list can be compared
// at once and a failure prints it.
std::vector<std::wstring> Described(const std::vector<storage::UnreadElement>& unread) {
  std::vector<std::wstring> lines;
  for (const storage::UnreadElement& element : unread) lines.push_back(element.path + L": " + element.reason);
  return lines;
}

// Changes one bit of the middle byte and keeps the length, so a reader that checks only sizes
// would not notice.
void FlipAByteOf(IStorage* storage, const wchar_t* name) {
  Streams streams = StreamsOf(storage);
  std::string bytes = streams[name];
  ASSERT_FALSE(bytes.empty());
  bytes[bytes.size() / 2] ^= 0x10;
  PutStream(storage, name, bytes);
}

// A stream the checksum stream lists that is missing (renamed, unlinked) or holds other bytes
// is named; the drawing opens without it when it can, and does not open when it cannot. A
// document loaded from a storage, which may be written back, refuses any of it.
TEST_F(DrawcoreDocumentFileOnDisk, StreamsThatAreNotAsSavedAreNamedAndWhatIsSoundOpens) {
  const std::string content = ContentDump(document);
  // Compared word for word with the reason the document gives, so a change of that wording has to
  // be made here too.
  const std::wstring differs = L"its bytes are not those saved (their checksum differs)";
  // A change made to the saved file, the answer a load from the file then gives, and the elements
  // it names as unread.
  struct ChangeCase {
    const char* what;
    std::function<void(IStorage*)> change;
    HRESULT answer;
    std::vector<std::wstring> named;
  };
  // STG_S_PARTLYREAD is a success code, so a document comes back without its added sheets or with
  // its checksums unread. The elements stream cannot be done without, and its loss or damage is a
  // failure.
  const std::vector<ChangeCase> cases = {
      {"a byte of the added sheets flipped", [](IStorage* s) { FlipAByteOf(s, kSheetsStream); }, STG_S_PARTLYREAD,
       {L"Sheets: " + differs}},
      {"the added sheets renamed", [](IStorage* s) { ASSERT_EQ(s->RenameElement(kSheetsStream, L"Sheetz"), S_OK); },
       STG_S_PARTLYREAD, {L"Sheets: it was not found"}},
      {"the added sheets gone", [](IStorage* s) { ASSERT_EQ(s->DestroyElement(kSheetsStream), S_OK); },
       STG_S_PARTLYREAD, {L"Sheets: it was not found"}},
      {"the checksums cut short (the rest is read unchecked)",
       [](IStorage* s) { PutStream(s, kChecksumsStream, StreamsOf(s)[kChecksumsStream].substr(0, 9)); },
       STG_S_PARTLYREAD, {L"Checksums: it does not read"}},
      {"a byte of the elements flipped", [](IStorage* s) { FlipAByteOf(s, kElementsStream); }, STG_E_DOCFILECORRUPT,
       {L"Elements: " + differs}},
      {"the elements renamed", [](IStorage* s) { ASSERT_EQ(s->RenameElement(kElementsStream, L"Elementz"), S_OK); },
       STG_E_DOCFILECORRUPT, {L"Elements: it was not found"}},
  };
  const std::string saved = [&] {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }();
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from the file as it was saved, since Change alters it in place. The stream
    // is a temporary that closes at the end of the statement, before the storage functions open
    // the file.
    std::ofstream(file_, std::ios::binary | std::ios::trunc) << saved;
    Change(c.change);
    HRESULT hr = S_OK;
    Document* opened = OpenedFile(&hr);
    EXPECT_EQ(hr, c.answer);
    // Asked of the last document made, whether or not the load succeeded: a refused file has to
    // say what was wrong too.
    EXPECT_EQ(Described(opened_.back()->UnreadFromFile()), c.named);
    if (opened) {
      EXPECT_EQ(ContentDump(opened), content) << "the first sheet's elements are whole";
      // Only the cases that name the Sheets stream lose the second sheet; with the checksums cut
      // short both sheets are read.
      EXPECT_EQ(opened->Sheets().size(), c.named[0].starts_with(L"Sheets") ? 1u : 2u);
    }
    com::Ref<IStorage> root;
    ASSERT_EQ(StgOpenStorage(file_.wstring().c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0,
                             root.put()), S_OK);
    // The file that could be opened in part through IPersistFile is refused whole here, since a
    // later save into the same storage would lose what was not read.
    Opened(root.get(), &hr);
    EXPECT_EQ(hr, STG_E_DOCFILECORRUPT) << "through IPersistStorage";
  }
}

// A file written with its checksums opens without a word; one whose version says an earlier
// version wrote it holds checksums only as an element that version kept along without
// knowing them, and they are not held against the streams it rewrote.
TEST_F(DrawcoreDocumentFileOnDisk, ChecksumsKeptAlongByAnEarlierVersionAreNotHeldAgainstTheFile) {
  HRESULT hr = S_OK;
  ASSERT_NE(OpenedFile(&hr), nullptr);
  EXPECT_EQ(hr, S_OK);
  EXPECT_TRUE(opened_.back()->UnreadFromFile().empty());
  std::string earlierChecksums;
  Change([&](IStorage* s) { earlierChecksums = StreamsOf(s)[kChecksumsStream]; });
  // Adds a line after the old checksums were taken, so the Document and Elements streams saved
  // next no longer match them.
  AddLine(5, 5, 6, 6);
  ASSERT_EQ(static_cast<IPersistFile*>(document)->Save(file_.wstring().c_str(), TRUE), S_OK);
  const std::string content = ContentDump(document);
  for (std::uint32_t minor : {1u, 0u}) {
    SCOPED_TRACE(minor);
    Change([&](IStorage* s) {
      // Puts the first save's checksums beside the second save's streams, as a writer that copies
      // the stream without knowing it would leave them.
      PutStream(s, kChecksumsStream, earlierChecksums);
      std::string version = StreamsOf(s)[kVersionStream];
      // Bytes 4 to 7 of the version stream are the minor version.
      std::memcpy(version.data() + 4, &minor, 4);
      PutStream(s, kVersionStream, version);
    });
    Document* opened = OpenedFile(&hr);
    // With minor version 1 the checksums count, and both streams that changed are named; the added
    // sheets did not change and are not.
    if (minor == 1) {
      EXPECT_EQ(hr, STG_E_DOCFILECORRUPT);
      const std::wstring differs = L": its bytes are not those saved (their checksum differs)";
      EXPECT_EQ(Described(opened_.back()->UnreadFromFile()),
                (std::vector<std::wstring>{L"Document" + differs, L"Elements" + differs}));
      continue;
    }
    // With minor version 0 the same old checksums are passed over, and the file opens complete
    // with the added line.
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(hr, S_OK);
    EXPECT_EQ(ContentDump(opened), content);
  }
}

}  // namespace
}  // namespace drawcore::testing
