// Frame styles: the styles of the frames that hold embedded objects (IVexFrameStyle), and
// the engine object that stands for a document's frame styles as a collection. Both answer
// the automation interfaces they do not know themselves through the wrapper the engine
// attaches to them (the style object and the styles collection of the automation module).
#pragma once

#include <tuple>

#include "com/counted.h"
#include "com/ref.h"
#include "drawcore/frame_interfaces.h"
#include "library_style.h"

namespace style {

class Librarian;

class FrameStyle : public LibraryStyleWith<IVexFrameStyle, IVexLinearStyleRef, IVexClassInfo> {
 public:
  static FrameStyle* Create();  // one reference for the caller

  GUID Type() const override { return FrameStyleTypeId; }
  bool SameAs(const LibraryStyle& other) const override;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  // IVexFrameStyle
  HRESULT GetFirstValue(LONG* value) override;
  HRESULT SetFirstValue(LONG value) override;
  HRESULT GetSecondValue(LONG* value) override;
  HRESULT SetSecondValue(LONG value) override;
  HRESULT GetSetting(LONG mask, int* on) override;
  HRESULT SetSetting(LONG mask, BOOL on) override;
  HRESULT GetFirstSubObject(IUnknown** object) override;
  HRESULT GetSecondSubObject(IUnknown** object) override;
  // IVexLinearStyleRef: the linear style its frames' borders take (by its id)
  HRESULT GetStyleKind(LONG* kind) override;
  HRESULT SetLinearStyle(IUnknown* style) override;
  HRESULT GetDragProperty(VARIANT_BOOL* on) override { return E_NOTIMPL; }
  HRESULT SetDragProperty(VARIANT_BOOL on) override { return E_NOTIMPL; }
  // IVexClassInfo
  HRESULT GetClassId(CLSID* out) override;
  HRESULT GetOwnerRecord(LONG* out) override;

  void WriteValues(drawcore::ContentWriter& out) const override;
  bool ReadValues(drawcore::ContentReader& in) override;

 private:
  struct Values {
    LONG first = 0;
    LONG second = 0;
    LONG settings = 0;
    LONG linearStyle = 0;  // id of the linear style in its librarian, 0: none
    bool operator==(const Values&) const = default;
  };
  // What the librarian stores, in its order.
  static constexpr std::tuple kFrameStored{&Values::first, &Values::second, &Values::settings, &Values::linearStyle};

  FrameStyle() = default;
  std::any SaveValues() const override { return values_; }
  void RestoreValues(const std::any& values) override { values_ = std::any_cast<Values>(values); }
  template <typename T>
  HRESULT Put(T Values::*field, T value) {
    return PutValue(values_, field, value);
  }
  HRESULT GiveStyle(LONG id, IUnknown** object) const;

  Values values_;
};

// The frame styles of one librarian as an engine collection: it serves the librarian
// (IVexLibrarianHolder), belongs to its document, and answers automation through the
// collection wrapper attached to it.
class FrameStyleCollection final : public com::Counted<IVexLibrarianHolder, IVexObjectDocument> {
 public:
  static IUnknown* Create(Librarian* librarian);  // one reference for the caller

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
  HRESULT GetLibrarian(IUnknown** librarian) override;
  HRESULT GetServedLibrarian(IUnknown** librarian) override { return GetLibrarian(librarian); }
  HRESULT GetObjectDocument(IUnknown** manager) override;

 private:
  explicit FrameStyleCollection(Librarian* librarian);
  ~FrameStyleCollection() override;
  com::Ref<Librarian> librarian_;
};

}  // namespace style
