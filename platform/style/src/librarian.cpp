/*
 * Keeps a document's styles in numbered slots and finds them by id, by name or as the active style
 * of a type. A style enters through Hold, which gives it its id, makes this librarian its holder
 * and indexes its name; Remove empties the slot but keeps it, so the other ids stand. Edits call
 * Changing first, which lets the document's undo take the old state through SaveState and put it
 * back through RestoreState. WriteContent and ReadContent carry the same slots to and from a
 * document file, while IsStyleInUse and StyleModified walk the document's elements.
 */
#include "librarian.h"

#include "fill_style.h"

#include "dimension_style.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>

#include "drawcore/element.h"
#include "drawcore/eng.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/variant_list.h"

#include "com/bstr.h"
#include "com/query_among.h"
#include "com/runtime.h"
#include "com/simple_object.h"
#include "drawcore/document.h"
#include "frame_style.h"
#include "linear_style.h"
#include "style_name_list.h"
#include "text_style.h"

namespace style {

namespace {

// Private to this library: answers the Librarian itself (no reference).
VEX_IID(IID_StyleLibrarian, 7E3F1A01-5C2B-4D61-9A40-3D1E0A6B2D24);

}  // namespace

Librarian* Librarian::Create(drawcore::Document* document) {
  auto* librarian = new Librarian(document);
  librarian->HoldDefaults();
  return librarian;
}

// Made before any undo group could record them: a document starts with these.
void Librarian::HoldDefaults() {
  // While document_ is null, Changing and StyleChanging record nothing; the pointer is put back
  // once the defaults are held.
  drawcore::Document* document = std::exchange(document_, nullptr);
  // Each style is named before Hold, since Hold indexes it under the name it has then. Hold takes
  // its own reference, so the one from Create is released afterwards. The ids come out as linear
  // style 1, character style 2, text style 3, dimension style 4 and fill style 5.
  LinearStyle* normal = LinearStyle::Create();
  normal->Rename(L"Normal");
  Activate(LinearStyleTypeId, Hold(normal));
  normal->Release();
  TextCharStyle* chars = TextCharStyle::Create();
  chars->Rename(L"Normal");
  Activate(TextCharStyleTypeId, Hold(chars));
  TextStyle* text = TextStyle::Create();
  text->Rename(L"Normal");
  text->SetCharStyle(chars, 0);
  Activate(TextStyleTypeId, Hold(text));
  text->Release();
  chars->Release();
  DimensionStyle* dimensions = DimensionStyle::Create();
  dimensions->LibraryStyle::Rename(L"Normal");
  Activate(DimensionStyleTypeId, Hold(dimensions));
  dimensions->Release();
  FillStyle* fill = FillStyle::Create();
  fill->Rename(L"Normal");
  Activate(FillStyleTypeId, Hold(fill));
  fill->Release();
  document_ = document;
}

Librarian* Librarian::From(IUnknown* object) { return com::FromPrivate<Librarian>(object, IID_StyleLibrarian); }

// Takes the document itself or an object that names its document through IVexObjectDocument. The
// reference in named ends on return, so the result stays valid only as long as the document holds
// its librarian.
Librarian* Librarian::Of(IUnknown* document) {
  drawcore::Document* owner = drawcore::Document::From(document);
  // An object of a document (a style collection) stands for its document.
  com::Ref<IVexObjectDocument> member = owner ? com::Ref<IVexObjectDocument>() : COM_QUERY_AS(IVexObjectDocument, document);
  com::Ref<IUnknown> manager;
  if (member && SUCCEEDED(member->GetObjectDocument(manager.put()))) owner = drawcore::Document::From(manager.get());
  if (!owner) return nullptr;
  com::Ref<IUnknown> named;
  if (FAILED(owner->GetNamedObject(L"StyleLibrarian", named.put()))) return nullptr;
  return From(named.get());
}

Librarian::~Librarian() {
  // A style can outlive the librarian through references held elsewhere. Its holder is cleared
  // first, or a later Rename would call into a destroyed librarian.
  for (LibraryStyle* style : styles_) {
    if (!style) continue;
    style->SetHolder(nullptr);
    style->Release();
  }
}

HRESULT Librarian::GetOwnerDocument(IUnknown** manager) const {
  if (!manager) return E_POINTER;
  *manager = nullptr;
  if (!document_) return E_FAIL;
  return document_->QueryInterface(IID_IVexPersistManager, reinterpret_cast<void**>(manager));
}

HRESULT Librarian::FrameStyles(IUnknown** collection) {
  if (!collection) return E_POINTER;
  // The first caller gets the reference that Create made, later callers an added one. The stored
  // pointer is not counted, so FrameStylesGone must clear it when the collection goes, or this
  // would call AddRef on a dead object.
  if (frameStyles_) {
    frameStyles_->AddRef();
  } else {
    frameStyles_ = FrameStyleCollection::Create(this);
  }
  *collection = frameStyles_;
  return S_OK;
}

LibraryStyle* Librarian::StyleWith(LONG id) const {
  // Id 3 reads styles_[2]. Zero, negative ids and ids past the last slot give null, and so does
  // the slot of a removed style.
  if (id < 1 || static_cast<size_t>(id) > styles_.size()) return nullptr;
  return styles_[id - 1];
}

namespace {

// Puts the raw bytes of the type's GUID before the upper-cased name, so one map serves all types.
// "Normal" and "NORMAL" of one type share a key, while a text style and a fill style named
// "Normal" do not.
std::wstring NameKey(const std::wstring& name, REFGUID type) {
  std::wstring key(reinterpret_cast<const wchar_t*>(&type), sizeof(GUID) / sizeof(wchar_t));
  key.reserve(key.size() + name.size());
  for (wchar_t c : name) key.push_back(static_cast<wchar_t>(std::towupper(c)));
  return key;
}

}  // namespace

// The result points into byName_, so it must not be kept across a call to Index, Unindex or
// Reindex.
const std::vector<LibraryStyle*>* Librarian::SameNamed(const std::wstring& name, REFGUID type) const {
  if (name.empty()) return nullptr;
  auto found = byName_.find(NameKey(name, type));
  return found == byName_.end() ? nullptr : &found->second;
}

// The style needs its key before this call, because the key decides its place: a style of key 2
// joining a list with keys 1 and 5 goes between them. Nameless styles stay out of the index.
void Librarian::Index(LibraryStyle* style) {
  if (style->Name().empty()) return;
  std::vector<LibraryStyle*>& list = byName_[NameKey(style->Name(), style->Type())];
  auto at = std::lower_bound(list.begin(), list.end(), style,
                             [](const LibraryStyle* a, const LibraryStyle* b) { return a->Key() < b->Key(); });
  list.insert(at, style);
}

// Must run while the style still has the name it was indexed under, as the list is found by that
// name. A list left empty is erased with its key.
void Librarian::Unindex(LibraryStyle* style) {
  auto found = style->Name().empty() ? byName_.end() : byName_.find(NameKey(style->Name(), style->Type()));
  if (found == byName_.end()) return;
  std::erase(found->second, style);
  if (found->second.empty()) byName_.erase(found);
}

void Librarian::Reindex() {
  byName_.clear();
  for (LibraryStyle* style : styles_)
    if (style) Index(style);
}

// Two styles of a type may bear one name (an override is named as the style it overrides):
// the active one then answers, else the first held.
LibraryStyle* Librarian::Named(const std::wstring& name, REFGUID type) const {
  // The index ignores letter case but this look-up does not: "normal" and "Normal" share a list,
  // so both the active style and the list entries are compared by exact spelling.
  if (LibraryStyle* active = Active(type); active && !name.empty() && active->Name() == name) return active;
  const std::vector<LibraryStyle*>* list = SameNamed(name, type);
  if (!list) return nullptr;
  auto found = std::find_if(list->begin(), list->end(), [&](LibraryStyle* style) { return style->Name() == name; });
  return found == list->end() ? nullptr : *found;
}

LibraryStyle* Librarian::NamedInAnyCase(const std::wstring& name, REFGUID type) const {
  const std::vector<LibraryStyle*>* list = SameNamed(name, type);
  return list && !list->empty() ? list->front() : nullptr;
}

LibraryStyle* Librarian::Active(REFGUID type) const {
  for (const auto& [activeType, id] : active_)
    if (activeType == type) return StyleWith(id);
  return nullptr;
}

// Changing comes before the new slot, so that the recorded state lacks the style. The key is set
// before Index, which sorts by it, and equals the new slot count: the sixth slot gives id 6. The
// librarian keeps a reference of its own.
LONG Librarian::Hold(LibraryStyle* style, LONG parent) {
  Changing();
  style->AddRef();
  styles_.push_back(style);
  style->SetKey(static_cast<LONG>(styles_.size()));
  style->SetHolder(this);
  style->SetParent(parent);
  Index(style);
  return style->Key();
}

HRESULT Librarian::Activate(REFGUID type, LONG id) {
  LibraryStyle* style = StyleWith(id);
  // An empty slot or a style of another type is refused, so a type's entry cannot be pointed at a
  // style of a different type here.
  if (!style || style->Type() != type) return E_INVALIDARG;
  auto found = std::find_if(active_.begin(), active_.end(), [&](const auto& entry) { return entry.first == type; });
  // Choosing the style that is already active returns before Changing, so it leaves nothing in the
  // undo history.
  if (found != active_.end() && found->second == id) return S_OK;
  Changing();
  if (found != active_.end()) found->second = id;
  else active_.emplace_back(type, id);
  return S_OK;
}

void Librarian::StyleChanging(LibraryStyle* style) {
  if (document_) document_->Undo().RecordState(style, style->Identity());
}

void Librarian::Changing() {
  if (document_) document_->Undo().RecordState(this, static_cast<IVexStyleLibrarian*>(this));
}

HRESULT Librarian::QueryInterface(REFIID iid, void** out) {
  // The private id hands out the Librarian pointer without a reference, which is what From relies
  // on; the public interfaces are tried after it.
  if (com::AnswerPrivate(this, iid, IID_StyleLibrarian, out)) return S_OK;
  return com::QueryAmong<IVexStyleLibrarian, IVexLibrarianHolder, IVexStyleResourceFiles>(
      this, iid, out, {IID_IVexStyleLibrarian, IID_IVexLibrarianHolder, IID_IVexStyleResourceFiles});
}

HRESULT Librarian::GetStyleByKey(LONG id, IUnknown** style) {
  if (!style) return E_POINTER;
  *style = nullptr;
  LibraryStyle* held = StyleWith(id);
  if (!held) return E_INVALIDARG;
  *style = held->Identity();
  // This is the reference the caller has to release.
  held->AddRef();
  return S_OK;
}

HRESULT Librarian::GetStyleId(IUnknown* style, LONG* id) {
  if (!id) return E_POINTER;
  *id = 0;
  LibraryStyle* held = LibraryStyle::From(style);
  // Keys are unique only within one librarian: a foreign style may also have key 2. Comparing the
  // pointer in the slot tells the two apart.
  if (!held || StyleWith(held->Key()) != held) return E_INVALIDARG;
  *id = held->Key();
  return S_OK;
}

HRESULT Librarian::AddStyle(const tagVexSTYLEREQUEST* request, LONG* key) {
  if (!request || !key) return E_POINTER;
  *key = 0;
  LibraryStyle* style = LibraryStyle::From(request->style);
  if (!style || !request->operation || *request->operation != GUID_VexStyleAdd) return E_INVALIDARG;
  if (style->Key() != 0) {  // held already: here, or by another librarian
    if (StyleWith(style->Key()) != style) return E_INVALIDARG;
    *key = style->Key();
    return S_OK;
  }
  // A style equal to a held one is not added; the caller gets the held style's id and
  // VEX_S_STYLEEXISTS, and the object passed in stays unheld. SameAs decides what counts as equal.
  auto equal = std::find_if(styles_.begin(), styles_.end(), [&](LibraryStyle* held) { return held && held->SameAs(*style); });
  if (equal != styles_.end()) {
    *key = (*equal)->Key();
    return VEX_S_STYLEEXISTS;
  }
  *key = Hold(style);
  return S_OK;
}

// An unknown name is not an error: the id is 0 and the result S_FALSE.
HRESULT Librarian::FindStyleId(BSTR name, REFGUID type, LONG* id) {
  if (!name || !id) return E_POINTER;
  LibraryStyle* found = Named(name, type);
  *id = found ? found->Key() : 0;
  return found ? S_OK : S_FALSE;
}

HRESULT Librarian::GetStyleName(LONG id, LPOLESTR buffer, LONG* size) {
  if (!buffer || !size) return E_POINTER;
  LibraryStyle* held = StyleWith(id);
  if (!held || *size <= 0) return E_INVALIDARG;
  // On entry *size is the buffer's room in characters with the terminator, on return the count
  // copied without it. With "Normal" and a size of 5, min(6, 4) copies "Norm" and gives back 4; a
  // longer name is cut without an error.
  size_t count = std::min(held->Name().size(), static_cast<size_t>(*size - 1));
  std::wmemcpy(buffer, held->Name().c_str(), count);
  buffer[count] = 0;
  *size = static_cast<LONG>(count);
  return S_OK;
}

// Gives S_OK only for a held style that is not active for its type; the active one must be
// replaced through Activate first.
HRESULT Librarian::Remove(LONG id) {
  LibraryStyle* removed = StyleWith(id);
  if (!removed) return E_INVALIDARG;
  for (const auto& entry : active_)
    if (entry.second == id) return E_INVALIDARG;
  Changing();
  // Styles made from the removed one move up to its parent. If 3 was made from 2 and 2 from 1,
  // removing 2 leaves 3 with parent 1, so no held style keeps the id of the emptied slot as its
  // parent.
  for (LibraryStyle* style : styles_)
    if (style && style->Parent() == id) style->SetParent(removed->Parent());
  Unindex(removed);
  // The slot is nulled and not erased, because erasing would shift the id of every later style.
  styles_[id - 1] = nullptr;
  // Key 0 marks the style as held by no librarian, so AddStyle can take it again. Release comes
  // last, as it may destroy the object.
  removed->SetKey(0);
  removed->SetHolder(nullptr);
  removed->Release();
  return S_OK;
}

HRESULT Librarian::RenameStyle(LONG id, LPCOLESTR name, LONG) {
  if (!name) return E_POINTER;
  LibraryStyle* renamed = StyleWith(id);
  if (!renamed || !*name) return E_INVALIDARG;
  // A name that differs only in letter case counts as taken. A match on the style itself passes,
  // so "normal" can be renamed to "Normal".
  LibraryStyle* taken = NamedInAnyCase(name, renamed->Type());
  if (taken && taken != renamed) return E_INVALIDARG;
  renamed->Rename(name);
  return S_OK;
}

HRESULT Librarian::DeleteStyle(BSTR name, REFGUID type) {
  if (!name) return E_POINTER;
  LibraryStyle* doomed = Named(name, type);
  // An unknown name gives S_FALSE, while an active style is refused by Remove with E_INVALIDARG.
  return doomed ? Remove(doomed->Key()) : S_FALSE;
}

HRESULT Librarian::GetActiveStyleId(REFGUID type, LONG* id, LONG) {
  if (!id) return E_POINTER;
  *id = 0;
  if (HRESULT hr = drawcore::InjectedEngineFailure("GetActiveStyleId"); FAILED(hr)) return hr;
  LibraryStyle* active = Active(type);
  *id = active ? active->Key() : 0;
  // A type without an active style gives id 0 and S_FALSE, not a failure.
  return active ? S_OK : S_FALSE;
}

HRESULT Librarian::SetActiveStyle(REFGUID type, LONG id) { return Activate(type, id); }

HRESULT Librarian::GetParentId(LONG id, LONG* parent) {
  if (!parent) return E_POINTER;
  *parent = 0;
  LibraryStyle* held = StyleWith(id);
  if (!held) return E_INVALIDARG;
  *parent = held->Parent();
  return S_OK;
}

HRESULT Librarian::GetStyleNames(GUID type, IVexStyleNameList** names) {
  if (!names) return E_POINTER;
  std::vector<std::wstring> found;
  // Names come in slot order. Nameless styles are left out, and a name borne by two styles is
  // listed twice.
  for (LibraryStyle* style : styles_)
    if (style && style->Type() == type && !style->Name().empty()) found.push_back(style->Name());
  *names = new StyleNameList(std::move(found));
  return S_OK;
}

HRESULT Librarian::EnumStyles(REFGUID type, IUnknown** enumerator) {
  if (!enumerator) return E_POINTER;
  std::vector<IUnknown*> found;
  for (LibraryStyle* style : styles_)
    if (style && style->Type() == type) found.push_back(style->Identity());
  *enumerator = drawcore::MakeUnknownVariantEnum(found);
  return S_OK;
}

HRESULT Librarian::CountStyles(REFGUID type, LONG* count) {
  if (!count) return E_POINTER;
  *count = static_cast<LONG>(
      std::count_if(styles_.begin(), styles_.end(), [&](LibraryStyle* style) { return style && style->Type() == type; }));
  return S_OK;
}

// The id must be that of a held style: with a null referred, a text style whose CharStyle() is
// null would count as a match. IsStyleInUse checks this before it calls.
bool Librarian::ReferredByStyle(LONG id) const {
  LibraryStyle* referred = StyleWith(id);
  return std::any_of(styles_.begin(), styles_.end(), [&](LibraryStyle* style) {
    if (!style || style == referred) return false;
    TextStyle* text = TextStyle::From(style->Identity());
    return style->Parent() == id || (text && text->CharStyle() == referred);
  });
}

// For a text style the list holds that style, for a character style the text styles built on it.
// With the default styles, ids 2 and 3 both give the text style of id 3, and id 1 gives an empty
// list.
std::vector<LibraryStyle*> Librarian::TextStylesFollowing(LONG id) const {
  std::vector<LibraryStyle*> following;
  LibraryStyle* changed = StyleWith(id);
  for (LibraryStyle* style : styles_) {
    TextStyle* text = style ? TextStyle::From(style->Identity()) : nullptr;
    if (text && (style == changed || text->CharStyle() == changed)) following.push_back(style);
  }
  return following;
}

// Linear in the document's elements: no element keeps a count of the styles it uses.
// One walk of the drawing: an element uses the style when it holds its key, when it draws in
// it by name (a linear style), or when it takes values from a text style that follows it.
HRESULT Librarian::IsStyleInUse(LONG id, BOOL* inUse) {
  if (!inUse) return E_POINTER;
  *inUse = FALSE;
  if (HRESULT hr = drawcore::InjectedEngineFailure("IsStyleInUse"); FAILED(hr)) return hr;
  LibraryStyle* style = StyleWith(id);
  if (!style) return E_INVALIDARG;
  // A reference from another held style is enough, so the elements are not walked and a librarian
  // without a document can answer too.
  if (ReferredByStyle(id)) {
    *inUse = TRUE;
    return S_OK;
  }
  if (!document_) return S_OK;
  // Elements are matched by name only for a linear style that has one; for others drawnName stays
  // null and the symbology is not read.
  const std::wstring* drawnName = style->Type() == LinearStyleTypeId && !style->Name().empty() ? &style->Name() : nullptr;
  // Text styles using this one as their character style have already been answered for by
  // ReferredByStyle, so the list holds at most the style itself, when it is a text style.
  const std::vector<LibraryStyle*> following = TextStylesFollowing(id);
  for (drawcore::Element* element : document_->Elements()) {
    LONG key = 0;
    if (drawnName && element->HasLinearSymbology() && element->GetSymbology().styleName == *drawnName) *inUse = TRUE;
    if (SUCCEEDED(element->GetStyleKey(&key)) && key == id) *inUse = TRUE;
    // The interface query is the dearer test, so it is made only if the name and key tests found
    // nothing and there is a text style to ask about.
    if (!*inUse && !following.empty()) {
      com::Ref<IVexStyleUser> user = COM_QUERY_AS(IVexStyleUser, element->Identity());
      for (LibraryStyle* text : following) {
        BOOL uses = FALSE;
        if (user && SUCCEEDED(user->UsesStyle(text->Key(), &uses)) && uses) *inUse = TRUE;
      }
    }
    if (*inUse) return S_OK;
  }
  return S_OK;
}

HRESULT Librarian::ResourceFilesChanged(LONG) { return drawcore::InjectedEngineFailure("ResourceFilesChanged"); }

namespace {

// The attached files' paths, each handed out as the caller's copy.
class ResourcePathEnum final : public com::SimpleObject<IEnumVexPaths> {
 public:
  // EnumFiles passes a copy of the list, so files attached or detached later do not disturb an
  // enumeration under way.
  explicit ResourcePathEnum(std::vector<std::wstring> paths)
      : SimpleObject(IID_IEnumVexPaths), paths_(std::move(paths)) {}
  HRESULT Next(ULONG count, LPOLESTR* texts, ULONG* fetched) override {
    if (!texts) return E_POINTER;
    ULONG given = 0;
    // next_ keeps the place between calls. With three paths, Next(2) gives two and S_OK, and a
    // second Next(2) gives one and S_FALSE.
    for (; given < count && next_ < paths_.size(); ++given, ++next_) {
      const std::wstring& path = paths_[next_];
      // The copy has room for the terminator and comes from the COM task allocator, so the caller
      // frees it with CoTaskMemFree.
      auto* copy = static_cast<LPOLESTR>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
      if (!copy) return E_OUTOFMEMORY;
      std::wmemcpy(copy, path.c_str(), path.size() + 1);
      texts[given] = copy;
    }
    if (fetched) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }

 private:
  ~ResourcePathEnum() override = default;
  std::vector<std::wstring> paths_;
  size_t next_ = 0;
};

}  // namespace

HRESULT Librarian::EnumFiles(LONG, IEnumVexPaths** paths) {
  if (!paths) return E_POINTER;
  *paths = nullptr;
  if (HRESULT hr = drawcore::InjectedEngineFailure("EnumStyleResourceFiles"); FAILED(hr)) return hr;
  *paths = new ResourcePathEnum(resourceFiles_);
  return S_OK;
}

HRESULT Librarian::AttachFile(LPCOLESTR path) {
  if (!path || !*path) return E_INVALIDARG;
  if (HRESULT hr = drawcore::InjectedEngineFailure("AttachStyleResourceFile"); FAILED(hr)) return hr;
  // The path is stored as given, without a look at the disk or at the list: a path attached twice
  // is enumerated twice.
  Changing();
  resourceFiles_.emplace_back(path);
  return S_OK;
}

HRESULT Librarian::DetachAll() {
  if (HRESULT hr = drawcore::InjectedEngineFailure("DetachStyleResourceFiles"); FAILED(hr)) return hr;
  // With nothing attached the call succeeds before Changing, so no undo record is made.
  if (resourceFiles_.empty()) return S_OK;
  Changing();
  resourceFiles_.clear();
  return S_OK;
}

HRESULT Librarian::StyleModified(LONG id) {
  if (!StyleWith(id)) return E_INVALIDARG;
  if (!document_) return S_OK;
  // Elements follow text styles, so a changed character style reaches them through the text styles
  // that use it: a change to default style 2 calls FollowStyle(3). For a style that no text style
  // follows, the list is empty and no element is updated.
  std::vector<LibraryStyle*> following = TextStylesFollowing(id);
  HRESULT hr = S_OK;
  for (drawcore::Element* element : document_->Elements()) {
    com::Ref<IVexStyleUser> user = COM_QUERY_AS(IVexStyleUser, element->Identity());
    // After the first failure no further FollowStyle call is made and that result is returned;
    // elements updated before it stay updated.
    for (LibraryStyle* text : following)
      if (user && SUCCEEDED(hr)) hr = user->FollowStyle(text->Key());
  }
  return hr;
}

HRESULT Librarian::GetLibrarian(IUnknown** librarian) { return QueryInterface(IID_IUnknown, reinterpret_cast<void**>(librarian)); }

HRESULT Librarian::GetServedLibrarian(IUnknown** librarian) { return GetLibrarian(librarian); }

std::any Librarian::SaveState() const {
  State state;
  // Removed slots are saved as a null style with blank values, so that both vectors keep one entry
  // per slot and position still gives the id. The saved references keep a style alive after it is
  // removed.
  for (LibraryStyle* style : styles_) {
    state.styles.emplace_back(style ? static_cast<IVexStyle*>(style) : nullptr);
    state.values.push_back(style ? style->Save() : LibraryStyle::Saved{});
  }
  state.active = active_;
  state.resourceFiles = resourceFiles_;
  return state;
}

void Librarian::RestoreState(const std::any& saved) {
  const auto& state = std::any_cast<const State&>(saved);
  // All present styles are let go first. Those in the saved state survive through its references;
  // one added since then is left with key 0 and no holder.
  for (LibraryStyle* style : styles_) {
    if (!style) continue;
    style->SetKey(0);
    style->SetHolder(nullptr);
    style->Release();
  }
  styles_.clear();
  for (size_t i = 0; i < state.styles.size(); ++i) {
    // Null slots are put back as well, so each style returns to its old id. AddRef is the
    // librarian's own reference, apart from the one in the saved state.
    auto* style = static_cast<LibraryStyle*>(state.styles[i].get());
    styles_.push_back(style);
    if (!style) continue;
    style->AddRef();
    style->SetKey(static_cast<LONG>(i + 1));
    style->SetHolder(this);
    // Restore writes the name and values directly, without recording a change or touching the
    // index, which is why Reindex follows once the keys are set.
    style->Restore(state.values[i]);
  }
  active_ = state.active;
  resourceFiles_ = state.resourceFiles;
  Reindex();
}

}  // namespace style

namespace style {

namespace {

// Gives a new style with one reference for the caller, or null for an unknown type, which makes
// ReadContent refuse the whole content.
LibraryStyle* NewStyleOf(const GUID& type) {
  if (type == LinearStyleTypeId) return LinearStyle::Create();
  if (type == DimensionStyleTypeId) return DimensionStyle::Create();
  if (type == TextCharStyleTypeId) return TextCharStyle::Create();
  if (type == TextStyleTypeId) return TextStyle::Create();
  if (type == FillStyleTypeId) return FillStyle::Create();
  if (type == FrameStyleTypeId) return FrameStyle::Create();
  return nullptr;
}

}  // namespace

// ReadContent reads these fields in the same order, so the two must change together. Removed slots
// are written as a lone false, which keeps ids, parents and active entries valid after reading.
void Librarian::WriteContent(drawcore::ContentWriter& out) const {
  out.U32(static_cast<std::uint32_t>(styles_.size()));
  for (const LibraryStyle* style : styles_) {
    out.Bool(style != nullptr);
    if (!style) continue;
    out.Record(style->Type());
    out.Text(style->Name());
    out.I32(style->Parent());
    // The block sets a style's values apart, and ReadContent passes them to ReadValues as a reader
    // of their own.
    size_t block = out.BeginBlock();
    style->WriteValues(out);
    out.EndBlock(block);
  }
  out.U32(static_cast<std::uint32_t>(active_.size()));
  for (const auto& [type, id] : active_) {
    out.Record(type);
    out.I32(id);
  }
  // The attached files follow, so that a file written before them still reads.
  out.U32(static_cast<std::uint32_t>(resourceFiles_.size()));
  for (const std::wstring& path : resourceFiles_) out.Text(path);
}

bool Librarian::ReadContent(drawcore::ContentReader& in) {
  // Everything is read into locals first, so a failure found while reading only releases the new
  // styles and leaves the held ones alone.
  std::vector<LibraryStyle*> styles(in.Count(1), nullptr);
  auto drop = [&] {
    for (LibraryStyle* style : styles)
      if (style) style->Release();
    return false;
  };
  for (LibraryStyle*& style : styles) {
    if (!in.Bool()) continue;
    GUID type = in.Record<GUID>();
    std::wstring name = in.Text();
    LONG parent = in.I32();
    drawcore::ContentReader values = in.Block();
    // The loop variable refers to the vector's slot, so drop also releases a style that fails in
    // the checks below.
    style = in.Failed() ? nullptr : NewStyleOf(type);
    if (!style) return drop();
    style->Rename(std::move(name));
    style->SetParent(parent);
    // A parent may stand in a later slot, so its id is checked against the full slot count and not
    // against the styles read so far.
    if (!style->ReadValues(values) || parent < 0 || static_cast<size_t>(parent) > styles.size()) return drop();
  }
  std::vector<std::pair<GUID, LONG>> active(in.Count(20));
  for (auto& [type, id] : active) {
    type = in.Record<GUID>();
    id = in.I32();
    // An active entry must name a filled slot of its own type. A bad one marks the reader as
    // failed, and the Failed test after the file list then drops everything.
    if (id < 1 || static_cast<size_t>(id) > styles.size() || !styles[id - 1] || styles[id - 1]->Type() != type) in.Fail();
  }
  std::vector<std::wstring> files;
  if (!in.AtEnd()) {
    files.resize(in.Count(4));
    for (std::wstring& path : files) path = in.Text();
  }
  if (in.Failed()) return drop();
  for (LibraryStyle* style : styles_)
    if (style) {
      style->SetHolder(nullptr);
      style->Release();
    }
  styles_ = std::move(styles);
  active_ = std::move(active);
  resourceFiles_ = std::move(files);
  Reindex();
  for (size_t i = 0; i < styles_.size(); ++i)
    if (styles_[i]) {
      styles_[i]->SetKey(static_cast<LONG>(i + 1));
      styles_[i]->SetHolder(this);
    }
  bool linked = true;
  // Linking waits until all slots are filled, as a text style can come before its character style.
  // The call stands left of && so that it runs for every text style, even after one has failed.
  for (LibraryStyle* style : styles_)
    if (TextStyle* text = style ? TextStyle::From(style->Identity()) : nullptr) linked = text->LinkStoredCharStyle(*this) && linked;
  return linked;
}

}  // namespace style
