#include "document_archive.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <memory>
#include <set>

#include "../elements/element_readers.h"
#include "attribute_stream.h"
#include "drawcore/document.h"
#include "drawcore/document_format.h"
#include "drawcore/element_heap.h"
#include "drawcore/layer_manager.h"
#include "drawcore/sheet.h"
#include "stream_checks.h"

namespace drawcore {

namespace {

constexpr HRESULT kDamaged = static_cast<HRESULT>(0x80030109);        // STG_E_DOCFILECORRUPT
constexpr HRESULT kLaterVersion = static_cast<HRESULT>(0x80030104);   // STG_E_OLDFORMAT
constexpr HRESULT kCannotSave = static_cast<HRESULT>(0x80030103);     // STG_E_CANTSAVE
// Elements nest through groups; deeper content is taken for damage.
constexpr int kMaxNesting = 64;
// The most room the element heap makes for each byte of element records still to be read,
// whatever count the file gives (a line holds about 1.3 bytes of it for each of its record's).
constexpr std::size_t kHeapBytesPerRecordByte = 4;

std::vector<ContentPart>& Parts() {
  static std::vector<ContentPart> parts;
  return parts;
}

const std::string_view* Find(const StreamViews& streams, const wchar_t* name) {
  for (const auto& [stream, bytes] : streams)
    if (stream == name) return &bytes;
  return nullptr;
}

void WriteSymbology(ContentWriter& out, const Symbology& symbology) {
  out.U32(symbology.color);
  out.F64(symbology.width);
  out.Text(symbology.styleName);
  out.Text(symbology.dashName);
}

// Into symbology as it stands: an element's own texts take the names without new memory
// where they fit.
void ReadSymbologyInto(ContentReader& in, Symbology& symbology) {
  symbology.color = in.U32();
  symbology.width = in.F64();
  in.TextInto(symbology.styleName);
  in.TextInto(symbology.dashName);
  if (!std::isfinite(symbology.width) || symbology.width < 0) in.Fail();
}

Symbology ReadSymbology(ContentReader& in) {
  Symbology symbology;
  ReadSymbologyInto(in, symbology);
  return symbology;
}

// Room in the element heap for a drawing's elements while they are read: made once the first
// is read, each of the rest taken to be like it, from the count the file gives, but no more
// than the bytes left of the stream can hold, whatever the count says. The heap stops making
// it when the reading ends, however it ends.
class RoomForElements {
 public:
  RoomForElements() : heldBefore_(element_heap::Used().held) {}
  ~RoomForElements() { element_heap::StopMakingRoom(); }
  RoomForElements(const RoomForElements&) = delete;
  RoomForElements& operator=(const RoomForElements&) = delete;

  void MakeForTheRest(std::uint32_t rest, std::size_t bytesLeft) const {
    const std::size_t held = element_heap::Used().held;
    if (rest == 0 || held <= heldBefore_) return;
    const std::size_t first = held - heldBefore_, most = bytesLeft * kHeapBytesPerRecordByte;
    element_heap::MakeRoom(first > most / rest ? most : first * rest);
  }

 private:
  const std::size_t heldBefore_;
};

// Whether element or a holder of it is in the set.
bool InSet(const Element* element, const std::set<const Element*>& set) {
  for (const Element* at = element; at; at = at->Owner() ? Element::From(at->Owner()->Self()) : nullptr)
    if (set.count(at)) return true;
  return false;
}

// The sheet's setup after its scale; a length that is not finite, a negative one or a scale
// length of 0 fails the block.
void ReadSheetSetup(ContentReader& in, SheetSetupValues& setup) {
  SheetSetupValues read;
  for (LONG* option : {&read.paperUnits, &read.unitsPrecision, &read.sizeOption, &read.scaleOption}) *option = in.I32();
  for (double* length : {&read.width, &read.height, &read.paperScale, &read.modelScale, &read.topMargin,
                         &read.leftMargin, &read.rightMargin, &read.bottomMargin, &read.originX, &read.originY})
    *length = in.F64();
  const bool sound = std::isfinite(read.width) && std::isfinite(read.height) && read.width >= 0 && read.height >= 0 &&
                     read.paperScale > 0 && read.modelScale > 0 && std::isfinite(read.paperScale) &&
                     std::isfinite(read.modelScale) && read.paperUnits >= 0 && read.paperUnits <= 2;
  if (in.Failed() || !sound) {
    in.Fail();
    return;
  }
  setup = read;
}

void WriteSheetSetup(ContentWriter& out, const SheetSetupValues& setup) {
  for (LONG option : {setup.paperUnits, setup.unitsPrecision, setup.sizeOption, setup.scaleOption}) out.I32(option);
  for (double length : {setup.width, setup.height, setup.paperScale, setup.modelScale, setup.topMargin,
                        setup.leftMargin, setup.rightMargin, setup.bottomMargin, setup.originX, setup.originY})
    out.F64(length);
}

// The records of an element's members (own: a group's list; null for a kind without members)
// close its record, each read by readMember; in is damaged unless the record ends there.
template <class ReadMember>
void ReadMemberRecords(ContentReader& in, ContentReader& record, MemberList* own, ReadMember readMember) {
  if (own) {
    std::uint32_t count = record.Count(8);
    for (std::uint32_t i = 0; i < count && !record.Failed(); ++i) readMember(record, *own);
  }
  if (record.Failed() || !record.AtEnd()) in.Fail();
}

}  // namespace

// Whether every element the element refers to is saved with it (one that left the document
// travels inside the link): links are element links (element_links.h) one after the other.
bool DocumentArchive::LinksWithin(const Element& element, const Saved& saved) {
  if (!element.HasLinks() || saved(nullptr)) return true;
  ContentWriter out;
  element.WriteLinks(out);
  ContentReader in(out.Bytes());
  while (!in.AtEnd()) {
    LONG id = in.I32();
    in.I32();
    if (in.Bool()) {
      in.Text();
      in.Block();
      continue;
    }
    const Element* linked = id > 0 && element.OwnerDocument() ? element.OwnerDocument()->FindElement(id) : nullptr;
    if (id != 0 && (!linked || !saved(linked))) return false;
  }
  return true;
}

void RegisterContentPart(ContentPart part) {
  for (ContentPart& known : Parts()) {
    if (known.stream == part.stream) {
      known = std::move(part);
      return;
    }
  }
  Parts().push_back(std::move(part));
}

std::vector<std::wstring> DocumentArchive::KnownStreams() {
  std::vector<std::wstring> names{kVersionStream, kDocumentStream,        kElementsStream,
                                  kSheetsStream,  kSheetAttributesStream, kChecksumsStream};
  for (const ContentPart& part : Parts()) names.push_back(part.stream);
  return names;
}

std::vector<std::wstring> DocumentArchive::RequiredStreams() {
  return {kVersionStream, kDocumentStream, kElementsStream};
}

std::string DocumentArchive::VersionBytes(std::uint32_t kind) {
  ContentWriter out;
  out.U32(kFormatMajor);
  out.U32(kFormatMinor);
  out.U32(kind);
  return out.Take();
}

// ---- Writing --------------------------------------------------------------------------------

void DocumentArchive::WriteEngineState(ContentWriter& out, const Element& element) {
  size_t block = out.BeginBlock();
  out.Text(element.LayerName());
  out.U32(element.displayFlags_);
  WriteSymbology(out, *element.symbology_);
  out.Bool(element.ownSymbology_);
  out.I32(element.styleKey_);
  out.Bool(element.deleteProtected_);
  WriteAttributeSets(out, element.Attributes());
  out.EndBlock(block);
}

bool DocumentArchive::WriteElement(ContentWriter& out, const Element& element, const Saved& saved) {
  out.Text(std::wstring(element.KindName(), element.KindName() + std::char_traits<char>::length(element.KindName())));
  size_t record = out.BeginBlock();
  out.I32(element.Id());
  const std::wstring* name = element.Owner() ? element.Owner()->NameOf(&element) : nullptr;
  out.Text(name ? *name : std::wstring());
  WriteEngineState(out, element);
  size_t content = out.BeginBlock();
  if (!element.WriteContent(out)) return false;
  out.EndBlock(content);
  size_t links = out.BeginBlock();
  element.WriteLinks(out);
  out.EndBlock(links);
  if (MemberList* members = const_cast<Element&>(element).OwnMembers()) {
    std::vector<const Element*> kept;
    for (const Element* member : members->Members())
      if (LinksWithin(*member, saved)) kept.push_back(member);  // all of them in a whole save
    out.U32(static_cast<std::uint32_t>(kept.size()));
    for (const Element* member : kept)
      if (!WriteElement(out, *member, saved)) return false;
  }
  out.EndBlock(record);
  return true;
}

HRESULT DocumentArchive::Write(Document& document, const std::vector<Element*>* only, DocumentStreams* streams) {
  streams->clear();
  streams->emplace_back(kVersionStream, VersionBytes(document.symbolFile_ ? kSymbolFile : kDrawingFile));

  ContentWriter settings;
  size_t block = settings.BeginBlock();
  settings.I32(document.nextId_);
  settings.I32(document.dragAllowed_);
  settings.I32(document.ribbonWanted_);
  settings.I32(document.limitHandOff_);
  settings.I32(document.numberDecimals_);
  settings.EndBlock(block);
  block = settings.BeginBlock();
  const std::vector<std::wstring> layers = document.Layers();
  settings.U32(static_cast<std::uint32_t>(layers.size()));
  for (const std::wstring& layer : layers) settings.Text(layer);
  settings.Text(document.ActiveLayer());
  settings.EndBlock(block);
  block = settings.BeginBlock();
  WriteSymbology(settings, document.activeSymbology_);
  settings.EndBlock(block);
  block = settings.BeginBlock();
  settings.U32(1);
  size_t sheet = settings.BeginBlock();
  settings.Text(document.sheet_->name_);
  const SheetSetupValues& setup = document.sheet_->setup_;
  settings.F64(setup.paperScale / setup.modelScale);
  // The whole setup follows the scale; files without it read as a sheet of that scale.
  WriteSheetSetup(settings, setup);
  settings.EndBlock(sheet);
  settings.EndBlock(block);
  streams->emplace_back(kDocumentStream, settings.Take());

  const std::vector<Element*>& chosen = only ? *only : document.Elements();
  std::set<const Element*> set(chosen.begin(), chosen.end());
  // saved(nullptr): whether everything is saved.
  Saved saved = [&](const Element* element) { return !only || (element && InSet(element, set)); };
  std::vector<const Element*> roots;
  for (const Element* element : chosen)
    if (LinksWithin(*element, saved)) roots.push_back(element);
  ContentWriter elements;
  elements.U32(static_cast<std::uint32_t>(roots.size()));
  for (const Element* element : roots)
    if (!WriteElement(elements, *element, saved)) return kCannotSave;
  streams->emplace_back(kElementsStream, elements.Take());
  if (!only) {
    ContentWriter sheets;
    if (!WriteSheets(document, saved, sheets)) return kCannotSave;
    if (!sheets.Bytes().empty()) streams->emplace_back(kSheetsStream, sheets.Take());
    ContentWriter sheetSets;
    if (WriteSheetAttributes(document, sheetSets)) streams->emplace_back(kSheetAttributesStream, sheetSets.Take());
  }

  for (const ContentPart& part : Parts()) {
    ContentWriter out;
    if (part.write(document, saved, out)) streams->emplace_back(part.stream, out.Take());
  }
  streams->emplace_back(kChecksumsStream, StreamChecksOf(*streams));
  return S_OK;
}

// Nothing when the document has one sheet without a background sheet.
bool DocumentArchive::WriteSheets(Document& document, const Saved& saved, ContentWriter& out) {
  const std::vector<Sheet*>& sheets = document.sheets_;
  if (sheets.size() == 1 && !sheets.front()->backgroundSheet_) return true;
  out.U32(static_cast<std::uint32_t>(sheets.size() - 1));
  for (size_t i = 1; i < sheets.size(); ++i) {
    const Sheet& sheet = *sheets[i];
    out.Text(sheet.name_);
    out.Bool(sheet.background_);
    WriteSheetSetup(out, sheet.setup_);
    out.Bool(sheet.backgroundVisible_);
    const std::vector<Element*>& members = const_cast<Sheet&>(sheet).Members().Members();
    out.U32(static_cast<std::uint32_t>(members.size()));
    for (const Element* element : members)
      if (!WriteElement(out, *element, saved)) return false;
  }
  for (const Sheet* sheet : sheets) out.Text(sheet->backgroundSheet_ ? sheet->backgroundSheet_->name_ : L"");
  out.Bool(sheets.front()->backgroundVisible_);
  return true;
}

// False (nothing to write) when no sheet has attribute sets.
bool DocumentArchive::WriteSheetAttributes(const Document& document, ContentWriter& out) {
  const std::vector<Sheet*>& sheets = document.sheets_;
  if (std::none_of(sheets.begin(), sheets.end(), [](const Sheet* sheet) { return !sheet->attributes_.empty(); }))
    return false;
  out.U32(static_cast<std::uint32_t>(sheets.size()));
  for (const Sheet* sheet : sheets) WriteAttributeSets(out, sheet->attributes_);
  return true;
}

bool DocumentArchive::ReadSheetAttributes(ContentReader& in, Document& document) {
  if (in.Count(1) != document.sheets_.size() || in.Failed()) return false;
  for (Sheet* sheet : document.sheets_) sheet->attributes_ = ReadAttributeSets(in);
  return !in.Failed() && in.AtEnd();
}

bool DocumentArchive::ReadSheets(ContentReader& in, Reading& reading) {
  Document& document = reading.document;
  std::uint32_t added = in.Count(8);
  for (std::uint32_t i = 0; i < added && !in.Failed(); ++i) {
    std::wstring name = in.Text();
    bool background = in.Bool();
    Sheet* sheet = nullptr;
    if (in.Failed() || FAILED(document.AddSheet(name, background, &sheet))) return false;
    ReadSheetSetup(in, sheet->setup_);
    sheet->backgroundVisible_ = in.Bool();
    std::uint32_t count = in.Count(8);
    for (std::uint32_t e = 0; e < count && !in.Failed(); ++e) ReadElement(in, reading, sheet->Members(), 0);
  }
  for (Sheet* sheet : document.sheets_) {
    std::wstring name = in.Text();
    if (name.empty()) continue;
    Sheet* background = document.FindSheet(name);
    if (!background || !background->background_ || background == sheet) return false;
    sheet->backgroundSheet_ = background;
  }
  document.sheet_->backgroundVisible_ = in.Bool();
  return !in.Failed() && in.AtEnd();
}

// ---- Reading --------------------------------------------------------------------------------

// state: the engine block. An element that joins the document takes its layer there by id
// (Element::JoinLayers keeps it), as it would by name.
bool DocumentArchive::ReadEngineState(ContentReader& state, Element& element, Reading& reading, bool joins) {
  state.TextInto(reading.layer);
  element.displayFlags_ = state.U32();
  ReadSymbologyInto(state, reading.symbology);
  element.ownSymbology_ = state.Bool();
  element.styleKey_ = state.I32();
  element.deleteProtected_ = state.Bool();
  AttributeSets attributes = ReadAttributeSets(state);
  if (element.styleKey_ < 0) state.Fail();
  if (state.Failed()) return false;
  element.symbology_ = ShareSymbology(reading);
  if (!attributes.empty()) element.OwnExtras().attributes = std::move(attributes);
  const LayerManager& layers = reading.document.LayerTable();
  const LayerEntry* layer = joins && !reading.layer.empty() ? layers.FindLayer(reading.layer) : nullptr;
  if (layer)
    element.layerId_ = layer->id;
  else
    element.SetFreeLayer(reading.layer);
  return true;
}

// The symbology just read, as the elements read before it hold it when one of the last few
// did. The most recent is asked first: the elements of a drawing come in runs of one look.
SharedSymbology DocumentArchive::ShareSymbology(Reading& reading) {
  constexpr size_t kKept = 16;
  std::vector<SharedSymbology>& known = reading.symbologies;
  for (size_t i = known.size(); i-- > 0;) {
    if (!IdenticalSymbology(*known[i], reading.symbology)) continue;
    if (i + 1 != known.size()) std::rotate(known.begin() + static_cast<std::ptrdiff_t>(i),
                                           known.begin() + static_cast<std::ptrdiff_t>(i) + 1, known.end());
    return known.back();
  }
  SharedSymbology read(reading.symbology);
  if (known.size() == kKept) known.erase(known.begin());
  known.push_back(read);
  return read;
}

DocumentArchive::Reading::~Reading() {
  for (Pending& p : pending) p.element->Release();
  for (auto& [id, element] : goneById)
    if (element->OwnMembers()) {
      element->AddRef();
      document.keptFree_.push_back(element);
    }
  for (Element* element : gone) element->Release();
}

void DocumentArchive::WriteGoneElement(ContentWriter& out, const Element& element) {
  WriteElement(out, element, [](const Element*) { return true; });
}

// A free element: its members (a group's) are free with it; none of them refers to others.
// The same free element measured through several links is read once and shared.
Element* DocumentArchive::ReadGoneElement(ContentReader& in, Reading& reading) {
  Element* element = ReadGoneRecord(in, reading, nullptr, 0);
  if (!element) return nullptr;
  auto [known, added] = reading.goneById.emplace(element->Id(), element);
  return known->second;
}

DocumentArchive::ElementRecord::ElementRecord(ContentReader& in) {
  kind = in.ByteText();
  record = in.Block();
  id = record.I32();
  name = record.Text();
  state = record.Block();
  content = record.Block();
  links = record.Block();
}

// members: the list of the free group the record is a member of, null for the top. A free
// element refers to nothing: its links are left unread.
Element* DocumentArchive::ReadGoneRecord(ContentReader& in, Reading& reading, MemberList* members, int depth) {
  ElementRecord read(in);
  auto& [kind, record, id, name, state, content, links] = read;
  Element* element = id > 0 && depth < kMaxNesting && !record.Failed()
                         ? ReadElementContent(kind, content, reading.document)
                         : nullptr;
  if (!element) {
    in.Fail();
    return nullptr;
  }
  reading.gone.push_back(element);
  if (!ReadEngineState(state, *element, reading, false) || element->HasLinks()) {
    in.Fail();
    return nullptr;
  }
  element->id_ = id;
  if (members) {
    if (!name.empty() && members->Named(name)) in.Fail();
    members->Insert(element, members->Size());
    members->SetName(element, name);
  }
  ReadMemberRecords(in, record, element->OwnMembers(), [&](ContentReader& members, MemberList& own) {
    ReadGoneRecord(members, reading, &own, depth + 1);
  });
  return in.Failed() ? nullptr : element;
}

Element* DocumentArchive::ReadElement(ContentReader& in, Reading& reading, MemberList& list, int depth) {
  ElementRecord read(in);
  auto& [kind, record, id, name, state, content, links] = read;
  // Every element read so far is in the document or waits for it: an id seen before is in one of them.
  const bool seen = reading.document.FindElement(id) || reading.byId.count(id);
  if (in.Failed() || record.Failed() || depth >= kMaxNesting || id <= 0 || seen) {
    in.Fail();
    return nullptr;
  }
  Element* element = ReadElementContent(kind, content, reading.document);
  if (!element || !ReadEngineState(state, *element, reading, true)) {
    if (element) element->Release();
    in.Fail();
    return nullptr;
  }
  if (element->HasLinks()) {
    // Joins its list once what it refers to exists: at its place, in order, after the rest.
    // The reading keeps the creator's reference until then.
    reading.pending.push_back({element, &list, list.Size() + reading.pendingIn[&list]++, id, name, links});
    reading.byId[id] = element;
  } else {
    HRESULT hr = reading.document.InsertLoaded(list, element, id, name);
    element->Release();  // the list holds it, or it is gone
    if (FAILED(hr)) {
      in.Fail();
      return nullptr;
    }
  }
  ReadMemberRecords(in, record, element->OwnMembers(), [&](ContentReader& members, MemberList& own) {
    ReadElement(members, reading, own, depth + 1);
  });
  return element;
}

bool DocumentArchive::InsertPending(Reading& reading) {
  ElementLookup find{[&](LONG id) -> Element* {
                       auto it = reading.byId.find(id);
                       return it != reading.byId.end() ? it->second : reading.document.FindElement(id);
                     },
                     [&](ContentReader& in) { return ReadGoneElement(in, reading); }};
  for (Pending& pending : reading.pending) {
    pending.element->ReadLinks(pending.links, find);
    if (pending.links.Failed() || !pending.links.AtEnd()) return false;
  }
  std::stable_sort(reading.pending.begin(), reading.pending.end(),
                   [](const Pending& a, const Pending& b) { return a.index < b.index; });
  Document& document = reading.document;
  for (Pending& pending : reading.pending) {
    MemberList& list = *pending.list;
    if (pending.index > list.Size() || document.byId_.Find(pending.id) ||
        (!pending.name.empty() && list.Named(pending.name)))
      return false;
    pending.element->id_ = pending.id;
    document.InsertRaw(list, pending.element, pending.index, pending.name);
  }
  return true;
}

HRESULT DocumentArchive::ReadStreams(Document& document, const StreamViews& streams) {
  const std::string_view* version = Find(streams, kVersionStream);
  const std::string_view* settingsBytes = Find(streams, kDocumentStream);
  const std::string_view* elementsBytes = Find(streams, kElementsStream);
  if (!version || !settingsBytes || !elementsBytes) return kDamaged;  // RequiredStreams
  ContentReader versionIn(*version);
  std::uint32_t major = versionIn.U32();
  versionIn.U32();
  std::uint32_t kind = versionIn.U32();
  if (versionIn.Failed() || kind > kSymbolFile) return kDamaged;
  if (major != kFormatMajor) return kLaterVersion;
  document.symbolFile_ = kind == kSymbolFile;

  ContentReader settingsIn(*settingsBytes);
  ContentReader settings = settingsIn.Block();
  LONG nextId = settings.I32();
  document.dragAllowed_ = settings.I32();
  document.ribbonWanted_ = settings.I32();
  document.limitHandOff_ = settings.I32();
  document.numberDecimals_ = settings.I32();
  ContentReader layersIn = settingsIn.Block();
  std::vector<std::wstring> layers(layersIn.Count(4));
  for (std::wstring& layer : layers) layer = layersIn.Text();
  std::wstring active = layersIn.Text();
  if (std::find(layers.begin(), layers.end(), active) == layers.end()) layersIn.Fail();
  document.RestoreLayers(layers, active);
  ContentReader symbologyIn = settingsIn.Block();
  document.activeSymbology_ = ReadSymbology(symbologyIn);
  ContentReader sheetsIn = settingsIn.Block();
  std::uint32_t sheets = sheetsIn.Count(4);
  ContentReader sheet = sheetsIn.Block();
  std::wstring sheetName = sheet.Text();
  double scale = sheet.F64();
  if (sheets != 1 || !(scale > 0) || !std::isfinite(scale)) sheetsIn.Fail();
  document.sheet_->name_ = sheetName;
  document.sheet_->SetScale(scale);
  if (!sheet.AtEnd()) ReadSheetSetup(sheet, document.sheet_->setup_);
  if (settingsIn.Failed() || settings.Failed() || layersIn.Failed() || symbologyIn.Failed() || sheetsIn.Failed() ||
      sheet.Failed() || document.numberDecimals_ < 0 || document.numberDecimals_ > 12 || nextId <= 0)
    return kDamaged;

  ContentReader elements(*elementsBytes);
  Reading reading(document);
  std::uint32_t count = elements.Count(8);
  // The count is checked against the stream's length: room for it is no more than the file holds.
  document.Root().Reserve(count);
  document.byId_.Reserve(count);
  {
    const RoomForElements room;
    for (std::uint32_t i = 0; i < count && !elements.Failed(); ++i) {
      ReadElement(elements, reading, document.Root(), 0);
      if (i == 0) room.MakeForTheRest(count - 1, elements.Left());
    }
  }
  if (elements.Failed() || !elements.AtEnd()) return kDamaged;
  if (const std::string_view* sheetBytes = Find(streams, kSheetsStream)) {
    ContentReader sheetsContent(*sheetBytes);
    if (!ReadSheets(sheetsContent, reading)) return kDamaged;
  }
  if (const std::string_view* setBytes = Find(streams, kSheetAttributesStream)) {
    ContentReader setsContent(*setBytes);
    if (!ReadSheetAttributes(setsContent, document)) return kDamaged;
  }
  if (!InsertPending(reading)) return kDamaged;

  for (const ContentPart& part : Parts()) {
    const std::string_view* bytes = Find(streams, part.stream.c_str());
    if (!bytes) continue;
    ContentReader in(*bytes);
    HRESULT hr = part.read(document, in);
    if (FAILED(hr)) return hr;
    if (in.Failed()) return kDamaged;
  }
  LONG highest = document.byId_.Highest();
  document.nextId_ = std::max(nextId, highest + 1);
  return S_OK;
}

HRESULT DocumentArchive::Read(Document& document, const StreamViews& streams) {
  HRESULT hr = ReadStreams(document, streams);
  if (FAILED(hr)) document.Empty();
  document.undo_.Clear();
  document.modified_ = false;
  return hr;
}

}  // namespace drawcore
