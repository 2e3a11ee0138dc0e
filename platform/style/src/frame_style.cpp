/*
 * Implements frame styles and the collection object that stands for a document's frame styles. A
 * frame style refers to its linear style and its parent by id and looks them up in its librarian
 * at each request, so it must be held by one before those calls succeed. Both classes answer their
 * own interfaces directly and pass automation ids to an engine wrapper; the collection otherwise
 * forwards to its librarian.
 */
#include "frame_style.h"

#include "com/query_among.h"
#include "com/runtime.h"
#include "drawcore/eng_automation.h"
#include "librarian.h"
#include "stored_fields.h"
#include "style/style.h"

namespace style {

namespace {

[[maybe_unused]] const bool frameStyleRegistered = RegisterStyleClass<FrameStyle>(CLSID_FrameStyle);

// What the engine object answers through the wrapper of that class: its automation faces,
// the wrapper made on first need.
HRESULT AnswerThroughAutomation(REFCLSID wrapper, IUnknown* self, IUnknown* collection, REFIID iid, void** out) {
  // Any failure of the wrapper becomes E_NOINTERFACE, the answer a QueryInterface caller expects;
  // success codes pass unchanged.
  HRESULT hr = EngGetWrapper(wrapper, self, collection, iid, out);
  return FAILED(hr) ? E_NOINTERFACE : hr;
}

}  // namespace

FrameStyle* FrameStyle::Create() { return new FrameStyle(); }

bool FrameStyle::SameAs(const LibraryStyle& other) const {
  auto* frame = dynamic_cast<const FrameStyle*>(&other);
  return frame && Name() == frame->Name() && values_ == frame->values_;
}

HRESULT FrameStyle::QueryInterface(REFIID iid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // These ids go to the wrapper with this style's identity and no collection; the rest are left to
  // QueryOwn.
  if (iid == IID_IDispatch || iid == DIID_LibraryStyle || iid == IID_ILibraryStyle)
    return AnswerThroughAutomation(CLSID_LibraryStyleObject, Identity(), nullptr, iid, out);
  return QueryOwn<IVexFrameStyle, IVexLinearStyleRef, IVexClassInfo>(
      iid, out, {IID_IVexFrameStyle, IID_IVexLinearStyleRef, IID_IVexClassInfo});
}

HRESULT FrameStyle::GetFirstValue(LONG* value) { return com::GiveValue(values_.first, value); }
HRESULT FrameStyle::SetFirstValue(LONG value) { return Put(&Values::first, value); }
HRESULT FrameStyle::GetSecondValue(LONG* value) { return com::GiveValue(values_.second, value); }
HRESULT FrameStyle::SetSecondValue(LONG value) { return Put(&Values::second, value); }

HRESULT FrameStyle::GetSetting(LONG mask, int* on) {
  if (!on) return E_POINTER;
  // An empty mask, or one with a bit outside kVexFrameSettingBits, is refused. For a mask of
  // several bits, one set bit is enough to answer 1.
  if (mask == 0 || (mask & ~kVexFrameSettingBits)) return E_INVALIDARG;
  *on = (values_.settings & mask) != 0;
  return S_OK;
}

HRESULT FrameStyle::SetSetting(LONG mask, BOOL on) {
  if (mask == 0 || (mask & ~kVexFrameSettingBits)) return E_INVALIDARG;
  // Bits outside the mask keep their state: with settings 0101, switching on 0010 gives 0111, and
  // switching off 0001 gives 0100.
  return Put(&Values::settings, on ? (values_.settings | mask) : (values_.settings & ~mask));
}

HRESULT FrameStyle::GiveStyle(LONG id, IUnknown** object) const {
  if (!object) return E_POINTER;
  *object = nullptr;
  // Id 0 means no style; that, a free frame style and an id the librarian does not find all end in
  // E_FAIL with *object null.
  LibraryStyle* style = Holder() && id ? Holder()->StyleWith(id) : nullptr;
  if (!style) return E_FAIL;
  *object = style->Identity();
  // This reference belongs to the caller.
  style->AddRef();
  return S_OK;
}

HRESULT FrameStyle::GetFirstSubObject(IUnknown** object) { return GiveStyle(values_.linearStyle, object); }
HRESULT FrameStyle::GetSecondSubObject(IUnknown** object) { return GiveStyle(Parent(), object); }

HRESULT FrameStyle::GetStyleKind(LONG* kind) { return com::GiveValue(LONG{0}, kind); }

HRESULT FrameStyle::SetLinearStyle(IUnknown* style) {
  LibraryStyle* linear = LibraryStyle::From(style);
  // Only the key is stored, and GiveStyle resolves it in this style's own librarian, so a linear
  // style that is free or held elsewhere must be refused.
  if (!linear || linear->Type() != LinearStyleTypeId || !Holder() || linear->Holder() != Holder())
    return E_INVALIDARG;
  return Put(&Values::linearStyle, linear->Key());
}

HRESULT FrameStyle::GetClassId(CLSID* out) { return com::GiveValue(CLSID_FrameStyle, out); }
HRESULT FrameStyle::GetOwnerRecord(LONG* out) { return com::GiveValue(Key(), out); }

void FrameStyle::WriteValues(drawcore::ContentWriter& out) const { WriteStoredFields(out, values_, kFrameStored); }

bool FrameStyle::ReadValues(drawcore::ContentReader& in) {
  ReadStoredFields(in, values_, kFrameStored);
  // Zero is accepted and means no linear style; a negative id makes the read fail.
  return !in.Failed() && values_.linearStyle >= 0;
}

// ---- FrameStyleCollection -------------------------------------------------------------------

IUnknown* FrameStyleCollection::Create(Librarian* librarian) {
  // The cast names one base because the object has two interfaces; QueryInterface hands the same
  // one to the wrapper as its identity.
  return static_cast<IVexLibrarianHolder*>(new FrameStyleCollection(librarian));
}

FrameStyleCollection::FrameStyleCollection(Librarian* librarian) : librarian_(librarian) {}

// Tells the librarian that its collection is gone, so librarian_ must still be valid when the last
// reference is released.
FrameStyleCollection::~FrameStyleCollection() { librarian_->FrameStylesGone(); }

HRESULT FrameStyleCollection::QueryInterface(REFIID iid, void** out) {
  HRESULT hr = com::QueryAmong<IVexLibrarianHolder, IVexObjectDocument>(
      this, iid, out, {IID_IVexLibrarianHolder, IID_IVexObjectDocument});
  // Only an unknown id goes on to automation; success and other errors return at once.
  if (hr != E_NOINTERFACE) return hr;
  if (iid == IID_IDispatch || iid == DIID_LibraryStyles || iid == IID_ILibraryStylesCollection) {
    IUnknown* self = static_cast<IVexLibrarianHolder*>(this);
    // The collection passes itself as both object and collection, where a single frame style
    // passes null for the latter.
    return AnswerThroughAutomation(CLSID_LibraryStylesCollection, self, self, iid, out);
  }
  return hr;
}

HRESULT FrameStyleCollection::GetLibrarian(IUnknown** librarian) { return librarian_->GetLibrarian(librarian); }

HRESULT FrameStyleCollection::GetObjectDocument(IUnknown** manager) { return librarian_->GetOwnerDocument(manager); }

}  // namespace style
